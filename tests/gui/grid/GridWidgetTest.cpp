// The grid window as a person uses it: clicks, headings, Ctrl and Shift, drag-select with
// automatic scrolling, border resizing, keys and the in-place editor, the wheel, the context
// menu, the clipboard, drops, in-cell controls and the title tip.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>

#include "GridTestSupport.h"
#include "gui/grid/InPlaceEdit.h"
#include "gui/grid/TitleTip.h"

namespace {

using kvgui::CInPlaceEdit;
using kvtest::GridNotice;
using kvtest::TestGrid;

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

CInPlaceEdit* editorOf(TestGrid& g) {
  settle();
  return g.inPlaceEditor();
}

TEST(GridMouse, AClickFocusesAndSelectsASecondClickEdits) {
  TestGrid g(10, 5);
  g.SetItemText(2, 2, "abc");
  g.click(2, 2);
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 2));
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 2, 2, 2));
  EXPECT_EQ(g.clicks, 0);  // the click reaches the owner once the grid has handled it
  settle();
  EXPECT_EQ(g.clicks, 1);
  EXPECT_EQ(g.notices.back(), (GridNotice{kGridFocusArrived, {2, 2}}));
  EXPECT_EQ(editorOf(g), nullptr);

  g.click(2, 2);
  CInPlaceEdit* editor = editorOf(g);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "abc");
  EXPECT_EQ(editor->cursorPosition(), 3);  // a mouse start puts the caret after the text
  EXPECT_EQ(g.notices.back(), (GridNotice{kGridBeginEdit, {2, 2}}));
}

TEST(GridMouse, HeadingClicksSelectColumnsRowsOrEverythingAndSortInListMode) {
  TestGrid g(6, 4);
  g.click(0, 2);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(1, 2, 5, 2));
  EXPECT_EQ(g.GetFocusCell(), CCellID(1, 2));
  g.click(3, 0);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(3, 1, 3, 3));
  g.click(0, 0);
  EXPECT_EQ(g.GetSelectedCount(), 24);

  g.SetListMode(true);
  const char* texts[] = {"d", "b", "e", "a", "c"};
  for (int r = 1; r <= 5; ++r) g.SetItemText(r, 1, texts[r - 1]);
  g.click(0, 1);
  EXPECT_EQ(g.GetItemText(1, 1), "a");
  EXPECT_EQ(g.GetItemText(5, 1), "e");
  g.click(0, 1);
  EXPECT_EQ(g.GetItemText(1, 1), "e");
  // A data cell in list mode selects its whole row.
  g.click(2, 2);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 1, 2, 3));
}

TEST(GridMouse, CtrlKeepsShiftExtendsAndSingleRowReplaces) {
  TestGrid g(8, 5);
  g.click(1, 1);
  g.click(3, 3, Qt::ControlModifier);
  EXPECT_TRUE(g.IsCellSelected(1, 1));
  EXPECT_TRUE(g.IsCellSelected(3, 3));
  EXPECT_EQ(g.GetSelectedCount(), 2);
  g.click(5, 4, Qt::ShiftModifier);  // from the focus cell (3, 3)
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(3, 3, 5, 4));
  EXPECT_EQ(g.GetSelectedCount(), 6);

  g.SetListMode(true);
  g.SetSingleRowSelection(true);
  g.click(2, 2);
  g.click(4, 2, Qt::ControlModifier);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(4, 1, 4, 4));
}

