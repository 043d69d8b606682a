// Searching result files by category and pattern, and deleting exactly what was found in the
// chosen folder and nothing else.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/filetools/ResultFileDeletion.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Builds small folders, searches them with SearchResultFiles and passes the result on to
// DeleteFoundFiles with the names a person kept. The two steps are separate, so the list and the
// disk may disagree by the time of the deletion. A name is deleted only if it is in both the
// search result and the kept list, and it is taken literally, never as a pattern. The files hold
// one byte, since only their names matter.
void touch(const fs::path& p) { kvtest::writeBytes(p, "x"); }

// Turns a check box number into the flags the search expects, one for each category in the order
// of ResultFileCategories(). A number that no category has leaves every flag false. The list may
// hold at most five categories, or the loop would write past the array.
std::array<bool, 5> only(int checkBox) {
  std::array<bool, 5> t{};
  const auto& c = ResultFileCategories();
  for (std::size_t k = 0; k < c.size(); ++k) t[k] = c[k].checkBox == checkBox;
  return t;
}

TEST(ResultFileDeletion, CategoriesSearchTheirPatternsNotTheirCaptions) {
  struct Case {
    int box;
    Names files, expected;
  };
  // The expected order follows the patterns of a category, not the alphabet: for 485, y.STC and
  // z.dbf come before x.log. Upper and lower case match alike, as a.VW1 and b.ev2 show.
  const Case cases[] = {
      {487, {"a.VW1", "b.ev2", "c.FV3"}, {"a.VW1", "b.ev2"}},
      {488, {"p.PRJ", "q.prc", "r.txp", "s.rpj"}, {"p.PRJ", "q.prc", "r.txp"}},
      {485, {"x.log", "y.STC", "z.dbf", "keep.txt"}, {"y.STC", "z.dbf", "x.log"}},
      {486, {"1.fin", "2.efa", "3.rai"}, {"3.rai", "1.fin", "2.efa"}},
  };
  for (const Case& c : cases) {
    kvtest::TempDir dir;
    for (const auto& f : c.files) touch(dir / f);
    fs::create_directory(dir / "sub");
    touch(dir / "sub" / c.files.front());  // sub-folders are not searched
    const CDeleteSearch s = SearchResultFiles(dir.path(), "", only(c.box));
    EXPECT_EQ(s.names, c.expected) << c.box;
    EXPECT_FALSE(s.nothingFound);
  }
}

TEST(ResultFileDeletion, UserPatternComesFirstAndARepeatIsDeletedOnce) {
  kvtest::TempDir dir;
  for (const char* f : {"b.tmp", "a.tmp", "run.log", "both.log"}) touch(dir / f);
  const CDeleteSearch s = SearchResultFiles(dir.path(), "*.LOG", only(485));
  // The person's pattern and the category's own both match the two logs, so each is listed twice,
  // sorted within its pattern.
  EXPECT_EQ(s.names, (Names{"both.log", "run.log", "both.log", "run.log"}));
  const CDeleteSearch t = SearchResultFiles(dir.path(), "*.tmp", only(485));
  EXPECT_EQ(t.names, (Names{"a.tmp", "b.tmp", "both.log", "run.log"}));

  // Four names stand for two files. The second mention of a file counts neither as deleted nor as
  // failed.
  const CDeleteOutcome out = DeleteFoundFiles(s, s.names);
  EXPECT_EQ(out.deleted, 2);
  EXPECT_TRUE(out.failed.empty());
  EXPECT_FALSE(fs::exists(dir / "run.log"));
  EXPECT_TRUE(fs::exists(dir / "a.tmp"));
}

