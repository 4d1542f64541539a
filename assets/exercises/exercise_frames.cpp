// Draws the frames of every exercise in both picture sets and writes them as JPEG
// files: exercise-frames <art folder>
// The set of each exercise comes from the coach's exercise table: the shaded set
// ('P', prefixes beginning with v) and the line drawings (the other prefixes), with
// the table's frame counts. A loop's frames go once round its movement; a bounce's
// run from one end of the movement to the other.
// clang-format off
// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "figure_model.h"
#include "popups/stretchpad/core/exercise_table.h"

namespace {

using namespace figure;

// Frame size in pixels. camera() puts every screen centre at (170, 188), the middle of the frame.
// writeJpeg takes its dimensions from the image, not from these constants.
constexpr int kWidth = 340;
constexpr int kHeight = 376;
// Only the shaded set uses these two colours. Line-art frames draw arrows in QColor(70, 70, 78)
// and guides in QColor(40, 40, 46).
const QColor kArrowColour(232, 118, 24);
const QColor kGuideColour(46, 160, 80);

// A mark that shows the movement: a line through space, with arrowheads.
struct Arrow {
    // Points in model space, projected anew for each frame by onScreen. A path with fewer than two
    // points is skipped. With the defaults, a brace list holding only the path gets a single head
    // at its end.
    std::vector<Vec3> path;
    bool headAtStart = false;
    bool headAtEnd = true;
};

// A guide drawn over the picture: a dashed line or an angle's corner.
struct Guide {
    // Drawn as one polyline, solid or dashed. Shaded frames add a white halo underneath.
    std::vector<Vec3> path;
    bool dashed = false;
};

// One frame's content, as returned by a Composer and read by drawFrame: the pose, the camera,
// which furniture to add and the marks to draw over the picture.
struct Scene {
    Pose pose;
    Camera camera;
    // chair also moves the floor shadow back to z = -4, under the chair's column. monitor only
    // matters when desk is set, because drawFrame passes it to deskGroups as both the monitor and
    // the keyboard flag.
    bool chair = false;
    bool desk = false;
    bool monitor = false;
    // Seen from above the desk: the legs lie under its top, the hands on it.
    bool handsOnDesk = false;
    std::vector<Arrow> arrows;
    std::vector<Guide> guides;
    // Each stroke is projected and drawn as a thin grey polyline with no arrowhead.
    std::vector<std::vector<Vec3>> motionLines;  // strokes beside a shaking part
};

// Returns 29 points (28 steps, both ends included) on the ellipse centre + a·cos θ + b·sin θ, with
// θ running from `from` to `to` in degrees. a and b are the radius vectors, so a = {0,0,21} and b
// = {0,-21,0} give a circle of radius 21 in the y-z plane. If from > to, the points run backwards,
// which flips where the arrowhead lands.
std::vector<Vec3> arc(const Vec3& centre, const Vec3& a, const Vec3& b, double from, double to) {
    std::vector<Vec3> points;
    const int steps = 28;
    for (int i = 0; i <= steps; ++i) {
        const double angle = (from + (to - from) * i / steps) * kDegrees;
        points.push_back(centre + a * std::cos(angle) + b * std::sin(angle));
    }
    return points;
}

// Linear blend: t = 0 gives a and t = 1 gives b. t is not clamped.
Vec3 mix(const Vec3& a, const Vec3& b, double t) {
    return a + (b - a) * t;
}

// Smoothstep, 3t² − 2t³. It maps 0, 0.5 and 1 to themselves and 0.25 to 0.15625, with zero slope
// at both ends, so bounce frames bunch up at the ends of a movement.
double smooth(double t) {
    return t * t * (3 - 2 * t);
}

// yaw, pitch, scale and target go straight into the Camera. Only the screen centre is fixed here.
Camera camera(double yaw, double pitch, double scale, Vec3 target) {
    Camera c;
    c.yaw = yaw;
    c.pitch = pitch;
    c.scale = scale;
    c.target = target;
    c.centre = QPointF(kWidth / 2.0, kHeight / 2.0);
    return c;
}

// Seated, hands resting on the thighs.
Pose restingSeated() {
    // Starts from seatedPose and re-places each arm. placeArm can be called again here because it
    // reads only the shoulder, which stays where seatedPose put it.
    Pose pose = seatedPose();
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        placeArm(pose, side, {s * 0.06, -1, 0.22}, {-s * 0.08, -0.42, 1}, {0, -1, 0.25});
        pose.shape[side] = {0.22, 0.1, 0.2};
    }
    return pose;
}

