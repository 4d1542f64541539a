/*
 * Gives a pop-up window the suite icon and, only on X11, the hints that SetX11PopupHints sets.
 */
#include "lib/widgets/suite_popup.h"

#include <QGuiApplication>
#include <QWidget>

#include "lib/widgets/suite_icon.h"
#include "lib/widgets/x11_desktop.h"

namespace tw {

void MarkAsSuitePopup(QWidget& window, PopupStacking stacking) {
    window.setWindowIcon(SuiteIcon());
    // On other platforms only the icon is set.
    if (QGuiApplication::platformName() != "xcb") return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) return;
    // winId creates the native window when there is none yet, so this works before the first show.
    SetX11PopupHints(x11->display(), static_cast<unsigned long>(window.winId()),
                     stacking == PopupStacking::KeptAbove);
}

}  // namespace tw
