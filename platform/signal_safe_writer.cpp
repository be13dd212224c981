/*
 * Formats numbers into stack buffers and sends every piece through write(2); after the first
 * failure ok stays false with its errno, and later calls write nothing.
 */
#include "platform/signal_safe_writer.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Platform {

SignalSafeWriter& SignalSafeWriter::text(const char* s)
{
    return bytes(s, std::strlen(s));
}

SignalSafeWriter& SignalSafeWriter::bytes(const char* s, size_t n)
{
    // A partial write continues from where it stopped, and EINTR retries the same bytes.
    while (n > 0 && ok) {
        const ssize_t written = ::write(fd, s, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ok = false;
            error = errno;
            break;
        }
        s += written;
        n -= static_cast<size_t>(written);
    }
    return *this;
}

SignalSafeWriter& SignalSafeWriter::decimal(unsigned long long value)
{
    // 24 bytes hold the 20 digits of the largest value; digits fill from the back, so 305 leaves i
    // at 21 and sends the three bytes "305".
    char buffer[24];
    int i = sizeof(buffer);
    do {
        buffer[--i] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return bytes(buffer + i, sizeof(buffer) - i);
}

char* hexDigitsBefore(char* end, unsigned long long value)
{
    do {
        *--end = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    return end;
}

SignalSafeWriter& SignalSafeWriter::hex(unsigned long long value)
{
    // 16 hex digits plus "0x" fill all 18 bytes; 255 becomes "0xff".
    char buffer[18];
    char* begin = hexDigitsBefore(buffer + sizeof(buffer), value);
    *--begin = 'x';
    *--begin = '0';
    return bytes(begin, static_cast<size_t>(buffer + sizeof(buffer) - begin));
}

} // namespace Platform
