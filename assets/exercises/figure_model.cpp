/*
 * Builds a simple figure and its furniture out of spheres and capsules for the frame drawer.
 * Coordinates put y as height above the floor at 0, side 0 at negative x and the toes towards
 * positive z. A Pose holds joint positions: standingPose and seatedPose give the starting ones,
 * and placeArm derives an elbow and hand from a shoulder and direction vectors. bodyGroups,
 * handGroups, chairGroups and deskGroups turn a pose into Groups of coloured Parts built from
 * Pieces. Callers join these lists and pass them to drawScene, which reads each group's depth
 * bias, name and surface settings. drawFrame finds the groups named "leg" and "desk top" by those
 * names.
 */
#include "figure_model.h"

#include <algorithm>

namespace figure {
namespace {

const Material kSkin{QColor(234, 186, 150)};
const Material kShirt{QColor(34, 138, 150)};
const Material kTrousers{QColor(60, 66, 92)};
const Material kShoes{QColor(66, 46, 36), 1.0, true};
const Material kHair{QColor(78, 52, 36), 1.0, true};
const Material kEyes{QColor(40, 32, 30), 0.4, true};
const Material kLips{QColor(176, 96, 92), 0.4, true};
const Material kChair{QColor(64, 68, 78)};
const Material kChairSeat{QColor(88, 94, 108)};
const Material kDesk{QColor(206, 176, 132)};
const Material kMonitor{QColor(46, 48, 56)};
const Material kScreen{QColor(120, 170, 210), 0.6};
const Material kKeyboard{QColor(222, 224, 228), 0.7};

// Fixed segment lengths: placeArm always puts the elbow 29 from the shoulder and the wrist 25 from
// the elbow, whatever the directions.
constexpr double kUpperArm = 29;
constexpr double kForearm = 25;

Part part(Material material, std::vector<Piece> pieces) {
    return {std::move(pieces), material};
}

// A rounded box: the hull of eight spheres at its corners.
Piece slab(const Vec3& low, const Vec3& high, double round) {
    Piece piece;
    for (const double x : {low.x, high.x})
        for (const double y : {low.y, high.y})
            for (const double z : {low.z, high.z})
                piece.spheres.push_back({{x, y, z}, round});
    return piece;
}

}  // namespace

// Side 0 is at negative x. Each side's shoulder is set before placeArm, which builds the arm from
// it.
Pose standingPose() {
    Pose pose;
    pose.pelvis = {0, 93, 0};
    pose.chest = {0, 122, 1};
    pose.neck = {0, 143, -0.5};
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        pose.shoulder[side] = {s * 18, 140, -1};
        pose.hip[side] = {s * 9, 89, 0};
        pose.knee[side] = {s * 9.5, 50, 1.5};
        pose.ankle[side] = {s * 10, 8, -1};
        pose.toe[side] = {s * 11.5, 3.5, 12};
        placeArm(pose, side, {s * 0.12, -1, -0.04}, {s * 0.06, -1, 0.12}, {-s, 0, 0});
    }
    return pose;
}

// The pelvis at 57 sits just above the chair seat (slab top 49 plus rounding 2.5). Hip at y 54 and
// knee at y 53 make the thighs level, reaching forward to z 40.
Pose seatedPose() {
    Pose pose;
    pose.pelvis = {0, 57, -6};
    pose.chest = {0, 86, -6};
    pose.neck = {0, 107, -7};
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1 : 1;
        pose.shoulder[side] = {s * 18, 104, -8};
        pose.hip[side] = {s * 9, 54, -2};
        pose.knee[side] = {s * 10, 53, 40};
        pose.ankle[side] = {s * 10.5, 9, 42};
        pose.toe[side] = {s * 11.5, 3.5, 55};
        // Upper arms hanging, forearms level and forward.
        placeArm(pose, side, {s * 0.08, -1, 0.05}, {-s * 0.08, 0, 1}, {0, -1, 0});
    }
    return pose;
}

