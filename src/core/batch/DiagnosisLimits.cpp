/*
 * Sets up default limits per criterion and checks a set of batch values against them. Defaults has
 * to run first, because it sizes the arrays that Refresh and the setters index. The setters leave
 * the file marks alone, so Refresh must run again before the marks reflect a changed limit.
 */
#include "core/batch/DiagnosisLimits.h"

#include <algorithm>

DiagnosisLimits DiagnosisLimits::Defaults(const ExtremesValues& values, int K) {
  DiagnosisLimits d;
  d.criteria = std::clamp(K, 0, kCritEnd - 1);
  d.lower.assign(kCritEnd, 0.0);
  d.upper.assign(kCritEnd, 0.0);
  d.used.assign(kCritEnd, false);
  d.fileMarked.assign(values.files + 1, false);
  for (int k = 1; k <= d.criteria; ++k)
    for (std::size_t f = 1; f <= values.files; ++f)
      for (std::size_t c = 1; c <= values.channels; ++c) {
        // Both limits start at 0.0, so values from 3 to 7 give the limits 0 to 7; a NaN leaves
        // them unchanged.
        d.lower[k] = std::min(d.lower[k], values.at(k, f, c));
        d.upper[k] = std::max(d.upper[k], values.at(k, f, c));
      }
  auto use = [&](int k) {
    if (k <= d.criteria) d.used[k] = true;
  };
  use(kCritCrest);
  d.lower[kCritCrest] = 0.0;
  d.upper[kCritCrest] = 10.0;
  use(kCritRangeUsage);
  d.upper[kCritRangeUsage] = 95.0;
  use(kCritSlopeCrest);
  d.lower[kCritSlopeCrest] = 0.0;
  d.upper[kCritSlopeCrest] = 40.0;
  return d;
}

void DiagnosisLimits::Refresh(const ExtremesValues& values) {
  fileMarked.assign(values.files + 1, false);
  for (int k = 1; k <= criteria; ++k) {
    if (!used[k]) continue;
    for (std::size_t f = 1; f <= values.files; ++f)
      for (std::size_t c = 1; c <= values.channels; ++c)
        if (Violates(k, values.at(k, f, c))) {
          fileMarked[f] = true;
          if (follow) current = k;
        }
  }
  follow = false;
}

void DiagnosisLimits::SetLower(int k, double v) {
  // A k outside 1 .. criteria changes neither a limit nor the current criterion.
  if (k < 1 || k > criteria) return;
  lower[k] = v;
  current = k;
}

void DiagnosisLimits::SetUpper(int k, double v) {
  if (k < 1 || k > criteria) return;
  upper[k] = v;
  current = k;
}
