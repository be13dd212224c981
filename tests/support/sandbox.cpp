#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace TestSupport {

namespace {

Sandbox* currentSandbox = nullptr;

void setFolder(const char* name, const QString& path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}

} // namespace

Sandbox::Sandbox()
{
    setFolder("HOME", root() + QStringLiteral("/home"));
    setFolder("XDG_CONFIG_HOME", configHome());
    setFolder("XDG_CONFIG_DIRS", machineConfig());
    setFolder("XDG_DATA_HOME", dataHome());
    setFolder("XDG_CACHE_HOME", root() + QStringLiteral("/cache"));
    setFolder("XDG_RUNTIME_DIR", runtimeDir());
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);
    qunsetenv("BRAMO_LOG_RULES");
    currentSandbox = this;
}

Sandbox& Sandbox::current()
{
    return *currentSandbox;
}

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace TestSupport
