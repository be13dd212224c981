// The window menu of a decorated window: Restore, Move, Size, Minimize, Maximize
// and Close, each enabled as the window's flags and state allow.
#pragma once

#include "styles/native_frame.h"

#include <QElapsedTimer>
#include <QMenu>

namespace Bramo::Style {

class WindowMenu : public QMenu
{
    Q_OBJECT

public:
    explicit WindowMenu(QWidget* parent);

    // Shows the menu at `at` (screen coordinates) for the window of `record`. A
    // second press on `icon` (screen coordinates) within the double-click time
    // of `pressed` asks for Close, as a double click on the icon does.
    void open(const FrameRecord& record, const QPoint& at, const QRect& icon, bool pressed);

    // The text of a command's entry in the current language.
    static QString commandText(FrameCommand command);

signals:
    void commandChosen(Bramo::Style::FrameCommand command);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect iconArea;
    QElapsedTimer sinceIconPress;
};

} // namespace Bramo::Style
