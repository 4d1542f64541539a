#include "popups/pausebell/reminder_form.h"

#include <unistd.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

#include "lib/break_monitor_protocol.h"
#include "lib/logger.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/suite_popup.h"
#include "platform/process.h"
#include "popups/pausebell/assistant_character.h"
#include "popups/pausebell/core/assistant_choice.h"
#include "popups/pausebell/core/test_hooks.h"
#include "popups/pausebell/level_progress_bar.h"
#include "popups/pausebell/reminder_panel.h"

namespace tw {
namespace {

using platform::LResult;
using platform::Message;

constexpr const char* kWindowClass = "TStretchPadRemMsg";
constexpr QSize kClientSize(248, 204);
constexpr QPoint kMessagePosition(8, 21);
constexpr int kMessageMargin = 16;  // the label is this much narrower than the panel
constexpr int kBelowMessage = 60;   // the bar and the buttons, under the message
constexpr int kFromWorkAreaEdge = 4;
// Wait before a reminder that plays a sound closes, so that the sound is not cut.
constexpr int kCloseWaitWithSoundMs = 500;
// How often the reminder looks whether its caller is still there.
constexpr int kCallerWatchMs = 500;

QColor levelColour(BarColour colour) {
    return colour == BarColour::Green ? QColor(0, 128, 0) : QColor(255, 0, 0);
}

// Line ends of the message as the label shows them: CR is dropped, LF breaks.
QString labelText(const std::string& message) {
    QString text = toQString(message);
    text.remove(QChar('\r'));
    return text;
}

}  // namespace

TStretchPadRemMsg::TStretchPadRemMsg(platform::WindowHandle caller, std::string programFolder)
    : programFolder_(std::move(programFolder)), caller_(caller), parent_(::getppid()) {
    setObjectName("StretchPadRemMsg");
    setWindowTitle("Exercises");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont formFont("Liberation Sans");
    formFont.setPointSize(8);
    setFont(formFont);
    resize(kClientSize);
    buildControls();
    MarkAsSuitePopup(*this);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) workArea_ = screen->availableGeometry();
    const std::uint32_t msgBreakControl = platform::RegisterWindowMessage(kMsgBreakControlName);
    msgReminderStatus_ = platform::RegisterWindowMessage(kMsgReminderStatusName);
    if (TestHooksEnabled()) msgTestPress_ = platform::RegisterWindowMessage(kTestPressButtonName);

    // The caller learns the window at once, so that it can close the reminder
    // whatever happens next.
    std::string error;
    endpoint_ = platform::WindowEndpoint::create(
        kWindowClass, fromQString(windowTitle()),
        [this](const Message& message) { return handleMessage(message); }, &error);
    if (!endpoint_) TLogger::Trace("[REMINDER] No message window: " + error);
    platform::PostMessage(caller, msgBreakControl, kControlRegisterPopup, busWindow());
    if (caller_ != platform::HWND_BROADCAST && endpoint_) {
        callerWatch_ = new QTimer(this);
        connect(callerWatch_, &QTimer::timeout, this, &TStretchPadRemMsg::watchCaller);
        callerWatch_->start(kCallerWatchMs);
    }
}

void TStretchPadRemMsg::watchCaller() {
    if (platform::IsWindow(caller_)) return;
    // Our own window unreachable too means the bus's folder is in trouble rather
    // than that the caller went, unless the program that started us has ended.
    if (!platform::IsWindow(busWindow()) && ::getppid() == parent_) return;
    callerWatch_->stop();
    TLogger::Trace("[REMINDER] The window " + std::to_string(caller_) + " that started the reminder is gone");
    formClose();
}

void TStretchPadRemMsg::setReminder(ReminderSetup setup) {
    setup_ = std::move(setup);
    setWindowTitle(toQString(setup_->caption));
    if (endpoint_) endpoint_->setCaption(setup_->caption);
    apb1_->setLevelColour(levelColour(setup_->barColour));
    // The agent counts the seconds of rest taken: the bar is full when the break is.
    apb1_->setMaximum(setup_->breakSeconds);
    btnLeft_->setVisible(setup_->showExercises);
}

TStretchPadRemMsg::~TStretchPadRemMsg() = default;

platform::WindowHandle TStretchPadRemMsg::busWindow() const {
    return endpoint_ ? endpoint_->handle() : 0;
}

void TStretchPadRemMsg::buildControls() {
    panel1_ = new ReminderPanel(this);
    lblMessage_ = new QLabel("This is the reminder message space.", panel1_);
    lblMessage_->setObjectName("lblMessage");
    // Quotes come from a file anyone may edit: they are shown as they are, never as markup.
    lblMessage_->setTextFormat(Qt::PlainText);
    lblMessage_->setWordWrap(true);
    lblMessage_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblMessage_->move(kMessagePosition);
    apb1_ = new LevelProgressBar(panel1_);
    btnRight_ = new QPushButton("Close", panel1_);
    btnRight_->setObjectName("btnRight");
    btnLeft_ = new QPushButton("Exercises", panel1_);
    btnLeft_->setObjectName("btnLeft");
    btnLeft_->hide();
    for (QPushButton* button : {btnLeft_, btnRight_})
        button->setFocusPolicy(Qt::NoFocus);
    connect(btnRight_, &QPushButton::clicked, this, &TStretchPadRemMsg::btnRightClick);
    connect(btnLeft_, &QPushButton::clicked, this, &TStretchPadRemMsg::btnLeftClick);
    // The assistant's frames take a while to load: it joins the reminder once the
    // panel is on the screen rather than holding the panel back.
    connect(this, &TStretchPadRemMsg::shown, this, &TStretchPadRemMsg::setupAssistant, Qt::QueuedConnection);
}

