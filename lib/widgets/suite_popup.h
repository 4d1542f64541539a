#pragma once

class QWidget;

namespace tw {

// Whether a pop-up covers the other windows.
enum class PopupStacking { KeptAbove, AmongOthers };

// A pop-up of the suite: shown on every workspace, kept above other windows unless
// Stacking says otherwise, no taskbar or pager entry of its own, the suite's icon
// for whatever still lists it. Call before the window is first shown.
void MarkAsSuitePopup(QWidget& window, PopupStacking stacking = PopupStacking::KeptAbove);

}  // namespace tw
