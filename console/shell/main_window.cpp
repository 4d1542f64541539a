/*
 * Builds and runs the console's main window. The constructor lays out the controls and wires the
 * menu and toolbar actions through RunUserAction. FormCreate, called by Create, opens the console
 * context, registers the installed pages and shows the monitor page. Page changes go through
 * ShowPage, which rereads the settings document for settings pages and offers, once per fault, to
 * set a damaged one aside. WndProc takes messages from the message bus: it passes break protocol
 * messages and copied texts to the monitor page, opens the wizard when asked and, with test hooks
 * on, answers queries about named children. Showing the window posts the wizard start or schedules
 * a settings load, and closing it closes the tracked reminder and broadcasts the closing.
 */
#include "console/shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "console/core/console_pages.h"
#include "console/settingsdoc/damaged_document.h"
#include "console/shell/about_box.h"
#include "console/shell/break_cycle_monitor_page.h"
#include "console/shell/dialogs.h"
#include "console/shell/qt_core_timer.h"
#include "lib/logger.h"
#include "lib/shell.h"
#include "lib/test_hooks.h"
#include "lib/widgets/form_position.h"
#include "lib/widgets/form_translation.h"
#include "lib/widgets/open_url.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/user_action.h"

namespace tw {
namespace {

// Posted by the window to itself to open the set-up wizard once it is shown.
constexpr std::uint32_t kStartRozeZorMessage = platform::WM_USER + 203;

// The window opens at 750 by 640 and can be shrunk to 600 high, but never narrower than 750.
constexpr QSize kWindowSize(750, 640);
constexpr QSize kMinimumSize(750, 600);

}  // namespace

// The window is constructed first and FormCreate runs only afterwards. A failed start therefore
// returns nullptr and lets the unique_ptr delete the half-made window, with Error filled by the
// context's Open.
std::unique_ptr<TFrmOrvConsole> TFrmOrvConsole::Create(ConsoleStart start, ConsoleParts parts,
                                                       std::string* error) {
    std::unique_ptr<TFrmOrvConsole> window(new TFrmOrvConsole(std::move(start), std::move(parts)));
    if (!window->FormCreate(error)) return nullptr;
    return window;
}

// Builds every control and connects the actions but opens nothing. The context is not opened, and
// no page exists until FormCreate.
TFrmOrvConsole::TFrmOrvConsole(ConsoleStart start, ConsoleParts parts)
    : context_(std::move(start)),
      parts_(std::move(parts)),
      c_(BuildConsoleForm(*this)),
      formPosition_(new TVettFormPosition(this)),
      reminders_(QtTimers()),
      testHooks_(TestHooksEnabled()) {
    resize(kWindowSize);
    setMinimumSize(kMinimumSize);
    // Centres the window on the primary screen's free area. With no primary screen, the window
    // keeps the position Qt gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connectActions();
}

TFrmOrvConsole::~TFrmOrvConsole() {
    // The pages go before the controls they sit in.
    currentPage_ = nullptr;
    // Resetting inside the destructor body destroys the page list before QWidget's destructor
    // deletes pnlContent and the window's other children.
    pageList_.reset();
}

bool TFrmOrvConsole::FormCreate(std::string* error) {
    // The break message ids are needed before the endpoint exists, because WndProc compares every
    // incoming message against them.
    messages_ = RegisterBreakMessages();
    std::string problem;
    endpoint_ = platform::WindowEndpoint::create(
        kConsoleWindowClass, kApplicationTitle,
        [this](const platform::Message& message) { return WndProc(message); }, &problem);
    // A missing endpoint is only logged. The console still runs, but Handle() returns 0 and no bus
    // message reaches WndProc.
    if (!endpoint_) TLogger::Trace("[CONSOLE] No window on the message bus: " + problem);

    // Only a failed open ends creation. Translation, page headings and menu rules below all read
    // the opened context.
    if (!context_.Open(error)) return false;
    TLoadFormLang::TranslateForm(context_.Language(), *this);

    pageList_ = std::make_unique<TFormList>(PageContext{context_, messages_, this}, c_.pnlContent);
    registerPages();
    // The monitor page is shown as a user action, like the menu handlers, so that ShowPage's
    // warning and EAbort stay inside it rather than ending FormCreate.
    RunUserAction(this, [this] { ShowPage(pages::BreakCycleMonitor); });
    applyMenuRules();
    return true;
}

void TFrmOrvConsole::registerPages() {
    // Pages are added in kConsolePages order. A class missing from the installed page classes is
    // skipped, so a later ShowPage for it warns "Form Class not registered.".
    for (const ConsolePageDefinition& page : kConsolePages) {
        const PageFactory* factory = parts_.pages.find(page.className);
        if (factory == nullptr) continue;  // not installed: its menus warn
        PageHeadings texts = LookUpHeadings(page, context_.Language());
        pageList_->AddForm(page.id, page.className, *factory, std::move(texts.heading),
                           std::move(texts.subHeading));
    }
}

void TFrmOrvConsole::applyMenuRules() {
    const ConsoleMenuRules rules = context_.MenuRules();
    c_.AdvancedBreakReminderSettings1->setEnabled(rules.advancedSettingsEnabled);
    c_.AdvStressButton->setVisible(rules.stressVisible);
    c_.Information->menuAction()->setVisible(rules.informationVisible);
    c_.actEBDebug->setVisible(rules.breakDebugVisible);
    // RozeZor is enabled only when a wizard runner was installed with the parts.
    c_.actRozeZorShow->setEnabled(static_cast<bool>(parts_.rozeZor));
}

// Each handler runs inside RunUserAction, so an EAbort from ShowWarningAndAbort ends just that
// handler.
void TFrmOrvConsole::onAction(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler)] { RunUserAction(this, handler); });
}

