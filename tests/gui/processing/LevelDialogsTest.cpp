// The reduction dialog and the mean-removal dialog filled as a person fills them: OK takes the
// factor, rule, operation and ticks into their records, refuses what cannot be run, and the runs
// write what was chosen.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/processing/ReduktionDialog.h"
#include "gui/processing/RemoveMeanDialog.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

using namespace proctest;

namespace {

// Runs the reduction and mean-removal dialogs from proposal to written file. A test writes small
// signals, builds the command record on a document of them and opens the dialog on that record,
// and a callback fills the fields while the modal loop runs. OK moves the entries into the record,
// so ProcessFiles is called only after the dialog was accepted, and the output is then read back
// and compared. OK is clicked through the button box instead of calling accept(), so the dialog's
// own checks take part. Profile entries and queued answers must be in place before the dialog
// opens.
class LevelDialogTest : public RunTest {
 protected:
  static void pressOk(QDialog& dlg) {
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }
};

}  // namespace

TEST_F(LevelDialogTest, ReductionFactorAndRuleReachTheRun) {
  SignalSpec spec;
  spec.channels = 2;
  spec.samples = 10;
  spec.rate = 200.0;
  const double values[] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
  // Sample numbers start at 1, hence the s - 1. Channel 2 is twice channel 1, so a mix-up of
  // channels would show in the results.
  writeSignal(dir.path(), "A.RMS", spec, [&](std::uint64_t s, int c) { return c * values[s - 1]; });
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  CReduktion cmd(doc, report);
  ASSERT_TRUE(cmd.IsReady());
  kvgui::CReduktionDialog dlg(cmd, "A.RMS", true);
  // Counted in the callback and compared after the dialog has closed: both bad factors must end
  // with the refusal text as the latest report.
  int refusals = 0;
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    // The proposal: the rate as the factor, rule "Maxima", the "R" name.
    EXPECT_EQ(dlg.factorEdit()->text(), "200");
    EXPECT_EQ(dlg.frequencyLabel()->text(), "Frequenz: \n200.00Hz");
    EXPECT_TRUE(dlg.ruleButton(CReduktion::Maxima)->isChecked());
    EXPECT_EQ(dlg.outputEdit()->text(), "AR.RMS");
    // Factors 0 and -1 are refused with the message and the dialog stays open.
    for (const char* bad : {"0", "-1"}) {
      dlg.factorEdit()->setText(bad);
      pressOk(dlg);
      EXPECT_TRUE(dlg.isVisible()) << bad;
      refusals += report.texts().size() > 0 && report.texts().back() == kv::LoadString(35457);
    }
    dlg.ruleButton(CReduktion::Minima)->click();
    dlg.factorEdit()->setText("3");
    dlg.outputEdit()->setText("MIN.RMS");
    kvtest::SaveScreen(&dlg, "reduktion-dialog");
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ(cmd.m_factor, 3);
  EXPECT_EQ(cmd.m_rule, CReduktion::Minima);
  cmd.ProcessFiles(progress);
  // Factor 3 cuts the ten samples into 3 1 4, 1 5 9 and 2 6 5, with minima 1, 1 and 2. The tenth
  // sample fills no block and gives no output value.
  EXPECT_EQ(channel(dir / "MIN.RMS", 1), (std::vector<double>{1, 1, 2}));
  EXPECT_EQ(channel(dir / "MIN.RMS", 2), (std::vector<double>{2, 2, 4}));
}

TEST_F(LevelDialogTest, ReductionOfAProjectKeepsItsDerivedNames) {
  SignalSpec spec;
  spec.samples = 8;
  writeSignal(dir.path(), "P1.RMS", spec, [](std::uint64_t s, int) { return double(s); });
  writeSignal(dir.path(), "P2.RMS", spec, [](std::uint64_t s, int) { return 2.0 * s; });
  // Two records and the false passed to the dialog below make this the project case: one typed
  // output name could not serve both files, so the name field is locked and each file gets its own
  // "R" name.
  CKolvarDoc doc = document(dir.path(), {record("P1.RMS", FT_LURAN), record("P2.RMS", FT_LURAN)});
  CReduktion cmd(doc, report);
  kvgui::CReduktionDialog dlg(cmd, "TEST.PRJ", false);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_FALSE(dlg.outputEdit()->isEnabled());
    dlg.ruleButton(CReduktion::Sample)->click();
    dlg.factorEdit()->setText("4");
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  cmd.ProcessFiles(progress);
  // The sample rule keeps the first value of each block of four: samples 1 and 5 of the eight,
  // which are 1 and 5 here and 2 and 10 in the second file.
  EXPECT_EQ(channel(dir / "P1R.RMS", 1), (std::vector<double>{1, 5}));
  EXPECT_EQ(channel(dir / "P2R.RMS", 1), (std::vector<double>{2, 10}));
}

