/*
 * The coach window. The constructor holds off the screen saver, builds widgets and menus, applies
 * the layout that clock_ picks, opens a message window and starts timer1_. Timer1Timer runs once a
 * second: it advances clock_ and rotation_, keeps the window in front when the tick asks, starts
 * the next exercise and may close the window. timer2_ steps the exercise animation at the
 * intervals FrameAnimation gives. startExercise shows an exercise's text, frames and voice.
 * closeButtonClick and closeEvent together decide whether the reminder is told and whether an
 * enforced break starts again.
 */
#include "popups/stretchpad/stretchpad_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "lib/break_monitor_protocol.h"
#include "lib/logger.h"
#include "lib/shell.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/suite_popup.h"
#include "popups/sound/sound_output.h"
#include "popups/stretchpad/core/jpeg_frames.h"
#include "popups/stretchpad/install_on_demand.h"
#include "popups/stretchpad/test_hooks.h"

namespace tw {
namespace {

using platform::LResult;
using platform::Message;

constexpr const char* kWindowClass = "TfrmStretchPad";
constexpr const char* kCaption = "Tidewell - Exercise Coach";
constexpr QSize kClientSize(671, 509);
// With this file in the program folder, a double click on the instruction icon
// also closes the window.
constexpr const char* kQuitFlagFile = "tq.vf";
constexpr const char* kPauseCaption = "&Pause";
constexpr const char* kContinueCaption = "Contin&ue";
constexpr const char* kQuoteText =
    "This module demonstrates some of the many exercises recommended to reduce fatigue when working at a "
    "computer for extended periods. If you experience pain when practising any exercise, you should stop "
    "immediately and consult your health professional.";

// Carriage returns break the coach's texts into lines.
QString lines(const std::string& text) {
    // CRLF is replaced first, so it becomes one line break instead of two; for example,
    // "a\r\nb\rc" gives "a\nb\nc".
    QString result = toQString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar('\r'), QChar('\n'));
    return result;
}

// The coach's face: a soft blue gradient behind every control, as the reminder's
// exercise-break panel has.
class CoachPanel : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // The gradient spans the widget's current height, so on a full screen it stretches over the
    // whole screen, not only the designed panel.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient face(0, 0, 0, height());
        face.setColorAt(0, QColor(227, 239, 255));
        face.setColorAt(1, QColor(171, 203, 247));
        painter.fillRect(rect(), face);
    }
};

// The instruction panel: white, framed in navy, a title strip at the top.
class InstructionPanel : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // The box is inset by one pixel so the 2-pixel pen stays inside the widget. For the 167-pixel
    // panel the box is 165 high, and the strip runs 37 pixels from y 2, inside the frame.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(QColor(0, 0, 128), 2));
        painter.setBrush(QColor(255, 255, 255));
        painter.drawRoundedRect(box, 6, 6);
        QLinearGradient strip(0, 0, 0, 38);
        strip.setColorAt(0, QColor(221, 236, 254));
        strip.setColorAt(1, QColor(129, 169, 226));
        painter.setPen(Qt::NoPen);
        painter.setBrush(strip);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -(box.height() - 38)), 5, 5);
    }
};

// The icon beside "Instructions": a speaker, its waves showing the voice is on.
QPixmap speakerIcon(bool voiceOn) {
    // Arc angles are in sixteenths of a degree. A start of -60 degrees and a span of 120 degrees
    // draw waves opening to the right of the cone. With the voice off, a red cross takes their
    // place.
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 30, 90), 1.5));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPolygon(QPolygonF({{5, 12}, {11, 12}, {18, 5}, {18, 27}, {11, 20}, {5, 20}}));
    painter.setBrush(Qt::NoBrush);
    if (voiceOn) {
        painter.drawArc(QRectF(14, 10, 10, 12), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(12, 6, 16, 20), -60 * 16, 120 * 16);
    } else {
        painter.setPen(QPen(QColor(170, 30, 30), 2));
        painter.drawLine(QPointF(21, 12), QPointF(28, 20));
        painter.drawLine(QPointF(28, 12), QPointF(21, 20));
    }
    return icon;
}

