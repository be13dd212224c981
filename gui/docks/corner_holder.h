// Keeps one widget at a corner point that a layout reports.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace Bramo::GUI {

class CornerHolder : public QObject
{
    Q_OBJECT

public:
    explicit CornerHolder(QWidget* widget, QObject* parent = nullptr);

public slots:
    void onNewTopLeft(QPoint point);
    // The top-right corner of the widget's frame goes to `point`.
    void onNewTopRight(QPoint point);

private:
    QPointer<QWidget> widget;
};

} // namespace Bramo::GUI
