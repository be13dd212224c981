#include "gui/platform_start_watch.h"

#include <QtGlobal>

#include <cstdio>

#include <unistd.h>

namespace Bramo::GUI {

namespace {

QtMessageHandler previousHandler = nullptr;

void platformStartHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        previousHandler(type, context, text);
        return;
    }
    // Qt's own words blame the installation; its warnings before them name the cause.
    std::fputs("No display could be opened.\n", stderr);
    std::fflush(nullptr);
    // The application object is half made: nothing of it may run at exit.
    _exit(1);
}

} // namespace

int& watchPlatformStart(int& argc)
{
    previousHandler = qInstallMessageHandler(platformStartHandler);
    return argc;
}

void endPlatformStartWatch()
{
    qInstallMessageHandler(previousHandler);
}

} // namespace Bramo::GUI
