/*
 * Prints one prefixed UTF-8 line to standard error and flushes it immediately.
 */
#include "service/service_log.h"

#include <cstdio>

void log_line(const QString& text)
{
    std::fprintf(stderr, "bramo-quelmo: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}
