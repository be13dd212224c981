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

namespace {

// Where the words in parentheses that end a text begin, with the blank before
// them: detail quoted from elsewhere, such as a download library's own report,
// which gives way first. -1 when the text ends otherwise.
int detailStart(const QString& line)
{
    if (!line.endsWith(QLatin1Char(')')))
        return -1;
    int depth = 0;
    for (int i = line.size() - 1; i > 0; --i) {
        if (line.at(i) == QLatin1Char(')'))
            ++depth;
        else if (line.at(i) == QLatin1Char('(') && --depth == 0)
            return line.at(i - 1) == QLatin1Char(' ') ? i - 1 : -1;
    }
    return -1;
}

// `before`, then `piece` cut from its end to what room is left, then `after`;
// empty when not even the piece's ellipsis fits.
QString withCutPiece(const QString& before, const QString& piece, const QString& after,
                     const QFontMetrics& metrics, int width)
{
    for (int room = width - metrics.horizontalAdvance(before + after); room > 0; --room) {
        const QString shown = metrics.elidedText(piece, Qt::ElideRight, room);
        if (shown.isEmpty())
            break;
        const QString result = before + shown + after;
        if (metrics.horizontalAdvance(result) <= width)
            return result;
    }
    return QString();
}

// `words`, then the detail cut from its end in parentheses, then `after`.
QString withCutDetail(const QString& words, const QString& detail, const QString& after,
                      const QFontMetrics& metrics, int width)
{
    return withCutPiece(words + QStringLiteral(" ("), detail, QLatin1Char(')') + after, metrics, width);
}

// The line alone: its detail first, then its words in the middle.
QString elidedAlone(const QString& line, const QFontMetrics& metrics, int width)
{
    const QString whole = metrics.elidedText(line, Qt::ElideMiddle, width);
    const int start = detailStart(line);
    if (whole == line || start < 0)
        return whole;
    // The program's words whole, and of the detail what room is left.
    const QString head = line.left(start);
    const QString detail = line.mid(start + 2, line.size() - start - 3);
    const QString shown = withCutDetail(head, detail, QString(), metrics, width);
    return shown.isEmpty() ? metrics.elidedText(head, Qt::ElideMiddle, width) : shown;
}

} // namespace

QString ElidedLabel::elided(const QString& line, const QFontMetrics& metrics, int width, int kept)
{
    if (kept <= 0 || kept >= line.size())
        return elidedAlone(line, metrics, width);
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    const QString start = line.left(kept);
    const QString rest = line.mid(kept);
    // The start's detail gives way first, all that follows it whole.
    QString words = start;
    const int detail = detailStart(start);
    if (detail >= 0) {
        words = start.left(detail);
        const QString shown = withCutDetail(words, start.mid(detail + 2, start.size() - detail - 3),
                                            rest, metrics, width);
        if (!shown.isEmpty())
            return shown;
        words += QStringLiteral(" (") + QChar(0x2026) + QLatin1Char(')');
    }
    // Then what follows, from its end.
    const QString shown = withCutPiece(words, rest, QString(), metrics, width);
    // The start alone does not fit: it is elided as a line of its own.
    return shown.isEmpty() ? elidedAlone(start, metrics, width) : shown;
}

void ElidedLabel::setTextKeepingStart(const QString& text, int keptStart)
{
    keptText = text;
    kept = keptStart;
    setText(text);
    // The same text with another start is drawn anew.
    update();
}

int ElidedLabel::keptLength() const
{
    return kept >= 0 && text() == keptText ? kept : -1;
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
    if (measure.text != text() || measure.font != font() || measure.kept != keptLength()) {
        measure.text = text();
        measure.font = font();
        measure.kept = keptLength();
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
        measure.result = elided(oneLine(), fontMetrics(), width, measure.kept);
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
