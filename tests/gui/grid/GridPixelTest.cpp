// The grid's pictures, checked by their pixels: the focus frame, selection, heading looks,
// each grid-line setting, a hidden check box, painting only what is to be repainted, printed
// pages, and the picture of a filled grid for a person to look at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>

#include "GridTestSupport.h"
#include "support/TempDir.h"

namespace {

using kvtest::TestGrid;

// Colours that antialiased black text cannot make.
constexpr GridColour kWhite = 0xFFFFFF, kHeading = GridRGB(0, 160, 0), kLines = GridRGB(255, 0, 0);

// A grid in known colours: white cells, grey headings, red grid lines.
void paintKnown(TestGrid& g) {
  g.SetTextBkColor(kWhite);
  g.SetFixedBkColor(kHeading);
  g.SetGridColor(kLines);
}

QImage shot(TestGrid& g) {
  g.viewport()->repaint();
  return g.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels compared as 8-bit colours (palette colours may carry more precision).
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }
QRgb colour(GridColour c) { return kvgui::GridWidget::toQColor(c).rgb() & 0xFFFFFFu; }
QRgb colour(const QColor& c) { return c.rgb() & 0xFFFFFFu; }

bool uniform(const QImage& img, const QRect& r, QRgb c) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (at(img, x, y) != c) return false;
  return true;
}

TEST(GridPixels, FocusFrameWinsOverSelectionAndSelectedCellsAreHighlighted) {
  TestGrid g(12, 6);
  paintKnown(g);
  g.SetSelectedRange(4, 3, 5, 3);
  g.SetFocusCell(5, 3);
  const QImage img = shot(g);
  const QRect focus = g.cellRect(5, 3);  // (180, 100) .. (239, 119)
  ASSERT_EQ(focus, QRect(QPoint(180, 100), QPoint(239, 119)));
  // A black frame over all but the last pixel column and row, which carry the grid lines.
  for (QPoint p : {QPoint(180, 110), QPoint(200, 100), QPoint(238, 110), QPoint(200, 118)})
    EXPECT_EQ(at(img, p.x(), p.y()), colour(QColor(Qt::black))) << p.x() << "," << p.y();
  EXPECT_EQ(at(img, 200, 110), colour(kWhite));  // its own background, not the highlight
  EXPECT_EQ(at(img, 239, 110), colour(kLines));
  EXPECT_EQ(at(img, 200, 119), colour(kLines));
  EXPECT_EQ(at(img, 200, 90), colour(g.palette().color(QPalette::Highlight)));  // (4, 3) is selected
  EXPECT_EQ(at(img, 140, 90), colour(kWhite));
}

