/*
 * Checks the statistics database by writing small tables of values and reading them back, mostly
 * through Python's sqlite3 module, so that the writer isn't judged by its own reading code. The
 * input of twoChannels goes through WriteStatisticsDatabase, and dump turns the resulting file
 * into text that is compared as a whole. Further tests cover the progress display, the table names
 * and a file that is no database. The last two work on the SQLite wrapper directly, with a locked
 * file and with bound values.
 */
#include "core/batch/StatisticsDb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/general/PythonCheck.h"
#include "core/general/Abort.h"
#include "core/general/SQLite3DB.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Every table with its columns and rows as Python's sqlite3 module reads them.
std::string dump(const std::filesystem::path& db) {
  // Text is printed as hex, so quotes or separators in a channel name can't blur the columns;
  // numbers appear as Python's repr and NULL as None. A star marks a primary key column, and
  // ordering by No makes the output repeatable.
  auto r = kvtest::runPython(
      "import sys, sqlite3\n"
      "c = sqlite3.connect(sys.argv[1])\n"
      "for (t,) in c.execute(\"select name from sqlite_master where type='table' order by name\"):\n"
      "  q = '\"' + t.replace('\"', '\"\"') + '\"'\n"
      "  print(t, ','.join(r[1] + ' ' + r[2].upper() + ('*' if r[5] else '') for r in c.execute('pragma table_info(' + q + ')')))\n"
      "  for row in c.execute('select * from ' + q + ' order by No'):\n"
      "    print('|'.join(x.encode().hex() if isinstance(x, str) else repr(x) for x in row))\n",
      {db.string()});
  EXPECT_EQ(r.status, 0);
  return r.out;
}

const char* kColumns =
    "No INTEGER*,ChanNo INTEGER,Channel CHAR(256),min REAL,max REAL,mean REAL,rms REAL,crest REAL,damage REAL,SNk REAL";

// Channels count from 1, so entry 0 of each channel list is a filler, and so is the empty first
// row of the value tables, which count files from 1 as well. Only fileNames starts at 0.
StatisticsInput twoChannels() {
  StatisticsInput in;
  in.fileNames = {"a.b.rms"};
  in.fileCount = 1;
  in.channelNames = {"unused", "Kanal 'x'", "Druck \"p\"; DROP TABLE x"};
  in.channelNumbers = {0, 3, 7};
  in.channelCount = 2;
  in.minimum = {{}, {0, -8, 1.23456789}};
  in.maximum = {{}, {0, 5, 2}};
  // The NaN has to arrive in the database as NULL.
  in.mean = {{}, {0, 0.5, std::numeric_limits<double>::quiet_NaN()}};
  in.rms = {{}, {0, 2, 0}};
  return in;
}

TEST(StatisticsDb, TablesAsAnotherReaderSeesThem) {
  kvtest::TempDir dir;
  auto db = dir / kStatisticsDbName;
  WriteStatisticsDatabase(db, twoChannels());
  // Crest is the larger magnitude of min and max divided by rms: 8 / 2 = 4.0. With an rms of 0 it
  // is written as 0.0. The minimum 1.23456789 comes back with six significant digits, and damage
  // is NULL as no damage table was given.
  EXPECT_EQ(dump(db), std::string("A_B_RMS ") + kColumns + "\n" +
                          "1|3|" + kvtest::hex("Kanal 'x'") + "|-8.0|5.0|0.5|2.0|4.0|None|None\n" +
                          "2|7|" + kvtest::hex("Druck \"p\"; DROP TABLE x") +
                          "|1.23457|2.0|None|0.0|0.0|None|None\n");

  // Writing the file again replaces its table; a second file gets its own, with damage.
  StatisticsInput again = twoChannels();
  again.fileNames = {"a.b.rms", "we\"ird.rms"};
  again.fileCount = 2;
  // The lists still hold two channels; the count decides, so channel 7 disappears from the
  // rewritten table.
  again.channelCount = 1;
  again.minimum.push_back({0, -1});
  again.maximum.push_back({0, 3});
  again.mean.push_back({0, 1});
  again.rms.push_back({0, 1.5});
  // Unlike the value tables, this one has no filler entries: [0][0] is the first channel of the
  // first file. The input keeps only a pointer, so the table must live until the write is done.
  StatisticsTable damage = {{0.25}, {1e-7}};
  again.damage = &damage;
  WriteStatisticsDatabase(db, again);
  EXPECT_EQ(dump(db), std::string("A_B_RMS ") + kColumns + "\n" + "1|3|" + kvtest::hex("Kanal 'x'") +
                          "|-8.0|5.0|0.5|2.0|4.0|0.25|None\n" + "WE\"IRD_RMS " + kColumns + "\n" + "1|3|" +
                          kvtest::hex("Kanal 'x'") + "|-1.0|3.0|1.0|1.5|2.0|1e-07|None\n");

  // No channels: the table is dropped and made again, empty.
  StatisticsInput none = twoChannels();
  // fileCount is still 1, so only the table of a.b.rms is rebuilt; the second file's table stays
  // from the previous write.
  none.channelCount = 0;
  WriteStatisticsDatabase(db, none);
  EXPECT_EQ(dump(db), std::string("A_B_RMS ") + kColumns + "\n" + "WE\"IRD_RMS " + kColumns + "\n" + "1|3|" +
                          kvtest::hex("Kanal 'x'") + "|-1.0|3.0|1.0|1.5|2.0|1e-07|None\n");
}