void TStretchPadRemMsg::resizeEvent(QResizeEvent*) {
    // The bar and the buttons keep their distance from the bottom (and the bar and
    // Close from the right) as the form grows with its message.
    const int w = width();
    const int h = height();
    panel1_->setGeometry(rect());
    apb1_->setGeometry(8, h - 49, w - 15, 18);
    btnRight_->setGeometry(w - 72, h - 29, 67, 23);
    btnLeft_->setGeometry(8, h - 29, 75, 23);
}

LResult TStretchPadRemMsg::handleMessage(const Message& message) {
    if (message.message == msgReminderStatus_) {
        if (message.wParam == kReminderMonitorStopped) {
            TLogger::Trace("[CONSOLE] Monitor Stopped");
        } else if (message.wParam == kReminderInactivity) {
            TLogger::Trace("[REMINDER] BR Inactive: " + std::to_string(message.lParam));
            apb1_->setPosition(message.lParam);
        }
    } else if (message.message == platform::WM_CLOSE) {
        formClose();
    } else if (msgTestPress_ != 0 && message.message == msgTestPress_) {
        if (message.wParam == kTestPressExercises) btnLeftClick();
        if (message.wParam == kTestPressClose) btnRightClick();
    }
    return 0;
}

void TStretchPadRemMsg::showEvent(QShowEvent*) {
    if (!setup_) return;
    btnRight_->setVisible(setup_->showClose);
    layoutMessage();
}

void TStretchPadRemMsg::closeEvent(QCloseEvent* event) {
    event->ignore();  // the reminder hides itself once it is done closing
    formClose();
}

void TStretchPadRemMsg::hideEvent(QHideEvent*) {
    if (assistant_) assistant_->hideCharacter();
}

void TStretchPadRemMsg::paintEvent(QPaintEvent*) {
    if (shownOnce_) return;
    shownOnce_ = true;
    TLogger::Trace("[REMINDER] Shown: " + (setup_ ? setup_->heading : std::string()));
    emit shown();
}

void TStretchPadRemMsg::layoutMessage() {
    lblMessage_->setFixedWidth(panel1_->width() - kMessageMargin);
    panel1_->setPanelStyle(setup_->panelStyle);
    panel1_->setCaption(toQString(setup_->heading));
    lblMessage_->setText(labelText(setup_->message));
    lblMessage_->setFixedHeight(lblMessage_->heightForWidth(lblMessage_->width()));
    resize(width(), lblMessage_->y() + lblMessage_->height() + kBelowMessage);
    move(workArea_.x() + workArea_.width() - panel1_->width() - kFromWorkAreaEdge,
         workArea_.y() + workArea_.height() - height() - kFromWorkAreaEdge);
}

void TStretchPadRemMsg::setupAssistant() {
    if (!setup_ || !setup_->assistant || assistant_ || closing_ || !isVisible()) return;
    std::string error;
    assistant_ = AssistantCharacter::create(*setup_->assistant, &error);
    if (!assistant_) {
        TLogger::Trace("[REMINDER] No assistant: " + error);
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->geometry().width() : workArea_.width();
    const QSize stage = assistant_->stageSize();
    assistant_->move(screenWidth - stage.width() - width(),
                     workArea_.y() + workArea_.height() - stage.height());
    connect(assistant_.get(), &AssistantCharacter::idle, this, &TStretchPadRemMsg::assistantIdle);
    assistant_->showCharacter();
    assistant_->setAutoIdle(true);
}

void TStretchPadRemMsg::assistantIdle(int level, bool* handled) {
    const std::vector<std::string> animations = AttentionAnimations(
        assistant_->state(), level,
        [](int range) { return static_cast<int>(QRandomGenerator::global()->bounded(range)); });
    for (const std::string& animation : animations)
        assistant_->play(toQString(animation));
    if (!animations.empty()) *handled = true;
}

void TStretchPadRemMsg::formClose() {
    if (closing_) return;
    closing_ = true;
    if (assistant_) assistant_->hideCharacter();
    const int wait = setup_ && setup_->useSound ? kCloseWaitWithSoundMs : 0;
    QTimer::singleShot(wait, this, [this] {
        hide();
        emit finished();
    });
}

void TStretchPadRemMsg::btnLeftClick() {
    const std::string program = programFolder_ + "Stretchpad.dll";
    // The bar stands at the seconds of the break already taken (held to the break's
    // length), which the coach goes on from.
    platform::StartError error;
    if (!platform::startProcess(program, {"Standard", "Demo", "1", std::to_string(apb1_->position())},
                                &error)) {
        TLogger::Trace("[REMINDER] " + error.message);
        // The person pressed a button and must learn why nothing came of it.
        QMessageBox::warning(this, windowTitle(),
                             toQString("The exercises cannot be shown.\n\n" + error.message));
    }
    emit finished();
}

void TStretchPadRemMsg::btnRightClick() {
    emit finished();
}

}  // namespace tw