// The head nods down and up again, less far up than down.
Scene headBends(double phase) {
    Scene scene;
    scene.pose = restingSeated();
    // A sine over one full phase. The positive half scales to 34 degrees and the negative half
    // only to 20. For example, phase 0.25 gives rotateX(34) and phase 0.75 gives rotateX(-20).
    const double wave = std::sin(phase * 2 * M_PI);
    scene.pose.head = rotateX(wave >= 0 ? 34 * wave : 20 * wave);
    scene.camera = camera(62, 6, 4.1, {0, 101, -4});
    scene.chair = true;
    // The arrow is centred on the head of the plain seated pose, not the nodding one, so it stays
    // in the same place in every frame while the head moves.
    const Vec3 centre = headCentre(seatedPose());
    // A 78-degree arc of radius 21 in the y-z plane, with heads at both ends because the nod goes
    // both ways.
    scene.arrows.push_back({arc(centre + Vec3{0, -2, 0}, {0, 0, 21}, {0, -21, 0}, -38, 40), true, true});
    return scene;
}

// The head turns from one shoulder to the other.
Scene headTurns(double t) {
    Scene scene;
    scene.pose = restingSeated();
    // Runs from -62 degrees at t = 0 through 0 at t = 0.5 to +62 at t = 1, eased at both ends.
    scene.pose.head = rotateY(-62 + 124 * smooth(t));
    scene.camera = camera(14, 6, 4.1, {0, 101, -4});
    scene.chair = true;
    // A flat arc 17 units above the head in the x-z plane, spanning ±58 degrees to match the turn.
    // It has a head at each end.
    const Vec3 above = headCentre(seatedPose()) + Vec3{0, 17, 0};
    scene.arrows.push_back({arc(above, {0, 0, 15}, {15, 0, 0}, -58, 58), true, true});
    return scene;
}

// The chin draws straight back, the eyes level.
Scene chinTucks(double t) {
    Scene scene;
    scene.pose = restingSeated();
    // The head slides 5 units along -z and drops 0.4, while its pitch grows linearly from 0 to 7
    // degrees; only the x of the mixed vector is used.
    scene.pose.headOffset = mix(Vec3{0, 0, 2.2}, Vec3{0, -0.4, -2.8}, t);
    scene.pose.head = rotateX(mix({0, 0, 0}, {7, 0, 0}, t).x);
    scene.camera = camera(90, 4, 4.6, {0, 104, -4});
    scene.chair = true;
    const Vec3 chin = headCentre(seatedPose()) + Vec3{0, -9, 15};
    // Two points 8 units apart along -z, with the default single head at the far end.
    scene.arrows.push_back({{chin, chin + Vec3{0, 0, -8}}});
    return scene;
}

