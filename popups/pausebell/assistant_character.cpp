/*
 * Implements the assistant character. create loads and scales every frame and sets up the
 * borderless window and its two timers. play adds names to a queue. startNext takes the next name
 * from the queue, and nextFrame steps through its frames on a single-shot timer. When the queue
 * runs empty, the character either hides, if a hide was asked for, or shows the first frame of
 * RestPose. The idle timer ticks every two seconds, but only a resting character counts ticks and
 * reports its idle level.
 */
#include "popups/pausebell/assistant_character.h"

#include <QBitmap>
#include <QPainter>

#include "lib/widgets/qt_convert.h"
#include "lib/widgets/suite_popup.h"

namespace tw {
namespace {

// With 2000 ms ticks, 5 ticks make ten seconds and 30 ticks make a minute. The own Idle animation
// plays every 4 ticks, that is every eight seconds.
constexpr int kIdleTickMs = 2000;
constexpr int kBoredAfterTicks = 5;    // ten seconds
constexpr int kAsleepAfterTicks = 30;  // a minute
// Left to itself the character plays its Idle animation every eight seconds.
constexpr int kOwnIdleEveryTicks = 4;

const QString kRestPose = "RestPose";

}  // namespace

std::unique_ptr<AssistantCharacter> AssistantCharacter::create(const ActorDefinition& actor,
                                                               std::string* error) {
    // The constructor is private, so the object is made with new here instead of through
    // std::make_unique.
    std::unique_ptr<AssistantCharacter> character(new AssistantCharacter);
    character->stage_ = QSize(actor.width, actor.height);
    for (const ActorAnimation& source : actor.animations) {
        Animation animation{toQString(source.name), {}};
        for (const ActorFrame& frame : source.frames) {
            QPixmap picture;
            if (!picture.load(toQString(frame.file), "PNG")) {
                // A single unreadable frame makes the whole character fail. The reason is written
                // only when the caller passed somewhere to put it.
                if (error != nullptr) *error = actor.name + ": the frame " + frame.file + " cannot be read";
                return nullptr;
            }
            animation.frames.emplace_back(
                picture.scaled(character->stage_, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                frame.intervalMs);
        }
        character->animations_.push_back(std::move(animation));
    }
    QWidget& stage = *character;
    stage.setObjectName("Assistant");
    stage.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus);
    stage.setAttribute(Qt::WA_ShowWithoutActivating);
    stage.setAttribute(Qt::WA_NoSystemBackground);
    stage.setFixedSize(character->stage_);
    MarkAsSuitePopup(stage);
    // The timer fires once per frame, because each frame has its own interval; nextFrame starts it
    // again with the next interval.
    character->frameTimer_.setSingleShot(true);
    connect(&character->frameTimer_, &QTimer::timeout, character.get(), &AssistantCharacter::nextFrame);
    character->idleTimer_.setInterval(kIdleTickMs);
    connect(&character->idleTimer_, &QTimer::timeout, character.get(), &AssistantCharacter::idleTick);
    return character;
}

const AssistantCharacter::Animation* AssistantCharacter::find(const QString& name) const {
    for (const Animation& animation : animations_) {
        if (animation.name.compare(name, Qt::CaseInsensitive) == 0) return &animation;
    }
    return nullptr;
}

void AssistantCharacter::showCharacter() {
    // A hide that was pending and any queued or playing animation are dropped, so showing always
    // begins with a clean Show.
    hideWhenDone_ = false;
    idleTicks_ = 0;
    queue_.clear();
    playing_ = nullptr;
    frameTimer_.stop();
    // The first frame is in place before the stage appears, so it never shows empty.
    showFrame(find("Show")->frames.front().first);
    show();
    play("Show");
}

void AssistantCharacter::hideCharacter() {
    // Returning here when the character is already hidden or already hiding keeps a second call
    // from queuing Hide again.
    if (state_ == Hidden || hideWhenDone_) return;
    // The queue is emptied and the current animation stopped, so Hide starts at once. Once Hide
    // ends, startNext takes the stage down.
    queue_.clear();
    playing_ = nullptr;
    frameTimer_.stop();
    hideWhenDone_ = true;
    play("Hide");
}

void AssistantCharacter::play(const QString& animation) {
    if (find(animation) == nullptr) return;
    queue_.push_back(animation);
    // Playback starts only when nothing is playing; otherwise the animation waits its turn in the
    // queue.
    if (playing_ == nullptr) startNext();
}

void AssistantCharacter::setAutoIdle(bool on) {
    if (on)
        idleTimer_.start();
    else
        idleTimer_.stop();
}

void AssistantCharacter::startNext() {
    if (queue_.empty()) {
        playing_ = nullptr;
        if (hideWhenDone_) {
            hide();
            state_ = Hidden;
            current_.clear();
            return;
        }
        state_ = Resting;
        current_ = kRestPose;
        showFrame(find(kRestPose)->frames.front().first);
        return;
    }
    // play queues only names that find located, so this lookup returns an animation.
    playing_ = find(queue_.front());
    queue_.pop_front();
    state_ = Animating;
    current_ = playing_->name;
    frameIndex_ = 0;
    showFrame(playing_->frames.front().first);
    frameTimer_.start(playing_->frames.front().second);
}

void AssistantCharacter::nextFrame() {
    if (playing_ == nullptr) return;
    // Once the last frame has had its time, control passes to the next queued animation, or to
    // rest or hiding.
    if (++frameIndex_ >= playing_->frames.size()) {
        startNext();
        return;
    }
    const auto& [picture, interval] = playing_->frames[frameIndex_];
    showFrame(picture);
    frameTimer_.start(interval);
}

void AssistantCharacter::showFrame(const QPixmap& frame) {
    frame_ = frame;
    // The character's outline is the window's shape: no compositor is needed for the
    // desktop to show around it.
    if (frame_.hasAlphaChannel()) setMask(QRegion(frame_.mask()).translated(frameOrigin()));
    update();
}

QPoint AssistantCharacter::frameOrigin() const {
    // For example, a 200×150 stage with a 100×150 frame gives an origin of (50, 0): the frame is
    // centred across and stands on the bottom edge.
    return QPoint((stage_.width() - frame_.width()) / 2, stage_.height() - frame_.height());
}

void AssistantCharacter::idleTick() {
    if (state_ != Resting) return;
    ++idleTicks_;
    // Ticks 1 to 4 give level 1, ticks 5 to 29 give level 2, and tick 30 onwards gives level 3.
    const int level = idleTicks_ < kBoredAfterTicks ? 1 : idleTicks_ < kAsleepAfterTicks ? 2 : 3;
    bool handled = false;
    emit idle(level, &handled);
    // Receivers of idle can set handled to take over. When none does, the character plays Idle on
    // every fourth tick. That animation leaves the Resting state, so ticks stop counting until the
    // character rests again.
    if (!handled && idleTicks_ % kOwnIdleEveryTicks == 0) play("Idle");
}

void AssistantCharacter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(frameOrigin(), frame_);
}

}  // namespace tw
