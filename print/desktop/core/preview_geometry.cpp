/*
 * Converts lengths between printer units, device pixels and screen pixels for the preview at a
 * zoom percent. The constructor takes the printer's resolution, paper size and printable offset;
 * without a printer it uses an 8.5-inch square blank page at screen resolution. The other methods
 * derive from these: the page's size on screen, the scroll range with its shadow, where the page
 * and its picture sit, the margin frame, and the zooms that fit the page into a window. Every zoom
 * is clamped, on entry and when derived.
 */
#include "print/desktop/core/preview_geometry.h"

#include <algorithm>
#include <cmath>

#include "print/engine/prn_printer.h"

namespace tw {
namespace {

constexpr double kBlankPageInches = 8.5;

int roundPixels(double value) {
    // Clamping before lround keeps huge values inside int.
    return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
}

}  // namespace

// Takes long long so that a negative or oversized computed zoom clamps instead of wrapping as
// unsigned.
unsigned ClampZoom(long long percent) {
    return static_cast<unsigned>(std::clamp<long long>(percent, kMinZoomPercent, kMaxZoomPercent));
}

PreviewGeometry::PreviewGeometry(const TPrnPrinter* printer, QSize screenDpi, unsigned zoomPercent,
                                 int shadowOffset)
    : printer_(printer),
      screenDpi_(std::max(screenDpi.width(), 1), std::max(screenDpi.height(), 1)),
      zoom_(ClampZoom(zoomPercent)),
      shadow_(std::max(shadowOffset, 0)) {
    if (printer_) {
        const PrinterMetrics layout = printer_->LayoutMetrics();
        deviceDpi_ = QSize(layout.dpiX, layout.dpiY);
        // At least 1 pixel, since ZoomToWidth and ZoomToHeight divide by the paper size.
        paper_ = QSize(std::max(layout.paperWidth, 1), std::max(layout.paperHeight, 1));
        offset_ = QPoint(layout.offsetX, layout.offsetY);
    } else {
        deviceDpi_ = screenDpi_;
        paper_ = QSize(roundPixels(kBlankPageInches * screenDpi_.width()),
                       roundPixels(kBlankPageInches * screenDpi_.height()));
    }
}

double PreviewGeometry::toInches(double length) const {
    // Without a printer, lengths are taken as already in inches.
    return printer_ ? length * UnitFactor(printer_->MeasureUnit(), muInches) : length;
}

int PreviewGeometry::UnitsToScreenX(double length) const {
    return roundPixels(toInches(length) * screenDpi_.width());
}

int PreviewGeometry::UnitsToScreenY(double length) const {
    return roundPixels(toInches(length) * screenDpi_.height());
}

int PreviewGeometry::ScaledToScreenX(double length) const {
    // Rounds twice, first to whole pixels at 100 % and then zoomed. A length of 10.4 px at 150 %
    // gives 10 × 1.5 = 15, not 15.6 → 16.
    return roundPixels(UnitsToScreenX(length) * (zoom_ / 100.0));
}

int PreviewGeometry::ScaledToScreenY(double length) const {
    return roundPixels(UnitsToScreenY(length) * (zoom_ / 100.0));
}

QSize PreviewGeometry::PageOnScreen() const {
    return QSize(roundPixels(paper_.width() * (zoom_ / 100.0) / DeviceRatioX()),
                 roundPixels(paper_.height() * (zoom_ / 100.0) / DeviceRatioY()));
}

QSize PreviewGeometry::ScrollRange() const {
    // With a shadow of 5, the range is the page plus 12 pixels in each direction.
    return PageOnScreen() + QSize(2 * shadow_ + 2, 2 * shadow_ + 2);
}

QPoint PreviewGeometry::ViewPosition(TZoomLocation location, QSize client) const {
    const QSize range = ScrollRange();
    // When the window is larger than the range, the difference is negative; it is clamped to 0 so
    // the view never scrolls before the origin.
    const int centreX = std::max((range.width() - client.width()) / 2, 0);
    const int centreY = std::max((range.height() - client.height()) / 2, 0);
    switch (location) {
        case zlTopCenter:
            return QPoint(centreX, 0);
        case zlCenter:
            return QPoint(centreX, centreY);
        case zlTopLeft:
            // Top-left falls through to the origin.
            break;
    }
    return QPoint(0, 0);
}

QRect PreviewGeometry::PageRect(QSize area) const {
    const QSize page = PageOnScreen();
    // Centres the page in the area. An area smaller than the page gives a negative left or top.
    return QRect(QPoint((area.width() - page.width()) / 2, (area.height() - page.height()) / 2), page);
}

QPointF PreviewGeometry::PictureOrigin(const QRect& page) const {
    // offset_ is in device pixels, scaled by the same factor as the picture so that drawing lines
    // up with the page.
    return QPointF(page.left() + offset_.x() * PictureScaleX(), page.top() + offset_.y() * PictureScaleY());
}

double PreviewGeometry::PictureScaleX() const {
    return zoom_ / 100.0 / DeviceRatioX();
}

double PreviewGeometry::PictureScaleY() const {
    return zoom_ / 100.0 / DeviceRatioY();
}

std::optional<QRect> PreviewGeometry::MarginFrame(const QRect& page) const {
    if (!printer_) return std::nullopt;
    const QPoint topLeft(page.left() + ScaledToScreenX(printer_->MarginLeft()),
                         page.top() + ScaledToScreenY(printer_->MarginTop()));
    const QPoint bottomRight(page.left() + page.width() - ScaledToScreenX(printer_->MarginRight()),
                             page.top() + page.height() - ScaledToScreenY(printer_->MarginBottom()));
    // The size comes from the corner difference, so each margin keeps its own rounding.
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

std::optional<unsigned> PreviewGeometry::ZoomToWidth(int clientWidth, int scrollBarExtent) const {
    if (!printer_) return std::nullopt;
    // Subtracts the scroll bar and the same 2·shadow+2 that ScrollRange adds, so the fitted page
    // with its shadow fits beside the bar. A width of 1280, a bar of 16 and a shadow of 5 leave
    // 1252.
    const double room = static_cast<double>(clientWidth) - scrollBarExtent - 2 * shadow_ - 2;
    // Truncation rounds the zoom down, so the page does not exceed the room before clamping.
    return ClampZoom(static_cast<long long>(std::trunc(room * 100 * DeviceRatioX() / paper_.width())));
}

std::optional<unsigned> PreviewGeometry::ZoomToHeight(int clientHeight, int scrollBarExtent) const {
    if (!printer_) return std::nullopt;
    const double room = static_cast<double>(clientHeight) - scrollBarExtent - 2 * shadow_ - 2;
    return ClampZoom(static_cast<long long>(std::trunc(room * 100 * DeviceRatioY() / paper_.height())));
}

std::optional<unsigned> PreviewGeometry::ZoomToPage(QSize client, int scrollBarExtent) const {
    // The page is wider in proportion than the window when width/height exceeds the
    // window's; compared crosswise, so an empty window divides by nothing.
    const double pageWidth = paper_.width() / DeviceRatioX();
    const double pageHeight = paper_.height() / DeviceRatioY();
    // Comparing crosswise needs no division. In a 1280×960 window a portrait page fails the test
    // and fits by height. An empty client makes both sides 0 and also fits by height.
    if (pageWidth * client.height() > static_cast<double>(client.width()) * pageHeight) {
        return ZoomToWidth(client.width(), scrollBarExtent);
    }
    return ZoomToHeight(client.height(), scrollBarExtent);
}

}  // namespace tw
