// A second Harbell window in a process of its own, over the machine settings,
// config.json and service of the test that starts it (its folders come through
// the environment). It does one thing as a user would, then closes:
//   harbell_other_window move <folder>   moves the models folder there
//   harbell_other_window port <port>     applies the port
// Exit status 0 once the window has closed; 1, with the box's text on standard
// error, when the window showed a box; 2 for a wrong command line.
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "tests/app/folder_picker_answer.h"
#include "tests/app/message_box_catcher.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProgressDialog>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("BRAMO_LOG_RULES", "qt*=warning");
    registerProgramResources();
    BramoApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || (args[1] != "move" && args[1] != "port"))
        return 2;
    MessageBoxCatcher boxes;
    {
        UIWorkload window;
        if (args[1] == "move") {
            answerFolderPicker(args[2]);
            window.on_move_models_folder();
            // The move waits for the service to end; its dialog goes once the
            // files are in place.
            const QDeadlineTimer until(30000);
            while (window.findChild<QProgressDialog*>() && !until.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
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