void TFrmOrvConsole::connectActions() {
    // Both reminder actions close the monitor's tracked pop-up before StartReminder, which also
    // closes it before launching.
    onAction(c_.actMPReminder, [this] {
        CloseTrackedReminder();
        StartReminder(ReminderKind::MicroPause);
    });
    onAction(c_.actEBReminder, [this] {
        CloseTrackedReminder();
        StartReminder(ReminderKind::ExerciseBreak);
    });
    onAction(c_.actConsoleExit, [this] { close(); });
    onAction(c_.actRozeZorShow, [this] { actRozeZorShowExecute(); });
    onAction(c_.actEBCycleMonitor, [this] { ShowPage(pages::BreakCycleMonitor); });
    onAction(c_.actEBAnalysis, [this] { ShowPage(pages::BreakAnalysis); });
    onAction(c_.actEBSettings, [this] { ShowPage(pages::ExerciseBreaks); });
    onAction(c_.actMPSettings, [this] { ShowPage(pages::MicroPauseSettings); });
    onAction(c_.actEBDebug, [this] { ShowPage(pages::BreakDebug); });
    onAction(c_.actEnvironment, [this] { ShowPage(pages::Notes); });
    onAction(c_.actCusomise, [this] { ShowPage(pages::CustomAnalysis); });
    onAction(c_.actStress, [this] { ShowPage(pages::StressWelcome); });

    const std::pair<QAction*, InformationPage> information[] = {
        {c_.ComputerHealthIssues, InformationPage::ComputerHealthIssues},
        {c_.SafeWorkPracticesB, InformationPage::SafeWorkPractices},
        {c_.WorkstationSetupB, InformationPage::WorkstationSetup},
        {c_.RelatedInternetSites, InformationPage::RelatedInternetSites}};
    // The page = page capture gives each lambda its own copy of that entry's page.
    for (const auto& [item, page] : information)
        onAction(item, [this, page = page] { OpenURL(this, context_.InformationAddress(page)); });
    onAction(c_.AdvancedBreakReminderSettings1, [this] { ShowPage(pages::AdvancedSettings); });
    onAction(c_.DiagnosticReport1, [this] { DiagnosticReport1Click(); });
    onAction(c_.About1, [this] { ShowAbout(this); });
    onAction(c_.AdvToolBarButton1, [this] { AdvToolBarButton1Click(); });
    // Switching side panels also switches the page. Indexes 0, 1 and 2 are the Break Reminder,
    // Customiser and Health and Safety panels, in the order BuildConsoleForm adds them.
    connect(c_.nbSideMenu, &QToolBox::currentChanged, this,
            [this](int panel) { RunUserAction(this, [this, panel] { nbSideMenuPanelActivate(panel); }); });
}

