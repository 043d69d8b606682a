// The FIR filter dialog filled as a person fills it: a channel's type chosen in its list cell,
// its edge typed (the length follows the rule at once), a band pass given its second edge, a
// response file chosen with the button cell; start stores the profile and the run filters.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/charts/FreqRatingDlg.h"
#include "gui/processing/FIRFilterDialog.h"
#include "platform/Profile.h"

using namespace proctest;

namespace {

class FIRFilterDialogTest : public RunTest {};

}  // namespace

TEST_F(FIRFilterDialogTest, RowsFollowTheTypeAndTheLengthRule) {
  kv::Profile::user().removeSection("FIR_CHANNELS");
  SignalSpec spec;
  spec.channels = 3;
  spec.samples = 3000;
  spec.rate = 1000;
  writeSignal(dir.path(), "A.RMS", spec, [](std::uint64_t s, int c) { return std::sin(0.02 * static_cast<double>(s)) * c; });
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  doc.m_files[0].SampleRate = 1000;
  doc.m_channels = {0, 1, 3, 2};
  FIRFilter cmd(doc, report);
  kvgui::FIRFilterDialog dlg(cmd);
  dlg.m_chooseResponse = [&] { return QString::fromStdString((dir / "W.frf").string()); };
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    kvgui::CGridDlg& t = dlg.table();
    EXPECT_EQ(dlg.outputEdit()->text(), "AF.RMS");
    EXPECT_TRUE(dlg.zeroPhaseBox()->isChecked());
    EXPECT_EQ(t.GetRowCount(), 4);
    EXPECT_EQ(t.GetItemText(2, 1), "Ch3");
    EXPECT_EQ(t.GetItemText(1, 6), "") << "no length for Keiner";
    auto changed = [&](int r, int c) { emit t.gridNotify(683, kGridCellModified, CCellID(r, c), nullptr); };
    // Row 1: low pass, edge 2 Hz: N = 2 * 1000 / 2 + 1 = 1001.
    t.Grid->SetComboCurSel(1, 4, FirLowPass);
    changed(1, 4);
    t.SetItemText(1, 2, "2,0");
    changed(1, 2);
    EXPECT_EQ(t.GetItemText(1, 6), "1001");
    // A typed length does not outlast the notification.
    t.SetItemText(1, 6, "99");
    changed(1, 6);
    EXPECT_EQ(t.GetItemText(1, 6), "1001");
    // Row 2: band pass; the second edge above the first.
    t.Grid->SetComboCurSel(2, 4, FirBandPass);
    changed(2, 4);
    EXPECT_EQ(t.GetItemText(2, 3).find("20.00") != std::string::npos, true) << t.GetItemText(2, 3);
    t.SetItemText(2, 3, "900");
    changed(2, 3);
    EXPECT_EQ(t.GetItemText(2, 3), "500.00") << "at most half the rate";
    // Row 3: the file button makes it a response row.
    changed(3, 7);
    EXPECT_EQ(t.GetItemText(3, 8), (dir / "W.frf").string());
    EXPECT_EQ(t.Grid->GetComboCurSel(3, 4), FirResponse);
    dlg.typeCombo()->setCurrentIndex(FirBandPass);
    EXPECT_TRUE(dlg.f2Edit()->isEnabled());
    kvtest::SaveScreen(&dlg, "fir-filter-dialog");
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(cmd.m_records[0].type, FirLowPass);
  EXPECT_EQ(cmd.m_records[0].length, 1001);
  EXPECT_EQ(cmd.m_records[0].f2, 0.0);
  EXPECT_EQ(cmd.m_records[1].type, FirBandPass);
  EXPECT_EQ(cmd.m_records[1].f2, 500.0);
  EXPECT_EQ(cmd.m_records[2].responseFile, (dir / "W.frf").string());
  EXPECT_EQ(kv::Profile::user().getString("FIR_CHANNELS", "Channel1", ""), "0;2.000000;1001;0");
  EXPECT_EQ(kv::Profile::user().getString("FIR_CHANNELS", "Channel3", "").substr(0, 2), "4;");
  cmd.m_records[2].type = FirNone;  // no response file on disk
  ASSERT_TRUE(cmd.FilterFiles(progress));
  EXPECT_EQ(channel(dir / "AF.RMS", 3), channel(dir / "A.RMS", 2));
}

TEST_F(FIRFilterDialogTest, CreateResponseOpensTheWeightingEditor) {
  SignalSpec spec;
  spec.channels = 1;
  spec.samples = 100;
  writeSignal(dir.path(), "B.RMS", spec, [](std::uint64_t s, int) { return static_cast<double>(s); });
  CKolvarDoc doc = document(dir.path(), {record("B.RMS", FT_LURAN)});
  doc.m_files[0].SampleRate = 1000;
  doc.m_channels = {0, 1};
  FIRFilter cmd(doc, report);
  kvgui::FIRFilterDialog dlg(cmd);
  bool opened = false, ran = false;
  kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    auto* create = dlg.findChild<QPushButton*>("194");
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->isEnabled());
    QTimer::singleShot(0, [&] {
      auto* editor = qobject_cast<kvgui::CFreqRatingDlg*>(QApplication::activeModalWidget());
      opened = editor != nullptr;
      if (editor) QTest::keyClick(editor, Qt::Key_Escape);
    });
    create->click();
    ran = true;
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(opened);
}
