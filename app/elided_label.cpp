#include "app/elided_label.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <QtMath>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Messages quote files and replies: never read as markup.
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::oneLine() const
{
    QString line = text();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QRect ElidedLabel::textArea() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(oneLine(), Qt::ElideMiddle, textArea().width());
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins frame = contentsMargins();
    const int extra = 2 * margin();
    // Whole pixels rounded up: a text rounded down to them would be drawn elided.
    const int advance = qCeil(QFontMetricsF(font()).horizontalAdvance(oneLine()));
    return QSize(advance + frame.left() + frame.right() + extra,
                 fontMetrics().height() + frame.top() + frame.bottom() + extra);
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

bool ElidedLabel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        if (shownText() != oneLine())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textArea(), int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