TEST(GridPixels, HeadingsOfTheFocusRowAndColumnAreSunkenAllOthersRaised) {
  TestGrid g(12, 6);
  paintKnown(g);
  g.SetFocusCell(5, 3);
  const QImage img = shot(g);
  const QPalette& pal = g.palette();
  const QRgb light = colour(pal.color(QPalette::Light)), dark = colour(pal.color(QPalette::Shadow)),
             mid = colour(pal.color(QPalette::Midlight));
  ASSERT_NE(light, dark);
  struct Case {
    int row, col;
    bool sunken;
  } cases[] = {{5, 0, true}, {0, 3, true}, {4, 0, false}, {6, 0, false}, {0, 2, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    const QRect r = g.cellRect(c.row, c.col);
    EXPECT_EQ(at(img, r.left(), r.top()), c.sunken ? dark : light);
    EXPECT_EQ(at(img, r.left() + 5, r.top()), c.sunken ? dark : light);
    EXPECT_EQ(at(img, r.right(), r.bottom()), c.sunken ? mid : dark);
    EXPECT_EQ(at(img, r.left() + 5, r.bottom()), c.sunken ? mid : dark);
    EXPECT_EQ(at(img, r.left() + 5, r.top() + 5), colour(kHeading));
  }
}

TEST(GridPixels, EachGridLineSettingDrawsItsLinesOnly) {
  TestGrid g(12, 6);
  paintKnown(g);
  const QRect cell = g.cellRect(8, 2);  // (120, 160) .. (179, 179)
  for (int lines = 0; lines <= 3; ++lines) {
    SCOPED_TRACE(lines);
    g.SetGridLines(lines);
    const QImage img = shot(g);
    const bool horizontal = lines == 1 || lines == 3, vertical = lines == 2 || lines == 3;
    EXPECT_EQ(at(img, cell.right(), cell.center().y()), colour(vertical ? kLines : kWhite));
    EXPECT_EQ(at(img, cell.center().x(), cell.bottom()), colour(horizontal ? kLines : kWhite));
    EXPECT_EQ(at(img, cell.center().x(), cell.center().y()), colour(kWhite));
    if (lines == 0) {
      EXPECT_TRUE(uniform(img, cell.adjusted(0, 0, 1, 1), colour(kWhite)));  // fills meet
    }
  }
}

TEST(GridPixels, ACheckBoxScrolledUnderTheHeadingsIsHidden) {
  TestGrid g(30, 5);
  paintKnown(g);
  g.SetCellType(1, 2, kCellCheck);
  g.SetItemText(1, 2, "TRUE");
  QImage img = shot(g);
  const QRect cell = g.cellRect(1, 2);
  EXPECT_FALSE(uniform(img, cell.adjusted(0, 0, -1, -1), colour(kWhite)));  // the box is drawn there
  g.OnVScroll(SB_LINEDOWN);
  img = shot(g);
  EXPECT_FALSE(g.controlWidget(1, 2)->isVisible());
  // Where the box stood, row 2's empty cell now shows: background and grid lines only.
  EXPECT_TRUE(uniform(img, cell.adjusted(0, 0, -1, -1), colour(kWhite)));
  // A check box in a heading row stays hidden; its heading cell is drawn instead.
  g.SetCellType(0, 3, kCellCheck);
  img = shot(g);
  EXPECT_FALSE(g.controlWidget(0, 3)->isVisible());
  EXPECT_EQ(at(img, g.cellRect(0, 3).center().x(), g.cellRect(0, 3).center().y()), colour(kHeading));
}

TEST(GridPixels, OnlyTheCellsOfTheRepaintedAreaArePainted) {
  TestGrid g(100000, 5);
  const CCellRange shown = g.GetVisibleNonFixedCellRange();
  const int rows = shown.maxRow - shown.minRow + 1, cols = shown.maxCol - shown.minCol + 1;
  const int screen = 1 + rows + cols + rows * cols;  // corner, heading column, heading row, cells
  g.viewport()->repaint();
  EXPECT_EQ(g.paintedCellCount(), screen);
  EXPECT_LT(screen, 100);
  // One data cell repainted: the corner always, and the cells meeting that area.
  const QRect one = g.cellRect(5, 2).adjusted(2, 2, -2, -2);
  g.viewport()->repaint(one);
  EXPECT_EQ(g.paintedCellCount(), 2);
  g.ScrollToBottom();
  g.viewport()->repaint();
  EXPECT_LE(g.paintedCellCount(), screen);
  EXPECT_GT(g.paintedCellCount(), screen - cols - 1 - 1);
}

TEST(GridPrinting, PagesKeepTheirRowsAndPrintTallRowsClipped) {
  TestGrid g(8, 3);
  paintKnown(g);
  for (int r = 1; r < 8; ++r) g.SetItemText(r, 1, "r" + std::to_string(r));
  g.SetSelectedRange(1, 1, 2, 2);
  g.SetFocusCell(1, 1);
  const QSize paper(600, 848);
  ASSERT_EQ(g.beginPrinting(paper), 1);
  QImage page(paper, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    g.printPage(p, 1);
  }
  // Neither the selection nor the heading fill reaches the paper.
  bool highlight = false, headingFill = false;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = at(page, x, y);
      highlight |= c == colour(g.palette().color(QPalette::Highlight));
      headingFill |= c == colour(kHeading);
    }
  EXPECT_FALSE(highlight);
  EXPECT_FALSE(headingFill);
  g.endPrinting();

  // A row taller than a page gets a page of its own and is printed as far as it reaches.
  g.SetRowHeight(3, 5000);
  g.SetItemBkColour(3, 2, GridRGB(0, 0, 255));
  ASSERT_EQ(g.beginPrinting(paper), 3);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    g.printPage(p, 2);
  }
  int blue = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) blue += at(page, x, y) == colour(GridRGB(0, 0, 255));
  EXPECT_GT(blue, 1000);
  g.endPrinting();
  kvtest::TempDir dir;
  QPdfWriter pdf(QString::fromStdString((dir / "grid.pdf").string()));
  EXPECT_EQ(g.printTo(pdf), 3);
  EXPECT_GT(std::filesystem::file_size(dir / "grid.pdf"), 1000u);

  TestGrid headings(2, 2, 2, 0);
  EXPECT_EQ(headings.beginPrinting(paper), 0);
}

TEST(GridScreens, AFilledGridForAPersonToLookAt) {
  TestGrid g(12, 5);
  g.setWindowTitle("grid");
  const char* head[] = {"", "Kanal", "Einheit", "Aktiv", "Auswertung"};
  for (int c = 0; c < 5; ++c) g.SetItemText(0, c, head[c]);
  const char* names[] = {"Kraft_Fz_VL", "Kraft_Fz_VR", "Moment_Mx", "Weg_s", "Beschleunigung_az"};
  for (int r = 1; r < 12; ++r) {
    g.SetItemText(r, 0, std::to_string(r));
    g.SetItemText(r, 1, names[(r - 1) % 5]);
    g.SetItemText(r, 2, r % 2 ? "kN" : "mm");
    g.SetCellType(r, 3, kCellCheck);
    g.SetItemText(r, 3, r % 3 ? "TRUE" : "FALSE");
    g.SetCellType(r, 4, kCellList);
    for (const char* e : {"Rainflow", "Statistik", "Verweildauer"}) g.GetCellControl(r, 4)->AddString(e);
    g.SetItemText(r, 4, r % 2 ? "Rainflow" : "Statistik");
  }
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 5; ++c)
      g.SetItemFormat(r, c, (r == 0 || c == 0 ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  g.AutoSize();
  g.SetColumnWidth(3, 50);
  g.SetColumnWidth(4, 110);
  for (int r = 0; r < 12; ++r) g.SetRowHeight(r, std::max(g.GetRowHeight(r), 24));
  g.ResetScrollBars();
  g.SetSelectedRange(2, 1, 3, 2);
  g.SetFocusCell(3, 2);
  g.resize(460, 260);
  QCoreApplication::processEvents();
  const QString folder = QStringLiteral(KOLVAR_TEST_SCREENS);
  QDir().mkpath(folder);
  EXPECT_TRUE(g.grab().save(folder + "/grid.png"));
}

}  // namespace
