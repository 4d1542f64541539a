#pragma once

#include <QLabel>
#include <QProgressBar>
#include <memory>

#include "console/core/break_cycle_monitor.h"
#include "console/core/break_reminder_ctrl.h"
#include "console/shell/page_registry.h"

namespace tw {

// Page 2, the Break Cycle Monitor: the agent's message and two bars (break taken,
// cycle) for micro-pauses and for exercise breaks, the warning with its link that
// starts the agent, and the suspension notice. The behaviour is
// BreakCycleMonitor's; the main window feeds it the protocol's messages.
class TfrmBreakCycleMonitor : public TConsolePage, private MonitorView {
    Q_OBJECT

  public:
    TfrmBreakCycleMonitor(const PageContext& context, QWidget* parent);
    ~TfrmBreakCycleMonitor() override;

    void HandleBreakMessage(const platform::Message& message) { monitor_.HandleBreakMessage(message); }
    void CloseReminderWindow() { monitor_.CloseReminderWindow(); }
    // WM_COPYDATA 212 and 222: the agent's texts for the two message labels.
    void SetMessage(MonitorPanel panel, std::string_view text) { monitor_.SetMessage(panel, text); }
    BreakCycleMonitor& Monitor() { return monitor_; }
    // The page's own window, which the agent is told of.
    platform::WindowHandle Handle() const { return endpoint_ ? endpoint_->handle() : 0; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void setMessage(MonitorPanel panel, const std::string& text) override;
    void setBar(MonitorPanel panel, MonitorBar bar, int position) override;
    void setWarning(const std::string& html) override;
    void setSuspendNotice(const std::string& html) override;

    QWidget* makePanel(const char* name, const QString& caption, QPoint at, const QColor& from,
                       const QColor& to, const QColor& bars, QLabel*& message, QProgressBar*& breakBar,
                       QProgressBar*& cycleBar);
    void lblWarnAnchorClick(const QString& anchor);

    std::unique_ptr<platform::WindowEndpoint> endpoint_;
    QLabel* lblMPMsg = nullptr;
    QLabel* lblEBMsg = nullptr;
    QProgressBar* apbMPBreak = nullptr;
    QProgressBar* apbMPCycle = nullptr;
    QProgressBar* apbEBBreak = nullptr;
    QProgressBar* apbEBCycle = nullptr;
    QLabel* lblWarn = nullptr;
    QLabel* lblSus = nullptr;
    TBreakReminderCTRL agent_;
    BreakCycleMonitor monitor_;
    bool painted_ = false;
    bool waitCursor_ = false;
};

}  // namespace tw
