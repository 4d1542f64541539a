// The reminder form in this process, on the offscreen platform: what it shows,
// where, and how it answers the agent's messages.
#include "popups/pausebell/reminder_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "platform/qt/bus_pump.h"
#include "popups/pausebell/assistant_character.h"
#include "popups/pausebell/level_progress_bar.h"
#include "popups/pausebell/reminder_panel.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using platform::Message;

class ReminderForm : public ::testing::Test {
  protected:
    void SetUp() override {
        programFolder = GetTempFolder() + "program/Addins/";
        fs::create_directories(programFolder + "Quotes");
        fs::copy(std::string(TIDEWELL_STAGE_DIR) + "/Addins/Assistants", programFolder + "Assistants",
                 fs::copy_options::recursive);
        std::ofstream(programFolder + "Quotes/Wisdom.txt") << "Stand up and stretch.\n<b>Not bold</b>\n";
        TQRClientSettings settings;
        settings.Load(false);
        dataPath = settings.DataPath;
        caller = platform::WindowEndpoint::create("TestConsole", "", [this](const Message& message) {
            received.push_back(message);
            return 0;
        });
        ASSERT_NE(caller, nullptr);
    }
    void writeSettings(const std::string& extra) const {
        std::ofstream(dataPath + "10207.xml")
            << "<Root><MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration>"
               "<MPWarningPeriod>15</MPWarningPeriod><EBCycleLength>30</EBCycleLength>"
               "<EBRestDuration>2</EBRestDuration><EBWarningPeriod>5</EBWarningPeriod><UseMPVisual>-1</"
               "UseMPVisual>"
               "<UseEBVisual>-1</UseEBVisual><MPQuotesFile>Wisdom</MPQuotesFile>"
            << extra << "</Root>";
    }
    std::unique_ptr<TStretchPadRemMsg> start(uint8_t kind) {
        return std::make_unique<TStretchPadRemMsg>(ReminderArguments{caller->handle(), kind}, programFolder);
    }
    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    template <class Control>
    static Control* control(QWidget& form, const char* name) {
        auto* found = form.findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    platform::BusPump pump;
    std::string programFolder;
    std::string dataPath;
    std::unique_ptr<platform::WindowEndpoint> caller;
    std::vector<Message> received;
};

TEST_F(ReminderForm, TellsTheCallerItsWindowFirst) {
    writeSettings("");
    const auto form = start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 20000));
    EXPECT_EQ(received[0].message, platform::RegisterWindowMessage(kMsgBreakControlName));
    EXPECT_EQ(received[0].wParam, kControlRegisterPopup);
    EXPECT_EQ(received[0].lParam, form->busWindow());
    EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", "Micropause Reminder"), form->busWindow());
}

TEST_F(ReminderForm, MicroPauseSitsInTheCornerOfTheWorkArea) {
    writeSettings("<MPCloseOnCycleEnd>0</MPCloseOnCycleEnd>");
    const auto form = start(0);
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

TEST_F(ReminderForm, QuotesAreShownAsPlainText) {
    writeSettings("");
    TQRClientSettings().WriteValue("QuoteIndex", std::string("0"));
    const auto form = start(0);
    form->show();
    const auto* label = control<QLabel>(*form, "lblMessage");
    EXPECT_EQ(label->text(), "<b>Not bold</b>");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(ReminderForm, ExerciseBreakOffersExercisesAndClose) {
    writeSettings("<EBCloseOnCycleEnd>1</EBCloseOnCycleEnd>");
    const auto form = start(1);
    form->show();
    EXPECT_EQ(form->windowTitle(), "Exercise Break Reminder");
    EXPECT_EQ(control<ReminderPanel>(*form, "panel1")->caption(), "It's time for an exercise break...");
    const QString text = control<QLabel>(*form, "lblMessage")->text();
    EXPECT_TRUE(text.startsWith("It's time to take a break from the keyboard and mouse."));
    EXPECT_TRUE(text.contains("minutes.\n\nMake a coffee"));
    const auto* close = control<QPushButton>(*form, "btnRight");
    const auto* exercises = control<QPushButton>(*form, "btnLeft");
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(exercises->isVisible());
    EXPECT_EQ(close->geometry(), QRect(176, form->height() - 29, 67, 23));
    EXPECT_EQ(exercises->geometry(), QRect(8, form->height() - 29, 75, 23));
}

TEST_F(ReminderForm, TheBarFollowsTheAgentsProgress) {
    writeSettings("");
    const auto form = start(1);
    form->show();
    const auto* bar = control<LevelProgressBar>(*form, "apb1");
    const std::uint32_t status = platform::RegisterWindowMessage(kMsgReminderStatusName);
    const struct Case {
        platform::WParam code;
        platform::LParam value;
        int position;
    } cases[] = {{kReminderInactivity, 40, 40},
                 {kReminderMonitorStopped, 70, 40},
                 {999, 70, 40},
                 {kReminderInactivity, 250, 100},
                 {kReminderInactivity, -3, 0}};
    for (const Case& item : cases) {
        ASSERT_TRUE(platform::PostMessage(form->busWindow(), status, item.code, item.value));
        // A marker behind it says the message was served.
        ASSERT_TRUE(platform::PostMessage(caller->handle(), platform::WM_USER, 0, item.value));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !received.empty() && received.back().message == platform::WM_USER; }, 20000));
        EXPECT_EQ(bar->position(), item.position) << item.code << " " << item.value;
        received.clear();
    }
}

TEST_F(ReminderForm, TheAssistantStandsBesideTheReminder) {
    writeSettings("<MPReminderStyle>KeyboardKid</MPReminderStyle>");
    const auto form = start(0);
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
    form->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !assistant->isVisible(); }, 20000));
}

TEST_F(ReminderForm, WithoutAnActorNoAssistantShows) {
    for (const char* style : {"NoActor", "noactor", "Nobody", "../Assistants/pig"}) {
        writeSettings(std::string("<MPReminderStyle>") + style + "</MPReminderStyle>");
        const auto form = start(0);
        QSignalSpy shown(form.get(), &TStretchPadRemMsg::shown);
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 20000));
        QTest::qWait(50);  // the assistant would be set up right after the first paint
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_NE(widget->objectName(), "Assistant") << style;
    }
}

TEST_F(ReminderForm, AClosedWindowEndsTheReminder) {
    writeSettings("<UseMPSound>0</UseMPSound>");
    const auto form = start(0);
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

}  // namespace
}  // namespace tw
