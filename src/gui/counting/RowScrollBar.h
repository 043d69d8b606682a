#pragma once
// The scroll bar of the dialogs that show a long list in a few rows of edits: its value is the
// first list position shown (1-based), a page is the rows shown, and it is hidden when the
// whole list fits.
#include <QScrollBar>

#include <algorithm>

inline void SetUpRowScrollBar(QScrollBar& bar, int count, int rows) {
  bar.setRange(1, std::max(1, count - (rows - 1)));
  bar.setSingleStep(1);
  bar.setPageStep(rows);
  bar.setValue(1);
  bar.setVisible(count > rows);
}
