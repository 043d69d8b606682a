// The channel-selection dialog as a person uses it: the file grid of a time plot with its
// selection list, the warning on an empty choice, the tabs of a matrix plot, the Word
// template, and callers whose arrays do not fit.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "gui/reports/ChannelSelGrid.h"
#include "office/TextDocument.h"
#include "platform/Format.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;
using Matrix = CChannelSelModel::SelectionMatrix;
using Counts = CChannelSelModel::ChannelCounts;

// Stands in for the plot document and gives the channel-selection dialog its class name, file
// names and row and column texts, while the tests own the arrays the dialog reads and fills.
// Counts holds the number of channels per column, and a matrix is stored column first with 0 or 1
// per cell. The optional list keeps the order of choice, with the row in the upper 16 bits and the
// column in the lower 16, both counted from 1. The arrays are passed in before DoModal and checked
// after it: OK writes the choice back, and a cancelled or refused dialog leaves them as they were.
class Document : public CChannelSelDocument {
 public:
  Document(std::string kind, std::vector<std::string> files) : m_kind(std::move(kind)), m_files(std::move(files)) {}
  std::string ClassName() const override { return m_kind; }
  std::vector<std::string> FileNames() const override { return m_files; }
  std::string CurveFileChannelName(int k) const override { return kv::format("Kanal %i", k); }
  // The file index counts from 0 and the channel from 1, so the file alone is raised by one for
  // display.
  std::string InputChannelName(int file, int k) const override { return kv::format("F%i Kanal %i", file + 1, k); }
  std::string RowDescription(int, int row) const override { return kv::format("Zeile %i", row); }
  std::string ColumnDescription(int, int column) const override { return kv::format("Spalte %i", column); }

 private:
  std::string m_kind;
  std::vector<std::string> m_files;
};

using kvtest::clickCell;
using kvtest::settle;

int runModal(CChannelSelGrid& dlg, const std::function<void()>& act) {
  // Adapts the shared helper to this dialog's DoModal; `act` runs while the dialog is open, and
  // the dialog's result comes back.
  return kvtest::runModal(dlg, [&] { return dlg.DoModal(); }, act);
}

Matrix zeros(const Counts& c) {
  Matrix m;
  // Columns may differ in length: counts of 3 and 5 give one column of three zeros and one of
  // five.
  for (unsigned n : c) m.emplace_back(n, 0);
  return m;
}

