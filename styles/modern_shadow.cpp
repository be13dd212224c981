/*
 * Implements the ModernShadow style's drawing entry points and the picture, palette and focus
 * helpers its family files share. Each of drawPrimitive, drawControl and drawComplexControl
 * returns on a null option, views the given option through SliderOptionView, applies the
 * fake-disabled rule to that option, and dispatches the element to its member or to QCommonStyle.
 * The FakeDisabledRestorer lives until the dispatch returns. Pictures and the empty-colour
 * checkerboard go through Qt's pixmap cache keyed by path. The two palette documents are read once
 * per instance from the resource folder that becomeLook stores as an object property.
 */
#include "styles/modern_shadow.h"

#include "gui/pixmap_loading.h"
#include "styles/antialiasing_keeper.h"
#include "styles/fake_disabled.h"
#include "styles/painter_state.h"
#include "styles/palette_reader.h"
#include "styles/slider_option_view.h"
#include "styles/style_drawing.h"
#include "styles/style_options.h"
#include "styles/widget_properties.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyleOption>
#include <QXmlStreamReader>

namespace Bramo::Style {

namespace {

// White and light-grey squares of `square` pixels, the top-left one white.
QImage checkerboard(int square)
{
    QImage image(2 * square, 2 * square, QImage::Format_RGB32);
    const QRgb grey = qRgb(204, 204, 204);
    const QRgb white = qRgb(255, 255, 255);
    // The image is two squares on a side. The colour of each pixel comes from the parity of its
    // cell row XOR its cell column. For square 3 the image is 6×6: cells (0,0) and (1,1) are
    // white, and the two mixed cells are grey. RGB32 carries no alpha, so the pattern is opaque.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = ((y / square) ^ (x / square)) & 1 ? grey : white;
    }
    return image;
}

// Picks the colour of the offset etch copy from a weighted grey of the inactive text colour
// (weights 11, 16 and 5 out of 32). Black text gives 0 and takes the palette's Light colour. Pure
// red gives 2805/32 = 87, which also takes Light. White gives 255, which is above 140 and takes
// the fixed (180,180,180).
QColor etchColor(const QPalette& palette, QPalette::ColorRole textRole)
{
    const QColor text = palette.color(QPalette::Inactive, textRole);
    const int grey = (11 * text.red() + 16 * text.green() + 5 * text.blue()) / 32;
    return grey <= 140 ? palette.color(QPalette::Light) : QColor(180, 180, 180);
}

// Only a successful load is inserted into the cache. A path that fails to load is tried again on
// every call.
bool cachedPixmap(const QString& path, QPixmap& out)
{
    if (QPixmapCache::find(path, &out))
        return true;
    if (!loadPixmap(out, path))
        return false;
    QPixmapCache::insert(path, out);
    return true;
}

// Converts to ARGB32 so that each scan line can be read as QRgb values with alpha kept. Each pixel
// then goes through QColor::lighter: factor 150 brightens, and a factor below 100 darkens. The
// result is built anew on each call and is not cached.
QImage lightened(const QPixmap& pixmap, int factor)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = QColor::fromRgba(line[x]).lighter(factor).rgba();
    }
    return image;
}

// Qt's widgets hand the style options they own; the rule changes one for the
// length of the call and the restorer puts it back.
QStyleOption* mutableOption(const QStyleOption* option)
{
    return const_cast<QStyleOption*>(option);
}

} // namespace

const ModernShadow* currentModernStyle()
{
    // Without an application object there is no application style to ask.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    // qobject_cast gives null when the application style is another class. A look derived from
    // ModernShadow still matches.
    return qobject_cast<const ModernShadow*>(QApplication::style());
}

ModernShadow::ModernShadow()
{
    // Derived looks replace this name through becomeLook.
    setObjectName(QStringLiteral("ModernShadow"));
}

ModernShadow::~ModernShadow() = default;

