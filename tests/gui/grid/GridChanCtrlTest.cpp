// The channel grid window: its pixels (grey crossed cells, palette colours, numbers and check
// marks), the mouse as a person uses it, the selection-changed signal and the information line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "../shell/TestScreens.h"
#include "gui/grid/GridChanCtrl.h"

namespace {

using kvgui::CGridChanCtrl;

// Two files of 3 and 5 channels.
struct Shown {
  CGridChanCtrl grid;
  // Rows 0 to 4 are channels and the columns are files; file a.rsp ends at row 2, so its cells in
  // rows 3 and 4 are disabled. Initialize() comes last, once rows, columns, disabled cells and the
  // window size are settled.
  explicit Shown(int layout, bool ordered) {
    grid.TitleLayoutKind = layout;
    grid.Ordered = ordered;
    for (int k = 1; k <= 5; ++k) grid.AddRow("Kanal " + std::to_string(k));
    grid.AddColumn("a.rsp");
    grid.AddColumn("b.rsp", true);
    grid.DisableCell(3, 0);
    grid.DisableCell(4, 0);
    grid.resize(320, 300);
    grid.show();
    (void)QTest::qWaitForWindowExposed(&grid);
    grid.Initialize();
  }
  // The tests use this point both for pixels of renderImage() and for mouse positions in the
  // viewport, so the two must share one origin.
  QPoint corner(int r, int c) const {
    const auto [x, y] = grid.CellOrigin(r, c);
    return {x, y};
  }
  int cellSize() const { return grid.GetLayout().cellSize; }
};

// Counts pure white alone, so the softened edges of a number or check mark do not add to it. Both
// bounds are inclusive, as QRect::right() and bottom() name the last pixel; the cell must lie
// inside the image.
int whitePixels(const QImage& image, QRect cell) {
  int n = 0;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x)
      if (image.pixelColor(x, y) == QColor(255, 255, 255)) ++n;
  return n;
}

TEST(GridChanCtrl, UnavailableCellsAreGreyAndCrossedSelectedOnesTakeThePalette) {
  Shown s(CGridChanCtrl::kStaircase, true);
  // Colours go by order of selection, not by position: the first cell takes Palette()[5], the
  // second Palette()[6].
  s.grid.ColourOffset = 5;
  s.grid.SelectCell(1, 0);
  s.grid.SelectCell(0, 1);
  const QImage image = s.grid.renderImage();
  const int size = s.cellSize();
  // The sample points below lie 2 pixels from an edge and need a cell large enough to keep them
  // clear of its drawing.
  ASSERT_GT(size, 10);

  const QPoint g = s.corner(3, 0);
  // The middle of the upper edge lies off both diagonals and shows the plain grey; the centre,
  // where they meet, does not.
  EXPECT_EQ(image.pixelColor(g.x() + size / 2, g.y() + 2), QColor(128, 128, 128));
  EXPECT_NE(image.pixelColor(g.x() + size / 2, g.y() + size / 2), QColor(128, 128, 128));  // the cross

  const QPoint first = s.corner(1, 0), second = s.corner(0, 1);
  // The lower left corner is used because the number in the cell does not reach it.
  EXPECT_EQ(image.pixelColor(first.x() + 2, first.y() + size - 2), s.grid.Palette()[5]);
  EXPECT_EQ(image.pixelColor(second.x() + 2, second.y() + size - 2), s.grid.Palette()[6]);
  // Ordered: the places 1 and 2 in white.
  EXPECT_GT(whitePixels(image, QRect(first + QPoint(1, 1), QSize(size - 2, size - 2))), 3);
  EXPECT_EQ(image.pixelColor(s.corner(2, 1) + QPoint(size / 2, size / 2)), QColor(255, 255, 255));
  kvtest::SaveScreen(&s.grid, "gridchanctrl-staircase");
}

