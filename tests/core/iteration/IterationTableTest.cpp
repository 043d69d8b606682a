// The parameter table of the runs and its info file, read back with the sqlite3 command-line
// program where it exists (an independent reader of the database).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/general/SQLite3DB.h"
#include "core/iteration/IterationTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace kv::vi;

namespace {

std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string sqliteCli(const std::filesystem::path& db, const std::string& sql) {
  const std::string cmd = "/usr/bin/sqlite3 '" + db.string() + "' \"" + sql + "\"";
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

IterationParameterRow row(int n, const std::string& expanded = "H.EXP") {
  return MakeParameterRow(n, 2, {1, 0}, 3, {1, 0, 1}, n % 2 == 0, {0.5, 0.25, 1.0}, expanded);
}

}  // namespace

TEST(IterationTable, RowTextsFromFlagsAndGains) {
  const IterationParameterRow r = MakeParameterRow(3, 2, {1}, 3, {1, 0, 1}, false, {0.5, 0.25, 1.0}, "H.EXP");
  EXPECT_EQ(r.iterationNo, 4);
  EXPECT_EQ(r.usedDrive, "1 0 ");  // a channel without a flag counts as unused
  EXPECT_EQ(r.usedDrives, 1);
  EXPECT_EQ(r.usedResponse, "1 0 1 ");
  EXPECT_EQ(r.usedResponses, 2);
  EXPECT_EQ(r.gainFactors, "0.50 0.25 1.00 ");
  EXPECT_EQ(r.gainAppliedTo, "response");
  EXPECT_EQ(MakeParameterRow(0, 2, {}, 3, {}, true, {}, "H").gainFactors, "");
  EXPECT_EQ(UsedChannelsText("1 0 1 "), "used, not used, used");
  EXPECT_EQ(UsedChannelsText(""), "");
}

// A re-run of iteration 1 replaces its row and drops the rows of later iterations; the info file
// then ends with the block of that iteration. The database lies in the dialog's folder, not the
// process's current one.
TEST(IterationTable, RerunReplacesLaterRowsAndInfoFollows) {
  kvtest::TempDir dir;
  const CFilename folder(dir.path().string());
  kv::ScriptedUserReport report;
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(StoreIterationParameters(folder, "run.DES", row(n), report));
  ASSERT_TRUE(StoreIterationParameters(folder, "run.DES", row(1, "H2.EXP"), report));
  ASSERT_TRUE(std::filesystem::exists(dir / "run.db"));
  CSQLite3DB db;
  db.Open(dir / "run.db");
  CSQLite3Statement q = db.Prepare("SELECT IterationNo, expanded_file, used_rsp, gain_applied_to FROM Iteration_parameter ORDER BY No;");
  std::vector<std::string> seen;
  while (q.Step()) seen.push_back(std::to_string(q.GetInt(0)) + " " + q.GetText(1) + " " + q.GetText(2) + q.GetText(3));
  EXPECT_EQ(seen, (std::vector<std::string>{"1 H.EXP 1 0 1 drive", "2 H2.EXP 1 0 1 response"}));
  db.Close();
  if (std::filesystem::exists("/usr/bin/sqlite3")) {
    EXPECT_EQ(sqliteCli(dir / "run.db", "SELECT count(*) FROM Iteration_parameter;"), "2\n");
    EXPECT_NE(sqliteCli(dir / "run.db", ".schema Iteration_parameter")
                  .find("gainfactors char(512),gain_applied_to char(128), expanded_file char(256)"),
              std::string::npos);
  }

  ASSERT_TRUE(WriteIterationInfo(folder, "run.DES", report));
  EXPECT_EQ(readText(dir / "run_info.txt"),
            "Iteration_ 0\n"
            "Gain applied to       : drive\n"
            "Used response channels: used, not used, used\n"
            "gainfactors           : 0.50 0.25 \n"
            "Expanded file         : H.EXP\n\n"
            "Iteration_ 1\n"
            "Gain applied to       : response\n"
            "Used response channels: used, not used, used\n"
            "gainfactors           : 0.50 0.25 1.00 \n"
            "Expanded file         : H2.EXP\n\n");
  EXPECT_TRUE(report.texts().empty());
}

// Names and texts reach the database only as bound values: a name full of SQL stays a name.
TEST(IterationTable, TextsAreBoundNotSpliced) {
  kvtest::TempDir dir;
  const CFilename folder(dir.path().string());
  kv::ScriptedUserReport report;
  const std::string evil = "x'); DROP TABLE Iteration_parameter; --";
  ASSERT_TRUE(StoreIterationParameters(folder, "run.DES", row(0, evil), report));
  ASSERT_TRUE(StoreIterationParameters(folder, "run.DES", row(1), report));
  CSQLite3DB db;
  db.Open(dir / "run.db");
  EXPECT_EQ(db.GetTableValue("Iteration_parameter", 1, "expanded_file"), evil);
  EXPECT_EQ(db.GetTableValue("Iteration_parameter", 2, "IterationNo"), "2");
}

TEST(IterationTable, FailuresAreReportedOrSkipped) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  // A folder that does not exist cannot be written: nothing is stored (the folder check says why).
  EXPECT_TRUE(StoreIterationParameters(CFilename((dir / "missing").string()), "run.DES", row(0), report));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing" / "run.db"));
  // No database (its table was skipped): no info file, and nothing failed.
  EXPECT_TRUE(WriteIterationInfo(CFilename(dir.path().string()), "run.DES", report));
  EXPECT_FALSE(std::filesystem::exists(dir / "run_info.txt"));
  // A file that is no database: the statement fails with a message.
  kvtest::writeBytes(dir / "bad.db", std::string(4096, 'x'));
  EXPECT_FALSE(StoreIterationParameters(CFilename(dir.path().string()), "bad.DES", row(0), report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts().front().find("bad.db"), std::string::npos);
}
