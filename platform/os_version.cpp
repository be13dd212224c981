/*
 * Always reports NT version numbers as unavailable and leaves the struct untouched.
 */
#include "platform/os_version.h"

namespace Platform {

bool ntVersionNumbers(NtVersion*)
{
    return false;
}

} // namespace Platform
