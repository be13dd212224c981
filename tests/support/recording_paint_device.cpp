/*
 * Implements a paint device whose engine stores a PaintRecord for each drawn shape instead of
 * producing pixels. Before it draws, QPainter passes changed state to updateState(), which folds
 * it into `current`. Every draw call copies `current`, sets the kind and fills in the geometry, so
 * each record keeps the pen, brush, font, transform, clip and opacity of its moment. The device
 * owns the engine, reports fixed 96-dpi metrics for its size and exposes the list. The free
 * functions paint on a scratch device, then filter or compare its records.
 */
#include "tests/support/recording_paint_device.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextItem>

#include <climits>

namespace TestSupport {

class RecordingPaintEngine : public QPaintEngine
{
public:
    // AllFeatures tells QPainter the engine handles every feature itself, so shapes and text items
    // arrive as calls here instead of being emulated.
    RecordingPaintEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            current.pen = state.pen();
        if (flags & DirtyBrush)
            current.brush = state.brush();
        if (flags & DirtyFont)
            current.font = state.font();
        if (flags & DirtyTransform)
            current.transform = state.transform();
        if (flags & DirtyHints)
            current.antialiased = state.renderHints().testFlag(QPainter::Antialiasing);
        if (flags & DirtyOpacity)
            current.opacity = state.opacity();
        // Any of the three clip flags refreshes both fields from the painter. With no painter, or
        // with clipping off, the clip is cleared.
        if (flags & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath)) {
            current.clipped = state.isClipEnabled() && painter() && painter()->hasClipping();
            current.clip = current.clipped ? painter()->clipRegion() : QRegion();
        }
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(PaintRecord::Rect).rect = rects[i];
    }
    // The integer overloads convert their input, so every record holds floating-point geometry.
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(PaintRecord::Rect).rect = QRectF(rects[i]);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(PaintRecord::Line).line = lines[i];
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(PaintRecord::Line).line = QLineF(lines[i]);
    }
    void drawEllipse(const QRectF& rect) override { add(PaintRecord::Ellipse).rect = rect; }
    void drawEllipse(const QRect& rect) override { drawEllipse(QRectF(rect)); }
    void drawPath(const QPainterPath& path) override { add(PaintRecord::Path).path = path; }
    void drawPoints(const QPointF* points, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(PaintRecord::Point).line = QLineF(points[i], points[i]);
    }
    void drawPoints(const QPoint* points, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(PaintRecord::Point).line = QLineF(points[i], points[i]);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QVector<QPointF>(points, points + count)));
        if (mode != PolylineMode)
            path.closeSubpath();
        // Winding mode fills by winding; odd-even, convex and polyline modes all fill odd-even.
        // Polyline mode also leaves the path open.
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        add(PaintRecord::Polygon).path = path;
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        // Integer points are converted and passed to the floating-point overload, so both record
        // the same way.
        QVector<QPointF> real;
        for (int i = 0; i < count; ++i)
            real << QPointF(points[i]);
        drawPolygon(real.constData(), count, mode);
    }
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF&) override
    {
        // Only the target rectangle and the picture's size are kept; the source rectangle is
        // dropped. Images are recorded under the same Pixmap kind.
        PaintRecord& record = add(PaintRecord::Pixmap);
        record.rect = rect;
        record.pixmapSize = pixmap.size();
    }
    void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF&) override
    {
        PaintRecord& record = add(PaintRecord::Pixmap);
        record.rect = rect;
        record.pixmapSize = pixmap.size();
        record.tiled = true;
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF&,
                   Qt::ImageConversionFlags) override
    {
        PaintRecord& record = add(PaintRecord::Pixmap);
        record.rect = rect;
        record.pixmapSize = image.size();
    }
    void drawTextItem(const QPointF& position, const QTextItem& item) override
    {
        PaintRecord& record = add(PaintRecord::Text);
        record.text = item.text();
        record.font = item.font();
        record.baseline = position;
        // For example, a position of (10,50) with ascent 12, descent 3 and width 40 gives the rect
        // (10,38,40,15).
        record.rect = QRectF(position.x(), position.y() - item.ascent(), item.width(),
                             item.ascent() + item.descent());
    }

    std::vector<PaintRecord> records;

private:
    PaintRecord& add(PaintRecord::Kind kind)
    {
        // Copies the whole current state, so later state changes leave earlier records alone. The
        // returned reference holds only until the next push_back.
        records.push_back(current);
        records.back().kind = kind;
        return records.back();
    }

    PaintRecord current;
};

RecordingPaintDevice::RecordingPaintDevice(const QSize& size)
    : size(size), engine(std::make_unique<RecordingPaintEngine>())
{
}

// Defined here, where RecordingPaintEngine is complete, as unique_ptr's deleter needs.
RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const
{
    return engine.get();
}

const std::vector<PaintRecord>& RecordingPaintDevice::records() const
{
    return engine->records;
}

std::vector<PaintRecord> RecordingPaintDevice::records(PaintRecord::Kind kind) const
{
    std::vector<PaintRecord> found;
    for (const PaintRecord& record : engine->records)
        if (record.kind == kind)
            found.push_back(record);
    return found;
}

QStringList RecordingPaintDevice::texts() const
{
    QStringList strings;
    for (const PaintRecord& record : records(PaintRecord::Text))
        strings << record.text;
    return strings;
}

void RecordingPaintDevice::clear()
{
    engine->records.clear();
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return size.width();
    case PdmHeight:
        return size.height();
    case PdmWidthMM:
        // Millimetres follow from the fixed 96 dpi: the default 200×100 gives 53×26 mm.
        return qRound(size.width() * 25.4 / 96);
    case PdmHeightMM:
        return qRound(size.height() * 25.4 / 96);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // A ratio of 1, scaled by Qt's fixed factor for this metric.
        return int(devicePixelRatioFScale());
    }
    return 0;
}

std::vector<PaintRecord> expectedText(const QFont& font, const QRectF& rect, int flags,
                                      const QString& text)
{
    RecordingPaintDevice device;
    QPainter painter(&device);
    painter.setFont(font);
    painter.drawText(rect, flags, text);
    // The painter is ended before the device goes out of scope; the records are copied out.
    painter.end();
    return device.records(PaintRecord::Text);
}

bool sameText(const PaintRecord& drawn, const PaintRecord& expected)
{
    // Only these fields count. Pen, colour and transform are ignored, and of the font only the
    // weight is compared, so a different family or size still counts as the same.
    return drawn.kind == PaintRecord::Text && expected.kind == PaintRecord::Text
           && drawn.text == expected.text && drawn.rect == expected.rect
           && drawn.baseline == expected.baseline
           && drawn.font.weight() == expected.font.weight();
}

std::vector<PaintRecord> recordPainting(const std::function<void(QPainter&)>& draw,
                                        const QSize& size)
{
    RecordingPaintDevice device(size);
    QPainter painter(&device);
    draw(painter);
    // Ending the painter first means it is done with the device before the device is destroyed and
    // its records are copied.
    painter.end();
    return device.records();
}

// Does the same filtering as records(kind), but on a list already taken from a device.
std::vector<PaintRecord> ofKind(const std::vector<PaintRecord>& records, PaintRecord::Kind kind)
{
    std::vector<PaintRecord> found;
    for (const PaintRecord& record : records)
        if (record.kind == kind)
            found.push_back(record);
    return found;
}

} // namespace TestSupport
