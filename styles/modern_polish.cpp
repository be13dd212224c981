// What the look does to the application and its widgets when it becomes their
// style, the application-wide event filter, and the busy-bar animation clock.
#include "gui/cursor_loading.h"
#include "gui/pixmap_loading.h"
#include "gui/themed_icons.h"
#include "gui/widget_scaling.h"
#include "styles/extended_palette.h"
#include "styles/modern_shadow.h"
#include "styles/native_frame_hooks.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace Bramo::Style {

namespace {

// Both the timer period and the length of one busy-bar frame: 1000 ms elapsed gives frame 25.
constexpr int animationInterval = 40;
constexpr int normalWeight = 50;
// Hot spot of the slider cursor picture.
constexpr int sliderCursorHotX = 18;
constexpr int sliderCursorHotY = 6;

// The Ctrl-drag slider mode of spin boxes, one state for the whole application.
struct SliderMode
{
    QCursor sliderCursor{Qt::PointingHandCursor};
    QCursor textCursor{Qt::IBeamCursor};
    // 0 until the picture was first tried.
    double sliderCursorScale = 0;
    // Follows the Ctrl key while the pointer is over a spin box's editor.
    bool ctrlHeld = false;
    bool leftPressed = false;
    // A spin box deleted mid-drag drops out by itself.
    QPointer<QAbstractSpinBox> dragSpinBox;
    // Global position of the last step, so each move steps by the distance since then.
    QPoint lastDragPos;
};

SliderMode& sliderMode()
{
    // Created on first use and shared by every ModernShadow instance.
    static SliderMode mode;
    return mode;
}

bool sliderModeAllowed(const QObject* spinBox)
{
    // A spin box opts out through the GlobalSliderModeDisable property.
    return !hasTrueProperty(spinBox, Property::GlobalSliderModeDisable);
}

QLineEdit* lineEditOf(QAbstractSpinBox* spinBox)
{
    // Only a direct child edit is found.
    return spinBox->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

bool isFramelessWithoutTitle(const QWidget* window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    return flags.testFlag(Qt::FramelessWindowHint) && !flags.testFlag(Qt::WindowTitleHint);
}

// The windows whose native frame the look draws.
bool hasNativeFrame(const QWidget* widget)
{
    // Main windows always qualify; dialogs qualify unless they are frameless without a title hint.
    if (widget->inherits(bramoMainWindowClassName) || qobject_cast<const QMainWindow*>(widget))
        return true;
    return qobject_cast<const QDialog*>(widget) && !isFramelessWithoutTitle(widget);
}

template<typename... Classes>
bool isAnyOf(const QObject* object)
{
    // True if the object casts to any listed class; a null object gives false.
    return (... || qobject_cast<const Classes*>(object));
}

bool tracksHoverWhilePolished(const QWidget* widget)
{
    // unpolish clears WA_Hover only for this list, so tool buttons and the views polish also marks
    // keep it.
    return isAnyOf<QPushButton, QComboBox, QAbstractSpinBox, QGroupBox, QSplitterHandle, QTabBar,
                   QScrollBar, QSlider, QSizeGrip, QCheckBox, QRadioButton>(widget);
}

bool isToolArea(const QWidget* widget)
{
    // Direct children of a tool bar count as tool areas too.
    return isAnyOf<QMenuBar, QToolBox, QToolBar>(widget)
        || qobject_cast<const QToolBar*>(widget->parent());
}

void setWeight(QWidget* widget, int weight)
{
    QFont font = widget->font();
    font.setWeight(weight);
    widget->setFont(font);
}

void setWindowFromBase(QWidget* widget, QPalette& palette)
{
    // Window takes the Base brush in all three groups, so the background drawn from Window matches
    // the base colour.
    const QBrush base = palette.brush(QPalette::Base);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, base);
    widget->setPalette(palette);
    widget->update();
}

void polishIconButton(QAbstractButton* button, const QString& shape)
{
    // Buttons without a bramoIcon name are left alone.
    const QString name = button->property(Property::bramoIcon).toString();
    if (name.isEmpty())
        return;
    QSize size = button->property(Property::bramoIconSize).toSize();
    // An icon already set on the button is kept, and the themed one is loaded only when none is
    // set.
    if (button->icon().isNull())
        button->setIcon(themedIcon(name, size));
    if (button->icon().isNull() || shape.isEmpty())
        return;
    // An unset or empty size falls back to the icon's own file size.
    if (size.width() <= 0 || size.height() <= 0)
        size = fileIconSize(button->icon());
    setDesignIconSize(button, size);
}

} // namespace

