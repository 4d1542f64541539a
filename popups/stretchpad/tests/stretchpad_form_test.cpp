// The coach's window driven by its two timers' ticks: layouts per mode, the clock
// on the screen, the rotation, the animation, Pause, closing (with the message to
// the reminder window and the restart of an enforced break) and the voice install.
#include "popups/stretchpad/stretchpad_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "lib/break_monitor_protocol.h"
#include "lib/files.h"
#include "platform/message_bus.h"
#include "popups/core/pref_record.h"
#include "popups/stretchpad/core/exercise_table.h"
#include "popups/stretchpad/core/jpeg_frames.h"
#include "testsupport/peer_process.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The staged add-ins folder: its art is linked into each test's program folder, and a test that
// needs a damaged frame set copies frames from it.
const std::string kStagedAddins = std::string(TIDEWELL_STAGE_DIR) + "/Addins/";

// Each test gets a program folder in the temp folder, with the staged art linked in and a shell
// script under the coach library's name. Its setup has the voice off, a two-minute break and the
// restart style "NoActor".
class CoachWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        program = GetTempFolder() + "program/";
        fs::create_directories(program);
        // The link lets the form find its frames under program/art without copying them. The
        // missing-frames test removes the link and builds a real folder in its place.
        fs::create_directory_symlink(kStagedAddins + "art", program + "art");
        // A stand-in for the coach itself, recording how a restart started it.
        std::ofstream(program + "Stretchpad.dll")
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && /bin/mv \"$0.args.tmp\" \"$0.args\"\n";
        // owner_all includes execute, so a restart can run the script. Without it no .args file
        // appears, and restartArguments waits out its five seconds and returns nothing.
        fs::permissions(program + "Stretchpad.dll", fs::perms::owner_all);
        SetDefaultPrefs(setup.pref);
        // With the voice off, no test here opens the install dialog unless it turns the voice on
        // itself.
        setup.pref.EBAudibleEx = false;
        setup.soundsFolder = GetTempFolder() + "data/Sounds/";
        // Two minutes is 120 Timer1 ticks: the normal-break test is still visible after 119 ticks
        // and closed after 120.
        setup.breakMinutes = 2;
        setup.restartStyle = "NoActor";
    }

    // Builds the form from the parsed command-line words, the fixture's setup and its program
    // folder. It shows the form so that isVisible checks mean something; the caller owns the
    // result.
    std::unique_ptr<TfrmStretchPad> open(const std::vector<std::string>& arguments) {
        auto form = std::make_unique<TfrmStretchPad>(ParseCoachArguments(arguments), setup, program);
        form->show();
        return form;
    }

    template <typename T>
    static T* child(const TfrmStretchPad& form, const char* name) {
        // Finds a child by object name. A missing child fails the test with its name and returns
        // null.
        T* found = form.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Calls Timer1's handler once per simulated second, so a two-minute break runs in no real
    // time. The animation handler, Timer2Timer, is never called here.
    static void tick(TfrmStretchPad& form, int seconds) {
        for (int i = 0; i < seconds; ++i)
            form.Timer1Timer();
    }

    std::vector<std::string> restartArguments() const {
        const std::string record = program + "Stretchpad.dll.args";
        // The script writes to .args.tmp and then renames it, so .args only ever exists complete.
        // The restarted process runs on its own, so this polls up to 500 × 10 ms = 5 s for the
        // file, then returns one argument per line, or nothing if no file came.
        for (int i = 0; i < 500 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(10ms);
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string program;
    CoachSetup setup;
};

// The reminder window of the outside suite, standing by to hear that a break was taken.
class ReminderWindow {
  public:
    ReminderWindow() {
        // Registers under the reminder's window class and caption so that the coach's closing
        // message reaches it. It counts only messages whose ID matches StretchPadMsgID, and
        // answers each message with 0.
        endpoint_ = platform::WindowEndpoint::create(kReminderWindowClass, kReminderWindowCaption,
                                                     [this](const platform::Message& message) {
                                                         if (message.message == msg_) ++received_;
                                                         return 0;
                                                     });
    }
    // How many StretchPadMsgID arrived within a while.
    int received(std::chrono::milliseconds wait = 2s) {
        const auto until = std::chrono::steady_clock::now() + wait;
        // Pumps messages until the first one counts or the wait runs out. A check that expects 0
        // therefore passes a short wait; otherwise it would sit through the full 2 s.
        while (std::chrono::steady_clock::now() < until && received_ == 0) {
            platform::WaitMessage(50ms);
            platform::DispatchMessages();
        }
        return received_;
    }

  private:
    // Registered by name, so it equals the ID the coach gets for the same name.
    std::uint32_t msg_ = platform::RegisterWindowMessage(kStretchPadMsgIDName);
    int received_ = 0;
    std::unique_ptr<platform::WindowEndpoint> endpoint_;
};

TEST_F(CoachWindow, FromTheReminderItRunsADemoFromTheSecondsAlreadyTaken) {
    // The fourth argument is the seconds already taken. A demo keeps Close, File > Exit and the
    // window frame.
    auto form = open({"Standard", "Demo", "1", "40"});
    EXPECT_EQ(child<QProgressBar>(*form, "ProgressBar2")->value(), 20);
    EXPECT_TRUE(child<QToolButton>(*form, "CloseButton")->isVisible());
    EXPECT_TRUE(child<QAction>(*form, "mnuFileExit")->isEnabled());
    EXPECT_FALSE(form->windowFlags() & Qt::FramelessWindowHint);
    const QString approval = child<QLabel>(*form, "DurationMsg")->text();
    EXPECT_TRUE(approval.startsWith("These exercises have been checked"));
    // 200 ticks outlast the fixture's 120-second break, yet the demo stays open and its approval
    // text is unchanged.
    tick(*form, 200);
    EXPECT_EQ(child<QLabel>(*form, "DurationMsg")->text(), approval);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(CoachWindow, AnEnforcedBreakOffersNoWayOutUntilItsEnd) {
    // One minute puts the end at tick 60. After 59 ticks the window is still locked; the 60th
    // shows Close and Pause, enables Exit and hides the progress bar.
    setup.breakMinutes = 1;
    ReminderWindow reminder;
    auto form = open({"NoActor", "enforced", "1"});
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(child<QToolButton>(*form, "CloseButton")->isVisible());
    EXPECT_FALSE(child<QToolButton>(*form, "PauseButton")->isVisible());
    EXPECT_FALSE(child<QAction>(*form, "mnuFileExit")->isEnabled());
    EXPECT_TRUE(child<QProgressBar>(*form, "ProgressBar2")->isVisible());
    // At the start: 0 minutes elapsed, 1 to go.
    EXPECT_EQ(child<QLabel>(*form, "DurationMsg")->text(),
              "Enforced Exercise Break: \n0 minutes elapsed, 1 minute to go.");
    tick(*form, 59);
    EXPECT_FALSE(child<QToolButton>(*form, "CloseButton")->isVisible());
    tick(*form, 1);
    EXPECT_TRUE(child<QToolButton>(*form, "CloseButton")->isVisible());
    EXPECT_TRUE(child<QToolButton>(*form, "PauseButton")->isVisible());
    EXPECT_TRUE(child<QAction>(*form, "mnuFileExit")->isEnabled());
    EXPECT_FALSE(child<QProgressBar>(*form, "ProgressBar2")->isVisible());
    // Closing after the end sends exactly one message to the reminder and starts no restart.
    child<QToolButton>(*form, "CloseButton")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(reminder.received(), 1);
    EXPECT_FALSE(fs::exists(program + "Stretchpad.dll.args"));  // no restart
}

// Alt+F4 (or the system) before the end starts the break again, as enforced.
TEST_F(CoachWindow, AnEnforcedBreakClosedEarlyStartsAgain) {
    // The restarted coach gets the style as its first argument, then "Enforced". An empty style
    // still arrives as an empty first line.
    for (const char* style : {"NoActor", ""}) {
        SCOPED_TRACE(std::string("style '") + style + "'");
        // Clears the previous round's record so that restartArguments waits for this round's.
        fs::remove(program + "Stretchpad.dll.args");
        setup.restartStyle = style;
        ReminderWindow reminder;
        auto form = open({"NoActor", "Enforced", "1"});
        tick(*form, 30);
        // 30 ticks into a 60-second enforced break, so this counts as closing early.
        form->close();
        EXPECT_FALSE(form->isVisible());
        EXPECT_THAT(restartArguments(), ::testing::ElementsAre(style, "Enforced"));
        // The short wait keeps this check from spending the full 2 s when 0 is expected.
        EXPECT_EQ(reminder.received(200ms), 0);
    }
}

TEST_F(CoachWindow, ANormalBreakClosesItselfAtItsEndAndSaysSo) {
    ReminderWindow reminder;
    // A "normal" break lasts the fixture's two minutes: visible after 119 ticks, closed with one
    // message after 120.
    auto form = open({"s", "normal", "1"});
    EXPECT_FALSE(form->windowFlags() & Qt::FramelessWindowHint);
    tick(*form, 119);
    EXPECT_TRUE(form->isVisible());
    tick(*form, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(reminder.received(), 1);
}

// Closing before the break has run out tells the reminder nothing.
TEST_F(CoachWindow, ClosingEarlyTellsTheReminderNothing) {
    ReminderWindow reminder;
    auto form = open({"Standard", "Demo", "1", "40"});
    tick(*form, 30);
    // Escape at 30 ticks closes the demo well before its break is over, so no message is sent.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(reminder.received(300ms), 0);
}

// The first exercise comes at the first second; its frames animate and the
// introduction gives way to the instructions.
TEST_F(CoachWindow, TheRotationStartsTheNextExerciseAndItsFramesAnimate) {
    // Makes exercise 2 the next one in the rotation.
    setup.exerciseIndex = 1;  // head turns next
    auto form = open({"Standard", "Demo", "1"});
    EXPECT_TRUE(child<QLabel>(*form, "QuoteMsg")->isVisible());
    tick(*form, 1);
    EXPECT_FALSE(child<QLabel>(*form, "QuoteMsg")->isVisible());
    const Exercise* headTurns = ExerciseByNumber(2);
    EXPECT_EQ(child<QLabel>(*form, "ExerciseMsg")->text().toStdString(), std::string(headTurns->instruction));
    EXPECT_TRUE(form->animationRunning());
    // One Timer2 tick swaps Label3 for Label5 and paints a 340×376 frame into PaintBox1.
    form->Timer2Timer();
    EXPECT_TRUE(child<QLabel>(*form, "Label5")->isVisible());
    EXPECT_FALSE(child<QLabel>(*form, "Label3")->isVisible());
    EXPECT_EQ(child<QLabel>(*form, "PaintBox1")->pixmap().size(), QSize(340, 376));
    // After 21 ticks in all, the rotation has moved on to exercise 3.
    tick(*form, 20);
    EXPECT_EQ(child<QLabel>(*form, "ExerciseMsg")->text().toStdString(),
              std::string(ExerciseByNumber(3)->instruction));
}

// A click on an exercise menu stops the rotation: the exercise shown stays.
TEST_F(CoachWindow, AMenuClickStopsTheRotation) {
    auto form = open({"Standard", "Demo", "1"});
    QMenu* neck = child<QMenu>(*form, "mnuNeck");
    // Emitted by hand, as opening the menu would, before its action is triggered.
    QMetaObject::invokeMethod(neck, "aboutToShow");
    child<QAction>(*form, "mnuNeckChin")->trigger();
    const QString chin = child<QLabel>(*form, "ExerciseMsg")->text();
    // 100 ticks would take the rotation through several exercises, yet the text stays.
    tick(*form, 100);
    EXPECT_EQ(child<QLabel>(*form, "ExerciseMsg")->text(), chin);
}

TEST_F(CoachWindow, OnlyTheEnabledExercisesCanBePicked) {
    // Turning Chin and Shakes off disables their menu items; the other items shown stay enabled.
    setup.pref.Chin = false;
    setup.pref.Shakes = false;
    auto form = open({"Standard", "Demo", "1"});
    EXPECT_FALSE(child<QAction>(*form, "mnuNeckChin")->isEnabled());
    EXPECT_FALSE(child<QAction>(*form, "mnuArmShakes")->isEnabled());
    EXPECT_TRUE(child<QAction>(*form, "mnuPosture")->isEnabled());
    EXPECT_TRUE(child<QAction>(*form, "mnuWristCircles")->isEnabled());
}

// Pause stops the clock and the frames; Continue starts again only what ran.
TEST_F(CoachWindow, PauseAndContinue) {
    auto form = open({"Standard", "Demo", "1"});
    QToolButton* pause = child<QToolButton>(*form, "PauseButton");
    // Starting an exercise runs both the clock and the animation, so Pause has both to stop.
    form->startExercise(11);
    ASSERT_TRUE(form->clockRunning());
    ASSERT_TRUE(form->animationRunning());
    pause->click();
    EXPECT_EQ(pause->text(), "Contin&ue");
    EXPECT_FALSE(form->clockRunning());
    EXPECT_FALSE(form->animationRunning());
    pause->click();
    EXPECT_EQ(pause->text(), "&Pause");
    EXPECT_TRUE(form->clockRunning());
    EXPECT_TRUE(form->animationRunning());
}

// A set with a missing file: the error text, no animation, and none after
// Pause and Continue either.
TEST_F(CoachWindow, MissingFramesShowTheErrorAndNothingAnimates) {
    // fs::remove deletes the symlink, not the staged art. A real folder then gets every vw frame
    // except number 4.
    fs::remove(program + "art");
    fs::create_directories(program + "art");
    for (int n = 1; n <= 11; ++n)
        if (n != 4) fs::copy_file(FrameFilePath(kStagedAddins, "vw", n), FrameFilePath(program, "vw", n));
    auto form = open({"Standard", "Demo", "1"});
    // Exercise 6 uses the vw set copied above, which lacks frame 4.
    form->startExercise(6);  // wrist circles
    EXPECT_TRUE(child<QLabel>(*form, "ExerciseMsg")->text().startsWith("Error - Animation file/s missing."));
    EXPECT_FALSE(form->animationRunning());
    QToolButton* pause = child<QToolButton>(*form, "PauseButton");
    pause->click();
    pause->click();
    EXPECT_FALSE(form->animationRunning());
    // Even a stray tick with nothing loaded must leave the form working.
    form->Timer2Timer();  // even a stray tick shows only a loaded frame
    // The same exercise again is not retried.
    form->startExercise(6);
    EXPECT_FALSE(form->animationRunning());
}

// The same exercise twice in a row goes on where it was.
TEST_F(CoachWindow, TheSameExerciseAgainIsNotReloaded) {
    const auto frame = [](int n) {
        // Frame files are numbered from 1, so frame(n) is animation index n−1. copy() detaches the
        // image from the decoded buffer before that buffer is freed.
        const auto decoded = DecodeJpegFile(FrameFilePath(kStagedAddins, "vn", n));
        return QImage(decoded->pixels.data(), decoded->width, decoded->height, decoded->width * 4,
                      QImage::Format_RGBX8888)
            .copy();
    };
    auto form = open({"Standard", "Demo", "1"});
    form->startExercise(2);  // head turns: frames 0, 1, 2, ...
    for (int i = 0; i < 5; ++i)
        form->Timer2Timer();
    form->startExercise(2);
    // Trace: the first five ticks show indices 0 to 4, and the repeated start keeps the position,
    // so this sixth tick shows index 5, file 6. A reload would show index 0, file 1, which is the
    // second check.
    form->Timer2Timer();
    const QImage shown =
        child<QLabel>(*form, "PaintBox1")->pixmap().toImage().convertToFormat(QImage::Format_RGBX8888);
    EXPECT_TRUE(shown == frame(6));  // frame index 5
    EXPECT_FALSE(shown == frame(1));
    EXPECT_TRUE(form->animationRunning());
}

}  // namespace
}  // namespace tw
