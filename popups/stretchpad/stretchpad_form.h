#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "lib/client_settings.h"
#include "platform/message_bus.h"
#include "popups/stretchpad/core/break_clock.h"
#include "popups/stretchpad/core/coach_arguments.h"
#include "popups/stretchpad/core/coach_setup.h"
#include "popups/stretchpad/core/exercise_rotation.h"
#include "popups/stretchpad/core/frame_animation.h"
#include "popups/stretchpad/screen_saver_inhibitor.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QToolButton;

namespace tw {

class SoundOutput;

// The exercise coach's window: the break clock with its bar, the exercise the
// rotation or the user picked (its animated frames, its instructions and its spoken
// description) and, for an enforced break, no way out before the time has run.
// It reads nothing but the frames and voice files: what it shows comes from the
// setup and the command line it is handed.
class TfrmStretchPad : public QMainWindow {
    Q_OBJECT

  public:
    TfrmStretchPad(const CoachArguments& arguments, CoachSetup setup, std::string programFolder);
    ~TfrmStretchPad() override;

    // The timers' ticks, public so that tests can drive them.
    void Timer1Timer();
    void Timer2Timer();
    // Starts exercise Number (1..11 in rotation order), as its menu item does.
    void startExercise(int number);
    // The program is asked to end (a signal): the window closes without starting an
    // enforced break again.
    void endOnRequest() { closeAllowed_ = true; }

    const BreakClock& clock() const { return clock_; }
    bool clockRunning() const;
    bool animationRunning() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildMenu();
    void applyLayout();
    void showClock();
    void loadExerciseFrames(const ExerciseFrames& frames, AnimationKind kind);
    void playExerciseSound(const std::string& fileName);
    void menuClick();
    void pauseButtonClick();
    void closeButtonClick();
    void image1DblClick();
    platform::LResult handleMessage(const platform::Message& message);

    // First in, last out: the screen saver is held off before anything else and
    // let go whatever becomes of the window.
    ScreenSaverInhibitor screenSaver_;
    TQRClientSettings settings_;  // where the rotation keeps ExerciseIndex
    CoachSetup setup_;
    std::string programFolder_;
    BreakClock clock_;
    ExerciseRotation rotation_;
    FrameAnimation animation_;
    std::uint32_t stretchPadMsgId_ = 0;
    std::uint32_t msgTestPress_ = 0;  // only with TIDEWELL_TEST_HOOKS set
    bool closeAllowed_ = false;
    QPoint pinned_;
    bool pinnedSet_ = false;
    std::string diagnostics_;

    // The frames of the exercise shown, decoded once when it starts.
    std::vector<QPixmap> frames_;
    std::string currentPrefix_ = "x";
    bool frameError_ = false;
    bool installTried_ = false;
    bool firstFrameShown_ = false;
    bool paintedOnce_ = false;
    // What Pause stopped, so that Continue starts only that again.
    bool clockWasRunning_ = false;
    bool animationWasRunning_ = false;
    std::unique_ptr<SoundOutput> sound_;
    std::unique_ptr<platform::WindowEndpoint> endpoint_;

    QWidget* panel_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* image1_ = nullptr;
    QLabel* exerciseMsg_ = nullptr;
    QLabel* paintBox1_ = nullptr;
    QLabel* quoteMsg_ = nullptr;
    QLabel* durationMsg_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QProgressBar* progressBar2_ = nullptr;
    QToolButton* pauseButton_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QAction* mnuFileExit_ = nullptr;
    std::vector<QAction*> exerciseActions_;  // by rotation number - 1
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
};

}  // namespace tw
