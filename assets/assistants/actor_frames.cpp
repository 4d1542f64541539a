// Draws the reminder's assistant characters, frame by frame, and writes their
// actor files: actor-frames <Assistants folder>
// makes KeyboardKid.aal with the folder KeyboardKid/ and pig.aal with pig/.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// How a character stands in one frame.
struct Pose {
    // Render scales about the point on the ground under the character's middle, so the feet stay
    // put while it grows.
    double scale = 1.0;     // grows from its feet
    // Render moves the origin up by this many pixels, lifting the whole drawing.
    double hop = 0.0;       // pixels off the ground
    // 0 hangs the arm down and 90 holds it out sideways; polar mirrors it by side, so the same
    // angle lifts either arm outwards.
    double leftArm = 20.0;  // degrees from hanging straight down, outwards
    double rightArm = 20.0;
    // drawPig adds this to the ears' fixed 20 degrees and mirrors it by side, so negative values
    // bring both ears upright.
    double ears = 0.0;  // degrees the ears turn outwards
    // Rotation of the whole tail about its root behind the body.
    double tail = 0.0;  // degrees the tail turns
    // Each pupil moves sideways by look times 18% of the eye's size.
    double look = 0.0;  // pupils to the side, -1 .. 1
    bool eyesClosed = false;
    bool mouthOpen = false;
};

struct Frame {
    Pose pose;
    // How long the frame shows, written after its name on its Frame line.
    int milliseconds;
};

struct AnimationSpec {
    const char* name;
    std::vector<Frame> frames;
};

using DrawCharacter = void (*)(QPainter&, const Pose&);

// Qt's y grows downwards, so 0 degrees points straight down from the point. Length 14 at 90
// degrees with side -1 gives from + (-14, 0).
QPointF polar(QPointF from, double length, double degreesFromDown, double side) {
    const double radians = degreesFromDown * std::numbers::pi / 180.0;
    return from + QPointF(side * length * std::sin(radians), length * std::cos(radians));
}