TEST(GridMouse, DraggingBelowTheGridScrollsAndExtendsTheSelection) {
  TestGrid g(60, 4);
  QTest::mousePress(g.viewport(), Qt::LeftButton, {}, g.centre(2, 1));
  ASSERT_TRUE(g.autoScrollRunning());
  EXPECT_EQ(g.GetTimerInterval(), 25u);
  // Down through the rows to the last whole one, then out below the window.
  const int lastShown = g.GetUnobstructedNonFixedCellRange().maxRow;
  const int x = g.centre(2, 1).x();
  QTest::mouseMove(g.viewport(), g.centre(lastShown, 1));
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 1, lastShown, 1));
  QTest::mouseMove(g.viewport(), QPoint(x, g.viewport()->height() + 30));
  // Each step moves on one row, scrolling as needed, and the selection follows to the bottom.
  for (int step = 1; step <= 6; ++step) {
    g.autoScrollStep();
    EXPECT_EQ(g.GetFocusCell().row, lastShown + step);
  }
  EXPECT_GT(g.GetTopleftNonFixedCell().row, 1);
  EXPECT_TRUE(g.IsCellVisible(lastShown + 6, 1));
  EXPECT_EQ(g.GetSelectedCellRange().minRow, 2);
  EXPECT_EQ(g.GetSelectedCellRange().maxRow, g.GetCellFromPt({x, g.viewport()->height() - 1}).row);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(g.centre(2, 1).x(), g.viewport()->height() - 5));
  EXPECT_FALSE(g.autoScrollRunning());
  EXPECT_EQ(g.GetMouseMode(), CGrid::kMouseNone);
}

TEST(GridMouse, BordersInTheHeadingsResizeTheColumnOrRowBeforeThem) {
  TestGrid g(6, 5);
  // Two pixels right of column 3's left edge: the border of column 2.
  const QRect c3 = g.cellRect(0, 3);
  const QPoint onBorder(c3.left() + 2, 10);
  QTest::mouseMove(g.viewport(), onBorder);
  EXPECT_EQ(g.GetMouseMode(), CGrid::kMouseOverColDivide);
  QTest::mousePress(g.viewport(), Qt::LeftButton, {}, onBorder);
  EXPECT_EQ(g.GetMouseMode(), CGrid::kMouseSizingCol);
  const int left2 = g.cellRect(0, 2).left();
  QTest::mouseMove(g.viewport(), QPoint(left2 + 100, 10));
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(left2 + 100, 10));
  EXPECT_EQ(g.GetColumnWidth(2), 100);
  EXPECT_EQ(g.GetColumnWidth(3), 60);

  // Released left of the column's start: the pointer is held at the start, nothing changes.
  const QPoint border2(g.cellRect(0, 2).right() - 1, 10);
  QTest::mouseMove(g.viewport(), border2);
  QTest::mousePress(g.viewport(), Qt::LeftButton, {}, border2);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(g.GetColumnWidth(2), 100);

  // Rows at their borders inside the heading column.
  const QPoint rowBorder(10, g.cellRect(3, 0).bottom());
  QTest::mouseMove(g.viewport(), rowBorder);
  EXPECT_EQ(g.GetMouseMode(), CGrid::kMouseOverRowDivide);
  QTest::mousePress(g.viewport(), Qt::LeftButton, {}, rowBorder);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(10, g.cellRect(3, 0).top() + 35));
  EXPECT_EQ(g.GetRowHeight(3), 35);

  // A double click on a border fits the column to its widest cell, and always notifies.
  g.SetItemText(2, 1, "a rather long text");
  const QPoint border1(g.cellRect(0, 1).right() - 1, 10);
  QTest::mouseMove(g.viewport(), border1);
  g.notices.clear();
  g.doubleClick(border1);
  EXPECT_EQ(g.GetColumnWidth(1), g.GetCellExtent(2, 1).cx);
  EXPECT_EQ(g.count(kGridDoubleClick), 1);
  g.SetFocusCell(2, 2);
  g.doubleClick(QPoint(g.viewport()->width() - 3, g.viewport()->height() - 3));  // beside the cells
  EXPECT_EQ(g.notices.back(), (GridNotice{kGridDoubleClick, {2, 2}}));
}

