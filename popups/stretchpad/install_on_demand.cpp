/*
 * Runs the install dialog for the voice cabinet. showEvent picks the path by the source's kind. A
 * server source is downloaded on a worker thread, whose progress and outcome come back as queued
 * calls. A finished download, or a cabinet in the program folder, is unpacked by wmStartExtract on
 * the GUI thread. Each ending either accepts, rejects, or turns the dialog into a notice through
 * showFailure, after which the button and the title bar close it. The only flag shared with the
 * worker is the atomic cancel_; the other flags are set and read on the GUI thread.
 */
#include "popups/stretchpad/install_on_demand.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cctype>
#include <filesystem>

#include "lib/logger.h"
#include "lib/widgets/qt_convert.h"
#include "popups/stretchpad/core/made_folders.h"
#include "popups/stretchpad/core/voice_cabinet.h"

namespace tw {
namespace {

constexpr QSize kClientSize(358, 137);
constexpr const char* kWithoutThem = "The exercises go on without them.";

// Gives the parent path with a slash added, so a file name can be appended; for example,
// "/a/b/voices.cab" gives "/a/b/".
std::string folderOf(const std::string& file) {
    return std::filesystem::path(file).parent_path().string() + "/";
}

// A sentence from words without their capital and full stop.
std::string sentence(std::string words) {
    // Raises only the first byte, passed through unsigned char because a negative char given to
    // toupper is undefined. For example, "no answer" gives "No answer.", and an empty string gives
    // ".".
    if (!words.empty())
        words.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(words.front())));
    return words + ".";
}

}  // namespace

// Only builds the fixed-size dialog from absolute geometry. No work starts until the first show.
// The labels, bar and button are parented to the dialog, so Qt deletes them with it.
TFrmInstallOnDemand::TFrmInstallOnDemand(QWidget* parent, VoiceSource source, std::string targetFile)
    : QDialog(parent), source_(std::move(source)), targetFile_(std::move(targetFile)) {
    setObjectName("FrmInstallOnDemand");
    setWindowTitle("Orvane - Install on Demand");
    // Only the title and the close button remain; closing through that button goes to closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);
    QFont dialogFont("Liberation Sans");
    dialogFont.setPointSize(9);
    setFont(dialogFont);
    label1_ =
        new QLabel("A require feature is currently missing. Please wait while it is installed... ", this);
    label1_->setObjectName("Label1");
    label1_->setWordWrap(true);
    label1_->setGeometry(10, 14, 338, 34);
    lblDownStatus_ = new QLabel("Downloading", this);
    lblDownStatus_->setObjectName("lblDownStatus");
    lblDownStatus_->setGeometry(10, 53, 337, 16);
    prog_ = new QProgressBar(this);
    prog_->setObjectName("Prog");
    prog_->setGeometry(8, 72, 337, 17);
    prog_->setTextVisible(false);
    // The range is 0 to 100 until showProgress or extractProgress sets a real maximum.
    prog_->setRange(0, 100);
    prog_->setValue(0);
    btn1_ = new QPushButton("&Cancel", this);
    btn1_->setObjectName("btn1");
    btn1_->setGeometry(270, 104, 75, 25);
    connect(btn1_, &QPushButton::clicked, this, &TFrmInstallOnDemand::btn1Click);
}

// cancel_ is set before the join so that a running DownloadFile, which reads the flag at each
// progress call, stops and the join returns. Destroying a thread that is still joinable would call
// std::terminate.
TFrmInstallOnDemand::~TFrmInstallOnDemand() {
    cancel_ = true;
    if (download_.joinable()) download_.join();
}

// started_ keeps a later show, such as a restore after minimising, from starting a second download
// or extraction. The program-folder case is put on the event loop so the show completes before the
// blocking extraction runs.
void TFrmInstallOnDemand::showEvent(QShowEvent*) {
    if (started_) return;
    started_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    switch (source_.kind) {
        case VoiceSource::Kind::Server:
            startDownload();
            break;
        case VoiceSource::Kind::ProgramFolder:
            QTimer::singleShot(0, this, &TFrmInstallOnDemand::wmStartExtract);
            break;
        case VoiceSource::Kind::Unusable:
            showFailure("The spoken instructions could not be downloaded", source_.problem);
            break;
    }
}

