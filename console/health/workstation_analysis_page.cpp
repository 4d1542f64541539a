/*
 * Builds the customiser analysis page: a tab widget with Wizard, Person, Workstation and Analysis
 * tabs. Its spin boxes and result labels are kept by measure and by rule in fields_ and results_,
 * so Values, SetValues and ShowResults move data by index. The analysis object, built on the
 * console's data path, reads, saves, clears and calculates; the page hands it itself through Page
 * and forwards the links and the Save and Start buttons to it. A non-spontaneous show reads the
 * record, and a refused read is warned about only once the page is on screen. The two check boxes
 * zero and grey the fields they govern.
 */
#include "console/health/workstation_analysis_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "console/health/customiser_pictures.h"
#include "console/health/customiser_wizard.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/user_action.h"

namespace tw {
namespace {

using enum TMeasure;
using Rule = TWorkstationRule;

// Fixed pixel widths keep every spin box and every result label the same width, so the columns
// line up across groups.
constexpr int kFieldWidth = 72;
constexpr int kResultWidth = 90;
const QSize kScenePicture(176, 132);

// The label has no parent until a layout places it; it is then owned by the widget that layout
// belongs to.
QLabel* wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// A group of rows, each a caption and the widget beside it.
QGroupBox* group(const QString& title, const std::vector<std::pair<QLabel*, QWidget*>>& rows) {
    // Column 0 takes the spare width, so captions stretch and the widgets in column 1 keep their
    // size; rows appear in the order given.
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(9);
    grid->setColumnStretch(0, 1);
    int row = 0;
    for (const auto& [caption, widget] : rows) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(widget, row, 1);
        ++row;
    }
    return box;
}

// setLayout makes the page own the layout and, through it, every widget already added.
QWidget* tabPage(QLayout* content) {
    auto* page = new QWidget;
    page->setLayout(content);
    content->setContentsMargins(18, 16, 18, 16);
    return page;
}

// Two groups one under the other, as wide as the wider needs, so that their
// fields line up.
QWidget* groupsColumn(QGroupBox* first, QGroupBox* second) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    // No margins, so the groups sit flush with the tab page's own margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(first);
    layout->addWidget(second);
    return column;
}

// Each link is centred vertically and the trailing stretch pushes them left. A widget added
// afterwards, as the analysis tab adds Save, lands at the right edge.
QHBoxLayout* linksRow(std::initializer_list<QWidget*> links) {
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    for (QWidget* link : links)
        row->addWidget(link, 0, Qt::AlignVCenter);
    row->addStretch();
    return row;
}

}  // namespace

// The analysis is built from the console's data path in the initialiser, before any widget exists.
// The window palette is white, and autofill paints it.
TFrmCustomAnal::TFrmCustomAnal(const PageContext& context, QWidget* parent)
    : TConsolePage(context, parent), analysis_(context.console.DataPath()) {
    setObjectName("FrmCustomAnal");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Tab order matters: index 0 is Wizard, which a fresh page shows. tsWork_ and tsAnal_ are kept
    // so handlers can switch straight to those tabs.
    pc_ = new QTabWidget;
    pc_->setObjectName("PC");
    pc_->addTab(makeWizardTab(), "Wizard");
    pc_->addTab(makePersonTab(), "Person");
    tsWork_ = makeWorkstationTab();
    pc_->addTab(tsWork_, "Workstation");
    tsAnal_ = makeAnalysisTab();
    pc_->addTab(tsAnal_, "Analysis");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(pc_);

    // Set last, once every field, label and check box the analysis may reach through the page has
    // been built.
    analysis_.Page = this;
}

