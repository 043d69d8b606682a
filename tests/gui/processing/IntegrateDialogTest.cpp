// The integration dialog filled as a person fills it: mode, mean, names in the table, a
// channel ticked; OK runs the record's accept rule and the run integrates what was chosen.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "../grid/DialogTestSupport.h"
#include "PressButton.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/processing/IntegrateDialog.h"
#include "platform/Profile.h"

using namespace proctest;

namespace {

class IntegrateDialogTest : public RunTest {};

}  // namespace

TEST_F(IntegrateDialogTest, FilledAsAPersonDoesAndRun) {
  SignalSpec spec;
  spec.channels = 3;
  spec.samples = 100;
  writeSignal(dir.path(), "A.RMS", spec, [](std::uint64_t s, int c) { return c * 1.0 + 0.0 * static_cast<double>(s); });
  kv::Profile::user().writeString("Last_used", "Select_Integrate", "1 ");
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  CIntegrate2 cmd(doc, report);
  kvgui::CIntegrate2Dialog dlg(cmd, "A.RMS", true);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.outputEdit()->text(), "AI.RMS");
    EXPECT_TRUE(dlg.outputEdit()->isEnabled());
    kvgui::CGridDlg& t = dlg.table();
    EXPECT_EQ(t.GetRowCount(), 4);
    EXPECT_EQ(t.GetItemText(0, 1), "Kanalbezeichnung");
    EXPECT_EQ(t.GetItemText(2, 1), "Ch2");
    EXPECT_TRUE(t.GetItemCheck(1, 4));
    EXPECT_FALSE(t.GetItemCheck(3, 4));
    // Differentiate proposes the "D" name; back to integrate, mean off, channel 3 ticked and
    // renamed.
    dlg.differentiateButton()->click();
    EXPECT_EQ(dlg.outputEdit()->text(), "AD.RMS");
    dlg.integrateButton()->click();
    dlg.meanBox()->setChecked(false);
    t.SetItemCheck(3, 4, true);
    t.SetItemText(3, 1, "Weg");
    dlg.outputEdit()->setText("OUT.RMS");
    kvtest::SaveScreen(&dlg, "integrate-dialog");
    kvtest::PressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Select_Integrate", ""), "1 3 ");
  cmd.ProcessFiles(progress);
  auto out = openOutput(dir / "OUT.RMS");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetChannelName(3), "Weg");
  const std::vector<double> y3 = channel(dir / "OUT.RMS", 3), y2 = channel(dir / "OUT.RMS", 2);
  EXPECT_NEAR(y3.back(), 100 * 3.0 / 100.0, 1e-3);  // integrated, no mean removed
  EXPECT_EQ(y2.back(), 2.0);                        // copied
}

TEST_F(IntegrateDialogTest, NoDialogForAnUnreadableInput) {
  CKolvarDoc doc = document(dir.path(), {record("NONE.RMS", FT_LURAN)});
  CIntegrate2 cmd(doc, report);
  kvgui::CIntegrate2Dialog dlg(cmd, "NONE.RMS", true);
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
}
