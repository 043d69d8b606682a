#pragma once
// What the counting evaluations read of a document's evaluation settings.
#include <cstdint>

// How time-at-level counts are printed.
enum : std::int16_t {
  TAL_PERCENT = 1,    // percent of the evaluated samples
  TAL_SAMPLES = 2,    // sample counts
  TAL_SECONDS = 4,    // time in seconds
  TAL_ROLLOVERS = 8,  // roll-overs: axis 1 is a speed in revolutions per minute
};

class CEvaluationSettings {
 public:
  virtual ~CEvaluationSettings() = default;
  std::int16_t TimeAtLevelOutput = TAL_SECONDS;
};

// The output kind for a settings record: a missing record, or a value outside 1..8, counts as
// seconds.
inline int TimeAtLevelKind(const CEvaluationSettings* s) {
  if (!s || s->TimeAtLevelOutput < 1 || s->TimeAtLevelOutput > 8) return TAL_SECONDS;
  return s->TimeAtLevelOutput;
}
