#pragma once
// CInPlaceEdit: the short-lived editor laid over a cell while it is edited. It ends itself on
// Return, Tab, Escape (which first puts the old text back), a navigation key that leaves the
// cell, or the loss of the focus, and hands the final text and the ending key to the grid,
// which stores it and moves on.
#include <QLineEdit>

#include <string>

#include "core/tables/GridGeometry.h"

namespace kvgui {

class GridWidget;

class CInPlaceEdit : public QLineEdit {
  Q_OBJECT
 public:
  // `key` is the key that started editing (VK code, or 0 with the typed text).
  CInPlaceEdit(GridWidget* grid, const CGridRect& rect, unsigned style, int row, int column,
               const QString& text, int key, const QString& typed);

  int CellRow() const { return m_row; }
  int CellColumn() const { return m_column; }
  int LastKey() const { return m_lastKey; }
  // Reports the text and the ending key to the grid (once) and closes.
  void EndEdit();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void endWithKey(int key, unsigned modifiers);
  void widenToText();

  GridWidget* m_grid;
  int m_row, m_column;
  QString m_initialText;
  int m_lastKey = 0;
  unsigned m_lastModifiers = 0;
  bool m_exitOnArrows;
  bool m_ended = false;
};

}  // namespace kvgui
