// A QProcess whose program ends with the test, however the test ends: the
// kernel sends it SIGTERM when the thread that started it ends. That is the
// thread, not the process: start it from a thread that lives as long as the
// test (the main thread), or it goes when that thread does.
#pragma once

#include <QProcess>

#include <sys/types.h>

namespace TestSupport {

class ChildProcess : public QProcess
{
public:
    explicit ChildProcess(QObject* parent = nullptr);

    // SIGTERM, and SIGKILL when the program has not ended within `graceMs`.
    void end(int graceMs);

protected:
    void setupChildProcess() override;

private:
    pid_t starter;
};

} // namespace TestSupport
