/*
 * Checks how single cells of an SQLite table are read by row number and by channel name. Each
 * fixture test starts from a new database file filled in SetUp. Expected texts are literals or the
 * output of the sqlite3 program, which opens the same file while the fixture still holds it open.
 * The two lookups differ on a missing table: by row it throws, by channel it gives an empty text.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "core/general/SQLite3DB.h"
#include "support/TempDir.h"

namespace {

// What the sqlite3 command-line program prints for a query: the reference for the lookups.
std::string cli(const std::filesystem::path& db, const std::string& sql) {
  // The path stands in single quotes and the statement in double quotes for the shell, so a
  // statement passed here may use single quotes but no double ones.
  const std::string command = "/usr/bin/sqlite3 '" + db.string() + "' \"" + sql + "\"";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return "(no sqlite3)";
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  // The program ends its output with a line break that a looked-up value lacks; one is removed so
  // that the two compare equal.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

struct TableLookup : ::testing::Test {
  // Declared before db, so it is destroyed after it: the directory outlives the object that has a
  // file open in it.
  kvtest::TempDir dir;
  CSQLite3DB db;
  void SetUp() override {
    db.Open(dir / "statistics.db");
    // Row 2 is inserted before row 1, and the same channel name appears in two spellings under No
    // 1 and No 3, so that row order and first match can be told apart.
    db.ExecDML(
        "CREATE TABLE RUN_A_RMS (No INTEGER PRIMARY KEY, ChanNo INTEGER, Channel char(256), min real, max real);"
        "INSERT INTO RUN_A_RMS VALUES (2, 5, 'Kraft', -1.5, 7.25);"
        "INSERT INTO RUN_A_RMS VALUES (1, 3, 'Lenkwinkel', NULL, 0.5);"
        "INSERT INTO RUN_A_RMS VALUES (3, 9, 'LENKWINKEL', 4, 4);"
        "CREATE TABLE EMPTY (No INTEGER PRIMARY KEY, ChanNo INTEGER, Channel char(256));"
        "CREATE TABLE NARROW (No INTEGER PRIMARY KEY, x real);"
        "INSERT INTO NARROW VALUES (1, 2);"
        "CREATE TABLE \"we'ird\" (No INTEGER PRIMARY KEY, ChanNo INTEGER, Channel char(256), max real);"
        "INSERT INTO \"we'ird\" VALUES (1, 1, 'a', 9);");
  }
};

TEST_F(TableLookup, RowsCountFromOneInTheOrderOfTheFirstColumnAndAreClamped) {
  struct Case {
    int row;
    const char* column;
    const char* text;
  };
  // Rows 0 and -4 give the first row and 9 gives the third, the last. A NULL cell and an unknown
  // column both give an empty text, and "MAX" counts as unknown because column names are compared
  // with case.
  for (const Case& c : {Case{1, "Channel", "Lenkwinkel"}, Case{2, "Channel", "Kraft"}, Case{0, "Channel", "Lenkwinkel"},
                        Case{-4, "ChanNo", "3"}, Case{9, "Channel", "LENKWINKEL"}, Case{2, "max", "7.25"},
                        Case{1, "min", ""}, Case{2, "MAX", ""}, Case{2, "none", ""}})
    EXPECT_EQ(db.GetTableValue("RUN_A_RMS", c.row, c.column), c.text) << c.row << " " << c.column;
  // The same texts as SQLite's own program gives.
  EXPECT_EQ(db.GetTableValue("RUN_A_RMS", 2, "max"), cli(dir / "statistics.db", "select max from RUN_A_RMS where No=2"));
  EXPECT_EQ(db.GetTableValueAsDouble("RUN_A_RMS", 2, "min"), -1.5);
  EXPECT_EQ(db.GetTableValueAsDouble("RUN_A_RMS", 1, "min"), 0.0);
  EXPECT_EQ(db.GetTableValueAsDouble("RUN_A_RMS", 1, "nothing"), 0.0);
  // A desktop locale with a decimal comma reads the stored text the same.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // A null result means the locale is not installed, and the check is skipped. The setting holds
  // for the whole process, so it is put back for the tests that follow.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(db.GetTableValueAsDouble("RUN_A_RMS", 2, "min"), -1.5);
    std::setlocale(LC_NUMERIC, before.c_str());
  }
}

TEST_F(TableLookup, ChannelsMatchWithoutCaseAndTheFirstMatchWins) {
  // Dots in the name become underscores, so a file name finds its table. Rows 1 and 3 both match
  // without case; row 1 supplies the 3.
  EXPECT_EQ(db.LookupValueInTable("run.a.rms", "lenkwinkel", "ChanNo"), "3");
  EXPECT_EQ(db.LookupValueInTable("RUN_A_RMS", "KRAFT", "max"),
            cli(dir / "statistics.db", "select max from RUN_A_RMS where upper(Channel)='KRAFT'"));
  EXPECT_EQ(db.LookupValueInTable("RUN.A.RMS", "Druck", "max"), "");
  EXPECT_EQ(db.LookupValueInTable("missing.rms", "Kraft", "max"), "");
  EXPECT_EQ(db.LookupValueInTable("EMPTY", "Kraft", "max"), "");
  EXPECT_EQ(db.LookupValueInTable("RUN_A_RMS", "Kraft", "mean"), "");
}

TEST_F(TableLookup, TableNamesFromFilesNeverChangeTheStatement) {
  // Quotes in a name derived from a file name are part of the name, not of the SQL.
  EXPECT_EQ(db.LookupValueInTable("we'ird", "A", "max"), "9.0");
  EXPECT_EQ(db.GetTableValue("we'ird", 1, "max"), "9.0");
  EXPECT_EQ(db.LookupValueInTable("x' or '1'='1", "Kraft", "max"), "");
  EXPECT_THROW(db.GetTableValue("RUN_A_RMS\"; DROP TABLE NARROW; --", 1, "max"), CSQLite3Exception);
  // The table can still be read, so the DROP in the name above was not run. The column is real,
  // hence 2.0 for the inserted 2.
  EXPECT_EQ(db.GetTableValue("NARROW", 1, "x"), "2.0");
}

TEST_F(TableLookup, Failures) {
  // Turns the outcome into one text, so that error code and message are compared together and a
  // call that does not throw fails the comparison as well.
  auto code = [](auto&& f) {
    try {
      f();
    } catch (const CSQLite3Exception& e) {
      return std::to_string(e.GetErrorCode()) + " " + e.GetErrorMessage();
    }
    return std::string("no exception");
  };
  // Clamping needs at least one row; a table without rows is an error and not an empty text.
  EXPECT_EQ(code([&] { db.GetTableValue("EMPTY", 1, "Channel"); }), "1000 SQLITE_UNKNOWN[1000]: Invalid row index requested");
  EXPECT_EQ(code([&] { db.LookupValueInTable("NARROW", "a", "x"); }),
            "1000 SQLITE_UNKNOWN[1000]: Invalid field index requested");
  EXPECT_NE(code([&] { db.GetTableValue("MISSING", 1, "x"); }).find("no such table"), std::string::npos);
  CSQLite3DB closed;
  EXPECT_EQ(code([&] { closed.GetTableValue("RUN_A_RMS", 1, "max"); }), "1000 SQLITE_UNKNOWN[1000]: Database not open");
  EXPECT_EQ(code([&] { closed.LookupValueInTable("RUN_A_RMS", "a", "max"); }),
            "1000 SQLITE_UNKNOWN[1000]: Database not open");
}

}  // namespace
