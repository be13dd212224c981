// Stands in for OutputDebugStringW and OutputDebugStringA: Linux has no channel
// to an attached debugger, so the text goes to a sink that does nothing unless one is set.
#pragma once

#include <QString>

namespace Platform {

using DebuggerSink = void (*)(const QString& text);

// Replaces the sink; null restores the one that drops everything. Any thread.
void setDebuggerSink(DebuggerSink sink);

void writeDebuggerOutput(const QString& text);

} // namespace Platform
