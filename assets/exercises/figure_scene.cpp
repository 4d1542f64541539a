/*
 * Projects rounded solids orthographically and paints them far to near with a QPainter. Camera
 * turns a point about Target by yaw, then pitch, and screen scales it to pixels with y flipped.
 * Each Part becomes one path, the union of its pieces' outlines: a plain piece is the hull of its
 * spheres' circles, a covering the union of its front-facing circles. drawScene orders groups, and
 * optionally their parts, by mean view depth, then fills each path with shading or line-art ink.
 */
#include "figure_scene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace figure {

// Columns are the turned axes: at 90 degrees, +y maps to +z and +z to -y.
Mat3 rotateX(double degrees) {
    const double c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}

Mat3 rotateY(double degrees) {
    const double c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}

Mat3 rotateZ(double degrees) {
    const double c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

// Rodrigues' rotation applied to each unit axis gives the columns; Axis is normalised first, so
// its length does not matter.
Mat3 rotateAbout(const Vec3& axis, double degrees) {
    const Vec3 k = axis.unit();
    const double c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    const auto turn = [&](const Vec3& v) { return v * c + k.cross(v) * s + k * (k.dot(v) * (1 - c)); };
    return {turn({1, 0, 0}), turn({0, 1, 0}), turn({0, 0, 1})};
}

Vec3 Camera::view(const Vec3& p) const {
    // Yaw applies first, then pitch; at yaw 90, rotateY(-90) carries a point on +x to +z, towards
    // the viewer.
    const Mat3 turn = rotateX(pitch) * rotateY(-yaw);
    return turn * (p - target);
}

Vec3 Camera::direction(const Vec3& d) const {
    return rotateX(pitch) * rotateY(-yaw) * d;
}

QPointF Camera::screen(const Vec3& p) const {
    const Vec3 v = view(p);
    // View z is dropped, and y is negated since screen y grows downwards: at scale 2, a point 10
    // cm above Target is 20 px above Centre.
    return {centre.x() + v.x * scale, centre.y() - v.y * scale};
}

Piece capsule(const Vec3& a, double ra, const Vec3& b, double rb) {
    return {{{a, ra}, {b, rb}}};
}

namespace {

// The convex hull of points (monotone chain), counter-clockwise.
QPolygonF hull(std::vector<QPointF> points) {
    std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    if (points.size() < 3) return QPolygonF(QList<QPointF>(points.begin(), points.end()));
    const auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> result(points.size() * 2);
    size_t k = 0;
    for (const QPointF& p : points) {
        // Pops while the turn is not strictly counter-clockwise, so collinear points are dropped
        // too.
        while (k >= 2 && cross(result[k - 2], result[k - 1], p) <= 0)
            --k;
        result[k++] = p;
    }
    // The upper pass walks back from the second-to-last point; Lower keeps it from popping the
    // lower hull.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(result[k - 2], result[k - 1], points[i]) <= 0)
            --k;
        result[k++] = points[i];
    }
    // The upper pass ends on the first point again; this drops that repeat.
    result.resize(k - 1);
    return QPolygonF(QList<QPointF>(result.begin(), result.end()));
}

struct Drawn {
    bool limb = false;  // capsules: shaded as cylinders along their axis
    QPainterPath path;
    QPointF from, to;  // the part's axis on the screen, for its shading
    double radius = 0;
    double depth = 0;
    Material material;
};

// Needs a piece, with the first and last pieces each holding a sphere; drawScene passes only parts
// with pieces. Depth is the mean view z of all sphere centres, radius the largest sphere in
// pixels, and From and To give shading its axis.
Drawn project(const Camera& camera, const Part& part) {
    Drawn drawn;
    drawn.material = part.material;
    double depth = 0;
    int count = 0;
    for (const Piece& piece : part.pieces) {
        drawn.path = drawn.path.united(pieceOutline(camera, piece));
        for (const Sphere& sphere : piece.spheres) {
            depth += camera.view(sphere.centre).z;
            ++count;
            drawn.radius = std::max(drawn.radius, sphere.radius * camera.scale);
        }
    }
    drawn.depth = count > 0 ? depth / count : 0;
    drawn.limb = std::all_of(part.pieces.begin(), part.pieces.end(), [](const Piece& piece) {
        return piece.spheres.size() == 2 && piece.normals.empty();
    });
    drawn.from = camera.screen(part.pieces.front().spheres.front().centre);
    drawn.to = camera.screen(part.pieces.back().spheres.back().centre);
    return drawn;
}

// Light comes from the upper left: the lit side of a part is lighter, the far side
// darker, across its axis as on a cylinder.
QBrush shading(const Drawn& drawn) {
    const QColor base = drawn.material.base;
    QPointF axis = drawn.to - drawn.from;
    const double length = std::hypot(axis.x(), axis.y());
    const QRectF bounds = drawn.path.boundingRect();
    if (!drawn.limb && std::max(bounds.width(), bounds.height()) > 110) {
        // A large flat thing (a desk, a seat): lit evenly from above.
        QLinearGradient flat(bounds.topLeft(), bounds.bottomLeft());
        flat.setColorAt(0, base.lighter(112));
        flat.setColorAt(1, base.darker(112));
        return flat;
    }
    // A limb whose screen axis is under 0.6 of its radius is seen nearly end on and shades as a
    // ball, highlighted up and left of its box centre.
    if (!drawn.limb || length < drawn.radius * 0.6) {
        QRadialGradient round(bounds.center() - QPointF(bounds.width() * 0.22, bounds.height() * 0.25),
                              std::max(bounds.width(), bounds.height()) * 0.75);
        round.setColorAt(0, base.lighter(128));
        round.setColorAt(0.55, base);
        round.setColorAt(1, base.darker(135));
        return round;
    }
    // Unit normal to the axis on screen, turned so x + y <= 0, up or left: an axis from (0,0) to
    // (10,0) gives (0,1), flipped to (0,-1), so the lit edge is above.
    QPointF across(-axis.y() / length, axis.x() / length);
    if (across.x() + across.y() > 0) across = -across;  // towards the light
    const QPointF middle = (drawn.from + drawn.to) / 2;
    const double reach = std::max(drawn.radius, 2.0);
    QLinearGradient cylinder(middle + across * reach, middle - across * reach);
    cylinder.setColorAt(0, base.lighter(132));
    cylinder.setColorAt(0.35, base.lighter(108));
    cylinder.setColorAt(0.75, base);
    cylinder.setColorAt(1, base.darker(138));
    return cylinder;
}

}  // namespace

