/*
 * Paints the preview window's button pictures and the zoom cursor in code, on a grid 24 units
 * square. Each draw function paints one picture with the shared pens and colours. drawn makes a
 * transparent pixmap at twice the size with a device pixel ratio of 2, scales the painter so the
 * grid fills it, and hands the painter over. PreviewIconPicture picks the function for an icon.
 * ZoomCursor reuses the magnifier with a larger lens.
 */
#include "print/desktop/preview_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace tw {
namespace {

constexpr int kSize = 24;  // logical pixels
constexpr int kScale = 2;  // drawn at twice the size, for sharp high-density screens
const QColor kInk(0x37, 0x47, 0x4F);
const QColor kAccent(0x1E, 0x6F, 0xB8);
const QColor kPaper(0xFF, 0xFF, 0xFF);

// Round caps and joins. The width is in grid units, so it scales with the picture.
QPen inkPen(qreal width = 1.6) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawPrinter(QPainter& p) {
    p.setPen(inkPen());
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 3, 10, 6));  // paper going in
    p.setBrush(QColor(0xB0, 0xBE, 0xC5));
    p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);  // the body
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 14, 10, 7));  // the printed sheet
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(18, 12), 1.1, 1.1);
}

void drawGear(QPainter& p, QPointF centre, qreal radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.save();
        p.translate(centre);
        p.rotate(tooth * 45.0);
        p.drawRect(QRectF(-radius * 0.28, -radius * 1.3, radius * 0.56, radius * 0.7));
        p.restore();
    }
    p.drawEllipse(centre, radius, radius);
    p.setBrush(kPaper);
    p.drawEllipse(centre, radius * 0.4, radius * 0.4);
}

void drawSetup(QPainter& p) {
    p.setPen(inkPen());
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 2.5, 12, 16));
    for (qreal y : {6.5, 9.5, 12.5})
        p.drawLine(QPointF(6.5, y), QPointF(13.5, y));
    // The gear sits over the sheet's lower right corner. Its teeth reach 21.96 across and 22.46
    // down, still inside the 24-unit grid.
    drawGear(p, QPointF(16.5, 17), 4.2);
}

// Every width scales with the radius. The handle runs diagonally from 0.72 to 1.9 radii out; for
// centre 10,10 and radius 6 it goes from 14.32 to 21.4 on both axes. It is drawn first, so the
// lens covers its inner end.
void drawMagnifier(QPainter& p, QPointF centre, qreal radius, bool plus) {
    p.setPen(QPen(kInk, radius * 0.55, Qt::SolidLine, Qt::RoundCap));
    const qreal reach = radius * 0.72;
    p.drawLine(centre + QPointF(reach, reach), centre + QPointF(radius * 1.9, radius * 1.9));
    p.setPen(inkPen(radius * 0.28));
    p.setBrush(QColor(0xE3, 0xF0, 0xFB));
    p.drawEllipse(centre, radius, radius);
    if (plus) {
        p.setPen(QPen(kAccent, radius * 0.24, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre - QPointF(radius * 0.5, 0), centre + QPointF(radius * 0.5, 0));
        p.drawLine(centre - QPointF(0, radius * 0.5), centre + QPointF(0, radius * 0.5));
    }
}

void drawHand(QPainter& p) {
    QPainterPath hand;
    // The palm and fingers are separate rounded rectangles joined into one path. simplified
    // removes the edges where they overlap, so one outline is drawn around the whole hand.
    hand.addRoundedRect(QRectF(6.5, 10, 11.5, 11), 4, 4);  // the palm
    const qreal fingers[][3] = {{7, 5.5, 4.5}, {9.8, 3, 7}, {12.6, 3.5, 6.5}, {15.4, 5.5, 4.5}};
    for (const auto& finger : fingers)
        hand.addRoundedRect(QRectF(finger[0], finger[1], 2.6, 9), 1.3, 1.3);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(0, 0, 2.8, 7.5), 1.4, 1.4);
    // The thumb is built at the origin, then turned 35 degrees counter-clockwise on screen and
    // moved to 3.2,11 beside the palm.
    hand.addPath(QTransform().translate(3.2, 11).rotate(-35).map(thumb));
    p.setPen(inkPen(1.3));
    p.setBrush(QColor(0xF6, 0xD7, 0xB0));
    p.drawPath(hand.simplified());
}

void drawEnvelope(QPainter& p) {
    p.setPen(inkPen());
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(3, 6, 18, 13), 1.5, 1.5);
    p.setPen(QPen(kAccent, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4, 7.5), QPointF(12, 13.5), QPointF(20, 7.5)}));
}

void drawArrow(QPainter& p, bool forward) {
    QPolygonF arrow({QPointF(15, 5), QPointF(7, 12), QPointF(15, 19)});
    // The matrix maps x to 24 - x. The back arrow's tip at 7 moves to 17 and its base at 15 moves
    // to 9, so it points right.
    if (forward) arrow = QTransform(-1, 0, 0, 1, kSize, 0).map(arrow);
    p.setPen(inkPen(1.2));
    p.setBrush(kAccent);
    p.drawPolygon(arrow);
}

QPixmap drawn(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size * kScale, size * kScale);
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(kScale);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 24 the scale is 1; any other size grows or shrinks the whole grid to fit.
    painter.scale(static_cast<qreal>(size) / kSize, static_cast<qreal>(size) / kSize);
    draw(painter);
    return pixmap;
}

}  // namespace

QIcon PreviewIconPicture(PreviewIcon icon) {
    std::function<void(QPainter&)> draw;
    switch (icon) {
        case PreviewIcon::Print:
            draw = drawPrinter;
            break;
        case PreviewIcon::Setup:
            draw = drawSetup;
            break;
        case PreviewIcon::Zoom:
            draw = [](QPainter& p) { drawMagnifier(p, QPointF(10, 10), 6, true); };
            break;
        case PreviewIcon::Hand:
            draw = drawHand;
            break;
        case PreviewIcon::Email:
            draw = drawEnvelope;
            break;
        case PreviewIcon::PreviousPage:
            draw = [](QPainter& p) { drawArrow(p, false); };
            break;
        case PreviewIcon::NextPage:
            draw = [](QPainter& p) { drawArrow(p, true); };
            break;
    }
    return QIcon(drawn(kSize, draw));
}

QCursor ZoomCursor() {
    const QPointF lens(10, 10);
    const QPixmap picture = drawn(kSize, [&](QPainter& p) { drawMagnifier(p, lens, 6.5, true); });
    // The hot spot is the middle of the lens, given in the 24-unit logical size.
    return QCursor(picture, static_cast<int>(lens.x()), static_cast<int>(lens.y()));
}

}  // namespace tw
