// A registered service's command line ("ImagePath"): the program and its
// arguments in one string, read back as the service manager's stand-in reads it.
#pragma once

#include <QStringList>

namespace Platform {

// The program and arguments as QProcess::splitCommand reads them.
QStringList splitImagePath(const QString& imagePath);
// The inverse of splitImagePath for any program and non-empty arguments: a word
// with a blank or a double quote is quoted, its quotes tripled. Plain words stay
// as they are, so a plain path reads as itself.
QString joinImagePath(const QStringList& command);

} // namespace Platform