TEST_F(LevelDialogTest, MeanRemovalOperationPointsAndTicks) {
  SignalSpec spec;
  spec.channels = 3;
  spec.samples = 10;
  spec.rate = 200.0;
  // Channel 1 a ramp 0..9, channel 2 between 2 and 6, channel 3 a constant.
  writeSignal(dir.path(), "M.RMS", spec, [](std::uint64_t s, int c) {
    // The ramp starts at 0 because sample numbers start at 1; the expected drift result depends on
    // that start.
    const double k = static_cast<double>(s - 1);
    return c == 1 ? k : c == 2 ? (s % 2 ? 2.0 : 6.0) : 7.0;
  });
  // The remembered selection is a list of channel numbers, each followed by a space. It has to be
  // stored before the dialog opens, as the ticks checked below come from it.
  kv::Profile::user().writeString("Last_used", "Select_RM", "1 ");
  CKolvarDoc doc = document(dir.path(), {record("M.RMS", FT_LURAN)});
  CRemove_Mean cmd(doc, report);
  kvgui::CRemove_MeanDialog dlg(cmd, "M.RMS", true);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.outputEdit()->text(), "M_RM.RMS");
    EXPECT_EQ(dlg.pointsEdit()->text(), "100");
    EXPECT_FALSE(dlg.pointsEdit()->isEnabled());
    kvgui::CGridDlg& t = dlg.table();
    // Row 0 holds the titles, so three channels make four rows and the row index equals the
    // channel number. Column 4 carries the tick.
    EXPECT_EQ(t.GetRowCount(), 4);
    EXPECT_TRUE(t.GetItemCheck(1, 4));
    EXPECT_FALSE(t.GetItemCheck(2, 4));
    // Each operation proposes its suffix; the drift alone takes the points.
    struct Step {
      CRemove_Mean::Operation op;
      const char* name;
    };
    // The order matters: the loop ends on the drift operation, which leaves the points field
    // enabled for the next entry and the name M_RD.RMS for the run.
    for (const Step& s : {Step{CRemove_Mean::Centre, "M_CE.RMS"}, Step{CRemove_Mean::RemoveOffset, "M_RO.RMS"},
                          Step{CRemove_Mean::RemoveDrift, "M_RD.RMS"}}) {
      dlg.operationButton(s.op)->click();
      EXPECT_EQ(dlg.outputEdit()->text(), s.name);
      EXPECT_EQ(dlg.pointsEdit()->isEnabled(), s.op == CRemove_Mean::RemoveDrift);
    }
    // With one point, the means at the two ends are the first and the last sample themselves, 0
    // and 9 for the ramp, which keeps the expected drift easy to work out.
    dlg.pointsEdit()->setText("1");
    t.SetItemCheck(2, 4, true);
    kvtest::SaveScreen(&dlg, "remove-mean-dialog");
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  // OK writes the ticks back in the same form as they were read, now with channel 2 added.
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Select_RM", ""), "1 2 ");
  EXPECT_EQ(cmd.m_points, 1u);
  cmd.ProcessFiles(progress);
  // The ramp runs from 0 to 9 over ten samples, so 9 / 10 = 0.9 is taken off per step. The last
  // sample lies nine steps in: 9 - 9 * 0.9 = 0.9. Dividing by nine steps would have given 0
  // instead.
  const auto y1 = channel(dir / "M_RD.RMS", 1), y3 = channel(dir / "M_RD.RMS", 3);
  ASSERT_EQ(y1.size(), 10u);
  // Drift 0.9 per step from first mean 0: the ramp's last sample becomes 0.9.
  EXPECT_NEAR(y1.back(), 0.9, 1e-4);
  EXPECT_EQ(y3.front(), 7.0);  // not ticked: copied
}

TEST_F(LevelDialogTest, MeanRemovalAsksBeforeItOverwrites) {
  SignalSpec spec;
  writeSignal(dir.path(), "M.RMS", spec, [](std::uint64_t, int) { return 1.0; });
  // This file already bears the name the dialog proposes, which is what brings up the question.
  writeSignal(dir.path(), "M_RM.RMS", spec, [](std::uint64_t, int) { return 5.0; });
  CKolvarDoc doc = document(dir.path(), {record("M.RMS", FT_LURAN)});
  CRemove_Mean cmd(doc, report);
  kvgui::CRemove_MeanDialog dlg(cmd, "M.RMS", true);
  // The answers are used in order, one per press of OK: No keeps the dialog open with its entries,
  // Yes lets the second press close it. Both must be queued before the modal loop starts.
  report.queueAnswer(kv::MsgAnswer::No);
  report.queueAnswer(kv::MsgAnswer::Yes);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    pressOk(dlg);
    EXPECT_TRUE(dlg.isVisible());
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  ASSERT_GE(report.texts().size(), 2u);
  // The question starts with the full path of the file that would be replaced, followed by the
  // fixed text.
  EXPECT_EQ(report.texts()[0], dir.path().string() + "/M_RM.RMS" + kv::LoadString(35412));
}

TEST_F(LevelDialogTest, NoDialogsForAnUnreadableInput) {
  CKolvarDoc doc = document(dir.path(), {record("NONE.RMS", FT_LURAN)});
  CReduktion reduction(doc, report);
  EXPECT_FALSE(reduction.IsReady());
  CRemove_Mean mean(doc, report);
  kvgui::CRemove_MeanDialog dlg(mean, "NONE.RMS", true);
  // No callback drives this dialog: doModal must return by itself when the input cannot be read,
  // before a window waits for a person.
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
}
