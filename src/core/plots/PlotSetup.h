#pragma once
// The time range of the plot set-up: shown and typed in seconds or in samples, checked against
// the chosen file's end sample.
#include <cstdint>
#include <string>
#include <utility>

namespace kv {
class UserReport;
}

struct PlotRange {
  bool seconds = true;
  std::uint64_t start = 1, end = 2;
  double startTime = 0, endTime = 0;
  double rate = 1.0;
};

// The texts of the start and end fields.
std::pair<std::string, std::string> FormatPlotRange(const PlotRange& range);

// Reads the typed start and end into `range` (seconds or samples by range.seconds) and limits
// them to the file's end sample. A field with characters behind its number, or a start equal
// to the end, is reported ("Falsches Zeichen im Start/Ende - Feld") and gives false.
bool ReadPlotRange(const std::string& startText, const std::string& endText,
                   std::uint64_t recordEnd, PlotRange& range, kv::UserReport& report);