// The window is laid out for 96 dots per inch; a denser screen gives it 10 pixels
// more height. Qt scales such a screen by its pixel ratio and then reports 96
// logical dots per inch, so the two together say what the desktop set.
int extraHeight(const QScreen* screen) {
    // For example, 96 logical dots at pixel ratio 1.25 gives 120, which is above 96, so 10 pixels
    // are added; at ratio 1 nothing is added.
    constexpr double kDesignedDotsPerInch = 96;
    if (screen == nullptr) return 0;
    return screen->logicalDotsPerInch() * screen->devicePixelRatio() > kDesignedDotsPerInch ? 10 : 0;
}

}  // namespace

// The initialiser list reads setup_ for clock_ and rotation_, which relies on setup_ being
// declared before both in the class, because members initialise in declaration order. The screen
// saver is held from here until closeEvent.
TfrmStretchPad::TfrmStretchPad(const CoachArguments& arguments, CoachSetup setup, std::string programFolder)
    : setup_(std::move(setup)),
      programFolder_(std::move(programFolder)),
      clock_(arguments, setup_.breakMinutes),
      rotation_(EnabledExercises(setup_.pref), setup_.exerciseIndex) {
    screenSaver_.SetScreenSaverRunning(true);
    setObjectName("frmStretchPad");
    settings_.Load(false);
    setWindowTitle(kCaption);
    QFont formFont("Liberation Sans");
    formFont.setPointSize(9);
    setFont(formFont);
    buildControls();
    buildMenu();
    stretchPadMsgId_ = platform::RegisterWindowMessage(kStretchPadMsgIDName);
    // Without test hooks, msgTestPress_ stays 0, and handleMessage checks that before comparing.
    if (TestHooksEnabled()) msgTestPress_ = platform::RegisterWindowMessage(kTestPressButtonName);
    // Put into the hidden label1_ and traced at the first show.
    diagnostics_ = "ParamStr(1)=" + arguments.style + " P(2)=" + arguments.modeAsGiven +
                   " P(3)=" + arguments.number + " P(4)=" + arguments.secondsText.value_or("");
    applyLayout();
    // A break is due on whatever workspace the person is on; only a break on the
    // whole screen covers the other windows. The window's flags are final now, so
    // the hints stay with the window that is shown.
    MarkAsSuitePopup(*this, clock_.layout() == CoachLayout::FullScreen ? PopupStacking::KeptAbove
                                                                       : PopupStacking::AmongOthers);

    std::string error;
    // This window receives WM_CLOSE and the test presses. Without it the coach still runs and only
    // the failure is traced.
    endpoint_ = platform::WindowEndpoint::create(
        kWindowClass, kCaption, [this](const Message& message) { return handleMessage(message); }, &error);
    if (!endpoint_) TLogger::Trace("[STRETCHPAD] No message window: " + error);

    timer1_ = new QTimer(this);
    // timer1_ drives the break clock once a second. timer2_'s 200 ms is only its first interval:
    // each animation tick replaces it, and timer2_ starts only when frames have loaded.
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &TfrmStretchPad::Timer1Timer);
    timer2_ = new QTimer(this);
    timer2_->setInterval(200);
    connect(timer2_, &QTimer::timeout, this, &TfrmStretchPad::Timer2Timer);
    timer1_->start();
}

TfrmStretchPad::~TfrmStretchPad() = default;

// Reports whether the break clock ticks; Pause and the close paths stop it.
bool TfrmStretchPad::clockRunning() const {
    return timer1_->isActive();
}

bool TfrmStretchPad::animationRunning() const {
    return timer2_->isActive();
}

