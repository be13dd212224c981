// What the stand-in service does, one line each on standard error.
#pragma once

#include <QString>

void log_line(const QString& text);
