#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "popups/core/actor_file.h"

namespace tw {

// The reminder's assistant: an animated character on a small borderless stage that
// stays on top of other windows. It plays the animations of its actor file one
// after another, rests in its RestPose between them, and while it rests reports
// how idle it has been (level 1, then 2 after ten seconds, 3 after a minute) so
// that the reminder may have it do something; otherwise it idles by itself.
class AssistantCharacter : public QWidget {
    Q_OBJECT

  public:
    enum State { Hidden = 0, Resting = 1, Animating = 2 };

    // The character of an actor read from its file, with its frames' pictures loaded.
    // Nothing, with the reason in Error, when a frame fails to load.
    static std::unique_ptr<AssistantCharacter> create(const ActorDefinition& actor,
                                                      std::string* error = nullptr);

    QSize stageSize() const { return stage_; }
    State state() const { return state_; }
    // The animation on screen, or RestPose while resting.
    QString currentAnimation() const { return current_; }

    // Shows the stage and plays Show.
    void showCharacter();
    // Plays Hide, then takes the stage off the screen.
    void hideCharacter();
    // Queues an animation; one the actor does not have is left out.
    void play(const QString& animation);
    // Idle reports on or off (off at first).
    void setAutoIdle(bool on);

  signals:
    // While resting, every two seconds. A receiver that plays something sets Handled.
    void idle(int level, bool* handled);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Animation {
        QString name;
        std::vector<std::pair<QPixmap, int>> frames;  // picture and milliseconds
    };

    AssistantCharacter() = default;
    const Animation* find(const QString& name) const;
    void startNext();
    void nextFrame();
    void showFrame(const QPixmap& frame);
    // Frames stand centred on the stage's floor.
    QPoint frameOrigin() const;
    void idleTick();

    QSize stage_;
    std::vector<Animation> animations_;
    std::deque<QString> queue_;
    const Animation* playing_ = nullptr;
    size_t frameIndex_ = 0;
    QPixmap frame_;
    State state_ = Hidden;
    QString current_;
    bool hideWhenDone_ = false;
    int idleTicks_ = 0;
    QTimer frameTimer_;
    QTimer idleTimer_;
};

}  // namespace tw
