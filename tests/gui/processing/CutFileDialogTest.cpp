// The cut-range and weighting-filter dialogs filled as a person fills them: the transition box
// names the output and fills the points, single files switch the transition off, OK fills the
// record and the run saves the pieces; the weighting codes.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "PressButton.h"
#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/processing/CutFileDialog.h"
#include "gui/processing/FilterType.h"

using namespace proctest;

namespace {

class CutFileDialogTest : public RunTest {};

}  // namespace

// The signal has 1000 samples and the two marked ranges, ends included, hold 100 each, so keeping
// the unmarked part must leave 800.
TEST_F(CutFileDialogTest, TransitionAndSingleFiles) {
  SignalSpec spec;
  spec.samples = 1000;
  writeSignal(dir.path(), "ABC.RMS", spec, [](std::uint64_t s, int) { return static_cast<double>(s); });
  auto in = openOutput(dir / "ABC.RMS");
  CutList ranges = cutRanges({{100, 199}, {500, 599}});
  CCutFile cmd(*in, ranges, FT_LURAN, nullptr, report);
  kvgui::CCutFileDialog dlg(cmd);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.outputEdit()->text(), "ABCC.RMS");
    EXPECT_TRUE(dlg.markedButton()->isChecked());
    dlg.transitionBox()->click();
    EXPECT_EQ(dlg.pointsEdit()->text(), "100");
    EXPECT_EQ(dlg.outputEdit()->text(), "ABC_TAPERC.RMS");
    // Switching the transition off empties the points but leaves the output name as it was; the
    // name does not fall back to ABCC.RMS.
    dlg.transitionBox()->click();
    EXPECT_EQ(dlg.pointsEdit()->text(), "");
    EXPECT_EQ(dlg.outputEdit()->text(), "ABC_TAPERC.RMS");
    // Ticked again so that the single files option has a transition to switch off.
    dlg.transitionBox()->click();
    dlg.singleFilesBox()->click();
    EXPECT_FALSE(dlg.transitionBox()->isChecked());
    EXPECT_FALSE(dlg.pointsEdit()->isEnabled());
    // Leaving single files only enables the transition box again; it stays unticked, so the next
    // step clicks it once more.
    dlg.singleFilesBox()->click();
    EXPECT_TRUE(dlg.transitionBox()->isEnabled());
    dlg.transitionBox()->click();
    // Only the leading digits count: 40abc is taken as 40.
    dlg.pointsEdit()->setText("40abc");
    dlg.unmarkedButton()->setChecked(true);
    // Set after the last click on the transition box, since ticking that box can write a name of
    // its own into this field.
    dlg.outputEdit()->setText("OUT.RMS");
    kvtest::SaveScreen(&dlg, "cutfile-dialog");
    kvtest::PressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(cmd.m_cutMode, 0);
  EXPECT_EQ(cmd.m_transition, 1);
  EXPECT_EQ(cmd.m_transitionLength, 40);
  EXPECT_EQ(cmd.m_singleFiles, 0);
  // With single files off, the remaining pieces go into one file, and the run reports 1.
  ASSERT_EQ(cmd.WriteCutFiles(progress), 1);
  EXPECT_EQ(channel(dir / "OUT.RMS", 1).size(), 800u);
}

TEST_F(CutFileDialogTest, WeightingFilterCodes) {
  const int codes[] = {0, 1, 2, 4};  // z is 4, not 3
  // A new dialog for each entry, so each pass starts from list index 0 and no choice carries over.
  // The unit box is ticked for the last entry only, which shows both of its values.
  for (int entry : {0, 1, 2, 3}) {
    kvgui::CFilterType dlg;
    const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
      EXPECT_EQ(dlg.typeList()->currentIndex(), 0);
      dlg.typeList()->setCurrentIndex(entry);
      dlg.unitBox()->setChecked(entry == 3);
      if (entry == 3) kvtest::SaveScreen(&dlg, "filtertype-dialog");
      kvtest::PressOk(dlg);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dlg.GetFilterType(), codes[entry]);
    EXPECT_EQ(dlg.GetUnitInG(), entry == 3 ? 1 : 0);
  }
}
