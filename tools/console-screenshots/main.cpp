// Photographs the console as people see it: the main window on the Break Cycle
// Monitor page, standalone with the agent at work, and managed with the agent
// missing and the reminders suspended; the settings pages; each sheet of the
// RozeZor wizard; the Break Analysis page over a generated month as bar chart,
// line chart and table; the about box; and the health pages with the stress
// questionnaire and the customiser wizard. Run it on a display
// (under Xvfb):
//   console-screenshots <staged program folder> <output folder>
// The window is drawn with a caption strip showing its title, as a desktop's frame
// would (Xvfb has no window manager to draw one).

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <cstdio>
#include <fstream>
#include <string>

#include "breaklog/testing/breaklog_generator.h"
#include "console/core/console_pages.h"
#include "console/health/customiser_wizard.h"
#include "console/health/notes_page.h"
#include "console/health/stress_window.h"
#include "console/health/workstation_analysis_page.h"
#include "console/installed_parts.h"
#include "console/settingsdoc/default_document.h"
#include "console/settingspages/rozezor_wizard.h"
#include "console/shell/about_box.h"
#include "console/shell/main_window.h"
#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/date_time.h"
#include "lib/dates.h"
#include "lib/files.h"
#include "lib/float_format.h"
#include "lib/widgets/multi_column_controls.h"
#include "platform/hive_store.h"
#include "platform/message_bus.h"
#include "platform/qt/bus_pump.h"
#include "tools/screenshot-kit/screenshot_kit.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

// Height in pixels of the painted title strip; withCaption uses it both to size the picture and to
// place the window's content below the strip.
constexpr int kCaptionHeight = 28;

// A fresh user with an installation of the given mode.
void prepareUser(const std::string& root, bool standalone) {
    MakeFreshUser(root);
    // The hive file sets the value PE to 1 for a standalone installation and 0 for a managed one;
    // overrideHiveFile then points the machine hive at this file.
    std::ofstream(root + "/machine.reg") << "Tidewell Registry Hive 1\n\n[SOFTWARE\\Halvern Systems\\HLVN]\n"
                                         << "\"PE\"=dword:0000000" << (standalone ? 1 : 0) << "\n";
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, root + "/machine.reg");
    // The wizard has run; a managed user has their reminders suspended for a while.
    TQRClientSettings settings;
    settings.Load(false);
    settings.WriteValue(kRozeZorDoneValue, true);
    if (!standalone) {
        settings.WriteValue(kSuspendRemindersValue, true);
        // Resume time is now plus 1.5 hours, written as a day fraction (1.5 / 24 of a day), so the
        // suspension is still running while the pictures are taken.
        settings.WriteValue(kResumeDateTimeValue, FormatFloat("0.0#######", Now() + 1.5 / 24));
    }
}

