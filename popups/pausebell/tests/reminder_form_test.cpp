// The reminder form in this process, on the offscreen platform: what it shows of
// the reminder it is handed, where, and how it answers the agent's messages.
#include "popups/pausebell/reminder_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "lib/addin_settings.h"
#include "lib/break_monitor_protocol.h"
#include "lib/files.h"
#include "platform/qt/bus_pump.h"
#include "popups/core/pref_record.h"
#include "popups/pausebell/assistant_character.h"
#include "popups/pausebell/level_progress_bar.h"
#include "popups/pausebell/reminder_panel.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using platform::Message;

// Folder of actor files staged by the build under TIDEWELL_STAGE_DIR; the assistant tests read
// KeyboardKid.aal and pig.aal from it, so they need a staged build.
const std::string kAssistants = std::string(TIDEWELL_STAGE_DIR) + "/Addins/Assistants/";

// Valid timings; Extra elements come first, and the first of two elements of one name counts.
std::string settingsXml(const std::string& extra) {
    // Extra goes before the fixed timings so that a test can override one of them. For example,
    // settingsXml("<EBRestDuration>3</EBRestDuration>") puts the 3 ahead of the fixed 2. The 3
    // wins, and the exercise break lasts 180 seconds.
    return "<Root>" + extra +
           "<MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration>"
           "<MPWarningPeriod>15</MPWarningPeriod><EBCycleLength>30</EBCycleLength>"
           "<EBRestDuration>2</EBRestDuration><EBWarningPeriod>5</EBWarningPeriod>"
           "<UseMPVisual>-1</UseMPVisual><UseEBVisual>-1</UseEBVisual></Root>";
}

// Each test gets its own pieces. A BusPump carries the bus messages. A temporary program folder
// holds an executable script at the coach's path. A "TestConsole" endpoint plays the form's caller
// and collects every message sent to it.
class ReminderForm : public ::testing::Test {
  protected:
    void SetUp() override {
        // The form is constructed with this folder, and looks for the coach in it; a failed start
        // names programFolder + "Stretchpad.dll".
        programFolder = GetTempFolder() + "program/Addins/";
        fs::create_directories(programFolder);
        // A stand-in coach that records how it was started.
        std::ofstream(programFolder + "Stretchpad.dll")
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && /bin/mv \"$0.args.tmp\" \"$0.args\"\n";
        // owner_all includes the owner's execute bit, which the script needs before the form can
        // start it as a program.
        fs::permissions(programFolder + "Stretchpad.dll", fs::perms::owner_all);
        // Every message the caller receives is appended to received in arrival order, and each is
        // answered with 0.
        caller = platform::WindowEndpoint::create("TestConsole", "", [this](const Message& message) {
            received.push_back(message);
            return 0;
        });
        // Every test uses caller->handle(), so a missing endpoint stops the test here.
        ASSERT_NE(caller, nullptr);
    }

    // The reminder of Kind as the settings document Xml and the quote make it.
    ReminderSetup prepared(uint8_t kind, const std::string& xml,
                           const std::string& quote = "Stand up and stretch.") const {
        // The settings are parsed from Xml and copied into a PrefRecord, and PrepareReminder then
        // builds the reminder from both. It gets the fixture's program folder, the built-in texts
        // and a quote source that returns Quote.
        TClientAddInSettings settings;
        EXPECT_TRUE(settings.LoadFromXml(xml));
        PrefRecord pref;
        LoadPrefRecord(pref, settings);
        const auto setup =
            PrepareReminder(kind, pref, settings, programFolder, ReminderTexts{}, [&] { return quote; });
        // EXPECT rather than ASSERT, because this helper returns a value. On failure an empty
        // ReminderSetup comes back, and the test goes on to report what differs.
        EXPECT_TRUE(setup);
        return setup.value_or(ReminderSetup{});
    }
    std::unique_ptr<TStretchPadRemMsg> start(const ReminderSetup& setup) {
        // The form is given the caller's handle at construction. As
        // TellsTheCallerItsWindowAsItIsCreated shows, it registers with the caller before
        // setReminder is called.
        auto form = std::make_unique<TStretchPadRemMsg>(caller->handle(), programFolder);
        form->setReminder(setup);
        return form;
    }
    // The primary screen's available geometry: the form's corner and the assistant's position are
    // checked against it.
    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    template <class Control>
    static Control* control(QWidget& form, const char* name) {
        // Looks the control up by object name. A missing control is reported with its name, and
        // the helper returns nullptr.
        auto* found = form.findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Posts to the form, then a marker to the caller behind it: once the marker is
    // back, the form has served the message.
    void postAndServe(platform::WindowHandle form, std::uint32_t message, platform::WParam code,
                      platform::LParam value) {
        // Clearing first means the marker left by an earlier call cannot end this wait early.
        received.clear();
        ASSERT_TRUE(platform::PostMessage(form, message, code, value));
        ASSERT_TRUE(platform::PostMessage(caller->handle(), platform::WM_USER, 0, 0));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !received.empty() && received.back().message == platform::WM_USER; }, 20000));
    }
    // The arguments the stand-in coach was started with; empty when it was not.
    std::vector<std::string> coachArguments() const {
        // Waits up to 20 s for the renamed record. Each line read from it is one argument the
        // coach got.
        const std::string record = programFolder + "Stretchpad.dll.args";
        if (!QTest::qWaitFor([&] { return fs::exists(record); }, 20000)) return {};
        std::ifstream in(record);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // pump is declared before caller, so the endpoint is destroyed before the pump; members are
    // destroyed in reverse order.
    platform::BusPump pump;
    std::string programFolder;
    std::unique_ptr<platform::WindowEndpoint> caller;
    std::vector<Message> received;
};

