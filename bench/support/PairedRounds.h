// Rounds that time one side of a speed-up right after the other, the order changing from
// round to round, so that neither side always runs after the other and a round's two figures
// share the host's spell. The rainflow program takes each side's best round, the long channel
// the median of the rounds' ratios.
#pragma once

#include <vector>

namespace kvbench {

struct RoundPair {
  double one = 0.0, all = 0.0;  // seconds: the run (or mean run) on one worker, and on all
};

// side(true) times the one-worker side, side(false) the side on all workers; a negative time
// (a failed run) ends the rounds, and `failed` says so.
template <typename Side>
std::vector<RoundPair> PairedRounds(int rounds, Side side, bool& failed) {
  std::vector<RoundPair> out;
  failed = false;
  for (int r = 0; r < rounds; ++r) {
    RoundPair p;
    for (int k = 0; k < 2; ++k) {
      const bool one = (r + k) % 2 == 0;
      const double seconds = side(one);
      if (seconds < 0.0) {
        failed = true;
        return out;
      }
      (one ? p.one : p.all) = seconds;
    }
    out.push_back(p);
  }
  return out;
}

}  // namespace kvbench
