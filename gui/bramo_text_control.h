// Qt's text control, telling when its caret shows and hides, for widgets that
// follow the caret's blink (a caret of their own, or something drawn beside it).
#pragma once

#include <QtWidgets/private/qwidgettextcontrol_p.h>

namespace Bramo {

class BramoTextControl : public QWidgetTextControl
{
    Q_OBJECT

public:
    explicit BramoTextControl(QObject* parent = nullptr);
    ~BramoTextControl() override;

    using QWidgetTextControl::processEvent;
    void processEvent(QEvent* event, const QTransform& transform,
                      QWidget* contextWidget = nullptr) override;

signals:
    // True when the caret shows, false when it hides.
    void blinkCaret(bool visible);

private:
    void followCaret();

    QMetaObject::Connection repaints;
    bool caretShown = false;
};

} // namespace Bramo
