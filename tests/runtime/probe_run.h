// Runs runtime_probe in a child process with an environment of the test's choosing.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace TestSupport {

struct ProbeRun
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `environment` is laid over the test's own (sandboxed) environment; an empty value
// removes the variable.
ProbeRun runProbe(const QStringList& arguments, const QMap<QString, QString>& environment);

QString probePath();

} // namespace TestSupport
