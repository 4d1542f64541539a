/*
 * End-to-end tests of the console main window made by the ConsoleWindowTest fixture. Each test
 * creates a window with the installed pages and drives it through its actions, side menu, keys,
 * and posted or copied messages. It then checks the headings, which page is current, what the
 * recording settings page saw, the message boxes recorded in shown, and the argument lines that
 * Pausebell and Sysnote append. Posted messages and started programs arrive asynchronously, so the
 * tests that wait for them pump the event loop with PumpUntil.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include "console/settingsdoc/default_document.h"
#include "console/shell/tests/console_window_fixture.h"
#include "lib/break_monitor_protocol.h"
#include "lib/files.h"
#include "platform/message_bus.h"
#include "testsupport/stand_in_programs.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using platform::Message;
using platform::WindowEndpoint;
using platform::WindowHandle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PumpUntil;
using testing::RecordingSettingsPage;

// The helpers read the window's state through its accessors: the sub-heading counts as empty while
// its bar is hidden, and current yields null when the page shown is of another class.
class ConsoleWindow : public testing::ConsoleWindowTest {
  protected:
    TfrmBreakCycleMonitor* monitorOf(TFrmOrvConsole& window) { return window.MonitorPage(); }
    QString heading(const TFrmOrvConsole& window) const { return window.Controls().PageCaption->text(); }
    QString subHeading(const TFrmOrvConsole& window) const {
        return window.Controls().pnSubHeading->isHidden() ? QString()
                                                          : window.Controls().lblSubHeader->text();
    }
    template <class Page>
    Page* current(const TFrmOrvConsole& window) const {
        return dynamic_cast<Page*>(window.CurrentPage());
    }
};

// At creation the monitor page is already current. The caption gains its edition only when the
// window is shown, and from then on the window can be found by its class and that caption.
TEST_F(ConsoleWindow, TheMonitorPageIsCreatedAndShownFirst) {
    const auto window = create();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(current<TfrmBreakCycleMonitor>(*window), nullptr);
    EXPECT_EQ(heading(*window), "Break Reminder");
    EXPECT_EQ(subHeading(*window), "Break Cycle Monitor");
    EXPECT_EQ(window->windowTitle(), "Tidewell");
    // installedParts registers four classes, so the list holds four definitions.
    EXPECT_EQ(window->PageList()->Count(), 4);  // the installed pages only

    window->show();
    EXPECT_EQ(window->windowTitle(), "Tidewell - Personal Edition");
    EXPECT_EQ(platform::FindWindow(kConsoleWindowClass, "Tidewell - Personal Edition"), window->Handle());
    EXPECT_EQ(window->Controls().nbSideMenu->currentIndex(), 0);
    EXPECT_TRUE(current<TfrmBreakCycleMonitor>(*window)->isVisible());
    EXPECT_THAT(shown, IsEmpty());
}

// setStandalone(false) makes the console managed, which changes the edition named in the caption.
TEST_F(ConsoleWindow, AManagedConsoleSaysSoInItsCaption) {
    program.setStandalone(false);
    const auto window = create();
    window->show();
    EXPECT_EQ(window->windowTitle(), "Tidewell - Professional Edition");
    EXPECT_EQ(platform::FindWindow(kConsoleWindowClass, "Tidewell - Professional Edition"), window->Handle());
}

// Each of these actions leads to a page whose class installedParts leaves out. The window shows
// one warning per trigger, and the monitor page and its sub-heading stay in place.
TEST_F(ConsoleWindow, APageNotRegisteredWarnsAndTheShownPageStays) {
    const auto window = create();
    window->show();
    for (QAction* action :
         {window->Controls().actEBAnalysis, window->Controls().actEnvironment, window->Controls().actCusomise,
          window->Controls().actStress, window->Controls().actEBSettings}) {
        // Cleared for each action so that the size check counts only that action's warnings.
        shown.clear();
        action->trigger();
        ASSERT_EQ(shown.size(), 1u) << action->objectName().toStdString();
        EXPECT_EQ(shown[0].text, "Form Class not registered.");
        EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
        EXPECT_NE(current<TfrmBreakCycleMonitor>(*window), nullptr);
        EXPECT_EQ(subHeading(*window), "Break Cycle Monitor");
    }
    // The side menu's Customiser panel leads to the notes page.
    shown.clear();
    // Choosing a side-menu panel acts like a menu action, so selecting index 1 is enough to raise
    // the warning.
    window->Controls().nbSideMenu->setCurrentIndex(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Form Class not registered.");
}

// Each case sets the mode, writes the settings document and passes the switches, then checks what
// the window decides at creation: the Information menu, the advanced settings item, the stress
// button and the debug action.
TEST_F(ConsoleWindow, TheModeTheDocumentAndTheSwitchShapeTheMenus) {
    const struct {
        bool standalone;
        const char* extra;
        std::vector<std::string> arguments;
        bool information;
        bool stress;
        bool debug;
    } cases[] = {
        {true, "", {}, true, true, false},
        {true, "", {"/D"}, true, true, true},
        {false, "", {}, false, true, false},
        {false,
         "<HideStressAssessor>-1</HideStressAssessor><HideHelp>-1</HideHelp>",
         {"-d"},
         true,
         false,
         true},
    };
    // In these cases "/D" and "-d" both show the debug action, and a managed console without extra
    // elements hides the Information menu. In the fourth case, the extra elements set to -1 bring
    // that menu back and hide the stress button.
    for (const auto& item : cases) {
        program.setStandalone(item.standalone);
        // trunc replaces the previous case's document before the new window reads it at creation.
        std::ofstream(documentPath(), std::ios::trunc)
            << "<Root>" << item.extra << "<MPCycleLength>5</MPCycleLength></Root>";
        const auto window = create(item.arguments);
        const ConsoleControls& c = window->Controls();
        EXPECT_EQ(c.Information->menuAction()->isVisible(), item.information) << item.extra;
        // The advanced settings item is enabled exactly in the standalone cases.
        EXPECT_EQ(c.AdvancedBreakReminderSettings1->isEnabled(), item.standalone);
        EXPECT_EQ(!c.AdvStressButton->isHidden(), item.stress) << item.extra;
        EXPECT_EQ(c.actEBDebug->isVisible(), item.debug);
        // A hidden stress button: the Health and Safety panel shows no page and no warning.
        shown.clear();
        // With the stress button shown, this panel warns once, because no class for its page is
        // registered, as with actStress.
        c.nbSideMenu->setCurrentIndex(2);
        EXPECT_EQ(shown.size(), item.stress ? 1u : 0u) << item.extra;
        c.nbSideMenu->setCurrentIndex(0);
    }
}

// The debug page is only reachable with a debug switch. Its heading is fixed and its empty
// sub-heading hides the bar, which comes back once the monitor page with its sub-heading is shown.
TEST_F(ConsoleWindow, TheDebugPageHasAFixedHeadingAndNoSubHeading) {
    const auto window = create({"-d"});
    window->show();
    window->Controls().actEBDebug->trigger();
    ASSERT_NE(current<TfrmBreakDebug>(*window), nullptr);
    EXPECT_EQ(heading(*window), "Break Debug");
    EXPECT_TRUE(window->Controls().pnSubHeading->isHidden());
    EXPECT_FALSE(monitorOf(*window)->isVisible());  // the page shown before is hidden, not freed

    window->Controls().actEBCycleMonitor->trigger();
    EXPECT_NE(current<TfrmBreakCycleMonitor>(*window), nullptr);
    EXPECT_FALSE(window->Controls().pnSubHeading->isHidden());
}

// A settings page is created once but takes the document again at every showing. The text written
// before each trigger reaches it with CRLF appended, and Save is routed only to the page currently
// shown.
TEST_F(ConsoleWindow, SettingsPagesReadTheDocumentEachTimeTheyShow) {
    const auto window = create();
    window->show();
    const std::string file = documentPath();
    std::ofstream(file, std::ios::trunc) << "<Root><MPCycleLength>7</MPCycleLength></Root>";
    window->Controls().actMPSettings->trigger();
    auto* page = current<RecordingSettingsPage>(*window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(heading(*window), "Break Reminder");
    EXPECT_EQ(subHeading(*window), "Micropause Settings");
    EXPECT_THAT(page->settingsXml, ElementsAre("<Root><MPCycleLength>7</MPCycleLength></Root>\r\n"));
    // true because the page's role is Settings and the fixture's program folder is standalone
    // unless a test sets it otherwise.
    EXPECT_THAT(page->standalone, ElementsAre(true));

    // The toolbar's Save reaches the page shown, and only that one.
    window->Controls().AdvToolBarButton1->trigger();
    EXPECT_EQ(page->saves, 1);
    // After the switch the monitor page is the one shown, so Save no longer reaches the settings
    // page and its count stays at one.
    window->Controls().actEBCycleMonitor->trigger();
    window->Controls().AdvToolBarButton1->trigger();
    EXPECT_EQ(page->saves, 1);

    std::ofstream(file, std::ios::trunc) << "<Root><MPCycleLength>9</MPCycleLength></Root>";
    window->Controls().actMPSettings->trigger();
    // The same object, with created still at one: GetForm returns the existing page instead of
    // making another.
    EXPECT_EQ(current<RecordingSettingsPage>(*window), page);
    EXPECT_EQ(RecordingSettingsPage::created, 1);
    EXPECT_EQ(page->settingsXml.back(), "<Root><MPCycleLength>9</MPCycleLength></Root>\r\n");

    // The advanced page is given the text but stays managed.
    window->Controls().AdvancedBreakReminderSettings1->trigger();
    auto* advanced = current<RecordingSettingsPage>(*window);
    ASSERT_NE(advanced, nullptr);
    EXPECT_NE(advanced, page);
    EXPECT_EQ(subHeading(*window), "Advanced Break Settings");
    EXPECT_EQ(advanced->settingsXml.size(), 1u);
    // Empty because the advanced page's role is not Settings, and the page records the mode only
    // for that role.
    EXPECT_THAT(advanced->standalone, IsEmpty());
}

// A posted break status moves the monitor's micropause bar and starts its watchdog; text sent as
// WM_COPYDATA then updates the two labels, chosen by tag.
TEST_F(ConsoleWindow, TheAgentsStatusAndTextsReachTheMonitorPage) {
    const auto window = create();
    window->show();
    const BreakMessages& messages = window->Messages();
    TfrmBreakCycleMonitor* monitor = monitorOf(*window);
    auto* bar = monitor->findChild<QProgressBar*>("apbMPBreak");
    // PostMessage returns before the window handles the message, so the bar is polled until it
    // reads 57.
    platform::PostMessage(window->Handle(), messages.breakStatus, kStatusMicroPauseBreak, 57);
    ASSERT_TRUE(PumpUntil([&] { return bar->value() == 57; }));
    EXPECT_TRUE(monitor->Monitor().WatchdogActive());

    auto* microPause = monitor->findChild<QLabel*>("lblMPMsg");
    auto* exerciseBreak = monitor->findChild<QLabel*>("lblEBMsg");
    const auto agent = WindowEndpoint::create("TestAgent", "");
    const struct {
        std::uint64_t tag;
        std::string data;
        QString microPause;
        QString exerciseBreak;
    } cases[] = {
        {212, std::string("Next micropause in about 4 minutes.\0", 36), "Next micropause in about 4 minutes.",
         ""},
        {222, "Exercise break soon.", "Next micropause in about 4 minutes.", "Exercise break soon."},
        {213, "ignored", "Next micropause in about 4 minutes.", "Exercise break soon."},
        {212, std::string("<b>&amp; up to the NUL\0rest", 27), "<b>&amp; up to the NUL",
         "Exercise break soon."},
    };
    // Each send blocks until the window answers 0. Tag 212 sets the micropause label, 222 the
    // exercise label, and 213 changes neither. Text stops at the first NUL, so 36 bytes give 35
    // characters, and markup stays literal because the label is plain text.
    for (const auto& item : cases) {
        platform::LResult result = -1;
        ASSERT_TRUE(platform::SendCopyData(window->Handle(), agent->handle(), item.tag, item.data,
                                           platform::SMTO_BLOCK, 2s, &result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(microPause->text(), item.microPause) << item.tag;
        EXPECT_EQ(exerciseBreak->text(), item.exerciseBreak) << item.tag;
    }
    EXPECT_EQ(microPause->textFormat(), Qt::PlainText);
}

// A registered pop-up is tracked by the monitor. A reminder action first sends it WM_CLOSE
// synchronously, resets the tracking to HWND_BROADCAST, and only then starts Pausebell with the
// window handle and 0 for the micropause or 1 for the exercise break.
TEST_F(ConsoleWindow, AReminderClosesTheTrackedPopUpBeforePausebellStarts) {
    const auto window = create();
    window->show();
    bool startedBeforeClose = false;
    std::vector<std::uint32_t> popupReceived;
    const auto popup =
        WindowEndpoint::create("TStretchPadRemMsg", "Micropause Reminder", [&](const Message& m) {
            popupReceived.push_back(m.message);
            // Checked inside the handler: a line already in the record file here would mean
            // Pausebell started before the close.
            startedBeforeClose = !starts("pausebell").empty();
            return 0;
        });
    platform::PostMessage(window->Handle(), window->Messages().breakControl, kControlRegisterPopup,
                          popup->handle());
    TfrmBreakCycleMonitor* monitor = monitorOf(*window);
    // The registration is posted, so the test waits until the monitor tracks the pop-up before
    // triggering.
    ASSERT_TRUE(PumpUntil([&] { return monitor->Monitor().ReminderWnd() == popup->handle(); }));

    window->Controls().actMPReminder->trigger();
    EXPECT_THAT(popupReceived, ElementsAre(platform::WM_CLOSE));
    EXPECT_FALSE(startedBeforeClose);
    EXPECT_EQ(monitor->Monitor().ReminderWnd(), platform::HWND_BROADCAST);
    ASSERT_TRUE(PumpUntil([&] { return starts("pausebell").size() == 1; }));
    EXPECT_EQ(starts("pausebell")[0], std::to_string(window->Handle()) + " 0");

    // Nothing tracked: Pausebell starts straight away.
    window->Controls().actEBReminder->trigger();
    ASSERT_TRUE(PumpUntil([&] { return starts("pausebell").size() == 2; }));
    EXPECT_EQ(starts("pausebell")[1], std::to_string(window->Handle()) + " 1");
    // Still one WM_CLOSE: the tracking was reset, so the second reminder has no pop-up to close.
    EXPECT_THAT(popupReceived, ElementsAre(platform::WM_CLOSE));
}

// Both shortcuts need Ctrl and Alt, and Ctrl+M alone starts nothing, so exactly two starts are
// recorded. Their order is left unchecked because the two programs may append their lines in
// either order.
TEST_F(ConsoleWindow, CtrlAltMAndCtrlAltEStartTheReminders) {
    const auto window = create();
    window->show();
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);  // not the combination
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(PumpUntil([&] { return starts("pausebell").size() == 2; }));
    const std::string handle = std::to_string(window->Handle());
    EXPECT_THAT(starts("pausebell"), ::testing::UnorderedElementsAre(handle + " 0", handle + " 1"));
}

// Closing sends the tracked pop-up WM_CLOSE at once, then broadcasts kControlConsoleClosing with
// the console's handle on the break-control message, which every other window receives.
TEST_F(ConsoleWindow, ClosingClosesThePopUpAndTellsEveryWindow) {
    testing::WindowRecorder everyone;
    auto window = create();
    window->show();
    std::vector<std::uint32_t> popupReceived;
    const auto popup = WindowEndpoint::create("TStretchPadRemMsg", "", [&](const Message& m) {
        popupReceived.push_back(m.message);
        return 0;
    });
    platform::PostMessage(window->Handle(), window->Messages().breakControl, kControlRegisterPopup,
                          popup->handle());
    ASSERT_TRUE(PumpUntil([&] { return monitorOf(*window)->Monitor().ReminderWnd() == popup->handle(); }));
    const WindowHandle console = window->Handle();
    const std::uint32_t control = window->Messages().breakControl;
    // Cleared so that only messages caused by the close are compared.
    everyone.received.clear();

    window->close();
    EXPECT_THAT(popupReceived, ElementsAre(platform::WM_CLOSE));
    ASSERT_TRUE(PumpUntil([&] { return !everyone.of(control).empty(); }));
    EXPECT_THAT(everyone.of(control), ElementsAre(std::make_pair(kControlConsoleClosing, console)));
}

// A WM_CLOSE posted by another program closes the window just as the user's close would.
TEST_F(ConsoleWindow, AnotherProgramsCloseRequestClosesTheWindow) {
    const auto window = create();
    window->show();
    const auto other = WindowEndpoint::create("TestOther", "");
    ASSERT_TRUE(platform::PostMessage(window->Handle(), platform::WM_CLOSE, 0, 0));
    EXPECT_TRUE(PumpUntil([&] { return !window->isVisible(); }));
}

// Each information action opens its file from Addins/Language/1033/help/ under the program folder
// by passing the path to xdg-open, whose recorded argument is awaited.
TEST_F(ConsoleWindow, TheInformationPagesOpenFromTheHelpFolder) {
    testing::StandInPrograms programs(true);
    programs.add("xdg-open");
    const auto window = create();
    const std::string help = program.path() + "Addins/Language/1033/help/";
    const std::pair<QAction*, const char*> cases[] = {
        {window->Controls().ComputerHealthIssues, "Computer_related.htm"},
        {window->Controls().SafeWorkPracticesB, "Safe_work.htm"},
        {window->Controls().WorkstationSetupB, "Work_station.htm"},
        {window->Controls().RelatedInternetSites, "links.htm"},
    };
    for (const auto& [item, page] : cases) {
        item->trigger();
        EXPECT_EQ(programs.awaitArgument("xdg-open"), help + page);
    }
}

// An opener that exits with status 3 turns into a warning box that names the full page path and
// the cause.
TEST_F(ConsoleWindow, AnInformationPageThatNoBrowserOpensIsToldOf) {
    testing::StandInPrograms programs(true);
    programs.add("xdg-open", 3);  // as xdg-open gives up without a browser
    const auto window = create();
    window->Controls().WorkstationSetupB->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_THAT(
        shown[0].text,
        ::testing::HasSubstr("The page " + program.path() +
                             "Addins/Language/1033/help/Work_station.htm cannot be opened: no web browser "
                             "was found"));
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
}

// A managed console builds the address from the admin server value in the client settings, on port
// 8888 under /wren/, instead of using the help folder.
TEST_F(ConsoleWindow, AManagedConsoleOpensTheServersPages) {
    program.setStandalone(false);
    TQRClientSettings().WriteValue(kAdminServerValue, "admin.example");
    testing::StandInPrograms programs(true);
    programs.add("xdg-open");
    const auto window = create();
    window->Controls().SafeWorkPracticesB->trigger();
    EXPECT_EQ(programs.awaitArgument("xdg-open"), "http://admin.example:8888/wren/Safe_work.htm");
}

// Sysnote is looked for at each trigger. While it is absent the action does nothing and shows no
// box; once it is written, it starts with no arguments, which records an empty line.
TEST_F(ConsoleWindow, TheReportProgramStartsOnlyWhenItIsInstalled) {
    const auto window = create();
    window->Controls().DiagnosticReport1->trigger();  // not installed: nothing at all
    EXPECT_THAT(shown, IsEmpty());
    writeStandIn(program.path() + "Sysnote", "sysnote");
    window->Controls().DiagnosticReport1->trigger();
    ASSERT_TRUE(PumpUntil([&] { return starts("sysnote").size() == 1; }));
    EXPECT_EQ(starts("sysnote")[0], "");
    EXPECT_EQ(window->Controls().DiagnosticReport1->shortcut(), QKeySequence("Ctrl+S"));
}

// With a rozeZor part supplied, the first showing of a standalone console runs it once with the
// document's text and path and sets kRozeZorDoneValue. A later console skips the automatic run,
// but the Setup menu item still runs it.
TEST_F(ConsoleWindow, TheWizardOpensByItselfOnceOnAStandaloneInstallation) {
    std::vector<std::pair<std::string, std::string>> runs;
    auto parts = installedParts();
    parts.rozeZor = [&runs](const std::string& text, const std::string& file) {
        runs.emplace_back(text, file);
    };
    auto window = create({}, std::move(parts));
    EXPECT_TRUE(window->Controls().actRozeZorShow->isEnabled());
    window->show();
    // The automatic run happens after show returns, so the loop is pumped until it does.
    ASSERT_TRUE(PumpUntil([&] { return !runs.empty(); }));
    const std::string file = documentPath();
    EXPECT_EQ(runs[0].second, file);
    EXPECT_EQ(runs[0].first, testing::FileText(file));
    EXPECT_EQ(TQRClientSettings().ReadValue(kRozeZorDoneValue, false), Variant(true));

    // Done once: the next console does not open it by itself.
    window.reset();
    parts = installedParts();
    parts.rozeZor = [&runs](const std::string& text, const std::string& file) {
        runs.emplace_back(text, file);
    };
    window = create({}, std::move(parts));
    window->show();
    // A fixed 200 ms of pumping gives any queued automatic run time to appear; none does.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(runs.size(), 1u);

    // From the Setup menu it opens, with the monitor page in place of a settings page.
    window->Controls().actMPSettings->trigger();
    window->Controls().actRozeZorShow->trigger();
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_NE(current<TfrmBreakCycleMonitor>(*window), nullptr);
}

// Without a rozeZor part the Setup item is disabled, nothing runs at show, and the done flag stays
// false.
TEST_F(ConsoleWindow, WithoutTheWizardNothingOpensAndNothingIsRecorded) {
    const auto window = create();
    EXPECT_FALSE(window->Controls().actRozeZorShow->isEnabled());
    window->show();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(TQRClientSettings().ReadValue(kRozeZorDoneValue, false), Variant(false));
    EXPECT_THAT(shown, IsEmpty());
}

// A settings document damaged from outside: the console says so once, names the
// file and the fault, and sets it aside only when the person agrees.
TEST_F(ConsoleWindow, ADamagedDocumentIsToldOfOnceAndSetAsideWhenThePersonAgrees) {
    std::vector<QString> asked;
    bool agree = false;
    // The presenter records each question and answers with agree; the previous presenter is put
    // back at the end.
    const QuestionPresenter previous = SetQuestionPresenter([&](QWidget*, const QString& text) {
        asked.push_back(text);
        return agree;
    });
    const std::string file = documentPath();
    const std::string truncated = "<Root><MPCycleLength>8</MPCycle";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::trunc) << truncated;
    TQRClientSettings().WriteValue(kRozeZorDoneValue, true);
    const auto window = create();
    window->show();
    // The question comes after show, so the loop is pumped until it has been asked.
    ASSERT_TRUE(PumpUntil([&] { return !asked.empty(); }));
    EXPECT_THAT(asked[0].toStdString(), ::testing::HasSubstr(file + ": malformed XML at byte"));
    EXPECT_THAT(asked[0].toStdString(), ::testing::HasSubstr("Set the file aside"));
    EXPECT_EQ(testing::FileText(file), truncated);  // declined: nothing changes

    // Once: the settings page that reads it again does not ask again; it gets the text as read.
    window->Controls().actMPSettings->trigger();
    EXPECT_EQ(asked.size(), 1u);
    auto* page = current<RecordingSettingsPage>(*window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->settingsXml.back(), truncated + "\r\n");

    // Another fault is told of anew; agreed to, the page is shown the defaults.
    std::ofstream(file, std::ios::trunc) << "garbage";
    agree = true;
    // Going to the monitor first makes the next trigger show the settings page again, so the page
    // takes the newly damaged document.
    window->Controls().actEBCycleMonitor->trigger();
    window->Controls().actMPSettings->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_THAT(asked[1].toStdString(), ::testing::HasSubstr(file + ": no root element found"));
    EXPECT_EQ(testing::FileText(file), DefaultSettingsText() + "\r\n");
    EXPECT_EQ(page->settingsXml.back(), DefaultSettingsText() + "\r\n");
    std::vector<std::string> kept;
    // The damaged text is kept in exactly one file beside the document, whose name starts with
    // 10207-damaged-.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path())) {
        if (entry.path().filename().string().starts_with("10207-damaged-")) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(testing::FileText(kept[0]), "garbage");
    // No warning box: the questions were the only messages to the person.
    EXPECT_THAT(shown, IsEmpty());
    SetQuestionPresenter(previous);
}

// Captions are looked up by control object name in the [FrmOrvConsole] section of the language
// file. The appended entries change their controls, and the other controls keep their default
// text.
TEST_F(ConsoleWindow, TheWindowsCaptionsComeFromTheLanguageFile) {
    std::ofstream(program.path() + "language/1033.lng", std::ios::app)
        << "\n[FrmOrvConsole]\nFile1.Caption=Aufgaben\nactMPReminder.Caption=Kurzpause\n";
    const auto window = create();
    EXPECT_EQ(window->Controls().File1->title(), "Aufgaben");
    EXPECT_EQ(window->Controls().actMPReminder->text(), "Kurzpause");
    EXPECT_EQ(window->Controls().Help1->title(), "Help");
}

// When no room is left for files, the default document cannot be written. Create then returns null
// with an error naming the document, and no page is ever created.
TEST_F(ConsoleWindow, ADefaultDocumentThatCannotBeWrittenStopsTheConsole) {
    std::string error;
    std::unique_ptr<TFrmOrvConsole> window;
    testing::WithoutRoomForFiles([&] {
        window = TFrmOrvConsole::Create({program.path(), {}}, installedParts(), &error);
    });

    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("10207.xml"), std::string::npos) << error;
    EXPECT_EQ(RecordingSettingsPage::created, 0);
}

}  // namespace
}  // namespace tw
