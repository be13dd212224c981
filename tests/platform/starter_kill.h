// Runs a program that starts a service under ptrace and kills it (SIGKILL) at
// one step of the start: on its fork, when the forked service process is about
// to run the service's program, or once it runs it. Whatever the start forked
// goes on untraced.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

enum class StartStep { Fork, BeforeExec, AfterExec };

struct StarterKill
{
    // Empty when the starter reached the step and was killed there.
    QString failure;
    // The service's own process (0 at the fork, when none was made).
    pid_t service = 0;
};

StarterKill killStarterAt(const QString& starter, const QStringList& arguments, StartStep step);
