#pragma once
// What the two reduction dialogs decide without their windows: the channels chosen for the
// channel combinations (kept in profile value "Last_used"/"Select_PV_Slice", shared by both),
// the combination order and count, the suppression percentage of the load-cycle reduction and
// the time windows of the damage-based reduction.
#include <cstdint>
#include <string>
#include <vector>

namespace kv {
class Profile;
}

class CReductionSelection {
 public:
  explicit CReductionSelection(int channels, int order = 3);

  // Marks every channel the profile value names (default "1"); numbers beyond the channel
  // count mark nothing.
  void LoadFromProfile(const kv::Profile& profile);
  // From the marks: the selected channels ascending, the order limited to their count and
  // raised to at least 1 (1 without linear combinations), the number of combinations. With no
  // channel selected 0 and the profile stays; otherwise the profile value is written and 1.
  int Apply(kv::Profile& profile);
  // The combination count as the dialogs show it (the count is 64-bit).
  std::string CombinationText() const;

  int channels;
  int order;
  bool linear = false;
  std::vector<std::int16_t> marks;   // 1..channels: 1 selected
  std::vector<unsigned> selected{0}; // entries 1..count
  int selectedCount = 0;
  std::uint64_t combinations = 0;
};

// The suppression percentage: amplitudes below this share of (maximum - minimum) are dropped.
// Refused (message) when negative or not a number; empty when valid.
std::string CheckSuppressionPercent(double percent);

// The time windows of the damage-based reduction over a file of `samples` samples at `rate`.
struct CReductionWindow {
  double rate = 1.0;
  std::uint64_t samples = 0;
  float window = 1.0f;  // seconds

  // A window of fewer than three samples (0 s, negative or not a number included) becomes
  // five samples plus 1 %; true when it was corrected.
  bool Correct();
  std::int64_t PointsPerWindow() const;
  std::int64_t Windows() const;
};