// The shoulders roll round: up, back, down and forward.
Scene shoulderCircles(double phase) {
    Scene scene;
    scene.pose = restingSeated();
    const double a = phase * 2 * M_PI;
    // The offset goes round a circle of radius 3.8 in the y-z plane: phase 0 gives z = +3.8 and
    // phase 0.25 gives y = +3.8. Both shoulders move together.
    const Vec3 roll{0, 3.8 * std::sin(a), 3.8 * std::cos(a)};
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        scene.pose.shoulder[side] = scene.pose.shoulder[side] + roll;
        // This must come after the shoulder shift, because placeArm builds the elbow from the
        // shoulder as it is now.
        placeArm(scene.pose, side, {s * 0.06, -1, 0.22}, {-s * 0.08, -0.42, 1}, {0, -1, 0.25});
    }
    scene.camera = camera(48, 8, 3.5, {0, 92, -4});
    scene.chair = true;
    const Vec3 shoulder = seatedPose().shoulder[1] + Vec3{2, 0, 0};
    // A 310-degree arc (-200 to 110) beside the right shoulder. The gap keeps the arrowhead clear
    // of the arc's tail.
    scene.arrows.push_back({arc(shoulder, {0, 0, 9}, {0, 9, 0}, -200, 110)});
    return scene;
}

// Straight arms swing back until the hands meet behind the back.
Scene shoulderSqueeze(double t) {
    Scene scene;
    scene.pose = standingPose();
    const double e = smooth(t);
    std::vector<Vec3> wristPath;
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        // At e = 1 the shoulders draw in and back to {±16.5, 139.5, -4}. The arm direction then
        // blends from hanging towards the point {0, 84, -19}, where both hands meet.
        scene.pose.shoulder[side] = mix(scene.pose.shoulder[side], Vec3{s * 16.5, 139.5, -4}, e);
        const Vec3 down = Vec3{s * 0.12, -1, 0.08}.unit();
        const Vec3 back = (Vec3{0, 84, -19} - scene.pose.shoulder[side]).unit();
        const Vec3 arm = mix(down, back, e).unit();
        // The same vector for the upper arm and the forearm keeps the arm straight.
        placeArm(scene.pose, side, arm, arm, {-s, 0, 0});
        scene.pose.shape[side] = {0.12, 0, 0.1};
    }
    scene.camera = camera(146, 5, 2.45, {0, 112, 0});
    // Reruns the side-1 arm movement at 13 evenly spaced steps, so the arrow shows the whole swing
    // whatever t is. It repeats the loop above, so both must change together.
    for (int i = 0; i <= 12; ++i) {
        Pose p = standingPose();
        const double f = smooth(i / 12.0);
        p.shoulder[1] = mix(p.shoulder[1], Vec3{16.5, 139.5, -4}, f);
        const Vec3 arm =
            mix(Vec3{0.12, -1, 0.08}.unit(), (Vec3{0, 84, -19} - p.shoulder[1]).unit(), f).unit();
        placeArm(p, 1, arm, arm, {-1, 0, 0});
        // The path is shifted by {7, -6, 0} from the wrist so that it runs beside the hand.
        wristPath.push_back(p.hand[1].wrist + Vec3{7, -6, 0});
    }
    scene.arrows.push_back({wristPath});
    return scene;
}

// Forearms forward, each hand circling at the wrist.
Scene wristCircles(double phase) {
    Scene scene;
    scene.pose = seatedPose();
    const double a = phase * 2 * M_PI;
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        const Vec3 fore = Vec3{-s * 0.12, 0.1, 1}.unit();
        placeArm(scene.pose, side, {s * 0.12, -1, 0.18}, fore, {0, -1, 0});
        // The swing direction circles in the x-y plane. The s factor on x makes the two hands
        // circle as mirror images.
        const Vec3 swing = Vec3{std::cos(a) * s, std::sin(a), 0};
        // The hand tilts 38 degrees away from the forearm towards the swing direction, so its tip
        // traces a cone around the forearm.
        scene.pose.hand[side].along =
            (fore * std::cos(38 * kDegrees) + swing * std::sin(38 * kDegrees)).unit();
        scene.pose.hand[side].palm = Vec3{0, -1, 0.2};
        scene.pose.shape[side] = {0.3, 0.15, 0.3};
        // The centre uses the wrist just set by placeArm. It sits 9 units along the forearm, and
        // the arc runs from 20 to 320 degrees around it.
        const Vec3 centre = scene.pose.hand[side].wrist + fore * 9;
        scene.arrows.push_back({arc(centre, {s * 10, 0, 0}, {0, 10, 0}, 20, 320)});
    }
    scene.camera = camera(52, 12, 3.6, {0, 90, 8});
    scene.chair = true;
    return scene;
}

