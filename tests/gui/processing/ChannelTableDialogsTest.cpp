// The dialogs whose tables carry a value per channel, filled as a person fills them: the shifts
// of the time shift, the five scrolled rows of the increment dialog, the slope limits of the
// spline resampling and the ramp; OK takes them into the records and the runs write them.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/processing/InkrementDialog.h"
#include "gui/processing/PointsDialog.h"
#include "gui/processing/ShiftSignalDialog.h"
#include "platform/StringTable.h"

using namespace proctest;

namespace {

// The tests here share one pattern: write a signal whose values give away channel and sample, wrap
// its record in a command, and edit the dialog from the second lambda of runModal while the modal
// loop runs. The command's fields are read after doModal has returned.
class ChannelTableDialogTest : public RunTest {
 protected:
  // Clicks the real OK button instead of calling accept(), so the dialog's own checks run and a
  // refusal can be seen as a dialog that is still visible. The dialog must own a button box with
  // an OK button, because neither lookup is tested for null.
  static void pressOk(QDialog& dlg) {
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }
};

}  // namespace

// Sample s of channel c holds c * 1000 + s, so an output value names its source: 2011 is channel
// 2, sample 11.
TEST_F(ChannelTableDialogTest, ShiftsTypedIntoTheTableMoveTheChannels) {
  SignalSpec spec;
  spec.channels = 2;
  spec.samples = 100;
  writeSignal(dir.path(), "S.RMS", spec, [](std::uint64_t s, int c) { return c * 1000.0 + s; });
  CKolvarDoc doc = document(dir.path(), {record("S.RMS", FT_LURAN, 1, 100)});
  CShiftSignal cmd(doc, report);
  kvgui::CShiftSignalDialog dlg(cmd);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    kvgui::CGridDlg& t = dlg.table();
    // One heading row and one row per channel, which makes the row number equal to the channel
    // number.
    ASSERT_EQ(t.GetRowCount(), 3);
    EXPECT_EQ(t.GetItemText(0, 2), kv::LoadString(4108));
    EXPECT_EQ(t.GetItemText(2, 1), "Ch2");
    EXPECT_EQ(t.GetItemText(2, 2), "0");
    // A shift as long as the range leaves nothing to write: refused, the dialog stays.
    t.SetItemText(2, 2, "100");
    // The record covers samples 1 to 100, so a shift of 100 would leave 100 - 100 = 0 common
    // samples.
    pressOk(dlg);
    EXPECT_TRUE(dlg.isVisible());
    t.SetItemText(2, 2, "10");
    kvtest::SaveScreen(&dlg, "shift-signal-dialog");
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  // Entry 0 belongs to no channel row; channel n is found at index n, which is why two channels
  // give three entries.
  EXPECT_EQ(cmd.m_shifts, (std::vector<int>{0, 0, 10}));
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  const auto y1 = channel(dir / "S_SH.RMS", 1), y2 = channel(dir / "S_SH.RMS", 2);
  // A shift of 10 leaves 100 - 10 = 90 samples in both channels. Channel 1 starts at its sample 1
  // (1001), while channel 2 runs from sample 11 (2011) to sample 100 (2100).
  ASSERT_EQ(y2.size(), 90u);
  EXPECT_EQ(y1.front(), 1001.0);
  EXPECT_EQ(y2.front(), 2011.0);
  EXPECT_EQ(y2.back(), 2100.0);
}

