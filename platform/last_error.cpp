/*
 * Keeps one error code per thread, in the Windows style, and turns POSIX errno values into those
 * codes so callers can set them.
 */
#include "platform/last_error.h"

#include <cerrno>

namespace Platform {

namespace {

// thread_local gives each thread its own code, so a failure on one thread never shows up in
// another thread's lastError(); each starts at ErrorSuccess.
thread_local quint32 threadLastError = ErrorSuccess;

} // namespace

quint32 lastError()
{
    return threadLastError;
}

void setLastError(quint32 code)
{
    threadLastError = code;
}

quint32 windowsErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ErrorSuccess;
    case ENOENT:
        return ErrorFileNotFound;
    case ENOTDIR:
        return ErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ErrorAccessDenied;
    case EROFS:
        return ErrorWriteProtect;
    case EBADF:
        return ErrorInvalidHandle;
    case EXDEV:
        return ErrorNotSameDevice;
    case EBUSY:
    case ETXTBSY:
        return ErrorSharingViolation;
    case EEXIST:
        return ErrorAlreadyExists;
    case EINVAL:
        return ErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorDiskFull;
    case ENOTEMPTY:
        return ErrorDirNotEmpty;
    case ENAMETOOLONG:
        return ErrorFilenameTooLong;
    // Any errno not listed above, such as EIO or ENOMEM, comes back as ErrorIoDevice.
    default:
        return ErrorIoDevice;
    }
}

} // namespace Platform