void ModernShadow::polish(QApplication* application)
{
    // The system theme switch-off of the Windows frames has nothing to switch here.
    if (const auto install = nativeFrameHooks().installFilter)
        install(application);
    // The filter on the whole application lets slider mode see every spin box editor's events and
    // lets progress bars be tracked.
    application->installEventFilter(this);
    scaleApplicationFont(application);
    QCommonStyle::polish(application);
    // The down-arrow pictures are loaded into the cache up front.
    for (const char* arrow : Picture::arrowDown)
        cacheStylePixmap(iconPath(QLatin1String(arrow)));
}

// Undoes polish in reverse order.
void ModernShadow::unpolish(QApplication* application)
{
    application->removeEventFilter(this);
    if (const auto remove = nativeFrameHooks().removeFilter)
        remove(application);
    QCommonStyle::unpolish(application);
}

void ModernShadow::polish(QWidget* widget)
{
    const QString shape = widget->property(Property::bramoShape).toString();
    QPalette palette = widget->palette();

    if (shape == QLatin1String(Shape::TopBar)) {
        widget->setContentsMargins(0, 0, 0, 0);
        if (auto* frame = qobject_cast<QFrame*>(widget))
            frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        // Top bars get a flat, margin-free, self-filled background in the extended palette's
        // top-bar colour.
        palette.setBrush(QPalette::All, QPalette::Window,
                         paletteColor(extendedPalette(), TopBarBackground, QColor()));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    if (widget->inherits(tabWidgetClassName) || qobject_cast<QTabWidget*>(widget))
        setWindowFromBase(widget, palette);
    if (hasTrueProperty(widget, Property::ContextUI))
        setWindowFromBase(widget, palette);
    // Text edits lose their frame unless they set FrameNEED.
    if (auto* edit = qobject_cast<QTextEdit*>(widget);
        edit && !hasTrueProperty(edit, Property::FrameNEED))
        edit->setFrameShape(QFrame::NoFrame);
    if (isToolArea(widget))
        widget->setBackgroundRole(QPalette::Window);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
        // A fresh font with only the family set. This must come before the bold weight below,
        // since a later setFont would reset the weight.
        QFont family;
        family.setFamily(QLatin1String(spinBoxFontFamily));
        spin->setFont(family);
        spin->setAlignment(Qt::AlignCenter);
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setFlat(true);
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        polishIconButton(button, shape);
    if (tracksHoverWhilePolished(widget) || isAnyOf<QToolButton, QTreeView, QListView>(widget)) {
        widget->setAttribute(Qt::WA_Hover);
        if (isAnyOf<QComboBox, QAbstractSpinBox, QPushButton, QTabBar, QTreeView, QListView>(
                widget))
            setWeight(widget, boldWeight);
    }
    // unBoldFont comes last, so it overrides the bold weight set above.
    if (hasTrueProperty(widget, Property::unBoldFont))
        setWeight(widget, normalWeight);
    if (widget->isWindow())
        widget->installEventFilter(this);
    scaleWidgetToStyle(widget, false);
}

void ModernShadow::unpolish(QWidget* widget)
{
    // Frame, font, hover, alignment and background role go back to fixed values, not to what the
    // widget had before polish.
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        edit->setFrameShape(QFrame::Panel);
    auto* spin = qobject_cast<QAbstractSpinBox*>(widget);
    if (spin)
        spin->setFont(QApplication::font());
    if (tracksHoverWhilePolished(widget))
        widget->setAttribute(Qt::WA_Hover, false);
    if (spin)
        spin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setFlat(false);
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (isToolArea(widget))
        widget->setBackgroundRole(QPalette::Button);
    // Only progress bars and native-frame windows drop the filter; other windows polished with it
    // keep it.
    if (qobject_cast<QProgressBar*>(widget) || hasNativeFrame(widget))
        widget->removeEventFilter(this);
}

bool ModernShadow::eventFilter(QObject* watched, QEvent* event)
{
    // Slider mode runs first and is the only part that can consume an event.
    if (sliderModeFilter(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::Destroy:
    case QEvent::Hide:
        // Hiding or destroying the watched object removes it along with any dead pointers. The
        // timer stops when no bars are left.
        if (!animatedBars.isEmpty()) {
            animatedBars.erase(std::remove_if(animatedBars.begin(), animatedBars.end(),
                                              [watched](const QPointer<QWidget>& bar) {
                                                  return bar.isNull() || bar.data() == watched;
                                              }),
                               animatedBars.end());
            if (animatedBars.isEmpty())
                stopAnimationTimer();
        }
        break;
    case QEvent::Show:
        if (auto* bar = qobject_cast<QProgressBar*>(watched); bar && !animatedBars.contains(bar)) {
            animatedBars.append(bar);
            // The first bar shown starts both the clock and the timer, so frame numbers count from
            // that moment.
            if (animatedBars.size() == 1) {
                animationClock.start();
                animationTimerId = startTimer(animationInterval, Qt::CoarseTimer);
            }
        }
        break;
    case QEvent::StyleChange:
    case QEvent::WindowStateChange:
    case QEvent::WinIdChange:
        // WinIdChange asks for the frame to be created; the other changes only repaint it.
        if (const auto update = nativeFrameHooks().updateCaptionMetrics)
            update();
        repaintNativeFrame(watched, event->type() == QEvent::WinIdChange);
        break;
    case QEvent::ApplicationPaletteChange:
        repaintNativeFrame(watched, false);
        break;
    default:
        break;
    }
    // Events reaching this point are always passed on.
    return false;
}

void ModernShadow::repaintNativeFrame(QObject* watched, bool create) const
{
    const auto repaint = nativeFrameHooks().repaintFrame;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Nothing happens without the hook, a native window id and a window that has a native frame.
    if (repaint && widget && widget->internalWinId() && hasNativeFrame(widget))
        repaint(widget, create);
}

void ModernShadow::stopAnimationTimer()
{
    // The id is reset so later timer events are ignored.
    if (animationTimerId)
        killTimer(animationTimerId);
    animationTimerId = 0;
}

void ModernShadow::timerEvent(QTimerEvent* event)
{
    event->ignore();
    // Timer events for other ids are ignored, as is any event after the timer has stopped.
    if (event->timerId() != animationTimerId || animationTimerId == 0)
        return;
    // The frame comes from elapsed time, not from counting ticks, so late ticks do not slow the
    // animation.
    animationFrame = int(animationClock.elapsed() / animationInterval);
    animatedBars.removeAll(QPointer<QWidget>());
    if (animatedBars.isEmpty())
        return stopAnimationTimer();
    for (const QPointer<QWidget>& widget : qAsConst(animatedBars)) {
        const auto* bar = qobject_cast<QProgressBar*>(widget.data());
        // Only busy bars, where minimum and maximum are both 0, are repainted.
        if (bar && bar->minimum() == 0 && bar->maximum() == 0)
            widget->update();
    }
}

bool ModernShadow::sliderModeFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only mouse, enter/leave and key events matter here.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    SliderMode& mode = sliderMode();
    // Tried once per scale: a missing picture keeps the pointing hand.
    if (mode.sliderCursorScale != scale) {
        const QCursor picture =
            loadCursor(Picture::sliderCursor, sliderCursorHotX, sliderCursorHotY, QSize());
        if (!picture.pixmap().isNull())
            mode.sliderCursor = picture;
        mode.sliderCursorScale = scale;
    }
    const bool dragging = !mode.dragSpinBox.isNull();

    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* spin = qobject_cast<QAbstractSpinBox*>(watched);
        // Auto-repeat and other keys are ignored; the key event must come to a spin box that
        // allows slider mode.
        if (key->isAutoRepeat() || key->key() != Qt::Key_Control || !spin
            || !sliderModeAllowed(spin))
            return false;
        QLineEdit* edit = lineEditOf(spin);
        // Ctrl counts only while the pointer is over the spin box's editor.
        if (!edit || !edit->rect().contains(edit->mapFromGlobal(QCursor::pos())))
            return false;
        mode.ctrlHeld = type == QEvent::KeyPress;
        // The cursor is left alone while a drag is running.
        if (!dragging)
            edit->setCursor(mode.ctrlHeld ? mode.sliderCursor : mode.textCursor);
        return false;
    }

    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Mouse events are taken from the spin box's editor, not from the spin box.
    auto* spin = edit ? qobject_cast<QAbstractSpinBox*>(edit->parent()) : nullptr;
    if (!spin || !sliderModeAllowed(spin))
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            mode.leftPressed = true;
            // A left press with Ctrl held starts a drag on this spin box.
            if (mode.ctrlHeld) {
                mode.dragSpinBox = spin;
                mode.lastDragPos = static_cast<QMouseEvent*>(event)->globalPos();
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            mode.leftPressed = false;
            mode.dragSpinBox = nullptr;
            // If Ctrl is still held after release, the slider cursor stays.
            if (!mode.ctrlHeld)
                edit->setCursor(mode.textCursor);
        }
        break;
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (mode.leftPressed && dragging) {
            const QPoint position = move->globalPos();
            if (position.x() == mode.lastDragPos.x())
                break;
            // Each horizontal pixel is one step: moving 5 pixels right gives stepBy(5), 3 left
            // gives stepBy(-3). Returning true keeps the editor from selecting text.
            mode.dragSpinBox->stepBy(position.x() - mode.lastDragPos.x());
            mode.lastDragPos = position;
            return true;
        }
        // With no button pressed, the move's modifiers keep ctrlHeld and the cursor in step with
        // the Ctrl key.
        if (!mode.leftPressed) {
            const bool ctrl = move->modifiers().testFlag(Qt::ControlModifier);
            if (ctrl != mode.ctrlHeld) {
                mode.ctrlHeld = ctrl;
                edit->setCursor(ctrl ? mode.sliderCursor : mode.textCursor);
            }
        }
        break;
    }
    case QEvent::Enter:
        // Entering with Ctrl already down shows the slider cursor at once.
        if (QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
            mode.ctrlHeld = true;
            if (!dragging)
                edit->setCursor(mode.sliderCursor);
        }
        break;
    case QEvent::Leave:
        if (mode.ctrlHeld) {
            mode.ctrlHeld = false;
            if (!dragging)
                edit->setCursor(mode.textCursor);
        }
        break;
    default:
        break;
    }
    return false;
}

QIcon ModernShadow::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const
{
    const auto* end = std::end(Picture::standardIcons);
    // The name table is searched in order, and the first matching entry is used.
    const auto* entry = std::find_if(std::begin(Picture::standardIcons), end,
                                     [standardIcon](const Picture::StandardIconName& known) {
                                         return known.pixmap == standardIcon;
                                     });
    if (entry != end) {
        const QIcon icon = themedIcon(QLatin1String(entry->name), QSize(-1, -1));
        if (!icon.isNull()) {
            // A later re-theming finds the button's icon by this name.
            if (auto* button = qobject_cast<QAbstractButton*>(const_cast<QWidget*>(widget)))
                button->setProperty(Property::bramoIcon, QLatin1String(entry->name));
            return icon;
        }
    }
    // Pixmaps with no table entry, or whose themed icon is null, fall back to the common style.
    return QCommonStyle::standardIcon(standardIcon, option, widget);
}

} // namespace Bramo::Style
