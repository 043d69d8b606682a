// The explorer on a temporary folder tree with the example test drive: listing order and
// placeholders, filters, the path walk, channels and project members, drops onto the project,
// Delete to the trash and at once.
#include <QDir>
#include <QTest>
#include <QHeaderView>
#include <QStorageInfo>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "../dialogs/DialogTestSupport.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProjektNeu.h"
#include "gui/explorer/DirTreeCtrl.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

using kvtest::Q;

// Drives one explorer bar against real files and compares the tree's entries, path text and filter
// with what is on disk. Each test starts from the folder tree that SetUp builds, points the tree
// at it with DisplayTree or OnInitDialog, and then reaches entries by path with FindItem. Folders
// are read in the background, so a test expands an entry or starts a walk, calls WaitForFills, and
// only then looks at the children. The profile and the environment variables are shared by the
// whole process, unlike the folders and the bar, which belong to a single test.
QStringList Children(QTreeWidgetItem* item) {
  QStringList out;
  for (int i = 0; i < item->childCount(); ++i) out << item->child(i)->text(0);
  return out;
}

class ExplorerTest : public kvtest::ScriptedReportTest {
 protected:
  void SetUp() override {
    kvtest::ScriptedReportTest::SetUp();
    namespace fs = std::filesystem;
    // Sub, Empty and OnlyFiles stand for three cases: a folder inside a folder, one with nothing
    // in it, and one whose only file a filter can reject.
    fs::create_directories(root / "Data" / "Sub");
    fs::create_directories(root / "Empty");
    fs::create_directories(root / "OnlyFiles");
    // The names are created out of order and in mixed case, so a listing in creation order or by
    // plain byte order would not match the expected one.
    for (const char* n : {"z.txt", "b.RMS", "A.rms", "other.doc", "k.rsp", "c.LOG", "x.flex"})
      std::ofstream(root / "Data" / n) << "x";
    std::ofstream(root / "OnlyFiles" / "a.doc") << "x";
    fs::copy(fs::path(KOLVAR_EXAMPLES) / "test-drive", root / "Drive");
    // The trash of this test.
    fs::create_directories(dir / "share" / "Trash" / "files");
    fs::create_directories(dir / "share" / "Trash" / "info");
    // Must be set before a test deletes anything, because the home trash is looked up under this
    // folder; otherwise deleted files would land in the trash of the user who runs the tests.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "share").string()));
    bar.resize(260, 480);
  }
  QTreeWidgetItem* Top() { return tree().topLevelItem(0); }
  CDirTreeCtrl& tree() { return bar.Pane().GetTreeCtrl(); }
  // Expands the entry and waits for the reading to end, so that the children are the real ones and
  // no longer the placeholder. A path that is not in the tree is recorded as a failure and gives
  // nullptr.
  QTreeWidgetItem* Open(const QString& path) {
    QTreeWidgetItem* item = tree().FindItem(path);
    EXPECT_NE(item, nullptr) << path.toStdString();
    if (!item) return nullptr;
    item->setExpanded(true);
    EXPECT_TRUE(tree().WaitForFills(5000));
    return item;
  }

  // The order of these members matters: root is computed from dir, and bar is destroyed first,
  // while the folders it shows still have their owner.
  kvtest::TempDir dir;
  std::filesystem::path root = dir / "root";
  CSizingTreeBar bar;
};