// Seven channels share five rows of edit fields, so an edit has to be stored for its channel
// before scrolling fills the same fields with another one.
TEST_F(ChannelTableDialogTest, IncrementRowsScrollAndKeepTheirEdits) {
  SignalSpec spec;
  spec.channels = 7;
  spec.samples = 20;
  // Every channel a ramp of slope c: its last increment is c.
  writeSignal(dir.path(), "K.RMS", spec, [](std::uint64_t s, int c) { return double(c) * s; });
  CKolvarDoc doc = document(dir.path(), {record("K.RMS", FT_LURAN)});
  CInkrement cmd(doc, report);
  kvgui::CInkrementDialog dlg(cmd, "K.RMS");
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    // The name offered is the one written.
    EXPECT_EQ(dlg.outputEdit()->text(), "KRM.RMS");
    EXPECT_EQ(dlg.formatBox()->currentText(), "Luran");
    EXPECT_TRUE(dlg.meanButton()->isChecked());
    EXPECT_TRUE(dlg.scrollBar()->isVisibleTo(&dlg));
    // The scroll value is the channel shown in the first row. With seven channels and five rows
    // the last useful start is 7 - 5 + 1 = 3, showing channels 3 to 7.
    EXPECT_EQ(dlg.scrollBar()->maximum(), 3);
    EXPECT_EQ(dlg.numberEdit(0)->text(), "1");
    EXPECT_FALSE(dlg.numberEdit(0)->isEnabled());
    EXPECT_TRUE(dlg.selectBox(4)->isChecked());
    // Row 2 (channel 2) renamed and unticked, then scrolled to channels 3..7 and back.
    dlg.nameEdit(1)->setText("Weg");
    dlg.selectBox(1)->setChecked(false);
    dlg.scrollBar()->setValue(3);
    EXPECT_EQ(dlg.numberEdit(0)->text(), "3");
    EXPECT_EQ(dlg.numberEdit(4)->text(), "7");
    // The index counts rows, not channels: scrolled to 3, row index 4 is channel 3 + 4 = 7.
    dlg.unitEdit(4)->setText("mm");
    // A page step back from 3 lands on 1, the first channel, and brings channel 2 back to row
    // index 1, where its name and tick must reappear.
    dlg.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(dlg.scrollBar()->value(), 1);
    EXPECT_EQ(dlg.nameEdit(1)->text(), "Weg");
    EXPECT_FALSE(dlg.selectBox(1)->isChecked());
    dlg.centreButton()->click();
    kvtest::SaveScreen(&dlg, "increment-dialog");
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(cmd.m_centre, 1);
  // The return value is not looked at here; opening the output file below shows whether the run
  // wrote it.
  cmd.ProcessFiles(progress);
  auto out = openOutput(dir / "KRM.RMS");
  ASSERT_TRUE(out);
  // Channel 2 was unticked as well as renamed: the new name is written even though its values stay
  // unchanged.
  EXPECT_EQ(out->GetChannelName(2), "Weg");
  EXPECT_EQ(out->GetChannelUnit(7), "mm");
  EXPECT_EQ(channel(dir / "KRM.RMS", 1).front(), 0.0);   // 1 - 1
  EXPECT_EQ(channel(dir / "KRM.RMS", 2).front(), 2.0);   // not ticked
  EXPECT_EQ(channel(dir / "KRM.RMS", 7).back(), 133.0);  // 140 - 7
}

