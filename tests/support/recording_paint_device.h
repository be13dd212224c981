// A paint device that draws nothing and remembers what was painted on it, with
// the pen, brush, font and transform in force, so a test can check the geometry
// and the texts of a drawing without comparing pixels or depending on fonts.
#pragma once

#include <QBrush>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QSize>

#include <functional>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

namespace TestSupport {

struct PaintRecord
{
    enum Kind { Text, Path, Rect, Line, Ellipse, Polygon, Point, Pixmap };

    Kind kind = Rect;
    QPen pen;
    QBrush brush;
    QFont font;
    QTransform transform;
    // The clip in force, in the painter's coordinates at the time; empty without one.
    QRegion clip;
    bool clipped = false;
    bool antialiased = false;
    double opacity = 1.0;

    // Text: the string and the box it occupies (left at the pen position, from the
    // baseline minus the ascent to the baseline plus the descent). Rect, Ellipse,
    // Pixmap: the target rectangle. Line and Point use `line` (a point is a line
    // of length zero). Path and Polygon use `path`.
    QString text;
    QRectF rect;
    QPointF baseline;
    QLineF line;
    QPainterPath path;
    // Pixmap: the size of the drawn picture (or tile) in pixels.
    QSize pixmapSize;
    bool tiled = false;
};

class RecordingPaintEngine;

class RecordingPaintDevice : public QPaintDevice
{
public:
    explicit RecordingPaintDevice(const QSize& size = QSize(200, 100));
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;

    const std::vector<PaintRecord>& records() const;
    std::vector<PaintRecord> records(PaintRecord::Kind kind) const;
    // The strings of the text records, in drawing order.
    QStringList texts() const;
    void clear();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size;
    std::unique_ptr<RecordingPaintEngine> engine;
};

// What drawText(rect, flags, text) with `font` records: a test compares it with
// the text records of a drawing to check the rectangle and the flags it used,
// which Qt hands no paint engine.
std::vector<PaintRecord> expectedText(const QFont& font, const QRectF& rect, int flags,
                                      const QString& text);

// Text records equal in string, box, baseline and font weight.
bool sameText(const PaintRecord& drawn, const PaintRecord& expected);

// What `draw` paints on a fresh recording device of `size`.
std::vector<PaintRecord> recordPainting(const std::function<void(QPainter&)>& draw,
                                        const QSize& size = QSize(300, 200));

// The records of one kind, in the order they were painted.
std::vector<PaintRecord> ofKind(const std::vector<PaintRecord>& records, PaintRecord::Kind kind);

} // namespace TestSupport
