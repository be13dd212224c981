/*
 * Gates reads of one named file: the read() below calls pass() before the real read. pass() blocks
 * while the gate is shut and no let() credit remains, and each passing read spends one credit.
 * open() releases every waiter.
 */
#include "tests/support/read_gate.h"

#include "tests/support/open_files.h"

#include <QFile>

#include <unistd.h>

#include <dlfcn.h>

namespace TestSupport {

void ReadGate::shut(const QString& path)
{
    const std::lock_guard<std::mutex> lock(mutex);
    name = QFile::encodeName(path).toStdString();
    passes = 0;
    shutGate = true;
}

void ReadGate::let(int reads)
{
    const std::lock_guard<std::mutex> lock(mutex);
    passes += reads;
    changed.notify_all();
}

void ReadGate::open()
{
    const std::lock_guard<std::mutex> lock(mutex);
    shutGate = false;
    changed.notify_all();
}

void ReadGate::pass(int fd)
{
    // An unlocked check first, so ungated reads pay only an atomic load; it is checked again under
    // the lock.
    if (!shutGate)
        return;
    std::unique_lock<std::mutex> lock(mutex);
    if (!shutGate || !openOn(fd, name))
        return;
    changed.wait(lock, [this] { return !shutGate || passes > 0; });
    if (shutGate)
        --passes;
}

ReadGate readGate;

} // namespace TestSupport

// Every read(2) of the process comes here first; only the gated file waits.
extern "C" ssize_t read(int fd, void* data, size_t size)
{
    // RTLD_NEXT finds the libc read that this definition hides.
    static const auto next = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    TestSupport::readGate.pass(fd);
    return next(fd, data, size);
}