// Directions are normalised, so only their direction matters. The hand's along vector is the
// forearm direction. The palm is only normalised here; handGroups later squares it to the fingers.
void placeArm(Pose& pose, int side, const Vec3& upper, const Vec3& fore, const Vec3& palm) {
    pose.elbow[side] = pose.shoulder[side] + upper.unit() * kUpperArm;
    pose.hand[side] = {pose.elbow[side] + fore.unit() * kForearm, fore.unit(), palm.unit()};
}

Vec3 headCentre(const Pose& pose) {
    // The head rotation swings the offset {0, 15.5, 1.6} around the neck. headOffset is added
    // after that, so it moves the head without turning it.
    return pose.neck + pose.head * Vec3{0, 15.5, 1.6} + pose.headOffset;
}

std::vector<Group> handGroups(const HandPlace& place, const HandShape& shape, int side) {
    // Builds a frame at the wrist: v along the fingers, n the palm normal, and u across towards
    // the thumb. The cross product's order flips on side 1 so the two hands mirror. at(a, b, c) is
    // the wrist plus a·u + b·v + c·n.
    const Vec3 v = place.along.unit();
    // The palm faces its own way, square to the fingers.
    const Vec3 n = (place.palm - v * place.palm.dot(v)).unit();
    const Vec3 u = side == 0 ? v.cross(n) : n.cross(v);  // towards the thumb
    const auto at = [&](double a, double b, double c) { return place.wrist + u * a + v * b + n * c; };

    Group hand;
    hand.sortParts = true;
    hand.depthBias = 0.6;
    // The palm: two spheres at the heel, two at the outer knuckles and one in the middle.
    hand.parts.push_back(part(kSkin, {{{{at(1.6, 0.6, 0), 1.7},
                                        {at(-1.6, 0.6, 0), 1.7},
                                        {at(2.7, 8.3, 0), 1.2},
                                        {at(-2.6, 8.0, 0), 1.1},
                                        {at(0, 4, 0.2), 1.6}}}}));
    struct Finger {
        double across, reach, radius;
        double lengths[3];
        double spread;
    };
    // across and reach place each knuckle in hand space. The first entry lies furthest towards the
    // thumb (+u). spread sets how far and which way that finger fans out.
    const Finger fingers[] = {
        {2.7, 8.3, 0.86, {4.1, 2.5, 2.0}, 1.0},
        {0.9, 8.7, 0.9, {4.5, 2.8, 2.1}, 0.3},
        {-0.9, 8.5, 0.85, {4.2, 2.6, 2.0}, -0.4},
        {-2.6, 8.0, 0.74, {3.4, 2.0, 1.8}, -1.0},
    };
    const double bends[3] = {72, 96, 62};
    for (const Finger& finger : fingers) {
        Vec3 joint = at(finger.across, finger.reach, 0);
        // Each finger fans out about the palm normal by spread × shape.spread × 14 degrees, with
        // the sign flipped for side 1. For example, spread 1.0 with shape.spread 1.15 turns that
        // finger 16.1 degrees.
        Vec3 direction = rotateAbout(n, -finger.spread * shape.spread * 14 * (side == 0 ? 1 : -1)) * v;
        Part bones{{}, kSkin};
        double radius = finger.radius;
        // Flexing turns the finger about one hinge towards the palm's side.
        const Vec3 hinge = direction.cross(n).unit();
        for (int i = 0; i < 3; ++i) {
            // Each segment turns bends[i] × curl degrees before it is placed. With curl 1 the tip
            // has turned 72 + 96 + 62 = 230 degrees, and each segment's radius is 0.92 of the one
            // before.
            direction = rotateAbout(hinge, bends[i] * shape.curl) * direction;
            const Vec3 next = joint + direction * finger.lengths[i];
            bones.pieces.push_back(capsule(joint, radius, next, radius * 0.92));
            radius *= 0.92;
            joint = next;
        }
        hand.parts.push_back(bones);
    }
    // The thumb: from the heel of the palm, out and forward, folding across the palm.
    Vec3 joint = at(2.0, 2.0, 0.6);
    Vec3 direction = (u * 0.62 + v * 0.7 + n * 0.35).unit();
    Part thumb{{}, kSkin};
    const double thumbLengths[3] = {3.6, 3.2, 2.6};
    for (int i = 0; i < 3; ++i) {
        const Vec3 towardsPalm = (n * 0.6 - u * 0.8).unit();
        // The thumb bends by adding a growing share of towardsPalm (0.45, 0.7 and 0.95 times
        // thumbCurl) and renormalising, not by rotating, so it leans further towards that
        // direction but never past it.
        direction = (direction + towardsPalm * (shape.thumbCurl * (0.45 + 0.25 * i))).unit();
        const Vec3 next = joint + direction * thumbLengths[i];
        thumb.pieces.push_back(capsule(joint, 1.15 - 0.1 * i, next, 1.05 - 0.1 * i));
        joint = next;
    }
    hand.parts.push_back(thumb);
    return {hand};
}

