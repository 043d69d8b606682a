/*
 * Turns Qt keys into the grid's key codes and passes typing, choices, clicks and loss of focus
 * from real widgets on to the cell control behind them. In the combo, keys arrive by event(),
 * eventFilter() or keyPressEvent() and all end in endKey(), while both ways of losing the focus
 * end in lostFocus(). m_control becomes null once the grid has called detach(), so it is tested
 * before each use in a handler.
 */
#include "gui/grid/CellControls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/tables/Grid.h"
#include "gui/grid/GridWidget.h"

namespace kvgui {

// Backtab gives the same code as Tab, so its direction is lost here and endKey() adds it back as
// Shift. Letters and digits give their character code, such as 'A' + 2 = 'C' for Qt::Key_C.
int GridKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Backspace: return GridKey::kBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return GridKey::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return GridKey::kReturn;
    case Qt::Key_Escape: return GridKey::kEscape;
    case Qt::Key_Space: return GridKey::kSpace;
    case Qt::Key_PageUp: return GridKey::kPrior;
    case Qt::Key_PageDown: return GridKey::kNext;
    case Qt::Key_End: return GridKey::kEnd;
    case Qt::Key_Home: return GridKey::kHome;
    case Qt::Key_Left: return GridKey::kLeft;
    case Qt::Key_Up: return GridKey::kUp;
    case Qt::Key_Right: return GridKey::kRight;
    case Qt::Key_Down: return GridKey::kDown;
    case Qt::Key_Delete: return GridKey::kDelete;
    default:
      if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
      if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
      return 0;
  }
}

// Only Shift and Ctrl have a bit; other modifiers are dropped.
unsigned GridModifiersOf(Qt::KeyboardModifiers modifiers) {
  unsigned m = 0;
  if (modifiers & Qt::ShiftModifier) m |= kGridShift;
  if (modifiers & Qt::ControlModifier) m |= kGridControl;
  return m;
}

// ---------------------------------------------------------------- CCellCombo

CCellCombo::CCellCombo(GridWidget* grid, QWidget* parent, CGridCellControl& control)
    : QComboBox(parent), CellControlLink(control), m_grid(grid) {
  // Must come before the lineEdit() test below: a combo that is not editable has no line edit, and
  // the pointer is null.
  setEditable(control.GetType() == kCellListText);
  setFont(grid->toQFont(control.GetFont()));
  setFocusPolicy(Qt::StrongFocus);
  QPalette p = palette();
  p.setColor(QPalette::Base, GridWidget::toQColor(control.GetBackgroundColour()));
  setPalette(p);
  if (lineEdit()) {
    // The edit field gets its own key and focus events, which the combo's handlers would not see.
    lineEdit()->installEventFilter(this);
    // textEdited() reports typing only, so text set by the program is not sent back to the
    // control.
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) {
              if (m_control) m_control->OnEditChange(text.toStdString());
            });
  }
  // activated() fires on a person's choice, even of the same entry, and not on setCurrentIndex().
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (m_control) m_control->OnSelChange(index);
  });
}

// Ctrl with an arrow or page key, Tab, Return and Escape end the editing of the drop-down and
// give the focus back to the grid, which then moves on with the key.
bool CCellCombo::endKey(QKeyEvent* event) {
  const int key = GridKeyOf(event->key());
  const bool control = event->modifiers() & Qt::ControlModifier;
  const bool navigation = key == GridKey::kPrior || key == GridKey::kNext || key == GridKey::kLeft ||
                          key == GridKey::kUp || key == GridKey::kRight || key == GridKey::kDown;
  // Plain arrows return false and stay with the combo, while Ctrl+Down goes to the grid as kDown
  // with the control bit.
  if (!m_control ||
      !((navigation && control) || key == GridKey::kTab || key == GridKey::kReturn || key == GridKey::kEscape))
    return false;
  m_control->OnEndKey(key, GridModifiersOf(event->modifiers()) |
                              (event->key() == Qt::Key_Backtab ? static_cast<unsigned>(kGridShift) : 0u));
  // The control gets the key before the focus moves, so OnEndKey() comes ahead of any
  // OnFocusLost() that the move causes.
  m_grid->setFocus(Qt::OtherFocusReason);
  return true;
}

// QWidget::event() spends Tab on moving the focus before keyPressEvent() is reached, so it has to
// be caught here.
bool CCellCombo::event(QEvent* event) {
  // Tab ends the drop-down's editing instead of moving along the dialog's focus chain.
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && endKey(ke)) return true;
  }
  return QComboBox::event(event);
}

bool CCellCombo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit()) {
    if ((event->type() == QEvent::KeyPress) && endKey(static_cast<QKeyEvent*>(event))) return true;
    if (event->type() == QEvent::FocusOut) {
      auto* fe = static_cast<QFocusEvent*>(event);
      // Opening the list or moving from the edit field to the combo itself does not count as
      // leaving the cell.
      if (fe->reason() != Qt::PopupFocusReason && QApplication::focusWidget() != this) lostFocus();
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void CCellCombo::keyPressEvent(QKeyEvent* event) {
  if (endKey(event)) return;
  QComboBox::keyPressEvent(event);
}

void CCellCombo::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // Not when the list pops up or the focus only moves into the combo's own edit field.
  if (event->reason() == Qt::PopupFocusReason) return;
  // With no focus widget at all, as when another application takes over, the cell does count as
  // left.
  if (QWidget* f = QApplication::focusWidget(); f && (f == lineEdit() || isAncestorOf(f))) return;
  lostFocus();
}

void CCellCombo::lostFocus() {
  if (m_control) m_control->OnFocusLost();
}

// ---------------------------------------------------------------- CCellCheck, CCellButton

CCellCheck::CCellCheck(QWidget* parent, CGridCellControl& control) : QCheckBox(parent), CellControlLink(control) {
  // A check box does not fill its own background, so without this the Window colour set below
  // would not show.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, GridWidget::toQColor(control.GetBackgroundColour()));
  setPalette(p);
  // clicked() is not emitted by setChecked(), so a value set by the program is not reported back.
  connect(this, &QCheckBox::clicked, this, [this] {
    if (m_control) m_control->OnClicked();
  });
}

CCellButton::CCellButton(QWidget* parent, CGridCellControl& control)
    : QPushButton(parent), CellControlLink(control) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (m_control) m_control->OnClicked();
  });
}

}  // namespace kvgui