TEST_F(ExplorerTest, FoldersFirstThenFilesGroupedByKindWithTheirPlaceholders) {
  ASSERT_TRUE(tree().DisplayTree(Q(root), true));
  EXPECT_EQ(Children(Top()), (QStringList{"Data", "Drive", "Empty", "OnlyFiles"}));
  // Folders with something to show have an expand button; an empty one has none.
  EXPECT_EQ(Children(Top()->child(0)), QStringList{"FL_DUMMY987"});
  EXPECT_EQ(Top()->child(2)->childCount(), 0);
  QTreeWidgetItem* data = Open(Q(root / "Data"));
  // The kind decides before the name: z.txt comes ahead of c.LOG. Within a kind upper and lower
  // case count the same, so A.rms precedes b.RMS and both belong to one group.
  EXPECT_EQ(Children(data), (QStringList{"Sub", "A.rms", "b.RMS", "k.rsp", "z.txt", "c.LOG",
                                         "other.doc", "x.flex"}));
  // Entry 1 is A.rms, which can be opened for its channels and so holds a placeholder; entry 4 is
  // z.txt, which has nothing below it.
  EXPECT_EQ(Children(data->child(1)), QStringList{"FL_FILE987"});
  EXPECT_EQ(data->child(4)->childCount(), 0);
  EXPECT_EQ(tree().GetItemPath(data->child(1)), Q(root / "Data" / "A.rms"));
  // A file that is no data file at all lists no channels, and nothing breaks.
  data->child(1)->setExpanded(true);
  // The count falls from 1 to 0, so the placeholder goes away even when no channel takes its
  // place.
  EXPECT_EQ(data->child(1)->childCount(), 0);

  QTreeWidgetItem* drive = Open(Q(root / "Drive"));
  EXPECT_EQ(Children(drive).mid(0, 2), (QStringList{"FAHRT.PRJ", "FAHRT1.RMS"}));
  EXPECT_EQ(Children(drive->child(0)), QStringList{"FL_PROJ987"});
  // There is no WaitForFills after this, unlike with folders: the channels have to be in the tree
  // when setExpanded returns. The same holds for the project members below.
  drive->child(1)->setExpanded(true);
  const QStringList channels = Children(drive->child(1));
  ASSERT_FALSE(channels.isEmpty());
  EXPECT_TRUE(channels.front().startsWith("001_")) << channels.front().toStdString();
  EXPECT_TRUE(channels.front().endsWith("]"));
  drive->child(0)->setExpanded(true);
  EXPECT_EQ(Children(drive->child(0)), (QStringList{"FAHRT1.RMS", "FAHRT2.RMS", "FAHRT3.RMS"}));
  EXPECT_TRUE(tree().IsMemberEntry(drive->child(0)->child(1)));
  // A member sits below the project entry in the tree, yet its real path is the data file beside
  // the project file.
  EXPECT_EQ(tree().RealPath(drive->child(0)->child(1)), Q(root / "Drive" / "FAHRT2.RMS"));
  EXPECT_TRUE(tree().IsChannelEntry(drive->child(1)->child(0)));
  bar.show();
  kvtest::SaveScreen(&bar, "explorer");
}

TEST_F(ExplorerTest, FilterOfTheGoButtonKeepsTheChosenKindsAndAFolderOfRejectedFilesStaysOpenable) {
  tree().DisplayTree(Q(root), true);
  bar.Pane().SetPathText(Q(root / "Data") + "/*.RMS;*.RSP");
  tree().SetFilter("*.RMS;*.RSP");
  // The filter is kept without the semicolons, each "*" starting a new pattern.
  EXPECT_EQ(tree().Filter(), "*.RMS*.RSP");
  // The tree was filled before the filter was set, so it is listed again to build the entries
  // under the new one.
  tree().DisplayTree(Q(root), true);
  // Four of the seven files drop out. The folder Sub stays although it matches no pattern, and
  // A.rms passes "*.RMS" because case is ignored.
  EXPECT_EQ(Children(Open(Q(root / "Data"))), (QStringList{"Sub", "A.rms", "b.RMS", "k.rsp"}));
  QTreeWidgetItem* only = tree().FindItem(Q(root / "OnlyFiles"));
  // The placeholder only says that the folder holds something. That a.doc is rejected shows when
  // the folder is opened, and then no child is left.
  EXPECT_EQ(Children(only), QStringList{"FL_DUMMY987"});
  Open(Q(root / "OnlyFiles"));
  EXPECT_EQ(only->childCount(), 0);
  // A text without "*" resets the filter.
  tree().SetFilter(Q(root));
  EXPECT_EQ(tree().Filter(), "*.*");
}

