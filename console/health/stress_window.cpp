/*
 * Builds the stress questionnaire dialog: a stack holding the statements panel and the result
 * panel, above a bar of Back, Next and Cancel buttons. TStressAssessment holds the answers and the
 * current step; the dialog only shows a page's title and statements and reads the ticks back. Next
 * hands the shown ticks to the assessment and then shows the next page or the result, or accepts
 * the dialog when Next reports nothing further; Back stores the ticks and steps back. Each real
 * showing clears the answers and returns to page one.
 */
#include "console/health/stress_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "console/health/picture_panel.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

constexpr int kButtonBarHeight = 53;
const QColor kTitleColour(0x00, 0x40, 0x80);

// The white rounded box the statements and the result stand in.
QFrame* statementsFrame() {
    auto* frame = new QFrame;
    frame->setObjectName("frmStatements");
    frame->setStyleSheet(
        "#frmStatements { background: rgba(255, 255, 255, 225); border: 1px solid #c9d8dd;"
        " border-radius: 6px; }");
    return frame;
}

QString resultText(const std::string& text) {
    // The result separates its note with carriage returns.
    return toQString(text).replace('\r', '\n');
}

}  // namespace

TfrmStress::TfrmStress(QWidget* parent) : QDialog(parent) {
    setObjectName("frmStress");
    setWindowTitle("Stress Assessor");
    resize(480, 366);

    pnlStress_ = new TPicturePanel("StressBackground");
    pnlStress_->setObjectName("pnlStress");
    auto* memo = new QLabel(
        "The following questionaire is neither exhastive or authoritive.<br>"
        "This assesment is to highlight the important aspects of stress and is not "
        "designed to replace the advice of your doctor.");
    memo->setObjectName("Memo4");
    memo->setWordWrap(true);
    memo->setStyleSheet("color: #51626a;");
    auto* lblQuestion = new QLabel(
        "Tick one or more of the boxes below if you feel it describes you. (Note that these responses are "
        "not "
        "collated or looked at by any one other than yourself.)");
    lblQuestion->setObjectName("lblQuestion");
    lblQuestion->setWordWrap(true);

    auto* frame = new QFrame;
    frame->setObjectName("frmStatements");
    frame->setStyleSheet(
        "#frmStatements { background: rgba(255, 255, 255, 225); border: 1px solid #c9d8dd;"
        " border-radius: 6px; }");
    lblTitle_ = new QLabel;
    lblTitle_->setObjectName("lblTitle");
    QFont titleFont = lblTitle_->font();
    titleFont.setBold(true);
    // Bold and a quarter larger than the label's default; the same font and palette are reused for
    // the Results caption.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    lblTitle_->setFont(titleFont);
    QPalette titlePalette = lblTitle_->palette();
    titlePalette.setColor(QPalette::WindowText, kTitleColour);
    lblTitle_->setPalette(titlePalette);
    auto* statements = new QVBoxLayout(frame);
    statements->setContentsMargins(16, 12, 16, 14);
    statements->setSpacing(9);
    statements->addWidget(lblTitle_);
    // One check box for each statement of a page; the boxes are reused on every page, and
    // ShowStressPage changes only their text and tick.
    for (int i = 0; i < kStatementsPerPage; ++i) {
        cbxResponse_[i] = new QCheckBox;
        cbxResponse_[i]->setObjectName(QString("cbxResponse%1").arg(i + 1));
        statements->addWidget(cbxResponse_[i]);
    }

    auto* stressLayout = new QVBoxLayout(pnlStress_);
    stressLayout->setContentsMargins(20, 16, 20, 16);
    stressLayout->setSpacing(10);
    stressLayout->addWidget(memo);
    stressLayout->addWidget(lblQuestion);
    stressLayout->addWidget(frame);
    // The stretch keeps the box at its natural height at the top rather than spread down the
    // panel.
    stressLayout->addStretch();

    pnlResult_ = new TPicturePanel("StressBackground");
    pnlResult_->setObjectName("pnlResult");
    auto* resultsCaption = new QLabel("Results");
    resultsCaption->setFont(titleFont);
    resultsCaption->setPalette(titlePalette);
    lblResult_ = new QLabel;
    lblResult_->setObjectName("lblResult");
    lblResult_->setWordWrap(true);
    lblResult_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont resultFont = lblResult_->font();
    resultFont.setPixelSize(13);
    lblResult_->setFont(resultFont);
    auto* resultFrame = statementsFrame();
    auto* framedResult = new QVBoxLayout(resultFrame);
    framedResult->setContentsMargins(16, 14, 16, 16);
    framedResult->setSpacing(10);
    framedResult->addWidget(resultsCaption);
    framedResult->addWidget(lblResult_);
    auto* resultLayout = new QVBoxLayout(pnlResult_);
    resultLayout->setContentsMargins(20, 16, 20, 16);
    resultLayout->addWidget(resultFrame);
    resultLayout->addStretch();

    // Index 0 is the statements panel and 1 the result panel; showEvent and Back switch back to
    // the statements.
    pnlFirst_ = new QStackedWidget;
    pnlFirst_->setObjectName("pnlFirst");
    pnlFirst_->addWidget(pnlStress_);
    pnlFirst_->addWidget(pnlResult_);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* pnlWizard = new QWidget;
    pnlWizard->setObjectName("pnlWizard");
    pnlWizard->setFixedHeight(kButtonBarHeight);
    bitbtnBack_ = new QPushButton("< &Back");
    bitbtnBack_->setObjectName("bitbtnBack");
    bitbtnNext_ = new QPushButton("&Next >");
    bitbtnNext_->setObjectName("bitbtnNext");
    // As the default button, Next is the one Enter presses.
    bitbtnNext_->setDefault(true);
    auto* cancel = new QPushButton("&Cancel");
    cancel->setObjectName("Button6");
    auto* buttons = new QHBoxLayout(pnlWizard);
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addStretch();
    buttons->addWidget(bitbtnBack_);
    buttons->addWidget(bitbtnNext_);
    buttons->addSpacing(10);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlFirst_, 1);
    layout->addWidget(line);
    layout->addWidget(pnlWizard);

    connect(bitbtnNext_, &QPushButton::clicked, this, &TfrmStress::bitbtnNextClick);
    connect(bitbtnBack_, &QPushButton::clicked, this, &TfrmStress::bitbtnBackClick);
    // Cancel rejects without telling the assessment; the answers are cleared on the next real
    // showing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmStress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored from the task bar shows its pages again: only a real
    // showing starts afresh.
    if (event->spontaneous()) return;
    // ShowStressPage reads its ticks from the assessment, so the answers are cleared first and
    // page one shows unticked.
    ClearAnswers();
    ShowStressPage(1);
    pnlFirst_->setCurrentWidget(pnlStress_);
    bitbtnBack_->setEnabled(false);
    bitbtnNext_->setText("&Next >");
}

