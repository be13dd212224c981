// A one-line label that never asks for more width than its layout gives it: a
// text too long for it is drawn elided, whole in its tooltip. Its height is one
// line of its font, with or without a text.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as drawn in the label's present width.
    QString shownText() const;
    // `line` in `width`: words in parentheses at its end (a library's detail)
    // are cut first, from their end; the rest, the program's own words and the
    // names in them, is elided in the middle only when it does not fit alone.
    static QString elided(const QString& line, const QFontMetrics& metrics, int width);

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
        int width = -1;
        QString result;
        int advance = 0;
    };

    QString oneLine() const;
    QRect textArea() const;
    // The measure of the present text and font, refreshed when either changed.
    const Measure& measured() const;

    mutable Measure measure;
};
