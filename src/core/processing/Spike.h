#pragma once
// CSpike: the two detectors of short disturbances in one channel of a time history. Both read
// the channel in blocks and keep nothing between calls; the fault repair and the time-plot
// view's spike search call them.
#include <cstdint>

class CInputfile;

class CSpike {
 public:
  CSpike() = default;
  virtual ~CSpike() = default;

  // Differences looked at per window, and how far a window moves when it reports nothing.
  static constexpr std::uint64_t kWindow = 250;
  static constexpr std::uint64_t kStep = 10;

  // Looks for a jump that returns within a few samples: windows of 250 neighbour differences
  // D(k) = x(d+k+1) - x(d+k) from the start sample d on, moved by 10 samples. A window is
  // suspicious when its largest difference lies above mean + 4.5 sigma, its smallest below
  // mean - 4.5 sigma, or fewer than 3 differences fall into the outer thirds of its 60-class
  // histogram; it reports a disturbance when the largest and the smallest difference are at
  // most 5 samples apart and the later is below d + 249. Then start and end are the samples
  // that frame it (the line between them repairs it) and the result is true. Otherwise start
  // follows the windows, and the result is false when the next window no longer fits.
  bool FindFault(int c, CInputfile& file, std::uint64_t& start, std::uint64_t& end) const;

  // Looks for a single-sample peak or trough from the start sample on: the first three
  // samples x0, x1, x2 whose middle one lies more than |threshold| away from both neighbours,
  // on the same side of both. Then start = the sample of x0, end = that of x2, true.
  bool FindSpike(int c, CInputfile& file, std::uint64_t& start, std::uint64_t& end,
                 double threshold) const;
};
