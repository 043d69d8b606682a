// The FFT filter's dialog filled as a person fills it: bands typed for the first channel and
// carried to the next, a band beyond the Nyquist frequency limited, the last channel's next
// button starting the run; a filter file loaded; the project form.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/processing/FiltersiDialog.h"

using namespace proctest;

namespace {

class FiltersiDialogTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    SignalSpec spec;
    spec.channels = 3;
    spec.samples = 4096;
    spec.rate = 1024;
    writeSignal(dir.path(), "A.RMS", spec, [](std::uint64_t s, int c) {
      return std::sin(0.0613592315 * static_cast<double>(s)) + 0.3 * std::sin(1.2271846 * static_cast<double>(s)) + c;
    });
    writeSignal(dir.path(), "B.RMS", spec, [](std::uint64_t s, int) { return static_cast<double>(s % 5); });
  }
};

}  // namespace

TEST_F(FiltersiDialogTest, BandsCarryForwardAndTheLastChannelStarts) {
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  doc.m_channels = {0, 3, 1};
  CFiltersi cmd(doc, report);
  kvgui::CFiltersiDialog dlg(cmd);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.outputEdit()->text(), "AF.RMS");
    EXPECT_EQ(dlg.channelEdit()->text(), "3");
    EXPECT_EQ(dlg.blockList()->currentText(), "2048");
    EXPECT_EQ(dlg.deltaEdit()->text().trimmed(), "0.5");
    EXPECT_FALSE(dlg.previousButton()->isEnabled());
    kvgui::CGridDlg& t = dlg.table();
    EXPECT_EQ(t.GetItemText(0, 1), "  Von  ");
    t.SetItemText(1, 1, "150");
    t.SetItemText(1, 2, "600");  // beyond 512 Hz
    t.SetItemText(2, 1, "7");
    t.SetItemText(2, 2, "7");    // equal edges: no band
    dlg.blockList()->setCurrentIndex(2);
    EXPECT_EQ(dlg.deltaEdit()->text().trimmed(), "1");
    kvtest::SaveScreen(&dlg, "filtersi-dialog");
    dlg.nextButton()->click();
    EXPECT_EQ(dlg.channelEdit()->text(), "1");
    EXPECT_EQ(t.GetItemText(1, 2), "512") << "the next channel took the bands";
    EXPECT_EQ(t.GetItemText(2, 1), "0");
    t.SetItemText(1, 1, "100");
    dlg.nextButton()->click();  // the last channel: the run is started
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(cmd.m_blockSize, 1024u);
  EXPECT_EQ(cmd.m_records[1].lower[0], 150.0);
  EXPECT_EQ(cmd.m_records[1].upper[0], 512.0);
  EXPECT_EQ(cmd.m_records[2].lower[0], 100.0);
  EXPECT_EQ(cmd.m_records[1].lower[1], 0.0);
  ASSERT_EQ(cmd.RunFftFilter(progress), 1);
  const auto y = channel(dir / "AF.RMS", 2), x = channel(dir / "A.RMS", 1);
  ASSERT_EQ(y.size(), 4096u);
  // The 200 Hz part of channel 1 is gone in the middle of the file, the slow sine stays.
  EXPECT_NEAR(y[2000], std::sin(0.0613592315 * 2001.0) + 1.0, 1e-3) << x[2000];
}

TEST_F(FiltersiDialogTest, FilterFileAndProjectForm) {
  std::ofstream(dir / "SET.FIL") << "BLOCKSIZE:4096\r\n100.000\t300.000\t10.000\t20.000\t\r\n";
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  doc.m_channels = {0, 1, 2};
  CFiltersi cmd(doc, report);
  kvgui::CFiltersiDialog dlg(cmd);
  dlg.m_chooseFile = [&](const QString&, const QString&) { return QString::fromStdString((dir / "SET.FIL").string()); };
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_FALSE(dlg.outputEdit()->isEnabled());
    EXPECT_EQ(dlg.outputEdit()->text(), "*F.RMS");
    EXPECT_FALSE(dlg.rangeFileButton()->isEnabled());
    dlg.filterFileButton()->click();
    EXPECT_EQ(dlg.blockList()->currentText(), "4096");
    EXPECT_EQ(dlg.table().GetItemText(1, 2), "300");
    // Typed values after a loaded filter file change the table only.
    dlg.table().SetItemText(1, 2, "50");
    dlg.nextButton()->click();
    EXPECT_EQ(dlg.table().GetItemText(1, 1), "10");
    kvtest::SaveScreen(&dlg, "filtersi-dialog-project");
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(cmd.m_blockSize, 4096u);
  EXPECT_EQ(cmd.m_records[1].upper[0], 300.0);
  EXPECT_EQ(cmd.m_records[2].lower[0], 10.0);
}
