// The equivalent-forces dialog as a person uses it: a matrix file loaded, a strain channel
// chosen in the table, OK, and the run over what the dialog handed it; the checks of OK with
// their messages; "Check Matrix" in the inverse-matrix display; the defaults of a new matrix
// file; and the relative-error table with its light-red rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "../../core/processing/ProcessingFixture.h"
#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "core/matrix/EquivalentForces.h"
#include "core/matrix/FileMatrix.h"
#include "core/matrix/Matrix.h"
#include "gui/frequency/MatrixDialogs.h"
#include "gui/matrix/EquivalentForcesDialogs.h"
#include "gui/matrix/MatrixEditor.h"

namespace {

class ChosenFile : public kvgui::CErsatzKrDlg {
 public:
  using CErsatzKrDlg::CErsatzKrDlg;
  std::string next;

 protected:
  std::string ChooseMatrixFile() override { return next; }
};

const char* kMatrix =
    "ZDL-MFF V1.2\r\n[TRANSFORM]\r\nRows=3\r\nCols=2\r\n1\t0.2\r\n0.3\t-1.5\r\n0.7\t0.0000012345\r\n"
    "[WEIGHT]\r\nRows=3\r\nCols=3\r\n2.00\t0.10\t0.00\r\n0.10\t1.00\t0.00\r\n0.00\t0.00\t0.50\r\n"
    "[CHANNUMS]\r\nRows=3\r\nCols=1\r\n0\r\n1\r\n2\r\n[CHANDESC]\r\nRows=2\r\nCols=1\r\nkN\r\nkN m\r\n"
    "[FORCES]\r\nRows=2\r\nCols=1\r\nFx vorn\r\nMy\r\n[NOTES]\r\nRows=1\r\nCols=2\r\n7\t8\r\n[END]\r\n";

void PressOk(QDialog& d) {
  QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}
void PressCancel(QDialog& d) {
  QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

class EquivalentForcesDialog : public proctest::RunTest {
 protected:
  void SetUp() override {
    proctest::RunTest::SetUp();
    proctest::writeSignal(dir.path(), "IN.RSP", {FT_RPC, 4, 1024, 100.0, 2, 100.0},
                          [](std::uint64_t s, int c) { return std::sin(0.01 * static_cast<double>(s * c)) * c; });
    std::filesystem::create_directories(dir.path() / "mat");
    kvtest::writeBytes(dir.path() / "mat" / "RIG.MFF", kMatrix);
  }
  CFilename folder() const { return CFilename(dir.path().string() + "/"); }
  std::string matrix() const { return (dir.path() / "mat" / "RIG.MFF").string(); }
};

}  // namespace

TEST_F(EquivalentForcesDialog, LoadChooseOkAndRun) {
  ChosenFile dlg(CFilename(), folder(), proctest::record("IN.RSP", FT_RPC));
  dlg.next = matrix();
  const int r = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    // Without a matrix file of its own the dialog starts on a default 2 x 2 one.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "IN.MFF"));
    EXPECT_EQ(dlg.forceName()->text(), "IN_EK.RSP");
    EXPECT_EQ(dlg.backName()->text(), "IN_RR.RSP");
    dlg.button(527)->click();
    EXPECT_EQ(dlg.matrixName()->text(), "RIG.MFF");
    EXPECT_EQ(dlg.transformCombo()->currentText(), "TRANSFORM");
    EXPECT_EQ(dlg.weightCombo()->currentText(), "WEIGHT");
    EXPECT_EQ(dlg.transformCombo()->count(), 6);
    ASSERT_EQ(dlg.strainList()->count(), 3);
    EXPECT_EQ(dlg.strainList()->item(2)->text(), "003_Ch3");
    kvgui::CGridDlg& t = dlg.table();
    ASSERT_EQ(t.GetRowCount(), 6);
    ASSERT_EQ(t.GetColumnCount(), 5);
    EXPECT_EQ(t.GetItemText(0, 4), "Gew");
    EXPECT_EQ(t.GetItemText(3, 3), "0.00000");  // 1.2345e-6 as the table shows it
    EXPECT_EQ(t.GetItemText(1, 4), "2.0");
    EXPECT_EQ(t.GetItemText(4, 2), "Fx vorn");
    // The third strain row reads channel 4 instead of 3, and the second force is renamed.
    t.Grid->SetComboCurSel(3, 1, 3);
    t.SetItemText(4, 3, "Mz hinten");
    kvtest::SaveScreen(&dlg, "equivalent-forces-dialog");
    PressOk(dlg);
  });
  ASSERT_EQ(r, QDialog::Accepted) << ::testing::PrintToString(report.texts());
  const EquivalentForcesSettings& s = dlg.Settings();
  EXPECT_EQ(s.strainChannels, (std::vector<unsigned>{1, 2, 4}));
  EXPECT_EQ(s.matrixFileName, "RIG.MFF");
  EXPECT_EQ(std::string(s.matrixFolder), (dir.path() / "mat").string() + "/");
  EXPECT_EQ(s.relativeErrors, 1);
  EXPECT_EQ(s.oneFile, 1);

  // The loaded file was updated in place: the table's parts replaced, the rest kept.
  EXPECT_EQ(CMatrix("CHANNUMS", matrix()).Values(), (std::vector<double>{0, 1, 3}));
  EXPECT_EQ(CMatrix("WEIGHT", matrix()).Values(), (std::vector<double>{2, 0.1, 0, 0.1, 1, 0, 0, 0, 0.5}));
  EXPECT_EQ(CMatrix("TRANSFORM", matrix()).At(2, 1), 0.0000012345);
  EXPECT_EQ(CMatrix("NOTES", matrix()).Values(), (std::vector<double>{7, 8}));
  CFileMatrix f(matrix());
  EXPECT_EQ(f.ReadStringColumn("FORCES").value(), (std::vector<std::string>{"Fx vorn", "Mz hinten"}));

  // The run over the dialog's settings writes the files it named.
  CErsatzKraefte run(nullptr, report, sink);
  CKolvarDoc doc = proctest::document(dir.path(), {proctest::record("IN.RSP", FT_RPC)}, false);
  ASSERT_EQ(run.Run(doc, CFilename(), doc.m_folder, doc.m_files, 0, s, nullptr), 1);
  auto out = proctest::openOutput(dir.path() / "IN_EK.RSP");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetChannelCount(), 6);
  EXPECT_EQ(out->GetChannelName(6), "Mz hinten");
  auto back = proctest::openOutput(dir.path() / "IN_RR.RSP");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetChannelName(3), "Ch4");
}

