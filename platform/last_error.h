// Stands in for GetLastError/SetLastError: each thread's last error, as a
// Windows error number, set by the platform layers that report failures.
#pragma once

#include <QtGlobal>

namespace Platform {

// The Windows error numbers our layers produce.
enum WindowsError : quint32 {
    ErrorSuccess = 0,
    ErrorFileNotFound = 2,
    ErrorPathNotFound = 3,
    ErrorAccessDenied = 5,
    ErrorInvalidHandle = 6,
    ErrorNotSameDevice = 17,
    ErrorWriteProtect = 19,
    ErrorSharingViolation = 32,
    ErrorFileExists = 80,
    ErrorInvalidParameter = 87,
    ErrorDiskFull = 112,
    ErrorDirNotEmpty = 145,
    ErrorAlreadyExists = 183,
    ErrorFilenameTooLong = 206,
    ErrorServiceRequestTimeout = 1053,
    ErrorServiceAlreadyRunning = 1056,
    ErrorServiceDoesNotExist = 1060,
    ErrorServiceNotActive = 1062,
    ErrorIoDevice = 1117,
};

quint32 lastError();
void setLastError(quint32 code);

// The Windows error for a POSIX errno value.
quint32 windowsErrorFromErrno(int error);

} // namespace Platform
