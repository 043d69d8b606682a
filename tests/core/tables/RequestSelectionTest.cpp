// The request-file channel choice and the digital marks, without windows.
#include <gtest/gtest.h>

#include "core/tables/DigitalMarks.h"
#include "core/tables/RequestSelection.h"

namespace {

// Six records in a row share a name: records 0 to 5 are "Request 1/1", and record 6 starts
// "Request 2/1".
std::vector<std::string> names(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("Request " + std::to_string(i / 6 + 1) + "/1");
  return out;
}

// A record with more than the fields a partial copy would take over.
struct Record {
  std::string number, name, description;
  double scale = 1.0, first = 0, second = 0, third = 0, fourth = 0;
  int counter = 0;
};

TEST(RequestSelection, RowsPerSixComponentsAndTheLastRowsMissingCells) {
  // The rows are the record count divided by six, rounded up: 13 records need 3 rows, and the last
  // one has 13 - 12 = 1 usable cell.
  for (auto [n, rows, lastAvailable] : {std::tuple{12, 2, 6}, {13, 3, 1}, {0, 0, 0}}) {
    SCOPED_TRACE(n);
    CRequestSelection model(names(n), 6);
    CChannelGrid grid;
    model.BuildGrid(grid);
    EXPECT_EQ(grid.GetRowCount(), rows);
    // An empty grid has no second row title and no last row, so the checks below would index
    // outside it.
    if (n == 0) continue;
    EXPECT_EQ(grid.ColumnTitles().front(), ". /1");
    EXPECT_EQ(grid.ColumnTitles().back(), ". /6");
    EXPECT_EQ(grid.RowTitles()[1], "Request 2/1");  // the name of record 6
    int available = 0;
    for (int c = 0; c < 6; ++c) available += grid.IsUnavailable(rows - 1, c) ? 0 : 1;
    EXPECT_EQ(available, lastAvailable);
    EXPECT_TRUE(grid.Ordered);
    EXPECT_EQ(grid.TitleLayoutKind, CChannelGrid::kSlanted);
  }
}

TEST(RequestSelection, ChoosingOrderGivesCopiesAndTheStoredOrderPreselectsTheNextFile) {
  CRequestSelection model(names(12), 6);
  CChannelGrid grid;
  model.BuildGrid(grid);
  // A cell stands for record row * 6 + column, so (1, 3) is record 9 and (0, 0) is record 0.
  // Chosen returns them in the order of selection, not of position.
  grid.SelectCell(1, 3);
  grid.SelectCell(0, 0);
  const std::vector<int> chosen = model.Chosen(grid);
  EXPECT_EQ(chosen, (std::vector<int>{9, 0}));
  // One entry per record: 0 for not chosen, otherwise the place in the choice counted from 1. Two
  // of twelve are chosen, so ten zeros remain.
  const std::vector<unsigned> order = model.SelectionOrder(chosen);
  EXPECT_EQ(order[9], 1u);
  EXPECT_EQ(order[0], 2u);
  EXPECT_EQ(std::count(order.begin(), order.end(), 0u), 10);

  std::vector<std::unique_ptr<Record>> records;
  for (int i = 0; i < 12; ++i) {
    auto r = std::make_unique<Record>();
    r->number = std::to_string(i + 1);
    r->name = "Kanal " + std::to_string(i);
    r->description = "Beschreibung";
    r->first = i + 0.5;
    r->third = -i;
    records.push_back(std::move(r));
  }
  // The list is cut down to the chosen records in the order of choice, so record 9, with number
  // "10" and first value 9 + 0.5, comes to the front.
  ASSERT_TRUE(KeepChosenRecords(records, chosen));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->name, "Kanal 9");
  // The whole record is copied: the description texts and every value.
  EXPECT_EQ(records[0]->number, "10");
  EXPECT_EQ(records[0]->description, "Beschreibung");
  EXPECT_DOUBLE_EQ(records[0]->first, 9.5);
  EXPECT_DOUBLE_EQ(records[0]->third, -9);
  EXPECT_EQ(records[1]->name, "Kanal 0");
  // Only two records are left by now, so index 5 no longer exists.
  EXPECT_FALSE(KeepChosenRecords(records, {5}));  // outside: refused, nothing lost
  EXPECT_EQ(records.size(), 2u);

  CChannelGrid next;
  model.BuildGrid(next);
  model.Preselect(next, &order);
  EXPECT_EQ(model.Chosen(next), chosen);
  CChannelGrid other;
  model.BuildGrid(other);
  // Eleven entries cannot belong to twelve records, so the stored order is ignored as a whole and
  // nothing is selected.
  const std::vector<unsigned> shorter(11, 1);
  model.Preselect(other, &shorter);
  EXPECT_EQ(other.CountSelected(), 0);
}

TEST(RequestSelection, SelectAllJoinsBehindTheChosenAndFormatsNormalise) {
  CRequestSelection model(names(13), 6);
  CChannelGrid grid;
  model.BuildGrid(grid);
  // Row 2, column 0 is record 12, the last one. It keeps its first place when the others join from
  // record 0 on, and the five unavailable cells of its row are not selected, which gives 13 and
  // not 18.
  grid.SelectCell(2, 0);
  model.SelectAll(grid);
  const std::vector<int> chosen = model.Chosen(grid);
  ASSERT_EQ(chosen.size(), 13u);
  EXPECT_EQ(chosen[0], 12);
  EXPECT_EQ(chosen[1], 0);
  model.ClearAll(grid);
  EXPECT_TRUE(model.Chosen(grid).empty());
  EXPECT_EQ(CRequestSelection::NormalizeFormat(0), 300);
  EXPECT_EQ(CRequestSelection::NormalizeFormat(100), 100);
  EXPECT_EQ(CRequestSelection::NormalizeFormat(300), 300);
  EXPECT_EQ(CRequestSelection::NormalizeFormat(7), 300);
}

TEST(DigitalMarks, TicksTurnTheSignsZerosStay) {
  // Entry 0 belongs to no channel: it stays 99 although its tick is false. From entry 1 on the
  // tick sets the sign, so 3 unticked becomes -3 and -2 ticked becomes 2.
  std::vector<int> marks{99, 3, -2, 0, 5, -7};
  ApplyDigitalChoice(marks, {false, false, true, true, true, false});
  EXPECT_EQ(marks, (std::vector<int>{99, -3, 2, 0, 5, -7}));
  // Without the suggestions nothing is ticked: every digital channel becomes analogue.
  std::vector<int> all{0, 1, 2, -3};
  std::vector<bool> ticked;
  for (int m : all) ticked.push_back(DigitalBoxTicked(m, false));
  ApplyDigitalChoice(all, ticked);
  EXPECT_EQ(all, (std::vector<int>{0, -1, -2, -3}));
  // With the suggestions on, the sign of the mark decides: positive is ticked, negative is not.
  EXPECT_TRUE(DigitalBoxTicked(4, true));
  EXPECT_FALSE(DigitalBoxTicked(-4, true));
}

}  // namespace
