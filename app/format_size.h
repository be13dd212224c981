// Byte counts as the window shows them: units of 1024, unit names in the
// language of the window, so that they match the rest of its texts.
#pragma once

#include <QString>

QString format_size(quint64 bytes);
