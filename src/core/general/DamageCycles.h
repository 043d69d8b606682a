#pragma once
// The cycles file of the command line's damage sum: closed load cycles (two turning points a
// line) and the class scheme and S-N curve they are evaluated with (a name and a value a line).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/general/Damage.h"
#include "core/general/MainClassInfo.h"

struct DamageCyclesInput {
  CMainClassInfo classes;
  CMainDamageParams sn{nullptr};
  std::uint16_t miner = MINER_ELEMENTARY;
  std::vector<std::pair<double, double>> cycles;
};

// Reads the lines of `path` into `in`; the error text names the file, the line and, for a value
// out of its range, the setting. Every setting is checked where it is read: whole numbers in
// their range, the S-N curve's slopes, cycle count and endurance limit positive and finite, the
// percent of the endurance limit from 0 to 100, every other value finite.
std::optional<std::string> ReadDamageCycles(const std::string& path,
                                            const std::vector<std::string>& lines,
                                            DamageCyclesInput& in);
