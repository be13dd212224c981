/*
 * Starts the runtime probe as a child process with a copy of the current environment, with some
 * variables set or removed, waits for it, and returns whether it finished together with its exit
 * code and both output streams.
 */
#include "tests/runtime/probe_run.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace TestSupport {

QString probePath()
{
    return QStringLiteral(RUNTIME_PROBE);
}

ProbeRun runProbe(const QStringList& arguments, const QMap<QString, QString>& environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        // An empty value removes the variable, so callers can clear one inherited from the test's
        // environment.
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(probePath(), arguments);
    ProbeRun run;
    // Waits up to 20 seconds. A child still running is killed, and its exit code and output are
    // read all the same.
    run.finished = process.waitForFinished(20000);
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace TestSupport
