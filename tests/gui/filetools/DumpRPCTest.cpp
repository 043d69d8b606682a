// Dialog 1557 as a person uses it: the records in the table, a value typed in, the text list
// written and opened, "Speichern" writing the records, Cancel leaving the file alone.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "FileToolWindows.h"
#include "core/filetools/FiletoolsFixture.h"
#include "gui/filetools/DumpRPC.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"

namespace {

// Creates an RPC file whose header records the dialog lists, edits and saves. Row 0 of the table
// is the heading, so record n stands in row n and starts at byte (n - 1) * 128 of the file. The
// text list is written from the records as read, while OK checks the edited ones and writes them
// back. The tests compare the file's bytes before and after, which shows whether a save took
// place.
struct RpcFile {
  kvtest::TempDir dir;
  // This initialiser uses dir, so it has to be declared after it.
  std::filesystem::path file = dir / "drive.rsp";
  RpcFile() { ftest::writeSeries(file, 300, 2, 2048, [](std::uint64_t s, int c) { return double(s % 40) * c; }); }
};

// Looks a record up by name, because its row depends on what the header holds. The result is -1 if
// the name is missing, which callers rule out with a check for > 0 where they need it.
int rowOf(CDumpRPC& d, const std::string& key) {
  for (int r = 1; r < d.Table().GetRowCount(); ++r)
    if (d.Table().GetItemText(r, 1) == key) return r;
  return -1;
}

TEST(DumpRpcWindow, TypedValueIsSavedAndTheListOpens) {
  RpcFile f;
  kv::ScriptedUserReport report;
  CDumpRPC dialog(CFilename(f.file), nullptr, &report);
  // Tells before the dialog is set up whether the file can be shown.
  ASSERT_FALSE(dialog.IsUnsuitable());
  CFilename opened;
  dialog.openText = [&](const CFilename& p) { opened = p; };
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  const int p = dialog.Dump().ParamCount();
  EXPECT_EQ(dialog.findChild<QLabel*>("504")->text(), QString::number(p));
  // One more than the records, for the heading row.
  EXPECT_EQ(dialog.Table().GetRowCount(), p + 1);
  EXPECT_EQ(dialog.Table().GetItemText(0, 1), "Bezeichnung");
  EXPECT_EQ(dialog.Table().GetItemText(1, 0), "1");
  EXPECT_EQ(dialog.Table().GetItemText(1, 1), "FORMAT");
  const int desc = rowOf(dialog, "DESC.CHAN_2");
  ASSERT_GT(desc, 0);
  ftwin::typeIntoCell(dialog.Table().Grid, desc, 2, "Rear axle, left");
  EXPECT_EQ(dialog.Table().GetItemText(desc, 2), "Rear axle, left");
  kvtest::SaveScreen(&dialog, "DumpRPC");

  // The list holds the records as read, not the edit.
  QTest::mouseClick(dialog.TextButton(), Qt::LeftButton);
  EXPECT_EQ(opened.ToPath(), f.dir / "drive.TXT");
  const std::string list = kvtest::readBytes(f.dir / "drive.TXT");
  // The + 2 keeps the line end in the comparison. The line has the number, two tabs, the name, a
  // tab and the value.
  EXPECT_EQ(list.substr(0, list.find("\r\n") + 2), "1\t\tFORMAT\t" + dialog.Dump().Values()[0] + "\r\n");
  EXPECT_EQ(list.find("Rear axle"), std::string::npos);

  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(report.requests().empty());
  const std::string bytes = kvtest::readBytes(f.file);
  // For example, row 5 is the fourth record after the first and starts at 4 * 128 = 512.
  const std::size_t at = static_cast<std::size_t>(desc - 1) * 128;
  EXPECT_EQ(bytes.substr(at, 12), std::string("DESC.CHAN_2") + '\0');
  // The value starts 32 bytes into the record. Its 15 characters and the closing zero make 16.
  EXPECT_EQ(bytes.substr(at + 32, 16), std::string("Rear axle, left") + '\0');
}

TEST(DumpRpcWindow, CancelAndARefusedSaveWriteNothing) {
  RpcFile f;
  const std::string before = kvtest::readBytes(f.file);
  {
    // The inner scope destroys this dialog before the file is compared and opened again.
    CDumpRPC dialog{CFilename(f.file)};
    ASSERT_TRUE(dialog.onInitDialog());
    dialog.show();
    ftwin::typeIntoCell(dialog.Table().Grid, 2, 2, "changed");
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(kvtest::readBytes(f.file), before);

  kv::ScriptedUserReport report;
  CDumpRPC dialog(CFilename(f.file), nullptr, &report);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  // A count of 7 does not fit the records present, so OK has to refuse it and name the record.
  ftwin::typeIntoCell(dialog.Table().Grid, rowOf(dialog, "NUM_PARAMS"), 2, "7");
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());  // stays open to be mended
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_NE(report.requests()[0].text.find("NUM_PARAMS"), std::string::npos);
  // The refused edit is still in the table, and Cancel drops it.
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  EXPECT_EQ(kvtest::readBytes(f.file), before);
}

TEST(DumpRpcWindow, ALuranFileIsNotShown) {
  kvtest::TempDir dir;
  ftest::writeSeries(dir / "A.RMS", 100, 1, 10, [](std::uint64_t s, int) { return double(s); });
  // The LURAN format is turned down with false, so no window waits for input.
  EXPECT_FALSE(RunDumpRpc(CFilename(dir / "A.RMS"), nullptr, {}));
}

}  // namespace