TEST_F(EquivalentForcesDialog, OkChecksInOrder) {
  struct Case {
    const char* what;
    std::function<void(ChosenFile&)> act;
    const char* message;
  } cases[] = {
      {"the same channel in two rows", [](ChosenFile& d) { d.table().Grid->SetComboCurSel(2, 1, 0); },
       "Kanal doppelt ausgewählt!\n"},
      {"a weighting of the wrong shape",
       [this](ChosenFile& d) {
         // Both combos show the file's sections; the weighting is taken from the file as chosen.
         kvtest::writeBytes(dir.path() / "mat" / "RIG.MFF",
                            std::string(kMatrix).replace(std::string(kMatrix).find("[WEIGHT]\r\nRows=3\r\nCols=3"), 24,
                                                         "[WEIGHT]\r\nRows=3\r\nCols=2"));
         d.button(527)->click();
       },
       "Die Form der ausgewählten Gewichtungsmatrix \nist nicht korrekt!"},
  };
  for (const Case& c : cases) {
    report.clear();
    ChosenFile dlg(CFilename(), folder(), proctest::record("IN.RSP", FT_RPC));
    dlg.next = matrix();
    const int r = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
      dlg.button(527)->click();
      c.act(dlg);
      PressOk(dlg);
      EXPECT_TRUE(dlg.isVisible()) << c.what;
      PressCancel(dlg);
    });
    EXPECT_EQ(r, QDialog::Rejected) << c.what;
    ASSERT_FALSE(report.texts().empty()) << c.what;
    EXPECT_EQ(report.texts().back(), c.message) << c.what;
    kvtest::writeBytes(dir.path() / "mat" / "RIG.MFF", kMatrix);
  }
  // Existing outputs are overwritten only when the person agrees.
  kvtest::writeBytes(dir.path() / "IN_EK.RSP", "x");
  report.clear();
  report.queueAnswer(kv::MsgAnswer::No);
  ChosenFile dlg(CFilename(), folder(), proctest::record("IN.RSP", FT_RPC));
  dlg.next = matrix();
  const int r = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    dlg.button(527)->click();
    PressOk(dlg);
    EXPECT_TRUE(dlg.isVisible());
    PressCancel(dlg);
  });
  EXPECT_EQ(r, QDialog::Rejected);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Bereits vorhandene Datei(en) überschreiben? \n   IN_EK.RSP\n?");
}