// Hands loose at the sides, shaken so that they blur a little.
Scene armShakes(double phase) {
    Scene scene;
    scene.pose = standingPose();
    // The second half of the phase mirrors the first, so two frames are enough to show the shake.
    const double swing = phase < 0.5 ? -1 : 1;
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        placeArm(scene.pose, side, {s * 0.16, -1, 0.02}, {s * 0.1 + swing * 0.1, -1, 0.08},
                 {-s, 0, swing * 0.3});
        scene.pose.hand[side].along = Vec3{s * 0.05 + swing * 0.35, -1, 0}.unit();
        scene.pose.shape[side] = {0.25, 0.2, 0.2};
        const Vec3 hand = scene.pose.hand[side].wrist + Vec3{0, -8, 0};
        // Two small arcs, 9 units to either side of each hand, bowed outwards because the x radius
        // takes the sign of `away`.
        for (const double away : {-1.0, 1.0}) {
            const Vec3 at = hand + Vec3{away * 9, 0, 0};
            scene.motionLines.push_back(arc(at, {away * 3, 0, 0}, {0, 6, 0}, -60, 60));
        }
    }
    scene.pose.head = rotateX(4);
    scene.camera = camera(16, 4, 2.7, {0, 110, 0});
    return scene;
}

// Hanging arms turn until the palms face forward.
Scene armTurns(double t) {
    Scene scene;
    scene.pose = standingPose();
    // Eased from 0 to 100 degrees. The palm starts as {-s, 0, 0} and reaches {0, 0, 1} at 90
    // degrees, so the last part of the turn goes slightly past that.
    const double turn = 100 * smooth(t);
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        const Vec3 palm{-s * std::cos(turn * kDegrees), 0, std::sin(turn * kDegrees)};
        placeArm(scene.pose, side, {s * 0.2, -1, 0}, {s * 0.24, -1, 0.04}, palm);
        scene.pose.shape[side] = {0.08, 0.25, 0.05};
        const Vec3 centre = scene.pose.hand[side].wrist + Vec3{0, 5, 0};
        scene.arrows.push_back({arc(centre, {-s * 8.5, 0, 0}, {0, 0, 8.5}, -15, 120)});
    }
    scene.camera = camera(14, 16, 2.7, {0, 108, 0});
    return scene;
}

// Hands flat on the desk, the fingers drawn together, then spread wide.
Scene fingerExtension(double phase) {
    Scene scene;
    scene.pose = seatedPose();
    // The first half of the phase uses one hand shape and the second half the other; nothing in
    // between is drawn.
    const bool spread = phase >= 0.5;
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        // Elbow and wrist are set directly rather than through placeArm, at heights 76.5 and 75.8.
        // That is just above the desk top, which deskGroups makes from 70 to 73 with a 1.2
        // rounding.
        scene.pose.elbow[side] = {s * 21, 76.5, 16};
        const Vec3 wrist{s * 15, 75.8, 40};
        scene.pose.hand[side] = {wrist, Vec3{-s * 0.12, 0, 1}.unit(), {0, -1, 0}};
        scene.pose.shape[side] = {spread ? 0.0 : 0.06, spread ? 1.15 : 0.0, spread ? -0.3 : 0.1};
    }
    // A 42-degree pitch. handsOnDesk pushes the legs and desk top back so that the hands draw on
    // top of the desk.
    scene.camera = camera(0, 42, 3.6, {0, 93, 18});
    scene.handsOnDesk = true;
    scene.desk = true;
    return scene;
}

