#include "gui/bramo_text_control.h"

namespace Bramo {

BramoTextControl::BramoTextControl(QObject* parent)
    : QWidgetTextControl(parent)
{
    // The caret can only appear or vanish on screen through a repaint request.
    repaints = connect(this, &QWidgetTextControl::updateRequest, this,
                       &BramoTextControl::followCaret);
}

BramoTextControl::~BramoTextControl()
{
    // The base class may still ask for repaints while it is torn down.
    disconnect(repaints);
}

void BramoTextControl::processEvent(QEvent* event, const QTransform& transform,
                                    QWidget* contextWidget)
{
    QWidgetTextControl::processEvent(event, transform, contextWidget);
    // Enabling and disabling hide or show the caret without a repaint request.
    followCaret();
}

void BramoTextControl::followCaret()
{
    // The paint context carries a caret position only while the caret is drawn.
    const bool shown = getPaintContext(nullptr).cursorPosition != -1;
    if (shown == caretShown)
        return;
    caretShown = shown;
    emit blinkCaret(shown);
}

} // namespace Bramo
