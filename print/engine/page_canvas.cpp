/*
 * Records one page into a QPicture that reports the printer's metrics, and replays pictures with
 * Qt's resolution scaling undone. PageCanvas starts its painter only on the first drawing call,
 * replaying a picture adopted before then. It caches the font's measure and the font and pen the
 * painter holds, so repeated text and lines add no redundant state records. forgetState drops that
 * knowledge, and the list of drawn lines, whenever replayed pictures, fills or free drawing may
 * have changed the painter or covered the page. Finish ends the painter and serializes either the
 * adopted picture or the device.
 */
#include "print/engine/page_canvas.h"

#include <QBuffer>
#include <QPainter>
#include <utility>

#include "print/engine/font_measure.h"

namespace tw {

PageDevice::PageDevice(int width, int height, int dpiX, int dpiY)
    : width_(width), height_(height), dpiX_(dpiX), dpiY_(dpiY) {}

std::optional<int> PageMetric(QPaintDevice::PaintDeviceMetric metric, int width, int height, int dpiX,
                              int dpiY) {
    switch (metric) {
        case QPaintDevice::PdmWidth:
            return width;
        case QPaintDevice::PdmHeight:
            return height;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmPhysicalDpiX:
            return dpiX;
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiY:
            return dpiY;
        case QPaintDevice::PdmWidthMM:
            // Millimetres are pixels times 25.4 over the resolution, truncated: 2480 pixels at 300
            // dpi give 629920 / 3000 = 209. The product is widened so a large width times 254
            // cannot overflow an int.
            return static_cast<int>(static_cast<long long>(width) * 254 / (dpiX * 10));
        case QPaintDevice::PdmHeightMM:
            return static_cast<int>(static_cast<long long>(height) * 254 / (dpiY * 10));
        default:
            return std::nullopt;
    }
}

int PageDevice::metric(PaintDeviceMetric metric) const {
    const std::optional<int> value = PageMetric(metric, width_, height_, dpiX_, dpiY_);
    // Metrics that PageMetric does not cover are answered by QPicture itself.
    return value ? *value : QPicture::metric(metric);
}

void PlayPage(QPainter& painter, QPicture page) {
    const QPaintDevice* device = painter.device();
    const QPicture screenReference;  // a picture reports the screen resolution Qt assumes
    const bool sameResolution = device->logicalDpiX() == screenReference.logicalDpiX() &&
                                device->logicalDpiY() == screenReference.logicalDpiY();
    // The save and restore keep the scale from applying to whatever the caller draws next.
    painter.save();
    // At 600 dpi against a 96 dpi screen reference, the scale is 96 / 600 = 0.16, which cancels
    // Qt's 600 / 96 enlargement.
    if (!sameResolution) {
        painter.scale(static_cast<qreal>(screenReference.logicalDpiX()) / device->logicalDpiX(),
                      static_cast<qreal>(screenReference.logicalDpiY()) / device->logicalDpiY());
    }
    page.play(&painter);
    painter.restore();
}

PageCanvas::PageCanvas(int width, int height, int dpiX, int dpiY)
    : width_(width), height_(height), device_(std::make_unique<PageDevice>(width, height, dpiX, dpiY)) {
    // Point sizes are turned into pixels with the vertical resolution.
    font_.pixelsPerInch = dpiY;
}

PageCanvas::~PageCanvas() {
    // Ends an unfinished recording before the painter and device are destroyed.
    if (painter_) painter_->end();
}

QPainter& PageCanvas::painting() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(device_.get());
        painter_->setBrush(Qt::NoBrush);
        // A fresh painter holds Qt's default font and pen, so nothing cached about the painter
        // applies.
        forgetState();
        // The adopted picture becomes the first content once drawing begins. It is then dropped,
        // so Finish saves the device.
        if (adopted_) {
            PlayPage(*painter_, *adopted_);
            adopted_.reset();
        }
    }
    return *painter_;
}

const FontMeasure& PageCanvas::measure() {
    if (!measure_) measure_ = MeasureOf(MakePageFont(font_));
    return *measure_;
}

void PageCanvas::SetFont(const CanvasFont& font) {
    // An equal font keeps the cached measure and the painter's font valid.
    if (font == font_) return;
    font_ = font;
    // The measure is fetched again lazily through the shared cache in measure().
    measure_.reset();
    painterFontCurrent_ = false;
}

void PageCanvas::SetFontSize(int size) {
    CanvasFont font = font_;
    font.size = size;
    SetFont(font);
}

void PageCanvas::SetFontColor(TColor color) {
    CanvasFont font = font_;
    font.color = color;
    SetFont(font);
}

void PageCanvas::SetPixelsPerInch(int pixelsPerInch) {
    CanvasFont font = font_;
    font.pixelsPerInch = pixelsPerInch;
    SetFont(font);
}

