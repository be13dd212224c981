/*
 * Renames a file without replacing an existing target, using the kernel's RENAME_NOREPLACE flag
 * where available and otherwise checking first.
 */
#include "platform/rename_no_replace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL is taken to mean the file system rejects the flag.
    if (errno != EINVAL)
        return errno;
    // A file system without RENAME_NOREPLACE: check, then rename.
    struct stat info {};
    // lstat counts a dangling link at the target as an existing name.
    if (lstat(to.constData(), &info) == 0)
        return EEXIST;
    return rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace Platform
