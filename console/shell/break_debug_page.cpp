/*
 * Shows a four-choice cycle status group and two buttons; each button broadcasts the breakControl
 * message to every top-level window, carrying the button's control code as the first parameter and
 * the chosen status index as the second.
 */
#include "console/shell/break_debug_page.h"

#include <QPushButton>

namespace tw {

TfrmBreakDebug::TfrmBreakDebug(const PageContext& context, QWidget* parent)
    : TConsolePage(context, parent), rgStatus(new RadioGroup(tr("Cycle Status"), this)) {
    setObjectName(QStringLiteral("frmBreakDebug"));
    setMinimumSize(434, 108);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->SetItems({tr("Initial"), tr("Soon"), tr("Warning"), tr("Complete")});
    rgStatus->SetColumns(4);
    // Starts on the first item, so index 0 is sent until another status is chosen.
    rgStatus->SetItemIndex(0);
    rgStatus->setGeometry(8, 8, 418, 56);

    auto* changeMP = new QPushButton(tr("Change MP"), this);
    changeMP->setObjectName(QStringLiteral("btnChangeMPStatus"));
    changeMP->setGeometry(8, 74, 100, 27);
    connect(changeMP, &QPushButton::clicked, this, &TfrmBreakDebug::btnChangeMPStatusClick);
    auto* changeEB = new QPushButton(tr("Change EB"), this);
    changeEB->setObjectName(QStringLiteral("btnChangeEBStatus"));
    changeEB->setGeometry(116, 74, 100, 27);
    connect(changeEB, &QPushButton::clicked, this, &TfrmBreakDebug::btnChangeEBStatusClick);
}

void TfrmBreakDebug::btnChangeMPStatusClick() {
    post(kControlForceMicroPause);
}

void TfrmBreakDebug::btnChangeEBStatusClick() {
    post(kControlForceExerciseBreak);
}

void TfrmBreakDebug::post(platform::WParam code) {
    // Broadcasting means any window that listens for the breakControl message receives the code
    // and status, without the page needing its handle.
    platform::PostMessage(platform::HWND_BROADCAST, Context().messages.breakControl, code,
                          rgStatus->ItemIndex());
}

}  // namespace tw