TEST_F(EquivalentForcesDialog, TableRowsAndColumnsChange) {
  ChosenFile dlg(CFilename(), folder(), proctest::record("IN.RSP", FT_RPC));
  dlg.next = matrix();
  kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    dlg.button(527)->click();
    kvgui::CGridDlg& t = dlg.table();
    auto choose = [&](const char* entry) {
      QMenu menu;
      dlg.FillContextMenu(menu);
      for (QAction* a : menu.actions())
        if (a->text() == entry) {
          EXPECT_TRUE(a->isEnabled()) << entry;
          a->trigger();
          return;
        }
      ADD_FAILURE() << entry;
    };
    {
      t.Grid->SetSelectedRange(2, 2, 2, 2);
      QMenu menu;
      dlg.FillContextMenu(menu);
      ASSERT_EQ(menu.actions().size(), 6);
      EXPECT_FALSE(menu.actions()[4]->isEnabled());  // one cell: neither row nor column
      EXPECT_FALSE(menu.actions()[5]->isEnabled());
    }
    // A strain row inserted at the second row: zeros, weight 1, the next unused channel.
    t.Grid->SetSelectedRange(2, 2, 2, 3);
    choose("Zeile/Spalte einfügen");
    ASSERT_EQ(t.GetRowCount(), 7);
    EXPECT_EQ(t.GetItemText(2, 2), "0.00000");
    EXPECT_EQ(t.GetItemText(2, 4), "1.0");
    EXPECT_EQ(t.GetItemText(3, 2), "0.30000");
    EXPECT_EQ(t.Grid->GetComboCurSel(2, 1), 3);
    EXPECT_EQ(t.GetItemText(4, 0), "#4");  // renumbered
    // As many rows as input channels: no further row.
    t.Grid->SetSelectedRange(2, 2, 2, 3);
    choose("Zeile/Spalte einfügen");
    EXPECT_EQ(t.GetRowCount(), 7);
    // The first force column goes, the second keeps its name.
    t.Grid->SetSelectedRange(1, 2, 4, 2);
    choose("Zeile/Spalte löschen");
    ASSERT_EQ(t.GetColumnCount(), 4);
    EXPECT_EQ(t.GetItemText(5, 2), "My");
    EXPECT_EQ(t.GetItemText(0, 2), "Kraft#1");
    // "Übernehmen" with 2 rows and 2 columns: rows removed, a force "Kraft" added at the end.
    dlg.rowSpin()->setValue(2);
    dlg.columnSpin()->setValue(2);
    dlg.button(539)->click();
    ASSERT_EQ(t.GetRowCount(), 5);
    ASSERT_EQ(t.GetColumnCount(), 5);
    EXPECT_EQ(t.GetItemText(3, 3), "Kraft");
    EXPECT_EQ(t.GetItemText(4, 3), "kN");
    // Saved: the file follows the table, with a new weighting of the new size.
    dlg.button(536)->click();
    const CMatrix T("TRANSFORM", matrix());
    EXPECT_EQ(T.Rows(), 2);
    EXPECT_EQ(T.Columns(), 2);
    EXPECT_EQ(CMatrix("WEIGHT", matrix()).Values(), (std::vector<double>{2, 0, 0, 1}));
    EXPECT_EQ(CMatrix("CHANNUMS", matrix()).Values(), (std::vector<double>{0, 3}));
    PressCancel(dlg);
  });
}

