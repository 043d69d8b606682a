#pragma once
// What the file-tool window tests share: typing into a table cell as a person does, and
// letting queued events run.
#include <QCoreApplication>
#include <QTest>

#include "gui/grid/GridWidget.h"
#include "gui/grid/InPlaceEdit.h"

namespace ftwin {

inline void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Selects the cell, types the text over its content and ends the edit with Return.
inline void typeIntoCell(kvgui::GridWidget* grid, int row, int column, const QString& text) {
  grid->SetFocusCell(row, column);
  grid->setFocus();
  QTest::keyClicks(grid, text.left(1));
  settle();
  kvgui::CInPlaceEdit* editor = grid->inPlaceEditor();
  if (!editor) return;
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  settle();
}

}  // namespace ftwin
