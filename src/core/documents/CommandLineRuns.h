#pragma once
// The texts of the command-line runs of a single file: "time" (a channel list, then options)
// and "filt" (comma-separated pairs of a filter file and a cut file).
#include <functional>
#include <string>
#include <vector>

struct CTimePlotRequest {
  std::vector<unsigned> channels{0};  // entries 1..n
  bool invalidChannels = false;       // the list held characters that are no channel numbers
  int displayMode = 1;                // -h: 0x40
  int pictureSwitch = 0;              // -p: 1
  int pictureOutput = 0;              // -f <name>: 1, with the name
  std::string pictureFile;
  std::string scaleText;              // -s <x,y pairs>
  std::vector<char> unknownOptions;   // letters of options that mean nothing here
};

// The channel list is tested against `channelCount`; options are read until a word that does
// not begin with "-".
CTimePlotRequest ParseTimePlotRun(std::string text, unsigned channelCount);

struct CFilterRequest {
  std::string filterFile;   // of the last pair
  std::string secondFile;   // the cut file of the last pair; not tested
  std::string missing;      // a filter file that does not exist: nothing is to run
};
CFilterRequest ParseFilterRun(std::string text, const std::function<bool(const std::string&)>& exists);
