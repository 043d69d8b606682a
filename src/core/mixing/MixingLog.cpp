/*
 * Keeps the mixing computations of a project as numbered versions in a semicolon-separated text
 * file beside it. A file is one header, naming project, files and channels, followed by records of
 * fixed length, so a version is found by counting lines. Writing runs from RecordOf through
 * WriteLogRecord, which lets PrepareLogFile first make sure that the log belongs to the current
 * project state. Reading runs from ReadLogRecord through ParseLogRecord to RestoreRecord. A log
 * with another header is moved aside to a numbered companion name, and brought back when its state
 * returns.
 */
#include "core/mixing/MixingLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/mixing/MixingModel.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/StringTable.h"
#include "platform/FileFaults.h"

namespace kv::mixing {

namespace fs = std::filesystem;

namespace {

bool readLines(const fs::path& p, std::vector<std::string>& lines, bool& exists) {
  lines.clear();
  std::error_code ec;
  exists = fs::exists(p, ec);
  // A missing file is a success with exists false; only a file that is there but cannot be opened
  // returns false.
  if (!exists) return true;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The closing semicolon yields no extra field, while empty fields inside the line are kept:
  // "a;;b;" gives "a", "" and "b".
  while (start < line.size()) {
    const std::size_t semi = line.find(';', start);
    if (semi == std::string::npos) {
      out.push_back(line.substr(start));
      break;
    }
    out.push_back(line.substr(start, semi - start));
    start = semi + 1;
  }
  return out;
}

std::string joined(const std::vector<std::string>& values) {
  std::string s;
  // Every value gets its semicolon, so an empty last value survives the way back through
  // splitFields.
  for (const auto& v : values) s += v + ";";
  return s;
}

std::string numbered(std::size_t count) {
  std::string s;
  for (std::size_t i = 1; i <= count; ++i) s += kv::format("%zu;", i);
  return s;
}

template <class T>
std::string integers(const std::vector<T>& values) {
  std::string s;
  for (T v : values) s += kv::format("%u;", static_cast<unsigned>(v));
  return s;
}

// A field's leading integer; false when it has none.
bool toUnsigned(const std::string& f, unsigned& v) {
  const char* b = f.c_str();
  char* e = nullptr;
  const long long x = std::strtoll(b, &e, 10);
  // Text after the digits is ignored. Negative numbers are refused before the cast could wrap
  // them, and numbers too long for strtoll come back as its limit and fail the upper bound.
  if (e == b || x < 0 || x > 0xFFFFFFFFLL) return false;
  v = static_cast<unsigned>(x);
  return true;
}

bool toInt(const std::string& f, int& v) {
  const char* b = f.c_str();
  char* e = nullptr;
  const long x = std::strtol(b, &e, 10);
  if (e == b || x < -2147483647L || x > 2147483647L) return false;
  v = static_cast<int>(x);
  return true;
}

double toDouble(const std::string& f) {
  // Read with '.' whatever the locale: the program's locale comes from the environment.
  return kv::parseDouble(f);
}

// The log with its new record, or as it was: a record cut short by a full disk would make
// every later record unreadable.
bool writeAll(const fs::path& p, const std::vector<std::string>& lines, bool append) {
  std::string bytes;
  // Appending means reading the old text and writing old and new together as one file. If the old
  // text cannot be read, nothing is written.
  if (append && !kv::readWholeFile(p, bytes)) return false;
  for (const auto& l : lines) bytes += l + '\n';
  return kv::writeFileAtomically(p, bytes);
}

}  // namespace

CFilename MixLogPath(const CFilename& projectPath, int k) {
  const fs::path p = projectPath.ToPath();
  std::string name = p.filename().string();
  // Drops the last four characters whatever they are, which fits an extension of three letters:
  // Track.PRJ gives Track_logfile.csv, and with k = 2 Track_logfile(2).csv. A name of four
  // characters or fewer leaves an empty stem.
  name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  name += k > 0 ? kv::format("_logfile(%i).csv", k) : std::string("_logfile.csv");
  return CFilename(p.parent_path() / name);
}

std::string LogTimeText(std::time_t t) {
  // Fixed English names keep the text independent of the locale; the hour and day are local time.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  localtime_r(&t, &tm);
  return kv::format("%s %s %2d %02d:%02d:%02d %04d", days[tm.tm_wday % 7], months[tm.tm_mon % 12],
                    tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
}

// CheckLogHeader compares these lines literally, so a change of format here makes existing logs
// count as belonging to another state. The number of lines, 8, must agree with kLogHeaderLines.
std::vector<std::string> HeaderLines(const MixLogHeader& h) {
  return {h.projectPath, "", numbered(h.fileNames.size()), joined(h.fileNames), "",
          numbered(h.channelNames.size()), joined(h.channelNames), ""};
}

// ParseLogRecord finds each item by its position in this list, so the two must change together.
// The list has 14 lines, the blank ones included, and must agree with kLogRecordLines. Settings
// are written with six decimals and come back rounded to that.
std::vector<std::string> RecordLines(const MixLogRecord& r) {
  std::string settings;
  for (double v : r.settings) settings += kv::format("%f;", v);
  std::vector<std::string> results(r.results.begin(), r.results.end());
  return {r.time,
          "",
          kv::format("%zu;%zu;", r.files.size(), r.channels.size()),
          integers(r.files),
          integers(r.minimum),
          integers(r.maximum),
          integers(r.channels),
          "Soll-Schädigung :",
          joined(r.targetTexts),
          settings,
          kv::format("%i;%i;%i;%i;", r.divisor, r.lowerHours, r.upperHours, r.option),
          joined(r.ratioTexts),
          joined(results),
          ""};
}

// Returns 1 for a log of the current state, -1 for one of another state, 0 when the file is
// missing or its first line is empty, and -100 when it cannot be opened.
int CheckLogHeader(const CFilename& path, const MixLogHeader& header) {
  std::vector<std::string> lines;
  bool exists = false;
  if (!readLines(path.ToPath(), lines, exists)) return -100;
  if (!exists || lines.empty() || lines[0].empty()) return 0;
  const std::vector<std::string> expected = HeaderLines(header);
  // A file shorter than the header counts as another state's; the check also keeps the indexing
  // below in range.
  if (lines.size() < expected.size()) return -1;
  // The header's lines 1, 3, 4, 6 and 7 name the project, its files and its channels.
  for (std::size_t i : {0u, 2u, 3u, 5u, 6u})
    if (lines[i] != expected[i]) return -1;
  return 1;
}

bool PrepareLogFile(const CFilename& projectPath, const MixLogHeader& header, std::string& error) {
  const CFilename log = MixLogPath(projectPath);
  const int state = CheckLogHeader(log, header);
  if (state == -100) {
    error = kv::format(kv::LoadString(64843).c_str(), std::string(log).c_str());
    return false;
  }
  // A log that matches, or one still to be started, stays where it is; only another state's log
  // has to make room.
  if (state != -1) return true;
  std::error_code ec;
  for (int k = 1; k <= kMaxNumberedLogs; ++k) {
    const CFilename other = MixLogPath(projectPath, k);
    // Companions that belong to yet another state, or cannot be opened, are passed over. The walk
    // ends at the first free or matching one.
    const int s = CheckLogHeader(other, header);
    if (s == 0) {
      // The log of the other state takes the free companion; the log starts afresh.
      kv::renameFile(log.ToPath(), other.ToPath(), ec);
      if (ec) {
        error = kv::format(kv::LoadString(64844).c_str(), std::string(log).c_str());
        return false;
      }
      // The log's name is now free, so CheckLogHeader in WriteLogRecord returns 0 and a new header
      // is written.
      return true;
    }
    if (s == 1) {
      // The companion holds the current state's versions: the two change places through a
      // temporary name, each whole, so that a failure leaves both texts intact.
      const fs::path temp = log.ToPath().string() + ".exchange";
      kv::renameFile(log.ToPath(), temp, ec);
      if (ec) break;
      kv::renameFile(other.ToPath(), log.ToPath(), ec);
      if (ec) {
        // Puts the log back under its own name. The result goes to a separate error code because
        // the exchange is reported as failed either way.
        std::error_code back;
        fs::rename(temp, log.ToPath(), back);
        break;
      }
      kv::renameFile(temp, other.ToPath(), ec);
      if (ec) break;
      return true;
    }
  }
  error = kv::format(kv::LoadString(64845).c_str(), std::string(log).c_str());
  return false;
}

bool WriteLogRecord(const CFilename& projectPath, const MixLogHeader& header,
                    const MixLogRecord& record, std::string& error) {
  if (!PrepareLogFile(projectPath, header, error)) return false;
  const CFilename log = MixLogPath(projectPath);
  std::vector<std::string> lines;
  // Must follow PrepareLogFile, which may just have moved the old log away.
  if (CheckLogHeader(log, header) == 0) lines = HeaderLines(header);
  for (auto& l : RecordLines(record)) lines.push_back(std::move(l));
  // An empty log is rewritten from its start; a matching one is appended to.
  std::error_code ec;
  // More lines than one record means that the header was added above, so a file that exists but
  // has an empty first line is replaced instead of extended.
  const bool fresh = !fs::exists(log.ToPath(), ec) || lines.size() > kLogRecordLines;
  if (!writeAll(log.ToPath(), lines, !fresh)) {
    error = kv::format(kv::LoadString(64846).c_str(), std::string(log).c_str());
    return false;
  }
  return true;
}

int CountLogVersions(const CFilename& path) {
  std::vector<std::string> lines;
  bool exists = false;
  if (!readLines(path.ToPath(), lines, exists) || !exists) return 0;
  if (lines.size() < kLogHeaderLines) return 0;
  // The division drops an unfinished record: with 8 header and 14 record lines, a file of 40 lines
  // holds (40 - 8) / 14 = 2 versions.
  return static_cast<int>((lines.size() - kLogHeaderLines) / kLogRecordLines);
}

bool ParseLogRecord(const std::string& text, int k, int files, int channels, MixLogRecord& r,
                    std::string& error) {
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  const int versions =
      lines.size() < kLogHeaderLines
          ? 0
          : static_cast<int>((lines.size() - kLogHeaderLines) / kLogRecordLines);
  if (versions == 0) {
    error = kv::LoadString(64847);
    return false;
  }
  if (k < 1 || k > versions) {
    error = kv::format(kv::LoadString(64848).c_str(), k, versions);
    return false;
  }
  // Versions count from 1 and lines from 0: version 2 starts at index 8 + 14 = 22.
  const std::size_t at = kLogHeaderLines + static_cast<std::size_t>(k - 1) * kLogRecordLines;
  // Here n counts from 1 within the record, in the order of RecordLines.
  auto line = [&](int n) -> const std::string& { return lines[at + static_cast<std::size_t>(n - 1)]; };
  MixLogRecord out;
  out.time = line(1);
  const auto counts = splitFields(line(3));
  unsigned l = 0, u = 0;
  // The counts become the lengths of the lists read below, so they may not exceed what the project
  // has now.
  if (counts.size() < 2 || !toUnsigned(counts[0], l) || !toUnsigned(counts[1], u) ||
      l > static_cast<unsigned>(std::max(files, 0)) || u > static_cast<unsigned>(std::max(channels, 0))) {
    error = kv::format(kv::LoadString(64849).c_str(), k);
    return false;
  }
  auto readList = [&](int n, unsigned count, unsigned lo, unsigned hi, std::vector<unsigned>& v) {
    const auto f = splitFields(line(n));
    if (f.size() < count) return false;
    v.clear();
    for (unsigned i = 0; i < count; ++i) {
      unsigned x = 0;
      // File and channel numbers must be at least 1, because RestoreRecord subtracts 1 and an
      // unsigned 0 would wrap round. The repeat limits use the full range. Fields beyond the count
      // are ignored.
      if (!toUnsigned(f[i], x) || x < lo || x > hi) return false;
      v.push_back(x);
    }
    return true;
  };
  if (!readList(4, l, 1, static_cast<unsigned>(files), out.files) ||
      !readList(5, l, 0, 0xFFFFFFFFu, out.minimum) || !readList(6, l, 0, 0xFFFFFFFFu, out.maximum) ||
      !readList(7, u, 1, static_cast<unsigned>(channels), out.channels)) {
    error = kv::format(kv::LoadString(64849).c_str(), k);
    return false;
  }
  auto texts = [&](int n, unsigned count) {
    auto f = splitFields(line(n));
    // Missing texts become empty strings; unlike the numeric lists, a short text line does not
    // refuse the record.
    f.resize(count);
    return f;
  };
  out.targetTexts = texts(9, u);
  const auto s = splitFields(line(10));
  for (std::size_t i = 0; i < 6; ++i) out.settings[i] = i < s.size() ? toDouble(s[i]) : 0.0;
  const auto w = splitFields(line(11));
  // The order must match the line of four numbers in RecordLines.
  int* ints[] = {&out.divisor, &out.lowerHours, &out.upperHours, &out.option};
  for (std::size_t i = 0; i < 4; ++i)
    if (i >= w.size() || !toInt(w[i], *ints[i])) {
      error = kv::format(kv::LoadString(64849).c_str(), k);
      return false;
    }
  out.ratioTexts = texts(12, u);
  const auto res = texts(13, 10);
  for (std::size_t i = 0; i < 10; ++i) out.results[i] = res[i];
  // Only a record that was read completely reaches the caller; after an error r is unchanged.
  r = std::move(out);
  return true;
}

bool ReadLogRecord(const CFilename& path, int k, int files, int channels, MixLogRecord& record,
                   std::string& error) {
  std::ifstream in(path.ToPath(), std::ios::binary);
  // Gives the same message as a log without any version.
  if (!in) {
    error = kv::LoadString(64847);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseLogRecord(text.str(), k, files, channels, record, error);
}

MixLogRecord RecordOf(const CMixingModel& m, std::time_t when) {
  MixLogRecord r;
  r.time = LogTimeText(when);
  // The model counts files and channels from 0, the log from 1.
  for (unsigned p : m.FileList()) r.files.push_back(p + 1);
  m.GetRepeatLimits(r.minimum, r.maximum);
  // Channel numbers, target texts and ratio texts get one entry per used channel, so the three
  // lists stay in step.
  for (int k = 0; k < m.ChannelCount(); ++k)
    if (m.UseFlag(k)) {
      r.channels.push_back(static_cast<unsigned>(k + 1));
      r.targetTexts.push_back(m.TargetText(k));
      r.ratioTexts.push_back(m.RatioText(k));
    }
  if (m.evaluationSettings) r.settings = *m.evaluationSettings;
  r.divisor = m.divisor;
  r.lowerHours = m.lowerHours;
  r.upperHours = m.upperHours;
  r.option = m.minMaxOption ? 1 : 0;
  r.results = m.ResultTexts();
  return r;
}

// Expects a record that passed ParseLogRecord: the numbers are reduced by 1 without a further
// check.
void RestoreRecord(CMixingModel& m, const MixLogRecord& r) {
  std::vector<unsigned> files;
  for (unsigned f : r.files) files.push_back(f - 1);
  m.SetRepeatLimits(files, r.minimum, r.maximum);
  m.SetFileList(files);
  // All flags are cleared first, so channels that the record does not name end up unused.
  for (int k = 0; k < m.ChannelCount(); ++k) m.SetUseFlag(k, false);
  for (unsigned k : r.channels) m.SetUseFlag(static_cast<int>(k) - 1, true);
  // Kept apart from evaluationSettings, which may point at the comparison page's own values. With
  // settingsRestored raised below, CMixingExchange hands them to that page on the next change to
  // it.
  m.restoredSettings = r.settings;
  // A divisor outside 1 .. 10000 falls back to 1.
  m.divisor = r.divisor >= 1 && r.divisor <= 10000 ? r.divisor : 1;
  m.lowerHours = r.lowerHours;
  m.upperHours = r.upperHours;
  m.minMaxOption = r.option != 0;
  // The log holds hours and the model seconds: 1.5 becomes 5400. Coverage is likewise a percentage
  // in the log, so 85 becomes 0.85.
  m.totalTime = toDouble(r.results[0]) * 3600.0;
  m.filesUsed = static_cast<int>(toDouble(r.results[1]));
  m.minRatio = toDouble(r.results[2]);
  m.maxRatio = toDouble(r.results[3]);
  m.meanRatio = toDouble(r.results[4]);
  m.stdDeviation = toDouble(r.results[5]);
  m.coverage = toDouble(r.results[6]) / 100.0;
  m.determination = toDouble(r.results[7]);
  m.restoredTimeSum = toDouble(r.results[9]);
  m.settingsRestored = true;
}

}  // namespace kv::mixing
