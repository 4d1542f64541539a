/*
 * Shows one printer page inside a scroll area. The viewport paints through PaintPreview, using a
 * PreviewGeometry built fresh from the printer, the screen DPI, the zoom and the shadow offset,
 * shifted by the scroll bars' values. SetPrnPrinter installs callbacks on the printer: a page
 * change drops the cached picture, and the printer going away unlinks the control. Setters that
 * change the layout call UpdateView, which sets the scroll range, moves to the zoom location and
 * repaints. Setters that only change the look call Invalidate, which BeginUpdate and EndUpdate can
 * hold back.
 */
#include "print/desktop/print_preview_control.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "print/desktop/core/preview_painter.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

// One arrow step on a scroll bar moves this many pixels.
constexpr int kScrollIncrement = 16;
constexpr int kWheelPixelsPerNotch = 20;
constexpr int kWheelNotch = 120;  // angle delta of one notch, in eighths of a degree
constexpr QSize kInitialSize(89, 115);

}  // namespace

TPrnPrintPreview::TPrnPrintPreview(QWidget* parent) : QAbstractScrollArea(parent) {
    // The shadow starts as the palette's dark colour until SetShadowColor replaces it.
    shadowColor_ = palette().color(QPalette::Dark);
    horizontalScrollBar()->setSingleStep(kScrollIncrement);
    verticalScrollBar()->setSingleStep(kScrollIncrement);
    // Qt does not clear the viewport before paintEvent, which leaves the whole background to
    // PaintPreview.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(kInitialSize);
    // Gives the scroll bars a range for the initial size.
    applyScrollRange();
}

TPrnPrintPreview::~TPrnPrintPreview() {
    // Unlinking clears the printer's callbacks, so they no longer call into this control once it
    // is gone.
    SetPrnPrinter(nullptr);
}

void TPrnPrintPreview::SetPrnPrinter(TPrnPrinter* printer) {
    // Linking the same printer again does nothing, keeping its cached page and its view.
    if (printer == printer_) return;
    if (printer_) {
        // The old printer's callbacks are cleared first, so it stops calling into this control.
        printer_->OnPagesChange = nullptr;
        printer_->OnDestroy = nullptr;
    }
    printer_ = printer;
    // A picture cached from the previous printer must not be shown for the new one.
    page_.reset();
    if (printer_) {
        printer_->OnPagesChange = [this] { pagesChanged(); };
        // When the printer calls OnDestroy, the control unlinks itself, which also clears both
        // callbacks.
        printer_->OnDestroy = [this] { SetPrnPrinter(nullptr); };
    }
    UpdateView();
}

void TPrnPrintPreview::SetShadowColor(const QColor& color) {
    if (color == shadowColor_) return;
    shadowColor_ = color;
    Invalidate();
}

void TPrnPrintPreview::SetShadowOffset(int offset) {
    if (offset == shadowOffset_) return;
    shadowOffset_ = offset;
    UpdateView();
}

void TPrnPrintPreview::SetShowMargins(bool show) {
    if (show == showMargins_) return;
    showMargins_ = show;
    Invalidate();
}

void TPrnPrintPreview::SetGradientBackground(bool gradient) {
    if (gradient == gradientBackground_) return;
    gradientBackground_ = gradient;
    Invalidate();
}

void TPrnPrintPreview::SetZoomPercent(unsigned percent) {
    // The zoom is clamped before it is stored, so ZoomPercent and the geometry see the clamped
    // value.
    zoomPercent_ = ClampZoom(percent);
    UpdateView();
}

// Built anew on each call, so it follows the current printer, viewport DPI, zoom and shadow
// offset.
PreviewGeometry TPrnPrintPreview::Geometry() const {
    return PreviewGeometry(printer_, QSize(viewport()->logicalDpiX(), viewport()->logicalDpiY()),
                           zoomPercent_, shadowOffset_);
}

void TPrnPrintPreview::UpdateView() {
    applyScrollRange();
    // The range is set first, so the new position is taken within it; QScrollBar clamps values to
    // its range.
    SetScrollPosition(Geometry().ViewPosition(zoomLocation_, viewport()->size()));
    Invalidate();
}

int TPrnPrintPreview::scrollBarExtent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TPrnPrintPreview::ZoomToWidth() {
    // When Geometry finds no fitting zoom, the zoom stays as it is.
    if (const auto zoom = Geometry().ZoomToWidth(contentsRect().width(), scrollBarExtent()))
        SetZoomPercent(*zoom);
}

void TPrnPrintPreview::ZoomToHeight() {
    if (const auto zoom = Geometry().ZoomToHeight(contentsRect().height(), scrollBarExtent()))
        SetZoomPercent(*zoom);
}

