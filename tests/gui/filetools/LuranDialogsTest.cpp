// Dialogs 191 and 192 as a person uses them: a channel name and a scale typed into the table,
// a header field into the header dialog, "Speichern" writing every file; Cancel writing nothing.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

#include "FileToolWindows.h"
#include "core/documents/KolvarDoc.h"
#include "core/filetools/FiletoolsFixture.h"
#include "gui/filetools/LuranDialogs.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"
#include "gui/framework/UserInput.h"

namespace {

// Gives the tests a folder of small two-channel LURAN files listed in a document, and checks what
// dialogs 191 and 192 write into them. The table dialog opens the header dialog through
// runHeaderDialog, which the tests replace with a function that works the header dialog directly
// and returns its result. Values from both dialogs reach the files when the table dialog is
// accepted. The number of names given decides the mode: with one file the frames can be edited,
// with two they are locked.
struct Files {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  explicit Files(std::initializer_list<const char*> names) {
    doc.m_folder = dir.path().string() + "/";
    for (const char* n : names) {
      ftest::writeSeries(dir / n, 100, 2, 40, [](std::uint64_t s, int c) { return double(s) * c; });
      CInputfileinfo r;
      r.FileName = n;
      r.FormatCode = 100;
      doc.m_files.push_back(r);
    }
  }
};

using kvtest::ui::press;

TEST(LuranWindows, TypedRecordsAndHeaderAreWrittenIntoEveryFile) {
  Files f({"A.RMS", "B.RMS"});
  CLuranDesc dialog(f.doc);
  dialog.runHeaderDialog = [](CLuranhea& h) {
    h.onInitDialog();
    h.show();
    EXPECT_FALSE(h.Edit(431)->isEnabled());  // a project keeps each file's frames
    EXPECT_EQ(h.Edit(421)->text().left(5), "LURAN");
    h.Edit(437)->setText("42");
    kvtest::SaveScreen(&h, "Luranhea");
    QTest::mouseClick(h.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    return h.result();
  };
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  // One heading row and one row for each of the two channels, so the row number equals the channel
  // number.
  EXPECT_EQ(dialog.Table().GetRowCount(), 3);
  EXPECT_EQ(dialog.Table().GetColumnCount(), 28);
  EXPECT_EQ(dialog.Table().GetItemText(0, 8), "Kanalbez.");
  EXPECT_EQ(dialog.Table().GetItemText(2, 0), "02");
  EXPECT_EQ(dialog.Table().GetItemText(1, 8), "Ch1");
  EXPECT_TRUE(dialog.Table().GetGrid().GetItemState(1, 6) & 0x08);  // read-only in a project
  ftwin::typeIntoCell(dialog.Table().Grid, 1, 8, "Vorderachse");
  // Typed with a decimal comma. 0.25 is exact in binary, so the stored float can be compared
  // without a tolerance.
  ftwin::typeIntoCell(dialog.Table().Grid, 2, 10, "0,25");
  QTest::mouseClick(dialog.HeaderButton(), Qt::LeftButton);
  kvtest::SaveScreen(&dialog, "LuranDesc");
  press(dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  for (const char* n : {"A.RMS", "B.RMS"}) {
    const std::string bytes = kvtest::readBytes(f.dir / n);
    // The first channel record starts at byte 256 with the name 40 bytes into it. The length 12 is
    // given explicitly so that the closing zero after the 11 letters is compared too.
    EXPECT_EQ(bytes.substr(256 + 40, 12), std::string("Vorderachse\0", 12)) << n;
    float scale;
    // Records are 168 bytes long and the scale lies 64 bytes into one, so the second channel's
    // scale is at 256 + 168 + 64 = 488. memcpy avoids reading a float through a char pointer.
    std::memcpy(&scale, bytes.data() + 256 + 168 + 64, 4);
    EXPECT_EQ(scale, 0.25f) << n;
    std::int32_t second;
    std::memcpy(&second, bytes.data() + 104, 4);
    EXPECT_EQ(second, 42) << n;
  }
}

TEST(LuranWindows, CancelWritesNothingAndRpcFilesAreRefused) {
  Files f({"A.RMS"});
  const std::string before = kvtest::readBytes(f.dir / "A.RMS");
  {
    CLuranDesc dialog(f.doc);
    dialog.runHeaderDialog = [](CLuranhea& h) {
      h.onInitDialog();
      h.Edit(437)->setText("42");
      EXPECT_TRUE(h.Edit(431)->isEnabled());  // a single file's frames are editable
      QTest::mouseClick(h.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      return h.result();
    };
    ASSERT_TRUE(dialog.onInitDialog());
    dialog.show();
    QTest::mouseClick(dialog.HeaderButton(), Qt::LeftButton);
    ftwin::typeIntoCell(dialog.Table().Grid, 1, 8, "Weg");
    press(dialog, QDialogButtonBox::Cancel);
  }
  // Compared after the block has closed, so a write from the dialog's destructor would show up as
  // well.
  EXPECT_EQ(kvtest::readBytes(f.dir / "A.RMS"), before);

  // Only the format code in the list changes; the file on disk stays as it was, so the refusal
  // follows from the listed code.
  f.doc.m_files.front().FormatCode = 300;
  kv::ScriptedUserReport report;
  CLuranDesc refused(f.doc, nullptr, &report);
  EXPECT_FALSE(refused.onInitDialog());
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_NE(report.requests()[0].text.find("RPCIII"), std::string::npos);
}

}  // namespace