// When a text role is given, the pen becomes a solid pen of that role's brush with the old width.
// Every return path that set it restores the caller's pen. A disabled text is either dithered and
// returned early, or drawn first as an etch copy offset down-right, with the normal text then
// drawn over it.
void ModernShadow::drawItemText(QPainter* painter, const QRect& rect, int alignment,
                                const QPalette& palette, bool enabled, const QString& text,
                                QPalette::ColorRole textRole) const
{
    if (text.isEmpty())
        return;
    const QPen savedPen = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), savedPen.widthF(), Qt::SolidLine,
                             Qt::SquareCap, Qt::BevelJoin));
    // Moves only the top edge up one pixel. Top-aligned text rises one pixel, and vertically
    // centred text rises half a pixel.
    const QRect textRect = rect.adjusted(0, -1, 0, 0);
    if (!enabled) {
        if (proxy()->styleHint(SH_DitherDisabledText)) {
            QRect bounding;
            painter->drawText(textRect, alignment, text, &bounding);
            // The bounding rectangle reported by drawText covers exactly the drawn glyphs. A
            // Dense5 pattern in the painter's background colour over it mutes the text.
            painter->fillRect(bounding, QBrush(painter->background().color(), Qt::Dense5Pattern));
            if (textRole != QPalette::NoRole)
                painter->setPen(savedPen);
            return;
        }
        if (proxy()->styleHint(SH_EtchDisabledText)) {
            const QPen pen = painter->pen();
            painter->setPen(etchColor(palette, textRole));
            // The etch offset grows with the scale: 1 at scale 1, 1.5 at scale 2, 2 at scale 3.
            // The real text drawn at the end covers all but that offset edge.
            const qreal d = (scale - 1) * 0.5 + 1;
            painter->drawText(QRectF(textRect).translated(d, d), alignment, text);
            painter->setPen(pen);
        }
    }
    painter->drawText(textRect, alignment, text);
    if (textRole != QPalette::NoRole)
        painter->setPen(savedPen);
}

// Each drawing call draws nothing without an option, sees the framework's slider
// option as Qt's, runs the fake-disabled rule, then hands the element to the
// member of its family file. What the look does not draw goes to Qt's common
// style, never to the Fusion object behind BaseStyle.
void ModernShadow::drawPrimitive(PrimitiveElement element, const QStyleOption* given,
                                 QPainter* painter, const QWidget* widget) const
{
    if (!given)
        return;
    const SliderOptionView seen(given);
    const QStyleOption* option = seen.option();
    // The restorer is declared before the rule is applied, so the changed option stays in place
    // while the element is drawn. It is put back only when the function returns.
    FakeDisabledRestorer restorer;
    applyFakeDisabledRule(mutableOption(option), widget, restorer);
    // Switching on an unsigned value lets the framework's own element values stand beside Qt's
    // enumerators.
    switch (uint(element)) {
    case PE_Frame:
        return drawFramePrimitive(option, painter, widget);
    case PE_FrameFocusRect:
        return drawFrameFocusRectPrimitive(option, painter, widget);
    case PE_FrameDefaultButton:
    case PE_PanelMenuBar:
        // The two omitted elements share one member, which receives the element itself to tell
        // them apart.
        return drawOmittedPrimitive(element, option, painter, widget);
    case PE_FrameDockWidget:
        return drawFrameDockWidgetPrimitive(option, painter, widget);
    case PE_FrameGroupBox:
        return drawFrameGroupBoxPrimitive(option, painter, widget);
    case PE_FrameLineEdit:
        return drawFrameLineEditPrimitive(option, painter, widget);
    case PE_FrameMenu:
    case PE_FrameStatusBarItem:
        return drawFrameMenuPrimitive(element, option, painter, widget);
    case PE_FrameTabWidget:
        return drawFrameTabWidgetPrimitive(option, painter, widget);
    case PE_FrameWindow:
        return drawFrameWindowPrimitive(option, painter, widget);
    case PE_FrameTabBarBase:
        return drawFrameTabBarBasePrimitive(option, painter, widget);
    case PE_PanelButtonCommand:
        return drawPanelButtonCommandPrimitive(option, painter, widget);
    case PE_PanelLineEdit:
        return drawPanelLineEditPrimitive(option, painter, widget);
    case PE_PanelStatusBar:
        return drawPanelStatusBarPrimitive(option, painter, widget);
    case PE_PanelButtonTool:
        return drawPanelButtonToolPrimitive(option, painter, widget);
    case PE_IndicatorButtonDropDown:
        return drawIndicatorButtonDropDownPrimitive(option, painter, widget);
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp:
        // All four arrow directions share one member, which takes the element as its direction.
        return drawIndicatorArrowPrimitive(element, option, painter, widget);
    case PE_IndicatorBranch:
        return drawIndicatorBranchPrimitive(option, painter, widget);
    case PE_IndicatorItemViewItemCheck:
    case PE_IndicatorCheckBox:
        return drawIndicatorCheckBoxPrimitive(element, option, painter, widget);
    case PE_IndicatorHeaderArrow:
        return drawIndicatorHeaderArrowPrimitive(option, painter, widget);
    case PE_IndicatorMenuCheckMark:
        return drawIndicatorMenuCheckMarkPrimitive(option, painter, widget);
    case PE_IndicatorRadioButton:
        return drawIndicatorRadioButtonPrimitive(option, painter, widget);
    case PE_IndicatorToolBarHandle:
        return drawIndicatorToolBarHandlePrimitive(option, painter, widget);
    case PE_IndicatorToolBarSeparator:
        return drawIndicatorToolBarSeparatorPrimitive(option, painter, widget);
    case PE_IndicatorItemViewItemDrop:
        return drawIndicatorItemViewItemDropPrimitive(option, painter, widget);
    case PE_PanelItemViewRow:
        return drawPanelItemViewRowPrimitive(option, painter, widget);
    case PE_ItemBaseFill:
        return drawItemBaseFillPrimitive(option, painter, widget);
    case PE_RoundedBaseBox:
        return drawRoundedBaseBoxPrimitive(option, painter, widget);
    case PE_ToolButtonOutline:
        return drawToolButtonOutlinePrimitive(option, painter, widget);
    case PE_ToolButtonFill:
        return drawToolButtonFillPrimitive(option, painter, widget);
    case PE_ToolButtonMenuArrow:
        return drawToolButtonMenuArrowPrimitive(option, painter, widget);
    case PE_RoundedOutline:
        return drawRoundedOutlinePrimitive(option, painter, widget);
    default:
        return QCommonStyle::drawPrimitive(element, option, painter, widget);
    }
}

