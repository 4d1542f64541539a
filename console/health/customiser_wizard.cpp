/*
 * Builds the customiser wizard dialog: four pages in a stacked widget above a button bar, with the
 * wizard's state kept in customiser_. Widget signals store each answer into customiser_ as it
 * changes, and Back and Next move it a step. ShowStep then redraws the dialog from its View(),
 * choosing the page, the enabled buttons and the measure shown. Finish hands customiser_'s answers
 * to the analysis settings and closes the dialog. ShowStep touches widgets on every page, so all
 * pages must exist before it first runs at the end of the constructor.
 */
#include "console/health/customiser_wizard.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "console/health/customiser_pictures.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/user_action.h"

namespace tw {
namespace {

const QSize kMeasurePicture(288, 216);
const QSize kSidePicture(176, 132);
constexpr int kButtonBarHeight = 53;
const char* const kAccent = "#1d5c6b";

QLabel* wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// The page takes ownership of the layout, and the margins set on it become the page's margins.
QWidget* page(const char* name, QLayout* content) {
    auto* tab = new QWidget;
    tab->setObjectName(name);
    tab->setLayout(content);
    content->setContentsMargins(20, 18, 20, 14);
    return tab;
}

}  // namespace

TFrmCustomiserWiz::TFrmCustomiserWiz(TAnalysisSettings& analysis, QWidget* parent)
    : QDialog(parent), analysis_(analysis) {
    setObjectName("FrmCustomiserWiz");
    setWindowTitle("Customiser Wizard");

    tsStart_ = makeStartTab();
    tsPerf_ = makePerfTab();
    tsMeasure_ = makeMeasureTab();
    tsFinish_ = makeFinishTab();
    pcCust_ = new QStackedWidget;
    pcCust_->setObjectName("PCCust");
    // Without autoFillBackground the white Window colour would not be painted behind the pages.
    pcCust_->setAutoFillBackground(true);
    QPalette white = pcCust_->palette();
    white.setColor(QPalette::Window, Qt::white);
    pcCust_->setPalette(white);
    for (QWidget* tab : {tsStart_, tsPerf_, tsMeasure_, tsFinish_})
        pcCust_->addWidget(tab);

    // ShowStep sets only Back and Next enabled or not, so Finish stays available on every step.
    btnBack_ = new QPushButton("< &Back");
    btnBack_->setObjectName("btnBack");
    btnNext_ = new QPushButton("&Next >");
    btnNext_->setObjectName("btnNext");
    btnFinish_ = new QPushButton("&Finish");
    btnFinish_->setObjectName("BtnFinish");
    auto* cancel = new QPushButton("&Cancel");
    cancel->setObjectName("Button2");
    auto* bar = new QWidget;
    bar->setFixedHeight(kButtonBarHeight);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addStretch();
    buttons->addWidget(btnBack_);
    buttons->addWidget(btnNext_);
    buttons->addSpacing(10);
    buttons->addWidget(btnFinish_);
    buttons->addWidget(cancel);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the page stack all the extra height, while the line and the button bar keep
    // their own.
    layout->addWidget(pcCust_, 1);
    layout->addWidget(line);
    layout->addWidget(bar);

    connect(btnNext_, &QPushButton::clicked, this, &TFrmCustomiserWiz::btnNextClick);
    connect(btnBack_, &QPushButton::clicked, this, &TFrmCustomiserWiz::btnBackClick);
    connect(btnFinish_, &QPushButton::clicked, this, &TFrmCustomiserWiz::BtnFinishClick);
    // Cancel rejects without going through BtnFinishClick, so nothing reaches the analysis
    // settings.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called last because it reads View() and sets widgets on all four pages.
    ShowStep();
}

// Puts the "Start" picture at the top left with Right beside it. The stretch added at the end of
// Right keeps its widgets at the top.
QWidget* TFrmCustomiserWiz::besideScene(const char* name, QVBoxLayout* right) {
    right->addStretch();
    auto* content = new QHBoxLayout;
    content->setSpacing(20);
    content->addWidget(picture("Start", kSidePicture), 0, Qt::AlignTop);
    content->addLayout(right, 1);
    return page(name, content);
}

// Margins of 1 keep the picture inside the 1-pixel border.
QFrame* TFrmCustomiserWiz::framed(QLabel* picture) {
    auto* frame = new QFrame;
    frame->setObjectName("pnlPicture");
    frame->setStyleSheet("#pnlPicture { border: 1px solid #d5e1e4; background: white; }");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(picture);
    return frame;
}

// The pixmap is made for the dialog's device pixel ratio at the time the page is built.
QFrame* TFrmCustomiserWiz::picture(const QString& name, QSize size) {
    auto* label = new QLabel;
    label->setFixedSize(size);
    label->setPixmap(CustomiserPicture(name, size, devicePixelRatioF()));
    return framed(label);
}

QWidget* TFrmCustomiserWiz::makeStartTab() {
    radCheckExisting_ = new QRadioButton("Check an existing workstation");
    radCheckExisting_->setObjectName("radCheckExisting");
    radCheckExisting_->setToolTip(
        "Check whether an existing workstation is correctly set up to match your "
        "physical measurements");
    radCheckExisting_->setChecked(true);
    radCalculateSettings_ = new QRadioButton("Calculate new workstation settings");
    radCalculateSettings_->setObjectName("radCalculateSettings");
    radCalculateSettings_->setToolTip(
        "Calculate the correct workstation settings to match your physical "
        "measurements");
    // Only the user's clicks reach customiser_, since setChecked does not emit clicked.
    connect(radCheckExisting_, &QRadioButton::clicked, this, [this] { customiser_.SetCalculating(false); });
    connect(radCalculateSettings_, &QRadioButton::clicked, this,
            [this] { customiser_.SetCalculating(true); });
    auto* task = new QGroupBox(" What do you want to do?");
    auto* choices = new QVBoxLayout(task);
    choices->setContentsMargins(14, 10, 14, 12);
    choices->setSpacing(8);
    choices->addWidget(radCheckExisting_);
    choices->addWidget(radCalculateSettings_);

    // The wizard always records centimetres, so the unit choice stays hidden.
    auto* pnlMetrics = new QWidget;
    pnlMetrics->setObjectName("pnlMetrics");
    radCentimetres_ = new QRadioButton("I use centimetres");
    radCentimetres_->setObjectName("radCentimetres");
    radCentimetres_->setChecked(true);
    radInches_ = new QRadioButton("I use inches");
    radInches_->setObjectName("radInches");
    auto* units = new QHBoxLayout(pnlMetrics);
    units->addWidget(radCentimetres_);
    units->addWidget(radInches_);
    pnlMetrics->hide();

    auto* right = new QVBoxLayout;
    right->setSpacing(14);
    right->addWidget(
        wrapped("Customiser is a guide to help ensure that a user's physical measurements correctly "
                "match the setup of their desk, chair, keyboard and monitor."));
    right->addWidget(task);
    right->addWidget(pnlMetrics);
    return besideScene("TSStart", right);
}

QWidget* TFrmCustomiserWiz::makePerfTab() {
    chkArmRest_ = new QCheckBox("My chair has no arm rest");
    chkArmRest_->setObjectName("chkArmRest");
    chkFootRest_ = new QCheckBox("I have no foot rest");
    chkFootRest_->setObjectName("chkFootRest");
    // toggled fires for user clicks and also for ShowStep's setChecked when the state changes, so
    // a redraw stores the shown value back into customiser_.
    connect(chkArmRest_, &QCheckBox::toggled, this,
            [this](bool ticked) { customiser_.StoreArmRest(ticked); });
    connect(chkFootRest_, &QCheckBox::toggled, this,
            [this](bool ticked) { customiser_.StoreFootRest(ticked); });
    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->addWidget(chkArmRest_);
    right->addWidget(chkFootRest_);
    return besideScene("TSPerf", right);
}

QWidget* TFrmCustomiserWiz::makeMeasureTab() {
    lblSetUpType_ = new QLabel;
    lblSetUpType_->setObjectName("lblSetUpType");
    lblSetUpType_->setTextFormat(Qt::RichText);
    // ShowStep wraps the set-up type in bold tags, which is why this label uses rich text.
    lblSetUpType_->setStyleSheet(QString("color: %1;").arg(kAccent));
    lblMeasurementTitle_ = new QLabel;
    lblMeasurementTitle_->setObjectName("lblMeasurementTitle");
    QFont titleFont = lblMeasurementTitle_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblMeasurementTitle_->setFont(titleFont);
    lblMeasurementDescription_ = wrapped({});
    lblMeasurementDescription_->setObjectName("lblMeasurementDescription");
    auto* lblEnterValue = wrapped("Please enter the value in centimetres here:");
    lblEnterValue->setObjectName("lblEnterValue");
    spnValue_ = new QSpinBox;
    spnValue_->setObjectName("spnValue");
    // The range matches what a record byte holds.
    spnValue_->setRange(0, kLargestLength);
    spnValue_->setFixedWidth(80);
    spnValue_->setAlignment(Qt::AlignRight);
    // ShowStep's setValue also emits valueChanged when the value differs, storing the shown value
    // back through StoreValue.
    connect(spnValue_, &QSpinBox::valueChanged, this, [this](int value) { customiser_.StoreValue(value); });

    imgExample_ = new QLabel;
    imgExample_->setObjectName("imgExample");
    imgExample_->setFixedSize(kMeasurePicture);
    lblPage_ = new QLabel;
    lblPage_->setObjectName("lblPage");
    lblPage_->setAlignment(Qt::AlignCenter);
    lblPage_->setStyleSheet("color: #5a6a70;");

    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    left->addWidget(lblSetUpType_);
    left->addSpacing(4);
    left->addWidget(lblMeasurementTitle_);
    left->addWidget(lblMeasurementDescription_);
    left->addStretch();
    left->addWidget(lblEnterValue);
    left->addWidget(spnValue_);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(framed(imgExample_));
    right->addWidget(lblPage_);
    auto* content = new QHBoxLayout;
    content->setSpacing(20);
    content->addLayout(left, 1);
    content->addLayout(right);
    return page("TSMeasure", content);
}

QWidget* TFrmCustomiserWiz::makeFinishTab() {
    lblViewSettings_ = wrapped({});
    lblViewSettings_->setObjectName("lblViewSettings");
    auto* right = new QVBoxLayout;
    right->addWidget(lblViewSettings_);
    return besideScene("TSFinish", right);
}

// The step is moved first so that ShowStep draws the new one.
void TFrmCustomiserWiz::btnNextClick() {
    customiser_.GoNext();
    ShowStep();
}

void TFrmCustomiserWiz::btnBackClick() {
    customiser_.GoBack();
    ShowStep();
}

// Redraws from View() alone, so whatever changed the step, the dialog matches customiser_
// afterwards.
void TFrmCustomiserWiz::ShowStep() {
    const TCustomiserView view = customiser_.View();
    btnBack_->setEnabled(view.backEnabled);
    btnNext_->setEnabled(view.nextEnabled);
    lblPage_->setText(toQString(view.pageText));
    lblSetUpType_->setText("<b>" + toQString(view.setUpType) + "</b>");
    switch (view.tab) {
        case TCustomiserTab::Start:
            pcCust_->setCurrentWidget(tsStart_);
            break;
        case TCustomiserTab::Perf:
            pcCust_->setCurrentWidget(tsPerf_);
            (view.centimetres ? radCentimetres_ : radInches_)->setChecked(true);
            chkArmRest_->setChecked(view.noArmRest);
            chkFootRest_->setChecked(view.noFootRest);
            break;
        case TCustomiserTab::Measure:
            pcCust_->setCurrentWidget(tsMeasure_);
            lblMeasurementTitle_->setText(toQString(view.measure->title));
            lblMeasurementDescription_->setText(toQString(view.measure->description));
            // The picture is rescaled on each visit at the current device pixel ratio. An unknown
            // picture name leaves a null pixmap.
            imgExample_->setPixmap(
                CustomiserPicture(toQString(view.measure->picture), kMeasurePicture, devicePixelRatioF()));
            spnValue_->setValue(view.value);
            // Focus plus a full selection let the user type a new value over the old one straight
            // away.
            spnValue_->setFocus();
            spnValue_->selectAll();
            break;
        case TCustomiserTab::Finish:
            pcCust_->setCurrentWidget(tsFinish_);
            // The finish text is a fixed string, set again on each visit.
            lblViewSettings_->setText(toQString(kViewSettingsText));
            break;
    }
    // Enter presses Next while there is a next step and Finish otherwise.
    btnNext_->setDefault(view.nextEnabled);
    btnFinish_->setDefault(!view.nextEnabled);
}

void TFrmCustomiserWiz::BtnFinishClick() {
    std::string error;
    // A failed save only shows a warning. The dialog still closes as accepted with finished_ set.
    if (!analysis_.TakeWizardRecord(customiser_.Answers(), &error)) {
        MessageDlg(this, toQString(error), QMessageBox::Warning);
    }
    finished_ = true;
    accept();
}

}  // namespace tw