TEST(ChannelSelGrid, TimePlotOfTwoFilesKeepsTheListOrderAndAppendsTheNewCell) {
  Document doc("CTPlotDoc", {"/messung/a.rsp", "/messung/b.rsp"});
  std::vector<Counts> counts{{3, 5}};
  std::vector<Matrix> matrices{zeros(counts[0])};
  // Row 2 of file 1 was chosen first, then row 1 of file 2. The matrix is still all zeros, so the
  // preselection and its order come from this list.
  std::vector<std::uint32_t> list{2u << 16 | 1u, 1u << 16 | 2u};
  CChannelSelGrid dlg(&doc, matrices, counts, &list, 0, "", nullptr);
  const int result = runModal(dlg, [&] {
    CGridChanCtrl& g = dlg.Grid();
    EXPECT_EQ(dlg.windowTitle(), "Kanalauswahl");
    // The grid is as tall as the longest column. File 1 has three channels, so its rows 3 and 4,
    // counted from 0, exist but cannot be chosen.
    EXPECT_EQ(g.GetRowCount(), 5);
    EXPECT_TRUE(g.IsUnavailable(3, 0));
    EXPECT_TRUE(g.IsUnavailable(4, 0));
    // Grid cells count from 0 and positions from 1: list entry 2, 1 is cell (1, 0) and comes
    // first.
    EXPECT_EQ(g.SelectionPosition(1, 0), 1);
    EXPECT_EQ(g.SelectionPosition(0, 1), 2);
    EXPECT_FALSE(dlg.buttonById(1029)->isVisible());  // no diagonal for files
    EXPECT_TRUE(dlg.buttonById(799)->isVisible());
    EXPECT_EQ(dlg.buttonById(799)->text(), QString::fromUtf8("Alle Auswählen"));
    EXPECT_EQ(dlg.buttonById(2)->text(), "Abbruch");
    EXPECT_EQ(g.geometry(), QRect(5, 10, dlg.width() - 10, dlg.height() - 130));
    // The information line follows the mouse.
    const auto [x, y] = g.CellOrigin(1, 0);
    QTest::mouseMove(g.viewport(), QPoint(x + 3, y + 3));
    EXPECT_EQ(dlg.infoLine()->text(), "F1 Kanal 2   @   /messung/a.rsp");
    // Row 2, column 1 from 0 is channel 3 of file 2, which must come out as the list's third
    // entry, 3 << 16 | 2.
    clickCell(g, 2, 1);
    kvtest::SaveScreen(&dlg, "channelselgrid-timeplot");
    dlg.buttonById(1)->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(list, (std::vector<std::uint32_t>{2u << 16 | 1u, 1u << 16 | 2u, 3u << 16 | 2u}));
  // The same three cells column by column: file 1 has channel 2, file 2 has channels 1 and 3.
  EXPECT_EQ(matrices[0], (Matrix{{0, 1, 0}, {1, 0, 1, 0, 0}}));
}

TEST(ChannelSelGrid, OkWithNothingChosenWarnsAndStaysOpen) {
  kv::ScriptedUserReport report;
  // Installs the scripted report for this scope. The report is declared first, so it outlives the
  // object that refers to it.
  kv::ScopedUserReport scoped(report);
  std::vector<Counts> counts{{2}};
  std::vector<Matrix> matrices{{{1, 1}}};
  CChannelSelGrid dlg(nullptr, matrices, counts, nullptr, 0, "/gibt/es/nicht.rsp", nullptr);
  const int result = runModal(dlg, [&] {
    EXPECT_EQ(dlg.Grid().RowTitles()[1], "Channel 2");
    EXPECT_EQ(dlg.Grid().CountSelected(), 0);  // no document: nothing preselected
    // Everything is selected and then cleared again, so the warning is tested on a choice emptied
    // by hand and not merely on the initial state.
    dlg.buttonById(799)->click();
    dlg.buttonById(798)->click();
    dlg.buttonById(1)->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(report.requests().size(), 1u);
    EXPECT_EQ(report.requests()[0].text, "Es muß mindestens EIN Kanal gewählt werden!");
    EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
    dlg.buttonById(2)->click();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  // The ones passed in survive, as cancelling writes nothing back.
  EXPECT_EQ(matrices[0], (Matrix{{1, 1}}));
}

TEST(ChannelSelGrid, MatrixPlotTabsSelectPerTabAndContinueTheColours) {
  Document doc("CMatrixPlot", {"/m/eins.mat", "/m/zwei.mat", "/m/drei.mat"});
  std::vector<Counts> counts{{3, 3}, {2, 2}, {4, 4, 4}};
  std::vector<Matrix> matrices{zeros(counts[0]), zeros(counts[1]), zeros(counts[2])};
  // Tab 0, column 1, row 2: one cell preselected through the matrix, since no list is passed here.
  matrices[0][1][2] = 1;
  CChannelSelGrid dlg(&doc, matrices, counts, nullptr, 0, "", nullptr);
  const int result = runModal(dlg, [&] {
    CXTabCtrl* tabs = dlg.tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), "zwei.mat");
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_FALSE(dlg.Grid().isVisible());
    // The tab is changed with a real click at its centre; the select-all button then acts on the
    // visible page alone.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    settle();
    dlg.buttonById(799)->click();
    EXPECT_EQ(dlg.page(0)->Grid().CountSelected(), 1);
    EXPECT_EQ(dlg.page(1)->Grid().CountSelected(), 4);
    EXPECT_EQ(dlg.page(2)->Grid().CountSelected(), 0);
    // Colours continue across the tabs: one cell chosen in the first and four in the second, so
    // the third starts at offset 5.
    EXPECT_EQ(dlg.page(2)->Grid().ColourOffset, 5);
    tabs->setCurrentIndex(2);
    settle();
    dlg.buttonById(1029)->click();  // the diagonal of a 4 x 3 matrix
    // The diagonal ends with the shorter side, so three columns of four rows give three cells.
    EXPECT_EQ(dlg.page(2)->Grid().CountSelected(), 3);
    kvtest::SaveScreen(&dlg, "channelselgrid-matrix");
    dlg.buttonById(1)->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(matrices[1], (Matrix{{1, 1}, {1, 1}}));
  EXPECT_EQ(matrices[2], (Matrix{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}));
}

TEST(ChannelSelGrid, WordTemplateOffersItsKeysAndTheFirstIsTaken) {
  kvtest::TempDir dir;
  kv::office::TextDocument keyed;
  // Two keys in one paragraph, so the template must offer both and not just one per paragraph.
  keyed.addParagraph("#+Bild\\80x60+# #+Zweites\\40x20+#");
  ASSERT_TRUE(keyed.save(dir / "vorlage.docx"));
  Document doc("CTPlotDoc", {"/m/a.rsp"});
  std::vector<Counts> counts{{2}};
  // One channel is chosen from the start; without it OK would stop at the warning about an empty
  // choice.
  std::vector<Matrix> matrices{{{1, 0}}};
  CChannelSelGrid dlg(&doc, matrices, counts, nullptr, 0, "", nullptr);
  // Set before DoModal, so the dialog opens with the template button and the lower grid height
  // that makes room for the Word controls.
  dlg.m_bWordOptions = 1;
  // Supplies the template path directly, so no file window opens in the middle of the test.
  dlg.chooseTemplate = [&] { return (dir / "vorlage.docx").string(); };
  runModal(dlg, [&] {
    EXPECT_TRUE(dlg.buttonById(1042)->isVisible());
    EXPECT_EQ(dlg.Grid().geometry(), QRect(5, 10, dlg.width() - 10, dlg.height() - 165));
    dlg.buttonById(1042)->click();
    ASSERT_EQ(dlg.keyCombo()->count(), 2);
    EXPECT_EQ(dlg.keyCombo()->currentText(), "#+Bild\\80x60+#");
    // One report per file or group, and the groups first: both boxes lie inside the dialog.
    ASSERT_TRUE(dlg.severalFilesBox()->isVisible());
    EXPECT_TRUE(dlg.rect().contains(dlg.severalFilesBox()->geometry()));
    dlg.severalFilesBox()->click();
    // This box is found by its label. One click turns it off, which shows that it was ticked when
    // the dialog opened.
    for (QCheckBox* box : dlg.findChildren<QCheckBox*>())
      if (box->text() == QString::fromUtf8("Alle ausgewählten Kanäle je Datei")) box->click();
    kvtest::SaveScreen(&dlg, "channelselgrid-word");
    dlg.buttonById(1)->click();
  });
  EXPECT_TRUE(dlg.GetWordOutput());
  // No key was picked by hand: the first one in the template is the choice.
  EXPECT_EQ(dlg.GetKeyword(), "#+Bild\\80x60+#");
  EXPECT_EQ(dlg.GetLayoutSize(), std::make_pair(200, 150));
  EXPECT_EQ(dlg.m_bAllChannelsPerFile, 0);
  EXPECT_EQ(dlg.m_bSeveralWordFiles, 1);
}

TEST(ChannelSelGrid, ArraysThatDoNotFitAreRefusedAndLeftAlone) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  Document doc("CTPlotDoc", {"/m/a.rsp"});
  std::vector<Counts> counts{{2, 2}};  // two columns, one file
  std::vector<Matrix> matrices{{{1, 0}, {0, 1}}};
  std::vector<std::uint32_t> list{1u << 16 | 1u};
  CChannelSelGrid dlg(&doc, matrices, counts, &list, 0, "", nullptr);
  // The counts describe two columns but the document names one file. DoModal must return by itself
  // with one message, as no callback is there to close a window.
  EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
  EXPECT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(matrices[0], (Matrix{{1, 0}, {0, 1}}));
  EXPECT_EQ(list, (std::vector<std::uint32_t>{1u << 16 | 1u}));
}

}  // namespace
