// The check-box matrix selectors as a person uses them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "gui/dialogs/CheckMatrixDlg.h"
#include "platform/UserReport.h"

namespace {

using namespace kvgui;

// Runs the dialog's own modal loop and performs the given actions while it is open; the result is
// that of DoModal.
int runModal(CCheckMatrixDlg& dlg, const std::function<void()>& act) {
  return kvtest::runModal(dlg, [&] { return dlg.DoModal(); }, act);
}

TEST(Chan_sel, TickingNumbersTheOrderAndUntickingClosesTheGap) {
  TickMatrix ticks;
  std::vector<std::uint32_t> order;
  CChan_sel dlg({"/m/a.rsp", "/m/b.rsp"}, ticks, {3, 2}, &order, true);
  const int result = runModal(dlg, [&] {
    // A box id is file * 1000 + channel + 1001, both counted from 0. Channel 3 of the first file
    // is therefore 1003, and channel 1 of the second is 2001.
    QCheckBox* a3 = dlg.box(0 * 1000 + 2 + 1001);
    QCheckBox* b1 = dlg.box(1 * 1000 + 0 + 1001);
    QCheckBox* a1 = dlg.box(1001);
    ASSERT_TRUE(a3 && b1 && a1);
    a3->click();
    b1->click();
    a1->click();
    EXPECT_EQ(a1->text(), "3");
    // b1 held number 2. Removing it leaves a3 at 1 and moves a1 from 3 down to 2.
    b1->click();  // unticked: the others close up
    EXPECT_EQ(a3->text(), "1");
    EXPECT_EQ(a1->text(), "2");
    EXPECT_EQ(b1->text().trimmed(), "");
    kvtest::SaveScreen(&dlg, "chan-sel");
    dlg.accept();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  // An entry packs the channel into the high 16 bits and the file into the low ones, both counted
  // from 1, in the order of ticking.
  EXPECT_EQ(order, (std::vector<std::uint32_t>{3u << 16 | 1u, 1u << 16 | 1u}));
  EXPECT_EQ(ticks, (TickMatrix{{1, 0, 1}, {0, 0}}));
}

TEST(Chan_sel, SelectAllFillsTheOrderFileByFile) {
  TickMatrix ticks;
  std::vector<std::uint32_t> order;
  CChan_sel dlg({"a", "b"}, ticks, {2, 1}, &order, true);
  runModal(dlg, [&] {
    dlg.selectAllButton()->click();
    // The first file's two channels take numbers 1 and 2, so the second file's channel gets 3.
    EXPECT_EQ(dlg.box(1001 + 1000)->text(), "3");
    dlg.accept();
  });
  EXPECT_EQ(order, (std::vector<std::uint32_t>{1u << 16 | 1u, 2u << 16 | 1u, 1u << 16 | 2u}));
}

TEST(Mat_Scan, NothingTickedWarnsAndStaysAWideMatrixScrolls) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  TickMatrix ticks;
  CMat_Scan dlg(ticks, 12, 120);
  const int result = runModal(dlg, [&] {
    // A separator follows each group of five except at the very end: 119 / 5 = 23 for the columns
    // and 11 / 5 = 2 for the rows, 25 in all.
    EXPECT_EQ(dlg.Separators(), 119 / 5 + 11 / 5);
    EXPECT_TRUE(dlg.scrollBar()->isVisible());
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(report.requests().size(), 1u);
    EXPECT_EQ(report.requests()[0].text, "Es muß mindestens EIN Kanal gewählt werden!");
    EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
    // Ids start at 11001 in this dialog; this one is row 2, column 7, both from 0, matching
    // ticks[2][7] below.
    dlg.box(11001 + 1000 * 2 + 7)->click();
    dlg.scrollBar()->setValue(20);
    kvtest::SaveScreen(&dlg, "mat-scan");
    dlg.accept();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(ticks[2][7], 1);
  EXPECT_EQ(CTickOrder::CountTicked(ticks), 1);
}

}  // namespace