QWidget* TFrmCustomAnal::makeWizardTab() {
    auto* start = new QPushButton("Start");
    start->setObjectName("AdvGlowButton2");
    start->setMinimumWidth(110);
    connect(start, &QPushButton::clicked, this, &TFrmCustomAnal::AdvGlowButton2Click);

    auto* advice = new QGroupBox(" When sitting at your work station your...");
    auto* lines = new QVBoxLayout(advice);
    lines->setContentsMargins(14, 12, 14, 12);
    lines->setSpacing(6);
    for (const char* line :
         {"shoulders should hang loosely", "upper arm should hang straight down (10° forward tilt maximum)",
          "elbows should be bent at 90° (ie. your lower arm parallel with the floor)",
          "wrists should be kept straight (in line with the lower arm)",
          "thighs should be parallel with the floor"}) {
        // Each advice line gets a bullet and two spaces; fromUtf8 keeps the degree signs in the
        // source text.
        lines->addWidget(wrapped(QString("\u2022  ") + QString::fromUtf8(line)));
    }
    lines->addSpacing(6);
    lines->addWidget(wrapped("Above all, you should be comfortable."));
    lines->addWidget(wrapped("If in doubt, ask an ergonomic specialist to assess your workstation."));

    auto* intro = new QVBoxLayout;
    intro->setSpacing(10);
    intro->addWidget(wrapped("To start the customiser wizard click the start button below"));
    intro->addWidget(start, 0, Qt::AlignLeft);
    intro->addWidget(wrapped("The analysis results are intended as a guide only."));
    intro->addStretch();
    auto* scene = new QLabel;
    // The picture is rendered at the screen's pixel ratio for sharpness, while the label keeps the
    // logical size so the layout does not change.
    scene->setPixmap(CustomiserPicture("Start", kScenePicture, devicePixelRatioF()));
    scene->setFixedSize(kScenePicture);
    scene->setStyleSheet("border: 1px solid #d5e1e4;");
    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    top->addLayout(intro, 1);
    top->addWidget(scene, 0, Qt::AlignTop);
    auto* content = new QVBoxLayout;
    content->setSpacing(14);
    content->addLayout(top);
    content->addWidget(advice);
    content->addStretch();
    QWidget* page = tabPage(content);
    page->setObjectName("TSWiz");
    return page;
}

// The spin box is stored at its measure's index. Values and SetValues read every slot up to
// kMeasureCount, so every measure needs a field made here. Lengths range from 0 to kLargestLength.
QSpinBox* TFrmCustomAnal::makeField(TMeasure measure, const char* name) {
    auto* field = new QSpinBox;
    field->setObjectName(name);
    field->setRange(0, kLargestLength);
    field->setFixedWidth(kFieldWidth);
    field->setAlignment(Qt::AlignRight);
    fields_[static_cast<int>(measure)] = field;
    return field;
}

// The label starts as No Data in bold and is stored at its rule's index; ShowResults writes every
// slot up to kWorkstationRuleCount.
QLabel* TFrmCustomAnal::makeResult(TWorkstationRule rule, const char* name) {
    auto* label = new QLabel("No Data");
    label->setObjectName(name);
    label->setMinimumWidth(kResultWidth);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    results_[static_cast<int>(rule)] = label;
    return label;
}

QWidget* TFrmCustomAnal::makePersonTab() {
    auto* clear = new TVettHyperLabel("&Clear Settings");
    clear->setObjectName("btnClearAllP");
    clear->OnClick = [this] { analysis_.ClearPerson(); };
    auto* defaults = new TVettHyperLabel("&Set Defaults");
    defaults->setObjectName("BtnDefaults");
    defaults->OnClick = [this] { analysis_.SetDefaults(); };
    // Slots 0 and 1 hold the person links and slot 2 the workstation link; ShowPageButtons shows
    // all three.
    pageButtons_[0] = clear;
    pageButtons_[1] = defaults;

    QGroupBox* upper =
        group("Upper Body",
              {
                  {new QLabel("Shoulder to elbow"), makeField(ShoulderToElbow, "spnShoulderToElbow")},
                  {new QLabel("Shoulder to buttock"), makeField(ShoulderToButtock, "spnShoulderToButtock")},
                  {new QLabel("Eye to buttock"), makeField(EyeToButtock, "spnEyeToButtock")},
                  {new QLabel("Elbow to fingertip"), makeField(ElbowToFingerTip, "spnElbowToFingerTip")},
              });
    QGroupBox* lower =
        group("Lower Body", {
                                {new QLabel("Back to buttock"), makeField(BackToButtock, "spnBackToButtock")},
                                {new QLabel("Knee to foot"), makeField(KneeToFoot, "spnKneeToFoot")},
                            });
    auto* content = new QVBoxLayout;
    content->setSpacing(12);
    content->addWidget(groupsColumn(upper, lower), 0, Qt::AlignLeft);
    content->addLayout(linksRow({clear, defaults}));
    content->addStretch();
    QWidget* page = tabPage(content);
    page->setObjectName("TSPerson");
    return page;
}

