/*
 * Builds the reporter's main window and links it to a TReportRoad that builds and sends the
 * report. The constructor makes the controls and prepares the road. Only if that succeeds does it
 * connect the phase signal and start the build; after a failed Prepare, Created is false and the
 * road never starts. phaseChanged then drives ShowBuildState and ShowSendState, which switch the
 * status line, the busy indicator and the buttons. Input flows the other way: edits update the
 * road's header, and Preview and Send hand the road the notes.
 */
#include "reporter/forms/frm_main.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "lib/widgets/form_position.h"
#include "lib/widgets/hyper_label.h"
#include "lib/widgets/open_url.h"
#include "lib/widgets/qt_convert.h"
#include "reporter/forms/busy_indicator.h"
#include "reporter/forms/frm_preview.h"
#include "reporter/sysnote/core/sysnote_texts.h"

namespace tw {
namespace {

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

TFrmMain::TFrmMain(ReportRoadSetup setup, QWidget* parent)
    : QWidget(parent), road_(std::make_unique<TReportRoad>(std::move(setup))) {
    setObjectName("FrmMain");
    setWindowTitle("Sysnote");
    buildControls();
    new TVettFormPosition(this);
    // created_ stays false until here, so the edits' change handlers ignore any text set while the
    // controls were being made.
    created_ = road_->Prepare(&createError_);
    // On failure no signal is connected and no build starts; the caller reads CreateError.
    if (!created_) return;
    connect(road_.get(), &TReportRoad::phaseChanged, this, &TFrmMain::onPhase);
    // The stored details, already in the header, fill the edits; one never stored
    // empties its edit. Each edit's change handler keeps the header in step from here on.
    for (size_t i = 0; i < detailEdits_.size(); ++i)
        detailEdits_[i]->setText(toQString(road_->Header().Value(sysnote::kUserDetails[i])));
    // Last, so that the worker never meets a half-made form.
    ShowBuildState(true);
    road_->StartBuild();
}

TFrmMain::~TFrmMain() {
    // The worker ends after its current step, before the controls go.
    disconnect(road_.get(), nullptr, this, nullptr);
    road_->Finish(nullptr);
}

void TFrmMain::buildControls() {
    auto* header = new QFrame(this);
    header->setObjectName("AdvPanel1");
    header->setFixedHeight(73);
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, Qt::white);
    header->setPalette(headerPalette);
    auto* picture = new QLabel(header);
    picture->setPixmap(ReportPicture(48));
    auto* welcome = new QLabel("Welcome to the Sysnote", header);
    welcome->setObjectName("Label4");
    QFont bold = welcome->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    welcome->setFont(bold);
    auto* purpose = new QLabel(
        "This application will build a diagnostic report to enable the support team to better help you with "
        "your problem.",
        header);
    purpose->setObjectName("Label5");
    purpose->setWordWrap(true);
    auto* headerText = new QVBoxLayout;
    headerText->setSpacing(2);
    headerText->addWidget(welcome);
    headerText->addWidget(purpose);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(10, 6, 10, 6);
    headerLayout->addWidget(picture);
    headerLayout->addSpacing(6);
    headerLayout->addLayout(headerText, 1);

    auto* body = new QWidget(this);
    body->setObjectName("AdvPanel2");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    int row = 0;
    // Each detail gets its own row, with a right-aligned label and an edit, in the order of
    // kUserDetails; the notes follow below them.
    for (size_t i = 0; i < detailEdits_.size(); ++i) {
        const std::string_view name = sysnote::kUserDetails[i];
        detailEdits_[i] = detailEdit(name);
        grid->addWidget(fieldLabel(toQString(name), body), row, 0);
        grid->addWidget(detailEdits_[i], row++, 1);
    }
    memNotes_ = new QPlainTextEdit(body);
    memNotes_->setObjectName("memNotes");
    memNotes_->setFixedHeight(120);
    memNotes_->setMinimumWidth(306);
    auto* notesLabel = fieldLabel("Notes", body);
    notesLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(notesLabel, row, 0);
    grid->addWidget(memNotes_, row++, 1);

    imgRunning_ = new BusyIndicator(body);
    imgRunning_->setVisible(false);
    lblStatus_ = new QLabel("Working", body);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setAlignment(Qt::AlignCenter);
    // The line keeps its height whether the indicator shows or not.
    lblStatus_->setMinimumHeight(imgRunning_->sizeHint().height());
    // The indicator beside the text and as much room on the text's other side keep
    // the text centred. The texts are short: one line, never wrapped into the notes.
    QSizePolicy keepRoom = imgRunning_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    imgRunning_->setSizePolicy(keepRoom);
    auto* status = new QHBoxLayout;
    status->addStretch(1);
    status->addWidget(imgRunning_);
    status->addWidget(lblStatus_);
    status->addSpacing(imgRunning_->sizeHint().width());
    status->addStretch(1);
    grid->addLayout(status, row++, 0, 1, 2);

