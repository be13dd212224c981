// Runs a program under ptrace and kills it at a moment defined by what is on
// disk, which timing alone seldom hits: at the entry of the first system call
// of its main thread at which `reached` holds, before that call runs.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include <sys/types.h>

struct SystemCall
{
    pid_t pid = 0;
    unsigned long number = 0;
    unsigned long args[6] = {};
};

// Empty when it was killed there; else why not (it ended first, or could not
// be traced).
QString killWhen(const QString& program, const QStringList& arguments,
                 const std::function<bool(const SystemCall&)>& reached);

// The file that descriptor `fd` of `pid` names, or nothing.
QString descriptorPath(pid_t pid, int fd);
