// Which of several windows a dialog belongs to: the largest visible one.
#pragma once

#include <QWidgetList>

// Walks `windows` in order over the visible ones; a window becomes the choice
// when it is wider, or taller, than every visible one before it. Null when none is visible.
QWidget* largestVisibleWindow(const QWidgetList& windows);
