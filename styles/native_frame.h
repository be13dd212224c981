// The frame that the modern looks draw for main windows and framed dialogs in
// place of the system's title bar: caption metrics, the frame records, part
// rectangles, hit testing, the caption picture and the caption-button tracking.
// Nothing here talks to the window system; a FramePlatform answers for it.
#pragma once

#include <QFont>
#include <QImage>
#include <QLine>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class QPainter;

namespace Bramo::Style {

// Parts of a window, numbered as the window system's hit-test codes.
enum FramePart : int {
    PartNowhere = 0,
    PartClient = 1,
    PartCaption = 2,
    PartSysMenu = 3,
    PartMinButton = 8,
    PartMaxButton = 9,
    PartLeft = 10,
    PartRight = 11,
    PartTop = 12,
    PartTopLeft = 13,
    PartTopRight = 14,
    PartBottom = 15,
    PartBottomLeft = 16,
    PartBottomRight = 17,
    PartBorder = 18,
    PartClose = 20,
};

bool isCaptionButton(int part);
bool isResizePart(int part);

// Look of a caption button.
enum ButtonState : int { ButtonNormal = 0, ButtonHovered = 1, ButtonPressed = 2 };

// Process-wide sizes of the caption band's contents.
struct CaptionMetrics
{
    int buttonHeight = 16;
    int buttonWidth = 32;
    int iconInset = 5;
    int titleInsetWithIcon = 26;
    // Offsets of the button slots from the caption's right edge.
    int closeOffset = 32;
    int maximizeOffset = 66;
    int minimizeOffset = 100;
};

// The metrics for a system caption height.
CaptionMetrics captionMetricsFor(int captionHeight);
const CaptionMetrics& captionMetrics();
void setCaptionMetrics(const CaptionMetrics& metrics);

// What the window system tells of a top-level window.
struct WindowInfo
{
    QRect rect; // on the screen
    bool caption = false;
    bool systemMenu = false;
    bool border = false;
    bool sizable = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool maximized = false;
    bool minimized = false;
    bool child = false;
    bool active = false;
};

// The window system under the frame logic.
class FramePlatform
{
public:
    virtual ~FramePlatform();
    // False when the window system cannot describe the window.
    virtual bool windowInfo(const QWidget* window, WindowInfo& info) const = 0;
    // The frame's thickness around a client area: sides, caption part at the top, bottom.
    virtual QMargins frameThickness(const WindowInfo& info) const = 0;
    // The system caption height (the caption metrics follow it) and font.
    virtual int captionHeight() const = 0;
    virtual QFont captionFont() const = 0;
    // The window's title as the window system shows it.
    virtual QString windowText(const QWidget* window) const = 0;
};

// The platform the records ask; tests install a scripted one.
FramePlatform* framePlatform();
void setFramePlatform(FramePlatform* platform);

// One registered top-level window.
struct FrameRecord
{
    // A destroyed window's record is dropped at the next lookup.
    QPointer<QWidget> widget;
    WindowInfo info;
    int captionHeight = 0;
    int topInset = 0;
    int bottomInset = 0;
    int leftInset = 0;
    int rightInset = 0;
    int minState = ButtonNormal;
    int maxState = ButtonNormal;
    int closeState = ButtonNormal;
    QFont captionFont;

    // Window size in window coordinates.
    QSize size() const { return info.rect.size(); }
    // The close button shows unless the window's flags leave it out.
    bool closeShown() const;
};

// True for main windows and dialogs that keep a title: windows that get a record.
bool wantsFrameRecord(const QWidget* widget);

// The window's record, refreshed; created when `create` is set and the window
// qualifies. Null for a window without one, or one the frame does not manage now
// (minimised, a child, no caption and no system menu).
FrameRecord* findRecord(const QWidget* window, bool create, bool refresh);
// Every live record (destroyed windows' records dropped).
QVector<FrameRecord*> frameRecords();
// Forgets every record (for tests).
void clearFrameRecords();

// The part's rectangle in window coordinates; empty for a part without one.
QRect partRect(const FrameRecord& record, int part);
// The part under a point in screen coordinates.
int hitTest(const FrameRecord& record, const QPoint& screenPoint);
// The three border sides below the caption (none while maximised), window coordinates.
QVector<QLine> borderLines(const FrameRecord& record);

// The caption area: the frame's top, captionHeight + 1 high, in window coordinates.
QRect captionArea(const FrameRecord& record);
// The slot of a caption button in window coordinates.
QRect buttonSlot(const FrameRecord& record, int part);

// The look's picture name of a caption button: part, state, whether the window
// is active and maximised. Null for a part that is no caption button.
const char* captionButtonPicture(int part, int state, bool active, bool maximized);

// The caption area painted: fill, outline, window icon, title and buttons.
QImage paintCaption(const FrameRecord& record);
// The caption picture and the border lines, in window coordinates.
void paintFrame(QPainter& painter, const FrameRecord& record);

// Gives the button `part` the state (or clears it when `on` is false; a part that is
// no button clears all three). Returns the window area to repaint, empty when
// nothing changed.
QRect setButtonState(FrameRecord& record, int part, int state, bool on);

// What a click, a double click or the window menu asks of the window.
enum class FrameCommand { None, Minimize, Maximize, Restore, Close, Move, Size };

// A double click on a part: the caption maximises or restores a window that may
// be maximised, the icon closes it.
FrameCommand doubleClickCommand(const FrameRecord& record, int part);
// The window menu's commands in their order, and whether the window's flags and
// state allow each.
const QVector<FrameCommand>& windowMenuCommands();
bool commandEnabled(const FrameRecord& record, FrameCommand command);

// A window's minimum or maximum size with the frame added or taken away: no
// limit (0, or the largest size) stays no limit.
QSize limitWithFrame(const QSize& limit, const QSize& frame);
QSize limitWithoutFrame(const QSize& limit, const QSize& frame);

// A caption button from press to release: pressed while the pointer stays in
// its slot, a command when released there.
class CaptionButtonTracker
{
public:
    // Starts tracking when `part` is a caption button.
    bool press(int part, const QRect& slot, const QPoint& point);
    // True when the pressed look changes; `pressedShown` tells it.
    bool move(const QPoint& point);
    // Ends tracking; the button's command when released inside its slot.
    FrameCommand release(const QPoint& point, bool maximized);
    void reset();

    bool tracking() const { return button != PartNowhere; }
    bool pressedShown() const { return inside; }
    int trackedButton() const { return button; }

private:
    int button = PartNowhere;
    QRect slot;
    bool inside = false;
};

} // namespace Bramo::Style