// With two channels only row indexes 0 and 1 are in use; the rows after them must be blank and
// disabled so that nothing can be typed for a channel that does not exist.
TEST_F(ChannelTableDialogTest, FewChannelsLeaveRowsEmptyAndNoScrollBar) {
  SignalSpec spec;
  spec.channels = 2;
  writeSignal(dir.path(), "K.RMS", spec, [](std::uint64_t s, int) { return double(s); });
  CKolvarDoc doc = document(dir.path(), {record("K.RMS", FT_LURAN)});
  CInkrement cmd(doc, report);
  kvgui::CInkrementDialog dlg(cmd, "K.RMS");
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_FALSE(dlg.scrollBar()->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.nameEdit(1)->isEnabled());
    EXPECT_FALSE(dlg.nameEdit(2)->isEnabled());
    EXPECT_TRUE(dlg.nameEdit(2)->text().isEmpty());
    static_cast<QDialog&>(dlg).reject();
  });
  EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(ChannelTableDialogTest, SplineResamplingTakesPointsAndLimits) {
  SignalSpec spec;
  spec.channels = 2;
  spec.samples = 5;
  spec.rate = 10.0;
  writeSignal(dir.path(), "R.RMS", spec, [](std::uint64_t s, int c) { return c * double(s); });
  CKolvarDoc doc = document(dir.path(), {record("R.RMS", FT_LURAN)});
  // The rate is set in the record as well as in the file, since the dialog is built from the
  // document; its rate label must show this 10.
  doc.m_files.front().SampleRate = 10.0;
  CResample cmd(doc, report);
  kvgui::CResampleDialog dlg(cmd);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.rateLabel()->text(), "10.000000");
    EXPECT_EQ(dlg.pointsEdit()->text(), "99");
    EXPECT_FALSE(dlg.minimumEdit()->isEnabled());
    EXPECT_EQ(dlg.outputEdit()->text(), "R_RS.RMS");
    kvgui::CGridDlg& t = dlg.table();
    EXPECT_EQ(t.GetItemText(0, 3), kv::LoadString(35761));
    // Largest step 2 per sample at 10 Hz.
    EXPECT_EQ(t.GetItemText(2, 3), "20.000000");
    // A typed limit is replaced by the proposal when the points change.
    t.SetItemText(2, 3, "5");
    dlg.pointsEdit()->setText("3");
    EXPECT_EQ(t.GetItemText(2, 3), "20.000000");
    // Ticking the variable option swaps which field is open, the point count or the minimum. The
    // second click returns to a fixed count, which m_variablePoints == 0 confirms after OK.
    dlg.variableBox()->click();
    EXPECT_FALSE(dlg.pointsEdit()->isEnabled());
    EXPECT_TRUE(dlg.minimumEdit()->isEnabled());
    dlg.variableBox()->click();
    // Typed after the last change of the points, because such a change would put the proposed
    // limit back over it.
    t.SetItemText(1, 3, "7.5");
    kvtest::SaveScreen(&dlg, "resample-dialog");
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(cmd.m_points, 3);
  EXPECT_EQ(cmd.m_variablePoints, 0);
  EXPECT_EQ(cmd.m_slopeLimits[1], 7.5);
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  const auto y = channel(dir / "R_RS.RMS", 1);
  ASSERT_GE(y.size(), 17u);  // 4 intervals of 4 steps, then the last sample
  // Three points between samples make four steps per interval, so index 4 is the second sample
  // (2.0) and index 6 lies halfway to the third: 2 + 2/4 = 2.5.
  EXPECT_NEAR(y[4], 2.0, 1e-6);
  EXPECT_NEAR(y[6], 2.5, 1e-6);  // a straight run stays straight
}

// The signal jumps from 0 to 10 within one sample, which at 10 Hz is a slope of 100 per second.
// The limit of 50 accepted later is half of that.
TEST_F(ChannelTableDialogTest, RampRefusesAZeroSlopeLimit) {
  SignalSpec spec;
  spec.samples = 4;
  spec.rate = 10.0;
  const double v[] = {0, 0, 10, 10};
  // Sample numbers passed to the generator start at 1, hence the s - 1 into the array.
  writeSignal(dir.path(), "P.RMS", spec, [&](std::uint64_t s, int) { return v[s - 1]; });
  CKolvarDoc doc = document(dir.path(), {record("P.RMS", FT_LURAN)});
  doc.m_files.front().SampleRate = 10.0;
  CRampe cmd(doc, report);
  kvgui::CRampeDialog dlg(cmd);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    ASSERT_NE(dlg.sampleRateEdit(), nullptr);
    EXPECT_EQ(dlg.sampleRateEdit()->text(), "10.000000");
    EXPECT_EQ(dlg.outputEdit()->text(), "P_RA.RMS");
    dlg.table().SetItemText(1, 3, "0");
    pressOk(dlg);
    EXPECT_TRUE(dlg.isVisible());
    // The points are set before the limit, the order the spline dialog needs as well, where
    // changing the points replaces typed limits.
    dlg.pointsEdit()->setText("4");
    dlg.table().SetItemText(1, 3, "50");
    kvtest::SaveScreen(&dlg, "ramp-dialog");
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(cmd.m_points, 4);
  EXPECT_EQ(cmd.m_slopeLimits[1], 50.0);
  cmd.ProcessFiles(progress);
  const auto y = channel(dir / "P_RA.RMS", 1);
  // The count fits four added points per interval: 3 intervals of 5 steps plus the last sample
  // make 16.
  ASSERT_EQ(y.size(), 16u);
}
