/*
 * Keeps a history of iteration runs in an SQLite file beside the desired file and turns it into
 * readable text. A row is built in memory from channel flags and gains, then stored; storing also
 * drops the rows of the same and later iterations, so a repeated iteration replaces its old
 * record. The text is made afresh from the whole table. Storing and writing derive the path from
 * folder and desired name, so both need the same pair to meet in one database. An SQLite error is
 * shown to the user and returned as false.
 */
#include "core/iteration/IterationTable.h"

#include <cstdio>
#include <filesystem>

#include "core/general/FileChecks.h"
#include "core/general/SQLite3DB.h"
#include "core/iteration/IterationNames.h"
#include "core/iteration/ViPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {

constexpr const char* kTable = "Iteration_parameter";

CFilename databasePath(const CFilename& folder, const std::string& desired) {
  return JoinKeepCase(folder, CFilename(IterationSideFile(desired, ".db")));
}

// The channel count, not the size of the vector, decides the length: count 3 with used {1, 0}
// gives "1 0 0 " and *usedCount 1. Only the value 1 counts as used; a 2 is written as 0.
std::string flagsText(int count, const std::vector<short>& used, int* usedCount) {
  std::string text;
  *usedCount = 0;
  for (int i = 0; i < count; ++i) {
    const int flag = i < static_cast<int>(used.size()) && used[static_cast<std::size_t>(i)] == 1 ? 1 : 0;
    *usedCount += flag;
    text += kv::format("%i ", flag);
  }
  return text;
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, because an empty string is found everywhere and the
// loop would not end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

void reportTableError(kv::UserReport& report, const CFilename& db, const std::string& why) {
  report.show(kv::format(kv::LoadString(39940).c_str(), std::string(db).c_str(), why.c_str()), kv::LoadString(35401),
              kv::MsgIcon::Error);
}

}  // namespace

IterationParameterRow MakeParameterRow(int n, int driveChannels, const std::vector<short>& driveUsed,
                                       int responseChannels, const std::vector<short>& responseUsed,
                                       bool gainsOnDrives, const std::vector<double>& actingGains,
                                       const std::string& expandedFile) {
  IterationParameterRow row;
  row.iterationNo = n + 1;
  row.driveChannels = driveChannels;
  row.usedDrive = flagsText(driveChannels, driveUsed, &row.usedDrives);
  row.responseChannels = responseChannels;
  row.usedResponse = flagsText(responseChannels, responseUsed, &row.usedResponses);
  // The loop below stops at the shorter of channel count and gain vector, so a short set gives a
  // short text: gains {0.5, 1} for three channels become "0.50 1.00 ".
  const int count = gainsOnDrives ? driveChannels : responseChannels;
  if (!actingGains.empty())
    for (int i = 0; i < count && i < static_cast<int>(actingGains.size()); ++i)
      row.gainFactors += kv::format("%.2f ", actingGains[static_cast<std::size_t>(i)]);
  row.gainAppliedTo = gainsOnDrives ? "drive" : "response";
  row.expandedFile = expandedFile;
  return row;
}

