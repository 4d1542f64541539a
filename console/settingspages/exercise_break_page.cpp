/*
 * Builds the exercise-break page entirely in its constructor. It adds a captioned panel holding
 * the bound break set, with the enable check box set into it, a grid of reminder controls, and a
 * hidden red warning. Below these come a group of eleven exercise check boxes placed from
 * kExercises, and then the Save button. Each bound control is created with its element name, which
 * lets the base page's load and merge find it. The warning's visibility is worked out again
 * whenever the break set signals SettingChange and after each FormShow. It compares the break
 * set's cycle with the micro-pause cycle held in DocumentView.
 */
#include "console/settingspages/exercise_break_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/settingspages/core/exercise_break_rules.h"
#include "console/settingspages/page_parts.h"
#include "console/settingspages/settings_controls.h"

namespace tw {
namespace {

// The element name serves as the check box's object name and as its caption. Row and column give
// its cell in the exercise grid.
struct ExercisePlace {
    std::string_view name;
    int row;
    int column;
};

// In the order the Tab key visits them, each in its column.
constexpr ExercisePlace kExercises[] = {
    {element::Shakes, 0, 0},  {element::Curls, 1, 0}, {element::Chin, 2, 0},      {element::Horizontal, 0, 3},
    {element::Squeeze, 0, 1}, {element::Turns, 1, 1}, {element::Vertical, 2, 1},  {element::Circles, 1, 3},
    {element::Posture, 0, 2}, {element::Wrist, 1, 2}, {element::Extension, 2, 2},
};

}  // namespace

// The fragment depends only on the checked state and comes from SpokenDescriptionsFragment.
std::string TSpokenDescriptionsCheckBox::GetAsXML() const {
    return SpokenDescriptionsFragment(isChecked());
}

TFrmExceriseBreaks::TFrmExceriseBreaks(const PageContext& context, QWidget* parent)
    : TFrmEditable(context, parent) {
    setObjectName(QStringLiteral("FrmExceriseBreaks"));
    setWindowTitle(QStringLiteral("FrmExceriseBreaks"));
    setMinimumSize(520, 395);

    auto* group =
        new CaptionedPanel("AdvPanel2", tr("Exercise Breaks"), QColor(0, 0x80, 0), QColor(0, 0xff, 0), this);
    QWidget* body = group->Body();
    EBBreakSet =
        MakeBreakSet(body, {"EBBreakSet", tr("    Exercise Break Monitoring:"), element::EBCycleLength,
                            element::EBRestDuration, element::EBWarningPeriod});
    // In the blanks before the break set's title.
    ChkEBEnabled = MakeCheckBox(EBBreakSet, "ChkEBEnabled", element::EBEnabled, QString(),
                                tr("Enabled/Disable Excerise monitoring"));
    ChkEBEnabled->move(4, 1);
    group->BodyLayout()->addWidget(EBBreakSet);

    ChkVisualRem = MakeCheckBox(body, "ChkVisualRem", element::UseEBVisual, tr("Visual Reminder"),
                                tr("Display a visual reminder"));
    ChkAudRem = MakeCheckBox(body, "ChkAudRem", element::UseEBSound, tr("Audio Reminder"),
                             tr("Play an audio notification"));
    CmbRemStyle = MakeValueList(
        body, "CmbRemStyle", element::EBReminderStyle,
        {"No Actor|NoActor", "Show excersies|ShowEx", "Keyboard Kid|KeyboardKid", "Little Pig|pig"});
    CmbRemSound =
        MakeValueList(body, "CmbRemSound", element::EBReminderSound, {"Soft|1", "Normal|2", "Loud|3"});
    ChkEnforce = MakeCheckBox(body, "ChkEnforce", element::EBEnforcedBreak, tr("Enforce Exercise Breaks"),
                              tr("Enforce excerise breaks"));
    // Creating the subclass rather than a plain TOrvCheckBox is what makes the save use its
    // GetAsXML override.
    ChkAudDesc = MakeBound<TSpokenDescriptionsCheckBox>(body, "ChkAudDesc", element::DescExAudibly);
    ChkAudDesc->setText(tr("Audible Exercise Descriptions"));
    ChkAudDesc->setToolTip(tr("Play excerise instructions  through your computers speakers"));

    // The grid has check boxes in column 0, an empty spacer in column 1, labels in column 2 and
    // lists in column 3. Column 3 takes the extra width, and ChkAudDesc spans columns 2 and 3 of
    // row 2.
    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(10);
    choices->addWidget(ChkVisualRem, 0, 0);
    choices->addWidget(ChkAudRem, 1, 0);
    choices->addWidget(ChkEnforce, 2, 0);
    choices->addWidget(MakeBuddyLabel(body, "Label10", tr("Reminder Style:"), CmbRemStyle), 0, 2);
    choices->addWidget(CmbRemStyle, 0, 3);
    choices->addWidget(MakeBuddyLabel(body, "Label1", tr("Reminder Sound:"), CmbRemSound), 1, 2);
    choices->addWidget(CmbRemSound, 1, 3);
    choices->addWidget(ChkAudDesc, 2, 2, 1, 2);
    choices->setColumnMinimumWidth(1, 24);
    choices->setColumnStretch(3, 1);
    group->BodyLayout()->addLayout(choices);

    lblEBCloseError = new QLabel(tr("WARNING: Setting the Exercise Break and Micropause settings too close "
                                    "together can stop Micropauses from being displayed"),
                                 body);
    lblEBCloseError->setObjectName(QStringLiteral("lblEBCloseError"));
    lblEBCloseError->setWordWrap(true);
    lblEBCloseError->setStyleSheet(QStringLiteral("color: #ff0000;"));
    // The label stays hidden until UpdateCloseWarning finds the cycles too close.
    lblEBCloseError->hide();
    group->BodyLayout()->addWidget(lblEBCloseError);

    Excerises = new QGroupBox(tr("Excerises"), this);
    Excerises->setObjectName(QStringLiteral("Excerises"));
    auto* exercises = new QGridLayout(Excerises);
    // Boxes are created in array order, which sets the Tab order. The first three fill rows 0 to 2
    // of column 0, and the fourth, Horizontal, goes to row 0 of column 3. Column 3 ends up holding
    // two boxes and the others three each, eleven in all.
    for (const ExercisePlace& exercise : kExercises) {
        // A string_view need not end in a null character, so the name is copied before c_str is
        // used.
        const std::string name(exercise.name);
        auto* box = MakeBound<TOrvCheckBox>(Excerises, name.c_str());
        box->setText(QString::fromStdString(name));
        exercises->addWidget(box, exercise.row, exercise.column);
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 16, 8, 8);
    page->setSpacing(8);
    page->addWidget(group);
    page->addWidget(Excerises);
    // The stretch keeps the Save button at the bottom when the page is taller than its contents.
    page->addStretch();
    page->addWidget(AddSaveButton(), 0, Qt::AlignRight);

    // Each change the break set reports re-checks the warning straight away, before any save.
    connect(EBBreakSet, &TQRBreakSet::SettingChange, this, &TFrmExceriseBreaks::UpdateCloseWarning);
}

void TFrmExceriseBreaks::FormShow() {
    // The base FormShow must run first, so that DocumentView holds this document's micro-pause
    // cycle before the comparison.
    TFrmEditable::FormShow();
    // The break set laid out while the controls read the document, against the
    // micro-pause cycle of the document shown before; now against this one.
    UpdateCloseWarning();
}

void TFrmExceriseBreaks::ApplyPermissions() {
    ApplyLocks(kExerciseBreakLocks);
}

void TFrmExceriseBreaks::UpdateCloseWarning() {
    // The exercise cycle is taken from the break set as it stands now, and the micro-pause cycle
    // from the document as last shown.
    lblEBCloseError->setVisible(CyclesTooClose(EBBreakSet->Data_Cycle(), DocumentView()));
}

}  // namespace tw
