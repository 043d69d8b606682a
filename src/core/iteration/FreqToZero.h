#pragma once
// The frequency ranges of the FRF page that are set to zero in the inverse: per drive and per
// response channel an ordered list of ranges in Hz (from may exceed to, ranges may overlap; they
// are kept as entered), edited in a two-column grid one channel at a time.
#include <string>
#include <vector>

namespace kv::vi {

struct CFreqToZero {
  double from = 0.0;
  double to = 0.0;
  bool operator==(const CFreqToZero&) const = default;
};

struct CFreqToZeroCh {
  std::vector<CFreqToZero> ranges;
  bool operator==(const CFreqToZeroCh&) const = default;
};

// The lines a range clears at the line spacing df for a block of N: lo = min(from, to),
// hi = max(from, to), first = trunc(lo/df), last = trunc(hi/df), each limited to 0 .. N/2 − 1.
struct LineRange {
  int first = 0, last = 0;
};
LineRange RangeLines(const CFreqToZero& range, double df, int n);

// The grid's data rows (from, to texts; the last row is the entry row and never stored) as the
// ranges of one channel; a decimal comma reads as a point, text that is no number as 0.
std::vector<CFreqToZero> RangesFromGrid(const std::vector<std::pair<std::string, std::string>>& rows);

// A typed cell value limited to 0 .. nyquist.
double LimitRangeCell(double value, double nyquist);

// The channel label: "Kanal  i / n" with " - Verwendet"/" - Nicht verwendet" when flags exist;
// "Kanal  ---" for an index outside the list.
std::string RangeChannelLabel(int index, int count, const std::vector<short>* usedFlags);

}  // namespace kv::vi
