/*
 * Draws a frameless dialog with its own title band, title buttons and rounded outline. The dialog
 * moves by dragging its body and resizes by dragging its edges, as its options allow. It is a
 * child of a ShadowDialogWidget that it keeps fitted around itself on every move and resize. That
 * shadow is shown only while compositing is active; otherwise a rounded mask clips the dialog.
 * Hover events track the resize zone and cursor, a left press starts a resize or a drag, moves
 * apply it, and release, deactivation or hiding end it. On show it is laid out, then placed by
 * dialogPosition from the screens, its owner window and the largest visible window.
 */
#include "gui/file_options_dialog.h"

#include "gui/frameless_geometry.h"
#include "gui/largest_window.h"
#include "gui/rounded_region.h"
#include "gui/shadow_dialog_widget.h"
#include "gui/themed_icons.h"
#include "gui/ui_scale.h"
#include "platform/window_compositing.h"
#include "runtime/product_identity.h"
#include "styles/extended_palette.h"
#include "styles/style_factory.h"
#include "styles/widget_properties.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QHoverEvent>
#include <QLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace Bramo::GUI {

namespace {

const QSize titleIconSize(16, 16);

} // namespace

FileOptionsDialog::FileOptionsDialog(QWidget* parent, int options, Qt::WindowFlags flags)
    : QDialog(new ShadowDialogWidget(parent), flags | Qt::Dialog | Qt::FramelessWindowHint),
      options(options)
{
    // The shadow's back pointer, cleared in the destructor before the shadow is released.
    shadowWindow()->dialog = this;
    if (parent) {
        parent->setAutoFillBackground(false);
        parent->update();
        // Closed, Qt takes it for the program's last window when its shadow
        // window is hidden, as it is without a compositor: a dialog that
        // belongs to a window never ends the program.
        setAttribute(Qt::WA_QuitOnClose, false);
    }
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(1, 1, 1, 1);

    // Title buttons take no focus; placeTitleButtons positions them on every resize.
    const auto titleButton = [this](const char* iconName, void (FileOptionsDialog::*slot)()) {
        auto* button = new QToolButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        Bramo::Style::setBramoIcon(button, iconName, "None", titleIconSize);
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    if (options & CloseButton)
        closeButton = titleButton("std-top-icon-closew", &FileOptionsDialog::closeWindow);
    if (options & MenuButton) {
        menuButton = titleButton("std-menu_expander", &FileOptionsDialog::buttonMenuClick);
        menuButton->setAutoRaise(true);
        menuButton->setVisible(true);
    }
    if (options & MaximizeButton)
        maximizeButton = titleButton("std-top-icon-maxw", &FileOptionsDialog::maximizeWindow);

    if (options & ShowIcon) {
        const QString base = productName().remove(QLatin1Char(' '));
        // Sizes are tried in ascending order and the loop stops at the first missing file. With
        // 16, 24 and 48 present, only 16 and 24 are added.
        for (const int side : {16, 24, 32, 48, 64, 96, 128, 256}) {
            const QString file =
                QStringLiteral(":/appicon/Resources/") + base + QStringLiteral("_%1x%1.png").arg(side);
            if (!QFile::exists(file))
                break;
            icon.addFile(file, QSize(side, side));
        }
    }
}

FileOptionsDialog::~FileOptionsDialog()
{
    if (ShadowDialogWidget* shadow = shadowWindow()) {
        shadow->dialog = nullptr;
        // Moves the dialog to the shadow's parent and detaches the shadow before its delayed
        // deletion, so the shadow's deletion no longer includes this dialog.
        setParent(shadow->parentWidget());
        shadow->setParent(nullptr);
        shadow->deleteLater();
    }
}

ShadowDialogWidget* FileOptionsDialog::shadowWindow() const
{
    return qobject_cast<ShadowDialogWidget*>(parentWidget());
}

void FileOptionsDialog::addTitleBarMargin(QLayout* layout, int options)
{
    // Only a dialog with some title-band part gets the fixed 27-pixel top margin.
    if (!layout || !(options & (ShowIcon | ShowTitle | CloseButton | TitleBand | MaximizeButton)))
        return;
    QMargins margins = layout->contentsMargins();
    margins.setTop(margins.top() + 27);
    layout->setContentsMargins(margins);
}

void FileOptionsDialog::setTitleMenu(QMenu* menu)
{
    titleMenu = menu;
}

void FileOptionsDialog::maximizeWindow()
{
    // The first call stores the normal position and size and fills the primary screen's available
    // area; the next call restores them.
    if (!maximized) {
        maximized = true;
        normalSize = QRect(QPoint(0, 0), size());
        normalPos = pos();
        setGeometry(maximizedGeometry(QGuiApplication::primaryScreen()->availableGeometry()));
        if (maximizeButton)
            Bramo::Style::setBramoIcon(maximizeButton, "std-top-icon-restoresize", "None", titleIconSize);
        return;
    }
    maximized = false;
    // A zero-sized stored size makes an invalid rect, so only the flag is cleared and the geometry
    // stays.
    if (!normalSize.isValid())
        return;
    setGeometry(QRect(normalPos, normalSize.size()));
    if (maximizeButton)
        Bramo::Style::setBramoIcon(maximizeButton, "std-top-icon-maxw", "None", titleIconSize);
}

void FileOptionsDialog::closeWindow()
{
    close();
}

void FileOptionsDialog::buttonMenuClick()
{
    if (!menuButton || !titleMenu)
        return;
    // The menu opens at the button's bottom-left corner.
    const QPoint at = menuButton->mapToGlobal(QPoint(0, menuButton->height()));
    titleMenu->setGeometry(QRect(at, titleMenu->sizeHint()));
    titleMenu->popup(at);
}

bool FileOptionsDialog::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        // Another window has the mouse now: the release may never come here.
        endMousePress();
        return QDialog::event(event);
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        // Hover is swallowed while resizing, so the zone stored at the press and the cursor stay
        // fixed until release.
        if (resizing)
            return true;
        // The event counts as handled only inside a resize zone.
        return edgeHitTest(static_cast<QHoverEvent*>(event)->posF().toPoint());
    default:
        return QDialog::event(event);
    }
}

