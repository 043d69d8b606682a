#include "gui/grid/InPlaceEdit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QAbstractItemView>
#include <QTimer>

#include "gui/grid/CellControls.h"
#include "gui/grid/GridWidget.h"

namespace kvgui {

CInPlaceEdit::CInPlaceEdit(GridWidget* grid, const CGridRect& rect, unsigned style, int row, int column,
                           const QString& text, int key, const QString& typed)
    : QLineEdit(grid->viewport()),
      m_grid(grid),
      m_row(row),
      m_column(column),
      m_initialText(text),
      m_exitOnArrows(key != GridKey::kLButton) {
  setObjectName(QStringLiteral("CInPlaceEdit"));
  // Over the cell, leaving its grid lines visible.
  setGeometry(rect.left, rect.top, std::max(1, rect.right - rect.left), std::max(1, rect.bottom - rect.top));
  setAlignment(style == ES_RIGHT ? Qt::AlignRight : style == ES_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
  setFont(grid->toQFont(grid->GetDefaultFont()));
  setFrame(true);
  setText(text);
  show();
  setFocus(Qt::OtherFocusReason);
  if (key == GridKey::kLButton) {
    // A click into the cell (a double click) selects its text, so typing replaces it.
    selectAll();
  } else if (key == GridKey::kReturn) {
    end(false);
  } else if (key == GridKey::kBack) {
    end(false);
    backspace();
  } else {
    // Navigation keys and Space select the text; a typed character replaces it.
    selectAll();
    if (!GridKey::IsNavigation(key) && key != GridKey::kSpace && !typed.isEmpty()) {
      insert(typed);
      widenToText();
    }
  }
}

bool CInPlaceEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // Tab belongs to the editor, not to the focus chain of the dialog around the grid.
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
      keyPressEvent(ke);
      return true;
    }
  } else if (event->type() == QEvent::ShortcutOverride) {
    // Every key is the editor's while it edits: no Alt mnemonic or shortcut of the dialog.
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

namespace {

// The grid key with which a key press ends an in-place edit, or 0 when it does not: Escape,
// Tab, Return, and Page Up, Page Down and the arrows with Ctrl (or always, for an editor that
// leaves the cell on them).
int EndingKey(const QKeyEvent* event, bool exitOnArrows) {
  switch (event->key()) {
    case Qt::Key_Escape: return GridKey::kEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return GridKey::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return GridKey::kReturn;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      return exitOnArrows || (event->modifiers() & Qt::ControlModifier) ? GridKeyOf(event->key()) : 0;
    default: return 0;
  }
}

unsigned EndingModifiers(const QKeyEvent* event) {
  return GridModifiersOf(event->modifiers()) |
         (event->key() == Qt::Key_Backtab ? static_cast<unsigned>(kGridShift) : 0u);
}

}  // namespace

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
  const int key = EndingKey(event, m_exitOnArrows);
  if (key == 0) {
    QLineEdit::keyPressEvent(event);
    if (!event->text().isEmpty() && !GridKey::IsNavigation(GridKeyOf(event->key()))) widenToText();
    return;
  }
  if (key == GridKey::kEscape) setText(m_initialText);
  endWithKey(key, EndingModifiers(event));
}

void CInPlaceEdit::endWithKey(int key, unsigned modifiers) {
  m_lastKey = key;
  m_lastModifiers = modifiers;
  m_grid->setFocus(Qt::OtherFocusReason);  // the focus loss ends the editing
  EndEdit();
}

// Room for the text and two blanks, but never beyond the grid's right edge.
void CInPlaceEdit::widenToText() {
  const QFontMetrics fm(font());
  // The editor's frame and inner margins come on top of the text itself.
  const int needed = fm.horizontalAdvance(text() + QStringLiteral("  ")) + (width() - contentsRect().width()) + 4;
  if (needed <= width()) return;
  const int right = std::min(x() + needed, m_grid->viewport()->width());
  if (right > x() + width()) resize(right - x(), height());
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  EndEdit();
}

void CInPlaceEdit::EndEdit() {
  if (m_ended) return;
  m_ended = true;
  // The grid hears of it once the focus has settled, so that moving on to the next cell and
  // editing it does not happen inside this focus change.
  const int row = m_row, column = m_column, key = m_lastKey;
  const unsigned modifiers = m_lastModifiers;
  ReportEndOfEdit(m_grid, row, column, text().toStdString(), key, modifiers);
  hide();
  deleteLater();
}