// Steps run in order: find the definition, reread the document for a settings page, make or fetch
// the page, set the headings, show the new page and only then hide the old one.
void TFrmOrvConsole::ShowPage(std::string_view formClass) {
    if (!pageList_) return;
    const TFormDefination* definition = pageList_->FindDefinition(formClass);
    // Aborts before currentPage_ is touched, so the page already shown stays current.
    if (definition == nullptr) ShowWarningAndAbort("Form Class not registered");

    TConsolePage* const previous = currentPage_;
    currentPage_ = nullptr;
    // A settings page shows the document as it is now.
    if (definition->Role != PageRole::Plain) LoadSettingsDocument();
    try {
        currentPage_ = pageList_->GetForm(formClass);
    } catch (...) {
        // A page that could not be made leaves the one shown before in place.
        currentPage_ = previous;
        // Rethrown so that the failure still reaches the user action that called ShowPage.
        throw;
    }
    SetPageCaption(toQString(definition->Heading));
    SetSubHeading(toQString(definition->SubHeading));
    currentPage_->show();
    // Asking again for the page already shown leaves it shown. A page is hidden only when a
    // different one replaced it.
    if (previous != nullptr && previous != currentPage_) previous->hide();
}

void TFrmOrvConsole::LoadSettingsDocument() {
    context_.LoadSettingsDocument();
    offerToSetDamagedDocumentAside();
}

void TFrmOrvConsole::offerToSetDamagedDocumentAside() {
    const std::string& fault = context_.SettingsFault();
    // An empty fault asks nothing. The fault already offered asks nothing either, even if it was
    // declined. A different fault text asks again.
    if (fault.empty() || fault == offeredFault_) return;
    offeredFault_ = fault;
    const QString question =
        tr("The settings file could not be read, so none of its settings are used:"
           "\n\n%1\n\n"
           "Set the file aside and go on from the default settings, the ones the reminders "
           "use meanwhile? The file is kept beside itself as %2.")
            .arg(toQString(fault), toQString(SetAsideDocumentName()));
    // A No leaves the file where it is. offeredFault_ still holds the fault, so the same question
    // is not repeated.
    if (!AskYesNo(this, question)) return;
    std::string error;
    // A failure to set the file aside is shown as a plain warning and does not abort the action.
    if (!context_.SetSettingsDocumentAside(&error)) MessageDlg(this, toQString(error), QMessageBox::Warning);
}

void TFrmOrvConsole::SetPageCaption(const QString& text) {
    c_.PageCaption->setText(text);
}

void TFrmOrvConsole::SetSubHeading(const QString& text) {
    c_.lblSubHeader->setText(text);
    c_.pnSubHeading->setVisible(!text.isEmpty());
}

TfrmBreakCycleMonitor* TFrmOrvConsole::MonitorPage() {
    if (!pageList_) return nullptr;
    // GetForm makes the page on first use. dynamic_cast yields nullptr when the page registered
    // under that class is not a TfrmBreakCycleMonitor.
    return dynamic_cast<TfrmBreakCycleMonitor*>(pageList_->GetForm(pages::BreakCycleMonitor));
}

void TFrmOrvConsole::CloseTrackedReminder() {
    if (TfrmBreakCycleMonitor* monitor = MonitorPage()) monitor->CloseReminderWindow();
}

