// Draws the workstation customiser's pictures: customiser-pictures <folder>
// writes A1..A6 (the person's measurements), B1..B7 (the workstation's), the
// wizard's start picture, the notes tree's node pictures and the stress
// assessor's background, as PNG files twice their shown size.
//
// Every measurement picture is the same side view of a person sitting at a
// desk, drawn to the suite's default measurements (two units a centimetre, the
// floor at y = 285): what is measured is drawn in orange with its dimension
// line, the rest of the scene stays behind, the other half of it faded.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

namespace {

// The scene is laid out in these units, not in pixels. render scales them, so the measurement
// pictures come out 1.5 times larger (600 / 400) and the Start picture at 1.0.
constexpr double kSceneWidth = 400;
constexpr double kSceneHeight = 300;
// The wall fills everything above this line and the floor strip fills the 15 units below it. Every
// dimension measured to the floor ends at this y.
constexpr double kFloorY = 285;

// The parts of the scene a picture can pick out.
enum class Part {
    // A part listed in Picture::picked is drawn in orange instead of its own colours. Eye and
    // BeltLine are the exceptions: Eye gets a ring added around it and BeltLine gets a wider belt
    // in its place.
    UpperArm,
    Forearm,
    Torso,
    Eye,
    BeltLine,
    LowerLeg,
    BackRest,
    ArmRest,
    Seat,
    FootRest,
    Monitor,
    Keyboard,
};

// Chooses which half of the scene drawScene draws at 0.3 opacity. Nothing is used only for the
// Start picture.
enum class Faded { Nothing, Furniture, Person };

// A measurement: from one landmark to another along one axis, drawn as a line
// at Offset (x for a vertical one, y for a horizontal one).
struct Dimension {
    // These are landmarks in scene units, and the dots go on them. Only their y values set the
    // ends of a vertical line, and only their x values the ends of a horizontal one.
    QPointF from;
    QPointF to;
    bool vertical;
    double offset;
};

// One output image: name becomes the PNG file name, picked sets what turns orange, and dimensions
// are drawn over everything else.
struct Picture {
    const char* name;
    Faded faded;
    std::set<Part> picked;
    std::vector<Dimension> dimensions;
    // This defaults to false so the brace initialisers in measurementPictures can leave it out.
    // Only A4 and B5 set it, which adds the dashed sight line from the face to the monitor.
    bool lineOfSight = false;
};

const QColor kPicked(240, 112, 43);
const QColor kPickedEdge(196, 78, 18);
const QColor kDimension(214, 80, 12);

struct Colours {
    QColor fill;
    QColor edge;
};

// A picked part takes both the orange fill and the orange edge together. Any other part keeps the
// colours passed in as own.
Colours colours(const std::set<Part>& picked, Part part, Colours own) {
    return picked.count(part) != 0 ? Colours{kPicked, kPickedEdge} : own;
}

// The pen and brush stay set on p after the call. Code that draws next without setting its own pen
// inherits this edge colour.
void fillPath(QPainter& p, const QPainterPath& path, const Colours& c, double edge = 1.4) {
    p.setPen(QPen(c.edge, edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c.fill);
    p.drawPath(path);
}

// A limb: a rounded bar from A to B.
void capsule(QPainter& p, QPointF a, QPointF b, double width, const Colours& c) {
    // The centre line is stroked into an outline and then filled, so the limb gets an edge drawn
    // all around it. simplified merges the overlapping pieces of the stroke so no inner seams
    // show.
    QPainterPath line(a);
    line.lineTo(b);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    fillPath(p, stroker.createStroke(line).simplified(), c);
}

QPainterPath roundedRect(QRectF rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void drawRoom(QPainter& p) {
    QLinearGradient wall(0, 0, 0, kFloorY);
    wall.setColorAt(0, QColor(247, 250, 252));
    wall.setColorAt(1, QColor(236, 242, 246));
    p.fillRect(QRectF(0, 0, kSceneWidth, kFloorY), wall);
    QLinearGradient floor(0, kFloorY, 0, kSceneHeight);
    floor.setColorAt(0, QColor(221, 228, 233));
    floor.setColorAt(1, QColor(232, 237, 240));
    p.fillRect(QRectF(0, kFloorY, kSceneWidth, kSceneHeight - kFloorY), floor);
    p.setPen(QPen(QColor(190, 200, 208), 1.2));
    p.drawLine(QPointF(0, kFloorY), QPointF(kSceneWidth, kFloorY));
    // Soft shadows where the chair and the desk stand.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 164, 175, 60));
    // The two shadows sit under the chair's middle caster at x 155 and under the middle of the
    // desk.
    p.drawEllipse(QPointF(155, kFloorY + 2), 70, 4);
    p.drawEllipse(QPointF(280, kFloorY + 2), 100, 3);
}

// These are the desk legs and feet, drawn in the furniture layer before the person so the person
// stands in front of them. They are never picked, so no set is passed.
void drawDeskBehind(QPainter& p) {
    const Colours legs{QColor(150, 158, 166), QColor(118, 126, 134)};
    fillPath(p, roundedRect(QRectF(192, 155, 8, kFloorY - 155), 2), legs);
    fillPath(p, roundedRect(QRectF(356, 155, 8, kFloorY - 155), 2), legs);
    fillPath(p, roundedRect(QRectF(186, kFloorY - 5, 20, 5), 2), legs);
    fillPath(p, roundedRect(QRectF(350, kFloorY - 5, 20, 5), 2), legs);
}

// The top, monitor and keyboard are drawn after the legs and body, so they cover the person's lap.
// When the person is not faded they are still drawn before the arm, so the hand lies on the
// keyboard.
void drawDeskTop(QPainter& p, const std::set<Part>& picked) {
    QLinearGradient wood(0, 149, 0, 157);
    wood.setColorAt(0, QColor(221, 188, 142));
    wood.setColorAt(1, QColor(196, 160, 112));
    p.setPen(QPen(QColor(160, 124, 80), 1.2));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(186, 149, 186, 8), 2, 2);

    // The monitor: foot, neck, casing and the screen's face towards the person.
    const Colours monitor = colours(picked, Part::Monitor, {QColor(58, 64, 74), QColor(36, 40, 48)});
    fillPath(p, roundedRect(QRectF(294, 144.5, 46, 4.5), 2), monitor);
    fillPath(p, roundedRect(QRectF(313, 92, 7, 54), 2), monitor);
    QPainterPath casing;
    casing.moveTo(300, 39);
    casing.lineTo(310, 39);
    casing.cubicTo(318, 42, 324, 52, 324, 62);
    casing.lineTo(324, 80);
    casing.cubicTo(324, 90, 318, 98, 310, 101);
    casing.lineTo(300, 101);
    casing.closeSubpath();
    fillPath(p, casing, monitor);
    p.setPen(QPen(QColor(120, 186, 230), 2.4, Qt::SolidLine, Qt::RoundCap));
    // The screen face is a blue line just inside the casing's flat side at x 300. It runs from y
    // 41 to 99, inside the casing's 39 to 101.
    p.drawLine(QPointF(300.5, 41), QPointF(300.5, 99));

    // The keyboard: a low wedge with a row of key tops.
    const Colours keyboard = colours(picked, Part::Keyboard, {QColor(226, 230, 235), QColor(150, 158, 168)});
    QPainterPath board;
    board.moveTo(198, 149);
    board.lineTo(198, 146);
    board.lineTo(248, 142);
    board.lineTo(250, 149);
    board.closeSubpath();
    fillPath(p, board, keyboard);
    // Only the key tops' pen follows the pick, since they are plain lines. colours() is not used
    // because they have no fill.
    p.setPen(QPen(picked.count(Part::Keyboard) ? kPickedEdge : QColor(140, 148, 158), 1.6, Qt::SolidLine,
                  Qt::RoundCap));
    for (int key = 0; key < 6; ++key) {
        // Each key steps 7.5 right and 0.6 up, which follows the wedge's top edge. That edge falls
        // 4 units over 50 (y 146 at x 198 to y 142 at x 248), and 7.5 × 4 / 50 = 0.6.
        const double x = 203 + key * 7.5;
        const double y = 145.6 - key * 0.6;
        p.drawLine(QPointF(x, y), QPointF(x + 4.5, y - 0.4));
    }
}

// The parts are drawn base, casters, column, post, back rest and seat pan, so each later piece
// covers the joints of the ones before it.
void drawChairBack(QPainter& p, const std::set<Part>& picked) {
    const Colours frame{QColor(72, 78, 88), QColor(46, 50, 58)};
    const Colours cushion{QColor(92, 100, 112), QColor(58, 63, 72)};
    // Base, casters, gas column.
    p.setPen(QPen(frame.edge, 1.2));
    p.setBrush(frame.fill);
    QPainterPath base;
    base.moveTo(152, 250);
    base.lineTo(96, 268);
    base.lineTo(96, 272);
    base.lineTo(155, 258);
    base.lineTo(214, 272);
    base.lineTo(214, 268);
    base.lineTo(158, 250);
    base.closeSubpath();
    fillPath(p, base, frame);
    // The casters use the pen that fillPath(base) left set. Each one is a dark wheel with a
    // lighter hub drawn on top of it.
    for (const double x : {98.0, 155.0, 212.0}) {
        p.setBrush(QColor(40, 44, 50));
        p.drawEllipse(QPointF(x, 277.5), 7.5, 7.5);
        p.setBrush(QColor(110, 116, 124));
        p.drawEllipse(QPointF(x, 277.5), 2.5, 2.5);
    }
    fillPath(p, roundedRect(QRectF(151, 214, 8, 40), 2), frame);
    fillPath(p, roundedRect(QRectF(147, 206, 16, 18), 3), frame);
    fillPath(p, roundedRect(QRectF(126, 203, 62, 6), 2), frame);
    // Back post and back rest.
    QPainterPath post;
    // The post curves from below the back rest to under the seat. It is stroked 7 wide and filled
    // like a capsule.
    post.moveTo(96, 180);
    post.cubicTo(96, 196, 104, 204, 128, 206);
    QPainterPathStroker stroker;
    stroker.setWidth(7);
    stroker.setCapStyle(Qt::RoundCap);
    fillPath(p, stroker.createStroke(post).simplified(), frame);
    const Colours backRest = colours(picked, Part::BackRest, cushion);
    QPainterPath rest;
    rest.moveTo(92, 118);
    rest.cubicTo(92, 111, 97, 108, 102, 110);
    rest.cubicTo(106, 112, 107, 118, 106, 128);
    rest.cubicTo(105, 138, 107, 146, 107, 152);
    rest.cubicTo(107, 166, 106, 178, 103, 184);
    rest.cubicTo(100, 189, 92, 189, 90, 182);
    rest.cubicTo(88, 160, 89, 136, 92, 118);
    rest.closeSubpath();
    fillPath(p, rest, backRest);
    // The seat pan.
    fillPath(p, roundedRect(QRectF(100, 191, 108, 13), 6), colours(picked, Part::Seat, cushion));
}

// The upright comes first and the pad second. The pad's top at y 143 is the landmark B2 measures
// from.
void drawArmRest(QPainter& p, const std::set<Part>& picked) {
    const Colours rest = colours(picked, Part::ArmRest, {QColor(72, 78, 88), QColor(46, 50, 58)});
    fillPath(p, roundedRect(QRectF(156, 150, 7, 42), 2), rest);
    fillPath(p, roundedRect(QRectF(120, 143, 58, 8), 4), rest);
}

// A sloped foot rest: a wedge with a ribbed top the heels stand on.
void drawFootRest(QPainter& p, const std::set<Part>& picked) {
    // The top edge rises from (218, 276.8) to (296, 268), which is 8.8 units over 78. The heel of
    // the shoe rests on it.
    const Colours rest = colours(picked, Part::FootRest, {QColor(124, 133, 143), QColor(88, 96, 106)});
    QPainterPath wedge;
    wedge.moveTo(218, kFloorY);
    wedge.lineTo(218, 276.8);
    wedge.lineTo(296, 268);
    wedge.lineTo(298, 270);
    wedge.lineTo(298, kFloorY);
    wedge.closeSubpath();
    fillPath(p, wedge, rest);
    p.setPen(QPen(rest.edge, 1.0, Qt::SolidLine, Qt::RoundCap));
    for (int rib = 1; rib < 8; ++rib) {
        const double x = 218 + rib * 10;
        // The ribs use that same slope. For rib 1, x is 228 and top is 276.8 − 10 × 8.8 / 78 ≈
        // 275.67, and the mark is drawn 2 to 4 units below the top so it stays inside the wedge.
        const double top = 276.8 - (x - 218) * (8.8 / 78);
        p.drawLine(QPointF(x, top + 2), QPointF(x, top + 4));
    }
}

// There is no Part for the thigh, so it keeps the trousers colours. It is drawn last so it covers
// the knee end of the lower leg at (232, 180).
void drawPersonLowerBody(QPainter& p, const std::set<Part>& picked) {
    const Colours trousers{QColor(58, 70, 90), QColor(38, 46, 60)};
    const Colours shoe{QColor(44, 48, 56), QColor(26, 28, 34)};
    // Lower leg, then the shoe resting on the foot rest.
    capsule(p, QPointF(232, 181), QPointF(234, 260), 19, colours(picked, Part::LowerLeg, trousers));
    QPainterPath foot;
    foot.moveTo(224, 275.5);
    foot.lineTo(270, 270.5);
    foot.cubicTo(274, 270, 275, 266, 271, 264);
    foot.cubicTo(262, 261, 250, 258, 243, 254);
    foot.lineTo(226, 256);
    foot.cubicTo(221, 262, 221, 271, 224, 275.5);
    foot.closeSubpath();
    fillPath(p, foot, shoe);
    capsule(p, QPointF(128, 178), QPointF(232, 180), 26, trousers);
}

// The torso is drawn first, then the belt, neck, head, hair and ear, and finally the pupil on top
// of the head.
void drawPersonUpperBody(QPainter& p, const std::set<Part>& picked) {
    const Colours shirt{QColor(79, 127, 168), QColor(54, 96, 132)};
    const Colours skin{QColor(236, 190, 158), QColor(196, 142, 110)};
    const Colours hair{QColor(78, 56, 42), QColor(54, 38, 28)};

    QPainterPath torso;
    torso.moveTo(112, 190);
    torso.cubicTo(108, 176, 110, 160, 113, 149);
    torso.cubicTo(116, 136, 112, 110, 116, 92);
    torso.cubicTo(119, 80, 126, 74, 134, 74);
    torso.cubicTo(146, 74, 154, 84, 154, 98);
    torso.cubicTo(154, 120, 150, 140, 151, 160);
    torso.cubicTo(152, 172, 150, 184, 146, 190);
    torso.closeSubpath();
    fillPath(p, torso, colours(picked, Part::Torso, shirt));
    // The picked belt is drawn larger (42 × 7 instead of 41 × 5) so its orange shows past the
    // usual belt's outline.
    if (picked.count(Part::BeltLine) != 0) {
        p.setPen(QPen(kPickedEdge, 1.2));
        p.setBrush(kPicked);
        p.drawRoundedRect(QRectF(110, 146, 42, 7), 2.5, 2.5);
    } else {
        p.setPen(QPen(QColor(38, 46, 60), 1.0));
        p.setBrush(QColor(46, 54, 68));
        p.drawRoundedRect(QRectF(111, 147, 41, 5), 2, 2);
    }

    // The neck is drawn before the head so the head covers its top end.
    capsule(p, QPointF(136, 64), QPointF(139, 52), 12, skin);
    // The head, looking ahead at the screen: face, ear, hair.
    QPainterPath head;
    head.addEllipse(QPointF(146, 34), 16.5, 19.5);
    QPainterPath nose;
    nose.moveTo(161, 33);
    nose.cubicTo(165, 37, 166, 41, 161, 43);
    // The nose is merged into the head's outline so the edge runs around both as one shape.
    head = head.united(nose);
    fillPath(p, head, skin);
    QPainterPath hairPath;
    hairPath.moveTo(131, 40);
    hairPath.cubicTo(126, 26, 132, 12, 146, 13);
    hairPath.cubicTo(156, 13, 162, 18, 163, 25);
    hairPath.cubicTo(154, 22, 146, 23, 141, 28);
    hairPath.cubicTo(139, 33, 138, 39, 136, 46);
    hairPath.closeSubpath();
    fillPath(p, hairPath, hair);
    p.setPen(QPen(skin.edge, 1.2));
    p.setBrush(skin.fill.darker(106));
    p.drawEllipse(QPointF(141, 37), 3.2, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 34, 30));
    p.drawEllipse(QPointF(155.5, 38.5), 1.6, 1.9);
    // The ring has no brush, so the pupil at its centre still shows. Its radius of 6 keeps it
    // clear of the pupil.
    if (picked.count(Part::Eye) != 0) {
        p.setPen(QPen(kPicked, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(155.5, 38.5), 6, 6);
    }
}

// The upper arm is drawn last so it covers the elbow end of the forearm at x 130.
void drawPersonArm(QPainter& p, const std::set<Part>& picked) {
    const Colours shirt{QColor(79, 127, 168), QColor(54, 96, 132)};
    const Colours skin{QColor(236, 190, 158), QColor(196, 142, 110)};
    const Colours forearm = colours(picked, Part::Forearm, shirt);
    capsule(p, QPointF(130, 136), QPointF(199, 136), 14, forearm);
    QPainterPath hand;
    hand.moveTo(196, 130.5);
    hand.cubicTo(206, 129.5, 214, 132, 219, 138);
    hand.cubicTo(220, 140.5, 217, 142, 214, 141);
    hand.lineTo(196, 142);
    hand.closeSubpath();
    // The hand turns orange with the forearm because A2 measures out to the fingertip at x 219.
    fillPath(p, hand, picked.count(Part::Forearm) ? forearm : skin);
    capsule(p, QPointF(129, 86), QPointF(130, 134), 18, colours(picked, Part::UpperArm, shirt));
}

// The head is a triangle 7 long and 6.4 wide. Its point is at tip, aimed along direction, and its
// base is set back along the unit vector.
void arrowHead(QPainter& p, QPointF tip, QPointF direction) {
    const double length = std::hypot(direction.x(), direction.y());
    const QPointF along = direction / length;
    const QPointF across(-along.y(), along.x());
    QPolygonF head({tip, tip - along * 7 + across * 3.2, tip - along * 7 - across * 3.2});
    p.setPen(Qt::NoPen);
    p.setBrush(kDimension);
    p.drawPolygon(head);
}

void drawDimension(QPainter& p, const Dimension& d) {
    // The landmarks are projected onto the dimension line. For A1 (vertical, offset 66), a is (66,
    // 74) and b is (66, 143).
    const QPointF a = d.vertical ? QPointF(d.offset, d.from.y()) : QPointF(d.from.x(), d.offset);
    const QPointF b = d.vertical ? QPointF(d.offset, d.to.y()) : QPointF(d.to.x(), d.offset);
    // Extension lines from the landmarks a little past the dimension line.
    QPen extension(QColor(kDimension.red(), kDimension.green(), kDimension.blue(), 170), 1.0, Qt::DashLine);
    extension.setDashPattern({3, 2.5});
    p.setPen(extension);
    // The extension lines run 4 units past the dimension line, on the side away from the landmark.
    // For A1, offset 66 is less than from.x 126, so past is (−4, 0) and the lines end at x 62.
    const QPointF past =
        d.vertical ? QPointF(d.offset < d.from.x() ? -4 : 4, 0) : QPointF(0, d.offset < d.from.y() ? -4 : 4);
    p.drawLine(d.from, a + past);
    p.drawLine(d.to, b + past);
    // End marks, the line and its arrows (outside when the length is short).
    p.setPen(QPen(kDimension, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The end marks are 10 units long and cross the line at right angles at each end.
    const QPointF mark = d.vertical ? QPointF(5, 0) : QPointF(0, 5);
    p.drawLine(a - mark, a + mark);
    p.drawLine(b - mark, b + mark);
    const QPointF span = b - a;
    const double length = std::hypot(span.x(), span.y());
    const QPointF along = span / length;
    // From 24 units up, the arrows sit inside the line and point outwards. Shorter spans get the
    // line extended 12 past each end, with the arrows pointing inwards. B4 spans y 268 to 285,
    // which is 17, so it takes the outside form.
    if (length >= 24) {
        p.drawLine(a, b);
        arrowHead(p, a, -along);
        arrowHead(p, b, along);
    } else {
        p.drawLine(a - along * 12, b + along * 12);
        arrowHead(p, a, along);
        arrowHead(p, b, -along);
    }
    // A dot on each landmark.
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(kDimension);
    p.drawEllipse(d.from, 2.6, 2.6);
    p.drawEllipse(d.to, 2.6, 2.6);
}

// Draws into a layer of its own and lays it on the picture at Opacity, so that
// a faded part of the scene shows as one see-through shape.
void layer(QPainter& p, double opacity, const std::function<void(QPainter&)>& draw) {
    // At full opacity there is no sheet to make, so drawing goes straight onto p.
    if (opacity >= 1.0) {
        draw(p);
        return;
    }
    // The sheet matches the device in pixels and copies the transform, so drawn parts land where
    // they would on p. Fading them as one image keeps their overlaps from showing darker than
    // single parts.
    QImage sheet(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter sheetPainter(&sheet);
    sheetPainter.setRenderHints(p.renderHints());
    sheetPainter.setTransform(p.transform());
    draw(sheetPainter);
    // The sheet painter has to be ended before the sheet is drawn onto the picture.
    sheetPainter.end();
    p.save();
    // The sheet is already in device pixels, so the transform is cleared and the sheet is placed
    // pixel for pixel. restore then brings back the scaling and opacity.
    p.resetTransform();
    p.setOpacity(opacity);
    p.drawImage(0, 0, sheet);
    p.restore();
}

void drawScene(QPainter& p, const Picture& picture) {
    // The faded half is drawn at 0.3 opacity, and whichever half is not faded is drawn at full
    // strength.
    constexpr double kFaded = 0.3;
    const double furniture = picture.faded == Faded::Furniture ? kFaded : 1.0;
    const std::set<Part>& picked = picture.picked;
    drawRoom(p);
    layer(p, furniture, [&](QPainter& q) {
        drawDeskBehind(q);
        drawChairBack(q, picked);
        drawFootRest(q, picked);
    });
    // With the person faded, the whole body is drawn as one sheet and the arm rest and desk top
    // are drawn solid over it. Otherwise the body comes first, then the arm rest and desk top,
    // then the arm over the desk.
    if (picture.faded == Faded::Person) {
        // The person as one faded shape, the furniture in front of it.
        layer(p, kFaded, [&](QPainter& q) {
            drawPersonLowerBody(q, picked);
            drawPersonUpperBody(q, picked);
            drawPersonArm(q, picked);
        });
        drawArmRest(p, picked);
        drawDeskTop(p, picked);
    } else {
        drawPersonLowerBody(p, picked);
        drawPersonUpperBody(p, picked);
        layer(p, furniture, [&](QPainter& q) {
            drawArmRest(q, picked);
            drawDeskTop(q, picked);
        });
        drawPersonArm(p, picked);
    }
    // The sight line runs at y 39, the height of the casing's top. It starts in front of the face
    // and ends at x 298, just short of the screen.
    if (picture.lineOfSight) {
        QPen sight(QColor(90, 150, 200), 1.2, Qt::DashLine);
        sight.setDashPattern({4, 3});
        p.setPen(sight);
        p.drawLine(QPointF(160, 39), QPointF(298, 39));
    }
    // The dimensions are drawn last so no part of the scene hides them.
    for (const Dimension& dimension : picture.dimensions)
        drawDimension(p, dimension);
}

// The image is sized in pixels and scale maps the drawing's units onto it. Whatever draw leaves
// untouched stays transparent, as around the books.
QImage render(const std::function<void(QPainter&)>& draw, QSize size, double scale) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    return image;
}

// The notes tree's nodes: a closed and an open book.
void drawBook(QPainter& p, bool open) {
    // The book is laid out in 16 × 16 units and drawn at scale 2 into 32 × 32.
    const QColor cover(29, 92, 107);
    const QColor pages(250, 250, 246);
    p.setPen(QPen(cover.darker(130), 0.8));
    // The closed book is a cover with a strip of page edges at its right and one title line.
    if (!open) {
        p.setBrush(cover);
        p.drawRoundedRect(QRectF(3.5, 1.5, 10, 13), 1.2, 1.2);
        p.setBrush(pages);
        p.drawRect(QRectF(11.5, 3, 1.6, 10.5));
        p.setPen(QPen(pages, 0.9));
        p.drawLine(QPointF(6, 5), QPointF(10, 5));
        return;
    }
    // The open book's two leaves are mirror images about the spine at x 8. side is −1 for the left
    // leaf and 1 for the right.
    for (const double side : {-1.0, 1.0}) {
        QPainterPath leaf;
        leaf.moveTo(8, 4);
        leaf.cubicTo(8 + side * 2.5, 2.5, 8 + side * 5, 2.5, 8 + side * 7, 3.5);
        leaf.lineTo(8 + side * 7, 13);
        leaf.cubicTo(8 + side * 5, 12, 8 + side * 2.5, 12, 8, 13.5);
        leaf.closeSubpath();
        p.setBrush(pages);
        p.drawPath(leaf);
        // The grey pen for the text lines is put back to the cover pen afterwards. Without that,
        // the second leaf would be outlined in grey.
        p.setPen(QPen(QColor(160, 176, 182), 0.6));
        for (const double y : {6.0, 8.0, 10.0})
            p.drawLine(QPointF(8 + side * 1.8, y), QPointF(8 + side * 5.4, y - 0.3));
        p.setPen(QPen(cover.darker(130), 0.8));
    }
    // The spine is drawn last so it covers the inner edges of both leaves.
    p.setPen(QPen(cover, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 4), QPointF(8, 13.5));
}

// The questionnaire's background: white with soft waves along the bottom.
void drawStressBackground(QPainter& p) {
    // The background is laid out in 480 × 366 units and rendered at scale 2 into 960 × 732.
    constexpr double w = 480;
    constexpr double h = 366;
    p.fillRect(QRectF(0, 0, w, h), Qt::white);
    const struct {
        double top;
        QColor colour;
    } waves[] = {{300, QColor(214, 236, 240)}, {318, QColor(190, 224, 230)}, {336, QColor(226, 242, 244)}};
    // The waves are drawn in order, so each one covers the lower part of the one before. Each
    // starts 18 below its top at the left edge and ends at its top at the right edge.
    for (const auto& wave : waves) {
        QPainterPath path(QPointF(0, wave.top + 18));
        path.cubicTo(w * 0.3, wave.top - 20, w * 0.6, wave.top + 40, w, wave.top);
        path.lineTo(w, h);
        path.lineTo(0, h);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(wave.colour);
        p.drawPath(path);
    }
}

// On failure the path goes to stderr and false is returned, so main can carry on with the other
// pictures.
bool save(const QImage& image, const QString& folder, const char* name) {
    const QString path = folder + "/" + name + ".png";
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "customiser-pictures: cannot write %s\n", qPrintable(path));
    return false;
}

// The A pictures fade the furniture to show the person's measurements. The B pictures fade the
// person to show the workstation's.
std::vector<Picture> measurementPictures() {
    const double left = 66;    // vertical dimensions behind the chair
    const double right = 386;  // vertical dimensions beyond the desk
    // This is the seat pan's top edge (y 191), which the sitting measurements start from.
    const double seat = 191;
    // These floor landmarks sit 12 units in from the dimension lines, so their dots land on the
    // floor beside the line.
    const QPointF floorLeft(left + 12, kFloorY);
    const QPointF floorRight(right - 12, kFloorY);
    // B7 picks two parts and measures horizontally between them. It runs from the back rest's
    // front at x 106.5 to the keyboard's front at x 198, drawn at y 110.
    return {
        {"A1", Faded::Furniture, {Part::UpperArm}, {{{126, 74}, {124, 143}, true, left}}},
        {"A2", Faded::Furniture, {Part::Forearm}, {{{122, 139}, {219, 139}, false, 162}}},
        {"A3", Faded::Furniture, {Part::Torso}, {{{112, seat}, {130, 74}, true, left}}},
        {"A4", Faded::Furniture, {Part::Eye}, {{{112, seat}, {155.5, 38.5}, true, left}}, true},
        {"A5", Faded::Furniture, {Part::BeltLine}, {{{112, seat}, {111, 149.5}, true, left}}},
        {"A6", Faded::Furniture, {Part::LowerLeg}, {{{222, seat}, {224, 275.5}, true, 204}}},
        {"B1", Faded::Person, {Part::BackRest}, {{{91, 149}, floorLeft, true, left}}},
        {"B2", Faded::Person, {Part::ArmRest}, {{{121, 143}, floorLeft, true, left}}},
        {"B3", Faded::Person, {Part::Seat}, {{{101, seat}, floorLeft, true, left}}},
        {"B4", Faded::Person, {Part::FootRest}, {{{296, 268}, {296, kFloorY}, true, 310}}},
        {"B5", Faded::Person, {Part::Monitor}, {{{324, 39}, floorRight, true, right}}, true},
        {"B6", Faded::Person, {Part::Keyboard}, {{{248, 142}, floorRight, true, right}}},
        {"B7", Faded::Person, {Part::BackRest, Part::Keyboard}, {{{106.5, 118}, {198, 146}, false, 110}}},
    };
}

}  // namespace

// The exit code is 2 for wrong usage, 1 if the folder cannot be made or any picture fails to save,
// and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: customiser-pictures <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder is already there, so the tool can be run again into the
    // same folder.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "customiser-pictures: cannot make %s\n", argv[1]);
        return 1;
    }
    // Measurement pictures are shown 300 x 225, the start picture 200 x 150.
    const QSize measureSize(600, 450);
    // This works out to 600 / 400 = 1.5, which gives 300 × 225 shown at twice the size.
    const double measureScale = measureSize.width() / kSceneWidth;
    bool written = true;
    for (const Picture& picture : measurementPictures()) {
        // &= keeps going after a failed save, so every picture is still attempted.
        written &= save(render([&](QPainter& p) { drawScene(p, picture); }, measureSize, measureScale),
                        folder, picture.name);
    }
    // The Start picture has nothing faded and nothing picked, so it shows the full scene at 1.0
    // scale.
    const Picture whole{"Start", Faded::Nothing, {}, {}};
    written &= save(render([&](QPainter& p) { drawScene(p, whole); }, QSize(400, 300), 1.0), folder, "Start");
    written &=
        save(render([](QPainter& p) { drawBook(p, false); }, QSize(32, 32), 2.0), folder, "NodeClosed");
    written &= save(render([](QPainter& p) { drawBook(p, true); }, QSize(32, 32), 2.0), folder, "NodeOpen");
    // drawStressBackground already has the shape render expects, so it is passed in directly.
    written &= save(render(drawStressBackground, QSize(960, 732), 2.0), folder, "StressBackground");
    return written ? 0 : 1;
}
