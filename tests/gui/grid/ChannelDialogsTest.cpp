// The request-file channel choice and the digital channel marks, used as a person does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "../shell/TestScreens.h"
#include "DialogTestSupport.h"
#include "gui/grid/ChanSelReq.h"
#include "gui/grid/DigitChanSelDlg.h"

namespace {

using namespace kvgui;

// Runs CChanSelReq and CDigitChanSelDlg modally and checks what they write back into the caller's
// own variables on OK, and that Cancel leaves those alone. The helper passes the dialogs'
// DoModal() to kvtest::runModal(), which performs the given actions once the window is up. The
// vectors handed to a dialog belong to the test and must live as long as the dialog does.
template <class Dialog>
int runModal(Dialog& dlg, const std::function<void()>& act) {
  return kvtest::runModal(dlg, [&] { return dlg.DoModal(); }, act);
}

using kvtest::clickCell;

// Integer division puts six names in a row under one number: i = 0 to 5 gives "Request 101/1", i =
// 6 to 11 gives "Request 102/1". With Columns = 6 each number fills one grid row.
std::vector<std::string> requestNames(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("Request " + std::to_string(i / 6 + 101) + "/1");
  return out;
}

TEST(ChanSelReq, ClicksGiveTheOrderAndTheFormatComesBack) {
  const std::vector<std::string> names = requestNames(12);
  std::vector<unsigned> order;
  CChanSelReq dlg;
  dlg.Title = "run7.req";
  dlg.Records = &names;
  dlg.Columns = 6;
  dlg.SelectionOrder = &order;
  dlg.OutputFormat = 0;
  const int result = runModal(dlg, [&] {
    EXPECT_EQ(dlg.windowTitle(), "run7.req");
    EXPECT_TRUE(dlg.rpcButton()->isChecked());
    // The 0 set above is no known format, so the dialog falls back to 300, the RPC button.
    EXPECT_EQ(dlg.OutputFormat, 300);
    clickCell(dlg.Grid(), 1, 3);
    clickCell(dlg.Grid(), 0, 0);
    dlg.luranButton()->click();
    kvtest::SaveScreen(&dlg, "chanselreq");
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
      if (b->text() == "OK") b->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  // A cell stands for record row * 6 + column: (1, 3) is 9 and (0, 0) is 0, listed in click order.
  EXPECT_EQ(dlg.Chosen(), (std::vector<int>{9, 0}));
  // The empty vector has grown to one entry per record, holding the 1-based place of each chosen
  // one.
  ASSERT_EQ(order.size(), 12u);
  EXPECT_EQ(order[9], 1u);
  EXPECT_EQ(order[0], 2u);
  EXPECT_EQ(dlg.OutputFormat, 100);
  EXPECT_EQ(dlg.Grid().RowTitles(), (std::vector<std::string>{"Request 101/1", "Request 102/1"}));
}

TEST(ChanSelReq, CancelTouchesNothingAndNoRecordsGiveAnEmptyTable) {
  const std::vector<std::string> names = requestNames(6);
  std::vector<unsigned> order{0, 0, 1, 0, 0, 2};
  CChanSelReq dlg;
  dlg.Records = &names;
  dlg.Columns = 6;
  dlg.SelectionOrder = &order;
  dlg.OutputFormat = 100;
  runModal(dlg, [&] {
    EXPECT_EQ(dlg.Grid().SelectionPosition(0, 2), 1);  // the stored order preselects
    EXPECT_EQ(dlg.Grid().SelectionPosition(0, 5), 2);
    EXPECT_TRUE(dlg.luranButton()->isChecked());
    dlg.selectAllButton()->click();
    dlg.rpcButton()->click();
    dlg.reject();
  });
  // Select-all and the other format were clicked before the reject, so both values had something
  // to lose.
  EXPECT_EQ(order, (std::vector<unsigned>{0, 0, 1, 0, 0, 2}));
  EXPECT_EQ(dlg.OutputFormat, 100);

  // Records stays unset here; even OK must then leave the caller's order as it was.
  CChanSelReq empty;
  std::vector<unsigned> untouched{4, 4};
  empty.SelectionOrder = &untouched;
  EXPECT_EQ(runModal(empty, [&] { empty.accept(); }), QDialog::Accepted);
  EXPECT_EQ(empty.Grid().GetRowCount(), 0);
  EXPECT_EQ(untouched, (std::vector<unsigned>{4, 4}));
}

TEST(DigitChanSelDlg, TicksBecomeSignsAndSuggestionsCanBeHidden) {
  std::vector<std::string> names;
  for (int k = 1; k <= 120; ++k) names.push_back("Kanal " + std::to_string(k));
  // Indexed by channel number, hence 121 entries for 120 channels, with entry 0 belonging to none.
  // The sign says digital or analogue and the size is kept: 3 becomes -3 when unticked, -1 becomes
  // 1 when ticked.
  std::vector<int> marks(121, -1);
  marks[1] = 5;
  marks[2] = 0;
  marks[7] = 3;
  CDigitChanSelDlg dlg(marks, names);
  const int result = runModal(dlg, [&] {
    CGridDlg& t = dlg.table();
    EXPECT_EQ(t.GetItemText(7, 0), "007");
    EXPECT_EQ(t.GetItemText(120, 0), "120");
    // Row 0 is the heading, so row k is channel k; column 2 holds the ticks.
    EXPECT_EQ(t.GetItemText(0, 2), "Auswahl");
    EXPECT_TRUE(t.Grid->GetCheck(1, 2));
    EXPECT_FALSE(t.Grid->GetCheck(3, 2));
    EXPECT_TRUE(dlg.suggestionsBox()->isChecked());
    kvtest::SaveScreen(&dlg, "digitchanseldlg");
    t.Grid->SetCheck(3, 2, true);   // channel 3 becomes digital
    t.Grid->SetCheck(2, 2, true);   // 0 stays 0
    t.Grid->SetCheck(7, 2, false);  // channel 7 becomes analogue
    dlg.accept();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(marks[1], 5);
  EXPECT_EQ(marks[2], 0);
  EXPECT_EQ(marks[3], 1);
  EXPECT_EQ(marks[7], -3);
  EXPECT_EQ(marks[4], -1);
}

TEST(DigitChanSelDlg, WithoutSuggestionsEveryChannelIsAnalogueAndCancelKeepsTheMarks) {
  std::vector<int> marks{0, 2, -4, 6};
  CDigitChanSelDlg dlg(marks, {"a", "b", "c"});
  runModal(dlg, [&] {
    // Hiding the suggestions unticks the channels, and OK then makes the marks negative: 2 becomes
    // -2, 6 becomes -6, while -4 and 0 stay.
    dlg.suggestionsBox()->click();
    EXPECT_FALSE(dlg.table().Grid->GetCheck(1, 2));
    dlg.accept();
  });
  EXPECT_EQ(marks, (std::vector<int>{0, -2, -4, -6}));

  std::vector<int> kept{0, 2, -4};
  CDigitChanSelDlg cancelled(kept, {"a", "b"});
  runModal(cancelled, [&] {
    // This tick would turn -4 into 4 on OK.
    cancelled.table().Grid->SetCheck(2, 2, true);
    cancelled.reject();
  });
  EXPECT_EQ(kept, (std::vector<int>{0, 2, -4}));
}

}  // namespace
