// The root of the framework's style family: Qt's common style with a complete
// "Fusion" style behind it that answers most questions, plus the palette caches
// that the looks fill.
#pragma once

#include "styles/extended_palette.h"

#include <QCommonStyle>

#include <memory>

namespace Bramo::Style {

class BaseStyle : public QCommonStyle
{
public:
    BaseStyle();
    ~BaseStyle() override;

    void drawItemText(QPainter* painter, const QRect& rect, int alignment, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
    QPalette standardPalette() const override;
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

    // The extended colour map, or null when the style has none (as a plain BaseStyle).
    virtual const ExtendedPalette* extendedPalette() const;

protected:
    // Filled on first use and kept for the object's life.
    mutable std::unique_ptr<QPalette> standardPaletteCache;
    mutable std::unique_ptr<ExtendedPalette> extendedPaletteCache;
    std::unique_ptr<QStyle> baseStyle;
};

} // namespace Bramo::Style