void ModernShadow::drawControl(ControlElement element, const QStyleOption* given,
                               QPainter* painter, const QWidget* widget) const
{
    if (!given)
        return;
    const SliderOptionView seen(given);
    const QStyleOption* option = seen.option();
    FakeDisabledRestorer restorer;
    applyFakeDisabledRule(mutableOption(option), widget, restorer);
    // The dispatch is the same as in drawPrimitive. Only the item-view item also looks at whether
    // the rule changed the option.
    switch (uint(element)) {
    case CE_PushButtonLabel:
        return drawPushButtonLabelControl(option, painter, widget);
    case CE_TabBarTab:
        return drawTabBarTabControl(option, painter, widget);
    case CE_TabBarTabShape:
        return drawTabBarTabShapeControl(option, painter, widget);
    case CE_TabBarTabLabel:
        return drawTabBarTabLabelControl(option, painter, widget);
    case CE_ProgressBarGroove:
        return drawProgressBarGrooveControl(option, painter, widget);
    case CE_ProgressBarContents:
        return drawProgressBarContentsControl(option, painter, widget);
    case CE_ProgressBarLabel:
        return drawProgressBarLabelControl(option, painter, widget);
    case CE_MenuItem:
        return drawMenuItemControl(option, painter, widget);
    case CE_MenuBarItem:
        return drawMenuBarItemControl(option, painter, widget);
    case CE_HeaderSection:
        return drawHeaderSectionControl(option, painter, widget);
    case CE_HeaderLabel:
        return drawHeaderLabelControl(option, painter, widget);
    case CE_Splitter:
        return drawSplitterControl(option, painter, widget);
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine:
        return drawScrollBarLineControl(element, option, painter, widget);
    case CE_ScrollBarSlider:
        return drawScrollBarSliderControl(option, painter, widget);
    case CE_ComboBoxLabel:
        return drawComboBoxLabelControl(option, painter, widget);
    case CE_ItemViewItem:
        // The common drawing must not see the widget's real, disabled state.
        return drawItemViewItemControl(option, painter, restorer.changed() ? nullptr : widget);
    case CE_ShapedFrame:
        return drawShapedFrameControl(option, painter, widget);
    case CE_DockPanelBackground:
        return drawDockPanelBackgroundControl(option, painter, widget);
    case CE_PopupPanel:
        return drawPopupPanelControl(option, painter, widget);
    case CE_ColorButton:
        return drawColorButtonControl(option, painter, widget);
    case CE_SegmentButton:
        return drawSegmentButtonControl(option, painter, widget);
    case CE_ColorSwatch:
        return drawColorSwatchControl(option, painter, widget);
    case CE_SwatchMarker:
        return drawSwatchMarkerControl(option, painter, widget);
    default:
        return QCommonStyle::drawControl(element, option, painter, widget);
    }
}

