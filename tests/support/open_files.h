// What a file descriptor of the test process is open on.
#pragma once

#include <string>

namespace TestSupport {

// Whether `fd` is open on the file at `path`.
bool openOn(int fd, const std::string& path);

} // namespace TestSupport
