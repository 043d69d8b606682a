/*
 * Writes per-channel statistics into SQLite, one table per data file. WriteStatisticsDatabase
 * takes the files in turn: it opens a Transaction, drops and recreates the file's table, binds one
 * row per channel to a reused INSERT statement and commits. If a statement throws, the
 * Transaction's destructor rolls back that file, while files committed earlier stay written.
 */
#include "core/batch/StatisticsDb.h"

#include <cmath>

#include "core/general/Abort.h"
#include "core/general/SQLite3DB.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {
constexpr std::uint32_t kBarColour = 0x80806F;

// A missing row or value reads as 0.0, so short input still gives a row for the channel.
double At(const StatisticsTable& t, std::size_t row, std::size_t col) {
  if (row >= t.size() || col >= t[row].size()) return 0.0;
  return t[row][col];
}

// Values are stored as the "%g" text gives them (six significant digits), the precision the
// table has always had; values that are not finite are stored as NULL.
void BindValue(CSQLite3Statement& s, int index, double v) {
  if (!std::isfinite(v)) {
    s.BindNull(index);
    return;
  }
  // Example: 1234567.8 becomes the text 1.23457e+06 and is bound as 1234570.
  s.Bind(index, kv::parseDouble(kv::format("%g", v)));
}

class Transaction {
 public:
  explicit Transaction(CSQLite3DB& db) : m_db(db) { m_db.ExecDML("BEGIN IMMEDIATE;"); }
  ~Transaction() {
    if (!m_done) {
      // This may run while an exception unwinds, when a second one escaping would end the program,
      // so a failed rollback is swallowed.
      try {
        m_db.ExecDML("ROLLBACK;");
      } catch (const CSQLite3Exception&) {
      }
    }
  }
  void Commit() {
    m_db.ExecDML("COMMIT;");
    // Set after COMMIT returns: if that throws, the destructor still rolls back.
    m_done = true;
  }

 private:
  CSQLite3DB& m_db;
  bool m_done = false;
};
}  // namespace

std::string StatisticsTableName(std::string_view fileName) {
  return kv::toUpper(kv::replaceAll(std::string(fileName), ".", "_"));
}

void WriteStatisticsDatabase(const std::filesystem::path& database, const StatisticsInput& in,
                             CAbort* progress) {
  if (progress) {
    progress->Restart(4199, kBarColour);
    progress->SetPercent(0);
  }
  CSQLite3DB db;
  db.Open(database);
  db.ExecDML("PRAGMA synchronous =  0");
  const int n = in.fileCount, m = in.channelCount;
  for (int i = 1; i <= n; ++i) {
    const std::string name = i - 1 < static_cast<int>(in.fileNames.size()) ? in.fileNames[i - 1] : std::string();
    const std::string table = QuoteIdentifier(StatisticsTableName(name));
    Transaction tx(db);
    if (db.TableExists(StatisticsTableName(name))) db.ExecDML("DROP TABLE " + table + ";");
    // SQLite numbers No from 1 in insertion order, so it equals k; SNk is not in the INSERT and
    // stays NULL.
    db.ExecDML("CREATE TABLE " + table +
               " (No INTEGER PRIMARY KEY, ChanNo INTEGER, Channel char(256), min real, max real, "
               "mean real, rms real, crest real, damage real, SNk real);");
    CSQLite3Statement insert = db.Prepare("INSERT INTO " + table +
                                          " (Channel, min, max, rms, mean, crest, ChanNo, damage) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?);");
    for (int k = 1; k <= m; ++k) {
      const auto row = static_cast<std::size_t>(i), col = static_cast<std::size_t>(k);
      const double mn = At(in.minimum, row, col), mx = At(in.maximum, row, col);
      const double mean = At(in.mean, row, col), rms = At(in.rms, row, col);
      insert.Reset();
      insert.Bind(1, col < in.channelNames.size() ? std::string_view(in.channelNames[col]) : std::string_view());
      BindValue(insert, 2, mn);
      BindValue(insert, 3, mx);
      BindValue(insert, 4, rms);
      BindValue(insert, 5, mean);
      // Example: min -3, max 2 and rms 1.5 give 2. An rms of 0 stores 0 instead of dividing by
      // zero.
      if (rms > 0)
        BindValue(insert, 6, std::max(std::fabs(mn), std::fabs(mx)) / rms);
      else
        insert.Bind(6, 0.0);
      insert.Bind(7, static_cast<std::int64_t>(col < in.channelNumbers.size() ? in.channelNumbers[col] : 0u));
      // Damage counts from 0: file 1, channel 1 is at [0][0].
      if (in.damage)
        BindValue(insert, 8, At(*in.damage, row - 1, col - 1));
      else
        insert.BindNull(8);
      insert.ExecDML();
      if (progress) {
        // Example: n = 2, m = 4, i = 2, k = 1 is row 5 of 8, shown as 62.
        long long done = static_cast<long long>(i - 1) * m + k;
        progress->SetPercent(static_cast<int>(done * 100 / (static_cast<long long>(n) * m)));
      }
    }
    tx.Commit();
  }
  if (progress) progress->SetPercent(100);
  db.Close();
}
