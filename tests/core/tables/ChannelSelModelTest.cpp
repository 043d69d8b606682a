// The channel-selection dialog's decisions without its window: the grids it builds per
// document kind, preselection from the selection list or the matrices, the buttons, page
// colours across tabs, storing back, the checks of the caller's arrays, files that cannot be
// read, and the Word template choice.
#include <gtest/gtest.h>

#include "core/tables/ChannelSelModel.h"
#include "office/TextDocument.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using Model = CChannelSelModel;
using Matrix = Model::SelectionMatrix;
using Counts = Model::ChannelCounts;

// Document whose class name is set by the test, since the model builds its grids by document kind.
// Each name carries its origin, so an expected text shows which call made it: file indexes come in
// from 0 and are printed from 1, channels, rows and columns come in from 1. InputChannelName(0, 2)
// gives "F1K2".
class PlotDocument : public CChannelSelDocument {
 public:
  explicit PlotDocument(std::string kind, std::vector<std::string> files)
      : m_kind(std::move(kind)), m_files(std::move(files)) {}
  std::string ClassName() const override { return m_kind; }
  std::vector<std::string> FileNames() const override { return m_files; }
  std::string CurveFileChannelName(int channel) const override { return kv::format("K%i", channel); }
  std::string InputChannelName(int file, int channel) const override { return kv::format("F%iK%i", file + 1, channel); }
  std::string RowDescription(int file, int row) const override { return kv::format("Z%i.%i", file + 1, row); }
  std::string ColumnDescription(int file, int column) const override { return kv::format("S%i.%i", file + 1, column); }

 private:
  std::string m_kind;
  std::vector<std::string> m_files;
};

// One inner vector per grid column, as long as that column's count: {3, 5} gives three zeros and
// five zeros. Columns may differ in length.
Matrix zeros(const Counts& c) {
  Matrix m;
  for (unsigned n : c) m.emplace_back(n, 0);
  return m;
}

// The caller's side of the dialog: one matrix, one set of counts and one grid per tab. The model
// reads its preselection from these matrices and stores back into them, so a Tabs object has to
// outlive its model, and a test marks cells before calling build().
struct Tabs {
  std::vector<Matrix> matrices;
  std::vector<Counts> counts;
  std::vector<CChannelGrid> grids;
  std::vector<CChannelGrid*> pointers;

  explicit Tabs(std::vector<Counts> c) : counts(std::move(c)) {
    for (const Counts& t : counts) matrices.push_back(zeros(t));
  }
  void build(Model& model) {
    // All grids are created before an address is taken; growing the vector later would move them
    // and leave the pointers dangling. build() appends to pointers, so it is meant to run once per
    // object.
    grids.resize(static_cast<std::size_t>(model.TabCount()));
    for (int t = 0; t < model.TabCount(); ++t) {
      pointers.push_back(&grids[static_cast<std::size_t>(t)]);
      model.BuildTab(t, grids[static_cast<std::size_t>(t)]);
    }
    // Comes after every tab is built, because preselection needs all the grids together: a page's
    // colours start after the cells selected on the pages before it.
    model.Preselect(pointers);
  }
};

// Joins the grid's parallel row and column lists into pairs (row, column), in the order of its
// selection list.
std::vector<std::pair<unsigned, unsigned>> picked(const CChannelGrid& g) {
  std::vector<std::pair<unsigned, unsigned>> out;
  for (std::size_t i = 0; i < g.GetSelectedRows().size(); ++i)
    out.emplace_back(g.GetSelectedRows()[i], g.GetSelectedColumns()[i]);
  return out;
}

