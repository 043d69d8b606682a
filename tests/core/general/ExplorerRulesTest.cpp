// The explorer's listing rules: known kinds, sort, filter, grouping, typed filters and paths.
#include <gtest/gtest.h>

#include "core/general/ExplorerRules.h"

namespace {

using Names = std::vector<std::string>;

// The part after the last dot decides, whatever its letter case: "x.rms.bak" counts as bak. It
// must match as a whole, so FLEXI is not FLEX. Being known and having a kind of its own are
// separate: a .txt file is known but is of kind Other.
TEST(ExplorerRules, KnownTypesAndEntryKinds) {
  struct {
    const char* path;
    bool known;
    ExplorerKind kind;
  } cases[] = {
      {"/d/a.rms", true, ExplorerKind::DataFile},   {"/d/a.Rai", true, ExplorerKind::DataFile},
      {"/d/a.DES", true, ExplorerKind::DataFile},   {"/d/a.wdr", true, ExplorerKind::DataFile},
      {"/d/p.prj", true, ExplorerKind::Project},    {"/d/p.PRC", true, ExplorerKind::CountingProject},
      {"/d/x.flex", true, ExplorerKind::Other},     {"/d/x.TXT", true, ExplorerKind::Other},
      {"/d/x.ev3", true, ExplorerKind::Other},      {"/d/x.doc", false, ExplorerKind::Other},
      {"/d/noext", false, ExplorerKind::Other},     {"/d/x.rms.bak", false, ExplorerKind::Other},
      {"/d/x.FLEXI", false, ExplorerKind::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsKnownFileType(c.path), c.known) << c.path;
    EXPECT_EQ(KindOfFile(c.path), c.kind) << c.path;
  }
  EXPECT_STREQ(PlaceholderFor(ExplorerKind::DataFile), "FL_FILE987");
  EXPECT_STREQ(PlaceholderFor(ExplorerKind::Project), "FL_PROJ987");
  EXPECT_STREQ(PlaceholderFor(ExplorerKind::CountingProject), "FL_PRC987");
  EXPECT_STREQ(kPlaceholderFolder, "FL_DUMMY987");
}

TEST(ExplorerRules, ListingsAreSortedThenGroupedByKind) {
  CSortStringArray a(Names{"z.txt", "b.RMS", "A.rms", "m.prj", "c.log", "other.doc", "B.PRJ",
                           "k.rsp", "a.xyz", "y.LOG", "t.tim", "q.prc", "r.rai"});
  a.Sort();
  // Grouping relies on the sort before it. It moves names into the order of the known types and
  // keeps the sorted order within a type, so B.PRJ stays ahead of m.prj. Unknown types go to the
  // end.
  a.GroupByType();
  EXPECT_EQ(a.Items(), (Names{"B.PRJ", "m.prj", "A.rms", "b.RMS", "k.rsp", "t.tim", "q.prc",
                              "r.rai", "z.txt", "c.log", "y.LOG", "a.xyz", "other.doc"}));
  EXPECT_EQ(CSortStringArray::TypeOrder().size(), 21u);
  // Equal names without regard to case keep their order.
  CSortStringArray same(Names{"b.TXT", "B.txt", "a"});
  same.Sort();
  EXPECT_EQ(same.Items(), (Names{"a", "b.TXT", "B.txt"}));
}

// The semicolons vanish from the kept filter, and text without a pattern becomes "*.*". A file is
// shown if the last three characters of its name occur in the filter, ignoring case; "*.tx"
// therefore shows nothing, because "txt" does not occur in it.
TEST(ExplorerRules, FiltersKeepTheLastThreeCharacters) {
  struct {
    const char* typed;
    const char* kept;
    Names shown;
  } cases[] = {
      {"*.*", "*.*", {"a.rms", "b.rsp", "c.flex", "d.txt"}},
      {"*.RMS;*.RSP", "*.RMS*.RSP", {"a.rms", "b.rsp"}},
      {"*.rms", "*.rms", {"a.rms"}},
      // Only three-letter extensions: *.FLEX keeps *.FLE, and "LEX" is not in it.
      {"*.FLEX", "*.FLE", {}},
      {"Daten", "*.*", {"a.rms", "b.rsp", "c.flex", "d.txt"}},
      {"*.tx", "*.tx", {}},
  };
  for (const auto& c : cases) {
    const std::string filter = MakeTreeFilter(c.typed);
    EXPECT_EQ(filter, c.kept) << c.typed;
    CSortStringArray a(Names{"a.rms", "b.rsp", "c.flex", "d.txt"});
    a.FilterByPattern(filter);
    EXPECT_EQ(a.Items(), c.shown) << c.typed;
  }
}

TEST(ExplorerRules, EntryPathsAndPathTexts) {
  EXPECT_EQ(JoinEntryPath({"/"}), "/");
  // A slash is put in only where the part before it lacks one, and a trailing slash is dropped.
  EXPECT_EQ(JoinEntryPath({"/", "data", "Test.RMS"}), "/data/Test.RMS");
  EXPECT_EQ(JoinEntryPath({"/media/usb", "a/"}), "/media/usb/a");
  EXPECT_EQ(JoinEntryPath({}), "");
  EXPECT_EQ(ChannelEntryText(1, "Force", "kN"), "001_Force [kN]");
  EXPECT_EQ(ChannelEntryText(123, "", ""), "123_ []");

  // The last part counts as the filter if it holds a pattern. Otherwise the whole text is the
  // folder and the filter is "*.*".
  struct {
    const char* text;
    const char* folder;
    const char* filter;
  } cases[] = {
      {"/data/*.RMS;*.RSP", "/data", "*.RMS;*.RSP"},
      {"/data/sub", "/data/sub", "*.*"},
      {"*.RMS", "", "*.RMS"},
      {"/data/*.*", "/data", "*.*"},
  };
  for (const auto& c : cases) {
    const PathAndFilter p = SplitPathText(c.text);
    EXPECT_EQ(p.folder, c.folder) << c.text;
    EXPECT_EQ(p.filter, c.filter) << c.text;
  }
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace {

// Runs the rules on real folders: b has a subfolder, A is empty, and the third holds just a dot
// file.
TEST(ExplorerRules, FolderListingsAndExpandButtons) {
  kvtest::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "b" / "deep");
  fs::create_directories(dir / "A");
  fs::create_directories(dir / "hidden-only");
  // The temporary stream is destroyed at the end of the statement, so the file is closed before
  // the listing starts.
  std::ofstream(dir / "hidden-only" / ".x") << "x";
  for (const char* n : {"t.TXT", "m.RMS", "p.PRJ", "q.doc"}) std::ofstream(dir / n) << "x";
  const FolderListing l = ListFolder(dir.path().string(), true, "*.*");
  ASSERT_EQ(l.folders.size(), 3u);
  EXPECT_EQ(l.folders[0].name, "A");
  EXPECT_FALSE(l.folders[0].hasChildren);
  EXPECT_EQ(l.folders[1].name, "b");
  EXPECT_TRUE(l.folders[1].hasChildren);
  // A dot file alone gives no expand button when files are shown.
  EXPECT_FALSE(l.folders[2].hasChildren);
  // The files come back grouped as in the sorting test: project, data file, text, then the unknown
  // .doc, which "*.*" still lets through.
  ASSERT_EQ(l.files.size(), 4u);
  EXPECT_EQ(l.files[0].name, "p.PRJ");
  EXPECT_EQ(l.files[0].kind, ExplorerKind::Project);
  EXPECT_EQ(l.files[1].kind, ExplorerKind::DataFile);
  EXPECT_EQ(l.files[3].name, "q.doc");
  EXPECT_EQ(l.files[1].path, (dir / "m.RMS").string());
  // Folders only, and an unreadable or vanished folder lists nothing.
  EXPECT_TRUE(ListFolder(dir.path().string(), false, "*.*").files.empty());
  const FolderListing none = ListFolder((dir / "gone").string(), true, "*.*");
  EXPECT_TRUE(none.folders.empty() && none.files.empty());
  // A folder that is gone has no children; the question is answered with false and not with an
  // exception.
  EXPECT_FALSE(FolderHasChildren((dir / "gone").string(), true));
}

}  // namespace
