// The append dialog filled as a person fills it: factors and a range typed in the table, the
// display switched to seconds and back, the joint options; its OK runs the append, and a run
// that refuses (no factor of at least 1) keeps the dialog open.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/processing/AppendDialog.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

using namespace proctest;

namespace {

class AppendDialogTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    kv::Profile::user().writeString("Last_used", "Repeats_Append", "1");
    write("A.RMS", 1000, 0.0);
    write("B.RMS", 500, 10000.0);
  }
  void write(const std::string& name, std::uint64_t n, double base) {
    SignalSpec spec;
    spec.samples = n;
    spec.range = 1e5;
    writeSignal(dir.path(), name, spec, [=](std::uint64_t s, int) { return base + static_cast<double>(s); });
  }
  CKolvarDoc project() {
    CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN, 1, 1000), record("B.RMS", FT_LURAN, 1, 500)});
    for (auto& r : doc.m_files) r.SampleRate = 100;
    return doc;
  }
  static void pressOk(QDialog& dlg) {
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }
};

}  // namespace

TEST_F(AppendDialogTest, TableAndOptionsReachTheAppend) {
  CKolvarDoc doc = project();
  CAppend cmd(doc, report);
  kvgui::CAppendDialog dlg(cmd, &sink);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.outputEdit()->text(), "TESTS.RMS");
    EXPECT_TRUE(dlg.pointsButton()->isChecked());
    EXPECT_EQ(dlg.transitionEdit()->text(), "100");
    kvgui::CGridDlg& t = dlg.table();
    ASSERT_EQ(t.GetRowCount(), 3);
    EXPECT_EQ(t.GetItemText(0, 2), kv::LoadString(35708));
    EXPECT_EQ(t.GetItemText(2, 1), "B.RMS");
    EXPECT_EQ(t.GetItemText(2, 4), "500");
    t.SetItemText(1, 2, "2");
    t.SetItemText(2, 3, "101");
    // Seconds and back leave whole sample numbers as they were.
    dlg.secondsButton()->click();
    EXPECT_EQ(t.GetItemText(2, 3), "1.000");
    EXPECT_EQ(t.GetItemText(1, 4), "10.000");
    dlg.pointsButton()->click();
    EXPECT_EQ(t.GetItemText(2, 3), "101");
    EXPECT_EQ(t.GetItemText(1, 4), "1000");
    dlg.endMarksBox()->click();
    // A transition of fewer than 2 points is refused.
    dlg.transitionEdit()->setText("1");
    pressOk(dlg);
    EXPECT_TRUE(dlg.isVisible());
    dlg.transitionEdit()->setText("10");
    dlg.outputEdit()->setText("JOINED.RMS");
    kvtest::SaveScreen(&dlg, "append-dialog");
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  const auto y = channel(dir / "JOINED.RMS", 1);
  ASSERT_EQ(y.size(), 2400u);
  EXPECT_EQ(y[1000], 1.0);      // the second repetition of A
  EXPECT_EQ(y[2000], 10101.0);  // B from sample 101
  ASSERT_EQ(cmd.Marks().size(), 3u);
  EXPECT_EQ(cmd.Marks()[2].position, 2400u);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Repeats_Append", ""), "2 1 ");
}

TEST_F(AppendDialogTest, NoUsedRowKeepsTheDialogOpen) {
  CKolvarDoc doc = project();
  CAppend cmd(doc, report);
  kvgui::CAppendDialog dlg(cmd, &sink);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    dlg.table().SetItemText(1, 2, "-3");
    dlg.table().SetItemText(2, 2, "0.4");
    pressOk(dlg);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_FALSE(report.texts().empty());
    EXPECT_EQ(report.texts().back(), "Fehler in Faktor !");
    EXPECT_EQ(dlg.table().GetItemText(1, 2), "0");
    static_cast<QDialog&>(dlg).reject();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(std::filesystem::exists(dir / "TESTS.RMS"));
}