TEST(ChannelSelModel, TimePlotOfTwoFilesPreselectsFromTheListAndStoresTheNewOrder) {
  PlotDocument doc("CTPlotDoc", {"/m/a.rsp", "/m/b.rsp"});
  Tabs run({{3, 5}});
  // An entry holds the channel in the upper 16 bits and the file in the lower 16, both from 1. 2
  // << 16 | 1 is channel 2 of file 1, thus row 1, column 0; the second entry is row 0, column 1.
  std::vector<std::uint32_t> list{2u << 16 | 1u, 1u << 16 | 2u};
  Model model(&doc, run.matrices, run.counts, &list, "", nullptr);
  std::string error;
  ASSERT_TRUE(model.Check(error)) << error;
  ASSERT_TRUE(model.OpenFiles());
  run.build(model);
  CChannelGrid& g = run.grids[0];
  EXPECT_EQ(g.GetRowCount(), 5);
  EXPECT_EQ(g.ColumnTitles(), (std::vector<std::string>{"a.rsp", "b.rsp"}));
  EXPECT_EQ(g.RowTitles()[4], "K5");  // with a list: the names of the first curve's file
  // The grid has as many rows as the longest column, 5. The first file has only 3 channels, so its
  // rows 3 and 4 cannot be chosen.
  EXPECT_TRUE(g.IsUnavailable(3, 0));
  EXPECT_TRUE(g.IsUnavailable(4, 0));
  EXPECT_FALSE(g.IsUnavailable(4, 1));
  EXPECT_TRUE(g.Ordered);
  EXPECT_EQ(g.SelectionPosition(1, 0), 1);
  EXPECT_EQ(g.SelectionPosition(0, 1), 2);
  EXPECT_EQ(g.GetCellText(1, 0), "F1K2\n/m/a.rsp");

  // Row 2, column 1 is chosen last and so is stored last, as 3 << 16 | 2.
  g.SelectCell(2, 1);
  ASSERT_EQ(model.CountForOk(run.pointers), 3);
  model.StoreSelection(run.pointers);
  EXPECT_EQ(list, (std::vector<std::uint32_t>{2u << 16 | 1u, 1u << 16 | 2u, 3u << 16 | 2u}));
  // The matrices are indexed by file, then channel. They record which cells are chosen, while the
  // order lives only in the list.
  EXPECT_EQ(run.matrices[0], (Matrix{{0, 1, 0}, {1, 0, 1, 0, 0}}));
}

TEST(ChannelSelModel, WithoutAListTheMatricesPreselectSorted) {
  PlotDocument doc("C1DimPlot", {"a", "b"});
  Tabs run({{2, 2}});
  // Channel 2 of the first file and channel 1 of the second, which gives the pairs (1, 0) and (0,
  // 1) below, sorted by column.
  run.matrices[0] = {{0, 1}, {1, 0}};
  Model model(&doc, run.matrices, run.counts, nullptr, "", nullptr);
  run.build(model);
  EXPECT_FALSE(run.grids[0].Ordered);
  EXPECT_EQ(picked(run.grids[0]), (std::vector<std::pair<unsigned, unsigned>>{{1, 0}, {0, 1}}));
  EXPECT_EQ(run.grids[0].RowTitles()[0], "Channel 1");
}

TEST(ChannelSelModel, NoDocumentWithAMissingFileUsesGivenNamesOrChannelNumbers) {
  kvtest::TempDir dir;
  const std::string missing = (dir / "nicht-da.rsp").string();
  for (bool names : {false, true}) {
    SCOPED_TRACE(names);
    Tabs run(std::vector<Counts>{{3}});
    // Two cells are marked so that the count of 0 further down shows that these marks are not
    // taken over here.
    run.matrices[0] = {{1, 1, 0}};
    const std::vector<std::string> given{"Kraft", "Weg"};
    Model model(nullptr, run.matrices, run.counts, nullptr, missing, names ? &given : nullptr);
    EXPECT_EQ(model.DocClass(), "Other");
    // This reader would make OpenFiles fail if it were called, so the successful return and the
    // count of 0 both show that it is passed over.
    int asked = 0;
    ASSERT_TRUE(model.OpenFiles([&](const std::string&, std::vector<std::string>&) {
      ++asked;
      return Model::OpenResult::Failed;
    }));
    EXPECT_EQ(asked, 0);  // the first name does not exist: no file is opened
    run.build(model);
    const auto& rows = run.grids[0].RowTitles();
    EXPECT_EQ(rows[0], names ? "Kraft" : "Channel 1");
    EXPECT_EQ(rows[2], "Channel 3");  // beyond the given names
    EXPECT_EQ(run.grids[0].CountSelected(), 0);
    EXPECT_EQ(run.grids[0].GetCellText(0, 0), "");
    EXPECT_EQ(run.grids[0].ColumnTitles()[0], "nicht-da.rsp");
  }
}