TEST(ResultFileDeletion, OnlyTheFoundFilesOfTheFolderAreDeleted) {
  kvtest::TempDir root;
  const fs::path dir = root / "results";
  fs::create_directory(dir);
  fs::create_directory(root / "other");
  // Names that are patterns themselves, beside files such patterns would match.
  for (const char* f : {"*.log", "a.log", "b.log", "c[1].stc", "c1.stc", "?.fat", "x.fat"}) touch(dir / f);
  touch(root / "outside.log");
  touch(root / "other" / "a.log");
  fs::create_symlink(root / "outside.log", dir / "link.log");

  const CDeleteSearch s = SearchResultFiles(dir, "", only(485));
  // The person keeps only the names that look like patterns, plus names the search never
  // listed, as a damaged or hostile list would hold them.
  const Names kept{"*.log", "c[1].stc", "?.fat", "link.log", "../outside.log", "../other/a.log",
                   "sub", ".", "..", dir.string() + "/b.log"};
  // The first search has no .fat files in it; this one adds them, so that "?.fat" is among the
  // found names.
  const CDeleteSearch withFat = SearchResultFiles(dir, "*.fat", only(485));
  const CDeleteOutcome out = DeleteFoundFiles(withFat, kept);
  // The first four kept names match found ones exactly. The other six do not: b.log was found, but
  // is kept here under its full path and so stays.
  EXPECT_EQ(out.deleted, 4);
  // The status of the link itself is asked for, because plain exists() follows it and would report
  // a remaining link as gone if its target were missing.
  for (const char* gone : {"*.log", "c[1].stc", "?.fat", "link.log"}) EXPECT_FALSE(fs::exists(fs::symlink_status(dir / gone))) << gone;
  for (const char* stays : {"a.log", "b.log", "c1.stc", "x.fat"}) EXPECT_TRUE(fs::exists(dir / stays)) << stays;
  EXPECT_TRUE(fs::exists(root / "outside.log"));  // a link's target is never touched
  EXPECT_TRUE(fs::exists(root / "other" / "a.log"));
  EXPECT_TRUE(fs::exists(dir));
  // The four .log names including the link, and the two .stc names.
  EXPECT_EQ(s.names.size(), 6u);
}

TEST(ResultFileDeletion, PatternsNamingAnotherFolderFindNothing) {
  kvtest::TempDir root;
  fs::create_directory(root / "here");
  touch(root / "top.log");
  touch(root / "here" / "No files found");
  for (const char* pattern : {"../*.log", "/tmp/*", "sub/*", "..", "\\*.log"}) {
    // No category is chosen, so the pattern alone decides the result.
    const CDeleteSearch s = SearchResultFiles(root / "here", pattern, {});
    EXPECT_TRUE(s.nothingFound) << pattern;
    // An empty result still has one row, the placeholder, so nothingFound and not the size of the
    // list tells whether there are files.
    EXPECT_EQ(s.names, (Names{kNoFilesFound})) << pattern;
    // Confirming the placeholder deletes nothing, not even a file of that name.
    EXPECT_EQ(DeleteFoundFiles(s, s.names).deleted, 0);
  }
  EXPECT_TRUE(PatternNamesAFolder("../x"));
  EXPECT_TRUE(fs::exists(root / "top.log"));
  EXPECT_TRUE(fs::exists(root / "here" / "No files found"));
}

TEST(ResultFileDeletion, AnEmptiedListDeletesNothingAndAFailureIsSkipped) {
  kvtest::TempDir dir;
  touch(dir / "a.log");
  touch(dir / "b.log");
  const CDeleteSearch s = SearchResultFiles(dir.path(), "", only(485));
  // An empty list means no files, not all that were found.
  EXPECT_EQ(DeleteFoundFiles(s, {}).deleted, 0);
  EXPECT_TRUE(fs::exists(dir / "a.log"));
  fs::remove(dir / "a.log");  // vanished between the search and the deletion
  const CDeleteOutcome out = DeleteFoundFiles(s, s.names);
  // The missing a.log is not counted, and b.log after it is still deleted.
  EXPECT_EQ(out.deleted, 1);
  EXPECT_FALSE(fs::exists(dir / "b.log"));
}

}  // namespace