void TPrnPrintPreview::ZoomToPage() {
    if (const auto zoom = Geometry().ZoomToPage(contentsRect().size(), scrollBarExtent()))
        SetZoomPercent(*zoom);
}

void TPrnPrintPreview::BeginUpdate() {
    ++updateLock_;
}

void TPrnPrintPreview::EndUpdate() {
    // An unmatched EndUpdate leaves the lock at zero rather than going negative. Every EndUpdate
    // asks for a repaint, but it goes through only once the lock is zero.
    if (updateLock_ > 0) --updateLock_;
    Invalidate();
}

void TPrnPrintPreview::Invalidate() {
    if (updateLock_ == 0) viewport()->update();
}

QPoint TPrnPrintPreview::ScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TPrnPrintPreview::SetScrollPosition(QPoint position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

void TPrnPrintPreview::pagesChanged() {
    page_.reset();
    UpdateView();
}

void TPrnPrintPreview::applyScrollRange() {
    const QSize range = ScrollRange();
    const QSize client = viewport()->size();
    // Example: a range 1000 wide in a viewport 600 wide gives 0..400 with a page step of 600; a
    // page narrower than the viewport gives 0..0.
    horizontalScrollBar()->setRange(0, std::max(range.width() - client.width(), 0));
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setRange(0, std::max(range.height() - client.height(), 0));
    verticalScrollBar()->setPageStep(client.height());
}

QSize TPrnPrintPreview::areaSize() const {
    // At least the viewport's size, so the background fills it even when the page is smaller.
    return ScrollRange().expandedTo(viewport()->size());
}

QPoint TPrnPrintPreview::areaPoint(QPoint viewportPoint) const {
    // Example: a click at (10,10) with the view scrolled by (0,300) becomes (10,310) in the
    // scrolled area.
    return viewportPoint + ScrollPosition();
}

const QPicture* TPrnPrintPreview::currentPage() {
    if (!printer_) return nullptr;
    const int number = printer_->GetPageNumber();
    // Page numbers start at 1. Out of range, or with no pages, the preview paints without a
    // picture.
    if (number < 1 || number > printer_->GetPageCount()) return nullptr;
    // The picture is read again only when the page number has moved, or when pagesChanged or
    // SetPrnPrinter dropped the cache.
    if (!page_ || pageNumber_ != number) {
        QPicture picture;
        // A failed read keeps the previous cache and shows no picture.
        if (!printer_->GetPage(number, picture)) return nullptr;
        page_ = std::move(picture);
        pageNumber_ = number;
    }
    return &*page_;
}

void TPrnPrintPreview::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint scroll = ScrollPosition();
    // Painting works in scrolled-area coordinates; the dirty rectangle is shifted the same way
    // before it goes to PaintPreview.
    painter.translate(-scroll);
    PreviewLook look;
    look.color = palette().color(QPalette::Window);
    look.shadow = shadowColor_;
    look.shadowOffset = shadowOffset_;
    look.gradient = gradientBackground_;
    look.margins = showMargins_;
    PaintPreview(painter, Geometry(), look, areaSize(), currentPage(), event->rect().translated(scroll));
}

void TPrnPrintPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes how far the view can scroll.
    applyScrollRange();
}

void TPrnPrintPreview::mousePressEvent(QMouseEvent* event) {
    emit pageMousePressed(event->button(), areaPoint(event->position().toPoint()));
}

void TPrnPrintPreview::mouseMoveEvent(QMouseEvent* event) {
    emit pageMouseMoved(areaPoint(event->position().toPoint()));
}

void TPrnPrintPreview::mouseReleaseEvent(QMouseEvent* event) {
    emit pageMouseReleased(event->button(), areaPoint(event->position().toPoint()));
}

void TPrnPrintPreview::wheelEvent(QWheelEvent* event) {
    // One notch gives an angle delta of 120 and so scrolls 120 * 20 / 120 = 20 pixels.
    const QPoint pixels = event->angleDelta() * kWheelPixelsPerNotch / kWheelNotch;
    // Subtracted, so turning the wheel away (a positive delta) scrolls up.
    SetScrollPosition(ScrollPosition() - pixels);
    event->accept();
}

void TPrnPrintPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Ignoring passes these keys up the parent chain instead of letting the scroll area
            // scroll with them.
            event->ignore();
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void TPrnPrintPreview::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // paintEvent reads the background from the palette, so a palette change needs a repaint.
    if (event->type() == QEvent::PaletteChange) Invalidate();
}

}  // namespace tw
