// Byte counts as the window shows them: units of 1024, the unit names the
// same in every language.
#pragma once

#include <QString>

QString format_size(quint64 bytes);
