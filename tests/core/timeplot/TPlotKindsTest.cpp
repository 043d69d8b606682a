// The plot-kind commands: the kind each leads to and whether it loads again.
#include <gtest/gtest.h>

#include "core/timeplot/TPlotKinds.h"

namespace {

// Each row passes its whole starting state as arguments, so no row builds on the one before. One
// id can lead both ways: with two curves, 32827 turns kind 1 into 2 and kind 2 back into 1.
TEST(TPlotKinds, Transitions) {
  struct Case {
    const char* what;
    int id;
    std::uint32_t kind;
    // The counts decide whether a kind is reached: from kind 1, 32899 gives kind 32 with four
    // curves but stays at 1 with three.
    int curves, files;
    bool points, lines;
    bool changed;
    std::uint32_t want;
    // Reloading depends on the start too: going from kind 1 to 2 needs none with two curves, but
    // does with one.
    bool reload, connect;
  };
  const Case cases[] = {
      {"overlay from panels: redraw only", 32827, 1, 2, 1, false, true, true, 2, false, false},
      {"overlay again: back to panels", 32827, 2, 2, 1, false, true, true, 1, false, false},
      {"overlay from XY: reload", 32827, 16, 2, 1, false, true, true, 2, true, false},
      {"overlay of one curve: reload", 32827, 1, 1, 1, false, true, true, 2, true, false},
      {"overlay 2 from overlay", 32892, 2, 3, 1, false, true, true, 4, false, false},
      {"XY: lines on when nothing marks", 32828, 1, 2, 1, false, false, true, 16, true, true},
      {"XY: points marked, lines stay off", 32828, 1, 2, 1, true, false, true, 16, true, false},
      {"XY of one curve falls back", 32828, 1, 1, 1, false, true, true, 1, true, false},
      {"XY pairs with three curves stays in panels", 32899, 1, 3, 1, false, true, true, 1, true, false},
      {"XY pairs with four", 32899, 1, 4, 1, false, true, true, 32, true, false},
      {"same channels with two files", 33233, 1, 4, 2, false, true, true, 8, false, false},
      {"same channels with one file: nothing", 33233, 1, 4, 1, false, true, false, 1, false, false},
      {"same channels off", 33233, 8, 4, 2, false, true, true, 1, false, false},
      {"envelope", 33079, 64, 1, 1, false, true, true, 64, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlotKindChange r = PlotKindCommand(c.id, c.kind, c.curves, c.files, c.points, c.lines);
    EXPECT_EQ(r.changed, c.changed);
    // Without a change the rest of the result is not checked, so want, reload and connect in such
    // a row are mere fillers.
    if (!c.changed) continue;
    EXPECT_EQ(r.kind, c.want);
    EXPECT_EQ(r.reload, c.reload);
    EXPECT_EQ(r.connectPoints, c.connect);
  }
}

}  // namespace