// The boxes connect to toggled, so a setChecked from SetValues runs the same handlers as a click.
// The two row captions are kept so the handlers can grey them.
QWidget* TFrmCustomAnal::makeWorkstationTab() {
    auto* clear = new TVettHyperLabel("Clear Settings");
    clear->setObjectName("btnClearAllW");
    clear->OnClick = [this] { analysis_.ClearWorkstation(); };
    pageButtons_[2] = clear;
    chkNoArmRest_ = new QCheckBox("No arm rest");
    chkNoArmRest_->setObjectName("chkNoArmRest");
    chkNoFootRest_ = new QCheckBox("No foot rest");
    chkNoFootRest_->setObjectName("chkNoFootRest");
    connect(chkNoArmRest_, &QCheckBox::toggled, this, &TFrmCustomAnal::chkNoArmRestClick);
    connect(chkNoFootRest_, &QCheckBox::toggled, this, &TFrmCustomAnal::chkNoFootRestClick);
    armSupportWorkLabel_ = new QLabel("Arm support height");
    footRestLabel_ = new QLabel("Foot rest height");

    QGroupBox* chair =
        group("Chair",
              {
                  {new QLabel("Back support height"), makeField(BackSupportHeight, "spnBackSupportHeight")},
                  {armSupportWorkLabel_, makeField(ArmSupportHeight, "spnArmSupportHeight")},
                  {new QLabel("Pan height"), makeField(PanHeight, "spnPanHeight")},
                  {footRestLabel_, makeField(FootRestHeight, "spnFootRestHeight")},
              });
    QGroupBox* computer =
        group("Computer",
              {
                  {new QLabel("Monitor height"), makeField(MonitorHeight, "spnMonitorHeight")},
                  {new QLabel("Keyboard height"), makeField(KeyboardHeight, "spnKeyboardHeight")},
                  {new QLabel("Distance from chair"), makeField(DistanceFromChair, "spnDistanceFromChair")},
              });
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(24);
    boxes->addWidget(chkNoArmRest_);
    boxes->addWidget(chkNoFootRest_);
    boxes->addStretch();
    auto* content = new QVBoxLayout;
    content->setSpacing(12);
    content->addWidget(groupsColumn(chair, computer), 0, Qt::AlignLeft);
    content->addLayout(boxes);
    content->addLayout(linksRow({clear}));
    content->addStretch();
    QWidget* page = tabPage(content);
    page->setObjectName("TSWork");
    return page;
}

QWidget* TFrmCustomAnal::makeAnalysisTab() {
    auto* customise = new TVettHyperLabel("&Customise workstation to fit person measurements");
    customise->setObjectName("VettHyperLabel5");
    // Calculates the workstation from the person lengths, then shows the Workstation tab so the
    // new values are seen.
    customise->OnClick = [this] {
        analysis_.CalculateWorkstation();
        pc_->setCurrentWidget(tsWork_);
    };
    auto* save = new QPushButton("Save");
    save->setObjectName("AdvGlowButton1");
    save->setMinimumWidth(110);
    // The bool from SaveRecord is dropped here, because any failure has already been warned about
    // inside it.
    connect(save, &QPushButton::clicked, this, [this] { SaveRecord(); });
    armSupportAnalLabel_ = new QLabel("Arm support height");

    QGroupBox* chair = group(
        "Chair", {
                     {new QLabel("Back support height"),
                      makeResult(Rule::BackSupportHeight, "lblBackSupportHeightSetting")},
                     {armSupportAnalLabel_, makeResult(Rule::ArmSupportHeight, "lblArmSupportHeightSetting")},
                     {new QLabel("Pan height"), makeResult(Rule::PanHeight, "lblPanHeightSetting")},
                 });
    QGroupBox* computer = group(
        "Computer",
        {
            {new QLabel("Monitor height"), makeResult(Rule::MonitorHeight, "lblMonitorHeightSetting")},
            {new QLabel("Keyboard height"), makeResult(Rule::KeyboardHeight, "lblKeyboardHeightSetting")},
            {new QLabel("Distance from chair"),
             makeResult(Rule::DistanceFromChair, "lblDistanceFromChairSetting")},
        });
    // Save is added after the row's stretch, so it sits at the far right of the links.
    QHBoxLayout* actions = linksRow({customise});
    actions->addWidget(save);
    auto* content = new QVBoxLayout;
    content->setSpacing(12);
    content->addWidget(groupsColumn(chair, computer), 0, Qt::AlignLeft);
    content->addLayout(actions);
    content->addStretch();
    QWidget* page = tabPage(content);
    page->setObjectName("TSAnal");
    return page;
}

