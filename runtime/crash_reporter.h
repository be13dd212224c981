// Scope object of `main`: the first instance installs the crash handler, which
// writes a dump into the maker's folder; the handler stays installed for good.
#pragma once

class CrashReporter
{
public:
    CrashReporter();
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    static int instanceCount();
};
