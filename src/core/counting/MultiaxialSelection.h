#pragma once
// What the multiaxial counting dialog decides, without its window: the channel headers of the
// document's first file, the ticked channels (the last selection from the profile, at most 24),
// the highest combination order and the resulting number of combinations, and on OK the lists
// of selected and unselected channels that the multiaxial rainflow command runs with.
#include <cstdint>
#include <string>
#include <vector>

#include "core/counting/HeaderInformation.h"

class CAbort;
class CInputfile;
struct CMultiaxialProject;
namespace kv {
class Profile;
}

// One header record per channel 1..n of the file: number text "%d", name, scale (signed),
// offset, half range, centre and unit.
std::vector<CHeaderInformation> BuildHeaderList(const CInputfile& file, int n);

class CMultiSelection {
 public:
  static constexpr int kMaxStoredChannels = 24;
  static constexpr int kMaxOrder = 90;

  explicit CMultiSelection(int channels);

  // Ticks the channels of "Last_used"/"Select_Multi" (default "1"), the first 24 at most.
  void LoadFromProfile(const kv::Profile& profile);
  // Selected count = ticked channels; the order is capped to it; the combinations follow.
  // Returns the selected count.
  unsigned UpdateCombinationCount();
  // The order lies in 1..90 (the dialog refuses OK otherwise).
  bool OrderValid() const { return order >= 1 && order <= kMaxOrder; }
  // OK: the lists in ascending order, the ticked numbers stored as "%d " each, then the
  // recount. Returns OrderValid() after the recount.
  bool Accept(kv::Profile& profile);

  int channels;
  std::vector<std::int16_t> flags;  // 1..channels: 1 ticked
  int order = 3;
  unsigned combinations = 0;
  unsigned selectedCount = 0;
  int keepInputChannels = 0;
  std::vector<int> selected{0};    // entries 1..count: list A of the command
  std::vector<int> unselected{0};  // entries 1..count: list B
  int unselectedCount = 0;
};

// The multiaxial rainflow command after its dialog: the combinations of list A up to `order`,
// the range scan, the combined files and the counting with its report. A project of one file
// names the damage file after that file. 1 when everything was written; 0 otherwise.
int RunMultiaxialRainflow(const CMultiaxialProject& project, CAbort& progress,
                          const std::vector<int>& listA, const std::vector<int>& listB, int order,
                          int keep);
