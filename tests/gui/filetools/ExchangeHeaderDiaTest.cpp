// Dialog 363 as a person uses it: both files chosen (a cancelled choice keeps the earlier one),
// OK makes the _MH copy beside the target with the source's SIM.IDs and opens the target.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "core/filetools/FiletoolsFixture.h"
#include "gui/filetools/ExchangeHeaderDia.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"

namespace {

// Chooses a source and a target through scripted answers, then lets OK build the copy. OK stays
// disabled until both files are set, and the new name is derived from the target. The hook answers
// the clicks in order, so the list must hold as many entries as there are clicks on the two
// buttons. This test follows the successful path, the next one a target that is not an RPC file.
TEST(ExchangeHeaderWindow, BothChoicesEnableOkWhichMakesTheCopy) {
  kvtest::TempDir dir;
  ftest::writeRpcWithSimIds(dir / "sim.rsp", 3, "AXLE_");
  // The target gets no id prefix, so an AXLE_ id in the copy must come from the source.
  ftest::writeRpcWithSimIds(dir / "drive.tim", 2, nullptr);
  kv::ScriptedUserReport report;
  CExchangeHeaderDia dialog(nullptr, &report);
  // The empty entry is a cancelled chooser. It falls to the second click on the source button.
  QStringList answers{QString::fromStdString((dir / "sim.rsp").string()), "",
                      QString::fromStdString((dir / "drive.tim").string())};
  dialog.chooseFile = [&](QWidget*) { return answers.takeFirst(); };
  CFilename opened;
  dialog.openTarget = [&](const CFilename& p) { opened = p; };
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  QTest::mouseClick(dialog.SourceButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.SourceEdit()->text(), "sim.rsp");
  QTest::mouseClick(dialog.SourceButton(), Qt::LeftButton);  // cancelled: the choice stays
  EXPECT_EQ(dialog.SourceEdit()->text(), "sim.rsp");
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  QTest::mouseClick(dialog.TargetButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.TargetEdit()->text(), "drive.tim");
  // _MH goes before the extension: drive.tim gives drive_MH.tim.
  EXPECT_EQ(dialog.NewEdit()->text(), "drive_MH.tim");
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  kvtest::SaveScreen(&dialog, "ExchangeHeaderDia");
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(report.requests().empty());
  // The target itself is opened, not the new copy.
  EXPECT_EQ(opened.ToPath(), dir / "drive.tim");
  CRPCFile copy{CFilename(dir / "drive_MH.tim")};
  // The header is read only if the file opened, and the SIM.ID is asked for after both.
  ASSERT_TRUE(copy.Open(ftest::kRead, false) && copy.ReadHeader(0));
  EXPECT_EQ(copy.GetChannelSimId(2), "AXLE_2");
}

TEST(ExchangeHeaderWindow, AFailedExchangeIsReportedAndOpensNothing) {
  kvtest::TempDir dir;
  ftest::writeRpcWithSimIds(dir / "sim.rsp", 2, "AXLE_");
  // A LURAN file as target makes the exchange fail after OK, since the choice itself is accepted.
  ftest::writeSeries(dir / "lur.RMS", 100, 2, 10, [](std::uint64_t s, int) { return double(s); });
  kv::ScriptedUserReport report;
  // Catches messages from code that uses the current report instead of the one handed to the
  // dialog. Both arrive in the same list.
  kv::ScopedUserReport scope(report);
  CExchangeHeaderDia dialog(nullptr, &report);
  QStringList answers{QString::fromStdString((dir / "sim.rsp").string()),
                      QString::fromStdString((dir / "lur.RMS").string())};
  dialog.chooseFile = [&](QWidget*) { return answers.takeFirst(); };
  bool opened = false;
  dialog.openTarget = [&](const CFilename&) { opened = true; };
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  QTest::mouseClick(dialog.SourceButton(), Qt::LeftButton);
  QTest::mouseClick(dialog.TargetButton(), Qt::LeftButton);
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(report.requests().empty());
  // A failed run leaves no partly made copy behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "lur_MH.RMS"));
}

}  // namespace
