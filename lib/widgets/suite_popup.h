#pragma once

class QWidget;

namespace tw {

// A pop-up of the suite: shown on every workspace, kept above other windows, no
// taskbar or pager entry of its own, the suite's icon for whatever still lists it.
// Call before the window is first shown.
void MarkAsSuitePopup(QWidget& window);

}  // namespace tw
