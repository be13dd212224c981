// Output for a fatal signal's handler: only write(2) and formatting on the stack,
// no allocation, no lock. A failed write stops the rest and keeps its errno.
#pragma once

#include <cstddef>

namespace Platform {

// Puts the lower-case hexadecimal digits of `value` just before `end`, with no
// allocation; returns where they begin. At most 16 characters.
char* hexDigitsBefore(char* end, unsigned long long value);

class SignalSafeWriter
{
public:
    explicit SignalSafeWriter(int fd) : fd(fd) {}

    SignalSafeWriter& text(const char* s);
    SignalSafeWriter& bytes(const char* s, size_t n);
    SignalSafeWriter& decimal(unsigned long long value);
    // With a leading "0x".
    SignalSafeWriter& hex(unsigned long long value);

    bool ok = true;
    int error = 0;

private:
    int fd;
};

} // namespace Platform
