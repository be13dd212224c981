// Stands in for SetUnhandledExceptionFilter and dbghelp's minidump writer: fatal
// signals are caught and a text dump of our own is written; then the process ends
// with the original signal. Only the installing thread gets the alternate stack.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace Platform {

struct CrashDumpSettings
{
    QString folder;          // the maker's folder; created at crash time when missing
    QByteArray banner;       // the comment stream, written first
    quint32 dumpType = 0;    // recorded in the dump
    QString supportAddress;  // named in the message after a saved dump
    // Runs inside the handler once a dump is saved, before the user is told, with the
    // dump's path; it must be async-signal-safe. Null for none.
    void (*dumpSaved)(const char* path, size_t length) = nullptr;
};

enum class CrashHandlerInstall { Installed, AlreadyInstalled };

// Everything the handler needs is prepared here: inside it only async-signal-safe
// calls run. Installing again replaces the settings and reports AlreadyInstalled.
CrashHandlerInstall installCrashHandler(const CrashDumpSettings& settings);

// "crash.dmp" for the first crash of a process, "crash<N>.dmp" for later ones.
QString crashDumpFileName(int crashNumber);

} // namespace Platform
