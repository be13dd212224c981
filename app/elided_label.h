// A one-line label that never asks for more width than its layout gives it: a
// text too long for it is drawn elided, whole in its tooltip. Its height is one
// line of its font, with or without a text. A text may have a start that is kept
// before what follows it, as a run's summary before the messages after it.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text, of which the first `kept` characters are its kept start: what
    // follows them gives way before them. A later setText of another text has
    // none.
    void setTextKeepingStart(const QString& text, int kept);
    // The text as drawn in the label's present width.
    QString shownText() const;
    // `line` in `width`: words in parentheses at its end (a library's detail)
    // are cut first, from their end; the rest, the program's own words and the
    // names in them, is elided in the middle only when it does not fit alone.
    // With a kept start (its first `kept` characters, for 0 < `kept` < its
    // length), the start's own detail goes first, then what follows the start
    // from its end; the start alone at last is elided as a line of its own.
    static QString elided(const QString& line, const QFontMetrics& metrics, int width, int kept = -1);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // A text may quote a whole reply: it is measured and elided once, not at
    // every layout and paint.
    struct Measure
    {
        QString text;
        QFont font;
        int kept = -1;
        int width = -1;
        QString result;
        int advance = 0;
    };

    QString oneLine() const;
    // The kept start's length for the present text, -1 for none.
    int keptLength() const;
    QRect textArea() const;
    // The measure of the present text and font, refreshed when either changed.
    const Measure& measured() const;

    mutable Measure measure;
    // The text given with a kept start, and the start's length.
    QString keptText;
    int kept = -1;
};
