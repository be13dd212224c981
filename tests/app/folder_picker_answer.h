// Answers the program's folder picker from a test, since it runs modally.
#pragma once

#include <QCoreApplication>
#include <QString>

// Answers the next folder picker with `folder` (or cancels it when empty); stops
// looking when `context` dies.
void answerFolderPicker(const QString& folder, QObject* context = qApp);