std::vector<Group> bodyGroups(const Pose& pose) {
    std::vector<Group> groups;
    const Vec3 pelvis = pose.pelvis;
    const Vec3 chest = pose.chest;

    Group torso;
    torso.parts.push_back(part(kTrousers, {{{{pose.hip[0] + Vec3{0, 3, 0}, 8.4},
                                             {pose.hip[1] + Vec3{0, 3, 0}, 8.4},
                                             {pelvis + Vec3{0, 4, 1}, 8.6}}}}));
    // The waist sits 45% of the way from pelvis to chest.
    const Vec3 waist = pelvis + (chest - pelvis) * 0.45;
    torso.parts.push_back(part(kShirt, {{{{waist + Vec3{-7.6, 0, 0.5}, 8.6},
                                          {waist + Vec3{7.6, 0, 0.5}, 8.6},
                                          {chest + Vec3{-8.8, 0, 0.5}, 9.6},
                                          {chest + Vec3{8.8, 0, 0.5}, 9.6},
                                          {chest + Vec3{0, -2, 4}, 9.2},
                                          {chest + Vec3{0, 8, -3}, 9.0},
                                          {pose.neck + Vec3{-6, -3.5, -0.5}, 5.6},
                                          {pose.neck + Vec3{6, -3.5, -0.5}, 5.6},
                                          {pose.shoulder[0] + Vec3{1.5, -2.6, 0}, 5.6},
                                          {pose.shoulder[1] + Vec3{-1.5, -2.6, 0}, 5.6}}}}));
    groups.push_back(torso);

    // The neck, then the head: skull, face and chin in one outline, so that a side
    // view shows the profile.
    const Mat3& h = pose.head;
    const Vec3 centre = headCentre(pose);
    const auto local = [&](double x, double y, double z) { return centre + h * Vec3{x, y, z}; };
    Group neck;
    neck.parts.push_back(part(kSkin, {capsule(pose.neck, 5.4, local(0, -6, -1.5), 5.0)}));
    neck.depthBias = -1.5;
    groups.push_back(neck);
    Group head;
    head.parts.push_back(part(kSkin, {{{{local(0, 1.5, -0.8), 10.2},
                                        {local(0, -5.2, 2.6), 7.0},
                                        {local(0, -9.6, 4.6), 3.7},
                                        {local(0, -1.6, 9.5), 1.7}}}}));
    groups.push_back(head);
    // The hair: small locks over the skull down to the hairline, which is high on
    // the forehead, above the ears and low at the nape.
    Group hair;
    Piece locks;
    const Vec3 skull{0, 1.5, -0.8};
    // Thirteen rings of locks, from the crown down to 132 degrees from the top. Each ring holds
    // about 24·sin(polar) locks, at least 1, which keeps their spacing even: the crown has one,
    // and ring 6 (66 degrees) has round(21.9) = 22.
    for (int ring = 0; ring <= 12; ++ring) {
        const double polar = ring * 11.0 * kDegrees;
        const int around = std::max(1, static_cast<int>(std::round(24 * std::sin(polar))));
        for (int k = 0; k < around; ++k) {
            const double azimuth = (360.0 * k / around) * kDegrees;  // 0: the face
            const Vec3 out{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                           std::sin(polar) * std::cos(azimuth)};
            const double c = std::cos(azimuth);
            // The hairline height depends on the direction round the head: 4.6 at the face (cos =
            // 1), 1.0 at the sides and −7.6 at the nape (cos = −1).
            const double hairline = c >= 0 ? 1.0 + 3.6 * c : 1.0 + 8.6 * c;
            // The test uses the skull radius of 10.2, but each lock is placed at 10.8, just
            // outside the skull sphere. Their normals turn with the head.
            if (skull.y + out.y * 10.2 < hairline) continue;
            locks.spheres.push_back(
                {local(skull.x + out.x * 10.8, skull.y + out.y * 10.8, skull.z + out.z * 10.8), 2.4});
            locks.normals.push_back(h * out);
        }
    }
    hair.parts.push_back(part(kHair, {locks}));
    hair.depthBias = 4;
    groups.push_back(hair);
    // Ears, eyes, brows, nose and mouth: marks on the head's surface.
    const auto mark = [&](const Vec3& facing, Part p) {
        Group g;
        g.onSurface = true;
        g.facing = h * facing;
        g.depthBias = 2;
        g.parts.push_back(std::move(p));
        groups.push_back(g);
    };
    for (const double s : {-1.0, 1.0}) {
        Group ear;
        ear.onSurface = true;
        ear.facing = h * Vec3{s, 0, 0};
        ear.facingAtLeast = -0.5;
        ear.parts.push_back(
            part(kSkin, {{{{local(s * 9.9, -1.6, -1), 2.3}, {local(s * 9.6, -4.0, -0.6), 1.7}}}}));
        groups.push_back(ear);
        mark({s * 0.38, 0.05, 1}, part(kEyes, {{{{local(s * 3.7, 0.4, 8.9), 1.05}}}}));
        mark({s * 0.38, 0.3, 1},
             part(kHair, {capsule(local(s * 5.6, 3.1, 8.0), 0.55, local(s * 1.7, 3.5, 9.2), 0.6)}));
    }
    // A line of darker skin, at Qt's darker(125), across the face.
    mark({0, -0.25, 1}, part(Material{kSkin.base.darker(125), 0.3, true},
                             {capsule(local(-1.1, -3.5, 9.6), 0.42, local(1.1, -3.5, 9.6), 0.42)}));
    mark({0, -0.4, 1}, part(kLips, {capsule(local(-2.3, -6.4, 8.2), 0.55, local(2.3, -6.4, 8.2), 0.55)}));

    for (int side = 0; side < 2; ++side) {
        Group arm;
        arm.depthBias = 0.5;
        const Vec3 s = pose.shoulder[side], e = pose.elbow[side], w = pose.hand[side].wrist;
        // The skin starts 20% down the upper arm. The sleeve runs from just below the shoulder to
        // 44% of the way, so it overlaps the skin.
        arm.parts.push_back(part(kSkin, {capsule(s + (e - s) * 0.2, 4.4, e, 3.9), capsule(e, 3.8, w, 2.7)}));
        arm.parts.push_back(part(kShirt, {capsule(s + Vec3{0, -1.6, 0}, 4.8, s + (e - s) * 0.44, 4.7)}));
        groups.push_back(arm);
        for (Group& hand : handGroups(pose.hand[side], pose.shape[side], side))
            groups.push_back(hand);

        Group leg;
        // drawFrame matches this exact name when the hands rest on the desk.
        leg.name = "leg";
        leg.parts.push_back(
            part(kTrousers, {capsule(pose.hip[side], 7.6, pose.knee[side], 5.6),
                             capsule(pose.knee[side], 5.4, pose.ankle[side] + Vec3{0, 3, 0}, 4.4)}));
        leg.parts.push_back(part(kShoes, {{{{pose.ankle[side], 3.9},
                                            {pose.ankle[side] + Vec3{0, -3.2, -2.5}, 3.0},
                                            {pose.toe[side], 3.2},
                                            {pose.toe[side] + Vec3{0, -1.2, -3}, 3.0}}}}));
        groups.push_back(leg);
    }
    return groups;
}

