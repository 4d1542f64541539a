/*
 * Shows a warning over the active window and then throws EAbort, optionally first moving the
 * keyboard focus to the edit it names.
 */
#include "console/shell/dialogs.h"

#include <QApplication>
#include <QWidget>

#include "lib/action_errors.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/user_action.h"

namespace tw {

void ShowWarningAndAbort(const std::string& msg) {
    std::string text = msg;
    // An empty message stays empty, and "Bad value" becomes "Bad value.".
    if (!text.empty() && text.back() != '.') text += '.';
    MessageDlg(QApplication::activeWindow(), toQString(text), QMessageBox::Warning);
    throw EAbort();
}

void FocusAndWarn(const std::string& msg, QWidget* edit) {
    if (edit != nullptr && edit->isVisible() && edit->isEnabled()) edit->setFocus(Qt::OtherFocusReason);
    ShowWarningAndAbort(msg);
}

}  // namespace tw
