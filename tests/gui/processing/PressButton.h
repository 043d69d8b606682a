#pragma once
// The processing dialogs' OK button pressed as a person presses it.
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace kvtest {

inline void PressOk(QDialog& dlg) { dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }

}  // namespace kvtest
