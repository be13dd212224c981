// Stands in for RtlGetNtVersionNumbers: Linux has no NT version numbers, so the
// answer is always "not available" and callers take their fallback.
#pragma once

#include <QtGlobal>

namespace Platform {

struct NtVersion
{
    quint32 major = 0;
    quint32 minor = 0;
    quint32 build = 0;
};

bool ntVersionNumbers(NtVersion* version);

} // namespace Platform