void TFrmOrvConsole::StartReminder(ReminderKind kind) {
    CloseTrackedReminder();
    // The arguments carry this window's bus handle and the kind. The handle is 0 when there is no
    // endpoint.
    reminders_.Start(context_.PausebellProgram(), ConsoleContext::PausebellArguments(Handle(), kind));
}

void TFrmOrvConsole::DiagnosticReport1Click() {
    // With no report program, nothing happens and the user is not told.
    if (const std::optional<std::string> sysnote = context_.SysnoteProgram()) RunProcess(*sysnote);
}

void TFrmOrvConsole::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows, which come from the window system, such as restoring from minimised, do
    // not rerun FormShow. Only shows Qt makes itself do.
    if (!event->spontaneous()) FormShow();
}

void TFrmOrvConsole::FormShow() {
    // Opens the first side panel. If another panel was open, currentChanged also shows the monitor
    // page.
    c_.nbSideMenu->setCurrentIndex(0);
    const QString caption = toQString(context_.Caption());
    setWindowTitle(caption);
    if (endpoint_) endpoint_->setCaption(context_.Caption());
    // The wizard reads the settings document first; without it the document is
    // looked at once the window is up, so that a damaged one is told of at once.
    if (context_.RozeZorDue()) {
        // The start is posted rather than called, so the wizard opens from the message loop after
        // the show has finished. The 1 is the value WMStartRozeZor looks for.
        platform::PostMessage(Handle(), kStartRozeZorMessage, 1, 0);
    } else {
        // The zero timer likewise waits until control is back in the event loop. The load is then
        // run as a user action, so its warnings and aborts stay inside it.
        QTimer::singleShot(0, this, [this] { RunUserAction(this, [this] { LoadSettingsDocument(); }); });
    }
}

void TFrmOrvConsole::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

void TFrmOrvConsole::FormClose() {
    // Without a page list there is no monitor page to ask.
    if (pageList_) CloseTrackedReminder();
    // Every window on the bus gets breakControl with kControlConsoleClosing, and this window's
    // handle as the last argument.
    platform::PostMessage(platform::HWND_BROADCAST, messages_.breakControl, kControlConsoleClosing, Handle());
}

