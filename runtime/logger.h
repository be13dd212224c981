// The process's message handler: every Qt message that passes the log rules
// becomes one line in the log file, on standard error and in the debugger sink.
#pragma once

// Runs its steps on the first call only.
void initLogger();
