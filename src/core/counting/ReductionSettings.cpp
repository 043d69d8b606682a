/*
 * Turns channel marks into a selection with a combination count, and sizes time windows against a
 * sampling rate. Marks are loaded from the profile or set directly; Apply then derives the list,
 * order and count from them, so CombinationText is current only after Apply.
 */
#include "core/counting/ReductionSettings.h"

#include <algorithm>
#include <cmath>

#include "core/general/ChannelCombinations.h"
#include "platform/Format.h"
#include "platform/Profile.h"

namespace {

constexpr const char* kSection = "Last_used";
constexpr const char* kKey = "Select_PV_Slice";

}  // namespace

CReductionSelection::CReductionSelection(int n, int o)
    : channels(std::max(n, 0)), order(o), marks(static_cast<std::size_t>(std::max(n, 0)) + 1, 0) {}

void CReductionSelection::LoadFromProfile(const kv::Profile& profile) {
  std::vector<int> numbers;
  ParseChannelList(profile.getString(kSection, kKey, "1"), numbers, channels, true);
  // Marks are only added here; those already set stay set.
  for (int c : numbers)
    if (c >= 1 && c <= channels) marks[static_cast<std::size_t>(c)] = 1;
}

int CReductionSelection::Apply(kv::Profile& profile) {
  // Entry 0 is a placeholder, so the channels start at index 1.
  selected.assign(1, 0);
  std::string text;
  for (int c = 1; c <= channels; ++c) {
    if (marks[static_cast<std::size_t>(c)] != 1) continue;
    selected.push_back(static_cast<unsigned>(c));
    text += kv::format("%d ", c);
  }
  selectedCount = static_cast<int>(selected.size()) - 1;
  // Overwrites the requested order: 3 with two channels marked becomes 2, and marking more later
  // does not bring 3 back.
  order = std::max(std::min(order, selectedCount), 1);
  if (!linear) order = 1;
  combinations = selectedCount > 0 ? CountChannelCombinations(selectedCount, order) : 0;
  if (selectedCount == 0) return 0;
  profile.writeString(kSection, kKey, text);
  return 1;
}

std::string CReductionSelection::CombinationText() const {
  return kv::format("%llu", static_cast<unsigned long long>(combinations));
}

std::string CheckSuppressionPercent(double percent) {
  if (!std::isfinite(percent) || percent < 0.0)
    return "Der Prozentsatz zum Unterdrücken von Amplituden muss 0 oder größer sein !";
  return {};
}

bool CReductionWindow::Correct() {
  const double points = static_cast<double>(window) * rate + 0.5;
  // Rounds to whole samples: 0.02 s at rate 100 gives 2, so the window becomes 0.0505 s.
  if (std::isfinite(points) && std::trunc(points) >= 3.0) return false;
  window = static_cast<float>(5.0 / rate * 1.01);
  return true;
}

std::int64_t CReductionWindow::PointsPerWindow() const {
  const double points = std::trunc(static_cast<double>(window) * rate + 0.5);
  return std::isfinite(points) && points > 0 ? static_cast<std::int64_t>(points) : 0;
}

std::int64_t CReductionWindow::Windows() const {
  const double per = static_cast<double>(window) * rate;
  // The negated comparison also catches NaN.
  if (!(per > 0.0) || !std::isfinite(per)) return 0;
  // Divides by the unrounded window length and drops the partial last window: 1000 samples at 5.05
  // each give 198.
  return static_cast<std::int64_t>(std::trunc(static_cast<double>(samples) / per));
}
