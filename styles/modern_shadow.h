// The framework's own look: a BaseStyle that draws and measures by itself. The
// dark, light and mid-grey looks derive from it and add palettes and pictures.
#pragma once

#include "styles/base_style.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

class QPointF;
class QWidget;

namespace Bramo::Style {

class ModernShadow : public BaseStyle
{
    Q_OBJECT

public:
    ModernShadow();
    ~ModernShadow() override;

    void drawItemText(QPainter* painter, const QRect& rect, int alignment, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& position,
                                     const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The look's bundle folder: the property "ResourcePath".
    virtual QString resourcePath() const;
    // A picture of the bundle folder, else of the icon folder, through Qt's pixmap
    // cache under the bundle-folder key.
    virtual bool loadStylePixmap(const QString& name, QPixmap& out) const;
    // The checkerboard behind colour swatches without a valid colour; squares of
    // `size` pixels, 3 × scale when below 1.
    virtual QPixmap emptyPattern(int size = 0) const;

    double styleScale() const { return scale; }
    void setScale(double value) { scale = value; }

    // Makes Qt's pixmap cache hold the picture at `path`, keyed by the path.
    static bool cacheStylePixmap(const QString& path);
    // The picture centred on `centre`, every pixel passed through QColor::lighter(factor).
    static void drawCentredPixmap(QPainter* painter, const QString& path, const QPointF& centre,
                                  int factor);
    // One half of an ellipse as a slider handle.
    static void drawHalfDiscHandle(QPainter* painter, const QRect& rect, bool leftHalf);
    // The keyboard-focus ring, only when the option has focus.
    void drawFocusFrame(const QStyleOption* option, QPainter* painter) const;

protected:
    // The palette documents of the look's bundle, read once per instance.
    QPalette lookStandardPalette() const;
    const ExtendedPalette* lookExtendedPalette() const;
    // Object name and bundle folders of a look.
    void becomeLook(const QString& name);

    double scale = 1.0;
    // Shown progress bars the animation timer moves; a deleted bar drops out by itself.
    QList<QPointer<QWidget>> animatedBars;
    int animationTimerId = 0;
    QElapsedTimer animationClock;
    int animationFrame = 0;
};

// The application style when it is one of the modern looks, else null.
const ModernShadow* currentModernStyle();

} // namespace Bramo::Style
