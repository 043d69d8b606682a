#pragma once
// The shared display commands of the plot views as far as they decide something: stepping
// through the compound-channel groups, the header and measured-section switches, the axis
// font's size in the font dialog, the picture name a plot proposes, and removing a file.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/ChannelSelection.h"
#include "core/general/Filename.h"

class CMyPlotDoc;

// Steps the group index (step > 0 forwards, else backwards, wrapping) and makes the group's
// channels the curves of file 1. Nothing with no groups.
void SelectChannelGroup(CMyPlotDoc& doc, const std::vector<CCompChan>& groups, int& index, int step);

void ToggleShowHeaders(CMyPlotDoc& doc);
void ToggleShowSection(CMyPlotDoc& doc);

// The axis font's height as the font dialog shows it (points) and back to sheet units, for a
// screen of `dpi` and the sheet's x scale.
int AxisFontPointSize(int height, double scale, double dpi);
int AxisFontSheetHeight(int pointHeight, double scale, double dpi);

// The picture name a plot proposes: the first file without its extension, "_" + the extension
// ("_RC" for a one-dimensional, "_RAI" for a three-dimensional plot), "_<channel>" per curve,
// ".GIF". Fills the document's picture channels and titles and the two axis title texts.
// std::invalid_argument when the document has no file.
CFilename ProposePictureName(CMyPlotDoc& doc, std::string* nameTitle = nullptr,
                             std::string* unitTitle = nullptr);

// Removes the file at the 0-based index from the plot: its curves, its open file and its name;
// later files move down. False when it holds the plot's only curve or is not open.
bool RemovePlotFile(CMyPlotDoc& doc, int index);

// The stored mark colour "r;g;b;" is written with the colour.
void StoreMarkColour(CMyPlotDoc& doc, std::uint32_t colour);

// The channel choice for picture and report output: what the channel-selection dialog is
// preset with, and what its OK stores.
struct PlotChannelChoice {
  std::vector<std::int16_t> marks;        // one per channel 1..n of the largest file: 1 = chosen
  std::vector<std::vector<unsigned>> channelCounts;  // per open file: its channel count
  std::vector<std::uint32_t> cells;       // (channel << 16 | 1) per preset channel
};
// The channels stored under "Last_used"/"Winword" (default "1"), at most the largest channel
// count of the plot's files.
PlotChannelChoice PrepareChannelChoice(CMyPlotDoc& doc);

struct PlotChannelChoiceResult {
  int wordOutput = 0;
  std::string wordTemplate, keyword;
  int width = 0, height = 0;  // millimetres
  int perPage = 1;
  int severalWordFiles = 0;
  int filesFirst = 1;
  std::vector<std::uint32_t> cells;  // file in the low, channel in the high 16 bits
};
// Stores the report settings (when report output is chosen) and the chosen channels, which go
// to `viewChannels` and back to the profile.
void AcceptChannelChoice(CMyPlotDoc& doc, const PlotChannelChoiceResult& result,
                         std::vector<unsigned>& viewChannels);
