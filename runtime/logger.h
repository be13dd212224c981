// The process's message handler: every Qt message that passes the log rules
// becomes one line in the log file, on standard error and in the debugger sink.
#pragma once

#include <QString>
#include <QtGlobal>

// Reads the rules, installs the category filter and the handler; runs its steps on
// the first call only. The log file is opened by the first message that passes.
void initLogger();

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);

// A log line's text after the thread field, as the handler formats it, without the
// line feed: for lines that are put together elsewhere.
QString formatLogLineBody(QtMsgType type, const QMessageLogContext& context, const QString& text);

// "BRAMO.log" in the log folder, which the first call creates; empty without a log folder.
QString logFilePath();