// Draws the window's own grab below a painted title strip. The picture is 2 pixels wider and
// kCaptionHeight + 1 taller than the content, leaving a one-pixel border on the sides and bottom
// in the frame colour.
QPixmap withCaption(QWidget& window) {
    const QPixmap content = window.grab();
    QPixmap picture(content.width() + 2, content.height() + kCaptionHeight + 1);
    QPainter painter(&picture);
    QLinearGradient frame(0, 0, 0, kCaptionHeight);
    frame.setColorAt(0, QColor(0x4a, 0x6f, 0x8f));
    frame.setColorAt(1, QColor(0x2f, 0x4f, 0x6b));
    painter.fillRect(picture.rect(), QColor(0x2f, 0x4f, 0x6b));
    painter.fillRect(QRect(0, 0, picture.width(), kCaptionHeight), frame);
    // A 16-pixel icon centred vertically in the strip, with the title text starting at x 32 to the
    // right of it.
    painter.drawPixmap(8, (kCaptionHeight - 16) / 2, window.windowIcon().pixmap(16, 16));
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(QRect(32, 0, picture.width() - 40, kCaptionHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawPixmap(1, kCaptionHeight, content);
    return picture;
}

// The agent as the console sees it: its window answers that it monitors, and it
// sends the cycle's status and texts.
void playAgent(const TFrmOrvConsole& console, const platform::WindowEndpoint& agent) {
    const std::uint32_t status = console.Messages().breakStatus;
    platform::PostMessage(console.Handle(), status, kStatusMonitorStarted, agent.handle());
    const std::pair<platform::WParam, platform::LParam> bars[] = {{kStatusMicroPauseBreak, 0},
                                                                  {kStatusMicroPauseCycle, 62},
                                                                  {kStatusExerciseBreakBreak, 35},
                                                                  {kStatusExerciseBreakCycle, 99}};
    for (const auto& [code, value] : bars)
        platform::PostMessage(console.Handle(), status, code, value);
    // The string is built with an explicit length so its zero byte or bytes go into the copied
    // data; built from a plain C string, it would stop before the zero.
    platform::SendCopyData(console.Handle(), agent.handle(), kCopyDataMicroPauseText,
                           std::string("Next micropause in about 2 minutes.\0", 37), platform::SMTO_BLOCK,
                           2s);
    platform::SendCopyData(console.Handle(), agent.handle(), kCopyDataExerciseBreakText,
                           std::string("Time for an exercise break: rest for 2 minutes.\0", 48),
                           platform::SMTO_BLOCK, 2s);
}

// The console of the staged program folder, shown; nothing when it cannot start.
std::unique_ptr<TFrmOrvConsole> openConsole(const std::string& stage) {
    std::string error;
    // Same start-up as in photographSettingsPages, but the console is shown and given 300 ms of
    // events before anyone uses it.
    auto console = TFrmOrvConsole::Create({stage + "/", {}}, InstalledConsoleParts(), &error);
    if (!console) {
        std::fprintf(stderr, "console-screenshots: %s\n", error.c_str());
        return nullptr;
    }
    console->show();
    RunFor(300ms);
    return console;
}

bool photograph(const std::string& stage, const std::string& output, const std::string& root,
                bool standalone) {
    prepareUser(root, standalone);
    std::unique_ptr<platform::WindowEndpoint> agent;
    if (standalone) {
        agent = platform::WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption,
                                                 [](const platform::Message&) { return 0x11; });
    }
    const auto console = openConsole(stage);
    if (!console) return false;
    if (agent) playAgent(*console, *agent);
    // Lets the posted status messages and texts be handled and drawn before the grab.
    RunFor(700ms);
    const bool saved = SavePicture(
        withCaption(*console),
        output + (standalone ? "/deskwise-monitor-personal.png" : "/deskwise-monitor-professional.png"));
    // After the console closes, 100 ms of events let it finish before the next run prepares a
    // fresh user.
    console->close();
    RunFor(100ms);
    return saved;
}

// Last month's log, as a working month fills it.
bool writeLastMonth() {
    // One day before the first of this month falls in last month, and StartOfMonth brings that
    // back to its first day; for example, any day in March goes to 1 March, then to the last day
    // of February, then to 1 February.
    const TDateTime lastMonth = StartOfMonth(StartOfMonth(Now()) - 1);
    BreakLogPlan plan;
    plan.Year = YearOfDate(lastMonth);
    plan.Month = MonthOfDate(lastMonth);
    TQRClientSettings settings;
    settings.Load(false);
    std::string error;
    // The log is written under the settings' data path, with the month's file name, so the
    // console's analysis page finds it.
    if (!SaveBreakLog(MonthFileName(AddTrailingBackslash(settings.DataPath), lastMonth, Now()),
                      GenerateBreakMonth(plan), error)) {
        std::fprintf(stderr, "console-screenshots: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool photographAnalysis(const std::string& stage, const std::string& output, const std::string& root) {
    prepareUser(root, true);
    if (!writeLastMonth()) return false;
    const auto console = openConsole(stage);
    if (!console) return false;
    console->ShowPage(pages::BreakAnalysis);
    QWidget* page = console->CurrentPage();
    const auto find = [page](const char* name) { return page->findChild<QWidget*>(name); };
    // Selected Month, then last month from the month list.
    static_cast<TVettMCComboBox*>(find("cboPeriod"))->setCurrentIndex(4);
    static_cast<TVettMCComboBox*>(find("cboSelectMonth"))->setCurrentIndex(1);
    RunFor(300ms);
    bool saved = SavePicture(withCaption(*console), output + "/deskwise-analysis-bar.png");
    static_cast<QToolButton*>(find("btnLineGraph"))->click();
    RunFor(300ms);
    // SavePicture comes before "&& saved" so a failed earlier picture does not short-circuit and
    // skip this one; the same pattern runs through the other steps.
    saved = SavePicture(withCaption(*console), output + "/deskwise-analysis-line.png") && saved;
    static_cast<QTabWidget*>(find("pcAnalysis"))->setCurrentIndex(1);
    RunFor(300ms);
    saved = SavePicture(withCaption(*console), output + "/deskwise-analysis-table.png") && saved;
    console->close();
    RunFor(100ms);
    return saved;
}

// The settings pages as a standalone user sees them, in the main window.
bool photographSettingsPages(const std::string& stage, const std::string& output, const std::string& root) {
    prepareUser(root, true);
    std::string error;
    const auto console = TFrmOrvConsole::Create({stage + "/", {}}, InstalledConsoleParts(), &error);
    if (!console) {
        std::fprintf(stderr, "console-screenshots: %s\n", error.c_str());
        return false;
    }
    console->show();
    RunFor(300ms);
    const std::pair<std::string_view, const char*> settingsPages[] = {
        {pages::MicroPauseSettings, "micropause-settings"},
        {pages::ExerciseBreaks, "exercise-break-settings"},
        {pages::AdvancedSettings, "advanced-settings"}};
    bool saved = true;
    for (const auto& [page, name] : settingsPages) {
        console->ShowPage(page);
        RunFor(400ms);
        saved = SavePicture(withCaption(*console), output + "/deskwise-" + name + ".png") && saved;
    }
    console->close();
    RunFor(100ms);
    return saved;
}

// A settings document cut short from outside: the console's offer at start to set
// it aside, declined, and the micropause page that then shows nothing was read.
bool photographDamagedSettings(const std::string& stage, const std::string& output, const std::string& root) {
    prepareUser(root, true);
    // Writes only the first 900 characters of the default document in binary mode, so the console
    // finds a document cut off partway through.
    std::ofstream(SettingsDocumentPath(root + "/user/data/HLVN/data/"), std::ios::binary)
        << DefaultSettingsText().substr(0, 900);
    bool saved = false;
    // The timer is armed before the console opens because the question comes up while it is
    // opening. The timer photographs whatever modal widget is active at 600 ms and closes it; when
    // there is none, saved stays false and the tool reports a failure.
    QTimer::singleShot(600ms, [&] {
        QWidget* question = QApplication::activeModalWidget();
        if (question == nullptr) return;
        saved = SavePicture(withCaption(*question), output + "/deskwise-damaged-settings-question.png");
        question->close();
    });
    const auto console = openConsole(stage);
    if (!console) return false;
    RunFor(700ms);
    console->ShowPage(pages::MicroPauseSettings);
    RunFor(400ms);
    saved = SavePicture(withCaption(*console), output + "/deskwise-damaged-settings.png") && saved;
    console->close();
    RunFor(100ms);
    return saved;
}

// Each sheet of the set-up wizard, the user's details filled in.
bool photographRozeZor(const std::string& output, const std::string& root) {
    prepareUser(root, true);
    std::string error;
    // The wizard session starts from the default settings text, with its data folder inside the
    // fresh user's root.
    auto session = RozeZorSession::Open(DefaultSettingsText(), {}, root + "/user/data/", &error);
    if (!session) {
        std::fprintf(stderr, "console-screenshots: %s\n", error.c_str());
        return false;
    }
    TfrmRozeZor wizard(*session);
    wizard.show();
    RunFor(300ms);
    bool saved = true;
    const char* const sheets[] = {"welcome", "questions", "user", "summary"};
    for (const char* sheet : sheets) {
        if (std::string(sheet) == "user") {
            wizard.ebUser->setText(QStringLiteral("Ann Baker"));
            wizard.ebDepart->setText(QStringLiteral("Accounts"));
            wizard.ebEmail->setText(QStringLiteral("ann.baker@example.org"));
        }
        RunFor(200ms);
        saved = SavePicture(withCaption(wizard), output + "/deskwise-rozezor-" + sheet + ".png") && saved;
        // No Next press after the summary; reject then closes the wizard without finishing it.
        if (std::string(sheet) != "summary") wizard.btnNextClick();
    }
    wizard.reject();
    return saved;
}

bool photographAbout(const std::string& output) {
    TFrmAbout about;
    about.show();
    RunFor(300ms);
    const bool saved = SavePicture(withCaption(about), output + "/deskwise-about.png");
    about.close();
    return saved;
}

// Presses the named push button Times times in a row, with no event processing between presses.
void click(QWidget& window, const char* button, int times = 1) {
    for (int i = 0; i < times; ++i)
        window.findChild<QPushButton*>(button)->click();
}

bool photographStress(TFrmOrvConsole& console, const std::string& output) {
    console.Controls().nbSideMenu->setCurrentIndex(2);
    RunFor(300ms);
    bool saved = SavePicture(withCaption(console), output + "/deskwise-stress-welcome.png");
    TfrmStress stress(&console);
    stress.show();
    click(stress, "bitbtnNext");
    stress.findChild<QCheckBox*>("cbxResponse1")->setChecked(true);
    stress.findChild<QCheckBox*>("cbxResponse3")->setChecked(true);
    RunFor(200ms);
    // "&=" on a bool still calls SavePicture even when an earlier picture failed.
    saved &= SavePicture(withCaption(stress), output + "/deskwise-stress-questionnaire.png");
    click(stress, "bitbtnNext", 6);
    RunFor(200ms);
    saved &= SavePicture(withCaption(stress), output + "/deskwise-stress-result.png");
    return saved;
}

bool photographCustomiser(TFrmOrvConsole& console, const std::string& output) {
    console.Controls().nbSideMenu->setCurrentIndex(1);
    console.Controls().actCusomise->trigger();
    RunFor(300ms);
    auto* analysis = qobject_cast<TFrmCustomAnal*>(console.CurrentPage());
    if (analysis == nullptr) {
        std::fprintf(stderr, "console-screenshots: the workstation analysis page is not registered\n");
        return false;
    }
    analysis->PC()->setCurrentIndex(3);
    RunFor(200ms);
    bool saved = SavePicture(withCaption(console), output + "/deskwise-workstation-analysis.png");
    TFrmCustomiserWiz wizard(analysis->Analysis(), &console);
    wizard.show();
    click(wizard, "btnNext", 2);
    auto* value = wizard.findChild<QSpinBox*>("spnValue");
    // Two values are entered and confirmed one after another; the third is left unconfirmed and
    // selected, so the picture shows it being typed.
    for (const int length : {34, 45}) {
        value->setValue(length);
        click(wizard, "btnNext");
    }
    value->setValue(58);
    value->selectAll();
    RunFor(200ms);
    saved &= SavePicture(withCaption(wizard), output + "/deskwise-customiser-wizard.png");
    wizard.reject();

    console.Controls().actEnvironment->trigger();
    auto* notes = qobject_cast<TFrmNotes*>(console.CurrentPage());
    // A missing notes page fails the run without a message, unlike the missing analysis page
    // above.
    if (notes == nullptr) return false;
    notes->TV()->setCurrentItem(notes->TV()->topLevelItem(0)->child(1));
    RunFor(300ms);
    return saved && SavePicture(withCaption(console), output + "/deskwise-workstation-notes.png");
}

// The health pages of a standalone console whose user measured a chair a little
// low and a monitor too high.
bool photographHealth(const std::string& stage, const std::string& output, const std::string& root) {
    prepareUser(root, true);
    TQRClientSettings settings;
    settings.Load(false);
    const unsigned char record[16] = {1, 0, 0, 34, 45, 58, 76, 21, 42, 68, 71, 44, 5, 132, 71, 45};
    // The record goes to customiser.qcf in the data folder before the console opens.
    std::ofstream(settings.DataPath + "customiser.qcf", std::ios::binary)
        .write(reinterpret_cast<const char*>(record), sizeof record);
    const auto console = openConsole(stage);
    if (!console) return false;
    // With "&&" here, the customiser pictures are skipped when the stress pictures fail.
    const bool saved = photographStress(*console, output) && photographCustomiser(*console, output);
    console->close();
    RunFor(100ms);
    return saved;
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
    return tw::RunScreenshotTool(
        argc, argv, {"staged program folder", "output folder"},
        [](const std::vector<std::string>& arguments, const std::string& root) {
            QApplication::setApplicationName(QString::fromLatin1(tw::kApplicationTitle));
            // The pump lives for the whole run, across every console opened below.
            tw::platform::BusPump pump;
            const std::string& stage = arguments[0];
            const std::string& output = arguments[1];
            bool saved = true;
            // The standalone run comes first and the managed one second; each calls prepareUser,
            // which starts over with a fresh user and machine hive.
            for (const bool standalone : {true, false})
                saved = tw::photograph(stage, output, root, standalone) && saved;
            saved = tw::photographSettingsPages(stage, output, root) && saved;
            saved = tw::photographDamagedSettings(stage, output, root) && saved;
            saved = tw::photographRozeZor(output, root) && saved;
            saved = tw::photographAnalysis(stage, output, root) && saved;
            saved = tw::photographAbout(output) && saved;
            saved = tw::photographHealth(stage, output, root) && saved;
            return saved;
        });
}