TEST_F(ExplorerTest, OneWalkAtATimeAndThePathTextFollows) {
  tree().DisplayTree(QString(), true);
  EXPECT_EQ(Top()->text(0), "/");
  const QString target = Q(root / "Data" / "Sub");
  // This only starts the walk; the selection is in place after WaitForFills. No events may be
  // processed between the two calls, or the first walk could move on and the second would no
  // longer be refused.
  ASSERT_TRUE(tree().SetSelPath(target));
  EXPECT_FALSE(tree().SetSelPath(Q(root)));  // refused while the first runs
  ASSERT_TRUE(tree().WaitForFills(10000));
  ASSERT_NE(tree().currentItem(), nullptr);
  EXPECT_EQ(tree().GetItemPath(tree().currentItem()), target);
  EXPECT_EQ(tree().SelectedPath(), target);
  EXPECT_EQ(bar.Pane().GetPathText(), target + "/*.*");
  // A new file appears after the walk: walking there again reads the folder afresh.
  std::ofstream(root / "Data" / "new.RMS") << "x";
  // Data was already read on the way to Sub, so new.RMS can only appear if the walk does not reuse
  // the old children.
  ASSERT_TRUE(tree().SetSelPath(Q(root / "Data")));
  ASSERT_TRUE(tree().WaitForFills(10000));
  EXPECT_TRUE(Children(tree().currentItem()).contains("new.RMS"));
  // A vanished folder selects nothing new and ends the walk.
  ASSERT_TRUE(tree().SetSelPath(Q(root / "gone")));
  // Starting the walk succeeds even for a missing folder; the miss is met on the way. The walk
  // must still end, since SetSelPath refuses a new one while another runs.
  ASSERT_TRUE(tree().WaitForFills(5000));
  EXPECT_FALSE(tree().IsWalking());
}

TEST_F(ExplorerTest, AHiddenExplorerListsNothingAtStartAndAVisibleOneWalksToTheLastFolder) {
  kv::Profile& p = kv::Profile::user();
  // A usable last folder is stored as well, so it is the hidden state alone that keeps the tree
  // without entries.
  p.writeInt("Explorer", "Visible", 0);
  p.writeString("Last_used", "Path", (root / "Data").string());
  bar.Pane().OnInitDialog();
  EXPECT_EQ(tree().topLevelItemCount(), 0);
  p.writeInt("Explorer", "Visible", 1);
  bar.Pane().OnInitDialog();
  ASSERT_TRUE(tree().WaitForFills(10000));
  EXPECT_EQ(tree().GetItemPath(tree().currentItem()), Q(root / "Data"));
  // Without this the stored visibility would carry over to whatever reads the same profile next.
  p.removeSection("Explorer");
}

// Without a stored working folder, or with one that is gone, the explorer starts in the home
// folder, never at the root; the folder it shows lists a file as soon as a run writes it.
TEST_F(ExplorerTest, StartsInTheWorkingOrHomeFolderAndShowsNewFiles) {
  kv::Profile& p = kv::Profile::user();
  const QByteArray oldHome = qgetenv("HOME");
  // QDir::homePath() follows HOME, so the home folder becomes this test's root, and the expected
  // path below is computed from the same variable.
  qputenv("HOME", QByteArray::fromStdString(root.string()));
  for (const char* stored : {"", "/no/such/folder"}) {
    SCOPED_TRACE(stored);
    p.writeString("Last_used", "Path", stored);
    bar.Pane().OnInitDialog();
    ASSERT_TRUE(tree().WaitForFills(10000));
    ASSERT_NE(tree().currentItem(), nullptr);
    EXPECT_EQ(tree().GetItemPath(tree().currentItem()), QDir::homePath());
  }
  qputenv("HOME", oldHome);
  p.writeString("Last_used", "Path", (root / "Data").string());
  bar.Pane().OnInitDialog();
  ASSERT_TRUE(tree().WaitForFills(10000));
  QTreeWidgetItem* data = tree().currentItem();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(tree().GetItemPath(data), Q(root / "Data"));
  // Checked before the file is written, so that finding it later proves the tree noticed the
  // change by itself.
  EXPECT_FALSE(Children(data).contains("FAHRT9.RMS"));
  std::ofstream(root / "Data" / "FAHRT9.RMS") << "x";
  bool shown = false;
  // Polls for at least 5 seconds (100 rounds of 50 ms) before giving up. The folder entry is
  // looked up anew in each round, because a refresh may replace it and leave an older pointer
  // dangling.
  for (int i = 0; i < 100 && !shown; ++i) {
    QTest::qWait(50);
    tree().WaitForFills(1000);
    QTreeWidgetItem* now = tree().FindItem(Q(root / "Data"));
    shown = now && Children(now).contains("FAHRT9.RMS");
  }
  EXPECT_TRUE(shown);
  p.removeKey("Last_used", "Path");
}

