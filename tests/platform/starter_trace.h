// Runs a program that starts a service under ptrace, to hold or end its
// processes at the steps of the start that timing alone seldom reaches.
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

// Kills the starter (SIGKILL) at `step`: on its fork, when the forked service
// process is about to run the service's program, or once it runs it. Whatever
// the start forked goes on untraced.
StarterKill killStarterAt(const QString& starter, const QStringList& arguments, StartStep step);

// Holds the process that the starter forks at its own fork until the service's
// process it forked there has ended (the service's program must be one that
// cannot run), then lets the start go on. Returns what the starter printed;
// `failure` is set when a step was not reached.
QByteArray startWithServiceEndedFirst(const QString& starter, const QStringList& arguments, QString* failure);
