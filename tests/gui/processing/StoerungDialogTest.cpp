// The fault repair windows filled as a person fills them: the spike threshold dialog (its
// first and later searches, a refused confidence) and the repair dialog scrolled over more
// channels than it shows, one channel left out, then the run.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/processing/Stoer.h"
#include "gui/processing/StoerungDia.h"
#include "platform/StringTable.h"

using namespace proctest;

namespace {

// Covers the two fault repair windows. The threshold dialog is opened twice on the same object,
// because its members carry the state from one search to the next and decide which buttons are
// offered. The repair dialog shows five rows as a window on seven channels, so a tick belongs to
// the channel scrolled into a row and not to the row itself. After OK the selection sits in the
// command record, and the run shows it by repairing a spike in one channel and leaving it in the
// others.
class StoerungDialogTest : public RunTest {};

}  // namespace

TEST_F(StoerungDialogTest, ThresholdDialogFirstAndLaterSearch) {
  kvgui::CStoer dlg(1.0, 1.0);
  int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.confidenceEdit()->text(), "1.000 %");
    EXPECT_EQ(dlg.differenceEdit()->text(), "1.000");
    // Before the first search no fault has been found, so there is nothing to correct yet.
    EXPECT_FALSE(dlg.correctButton()->isEnabled());
    EXPECT_FALSE(dlg.correctAllButton()->isEnabled());
    EXPECT_EQ(dlg.nextButton()->text().toStdString(), kv::LoadString(35587));
    kvtest::SaveScreen(&dlg, "stoer-first-search");
    // Both ends of the percent range are refused, each with one message, and the dialog stays
    // open; the two requests counted below are these.
    for (const char* bad : {"100", "0"}) {
      dlg.confidenceEdit()->setText(bad);
      dlg.nextButton()->click();
      EXPECT_TRUE(dlg.isVisible()) << bad;
    }
    // The field shows its value with a percent sign, so text typed with the sign must be read as
    // well: "95 %" becomes 95.0.
    dlg.confidenceEdit()->setText("95 %");
    dlg.differenceEdit()->setText("2.5");
    dlg.nextButton()->click();
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(report.requests().size(), 2u);
  EXPECT_EQ(report.texts().front(), kv::LoadString(299));
  EXPECT_EQ(dlg.m_nextFault, 1);
  // The accepted search clears this flag, and the second opening below depends on it for its
  // enabled buttons and changed label.
  EXPECT_EQ(dlg.m_firstSearch, 0);
  EXPECT_DOUBLE_EQ(dlg.m_confidence, 95.0);
  EXPECT_DOUBLE_EQ(dlg.m_allowedDifference, 2.5);

  result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_TRUE(dlg.correctAllButton()->isEnabled());
    EXPECT_EQ(dlg.nextButton()->text().toStdString(), kv::LoadString(35588));
    kvtest::SaveScreen(&dlg, "stoer-next-search");
    dlg.correctAllButton()->click();
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dlg.m_correctAll, 1);
  // The 1 left by the first search must be reset, so the caller sees a single request: correct
  // all, and not search on.
  EXPECT_EQ(dlg.m_nextFault, 0);
}

TEST_F(StoerungDialogTest, RepairDialogScrollsAndTakesTheSelection) {
  SignalSpec spec;
  spec.channels = 7;
  spec.samples = 1000;
  writeSignal(dir.path(), "A.RMS", spec, [](std::uint64_t s, int c) {
    // The sine has a period of about 50 samples and is near 0 at sample 300, so the spike stands
    // at about 80 plus the channel number, while the undisturbed signal stays at or below 10 plus
    // that number.
    return 10.0 * std::sin(0.1256637 * static_cast<double>(s)) + (s == 300 ? 80.0 : 0.0) + c;
  });
  writeSignal(dir.path(), "B.RMS", spec, [](std::uint64_t s, int c) { return static_cast<double>(s % 7) + c; });
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  CStoerung cmd(doc, report);
  kvgui::CProjektStoerung dlg(cmd, "TEST.PRJ");
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_FALSE(dlg.outputEdit()->isEnabled());
    EXPECT_TRUE(dlg.scrollBar()->isVisible());
    EXPECT_EQ(dlg.nameEdit(0)->text(), "Ch1");
    EXPECT_TRUE(dlg.selectBox(4)->isChecked());
    // The scroll value is the channel shown in the first row, so row index r shows channel value +
    // r: at 3, row 4 is channel 7.
    dlg.scrollBar()->setValue(3);  // rows show channels 3..7
    EXPECT_EQ(dlg.numberEdit(0)->text(), "3");
    EXPECT_EQ(dlg.nameEdit(4)->text(), "Ch7");
    // Channel 7 leaves the view with the next scroll; its cleared tick must be kept although the
    // same box then stands for channel 5.
    dlg.selectBox(4)->setChecked(false);
    dlg.scrollBar()->setValue(1);
    // Scrolling stores the row texts and shows them again, so "Ch1" returns with 17 spaces behind
    // its three characters.
    EXPECT_EQ(dlg.nameEdit(0)->text(), "Ch1" + QString(17, ' ')) << "names are kept 20 wide";
    dlg.selectBox(1)->setChecked(false);  // channel 2
    kvtest::SaveScreen(&dlg, "stoerung-dialog");
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_FALSE(cmd.IsSelected(2));
  EXPECT_FALSE(cmd.IsSelected(7));
  EXPECT_TRUE(cmd.IsSelected(1));
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  const auto y1 = channel(dir / "A_CO.RMS", 1), y2 = channel(dir / "A_CO.RMS", 2), y7 = channel(dir / "A_CO.RMS", 7);
  // Sample 300 has index 299. The limit of 20 lies between the undisturbed maximum of 11 in
  // channel 1 and the spike of about 81.
  EXPECT_LT(y1[299], 20.0) << "repaired";
  EXPECT_GT(y2[299], 80.0) << "not selected";
  EXPECT_GT(y7[299], 80.0) << "not selected";
  // Channel 3 is selected too, but B.RMS has no spike: the repair must hand its samples through
  // unchanged.
  EXPECT_EQ(channel(dir / "B_CO.RMS", 3), channel(dir / "B.RMS", 3));
}