// Hands raised, palms forward, opening wide and closing into loose fists.
Scene fingerCurls(double t) {
    Scene scene;
    scene.pose = seatedPose();
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        // 29 and 25 match the kUpperArm and kForearm lengths that placeArm uses elsewhere.
        scene.pose.elbow[side] = scene.pose.shoulder[side] + Vec3{s * 7, -24, 14}.unit() * 29;
        const Vec3 wrist = scene.pose.elbow[side] + Vec3{-s * 0.1, 1, 0.45}.unit() * 25;
        scene.pose.hand[side] = {wrist, Vec3{s * 0.08, 1, 0.05}.unit(), {0, 0.05, 1}};
        // Each shape value moves linearly with t, with no easing: the hand is open at t = 0 and
        // closed at t = 1.
        scene.pose.shape[side] = {0.02 + 1.0 * t, 0.55 * (1 - t), 0.05 + 0.95 * t};
    }
    scene.camera = camera(18, 4, 3.7, {0, 100, 8});
    scene.chair = true;
    return scene;
}

// Sitting well at the desk; the second frame marks what makes it good.
Scene posture(double phase) {
    Scene scene;
    scene.pose = seatedPose();
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        placeArm(scene.pose, side, {s * 0.05, -1, 0.1}, {-s * 0.06, 0.02, 1}, {0, -1, 0});
        scene.pose.shape[side] = {0.25, 0.05, 0.2};
    }
    scene.camera = camera(90, 2, 1.95, {0, 66, 26});
    scene.chair = true;
    scene.desk = true;
    scene.monitor = true;
    // The first frame shows only the posture; the second adds the guides.
    if (phase >= 0.5) {
        const Pose& p = scene.pose;
        // Three points that draw an L: 7 units along a, then the corner at 7a + 7b, then 7 units
        // along b, offset from the joint given.
        const auto corner = [](const Vec3& at, const Vec3& a, const Vec3& b) {
            return Guide{{at + a * 7, at + a * 7 + b * 7, at + b * 7}, false};
        };
        // Corner marks beside the side-1 elbow, knee and hip. The +x offsets set each mark beside
        // its limb.
        scene.guides.push_back(corner(p.elbow[1] + Vec3{4, 0, 0}, {0, 1, 0}, {0, 0, 1}));
        scene.guides.push_back(corner(p.knee[1] + Vec3{6, 0, 0}, {0, 0, -1}, {0, -1, 0}));
        scene.guides.push_back(corner(p.hip[1] + Vec3{9, 0, 0}, {0, 1, 0}, {0, 0, 1}));
        const Vec3 eye = headCentre(p) + Vec3{4, 0.4, 8.9};
        // A dashed sight line from the eye to a fixed point {4, 117, 77}. That point lies just in
        // front of the screen, which deskGroups places at z 77.4 to 77.8 and y 90 to 119, and near
        // its top edge.
        scene.guides.push_back({{eye, {4, 117, 77}}, true});
        // Dashed from pelvis to neck to show the line of the back. The line under the foot is
        // solid.
        scene.guides.push_back({{p.pelvis + Vec3{6, -2, -9}, p.neck + Vec3{6, 0, -9}}, true});
        scene.guides.push_back({{p.ankle[1] + Vec3{6, -8.5, -8}, p.toe[1] + Vec3{6, -4.5, 6}}, false});
    }
    return scene;
}

using Composer = std::function<Scene(double)>;

// The key is the last character of a frame prefix. Any other character, including the posture
// sets', falls through to posture.
Composer composerFor(char key) {
    switch (key) {
        case 'c':
            return headBends;
        case 'n':
            return headTurns;
        case 'i':
            return chinTucks;
        case 's':
            return shoulderCircles;
        case 'z':
            return shoulderSqueeze;
        case 'w':
            return wristCircles;
        case 'a':
            return armShakes;
        case 't':
            return armTurns;
        case 'f':
            return fingerExtension;
        case 'h':
            return fingerCurls;
        default:
            return posture;
    }
}

