// The calls by which the look's polish and event filter reach the native window
// frames. The frame code sets them; while one is null the look skips that step.
#pragma once

class QApplication;
class QWidget;

namespace Bramo::Style {

struct NativeFrameHooks
{
    // Creates the native frame filter once and installs it on the application.
    void (*installFilter)(QApplication* application) = nullptr;
    // Removes the filter from the application and deletes it.
    void (*removeFilter)(QApplication* application) = nullptr;
    // Recomputes the caption metrics after a style, window-state or handle change.
    void (*updateCaptionMetrics)() = nullptr;
    // Finds the window's frame record (creating it when `create`), refreshes it and
    // repaints the whole non-client frame; nothing when the window has no record.
    void (*repaintFrame)(QWidget* window, bool create) = nullptr;
};

// The process-wide hooks, touched on the GUI thread only.
NativeFrameHooks& nativeFrameHooks();

} // namespace Bramo::Style
