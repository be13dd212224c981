/*
 * Keeps a record for each top-level main window or dialog whose frame the style draws itself, and
 * derives the caption, buttons, resize zones and client area from that record's insets and the
 * shared caption metrics. A FramePlatform set with setFramePlatform supplies each window's state,
 * frame thickness, caption font and title text; until one is set, findRecord returns null.
 * paintFrame draws the caption as an image and then the three remaining border lines.
 * setButtonState, CaptionButtonTracker and the command helpers turn hover, press and double-click
 * on frame parts into FrameCommand values for the caller to carry out.
 */
#include "styles/native_frame.h"

#include "gui/app_icon.h"
#include "gui/pixmap_loading.h"
#include "styles/extended_palette.h"
#include "styles/painter_state.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QMainWindow>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <memory>
#include <vector>

namespace Bramo::Style {

namespace {

// Set when the program loads: the formulas' values for a button height of 16.
CaptionMetrics currentMetrics = CaptionMetrics();
// Null until setFramePlatform; while null, findRecord returns null and paintTitle draws no text.
FramePlatform* currentPlatform = nullptr;
// Records are owned here. Those whose widget pointer reads null are erased at the start of
// findRecord and frameRecords, which frees them, so pointers taken before those calls must not
// outlive their widget.
std::vector<std::unique_ptr<FrameRecord>> records;

const QColor borderFallback(112, 112, 112);

void dropDestroyedRecords()
{
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const std::unique_ptr<FrameRecord>& record) {
                                     return record->widget.isNull();
                                 }),
                  records.end());
}

// Child or minimized windows, and windows with neither caption nor system menu, get no self-drawn
// frame.
bool managed(const WindowInfo& info)
{
    return !info.child && !info.minimized && (info.caption || info.systemMenu);
}

// Each side's inset is one less than the platform thickness. The top thickness goes entirely to
// the caption: for a top thickness of 24, captionHeight is 23 and the caption part is 24 pixels
// tall.
void computeInsets(FrameRecord& record)
{
    const QMargins thickness = currentPlatform->frameThickness(record.info);
    record.captionHeight = thickness.top() - 1;
    record.topInset = 0;
    record.bottomInset = thickness.bottom() - 1;
    record.leftInset = thickness.left() - 1;
    record.rightInset = thickness.right() - 1;
}

QFont titleFont(const QFont& system)
{
    // Only family, italic and size are taken from the system font; weight is forced bold and all
    // line decorations are switched off.
    QFont font(system.family());
    font.setItalic(system.italic());
    // A font set in pixels reports no point size, so the pixel size is copied instead.
    if (system.pointSizeF() > 0)
        font.setPointSizeF(system.pointSizeF());
    else
        font.setPixelSize(system.pixelSize());
    font.setWeight(QFont::Bold);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    return font;
}

// Example: a 200×100 window with left, right and bottom insets of 3 gives a frame from (3, 0) to
// (196, 96).
QRect frameRect(const FrameRecord& record)
{
    const QSize size = record.size();
    return QRect(QPoint(record.leftInset, record.topInset),
                 QPoint(size.width() - record.rightInset - 1,
                        size.height() - record.bottomInset - 1));
}

enum Zone { Low = 0, Middle = 1, High = 2 };

// The low edge is tested first, so a point within `width` of both edges counts as Low.
Zone zone(int toLow, int toHigh, int width)
{
    return toLow < width ? Low : toHigh < width ? High : Middle;
}

constexpr int zoneTable[3][3] = {
    {PartTopLeft, PartTop, PartTopRight},
    {PartLeft, PartNowhere, PartRight},
    {PartBottomLeft, PartBottom, PartBottomRight},
};

// The resize part of a point inside the frame, PartNowhere in the middle.
int resizeZone(const QRect& frame, const QPoint& point)
{
    const int left = point.x() - frame.left();
    const int right = frame.right() - point.x();
    const int top = point.y() - frame.top();
    const int bottom = frame.bottom() - point.y();
    // Near a corner the bands widen to 10 pixels. A point 6 from the left and 4 from the top sums
    // to 10 and gives PartTopLeft. A point 6 from the left and 20 from the top uses 3-pixel bands
    // and falls in PartNowhere.
    if (qMin(left, right) + qMin(top, bottom) <= 10)
        return zoneTable[zone(top, bottom, 10)][zone(left, right, 10)];
    return zoneTable[zone(top, bottom, 3)][zone(left, right, 3)];
}

