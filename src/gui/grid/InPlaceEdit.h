#pragma once
// CInPlaceEdit: the short-lived editor laid over a cell while it is edited. It ends itself on
// Return, Tab, Escape (which first puts the old text back), a navigation key that leaves the
// cell, or the loss of the focus, and hands the final text and the ending key to the grid,
// which stores it and moves on.
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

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

// CInPlaceList: an in-place drop-down editor over a cell, for a cell whose value is one of a
// list. The person picks an entry or, unless it is a pure list, types; Return and Tab end the
// edit, Escape first puts the old text back, Ctrl with Page Up, Page Down or an arrow ends it
// with that key, and losing the focus to another window ends it too. The end reaches the grid
// as that of CInPlaceEdit does.
class CInPlaceList : public QComboBox {
  Q_OBJECT
 public:
  enum Style { kDropDown, kDropDownList };
  CInPlaceList(GridWidget* grid, const CGridRect& rect, Style style, int row, int column, const QStringList& items,
               const QString& text, int key, const QString& typed);

  int CellRow() const { return m_row; }
  int CellColumn() const { return m_column; }
  int LastKey() const { return m_lastKey; }
  int LinesInList() const { return 4; }
  void EndEdit();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // True when the key ended the edit.
  bool handleKey(QKeyEvent* event);
  void endWithKey(int key, unsigned modifiers);

  GridWidget* m_grid;
  int m_row, m_column;
  QString m_initialText;
  int m_lastKey = 0;
  unsigned m_lastModifiers = 0;
  bool m_ended = false;
};

// Hands the end of an in-place edit to the grid once the focus has settled, so that moving on
// to the next cell and editing it does not happen inside the focus change.
void ReportEndOfEdit(GridWidget* grid, int row, int column, const std::string& value, int key, unsigned modifiers);

}  // namespace kvgui
