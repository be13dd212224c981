#include "platform/debugger_output.h"

#include <atomic>

namespace Platform {

namespace {

// Trivially destructible, so it stays usable while statics are torn down at exit.
std::atomic<DebuggerSink> currentSink{nullptr};

} // namespace

void setDebuggerSink(DebuggerSink sink)
{
    currentSink.store(sink);
}

void writeDebuggerOutput(const QString& text)
{
    if (const DebuggerSink sink = currentSink.load())
        sink(text);
}

} // namespace Platform