// Every control is placed at fixed pixel coordinates inside panel_, which keeps kClientSize; the
// grid centres it in the backdrop. label1_ and label2_ are hidden holders for the start
// diagnostics.
void TfrmStretchPad::buildControls() {
    // The coach's face keeps its designed size; on a whole screen it stands in the
    // middle of the same gradient.
    auto* backdrop = new CoachPanel(this);
    auto* centring = new QGridLayout(backdrop);
    centring->setContentsMargins(0, 0, 0, 0);
    panel_ = new QWidget(backdrop);
    panel_->setObjectName("AdvancedPanel1");
    panel_->setFixedSize(kClientSize);
    centring->addWidget(panel_, 0, 0, Qt::AlignCenter);
    setCentralWidget(backdrop);

    label3_ = new QLabel("  It's time for an Exercise Break...  ", panel_);
    label3_->setObjectName("Label3");
    QFont heading = font();
    heading.setPointSize(14);
    heading.setBold(true);
    label3_->setFont(heading);
    label3_->setStyleSheet("color: rgb(0, 30, 90);");
    label3_->move(16, 50);
    label3_->adjustSize();

    label5_ = new QLabel(
        "These are some of the many exercises recommended to help prevent computer related health problems. "
        "Perform them carefully and gently.",
        panel_);
    label5_->setObjectName("Label5");
    label5_->setGeometry(106, 8, 447, 36);
    label5_->setAlignment(Qt::AlignCenter);
    label5_->setWordWrap(true);
    label5_->setStyleSheet("color: rgb(0, 30, 90);");
    // Shown in place of label3_ by the first animation tick.
    label5_->hide();

    auto* instructions = new InstructionPanel(panel_);
    instructions->setObjectName("AdvPanel1");
    instructions->setGeometry(16, 104, 247, 167);
    label4_ = new QLabel("Instructions", instructions);
    label4_->setObjectName("Label4");
    QFont bold = font();
    bold.setBold(true);
    label4_->setFont(bold);
    label4_->setStyleSheet("color: rgb(0, 30, 90);");
    label4_->move(48, 12);
    label4_->adjustSize();
    image1_ = new QLabel(instructions);
    image1_->setObjectName("Image1");
    image1_->setGeometry(8, 4, 32, 32);
    // The icon follows the voice setting. Double-clicks on it reach image1DblClick through
    // eventFilter.
    image1_->setPixmap(speakerIcon(setup_.pref.EBAudibleEx));
    image1_->setToolTip("Double-click to switch the spoken instructions on or off");
    image1_->installEventFilter(this);
    exerciseMsg_ = new QLabel(instructions);
    exerciseMsg_->setObjectName("ExerciseMsg");
    exerciseMsg_->setGeometry(12, 44, 223, 115);
    exerciseMsg_->setWordWrap(true);
    // Instructions are shown exactly as given, never read as rich text.
    exerciseMsg_->setTextFormat(Qt::PlainText);
    exerciseMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    paintBox1_ = new QLabel(panel_);
    paintBox1_->setObjectName("PaintBox1");
    paintBox1_->move(312, 50);

    quoteMsg_ = new QLabel(kQuoteText, panel_);
    quoteMsg_->setObjectName("QuoteMsg");
    quoteMsg_->setGeometry(16, 321, 273, 100);
    quoteMsg_->setWordWrap(true);
    quoteMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    durationMsg_ = new QLabel(panel_);
    durationMsg_->setObjectName("DurationMsg");
    durationMsg_->setGeometry(64, 437, 542, 34);
    durationMsg_->setAlignment(Qt::AlignCenter);
    durationMsg_->setWordWrap(true);
    durationMsg_->setStyleSheet("color: rgb(0, 30, 90);");

    progressBar2_ = new QProgressBar(panel_);
    progressBar2_->setObjectName("ProgressBar2");
    progressBar2_->setGeometry(222, 482, 237, 11);
    // The range matches the values clock_.progressPosition gives to showClock.
    progressBar2_->setRange(0, BreakClock::kProgressMaximum);
    progressBar2_->setTextVisible(false);

    pauseButton_ = new QToolButton(panel_);
    pauseButton_->setObjectName("PauseButton");
    pauseButton_->setText(kPauseCaption);
    pauseButton_->setGeometry(503, 476, 75, 25);
    connect(pauseButton_, &QToolButton::clicked, this, &TfrmStretchPad::pauseButtonClick);
    closeButton_ = new QToolButton(panel_);
    closeButton_->setObjectName("CloseButton");
    closeButton_->setText("&Close");
    closeButton_->setGeometry(584, 476, 75, 25);
    connect(closeButton_, &QToolButton::clicked, this, &TfrmStretchPad::closeButtonClick);

    label1_ = new QLabel(panel_);
    label1_->setObjectName("Label1");
    label1_->hide();
    label2_ = new QLabel(panel_);
    label2_->setObjectName("Label2");
    label2_->hide();
}

