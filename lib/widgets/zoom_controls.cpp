/*
 * Defines the constructors of the four Q_OBJECT zoom controls. Each one only passes its parent on
 * to TVettZoomControl over its own list base.
 */
#include "lib/widgets/zoom_controls.h"

namespace tw {

TVettZComboBox::TVettZComboBox(QWidget* parent) : TVettZoomControl<QComboBox>(parent) {}

TVettZCheckListBox::TVettZCheckListBox(QWidget* parent) : TVettZoomControl<CheckListBox>(parent) {}

TVettMCZComboBox::TVettMCZComboBox(QWidget* parent) : TVettZoomControl<TVettMCComboBox>(parent) {}

TVettMCZCheckListBox::TVettMCZCheckListBox(QWidget* parent) : TVettZoomControl<TVettMCCheckListBox>(parent) {}

}  // namespace tw
