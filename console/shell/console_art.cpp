/*
 * Paints the program's artwork with QPainter at any requested size instead of loading images: a
 * round mark with waves, an icon built from it, a stopwatch, a banner and a wizard picture over a
 * sea background, and a person figure. Every shape is placed as a fraction of the requested size,
 * so one drawing serves every size. canvas gives a transparent start for the pictures with round
 * outlines, while the banner and wizard picture are fully covered by paintSea and need no
 * clearing.
 */
#include "console/shell/console_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tw {
namespace {

// A new QPixmap's contents are undefined, so the transparent fill keeps the corners outside round
// shapes empty.
QPixmap canvas(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    return picture;
}

// Two swells across the width of Area, the lower one fuller.
QPainterPath waves(const QRectF& area) {
    QPainterPath path;
    const double w = area.width();
    const double h = area.height();
    // The outline starts at 55% of the height on the left, swings through two cubic curves to 45%
    // on the right, then closes along the bottom so the shape can be filled.
    path.moveTo(area.left(), area.top() + h * 0.55);
    path.cubicTo(area.left() + w * 0.25, area.top() + h * 0.25, area.left() + w * 0.45, area.top() + h * 0.85,
                 area.left() + w * 0.7, area.top() + h * 0.5);
    path.cubicTo(area.left() + w * 0.82, area.top() + h * 0.32, area.left() + w * 0.92, area.top() + h * 0.4,
                 area.right(), area.top() + h * 0.45);
    path.lineTo(area.right(), area.bottom());
    path.lineTo(area.left(), area.bottom());
    path.closeSubpath();
    return path;
}

// A pale sky over two rows of waves: the nearer from Surface (a fraction of the
// height) down, the deeper from Depth down, drawn Spread (a fraction of the width)
// further to the left.
void paintSea(QPainter& painter, QSize size, double surface, double depth, double spread) {
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0xe9, 0xf4, 0xf6));
    sky.setColorAt(1, QColor(0xc4, 0xe2, 0xe8));
    painter.fillRect(QRect(QPoint(0, 0), size), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8f, 0xcf, 0xdc));
    // The nearer row runs from Surface to the bottom; with a 96-pixel height and surface 0.55 it
    // starts at 52.8 pixels.
    painter.drawPath(waves(QRectF(0, size.height() * surface, size.width(), size.height() * (1 - surface))));
    painter.setBrush(QColor(0x3f, 0x9d, 0xb3));
    // Shifting the area left by Spread times the width and widening it by the same amount moves
    // the curve left while still reaching the right edge; drawn second, it covers the nearer row.
    painter.drawPath(waves(QRectF(-size.width() * spread, size.height() * depth, size.width() * (1 + spread),
                                  size.height() * (1 - depth))));
}

}  // namespace

QPixmap TidewellMark(int size) {
    QPixmap picture = canvas({size, size});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(size * 0.06, size * 0.06, size * 0.88, size * 0.88);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(ring);
    QPainterPath inside;
    inside.addEllipse(ring);
    // The clip keeps the waves inside the circle; it is turned off before the outline so the
    // stroke is not cut in half.
    painter.setClipPath(inside);
    QLinearGradient sea(0, size * 0.4, 0, size);
    sea.setColorAt(0, QColor(0x3f, 0x9d, 0xb3));
    sea.setColorAt(1, kTidewellTeal);
    painter.setBrush(sea);
    painter.drawPath(waves(QRectF(0, size * 0.35, size, size * 0.65)));
    painter.setBrush(QColor(0x8f, 0xcf, 0xdc));
    painter.drawPath(waves(QRectF(-size * 0.2, size * 0.55, size * 1.2, size * 0.45)));
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    // Worked: at 16 pixels 16 × 0.07 = 1.12, below the floor, so the ring is drawn 1.5 pixels
    // wide.
    painter.setPen(QPen(kTidewellTeal, std::max(1.5, size * 0.07)));
    painter.drawEllipse(ring);
    return picture;
}

QIcon TidewellIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addPixmap(TidewellMark(size));
    return icon;
}