void TfrmStretchPad::buildMenu() {
    // exerciseActions_ is indexed by exercise number minus one, so it is sized before any item is
    // added. Each number given to exerciseItem must be known to ExerciseByNumber, since its result
    // is dereferenced. Posture, number 11, goes into slot 10.
    exerciseActions_.assign(kExerciseCount, nullptr);
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    QMenu* file = bar->addMenu("&File");
    file->setObjectName("mnuFile");
    mnuFileExit_ = file->addAction("E&xit", this, &TfrmStretchPad::closeButtonClick);
    mnuFileExit_->setObjectName("mnuFileExit");
    mnuFileExit_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    const auto exerciseItem = [this](QMenu* menu, const char* caption, const char* name, int number) {
        QAction* action = menu->addAction(caption, this, [this, number] { startExercise(number); });
        action->setObjectName(name);
        const Exercise* exercise = ExerciseByNumber(number);
        // A pointer to member picks the exercise's own enable flag in the preferences; items whose
        // exercise is switched off are greyed.
        action->setEnabled(setup_.pref.*exercise->Enabled);
        exerciseActions_[static_cast<size_t>(number - 1)] = action;
    };
    // A click on a group menu means the user picks the exercises from now on.
    const auto group = [this, bar](const char* caption, const char* name) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        connect(menu, &QMenu::aboutToShow, this, &TfrmStretchPad::menuClick);
        return menu;
    };
    QMenu* arm = group("&Arm", "mnuArm");
    exerciseItem(arm, "&Shakes", "mnuArmShakes", 7);
    exerciseItem(arm, "&Turns", "mnuArmTurns", 8);
    // The Back menu and the two extra wrist stretches are created but never visible or enabled.
    QMenu* back = bar->addMenu("&Back");
    back->setObjectName("mnuBack");
    back->addAction("&Extensions")->setEnabled(false);
    back->addAction("&Seated stretch")->setEnabled(false);
    back->menuAction()->setVisible(false);
    QMenu* finger = group("F&inger", "mnuFinger");
    exerciseItem(finger, "&Extension", "mnuFingerExtension", 9);
    exerciseItem(finger, "&Curls", "mnuFingerCurls", 10);
    QMenu* neck = group("&Neck", "mnuNeck");
    exerciseItem(neck, "Head &bends", "mnuNeckVertical", 1);
    exerciseItem(neck, "Head &turns", "mnuNeckHorizontal", 2);
    exerciseItem(neck, "&Chin tucks", "mnuNeckChin", 3);
    QAction* posture = bar->addAction("&Posture", this, [this] { startExercise(11); });
    posture->setObjectName("mnuPosture");
    posture->setEnabled(setup_.pref.Posture);
    exerciseActions_[10] = posture;
    QMenu* shoulder = group("&Shoulder", "mnuShoulder");
    exerciseItem(shoulder, "&Circles", "mnuShoulderCircles", 4);
    exerciseItem(shoulder, "&Squeeze", "mnuShoulderSqueeze", 5);
    QMenu* wrist = group("&Wrist", "mnuWrist");
    exerciseItem(wrist, "&Circles", "mnuWristCircles", 6);
    for (const char* hidden : {"&Forward stretch", "&Backward stretch"}) {
        QAction* action = wrist->addAction(hidden);
        action->setEnabled(false);
        action->setVisible(false);
    }
}

// A full-screen break is a frameless, stay-on-top window covering the primary screen. The other
// three layouts share one bordered window, fixed at its size hint plus any extra height and
// centred. Without a screen, a 1024 by 768 area stands in. Flags are set before the first show, so
// setWindowFlags hides nothing that was visible.
void TfrmStretchPad::applyLayout() {
    const Qt::WindowFlags bordered = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenArea = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    switch (clock_.layout()) {
        case CoachLayout::FullScreen:
            setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            setGeometry(screenArea);
            break;
        case CoachLayout::Designed:
        case CoachLayout::Centred:
        case CoachLayout::Normal:
            setWindowFlags(bordered);
            adjustSize();
            setFixedSize(sizeHint() + QSize(0, extraHeight(screen)));
            move(screenArea.center() - rect().center());
            break;
    }
    showClock();
}

// Runs after every tick, so the buttons and the Exit item appear and vanish as the clock's state
// changes. Escape depends on the visibility set here.
void TfrmStretchPad::showClock() {
    durationMsg_->setText(lines(clock_.durationText()));
    progressBar2_->setVisible(clock_.progressVisible());
    progressBar2_->setValue(clock_.progressPosition());
    closeButton_->setVisible(clock_.closeVisible());
    pauseButton_->setVisible(clock_.pauseVisible());
    mnuFileExit_->setEnabled(clock_.exitEnabled());
}