void drawBackdrop(QPainter& painter, const Scene& scene, Style style) {
    // floorY is the higher on screen of two floor points 60 units in front of and behind the
    // origin. If it is at or below the bottom edge, no floor is drawn.
    const QPointF floorNear = scene.camera.screen({0, 0, 60});
    const QPointF floorFar = scene.camera.screen({0, 0, -60});
    const double floorY = std::min(floorNear.y(), floorFar.y());
    if (style == Style::LineArt) {
        painter.fillRect(0, 0, kWidth, kHeight, Qt::white);
        if (floorY < kHeight) {
            painter.setPen(QPen(QColor(150, 150, 150), 1.2));
            painter.drawLine(QPointF(12, floorY), QPointF(kWidth - 12, floorY));
        }
        return;
    }
    QLinearGradient wall(0, 0, 0, kHeight);
    wall.setColorAt(0, QColor(238, 243, 249));
    wall.setColorAt(1, QColor(208, 219, 233));
    painter.fillRect(0, 0, kWidth, kHeight, wall);
    if (floorY < kHeight) {
        QLinearGradient floor(0, floorY, 0, kHeight);
        floor.setColorAt(0, QColor(206, 198, 186));
        floor.setColorAt(1, QColor(178, 168, 156));
        painter.fillRect(QRectF(0, floorY, kWidth, kHeight - floorY), floor);
        // A soft shadow under the person.
        const QPointF under = scene.camera.screen({0, 0, scene.chair ? -4.0 : 2.0});
        // The radius grows with the camera scale; for example, scale 2.7 gives 91.8 pixels.
        const double radius = 34 * scene.camera.scale;
        QRadialGradient shadow(under, radius);
        shadow.setColorAt(0, QColor(60, 50, 40, 90));
        shadow.setColorAt(1, QColor(60, 50, 40, 0));
        // Translating to `under`, scaling y by 0.22 and translating back squashes the round shadow
        // into a flat ellipse around the same centre. save/restore keeps that transform from
        // reaching later drawing.
        painter.save();
        painter.translate(under);
        painter.scale(1, 0.22);
        painter.translate(-under);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawEllipse(under, radius, radius);
        painter.restore();
    }
}

QPolygonF onScreen(const Camera& camera, const std::vector<Vec3>& path) {
    QPolygonF points;
    for (const Vec3& p : path)
        points << camera.screen(p);
    return points;
}

void arrowHead(QPainter& painter, QPointF tip, QPointF from, double size) {
    QPointF d = tip - from;
    const double l = std::hypot(d.x(), d.y());
    if (l < 1e-6) return;
    d /= l;
    const QPointF side(-d.y(), d.x());
    painter.drawPolygon(QPolygonF(
        {tip + d * size * 0.35, tip - d * size + side * size * 0.62, tip - d * size - side * size * 0.62}));
}