QPixmap Stopwatch(int size) {
    QPixmap picture = canvas({size, size});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = std::max(1.5, size * 0.05);
    const QRectF face(size * 0.14, size * 0.2, size * 0.72, size * 0.72);
    // The crown and its button.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5a, 0x6a, 0x72));
    painter.drawRoundedRect(QRectF(size * 0.43, size * 0.04, size * 0.14, size * 0.1), 2, 2);
    painter.drawRect(QRectF(size * 0.47, size * 0.12, size * 0.06, size * 0.1));
    // The face.
    QLinearGradient shade(face.topLeft(), face.bottomRight());
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(1, QColor(0xdd, 0xe8, 0xec));
    painter.setBrush(shade);
    painter.setPen(QPen(kTidewellTeal, line));
    painter.drawEllipse(face);
    // The quarter ticks and the hand.
    const QPointF centre = face.center();
    const double radius = face.width() / 2;
    painter.setPen(QPen(QColor(0x5a, 0x6a, 0x72), line * 0.8, Qt::SolidLine, Qt::RoundCap));
    for (int tick = 0; tick < 12; ++tick) {
        // Ticks are π/6, 30 degrees, apart; x from sin and y from minus cos put tick 0 at twelve
        // o'clock and go clockwise, since y grows downward.
        const double angle = tick * M_PI / 6;
        // Every third tick, the quarters, starts at 72% of the radius instead of 82%, so it is
        // drawn longer.
        const double inner = tick % 3 == 0 ? 0.72 : 0.82;
        painter.drawLine(centre + QPointF(std::sin(angle), -std::cos(angle)) * radius * inner,
                         centre + QPointF(std::sin(angle), -std::cos(angle)) * radius * 0.9);
    }
    // The elapsed part of a cycle, a third of the way round.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3f, 0x9d, 0xb3, 110));
    // Qt pie angles are in sixteenths of a degree: the slice starts at 90 degrees, twelve o'clock,
    // and runs 120 degrees clockwise, ending where the hand at 2π/3 points.
    painter.drawPie(face.adjusted(radius * 0.25, radius * 0.25, -radius * 0.25, -radius * 0.25), 90 * 16,
                    -120 * 16);
    painter.setPen(QPen(QColor(0xb0, 0x20, 0x20), line, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre,
                     centre + QPointF(std::sin(2 * M_PI / 3), -std::cos(2 * M_PI / 3)) * radius * 0.7);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTidewellTeal);
    // A dot whose radius is the line width covers the root of the hand.
    painter.drawEllipse(centre, line, line);
    return picture;
}

QPixmap AboutBanner(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSea(painter, size, 0.55, 0.7, 0.3);
    // Worked for a 96-pixel banner: the mark is 67 pixels, drawn 16 from the left and 14 from the
    // top; the title font is 38 pixels and its text starts at 16 + 67 + 19 = 102.
    const int mark = size.height() * 7 / 10;
    painter.drawPixmap(size.height() / 6, (size.height() - mark) / 2, TidewellMark(mark));
    QFont title = painter.font();
    title.setPixelSize(size.height() * 2 / 5);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(kTidewellTeal);
    painter.drawText(
        QRect(size.height() / 6 + mark + size.height() / 5, 0, size.width(), size.height() * 3 / 4),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tidewell"));
    return picture;
}

QPixmap WizardPicture(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSea(painter, size, 0.72, 0.82, 0.4);
    // The mark is three fifths of the width, centred across and an eighth of the height from the
    // top.
    const int mark = size.width() * 3 / 5;
    painter.drawPixmap((size.width() - mark) / 2, size.height() / 8, TidewellMark(mark));
    return picture;
}

QPixmap PersonIcon(int size) {
    QPixmap picture = canvas({size, size});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QLinearGradient shade(0, 0, 0, size);
    shade.setColorAt(0, QColor(0x3f, 0x9d, 0xb3));
    shade.setColorAt(1, kTidewellTeal);
    painter.setBrush(shade);
    painter.drawEllipse(QRectF(size * 0.32, size * 0.08, size * 0.36, size * 0.36));
    // Chord angles 0 to 180 degrees fill the upper half of this ellipse, flat side at 0.92 of the
    // size, as shoulders under the head circle.
    painter.drawChord(QRectF(size * 0.12, size * 0.5, size * 0.76, size * 0.84), 0, 180 * 16);
    return picture;
}

}  // namespace tw
