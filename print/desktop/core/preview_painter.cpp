/*
 * Paints a preview in layers, each over the one before: background, shadow, white sheet, the
 * page's picture scaled from printer pixels onto the sheet, then outline and dotted margin frame.
 * PreviewGeometry supplies every position.
 */
#include "print/desktop/core/preview_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPicture>

#include "print/desktop/core/preview_geometry.h"
#include "print/engine/page_canvas.h"

namespace tw {
namespace {

const QColor kMarginColor(0xC0, 0xC0, 0xC0);

void paintBackground(QPainter& painter, const PreviewLook& look, QSize area, const QRect& exposed) {
    if (!look.gradient) {
        painter.fillRect(exposed, look.color);
        return;
    }
    // The gradient spans the whole area, not just the exposed part, so pieces painted separately
    // still match.
    QLinearGradient gradient(0, 0, 0, area.height());
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, look.color);
    painter.fillRect(exposed, gradient);
}

}  // namespace

void PaintPreview(QPainter& painter, const PreviewGeometry& geometry, const PreviewLook& look, QSize area,
                  const QPicture* page, const QRect& exposed) {
    painter.save();
    painter.setClipRect(exposed);
    paintBackground(painter, look, area, exposed);

    const QRect sheet = geometry.PageRect(area);
    // One past the sheet's edges: a sheet at (100,100) of 816 x 1056 with offset 5 gets strips x
    // 916..920, y 105..1160 and x 105..915, y 1156..1160.
    const int right = sheet.left() + sheet.width();
    const int bottom = sheet.top() + sheet.height();
    const int offset = look.shadowOffset;
    if (offset > 0) {
        painter.fillRect(
            QRect(QPoint(right, sheet.top() + offset), QPoint(right + offset - 1, bottom + offset - 1)),
            look.shadow);
        painter.fillRect(QRect(QPoint(sheet.left() + offset, bottom), QPoint(right - 1, bottom + offset - 1)),
                         look.shadow);
    }
    painter.fillRect(sheet, Qt::white);

    if (page && exposed.intersects(sheet)) {
        // Keeps the picture's clip, transform and antialiasing from reaching the outline.
        painter.save();
        painter.setClipRect(sheet.intersected(exposed));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(geometry.PictureOrigin(sheet));
        painter.scale(geometry.PictureScaleX(), geometry.PictureScaleY());
        PlayPage(painter, *page);
        painter.restore();
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0));
    // Shrunk by one so the one-pixel outline stays on the sheet's last column and row.
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    if (look.margins) {
        if (const std::optional<QRect> frame = geometry.MarginFrame(sheet)) {
            painter.setPen(QPen(kMarginColor, 0, Qt::DotLine));
            painter.drawRect(frame->adjusted(0, 0, -1, -1));
        }
    }
    painter.restore();
}

}  // namespace tw
