// The explorer opens a channel of a counting result as a one-dimensional counting plot.
#include <QTreeWidgetItem>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/documents/CountingResultBytes.h"
#include "gui/plots/OneDimView.h"
#include "gui/explorer/DirTreeCtrl.h"

namespace {

// Runs the explorer over result files made in the test's own temporary folder: the test writes the
// files, calls start(), and then works through the tree. The tree fills in the background, so
// Listed waits for it before an entry or its children are used.
class CountingPlotExplorerTest : public ShellTest {
 protected:
  CDirTreeCtrl& tree() { return frame().ExplorerBar()->Pane().GetTreeCtrl(); }
  // The entry of the file `name` of the test's folder in the explorer, listed with its
  // children.
  QTreeWidgetItem* Listed(const std::string& name) {
    // Selecting the folder starts a fill, so the entry can be looked up only after the wait.
    // Expanding the entry starts another one, and the second wait makes childCount() reliable for
    // the caller. A file that is not listed gives null.
    EXPECT_TRUE(tree().SetSelPath(QString::fromStdString(dir.path().string())));
    EXPECT_TRUE(tree().WaitForFills(10000));
    QTreeWidgetItem* item = tree().FindItem(QString::fromStdString((dir / name).string()));
    if (!item) return nullptr;
    item->setExpanded(true);
    EXPECT_TRUE(tree().WaitForFills(10000));
    return item;
  }
};

}  // namespace

TEST_F(CountingPlotExplorerTest, DoubleClickOnAChannelOfACountingResultShowsItsSpectrum) {
  const std::vector<doctest::ResultChannel> channels = {{-50.0, 150.0, "F"}, {-8.0, 8.0, "M"}};
  // Both files hold the same two channels; only the matrix type differs, 400 here and 501 in the
  // next one, and that decides whether a plot opens.
  doctest::WriteFileBytes(dir / "LAUF.RAI", doctest::CountingResultBytes(400, 16, channels));
  doctest::WriteFileBytes(dir / "LEVEL.RAI", doctest::CountingResultBytes(501, 16, channels));
  start();

  QTreeWidgetItem* file = Listed("LAUF.RAI");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->childCount(), 2);
  // Children count from 0 but their labels from 1, so child 1 is channel "M" with the label 002.
  EXPECT_TRUE(file->child(1)->text(0).startsWith("002_M"));
  const std::size_t before = app->documents().size();
  tree().OpenItem(file->child(1));

  ASSERT_EQ(app->documents().size(), before + 1);
  auto* plot = qobject_cast<kvgui::C1DimDocument*>(app->documents().back());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->title(), "1DIM_PLOT");
  C1DimPlot& p = plot->oneDim();
  ASSERT_EQ(p.m_curves.size(), 1u);
  // The channel number sits in the upper 16 bits: channel 2 gives 131072, plus 1 in the lower half
  // makes 131073.
  EXPECT_EQ(p.m_curves[0], 2u << 16 | 1u);
  ASSERT_EQ(p.GetOpenFileCount(), 1);
  EXPECT_EQ(std::string(p.GetOpenFile(0)->GetMainPath()), (dir / "LAUF.RAI").string());
  EXPECT_TRUE(report.texts().empty());
  ASSERT_FALSE(plot->views().empty());
  plot->views().front()->resize(800, 600);
  kvtest::SaveScreen(plot->views().front(), "explorer-counting-plot");

  // A one-axis time-at-level result is refused with the program's message.
  QTreeWidgetItem* level = Listed("LEVEL.RAI");
  ASSERT_NE(level, nullptr);
  ASSERT_GT(level->childCount(), 0);
  tree().OpenItem(level->child(0));
  // Still only the plot from the first half of the test; the refused channel adds no document.
  EXPECT_EQ(app->documents().size(), before + 1);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Es ist keine 2 dim. Klassierdatei!");
}
