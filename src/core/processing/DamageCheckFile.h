#pragma once
// The damage-check file of rainflow-sensitive editing: a copy "<name>_schad" of a time history
// over a sample range in which every value x of a channel is replaced by
//   x (1.5 - 0.5 |x / M|) + 0.5   for x >= 0 (M the channel's largest value in the range),
//   x (1.5 - 0.5 |x / m|) - 0.5   for x < 0  (m its smallest value),
// so that small oscillations grow by up to half while the extremes keep their value; the 0.5 is
// in physical units and moves every sample, zeros and extremes too. A channel whose extreme on
// one side is 0 holds only zeros on that side; they take the factor 1.5.
#include <cstdint>

#include "core/general/Filename.h"

namespace kv {
class UserReport;
}

// The transformation of one value with the channel's extremes.
double DamageCheckValue(double x, double maximum, double minimum);

// Writes the file for samples first..last (1-based, both included; a last of 0 or beyond the
// file means its end). Returns 1 when written; 0 when the input cannot be read or the output
// cannot be written, after a message through `report` when one is given.
int WriteDamageCheckFile(const CFilename& path, std::uint64_t first, std::uint64_t last,
                         kv::UserReport* report = nullptr);
