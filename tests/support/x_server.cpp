/*
 * Runs a private Xvfb, optionally with openbox, and points DISPLAY and the Qt platform at it.
 * start launches the server and reads back the display number it chose. If asked, it then starts
 * the window manager and polls the root window until the manager announces itself. The destructor
 * stops both processes. windowPosition opens a connection of its own on each call.
 */
#include "tests/support/x_server.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace TestSupport {

namespace {

// The window manager is up once it names itself on the root window.
bool managerRunning(xcb_connection_t* connection)
{
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    // Asking only for an existing atom avoids creating it; if no manager has ever set it, the
    // reply holds XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    bool running = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        // One 32-bit unit of type WINDOW is enough to hold the window id.
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        running = property && xcb_get_property_value_length(property) > 0;
        std::free(property);
    }
    std::free(atom);
    return running;
}

} // namespace

bool XServer::start(bool windowManager, const QSize& screen)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty() || (windowManager && wm.isEmpty()))
        return false;
    const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    // -displayfd 1 makes Xvfb pick a free display and write its number to standard output.
    server.start(program, {"-displayfd", "1", "-screen", "0", size, "-nolisten", "tcp", "-terminate"});
    if (!server.waitForStarted(5000))
        return false;
    QByteArray number;
    // Collects output until the newline that ends the number, or until 10 s pass with nothing to
    // read.
    while (!number.endsWith('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    if (number.trimmed().isEmpty())
        return false;
    qputenv("DISPLAY", ":" + number.trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!windowManager)
        return true;
    // Held open while waiting: the server ends when its last client goes.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, and it must still be disconnected.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    // A configuration of its own: nothing of the user's is read.
    manager.start(wm, {"--config-file", "/dev/null"});
    bool running = manager.waitForStarted(5000);
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for up to 10 s; running turns false on timeout.
    while (running && !managerRunning(connection)) {
        running = waited.elapsed() < 10000;
        QThread::msleep(50);
    }
    xcb_disconnect(connection);
    return running;
}

XServer::~XServer()
{
    // The manager is stopped before the server, each given up to 5 s to finish.
    for (QProcess* process : {&manager, &server}) {
        process->terminate();
        process->waitForFinished(5000);
    }
}

QPoint XServer::windowPosition(unsigned long window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QPoint position(-1, -1);
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        // Translates the window's origin (0, 0) into root coordinates. (-1, -1) remains when there
        // is no connection or no reply.
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, xcb_window_t(window), root, 0, 0),
            nullptr);
        if (reply)
            position = QPoint(reply->dst_x, reply->dst_y);
        std::free(reply);
    }
    xcb_disconnect(connection);
    return position;
}

} // namespace TestSupport
