// Byte counts as the window shows them: units of 1024, untranslated unit names.
#pragma once

#include <QString>

QString format_size(quint64 bytes);
