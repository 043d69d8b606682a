// The waterfall dialog filled as a person fills it: range in seconds and points, a speed channel
// with its step, a block length turned into a block size, window and mode; OK hands the choices
// to the computation, which lays out the blocks of the chosen range.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "FrequencyDialogFixture.h"
#include "core/frequency/Waterfall.h"
#include "gui/frequency/WaterfallDialog.h"

using namespace proctest;

namespace {

class WaterfallDialogTest : public RunTest {};

TEST_F(WaterfallDialogTest, FilledOkAndComputed) {
  freqtest::writeTwoChannels(dir.path(), "w.rsp", 10000, 1000.0, [](std::uint64_t s, int c) { return c == 2 ? 1000.0 + 0.2 * s : std::sin(0.3 * s); });
  CInputfileinfo r = record("w.rsp", FT_RPC, 1, 10000);
  r.SampleRate = 1000.0;
  r.Description = "Abschnitt 1";
  kvgui::CWATER dlg({r}, CFilename(dir.path().string() + "/"), "B-1", "Objekt A");
  ASSERT_TRUE(dlg.isFileValid());
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.beginEdit()->text(), "0.00");
    EXPECT_EQ(dlg.endEdit()->text(), "10.00");  // (10000 - 1) / 1000 shown with two decimals
    EXPECT_TRUE(dlg.campbellButton()->isChecked());
    EXPECT_TRUE(dlg.secondsButton()->isChecked());
    EXPECT_EQ(dlg.speedBox()->itemText(0), "00-Time");
    EXPECT_EQ(dlg.speedBox()->itemText(2), "02-Ch2");
    EXPECT_FALSE(dlg.stepEdit()->isEnabled());
    EXPECT_EQ(dlg.blockSizeBox()->currentText(), "1024");
    dlg.beginEdit()->setText("1");  // seconds: sample 1001
    dlg.pointsButton()->click();
    EXPECT_EQ(dlg.beginEdit()->text(), "1001");
    EXPECT_EQ(dlg.endEdit()->text(), "10001");  // "10.00" s read back: floor(10.00 * rate + 1.5)
    dlg.endEdit()->setText("9000");
    dlg.speedBox()->setCurrentIndex(2);
    EXPECT_TRUE(dlg.stepEdit()->isEnabled());
    dlg.stepEdit()->setText("100");
    dlg.blockLengthEdit()->setText("0.5111");  // 511 points, made even
    dlg.enterButton()->click();
    EXPECT_EQ(dlg.blockSizeBox()->currentText(), "512");
    dlg.windowBox()->setCurrentText("Hanning");
    dlg.waterfallButton()->click();
    EXPECT_TRUE(dlg.pointsButton()->isChecked());  // the unit stays when the mode changes
    kvtest::SaveScreen(&dlg, "waterfall-dialog");
    // A wrong character keeps the dialog open.
    dlg.endEdit()->setText("90x");
    QTimer::singleShot(0, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dlg.isVisible());
    dlg.endEdit()->setText("9000");
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dlg.begin(), 1001);
  EXPECT_EQ(dlg.end(), 9000);
  EXPECT_EQ(dlg.speedChannel(), 2);
  EXPECT_EQ(dlg.speedStepText(), "100");
  EXPECT_EQ(dlg.blockSize(), 512u);
  EXPECT_EQ(dlg.window(), "Hanning");
  EXPECT_EQ(dlg.displayMode(), 2);
  EXPECT_EQ(dlg.beilage(), "B-1");
  EXPECT_EQ(dlg.section(), "Abschnitt 1");

  // The computation takes the choices: a run-up of 0.2 rpm per sample crossing every 100 rpm.
  CWaterPlot w(CFilename(dir.path().string() + "/"), "w.rsp");
  w.m_channel = dlg.channel();
  w.m_speedChannel = dlg.speedChannel();
  w.m_speedStep = true;
  w.m_delta = 100.0f;
  w.m_blockSize = dlg.blockSize();
  w.m_window = dlg.window();
  ASSERT_TRUE(w.WriteWatFile(report));
  ASSERT_TRUE(w.ComputeWaterfall(dlg.begin(), dlg.end(), report));
  EXPECT_GE(w.Blocks().size(), 10u);
  EXPECT_EQ(w.Blocks()[0].position, 1001 + 256 - 1);
}

}  // namespace
