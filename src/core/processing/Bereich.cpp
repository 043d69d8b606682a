#include "core/processing/Bereich.h"

#include <algorithm>

bool CanAddRange(const CutList& ranges, std::uint64_t from, std::uint64_t to, std::uint64_t first,
                 std::uint64_t last) {
  if (from == to || from < first || to > last) return false;
  for (const CCutInfo& r : ranges)
    if ((r.start <= from && from < r.end) || (r.start < to && to <= r.end)) return false;
  return true;
}

void CleanRanges(CutList& ranges, std::uint64_t first, std::uint64_t last) {
  for (CCutInfo& r : ranges) {
    if (r.start == r.end) {
      if (r.start == first) r.end = r.start + 1;
      else if (r.start == last) r.start = r.end - 1;
      else r.end = r.start + 1;
    }
    if (r.start > r.end) std::swap(r.start, r.end);
  }
  for (CCutInfo& r : ranges) {
    r.start = std::max(r.start, first);
    r.end = std::min(r.end, last);
  }
}
