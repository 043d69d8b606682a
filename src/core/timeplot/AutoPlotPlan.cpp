/*
 * Deals chosen channels out over pages and converts channel choices to and from text. The plan is
 * built in three passes: sort the positions into scroll and fixed ones, count the pages, then fill
 * them with one running index over all pages for scroll channels and one restarted per page for
 * fixed ones.
 */
#include "core/timeplot/AutoPlotPlan.h"

#include <algorithm>
#include <cstdlib>

#include "core/general/ChannelCombinations.h"

// Selected {1, 2, 3, 4} with positions {0, 0, 3} leaves 1, 2 and 4 to scroll over two positions:
// remainder 1, two pages, {1, 2, 3} and {4, 0, 3}, the latter closed up to {4, 3, 0}.
AutoPlotPlan PlanAutoPlot(const std::vector<int>& selected, const std::vector<int>& positions) {
  AutoPlotPlan plan;
  std::vector<int> scroll = selected;
  std::vector<int> fixed;
  for (int p : positions) {
    if (p == 0) {
      ++plan.scrollRows;
    } else if (p > 0) {
      fixed.push_back(p);
      ++plan.fixedRows;
    }
  }
  // A channel shown on every page is not handed out by turns as well.
  for (int f : fixed) {
    const auto at = std::find(scroll.begin(), scroll.end(), f);
    if (at != scroll.end()) scroll.erase(at);
  }
  if (plan.scrollRows == 0) return plan;
  const int s = static_cast<int>(scroll.size());
  plan.remainder = s % plan.scrollRows;
  plan.plots = s / plan.scrollRows + (plan.remainder != 0 ? 1 : 0);
  plan.table.assign(static_cast<std::size_t>(plan.plots), std::vector<int>(positions.size(), 0));
  std::size_t next = 0;
  for (std::vector<int>& row : plan.table) {
    std::size_t nextFixed = 0;
    for (std::size_t r = 0; r < positions.size(); ++r) {
      if (positions[r] == 0) {
        if (next < scroll.size()) row[r] = scroll[next++];
      } else if (positions[r] > 0) {
        // The fixed channels were collected in position order, so the running index meets its own
        // position again.
        row[r] = fixed[nextFixed++];
      }
    }
  }
  if (!plan.table.empty()) {
    std::vector<int>& last = plan.table.back();
    std::stable_partition(last.begin(), last.end(), [](int c) { return c != 0; });
  }
  return plan;
}

std::string AutoPlotChannelLabel(int channel, const std::string& name) { return "#" + std::to_string(channel) + " " + name; }

int AutoPlotChannelOfLabel(const std::string& label) {
  const std::size_t hash = label.find('#');
  if (hash == std::string::npos) return 0;
  const std::size_t blank = label.find(' ', hash);
  // "#12 Speed" yields "12"; without a blank the rest of the label is taken.
  return std::atoi(label.substr(hash + 1, blank == std::string::npos ? std::string::npos : blank - hash - 1).c_str());
}

std::vector<int> AutoPlotChannelsFromText(const std::string& text, int channels) {
  if (channels < 1) return {};
  std::vector<int> numbers(static_cast<std::size_t>(channels), 0);
  const int n = ParseChannelList(text, numbers, channels, true);
  // Clamped before it becomes a size, since a negative count would turn into a huge one.
  numbers.resize(static_cast<std::size_t>(std::clamp(n, 0, channels)));
  if (numbers.empty()) numbers.push_back(1);
  return numbers;
}

std::string AutoPlotChannelsText(const std::vector<int>& channels) {
  std::string out;
  for (int c : channels) out += std::to_string(c) + " ";
  return out;
}
