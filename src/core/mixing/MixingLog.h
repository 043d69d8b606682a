#pragma once
// The mixing log: one text file per project (";" after every value) with a header of eight
// lines naming the project, its files and its channels, then one record of fourteen lines per
// successful mixing computation (a version). A log whose header names other files or channels
// is moved aside into a numbered companion, and a numbered companion that names the current
// ones is moved back.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "core/general/Filename.h"

namespace kv::mixing {

class CMixingModel;

struct MixLogHeader {
  std::string projectPath;              // the project file's full path
  std::vector<std::string> fileNames;   // the project files' names, in project order
  std::vector<std::string> channelNames;
};

struct MixLogRecord {
  std::string time;                     // 24 characters: "Fri Dec 18 01:02:03 2026"
  std::vector<unsigned> files;          // 1-based project numbers of the listed files
  std::vector<unsigned> minimum, maximum;
  std::vector<unsigned> channels;       // 1-based numbers of the used channels
  std::vector<std::string> targetTexts; // per used channel
  std::array<double, 6> settings{};
  int divisor = 1, lowerHours = 0, upperHours = 1000, option = 0;
  std::vector<std::string> ratioTexts;  // per used channel
  std::array<std::string, 10> results;  // the overview's texts
};

inline constexpr int kLogHeaderLines = 8;
inline constexpr int kLogRecordLines = 14;
// Numbered companions looked at before giving up.
inline constexpr int kMaxNumberedLogs = 999;

// The log beside the project file: its folder, its name without the last four characters,
// "_logfile.csv"; the numbered companion k ("_logfile(k).csv") when k > 0.
CFilename MixLogPath(const CFilename& projectPath, int k = 0);

// The asctime-like time text, independent of the locale.
std::string LogTimeText(std::time_t t);

// 1: the header matches; 0: the file is missing or empty; -1: another header; -100: the file
// cannot be read.
int CheckLogHeader(const CFilename& path, const MixLogHeader& header);

// Makes sure the log at MixLogPath(projectPath) is missing, empty or matches the header,
// moving another project state's log into a numbered companion (by renaming, so no text is
// lost or mixed). False, with `error` set, when no companion could take it.
bool PrepareLogFile(const CFilename& projectPath, const MixLogHeader& header, std::string& error);

// Prepares the log, writes the header into an empty one and appends the record.
bool WriteLogRecord(const CFilename& projectPath, const MixLogHeader& header,
                    const MixLogRecord& record, std::string& error);

// The number of complete records: (lines - 8) / 14, 0 for a missing or short log.
int CountLogVersions(const CFilename& path);

// Reads version k (1-based) of the log. False, with `error`, when the log has no such
// version or the record does not fit the project (`files` files, `channels` channels).
bool ReadLogRecord(const CFilename& path, int k, int files, int channels, MixLogRecord& record,
                   std::string& error);
// The same over a log's text (the reader of outside bytes).
bool ParseLogRecord(const std::string& text, int k, int files, int channels, MixLogRecord& record,
                    std::string& error);

// The lines of the header and of a record, each without its line end.
std::vector<std::string> HeaderLines(const MixLogHeader& header);
std::vector<std::string> RecordLines(const MixLogRecord& record);

// The record of the model's state (its last computation) and the state a record restores.
MixLogRecord RecordOf(const CMixingModel& model, std::time_t when);
void RestoreRecord(CMixingModel& model, const MixLogRecord& record);

}  // namespace kv::mixing
