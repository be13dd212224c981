// The process's message handler: every Qt message that passes the log rules
// becomes one line in the log file, on standard error and in the debugger sink.
#pragma once

#include <QString>
#include <QtGlobal>

// Reads the rules and installs the category filter over them; runs on the first
// call only. From then on the rules decide which messages pass, also those that
// come before the handler is installed: they go to Qt's own output, standard
// error on this system. The program's entry runs it before anything logs.
void initLogRules();

// Runs initLogRules when it has not run, then installs the handler; runs its steps
// on the first call only. The log file is opened by the first message that passes.
void initLogger();

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);

// A log line's text after the thread field, as the handler formats it, without the
// line feed: for lines that are put together elsewhere.
QString formatLogLineBody(QtMsgType type, const QMessageLogContext& context, const QString& text);

// "BRAMO.log" in the log folder, which the first call creates; empty without a log folder.
QString logFilePath();
