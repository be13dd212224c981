// A disk slower than the hash, with the test setting its pace: while the gate
// is shut, reads of the file it names wait; each let() lets one more through.
// It stands in front of every read(2) of the process that links it.
#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace TestSupport {

class ReadGate
{
public:
    void shut(const QString& path);
    void let(int reads = 1);
    void open();
    // From read(2): waits while `fd` is the gated file and the gate is shut.
    void pass(int fd);

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::string name;
    int passes = 0;
    // Read without the lock first: every read of the process asks.
    std::atomic<bool> shutGate{false};
};

extern ReadGate readGate;

} // namespace TestSupport
