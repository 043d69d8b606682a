// Rounds that time one side of a speed-up right after the other, the order changing from
// round to round, so that neither side always runs after the other and a round's two figures
// share the host's spell. The rainflow program takes each side's best round, the long channel
// the median of the rounds' ratios.
#pragma once

#include <algorithm>
#include <vector>

namespace kvbench {

struct RoundPair {
  double one = 0.0, all = 0.0;  // seconds: the run (or mean run) on one worker, and on all
};

// side(true) times the one-worker side, side(false) the side on all workers. A negative time
// (a failed run) ends the rounds and gives none, so that a failure leaves the figure
// unmeasured rather than judged on the rounds before it.
template <typename Side>
std::vector<RoundPair> PairedRounds(int rounds, Side side) {
  std::vector<RoundPair> out;
  for (int r = 0; r < rounds; ++r) {
    RoundPair p;
    for (int k = 0; k < 2; ++k) {
      const bool one = (r + k) % 2 == 0;
      const double seconds = side(one);
      if (seconds < 0.0) return {};
      (one ? p.one : p.all) = seconds;
    }
    out.push_back(p);
  }
  return out;
}

// Each side's best (shortest) round; zeros without rounds.
inline RoundPair BestOfEach(const std::vector<RoundPair>& rounds) {
  if (rounds.empty()) return {};
  RoundPair best = rounds[0];
  for (const RoundPair& p : rounds) {
    best.one = std::min(best.one, p.one);
    best.all = std::min(best.all, p.all);
  }
  return best;
}

}  // namespace kvbench