// The first message the caller gets is the break-control message registered by name. Its wParam is
// kControlRegisterPopup and its lParam is the form's bus window. setReminder later changes the
// caption that FindWindow matches, from "Exercises" to "Micropause Reminder".
TEST_F(ReminderForm, TellsTheCallerItsWindowAsItIsCreated) {
    // Before it is handed any reminder: nothing is read or shown before the caller knows.
    TStretchPadRemMsg form(caller->handle(), programFolder);
    // No setReminder has run yet, so this message is sent from the constructor alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 20000));
    EXPECT_EQ(received[0].message, platform::RegisterWindowMessage(kMsgBreakControlName));
    EXPECT_EQ(received[0].wParam, kControlRegisterPopup);
    EXPECT_EQ(received[0].lParam, form.busWindow());
    EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", "Exercises"), form.busWindow());

    form.setReminder(prepared(0, settingsXml("")));
    EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", "Micropause Reminder"), form.busWindow());
}

// Layout rules checked here: the label sits at x 8, y 21, 232 wide, and the form is 248 wide (8 +
// 232 + 8). The form's height is 21 + label height + 60. The bar sits 49 above the bottom. For a
// 40-pixel label: the form is 121 high and the bar's top is at 72. The form's right and bottom
// edges lie 4 pixels inside the work area.
TEST_F(ReminderForm, MicroPauseSitsInTheCornerOfTheWorkArea) {
    const auto form = start(prepared(0, settingsXml("<MPCloseOnCycleEnd>0</MPCloseOnCycleEnd>")));
    form->show();
    const auto* label = control<QLabel>(*form, "lblMessage");
    EXPECT_EQ(form->windowTitle(), "Micropause Reminder");
    EXPECT_EQ(control<ReminderPanel>(*form, "panel1")->caption(), "It's time for a micropause...");
    EXPECT_EQ(label->text(), "Stand up and stretch.");
    EXPECT_EQ(label->geometry(), QRect(8, 21, 232, label->height()));
    EXPECT_EQ(form->height(), 21 + label->height() + 60);
    EXPECT_EQ(form->width(), 248);
    EXPECT_EQ(form->geometry().right(), workArea().right() - 4);
    EXPECT_EQ(form->geometry().bottom(), workArea().bottom() - 4);
    EXPECT_FALSE(control<QPushButton>(*form, "btnRight")->isVisible());  // closes when the break is taken
    EXPECT_FALSE(control<QPushButton>(*form, "btnLeft")->isVisible());
    const auto* bar = control<LevelProgressBar>(*form, "apb1");
    EXPECT_EQ(bar->geometry(), QRect(8, form->height() - 49, 233, 18));
}

