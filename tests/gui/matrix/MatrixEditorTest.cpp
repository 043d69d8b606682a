// The matrix editor on real files: an old file gets the defaults and is saved as V1.2, force
// columns move with their names and units, the limits of inserting and deleting, weights that
// keep their digits, and a failed save that keeps the editor open.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "core/matrix/FileMatrix.h"
#include "core/matrix/Matrix.h"
#include "gui/matrix/MatrixEditor.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// A V1.0 file with no sections for channels, force names or units, so all of these must come from
// defaults. Three rows and two columns leave room for exactly one more force, and six different
// values show up any misplaced cell.
const char* kOld =
    "ZDL-MFF V1.0\r\n[TRANSFORM]\r\nRows=3\r\nCols=2\r\n1\t2\r\n3\t4\r\n5\t6\r\n"
    "[WEIGHT]\r\nRows=3\r\nCols=3\r\n0.5\t0\t0\r\n0\t1.25\t0\r\n0\t0\t1\r\n[END]\r\n";

// One channel for each row of kOld, so that matrix already has its full number of rows; kPrecise
// has two rows and leaves one channel over.
const std::vector<std::string> kChannels = {"001_A", "002_B", "003_C"};

// A real mouse click, so the dialog's own handlers run. The dialog must hold a QDialogButtonBox
// with the requested button, because both lookups are used directly.
void PressButton(QDialog& d, QDialogButtonBox::StandardButton b) {
  QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(b), Qt::LeftButton);
}

}  // namespace