// The chair's geometry is fixed and does not depend on the pose; it is placed for seatedPose. Five
// legs sit 72 degrees apart, starting at 18, reaching radius 30 around the column at z = −4, each
// ending in a ball 3 below its tip.
std::vector<Group> chairGroups() {
    std::vector<Group> groups;
    Group seat;
    seat.parts.push_back(part(kChairSeat, {slab({-22, 44, -24}, {22, 49, 18}, 2.5)}));
    groups.push_back(seat);
    Group back;
    back.parts.push_back(part(kChairSeat, {slab({-19, 62, -29}, {19, 96, -24}, 3.0)}));
    back.parts.push_back(part(kChair, {capsule({0, 44, -24}, 1.8, {0, 64, -27}, 1.8)}));
    groups.push_back(back);
    Group base;
    base.parts.push_back(part(kChair, {capsule({0, 42, -4}, 2.6, {0, 9, -4}, 2.6)}));
    for (int i = 0; i < 5; ++i) {
        const double a = (i * 72 + 18) * kDegrees;
        const Vec3 end{30 * std::cos(a), 6, -4 + 30 * std::sin(a)};
        base.parts.push_back(part(kChair, {capsule({0, 8, -4}, 2.2, end, 1.8)}));
        base.parts.push_back(part(kChair, {{{{end + Vec3{0, -3, 0}, 2.6}}}}));
    }
    base.sortParts = true;
    groups.push_back(base);
    return groups;
}

