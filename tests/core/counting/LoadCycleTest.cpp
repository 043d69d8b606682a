// Load cycle creation: rounding, mean-stress transformation, damage, irregularity, the
// turning-point sequence (counted back by a rainflow counter of its own), the spectrum readers,
// the result file and the reconstruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/counting/LoadCycleData.h"
#include "core/counting/LoadCycleFiles.h"
#include "core/counting/LoadCycleInput.h"
#include "core/counting/LoadCycleReconstruction.h"
#include "platform/UserReport.h"

namespace {

// Three-point rainflow counting (ASTM E1049-85, 5.4.4): full cycles where a range is enclosed,
// the residue as half cycles. Cycles keyed by (lower, upper) class.
std::map<std::pair<int, int>, double> lcrTestRainflow(const std::vector<int>& points) {
  // Keeps a stack of turning points and compares the newest range x with the one before it, y. For
  // 20, 2, 20 both are 18 at the third point: the first range counts half, the rest is the residue
  // and counts the other half, which makes one full cycle for (2, 20).
  std::map<std::pair<int, int>, double> cycles;
  std::vector<int> st;
  auto key = [](int a, int b) { return std::pair{std::min(a, b), std::max(a, b)}; };
  for (const int p : points) {
    st.push_back(p);
    while (st.size() >= 3) {
      const std::size_t n = st.size();
      const int x = std::abs(st[n - 1] - st[n - 2]);
      const int y = std::abs(st[n - 2] - st[n - 3]);
      // While the newest range is smaller than the one before, nothing is enclosed yet and the
      // next point is needed.
      if (x < y) break;
      // With three points left, the older range contains the start of the history. It is counted
      // as half a cycle and just its first point goes, because the second one still begins the
      // next range.
      if (n == 3) {
        cycles[key(st[0], st[1])] += 0.5;
        st.erase(st.begin());
      } else {
        cycles[key(st[n - 3], st[n - 2])] += 1.0;
        // Takes out the two points of the closed cycle and keeps the newest. The loop then tests
        // again, since the points now next to each other may close a further cycle.
        st.erase(st.begin() + static_cast<std::ptrdiff_t>(n) - 3, st.begin() + static_cast<std::ptrdiff_t>(n) - 1);
      }
    }
  }
  for (std::size_t i = 0; i + 1 < st.size(); ++i) cycles[key(st[i], st[i + 1])] += 0.5;
  return cycles;
}

// Brings a table into the same form as the counter's result: direction is dropped by ordering the
// two classes, rows with the same pair are added up, and rows without cycles leave no key. Without
// this, the maps could not be compared directly.
std::map<std::pair<int, int>, double> lcrTestTableCycles(const std::vector<CLcrRow>& rows) {
  std::map<std::pair<int, int>, double> cycles;
  for (const CLcrRow& r : rows)
    if (r.count > 0) cycles[{std::min(r.from, r.to), std::max(r.from, r.to)}] += r.count;
  return cycles;
}

// A record with the table filled in directly, without a reader. A class i has the value i * width
// - offset, so with the defaults class index and value are the same number.
CLCRDaten lcrTestRecord(std::vector<CLcrRow> rows, double width = 1, double offset = 0, int classes = 40) {
  CLCRDaten d;
  d.classCount = classes;
  d.classWidth = width;
  d.classOffset = offset;
  d.table = std::move(rows);
  return d;
}

// Text of a rainflow collective from -10 to 10, closed by the Residu line that ends the rows. With
// 20 classes the width is 1 and the offset 10. The channel line can be exchanged to test other
// channel numbers.
std::string lcrTestRainflowFile(int classes, const std::string& rows, const std::string& channelLine = " 1.Channel : ") {
  std::string s = channelLine + "                Kraft\n";
  s += "Minimum    :   -10.0000 kN\n";
  s += "Maximum    :    10.0000 kN\n";
  s += "AmpSupp    :  1.0000 %\n";
  s += "Classes    : " + std::to_string(classes) + "\n";
  s += "Symmetric  : YES\n\nRainflow\nRange   from     to          Counts\n";
  return s + rows + "\nResidu \n\n";
}

std::string lcrTestSlurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A directory shared by the calls with the same seed. An existing one is accepted and may hold
// files from earlier, so the test that uses it writes its files anew and removes the directory at
// the end.
std::filesystem::path lcrTestDir() {
  const auto dir = std::filesystem::temp_directory_path() / ("kolvar_lcc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

// Digits are cut, not rounded: 9.99 to one digit gives 9, not 10.
TEST(LoadCycleRound, CutsToSignificantDigits) {
  struct Case {
    double value;
    int digits;
    double expected;
  };
  for (const Case& c : {Case{123456.7, 3, 123000}, Case{0.0123456, 3, 0.0123}, Case{-5.5, 3, -5.5},
                        Case{0, 3, 0}, Case{9.99, 1, 9}, Case{10, 3, 10}, Case{1e-28, 3, 1e-28},
                        Case{123456789.0, 3, 123450000}, Case{3e15, 3, 3e15}}) {
    // The tolerance is relative to the expected value, so the tiny 1e-28 is tested as strictly as
    // the large numbers. For 0 it becomes 0 and the result must match exactly.
    EXPECT_NEAR(RoundSignificant(c.value, c.digits), c.expected, std::fabs(c.expected) * 1e-12)
        << c.value << " to " << c.digits;
  }
}

TEST(LoadCycleTransform, RecentresOneRowAndComputesTheEnduranceLimit) {
  CLCRDaten d = lcrTestRecord({{8, 10, 1}}, 1, 5);
  d.TransformMeanStress();
  // The row covers the values 3 to 5, mean 4 and amplitude 1. The offset grows by the shift, 5 +
  // 24 = 29, while the row's classes grow by 20, which is the shift less the mean of 4 classes.
  // Its ends are then 28 - 29 = -1 and 30 - 29 = 1, centred on zero with the amplitude unchanged.
  EXPECT_EQ(d.indexShift, 24);
  EXPECT_EQ(d.table[0].from, 28);
  EXPECT_EQ(d.table[0].to, 30);
  EXPECT_DOUBLE_EQ(d.classOffset, 29);
  EXPECT_NEAR(d.snEndurance, 0.85, 1e-12);
  EXPECT_NEAR(d.enduranceInUse, 0.85, 1e-12);
  EXPECT_EQ(d.table[0].count, 1);
}

TEST(LoadCycleTransform, SchuetzHaibachRangesOfTheStressRatio) {
  // Sa = 1 with Sm / Sa = 0, 1, 2, 4 on a fine grid (w = 0.001).
  struct Case {
    double sm;
    double expected;
  };
  // With a sensitivity of 0.2 the factor is 1 at Sm / Sa = 0 and 1.2 at 1. Beyond that the slope
  // is a third: 1.125 * 1.1333 = 1.275 at 2. From Sm / Sa = 3, a stress ratio of 0.5, it stays at
  // 1.35, so the case 4 expects that value.
  for (const Case& c : {Case{0, 1.0}, Case{1, 1.2}, Case{2, 1.2 / (1 + 0.2 / 3) * (1 + 0.2 / 3 * 2)},
                        Case{4, 1.44 / (1 + 0.2 / 3)}}) {
    const double w = 0.001, offset = 10;  // class i is i*w - 10
    // Turns a stress into its class by solving i * w - offset for i. For Sm = 4 the row runs from
    // 13000 to 15000, which is why the record gets 40000 classes.
    const int from = static_cast<int>(std::lround((c.sm - 1 + offset) / w));
    const int to = static_cast<int>(std::lround((c.sm + 1 + offset) / w));
    CLCRDaten d = lcrTestRecord({{from, to, 1}}, w, offset, 40000);
    d.methodSchuetz = 1;
    d.enduranceGiven = 1;
    d.TransformMeanStress();
    const double sa = (d.table[0].to - d.table[0].from) * w / 2;
    // Both ends of the row are whole classes after the transformation, so the amplitude can match
    // the formula only to about one class width of 0.001. The sum of both ends gets twice that
    // room.
    EXPECT_NEAR(sa, c.expected, 0.0011) << "Sm " << c.sm;
    // Zero mean afterwards.
    EXPECT_NEAR(d.ClassValue(d.table[0].from) + d.ClassValue(d.table[0].to), 0, 0.0021);
  }
}

TEST(LoadCycleDamage, MinerSumWithMeanStressEnduranceLimit) {
  // Sa = 100, Sm = 100: the endurance limit falls to SD / (1 + 0.2) and the damage is
  // n * (1.2 * Sa / SD)^k / ND.
  CLCRDaten d = lcrTestRecord({{0, 200, 1000000}}, 1, 0, 200);
  // The sum is 0.12^5 * 1e6 / 1e7 = 2.48832e-6, using the record's default endurance limit of
  // 1000, slope 5 and knee at 1e7 cycles. The method cuts its result to three digits, so the
  // expected value is cut the same way.
  const double byHand = 1e6 * std::pow(1.2 * 100 / 1000.0, 5) / 1e7;
  EXPECT_DOUBLE_EQ(d.CalcDamage(1), RoundSignificant(byHand, 3));
  EXPECT_DOUBLE_EQ(d.CalcDamage(0), d.CalcDamage(1));  // factor 0 counts once
  // The factor is applied before the cut: 4.97664e-6 becomes 4.97e-6. Doubling the cut value
  // 2.48e-6 would give 4.96e-6.
  EXPECT_DOUBLE_EQ(d.CalcDamage(2), RoundSignificant(2 * byHand, 3));
  // Every row at or below the gate (100 % of the first row's range): no damage.
  d.hysteresis = 99;
  d.table = {{0, 200, 5}, {10, 12, 5}};
  d.hysteresis = 100;
  // The first row spans 200 classes, so the gate is 200 as well. A range has to exceed the gate to
  // count, and neither 200 nor 2 does.
  EXPECT_EQ(d.CalcDamage(1), 0);
}

TEST(LoadCycleIrregularity, ZeroCrossingsAndMeanLevel) {
  // Offset 10: class 10 is the value 0.
  CLCRDaten centred = lcrTestRecord({{5, 15, 3}, {8, 12, 4}}, 1, 10);
  // Both rows run from below class 10 to above it, so each cycle crosses zero and the ratio is 1.
  // In the next record the lowest class is 11, so no cycle reaches zero.
  EXPECT_DOUBLE_EQ(centred.CalcIrregularity(kLcrZeroCrossings), 1.0);
  CLCRDaten above = lcrTestRecord({{12, 18, 3}, {15, 11, 4}}, 1, 10);
  EXPECT_DOUBLE_EQ(above.CalcIrregularity(kLcrZeroCrossings), 0.0);
  // About their own mean level the same cycles cross again.
  EXPECT_GT(above.CalcIrregularity(kLcrMeanCrossings), 0.0);
  // An empty table and a table of one cycle with no range give 0, not 0/0.
  CLCRDaten flat = lcrTestRecord({{7, 7, 2}}, 1, 10);
  EXPECT_EQ(flat.CalcIrregularity(kLcrLoadRatio), 0.0);
  EXPECT_EQ(lcrTestRecord({}).CalcIrregularity(kLcrMeanCrossings), 0.0);
}

TEST(LoadCycleSequence, CountsBackToItsTable) {
  struct Case {
    const char* name;
    std::vector<CLcrRow> rows;
    int block;
  };
  // The first field names the case in failure messages, the last one selects block output. The
  // rows differ in direction, in number of cycles and in whether one row joins the lowest and
  // highest class.
  const std::vector<Case> cases = {
      {"one cycle", {{2, 20, 1}}, 0},
      {"extremes in separate rows", {{30, 12, 2}, {5, 18, 3}, {10, 14, 6}, {22, 25, 4}}, 0},
      {"extremes row counted three times", {{1, 35, 3}, {20, 10, 5}, {12, 30, 2}, {15, 17, 9}}, 0},
      {"block output", {{1, 35, 2}, {20, 10, 5}, {12, 30, 2}, {15, 17, 9}}, 1},
      {"many small", {{0, 39, 1}, {19, 21, 40}, {5, 9, 12}, {33, 28, 7}}, 0},
  };
  for (const Case& c : cases) {
    CLCRDaten d = lcrTestRecord(c.rows);
    d.blockOutput = c.block;
    // The table the sequence must give back (step 2 may exchange which row holds the extremes,
    // but not the count of cycles between them).
    const auto expected = lcrTestTableCycles(c.rows);
    // A result of 0 means that no cycle was left unplaced. The check has to stop the test here,
    // because the counting below would make no sense for an incomplete sequence.
    ASSERT_EQ(d.BuildSequence(), 0) << c.name;
    const auto counted = lcrTestRainflow(d.sequence);
    double cyclesCounted = 0, cyclesExpected = 0;
    for (const auto& [k, v] : counted) cyclesCounted += v;
    for (const auto& [k, v] : expected) cyclesExpected += v;
    // Half cycles are exact in binary floating point, so the sums can be compared without a
    // tolerance.
    EXPECT_EQ(cyclesCounted, cyclesExpected) << c.name;
    EXPECT_EQ(d.cycleCount, static_cast<int>(cyclesExpected)) << c.name;
    // Where a row already joins the extremes the table comes back cycle for cycle.
    if (std::string(c.name) != "extremes in separate rows") {
      // In the excepted case the lowest class 5 and the highest class 30 belong to different rows.
      // A sequence has to pass from one to the other, which pairs the ends differently, so there
      // just the number of cycles is compared.
      EXPECT_EQ(counted, expected) << c.name;
    }
  }
}

TEST(LoadCycleSequence, SameTableSameSequenceAndGateLeavesSmallCyclesOut) {
  const std::vector<CLcrRow> rows = {{1, 35, 2}, {20, 10, 5}, {12, 30, 2}, {15, 17, 9}};
  CLCRDaten a = lcrTestRecord(rows), b = lcrTestRecord(rows);
  a.BuildSequence();
  b.BuildSequence();
  EXPECT_EQ(a.sequence, b.sequence);
  // A gate of 10 % of 34 classes (3.9) leaves the range-2 cycles out, and does not call them
  // unplaced.
  CLCRDaten g = lcrTestRecord(rows);
  g.hysteresis = 10;
  EXPECT_EQ(g.BuildSequence(), 0);
  // The ranges 34, 10 and 18 pass the gate with 2, 5 and 2 cycles, nine together. The nine cycles
  // between 15 and 17 are missing from the sequence as well as from the count.
  EXPECT_EQ(g.cycleCount, 2 + 5 + 2);
  EXPECT_EQ(lcrTestRainflow(g.sequence).count({15, 17}), 0u);
}

TEST(LoadCycleSequence, RefusesTablesTooLongForASequence) {
  CLCRDaten d = lcrTestRecord({{0, 20, 1}, {5, 9, 60000}});
  kv::ScriptedUserReport report;
  // A refusal returns -1, leaves the sequence empty and tells the user once. It is distinct from a
  // positive number of unplaced cycles.
  EXPECT_EQ(d.BuildSequence(&report), -1);
  EXPECT_TRUE(d.sequence.empty());
  EXPECT_EQ(report.texts().size(), 1u);
  // The hysteresis leaves the small cycles out, and then it fits.
  d.hysteresis = 30;
  // The gate is 30 % of the first row's 20 classes, that is 6. The 60000 cycles of range 4 fall
  // below it, so the length is judged on what remains, a single cycle.
  EXPECT_EQ(d.BuildSequence(&report), 0);
  EXPECT_EQ(d.cycleCount, 1);
}

TEST(LoadCycleFields, SeparatedFields) {
  struct Case {
    int n;
    const char* line;
    double expected;
  };
  // Fields count from 1 after leading separators are skipped, so two tabs before 1.5 still make it
  // field 1. An empty field between two separators reads as 0, while a field beyond the last one
  // gives 999.999. Trailing tabs do not create a field 4.
  for (const Case& c : {Case{1, "\t\t1.5\t2\t3\t\t", 1.5}, Case{3, "\t\t1.5\t2\t3\t\t", 3},
                        Case{4, "\t\t1.5\t2\t3\t\t", 999.999}, Case{2, "1\t\t3", 0}, Case{3, "1\t\t3", 3},
                        Case{1, "", 999.999}, Case{1, "\t\t", 999.999}, Case{256, "1", 999.999}}) {
    EXPECT_EQ(GetSeparatedField(c.n, c.line, '\t'), c.expected) << c.n << " of '" << c.line << "'";
  }
}

TEST(LoadCycleReader, RainflowCollective) {
  CLCRDaten d;
  const std::string rows = "    8     10     18               5 \n"
                           "    4     12     16              -3 \n"
                           "   12     18      6               2 \n";
  kv::ScriptedUserReport report;
  // The return value is the sum of the counts as stored: 5 + 0 + 2 = 7.
  EXPECT_EQ(ReadLcrInputText(d, lcrTestRainflowFile(20, rows), &report), 7);
  EXPECT_EQ(d.inputKind, "RAI");
  EXPECT_EQ(d.channelName, "Kraft");
  EXPECT_EQ(d.unit, "kN");
  EXPECT_EQ(d.classCount, 20);
  EXPECT_DOUBLE_EQ(d.classWidth, 1.0);
  EXPECT_DOUBLE_EQ(d.classOffset, 10.0);
  ASSERT_EQ(d.table.size(), 3u);
  EXPECT_EQ(d.table[1].count, 0);  // negative stored 0, and summed as stored
  EXPECT_EQ(d.cycleCount, 7);
  EXPECT_DOUBLE_EQ(d.maxAmplitude, 6.0);
  // Half the smallest range, 4 / 2. That range belongs to the row whose count was set to 0, so
  // such a row still takes part in the amplitude limits.
  EXPECT_DOUBLE_EQ(d.minAmplitude, 2.0);
  EXPECT_TRUE(report.texts().empty());
}

TEST(LoadCycleReader, ClassCountsChannelLinesAndBadRows) {
  const std::string row = "    2      1      3               1 \n";
  struct Case {
    int classes;
    std::string rows;
    bool accepted;
  };
  // The most classes accepted is 1023. A row is refused when a class is negative or lies above the
  // class count, as 21 does for 20 classes.
  for (const Case& c : {Case{1023, row, true}, Case{1024, row, false}, Case{0, row, false},
                        Case{20, "    2     -1      3               1 \n", false},
                        Case{20, "    2      1     21               1 \n", false}}) {
    CLCRDaten d;
    kv::ScriptedUserReport report;
    const int got = ReadLcrInputText(d, lcrTestRainflowFile(c.classes, c.rows), &report);
    EXPECT_EQ(got > 0, c.accepted) << c.classes << " " << c.rows;
    // After a refusal the input kind stays empty, which is how a caller recognises that nothing
    // usable was loaded. Exactly one message goes with it.
    EXPECT_EQ(d.inputKind.empty(), !c.accepted);
    EXPECT_EQ(report.texts().size(), c.accepted ? 0u : 1u);
    if (c.classes == 1024) {
      EXPECT_EQ(report.texts().front(), "Klassenanzahl zu gross!");
    }
  }
  // The number before the channel marker may have one to four digits, so the marker and the name
  // behind it move along the line. The name has to be found in each position.
  for (const std::string& head : {std::string(" 1.Channel : "), std::string("12.Channel : "),
                                  std::string("123.Channel : "), std::string("1234.Channel : ")}) {
    CLCRDaten d;
    std::string file = lcrTestRainflowFile(20, row, head);
    ReadLcrInputText(d, file);
    EXPECT_EQ(d.channelName, "Kraft") << head;
  }
  CLCRDaten none;
  EXPECT_EQ(ReadLcrInputText(none, "Minimum    : 1\nno marker here\n"), 0);
  EXPECT_TRUE(none.inputKind.empty());
}

TEST(LoadCycleReader, LevelCrossingDataset) {
  std::string s = "   227\nx\nx\nWeg\nmm\nx\nx\n";
  s += "Classes    4\n";
  s += "Interval                  0.01      20.0\n";
  // Four classes come with five rows. The width follows from the outer limits, (5 + 5) / 4 = 2.5,
  // and not from the 2 that separates the limits of one row.
  const double limits[5][2] = {{-5, -3}, {-3, -1}, {-1, 1}, {1, 3}, {3, 5}};
  const int counts[5] = {0, 4, 10, -2, 0};
  for (int c = 0; c < 5; ++c) {
    char line[80];
    std::snprintf(line, sizeof line, "%11s%-10d%-10g%g\n", "", counts[c], limits[c][0], limits[c][1]);
    s += line;
  }
  CLCRDaten d;
  EXPECT_EQ(ReadLcrInputText(d, s), 14);
  EXPECT_EQ(d.inputKind, "LC1");
  EXPECT_EQ(d.channelName, "Weg");
  EXPECT_EQ(d.unit, "mm");
  EXPECT_EQ(d.classCount, 4);
  EXPECT_DOUBLE_EQ(d.sampleRate, 100);
  EXPECT_DOUBLE_EQ(d.duration, 20);
  EXPECT_DOUBLE_EQ(d.classWidth, 2.5);
  EXPECT_EQ(d.classCounts, (std::vector<int>{0, 4, 10, 0, 0}));
  EXPECT_DOUBLE_EQ(d.maxAmplitude, 2.5 * 2 / 2);
  std::string big = "   227\nx\nx\nWeg\nmm\nx\nx\nClasses    1024\n";
  kv::ScriptedUserReport report;
  // The text ends right after the class line, and the refusal is still about the class count. It
  // is thus decided before any row is needed.
  EXPECT_EQ(ReadLcrInputText(d, big, &report), 0);
  EXPECT_EQ(report.texts().at(0), "Klassenanzahl zu gross!");
}

TEST(LoadCycleReader, TimeAtLevelTable) {
  struct Case {
    double smallestDwell;
    double timeFactor;
  };
  // A smallest dwell of 2.5 gives the time factor 2, and 0.4 gives 1, so the factor does not fall
  // to 0 for short times.
  for (const Case& c : {Case{2.5, 2}, Case{0.4, 1}}) {
    std::string s = "Druck\nTime[s]\n";
    s += "x\tx\t5\n";                      // third field not zero: passed over
    s += "\tCh 1 [bar]\t0\t0\t0\n";        // class line 0: lower end 0
    s += "a\t10\t" + std::to_string(c.smallestDwell) + "\n";  // class line 1: upper end 10
    s += "20\t4\t1\n";
    s += "30\t0\n\n";
    CLCRDaten d;
    EXPECT_GT(ReadLcrInputText(d, s), 0);
    EXPECT_EQ(d.inputKind, "VWD");
    EXPECT_EQ(d.channelName, "Ch 1");
    EXPECT_EQ(d.unit, "bar");
    EXPECT_EQ(d.classCount, 3);
    EXPECT_DOUBLE_EQ(d.classWidth, 10);
    EXPECT_DOUBLE_EQ(d.dwellScale, 10000);
    // The fields behind the class limit are added up: 4 + 1 = 5 seconds, times the scale of 10000,
    // gives 50000. The scale lets fractions of a second survive as whole numbers.
    EXPECT_EQ(d.classCounts[2], 50000);
    EXPECT_DOUBLE_EQ(d.timeFactor, c.timeFactor) << c.smallestDwell;
  }
  // More class lines than the record holds: refused, not cut.
  for (const int lines : {1024, 1025}) {
    std::string s = "Time[s]\nK [N]\t0\t0\t1\n\t1\t1\n";
    for (int c = 2; c < lines; ++c) s += std::to_string(c) + "\t1\n";
    CLCRDaten d;
    kv::ScriptedUserReport report;
    EXPECT_EQ(ReadLcrInputText(d, s, &report) > 0, lines == 1024) << lines;
    EXPECT_EQ(report.texts().size(), lines == 1024 ? 0u : 1u);
  }
  CLCRDaten plain;
  // Without a bracket neither name nor unit can be taken from the line, and both stay empty.
  ReadLcrInputText(plain, "Time[s]\nno bracket\t0\t0\t1\n\t10\t2\n\n");
  EXPECT_EQ(plain.channelName, "");
  EXPECT_EQ(plain.unit, "");
}

TEST(LoadCycleReport, HeaderLinesCodepageAndSamples) {
  CLCRDaten d = lcrTestRecord({{2, 12, 2}, {5, 9, 3}}, 1, 7, 20);
  d.inputKind = "RAI";
  d.channelName = "Kraft";
  d.unit = "kN";
  ASSERT_EQ(d.BuildSequence(), 0);
  const auto dir = lcrTestDir();
  const auto file = dir / "R_LCC.TXT";
  ASSERT_TRUE(WriteLccReport(d, file));
  const std::string bytes = lcrTestSlurp(file);
  // The literal is split after the hex escape because the following d is itself a hex digit and
  // would be read as part of the escape.
  EXPECT_NE(bytes.find("Sch\xe4" "digungswert:    "), std::string::npos);  // Windows-1252
  EXPECT_EQ(bytes.find("\xc3\xa4"), std::string::npos);
  std::vector<std::string> lines;
  // Cuts the file at CR LF. The loop ends when the last line's CR LF is the end of the file, so a
  // final line without it fails the test.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_GT(lines.size(), 25u);
  EXPECT_EQ(lines[0], "LOAD-CYCLE-CREATION");
  EXPECT_EQ(lines[1], "Datentyp:           RAI");
  EXPECT_EQ(lines[8].substr(0, 20), "Amplitudemittel:    ");
  EXPECT_EQ(lines[8], "Amplitudemittel:    0.000000 inaktiv");
  EXPECT_EQ(lines[23], "- Unreg. Typ:       Nulldurchgangsz\xe4hlung");
  EXPECT_EQ(lines[24].substr(0, 20), "Crest Faktor:       ");
  // Neither duration nor rate: rate 1 and the duration equals the half cycles.
  const int halves = 2 * d.cycleCount;
  EXPECT_EQ(lines[14], "Zeit:               " + std::to_string(halves) + ".000000");
  EXPECT_EQ(lines[15], "Abtastrate:         1.000000");
  EXPECT_EQ(static_cast<int>(lines.size()) - 25, halves);  // one sample per half cycle
  EXPECT_GT(d.crestFactor, 1.0);
  // Samples start a half cycle at its first point: every sample is a class value.
  for (std::size_t i = 25; i < lines.size(); ++i) {
    const double v = std::stod(lines[i]);
    EXPECT_NEAR(v, std::round(v), 1e-9);
  }

  // Without samples the header stays whole; only a rate: ten samples per half cycle.
  d.writeSamples = 0;
  // Writing a report also stores the settled timing in the record. Frequencies left from the first
  // report would count as given, so they are cleared before the case where the rate alone is
  // known.
  d.frequencyFrom = d.frequencyTo = 0;  // the last run left its half-cycle frequencies there
  d.sampleRate = 50;
  d.duration = 0;
  ASSERT_TRUE(WriteLccReport(d, file));
  std::string head = lcrTestSlurp(file);
  EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 25);
  // Ten half cycles of ten samples make 100 samples, and 100 / 50 gives 2 seconds. The same value
  // is stored in the record's duration.
  EXPECT_NE(head.find("Zeit:               " + std::to_string(10 * halves / 50) + "."), std::string::npos);
  EXPECT_DOUBLE_EQ(d.duration, 10.0 * halves / 50);

  // Frequency from 0.005 and to 0: 0.01 and half the rate (capped by the amplitude ratio).
  d.frequencyFrom = 0.005;
  d.frequencyTo = 0;
  d.sampleRate = 2;
  ASSERT_TRUE(WriteLccReport(d, file));
  head = lcrTestSlurp(file);
  EXPECT_NE(head.find("Frequenzminimum:    0.010000"), std::string::npos);
  EXPECT_NE(head.find("Zeit:               0.000000"), std::string::npos);

  // A result file that cannot be created is reported, not taken for written.
  kv::ScriptedUserReport report;
  // Opening a file does not create missing directories, so this path fails on opening. The
  // function has to return false and give one message.
  EXPECT_FALSE(WriteLccReport(d, dir / "no" / "such" / "x.txt", &report));
  EXPECT_EQ(report.texts().size(), 1u);
  std::filesystem::remove_all(dir);
}

TEST(LoadCycleReconstruction, LevelCrossingsPeelIntoCycles) {
  CLCRDaten d;
  d.classCount = 10;
  d.classValues = {0, 2, 4, 6, 8, 8, 6, 4, 2, 0, 0};
  // Fills the whole-number counts from the crossing values; with both factors 1 they are taken
  // over unchanged. It has to come before each reconstruction, as the repeated runs below do too.
  d.ScaleCrossings(10, 1, 1);
  EXPECT_EQ(d.classCounts[4], 8);
  const int R = d.ReconstructFromCrossings(0);
  EXPECT_GT(R, 0);
  EXPECT_GT(d.cycleCount, 0);
  EXPECT_GE(d.maxAmplitudeCount, 1);
  std::int64_t inTable = 0;
  for (const CLcrRow& r : d.table) inTable += r.count;
  EXPECT_EQ(inTable, d.cycleCount);
  // Sorted by range, largest first.
  for (std::size_t i = 1; i < d.table.size(); ++i)
    EXPECT_GE(std::abs(d.table[i - 1].from - d.table[i - 1].to), std::abs(d.table[i].from - d.table[i].to));
  // The same input gives the same table.
  CLCRDaten e = d;
  e.ScaleCrossings(10, 1, 1);
  e.ReconstructFromCrossings(0);
  d.ScaleCrossings(10, 1, 1);
  d.ReconstructFromCrossings(0);
  ASSERT_EQ(d.table.size(), e.table.size());
  for (std::size_t i = 0; i < d.table.size(); ++i) EXPECT_EQ(d.table[i].count, e.table[i].count);

  // 100,000 crossings or more: nothing built.
  CLCRDaten many;
  many.classCount = 4;
  many.classValues = {0, 50000, 50000, 0, 0};
  many.ScaleCrossings(4, 1, 1);
  // The two levels add up to exactly 100,000 crossings, the first number refused. The result is 0
  // and the table stays empty.
  EXPECT_EQ(many.ReconstructFromCrossings(0), 0);
  EXPECT_TRUE(many.table.empty());
}

TEST(LoadCycleReconstruction, WeibullDrawsFollowTheInverseDistribution) {
  CLcrRandom r;
  // The fixed seed makes the draws, and so the outcome of this test, repeatable.
  r.Seed(7);
  const double B = 1.6;
  std::vector<double> draws;
  for (int i = 0; i < 20000; ++i) draws.push_back(std::pow(r.Exponential(), 1 / B));
  std::sort(draws.begin(), draws.end());
  for (const double p : {0.1, 0.25, 0.5, 0.75, 0.9}) {
    // An exponential draw raised to 1 / B follows a Weibull distribution with shape B and scale 1,
    // whose quantile is (-ln(1 - p))^(1 / B). For p = 0.5 that is 0.693^0.625, about 0.795,
    // compared with the sorted draw at index 10000.
    const double quantile = std::pow(-std::log(1 - p), 1 / B);
    EXPECT_NEAR(draws[static_cast<std::size_t>(p * draws.size())], quantile, 0.03) << p;
  }
  for (int i = 0; i < 100000; ++i) {
    const int v = r.Next();
    ASSERT_TRUE(v >= 0 && v <= 32767);
  }
}

TEST(LoadCycleReconstruction, SineDwellShares) {
  // Shares of the time a sine spends in n + 1 equal bands. For three bands the middle one gets 2 *
  // asin(1/3) / pi = 0.2163 and each outer one 0.3918. The parts are cut to whole numbers, so 391
  // + 216 + 391 is 998, not 1000.
  EXPECT_EQ(LcrSineDwellShares(2, 1000), (std::vector<int>{391, 216, 391}));
  EXPECT_EQ(LcrSineDwellShares(3, 1000), (std::vector<int>{333, 166, 166, 333}));
  EXPECT_EQ(LcrSineDwellShares(0, 1000), (std::vector<int>{1000}));
}

TEST(LoadCycleReconstruction, TimeAtLevelBuildsATable) {
  CLCRDaten d;
  d.classCount = 8;
  // Dwell times multiplied by the scale of 10000, so 20000 stands for 2 seconds.
  d.classValues = {0, 20000, 40000, 60000, 60000, 40000, 20000, 0, 0};
  d.dwellScale = 10000;
  d.timeFactor = 1;
  d.meanFrequency = 1.2;
  d.frequencyFactor = 1;
  d.frequencyScatter = 0.65;
  d.amplitudeFactor = 1;
  d.maxAmplitudeCount = 1;
  d.ScaleCrossings(8, 1, 1);
  // Here 0 means success, unlike the reconstruction from crossings, where 0 means that nothing was
  // built.
  EXPECT_EQ(d.BuildFromTimeAtLevel(0), 0);
  EXPECT_GT(d.cycleCount, 0);
  std::int64_t inTable = 0;
  for (const CLcrRow& r : d.table) inTable += r.count;
  EXPECT_EQ(inTable, d.cycleCount);
}

TEST(LoadCycleReconstruction, FitStopsWithinTheDamageTarget) {
  CLCRDaten d;
  d.classCount = 10;
  d.classWidth = 10;
  d.classOffset = 50;
  d.classValues = {0, 20, 40, 60, 80, 80, 60, 40, 20, 0, 0};
  d.snEndurance = 10;
  d.ScaleCrossings(10, 1, 1);
  d.ReconstructFromCrossings(0);
  CLcrFitInput in;
  // The table has to be built before this line, since the target is its damage. A target from the
  // start parameters is certain to be reachable, so the search cannot fail for want of a solution.
  in.damageTarget = d.CalcDamage(1);  // reachable: the start parameters' own damage
  in.maxAmplitudes = d.maxAmplitudeCount;
  in.amplitudeFactor = d.amplitudeFactor;
  in.amplitudeScatter = d.amplitudeScatter;
  int steps = 0;
  in.progress = [&] { ++steps; };
  FitLcrParameters(d, in);
  EXPECT_EQ(d.inputKind, "DONE");
  // The callback runs during the search, so its count shows that the search ends after a bounded
  // number of steps.
  EXPECT_LE(steps, 70);
  d.ScaleCrossings(10, 1, 1);
  d.ReconstructFromCrossings(0);
}

TEST(LoadCycleInput, BlockOnTheGridSavedAndLoaded) {
  CLcrCollectiveInput in;
  in.classCount = 10;
  in.lower = 0;
  in.upper = 20;
  in.channelName = "Kraft";
  in.unit = "kN";
  in.blocks = {{5, 10, 1000}, {}};
  in.FitLimits();
  EXPECT_DOUBLE_EQ(in.width, 2);
  const CLcrBlockGrid g = in.Grid(in.blocks[0]);
  // The block spans 10 - 5 = 5 to 15, which is 2.5 to 7.5 classes of width 2. The ends move
  // outwards to classes 2 and 8, that is 4 to 16, so the amplitude grows from 5 to 6 and the mean
  // stays 10.
  EXPECT_EQ(g.lowerClass, 2);
  EXPECT_EQ(g.upperClass, 8);
  EXPECT_DOUBLE_EQ(g.lowerValue, 4);
  EXPECT_DOUBLE_EQ(g.upperValue, 16);
  EXPECT_DOUBLE_EQ(g.mean, 10);
  EXPECT_DOUBLE_EQ(g.amplitude, 6);
  const std::string text = in.FileText();
  EXPECT_NE(text.find("\n    6\t     2\t     8\t" + std::string(11, ' ') + "1000\n"), std::string::npos) << text;
  CLcrCollectiveInput back;
  // The text holds classes, not the typed amplitude, so loading returns 6 and not 5. The second
  // block is the empty one at the end of the list.
  ASSERT_EQ(ParseLcrCollective(text, back), LcrLoadResult::Ok);
  ASSERT_EQ(back.blocks.size(), 2u);
  EXPECT_DOUBLE_EQ(back.blocks[0].amplitude, 6);
  EXPECT_DOUBLE_EQ(back.blocks[0].mean, 10);
  EXPECT_EQ(back.blocks[0].cycles, 1000);
  EXPECT_EQ(back.channelName, "Kraft");
  EXPECT_EQ(back.unit, "kN");
  // The load cycle creation reads the same file as a rainflow collective.
  CLCRDaten d;
  EXPECT_EQ(ReadLcrInputText(d, text), 1000);
  ASSERT_EQ(d.table.size(), 1u);
  EXPECT_EQ(d.table[0].from, 2);
  EXPECT_EQ(d.table[0].to, 8);
  EXPECT_EQ(d.channelName, "Kraft");
  // Counts of five digits or more still come back whole.
  in.blocks[0].cycles = 123456;
  // The count is wider than the four digits above. A column of fixed width that cut it would
  // change the returned sum.
  EXPECT_EQ(ReadLcrInputText(d, in.FileText()), 123456);
}

TEST(LoadCycleInput, EmptyCollectiveAndSymmetry) {
  CLcrCollectiveInput in;
  in.lower = -100;
  in.upper = 100;
  std::string text = in.FileText();
  // Limits of -100 and 100 are equal apart from the sign and count as symmetric; with 50 as the
  // upper limit they do not. No blocks are set, so Residu follows the column titles after one
  // blank line.
  EXPECT_NE(text.find("Symmetric  : YES"), std::string::npos);
  EXPECT_NE(text.find("Rainflow\nRange\t  from\t    to\t\t\tCounts\n\nResidu\n"), std::string::npos);
  EXPECT_NE(text.find("Minimum    :  -100.0000 "), std::string::npos);
  in.upper = 50;
  EXPECT_NE(in.FileText().find("Symmetric  : NO"), std::string::npos);
  CLcrCollectiveInput back;
  // The class limit here is the one the load cycle reader applies, so a collective refused there
  // is refused on loading as well, with a result of its own.
  EXPECT_EQ(ParseLcrCollective("x\nMinimum    : 0\nMaximum    : 1\n\nClasses    : 1024\n", back),
            LcrLoadResult::TooManyClasses);
}