TEST(ChannelSelModel, FilesThatCannotBeReadCancelAndUnknownFormatsStayWithoutNames) {
  kvtest::TempDir dir;
  const std::string a = (dir / "a.dat").string(), b = (dir / "b.dat").string();
  // Only the first file is put on disk; it has to exist for the files to be opened at all.
  kvtest::writeBytes(dir / "a.dat", "x");
  Tabs run({{2, 2}});
  std::vector<std::uint32_t> list;
  Model model(nullptr, run.matrices, run.counts, &list, "", nullptr);
  model.SetFileNames({a, b});
  auto reader = [&](const std::string& path, std::vector<std::string>& names) {
    // NoObject leaves this file without channel names and lets the opening go on, whereas Failed,
    // used by the second model below, ends it.
    if (path == b) return Model::OpenResult::NoObject;
    names = {"Kraft", "Weg"};
    return Model::OpenResult::Opened;
  };
  ASSERT_TRUE(model.OpenFiles(reader));
  run.build(model);
  EXPECT_EQ(run.grids[0].RowTitles(), (std::vector<std::string>{"Kraft", "Weg"}));
  EXPECT_EQ(run.grids[0].GetCellText(1, 0), "Weg\n" + a);
  EXPECT_EQ(run.grids[0].GetCellText(1, 1), "");

  const auto matricesBefore = run.matrices;
  // Works on the same matrices and list as the first model, so the checks after it show that a
  // failed opening leaves the caller's data alone.
  Model failing(nullptr, run.matrices, run.counts, &list, "", nullptr);
  failing.SetFileNames({a, b});
  EXPECT_FALSE(failing.OpenFiles([](const std::string&, std::vector<std::string>&) { return Model::OpenResult::Failed; }));
  EXPECT_EQ(run.matrices, matricesBefore);
  EXPECT_TRUE(list.empty());
}

