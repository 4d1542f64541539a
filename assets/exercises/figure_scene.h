#pragma once

// A small scene of rounded solids, drawn by orthographic projection with the
// painter's order: every solid is the convex hull of a few spheres (a capsule is two,
// a rounded slab four or eight), which projects to the hull of their circles. That
// is enough for a figure whose limbs taper and bend, its hands and fingers, a chair
// and a desk, all seen from any side.
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <cmath>
#include <string>
#include <vector>

class QPainter;

namespace figure {

struct Vec3 {
    double x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec3 unit() const {
        const double l = length();
        return l > 0 ? *this * (1.0 / l) : Vec3{0, 0, 0};
    }
};

// A rotation: the images of the x, y and z axes.
struct Mat3 {
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Vec3 operator*(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    Mat3 operator*(const Mat3& o) const { return {*this * o.x, *this * o.y, *this * o.z}; }
};

constexpr double kDegrees = 3.14159265358979323846 / 180.0;
Mat3 rotateX(double degrees);  // nods: +y towards +z
Mat3 rotateY(double degrees);  // turns: +z towards +x
Mat3 rotateZ(double degrees);  // tilts: +x towards +y
// A turn of Degrees about Axis (right-handed).
Mat3 rotateAbout(const Vec3& axis, double degrees);

struct Sphere {
    Vec3 centre;
    double radius;
};

// How a solid is painted: its base colour, and whether the drawing shows it as a
// solid with light and shade or as an outline only.
struct Material {
    QColor base;
    double outlineWidth = 1.0;    // relative: 1 is a limb's outline
    bool inkedInLineArt = false;  // hair and shoes: filled dark in the line drawing too
};

// One solid in the scene: the hull of its spheres.
struct Piece {
    std::vector<Sphere> spheres;
    // A covering made of many small spheres on a surface (hair on the skull): drawn
    // as the union of those that face the viewer, each with its outward direction.
    std::vector<Vec3> normals;
};

// What is drawn as one shape: the union of its pieces, in one material.
struct Part {
    std::vector<Piece> pieces;
    Material material;
};

// Parts drawn together in their own order (a limb: the skin, then the sleeve over
// it); groups are drawn far to near. With SortParts, the group's parts are sorted
// far to near as well (the fingers of a hand).
struct Group {
    std::string name;  // for a scene that places a group out of the usual order
    std::vector<Part> parts;
    double depthBias = 0;  // added to the group's depth: ties are broken towards the viewer
    bool sortParts = false;
    // A mark on a surface (an eye, the mouth) shows only while the surface faces
    // the viewer: the surface's outward direction, when set.
    bool onSurface = false;
    Vec3 facing;
    double facingAtLeast = 0.2;
};

struct Camera {
    double yaw = 0;    // degrees the scene turns: 90 shows the figure's right side
    double pitch = 0;  // degrees the camera looks down
    double scale = 2;  // pixels per centimetre
    Vec3 target;       // the point shown at Centre
    QPointF centre;

    Vec3 view(const Vec3& p) const;       // x right, y up, z towards the viewer
    Vec3 direction(const Vec3& d) const;  // a direction as the viewer sees it
    QPointF screen(const Vec3& p) const;
};

enum class Style { Shaded, LineArt };

// Draws the groups seen by Camera.
void drawScene(QPainter& painter, const Camera& camera, std::vector<Group> groups, Style style);

// The outline of a solid as Camera shows it (for shadows and marks).
QPainterPath pieceOutline(const Camera& camera, const Piece& piece);

Piece capsule(const Vec3& a, double ra, const Vec3& b, double rb);

}  // namespace figure
