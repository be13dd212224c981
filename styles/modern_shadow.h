// The framework's own look: a BaseStyle that draws and measures by itself. The
// dark, light and mid-grey looks derive from it and add palettes and pictures.
#pragma once

#include "styles/base_style.h"
#include "styles/style_scale.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

class QApplication;
class QEvent;
class QPointF;
class QStyleOptionGroupBox;
class QStyleOptionMenuItem;
class QStyleOptionSlider;
class QStyleOptionTab;
class QTimerEvent;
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
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option,
                           const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int layoutSpacing(QSizePolicy::ControlType first, QSizePolicy::ControlType second,
                      Qt::Orientation orientation, const QStyleOption* option = nullptr,
                      const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    using BaseStyle::polish;
    using BaseStyle::unpolish;
    void polish(QApplication* application) override;
    void unpolish(QApplication* application) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The look's bundle folder: the property "ResourcePath".
    virtual QString resourcePath() const;
    // A picture of the bundle folder, else of the icon folder, through Qt's pixmap
    // cache under the bundle-folder key.
    virtual bool loadStylePixmap(const QString& name, QPixmap& out) const;
    // The checkerboard behind colour swatches without a valid colour; squares of
    // `size` pixels, 3 × scale when below 1.
    virtual QPixmap emptyPattern(int size = 0) const;

    double styleScale() const { return scale; }
    // A 96-dpi length at this look's scale (see scaled()).
    int scaled(double value) const { return Bramo::Style::scaled(value, scale); }
    void setScale(double value) { scale = value; }

    // Makes Qt's pixmap cache hold the picture at `path`, keyed by the path.
    static bool cacheStylePixmap(const QString& path);
    // The picture centred on `centre`, every pixel passed through QColor::lighter(factor).
    static void drawCentredPixmap(QPainter* painter, const QString& path, const QPointF& centre,
                                  int factor);
    // One half of an ellipse as a slider handle.
    static void drawHalfDiscHandle(QPainter* painter, const QRect& rect, bool leftHalf);
    // The keyboard-focus ring, only when the option has focus; over `under` it
    // takes `contrast` where the focus colour would not show (focusMarkColor).
    void drawFocusFrame(const QStyleOption* option, QPainter* painter, const QColor& under = QColor(),
                        const QColor& contrast = QColor()) const;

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

    void timerEvent(QTimerEvent* event) override;

private:
    // Each section below belongs to one file of the style: its members are defined
    // there and nowhere else. Helpers of one file stay in its section, or better,
    // are free functions in an anonymous namespace of that file.

    // ---- modern_geometry.cpp: sizes and sub-rectangles ----
    // The text and icon rectangles of a tab, shared with the tab drawing.
    void tabLayout(const QStyleOptionTab* option, const QWidget* widget, QRect* textRect,
                   QRect* iconRect) const;
    // The own size of shaped tool buttons; `commonSize` for the others.
    QSize toolButtonSize(const QSize& commonSize, const QWidget* widget) const;
    QSize menuItemSize(const QStyleOptionMenuItem* item, const QSize& contentsSize,
                       const QWidget* widget) const;
    QRect tabContentsRect(const QStyleOption* option, const QWidget* widget) const;
    // Null for a disabled bar.
    QRect scrollBarSliderRect(const QStyleOptionSlider* bar, const QWidget* widget) const;
    QRect scrollBarPageRect(const QStyleOptionSlider* bar, SubControl page,
                            const QWidget* widget) const;
    // SC_GroupBoxCheckBox and SC_GroupBoxLabel, laid out in the bold title font.
    QRect groupBoxTitleRect(const QStyleOptionGroupBox* box, SubControl subControl,
                            const QWidget* widget) const;

    // ---- modern_controls.cpp: tabs, progress bars, scroll-bar slider ----
    void drawTabBarTabControl(const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const;
    void drawTabBarTabShapeControl(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const;
    void drawTabBarTabLabelControl(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const;
    void drawProgressBarGrooveControl(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const;
    void drawProgressBarContentsControl(const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const;
    void drawProgressBarLabelControl(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const;
    // CE_ScrollBarAddLine and CE_ScrollBarSubLine.
    void drawScrollBarLineControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const;
    void drawScrollBarSliderControl(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const;

    // ---- modern_labels.cpp: button labels, menus, headers, combo labels, items, frames ----
    void drawPushButtonLabelControl(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const;
    void drawMenuItemControl(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const;
    void drawMenuBarItemControl(const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const;
    void drawHeaderSectionControl(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const;
    void drawHeaderLabelControl(const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const;
    void drawSplitterControl(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const;
    void drawComboBoxLabelControl(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const;
    // `widget` is already null when the fake-disabled rule changed the option.
    void drawItemViewItemControl(const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const;
    void drawShapedFrameControl(const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const;

    // ---- modern_panels.cpp: frames and panels ----
    void drawFramePrimitive(const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const;
    // The focus of an item view's current item or row, which no element of its
    // own shows; every other control draws its focus itself.
    void drawFrameFocusRectPrimitive(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const;
    // PE_FrameDefaultButton and PE_PanelMenuBar, which the look leaves out.
    void drawOmittedPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const;
    void drawFrameDockWidgetPrimitive(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const;
    void drawFrameGroupBoxPrimitive(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const;
    void drawFrameLineEditPrimitive(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const;
    // PE_FrameMenu and PE_FrameStatusBarItem, drawn alike.
    void drawFrameMenuPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const;
    void drawFrameTabWidgetPrimitive(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const;
    void drawFrameWindowPrimitive(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const;
    void drawFrameTabBarBasePrimitive(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const;
    void drawPanelButtonCommandPrimitive(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const;
    void drawPanelLineEditPrimitive(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const;
    void drawPanelStatusBarPrimitive(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const;

    // ---- modern_indicators.cpp: arrows, branches, checks, radios, handles, drop marks ----
    // The four arrows.
    void drawIndicatorArrowPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const;
    void drawIndicatorBranchPrimitive(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const;
    // The focus mark's colour on a check box or radio button picture.
    QColor indicatorFocusColor(const QStyleOption& option) const;
    // PE_IndicatorCheckBox and PE_IndicatorItemViewItemCheck.
    void drawIndicatorCheckBoxPrimitive(PrimitiveElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const;
    void drawIndicatorHeaderArrowPrimitive(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const;
    void drawIndicatorMenuCheckMarkPrimitive(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const;
    void drawIndicatorRadioButtonPrimitive(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const;
    void drawIndicatorToolBarHandlePrimitive(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const;
    void drawIndicatorToolBarSeparatorPrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const;
    void drawIndicatorItemViewItemDropPrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const;
    void drawPanelItemViewRowPrimitive(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const;

    // ---- modern_complex.cpp: spin box, combo box, scroll bar, slider ----
    void drawSpinBoxComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const;
    void drawComboBoxComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const;
    void drawScrollBarComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const;
    // `grooveBrush`: the framework option's, solid transparent for the look's colours.
    void drawSliderComplexControl(const QStyleOptionComplex* option, const QBrush& grooveBrush,
                                  QPainter* painter, const QWidget* widget) const;

    // ---- modern_tool_buttons.cpp: tool buttons and their primitives ----
    void drawToolButtonComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const;
    void drawPanelButtonToolPrimitive(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const;
    void drawIndicatorButtonDropDownPrimitive(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const;
    void drawToolButtonOutlinePrimitive(const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const;
    void drawToolButtonFillPrimitive(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const;
    void drawToolButtonMenuArrowPrimitive(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const;

    // ---- modern_custom_complex.cpp: the framework's complex controls and primitives ----
    void drawIconToggleComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const;
    void drawDockLayoutLinesComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const;
    void drawDockAreaFrameComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const;
    void drawRoundedGroupPanelComplexControl(const QStyleOptionComplex* option,
                                             QPainter* painter, const QWidget* widget) const;
    void drawPanelHeaderComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const;
    // CC_ColorPairSwatch and CC_ColorPairSwatchSmall.
    void drawColorPairSwatchComplexControl(ComplexControl control,
                                           const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const;
    void drawColorBarSliderComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                          const QWidget* widget) const;
    void drawRangeSliderComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const;
    void drawItemBaseFillPrimitive(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const;
    void drawRoundedBaseBoxPrimitive(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const;
    void drawRoundedOutlinePrimitive(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const;

    // ---- modern_custom_controls.cpp: the framework's control elements ----
    void drawDockPanelBackgroundControl(const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const;
    void drawPopupPanelControl(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const;
    void drawColorButtonControl(const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const;
    void drawSegmentButtonControl(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const;
    void drawColorSwatchControl(const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const;
    void drawSwatchMarkerControl(const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const;

    // ---- modern_metrics.cpp: metrics, hints and layout spacing ----

    // ---- modern_polish.cpp: polish, the event filter and the animations ----
    // The Ctrl-drag slider mode of spin boxes; true when it consumed a mouse move.
    bool sliderModeFilter(QObject* watched, QEvent* event);
    void repaintNativeFrame(QObject* watched, bool create) const;
    void stopAnimationTimer();
};

// The application style when it is one of the modern looks, else null.
const ModernShadow* currentModernStyle();

} // namespace Bramo::Style