bool FileOptionsDialog::edgeHitTest(const QPoint& point)
{
    const ResizeZone zone = resizeZoneAt(point, size(), options & Resizable, Bramo::Style::currentScale());
    // Stored for dragResize, which keeps using it for the whole press.
    resizeZone = zone;
    const Qt::CursorShape shape = resizeZoneCursor(zone);
    if (cursor().shape() != shape)
        setCursor(shape);
    return zone != NoZone;
}

void FileOptionsDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // A press in an edge zone resizes; a press elsewhere drags only when Movable is set.
    if (edgeHitTest(event->pos())) {
        resizing = true;
        // Resizing uses global positions because the dialog's origin moves as it resizes.
        lastGlobalPos = event->globalPos();
    } else if (!resizing && (options & Movable)) {
        dragging = true;
        // The press offset keeps the grabbed point under the cursor while dragging.
        dragOffset = event->pos();
        setCursor(Qt::ArrowCursor);
    }
}

void FileOptionsDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Only a held left button drags; other buttons never set the drag offset.
    if (!(event->buttons() & Qt::LeftButton)) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    // Moves also reach the dialog from a child that took the press (a button
    // the pointer leaves); only a press the dialog took itself drags it.
    if (resizing && (options & Resizable))
        dragResize(event->globalPos());
    else if (dragging)
        move(pos() + event->pos() - dragOffset);
}

void FileOptionsDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    endMousePress();
}

void FileOptionsDialog::endMousePress()
{
    resizing = false;
    dragging = false;
    setCursor(Qt::ArrowCursor);
}

void FileOptionsDialog::dragResize(const QPoint& global)
{
    const ResizeStep step = resizeStep(geometry(), ResizeZone(resizeZone), lastGlobalPos, global,
                                       minimumSize(), maximumSize());
    // When resizeStep returns a cursor position other than the pointer's, the pointer is moved
    // there. That point is the base for the next step.
    if (step.cursor != global)
        QCursor::setPos(step.cursor);
    setGeometry(step.geometry);
    lastGlobalPos = step.cursor;
}