bool StoreIterationParameters(const CFilename& folder, const std::string& desired, const IterationParameterRow& row,
                              kv::UserReport& report) {
  std::string why;
  // An unwritable folder counts as success: the caller gets true without a record, and the reason
  // in `why` is not shown.
  if (CheckDirectoryWritable(&why, folder) == 0) return true;
  const CFilename db = databasePath(folder, desired);
  try {
    CSQLite3DB database;
    database.Open(db.ToPath());
    database.ExecDML("PRAGMA synchronous =  0");
    if (!database.TableExists(kTable))
      database.ExecDML(kv::format(
          "CREATE TABLE '%s' (No INTEGER primary key, IterationNo INTEGER, num_drv_channels INTEGER, "
          "num_used_drv INTEGER, used_drv char(512), num_rsp_channels INTEGER,  num_used_rsp INTEGER, "
          "used_rsp char(512), gainfactors char(512),gain_applied_to char(128), expanded_file char(256));",
          kTable));
    // The bound value is n, while rows hold n + 1. Storing iteration 2 again (held as 3) therefore
    // deletes rows 3, 4 and so on before the insert, and no second row for it can remain.
    CSQLite3Statement remove = database.Prepare("DELETE FROM Iteration_parameter WHERE IterationNo > ?;");
    remove.Bind(1, static_cast<std::int64_t>(row.iterationNo - 1));
    remove.ExecDML();
    // No is left out of the columns, so SQLite assigns one more than the largest present. Because
    // the delete above leaves only lower iterations, No and IterationNo rise together.
    CSQLite3Statement insert = database.Prepare(
        "INSERT INTO Iteration_parameter (IterationNo, num_drv_channels, num_used_drv, used_drv, "
        "num_rsp_channels, num_used_rsp, used_rsp, gainfactors, gain_applied_to, expanded_file) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
    insert.Bind(1, static_cast<std::int64_t>(row.iterationNo));
    insert.Bind(2, static_cast<std::int64_t>(row.driveChannels));
    insert.Bind(3, static_cast<std::int64_t>(row.usedDrives));
    insert.Bind(4, std::string_view(row.usedDrive));
    insert.Bind(5, static_cast<std::int64_t>(row.responseChannels));
    insert.Bind(6, static_cast<std::int64_t>(row.usedResponses));
    insert.Bind(7, std::string_view(row.usedResponse));
    insert.Bind(8, std::string_view(row.gainFactors));
    insert.Bind(9, std::string_view(row.gainAppliedTo));
    insert.Bind(10, std::string_view(row.expandedFile));
    insert.ExecDML();
    database.Close();
  } catch (const CSQLite3Exception& e) {
    reportTableError(report, db, e.GetErrorMessage());
    return false;
  }
  return true;
}

// Relies on the blank after each flag: "0 1 " becomes "not used, used, ", and the last comma and
// blank are then cut. Neither replacement contains a digit, so the second pass cannot alter the
// first one's text.
std::string UsedChannelsText(const std::string& flags) {
  std::string text = flags;
  replaceAll(text, "0", "not used,");
  replaceAll(text, "1", "used,");
  if (text.size() >= 2) text.erase(text.size() - 2);
  else text.clear();
  return text;
}

bool WriteIterationInfo(const CFilename& folder, const std::string& desired, kv::UserReport& report) {
  const CFilename db = databasePath(folder, desired);
  // No table was kept (its folder could not be written): there is nothing to write.
  if (!std::filesystem::exists(db.ToPath())) return true;
  const CFilename infoPath = JoinKeepCase(folder, CFilename(IterationSideFile(desired, "_info.txt")));
  try {
    CSQLite3DB database;
    database.Open(db.ToPath());
    // Made whole in memory and written through a temporary file: a failed write leaves the
    // earlier info file as it was.
    std::string text;
    // A database without the table leaves the text empty, and an empty info file is written.
    if (database.TableExists(kTable)) {
      CSQLite3Statement count = database.Prepare("select count(*) from Iteration_parameter;");
      const int rows = count.Step() ? static_cast<int>(count.GetInt(0)) : 0;
      for (int i = 1; i <= rows; ++i) {
        auto value = [&](const char* column) { return database.GetTableValue(kTable, i, column); };
        const int iterationNo = std::atoi(value("IterationNo").c_str());
        // Takes off the 1 that MakeParameterRow added, so a stored 4 prints as "Iteration_ 3".
        std::string block = kv::format("Iteration_%2i\n", iterationNo - 1);
        block += "Gain applied to       : " + value("gain_applied_to") + "\n";
        block += "Used response channels: " + UsedChannelsText(value("used_rsp")) + "\n";
        block += "gainfactors           : " + value("gainfactors") + "\n";
        block += "Expanded file         : " + value("expanded_file") + "\n\n";
        text += block;
      }
    }
    database.Close();
    if (!kv::writeFileAtomically(infoPath.ToPath(), text)) {
      report.show(kv::format(kv::LoadString(62141).c_str(), std::string(infoPath).c_str()), kv::LoadString(35401),
                  kv::MsgIcon::Error);
      return false;
    }
  } catch (const CSQLite3Exception& e) {
    reportTableError(report, db, e.GetErrorMessage());
    return false;
  }
  return true;
}

}  // namespace kv::vi