int buttonOffset(int part)
{
    const CaptionMetrics& metrics = currentMetrics;
    switch (part) {
    case PartMinButton:
        return metrics.minimizeOffset;
    case PartMaxButton:
        return metrics.maximizeOffset;
    case PartClose:
        return metrics.closeOffset;
    default:
        return 0;
    }
}

bool buttonShown(const FrameRecord& record, int part)
{
    switch (part) {
    case PartMinButton:
        return record.info.minimizeBox;
    case PartMaxButton:
        return record.info.maximizeBox;
    case PartClose:
        return record.closeShown();
    default:
        return false;
    }
}

int buttonStateOf(const FrameRecord& record, int part)
{
    switch (part) {
    case PartMinButton:
        return record.minState;
    case PartMaxButton:
        return record.maxState;
    case PartClose:
        return record.closeState;
    default:
        return ButtonNormal;
    }
}

// A caption picture of the look's icon folder, cached under its path.
QPixmap captionPicture(const char* name, int size)
{
    const QString path = iconPath(QLatin1String(name));
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    if (loadPixmap(pixmap, path, QSize(size, size)))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QPixmap windowIconPixmap(const QWidget* widget, int size)
{
    // A window without its own icon shows the application icon fetched at size 16, whatever size
    // was asked for.
    const QIcon icon = widget->windowIcon();
    if (!icon.isNull())
        return icon.pixmap(size, size, QIcon::Normal, QIcon::Off);
    return appIconPixmap(16, false);
}

void paintTitle(QPainter& painter, const FrameRecord& record, const QRect& area)
{
    const CaptionMetrics& metrics = currentMetrics;
    QRect title = partRect(record, PartCaption);
    // The title starts after the icon when there is a system menu, otherwise 10 pixels in. It then
    // stops short of each visible button.
    title.setLeft(title.left() + (record.info.systemMenu ? metrics.titleInsetWithIcon : 10) + 1);
    if (record.closeShown())
        title.setRight(title.right() - metrics.closeOffset);
    if (record.info.minimizeBox)
        title.setRight(title.right() - metrics.buttonWidth - 2);
    if (record.info.maximizeBox)
        title.setRight(title.right() - metrics.buttonWidth - 2);
    // The caption image's origin is the caption area's corner, so part rectangles are moved into
    // image coordinates.
    title.translate(-area.topLeft());
    const QString text = currentPlatform ? currentPlatform->windowText(record.widget) : QString();
    if (text.isEmpty() || title.isEmpty())
        return;
    PainterStateKeeper keeper(&painter, true);
    painter.setClipRect(title);
    painter.setFont(record.captionFont);
    painter.setPen(extendedColor(WindowTitle, QApplication::palette().color(QPalette::Inactive,
                                                                          QPalette::Dark)));
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The band spans the full caption height so the text centres on the whole caption, and the
    // clip cuts off anything past the buttons.
    const QRect band(title.left(), 0, area.width() - title.left(), area.height());
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void paintButtons(QPainter& painter, const FrameRecord& record, const QRect& area)
{
    const CaptionMetrics& metrics = currentMetrics;
    for (int part : {PartMinButton, PartMaxButton, PartClose}) {
        if (!buttonShown(record, part))
            continue;
        const char* name = captionButtonPicture(part, buttonStateOf(record, part),
                                                record.info.active, record.info.maximized);
        const QPixmap picture = captionPicture(name, metrics.buttonHeight);
        if (picture.isNull())
            continue;
        const QRect slot = buttonSlot(record, part).translated(-area.topLeft());
        // Each square picture is buttonHeight wide, centred across its buttonWidth slot, and
        // centred vertically one pixel low.
        painter.drawPixmap(QRect(slot.left() + (metrics.buttonWidth - metrics.buttonHeight) / 2,
                                 (area.height() - metrics.buttonHeight) / 2 + 1,
                                 metrics.buttonHeight, metrics.buttonHeight),
                           picture);
    }
}

void paintIcon(QPainter& painter, const FrameRecord& record, const QRect& area)
{
    const CaptionMetrics& metrics = currentMetrics;
    const QPixmap icon = windowIconPixmap(record.widget, metrics.buttonHeight);
    if (icon.isNull())
        return;
    painter.drawPixmap(QRect(metrics.iconInset + 1, (area.height() - metrics.buttonHeight) / 2,
                             metrics.buttonHeight, metrics.buttonHeight),
                       icon);
}

} // namespace

bool isCaptionButton(int part)
{
    return part == PartMinButton || part == PartMaxButton || part == PartClose;
}

bool isResizePart(int part)
{
    return part >= PartLeft && part <= PartBottomRight;
}

CaptionMetrics captionMetricsFor(int captionHeight)
{
    // Example, captionHeight 30: margin 4, buttonHeight 22, buttonWidth 44. Close starts 44 left
    // of the caption's right edge, maximize 90 and minimize 136, which leaves 2-pixel gaps between
    // the buttons.
    const int margin = (4 * captionHeight) / 30;
    CaptionMetrics metrics;
    metrics.buttonHeight = captionHeight - 2 * margin;
    metrics.buttonWidth = 2 * metrics.buttonHeight;
    metrics.iconInset = 5;
    metrics.titleInsetWithIcon = metrics.buttonHeight + 10;
    metrics.closeOffset = 2 * metrics.buttonHeight;
    metrics.maximizeOffset = 4 * metrics.buttonHeight + 2;
    metrics.minimizeOffset = 6 * metrics.buttonHeight + 4;
    return metrics;
}

const CaptionMetrics& captionMetrics()
{
    return currentMetrics;
}

void setCaptionMetrics(const CaptionMetrics& metrics)
{
    currentMetrics = metrics;
}

FramePlatform::~FramePlatform() = default;

FramePlatform* framePlatform()
{
    return currentPlatform;
}

void setFramePlatform(FramePlatform* platform)
{
    currentPlatform = platform;
}

// The close button shows when the window asks for it, unless it is a fixed-size dialog. A
// destroyed widget shows none.
bool FrameRecord::closeShown() const
{
    if (!widget)
        return false;
    const Qt::WindowFlags flags = widget->windowFlags();
    return (flags & Qt::WindowCloseButtonHint) && !(flags & Qt::MSWindowsFixedSizeDialogHint);
}

bool wantsFrameRecord(const QWidget* widget)
{
    if (!widget)
        return false;
    // Main windows always qualify. Dialogs qualify unless frameless without a title hint. Any
    // other widget never qualifies.
    if (widget->inherits(bramoMainWindowClassName) || qobject_cast<const QMainWindow*>(widget))
        return true;
    if (!qobject_cast<const QDialog*>(widget))
        return false;
    const Qt::WindowFlags flags = widget->windowFlags();
    return !(flags & Qt::FramelessWindowHint) || (flags & Qt::WindowTitleHint);
}

FrameRecord* findRecord(const QWidget* window, bool create, bool refresh)
{
    dropDestroyedRecords();
    if (!window || !currentPlatform)
        return nullptr;
    for (const std::unique_ptr<FrameRecord>& record : records) {
        if (record->widget != window)
            continue;
        // Window info is refreshed on every lookup. An existing record whose window is no longer
        // managed gives null but stays in the list.
        if (!currentPlatform->windowInfo(window, record->info) || !managed(record->info))
            return nullptr;
        // Insets are recomputed only on create or refresh, so a plain lookup keeps the last
        // geometry.
        if (create || refresh)
            computeInsets(*record);
        return record.get();
    }
    if (!create || !wantsFrameRecord(window))
        return nullptr;
    auto record = std::make_unique<FrameRecord>();
    record->widget = const_cast<QWidget*>(window);
    record->captionFont = titleFont(currentPlatform->captionFont());
    // A new record for a window the platform cannot describe, or that is unmanaged, is discarded
    // and never stored.
    if (!currentPlatform->windowInfo(window, record->info) || !managed(record->info))
        return nullptr;
    computeInsets(*record);
    records.push_back(std::move(record));
    return records.back().get();
}

QVector<FrameRecord*> frameRecords()
{
    dropDestroyedRecords();
    QVector<FrameRecord*> live;
    for (const std::unique_ptr<FrameRecord>& record : records)
        live << record.get();
    return live;
}

void clearFrameRecords()
{
    records.clear();
}

QRect partRect(const FrameRecord& record, int part)
{
    const CaptionMetrics& metrics = currentMetrics;
    const QRect frame = frameRect(record);
    switch (part) {
    case PartBorder:
        return frame;
    case PartClient:
        // The client area starts one pixel below the caption when there is one, otherwise one
        // pixel inside the frame.
        return frame.adjusted(1, record.info.caption ? record.captionHeight + 1 : 1, -1, -1);
    case PartCaption:
        return QRect(frame.left() + 1, frame.top() + 1, frame.width() - 2,
                     record.captionHeight + 1);
    case PartSysMenu: {
        const QRect caption = partRect(record, PartCaption);
        // The system-menu hit area is buttonWidth wide, although the icon painted there is only
        // buttonHeight square.
        return QRect(caption.left() + metrics.iconInset,
                     caption.top() + (record.captionHeight - metrics.buttonHeight) / 2,
                     metrics.buttonWidth, metrics.buttonHeight);
    }
    case PartMinButton:
    case PartMaxButton:
    case PartClose: {
        const QRect caption = partRect(record, PartCaption);
        return QRect(caption.right() + 1 - buttonOffset(part),
                     caption.top() + (record.captionHeight - metrics.buttonHeight) / 2,
                     metrics.buttonWidth, metrics.buttonHeight);
    }
    default:
        return QRect();
    }
}

QRect buttonSlot(const FrameRecord& record, int part)
{
    return isCaptionButton(part) ? partRect(record, part) : QRect();
}

QRect captionArea(const FrameRecord& record)
{
    const QRect frame = frameRect(record);
    return QRect(frame.left(), frame.top(), frame.width(), record.captionHeight + 1);
}

int hitTest(const FrameRecord& record, const QPoint& screenPoint)
{
    const QPoint point = screenPoint - record.info.rect.topLeft();
    // Resize zones exist only on bordered, non-maximized windows. A point outside the frame is
    // then PartNowhere, and a fixed-size window reports PartBorder on its edges.
    if (record.info.border && !record.info.maximized) {
        const QRect frame = partRect(record, PartBorder);
        if (!frame.contains(point))
            return PartNowhere;
        const int zonePart = resizeZone(frame, point);
        if (zonePart != PartNowhere)
            return record.info.sizable ? zonePart : PartBorder;
    }
    if (record.info.systemMenu && partRect(record, PartSysMenu).contains(point))
        return PartSysMenu;
    // Close is tested first so it wins over any overlapping button.
    for (int part : {PartClose, PartMinButton, PartMaxButton}) {
        if (buttonShown(record, part) && partRect(record, part).contains(point))
            return part;
    }
    if (record.info.caption && partRect(record, PartCaption).contains(point))
        return PartCaption;
    return partRect(record, PartClient).contains(point) ? PartClient : PartNowhere;
}

QVector<QLine> borderLines(const FrameRecord& record)
{
    if (record.info.maximized)
        return {};
    const QRect frame = frameRect(record);
    // Only left, bottom and right are drawn, from the caption's bottom down; the top edge belongs
    // to the caption image's border.
    const int top = record.topInset + record.captionHeight;
    return {QLine(frame.left(), top, frame.left(), frame.bottom()),
            QLine(frame.left(), frame.bottom(), frame.right(), frame.bottom()),
            QLine(frame.right(), frame.bottom(), frame.right(), top)};
}

const char* captionButtonPicture(int part, int state, bool active, bool maximized)
{
    int button = 0;
    switch (part) {
    case PartMinButton:
        button = 0;
        break;
    case PartMaxButton:
        button = maximized ? 2 : 1;
        break;
    case PartClose:
        button = 3;
        break;
    default:
        return nullptr;
    }
    // An inactive window always uses column 3, whatever the button's state.
    const int column = !active ? 3 : state == ButtonPressed ? 2 : state == ButtonHovered ? 1 : 0;
    return Picture::captionButton[button][column];
}

QImage paintCaption(const FrameRecord& record)
{
    const QRect area = captionArea(record);
    // The image is at least 1×1 so an empty caption area still gives a valid image.
    QImage image(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!record.widget)
        return image;
    QPainter painter(&image);
    // Layers are drawn in order: background, border, title, buttons, icon.
    painter.fillRect(image.rect(), QApplication::palette().color(QPalette::Window));
    painter.setPen(QPen(extendedColor(WindowBorder, borderFallback), 1));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    if (record.info.caption)
        paintTitle(painter, record, area);
    paintButtons(painter, record, area);
    if (record.info.systemMenu)
        paintIcon(painter, record, area);
    return image;
}

void paintFrame(QPainter& painter, const FrameRecord& record)
{
    PainterStateKeeper keeper(&painter);
    painter.drawImage(captionArea(record).topLeft(), paintCaption(record));
    painter.setPen(QPen(extendedColor(WindowBorder, borderFallback), 1));
    painter.drawLines(borderLines(record));
}

QRect setButtonState(FrameRecord& record, int part, int state, bool on)
{
    int oldPart = PartNowhere;
    int oldState = ButtonNormal;
    for (int button : {PartMinButton, PartMaxButton, PartClose}) {
        if (buttonStateOf(record, button) != ButtonNormal) {
            oldPart = button;
            oldState = buttonStateOf(record, button);
        }
    }
    // At most one caption button is ever non-normal; all are cleared before the new one is set.
    record.minState = record.maxState = record.closeState = ButtonNormal;
    // Turning a state off, or naming a part that is not a caption button, leaves all three normal.
    const int newState = on && isCaptionButton(part) ? state : ButtonNormal;
    const int newPart = newState != ButtonNormal ? part : PartNowhere;
    if (newPart == PartMinButton)
        record.minState = newState;
    else if (newPart == PartMaxButton)
        record.maxState = newState;
    else if (newPart == PartClose)
        record.closeState = newState;
    // The return value is the area to repaint. Moving hover from minimize to close gives the union
    // of both slots; no change gives an empty rect.
    if (oldPart == newPart && oldState == newState)
        return QRect();
    return buttonSlot(record, oldPart).united(buttonSlot(record, newPart));
}

FrameCommand doubleClickCommand(const FrameRecord& record, int part)
{
    // A double click on the system icon closes the window; on the caption it toggles maximize, but
    // only when a maximize box is shown.
    if (part == PartSysMenu)
        return FrameCommand::Close;
    if (part != PartCaption || !record.info.maximizeBox)
        return FrameCommand::None;
    return record.info.maximized ? FrameCommand::Restore : FrameCommand::Maximize;
}

const QVector<FrameCommand>& windowMenuCommands()
{
    static const QVector<FrameCommand> commands = {FrameCommand::Restore, FrameCommand::Move,
                                                   FrameCommand::Size,    FrameCommand::Minimize,
                                                   FrameCommand::Maximize, FrameCommand::Close};
    return commands;
}

bool commandEnabled(const FrameRecord& record, FrameCommand command)
{
    const WindowInfo& info = record.info;
    switch (command) {
    case FrameCommand::Restore:
        return info.maximized;
    case FrameCommand::Move:
        return !info.maximized;
    case FrameCommand::Size:
        return info.sizable && !info.maximized;
    case FrameCommand::Minimize:
        return info.minimizeBox;
    case FrameCommand::Maximize:
        return info.maximizeBox && !info.maximized;
    case FrameCommand::Close:
        return record.closeShown();
    case FrameCommand::None:
        break;
    }
    return false;
}

namespace {

int extentWithFrame(int limit, int frame)
{
    // Zero, negative and the maximum mean no limit and pass through unchanged. Otherwise, for
    // example, 800 with a 10-pixel frame becomes 810, clamped to the widget size range.
    if (limit <= 0 || limit >= QWIDGETSIZE_MAX)
        return limit;
    return std::clamp(limit + frame, 0, QWIDGETSIZE_MAX);
}

} // namespace

QSize limitWithFrame(const QSize& limit, const QSize& frame)
{
    return QSize(extentWithFrame(limit.width(), frame.width()),
                 extentWithFrame(limit.height(), frame.height()));
}

QSize limitWithoutFrame(const QSize& limit, const QSize& frame)
{
    // Removing the frame is adding its negative, so a limit of 810 with a 10-pixel frame becomes
    // 800.
    return limitWithFrame(limit, QSize(-frame.width(), -frame.height()));
}

bool CaptionButtonTracker::press(int part, const QRect& buttonSlot, const QPoint& point)
{
    // Each press starts over. Only caption buttons are tracked, and the press point sets whether
    // the pointer starts inside.
    reset();
    if (!isCaptionButton(part))
        return false;
    button = part;
    slot = buttonSlot;
    inside = slot.contains(point);
    return true;
}

bool CaptionButtonTracker::move(const QPoint& point)
{
    // Returns true only when the pointer crosses the slot edge, so the caller redraws the button
    // only on that change.
    if (!tracking() || slot.contains(point) == inside)
        return false;
    inside = !inside;
    return true;
}

FrameCommand CaptionButtonTracker::release(const QPoint& point, bool maximized)
{
    const int released = button;
    // A command results only when release happens inside the pressed button's slot; tracking ends
    // either way.
    const bool hit = tracking() && slot.contains(point);
    reset();
    if (!hit)
        return FrameCommand::None;
    switch (released) {
    case PartMinButton:
        return FrameCommand::Minimize;
    case PartMaxButton:
        // The maximize button restores a window that is already maximized.
        return maximized ? FrameCommand::Restore : FrameCommand::Maximize;
    case PartClose:
        return FrameCommand::Close;
    default:
        return FrameCommand::None;
    }
}

void CaptionButtonTracker::reset()
{
    button = PartNowhere;
    slot = QRect();
    inside = false;
}

} // namespace Bramo::Style
