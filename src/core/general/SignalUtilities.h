#pragma once
// Time-signal helpers that need no open data file: converting sample counts between rates and
// copying a data file's information side file to its output.
#include <cstdint>

#include "core/general/Filename.h"

struct RescaledCount {
  std::uint64_t count = 0;
  std::uint64_t index = 0;
  double remainder = 0.0;  // seconds by which the new count falls short of the old duration
};

// The sample count and a sample index of a signal at rate1 expressed at rate2 (Hz). Equal
// rates, and rates that are not positive, give the values unchanged.
RescaledCount RescaleSampleCount(std::uint64_t count, std::uint64_t index, double rate1,
                                 double rate2);

// Copies the ".INF" side file of the input (its name without extension + ".INF") to that of the
// output, unchanged, when the two differ and the input's is not empty. An output name of a
// single blank means the input's own. Files that cannot be opened are skipped silently.
void CopyInfSidecar(const CFilename& input, const CFilename& output);
