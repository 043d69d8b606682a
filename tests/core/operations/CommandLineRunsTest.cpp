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
  };
  const Case cases[] = {
      {"1-2,4", {0, 1, 2, 4}, 1, 0, 0, ""},
      {"2 -h -p", {0, 2}, 0x40, 1, 0, ""},
      {"1,4 -f out.png -p", {0, 1, 4}, 1, 1, 1, "out.png"},
      {"1 -p rest -h", {0, 1}, 1, 1, 0, ""},                 // "rest" ends the options
      {"3- -s -20,20,0,0", {0, 3, 4}, 1, 0, 0, ""},          // an open range runs to the last channel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CTimePlotRequest r = ParseTimePlotRun(c.text, 4);
    EXPECT_EQ(r.refusal, "");
    EXPECT_EQ(r.channels, c.channels);
    EXPECT_EQ(r.displayMode, c.mode);
    EXPECT_EQ(r.pictureSwitch, c.picture);
    EXPECT_EQ(r.pictureOutput, c.output);
    EXPECT_EQ(r.pictureFile, c.file);
  }
  const CTimePlotRequest r = ParseTimePlotRun("1 -q -s 1,2,3,4 -h", 4);
  EXPECT_EQ(r.unknownOptions, std::vector<char>{'q'});
  EXPECT_EQ(r.scaleText, "1,2,3,4");
  EXPECT_EQ(r.displayMode, 0x40);
}

// A value of the time run is taken whole or the run is refused with the conversions' message:
// a channel that is none of the file's, a range item that is no finite number, an odd range
// list, an option without its value.
TEST(CommandLineRuns, TimePlotValuesAreTakenWholeOrRefused) {
  const struct {
    const char* text;
    const char* refusal;
  } cases[] = {
      {"1,x", "Option -time: \"x\" ist keine Zahl von 1 bis 4"},
      {"1,9", "Option -time: \"9\" ist keine Zahl von 1 bis 4"},
      {"0", "Option -time: \"0\" ist keine Zahl von 1 bis 4"},
      {"2-5l2", "Option -time: \"5l2\" ist keine Zahl von 1 bis 4"},
      {"1 -s 0,inf", "Option -s: \"inf\" ist keine Zahl von -1.7976931348623157e+308 bis 1.7976931348623157e+308"},
      {"1 -s 5l2,abc", "Option -s: \"5l2\" ist keine Zahl"},
      {"1 -s 0,nan", "Option -s: \"nan\" ist keine Zahl"},
      {"1 -s 0,10,5", "Option -s: \"0,10,5\" sind keine Paare von Zahlen"},
      {"1 -h -s", "Option -s: Der Wert fehlt"},
      {"1 -f -p", "Option -f: Der Wert fehlt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CTimePlotRequest r = ParseTimePlotRun(c.text, 4);
    EXPECT_EQ(r.refusal.rfind(c.refusal, 0), 0u) << r.refusal;
  }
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
