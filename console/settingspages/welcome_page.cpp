/*
 * Sets up the welcome page as an empty page with a white background and fixed object name.
 */
#include "console/settingspages/welcome_page.h"

#include "console/settingspages/page_parts.h"

namespace tw {

TfrmWelcome::TfrmWelcome(const PageContext& context, QWidget* parent) : TConsolePage(context, parent) {
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("frmWelcome"));
    PaintWhite(*this);
}

}  // namespace tw