TEST(GridKeys, TypingEditsEscapeRestoresTabMovesOnReturnStops) {
  TestGrid g(6, 4);
  g.SetItemText(1, 1, "12.5");
  g.SetItemText(2, 1, "next");
  g.SetFocusCell(1, 1);
  g.notices.clear();
  QTest::keyClick(&g, Qt::Key_7);
  CInPlaceEdit* editor = editorOf(g);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "7");
  QTest::keyClick(editor, Qt::Key_Escape);
  settle();
  EXPECT_EQ(g.GetItemText(1, 1), "12.5");
  EXPECT_EQ(g.count(kGridCellModified), 0);
  EXPECT_EQ(g.inPlaceEditor(), nullptr);

  QTest::keyClick(&g, Qt::Key_X);
  editor = editorOf(g);
  ASSERT_NE(editor, nullptr);
  g.notices.clear();
  QTest::keyClick(editor, Qt::Key_Tab);
  editor = editorOf(g);
  EXPECT_EQ(g.GetItemText(1, 1), "x");
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 1));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->CellRow(), 2);
  EXPECT_EQ(editor->selectedText(), "next");  // editing goes on with the whole text selected
  EXPECT_EQ(g.notices, (std::vector<GridNotice>{{kGridCellModified, {1, 1}},
                                                {kGridEndEdit, {1, 1}},
                                                {kGridFocusLeaving, {1, 1}},
                                                {kGridFocusArrived, {2, 1}},
                                                {kGridBeginEdit, {2, 1}}}));
  QTest::keyClick(editor, Qt::Key_Return);
  settle();
  EXPECT_EQ(g.GetFocusCell(), CCellID(3, 1));
  EXPECT_EQ(g.inPlaceEditor(), nullptr);
  // Shift+Tab in the grid goes back up the column.
  QTest::keyClick(&g, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 1));
}

TEST(GridKeys, ArrowsMoveTheCaretAfterAClickAndLeaveTheCellWithCtrl) {
  TestGrid g(6, 4);
  g.SetItemText(2, 2, "abc");
  g.SetItemText(2, 1, "left");
  g.click(1, 1);
  g.doubleClick(g.centre(2, 2));
  CInPlaceEdit* editor = editorOf(g);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->cursorPosition(), 3);
  QTest::keyClick(editor, Qt::Key_Left);
  EXPECT_EQ(editor->cursorPosition(), 2);
  EXPECT_EQ(editorOf(g), editor);
  QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
  editor = editorOf(g);
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 1));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->CellColumn(), 1);
}

TEST(GridKeys, EditorsAlignWidenToTheEdgeAndNeverOpenOnReadOnlyCells) {
  TestGrid g(6, 4);
  g.SetItemFormat(1, 3, DT_RIGHT | DT_SINGLELINE);
  g.SetFocusCell(1, 3);
  QTest::keyClick(&g, Qt::Key_A);
  CInPlaceEdit* editor = editorOf(g);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->alignment() & Qt::AlignRight);
  const int start = editor->width();
  QTest::keyClicks(editor, QString(60, QLatin1Char('w')));
  EXPECT_GT(editor->width(), start);
  EXPECT_LE(editor->geometry().right(), g.viewport()->width());
  EXPECT_EQ(editor->geometry().right() + 1, g.viewport()->width());
  QTest::keyClick(editor, Qt::Key_Escape);
  settle();

  g.SetItemState(2, 2, CGridCell::kReadOnly);
  g.SetFocusCell(2, 2);
  g.notices.clear();
  QTest::keyClick(&g, Qt::Key_A);
  g.SetEditAble(false);
  g.SetFocusCell(3, 3);
  QTest::keyClick(&g, Qt::Key_A);
  EXPECT_EQ(editorOf(g), nullptr);
  EXPECT_EQ(g.count(kGridBeginEdit), 0);
  // Where typing starts no editor, T switches between moving down and moving right.
  ASSERT_TRUE(g.GetEnterMovesDown());
  QTest::keyClick(&g, Qt::Key_T);
  EXPECT_FALSE(g.GetEnterMovesDown());
  QTest::keyClick(&g, Qt::Key_Return);
  EXPECT_EQ(g.GetFocusCell(), CCellID(4, 1));  // the last column: on to the next row
  QTest::keyClick(&g, Qt::Key_Return);
  EXPECT_EQ(g.GetFocusCell(), CCellID(4, 2));
}

