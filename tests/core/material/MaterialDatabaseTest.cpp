// The rules of the database dialog without its window: listing, data-set entries, adding and
// removing sets within the slots, and the questions' texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/material/MaterialDatabase.h"
#include "support/TempDir.h"

namespace {

// The extension is compared without regard to case, a folder named like a material file is left
// out, and the names come back sorted although b.kvd was created first.
TEST(MaterialDatabase, ListsMaterialFilesOfAFolder) {
  kvtest::TempDir dir;
  for (const char* name : {"b.kvd", "A.KVD", "c.Kvd", "d.txt", "noext"})
    kvtest::writeBytes(dir / name, "");
  std::filesystem::create_directory(dir / "sub.kvd");
  const std::string folder = dir.path().string();
  EXPECT_EQ(ListMaterialFiles(folder, "kvd"), (std::vector<std::string>{"A.KVD", "b.kvd", "c.Kvd"}));
  // A trailing separator of either kind is removed, so both spellings lead to the same three
  // files.
  EXPECT_EQ(ListMaterialFiles(NormalizeDatabasePath(folder + "\\"), "kvd").size(), 3u);
  EXPECT_EQ(ListMaterialFiles(NormalizeDatabasePath(folder + "/"), "kvd").size(), 3u);
  // An empty extension is not a wildcard: it matches only names that have none.
  EXPECT_EQ(ListMaterialFiles(folder, ""), (std::vector<std::string>{"noext"}));
  EXPECT_TRUE(ListMaterialFiles(folder + "/missing", "kvd").empty());
  // The root folder is the exception to the removal, as nothing would be left of it.
  EXPECT_EQ(NormalizeDatabasePath("/"), "/");
  EXPECT_EQ(LimitExtension("kvdx"), "kvd");
  // The limit of three counts characters, not bytes; in UTF-8 each of these letters takes two.
  EXPECT_EQ(LimitExtension("äöüß"), "äöü");
  EXPECT_EQ(MaterialFilePath("/m", "a.kvd"), "/m/a.kvd");
}

// The set counts are not touched here, so the entries come from the filled slots themselves. They
// are grouped by kind in the order 201, 223, 218, and the number in brackets is the slot.
TEST(MaterialDatabase, EntriesNameKindAndSlot) {
  CWerkstoffFile f;
  f.snSets[0] = std::make_unique<DWoehlerlinien>();
  f.titles[0] = std::make_unique<DTitel>();
  f.strengths[3] = std::make_unique<DFestigkeitsdaten>();
  EXPECT_EQ(DataSetEntries(f), (std::vector<std::string>{"201 (0) - Titel", "223 (0) - Woehlerlinien",
                                                          "218 (3) - Festigkeitsdaten"}));
  int kind = 0, slot = -1;
  ASSERT_TRUE(ParseDataSetEntry("218 (3) - Festigkeitsdaten", kind, slot));
  EXPECT_EQ(kind, 218);
  EXPECT_EQ(slot, 3);
  // Parsing refuses a kind that the database does not handle and an entry cut off before its slot.
  EXPECT_FALSE(ParseDataSetEntry("211 (3) - x", kind, slot));
  EXPECT_FALSE(ParseDataSetEntry("201 (", kind, slot));
}

// Each refusal has its own result, so the dialog can tell an occupied slot, a missing kind and a
// number outside the slots apart.
TEST(MaterialDatabase, AddingKeepsNumbersInsideTheSlots) {
  CWerkstoffFile f;
  EXPECT_EQ(AddDataSet(f, 223, 0), AddSetResult::Added);
  EXPECT_EQ(f.snSetCount, 1);
  // A new S-N set holds one blank curve to be filled in.
  ASSERT_TRUE(f.snSets[0]);
  EXPECT_EQ(f.snSets[0]->curveCount, 1);
  ASSERT_TRUE(f.snSets[0]->curves[0]);
  EXPECT_EQ(AddDataSet(f, 223, 0), AddSetResult::Exists);
  EXPECT_EQ(AddSetMessage(AddSetResult::Exists), "Datensatz existiert bereits!!");
  EXPECT_EQ(AddDataSet(f, 0, 1), AddSetResult::NoKind);
  EXPECT_EQ(AddDataSet(f, 201, -1), AddSetResult::OutOfRange);
  for (int i = 0; i < kMaterialSlots; ++i) ASSERT_EQ(AddDataSet(f, 201, i), AddSetResult::Added);
  // The eleventh title set: the picker proposes the count, 10.
  EXPECT_EQ(AddDataSet(f, 201, f.titleCount), AddSetResult::OutOfRange);
  EXPECT_FALSE(AddSetMessage(AddSetResult::OutOfRange).empty());
  // Removing empties the slot in place; the other sets keep their numbers.
  RemoveDataSet(f, 201, 4);
  EXPECT_FALSE(f.titles[4]);
  RemoveDataSet(f, 201, 12);  // outside the slots: nothing
}

// The first folder that exists wins: stored, then examples, then home. A path that names a file
// does not count as a folder, and a trailing slash is dropped from the answer.
TEST(MaterialDatabase, StartsOnTheStoredFolderElseTheExamplesElseHome) {
  kvtest::TempDir dir;
  std::filesystem::create_directory(dir / "stored");
  std::filesystem::create_directory(dir / "examples");
  std::filesystem::create_directory(dir / "home");
  kvtest::writeBytes(dir / "file.kvd", "");
  const auto at = [&](const char* name) { return (dir / name).string(); };
  const char* oldHome = std::getenv("HOME");
  // The value is copied because the pointer from getenv may no longer hold after setenv.
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", at("home").c_str(), 1);
  struct Case {
    std::string stored, examples, expected;
  } cases[] = {
      {at("stored"), at("examples"), at("stored")},
      {at("stored") + "/", at("examples"), at("stored")},
      {"", at("examples"), at("examples")},
      {at("gone"), at("examples"), at("examples")},
      {at("file.kvd"), at("examples"), at("examples")},
      {at("gone"), at("gone too"), at("home")},
      {"", "", at("home")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartDatabasePath(c.stored, c.examples), c.expected) << c.stored << " | " << c.examples;
  // HOME belongs to the whole process and is put back for later tests. The pointer tells an unset
  // variable from an empty one, which the saved string alone cannot.
  if (oldHome)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

// The kind number is turned into its name, while the slot number is shown as it is, counted from
// 0.
TEST(MaterialDatabase, QuestionTexts) {
  EXPECT_EQ(SaveQuestion("a.kvd"), "Wollen Sie die Änderungen in \"a.kvd\" speichern?");
  EXPECT_EQ(SaveAsQuestion("a.kvd"),
            "Wollen Sie die Änderungen in \"a.kvd\" unter anderem Namen speichern?");
  EXPECT_EQ(RemoveQuestion(223, 2), "Wollen Sie den Woehlerlinien-Datensatz Nr. 2 wirklich löschen?");
}

}  // namespace