void FileOptionsDialog::paintEvent(QPaintEvent* event)
{
    using namespace Bramo::Style;
    const double s = currentScale();
    const int w = width();
    const int h = height();
    const int band = titleBandHeight(s);

    QColor body = extendedColor(WindowBase, palette().color(QPalette::Window));
    QColor top = body;
    const QColor outline = style()->standardPalette().color(QPalette::Midlight);
    // Matched by class name: a dialog with that name gets one flat colour with no edge under the
    // title band.
    const bool preferences = qstrcmp(metaObject()->className(), "Bramo::Preferences") == 0;
    if (isModernStyleActive()) {
        if (preferences) {
            body = top = extendedColor(TabBackgroundColor, QColor());
        } else {
            body = extendedColor(TabRealBackgroundColor, QColor());
            top = extendedColor(TabBackgroundColor, QColor());
        }
    }

    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, top);
    if (!preferences && h > 0) {
        // A hard edge between the title band and the body.
        const double t = double(band) / h;
        gradient.setColorAt(std::clamp(t - 0.001, 0.0, 1.0), top);
        gradient.setColorAt(std::clamp(t + 0.001, 0.0, 1.0), body);
    }
    gradient.setColorAt(1, body);

    QPainter painter(this);
    // The caller's antialiasing setting is restored after the outline, so the text and line keep
    // it.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(gradient);
    const int radius = roundedHalfUp(8 * s);
    // The half-pixel inset keeps the one-pixel outline inside the widget.
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);

    const QRect iconRect = titleIconRect(options & ShowIcon, s);
    if (options & ShowIcon)
        icon.paint(&painter, iconRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);

    if (options & ShowTitle) {
        QFont font = QApplication::font();
        font.setWeight(Bramo::Style::boldWeight);
        painter.setFont(font);
        painter.setPen(extendedColor(WindowTitle, palette().color(QPalette::WindowText)));
        const QFontMetrics metrics(font);
        // The title is elided to the width minus room for an icon on each side and a small scaled
        // margin.
        const QString title = metrics.elidedText(windowTitle(), Qt::ElideRight,
                                                 w - 2 * iconRect.width() - truncated(8 * s));
        const int x = iconRect.x() + iconRect.width() + truncated(4 * s);
        // Centres the text's height within the band, one pixel lower, and converts that top to a
        // baseline.
        const int baseline = (band - metrics.height()) / 2 + 1 + metrics.ascent();
        painter.drawText(x, baseline, title);
        font.setWeight(50);
        painter.setFont(font);
    }

    if (options & (ShowIcon | ShowTitle | CloseButton | MaximizeButton)) {
        painter.setPen(outline);
        // A separator on the band's last row whenever the band shows an icon, a title or a button.
        painter.drawLine(0, band - 1, w - 1, band - 1);
    }
    event->accept();
}

void FileOptionsDialog::moveEvent(QMoveEvent* event)
{
    // The shadow follows before the base class handles the event.
    fitShadowWindow();
    QDialog::moveEvent(event);
}

void FileOptionsDialog::resizeEvent(QResizeEvent* event)
{
    fitShadowWindow();
    QDialog::resizeEvent(event);
    placeTitleButtons();
    // Without a compositor the translucent corners would show, so the mask clips them to the
    // rounded shape.
    if (!composited)
        setMask(Bramo::Style::roundedRegion(rect()));
}

void FileOptionsDialog::showEvent(QShowEvent* event)
{
    adaptToCompositing();
    // Laid out again with its children shown, which may change their sizes,
    // so that it is placed and mapped at its own size.
    if (layout())
        layout()->activate();
    // The dialog's own shadow window, or the dialog itself where no shadow
    // shows, is no window to centre over.
    QWidget* largest = largestVisibleWindow(QApplication::topLevelWidgets());
    QRect over;
    // Only another visible window, not this dialog or a widget named JustShadow, is passed as the
    // window to place over.
    if (largest && largest != this && largest->objectName() != QLatin1String("JustShadow"))
        over = QRect(largest->mapToGlobal(QPoint(0, 0)), largest->size());
    // It opens on its parent's screen, not on the first one.
    const ShadowDialogWidget* shadow = shadowWindow();
    const QWidget* parent = shadow ? shadow->parentWidget() : nullptr;
    QRect owner;
    if (parent)
        owner = QRect(parent->window()->mapToGlobal(QPoint(0, 0)), parent->window()->size());
    QVector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    // Each show moves the dialog to a position chosen by dialogPosition from the screens'
    // available areas, the primary screen, its owner window, the window found above and its own
    // size.
    move(dialogPosition(screens, QGuiApplication::primaryScreen()->availableGeometry(), owner, over, size()));
    QDialog::showEvent(event);
}

void FileOptionsDialog::hideEvent(QHideEvent* event)
{
    // A press hidden with the dialog never sees its release.
    endMousePress();
    if (ShadowDialogWidget* shadow = shadowWindow())
        shadow->hide();
    QDialog::hideEvent(event);
}

void FileOptionsDialog::fitShadowWindow()
{
    if (ShadowDialogWidget* shadow = shadowWindow())
        shadow->setGeometry(geometry().marginsAdded(shadow->contentsMargins()));
}

void FileOptionsDialog::placeTitleButtons()
{
    const double s = Bramo::Style::currentScale();
    if (closeButton)
        closeButton->setGeometry(titleButtonRect(TitleButton::Close, width(), options, s));
    if (maximizeButton)
        maximizeButton->setGeometry(titleButtonRect(TitleButton::Maximize, width(), options, s));
    if (menuButton)
        menuButton->setGeometry(titleButtonRect(TitleButton::Menu, width(), options, s));
}

void FileOptionsDialog::adaptToCompositing()
{
    // Checked on every show, because compositing can start or stop while the program runs.
    composited = Platform::windowCompositingActive();
    if (composited) {
        clearMask();
        if (ShadowDialogWidget* shadow = shadowWindow())
            shadow->show();
    } else {
        setMask(Bramo::Style::roundedRegion(rect()));
    }
}

} // namespace Bramo::GUI