// Arrows are drawn first, then motion lines, then guides, so guides lie on top. In the shaded
// style, each arrow and guide first gets a wider translucent white stroke as a halo.
void drawMarks(QPainter& painter, const Scene& scene, Style style) {
    const bool shaded = style == Style::Shaded;
    const QColor arrowColour = shaded ? kArrowColour : QColor(70, 70, 78);
    for (const Arrow& arrow : scene.arrows) {
        const QPolygonF line = onScreen(scene.camera, arrow.path);
        if (line.size() < 2) continue;
        if (shaded) {
            painter.setPen(QPen(QColor(255, 255, 255, 200), 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(line);
        }
        painter.setPen(QPen(arrowColour, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
        painter.setPen(QPen(shaded ? QColor(255, 255, 255, 220) : arrowColour, 1.2));
        painter.setBrush(arrowColour);
        if (arrow.headAtEnd)
            arrowHead(painter, line.back(), line[line.size() - 3 >= 0 ? line.size() - 3 : 0], 11);
        if (arrow.headAtStart)
            arrowHead(painter, line.front(), line[std::min<qsizetype>(2, line.size() - 1)], 11);
    }
    painter.setBrush(Qt::NoBrush);
    for (const auto& stroke : scene.motionLines) {
        painter.setPen(
            QPen(shaded ? QColor(90, 90, 100, 170) : QColor(60, 60, 66), 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawPolyline(onScreen(scene.camera, stroke));
    }
    for (const Guide& guide : scene.guides) {
        QPen pen(shaded ? kGuideColour : QColor(40, 40, 46), 2.4, guide.dashed ? Qt::DashLine : Qt::SolidLine,
                 Qt::RoundCap, Qt::RoundJoin);
        if (shaded) {
            painter.setPen(QPen(QColor(255, 255, 255, 190), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(onScreen(scene.camera, guide.path));
        }
        painter.setPen(pen);
        painter.drawPolyline(onScreen(scene.camera, guide.path));
    }
}

QImage drawFrame(const Scene& scene, Style style) {
    // RGB888 rows are packed R, G, B bytes, which is the layout writeJpeg hands to libjpeg as
    // JCS_RGB with three components.
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBackdrop(painter, scene, style);
    std::vector<Group> groups = bodyGroups(scene.pose);
    if (scene.chair)
        for (Group& group : chairGroups())
            groups.push_back(std::move(group));
    if (scene.desk)
        for (Group& group : deskGroups(scene.monitor, scene.monitor))
            groups.push_back(std::move(group));
    // This runs after the furniture is appended, so the "desk top" group is already in the list.
    // The names must match the ones figure_model assigns.
    if (scene.handsOnDesk)
        for (Group& group : groups) {
            if (group.name == "leg") group.depthBias = -200;
            if (group.name == "desk top") group.depthBias = -100;
        }
    drawScene(painter, scene.camera, std::move(groups), style);
    drawMarks(painter, scene, style);
    // A thin frame around the picture.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(96, 112, 140), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, kWidth - 1, kHeight - 1);
    return image;
}

bool writeJpeg(const QImage& image, const std::string& path) {
    // Writes under a ".writing" name and renames only after fclose succeeds, so the final name
    // never holds a half-written file.
    const std::string temporary = path + ".writing";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // libjpeg's standard error manager ends the process on a fatal error, so encoding failures
    // never return false here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 90. The TRUE limits quantisation tables to baseline values.
    jpeg_set_quality(&info, 90, TRUE);
    // Full colour resolution: thin outlines stay crisp.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines takes non-const rows, hence the cast. One row is written per call
        // until next_scanline reaches the height.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (closed) std::filesystem::rename(temporary, path, error);
    return closed && !error;
}

}  // namespace

int main(int argc, char** argv) {
    // Exits with 2 on a usage error and with 1 at the first frame that cannot be written, leaving
    // later frames unwritten.
    if (argc != 2) {
        std::fprintf(stderr, "usage: exercise-frames <art folder>\n");
        return 2;
    }
    // Drawing needs fonts and a paint engine, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string folder = std::string(argv[1]) + "/";
    std::filesystem::create_directories(folder);
    for (const tw::Exercise& exercise : tw::Exercises()) {
        // Each exercise has two frame sets, and both are drawn.
        for (const tw::ExerciseFrames* set : {&exercise.photos, &exercise.plain}) {
            const std::string prefix(set->FramePrefix);
            // A prefix starting with 'v' selects the shaded style; its last character selects the
            // movement.
            const Style style = prefix[0] == 'v' ? Style::Shaded : Style::LineArt;
            const Composer compose = composerFor(prefix.back());
            // LastFrame is the zero-based index of the last frame, while the file numbers start at
            // 1.
            const int count = set->LastFrame + 1;
            for (int k = 0; k < count; ++k) {
                // A loop goes once round; a bounce from one end to the other.
                const double t = exercise.animation == tw::AnimationKind::Loop || count == 1
                                     ? static_cast<double>(k) / count
                                     : static_cast<double>(k) / (count - 1);
                const std::string path = folder + prefix + std::to_string(k + 1) + ".jpg";
                if (!writeJpeg(drawFrame(compose(t), style), path)) {
                    std::fprintf(stderr, "exercise-frames: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
        }
    }
    return 0;
}