// The worker reads source_ and targetFile_, which nothing changes after construction. The dialog
// must outlive the thread, and both the destructor and downloadTerminated join it.
void TFrmInstallOnDemand::startDownload() {
    // The thread reports through queued calls: they run on the GUI thread, and are
    // dropped should the dialog be gone by then.
    download_ = std::thread([this] {
        const DownloadOutcome outcome =
            DownloadFile(source_.cabinet, targetFile_, cancel_, [this](const DownloadProgress& p) {
                QMetaObject::invokeMethod(
                    this, [this, p] { downloadProgress(p); }, Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            this, [this, outcome] { downloadTerminated(outcome); }, Qt::QueuedConnection);
    });
}

// Ignoring the event keeps the dialog open. It goes only when the worker reports Cancelled and
// downloadTerminated rejects it.
void TFrmInstallOnDemand::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    // Closed by its title bar while the download runs: as Cancel, and the dialog
    // goes once the download has stopped.
    btn1Click();
    event->ignore();
}

// Before the end, cancelled_ is what InstallOnDemand reads and cancel_ is what the worker reads.
// The dialog itself stays open until the worker reports back.
void TFrmInstallOnDemand::btn1Click() {
    // Once the dialog has told why nothing came, the button only closes it.
    if (finished_) {
        accept();
        return;
    }
    cancelled_ = true;
    cancel_ = true;
}

// For example, 5,000,000 bytes gives 4882 on the bar. An unknown length (maximum 0) makes the
// range 0 to 0, which QProgressBar shows as a busy indicator.
void TFrmInstallOnDemand::showProgress(int64_t position, int64_t maximum) {
    // The bar counts in kilobytes: a cabinet's bytes need not fit its range.
    prog_->setMaximum(static_cast<int>(std::min<int64_t>(maximum / 1024, INT32_MAX)));
    prog_->setValue(static_cast<int>(std::min<int64_t>(position / 1024, INT32_MAX)));
}

void TFrmInstallOnDemand::downloadProgress(const DownloadProgress& progress) {
    // Late reports are dropped once the dialog has ended or shows a failure, so they cannot change
    // the bar or the status text.
    if (finished_) return;
    showProgress(progress.position, progress.maximum);
    lblDownStatus_->setText(toQString("Downloading " + progress.text));
}

void TFrmInstallOnDemand::downloadTerminated(const DownloadOutcome& outcome) {
    // The outcome is the thread's last post, so this join waits at most for the thread to return,
    // and afterwards the destructor finds nothing to join. A cancel closes without a notice; any
    // other failure shows its cause.
    if (download_.joinable()) download_.join();
    if (outcome.result == DownloadResult::Downloaded) {
        QTimer::singleShot(0, this, &TFrmInstallOnDemand::wmStartExtract);
        return;
    }
    TLogger::Trace("[STRETCHPAD] No download of " + source_.cabinet + ": " + outcome.problem);
    if (outcome.result == DownloadResult::Cancelled) {
        finished_ = true;
        reject();
        return;
    }
    showFailure("The spoken instructions could not be downloaded from " + source_.where, outcome.cause);
}

// Blocks the GUI thread for the whole extraction. A cabinet in the program folder is unpacked
// where it is and kept; a downloaded one at targetFile_ is deleted afterwards. Both are unpacked
// into the target's folder. It fails when nothing was unpacked or when none of the voice files
// were installed; skipped names are only traced.
void TFrmInstallOnDemand::wmStartExtract() {
    extracted_ = false;
    const bool programFolder = source_.kind == VoiceSource::Kind::ProgramFolder;
    const std::string& cabinet = programFolder ? source_.cabinet : targetFile_;
    const CabinetOutcome outcome = ExtractVoiceCabinet(
        cabinet, folderOf(targetFile_),
        [this](const std::string& name, int maximum, int position) {
            extractProgress(name, maximum, position);
        },
        programFolder ? CabinetAfterwards::Keep : CabinetAfterwards::Delete);
    extracted_ = outcome.extracted;
    for (const std::string& skipped : outcome.skipped)
        TLogger::Trace("[STRETCHPAD] Skipped in " + cabinet + ": " + skipped);
    const std::string heading = "The spoken instructions could not be installed from " + source_.where;
    if (!outcome.extracted) {
        TLogger::Trace("[STRETCHPAD] Not unpacked: " + outcome.problem);
        showFailure(heading, outcome.problem);
        return;
    }
    if (outcome.installed.empty()) {
        showFailure(heading, std::string(kVoiceCabinetName) + " holds none of them");
        return;
    }
    TLogger::Trace("[STRETCHPAD] Spoken instructions installed from " + source_.where);
    finished_ = true;
    accept();
}

void TFrmInstallOnDemand::extractProgress(const std::string& fileName, int maximum, int position) {
    prog_->setMaximum(maximum);
    prog_->setValue(position);
    lblDownStatus_->setText(toQString("Extracting " + fileName));
    // Painted at once rather than scheduled, because the extraction holds the event loop and a
    // scheduled update would only appear after it ends.
    lblDownStatus_->repaint();
    prog_->repaint();
}

// The wait text becomes the heading, the bar is hidden, and the status label grows to 46 pixels
// into the bar's space to hold the wrapped cause. For example, the cause "no answer" shows as "No
// answer. The exercises go on without them." The button, now Close, ends the dialog because
// finished_ is set.
void TFrmInstallOnDemand::showFailure(const std::string& heading, const std::string& cause) {
    TLogger::Trace("[STRETCHPAD] " + heading + ": " + cause);
    failed_ = true;
    finished_ = true;
    label1_->setText(toQString(sentence(heading)));
    prog_->hide();
    lblDownStatus_->setWordWrap(true);
    lblDownStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDownStatus_->setGeometry(10, 53, 337, 46);
    lblDownStatus_->setText(toQString(sentence(cause) + " " + kWithoutThem));
    btn1_->setText("&Close");
    btn1_->setFocus();
}

// The inner scope destroys the dialog, and so joins the download, before removeEmpty checks the
// folder. Only a cancel gives false.
bool InstallOnDemand(QWidget* parent, const VoiceSource& source, const std::string& targetFile) {
    const MadeFolders folder(folderOf(targetFile));
    bool cancelled = false;
    {
        // A program asked to end leaves the dialog with its download still running;
        // the dialog's end waits for the download to stop and take its file away.
        TFrmInstallOnDemand dialog(parent, source, targetFile);
        dialog.exec();
        cancelled = dialog.cancelled();
    }
    folder.removeEmpty();
    return !cancelled;
}

}  // namespace tw
