// Each test process gets a fresh home and fresh XDG folders, so no test reads
// or writes the settings, logs or trash of the machine it runs on, and a mount
// namespace of its own (mount_namespace.h), so that nothing it mounts or starts
// outlives it.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

class Sandbox
{
public:
    Sandbox();

    QString root() const { return dir.path(); }
    QString configHome() const { return root() + QStringLiteral("/config"); }
    QString machineConfig() const { return root() + QStringLiteral("/etc-xdg"); }
    QString dataHome() const { return root() + QStringLiteral("/data"); }
    QString runtimeDir() const { return root() + QStringLiteral("/run"); }

    // The process-wide sandbox set up by the test's main.
    static Sandbox& current();

private:
    QTemporaryDir dir;
};

// Writes `text` to `path`, creating its folders.
void writeFile(const QString& path, const QByteArray& text);
QByteArray readFile(const QString& path);

} // namespace TestSupport
