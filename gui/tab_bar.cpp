/*
 * Extends the tab bar with a list of per-tab records, each holding an optional animated icon. The
 * insert, remove and move hooks keep this list index-aligned with the tabs. Each movie frame
 * becomes the icon of every tab showing that movie. One tab at a time may blink: a colour
 * animation writes the active-tab colour property while that tab is current. Its index shifts like
 * the records. Tab sizes are computed from the style's metrics, using the bold font where the look
 * draws bold text.
 */
#include "gui/tab_bar.h"

#include "gui/docks/blink_color.h"
#include "gui/frameless_geometry.h"
#include "gui/movie.h"
#include "gui/ui_scale.h"
#include "styles/style_factory.h"
#include "styles/widget_properties.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTab>

#include <algorithm>

namespace Bramo::GUI {

namespace {

bool isVerticalShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast
           || shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

bool isTriangularShape(QTabBar::Shape shape)
{
    return shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth
           || shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

} // namespace

TabBar::TabBar(QWidget* parent)
    : QTabBar(parent)
{
    connect(this, &QTabBar::tabMoved, this, &TabBar::onTabMoved);
    connect(this, &QTabBar::currentChanged, this, &TabBar::onCurrentChanged);
}

TabBar::~TabBar() = default;

void TabBar::setTabMovie(int index, Movie* movie)
{
    // Out-of-range indices are ignored.
    if (index < 0 || index >= records.size())
        return;
    Movie* old = records[index].movie;
    records[index].movie = movie;
    // Another tab may still show the old movie.
    const auto showsOld = [old](const TabRecord& r) { return r.movie == old; };
    if (old && old != movie && std::none_of(records.begin(), records.end(), showsOld))
        disconnect(old, nullptr, this, nullptr);
    // UniqueConnection keeps a movie shown by several tabs connected only once, so each frame runs
    // the slot a single time.
    if (movie)
        connect(movie, &QMovie::frameChanged, this, &TabBar::onNextAnimationFrame,
                Qt::UniqueConnection);
}

Movie* TabBar::tabMovie(int index) const
{
    return index >= 0 && index < records.size() ? records[index].movie.data() : nullptr;
}

void TabBar::startBlink(int index, const QColor& flash)
{
    // Any earlier blink is ended first, so at most one runs; with an invalid index the call only
    // stops the current blink.
    On_BlickColorFinished();
    if (index < 0 || index >= count())
        return;
    blinkIndex = index;
    // The animation runs from the palette's base colour to `flash` and is parented to the bar.
    blink = new BlinkColor(palette().color(QPalette::Base), flash, this);
    connect(blink, &BlinkColor::valueChanged, this, &TabBar::On_BlickColorChanged);
    connect(blink, &BlinkColor::finished, this, &TabBar::On_BlickColorFinished);
    blink->start();
}

void TabBar::onNextAnimationFrame()
{
    auto* movie = qobject_cast<Movie*>(sender());
    if (!movie)
        return;
    // A frame that gives no pixmap leaves the icons unchanged.
    const QIcon icon(movie->currentPixmap());
    if (icon.isNull())
        return;
    for (int i = 0; i < records.size(); ++i)
        if (records[i].movie == movie)
            setTabIcon(i, icon);
}

void TabBar::onTabMoved(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= records.size() || to >= records.size())
        return;
    // For example, moving tab 1 to 3 shifts tabs 2 and 3 down to 1 and 2, so a blink on tab 3
    // moves to 2.
    records.move(from, to);
    // The blinking tab is followed the way the move shifts every tab between.
    if (blinkIndex == from)
        blinkIndex = to;
    else if (from < to && blinkIndex > from && blinkIndex <= to)
        --blinkIndex;
    else if (from > to && blinkIndex >= to && blinkIndex < from)
        ++blinkIndex;
}

// Finds the tab whose close button, on either side, sent the signal, and requests that tab's
// close.
void TabBar::_q_closeTab()
{
    QObject* button = sender();
    // The style decides on which side the close buttons stand.
    for (int i = 0; i < count(); ++i) {
        if (tabButton(i, RightSide) == button || tabButton(i, LeftSide) == button) {
            emit tabCloseRequested(i);
            return;
        }
    }
}

void TabBar::onCurrentChanged(int)
{
    // A resize event of unchanged size makes the base class lay the tabs out again, because the
    // current tab of a triangular bar is measured bold.
    QResizeEvent event(size(), size());
    QTabBar::resizeEvent(&event);
}

QSize TabBar::tabSizeHint(int index) const
{
    return tabSizeHint(index, tabText(index), tabIcon(index));
}

QSize TabBar::tabSizeHint(int index, const QString& text, const QIcon& icon) const
{
    QStyleOptionTab option;
    initStyleOption(&option, index);
    option.text = text;
    // The tab is measured as it would show `icon`, whatever icon it has now.
    option.icon = icon;
    const QSize iconSize = icon.isNull() ? QSize(0, option.iconSize.height()) : option.iconSize;
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);

