// The scroll bar of a line dock whose groups overflow it.
#pragma once

#include <QScrollBar>

namespace Bramo::GUI {

class LineDockScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit LineDockScrollBar(QWidget* parent);

signals:
    void showing();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace Bramo::GUI