void TfrmStress::ClearAnswers() {
    stress_.ClearAnswers();
}

void TfrmStress::ShowStressPage(int page) {
    // Page is 1-based: page 1 shows kStressQuestionnaire[0]. Ticks() takes no page, so Page should
    // match the assessment's current step; callers pass stress_.Step(), or 1 right after clearing.
    const TStressPage& shown = kStressQuestionnaire[page - 1];
    lblTitle_->setText(toQString(shown.title));
    const TPageTicks ticks = stress_.Ticks();
    for (int i = 0; i < kStatementsPerPage; ++i) {
        cbxResponse_[i]->setText(toQString(shown.statements[i].text));
        cbxResponse_[i]->setChecked(ticks[i]);
    }
}

TPageTicks TfrmStress::shownTicks() const {
    // Value-initialised, so each entry starts false before the boxes are read.
    TPageTicks ticks{};
    for (int i = 0; i < kStatementsPerPage; ++i)
        ticks[i] = cbxResponse_[i]->isChecked();
    return ticks;
}

void TfrmStress::bitbtnNextClick() {
    // When Next returns false the questionnaire is over and the dialog closes as accepted.
    if (!stress_.Next(shownTicks())) {
        accept();
        return;
    }
    // Otherwise Step() is the page to show next.
    if (stress_.ShowsResult()) {
        showResult();
    } else {
        ShowStressPage(stress_.Step());
    }
    // Any forward step leaves a page behind, so Back becomes available.
    bitbtnBack_->setEnabled(true);
}

void TfrmStress::showResult() {
    bitbtnNext_->setText("&Finish");
    lblResult_->setText(resultText(stress_.Result()));
    pnlFirst_->setCurrentWidget(pnlResult_);
}

void TfrmStress::bitbtnBackClick() {
    // From the result panel, Back returns to the statements and Next drops its Finish text.
    pnlFirst_->setCurrentWidget(pnlStress_);
    bitbtnNext_->setText("&Next >");
    // The shown ticks are handed over before stepping back so the page being left keeps its
    // answers; on the result panel the boxes still hold the last page's ticks.
    stress_.Back(shownTicks());
    ShowStressPage(stress_.Step());
    // Back on the first page would change nothing.
    bitbtnBack_->setEnabled(stress_.Step() > 1);
}

}  // namespace tw