void drawEyes(QPainter& p, const Pose& pose, double y, double apart, double size) {
    for (const double side : {-1.0, 1.0}) {
        const QPointF centre(side * apart, y);
        if (pose.eyesClosed) {
            p.setPen(QPen(QColor(40, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt arc angles are in sixteenths of a degree; 200 to 340 degrees is the lower part of
            // the ellipse, the curve of a closed eye.
            p.drawArc(QRectF(centre.x() - size * 0.5, centre.y() - size * 0.3, size, size * 0.6), 200 * 16,
                      140 * 16);
            continue;
        }
        p.setPen(QPen(QColor(40, 30, 30), 1.0));
        p.setBrush(Qt::white);
        p.drawEllipse(centre, size * 0.5, size * 0.6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(25, 20, 20));
        // The pupil sits slightly low and moves with look; the small white dot drawn on it is a
        // highlight.
        const QPointF pupil = centre + QPointF(pose.look * size * 0.18, size * 0.08);
        p.drawEllipse(pupil, size * 0.26, size * 0.3);
        p.setBrush(Qt::white);
        p.drawEllipse(pupil + QPointF(-size * 0.08, -size * 0.12), size * 0.08, size * 0.08);
    }
}

void drawMouth(QPainter& p, const Pose& pose, QPointF centre, double width) {
    p.setPen(QPen(QColor(90, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
    if (pose.mouthOpen) {
        p.setBrush(QColor(150, 50, 60));
        p.drawEllipse(centre + QPointF(0, 2), width * 0.3, width * 0.28);
        return;
    }
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - width / 2, centre.y() - width / 3, width, width * 0.6), 200 * 16, 140 * 16);
}

// A keycap with a face, short legs in red shoes and arms with white gloves.
void drawKeyboardKid(QPainter& p, const Pose& pose) {
    // Coordinates start at the point on the ground between the feet, with y negative upwards, as
    // render sets it up.
    const QColor outline(95, 84, 62);
    // Legs and shoes.
    p.setPen(QPen(QColor(70, 70, 82), 4, Qt::SolidLine, Qt::RoundCap));
    for (const double side : {-1.0, 1.0})
        p.drawLine(QPointF(side * 12, -38), QPointF(side * 13, -9));
    p.setPen(QPen(QColor(110, 30, 25), 1.2));
    p.setBrush(QColor(205, 62, 50));
    for (const double side : {-1.0, 1.0})
        p.drawEllipse(QPointF(side * 16, -6), 9, 5);
    // Arms behind the body, hands in front.
    std::vector<QPointF> hands;
    // The left arm takes side -1 and the right side 1; the elbow turns by 80% of the arm's angle,
    // so a raised arm curves.
    for (const auto& [side, angle] : {std::pair{-1.0, pose.leftArm}, std::pair{1.0, pose.rightArm}}) {
        const QPointF shoulder(side * 31, -62);
        const QPointF elbow = polar(shoulder, 14, angle * 0.8, side);
        const QPointF hand = polar(elbow, 14, angle, side);
        p.setPen(QPen(QColor(70, 70, 82), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({shoulder, elbow, hand}));
        hands.push_back(hand);
    }
    // The keycap: darker sides, a lighter dished top.
    p.setPen(QPen(outline, 1.5));
    QLinearGradient sides(0, -100, 0, -36);
    sides.setColorAt(0, QColor(226, 216, 190));
    sides.setColorAt(1, QColor(196, 184, 156));
    p.setBrush(sides);
    p.drawRoundedRect(QRectF(-35, -100, 70, 64), 11, 11);
    QLinearGradient top(0, -97, 0, -46);
    top.setColorAt(0, QColor(254, 250, 238));
    top.setColorAt(1, QColor(234, 225, 200));
    p.setPen(QPen(QColor(200, 188, 160), 1));
    p.setBrush(top);
    p.drawRoundedRect(QRectF(-28, -97, 56, 50), 8, 8);
    QFont legend("DejaVu Sans");
    legend.setPixelSize(10);
    legend.setBold(true);
    p.setFont(legend);
    p.setPen(QColor(165, 152, 126));
    p.drawText(QRectF(-25, -96, 14, 14), Qt::AlignCenter, "K");
    // The face.
    drawEyes(p, pose, -75, 10, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 120, 120, 90));
    for (const double side : {-1.0, 1.0})
        p.drawEllipse(QPointF(side * 18, -63), 4.5, 3.5);
    drawMouth(p, pose, QPointF(0, -60), 14);
    // Gloves.
    p.setPen(QPen(QColor(120, 120, 130), 1.2));
    p.setBrush(Qt::white);
    // The gloves are drawn after the keycap, so the hands show in front of it while the arms stay
    // behind.
    for (const QPointF& hand : hands)
        p.drawEllipse(hand, 6, 6);
}

// A round little pig seen from the front, with flapping ears and a curly tail.
void drawPig(QPainter& p, const Pose& pose) {
    const QColor skin(250, 178, 192);
    const QColor darker(226, 132, 152);
    const QPen outline(QColor(178, 92, 112), 1.5);
    // Curly tail behind the body.
    p.save();
    // The tail's root sits at the body's right edge; save and restore keep the rotation to the
    // tail alone.
    p.translate(34, -42);
    p.rotate(pose.tail);
    QPainterPath tail;
    tail.moveTo(0, 0);
    for (int i = 1; i <= 40; ++i) {
        // t runs in 40 steps up to 2.6 pi, about 1.3 turns, while the radius grows from 3 to 3 +
        // 2.5 * 2.6 = 9.5, making a spiral.
        const double t = i / 40.0 * 2.6 * std::numbers::pi;
        const double r = 3 + 2.5 * t / std::numbers::pi;
        tail.lineTo(6 + r * std::cos(t) - 3, -r * std::sin(t) * 0.9);
    }
    p.setPen(QPen(darker, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    p.restore();
    // Legs with dark hooves.
    p.setPen(outline);
    // Each hoof covers the bottom 5 pixels of its leg.
    for (const double x : {-22.0, -8.0, 8.0, 22.0}) {
        p.setBrush(darker);
        p.drawRoundedRect(QRectF(x - 5, -20, 10, 17), 3, 3);
        p.setBrush(QColor(120, 70, 70));
        p.drawRoundedRect(QRectF(x - 5, -7, 10, 5), 2, 2);
    }
    // Body.
    QRadialGradient body(QPointF(-8, -46), 44);
    body.setColorAt(0, QColor(255, 214, 222));
    body.setColorAt(1, skin);
    p.setBrush(body);
    p.drawEllipse(QPointF(0, -34), 36, 24);
    // Ears, then the head over them.
    for (const double side : {-1.0, 1.0}) {
        p.save();
        p.translate(side * 17, -86);
        // Each ear turns about its own base, mirrored by side.
        p.rotate(side * (20 + pose.ears));
        p.setBrush(darker);
        p.drawPolygon(QPolygonF({QPointF(-8, 6), QPointF(8, 6), QPointF(0, -14)}));
        p.restore();
    }
    QRadialGradient head(QPointF(-8, -76), 36);
    head.setColorAt(0, QColor(255, 218, 226));
    head.setColorAt(1, skin);
    p.setBrush(head);
    p.drawEllipse(QPointF(0, -66), 28, 26);
    drawEyes(p, pose, -74, 11, 10);
    p.setPen(outline);
    p.setBrush(QColor(240, 150, 170));
    p.drawEllipse(QPointF(0, -60), 12, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 70, 90));
    for (const double side : {-1.0, 1.0})
        p.drawEllipse(QPointF(side * 4.5, -60), 2.2, 3.2);
    drawMouth(p, pose, QPointF(0, -48), 10);
}

QImage render(DrawCharacter draw, const QSize& stage, const Pose& pose) {
    // Premultiplied ARGB filled with transparency, so the saved PNGs keep the alpha around the
    // character.
    QImage image(stage, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Puts the origin at the stage's bottom middle, 3 pixels above the edge and raised by hop;
    // scaling after that grows the figure from its feet.
    p.translate(stage.width() / 2.0, stage.height() - 3 - pose.hop);
    p.scale(pose.scale, pose.scale);
    draw(p, pose);
    return image;
}

bool writeActor(const QString& folder, const QString& fileName, const QString& displayName,
                const QSize& stage, DrawCharacter draw, const std::vector<AnimationSpec>& animations) {
    // The frames folder has the actor file's name, so pig/ lies beside pig.aal.
    const QString frames = fileName;
    if (!QDir(folder).mkpath(frames)) return false;
    QString text;
    QTextStream actor(&text);
    actor << "# " << displayName << ": drawn by actor-frames for the break reminder.\n"
          << "TidewellActor 1\nName " << displayName << "\nSize " << stage.width() << " " << stage.height()
          << "\nFrames " << frames << "\n";
    for (const AnimationSpec& animation : animations) {
        actor << "\nAnimation " << animation.name << "\n";
        int number = 0;
        for (const Frame& frame : animation.frames) {
            // A frame's name is the animation's name in lower case with a two-digit number
            // counting from 01, such as getattention-03.png.
            const QString name =
                QString("%1-%2.png").arg(QString(animation.name).toLower()).arg(++number, 2, 10, QChar('0'));
            // A frame that cannot be saved stops the actor before its .aal is written.
            if (!render(draw, stage, frame.pose).save(folder + "/" + frames + "/" + name, "PNG"))
                return false;
            actor << "Frame " << name << " " << frame.milliseconds << "\n";
        }
    }
    actor.flush();
    // The actor file comes last: the build takes it as the sign that all frames exist.
    QSaveFile file(folder + "/" + fileName + ".aal");
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.toUtf8());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial actor file.
    return file.commit();
}

// The animations every character has, from its resting pose and how it asks for
// attention.
std::vector<AnimationSpec> animationsFor(const Pose& rest, const std::vector<Pose>& attention,
                                         const std::vector<Pose>& attentionLoop) {
    const auto scaled = [&](double scale, double hop) {
        Pose pose = rest;
        pose.scale = scale;
        pose.hop = hop;
        return pose;
    };
    const auto changed = [&](auto change) {
        Pose pose = rest;
        change(pose);
        return pose;
    };
    std::vector<AnimationSpec> result;
    // Show grows from 0.15 to an overshoot of 1.06 and settles at 1.0, rising up to 8 pixels on
    // the way.
    result.push_back({"Show",
                      {{scaled(0.15, 0), 50},
                       {scaled(0.4, 2), 50},
                       {scaled(0.7, 6), 50},
                       {scaled(1.0, 8), 60},
                       {scaled(1.06, 3), 60},
                       {scaled(1.0, 0), 80}}});
    // Hide shrinks to 0.1 in 60 + 50 + 50 + 50 + 50 = 260 ms.
    result.push_back({"Hide",
                      {{scaled(1.0, 4), 60},
                       {scaled(0.8, 6), 50},
                       {scaled(0.55, 4), 50},
                       {scaled(0.3, 1), 50},
                       {scaled(0.1, 0), 50}}});
    result.push_back({"RestPose", {{rest, 1000}}});
    // Idle looks left, then right, comes back and blinks once: 400 + 400 + 150 + 120 + 200 = 1270
    // ms.
    result.push_back({"Idle",
                      {{changed([](Pose& p) { p.look = -1; }), 400},
                       {changed([](Pose& p) { p.look = 1; }), 400},
                       {rest, 150},
                       {changed([](Pose& p) { p.eyesClosed = true; }), 120},
                       {rest, 200}}});
    AnimationSpec getAttention{"GetAttention", {}};
    for (const Pose& pose : attention)
        getAttention.frames.push_back({pose, 90});
    result.push_back(getAttention);
    AnimationSpec continued{"GetAttentionContinued", {}};
    // Three rounds of the loop's poses, so two poses make six frames of 110 ms, 660 ms in all.
    for (int round = 0; round < 3; ++round) {
        for (const Pose& pose : attentionLoop)
            continued.frames.push_back({pose, 110});
    }
    result.push_back(continued);
    AnimationSpec back{"GetAttentionReturn", {}};
    // GetAttentionReturn plays the attention poses backwards and ends at rest, undoing
    // GetAttention.
    for (auto pose = attention.rbegin(); pose != attention.rend(); ++pose)
        back.frames.push_back({*pose, 80});
    back.frames.push_back({rest, 100});
    result.push_back(back);
    return result;
}

std::vector<AnimationSpec> keyboardKidAnimations() {
    const Pose rest;
    std::vector<Pose> raise;
    // Raises the right arm in four steps; past 120 degrees the character hops 3 pixels and opens
    // its mouth.
    for (const double angle : {50.0, 90.0, 130.0, 160.0}) {
        Pose pose;
        pose.rightArm = angle;
        pose.hop = angle > 120 ? 3 : 0;
        pose.mouthOpen = angle > 120;
        raise.push_back(pose);
    }
    std::vector<Pose> wave;
    for (const double angle : {140.0, 175.0}) {
        // Waving starts from the last raised pose and swings the right arm between 140 and 175
        // degrees, with the left arm out at 35 and the eyes looking right.
        Pose pose = raise.back();
        pose.rightArm = angle;
        pose.leftArm = 35;
        pose.look = 1;
        wave.push_back(pose);
    }
    return animationsFor(rest, raise, wave);
}

std::vector<AnimationSpec> pigAnimations() {
    const Pose rest;
    std::vector<Pose> perk;
    // The ears turn -12, -24 and -36, the hop is 3, 6 and 9, and the tail turns 12, 24 and 36; the
    // mouth opens on the third step.
    for (const double step : {1.0, 2.0, 3.0}) {
        Pose pose;
        pose.ears = -12 * step;
        pose.hop = 3 * step;
        pose.tail = 12 * step;
        pose.mouthOpen = step == 3;
        perk.push_back(pose);
    }
    std::vector<Pose> bounce;
    for (const double hop : {10.0, 2.0}) {
        Pose pose = perk.back();
        pose.hop = hop;
        // Bounces between high (hop 10, ears -40, tail -15) and low (hop 2, ears 5, tail 25).
        pose.ears = hop > 5 ? -40 : 5;
        pose.tail = hop > 5 ? -15 : 25;
        bounce.push_back(pose);
    }
    return animationsFor(rest, perk, bounce);
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set before QGuiApplication is built, so the program runs without a
    // display while still having the fonts QPainter draws text with.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: actor-frames <Assistants folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Makes the folder first, then each actor in turn; the first failure stops the rest from being
    // written.
    if (!QDir().mkpath(folder) ||
        !writeActor(folder, "KeyboardKid", "Keyboard Kid", QSize(112, 128), drawKeyboardKid,
                    keyboardKidAnimations()) ||
        !writeActor(folder, "pig", "Little Pig", QSize(112, 112), drawPig, pigAnimations())) {
        std::fprintf(stderr, "actor-frames: cannot write the actors into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
