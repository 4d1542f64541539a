#include "print/engine/tests/page_recorder.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QTextItem>
#include <algorithm>

#include "print/engine/page_canvas.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

class RecordingEngine : public QPaintEngine {
  public:
    // Claiming all features keeps QPainter from emulating unsupported ones, so drawing calls
    // arrive at these overrides as made.
    explicit RecordingEngine(RecordedPage& page) : QPaintEngine(QPaintEngine::AllFeatures), page_(page) {}

    // Starting and ending always succeed, since there is no output to open or close.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Only pen, brush and transform are tracked; any other state change is ignored, and fonts come
    // from each text item.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen) pen_ = state.pen();
        if (state.state() & DirtyBrush) brush_ = state.brush();
        if (state.state() & DirtyTransform) transform_ = state.transform();
    }

    // The point is the start of the baseline, so the font's ascent is subtracted after mapping to
    // get the line top: a baseline at y 120 with an ascent of 30 records top 90.
    void drawTextItem(const QPointF& point, const QTextItem& item) override {
        const QFont font = item.font();
        const QPointF at = transform_.map(point);
        RecordedText text;
        text.text = item.text().toStdString();
        text.x = qRound(at.x());
        text.top = qRound(at.y() - QFontMetricsF(font).ascent());
        text.family = font.family();
        text.pixelSize = font.pixelSize();
        text.bold = font.bold();
        text.italic = font.italic();
        // Text colour is taken from the pen, which QPainter uses to draw text.
        text.color = pen_.color();
        page_.texts.push_back(text);
    }

    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            addLine(lines[i]);
    }

    // An open outline is recorded as count-1 segments, so fewer than two points add nothing. Every
    // other mode is a filled shape, kept only as its bounding rectangle.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (mode == PolylineMode) {
            for (int i = 1; i < count; ++i)
                addLine(QLineF(points[i - 1], points[i]));
            return;
        }
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        addFill(polygon.boundingRect());
    }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            addFill(rects[i]);
    }

    // Paths, like filled polygons, are kept as the bounding rectangle of the fill.
    void drawPath(const QPainterPath& path) override { addFill(path.boundingRect()); }

    // Pixmaps are not recorded.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

  private:
    // Lines drawn with no pen leave no mark and are skipped. The width kept is the pen's own, not
    // mapped through the transform.
    void addLine(const QLineF& line) {
        if (pen_.style() == Qt::NoPen) return;
        page_.lines.push_back({transform_.map(line), pen_.widthF(), pen_.style()});
    }

    // Fills with no brush are skipped, and the rectangle kept is the bounding box of the
    // transformed one.
    void addFill(const QRectF& rect) {
        if (brush_.style() == Qt::NoBrush) return;
        page_.fills.push_back({transform_.mapRect(rect), brush_.color()});
    }

    // Refers to the caller's record, which must outlive the engine.
    RecordedPage& page_;
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
};

// The device reports the screen resolution Qt assumes for pictures, so a page
// replays on it unscaled: every coordinate recorded is a page pixel, exactly.
class RecordingDevice : public QPaintDevice {
  public:
    // Both resolutions are read from a default QPicture, so they match the ones the picture was
    // recorded at.
    explicit RecordingDevice(RecordedPage& page)
        : engine_(page), dpiX_(QPicture().logicalDpiX()), dpiY_(QPicture().logicalDpiY()) {}
    // The engine is a member, so the device hands out a pointer into itself; const_cast is needed
    // because paintEngine is const.
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine_); }

  protected:
    // Size and resolution metrics come from PageMetric for a 100000-pixel square page at the
    // picture's dpi. The rest describe a 32-bit device with a pixel ratio of 1, whose scaled form
    // is the scale factor itself.
    int metric(PaintDeviceMetric metric) const override {
        if (const std::optional<int> value = PageMetric(metric, kSize, kSize, dpiX_, dpiY_)) return *value;
        switch (metric) {
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
            default:
                return 0;
        }
    }

  private:
    static constexpr int kSize = 100000;  // room for any page
    RecordingEngine engine_;
    int dpiX_;
    int dpiY_;
};

}  // namespace

std::vector<std::string> RecordedPage::Texts() const {
    std::vector<std::string> result;
    for (const RecordedText& text : texts)
        result.push_back(text.text);
    return result;
}

// The pointer is into texts, so any change to that vector invalidates it.
const RecordedText* RecordedPage::Find(const std::string& text) const {
    const auto found =
        std::find_if(texts.begin(), texts.end(), [&](const RecordedText& t) { return t.text == text; });
    return found == texts.end() ? nullptr : &*found;
}

bool RecordedPage::HasLine(QLineF line) const {
    // A line matches whether it was drawn from p1 to p2 or the other way round; points are
    // compared exactly, with no tolerance.
    const auto same = [](QLineF a, QLineF b) { return a == b || a == QLineF(b.p2(), b.p1()); };
    return std::any_of(lines.begin(), lines.end(), [&](const RecordedLine& l) { return same(l.line, line); });
}

RecordedPage ReplayPage(QPicture page) {
    RecordedPage recorded;
    RecordingDevice device(recorded);
    QPainter painter(&device);
    PlayPage(painter, page);
    // Ending the painter before returning completes the drawing into the record and detaches it
    // from the device, which is destroyed when this function returns.
    painter.end();
    return recorded;
}

RecordedPage ReplayPage(const TPrnPrinter& printer, int number) {
    QPicture page;
    // A missing page gives an empty record rather than an error.
    if (!printer.GetPage(number, page)) return {};
    return ReplayPage(page);
}

}  // namespace tw
