// A second Harbell window in a process of its own, over the machine settings,
// config.json and service of the test that starts it (its folders come through
// the environment). It does one thing as a user would, then closes:
//   harbell_other_window move <folder>          moves the models folder there
//   harbell_other_window move-pausing <folder>  the same, stopping after two
//       of at least three files until a line comes on standard input;
//       "paused" on standard output tells that it stopped
//   harbell_other_window move-held <folder>     the same, its boxes held open
//       until a line comes on standard input; "box open" on standard output
//       tells that one is
//   harbell_other_window port <port>            applies the port
//   harbell_other_window open -                 opens and waits for what its
//       first status request leads to
//   harbell_other_window stay -                 opens, shown, and stays until
//       a line comes on standard input; each new text of its message line
//       comes on standard output as "line: " first
// After a move or the opening, "status: " and "line: " on standard output tell
// the service's status and the message line once the status has settled; a
// move that ends with the service running closes once the service has had the
// move's reload.
// Exit status 0 once the window has closed; 1, with the box's text on standard
// error, when the window showed a box; 2 for a wrong command line.
#include "app/folder_operations.h"
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "platform/service_control.h"
#include "tests/app/folder_picker_answer.h"
#include "tests/app/message_box_catcher.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <utility>

int main(int argc, char** argv)
{
    qputenv("BRAMO_LOG_RULES", "qt*=warning");
    registerProgramResources();
    BramoApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QStringList commands{"move", "move-pausing", "move-held", "port", "open", "stay"};
    if (args.size() != 3 || !commands.contains(args[1]))
        return 2;
    MessageBoxCatcher boxes;
    bool boxTold = false;
    bool released = false;
    QSocketNotifier releaseLine(fileno(stdin), QSocketNotifier::Read);
    releaseLine.setEnabled(args[1] == "move-held");
    QObject::connect(&releaseLine, &QSocketNotifier::activated, [&released] { released = true; });
    if (args[1] == "move-held") {
        boxes.hold = [&boxTold, &released] {
            if (!std::exchange(boxTold, true)) {
                std::puts("box open");
                std::fflush(stdout);
            }
            return !released;
        };
    }
    // Once it is shown the progress dialog lets events through before each
    // file it moves: from the third file on, the first two moved.
    QTimer pause;
    if (args[1] == "move-pausing") {
        QObject::connect(&pause, &QTimer::timeout, [&pause] {
            if (moved_file_count == 0)
                return;
            pause.stop();
            std::puts("paused");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                std::fputs("no line to go on\n", stderr);
        });
        pause.start(0);
    }
    {
        UIWorkload window;
        const auto* status = window.findChild<QLabel*>("labStatusText");
        const auto wait = [](const std::function<bool()>& done) {
            const QDeadlineTimer until(30000);
            while (!done() && !until.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        };
        const auto tellSettled = [&] {
            wait([status] {
                return status->text() != UIWorkload::tr("Checking...")
                       && status->text() != UIWorkload::tr("Restarting...");
            });
            std::printf("status: %s\nline: %s\n", qPrintable(status->text()),
                        qPrintable(window.findChild<QLabel*>("labProgress")->text()));
            std::fflush(stdout);
        };
        if (args[1].startsWith("move")) {
            answerFolderPicker(args[2]);
            window.on_move_models_folder();
            // The move waits for the service to end; its dialog goes once the
            // files are in place.
            wait([&window] { return !window.findChild<QProgressDialog*>(); });
            tellSettled();
            // The move asks the service it started to reload, once it listens:
            // the window stays until the service has had that request.
            if (status->text() == UIWorkload::tr("Running")) {
                QFile log(Platform::serviceLogFile(QStringLiteral("BramoQuelmo")));
                wait([&log] {
                    log.close();
                    return log.open(QIODevice::ReadOnly) && log.readAll().contains("GET /bramo/v1/reload");
                });
            }
        } else if (args[1] == "open") {
            tellSettled();
        } else if (args[1] == "stay") {
            window.show();
            const auto* line = window.findChild<QLabel*>("labProgress");
            QString told;
            bool first = true;
            QSocketNotifier lineCame(fileno(stdin), QSocketNotifier::Read);
            bool leave = false;
            QObject::connect(&lineCame, &QSocketNotifier::activated, [&leave] { leave = true; });
            wait([&] {
                if (std::exchange(first, false) || line->text() != told) {
                    told = line->text();
                    std::printf("line: %s\n", qPrintable(told));
                    std::fflush(stdout);
                }
                return leave;
            });
        } else {
            window.findChild<QLineEdit*>("edPort")->setText(args[2]);
            window.form_to_settings();
            // A restart of the service is finished by the window's close.
            window.on_apply_settings();
        }
    }
    for (const MessageBoxCatcher::Box& box : boxes.boxes)
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
    return boxes.boxes.isEmpty() ? 0 : 1;
}