TEST_F(ExplorerTest, GoButtonListsAnewAndWalksWithTheTypedFilter) {
  bar.show();
  bar.Pane().SetPathText(Q(root / "Data") + "/*.RMS;*.RSP");
  QTest::mouseClick(bar.findChild<QPushButton*>("1094"), Qt::LeftButton);
  ASSERT_TRUE(tree().WaitForFills(10000));
  EXPECT_EQ(tree().Filter(), "*.RMS*.RSP");
  EXPECT_EQ(tree().GetItemPath(tree().currentItem()), Q(root / "Data"));
  // The walk writes the path text again with the filter in its stored form, so the typed semicolon
  // is gone.
  EXPECT_EQ(bar.Pane().GetPathText(), Q(root / "Data") + "/*.RMS*.RSP");
  // The folder the edit already shows: nothing happens.
  QTreeWidgetItem* before = tree().currentItem();
  // Differs from the shown path in case and by a trailing slash, and must still count as the same
  // folder.
  bar.Pane().ShowFolder(Q(root / "data") + "/");
  EXPECT_EQ(tree().currentItem(), before);
}

TEST_F(ExplorerTest, DropOntoAProjectOfTheSameFolderAsksAndAddsTheFile) {
  namespace fs = std::filesystem;
  // EXTRA and FAR are copies of the same drive, each with its DTA file, so the folder is the only
  // thing that sets the refused drop apart from the accepted one.
  fs::copy(root / "Drive" / "FAHRT3.RMS", root / "Drive" / "EXTRA.RMS");
  fs::copy(root / "Drive" / "FAHRT3.DTA", root / "Drive" / "EXTRA.DTA");
  fs::copy(root / "Drive" / "FAHRT3.RMS", root / "Data" / "FAR.RMS");
  fs::copy(root / "Drive" / "FAHRT3.DTA", root / "Data" / "FAR.DTA");
  // A project as the program writes it now, of the three drives.
  {
    CProjektNeu choice(CFilename("FAHRT1.RMS"), CFilename((root / "Drive").string() + "/"));
    choice.SetProjectName(CFilename("NEU.PRJ"));
    for (const char* n : {"FAHRT1.RMS", "FAHRT2.RMS", "FAHRT3.RMS"}) choice.AddFile(CFilename(n));
    auto built = choice.BuildProjectFromFiles(report);
    ASSERT_TRUE(built.has_value());
    CProjektDoc made;
    ASSERT_TRUE(made.OnNewDocument());
    ASSERT_TRUE(made.TakeFileList(std::move(*built)));
    ASSERT_TRUE(made.OnSaveDocument(CFilename((root / "Drive" / "NEU.PRJ").string())));
    // Drops whatever building the project reported, so that the texts checked below come from the
    // drops alone.
    report.clear();
  }
  // Listed only now, so that the new files and NEU.PRJ are in the tree. Both folders are opened
  // because their files have no entries before that.
  tree().DisplayTree(Q(root), true);
  Open(Q(root / "Drive"));
  Open(Q(root / "Data"));
  QTreeWidgetItem* project = tree().FindItem(Q(root / "Drive" / "NEU.PRJ"));
  ASSERT_NE(project, nullptr);
  const std::string before = kvtest::readBytes(root / "Drive" / "NEU.PRJ");
  // From another folder: nothing, no question.
  EXPECT_FALSE(tree().DropOnEntry(tree().FindItem(Q(root / "Data" / "FAR.RMS")), project));
  EXPECT_TRUE(report.texts().empty());
  // Cancel: the project stays.
  report.queueAnswer(kv::MsgAnswer::Cancel);
  EXPECT_FALSE(tree().DropOnEntry(tree().FindItem(Q(root / "Drive" / "EXTRA.RMS")), project));
  // One text in total: the drop from the other folder added none.
  EXPECT_EQ(report.texts(), std::vector<std::string>{"Datei zum Projekt hinzufügen?"});
  EXPECT_EQ(kvtest::readBytes(root / "Drive" / "NEU.PRJ"), before);
  report.queueAnswer(kv::MsgAnswer::Ok);
  ASSERT_TRUE(tree().DropOnEntry(tree().FindItem(Q(root / "Drive" / "EXTRA.RMS")), project));
  CProjektDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(CFilename((root / "Drive" / "NEU.PRJ").string())));
  // Three drives plus the dropped one, which is appended at the end.
  ASSERT_EQ(doc.GetFileList().size(), 4u);
  EXPECT_EQ(std::string(doc.GetFileList().back().GetFilename()), "EXTRA.RMS");

  // Delete on a member only rewrites the project; the data file stays.
  project->setExpanded(true);
  QTreeWidgetItem* member = project->child(0);
  ASSERT_EQ(member->text(0), "FAHRT1.RMS");
  report.queueAnswer(kv::MsgAnswer::Ok);
  // The result is false although the member is removed: the project goes from 4 files to 3 and
  // FAHRT2.RMS moves to the front. A caller can't read the removal from the return value.
  EXPECT_FALSE(tree().DeleteEntry(member, true));
  EXPECT_TRUE(std::filesystem::exists(root / "Drive" / "FAHRT1.RMS"));
  CProjektDoc after;
  ASSERT_TRUE(after.OnOpenDocument(CFilename((root / "Drive" / "NEU.PRJ").string())));
  ASSERT_EQ(after.GetFileList().size(), 3u);
  EXPECT_EQ(std::string(after.GetFileList().front().GetFilename()), "FAHRT2.RMS");
}