    QFont boldFont = font();
    boldFont.setWeight(Style::boldWeight);
    // Text is measured bold in the modern look, and for the current tab of a triangular bar.
    const bool bold = Style::isModernStyleActive()
                      || (isTriangularShape(shape()) && index == currentIndex());
    const QFontMetrics metrics(bold ? boldFont : font());
    option.fontMetrics = metrics;

    // The padding unit is 4 pixels times the scale, for example 6 at scale 1.5.
    const int p = truncated(4 * Style::currentScale());
    const bool vertical = isVerticalShape(shape());
    // A side with a button takes the button's extent along the tab plus padding on both sides; an
    // empty side takes one unit. For example, a 16-pixel-wide button with p = 4 gives 24.
    auto sidePart = [p, vertical](const QSize& button) {
        if (button.width() >= 1 && button.height() >= 1)
            return (vertical ? button.height() : button.width()) + 2 * p;
        return p;
    };
    int left = sidePart(option.leftButtonSize);
    const int right = sidePart(option.rightButtonSize);
    const bool hasIcon = !option.icon.isNull();
    if (hasIcon)
        left += p + (vertical ? iconSize.height() : iconSize.width());
    int height = vframe + metrics.height();
    if (hasIcon)
        height = std::max(height, iconSize.height());
    // Each side counts at least half the style's horizontal tab space, and then the text width is
    // added. For example, sides 24 and 4 with hframe 12 and text 60 give 24 + 6 + 60 = 90.
    const int length = std::max(right, hframe / 2) + std::max(left, hframe / 2)
                       + metrics.size(Qt::TextShowMnemonic, text).width();
    // The length runs along the bar. The thickness is the largest of the text height and the
    // button extents across the bar.
    const QSize size = vertical
                           ? QSize(std::max({height, option.leftButtonSize.width(),
                                             option.rightButtonSize.width()}),
                                   length)
                           : QSize(length, std::max({height, option.leftButtonSize.height(),
                                                     option.rightButtonSize.height()}));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, size, this);
}

void TabBar::On_BlickColorChanged(QColor color)
{
    // Animation steps are ignored while the bar is hidden.
    if (!isVisible())
        return;
    if (blinkIndex == currentIndex()) {
        setProperty(Style::Property::ActiveTabColor, color);
        // The repaint happens at once and is limited to the blinking tab.
        repaint(tabRect(blinkIndex));
    } else {
        setProperty(Style::Property::ActiveTabColor, QVariant());
    }
}

void TabBar::On_BlickColorFinished()
{
    if (!blink)
        return;
    if (blinkIndex != -1) {
        setProperty(Style::Property::ActiveTabColor, QVariant());
        blinkIndex = -1;
    }
    // This is read before disconnecting. A blink that ends by itself skips the full repaint; a
    // blink stopped by startBlink repaints the bar at once.
    const bool fromBlink = sender() == blink;
    disconnect(blink, nullptr, this, nullptr);
    blink->deleteLater();
    blink = nullptr;
    if (!fromBlink)
        repaint();
}

void TabBar::tabInserted(int index)
{
    // The new tab gets an empty record. A blink on this index or later moves up one; for example,
    // inserting at 2 moves a blink on 2 to 3, while -1 stays -1.
    records.insert(index, TabRecord());
    if (blinkIndex >= index)
        ++blinkIndex;
    QTabBar::tabInserted(index);
}

void TabBar::tabRemoved(int index)
{
    // The record is dropped only when in range. The blink index follows the removal and becomes -1
    // if its own tab goes.
    if (index >= 0 && index < records.size())
        records.removeAt(index);
    if (blinkIndex == index)
        blinkIndex = -1;
    else if (blinkIndex > index)
        --blinkIndex;
    QTabBar::tabRemoved(index);
}

void TabBar::contextMenuEvent(QContextMenuEvent* event)
{
    // No menu is built here; the bar only reports the global position.
    emit contextMenuClicked(event->globalPos());
    event->accept();
}

void TabBar::mouseReleaseEvent(QMouseEvent* event)
{
    // A middle-button release over a tab is reported as a close click and not passed on. Other
    // releases go to the base class.
    if (event->button() == Qt::MiddleButton) {
        const int index = tabAt(event->pos());
        if (index >= 0) {
            emit tabCloseClicked(index);
            event->accept();
            return;
        }
    }
    QTabBar::mouseReleaseEvent(event);
}

} // namespace Bramo::GUI
