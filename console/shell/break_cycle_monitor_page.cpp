/*
 * Lays out the monitor page with fixed geometry: two framed panels, each with a gradient title, a
 * message label and two progress bars, a stopwatch picture between them, and two hidden rich-text
 * labels below for a warning and a suspension notice. The page implements MonitorView, so monitor_
 * drives it through setMessage, setBar, setWarning and setSuspendNotice and the page holds no
 * break logic itself. Member order matters: endpoint_ and agent_ are built before monitor_, which
 * takes the page's handle and the agent, and monitor_.Create runs only after every widget exists.
 * Clicking the warning's link starts the agent under a wait cursor that a callback removes.
 */
#include "console/shell/break_cycle_monitor_page.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QShowEvent>

#include "console/shell/console_art.h"
#include "console/shell/qt_core_timer.h"
#include "lib/logger.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

constexpr QSize kClientSize(520, 315);
constexpr int kPanelWidth = 193;
constexpr int kPanelHeight = 216;
constexpr int kBarSteps = 20;
constexpr int kBarWidth = 153;

// Starts from DefaultAgentHost over the Qt timers and changes only the program folder, to the
// console's own.
AgentHost agentHost(const PageContext& context) {
    AgentHost host = DefaultAgentHost(QtTimers());
    host.programFolder = context.console.ProgramFolder();
    return host;
}

// A panel's caption: white bold text on a gradient from left to right.
class CaptionBar : public QWidget {
  public:
    CaptionBar(const QString& text, const QColor& from, const QColor& to, QWidget* parent)
        : QWidget(parent), text_(text), from_(from), to_(to) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient shade(0, 0, width(), 0);
        shade.setColorAt(0, from_);
        shade.setColorAt(1, to_);
        painter.fillRect(rect(), shade);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

  private:
    QString text_;
    QColor from_;
    QColor to_;
};

QLabel* captionLabel(const QString& text, QWidget* parent, QRect at) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(at);
    return label;
}

// A bar of the resource: range 0..99, twenty blocks, no text.
QProgressBar* makeCycleBar(QWidget* parent, QRect at, const QColor& colour) {
    auto* bar = new QProgressBar(parent);
    // The range comes from BreakCycleMonitor::kMaxPosition, so positions from the monitor go onto
    // the bar unchanged.
    bar->setRange(0, BreakCycleMonitor::kMaxPosition);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setGeometry(at);
    // Worked: (153 − 2) / 20 − 1 = 7 − 1 = 6, so each chunk is 6 pixels plus a 1-pixel margin,
    // twenty of them fitting inside the bar.
    const int block = (kBarWidth - 2) / kBarSteps - 1;
    bar->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid #9aa7ad; background: #ffffff; padding: 1px; }"
                       "QProgressBar::chunk { background-color: %1; width: %2px; margin-right: 1px; }")
            .arg(colour.name())
            .arg(block));
    return bar;
}

QProgressBar* barFor(MonitorBar bar, QProgressBar* breakBar, QProgressBar* cycleBar) {
    // Any value other than Break selects the cycle bar.
    return bar == MonitorBar::Break ? breakBar : cycleBar;
}

}  // namespace

TfrmBreakCycleMonitor::TfrmBreakCycleMonitor(const PageContext& context, QWidget* parent)
    : TConsolePage(context, parent),
      endpoint_(platform::WindowEndpoint::createChild()),
      agent_(agentHost(context)),
      monitor_(*this, context.messages, Handle(), agent_, QtTimers()) {
    setObjectName(QStringLiteral("frmBreakCycleMonitor"));
    setMinimumSize(kClientSize);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The panels sit at x 8 and x 315, each 193 wide, so the first ends at 201 and the gap up to
    // 315 holds the stopwatch.
    makePanel("AdvPanel1", tr("Micropauses"), {8, 16}, QColor(0x80, 0, 0), QColor(0xff, 0, 0),
              QColor(0xc8, 0x1e, 0x1e), lblMPMsg, apbMPBreak, apbMPCycle);
    lblMPMsg->setObjectName(QStringLiteral("lblMPMsg"));
    makePanel("AdvPanel2", tr("Exercise Breaks"), {315, 16}, QColor(0, 0x80, 0), QColor(0, 0xff, 0),
              QColor(0x1e, 0x9a, 0x32), lblEBMsg, apbEBBreak, apbEBCycle);
    lblEBMsg->setObjectName(QStringLiteral("lblEBMsg"));
    apbMPBreak->setObjectName(QStringLiteral("apbMPBreak"));
    apbMPCycle->setObjectName(QStringLiteral("apbMPCycle"));
    apbEBBreak->setObjectName(QStringLiteral("apbEBBreak"));
    apbEBCycle->setObjectName(QStringLiteral("apbEBCycle"));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(Stopwatch(88));
    image->setAlignment(Qt::AlignCenter);
    // Fills the gap between panels: x = 8 + 193 = 201, width = 315 − 8 − 193 = 114, and the
    // 96-pixel height centred on the panel at y = 16 + (216 − 96) / 2 = 76.
    image->setGeometry(8 + kPanelWidth, 16 + (kPanelHeight - 96) / 2, 315 - 8 - kPanelWidth, 96);

    lblWarn = new QLabel(this);
    lblWarn->setObjectName(QStringLiteral("lblWarn"));
    lblWarn->setGeometry(16, 241, 476, 36);
    lblWarn->setTextFormat(Qt::RichText);
    lblWarn->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Both notice labels start hidden; setWarning and setSuspendNotice show them only for
    // non-empty text.
    lblWarn->hide();
    connect(lblWarn, &QLabel::linkActivated, this, &TfrmBreakCycleMonitor::lblWarnAnchorClick);

    lblSus = new QLabel(this);
    lblSus->setObjectName(QStringLiteral("lblSus"));
    lblSus->setGeometry(16, 281, 465, 20);
    lblSus->setTextFormat(Qt::RichText);
    lblSus->hide();

    // Called last, so every label and bar exists before the monitor starts working with the view.
    monitor_.Create();
}

