#pragma once
// The texts of the command-line runs of a single file: "time" (a channel list, then options)
// and "filt" (comma-separated pairs of a filter file and a cut file).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/general/ScaleInfo.h"

class CKolvarDoc;
class CProjektDoc;
class CTPlotDoc;
namespace kv {
class UserReport;
}

struct CTimePlotRequest {
  std::vector<unsigned> channels{0};  // entries 1..n
  // Why nothing is to run: a channel that is not one of the file's, a range that is no pair of
  // whole finite numbers, an option without its value; empty when the text is taken.
  std::string refusal;
  int displayMode = 1;                // -h: 0x40
  int pictureSwitch = 0;              // -p: 1
  int pictureOutput = 0;              // -f <name>: 1, with the name
  std::string pictureFile;
  std::string scaleText;              // -s <x,y pairs>
  std::vector<char> unknownOptions;   // letters of options that mean nothing here
};

// The channel list is tested against `channelCount`: every number of it must be a channel from
// 1 to the count, as a whole word. Options are read until a word that does not begin with "-";
// the -s ranges are taken whole or refused.
CTimePlotRequest ParseTimePlotRun(std::string text, unsigned channelCount);

// The -s pairs "min,max,min,max..." appended to `records` as one axis record each; a pair with
// two different ends is a fixed range, a pair with equal ends stays automatic.
void AppendCommandLineScales(std::vector<std::unique_ptr<CScaleInfo>>& records, std::string text);

// The single file's "time" run over `text` (the channel list, then its options): the document's
// first file from its evaluated start to its end, with the listed channels, the -s ranges
// appended to the document's axis records, and the picture and display options, through
// CSing_Proj::ShowTimePlot. A value that is refused (see ParseTimePlotRun) is told, `refused`
// set and no plot opened; an option letter that means nothing is reported too (35591) and
// reading goes on. Null when the document has no file, the text was refused or the plot did
// not open.
CTPlotDoc* RunCommandLineTimePlot(CKolvarDoc& doc, const std::string& text,
                                  const std::function<CTPlotDoc*()>& newPlot, kv::UserReport& report,
                                  bool* refused = nullptr);

// The project's "time" run: `text` is a channel list. The listed channels are written over the
// start of the project's time-plot channel selection (later entries stay) and the first file
// opens as a plot with them, the project's texts and the first file's evaluated range. A channel
// that is not one of the first file's is told, `refused` set and no plot opened.
CTPlotDoc* RunProjectCommandLineTimePlot(CProjektDoc& doc, const std::string& text,
                                         const std::function<CTPlotDoc*()>& newPlot, kv::UserReport& report,
                                         bool* refused = nullptr);

struct CFilterRequest {
  std::string filterFile;   // of the last pair
  std::string secondFile;   // the cut file of the last pair; not tested
  std::string missing;      // a filter file that does not exist: nothing is to run
};
CFilterRequest ParseFilterRun(std::string text, const std::function<bool(const std::string&)>& exists);
