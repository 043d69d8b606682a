// The time window's commands and the channel steps as tables of ranges.
#include <gtest/gtest.h>

#include "core/timeplot/TPlotWindow.h"

namespace {

constexpr double kDt = 0.001;

TEST(TPlotWindow, MovesAndWidens) {
  enum Command { Left, Start, End, Double, Unzoom };
  struct Case {
    Command command;
    double from, to;
    bool beep;
    double wantFrom, wantTo;
    bool whole;
  };
  // A 60 s file.
  const Case cases[] = {
      {Left, 3, 13, false, 0, 3, false},     // near the start: [0, old from]
      {Left, 20, 30, false, 10, 20, false},
      {Left, 0, 10, true, 0, 0, false},
      {Start, 20, 30, false, 0, 10, false},
      {Start, 0, 30, true, 0, 0, false},
      {End, 50, 55, false, 55, 60, false},
      {End, 50, 60, true, 0, 0, false},
      {End, 0, 0, false, 60, 60, false},      // an empty window ends one interval before D
      {Double, 40, 50, false, 35, 55, false},
      {Double, 10, 50, false, 0, 60, true},  // the whole file: point marking off, depth 0
      {Double, 0, 0, true, 0, 0, false},
      {Double, 5, 5, false, 5 - kDt, 5 + kDt, false},  // at least one sample interval each side
      {Unzoom, 3, 13, false, 0, 60, false},
      {Unzoom, 0, 60, true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command) * 1000 + c.from);
    TimeWindowStep s;
    switch (c.command) {
      case Left: s = ScrollLeftWindow(c.from, c.to, kDt); break;
      case Start: s = ScrollStartWindow(c.from, c.to, kDt); break;
      case End: s = ScrollEndWindow(c.from, c.to, 60, kDt); break;
      case Double: s = DoubleWindow(c.from, c.to, 60, kDt); break;
      case Unzoom: s = UnzoomWindow(c.from, c.to, 60); break;
    }
    EXPECT_EQ(s.beep, c.beep);
    if (c.beep) continue;
    if (c.command == End && c.to == 0) {
      // b = D - 0 = D is not below D: one sample interval before the end.
      EXPECT_DOUBLE_EQ(s.from, 60 - kDt);
      continue;
    }
    EXPECT_DOUBLE_EQ(s.from, c.wantFrom);
    EXPECT_DOUBLE_EQ(s.to, c.wantTo);
    EXPECT_EQ(s.wholeFile, c.whole);
  }
}

std::vector<unsigned> Channels(const std::vector<std::uint32_t>& curves) {
  std::vector<unsigned> out;
  for (std::uint32_t v : curves) out.push_back(v >> 16);
  return out;
}

std::vector<std::uint32_t> Curves(std::initializer_list<unsigned> channels, std::uint32_t file = 1) {
  std::vector<std::uint32_t> out;
  for (unsigned c : channels) out.push_back(c << 16 | file);
  return out;
}

TEST(TPlotWindow, ChannelSteps) {
  struct Wrap {
    unsigned c;
    int s;
    unsigned n, want;
  };
  for (const Wrap& w : {Wrap{8, 1, 8, 1}, Wrap{1, -1, 8, 8}, Wrap{7, 2, 8, 1}, Wrap{2, -2, 8, 8}, Wrap{1, 2, 8, 3},
                        Wrap{3, -20, 8, 7}}) {
    SCOPED_TRACE(w.c * 100 + w.s);
    EXPECT_EQ(WrapChannel(w.c, w.s, w.n), w.want);
  }
  const auto ten = [](int) { return 10u; };
  EXPECT_EQ(Channels(StepDefinedChannels(Curves({1, 2, 3, 4}), 1, ten)), (std::vector<unsigned>{1, 5, 6, 7}));
  EXPECT_EQ(Channels(StepDefinedChannels(Curves({1, 2, 5, 6}), 1, ten)), (std::vector<unsigned>{1, 3, 6, 7}));
  EXPECT_EQ(Channels(StepDefinedChannels(Curves({1, 5, 6, 7}), -1, ten)), (std::vector<unsigned>{1, 2, 3, 4}));
  EXPECT_EQ(Channels(StepDefinedChannels(Curves({1, 9, 10}), 1, ten)), (std::vector<unsigned>{1, 1, 2}));
  // A second file moves by its whole page and keeps its file number.
  std::vector<std::uint32_t> two = Curves({1, 2});
  for (std::uint32_t v : Curves({3, 4}, 2)) two.push_back(v);
  const auto stepped = StepDefinedChannels(two, 1, [](int f) { return f == 1 ? 10u : 5u; });
  EXPECT_EQ(Channels(stepped), (std::vector<unsigned>{1, 3, 5, 1}));
  EXPECT_EQ(stepped[3] & 0xFFFF, 2u);
}

}  // namespace
