/*
 * A progress bar that draws a sunken track and fills it with up to kSteps gradient blocks in
 * proportion to position over maximum. Each setter clamps or stores its value and schedules a
 * repaint.
 */
#include "popups/pausebell/level_progress_bar.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace tw {

LevelProgressBar::LevelProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName("apb1");
}

void LevelProgressBar::setMaximum(int maximum) {
    // Keeping the maximum at 1 or more means paintEvent never divides by zero. Setting the
    // position again holds the old value to the new range: position 90 under a new maximum of 60
    // becomes 60.
    maximum_ = std::max(1, maximum);
    setPosition(position_);
}

void LevelProgressBar::setPosition(qint64 position) {
    // Clamped as 64 bits before narrowing, so a large value from the agent cannot wrap.
    position_ = static_cast<int>(std::clamp<qint64>(position, 0, maximum_));
    update();
}

void LevelProgressBar::setLevelColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void LevelProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Shrunk by one pixel so that lines on the right and bottom edges fall inside the widget.
    const QRect track = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(track, QColor(250, 250, 250));
    // Grey at the top and left with white at the bottom and right gives the sunken look.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(track.topLeft(), track.topRight());
    painter.drawLine(track.topLeft(), track.bottomLeft());
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(track.bottomLeft(), track.bottomRight());
    painter.drawLine(track.topRight(), track.bottomRight());

    const QRect inside = track.adjusted(2, 2, -1, -1);
    // The product is taken in 64 bits. With a width of 200, position 150 and maximum 300, filled
    // is 100.
    const int filled = static_cast<int>(qint64{inside.width()} * position_ / maximum_);
    if (filled <= 0) return;
    QLinearGradient shade(0, inside.top(), 0, inside.bottom());
    shade.setColorAt(0, colour_.lighter(160));
    shade.setColorAt(0.5, colour_);
    shade.setColorAt(1, colour_.darker(130));
    // Blocks of one step each, a pixel apart; the last one is cut at the position.
    const double step = static_cast<double>(inside.width()) / kSteps;
    for (int i = 0; i < kSteps; ++i) {
        const int left = inside.left() + static_cast<int>(i * step);
        // With a width of 200 the step is 10, so each block is 9 pixels wide with a 1-pixel gap.
        // At filled = 100, block 9 ends at pixel 98, and block 10 starts at 100, past 99, so the
        // loop stops.
        const int right =
            std::min(inside.left() + static_cast<int>((i + 1) * step) - 2, inside.left() + filled - 1);
        if (right < left) break;
        painter.fillRect(QRect(QPoint(left, inside.top()), QPoint(right, inside.bottom())), shade);
    }
}

}  // namespace tw
