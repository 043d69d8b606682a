/*
 * Sizes the use flags and damage rows of the user channels to a channel count, makes their names
 * and reads a typed count.
 */
#include "core/mixing/UserChannels.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Format.h"

namespace kv::mixing {

CUserChannels::CUserChannels(std::size_t files, int c)
    : channels(std::max(0, c)), useFlags(static_cast<std::size_t>(channels), 1),
      damage(files, std::vector<double>(static_cast<std::size_t>(channels), 0.0)) {
  names.resize(static_cast<std::size_t>(channels));
}

void CUserChannels::InitChannelNames() {
  names.clear();
  for (int k = 1; k <= channels; ++k) names.push_back(kv::format("Channel %i", k));
}

void CUserChannels::Resize(int c, bool nameNewChannels) {
  c = std::max(0, c);
  const std::size_t n = static_cast<std::size_t>(c);
  if (c != channels) {
    useFlags.resize(n, 1);
    if (c == 1) useFlags[0] = 1;
    for (auto& row : damage) row.resize(n, 0.0);
    channels = c;
  }
  // Names are not cut on shrinking: going from 5 channels to 3 and then to 4, the fourth has its
  // old name again, but its damage starts at 0.
  if (nameNewChannels)
    while (names.size() < n) names.push_back(kv::format("Channel_%02i", static_cast<int>(names.size()) + 1));
}

int ParseChannelCount(const std::string& text) {
  const long v = std::strtol(text.c_str(), nullptr, 10);
  // "12 ab" gives 12, "ab" gives 1, and 5000 is held at 2000.
  return v > 0 && v <= 2000 ? static_cast<int>(v) : (v > 2000 ? 2000 : 1);
}

}  // namespace kv::mixing
