#include "lib/suite_icon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace tw {
namespace {

// Shapes in a unit square (x to the right, y down), tested point by point.
using Inside = std::function<bool(double x, double y)>;

struct Colour {
    double red, green, blue;  // 0..1
};

constexpr Colour kCaseRunning{0.11, 0.58, 0.51};
constexpr Colour kCaseSuspended{0.52, 0.54, 0.56};
constexpr Colour kCrown{0.16, 0.20, 0.24};
constexpr Colour kFace{1.0, 1.0, 1.0};
constexpr Colour kElapsed{0.62, 0.86, 0.80};
constexpr Colour kHand{0.16, 0.20, 0.24};

// The watch's middle, sitting low enough for the crown above it.
constexpr double kCentreX = 0.5;
constexpr double kCentreY = 0.555;
constexpr double kCaseRadius = 0.43;
constexpr double kFaceRadius = 0.31;
// The hand stands at a third of the round: the part of the cycle already run.
constexpr double kHandTurn = 1.0 / 3.0;

Inside disc(double cx, double cy, double r) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Inside box(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

// The points within Radius of the segment from (ax, ay) to (bx, by): a stroke with round ends.
Inside stroke(double ax, double ay, double bx, double by, double radius) {
    return [=](double x, double y) {
        const double dx = bx - ax;
        const double dy = by - ay;
        const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        const double px = ax + t * dx - x;
        const double py = ay + t * dy - y;
        return px * px + py * py <= radius * radius;
    };
}

// The face's part from twelve o'clock clockwise to Turn of the round.
Inside sector(double turn, double radius) {
    return [=](double x, double y) {
        const double dx = x - kCentreX;
        const double dy = y - kCentreY;
        if (dx * dx + dy * dy > radius * radius) return false;
        double angle = std::atan2(dx, -dy) / (2 * std::numbers::pi);  // 0 at twelve, clockwise
        if (angle < 0) angle += 1.0;
        return angle <= turn;
    };
}

class Canvas {
  public:
    explicit Canvas(int size) : size_(size), red_(area()), green_(area()), blue_(area()), alpha_(area()) {}

    // Paints Colour over what is there where the shape lies, with each pixel's
    // share of the shape found from 8 x 8 samples.
    void fill(const Inside& inside, Colour colour) {
        constexpr int kSamples = 8;
        for (int row = 0; row < size_; ++row) {
            for (int column = 0; column < size_; ++column) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const double x = (column + (sx + 0.5) / kSamples) / size_;
                        const double y = (row + (sy + 0.5) / kSamples) / size_;
                        hits += inside(x, y) ? 1 : 0;
                    }
                }
                if (hits == 0) continue;
                const double cover = static_cast<double>(hits) / (kSamples * kSamples);
                const std::size_t at = static_cast<std::size_t>(row * size_ + column);
                red_[at] = colour.red * cover + red_[at] * (1 - cover);
                green_[at] = colour.green * cover + green_[at] * (1 - cover);
                blue_[at] = colour.blue * cover + blue_[at] * (1 - cover);
                alpha_[at] = cover + alpha_[at] * (1 - cover);
            }
        }
    }

    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out(area());
        const auto byte = [](double value) {
            return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
        };
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = byte(alpha_[i]) << 24 | byte(red_[i]) << 16 | byte(green_[i]) << 8 | byte(blue_[i]);
        return out;
    }

  private:
    std::size_t area() const { return static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_); }

    int size_;
    // Premultiplied channels, 0..1.
    std::vector<double> red_, green_, blue_, alpha_;
};

}  // namespace

std::vector<std::uint32_t> DrawSuiteIcon(int size, SuiteIconState state) {
    Canvas canvas(std::max(size, 1));
    const bool running = state == SuiteIconState::Running;
    // The crown and its stem, then the case over the stem's foot.
    canvas.fill(box(0.40, 0.015, 0.60, 0.115), kCrown);
    canvas.fill(box(0.455, 0.08, 0.545, 0.20), kCrown);
    canvas.fill(disc(kCentreX, kCentreY, kCaseRadius), running ? kCaseRunning : kCaseSuspended);
    canvas.fill(disc(kCentreX, kCentreY, kFaceRadius), kFace);
    if (running) {
        canvas.fill(sector(kHandTurn, kFaceRadius), kElapsed);
        const double angle = kHandTurn * 2 * std::numbers::pi;
        const double length = kFaceRadius * 0.86;
        canvas.fill(stroke(kCentreX, kCentreY, kCentreX + length * std::sin(angle),
                           kCentreY - length * std::cos(angle), 0.045),
                    kHand);
        canvas.fill(disc(kCentreX, kCentreY, 0.07), kHand);
    } else {
        canvas.fill(box(kCentreX - 0.13, kCentreY - 0.14, kCentreX - 0.04, kCentreY + 0.14), kHand);
        canvas.fill(box(kCentreX + 0.04, kCentreY - 0.14, kCentreX + 0.13, kCentreY + 0.14), kHand);
    }
    return canvas.pixels();
}

}  // namespace tw