void TFrmOrvConsole::keyPressEvent(QKeyEvent* event) {
    // Exactly Ctrl+Alt+M or Ctrl+Alt+E triggers the reminder actions, so the keys go through the
    // same handlers as the menu. Ctrl+Alt+Shift+M and other combinations fall through to
    // QMainWindow.
    if (event->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
        if (event->key() == Qt::Key_M) {
            c_.actMPReminder->trigger();
            return;
        }
        if (event->key() == Qt::Key_E) {
            c_.actEBReminder->trigger();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void TFrmOrvConsole::nbSideMenuPanelActivate(int panel) {
    switch (panel) {
        case 0:
            ShowPage(pages::BreakCycleMonitor);
            break;
        case 1:
            ShowPage(pages::Notes);
            break;
        case 2:
            // The stress page opens only when the menu rules left its button visible. isHidden
            // checks the button's own flag, not whether its panel is open.
            if (!c_.AdvStressButton->isHidden()) ShowPage(pages::StressWelcome);
            break;
        default:
            break;
    }
}

void TFrmOrvConsole::AdvToolBarButton1Click() {
    // Save goes to the page shown. With no page shown, the click does nothing.
    if (currentPage_ != nullptr) currentPage_->SaveSettings();
}

// A posted start message reaches this method whether or not the action is enabled, so the runner
// is checked again here.
void TFrmOrvConsole::actRozeZorShowExecute() {
    if (!parts_.rozeZor) return;
    // A settings page is replaced by the monitor page before the wizard runs, while plain pages
    // stay shown.
    if (currentPage_ != nullptr && currentPage_->Context().role != PageRole::Plain)
        ShowPage(pages::BreakCycleMonitor);
    LoadSettingsDocument();
    // The wizard gets the text and file name just read by LoadSettingsDocument.
    parts_.rozeZor(context_.SettingsXML(), context_.GetSettingsFileName());
    // Also after a cancelled wizard: it opens by itself only once.
    context_.MarkRozeZorDone();
}

void TFrmOrvConsole::WMStartRozeZor(platform::WParam wParam) {
    // Only wParam 1, as FormShow posts, opens the wizard. Other values are ignored.
    if (wParam == 1) RunUserAction(this, [this] { actRozeZorShowExecute(); });
}

void TFrmOrvConsole::bringToFront() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // A dialog the console waits on stays in front of it.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

platform::LResult TFrmOrvConsole::WndProc(const platform::Message& message) {
    // The break message ids are registered at run time, so they are compared before the switch.
    // Both kinds go to the monitor page, creating it if needed. A breakControl carrying
    // kControlShowConsole also brings the window forward.
    if (message.message == messages_.breakControl || message.message == messages_.breakStatus) {
        if (TfrmBreakCycleMonitor* monitor = MonitorPage()) monitor->HandleBreakMessage(message);
        if (message.message == messages_.breakControl && message.wParam == kControlShowConsole)
            bringToFront();
        return 0;
    }
    switch (message.message) {
        case platform::WM_COPYDATA:
            // Only the four test tags go to testHook, and only while test hooks are enabled. Every
            // other copied text goes to WMCopyData.
            if (testHooks_ &&
                (message.copyDataTag == kTestTriggerAction || message.copyDataTag == kTestReadProgress ||
                 message.copyDataTag == kTestReadVisible || message.copyDataTag == kTestFollowLink))
                return testHook(message);
            WMCopyData(message);
            return 0;
        case kStartRozeZorMessage:
            WMStartRozeZor(message.wParam);
            return 0;
        case platform::WM_CLOSE:
            // After the answer, as a click on the close button would.
            QTimer::singleShot(0, this, &QWidget::close);
            return 0;
        default:
            return 0;
    }
}

void TFrmOrvConsole::WMCopyData(const platform::Message& message) {
    // Only the two text tags go on. The micropause tag picks the micropause panel and the
    // exercise-break tag picks the other.
    const MonitorPanel panel = message.copyDataTag == kCopyDataMicroPauseText ? MonitorPanel::MicroPause
                                                                              : MonitorPanel::ExerciseBreak;
    if (message.copyDataTag != kCopyDataMicroPauseText && message.copyDataTag != kCopyDataExerciseBreakText)
        return;
    if (TfrmBreakCycleMonitor* monitor = MonitorPage())
        monitor->SetMessage(panel, platform::copyDataText(message));
}

// The copied text is a child's object name. A progress read returns the value, or -1 when the
// child is missing. A visibility read returns 1 or 0, or -1 when missing. A link returns 1, 0 with
// no href, or -1 with no label. An action returns 1 when found, otherwise 0.
platform::LResult TFrmOrvConsole::testHook(const platform::Message& message) {
    const QString name = toQString(platform::copyDataText(message));
    if (message.copyDataTag == kTestReadProgress) {
        const auto* bar = findChild<QProgressBar*>(name);
        return bar != nullptr ? bar->value() : -1;
    }
    if (message.copyDataTag == kTestReadVisible) {
        const auto* control = findChild<QWidget*>(name);
        return control != nullptr ? control->isVisible() : -1;
    }
    if (message.copyDataTag == kTestFollowLink) {
        QLabel* label = findChild<QLabel*>(name);
        if (label == nullptr) return -1;
        const QRegularExpressionMatch link =
            QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).match(label->text());
        if (!link.hasMatch()) return 0;
        QTimer::singleShot(0, label,
                           [label, anchor = link.captured(1)] { emit label->linkActivated(anchor); });
        return 1;
    }
    // Any tag reaching this point is kTestTriggerAction, the only other one WndProc lets through.
    // The action runs later, so 1 means only that it was found.
    QAction* action = findChild<QAction*>(name);
    if (action == nullptr) return 0;
    QTimer::singleShot(0, action, &QAction::trigger);
    return 1;
}

}  // namespace tw