void TfrmStretchPad::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // Only the first paint traces the size the window really got.
    if (paintedOnce_) return;
    paintedOnce_ = true;
    TLogger::Trace("[STRETCHPAD] Shown, " + std::to_string(width()) + " x " + std::to_string(height()));
}

void TfrmStretchPad::showEvent(QShowEvent*) {
    // pinned_ is taken once, at the first show, after applyLayout has centred the window.
    // Timer1Timer moves the window back there whenever a tick asks to keep it in front.
    if (pinnedSet_) return;
    pinnedSet_ = true;
    pinned_ = pos();
    label1_->setText(toQString(diagnostics_));
    label2_->setText(QString("WinLeft=%1 WinTop=%2").arg(x()).arg(y()));
    TLogger::Trace("[STRETCHPAD] " + diagnostics_);
    activateWindow();
    raise();
}

void TfrmStretchPad::Timer1Timer() {
    const BreakClock::Tick tick = clock_.tick();
    if (tick.keepInFront) {
        if (pos() != pinned_) move(pinned_);
        if (!isActiveWindow()) {
            raise();
            activateWindow();
        }
    }
    // A started exercise's number is stored in settings_ at once. showClock runs after it, and a
    // close the tick asks for comes last, after the display is updated.
    if (const std::optional<int> number = rotation_.tick()) {
        startExercise(*number);
        StoreExerciseIndex(settings_, *number);
    }
    showClock();
    if (tick.closeNow) closeButtonClick();
}

// Unknown numbers are ignored. The opening quote is hidden by the first exercise and nothing shows
// it again.
void TfrmStretchPad::startExercise(int number) {
    const Exercise* exercise = ExerciseByNumber(number);
    if (exercise == nullptr) return;
    const ExerciseFrames& frames = FramesFor(*exercise, setup_.pref.MMPictureType);
    exerciseMsg_->setText(lines(std::string(exercise->instruction)));
    loadExerciseFrames(frames, exercise->animation);
    quoteMsg_->hide();
    playExerciseSound(std::string(exercise->voiceFile));
}

void TfrmStretchPad::loadExerciseFrames(const ExerciseFrames& set, AnimationKind kind) {
    // The exercise shown already goes on where it is.
    if (set.FramePrefix == currentPrefix_) return;
    timer2_->stop();
    frames_.clear();
    const LoadedFrames loaded = LoadExerciseFrameFiles(programFolder_, set);
    for (const DecodedJpeg& frame : loaded.frames) {
        // The QImage only wraps frame.pixels, four bytes per pixel, without copying; the pixmap is
        // made while loaded is still alive.
        const QImage image(frame.pixels.data(), frame.width, frame.height, frame.width * 4,
                           QImage::Format_RGBX8888);
        frames_.push_back(QPixmap::fromImage(image));
    }
    frameError_ = loaded.error;
    // Started even with no frames. On an error timer2_ stays stopped, so Timer2Timer never indexes
    // the empty frames_.
    animation_.start(set, kind, static_cast<int>(frames_.size()));
    if (frameError_) {
        TLogger::Trace("[STRETCHPAD] " + loaded.problem);
        exerciseMsg_->setText(lines(kMissingFramesText));
        paintBox1_->clear();
    } else {
        timer2_->start();
    }
    // Also after an error, so that the same exercise is not tried again.
    currentPrefix_ = std::string(set.FramePrefix);
}

void TfrmStretchPad::Timer2Timer() {
    // The first tick swaps the greeting for the explanatory text above the animation.
    if (label5_->isHidden()) {
        label3_->hide();
        label5_->show();
    }
    const std::optional<FrameAnimation::Tick> tick = animation_.tick();
    if (!tick) return;
    timer2_->setInterval(tick->intervalMs);
    // The frame index from animation_ must lie below the count that start was given, which is
    // frames_.size().
    const QPixmap& frame = frames_[static_cast<size_t>(tick->frame)];
    paintBox1_->setPixmap(frame);
    paintBox1_->resize(frame.size());
    // Painted at once, so the trace line follows a frame that is really on screen.
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        paintBox1_->repaint();
        TLogger::Trace("[STRETCHPAD] First frame shown");
    }
}