TEST(MatrixEditor, OldFileDefaultsMovesAndSave) {
  kvtest::TempDir dir;
  const std::string path = (dir.path() / "OLD.MFF").string();
  kvtest::writeBytes(path, kOld);
  kvgui::CEKMatrixEdit ed(path, kChannels);
  ASSERT_EQ(ed.FileMissing(), 0);
  const int r = kvtest::runModal(ed, [&] { return ed.doModal(); }, [&] {
    kvgui::CGridDlg& t = ed.transformTable();
    // The six rows are the heading, three matrix rows, the force names and the units; the four
    // columns are the labels, two forces and the channel. With R matrix rows the names stand in
    // row R+1 and the units in R+2. A failing ASSERT in here leaves only the lambda, not the test.
    ASSERT_EQ(t.GetRowCount(), 6);
    ASSERT_EQ(t.GetColumnCount(), 4);
    EXPECT_EQ(t.GetItemText(0, 1), "Kraft #1");
    EXPECT_EQ(t.GetItemText(0, 3), "Kanal ");
    EXPECT_EQ(t.GetItemText(2, 0), "Msm.Point #2");
    EXPECT_EQ(t.GetItemText(4, 1), "Kraft_x");
    EXPECT_EQ(t.GetItemText(5, 2), "kN");
    // Combo entries count from 0 and matrix rows from 1, so row 3 defaults to entry 2, the third
    // channel.
    EXPECT_EQ(t.Grid->GetComboCurSel(3, 3), 2);
    EXPECT_EQ(ed.weightTable().GetItemText(2, 2), "1.25");
    t.SetItemText(4, 2, "My");
    t.SetItemText(5, 2, "kN m");
    // "Rechts" on the last force column, "Auf" on the first row: nothing moves.
    t.Grid->SetSelectedRange(1, 2, 3, 2);
    ed.button(1126)->click();
    EXPECT_EQ(t.GetItemText(1, 2), "2");
    // The range gives first row, first column, last row, last column. The force cells alone make a
    // whole row; the channel cell need not be selected.
    t.Grid->SetSelectedRange(1, 1, 1, 2);
    ed.button(1123)->click();
    EXPECT_EQ(t.GetItemText(1, 1), "1");
    // "Links" moves the second force with its name and unit.
    t.Grid->SetSelectedRange(1, 2, 3, 2);
    ed.button(1125)->click();
    EXPECT_EQ(t.GetItemText(1, 1), "2");
    EXPECT_EQ(t.GetItemText(4, 1), "My");
    EXPECT_EQ(t.GetItemText(5, 1), "kN m");
    EXPECT_EQ(t.GetItemText(4, 2), "Kraft_x");
    EXPECT_EQ(t.Grid->GetSelectedCellRange().minCol, 1);  // the selection follows
    // "Ab" moves the first row with its channel.
    t.Grid->SetSelectedRange(1, 1, 1, 2);
    ed.button(1124)->click();
    EXPECT_EQ(t.GetItemText(2, 1), "2");
    EXPECT_EQ(t.Grid->GetComboCurSel(2, 3), 0);
    EXPECT_EQ(t.Grid->GetComboCurSel(1, 3), 1);
    // As many rows as channels: no row is inserted. F < R: a force column is.
    t.Grid->SetSelectedRange(2, 1, 2, 2);
    ed.button(1037)->click();
    EXPECT_EQ(t.GetRowCount(), 6);
    t.Grid->SetSelectedRange(1, 2, 3, 2);
    ed.button(1037)->click();
    ASSERT_EQ(t.GetColumnCount(), 5);
    // The new column takes the selected place 2 and pushes Kraft_x to column 3, so deleting column
    // 2 later restores the earlier layout.
    EXPECT_EQ(t.GetItemText(4, 2), "Kraft");
    // F = R now: neither another column nor deleting a row.
    ed.button(1037)->click();
    EXPECT_EQ(t.GetColumnCount(), 5);
    // With three forces a whole row reaches to column 3. Deleting it would leave two rows for
    // three forces.
    t.Grid->SetSelectedRange(3, 1, 3, 3);
    ed.button(660)->click();
    EXPECT_EQ(t.GetRowCount(), 6);
    // Deleting the new column again, through the context menu.
    t.Grid->SetSelectedRange(1, 2, 1, 2);
    {
      QMenu menu;
      ed.FillContextMenu(menu);
      ASSERT_EQ(menu.actions().size(), 2);
      EXPECT_FALSE(menu.actions()[0]->isEnabled());  // one cell
    }
    t.Grid->SetSelectedRange(1, 2, 3, 2);
    {
      QMenu menu;
      ed.FillContextMenu(menu);
      ASSERT_EQ(menu.actions()[0]->text(), "Zeile/Spalte löschen");
      ASSERT_TRUE(menu.actions()[0]->isEnabled());
      menu.actions()[0]->trigger();
    }
    EXPECT_EQ(t.GetColumnCount(), 4);
    kvtest::SaveScreen(&ed, "matrix-editor");
    PressButton(ed, QDialogButtonBox::Ok);
  });
  ASSERT_EQ(r, QDialog::Accepted);
  EXPECT_EQ(ed.ChannelIndices(), (std::vector<int>{1, 0, 2}));
  CFileMatrix f(path);
  EXPECT_EQ(f.GetVersion(), "V1.2");
  // Values run row by row. "Links" turned 1 2 / 3 4 / 5 6 into 2 1 / 4 3 / 6 5, then "Ab" swapped
  // the first two rows.
  EXPECT_EQ(CMatrix("TRANSFORM", path).Values(), (std::vector<double>{4, 3, 2, 1, 6, 5}));
  // Moving a matrix row does not reorder the weights: 1.25 is still the second diagonal value.
  EXPECT_EQ(CMatrix("WEIGHT", path).Values(), (std::vector<double>{0.5, 0, 0, 0, 1.25, 0, 0, 0, 1}));
  EXPECT_EQ(CMatrix("CHANNUMS", path).Values(), (std::vector<double>{1, 0, 2}));
  EXPECT_EQ(f.ReadStringColumn("FORCES").value(), (std::vector<std::string>{"My", "Kraft_x"}));
  // CHANDESC holds the units in force order, so "kN m" comes first, just as My does in FORCES.
  EXPECT_EQ(f.ReadStringColumn("CHANDESC").value(), (std::vector<std::string>{"kN m", "kN"}));
}

TEST(MatrixEditor, AFailedSaveIsReportedAndTheEditorStaysOpen) {
  kvtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "gone");
  const std::string path = (dir.path() / "gone" / "M.MFF").string();
  kvtest::writeBytes(path, kOld);
  kv::ScriptedUserReport report;
  // Collects messages instead of showing them, so the text can be checked below.
  kv::ScopedUserReport scope{report};
  kvgui::CEKMatrixEdit ed(path, kChannels);
  const int r = kvtest::runModal(ed, [&] { return ed.doModal(); }, [&] {
    // The folder goes only after the editor has read its file, so loading succeeds and just the
    // save fails.
    std::filesystem::remove_all(dir.path() / "gone");
    PressButton(ed, QDialogButtonBox::Ok);
    EXPECT_TRUE(ed.isVisible());
    ASSERT_EQ(report.texts().size(), 1u);
    // rfind with position 0 tests the beginning only; whatever follows the line break is left
    // open.
    EXPECT_EQ(report.texts()[0].rfind("Matrixdatei kann nicht geschrieben werden!\n", 0), 0u);
    PressButton(ed, QDialogButtonBox::Cancel);
  });
  EXPECT_EQ(r, QDialog::Rejected);
  kvgui::CEKMatrixEdit missing((dir.path() / "none.mff").string(), kChannels);
  EXPECT_EQ(missing.FileMissing(), 1);
}