void ReportEndOfEdit(GridWidget* grid, int row, int column, const std::string& value, int key, unsigned modifiers) {
  QPointer<GridWidget> target(grid);
  QTimer::singleShot(0, grid, [target, row, column, value, key, modifiers] {
    if (target) target->OnEndInPlaceEdit(row, column, value, key, modifiers);
  });
}

CInPlaceList::CInPlaceList(GridWidget* grid, const CGridRect& rect, Style kind, int row, int column,
                           const QStringList& items, const QString& text, int key, const QString& typed)
    : QComboBox(grid->viewport()), m_grid(grid), m_row(row), m_column(column), m_initialText(text) {
  setObjectName(QStringLiteral("CInPlaceList"));
  setEditable(kind == kDropDown);
  setFont(grid->toQFont(grid->GetDefaultFont()));
  setMaxVisibleItems(LinesInList());
  addItems(items);
  // The drop-down is as wide as its widest entry with a scroll bar and a blank either side;
  // the field grows to it when the cell is narrower.
  const QFontMetrics fm(font());
  int widest = 0;
  for (const QString& item : items) widest = std::max(widest, fm.horizontalAdvance(item));
  const int dropWidth = widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * fm.horizontalAdvance(' ');
  const int cellWidth = std::max(1, rect.right - rect.left);
  setGeometry(rect.left, rect.top, std::max(cellWidth, dropWidth), std::max(1, rect.bottom - rect.top));
  view()->setMinimumWidth(dropWidth);
  // The first entry that begins with the text, else the text itself.
  int first = -1;
  for (int i = 0; i < count() && first < 0; ++i)
    if (itemText(i).startsWith(text)) first = i;
  if (first >= 0) setCurrentIndex(first);
  else if (isEditable()) setEditText(text);
  show();
  setFocus(Qt::OtherFocusReason);
  if (QLineEdit* edit = lineEdit()) {
    edit->installEventFilter(this);
    // The first key places the caret as in the plain editor.
    if (key == GridKey::kBack) {
      edit->end(false);
      edit->backspace();
    } else if (key == GridKey::kPrior || key == GridKey::kNext || key == GridKey::kEnd || key == GridKey::kHome ||
               key == GridKey::kLeft || key == GridKey::kUp || key == GridKey::kRight || key == GridKey::kDown) {
      edit->selectAll();
    } else if (key != GridKey::kLButton && key != GridKey::kReturn && !typed.isEmpty()) {
      edit->selectAll();
      edit->insert(typed);
    } else {
      edit->selectAll();
    }
  }
}

bool CInPlaceList::handleKey(QKeyEvent* event) {
  const int key = EndingKey(event, false);
  if (key == 0) return false;
  if (key == GridKey::kEscape) {
    if (isEditable()) setEditText(m_initialText);
    else setCurrentIndex(findText(m_initialText));
  }
  endWithKey(key, EndingModifiers(event));
  return true;
}

bool CInPlaceList::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // Tab belongs to the editor, not to the focus chain of the dialog around the grid.
    if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && handleKey(ke)) return true;
  } else if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QComboBox::event(event);
}

bool CInPlaceList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit()) {
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event))) return true;
    // Tab and every shortcut belong to the editor while it edits.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    if (event->type() == QEvent::FocusOut && !view()->isVisible() && !hasFocus()) EndEdit();
  }
  return QComboBox::eventFilter(watched, event);
}

void CInPlaceList::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event)) QComboBox::keyPressEvent(event);
}

void CInPlaceList::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // The open list takes the focus for a moment; that is no end of the edit.
  if (view()->isVisible() || (lineEdit() && lineEdit()->hasFocus())) return;
  EndEdit();
}

void CInPlaceList::endWithKey(int key, unsigned modifiers) {
  m_lastKey = key;
  m_lastModifiers = modifiers;
  m_grid->setFocus(Qt::OtherFocusReason);
  EndEdit();
}

void CInPlaceList::EndEdit() {
  if (m_ended) return;
  m_ended = true;
  ReportEndOfEdit(m_grid, m_row, m_column, currentText().toStdString(), m_lastKey, m_lastModifiers);
  hide();
  deleteLater();
}

}  // namespace kvgui
