// The channel grid without its window: selection list in both modes, notifications, colours,
// layout per title layout, hit tests, the mouse rules and the earlier form's column names.
#include <gtest/gtest.h>

#include "core/tables/ChannelGrid.h"

namespace {

using Cells = std::vector<std::pair<unsigned, unsigned>>;

Cells listed(const CChannelGrid& g) {
  Cells out;
  for (std::size_t i = 0; i < g.GetSelectedRows().size(); ++i)
    out.emplace_back(g.GetSelectedRows()[i], g.GetSelectedColumns()[i]);
  return out;
}

// Seven pixels per character, text height 14: cells of 19 pixels.
CChannelGrid::Metrics metrics() {
  CChannelGrid::Metrics m;
  m.textHeight = 14;
  m.averageCharWidth = 7;
  m.vScrollWidth = 16;
  m.hScrollHeight = 16;
  m.rowTitleWidth = [](const std::string& t) { return 7 * static_cast<int>(t.size()); };
  m.columnTitleWidth = m.rowTitleWidth;
  return m;
}

// Five channels in two files.
void fill(CChannelGrid& g) {
  for (int k = 1; k <= 5; ++k) g.AddRow("Channel " + std::to_string(k));
  g.AddColumn("a.rsp");
  g.AddColumn("bb.rsp");
}

TEST(ChannelGrid, SortedModeListsByColumnThenRowOrderedModeByChoosing) {
  CChannelGrid sorted;
  fill(sorted);
  for (auto [r, c] : {std::pair{3, 0}, {1, 1}, {0, 1}}) sorted.SelectCell(r, c);
  EXPECT_EQ(listed(sorted), (Cells{{3, 0}, {0, 1}, {1, 1}}));

  CChannelGrid ordered;
  fill(ordered);
  ordered.Ordered = true;
  for (auto [r, c] : {std::pair{3, 0}, {1, 1}, {0, 1}}) ordered.SelectCell(r, c);
  EXPECT_EQ(listed(ordered), (Cells{{3, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(ordered.SelectionPosition(0, 1), 3);
  ordered.SelectCell(3, 0);  // listed once only
  EXPECT_EQ(ordered.CountSelected(), 3);
  ordered.DeselectCell(1, 1);
  EXPECT_EQ(listed(ordered), (Cells{{3, 0}, {0, 1}}));
  EXPECT_EQ(ordered.SelectionPosition(0, 1), 2);

  ordered.DisableCell(3, 0);
  EXPECT_TRUE(ordered.IsUnavailable(3, 0));
  EXPECT_EQ(listed(ordered), (Cells{{0, 1}}));
  EXPECT_EQ(ordered.ToggleCell(0, 1), 0);
  EXPECT_EQ(ordered.ToggleCell(2, 1), 1);
  EXPECT_EQ(ordered.ToggleCell(9, 1), -1);
  ordered.SelectCell(-1, 0);
  EXPECT_FALSE(ordered.IsSelected(-1, 0));
  EXPECT_FALSE(ordered.IsFree(5, 0));
}

TEST(ChannelGrid, NotificationsFollowTheModeAndTheSwitch) {
  struct Case {
    bool ordered, notify, earlier;
    int afterInsert, afterRemove;
  } cases[] = {
      {false, true, false, 1, 2},  // sorted: insertion and removal
      {true, true, false, 0, 1},   // ordered: only the removal
      {false, false, false, 0, 0}, // switched off
      {false, false, true, 1, 2},  // the earlier form has no switch
      {true, false, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ordered << c.notify << c.earlier);
    CChannelGrid g;
    fill(g);
    int sent = 0;
    g.Ordered = c.ordered;
    g.Notify = c.notify;
    g.EarlierForm = c.earlier;
    g.selectionChanged = [&] { ++sent; };
    g.SelectCell(1, 1);
    EXPECT_EQ(sent, c.afterInsert);
    g.DeselectCell(1, 1);
    EXPECT_EQ(sent, c.afterRemove);
    g.DeselectCell(1, 1);  // nothing listed: nothing to tell
    EXPECT_EQ(sent, c.afterRemove);
  }
}

TEST(ChannelGrid, ColoursContinueFromTheOffsetAroundSixteenEntries) {
  CChannelGrid g;
  g.ColourOffset = 5;
  EXPECT_EQ(g.PaletteIndexOf(1), 5);
  EXPECT_EQ(g.PaletteIndexOf(11), 15);
  EXPECT_EQ(g.PaletteIndexOf(12), 0);
  g.EarlierForm = true;  // no offset there
  EXPECT_EQ(g.PaletteIndexOf(1), 0);
  EXPECT_EQ(g.PaletteIndexOf(17), 0);
}

TEST(ChannelGrid, LayoutPerTitleLayout) {
  struct Case {
    int layout;
    int header, totalWidth, totalHeight;
  } cases[] = {
      // L = 9*7 + 2*7 + trunc(19*1.3) = 101; span = 6*7 + 19/2 + 7 = 58
      {CChannelGrid::kStaircase, 38, 16 + 2 * 19 + 101 + 38, 16 + 5 * 19 + 38},
      {CChannelGrid::kVertical, 58, 16 + 2 * 19 + 101, 16 + 5 * 19 + 58},
      {CChannelGrid::kSlanted, 58, 16 + 2 * 19 + 101 + 58, 16 + 5 * 19 + 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    CChannelGrid g;
    fill(g);
    g.TitleLayoutKind = c.layout;
    g.ComputeLayout(metrics(), 1000, 1000);
    const auto& l = g.GetLayout();
    EXPECT_EQ(l.cellSize, 19);
    EXPECT_EQ(l.numberWidth, 24);
    EXPECT_EQ(l.rowTitleWidth, 101);
    EXPECT_EQ(l.titleSpan, 58);
    EXPECT_EQ(l.headerHeight, c.header);
    EXPECT_EQ(l.totalWidth, c.totalWidth);
    EXPECT_EQ(l.totalHeight, c.totalHeight);
    EXPECT_EQ(l.visibleWidth, 1000);  // no scrolling needed: the client
    EXPECT_FALSE(g.HScroll().enabled);
  }
  CChannelGrid g;
  fill(g);
  g.RowNumbers = false;
  g.ComputeLayout(metrics(), 100, 100);
  EXPECT_EQ(g.GetLayout().rowTitleWidth, 77);
  EXPECT_TRUE(g.HScroll().enabled);
  EXPECT_EQ(g.GetLayout().visibleWidth, g.GetLayout().totalWidth);
  g.SetScrollPos(true, 30);
  EXPECT_EQ(g.VScroll().pos, 30);
  g.UpdateScrollBars(100, 100);  // a resize scrolls back to the start
  EXPECT_EQ(g.VScroll().pos, 0);
}

TEST(ChannelGrid, HitTestsFollowTheFormulasOfEachTitleLayout) {
  CChannelGrid g;
  fill(g);
  g.ComputeLayout(metrics(), 1000, 1000);  // staircase: L 101, T 38, s 19
  EXPECT_EQ(g.HitTestCell(101 + 19 + 3, 38 + 2 * 19 + 1), std::make_pair(1, 2));
  EXPECT_EQ(g.HitTestCell(100, 50), std::make_pair(-1, 0));
  EXPECT_EQ(g.HitTestCell(101 + 2 * 19, 38 + 5 * 19), std::make_pair(-1, -1));
  struct Title {
    int layout, a, y, column;
  } titles[] = {
      {CChannelGrid::kStaircase, 30, 5, 0},   // column 0's bar along the top
      {CChannelGrid::kStaircase, 30, 25, 1},  // column 1's bar below it
      {CChannelGrid::kStaircase, 5, 30, 0},   // column 0's stem
      {CChannelGrid::kStaircase, 97, 5, -1},  // beyond the titles
      {CChannelGrid::kVertical, 19 + 2, 5, 1},
      {CChannelGrid::kVertical, 2 * 19, 5, -1},
      {CChannelGrid::kSlanted, 5, 57, 0},     // 5 - 58 + 57 = 4
      {CChannelGrid::kSlanted, 30, 57, 1},    // 29
      {CChannelGrid::kSlanted, 5, 10, -1},    // negative
  };
  for (const Title& t : titles) {
    SCOPED_TRACE(testing::Message() << t.layout << " " << t.a << "," << t.y);
    CChannelGrid h;
    fill(h);
    h.TitleLayoutKind = t.layout;
    h.ComputeLayout(metrics(), 1000, 1000);
    EXPECT_EQ(h.HitTestColumnTitle(101 + t.a, t.y), t.column);
    EXPECT_EQ(h.HitTestColumnTitle(50, t.y), -1);  // over the row titles
  }
  EXPECT_EQ(g.HitTestRowTitle(5, 38 + 19 * 4 + 2), 4);
  EXPECT_EQ(g.HitTestRowTitle(5, 20), -1);
}

TEST(ChannelGrid, ClicksToggleDragsPaintAndTitlesTakeWholeColumnsAndRows) {
  CChannelGrid g;
  fill(g);
  g.ComputeLayout(metrics(), 1000, 1000);
  g.DisableCell(4, 0);
  auto at = [&](int r, int c) {
    const auto [x, y] = g.CellOrigin(r, c);
    return std::make_pair(x + 5, y + 5);
  };
  // A click on a free cell selects it and drags on selecting.
  auto [x0, y0] = at(0, 0);
  g.OnLButtonDown(x0, y0);
  EXPECT_EQ(g.DragState(), CChannelGrid::kSelecting);
  for (int r : {1, 2, 4}) {
    auto [x, y] = at(r, 0);
    g.OnMouseMove(x, y, true);
  }
  g.OnLButtonUp();
  EXPECT_EQ(listed(g), (Cells{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_TRUE(g.IsUnavailable(4, 0));
  // Starting on a selected cell frees along the way.
  auto [x1, y1] = at(1, 0);
  g.OnLButtonDown(x1, y1);
  EXPECT_EQ(g.DragState(), CChannelGrid::kDeselecting);
  auto [x2, y2] = at(2, 0);
  g.OnMouseMove(x2, y2, true);
  g.OnMouseMove(x2, y2, false);  // the button went up elsewhere
  EXPECT_EQ(g.DragState(), CChannelGrid::kNoDrag);
  EXPECT_EQ(listed(g), (Cells{{0, 0}}));
  // A click on an unavailable cell does nothing.
  auto [x4, y4] = at(4, 0);
  g.OnLButtonDown(x4, y4);
  EXPECT_TRUE(g.IsUnavailable(4, 0));

  // Column 0's title: one free cell, so every available cell becomes selected ...
  g.OnLButtonDown(101 + 30, 5);
  EXPECT_EQ(listed(g), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(g.DragState(), CChannelGrid::kNoDrag);
  // ... and a second click frees them all; the unavailable one never changes.
  g.OnLButtonDown(101 + 30, 5);
  EXPECT_EQ(g.CountSelected(), 0);
  EXPECT_TRUE(g.IsUnavailable(4, 0));
  // A row title takes the row across the columns.
  g.OnLButtonDown(10, 38 + 19 * 2 + 3);
  EXPECT_EQ(listed(g), (Cells{{2, 0}, {2, 1}}));
}

TEST(ChannelGrid, TipAndInformationLineShowTheCellText) {
  CChannelGrid g;
  fill(g);
  g.ComputeLayout(metrics(), 1000, 1000);
  g.SetCellText(1, 0, "Kraft\n/data/a.rsp");
  g.SetCellText(2, 0, "Weg");
  auto [x, y] = g.CellOrigin(1, 0);
  EXPECT_EQ(g.GetCellTipText(x + 2, y + 2), "Kraft");
  EXPECT_EQ(g.OnMouseMove(x + 2, y + 2, false), "Kraft   @   /data/a.rsp");
  auto [x2, y2] = g.CellOrigin(2, 0);
  EXPECT_EQ(g.GetCellTipText(x2 + 2, y2 + 2), "");
  EXPECT_EQ(g.InfoTextAt(x2 + 2, y2 + 2), "Weg");
  EXPECT_EQ(g.OnMouseMove(2, 2, false), "");
  EXPECT_EQ(g.InfoText(), "");
  EXPECT_FALSE(g.SetCellText(5, 0, "x"));
  EXPECT_EQ(g.GetCellText(0, 2), "");
}

TEST(ChannelGrid, EarlierFormRightClickRenamesRowsAfterAColumn) {
  CChannelGrid g;
  for (int k = 0; k < 3; ++k) g.AddRow("r");
  for (const char* t : {"A", "B", "C"}) g.AddColumn(t);
  g.SetCellText(0, 2, "Kraft\n/x/c.rsp");
  g.SetCellText(1, 2, "Zeile 2 - Spalte 3");
  g.SetCellText(2, 2, "Moment");
  g.DisableCell(2, 1);
  g.EarlierForm = true;
  g.ComputeLayout(metrics(), 1000, 1000);
  auto [xu, yu] = g.CellOrigin(2, 1);
  EXPECT_FALSE(g.OnRButtonDown(xu + 3, yu + 3));  // unavailable: nothing
  EXPECT_EQ(g.RowTitles()[0], "r");
  auto [x, y] = g.CellOrigin(0, 2);
  EXPECT_TRUE(g.OnRButtonDown(x + 3, y + 3));
  EXPECT_EQ(g.RowTitles(), (std::vector<std::string>{"Kraft", "Zeile 2", "Moment"}));
  EXPECT_EQ(g.ShownColumnTitle(2), "* C *");
  EXPECT_EQ(g.ShownColumnTitle(1), "B");

  CChannelGrid later;  // the current grid ignores right clicks
  later.AddRow("r");
  later.AddColumn("A");
  later.ComputeLayout(metrics(), 1000, 1000);
  auto [lx, ly] = later.CellOrigin(0, 0);
  EXPECT_FALSE(later.OnRButtonDown(lx + 3, ly + 3));
}

// Deleting a row or column takes its states and texts with it, and the selection list keeps
// naming the same cells: its entries of the deleted line go (each told), the rest move up.
TEST(ChannelGrid, DeletingRowsAndColumnsKeepsTheListOnTheSameCells) {
  CChannelGrid g;
  fill(g);
  g.AddColumn("c.rsp");
  int told = 0;
  g.Notify = true;
  g.selectionChanged = [&] { ++told; };
  for (auto [r, c] : {std::pair{0, 0}, {2, 1}, {4, 1}, {3, 2}}) g.SelectCell(r, c);
  g.SetCellText(4, 2, "kept");
  g.DisableCell(1, 2);
  told = 0;
  ASSERT_TRUE(g.DeleteColumn(1));
  EXPECT_EQ(told, 2);
  EXPECT_EQ(g.ColumnTitles(), (std::vector<std::string>{"a.rsp", "c.rsp"}));
  EXPECT_EQ(listed(g), (Cells{{0, 0}, {3, 1}}));
  EXPECT_TRUE(g.IsSelected(3, 1));
  EXPECT_TRUE(g.IsUnavailable(1, 1));
  EXPECT_EQ(g.GetCellText(4, 1), "kept");
  ASSERT_TRUE(g.DeleteRowByTitle("Channel 3"));
  EXPECT_EQ(g.GetRowCount(), 4);
  EXPECT_EQ(listed(g), (Cells{{0, 0}, {2, 1}}));
  EXPECT_TRUE(g.IsSelected(2, 1));
  EXPECT_EQ(g.GetCellText(3, 1), "kept");
  ASSERT_TRUE(g.DeleteRow(0));
  EXPECT_EQ(listed(g), (Cells{{1, 1}}));
  EXPECT_TRUE(g.DeleteColumnByTitle("a.rsp"));
  EXPECT_EQ(listed(g), (Cells{{1, 0}}));
  EXPECT_EQ(g.CountSelected(), 1);
  for (bool gone : {g.DeleteRow(9), g.DeleteColumn(-1), g.DeleteRowByTitle("none"), g.DeleteColumnByTitle("a.rsp"),
                    g.RenameRow("none", "x")})
    EXPECT_FALSE(gone);
  EXPECT_TRUE(g.RenameColumn("c.rsp", "d.rsp"));
  EXPECT_TRUE(g.RenameRow("Channel 5", "Kraft"));
  EXPECT_EQ(g.ColumnTitles().front(), "d.rsp");
  EXPECT_EQ(g.RowTitles().back(), "Kraft");
}

TEST(ChannelGrid, SampleData) {
  CChannelGrid numbered, teams;
  numbered.FillSampleData(false, 3);
  EXPECT_EQ(numbered.RowTitles(), (std::vector<std::string>{"Channel_1", "Channel_2", "Channel_3"}));
  EXPECT_EQ(numbered.ColumnTitles(), (std::vector<std::string>{"File#1 ", "File#2"}));
  teams.FillSampleData(true, 3);
  EXPECT_EQ(teams.GetRowCount(), 11);
  EXPECT_EQ(teams.RowTitles().front(), "");
}

// The stored form byte by byte: archive texts with their length prefixes, little-endian counts,
// one state byte per cell; loading gives titles, states and a sorted list back, no texts.
TEST(ChannelGrid, StoredFormRoundTripsAndIsLaidOutAsTheArchive) {
  CChannelGrid g;
  g.AddRow("A");
  g.AddRow(std::string(300, 'x'));
  g.AddColumn("f");
  g.Ordered = true;
  g.SelectCell(1, 0);
  g.DisableCell(0, 0);
  g.SetCellText(1, 0, "text");
  const std::string bytes = g.Serialize("Arial", 14);
  const std::string expected = std::string("\x05" "Arial") + std::string("\x0e\0\0\0", 4) +
                               std::string("\x02\0\0\0", 4) + "\x01" "A" + "\xff" + std::string("\x2c\x01", 2) +
                               std::string(300, 'x') + std::string("\x01\0\0\0", 4) + "\x01" "f" +
                               std::string("\x02\0\0\0", 4) + std::string("\x01\0\0\0\x03", 5) +
                               std::string("\x01\0\0\0\x01", 5);
  EXPECT_EQ(bytes, expected);
  CChannelGrid loaded;
  std::string font;
  int height = 0;
  ASSERT_TRUE(loaded.Load(bytes, font, height));
  EXPECT_EQ(font, "Arial");
  EXPECT_EQ(height, 14);
  EXPECT_EQ(loaded.RowTitles(), g.RowTitles());
  EXPECT_TRUE(loaded.IsUnavailable(0, 0));
  EXPECT_EQ(listed(loaded), (Cells{{1, 0}}));
  EXPECT_EQ(loaded.GetCellText(1, 0), "");
  EXPECT_EQ(loaded.Serialize(font, height), bytes);
}

// A form that is cut short, has a state other than 0, 1, 3, rows of the wrong length or counts
// beyond its bytes is refused and leaves the grid as it was.
TEST(ChannelGrid, MalformedStoredFormsAreRefusedAndChangeNothing) {
  CChannelGrid source;
  source.AddRow("A");
  source.AddColumn("f");
  const std::string good = source.Serialize("Arial", 14);
  std::string badState = good, badLength = good, hugeCount = good;
  badState.back() = '\x02';
  badLength[badLength.size() - 5] = '\x02';
  hugeCount.replace(10, 4, std::string("\xff\xff\xff\x7f", 4));
  const std::string cases[] = {good.substr(0, good.size() - 1), badState, badLength, hugeCount, "", std::string("\xff\xff\xff", 3)};
  for (const std::string& bytes : cases) {
    CChannelGrid g;
    fill(g);
    g.SelectCell(2, 1);
    std::string font = "Mine";
    int height = 9;
    const std::string before = g.Serialize(font, height);
    EXPECT_FALSE(g.Load(bytes, font, height));
    EXPECT_EQ(g.Serialize(font, height), before);
    EXPECT_EQ(listed(g), (Cells{{2, 1}}));
  }
}

}  // namespace
