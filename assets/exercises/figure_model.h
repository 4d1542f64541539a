#pragma once

// The one character of every exercise: a person in a teal T-shirt and dark
// trousers, proportioned as an adult (about 7.5 heads tall), posed by the positions
// of their joints, and the furniture they use.
#include <array>

#include "figure_scene.h"

namespace figure {

// How a hand is held: each finger's bend (0 straight, 1 a fist), how far the fingers
// spread, and the thumb's bend.
struct HandShape {
    double curl = 0.1;
    double spread = 0.0;
    double thumbCurl = 0.1;
};

// A hand's place: the wrist, the way the fingers point and the way the palm faces.
struct HandPlace {
    Vec3 wrist;
    Vec3 along{0, -1, 0};
    Vec3 palm{0, 0, 1};
};

// Index 0 is the person's right side (on the left of a viewer facing them), 1 the left.
struct Pose {
    Vec3 pelvis;
    Vec3 chest;
    Vec3 neck;        // the base of the neck
    Mat3 head;        // the head's turn, nod and tilt
    Vec3 headOffset;  // the head moved without turning (a chin tuck draws it back)
    std::array<Vec3, 2> shoulder, elbow;
    std::array<HandPlace, 2> hand;
    std::array<HandShape, 2> shape;
    std::array<Vec3, 2> hip, knee, ankle, toe;
};

// Sitting upright on a chair, forearms level (the chair's seat at 48 cm), or
// standing, arms hanging.
Pose seatedPose();
Pose standingPose();

// Places an arm: the upper arm along Upper and the forearm along Fore from the
// shoulder; the hand follows the forearm, its palm facing Palm.
void placeArm(Pose& pose, int side, const Vec3& upper, const Vec3& fore, const Vec3& palm);

// The head's centre as the pose holds it.
Vec3 headCentre(const Pose& pose);

// The body's groups: torso, head, arms, hands and legs.
std::vector<Group> bodyGroups(const Pose& pose);
std::vector<Group> handGroups(const HandPlace& place, const HandShape& shape, int side);
// An office chair under a seated person, its back behind them.
std::vector<Group> chairGroups();
// A desk in front of a seated person, with a monitor and a keyboard on it if wanted.
std::vector<Group> deskGroups(bool withMonitor, bool withKeyboard);

}  // namespace figure