TEST_F(ExplorerTest, DeleteGoesToTheTrashAndShiftDeleteAtOnce) {
  tree().DisplayTree(Q(root), true);
  QTreeWidgetItem* data = Open(Q(root / "Data"));
  bar.show();
  tree().setFocus();
  // Delete acts on the current entry, so it is set right before the key press.
  tree().setCurrentItem(tree().FindItem(Q(root / "Data" / "z.txt")));
  QTest::keyClick(&tree(), Qt::Key_Delete);
  EXPECT_FALSE(std::filesystem::exists(root / "Data" / "z.txt"));
  // In the home trash, or in the trash of the volume that holds the folder.
  const std::filesystem::path volumeTrash =
      std::filesystem::path(QStorageInfo(Q(root)).rootPath().toStdString()) /
      (".Trash-" + std::to_string(::getuid())) / "files";
  const bool inHome = std::filesystem::exists(dir / "share" / "Trash" / "files" / "z.txt");
  const bool inVolume = std::filesystem::exists(volumeTrash / "z.txt");
  EXPECT_TRUE(inHome || inVolume);
  // The volume's trash lies outside the temporary folder, so nothing else here would clear the
  // file away.
  if (inVolume) std::filesystem::remove(volumeTrash / "z.txt");
  // The entry has to leave the tree without a new listing.
  EXPECT_FALSE(Children(data).contains("z.txt"));
  tree().setCurrentItem(tree().FindItem(Q(root / "Data" / "c.LOG")));
  QTest::keyClick(&tree(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_FALSE(std::filesystem::exists(root / "Data" / "c.LOG"));
  EXPECT_FALSE(std::filesystem::exists(dir / "share" / "Trash" / "files" / "c.LOG"));
  EXPECT_FALSE(std::filesystem::exists(volumeTrash / "c.LOG"));
  // A root entry is never deleted.
  EXPECT_FALSE(tree().DeleteEntry(Top(), true));
  EXPECT_TRUE(std::filesystem::exists(root));
}

}  // namespace
