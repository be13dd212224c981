// A log line that a fatal signal's handler may write. It is formatted beforehand as
// the logger formats a message, so that inside the handler only the time of day,
// the thread and the end of the text are added, with no allocation, lock or call
// into Qt, and the line goes to the open log file in one write(2). The logger tells
// this facility which file is open.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <string>

class QLoggingCategory;

class SignalSafeLogLine
{
public:
    // `file`, `line` and `function` as a message logged at that place carries them
    // (QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC).
    SignalSafeLogLine(const QLoggingCategory& category, QtMsgType type, const char* file, int line,
                      const char* function, const QString& text);

    // Async-signal-safe. Writes the line with `more` after the prepared text; nothing
    // while no log file is open or while the log rules drop the category's type.
    void write(const char* more, size_t length) const;

    // For the logger: the file it opened, and the process-id prefix and main thread of its lines.
    static void publishLogFile(int fd, const QByteArray& processPrefix, quint64 mainThread);
    // For the logger, before it closes the file.
    static void withdrawLogFile();
    // For the logger as it converts the time: what turns UTC's time of day into the local one.
    static void setLocalDayOffset(int seconds);

private:
    bool enabled() const;

    const QLoggingCategory& category;
    QtMsgType type;
    std::string body;
};
