/*
 * Chooses, among the visible windows of a list, the one a dialog belongs to by size.
 */
#include "gui/largest_window.h"

#include <QWidget>

#include <algorithm>

QWidget* largestVisibleWindow(const QWidgetList& windows)
{
    QWidget* choice = nullptr;
    int widest = 0;
    int tallest = 0;
    for (QWidget* window : windows) {
        if (!window->isVisible())
            continue;
        // Widest and tallest are kept apart: an 800x300 window after a 600x600 one still wins on
        // width.
        if (window->width() > widest || window->height() > tallest)
            choice = window;
        widest = std::max(widest, window->width());
        tallest = std::max(tallest, window->height());
    }
    return choice;
}
