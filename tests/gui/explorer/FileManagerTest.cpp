// The file manager filled as a person uses it: entries chosen in its tree and described beside
// it, a drop that only opens a folder; the file selection that has nothing to show; and the
// view that is only the explorer tree.
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "../dialogs/DialogTestSupport.h"
#include "core/filetools/FiletoolsFixture.h"
#include "gui/explorer/FileManager.h"
#include "gui/explorer/TreeExplorer.h"

namespace {

using kvtest::Q;
using kvtest::WhenModal;

TEST(FileManager, DescribesTheChosenEntryAndADropOnlyOpensTheFolder) {
  kvtest::TempDir dir;
  const auto root = dir / "root";
  std::filesystem::create_directories(root / "Folder" / "Inner");
  ftest::writeSeries(root / "run.RSP", 300, 3, 2048, [](std::uint64_t s, int c) { return double(s % 5) * c; });
  std::ofstream(root / "readme.txt") << "text";

  CFileManager dlg;
  WhenModal<CFileManager>([&](CFileManager* d) {
    EXPECT_EQ(d->windowTitle(), "File Manager");
    CFileManagerTree& tree = d->Tree();
    // The drives are listed when it opens; here the test's folder takes their place.
    ASSERT_TRUE(tree.DisplayTree(Q(root), true));
    tree.topLevelItem(0)->setExpanded(true);
    ASSERT_TRUE(tree.WaitForFills(5000));
    QTreeWidgetItem* rpc = tree.FindItem(Q(root / "run.RSP"));
    QTreeWidgetItem* text = tree.FindItem(Q(root / "readme.txt"));
    QTreeWidgetItem* folder = tree.FindItem(Q(root / "Folder"));
    ASSERT_TRUE(rpc && text && folder);
    tree.setCurrentItem(rpc);
    EXPECT_EQ(d->Description(), "RPC Daten\nAnzahl Kanäle: 3\nAnzahl Punkte: 2048\n");
    // A channel entry tells about its file.
    rpc->setExpanded(true);
    ASSERT_GT(rpc->childCount(), 0);
    tree.setCurrentItem(rpc->child(0));
    EXPECT_EQ(d->Description(), "RPC Daten\nAnzahl Kanäle: 3\nAnzahl Punkte: 2048\n");
    tree.setCurrentItem(text);
    EXPECT_EQ(d->Description(), "");

    // A drop on the folder opens it and moves nothing; a drop on a file does nothing.
    tree.setCurrentItem(rpc);
    EXPECT_FALSE(folder->isExpanded());
    tree.DropAt(tree.visualItemRect(text).center());
    EXPECT_FALSE(folder->isExpanded());
    tree.DropAt(tree.visualItemRect(folder).center());
    EXPECT_TRUE(tree.WaitForFills(5000));
    EXPECT_TRUE(folder->isExpanded());
    ASSERT_EQ(folder->childCount(), 1);
    EXPECT_EQ(folder->child(0)->text(0), "Inner");
    EXPECT_TRUE(std::filesystem::exists(root / "run.RSP"));
    tree.setCurrentItem(rpc);
    d->resize(640, 420);
    kvtest::SaveScreen(d, "file-manager");
    static_cast<QDialog*>(d)->reject();
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
}

TEST(FileManager, FileSelectionHasNothingToShow) {
  CFileselect dlg;
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
}

TEST(FileManager, TreeExplorerListsTheDrivesAndFillsItsArea) {
  CTreeExplorer view;
  auto* tree = view.findChild<CDirTreeCtrl*>("1002");
  ASSERT_EQ(tree, &view.GetTreeCtrl());
  QStringList tops;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) tops << tree->topLevelItem(i)->text(0);
  EXPECT_TRUE(tops.contains("/")) << tops.join(", ").toStdString();
  view.resize(300, 420);
  view.show();
  EXPECT_EQ(tree->geometry(), QRect(0, 0, 300, 420));
  view.resize(180, 200);
  EXPECT_EQ(tree->geometry(), QRect(0, 0, 180, 200));
  view.resize(300, 420);
  kvtest::SaveScreen(&view, "tree-explorer");
}

}  // namespace