void ModernShadow::drawComplexControl(ComplexControl control, const QStyleOptionComplex* given,
                                      QPainter* painter, const QWidget* widget) const
{
    if (!given)
        return;
    const SliderOptionView seen(given);
    // Complex controls take the view's complex option, so the drawing members receive a
    // QStyleOptionComplex.
    const QStyleOptionComplex* option = seen.complex();
    FakeDisabledRestorer restorer;
    applyFakeDisabledRule(mutableOption(option), widget, restorer);
    switch (uint(control)) {
    case CC_SpinBox:
        return drawSpinBoxComplexControl(option, painter, widget);
    case CC_ComboBox:
        return drawComboBoxComplexControl(option, painter, widget);
    case CC_ScrollBar:
        return drawScrollBarComplexControl(option, painter, widget);
    case CC_Slider:
        // Only the slider also receives the groove brush carried by the view.
        return drawSliderComplexControl(option, seen.grooveBrush(), painter, widget);
    case CC_ToolButton:
        return drawToolButtonComplexControl(option, painter, widget);
    case CC_IconToggle:
        return drawIconToggleComplexControl(option, painter, widget);
    case CC_DockLayoutLines:
        return drawDockLayoutLinesComplexControl(option, painter, widget);
    case CC_DockAreaFrame:
        return drawDockAreaFrameComplexControl(option, painter, widget);
    case CC_RoundedGroupPanel:
        return drawRoundedGroupPanelComplexControl(option, painter, widget);
    case CC_PanelHeader:
        return drawPanelHeaderComplexControl(option, painter, widget);
    case CC_ColorPairSwatch:
    case CC_ColorPairSwatchSmall:
        return drawColorPairSwatchComplexControl(control, option, painter, widget);
    case CC_ColorBarSlider:
        return drawColorBarSliderComplexControl(option, painter, widget);
    case CC_RangeSlider:
        return drawRangeSliderComplexControl(option, painter, widget);
    default:
        return QCommonStyle::drawComplexControl(control, option, painter, widget);
    }
}

QString ModernShadow::resourcePath() const
{
    // becomeLook stores this property. For example, "Dark" gives ":/Styles/Dark/", and picture
    // names and palette file names are appended to it directly.
    return property(Property::ResourcePath).toString();
}

bool ModernShadow::loadStylePixmap(const QString& name, QPixmap& out) const
{
    // The cache key is always the bundle-folder path, even when the picture comes from the icon
    // folder. A later call for the same name then hits the cache without trying either folder
    // again.
    const QString key = resourcePath() + name;
    if (QPixmapCache::find(key, &out))
        return true;
    if (!loadPixmap(out, key) && !loadPixmap(out, iconPath(name)))
        return false;
    QPixmapCache::insert(key, out);
    return true;
}

QPixmap ModernShadow::emptyPattern(int size) const
{
    // The key holds the requested size, not the size drawn. Sizes 0 and -1 get separate entries
    // although both draw the same pattern. At scale 1.5 they use qRound(4.5) = 5-pixel squares,
    // giving a 10×10 pixmap.
    const QString key = resourcePath() + QLatin1String("emptyPattern_") + QString::number(size);
    QPixmap pattern;
    if (QPixmapCache::find(key, &pattern))
        return pattern;
    pattern = QPixmap::fromImage(checkerboard(size < 1 ? qRound(3 * scale) : size));
    QPixmapCache::insert(key, pattern);
    return pattern;
}

bool ModernShadow::cacheStylePixmap(const QString& path)
{
    // Loads only to fill the cache; the local pixmap is dropped. The result tells whether the path
    // is now cached.
    QPixmap pixmap;
    return cachedPixmap(path, pixmap);
}

void ModernShadow::drawCentredPixmap(QPainter* painter, const QString& path, const QPointF& centre,
                                     int factor)
{
    QPixmap pixmap;
    if (!cachedPixmap(path, pixmap))
        return;
    // The top-left corner is the centre minus half the size, rounded. A 16×16 picture at (10.3,
    // 20) lands at (2, 12). A picture that fails to load draws nothing.
    const int left = qRound(centre.x() - pixmap.width() / 2.0);
    const int top = qRound(centre.y() - pixmap.height() / 2.0);
    // Factor 100 changes no colour: the cached pixmap is drawn as it is.
    if (factor == 100)
        painter->drawPixmap(QPoint(left, top), pixmap);
    else
        painter->drawImage(QPoint(left, top), lightened(pixmap, factor));
}

