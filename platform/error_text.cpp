/*
 * Maps a Windows error number to a fixed English sentence through one switch over the named
 * constants from last_error.h, which setLastError and the other platform files produce. An unknown
 * number leaves text null and yields an empty QString rather than a generic message, so callers
 * can tell that no text exists.
 */
#include "platform/error_text.h"

#include "platform/last_error.h"

namespace Platform {

QString systemErrorText(quint32 code)
{
    const char* text = nullptr;
    // Each case only picks a literal, so supporting another error takes one new case with its
    // constant.
    switch (code) {
    case ErrorSuccess:
        text = "The operation completed successfully.";
        break;
    case ErrorFileNotFound:
        text = "The system cannot find the file specified.";
        break;
    case ErrorPathNotFound:
        text = "The system cannot find the path specified.";
        break;
    case ErrorAccessDenied:
        text = "Access is denied.";
        break;
    case ErrorInvalidHandle:
        text = "The handle is invalid.";
        break;
    case ErrorNotSameDevice:
        text = "The system cannot move the file to a different disk drive.";
        break;
    case ErrorWriteProtect:
        text = "The media is write protected.";
        break;
    case ErrorSharingViolation:
        text = "The process cannot access the file because it is being used by another process.";
        break;
    case ErrorFileExists:
        text = "The file exists.";
        break;
    case ErrorInvalidParameter:
        text = "The parameter is incorrect.";
        break;
    case ErrorDiskFull:
        text = "There is not enough space on the disk.";
        break;
    case ErrorDirNotEmpty:
        text = "The directory is not empty.";
        break;
    case ErrorAlreadyExists:
        text = "Cannot create a file when that file already exists.";
        break;
    case ErrorFilenameTooLong:
        text = "The filename or extension is too long.";
        break;
    case ErrorServiceRequestTimeout:
        text = "The service did not respond to the start or control request in a timely fashion.";
        break;
    case ErrorServiceAlreadyRunning:
        text = "An instance of the service is already running.";
        break;
    case ErrorServiceDoesNotExist:
        text = "The specified service does not exist as an installed service.";
        break;
    case ErrorServiceNotActive:
        text = "The service has not been started.";
        break;
    case ErrorIoDevice:
        text = "The request could not be performed because of an I/O device error.";
        break;
    }
    // Latin-1 suffices because every text is plain ASCII; the CR LF is added here once instead of
    // in each literal.
    return text ? QString::fromLatin1(text) + QStringLiteral("\r\n") : QString();
}

} // namespace Platform
