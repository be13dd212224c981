// Stands in for the Windows console functions: the standard streams already
// exist on Linux, and "the console" is the controlling terminal, /dev/tty.
#pragma once

namespace Platform {

enum class StdStream { Input, Output, Error };

// A stream that goes to a regular file or a pipe (a terminal or other device does not count).
bool isRedirected(StdStream stream);
// Whether the process has a controlling terminal to write to.
bool hasTerminal();
// Reopens standard input, error and output on the terminal, in that order.
bool reopenStdStreamsOnTerminal();

} // namespace Platform
