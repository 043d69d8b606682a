// The order-spectra dialog: OK fixes the three orders and the run writes one spectrum file per
// order for every project file; "Abbruch" leaves no orders.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <atomic>
#include <filesystem>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "FrequencyDialogFixture.h"
#include "gui/frequency/OrderSpectraDialog.h"

using namespace proctest;

namespace {

// Adds nothing to RunTest but a suite name of its own; the temporary folder comes from there.
class OrderSpectraDialogTest : public RunTest {};

TEST_F(OrderSpectraDialogTest, OkFixesOrdersAndRunWritesThem) {
  kvgui::COrdercut cancelled;
  EXPECT_EQ(kvtest::runModal(cancelled, [&] { return cancelled.doModal(); }, [&] {
              cancelled.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            }),
            QDialog::Rejected);
  // The orders are filled in only by OK, so a cancelled dialog hands an empty list to its caller.
  EXPECT_TRUE(cancelled.settings().orders.empty());

  kvgui::COrdercut dlg;
  // Asserted rather than expected, because the settings used below hold orders only after OK.
  ASSERT_EQ(kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
              EXPECT_EQ(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(), "Abbruch");
              kvtest::SaveScreen(&dlg, "order-spectra-dialog");
              dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            }),
            QDialog::Accepted);
  EXPECT_EQ(dlg.settings().orders, (std::vector<double>{1.0, 1.5, 2.0}));
  EXPECT_EQ(dlg.settings().blockSize, 1024u);

  // Both channels are ramps, the second twice as steep: over 3000 samples they climb to 30 and 60.
  freqtest::writeTwoChannels(dir.path(), "p.rsp", 3000, 100.0, [](std::uint64_t s, int c) { return 0.01 * static_cast<double>(s) * c; });
  PsdJob job;
  job.dataDirectory = CFilename(dir.path().string() + "/");
  job.files = {record("p.rsp", FT_RPC, 1, 3000)};
  job.channels = {0, 1, 2};
  std::atomic<bool> cancel{false};
  CPsdRun run(dlg.settings(), job, cancel);
  ASSERT_EQ(run.ComputePsd(), 1);
  // The order stands in the file name with two decimals and an underscore for the point, so order
  // 1.5 of p.rsp becomes p_ord1_50.PSD.
  for (const char* f : {"p_ord1_0.PSD", "p_ord1_50.PSD", "p_ord2_0.PSD"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;
}

}  // namespace