QPainterPath pieceOutline(const Camera& camera, const Piece& piece) {
    if (!piece.normals.empty()) {
        QPainterPath covering;
        covering.setFillRule(Qt::WindingFill);
        for (size_t i = 0; i < piece.spheres.size(); ++i) {
            // A circle stays until its normal points slightly away, view z under -0.12, so the
            // covering reaches the silhouette.
            if (camera.direction(piece.normals[i]).z < -0.12) continue;
            const double r = piece.spheres[i].radius * camera.scale;
            covering.addEllipse(camera.screen(piece.spheres[i].centre), r, r);
        }
        return covering.simplified();
    }
    std::vector<QPointF> points;
    for (const Sphere& sphere : piece.spheres) {
        const QPointF c = camera.screen(sphere.centre);
        const double r = sphere.radius * camera.scale;
        // About 2.5 points per pixel of radius, held to 16..72: r 10 px gives 25, r 40 px gives
        // 72.
        const int samples = std::clamp(static_cast<int>(r * 2.5), 16, 72);
        for (int i = 0; i < samples; ++i) {
            const double a = 2 * 3.14159265358979323846 * i / samples;
            points.emplace_back(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        }
    }
    QPainterPath path;
    path.addPolygon(hull(std::move(points)));
    path.closeSubpath();
    return path;
}

void drawScene(QPainter& painter, const Camera& camera, std::vector<Group> groups, Style style) {
    struct Projected {
        std::vector<Drawn> parts;
        double depth;
    };
    std::vector<Projected> projected;
    for (const Group& group : groups) {
        if (group.onSurface && camera.direction(group.facing).z < group.facingAtLeast) continue;
        Projected p{{}, 0};
        for (const Part& part : group.parts)
            if (!part.pieces.empty()) p.parts.push_back(project(camera, part));
        // Groups with nothing to draw are left out, so the depth mean never divides by zero.
        if (p.parts.empty()) continue;
        double depth = 0;
        for (const Drawn& d : p.parts)
            depth += d.depth;
        p.depth = depth / p.parts.size() + group.depthBias;
        if (group.sortParts)
            std::stable_sort(p.parts.begin(), p.parts.end(),
                             [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });
        projected.push_back(std::move(p));
    }
    // Ascending depth paints far groups first, since larger view z is nearer; the stable sort
    // keeps the given order on ties.
    std::stable_sort(projected.begin(), projected.end(),
                     [](const Projected& a, const Projected& b) { return a.depth < b.depth; });
    // Scale 2 gives 1.1 px, scale 4 gives 2.2, scale 6 is held to 2.6.
    const double lineWidth = std::clamp(camera.scale * 0.55, 1.1, 2.6);
    for (const Projected& group : projected) {
        for (const Drawn& drawn : group.parts) {
            if (style == Style::Shaded) {
                painter.setPen(QPen(drawn.material.base.darker(190),
                                    lineWidth * 0.7 * drawn.material.outlineWidth, Qt::SolidLine,
                                    Qt::RoundCap, Qt::RoundJoin));
                painter.setBrush(shading(drawn));
            } else {
                painter.setPen(QPen(QColor(30, 30, 34), lineWidth * drawn.material.outlineWidth,
                                    Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                // Line art still fills every path, white or dark, so nearer shapes hide the lines
                // behind them.
                painter.setBrush(drawn.material.inkedInLineArt ? QColor(52, 52, 58) : QColor(255, 255, 255));
            }
            painter.drawPath(drawn.path);
        }
    }
}

}  // namespace figure
