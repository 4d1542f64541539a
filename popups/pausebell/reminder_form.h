#pragma once

#include <sys/types.h>

#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "platform/message_bus.h"
#include "popups/pausebell/core/reminder_setup.h"

class QLabel;
class QTimer;
class QPushButton;

namespace tw {

class AssistantCharacter;
class LevelProgressBar;
class ReminderPanel;

// The reminder pop-up: a small borderless panel that stays on top in the bottom
// right corner of the work area, with a heading, a quote or message, a progress bar
// fed by the agent, the Exercises and Close buttons and an optional assistant. It
// takes no focus and has no taskbar button. It reads no file: it shows the reminder
// it is handed.
class TStretchPadRemMsg : public QWidget {
    Q_OBJECT

  public:
    // The form's creation: opens its window on the message bus and tells Caller
    // about it (control code 301) before anything else. ProgramFolder holds the
    // exercise coach the Exercises button starts.
    TStretchPadRemMsg(platform::WindowHandle caller, std::string programFolder);
    ~TStretchPadRemMsg() override;

    // What the reminder shows; until it is set, the form shows nothing when shown.
    void setReminder(ReminderSetup setup);
    // The form's window on the bus; 0 when the bus could not be used.
    platform::WindowHandle busWindow() const;

  signals:
    // The reminder has been painted for the first time.
    void shown();
    // The reminder is over: the program ends.
    void finished();

  protected:
    void showEvent(QShowEvent* event) override;
    // However the window is closed (the window manager's close included), the reminder ends.
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    platform::LResult handleMessage(const platform::Message& message);
    void layoutMessage();
    void setupAssistant();
    void assistantIdle(int level, bool* handled);
    void formClose();
    // A caller that has left the bus can no longer close the reminder: it closes itself.
    void watchCaller();
    void btnLeftClick();
    void btnRightClick();

    std::string programFolder_;
    platform::WindowHandle caller_;
    pid_t parent_;  // the program that started the reminder (the caller's, as a rule)
    QTimer* callerWatch_ = nullptr;
    QRect workArea_;
    std::uint32_t msgReminderStatus_ = 0;
    std::uint32_t msgTestPress_ = 0;  // only with TIDEWELL_TEST_HOOKS set
    std::unique_ptr<platform::WindowEndpoint> endpoint_;
    std::optional<ReminderSetup> setup_;
    bool shownOnce_ = false;
    bool closing_ = false;

    ReminderPanel* panel1_ = nullptr;
    QLabel* lblMessage_ = nullptr;
    LevelProgressBar* apb1_ = nullptr;
    QPushButton* btnRight_ = nullptr;
    QPushButton* btnLeft_ = nullptr;
    std::unique_ptr<AssistantCharacter> assistant_;
};

}  // namespace tw
