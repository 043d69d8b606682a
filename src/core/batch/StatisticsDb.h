#pragma once
// The statistics database "statistics.db" of the batch analysis: one table per data file, one
// row per channel with minimum, maximum, mean, root mean square, crest factor, channel number
// and, when given, damage.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CAbort;

inline constexpr const char* kStatisticsDbName = "statistics.db";

// Per-file rows of per-channel values. Rows and values of the statistics count from 1 (row 0
// and value 0 unused); the damage rows and values count from 0.
using StatisticsTable = std::vector<std::vector<double>>;

struct StatisticsInput {
  std::vector<std::string> fileNames;         // positions 0..n-1
  int fileCount = 0;                          // n
  std::vector<std::string> channelNames;      // positions 1..m
  std::vector<std::uint32_t> channelNumbers;  // positions 1..m
  int channelCount = 0;                       // m
  StatisticsTable minimum, maximum, mean, rms;
  const StatisticsTable* damage = nullptr;    // absent in the per-file call
};

// The table name of a data file: "." becomes "_", then upper case (RUN12_RMS).
std::string StatisticsTableName(std::string_view fileName);

// Writes the tables into `database` (the caller's folder + kStatisticsDbName). Failures of
// the database throw CSQLite3Exception; each file's table is replaced in one transaction, so
// a failure leaves that file's previous table and every other table as they were.
void WriteStatisticsDatabase(const std::filesystem::path& database, const StatisticsInput& input,
                             CAbort* progress = nullptr);
