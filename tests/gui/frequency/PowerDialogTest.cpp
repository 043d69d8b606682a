// The power-spectrum dialog filled as a person fills it: block size and line spacing, window,
// averaging, an overlap out of range, the spectral output; OK runs the computation on the worker
// and the dialog closes by itself; "Abbruch" during a run waits for the worker.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "FrequencyDialogFixture.h"
#include "gui/frequency/PowerDialog.h"

using namespace proctest;

namespace {

// Drives kvgui::CPower through its own widgets on RPC files written for the test, then compares
// the dialog, its settings and the files left on disk. makeDoc() writes the files and builds the
// document the dialog opens on. The clicks run inside the modal loop, so settings and output are
// judged after doModal() has returned.
class PowerDialogTest : public RunTest {
 protected:
  CKolvarDoc makeDoc(std::vector<std::string> names, std::uint64_t samples) {
    std::vector<CInputfileinfo> records;
    for (const std::string& n : names) {
      freqtest::writeTwoChannels(dir.path(), n, samples, 1024.0, [](std::uint64_t s, int c) { return std::sin(0.01 * s * c); });
      // The record must carry the rate the file was written with, since the dialog's numbers
      // follow from it: the Nyquist edit shows 1024 / 2 = 512.000.
      CInputfileinfo r = record(n, FT_RPC, 1, samples);
      r.SampleRate = 1024.0;
      records.push_back(r);
    }
    CKolvarDoc doc = document(dir.path(), records);
    doc.m_channels = {0, 1, 2};
    return doc;
  }
};

TEST_F(PowerDialogTest, FilledAndRunToTheEnd) {
  CKolvarDoc doc = makeDoc({"in.rsp"}, 20000);
  kvgui::CPower dlg(doc);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.windowTitle(), "Leistungsdichtespektrum");  // German in the German program
    EXPECT_EQ(dlg.outputEdit()->text(), "in.PSD");
    EXPECT_TRUE(dlg.outputEdit()->isEnabled());
    EXPECT_EQ(dlg.nyquistEdit()->text(), "512.000");
    EXPECT_EQ(dlg.lineSpacingEdit()->text(), "1.000");
    dlg.blockSizeBox()->setCurrentText("4096");
    // Line spacing is sample rate over block size: 1024 / 4096 = 0.250, and 1.000 for a block of
    // 1024.
    EXPECT_EQ(dlg.lineSpacingEdit()->text(), "0.250");
    dlg.blockSizeBox()->setCurrentText("1024");
    dlg.windowBox()->setCurrentText("Hanning");
    dlg.averagingBox()->setCurrentText("Peak Hold");
    dlg.overlapEdit()->setText("100");
    QTest::mouseClick(dlg.spectralBox(), Qt::LeftButton);
    dlg.outputEdit()->setText("out.PSD");
    kvtest::SaveScreen(&dlg, "power-dialog");
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dlg.overlapEdit()->text(), "50");
  });
  ASSERT_EQ(result, QDialog::Accepted);
  // The setting counts samples while the edit shows percent: the typed 100 became 50 on OK, and 50
  // % of 1024 is 512.
  EXPECT_EQ(dlg.settings().overlap, 512u);
  EXPECT_EQ(dlg.settings().window, "Hanning");
  EXPECT_EQ(dlg.settings().averaging, "Peak Hold");
  EXPECT_TRUE(dlg.settings().writeCsv);
  for (const char* f : {"out.PSD", "out.TRN", "out.CSV"}) EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;
  EXPECT_EQ(dlg.progressBar()->value(), dlg.progressBar()->maximum());
  kvtest::SaveScreen(&dlg, "power-dialog-done");
}

TEST_F(PowerDialogTest, ProjectNamesAndCancelDuringARun) {
  // Three long files with small blocks (300000 / 256 is over 1100 blocks each) keep the run going
  // until Cancel is clicked.
  CKolvarDoc doc = makeDoc({"a.rsp", "b.rsp", "c.rsp"}, 300000);
  kvgui::CPower dlg(doc);
  bool stayedOpen = false;
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    // With several files the name is a pattern and cannot be edited.
    EXPECT_EQ(dlg.outputEdit()->text(), "*.PSD");
    EXPECT_FALSE(dlg.outputEdit()->isEnabled());
    dlg.blockSizeBox()->setCurrentText("256");
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // ASSERT_TRUE leaves just this lambda, not the test; Cancel would then not be clicked.
    ASSERT_TRUE(dlg.isRunning());
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    // Read straight after the click: Cancel must not close the dialog while the worker is still
    // busy.
    stayedOpen = dlg.isVisible();
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(dlg.isRunning());
  // c.rsp comes last, so a missing c.PSD shows that the run stopped before its end.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "c.PSD"));

  CKolvarDoc empty;
  EXPECT_THROW(kvgui::CPower bad(empty), std::invalid_argument);
}

}  // namespace