TEST(GridChanCtrl, SortedModeMarksWithACheckMarkInEveryTitleLayout) {
  for (int layout : {CGridChanCtrl::kStaircase, CGridChanCtrl::kVertical, CGridChanCtrl::kSlanted}) {
    SCOPED_TRACE(layout);
    Shown s(layout, false);
    s.grid.SelectCell(2, 1);
    const QImage image = s.grid.renderImage();
    const int size = s.cellSize();
    const QPoint c = s.corner(2, 1);
    const QRect inner(c + QPoint(1, 1), QSize(size - 2, size - 2));
    // The two bounds belong together: some white proves a mark, less than half proves that the
    // cell is still filled with its colour.
    EXPECT_GT(whitePixels(image, inner), 3);
    EXPECT_LT(whitePixels(image, inner), (size - 2) * (size - 2) / 2);
    EXPECT_EQ(image.pixelColor(c.x() + 2, c.y() + size - 2), s.grid.Palette()[0]);
    kvtest::SaveScreen(&s.grid, QString("gridchanctrl-layout%1").arg(layout));
  }
}

TEST(GridChanCtrl, MatrixShadingGreysTheDiagonal) {
  Shown s(CGridChanCtrl::kVertical, false);
  s.grid.DocClass = "CMatrixPlot";
  const QImage image = s.grid.renderImage();
  const int size = s.cellSize();
  // Cell (1, 1) has equal row and column; its neighbour (1, 0) stays white.
  EXPECT_EQ(image.pixelColor(s.corner(1, 1) + QPoint(size / 2, size / 2)), QColor(230, 230, 230));
  EXPECT_EQ(image.pixelColor(s.corner(1, 0) + QPoint(size / 2, size / 2)), QColor(255, 255, 255));
}

TEST(GridChanCtrl, ClickAndDragSelectTheInformationLineFollowsTheMouse) {
  Shown s(CGridChanCtrl::kStaircase, false);
  QLineEdit info;
  s.grid.SetInfoEdit(&info);
  s.grid.SetCellText(0, 1, "Weg\n/m/b.rsp");
  s.grid.Notify = true;
  int changes = 0;
  QObject::connect(&s.grid, &CGridChanCtrl::gridSelChanged, [&] { ++changes; });
  const int half = s.cellSize() / 2;
  QWidget* viewport = s.grid.viewport();

  QTest::mouseMove(viewport, s.corner(0, 1) + QPoint(half, half));
  // The line break in the cell text is shown as "   @   " in the single-line edit.
  EXPECT_EQ(info.text(), "Weg   @   /m/b.rsp");

  QTest::mousePress(viewport, Qt::LeftButton, {}, s.corner(0, 1) + QPoint(half, half));
  for (int r = 1; r <= 3; ++r) {
    // Built by hand so that the move carries the held left button in buttons(), while button() is
    // NoButton, as Qt has it for moves. Without the held button it would not be a drag.
    QMouseEvent move(QEvent::MouseMove, s.corner(r, 1) + QPoint(half, half),
                     viewport->mapToGlobal(s.corner(r, 1) + QPoint(half, half)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
  }
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, s.corner(3, 1) + QPoint(half, half));
  EXPECT_EQ(s.grid.CountSelected(), 4);
  // One signal for each newly selected cell: the press in row 0 and the moves through rows 1 to 3.
  EXPECT_EQ(changes, 4);
  // Clicking a cell of file 1 that the file does not have changes nothing.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, s.corner(4, 0) + QPoint(half, half));
  EXPECT_TRUE(s.grid.IsUnavailable(4, 0));
  EXPECT_EQ(changes, 4);
}

TEST(GridChanCtrl, ResizingScrollsBackToTheStart) {
  Shown s(CGridChanCtrl::kStaircase, false);
  s.grid.resize(120, 100);
  QCoreApplication::processEvents();
  // Without an active scroll bar the setValue() below would have no range to move in.
  ASSERT_TRUE(s.grid.VScroll().enabled);
  s.grid.verticalScrollBar()->setValue(30);
  EXPECT_GT(s.grid.VScroll().pos, 0);
  s.grid.resize(130, 110);
  QCoreApplication::processEvents();
  // The grid's own position and the Qt scroll bar are separate values, and both must return to 0.
  EXPECT_EQ(s.grid.VScroll().pos, 0);
  EXPECT_EQ(s.grid.verticalScrollBar()->value(), 0);
}

}  // namespace