void TFrmCustomAnal::showEvent(QShowEvent* event) {
    // The base handler runs first. Then the links are shown again, the title set, and the record
    // read into the fields.
    TConsolePage::showEvent(event);
    // A window restored from the task bar shows its pages again: only a real
    // showing starts afresh.
    if (event->spontaneous()) return;
    ShowPageButtons();
    std::string error;
    if (analysis_.ShowRecord(&error) == TRecordRead::Refused) {
        // Told once the page is on the screen.
        QTimer::singleShot(0, this, [this, error] { warn(error); });
    }
}

// Puts all three clear and default links back on screen and resets the window title; called on
// each real showing.
void TFrmCustomAnal::ShowPageButtons() {
    for (TVettHyperLabel* link : pageButtons_)
        link->show();
    setWindowTitle("Customiser - Analysis");
}

// The wizard lives on the stack for the length of exec, which blocks until it closes. Finished
// tells finishing from cancelling, and only finishing moves to the Analysis tab.
void TFrmCustomAnal::AdvGlowButton2Click() {
    TFrmCustomiserWiz wizard(analysis_, this);
    wizard.exec();
    if (wizard.Finished()) pc_->setCurrentWidget(tsAnal_);
}

// Returns true when the analysis saved the record. Otherwise it shows the error text the analysis
// filled in and returns false.
bool TFrmCustomAnal::SaveRecord() {
    std::string error;
    if (analysis_.SaveRecord(&error)) return true;
    warn(error);
    return false;
}

void TFrmCustomAnal::warn(const std::string& text) {
    MessageDlg(this, toQString(text), QMessageBox::Warning);
}

// Ticking zeroes the field before greying it, along with both arm support captions and the rule's
// result. Unticking re-enables them all but leaves the value at 0.
void TFrmCustomAnal::chkNoArmRestClick(bool ticked) {
    QSpinBox* field = Field(ArmSupportHeight);
    if (ticked) field->setValue(0);
    for (QWidget* widget : std::initializer_list<QWidget*>{field, armSupportWorkLabel_, armSupportAnalLabel_,
                                                           ResultLabel(Rule::ArmSupportHeight)}) {
        widget->setEnabled(!ticked);
    }
}

// Same as the arm rest, but the foot rest has no row on the Analysis tab, so only the field and
// its caption are greyed.
void TFrmCustomAnal::chkNoFootRestClick(bool ticked) {
    QSpinBox* field = Field(FootRestHeight);
    if (ticked) field->setValue(0);
    field->setEnabled(!ticked);
    footRestLabel_->setEnabled(!ticked);
}

// Gathers both ticks and every length by measure index, the form the analysis and the wizard tests
// compare.
TWorkstationValues TFrmCustomAnal::Values() const {
    TWorkstationValues values;
    values.noArmRest = chkNoArmRest_->isChecked();
    values.noFootRest = chkNoFootRest_->isChecked();
    for (int i = 0; i < kMeasureCount; ++i)
        values.lengths[i] = fields_[i]->value();
    return values;
}

// The boxes are set first, so any handler that fires zeroes and greys its field before the loop
// writes every stored length, including into a greyed field. Since toggled fires only on a change,
// an unchanged box runs no handler.
void TFrmCustomAnal::SetValues(const TWorkstationValues& values) {
    chkNoArmRest_->setChecked(values.noArmRest);
    chkNoFootRest_->setChecked(values.noFootRest);
    for (int i = 0; i < kMeasureCount; ++i)
        fields_[i]->setValue(values.lengths[i]);
}

// Each rule's label gets its text, in red when out of band and in black otherwise. The colour is
// set for the active and inactive states, so it stays when the window loses focus.
void TFrmCustomAnal::ShowResults(const TWorkstationResults& results) {
    for (int i = 0; i < kWorkstationRuleCount; ++i) {
        QLabel* label = results_[i];
        label->setText(toQString(results[i].text));
        QPalette palette = label->palette();
        const QColor colour = results[i].outOfBand ? QColor(Qt::red) : QColor(Qt::black);
        palette.setColor(QPalette::Active, QPalette::WindowText, colour);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

}  // namespace tw