int PageCanvas::TextWidth(std::string_view text) {
    return measure().Width(text);
}
int PageCanvas::TextHeight() {
    return measure().Height();
}
int PageCanvas::FontPixelHeight() const {
    return PointsToPixels(font_.size, font_.pixelsPerInch);
}
int PageCanvas::ExternalLeading() {
    return measure().Leading();
}

// Text is drawn with the pen's colour only, so black text and black rules share
// one pen: every pen change is a record in the page.
void PageCanvas::useTextPen() {
    QPainter& painter = painting();
    if (!painterFontCurrent_) {
        painter.setFont(MakePageFont(font_));
        painterFontCurrent_ = true;
    }
    const QColor color = ToQColor(font_.color);
    // Text depends only on the pen's colour, so only the colour is compared. Width and style are
    // kept from the last pen, which lets text and rules of one colour share a pen.
    if (!painterPen_ || painterPen_->color() != color) {
        QPen pen = painterPen_.value_or(QPen());
        pen.setColor(color);
        painter.setPen(pen);
        painterPen_ = pen;
    }
}

void PageCanvas::useLinePen() {
    QPainter& painter = painting();
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    // kStyles is indexed by TPenStyle in its declared order: solid, dash, dot.
    const QPen pen(QBrush(ToQColor(pen_.color)), pen_.width, kStyles[pen_.style], Qt::RoundCap);
    // The whole pen is compared, so a change is recorded only when width, colour or style differs.
    if (painterPen_ != pen) {
        painter.setPen(pen);
        painterPen_ = pen;
    }
}

void PageCanvas::forgetState() {
    painterFontCurrent_ = false;
    painterPen_.reset();
    drawnLines_.clear();
}

size_t PageCanvas::DrawnLineHash::operator()(const DrawnLine& line) const {
    size_t hash = std::hash<int>()(line.x1);
    // The hash leaves out the pen style. Lines that differ only in style share a bucket and are
    // told apart by operator==.
    for (int value : {line.y1, line.x2, line.y2, line.pen.width, static_cast<int>(line.pen.color)}) {
        hash = hash * 31 + std::hash<int>()(value);
    }
    return hash;
}

void PageCanvas::TextOut(int x, int y, std::string_view text) {
    if (text.empty()) return;
    useTextPen();
    // Drawn on the baseline at the whole-pixel ascent: a recorded page is replayed
    // from that point, so the text's top lands at Y on every device.
    painter_->drawText(QPointF(x, y + measure().Ascent()),
                       QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void PageCanvas::Line(int x1, int y1, int x2, int y2) {
    // Each line is stored with its endpoints ordered, so Line(10, 5, 2, 5) and Line(2, 5, 10, 5)
    // are one key.
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // A line that is already recorded with the same pen is skipped.
    if (!drawnLines_.insert({x1, y1, x2, y2, pen_}).second) return;
    useLinePen();
    // painter_ exists here because useLinePen has called painting().
    painter_->drawLine(QLine(x1, y1, x2, y2));
}

void PageCanvas::FrameRect(int left, int top, int right, int bottom) {
    Line(left, top, right, top);
    Line(right, top, right, bottom);
    Line(right, bottom, left, bottom);
    Line(left, bottom, left, top);
}

void PageCanvas::FillRect(int left, int top, int right, int bottom, const CanvasBrush& brush) {
    // A clear brush, or a rectangle with no width or height, draws nothing.
    if (brush.style == bsClear || right <= left || bottom <= top) return;
    painting().fillRect(QRect(left, top, right - left, bottom - top), ToQColor(brush.color));
    // The fill may cover earlier lines, so they are forgotten and will be drawn again if repeated.
    drawnLines_.clear();
}

void PageCanvas::Draw(int x, int y, const QPicture& picture) {
    QPainter& painter = painting();
    painter.save();
    painter.translate(x, y);
    PlayPage(painter, picture);
    painter.restore();
    // The replayed picture sets its own fonts and pens, so the painter's state is no longer known.
    forgetState();
}

void PageCanvas::Adopt(const QPicture& picture) {
    // Once recording has begun, the page already holds content, so the picture is replayed over it
    // instead of being adopted.
    if (painter_) {
        Draw(0, 0, picture);
        return;
    }
    adopted_ = picture;
}

QPainter& PageCanvas::Painter() {
    QPainter& painter = painting();
    forgetState();
    return painter;
}

QByteArray PageCanvas::Finish() {
    // An adopted page with no painter is saved exactly as adopted, without being replayed.
    if (!adopted_) painting();  // an untouched page is still a valid, empty picture
    if (painter_) {
        // Ending the painter completes the recording before the picture is serialized.
        painter_->end();
        painter_.reset();
    }
    // adopted_ can still be set only if no painter was ever started, because painting() clears it.
    QPicture& page = adopted_ ? *adopted_ : *device_;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer);
    return buffer.data();
}

}  // namespace tw
