// Qt ends the process through qFatal, an abort that the crash reporter takes for
// a crash, when its windowing platform cannot start: no display (ssh, a console)
// or one it cannot reach. While the application object is made, such an end is
// no crash: the user is told that no display could be opened, and the process
// exits with status 1, without a dump.
#pragma once

namespace Bramo::GUI {

// Begins the watch; returns `argc` for QApplication's constructor.
int& watchPlatformStart(int& argc);
// The platform is up: Qt's messages go where they went before the watch.
void endPlatformStartWatch();

} // namespace Bramo::GUI