TEST(GridWheel, ANotchScrollsTheSetLinesOrAPage) {
  TestGrid g(80, 3);
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(50, 50), g.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.viewport(), &e);
  };
  g.SetWheelScrollLines(3);
  wheel(-120);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 4);
  wheel(120);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 1);
  g.SetWheelScrollLines(-1);
  wheel(-120);
  EXPECT_EQ(g.GetVScroll().pos, g.GetClientHeight() - g.GetFixedRowHeight());
}

TEST(GridMenu, TheMenuOffersTheEditCommandsButNotForALoneCheckBox) {
  TestGrid g(6, 4);
  g.SetItemText(1, 1, "top");
  auto rightClick = [&](int r, int c) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, g.centre(r, c), g.viewport()->mapToGlobal(g.centre(r, c)));
    QApplication::sendEvent(g.viewport(), &e);
  };
  g.SetSelectedRange(1, 1, 3, 1);
  g.SetFocusCell(1, 1);
  g.pick = "Fill Down";
  rightClick(2, 1);  // inside the selection: it stays
  ASSERT_TRUE(g.menuShown);
  EXPECT_EQ(g.menuTexts, (QStringList{"Cut", "Copy", "Paste", "", "Fill Down", "Fill Right"}));
  EXPECT_TRUE(g.menuEnabled[0]);
  EXPECT_TRUE(g.menuEnabled[1]);
  EXPECT_EQ(g.GetItemText(3, 1), "top");

  g.SetCellType(2, 2, kCellCheck);
  g.menuShown = false;
  g.pick.clear();
  rightClick(2, 2);
  EXPECT_FALSE(g.menuShown);
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 2));  // it is selected and focused all the same
  g.SetCellType(3, 2, kCellCheck);
  rightClick(2, 2);
  EXPECT_TRUE(g.menuShown);

  g.SetContextMenuToParent(true);
  g.menuShown = false;
  rightClick(1, 1);
  EXPECT_FALSE(g.menuShown);
  EXPECT_EQ(g.notices.back(), (GridNotice{kGridContextMenu, {-1, -1}}));
}

TEST(GridClipboardKeys, CtrlCVXGoThroughTheClipboard) {
  TestGrid g(6, 4);
  g.SetItemText(1, 1, "a");
  g.SetItemText(2, 1, "c");
  g.SetItemText(2, 2, "d");
  g.click(1, 1);
  g.click(2, 2, Qt::ShiftModifier);
  QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "a\t \nc\td");
  g.click(4, 2);
  QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(g.GetItemText(4, 2), "a");
  EXPECT_EQ(g.GetItemText(5, 3), "d");
  g.click(5, 3);
  QTest::keyClick(&g, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(g.GetItemText(5, 3), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "d");
  EXPECT_EQ(editorOf(g), nullptr);  // Ctrl+letters type nothing
}

