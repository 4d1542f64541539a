#pragma once

#include <QByteArray>
#include <QPen>
#include <QPicture>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "print/engine/colors.h"
#include "print/engine/page_fonts.h"

class QPainter;

namespace tw {

class FontMeasure;

enum TPenStyle : uint8_t { psSolid, psDash, psDot };
enum TBrushStyle : uint8_t { bsSolid, bsClear };

struct CanvasPen {
    TColor color = clBlack;
    int width = 1;
    TPenStyle style = psSolid;
};

struct CanvasBrush {
    TColor color = clWhite;
    TBrushStyle style = bsSolid;

    bool operator==(const CanvasBrush&) const = default;
};

// The size and resolution metrics of a page-sized device in pixels and dots per
// inch; nothing for the other metrics.
std::optional<int> PageMetric(QPaintDevice::PaintDeviceMetric metric, int width, int height, int dpiX,
                              int dpiY);

// A QPicture that reports the printer's resolution and page size, so that what is
// drawn on it is measured and placed exactly as it will print.
class PageDevice : public QPicture {
  public:
    PageDevice(int width, int height, int dpiX, int dpiY);

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    int width_;
    int height_;
    int dpiX_;
    int dpiY_;
};

// Replays a recorded page so that one page pixel is one unit of the painter's
// current coordinates. (Qt scales a picture by the target's resolution over the
// screen's; pages are recorded in printer pixels, so that is undone here.) Every
// consumer of pages - preview, printing, exports - draws them through this.
void PlayPage(QPainter& painter, QPicture page);

// The canvas of one page: a font, a pen and a brush as the engine's writers use
// them, recording into a page picture. Positions are device pixels from the page's
// printable origin; text is placed by its top-left corner. Painting starts on the
// first thing drawn, so a canvas that is never drawn on costs nothing.
class PageCanvas {
  public:
    PageCanvas(int width, int height, int dpiX, int dpiY);
    ~PageCanvas();
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    const CanvasFont& Font() const { return font_; }
    void SetFont(const CanvasFont& font);
    void SetFontSize(int size);
    void SetFontColor(TColor color);
    void SetPixelsPerInch(int pixelsPerInch);

    int TextWidth(std::string_view text);
    // The height of a line of text (ascent and descent) and the font's character
    // height, both in pixels.
    int TextHeight();
    int FontPixelHeight() const;
    int ExternalLeading();
    void TextOut(int x, int y, std::string_view text);

    CanvasPen& Pen() { return pen_; }
    // A line already on the page with the same pen is not drawn again (a grid
    // draws the edge two cells share twice), unless something may since have been
    // drawn over it.
    void Line(int x1, int y1, int x2, int y2);
    void FrameRect(int left, int top, int right, int bottom);

    const CanvasBrush& Brush() const { return brush_; }
    void SetBrush(const CanvasBrush& brush) { brush_ = brush; }
    // Fills the rectangle (right and bottom edges excluded) with Brush, unless its
    // style is clear.
    void FillRect(int left, int top, int right, int bottom, const CanvasBrush& brush);

    // Replays a recorded page with its origin at (X, Y).
    void Draw(int x, int y, const QPicture& picture);
    // Makes a page that nothing has been drawn on hold exactly Picture, without
    // replaying it (a replayed page's text lands a fraction of a pixel lower).
    void Adopt(const QPicture& picture);

    // For free drawing, such as a chart; the canvas's own settings are applied
    // again before its next text or line.
    QPainter& Painter();

    // Ends the recording; the page's bytes as a QPicture stream.
    QByteArray Finish();

  private:
    QPainter& painting();
    const FontMeasure& measure();
    void useTextPen();
    void useLinePen();
    void forgetState();

    struct DrawnLine {
        int x1, y1, x2, y2;
        CanvasPen pen;
        bool operator==(const DrawnLine& other) const {
            return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2 &&
                   pen.color == other.pen.color && pen.width == other.pen.width &&
                   pen.style == other.pen.style;
        }
    };
    struct DrawnLineHash {
        size_t operator()(const DrawnLine& line) const;
    };

    int width_;
    int height_;
    std::unique_ptr<PageDevice> device_;
    std::unique_ptr<QPainter> painter_;
    std::optional<QPicture> adopted_;
    CanvasFont font_;
    std::shared_ptr<const FontMeasure> measure_;
    bool painterFontCurrent_ = false;
    std::optional<QPen> painterPen_;  // unknown when empty
    std::unordered_set<DrawnLine, DrawnLineHash> drawnLines_;
    CanvasPen pen_;
    CanvasBrush brush_;
};

}  // namespace tw
