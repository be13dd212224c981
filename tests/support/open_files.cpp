/*
 * Compares the target of /proc/self/fd/<fd> with `path`; an empty path or an unreadable link never
 * matches.
 */
#include "tests/support/open_files.h"

#include <unistd.h>

namespace TestSupport {

bool openOn(int fd, const std::string& path)
{
    char link[4096];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(proc.c_str(), link, sizeof(link));
    return !path.empty() && length > 0 && std::string(link, size_t(length)) == path;
}

} // namespace TestSupport
