/*
 * Builds the micro-pause page with the same layout as the exercise page. It has a captioned panel
 * with the break set and its enable box, and a reminder grid whose third row holds a quotes-file
 * list. Below that sit a framed note with a More Information link and the Save button. The quotes
 * list is filled once, in the constructor, from the program folder. Clicking the link opens an
 * HTML popup beside the note. This page has no close-cycle warning, and its permissions come from
 * kMicroPauseLocks.
 */
#include "console/settingspages/micro_pause_page.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/settingspages/core/quotes_list.h"
#include "console/settingspages/page_parts.h"
#include "console/settingspages/settings_controls.h"
#include "lib/widgets/hyper_label.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

// The popup's width, passed to HtmlPopup when it is created.
constexpr int kPopupWidth = 200;
// Where the note opens, from the top-left corner of the panel with the text.
constexpr QPoint kPopupOffset(48, 190);

// The popup renders this text as HTML, so the paragraph breaks are written as <BR> tags rather
// than newlines.
const char* const kMoreInformation =
    "Each micropause only needs to be 5 to 10 seconds long to allow your tense "
    "muscles enough time to relax.<BR><BR>You should physically lift your hands "
    "off the keyboard and mouse during micropauses.<BR><BR>Close your eyes for a "
    "few seconds then focus on a distant object for a few seconds to help you relax "
    "and to rest your eyes.";

}  // namespace

TFrmMPSettings::TFrmMPSettings(const PageContext& context, QWidget* parent) : TFrmEditable(context, parent) {
    setObjectName(QStringLiteral("FrmMPSettings"));
    setMinimumSize(520, 387);

    auto* group =
        new CaptionedPanel("AdvPanel2", tr("Micropause"), QColor(0x80, 0, 0), QColor(0xff, 0, 0), this);
    QWidget* body = group->Body();
    MPMBreakSet1 =
        MakeBreakSet(body, {"MPMBreakSet1", tr("    Micropause Monitoring:"), element::MPCycleLength,
                            element::MPRestDuration, element::MPWarningPeriod});
    // In the blanks before the break set's title.
    ChkMPEnabled = MakeCheckBox(MPMBreakSet1, "ChkMPEnabled", element::MPEnabled, QString(),
                                tr("Enabled/Disable Micropause monitoring "));
    ChkMPEnabled->move(4, 1);
    group->BodyLayout()->addWidget(MPMBreakSet1);

    ChkVisualRem = MakeCheckBox(body, "ChkVisualRem", element::UseMPVisual, tr("Visual Reminder"),
                                tr("Display a visual reminder"));
    ChkAudRem = MakeCheckBox(body, "ChkAudRem", element::UseMPSound, tr("Audio Reminder"),
                             tr("Play an audio notification"));
    CmbRemStyle = MakeValueList(body, "CmbRemStyle", element::MPReminderStyle,
                                {"No Actor|NoActor", "Keyboard Kid|KeyboardKid", "Little Pig|pig"});
    CmbRemSound =
        MakeValueList(body, "CmbRemSound", element::MPReminderSound, {"Soft|1", "Normal|2", "Loud|3"});
    // Items are added after the list is bound, and they come only from what QuotesFileItems
    // returns for the program folder.
    MPQuotesFile = MakeBound<TOrvComboBox>(body, "MPQuotesFile");
    for (const std::string& item : QuotesFileItems(context.console.ProgramFolder()))
        MPQuotesFile->addItem(toQString(item));

    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(10);
    choices->addWidget(ChkVisualRem, 0, 0);
    choices->addWidget(ChkAudRem, 1, 0);
    choices->addWidget(MakeBuddyLabel(body, "Label10", tr("Reminder Style:"), CmbRemStyle), 0, 2);
    choices->addWidget(CmbRemStyle, 0, 3);
    choices->addWidget(MakeBuddyLabel(body, "Label1", tr("Reminder Sound:"), CmbRemSound), 1, 2);
    choices->addWidget(CmbRemSound, 1, 3);
    choices->addWidget(MakeBuddyLabel(body, "Label11", tr("Quote File:"), MPQuotesFile), 2, 2);
    choices->addWidget(MPQuotesFile, 2, 3);
    // Column 1 is an empty spacer at least 24 pixels wide, and column 3 with the lists takes any
    // extra width.
    choices->setColumnMinimumWidth(1, 24);
    choices->setColumnStretch(3, 1);
    group->BodyLayout()->addLayout(choices);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Framed as the group above it.
    Panel1->setStyleSheet(QStringLiteral("QFrame#Panel1 { border: 1px solid #b4c0c6; }"));
    auto* note = new QLabel(tr("Taking a micropause every few minutes is an important key to preventing the "
                               "debilitating effects of computer related health problems, eye strain and "
                               "fatigue."),
                            Panel1);
    note->setObjectName(QStringLiteral("HTMLabel1"));
    note->setWordWrap(true);
    HlblMore1 = new TVettHyperLabel(tr("More Information"), Panel1);
    HlblMore1->setObjectName(QStringLiteral("HlblMore1"));
    HlblMore1->SetShowGlyphs(false);
    HlblMore1->SetURLColStd(Qt::blue);
    // The callback captures this. The link is a child of Panel1, so it is destroyed with the page.
    HlblMore1->OnClick = [this] { HlblMore1Click(); };
    auto* noteLayout = new QVBoxLayout(Panel1);
    noteLayout->setContentsMargins(8, 6, 8, 6);
    noteLayout->addWidget(note);
    noteLayout->addWidget(HlblMore1, 0, Qt::AlignLeft);
    // The popup is created once and parented to the page. It stays hidden until the link is
    // clicked.
    HTMLPopup = new HtmlPopup(kPopupWidth, this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 16, 8, 8);
    page->setSpacing(8);
    page->addWidget(group);
    page->addWidget(Panel1);
    page->addStretch();
    page->addWidget(AddSaveButton(), 0, Qt::AlignRight);
}

void TFrmMPSettings::ApplyPermissions() {
    ApplyLocks(kMicroPauseLocks);
}

// Panel1's top-left corner is in page coordinates, and the offset is added before mapping to the
// screen. For example, a panel at (8, 220) puts the popup at page point (56, 410), which
// mapToGlobal then turns into screen coordinates.
void TFrmMPSettings::HlblMore1Click() {
    HTMLPopup->ShowAt(QString::fromLatin1(kMoreInformation),
                      mapToGlobal(Panel1->geometry().topLeft() + kPopupOffset));
}

}  // namespace tw
