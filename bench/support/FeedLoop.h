// A started counter fed round its loop the way the program feeds a channel held in memory: from
// the position after its start to the end of the range, then from the range's first position
// back to the start, in blocks of doubles copied out of the samples (the sample at position p
// is samples[p - first]), for up to three rounds while it is not done.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/counting/RainflowCounter.h"

namespace kvbench {

template <typename Sample>
void FeedRoundTheLoop(CRainflowCounter& counter, const Sample* samples, std::uint64_t first,
                      std::uint64_t last, std::uint64_t p0, std::vector<double>& block) {
  for (int round = 0; round < 3 && !counter.Done(); ++round) {
    std::uint64_t pos = counter.NextPosition();
    while (!counter.Done()) {
      const std::uint64_t end = pos <= p0 ? p0 : last;
      const std::size_t n =
          static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), end - pos + 1));
      const Sample* from = samples + (pos - first);
      std::copy(from, from + n, block.begin());
      counter.Feed(block.data(), n, pos);
      pos += n;
      if (pos > end) {
        if (end == p0) break;
        pos = first;
      }
    }
  }
}

}  // namespace kvbench
