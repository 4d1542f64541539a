#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

namespace tw {

class TPrnPrinter;

// Where the view goes after a zoom change.
enum TZoomLocation : uint8_t { zlTopLeft, zlTopCenter, zlCenter };

inline constexpr unsigned kMinZoomPercent = 1;
inline constexpr unsigned kMaxZoomPercent = 1000;

// A zoom kept within 1..1000 percent, whatever arithmetic produced it.
unsigned ClampZoom(long long percent);

// How a preview lays out a printer's page on a screen: the page's size at a zoom,
// the scroll range around it, where the page, its picture and its margins go in
// the scrolled area, and the zooms that fit it into a window. Without a printer
// the page is a blank square of 8.5 inches.
class PreviewGeometry {
  public:
    PreviewGeometry(const TPrnPrinter* printer, QSize screenDpi, unsigned zoomPercent, int shadowOffset);

    // Printer pixels per screen pixel at 100 %.
    double DeviceRatioX() const { return static_cast<double>(deviceDpi_.width()) / screenDpi_.width(); }
    double DeviceRatioY() const { return static_cast<double>(deviceDpi_.height()) / screenDpi_.height(); }

    // A length in the printer's unit (inches without a printer) in screen pixels,
    // at 100 % and at the zoom.
    int UnitsToScreenX(double length) const;
    int UnitsToScreenY(double length) const;
    int ScaledToScreenX(double length) const;
    int ScaledToScreenY(double length) const;

    QSize PageOnScreen() const;
    // The page with its shadow and a pixel either side.
    QSize ScrollRange() const;
    // The scroll position that shows the view's place after a zoom change.
    QPoint ViewPosition(TZoomLocation location, QSize client) const;

    // The page, centred in a scrolled area of the given size.
    QRect PageRect(QSize area) const;
    // Where the page's picture starts, and its screen pixels per printer pixel.
    QPointF PictureOrigin(const QRect& page) const;
    double PictureScaleX() const;
    double PictureScaleY() const;
    // The margin frame in the page (right and bottom edges excluded, like the
    // page's); nothing without a printer.
    std::optional<QRect> MarginFrame(const QRect& page) const;

    // The zooms that fit the page's width, height, or all of it into a client area
    // that may yet need a scroll bar of ScrollBarExtent pixels; nothing without a
    // printer.
    std::optional<unsigned> ZoomToWidth(int clientWidth, int scrollBarExtent) const;
    std::optional<unsigned> ZoomToHeight(int clientHeight, int scrollBarExtent) const;
    std::optional<unsigned> ZoomToPage(QSize client, int scrollBarExtent) const;

  private:
    double toInches(double length) const;

    const TPrnPrinter* printer_;
    QSize screenDpi_;
    unsigned zoom_;
    int shadow_;
    QSize deviceDpi_;
    QSize paper_;  // in device pixels
    QPoint offset_;
};

}  // namespace tw
