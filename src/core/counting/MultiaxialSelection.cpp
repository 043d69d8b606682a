/*
 * Turns ticked channels into the lists a counting run needs, and runs it. A selection is loaded
 * from the profile, recounted as ticks or order change, then accepted, which splits the channels
 * into two lists. The command builds the combinations from the first list and passes one pair of
 * range tables through scan, writing and counting, in that order. Lists and flags are indexed from
 * 1 with a dummy slot 0.
 */
#include "core/counting/MultiaxialSelection.h"

#include <algorithm>

#include "core/counting/MultiaxialCounting.h"
#include "core/dataio/Inputfile.h"
#include "core/general/ChannelCombinations.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

std::vector<CHeaderInformation> BuildHeaderList(const CInputfile& file, int n) {
  std::vector<CHeaderInformation> list;
  for (int i = 1; i <= n; ++i) {
    CHeaderInformation h;
    h.numberText = kv::format("%d", i);
    h.name = file.GetChannelName(i, 0);
    h.scale = file.GetChannelScale(i, true);
    h.offset = file.GetChannelOffset(i);
    h.halfRange = file.GetHalfRange(i, true, false);  // of the full-scale range
    h.centre = file.GetChannelPreLoad(i);
    h.unit = file.GetChannelUnit(i, 0);
    list.push_back(std::move(h));
  }
  return list;
}

CMultiSelection::CMultiSelection(int n)
    : channels(std::max(0, n)), flags(static_cast<std::size_t>(channels) + 1, 0) {}

// Only sets ticks: earlier ones stay, and the count is not renewed until UpdateCombinationCount.
void CMultiSelection::LoadFromProfile(const kv::Profile& profile) {
  std::vector<int> numbers;
  const int count = ParseChannelList(profile.getString("Last_used", "Select_Multi", "1"), numbers,
                                     channels, true);
  for (int i = 0; i < std::min(count, kMaxStoredChannels); ++i)
    flags[static_cast<std::size_t>(numbers[static_cast<std::size_t>(i)])] = 1;
}

unsigned CMultiSelection::UpdateCombinationCount() {
  selectedCount = 0;
  for (int i = 1; i <= channels; ++i) selectedCount += flags[static_cast<std::size_t>(i)] ? 1u : 0u;
  // The order is only ever lowered: two ticks turn 3 into 2, and a third tick leaves it there. No
  // ticks give 0, which OrderValid refuses.
  order = std::min(order, static_cast<int>(selectedCount));
  combinations = CountChannelCombinations(static_cast<int>(selectedCount), order, nullptr);
  return selectedCount;
}

// With 4 channels and ticks on 1 and 3, the lists become {0, 1, 3} and {0, 2, 4} and the text "1 3
// ". The text is stored even when the result is false.
bool CMultiSelection::Accept(kv::Profile& profile) {
  selected.assign(1, 0);
  unselected.assign(1, 0);
  std::string text;
  for (int i = 1; i <= channels; ++i) {
    if (flags[static_cast<std::size_t>(i)]) {
      selected.push_back(i);
      text += kv::format("%d ", i);
    } else {
      unselected.push_back(i);
    }
  }
  unselectedCount = static_cast<int>(unselected.size()) - 1;
  profile.writeString("Last_used", "Select_Multi", text);
  UpdateCombinationCount();
  return OrderValid();
}

int RunMultiaxialRainflow(const CMultiaxialProject& project, CAbort& progress,
                          const std::vector<int>& listA, const std::vector<int>& listB, int order,
                          int keep) {
  if (project.files.empty() || listA.size() < 2) return 0;
  WeightTable table;
  std::vector<int> map;
  const int w = BuildChannelCombinations(&progress, table, &map,
                                         static_cast<int>(listA.size()) - 1, order);
  if (w <= 0) return 0;
  // Kept channels need range columns too: 3 combinations and 2 kept channels make 5.
  const std::size_t carried = keep == 1 && listB.size() > 1 ? listB.size() - 1 : 0;
  RangeTable maxima = MakeRangeTable(project.files.size(), static_cast<std::size_t>(w) + carried);
  RangeTable minima = MakeRangeTable(project.files.size(), static_cast<std::size_t>(w) + carried);
  CRain_Multi multi(project, &progress, table, map, listA, listB, static_cast<unsigned>(w), 0.0, keep);
  if (!multi.ScanChannelRanges(maxima, minima)) return 0;
  if (!multi.WriteCombinedFiles(maxima, minima, kv::LoadString(35585))) return 0;
  // With several files the name stays empty, and the damage file is named after the document.
  const CFilename name = project.files.size() == 1 ? project.files.front().FileName : CFilename();
  return multi.RunMultiaxialCounting(name, listA, 1, maxima, minima);
}
