// The order-cut dialog filled as a person fills it: speed channel, order, method, block size and
// output; an order out of range keeps the dialog open; OK hands the settings to the run, which
// writes the cut file.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "FrequencyDialogFixture.h"
#include "gui/frequency/OrderCutDialog.h"

using namespace proctest;

namespace {

class OrderCutDialogTest : public RunTest {};

TEST_F(OrderCutDialogTest, FilledOkAndRun) {
  freqtest::writeTwoChannels(dir.path(), "run.rsp", 4000, 1024.0, [](std::uint64_t s, int c) {
    return c == 2 ? 1500.0 : std::cos(2.0 * M_PI * 50.0 * static_cast<double>(s - 1) / 1024.0);
  });
  CKolvarDoc doc = document(dir.path(), {record("run.rsp", FT_RPC, 1, 4000)});
  doc.m_channels = {0, 1, 2};
  kvgui::COrdget dlg(doc);
  ASSERT_TRUE(dlg.isFileValid());
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.outputEdit()->text(), "runW.rsp");
    EXPECT_EQ(dlg.speedBox()->count(), 2);
    EXPECT_EQ(dlg.speedBox()->itemText(1), "02-Ch2");
    EXPECT_EQ(dlg.blockSizeBox()->currentText(), "1024");
    EXPECT_TRUE(dlg.orderOnlyButton()->isChecked());
    dlg.speedBox()->setCurrentIndex(1);
    dlg.orderEdit()->setText("200");  // refused: the dialog stays
    QTimer::singleShot(0, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dlg.isVisible());
    dlg.orderEdit()->setText("2");
    dlg.orderRemovedButton()->click();
    dlg.outputEdit()->setText("cut.rsp");
    kvtest::SaveScreen(&dlg, "order-cut-dialog");
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dlg.settings().speedChannel, 2);
  EXPECT_EQ(dlg.settings().method, 2);
  EXPECT_DOUBLE_EQ(dlg.settings().order, 2.0);
  EXPECT_EQ(dlg.settings().blockSize, 1024u);
  COrderCutRun run(dlg.settings(), dlg.job(), report);
  ASSERT_EQ(run.ComputeOrderCut(progress), 1);
  // 1500 rpm, order 2: the 50 Hz signal is the order and is removed.
  const std::vector<double> out = channel(dir.path() / "cut.rsp", 1);
  ASSERT_GE(out.size(), 4000u);
  for (std::size_t i = 600; i < 3400; i += 97) EXPECT_NEAR(out[i], 0.0, 2e-3) << i;
}

}  // namespace
