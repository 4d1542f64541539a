#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <string_view>

#include "console/core/break_messages.h"
#include "console/core/console_context.h"
#include "console/core/reminder_launcher.h"
#include "console/shell/console_parts.h"
#include "console/shell/main_window_form.h"
#include "console/shell/page_registry.h"
#include "platform/message_bus.h"

namespace tw {

class TfrmBreakCycleMonitor;
class TVettFormPosition;

// The console main window: the side menu, the page heading and sub-heading, the
// page area with the pages of the registry, the menus, the toolbar's Save and the
// status bar. It owns the console context and the page list, feeds the monitor
// page the break protocol's messages that reach its window (class
// TFrmOrvConsole on the message bus), starts the reminder pop-up and the report
// program, and tells every window when it closes.
class TFrmOrvConsole : public QMainWindow {
    Q_OBJECT

  public:
    // Creates the window (not yet shown); nothing, with the reason in Error, when
    // the default settings document cannot be written.
    static std::unique_ptr<TFrmOrvConsole> Create(ConsoleStart start, ConsoleParts parts, std::string* error);
    ~TFrmOrvConsole() override;

    // Shows the registered page of that class (console/core/console_pages.h). A
    // class that is not registered warns "Form Class not registered." and aborts
    // silently; the page shown stays.
    void ShowPage(std::string_view formClass);
    void SetPageCaption(const QString& text);
    // An empty text hides the sub-heading bar.
    void SetSubHeading(const QString& text);
    // Reads the settings document again. One that does not parse is told of, once
    // for each fault, with the offer to set it aside and go on from the defaults.
    void LoadSettingsDocument();
    std::string GetSettingsFileName() const { return context_.GetSettingsFileName(); }
    // Closes the pop-up the monitor page tracks, then starts Pausebell with this
    // window and the kind.
    void StartReminder(ReminderKind kind);
    void CloseTrackedReminder();
    bool HasDebugSwitch() const { return context_.HasDebugSwitch(); }

    // The window on the message bus; 0 when the bus cannot be used.
    platform::WindowHandle Handle() const { return endpoint_ ? endpoint_->handle() : 0; }
    ConsoleContext& Context() { return context_; }
    const BreakMessages& Messages() const { return messages_; }
    TFormList* PageList() const { return pageList_.get(); }
    TConsolePage* CurrentPage() const { return currentPage_; }
    const ConsoleControls& Controls() const { return c_; }
    // The monitor page, created when it is not yet; nothing when it is not registered.
    TfrmBreakCycleMonitor* MonitorPage();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TFrmOrvConsole(ConsoleStart start, ConsoleParts parts);

    bool FormCreate(std::string* error);
    void FormShow();
    void FormClose();
    void registerPages();
    void applyMenuRules();
    void connectActions();
    void onAction(QAction* action, std::function<void()> handler);

    platform::LResult WndProc(const platform::Message& message);
    void WMCopyData(const platform::Message& message);
    platform::LResult testHook(const platform::Message& message);
    void WMStartRozeZor(platform::WParam wParam);
    // The agent was asked to open the console, which runs already.
    void bringToFront();
    void offerToSetDamagedDocumentAside();

    void nbSideMenuPanelActivate(int panel);
    void AdvToolBarButton1Click();
    void actRozeZorShowExecute();
    void DiagnosticReport1Click();

    ConsoleContext context_;
    ConsoleParts parts_;
    BreakMessages messages_;
    ConsoleControls c_;
    TVettFormPosition* formPosition_;
    std::unique_ptr<platform::WindowEndpoint> endpoint_;
    std::unique_ptr<TFormList> pageList_;
    ReminderLauncher reminders_;
    TConsolePage* currentPage_ = nullptr;
    std::string offeredFault_;  // the settings document's fault last told of
    bool testHooks_;
};

}  // namespace tw