void TfrmStretchPad::playExerciseSound(const std::string& fileName) {
    // Nothing plays, and no install is offered, while the voice is off.
    if (!setup_.pref.EBAudibleEx) return;
    const std::string file = setup_.soundsFolder + fileName;
    if (!installTried_ && !std::filesystem::exists(file)) {
        // Marked first: whatever the dialog brings, it is not shown twice in a run.
        installTried_ = true;
        InstallOnDemand(this, setup_.voiceSource, setup_.soundsFolder + std::string(kVoiceCabinetName));
    }
    if (!std::filesystem::exists(file)) return;
    // The sound output is loaded on first use, and a file is played only when a device exists.
    if (!sound_) sound_ = loadSoundOutput(programFolder_);
    if (sound_->outputDeviceCount() > 0) sound_->play(file);
}

void TfrmStretchPad::menuClick() {
    // After this, timer1_ starts no more exercises; only the menu items do.
    rotation_.stop();
}

void TfrmStretchPad::pauseButtonClick() {
    // The caption holds the paused state. Continue restarts only the timers that ran before; for
    // example, after a frame error timer2_ stays stopped.
    if (pauseButton_->text() == kPauseCaption) {
        clockWasRunning_ = timer1_->isActive();
        animationWasRunning_ = timer2_->isActive();
        timer1_->stop();
        timer2_->stop();
        pauseButton_->setText(kContinueCaption);
    } else {
        if (clockWasRunning_) timer1_->start();
        if (animationWasRunning_) timer2_->start();
        pauseButton_->setText(kPauseCaption);
    }
}

void TfrmStretchPad::closeButtonClick() {
    timer1_->stop();
    timer2_->stop();
    // This marks a close through the button, the menu or the clock, which closeEvent does not
    // treat as an early end.
    closeAllowed_ = true;
    // Only once the break time has run out is the reminder told the break was taken.
    if (clock_.breakOver())
        platform::PostMessage(platform::FindWindow(kReminderWindowClass, kReminderWindowCaption),
                              stretchPadMsgId_, 0, 0);
    close();
}

void TfrmStretchPad::closeEvent(QCloseEvent* event) {
    // Every close lands here, including WM_CLOSE, the title bar and the quit flag file. When the
    // clock does not allow the close, a new coach is started with the restart arguments and this
    // window still closes, because the event is always accepted.
    screenSaver_.SetScreenSaverRunning(false);
    if (clock_.closesWithoutRestart(closeAllowed_)) closeAllowed_ = true;
    timer2_->stop();
    timer1_->stop();
    if (!closeAllowed_) {
        // An enforced break closed before its end starts again, from the beginning.
        closeAllowed_ = true;
        const std::string program = programFolder_ + "Stretchpad.dll";
        if (!RunProcess(program, EnforcedRestartArguments(setup_.restartStyle)))
            TLogger::Trace("[STRETCHPAD] Cannot start " + program);
    }
    event->accept();
}

void TfrmStretchPad::keyPressEvent(QKeyEvent* event) {
    // A break that hides Close cannot be left with Escape either.
    if (event->key() == Qt::Key_Escape && closeButton_->isVisible()) {
        closeButtonClick();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TfrmStretchPad::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image1_ && event->type() == QEvent::MouseButtonDblClick) {
        image1DblClick();
        // The double-click is consumed, so it goes no further.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmStretchPad::image1DblClick() {
    // Changes only the setting in memory for this run; nothing here stores it.
    setup_.pref.EBAudibleEx = !setup_.pref.EBAudibleEx;
    image1_->setPixmap(speakerIcon(setup_.pref.EBAudibleEx));
    if (std::filesystem::exists(programFolder_ + kQuitFlagFile)) close();
}

// WM_CLOSE goes through close(), so closeEvent still decides about a restart. A test press reaches
// the Close button only while it is visible. The answer is 0 for every message.
LResult TfrmStretchPad::handleMessage(const Message& message) {
    if (message.message == platform::WM_CLOSE) {
        close();
    } else if (msgTestPress_ != 0 && message.message == msgTestPress_) {
        if (message.wParam == kTestPressCloseButton && closeButton_->isVisible()) closeButton_->click();
        if (message.wParam == kTestPickExit) mnuFileExit_->trigger();
    }
    return 0;
}

}  // namespace tw
