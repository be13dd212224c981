// Questions about the process's surroundings, and the console for the
// command-line options.
#pragma once

#include <QString>

bool isDomainJoined();
// Computed on the first call and cached.
bool isServiceSession();
// Whether standard output, error or input is redirected to a file or a pipe.
bool hasStdHandles();
void attachConsole();
void reopenStdStreams();
// Every file below `folder`, sorted as QDir sorts by name ignoring case, one
// absolute path and a line feed each; folder links are not followed.
QString listFilesRecursive(const QString& folder);
