#include "gui/grid/InPlaceEdit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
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

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
  const unsigned modifiers = GridModifiersOf(event->modifiers()) |
                             (event->key() == Qt::Key_Backtab ? static_cast<unsigned>(kGridShift) : 0u);
  switch (event->key()) {
    case Qt::Key_Escape:
      setText(m_initialText);
      endWithKey(GridKey::kEscape, modifiers);
      return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      endWithKey(GridKey::kTab, modifiers);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      endWithKey(GridKey::kReturn, modifiers);
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      if (m_exitOnArrows || (event->modifiers() & Qt::ControlModifier)) {
        endWithKey(GridKeyOf(event->key()), modifiers);
        return;
      }
      QLineEdit::keyPressEvent(event);
      return;
    default:
      QLineEdit::keyPressEvent(event);
      if (!event->text().isEmpty()) widenToText();
      return;
  }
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
  const std::string value = text().toStdString();
  QPointer<GridWidget> grid(m_grid);
  QTimer::singleShot(0, m_grid, [grid, row, column, value, key, modifiers] {
    if (grid) grid->OnEndInPlaceEdit(row, column, value, key, modifiers);
  });
  hide();
  deleteLater();
}

}  // namespace kvgui