TEST(ChannelSelModel, InconsistentCallerArraysAreFoundOnEntry) {
  // One file name is enough for the cases with a single column, so these fail for the reason they
  // state and not for a missing name.
  PlotDocument doc("CTPlotDoc", {"a"});
  struct Case {
    const char* what;
    std::vector<Counts> counts;
    std::vector<Matrix> matrices;
  } cases[] = {
      {"no counts", {}, {}},
      {"fewer file names than columns", {{2, 2}}, {{{0, 0}, {0, 0}}}},
      {"a matrix column shorter than its count", {{3}}, {{{0, 0}}}},
      {"no matrix", {{3}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The model takes the matrices by non-const reference, and the case is const, so it gets a
    // copy.
    auto matrices = c.matrices;
    Model model(&doc, matrices, c.counts, nullptr, "", nullptr);
    std::string error;
    EXPECT_FALSE(model.Check(error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ChannelSelModel, MatrixPlotTabsSelectAllPerTabAndColoursContinue) {
  PlotDocument doc("CMatrixPlot", {"/m/x1.mat", "/m/x2.mat", "/m/x3.mat"});
  // One tab per file here, not one column per file: the second tab has three columns of two rows,
  // all from x2.mat.
  Tabs run({{3, 3}, {2, 2, 2}, {4}});
  run.matrices[0][0][0] = 1;  // one cell on the first page
  Model model(&doc, run.matrices, run.counts, nullptr, "", nullptr);
  std::string error;
  ASSERT_TRUE(model.Check(error)) << error;
  run.build(model);
  ASSERT_EQ(model.TabCount(), 3);
  EXPECT_EQ(run.grids[1].GetRowCount(), 2);
  EXPECT_EQ(run.grids[1].ColumnTitles(), (std::vector<std::string>{"S2.1", "S2.2", "S2.3"}));
  EXPECT_EQ(run.grids[1].RowTitles()[1], "Z2.2");
  EXPECT_EQ(run.grids[2].GetCellText(3, 0), "Z3.4 - S3.1");
  EXPECT_TRUE(run.grids[1].Notify);
  // One cell is selected on the first page, so the second page's colours start one further on.
  EXPECT_EQ(run.grids[1].ColourOffset, 1);

  model.SelectAll(1, run.grids[1]);
  EXPECT_EQ(run.grids[0].CountSelected(), 1);
  EXPECT_EQ(run.grids[1].CountSelected(), 6);
  EXPECT_EQ(run.grids[2].CountSelected(), 0);
  model.RenumberPages(run.pointers);
  // The offsets follow a changed selection once RenumberPages runs: 1 cell on the first page plus
  // 3 x 2 = 6 on the second make 7.
  EXPECT_EQ(run.grids[2].ColourOffset, 7);

  model.ClearAll(1, run.grids[1]);
  EXPECT_EQ(run.grids[1].CountSelected(), 0);
  model.SelectAll(2, run.grids[2]);
  // Counts over all tabs: 1 + 0 + 4.
  EXPECT_EQ(model.CountForOk(run.pointers), 5);
  model.StoreSelection(run.pointers);
  EXPECT_EQ(run.matrices[0], (Matrix{{1, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(run.matrices[2], (Matrix{{1, 1, 1, 1}}));
}

TEST(ChannelSelModel, DiagonalOfAFourByThreeMatrix) {
  PlotDocument doc("CMatrixPlot", {"m.mat"});
  Tabs run({{4, 4, 4}});
  Model model(&doc, run.matrices, run.counts, nullptr, "", nullptr);
  run.build(model);
  CChannelGrid& g = run.grids[0];
  // Selected off the diagonal to show that SelectDiagonal replaces the earlier selection. With 4
  // rows and 3 columns the diagonal ends after three cells.
  g.SelectCell(3, 0);
  model.SelectDiagonal(0, g);
  EXPECT_EQ(picked(g), (std::vector<std::pair<unsigned, unsigned>>{{0, 0}, {1, 1}, {2, 2}}));
}

TEST(ChannelSelModel, WordTemplateKeysAndTheTemplateThatDoesNotOpen) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::office::TextDocument plain;
  plain.addParagraph("Kein Schlüssel");
  ASSERT_TRUE(plain.save(dir / "plain.docx"));
  kv::office::TextDocument keyed;
  // The picture key occurs twice, but the key list names it once, in order of first appearance.
  keyed.addParagraph("#+Bild\\80x60+# und #+Text+# und #+Bild\\80x60+#");
  ASSERT_TRUE(keyed.save(dir / "keys.docx"));

  CWordTemplateChoice choice;
  EXPECT_TRUE(choice.Load((dir / "plain.docx").string(), report));
  EXPECT_FALSE(choice.WordOutput());
  EXPECT_EQ(choice.Keyword(), "");

  EXPECT_TRUE(choice.Load((dir / "keys.docx").string(), report));
  EXPECT_EQ(choice.TemplateTitle(), "keys.docx");
  EXPECT_EQ(choice.KeyTexts(), (std::vector<std::string>{"#+Bild\\80x60+#", "#+Text+#"}));
  EXPECT_EQ(choice.Keyword(), "#+Bild\\80x60+#");
  // The size in the key is scaled by 2.5: 80 x 60 gives 200 x 150. A key without a size, such as
  // the text key chosen below, gives 0 x 0.
  EXPECT_EQ(choice.LayoutSize(), std::make_pair(200, 150));
  EXPECT_TRUE(choice.WordOutput());
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "TemplatePath"), dir.path().string() + "/");
  choice.ChooseKey("#+Text+#");
  EXPECT_EQ(choice.LayoutSize(), std::make_pair(0, 0));

  // A cancelled file dialog keeps the template and lists its keys again.
  EXPECT_TRUE(choice.Load("", report));
  EXPECT_EQ(choice.KeyTexts().size(), 2u);

  const std::string missing = (dir / "weg.docx").string();
  EXPECT_FALSE(choice.Load(missing, report));
  // The report is never cleared in this test, so a count of 1 also shows that the earlier loads,
  // including the template without keys, reported nothing.
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, missing + ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
  // A failed load drops the earlier template instead of keeping it.
  EXPECT_EQ(choice.Template(), "");
  EXPECT_TRUE(choice.WordOutput());  // stays as it was
}

}  // namespace