namespace {

// The numbers have more digits than the grid shows, and NOTES is an extra section that must
// survive a save.
const char* kPrecise =
    "ZDL-MFF V1.1\r\n[TRANSFORM]\r\nRows=2\r\nCols=1\r\nUnitSrc=um/m\r\nUnitDest=kN\r\n0.123456789012\r\n-7.0000000001\r\n"
    "[WEIGHT]\r\nRows=2\r\nCols=2\r\nUnitSrc=-\r\nUnitDest=-\r\n1.23456789012345 0\r\n0 1\r\n"
    "[NOTES]\r\nRows=1\r\nCols=1\r\nUnitSrc=\r\nUnitDest=\r\n9\r\n[END]\r\n";

}  // namespace

TEST(MatrixEditor, UnchangedCellsKeepTheirExactValuesAndAV11FileItsUnits) {
  kvtest::TempDir dir;
  const std::string path = (dir.path() / "P.MFF").string();
  kvtest::writeBytes(path, kPrecise);
  {
    // The inner block destroys this editor before the file is read back.
    kvgui::CEKMatrixEdit ed(path, kChannels);
    const int r = kvtest::runModal(ed, [&] { return ed.doModal(); }, [&] {
      // Shown with eight digits; only the second weight row is typed over.
      EXPECT_EQ(ed.transformTable().GetItemText(1, 1), "0.12345679");
      ed.weightTable().SetItemText(2, 2, "2.5");
      // Two matrix rows put the force names in row 3.
      ed.transformTable().SetItemText(3, 1, "Fx");
      PressButton(ed, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(r, QDialog::Accepted);
  }
  // Compared exactly: a value saved from its displayed text would come back as 0.12345679 and fail
  // here.
  EXPECT_EQ(CMatrix("TRANSFORM", path).Values(), (std::vector<double>{0.123456789012, -7.0000000001}));
  EXPECT_EQ(CMatrix("WEIGHT", path).Values(), (std::vector<double>{1.23456789012345, 0, 0, 2.5}));
  EXPECT_EQ(CMatrix("NOTES", path).Values(), (std::vector<double>{9}));
  CFileMatrix f(path);
  EXPECT_EQ(f.GetVersion(), "V1.1");
  EXPECT_EQ(f.GetUnitSrc("TRANSFORM"), "um/m");
  EXPECT_EQ(f.GetUnitDest("TRANSFORM"), "kN");
  // Opened again, the editor shows the names and channels it saved.
  kvgui::CEKMatrixEdit again(path, kChannels);
  // A new editor knows only what is on disk, so "Fx" proves that the name was written to the file.
  const int r = kvtest::runModal(again, [&] { return again.doModal(); }, [&] {
    EXPECT_EQ(again.transformTable().GetItemText(3, 1), "Fx");
    PressButton(again, QDialogButtonBox::Cancel);
  });
  EXPECT_EQ(r, QDialog::Rejected);
}

TEST(MatrixEditor, SaveUnderAnotherNameKeepsTheOriginalAndItsOtherSections) {
  kvtest::TempDir dir;
  const std::string path = (dir.path() / "P.MFF").string();
  kvtest::writeBytes(path, kPrecise);
  kvgui::CEKMatrixEdit ed(path, kChannels);
  std::string offered;
  // Stands in for the file dialog and returns a name without extension; the editor is expected to
  // add ".MFF".
  ed.chooseSaveAs = [&](const std::string& current) {
    offered = current;
    return (dir.path() / "COPY").string();
  };
  const int r = kvtest::runModal(ed, [&] { return ed.doModal(); }, [&] {
    ed.transformTable().SetItemText(1, 1, "0.5");
    // The button is found by its caption, and its click alone must end the dialog as accepted,
    // since OK is not pressed.
    for (QPushButton* b : ed.findChildren<QPushButton*>())
      if (b->text() == "Speichern unter") b->click();
  });
  ASSERT_EQ(r, QDialog::Accepted);
  EXPECT_EQ(offered, path);
  const std::string copy = (dir.path() / "COPY.MFF").string();
  // After saving, the editor's path is the copy, no longer the file it opened.
  EXPECT_EQ(ed.Path(), copy);
  EXPECT_EQ(CMatrix("TRANSFORM", copy).Values(), (std::vector<double>{0.5, -7.0000000001}));
  EXPECT_EQ(CMatrix("NOTES", copy).Values(), (std::vector<double>{9}));
  EXPECT_EQ(CFileMatrix(copy).GetUnitSrc("TRANSFORM"), "um/m");
  // The original must match byte for byte, so even rewriting it with equal values in another
  // layout would fail.
  EXPECT_EQ(kvtest::readBytes(path), kPrecise);
}
