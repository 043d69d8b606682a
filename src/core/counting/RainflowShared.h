#pragma once
// What the counting run, its result writers and its transition counting share: the log and
// marker-file helpers and the block size and method flags they read with.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/general/Filename.h"
#include "core/general/ReportFile.h"

namespace rainflow {

// Samples per channel and block read; the block of every listed channel stays in the caches.
constexpr std::uint64_t kBlock = 4096;

constexpr std::uint16_t kDefaultMethodFlags = 0x82;

inline bool logOpen(const CReportFile* log) { return log && log->IsOpen(); }

inline void writeLog(CReportFile* log, std::string_view text) {
  if (log && !text.empty()) log->WriteText(text);
}

// The name of the marker file: the extension after the last separator replaced by ".PEAK".
inline CFilename markerPathOf(const CFilename& path) {
  const std::size_t sep = path.find_last_of("\\/");
  const std::size_t dot = path.find_last_of('.');
  std::string stem = path;
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) stem.resize(dot);
  return CFilename(stem + ".PEAK");
}

}  // namespace rainflow
