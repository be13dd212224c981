// An X server of the test's own: Xvfb on a display number it picks itself,
// optionally with a window manager. Both end with the test, however it ends.
#pragma once

#include "tests/support/child_process.h"

#include <QPoint>
#include <QSize>

namespace TestSupport {

class XServer
{
public:
    // False when Xvfb (or, asked for, the window manager) is not there.
    bool start(bool windowManager = false, const QSize& screen = QSize(1280, 1024));
    ~XServer();

    // Where the X server has the window's top-left corner on the screen, which
    // may differ from what the toolkit believes.
    static QPoint windowPosition(unsigned long window);

private:
    ChildProcess server;
    ChildProcess manager;
};

} // namespace TestSupport