// Markup in a quote is shown as written, because the label's text format is PlainText.
TEST_F(ReminderForm, QuotesAreShownAsPlainText) {
    const auto form = start(prepared(0, settingsXml(""), "<b>Not bold</b>"));
    form->show();
    const auto* label = control<QLabel>(*form, "lblMessage");
    EXPECT_EQ(label->text(), "<b>Not bold</b>");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// Both buttons sit 29 above the form's bottom. Close's right edge is at x 242 (176 + 67 - 1), and
// Exercises starts at the label's left margin, x 8.
TEST_F(ReminderForm, ExerciseBreakOffersExercisesAndClose) {
    const auto form = start(prepared(1, settingsXml("<EBCloseOnCycleEnd>1</EBCloseOnCycleEnd>")));
    form->show();
    EXPECT_EQ(form->windowTitle(), "Exercise Break Reminder");
    EXPECT_EQ(control<ReminderPanel>(*form, "panel1")->caption(), "It's time for an exercise break...");
    const QString text = control<QLabel>(*form, "lblMessage")->text();
    EXPECT_TRUE(text.startsWith("It's time to take a break from the keyboard and mouse."));
    // The prepared message holds "\n\r\n\r" between these sentences (see reminder_logic_test), yet
    // the label shows "\n\n" there.
    EXPECT_TRUE(text.contains("minutes.\n\nMake a coffee"));
    const auto* close = control<QPushButton>(*form, "btnRight");
    const auto* exercises = control<QPushButton>(*form, "btnLeft");
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(exercises->isVisible());
    EXPECT_EQ(close->geometry(), QRect(176, form->height() - 29, 67, 23));
    EXPECT_EQ(exercises->geometry(), QRect(8, form->height() - 29, 75, 23));
}

// The agent's seconds of rest taken (status 310) move the bar, which runs over the
// break's length in seconds; Exercises starts the coach with the seconds the bar
// stands at as the break's elapsed time.
TEST_F(ReminderForm, TheBarCountsTheSecondsOfTheBreakAndExercisesPassesThemOn) {
    // Each case gives the break's length, the status messages posted in order, and the bar's
    // expected maximum and position. With the fixed EBRestDuration 2, the maximum is 120. Then 250
    // seconds is held at 120 and -3 at 0. A micro-pause with MPRestDuration 30 runs to 30, and the
    // default 10-second micro-pause holds 12 at 10.
    const struct Case {
        uint8_t kind;
        std::string extra;  // the break's length
        std::vector<std::pair<platform::WParam, platform::LParam>> statuses;
        int maximum;
        int position;
    } cases[] = {
        {1, "<EBRestDuration>2</EBRestDuration>", {{kReminderInactivity, 40}}, 120, 40},
        {1, "<EBRestDuration>3</EBRestDuration>", {{kReminderInactivity, 150}}, 180, 150},
        {1, "<EBRestDuration>2</EBRestDuration>", {{kReminderInactivity, 120}}, 120, 120},
        {1, "<EBRestDuration>2</EBRestDuration>", {{kReminderInactivity, 250}}, 120, 120},  // held
        {1, "<EBRestDuration>2</EBRestDuration>", {{kReminderInactivity, -3}}, 120, 0},     // held
        // Other codes leave the bar where it stands.
        {1, "", {{kReminderInactivity, 40}, {kReminderMonitorStopped, 70}, {999, 70}}, 120, 40},
        {1, "", {}, 120, 0},
        // A micro-pause has no Exercises button; pressed anyway, it hands on its seconds alike.
        {0,
         "<MPRestDuration>30</MPRestDuration><MPWarningPeriod>45</MPWarningPeriod>",
         {{kReminderInactivity, 10}},
         30,
         10},
        {0, "", {{kReminderInactivity, 12}}, 10, 10},
    };
    // The same name-registered message id the agent sends its statuses with.
    const std::uint32_t status = platform::RegisterWindowMessage(kMsgReminderStatusName);
    for (const Case& item : cases) {
        SCOPED_TRACE(std::to_string(item.kind) + " " + item.extra + " " + std::to_string(item.position));
        // Removes the previous case's record, so coachArguments cannot return arguments from an
        // earlier click.
        fs::remove(programFolder + "Stretchpad.dll.args");
        const auto form = start(prepared(item.kind, settingsXml(item.extra)));
        form->show();
        // Each status is served before the next is posted, so the bar reflects them all in order.
        for (const auto& [code, value] : item.statuses)
            postAndServe(form->busWindow(), status, code, value);
        const auto* bar = control<LevelProgressBar>(*form, "apb1");
        EXPECT_EQ(bar->maximum(), item.maximum);
        EXPECT_EQ(bar->position(), item.position);

        // finished is checked straight after click() with no wait, so the click emits it before
        // returning.
        QSignalSpy finished(form.get(), &TStretchPadRemMsg::finished);
        control<QPushButton>(*form, "btnLeft")->click();
        EXPECT_EQ(finished.count(), 1);
        // The first three arguments are fixed; the fourth is the bar's position as a decimal
        // string, e.g. "40".
        EXPECT_EQ(coachArguments(),
                  (std::vector<std::string>{"Standard", "Demo", "1", std::to_string(item.position)}));
    }
}

// The assistant is its own top-level widget, named "Assistant", and is found by scanning the
// top-level widgets until it appears. It stands to the left of a form's width from the screen's
// right edge, on the work area's bottom. For example, with a 1024-wide screen, a 112-wide stage
// and the 248-wide form: x = 664.
TEST_F(ReminderForm, TheAssistantStandsBesideTheReminder) {
    ReminderSetup setup = prepared(0, settingsXml(""));
    setup.assistant = ReadActorFile(kAssistants + "KeyboardKid.aal");
    ASSERT_TRUE(setup.assistant);
    const auto form = start(setup);
    form->show();
    AssistantCharacter* assistant = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "Assistant")
                    assistant = qobject_cast<AssistantCharacter*>(widget);
            }
            return assistant != nullptr;
        },
        20000));
    EXPECT_TRUE(assistant->isVisible());
    const QSize stage = assistant->stageSize();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(assistant->pos(), QPoint(screenWidth - stage.width() - form->width(),
                                       workArea().y() + workArea().height() - stage.height()));
    // Hiding the form hides the assistant as well; the wait shows it may follow later.
    form->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !assistant->isVisible(); }, 20000));
}