TEST_F(EquivalentForcesDialog, CheckMatrixShowsTheWeightedPseudoInverse) {
  ChosenFile dlg(CFilename(), folder(), proctest::record("IN.RSP", FT_RPC));
  // A diagonal weighting: then pinv(sqrt(W) T) sqrt(W) is the solver of the run.
  std::string text = kMatrix;
  text.replace(text.find("2.00\t0.10"), 9, "2.00\t0.00").replace(text.find("0.10\t1.00"), 9, "0.00\t1.00");
  kvtest::writeBytes(dir.path() / "mat" / "RIG.MFF", text);
  dlg.next = matrix();
  kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    dlg.button(527)->click();
    // A coefficient typed into the table: the check takes the matrix as edited.
    dlg.table().SetItemText(1, 2, "3");
    dlg.button(967)->click();
    EXPECT_EQ(CMatrix("TRANSFORM", matrix()).At(0, 0), 3.0);
    kvgui::CMatrixDisplay* display = dlg.matrixDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->isVisible());
    ASSERT_EQ(display->table()->rowCount(), 2);
    ASSERT_EQ(display->table()->columnCount(), 3);
    const CMatrix S = ForceSolver(CMatrix("TRANSFORM", matrix()), CMatrix("WEIGHT", matrix()));
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(display->table()->item(i, j)->text().toDouble(), S.At(i, j), 1e-5 * (1 + std::fabs(S.At(i, j))));
    EXPECT_EQ(display->conditionLabel()->text(), "1");
    kvtest::SaveScreen(display, "equivalent-forces-check");
    PressCancel(dlg);
  });
}

// The editor run as the person does: one coefficient typed, then "Speichern unter".
class EditedElsewhere : public ChosenFile {
 public:
  using ChosenFile::ChosenFile;
  std::string saveAs;

 protected:
  bool RunEditor(kvgui::CEKMatrixEdit& editor) override {
    editor.chooseSaveAs = [this](const std::string&) { return saveAs; };
    return kvtest::runModal(editor, [&] { return editor.doModal(); }, [&] {
             editor.transformTable().SetItemText(1, 1, "4");
             for (QPushButton* b : editor.findChildren<QPushButton*>())
               if (b->text() == "Speichern unter") b->click();
           }) == QDialog::Accepted;
  }
};

TEST_F(EquivalentForcesDialog, AfterSaveAsTheDialogShowsTheSavedFile) {
  EditedElsewhere dlg(CFilename(), folder(), proctest::record("IN.RSP", FT_RPC));
  dlg.next = matrix();
  dlg.saveAs = (dir.path() / "mat" / "OTHER.MFF").string();
  kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    dlg.button(527)->click();
    dlg.button(1036)->click();
    EXPECT_EQ(dlg.matrixName()->text(), "OTHER.MFF");
    EXPECT_EQ(dlg.table().GetItemText(1, 2), "4.00000");
    EXPECT_EQ(dlg.table().GetItemText(4, 2), "Fx vorn");
    PressOk(dlg);
  });
  ASSERT_EQ(dlg.ClosedWithOk(), 1) << ::testing::PrintToString(report.texts());
  EXPECT_EQ(dlg.Settings().matrixFileName, "OTHER.MFF");
  EXPECT_EQ(CMatrix("TRANSFORM", dlg.saveAs).At(0, 0), 4.0);
  EXPECT_EQ(CMatrix("NOTES", dlg.saveAs).Values(), (std::vector<double>{7, 8}));
  // The file the editor was opened on is as it was.
  EXPECT_EQ(CMatrix("TRANSFORM", matrix()).At(0, 0), 1.0);
}

