#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPicture>
#include <optional>

#include "print/desktop/core/preview_geometry.h"

namespace tw {

class TPrnPrinter;

// Shows the current page of a printer: a white page with a shadow on a gradient,
// the page's picture and a dotted margin frame, at a zoom in percent, scrolled
// within the control. The printer tells the control when its pages, page number,
// margins or orientation change, and when it goes away.
//
// Mouse presses, moves and releases over the page are handed on as signals, in
// the coordinates of the scrolled area; Page Up, Page Down and the up and down
// arrows are left to the owner.
class TPrnPrintPreview : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit TPrnPrintPreview(QWidget* parent = nullptr);
    ~TPrnPrintPreview() override;

    TPrnPrinter* PrnPrinter() const { return printer_; }
    // Links the control and the printer both ways; none unlinks.
    void SetPrnPrinter(TPrnPrinter* printer);

    QColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(const QColor& color);
    // In screen pixels; 0 or less draws no shadow.
    int ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(int offset);
    bool ShowMargins() const { return showMargins_; }
    void SetShowMargins(bool show);
    bool GradientBackground() const { return gradientBackground_; }
    void SetGradientBackground(bool gradient);
    TZoomLocation ZoomLocation() const { return zoomLocation_; }
    void SetZoomLocation(TZoomLocation location) { zoomLocation_ = location; }
    // Kept within 1..1000.
    unsigned ZoomPercent() const { return zoomPercent_; }
    void SetZoomPercent(unsigned percent);

    // Lays the scroll range out anew, moves the view to its zoom location and
    // repaints.
    void UpdateView();
    void ZoomToWidth();
    void ZoomToHeight();
    void ZoomToPage();
    double DeviceRatioX() const { return Geometry().DeviceRatioX(); }
    double DeviceRatioY() const { return Geometry().DeviceRatioY(); }

    // Repaints are held while the update lock is raised; the last EndUpdate
    // repaints.
    void BeginUpdate();
    void EndUpdate();
    void Invalidate();

    PreviewGeometry Geometry() const;
    QSize ScrollRange() const { return Geometry().ScrollRange(); }
    QPoint ScrollPosition() const;
    void SetScrollPosition(QPoint position);

  signals:
    void pageMousePressed(Qt::MouseButton button, QPoint point);
    void pageMouseMoved(QPoint point);
    void pageMouseReleased(Qt::MouseButton button, QPoint point);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void pagesChanged();
    void applyScrollRange();
    // The room a scroll bar takes, which a fitted zoom leaves for it.
    int scrollBarExtent() const;
    QPoint areaPoint(QPoint viewportPoint) const;
    QSize areaSize() const;
    const QPicture* currentPage();

    TPrnPrinter* printer_ = nullptr;
    QColor shadowColor_;
    int shadowOffset_ = 5;
    bool showMargins_ = true;
    bool gradientBackground_ = true;
    TZoomLocation zoomLocation_ = zlTopLeft;
    unsigned zoomPercent_ = 25;
    int updateLock_ = 0;
    // The picture of the page shown, read once per page rather than at every paint.
    std::optional<QPicture> page_;
    int pageNumber_ = 0;
};

}  // namespace tw