TEST_F(ReminderForm, WithoutAnActorOrWithFramesThatDoNotLoadNoAssistantShows) {
    std::optional<ActorDefinition> broken = ReadActorFile(kAssistants + "pig.aal");
    ASSERT_TRUE(broken);
    // Only the first frame of the first animation is redirected to a missing file, so the actor
    // still reads but one frame cannot load.
    broken->animations.front().frames.front().file = programFolder + "missing.png";
    // Two runs: no actor at all, then the broken one; neither may bring up a widget named
    // "Assistant".
    for (const std::optional<ActorDefinition>& actor : {std::optional<ActorDefinition>(), broken}) {
        ReminderSetup setup = prepared(0, settingsXml(""));
        setup.assistant = actor;
        const auto form = start(setup);
        QSignalSpy shown(form.get(), &TStretchPadRemMsg::shown);
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 20000));
        QTest::qWait(50);  // the assistant would be set up right after the first paint
        EXPECT_TRUE(form->isVisible());
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_NE(widget->objectName(), "Assistant") << (actor ? "broken frames" : "no actor");
    }
}

// WM_CLOSE goes through SendMessageTimeout with a 2 s limit, and the form answers 0. finished may
// come after the reply, so it is waited for.
TEST_F(ReminderForm, AClosedWindowEndsTheReminder) {
    const auto form = start(prepared(0, settingsXml("<UseMPSound>0</UseMPSound>")));
    form->show();
    QSignalSpy finished(form.get(), &TStretchPadRemMsg::finished);
    platform::LResult result = -1;
    ASSERT_TRUE(platform::SendMessageTimeout(form->busWindow(), platform::WM_CLOSE, 0, 0,
                                             platform::SMTO_NORMAL, std::chrono::milliseconds(2000),
                                             &result));
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 20000));
    EXPECT_FALSE(form->isVisible());
}

// Whoever closes the window (the window manager's close button, Alt+F4) ends the
// reminder as the console's WM_CLOSE does, and so does the caller leaving the bus:
// neither would otherwise leave a way to close it.
TEST_F(ReminderForm, ClosedByTheWindowManagerOrLeftByItsCallerItEnds) {
    // Both ways must end the reminder with a single finished and a hidden form.
    for (const bool callerLeaves : {false, true}) {
        SCOPED_TRACE(callerLeaves ? "the caller leaves" : "closed by the window manager");
        const auto form = start(prepared(0, settingsXml("<UseMPSound>0</UseMPSound>")));
        form->show();
        QSignalSpy finished(form.get(), &TStretchPadRemMsg::finished);
        if (callerLeaves) {
            QTest::qWait(700);  // a caller that stays is no reason to close
            EXPECT_EQ(finished.count(), 0);
            // Destroying the endpoint takes the caller off the bus; the form notices and finishes
            // within the wait.
            caller.reset();
        } else {
            // close() goes the same way as the window manager's close button or Alt+F4.
            form->close();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 20000));
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(ReminderForm, ACoachThatCannotStartIsExplainedToThePerson) {
    // Without the script, the form cannot start the coach when Exercises is pressed.
    fs::remove(programFolder + "Stretchpad.dll");
    const auto form = start(prepared(1, settingsXml("")));
    form->show();
    QString told;
    // The message box is modal: read it and close it from the event loop it runs.
    QTimer::singleShot(0, [&] {
        // If no modal widget shows within 20 s, the timer gives up and told stays empty. The text
        // checks then fail instead of the test hanging.
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 20000)) return;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    QSignalSpy finished(form.get(), &TStretchPadRemMsg::finished);
    control<QPushButton>(*form, "btnLeft")->click();
    // click() returns only after the box is accepted, and the reminder is still finished after the
    // failed start.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(told.contains("The exercises cannot be shown")) << told.toStdString();
    // The message names the full path the form tried, so the person can see which file is missing.
    EXPECT_TRUE(told.contains(QString::fromStdString(programFolder + "Stretchpad.dll")))
        << told.toStdString();
}

}  // namespace
}  // namespace tw
