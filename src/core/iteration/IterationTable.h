#pragma once
// The record each solver run of the iteration leaves beside the desired file: one row per run in
// the SQLite table "Iteration_parameter" of base + ".db", and the whole table as the text file
// base + "_info.txt". Both live in the dialog's folder, whatever the process's current folder.
#include <string>
#include <vector>

#include "core/general/Filename.h"

namespace kv {
class UserReport;
}

namespace kv::vi {

struct IterationParameterRow {
  int iterationNo = 0;  // the run's iteration number + 1
  int driveChannels = 0, usedDrives = 0;
  std::string usedDrive;  // "%i " per drive channel
  int responseChannels = 0, usedResponses = 0;
  std::string usedResponse;
  std::string gainFactors;  // "%.2f " per value of the acting set
  std::string gainAppliedTo;  // "drive" or "response"
  std::string expandedFile;
};

// The row of the run of iteration n: use flags of the FRF page (missing flags count as 0), the
// acting gain set over the channel count (empty when that set does not exist yet).
IterationParameterRow MakeParameterRow(int n, int driveChannels, const std::vector<short>& driveUsed,
                                       int responseChannels, const std::vector<short>& responseUsed,
                                       bool gainsOnDrives, const std::vector<double>& actingGains,
                                       const std::string& expandedFile);

// Deletes the rows of iterations above n (= row.iterationNo − 1) and inserts the row, in
// folder + base + ".db". Nothing is stored when the folder is not writable. False (reported)
// when a statement fails.
bool StoreIterationParameters(const CFilename& folder, const std::string& desired, const IterationParameterRow& row,
                              kv::UserReport& report);

// "used, not used, used" for the flags "1 0 1 ".
std::string UsedChannelsText(const std::string& flags);

// Writes folder + base + "_info.txt" from the table, one block per row in the order of its first
// column. False (told) when the database or the file cannot be opened; true without writing
// when no table was kept.
bool WriteIterationInfo(const CFilename& folder, const std::string& desired, kv::UserReport& report);

}  // namespace kv::vi
