/*
 * Draws a ring of eight dots whose shading turns one step on each timer tick, and paints a fixed
 * picture of a report sheet with a pulse line. The timer runs only between SetActive(true) and
 * SetActive(false). Each tick advances step_ and asks for a repaint.
 */
#include "reporter/forms/busy_indicator.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <numbers>

namespace tw {
namespace {

constexpr int kDots = 8;

}  // namespace

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName("imgRunning");
    // At 100 ms a step, the ring goes once round in 0.8 s.
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &BusyIndicator::Tick);
}

void BusyIndicator::SetActive(bool active) {
    if (active)
        timer_.start();
    else
        timer_.stop();
}

void BusyIndicator::Tick() {
    // step_ runs from 0 to 7 and wraps, and it names the leading dot.
    step_ = (step_ + 1) % kDots;
    update();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // For the 20 x 20 hint, radius is 10 - 2.5 = 7.5 and the dot radius is 20 / 9, about 2.2, so
    // the outer edge stays inside the widget.
    const double radius = side / 2 - side / 8;
    const double dot = side / 9;
    const QPointF centre(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::Highlight);
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 sits at the top, and higher dots follow clockwise because screen y grows downward.
        const double angle = 2 * std::numbers::pi * i / kDots - std::numbers::pi / 2;
        // The leading dot is darkest; the ones behind it fade.
        const int behind = (step_ - i + kDots) % kDots;
        // E.g. a dot 7 steps behind the leader gets alpha 1 - 0.75 * 7 / 8, about 0.34.
        colour.setAlphaF(1.0 - 0.75 * behind / kDots);
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), dot, dot);
    }
}

QPixmap ReportPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture is drawn on a 48 x 48 grid scaled to Size, so a size of 24 halves every
    // coordinate and every pen width.
    const double unit = size / 48.0;
    painter.scale(unit, unit);
    painter.setPen(QPen(QColor(40, 70, 120), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(9, 4, 30, 40), 3, 3);
    painter.setPen(QPen(QColor(150, 165, 190), 1.5));
    for (int y = 12; y <= 20; y += 4)
        painter.drawLine(QPointF(14, y), QPointF(34, y));
    QPainterPath pulse;
    pulse.moveTo(13, 32);
    pulse.lineTo(19, 32);
    pulse.lineTo(22, 25);
    pulse.lineTo(26, 38);
    pulse.lineTo(29, 30);
    pulse.lineTo(35, 30);
    painter.setPen(QPen(QColor(30, 150, 90), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pulse);
    return picture;
}

}  // namespace tw
