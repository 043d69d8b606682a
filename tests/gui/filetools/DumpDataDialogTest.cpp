// Dialog 262 as a person uses it: values typed into cells (a wrong one refused), a point typed
// and gone to in another block, the raw display, OK writing the edits and Cancel writing none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include "FileToolWindows.h"
#include "core/documents/KolvarDoc.h"
#include "core/filetools/FiletoolsFixture.h"
#include "gui/filetools/DumpDataDialog.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"

namespace {

// Writes a two-channel LURAN file and lists it in a document, so the dialog can edit real samples.
// The dialog loads one block at a time, holds edits as pending steps and writes them to disk on
// OK. The tests therefore edit cells, change block or display in between, close the dialog and
// then read the file afresh. Samples and channels count from 1 in the generated values: point 10
// of channel 2 holds 10 * 2 = 20.
struct DataFile {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  DataFile() {
    ftest::writeSeries(dir / "A.RMS", 100, 2, 2500, [](std::uint64_t s, int c) { return double(s % 50) * c; }, 200.0);
    doc.m_folder = dir.path().string() + "/";
    CInputfileinfo r;
    r.FileName = "A.RMS";
    r.FormatCode = 100;
    doc.m_files.push_back(r);
  }
};

// Double-clicks the cell's editor open, types the text and presses Return.
void typeIntoCell(QTableView* table, int row, int column, const QString& text) {
  // Model rows and columns count from 0, so point 10 of channel 1 is row 9, column 0.
  const QModelIndex index = table->model()->index(row, column);
  table->setCurrentIndex(index);
  table->edit(index);
  // The editor gets the focus through queued events. Without this the focus widget below could
  // still be the table.
  ftwin::settle();
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // A failed ASSERT leaves this helper only, the calling test goes on.
  ASSERT_NE(editor, nullptr);
  // The editor opens with the old value in it, so the typed text has to replace it.
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  ftwin::settle();
}

template <typename W>
W* control(const CDumpData& d, int id) {
  return qobject_cast<W*>(d.Control(id));
}

TEST(DumpDataWindow, EditsInTwoBlocksAreWrittenOnOk) {
  DataFile f;
  kv::ScriptedUserReport report;
  CSingleDumpData dialog(f.doc, nullptr, &report);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  ftwin::settle();
  EXPECT_EQ(control<QLabel>(dialog, 110)->text(), "A.RMS");
  EXPECT_TRUE(control<QRadioButton>(dialog, 688)->isChecked());
  EXPECT_TRUE(control<QSlider>(dialog, 703)->isVisible());
  EXPECT_EQ(control<QLabel>(dialog, 706)->text(), "Block  1 / 3");
  // The table holds the loaded block, not the file's 2500 points.
  EXPECT_EQ(dialog.Table()->model()->rowCount(), 1001);
  EXPECT_EQ(dialog.Table()->model()->headerData(0, Qt::Horizontal).toString(), "Ch1\nkN");
  EXPECT_EQ(dialog.Table()->model()->headerData(9, Qt::Vertical).toString(), "10");

  // A decimal comma is accepted: 33,5 is read back as 33.5 at the end.
  typeIntoCell(dialog.Table(), 9, 0, "33,5");  // point 10, channel 1
  EXPECT_TRUE(report.requests().empty());
  typeIntoCell(dialog.Table(), 9, 1, "900");  // outside the channel's range
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].caption, "Benutzerhinweis");

  // Point 2200 lies in the third block, so going there loads other rows while the edit made in the
  // first block is still pending.
  QTest::keyClicks(control<QLineEdit>(dialog, 711), "2200");
  QTest::mouseClick(control<QPushButton>(dialog, 709), Qt::LeftButton);
  EXPECT_EQ(dialog.LoadedBlock(), 3u);
  // A row is relative to the loaded block, so PointOfRow is needed to get back to the point in the
  // file.
  EXPECT_EQ(dialog.PointOfRow(dialog.Table()->currentIndex().row()), 2200u);
  EXPECT_EQ(control<QLabel>(dialog, 707)->text(), "Punkt  2200 / 2500");
  typeIntoCell(dialog.Table(), dialog.Table()->currentIndex().row(), 1, "-150");

  // The raw display shows whole numbers, the edits included.
  QTest::mouseClick(control<QRadioButton>(dialog, 687), Qt::LeftButton);
  EXPECT_TRUE(dialog.RawMode());
  // Raw values carry no unit, so kN gives way to [-].
  EXPECT_EQ(dialog.Table()->model()->headerData(0, Qt::Horizontal).toString(), "Ch1\n[-]");
  kvtest::SaveScreen(&dialog, "DumpData");
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  const auto after = ftest::readSeries(f.dir / "A.RMS");
  // Samples are stored as scaled whole numbers, so a value may come back slightly rounded. Two
  // half steps allow one whole step of difference.
  const double tol = ftest::halfStep(200.0) * 2;
  EXPECT_NEAR(after.values[0][9], 33.5, tol);
  EXPECT_NEAR(after.values[1][9], 20.0, tol);  // the refused value left the sample alone
  EXPECT_NEAR(after.values[1][2199], -150.0, tol);
  // The other channel at the same point keeps its generated value: 2200 % 50 is 0.
  EXPECT_NEAR(after.values[0][2199], 0.0, tol);
}

TEST(DumpDataWindow, CancelAfterEditsLeavesTheFileAlone) {
  DataFile f;
  // The samples lie in A.DTA beside the A.RMS header, so this is the file an edit would change.
  const std::string before = kvtest::readBytes(f.dir / "A.DTA");
  CSingleDumpData dialog(f.doc);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  typeIntoCell(dialog.Table(), 3, 0, "12");
  QTest::mouseClick(control<QRadioButton>(dialog, 687), Qt::LeftButton);  // a display switch writes nothing
  typeIntoCell(dialog.Table(), 4, 1, "7");
  // The edit made before the display switch is still pending, and the switch itself adds no step.
  EXPECT_EQ(dialog.File().PendingSteps(), 2u);
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(kvtest::readBytes(f.dir / "A.DTA"), before);
}

}  // namespace