TfrmBreakCycleMonitor::~TfrmBreakCycleMonitor() {
    // If the page is destroyed while an agent start is pending, this pops the wait cursor that
    // lblWarnAnchorClick pushed and the callback has not yet removed.
    if (waitCursor_) QApplication::restoreOverrideCursor();
}

QWidget* TfrmBreakCycleMonitor::makePanel(const char* name, const QString& caption, QPoint at,
                                          const QColor& from, const QColor& to, const QColor& bars,
                                          QLabel*& message, QProgressBar*& breakBar,
                                          QProgressBar*& cycleBar) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(QRect(at, QSize(kPanelWidth, kPanelHeight)));
    // The selector names the frame by object name so the border and background do not cascade to
    // the labels and bars inside.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: #ffffff; border: 1px solid #b4c0c6; }")
                             .arg(QString::fromLatin1(name)));
    auto* title = new QLabel(caption, panel);
    title->setGeometry(1, 1, kPanelWidth - 2, 22);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(
        QStringLiteral("color: #ffffff; font-weight: bold; background: qlineargradient(x1:0, y1:0, "
                       "x2:1, y2:0, stop:0 %1, stop:1 %2);")
            .arg(from.name(), to.name()));
    // Centres the 153-pixel column in the 193-pixel panel: (193 − 153) / 2 = 20 pixels on each
    // side.
    const int left = (kPanelWidth - kBarWidth) / 2;
    message = new QLabel(panel);
    message->setGeometry(left, 30, kBarWidth, 89);
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    captionLabel(tr("Break Taken"), panel, {left, 124, kBarWidth, 18});
    breakBar = makeCycleBar(panel, {left, 143, kBarWidth, 16}, bars);
    captionLabel(tr("Cycle"), panel, {left, 166, kBarWidth, 18});
    cycleBar = makeCycleBar(panel, {left, 185, kBarWidth, 16}, bars);
    return panel;
}

void TfrmBreakCycleMonitor::showEvent(QShowEvent* event) {
    TConsolePage::showEvent(event);
    // Only shows the application causes reach monitor_.Show; a show coming from the window system,
    // such as restoring a minimised window, does not.
    if (!event->spontaneous()) monitor_.Show();
}

void TfrmBreakCycleMonitor::paintEvent(QPaintEvent* event) {
    TConsolePage::paintEvent(event);
    // The flag limits the trace to the first paint only.
    if (painted_) return;
    painted_ = true;
    TLogger::Trace("[CONSOLE] Monitor page painted");
}

void TfrmBreakCycleMonitor::setMessage(MonitorPanel panel, const std::string& text) {
    (panel == MonitorPanel::MicroPause ? lblMPMsg : lblEBMsg)->setText(toQString(text));
}

void TfrmBreakCycleMonitor::setBar(MonitorPanel panel, MonitorBar bar, int position) {
    // Chooses the panel first, then the break or cycle bar within it.
    QProgressBar* target = panel == MonitorPanel::MicroPause ? barFor(bar, apbMPBreak, apbMPCycle)
                                                             : barFor(bar, apbEBBreak, apbEBCycle);
    target->setValue(position);
}

void TfrmBreakCycleMonitor::setWarning(const std::string& html) {
    lblWarn->setText(toQString(html));
    lblWarn->setVisible(!html.empty());
}

void TfrmBreakCycleMonitor::setSuspendNotice(const std::string& html) {
    lblSus->setText(toQString(html));
    lblSus->setVisible(!html.empty());
}

void TfrmBreakCycleMonitor::lblWarnAnchorClick(const QString& anchor) {
    // Only the anchor "1" acts, and a click while the agent is already starting is ignored, so the
    // override cursor is never pushed twice.
    if (anchor != QLatin1String("1") || monitor_.StartingAgent()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The flag records the pushed cursor so that either the callback or the destructor pops it,
    // once.
    waitCursor_ = true;
    monitor_.WarningLinkClicked("1", [this] {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    });
}

}  // namespace tw
