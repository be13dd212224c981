// The engine of icons named relative to the look's icon folder: it notices a
// new look or a new UI scale the next time the icon is used, and reloads once.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QSize>
#include <QString>

namespace Bramo::Style {

class StyleIconEngine : public QIconEngine
{
public:
    StyleIconEngine(const QString& iconPath, const QString& name, const QIcon& icon, double scale,
                    const QSize& size);
    ~StyleIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& requested, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& requested, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

private:
    void reloadWhenStale();

    QString iconPath;
    QString name;
    QIcon icon;
    double scale;
    QSize size;
};

} // namespace Bramo::Style
