#pragma once
// The plan of a page series: which channels each page shows. A page has a number of positions;
// a position is either "scroll" (it takes the chosen channels by turns, page after page) or
// fixed to one channel (shown on every page). The chosen channels that a fixed position shows
// are not handed out again to the scroll positions.
#include <string>
#include <vector>

struct AutoPlotPlan {
  int plots = 0;       // pages
  int scrollRows = 0;  // positions that take channels by turns
  int fixedRows = 0;   // positions fixed to a channel
  int remainder = 0;   // scroll channels left for the last page (0: the last page is full)
  // One row per page, one entry per position: the channel number, 0 for an empty position.
  // The last row has its channels moved to the front.
  std::vector<std::vector<int>> table;
  // The channels of the last page, or 0 when it is as full as the others.
  int LastPlotCount() const { return remainder != 0 ? fixedRows + remainder : 0; }
};

// `selected`: the chosen channels in order. `positions`: per position of a page 0 for
// "scroll", a channel number for a fixed position, or below 0 for a position without a choice
// (it takes part in nothing). No scroll position: no pages.
AutoPlotPlan PlanAutoPlot(const std::vector<int>& selected, const std::vector<int>& positions);

// The label a channel is offered under: "#<n> <name>"; and the number read back from a label
// (the text between "#" and the first blank), 0 when it holds none.
std::string AutoPlotChannelLabel(int channel, const std::string& name);
int AutoPlotChannelOfLabel(const std::string& label);

// The chosen channels stored as a profile text ("1 3 4 "), read back for `channels` channels:
// numbers outside 1..channels are dropped; a text that is not a list of numbers, or none left,
// gives channel 1.
std::vector<int> AutoPlotChannelsFromText(const std::string& text, int channels);
std::string AutoPlotChannelsText(const std::vector<int>& channels);
