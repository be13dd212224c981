// The application object's calls into the GUI thread, its message boxes, the
// end of the TLS warm-up and the forwarding of file-open events.
#include "gui/bramo_application.h"

#include "gui/bramo_message_box.h"
#include "gui/largest_window.h"
#include "styles/style_factory.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace {

// Serialises worker threads so pendingGuiCall holds at most one call; the lock stays held until
// the GUI thread has run it.
std::mutex guiCallMutex;
std::function<void()> pendingGuiCall;

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

void BramoApplication::do_in_gui_thread(std::function<void()> fn)
{
    if (!fn)
        return;
    // On the GUI thread the call runs at once, because a blocking queued call into its own thread
    // would deadlock.
    if (onGuiThread()) {
        fn();
        return;
    }
    const std::lock_guard<std::mutex> lock(guiCallMutex);
    pendingGuiCall = std::move(fn);
    // Blocks until the GUI thread's event loop has run the stored call, so fn may use the caller's
    // locals.
    QMetaObject::invokeMethod(this, "do_in_gui_thread_internal", Qt::BlockingQueuedConnection);
    pendingGuiCall = nullptr;
}

void BramoApplication::do_in_gui_thread_internal()
{
    if (pendingGuiCall)
        pendingGuiCall();
}

QWidget* BramoApplication::find_dialog_parent()
{
    return largestVisibleWindow(QApplication::topLevelWidgets());
}

void BramoApplication::show_dialog(QString title, QString text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::Icon icon, int* result)
{
    if (!onGuiThread()) {
        // Off the GUI thread the call re-enters itself there and waits, so `result` is written
        // before this returns.
        QMetaObject::invokeMethod(this, "show_dialog", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, title), Q_ARG(QString, text),
                                  Q_ARG(QMessageBox::StandardButtons, buttons),
                                  Q_ARG(QMessageBox::Icon, icon), Q_ARG(int*, result));
        return;
    }
    QWidget* parent = find_dialog_parent();
    int answer = 0;
    // In either box exec() returns the clicked button's value, and that value goes into `result`.
    if (Bramo::Style::productUsesModernStyle()) {
        BramoMessageBox box(icon, title, text, buttons, parent);
        answer = box.exec();
    } else {
        QMessageBox box(icon, title, text, buttons, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        answer = box.exec();
    }
    if (result)
        *result = answer;
}

void BramoApplication::OnNetInit()
{
    // The flag is set before the signal so that slots already see isNetworkReady() as true.
    networkIsReady = true;
    emit networkReady();
}

bool BramoApplication::event(QEvent* e)
{
    if (e->type() == QEvent::FileOpen) {
        const QString file = static_cast<QFileOpenEvent*>(e)->file();
        // Existing files go to the receiver as a fresh posted event. Without a receiver they are
        // kept in pendingOpenFiles, and the event still reaches QApplication.
        if (QFileInfo::exists(file)) {
            if (fileOpenReceiver) {
                QCoreApplication::postEvent(fileOpenReceiver, new QFileOpenEvent(file));
                return true;
            }
            pendingOpenFiles.append(file);
        }
    }
    return QApplication::event(e);
}
