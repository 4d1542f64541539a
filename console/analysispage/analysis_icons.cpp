/*
 * The analysis toolbar's icons are painted in code rather than loaded. Each glyph is drawn with
 * QPainter on a 20-unit grid, and that grid is scaled onto a transparent square pixmap of the size
 * asked for. AnalysisIcon puts 20- and 40-pixel pixmaps into one QIcon, so Qt can choose the one
 * that suits the button's size and screen. All glyphs share a small set of colours.
 */
#include "console/analysispage/analysis_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tw {
namespace {

// The monitor page's colours for the two kinds of break, and the suite's ink.
const QColor kMicropauseRed(0xc8, 0x1e, 0x1e);
const QColor kExerciseGreen(0x1e, 0x9a, 0x32);
const QColor kInk(0x2f, 0x4f, 0x6b);

// Glyphs are drawn on a 20 by 20 grid and scaled to the pixmap.
void drawGlyph(QPainter& p, AnalysisGlyph glyph) {
    // Antialiasing matters here because the shapes sit on fractional coordinates once they are
    // scaled.
    p.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
        case AnalysisGlyph::BarGraph:
            p.setPen(Qt::NoPen);
            p.setBrush(kMicropauseRed);
            p.drawRect(QRectF(3, 9, 4, 8));
            p.setBrush(kExerciseGreen);
            p.drawRect(QRectF(8, 4, 4, 13));
            p.setBrush(QColor(0x3f, 0x9d, 0xb3));
            p.drawRect(QRectF(13, 11, 4, 6));
            p.setPen(QPen(kInk, 1.2));
            // Half-unit coordinates centre the thin pen on a grid cell, so the line stays crisp at
            // 20 pixels.
            p.drawLine(QPointF(1.5, 17.5), QPointF(18.5, 17.5));
            break;
        case AnalysisGlyph::LineGraph: {
            p.setPen(QPen(kInk, 1.2));
            p.drawLine(QPointF(2.5, 2), QPointF(2.5, 17.5));
            p.drawLine(QPointF(2.5, 17.5), QPointF(18.5, 17.5));
            QPainterPath red;
            red.moveTo(4, 14);
            red.lineTo(8, 8);
            red.lineTo(12, 11);
            red.lineTo(17, 4);
            p.setPen(QPen(kMicropauseRed, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(red);
            QPainterPath green;
            green.moveTo(4, 16);
            green.lineTo(9, 13);
            green.lineTo(13, 15);
            green.lineTo(17, 10);
            p.setPen(QPen(kExerciseGreen, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(green);
            break;
        }
        case AnalysisGlyph::Micropauses:
            // A pause sign in a ring: the short rest.
            p.setPen(QPen(kMicropauseRed, 1.8));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(2, 2, 16, 16));
            p.setPen(Qt::NoPen);
            p.setBrush(kMicropauseRed);
            p.drawRect(QRectF(7, 6, 2.2, 8));
            p.drawRect(QRectF(10.8, 6, 2.2, 8));
            break;
        case AnalysisGlyph::Exercises: {
            // A figure stretching, arms raised.
            p.setPen(Qt::NoPen);
            p.setBrush(kExerciseGreen);
            p.drawEllipse(QRectF(8, 1.5, 4, 4));
            QPen limb(kExerciseGreen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(limb);
            p.drawLine(QPointF(10, 6.5), QPointF(10, 12));
            p.drawLine(QPointF(10, 8), QPointF(5, 3.5));
            p.drawLine(QPointF(10, 8), QPointF(15, 3.5));
            p.drawLine(QPointF(10, 12), QPointF(6.5, 18));
            p.drawLine(QPointF(10, 12), QPointF(13.5, 18));
            break;
        }
        case AnalysisGlyph::Print:
            p.setPen(QPen(kInk, 1.2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 2.5, 9, 6));  // the sheet going in
            p.setBrush(QColor(0xb4, 0xc0, 0xc6));
            p.drawRoundedRect(QRectF(2.5, 7.5, 15, 7), 1.5, 1.5);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 11.5, 9, 6));  // the printed sheet
            p.drawLine(QPointF(7, 14), QPointF(13, 14));
            p.drawLine(QPointF(7, 16), QPointF(11, 16));
            break;
        case AnalysisGlyph::Refresh: {
            p.setPen(QPen(QColor(0x3f, 0x9d, 0xb3), 2.2, Qt::SolidLine, Qt::FlatCap));
            p.setBrush(Qt::NoBrush);
            // drawArc takes angles in sixteenths of a degree. This one starts at 100 degrees and
            // sweeps 280 counter-clockwise, leaving an 80-degree gap at the upper right beside the
            // arrow head.
            p.drawArc(QRectF(3.5, 3.5, 13, 13), 100 * 16, 280 * 16);
            QPainterPath head;
            // The head is a closed triangle at the arc's open end near the top. It has no pen, so
            // its edges do not thicken.
            head.moveTo(10, 0.5);
            head.lineTo(14.5, 4);
            head.lineTo(10, 7.5);
            head.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x3f, 0x9d, 0xb3));
            p.drawPath(head);
            break;
        }
    }
}

QPixmap glyphPixmap(AnalysisGlyph glyph, int size) {
    // A new QPixmap's contents are undefined, so it is filled with transparency before any
    // painting.
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The scale maps the 20-unit grid to the pixmap. At 40 pixels, a rectangle 4 units wide
    // becomes 8 pixels.
    painter.scale(size / 20.0, size / 20.0);
    drawGlyph(painter, glyph);
    return picture;
}

}  // namespace

QIcon AnalysisIcon(AnalysisGlyph glyph) {
    QIcon icon;
    // Both sizes are drawn from the same glyph, so the larger one is sharp rather than stretched.
    for (const int size : {20, 40})
        icon.addPixmap(glyphPixmap(glyph, size));
    return icon;
}

}  // namespace tw
