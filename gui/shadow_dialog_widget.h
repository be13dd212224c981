// The translucent window behind a frameless dialog that paints its soft drop
// shadow; it passes all input through.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace Bramo::GUI {

class FileOptionsDialog;

class ShadowDialogWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ShadowDialogWidget(QWidget* parent);

    // The blur's sigma and the base of the margins.
    static const int shadowWidth = 4;
    // How far the shadow lies to the right and down.
    static const int shadowOffset = 3;

    const QPixmap& shadowCache() const { return cache; }

    // The dialog's shape in black at alpha 96 at `shapeOffset`, before blurring;
    // the width is rounded up to a multiple of 4 so the rows are contiguous.
    static QImage shadowMask(const QRegion& shape, const QSize& windowSize, const QPoint& shapeOffset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class FileOptionsDialog;

    FileOptionsDialog* dialog = nullptr;
    QPixmap cache;
};

} // namespace Bramo::GUI