TEST(StatisticsDb, ProgressIsShownPerRow) {
  kvtest::TempDir dir;
  kv::ScriptedProgressSink sink;
  kv::ScriptedUserReport report;
  CAbort progress(sink, report);
  StatisticsInput in = twoChannels();
  in.fileNames = {"one.rms", "two.rms"};
  in.fileCount = 2;
  in.minimum.push_back({0, 1, 1});
  in.maximum.push_back({0, 1, 1});
  in.mean.push_back({0, 1, 1});
  in.rms.push_back({0, 1, 1});
  WriteStatisticsDatabase(dir / kStatisticsDbName, in, &progress);
  EXPECT_EQ(sink.caption, "Schreibe Datenbank");
  EXPECT_EQ(sink.barColour, 0x80806Fu);
  std::vector<int> percents;
  // Equal neighbours are merged, so repeated display of one value doesn't matter. Two files of two
  // channels make four rows, 25 percent each.
  for (auto& b : sink.bars)
    if (percents.empty() || percents.back() != b.percent) percents.push_back(b.percent);
  EXPECT_EQ(percents, (std::vector<int>{0, 25, 50, 75, 100}));
}

TEST(StatisticsDb, TableNames) {
  EXPECT_EQ(StatisticsTableName("run12.rms"), "RUN12_RMS");
  EXPECT_EQ(StatisticsTableName("a.b.rms"), "A_B_RMS");
  // The umlaut is raised to upper case too, not only the ASCII letters.
  EXPECT_EQ(StatisticsTableName("müll.dat"), "MÜLL_DAT");
  EXPECT_EQ(QuoteIdentifier("we\"ird"), "\"we\"\"ird\"");
}

TEST(StatisticsDb, CorruptFileIsReportedAndLeftAlone) {
  kvtest::TempDir dir;
  auto db = dir / kStatisticsDbName;
  const std::string garbage(4096, 'x');
  kvtest::writeBytes(db, garbage);
  try {
    WriteStatisticsDatabase(db, twoChannels());
    FAIL() << "no exception";
  } catch (const CSQLite3Exception& e) {
    EXPECT_EQ(e.GetErrorCode(), 26);
    EXPECT_EQ(e.GetErrorMessage(), "SQLITE_NOTADB[26]: file is not a database");
  }
  // The failed write must not replace or empty the file.
  EXPECT_EQ(kvtest::readBytes(db), garbage);
}

TEST(StatisticsDb, LockedDatabaseKeepsWhatIsStored) {
  kvtest::TempDir dir;
  auto db = dir / kStatisticsDbName;
  WriteStatisticsDatabase(db, twoChannels());
  const std::string before = dump(db);
  CSQLite3DB holder;
  holder.Open(db);
  // The exclusive transaction keeps the second connection from writing until the rollback.
  holder.ExecDML("BEGIN EXCLUSIVE;");
  CSQLite3DB writer;
  writer.Open(db);
  // The writer waits up to 50 ms for the lock before it gives up with SQLITE_BUSY.
  writer.SetBusyTimeout(50);
  try {
    writer.ExecDML("DROP TABLE \"A_B_RMS\";");
    FAIL() << "no exception";
  } catch (const CSQLite3Exception& e) {
    EXPECT_EQ(e.GetErrorMessage(), "SQLITE_BUSY[5]: database is locked");
  }
  // The lock has to go before dump, which opens the file through yet another connection.
  holder.ExecDML("ROLLBACK;");
  holder.Close();
  writer.Close();
  EXPECT_EQ(dump(db), before);
}

TEST(StatisticsDb, StatementsBindTheirValues) {
  kvtest::TempDir dir;
  CSQLite3DB db;
  db.Open(dir / "t.db");
  db.ExecDML("CREATE TABLE t (a INTEGER, b TEXT, c REAL);");
  // The quotes must be taken as part of the name; pasted into the query text, they would make its
  // condition true for every row.
  EXPECT_FALSE(db.TableExists("x' OR '1'='1"));
  EXPECT_TRUE(db.TableExists("t"));
  CSQLite3Statement ins = db.Prepare("INSERT INTO t VALUES (?, ?, ?);");
  // 5000000000 doesn't fit into 32 bits, so this shows that the full 64 are stored and read.
  // Parameters count from 1, the result columns below from 0.
  ins.Bind(1, std::int64_t{5000000000});
  ins.Bind(2, std::string_view("it's"));
  ins.BindNull(3);
  EXPECT_EQ(ins.ExecDML(), 1);
  CSQLite3Statement q = db.Prepare("SELECT a, b, c FROM t;");
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(q.GetInt(0), 5000000000);
  EXPECT_EQ(q.GetText(1), "it's");
  EXPECT_TRUE(q.IsNull(2));
  EXPECT_FALSE(q.Step());
  // The syntax error surfaces in Prepare itself, before any Step.
  EXPECT_THROW(db.Prepare("SELEC nonsense"), CSQLite3Exception);
}

}  // namespace
