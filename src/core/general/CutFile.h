#pragma once
// The cut file beside a data file (same name, extension ".DEL"): the ranges of a time history
// the user marked, one "start;end" line each under the header "CutFile V1.0" (older files
// say "CutDatei V1.0"). Positions are unsigned 64-bit sample numbers.
#include <cstdint>
#include <string_view>
#include <vector>

class CCutInfo {
 public:
  virtual ~CCutInfo() = default;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

using CutList = std::vector<CCutInfo>;

// True when a first line marks a cut file.
bool IsCutFileHeader(std::string_view line);

// read: appends the file's ranges to `ranges`; write: sorts `ranges` by start and writes them.
// False after an error box when the cut file cannot be opened.
bool UpdateCutFile(std::string_view dataFile, CutList& ranges, bool read);
