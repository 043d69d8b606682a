// The texts of the command-line time plot and filter runs: channel lists, options, the pairs
// of filter and cut files and a filter file that is not there.
#include <gtest/gtest.h>

#include <set>

#include "core/operations/CommandLineRuns.h"

namespace {

TEST(CommandLineRuns, TimePlotChannelsAndOptions) {
  struct Case {
    const char* text;
    std::vector<unsigned> channels;
    int mode, picture, output;
    const char* file;
    bool invalid;
  };
  const Case cases[] = {
      {"1-2,4", {0, 1, 2, 4}, 1, 0, 0, "", false},
      {"2 -h -p", {0, 2}, 0x40, 1, 0, "", false},
      {"1,9 -f out.png -p", {0, 1}, 1, 1, 1, "out.png", false},   // 9 is beyond the file's 4
      {"1 -p rest -h", {0, 1}, 1, 1, 0, "", false},                 // "rest" ends the options
      {"1,x", {0, 1}, 1, 0, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CTimePlotRequest r = ParseTimePlotRun(c.text, 4);
    EXPECT_EQ(r.channels, c.channels);
    EXPECT_EQ(r.displayMode, c.mode);
    EXPECT_EQ(r.pictureSwitch, c.picture);
    EXPECT_EQ(r.pictureOutput, c.output);
    EXPECT_EQ(r.pictureFile, c.file);
    EXPECT_EQ(r.invalidChannels, c.invalid);
  }
  const CTimePlotRequest r = ParseTimePlotRun("1 -q -s 1,2,3,4 -h", 4);
  EXPECT_EQ(r.unknownOptions, std::vector<char>{'q'});
  EXPECT_EQ(r.scaleText, "1,2,3,4");
  EXPECT_EQ(r.displayMode, 0x40);
}

TEST(CommandLineRuns, FilterPairsTheLastOneCounts) {
  const std::set<std::string> there{"a.FIL", "b.FIL"};
  const auto exists = [&](const std::string& n) { return there.count(n) != 0; };
  CFilterRequest r = ParseFilterRun(" a.FIL ", exists);
  EXPECT_EQ(r.filterFile, "a.FIL");
  EXPECT_EQ(r.secondFile, "");
  EXPECT_EQ(r.missing, "");
  r = ParseFilterRun("a.FIL, cut1.txt, b.FIL ,cut2.txt", exists);
  EXPECT_EQ(r.filterFile, "b.FIL");
  EXPECT_EQ(r.secondFile, "cut2.txt");
  r = ParseFilterRun("a.FIL,cut1.txt,gone.FIL,cut2.txt", exists);
  EXPECT_EQ(r.missing, "gone.FIL");
}

}  // namespace