// The desk top spans y 70 to 73 and z 28 to 100. Its name is matched by drawFrame. The four legs
// stand at x ±56 and z 34 and 94, reaching down to y 1.
std::vector<Group> deskGroups(bool withMonitor, bool withKeyboard) {
    std::vector<Group> groups;
    Group top;
    top.name = "desk top";
    top.parts.push_back(part(kDesk, {slab({-60, 70, 28}, {60, 73, 100}, 1.2)}));
    groups.push_back(top);
    Group legs;
    for (const double x : {-56.0, 56.0})
        for (const double z : {34.0, 94.0})
            legs.parts.push_back(part(kDesk, {capsule({x, 70, z}, 2.0, {x, 1, z}, 2.0)}));
    legs.sortParts = true;
    groups.push_back(legs);
    if (withKeyboard) {
        Group keyboard;
        // The keyboard sits at 73.5 to 75.5, just above the desk top's surface.
        keyboard.parts.push_back(part(kKeyboard, {slab({-21, 73.5, 34}, {21, 75.5, 48}, 0.8)}));
        keyboard.depthBias = 0.5;
        groups.push_back(keyboard);
    }
    if (withMonitor) {
        Group monitor;
        // A capsule with equal ends and radii is a single sphere: the stand's foot. The thin
        // capsule above it is the post.
        monitor.parts.push_back(part(kMonitor, {capsule({0, 74, 82}, 4.5, {0, 74, 82}, 4.5),
                                                capsule({0, 74, 83}, 1.6, {0, 92, 83}, 1.6)}));
        monitor.parts.push_back(part(kMonitor, {slab({-27, 88, 78}, {27, 121, 80.5}, 1.2)}));
        // The screen at z 77.4 to 77.8 lies just in front of the panel's 78 to 80.5, on the side
        // facing the seat.
        monitor.parts.push_back(part(kScreen, {slab({-25, 90, 77.4}, {25, 119, 77.8}, 0.3)}));
        groups.push_back(monitor);
    }
    return groups;
}

}  // namespace figure
