// The time plot's command table: enable and check rules over plot states, the mouse-tool
// switches, the menu's captions and the keys that bind.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/timeplot/TPlotCommandTable.h"

namespace {

// Builds a context from the three values that most rows vary. Every other field keeps its default,
// so a row has to name only what it changes, and a new default in TPlotCommandContext can shift
// the outcome of many rows at once.
TPlotCommandContext Plot(std::uint32_t kind, int curves, int files = 1) {
  TPlotCommandContext c;
  c.kind = kind;
  c.curves = curves;
  c.openFiles = files;
  return c;
}

// Each row asks the rule of one command in one plot state. Enabled and checked are compared
// separately because neither follows from the other: 32825 with two files and flag 0x40 is greyed
// out yet still ticked, and 33115 in kind 1 is as well.
TEST(TPlotCommandTable, EnableAndCheckRules) {
  struct Case {
    const char* what;
    int id;
    TPlotCommandContext c;
    bool enabled, checked;
  };
  // Takes the context by value, so the change touches a private copy and a row can be written as a
  // single expression.
  auto with = [](TPlotCommandContext c, auto&& change) {
    change(c);
    return c;
  };
  // Several rows stand in pairs on both sides of a limit. For 32833, 199 stored points still
  // enable the command and 200 disable it; for 33286 in kind 64, a group count of 2 enables it and
  // the default does not. Keep both halves when a limit moves.
  const Case cases[] = {
      {"XY needs two curves", 32828, Plot(1, 1), false, false},
      {"XY with two", 32828, Plot(16, 2), true, true},
      {"XY not with mixed rates", 32828, with(Plot(1, 3), [](auto& c) { c.mixedRates = true; }), false, false},
      {"XY pairs need an even count", 32899, Plot(1, 3), false, false},
      {"XY pairs checked in kind 32", 32899, Plot(32, 4), true, true},
      {"overlay", 32827, Plot(2, 2), true, true},
      {"overlay 2 needs curves", 32892, Plot(1, 1), false, false},
      {"same channels: files alike", 33233, with(Plot(8, 4, 2), [](auto& c) { c.sameCurvesPerFile = true; }), true, true},
      {"same channels: one file", 33233, Plot(1, 4, 1), false, false},
      {"envelope", 33079, Plot(64, 1), true, true},
      {"zoom not in XY", 32798, with(Plot(16, 2), [](auto& c) { c.flags = 0x2; }), false, false},
      {"zoom checked", 32798, with(Plot(1, 1), [](auto& c) { c.flags = 0x2; }), true, true},
      {"channel choice not in XY pairs", 32888, Plot(32, 2), false, false},
      {"cut checked while disabled", 32825, with(Plot(1, 1, 2), [](auto& c) { c.flags = 0x40; }), false, true},
      {"cut not with ignored half frames", 32825, with(Plot(1, 1), [](auto& c) { c.halfFramesIgnored = true; }), false, false},
      {"cut ranges saved only when there are some", 32831, Plot(1, 1), false, false},
      {"cut ranges", 32946, with(Plot(1, 1), [](auto& c) { c.cutRanges = 2; }), true, false},
      {"cut ranges not in XY", 32831, with(Plot(16, 2), [](auto& c) { c.cutRanges = 2; }), false, false},
      {"approximation table in XY", 33347, with(Plot(16, 2), [](auto& c) { c.approximations = 1; }), true, false},
      {"move point: few points", 32833, with(Plot(1, 1), [](auto& c) { c.maxStoredPoints = 199; }), true, false},
      {"move point: too many", 32833, with(Plot(1, 1), [](auto& c) { c.maxStoredPoints = 200; }), false, false},
      {"move point: not with cuts", 32833, with(Plot(1, 1), [](auto& c) { c.cutRanges = 1; }), false, false},
      {"connecting line only in XY", 33115, Plot(1, 2), false, true},
      {"defined channels: kind 1 always", 33282, Plot(1, 1, 3), true, false},
      {"defined channels: envelope with groups", 33286, with(Plot(64, 1, 1), [](auto& c) { c.groupCount = 2; }), true, false},
      {"defined channels: envelope without", 33286, Plot(64, 1, 1), false, false},
      {"damping: two unreduced curves", 32933, with(Plot(16, 2), [](auto& c) { c.reduced = false; }), true, false},
      {"damping: reduced", 32933, Plot(16, 2), false, false},
      {"approximation switch", 32950, with(Plot(16, 3), [](auto& c) { c.reduced = false; c.approximation = true; }), true, true},
      {"event flags: one file with flags", 32957, with(Plot(1, 1), [](auto& c) { c.timeFlags = true; }), true, false},
      {"event flags: two files", 32957, with(Plot(1, 2, 2), [](auto& c) { c.timeFlags = true; }), false, false},
      {"next file in a project", 32880, with(Plot(1, 1), [](auto& c) { c.projectFiles = 2; }), true, false},
      {"previous file alone", 32931, with(Plot(1, 1), [](auto& c) { c.projectFiles = 1; }), false, false},
      {"half frames while cutting", 32906, with(Plot(1, 1), [](auto& c) { c.anyHalfFrames = true; c.flags = 0x40; }), false, false},
      {"pull all: checked", 32924, with(Plot(1, 1), [](auto& c) { c.flags = 0x800; }), true, true},
      {"pull all: a drawing tool on", 32924, with(Plot(1, 1), [](auto& c) { c.flags = 0x800 | 0x400; }), false, false},
      {"pull all: two files", 32924, Plot(1, 2, 2), false, false},
      {"line: one curve", 32918, Plot(2, 1), true, false},
      {"line: two curves", 32918, Plot(1, 2), false, false},
      {"spline: not with compound line", 33195, with(Plot(1, 1), [](auto& c) { c.flags = 0x2000; }), false, false},
      {"static ranges", 33092, Plot(2, 1), false, false},
      {"automatic selection", 35879, Plot(2, 1), true, false},
      {"channel comparison needs groups", 33298, Plot(1, 1), false, false},
      {"auto-plot with unlike files", 331, with(Plot(1, 2, 2), [](auto& c) { c.channelCountsDiffer = true; }), false, false},
      {"zoom window in kind 1", 33112, with(Plot(1, 1), [](auto& c) { c.zoomWindow = true; }), true, true},
      {"time-domain modification", 33264, Plot(1, 1), false, false},
      {"grid", 32799, with(Plot(1, 1), [](auto& c) { c.flags = 0x4; }), true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const auto r = TimePlotCommandRule(k.id, k.c);
    // The rule comes back as an optional. The assertion ends the test before an empty one is
    // dereferenced below.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->enabled, k.enabled);
    EXPECT_EQ(r->checked, k.checked);
  }
  // An empty result means the table has no rule for this id, which is a different answer from a
  // rule that says disabled.
  EXPECT_FALSE(TimePlotCommandRule(33074, Plot(1, 1)).has_value());  // the plot-view base's own
}

// Besides the two display states, a rule carries bit masks and a window request for the caller to
// apply. These checks pin down the masks, not the flags that result from them.
TEST(TPlotCommandTable, UpdateSideEffects) {
  // A checked drawing tool clears the other tools on every update, even without a command.
  TPlotCommandContext c = Plot(1, 1);
  // Bit 0x80 is the tool of 32833. The expected mask 0x62 covers 0x2, 0x20 and 0x40 but leaves out
  // 0x1, so applying it to 0xE3 would leave 0x81.
  c.flags = 0x80 | 0x2 | 0x20 | 0x40 | 0x1;
  EXPECT_EQ(TimePlotCommandRule(32833, c)->clearsOnUpdate, 0x2u | 0x20 | 0x40);
  c.flags = 0x40000;
  // None of the bits in this mask is set in the context. The mask depends on the tool's own bit
  // 0x40000, not on which other tools happen to be on.
  EXPECT_EQ(TimePlotCommandRule(33195, c)->clearsOnUpdate, 0x2u | 0x20 | 0x40 | 0x400 | 0x800 | 0x2000);
  c.flags = 0;
  // With its own bit off the same command must clear nothing; otherwise each menu update would
  // switch off whatever tool is in use.
  EXPECT_EQ(TimePlotCommandRule(33195, c)->clearsOnUpdate, 0u);
  // With the value pane shown the readout comes back on each update.
  c.valuePaneShown = true;
  // The flags are still 0 here, so both the request to set 0x1 and the tick come from
  // valuePaneShown alone.
  const auto readout = TimePlotCommandRule(32800, c);
  EXPECT_EQ(readout->setsOnUpdate, 0x1u);
  EXPECT_TRUE(readout->checked);
  // Another plot kind drops the zoom window.
  c = Plot(2, 2);
  c.zoomWindow = true;
  const auto zoom = TimePlotCommandRule(33112, c);
  EXPECT_FALSE(zoom->enabled);
  EXPECT_FALSE(zoom->checked);
  EXPECT_TRUE(zoom->destroyZoomWindow);
}

// Each row gives the flag word before and after one command. A switch toggles its own bit, clears
// the modes it excludes and leaves unrelated bits alone.
TEST(TPlotCommandTable, ModeSwitches) {
  struct Case {
    int id;
    std::uint32_t before, after;
  };
  // First row traced: 0x4A lacks 0x1, so the readout goes on; 0x2 and 0x40 are cleared, 0x8 is no
  // part of the switch and survives, which gives 0x9.
  const Case cases[] = {
      {32800, 0x2 | 0x40 | 0x8, 0x1 | 0x8},       // readout on clears zoom and cut
      {32800, 0x1 | 0x2, 0x2},                    // off
      {32798, 0x1 | 0x80 | 0x200, 0x2 | 0x200},   // zoom on clears readout and move point
      {32825, 0x2, 0x40 | 0x1},                   // cut on: the readout with it
      {32825, 0x40, 0x1},                         // cut off: the readout stays on
      {32821, 0x1 | 0x2 | 0x40, 0x20},
      {32882, 0x1 | 0x1000, 0x200 | 0x1000},
      {32965, 0x2 | 0x200, 0x1000 | 0x200},
      {33255, 0x1, 0x200001},
  };
  for (const Case& c : cases) {
    // Folds the lowest flag bit into the trace number, so the two 32800 rows show up as 328000 and
    // 328001.
    SCOPED_TRACE(c.id * 10 + (c.before & 1));
    const TPlotModeSwitch* s = TimePlotModeSwitch(c.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ApplyModeSwitch(*s, c.before), c.after);
  }
  // Ids without a mode switch yield a null pointer, so callers have to test the result before
  // applying it.
  EXPECT_EQ(TimePlotModeSwitch(32803), nullptr);
}

TEST(TPlotCommandTable, MenuAndKeys) {
  std::set<int> ids;
  std::map<int, std::string> caption;
  for (const TPlotMenuEntry& e : TimePlotMenu()) {
    // Insert reports false for an id already seen. As an expectation rather than an assertion it
    // lets the loop run on and name each duplicate.
    EXPECT_TRUE(ids.insert(e.id).second) << e.id;
    EXPECT_GE(e.popup, 0);
    EXPECT_LT(e.popup, 5);
    caption[e.id] = e.caption;
  }
  // Captions are compared exactly, including the tab before the shortcut and trailing blanks. The
  // map's operator[] creates an empty string for an absent id, so a lost entry fails as a
  // mismatch.
  EXPECT_EQ(caption[33298], "Kanal-Vergleich\tStrg-C");
  EXPECT_EQ(caption[57634], "&Kopieren \tStrg+C");
  EXPECT_EQ(caption[33152], "Graphik speichern  \tStrg-S");
  EXPECT_EQ(caption[35879], "Automatisches Selektieren ");
  EXPECT_EQ(caption[32918], "Linie zeichen");
  // The menu shows "Strg-C" for the channel comparison, but Ctrl+W runs it; plain C copies.
  std::map<int, std::pair<bool, char>> keys;
  // Keyed by command id: if a command had two keys, the later one would replace the earlier here.
  for (const TPlotKey& k : TimePlotKeys()) keys[k.id] = {k.ctrl, k.key};
  EXPECT_EQ(keys[33298], std::make_pair(true, 'W'));
  EXPECT_EQ(keys[57634], std::make_pair(false, 'C'));
  EXPECT_EQ(keys[331], std::make_pair(true, 'A'));
  EXPECT_EQ(keys[33152], std::make_pair(true, 'S'));
}

}  // namespace