// Both colours come from the extended palette, with an invalid QColor as the fallback. The
// painter's pen, brush and antialiasing are left as set here.
void ModernShadow::drawHalfDiscHandle(QPainter* painter, const QRect& rect, bool leftHalf)
{
    const QColor frame = extendedColor(SliderHandleFrameColor, QColor());
    const QColor fill = extendedColor(SliderHandleColor, QColor());
    const QRectF bounds(rect);
    const QPointF centre(rect.left() + rect.width() / 2.0, rect.top() + rect.height() / 2.0);
    painter->setPen(frame);
    painter->setBrush(fill);
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path(centre);
    // The path runs from the centre to the top of the ellipse (90°). A sweep of +180 runs
    // counter-clockwise through the left side, and -180 runs through the right side. closeSubpath
    // then returns to the centre, so the straight edge is the vertical diameter.
    path.arcTo(bounds, 90, leftHalf ? 180 : -180);
    path.closeSubpath();
    painter->fillPath(path, fill);
    painter->drawPath(path);
}

void ModernShadow::drawFocusFrame(const QStyleOption* option, QPainter* painter, const QColor& under,
                                  const QColor& contrast) const
{
    // Draws only for a focused option; every other state leaves the painter untouched.
    if (!option->state.testFlag(State_HasFocus))
        return;
    PainterStateKeeper keeper(painter);
    const qreal opacity = painter->opacity();
    const AntialiasingKeeper keepAntialiasing(painter);
    const QRect& r = option->rect;
    // The ring is inset one pixel so that the 2-pixel pen, centred on it, stays within
    // option->rect. For a 20×20 rect at the origin, the ring spans 1 to 19 and the stroke spans 0
    // to 20.
    const QRectF ring(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2);
    const qreal radius = 4 * scale;
    // focusMarkColor chooses between the keyboard-focus colour of the extended palette and
    // `contrast`, depending on `under`.
    const QColor color =
        focusMarkColor(paletteColor(extendedPalette(), OnKeyBoardFocusColor, QColor()), under, contrast);
    painter->setOpacity(0.7);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(ring, radius, radius, Qt::AbsoluteSize);
    painter->setOpacity(opacity);
}

QPalette ModernShadow::lookStandardPalette() const
{
    if (standardPaletteCache)
        return *standardPaletteCache;
    // The cache is created before the file is read. A missing or unparseable file therefore leaves
    // a default QPalette cached, and the file is not tried again for this instance.
    standardPaletteCache = std::make_unique<QPalette>();
    const QString path = resourcePath() + QLatin1String("Standard.palette");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Can not find standard palette file:" << path;
        return *standardPaletteCache;
    }
    try {
        QXmlStreamReader reader(&file);
        *standardPaletteCache = readStandardPalette(reader, QPalette());
    } catch (...) {
        qDebug().noquote() << "Can not parse standard palette file:" << path;
    }
    return *standardPaletteCache;
}

const ExtendedPalette* ModernShadow::lookExtendedPalette() const
{
    if (extendedPaletteCache)
        return extendedPaletteCache.get();
    // Same pattern as the standard palette: an empty ExtendedPalette is cached first. The returned
    // pointer refers to this instance's cached object.
    extendedPaletteCache = std::make_unique<ExtendedPalette>();
    const QString path = resourcePath() + QLatin1String("Extended.palette");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Can not find extended palette file:" << path;
        return extendedPaletteCache.get();
    }
    try {
        QXmlStreamReader reader(&file);
        *extendedPaletteCache = readExtendedPalette(reader, ExtendedPalette());
    } catch (...) {
        qDebug().noquote() << "Can not parse extended palette file:" << path;
    }
    return extendedPaletteCache.get();
}

void ModernShadow::becomeLook(const QString& name)
{
    setObjectName(name);
    // The pixmap cache keys include this folder, so different looks keep separate entries.
    // Palettes already cached by this instance are not read again after the folder changes.
    setProperty(Property::ResourcePath, QStringLiteral(":/Styles/%1/").arg(name));
    // loadStylePixmap falls back to this icon folder, through iconPath, when a picture is not
    // found in the bundle folder.
    setProperty(Property::IconPath, QStringLiteral(":/Styles/%1/icons/").arg(name));
}

} // namespace Bramo::Style
