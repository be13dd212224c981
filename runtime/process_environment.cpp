/*
 * Answers questions about the process's surroundings by asking the platform layer: domain
 * membership, whether it runs in a service session, and whether any standard stream is redirected.
 * attachConsole and reopenStdStreams rebind the standard streams to a terminal only when none of
 * them is redirected, so output already sent to a file or pipe is left alone. listFilesRecursive
 * walks a folder tree depth first and returns one absolute path per line.
 */
#include "runtime/process_environment.h"

#include "platform/console.h"
#include "platform/domain_membership.h"
#include "platform/service_session.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <iostream>

bool isDomainJoined()
{
    return Platform::isJoinedToDomain();
}

bool isServiceSession()
{
    // A function-local static, so the platform is asked once on the first call and every later
    // call returns that answer; C++ makes its initialisation thread-safe.
    static const bool service = Platform::runsInServiceSession();
    return service;
}

bool hasStdHandles()
{
    using Platform::StdStream;
    // One redirected stream is enough to return true; the order only decides which stream is
    // checked first.
    for (StdStream stream : {StdStream::Output, StdStream::Error, StdStream::Input}) {
        if (Platform::isRedirected(stream))
            return true;
    }
    return false;
}

void attachConsole()
{
    const bool redirected = hasStdHandles();
    if (Platform::hasTerminal() && !redirected)
        reopenStdStreams();
}

void reopenStdStreams()
{
    if (hasStdHandles())
        return;
    if (!Platform::reopenStdStreamsOnTerminal())
        return;
    // After reopening, the iostreams may still carry error flags from earlier failed writes;
    // clearing them lets output flow again. Narrow and wide streams keep separate state, so both
    // sets are cleared.
    for (std::ios* stream : std::initializer_list<std::ios*>{&std::cout, &std::cerr, &std::clog,
                                                              &std::cin})
        stream->clear();
    for (std::wios* stream : std::initializer_list<std::wios*>{&std::wcout, &std::wcerr,
                                                                &std::wclog, &std::wcin})
        stream->clear();
}

QString listFilesRecursive(const QString& folder)
{
    QString result;
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // Folder links are skipped so that a link back to an ancestor cannot make the
            // recursion endless.
            if (!entry.isSymLink())
                result += listFilesRecursive(entry.absoluteFilePath());
        } else {
            result += entry.absoluteFilePath() + QLatin1Char('\n');
        }
    }
    return result;
}