TEST_F(EquivalentForcesDialog, DefaultMatrixFileAndProjectNames) {
  proctest::writeSignal(dir.path(), "ONE.RSP", {FT_RPC, 1, 1024, 100.0, 2, 100.0},
                        [](std::uint64_t, int) { return 1.0; });
  struct Case {
    const char* file;
    const char* project;
    int size;
    const char* force;
  } cases[] = {{"ONE.RSP", "", 1, "ONE_EK.RSP"}, {"IN.RSP", "TEST.PRJ", 2, "*_EK.RSP"}};
  for (const Case& c : cases) {
    const CFilename project = *c.project ? CFilename(dir.path().string() + "/" + c.project) : CFilename();
    kvgui::CErsatzKrDlg dlg(project, folder(), proctest::record(c.file, FT_RPC));
    kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
      EXPECT_EQ(dlg.forceName()->text(), c.force);
      EXPECT_EQ(dlg.forceName()->isEnabled(), !*c.project);
      PressCancel(dlg);
    });
    const std::string mff = (dir.path() / (std::string(c.project[0] ? "TEST" : "ONE") + ".MFF")).string();
    const CMatrix T("TRANSFORM", mff);
    ASSERT_EQ(T.GetError(), 0) << mff;
    EXPECT_EQ(T.Rows(), c.size);
    CFileMatrix f(mff);
    EXPECT_EQ(f.ReadStringColumn("FORCES").value(), std::vector<std::string>(static_cast<std::size_t>(c.size), "Kraft"));
    EXPECT_EQ(CMatrix("WEIGHT", mff).At(c.size - 1, c.size - 1), 1.0);
  }
}

TEST(RelativeErrorDialog, RowsOutsideTheToleranceAreLightRed) {
  kvgui::CEK_RelFehlDlg dlg({0, 0.85, 0.95, 1.1, std::nan("")}, {0, -0.5, 0.25, 1, 0}, 4, "IN.RSP");
  kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.windowTitle(), "IN.RSP");
    kvgui::CGridDlg& t = dlg.table();
    EXPECT_EQ(t.GetItemText(0, 1), "Summe(|RR|):Summe(|Dehn|)");
    EXPECT_EQ(t.GetItemText(1, 0), "Channel 01");
    EXPECT_EQ(t.GetItemText(1, 1), "+0.8500");
    EXPECT_EQ(t.GetItemText(1, 2), "-0.5000");
    const GridColour red = GridRGB(255, 152, 152);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(t.Grid->GetItemBkColour(1, c), red);
      EXPECT_NE(t.Grid->GetItemBkColour(2, c), red);
      EXPECT_NE(t.Grid->GetItemBkColour(3, c), red);
      EXPECT_EQ(t.Grid->GetItemBkColour(4, c), red);  // 0 / 0
    }
    // The pixels: the middle of the first row's ratio cell is light red, the second's is not.
    const QImage image = t.Grid->viewport()->grab().toImage();
    auto pixelIn = [&](int row) {
      int y = 0;
      for (int r = 0; r < row; ++r) y += t.Grid->GetRowHeight(r);
      return image.pixelColor(t.Grid->GetColumnWidth(0) + 20, y + t.Grid->GetRowHeight(row) / 2);
    };
    EXPECT_EQ(pixelIn(1), QColor(255, 152, 152));
    EXPECT_NE(pixelIn(2), QColor(255, 152, 152));
    kvtest::SaveScreen(&dlg, "equivalent-forces-errors");
    PressOk(dlg);
  });
}

TEST(RelativeErrorDialog, TheRunsFilesShareOneWindowThatWaitsForNobody) {
  QWidget owner;
  owner.show();
  kvgui::CEquivalentForcesUi ui(&owner);
  // Neither call waits for the person: both tables stand in one open window.
  EXPECT_TRUE(ui.ShowRelativeErrors({{0, 0.85, 1.0}, {0, -0.5, 0.1}}, 2, "A.RSP"));
  EXPECT_TRUE(ui.ShowRelativeErrors({{0, 1.0, 1.02}, {0, 0.0, 0.2}}, 2, "C.RSP"));
  QTabWidget* window = ui.errorWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(window->count(), 2);
  EXPECT_EQ(window->tabText(1), "C.RSP");
  auto* second = qobject_cast<kvgui::CEK_RelFehlDlg*>(window->widget(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->table().GetItemText(2, 1), "+1.0200");
  kvtest::SaveScreen(window, "equivalent-forces-errors-window");
  // OK on a page takes that file's table away; the last one closes the window.
  PressOk(*second);
  EXPECT_EQ(window->count(), 1);
  PressOk(*qobject_cast<kvgui::CEK_RelFehlDlg*>(window->widget(0)));
  EXPECT_FALSE(window->isVisible());
}
