/*
 * A Sandbox moves the process into its own mount namespace, then points HOME and the XDG folders
 * into its root, creating each folder. It registers itself as the object that current() returns.
 * writeFile and readFile are quiet helpers: a failed open writes nothing or reads an empty array.
 */
#include "tests/support/sandbox.h"

#include "tests/support/mount_namespace.h"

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
    // The result is ignored; without a namespace of its own, the sandbox still redirects the
    // folders.
    enterOwnMountNamespace();
    setFolder("HOME", root() + QStringLiteral("/home"));
    setFolder("XDG_CONFIG_HOME", configHome());
    setFolder("XDG_CONFIG_DIRS", machineConfig());
    setFolder("XDG_DATA_HOME", dataHome());
    setFolder("XDG_CACHE_HOME", root() + QStringLiteral("/cache"));
    setFolder("XDG_RUNTIME_DIR", runtimeDir());
    // Owner-only access, as the XDG base directory spec requires of XDG_RUNTIME_DIR.
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);
    qunsetenv("BRAMO_LOG_RULES");
    // QTest::qExec sets these; setting them first keeps it from growing the
    // environment while the application's TLS warm-up thread reads it.
    qputenv("QT_LOGGING_TO_CONSOLE", "1");
    qputenv("QT_QTESTLIB_RUNNING", "1");
    currentSandbox = this;
}

Sandbox& Sandbox::current()
{
    // Dereferences the pointer that the constructor sets, so a Sandbox must have been built first.
    return *currentSandbox;
}

void writeFile(const QString& path, const QByteArray& text)
{
    // Missing parent folders are created first, so a test can write to any path beneath the
    // sandbox.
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