TEST(GridDrops, TextDropsOnEditableCellsOnly) {
  TestGrid g(6, 4);
  g.SetDragAndDrop(true);
  g.SetItemState(2, 2, CGridCell::kReadOnly);
  QMimeData data;
  data.setText("x\ty");
  QDragEnterEvent enter(g.centre(2, 2), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(g.viewport(), &enter);
  QDragMoveEvent over(g.centre(2, 2), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(g.viewport(), &over);
  EXPECT_FALSE(over.isAccepted());  // the no-drop cursor
  EXPECT_FALSE(g.GetItemState(2, 2) & CGridCell::kDropHighlighted);
  QDragMoveEvent move(g.centre(3, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(g.viewport(), &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(move.dropAction(), Qt::CopyAction);
  EXPECT_TRUE(g.GetItemState(3, 1) & CGridCell::kDropHighlighted);
  QDropEvent drop(QPointF(g.centre(3, 1)), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(g.viewport(), &drop);
  EXPECT_EQ(g.GetItemText(3, 1), "x");
  EXPECT_EQ(g.GetItemText(3, 2), "y");
  EXPECT_FALSE(g.GetItemState(3, 1) & CGridCell::kDropHighlighted);

  // Dragging out: a press on the selection of a focused grid, then a move, starts a drag;
  // without Ctrl the drop reports a move and the source cells are emptied.
  g.SetItemText(1, 1, "moved");
  g.SetItemText(1, 2, "too");
  g.click(1, 1);
  g.click(1, 2, Qt::ShiftModifier);
  g.dragEffect = kDropMove;
  QTest::mousePress(g.viewport(), Qt::LeftButton, {}, g.centre(1, 1));
  EXPECT_EQ(g.GetMouseMode(), CGrid::kMousePrepareDrag);
  QTest::mouseMove(g.viewport(), g.centre(2, 1));
  EXPECT_EQ(g.dragged, "moved\ttoo");
  EXPECT_EQ(g.GetItemText(1, 1), "");
  EXPECT_EQ(g.GetItemText(1, 2), "");
  EXPECT_EQ(g.count(kGridBeginDrag), 1);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, g.centre(2, 1));
}

TEST(GridControls, RealControlsFollowTheirCellsBothWays) {
  TestGrid g(20, 4);
  g.SetCellType(2, 2, kCellCheck);
  auto* box = qobject_cast<QCheckBox*>(g.controlWidget(2, 2));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  g.notices.clear();
  QStyleOptionButton option;
  option.initFrom(box);
  const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
  QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
  EXPECT_EQ(g.GetItemText(2, 2), "TRUE");
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(g.count(kGridCellModified), 1);
  g.SetItemText(2, 2, "FALSE");
  EXPECT_FALSE(box->isChecked());

  g.SetCellType(3, 1, kCellList);
  for (const char* e : {"Minimum", "Maximum"}) g.GetCellControl(3, 1)->AddString(e);
  auto* combo = qobject_cast<QComboBox*>(g.controlWidget(3, 1));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 2);
  g.SetItemText(3, 1, "max");
  EXPECT_EQ(combo->currentIndex(), 1);
  combo->setCurrentIndex(0);
  emit combo->activated(0);
  EXPECT_EQ(g.GetItemText(3, 1), "Minimum");
  // A plain Down moves within the list; Ctrl+Down ends the list's editing and the grid moves on.
  g.SetFocusCell(3, 1);
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(g.GetItemText(3, 1), "Maximum");
  EXPECT_TRUE(combo->hasFocus());
  QTest::keyClick(combo, Qt::Key_Down, Qt::ControlModifier);
  settle();
  EXPECT_EQ(g.GetFocusCell(), CCellID(4, 1));
  if (CInPlaceEdit* e = editorOf(g)) QTest::keyClick(e, Qt::Key_Escape);
  settle();

  g.SetCellType(4, 1, kCellListText);
  auto* edit = qobject_cast<QComboBox*>(g.controlWidget(4, 1));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClicks(edit, "ab");
  EXPECT_EQ(g.GetItemText(4, 1), "ab");

  // Under the heading row the box hides; scrolled back it shows again.
  g.OnVScroll(SB_LINEDOWN);
  g.OnVScroll(SB_LINEDOWN);
  EXPECT_FALSE(box->isVisible());
  g.OnVScroll(SB_TOP);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->geometry().topLeft(), g.cellRect(2, 2).topLeft());

  // A cell that changes its type loses its control, also while that control has the focus.
  g.SetCellType(2, 2, kCellText);
  edit->setFocus();
  g.SetCellType(4, 1, kCellText);
  settle();
  EXPECT_EQ(g.controlWidget(2, 2), nullptr);
  EXPECT_EQ(g.controlWidget(4, 1), nullptr);
  EXPECT_EQ(g.GetItemText(4, 1), "ab");
}

TEST(GridTitleTip, ClippedTextsShowTheirWholeTextUntilThePointerLeaves) {
  TestGrid g(6, 4);
  g.SetItemText(2, 2, "a text far too long for its sixty pixels");
  g.SetItemText(3, 2, "short");
  QTest::mouseMove(g.viewport(), g.centre(3, 2));
  EXPECT_FALSE(g.titleTip()->isVisible());
  QTest::mouseMove(g.viewport(), g.centre(2, 2));
  ASSERT_TRUE(g.titleTip()->isVisible());
  EXPECT_EQ(g.titleTip()->shownText(), " a text far too long for its sixty pixels ");
  QTest::mouseMove(g.viewport(), g.centre(2, 2) + QPoint(3, 2));
  EXPECT_TRUE(g.titleTip()->isVisible());
  QTest::mouseMove(g.viewport(), g.centre(4, 1));
  EXPECT_FALSE(g.titleTip()->isVisible());
}

// The in-place drop-down: it opens on the entry its text begins with, Return stores the chosen
// entry, Escape puts the old text back, Ctrl with an arrow ends the edit with that key and
// moves on, and a typed first key lands in the editable form's field.
TEST(GridInPlaceList, ChoosesStoresRestoresAndEndsByKey) {
  TestGrid g(6, 3);
  g.SetItemText(2, 1, "Ha");
  CGridRect rc;
  ASSERT_TRUE(g.GetCellRect(2, 1, rc));
  const QStringList items{"Hamming", "Hanning", "Rectangle with a long name"};
  auto* list = new kvgui::CInPlaceList(&g, rc, kvgui::CInPlaceList::kDropDownList, 2, 1, items, "Ha",
                                       GridKey::kLButton, {});
  settle();
  EXPECT_EQ(list->currentText(), "Hamming");
  EXPECT_GE(list->width(), list->fontMetrics().horizontalAdvance(items[2]));  // widened to the longest entry
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  settle();
  EXPECT_EQ(g.GetItemText(2, 1), "Hanning");
  EXPECT_EQ(g.notices.back().code, kGridEndEdit);

  list = new kvgui::CInPlaceList(&g, rc, kvgui::CInPlaceList::kDropDownList, 2, 1, items, "Hanning",
                                 GridKey::kLButton, {});
  settle();
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Escape);
  settle();
  EXPECT_EQ(g.GetItemText(2, 1), "Hanning");

  g.SetFocusCell(2, 1);
  auto* typed = new kvgui::CInPlaceList(&g, rc, kvgui::CInPlaceList::kDropDown, 2, 1, items, "Hanning", 'X', "x");
  settle();
  EXPECT_EQ(typed->currentText(), "x");
  QTest::keyClick(typed->lineEdit(), Qt::Key_Down, Qt::ControlModifier);
  settle();
  EXPECT_EQ(g.GetItemText(2, 1), "x");
  EXPECT_EQ(g.GetFocusCell(), CCellID(3, 1));
}

// The drag picture is the focus cell as the grid draws it, with the hot spot at its size.
TEST(GridDragImage, IsTheFocusCellAsDrawn) {
  TestGrid g(5, 3);
  QPoint hot;
  g.SetFocusCell(-1, -1);
  EXPECT_TRUE(g.CreateDragImage(&hot).isNull());
  g.SetItemBkColour(2, 1, 0x0000FF);  // red as a COLORREF
  g.SetFocusCell(2, 1);
  const QPixmap picture = g.CreateDragImage(&hot);
  ASSERT_FALSE(picture.isNull());
  CGridRect rc;
  ASSERT_TRUE(g.GetCellRect(2, 1, rc));
  EXPECT_EQ(picture.size(), QSize(rc.right - rc.left, rc.bottom - rc.top));
  EXPECT_EQ(hot, QPoint(rc.right - rc.left, rc.bottom - rc.top));
  EXPECT_EQ(picture.toImage().pixelColor(30, 10), QColor(255, 0, 0));
}

// A cell's own font is what its font object gives; without one the default form, and two
// callers get two objects.
TEST(GridCellFont, FontObjectIsTheCellsCopy) {
  CGridCell cell;
  EXPECT_EQ(cell.GetFontObject(), CGridFont{});
  CGridFont bold;
  bold.weight = 700;
  cell.SetFont(&bold);
  CGridFont a = cell.GetFontObject();
  a.weight = 100;
  EXPECT_EQ(cell.GetFontObject().weight, 700);
  EXPECT_EQ(cell.GetEditWnd(), nullptr);
}

}  // namespace
