#pragma once
// A dialog window as the mirror of its controls record: the record's texts and states shown in
// the widgets, and what a person typed or checked taken back. Radio buttons are only shown: the
// dialog's rules decide which one is checked.
#include <map>

#include "core/filetools/DialogControls.h"

class QWidget;

namespace kvgui {

void ShowControls(const std::map<int, QWidget*>& widgets, const CDialogControls& controls);
void TakeControls(const std::map<int, QWidget*>& widgets, CDialogControls& controls);

}  // namespace kvgui
