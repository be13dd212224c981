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

const ElidedLabel::Measure& ElidedLabel::measured() const
{
    if (measure.text != text() || measure.font != font()) {
        measure.text = text();
        measure.font = font();
        measure.width = -1;
        // Whole pixels rounded up: a text rounded down to them would be drawn elided.
        measure.advance = qCeil(QFontMetricsF(font()).horizontalAdvance(oneLine()));
    }
    return measure;
}

QString ElidedLabel::shownText() const
{
    measured();
    const int width = textArea().width();
    if (measure.width != width) {
        measure.width = width;
        measure.result = fontMetrics().elidedText(oneLine(), Qt::ElideMiddle, width);
    }
    return measure.result;
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins frame = contentsMargins();
    const int extra = 2 * margin();
    return QSize(measured().advance + frame.left() + frame.right() + extra,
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
        // Wrapped at the tooltip's width, so that a long text can be read whole.
        if (shownText() != oneLine())
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("<p style='white-space:pre-wrap'>") + text().toHtmlEscaped()
                                   + QStringLiteral("</p>"),
                               this);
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
