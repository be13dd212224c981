#include "app/process_tuning.h"
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "gui/ui_scale.h"
#include "runtime/crash_reporter.h"
#include "runtime/logger.h"
#include "runtime/process_environment.h"

#include <QStyleFactory>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

int printList(const char* heading, const QString& list)
{
    attachConsole();
    std::puts(heading);
    std::puts(list.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tuneProcess();
    // The log rules decide from the first message on: the crash reporter's and
    // those of the application object's making come before its logger, and on a
    // system whose Qt writes them to standard error they would be printed whatever
    // the rules say (without a display, they and Qt's warning are all there is).
    initLogRules();
    const auto reporter = std::make_unique<CrashReporter>();
    registerProgramResources();
    auto app = std::make_unique<BramoApplication>(argc, argv);

    if (argc > 1 && std::strcmp(argv[1], "--resources") == 0)
        return printList("Built-in resources:", listFilesRecursive(QStringLiteral(":/")));
    if (argc > 1 && std::strcmp(argv[1], "--styles") == 0)
        return printList("Built-in styles:", QStyleFactory::keys().join(QLatin1Char('\n')));

    auto window = std::make_unique<UIWorkload>(nullptr);
    // Where the window is too large for the screen at the chosen scale, it opens at one it fits in.
    Bramo::Style::fitScaleToWindow(window.get());
    window->show();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    const int result = QApplication::exec();
    window.reset();
    app.reset();
    return result;
}