    lnkPrivacy_ = new TVettHyperLabel("Privacy", body);
    lnkPrivacy_->setObjectName("lnkPrivacy");
    lnkPrivacy_->SetShowGlyphs(false);
    lnkPrivacy_->SetURLColStd(Qt::blue);
    lnkPrivacy_->OnClick = [this] { lnkPrivacyClick(); };
    btnPreview_ = new QPushButton("&Preview", body);
    btnPreview_->setObjectName("btnPreview");
    btnSend_ = new QPushButton("&Send", body);
    btnSend_->setObjectName("btnSend");
    // Send starts disabled; ShowBuildState enables it once the build ends and no send is running.
    btnSend_->setEnabled(false);
    btnClose_ = new QPushButton("&Cancel", body);
    btnClose_->setObjectName("btnClose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lnkPrivacy_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    buttons->addWidget(btnPreview_);
    buttons->addWidget(btnSend_);
    buttons->addWidget(btnClose_);

    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(12, 10, 12, 10);
    bodyLayout->addLayout(grid);
    bodyLayout->addStretch(1);
    bodyLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    layout->addWidget(body, 1);

    connect(btnPreview_, &QPushButton::clicked, this, &TFrmMain::btnPreviewClick);
    connect(btnSend_, &QPushButton::clicked, this, &TFrmMain::btnSendClick);
    connect(btnClose_, &QPushButton::clicked, this, &TFrmMain::btnCloseClick);

    // A single border: the form keeps its size, at least the designed 418 x 369.
    const QSize size = sizeHint().expandedTo(QSize(418, 369));
    // E.g. a hint of 400 x 390 becomes 418 x 390, and the fixed size keeps the user from resizing
    // the form.
    setFixedSize(size);
    // Centred on the screen; a position saved at the last close wins when shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The edit of one of the user's details, named after it and showing its name
// until the stored value replaces it.
QLineEdit* TFrmMain::detailEdit(std::string_view name) {
    auto* edit = new QLineEdit(toQString(name), this);
    edit->setObjectName("txt" + toQString(name));
    connect(edit, &QLineEdit::textChanged, this, [this, name](const QString& text) {
        // The header is written only once the road is prepared; changes made while created_ is
        // false are dropped.
        if (created_) road_->SetHeaderValue(name, fromQString(text));
    });
    return edit;
}

std::string TFrmMain::notes() const {
    return fromQString(memNotes_->toPlainText());
}

void TFrmMain::btnSendClick() {
    // The send state is shown only when the road accepts the send; otherwise the form stays as it
    // was.
    if (road_->QueueSend(notes())) ShowSendState(true);
}

void TFrmMain::FillPreview(TfrmPreview& preview) const {
    // The notes are read from the edit at this moment, so the preview shows whatever has been
    // typed so far.
    preview.SetReportLines(road_->ReportLines(notes()));
}

void TFrmMain::btnPreviewClick() {
    TfrmPreview preview(this);
    FillPreview(preview);
    showPreview(preview);
}

void TFrmMain::showPreview(TfrmPreview& preview) {
    // exec runs a modal loop until the preview closes, so the preview on the caller's stack is
    // still alive for the whole time it is shown.
    preview.exec();
}

void TFrmMain::showWarning(const QString& text) {
    QMessageBox::warning(this, windowTitle(), text);
}

void TFrmMain::btnCloseClick() {
    std::string error;
    // A failed save only warns; the build is still aborted and the form still closes.
    if (!road_->SaveUserDetails(&error))
        showWarning(QString("Your details could not be saved in %1: %2")
                        .arg(toQString(road_->UserDetailsFile()), toQString(error)));
    road_->AbortBuild();
    close();
}

void TFrmMain::lnkPrivacyClick() {
    OpenURL(this, sysnote::kPrivacyAddress);
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    // Unlike Cancel, this path does not call AbortBuild.
    hide();
    event->accept();
}

void TFrmMain::ShowBuildState(bool busy) {
    if (busy) {
        // The Close button's caption changes only when a build ends.
        lblStatus_->setText(toQString(sysnote::kStatusBuilding));
    } else {
        btnClose_->setText(toQString(sysnote::kCloseCaption));
        lblStatus_->setText(toQString(sysnote::kStatusReady));
    }
    imgRunning_->SetActive(busy);
    imgRunning_->setVisible(busy);
    btnPreview_->setEnabled(!busy);
    // Send stays disabled while a send is still running, even after the build has ended.
    btnSend_->setEnabled(!busy && !road_->Sending());
}

void TFrmMain::ShowSendState(bool busy) {
    imgRunning_->SetActive(busy);
    imgRunning_->setVisible(busy);
    if (busy) {
        lblStatus_->setText(toQString(sysnote::kStatusSending));
        lblStatus_->setToolTip({});
        btnClose_->setEnabled(false);
        btnSend_->setEnabled(false);
    } else {
        // The last send's outcome supplies the status text, and its error becomes the tool tip.
        const SendOutcome outcome = road_->LastSend();
        lblStatus_->setText(toQString(outcome.Status()));
        lblStatus_->setToolTip(toQString(outcome.error));
        // After an abort Close stays disabled; Send comes back only when no build is running.
        btnClose_->setEnabled(!road_->Aborted());
        btnSend_->setEnabled(!road_->Building());
    }
}

void TFrmMain::onPhase(int phase, bool begins) {
    // Any phase other than kBuildPhase is taken as the send phase.
    if (phase == kBuildPhase)
        ShowBuildState(begins);
    else
        ShowSendState(begins);
}

}  // namespace tw
