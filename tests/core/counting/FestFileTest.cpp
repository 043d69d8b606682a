/*
 * Checks the texts that CFestFile writes for cycle matrices against literal lines, in a
 * fixed-width and a tab-separated variant. The mode given to the constructor picks the variant
 * and, together with the type, the name of the file beside the counting result. A typical test
 * opens the file, calls one or more writers that append their datasets, closes it and reads it
 * back; until Close succeeds the target path stays as it was. A first-write flag decides whether a
 * plain rainflow table replaces what was written so far or is added to it.
 */
#include "core/counting/FestFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "CountingTestSupport.h"
#include "core/general/MainClassInfo.h"
#include "platform/Clock.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using cttest::crlf;

// 7 March 2026, 14:05:09 UTC.
constexpr std::int64_t kWhen = 1772892309;

// Gives each test a fixed time, a folder of its own and 4 classes from -2 to 2. That makes rows 0
// to 4, centred on -2, -1, 0, 1 and 2, the first and last half as wide: row 0 covers -2.0 to -1.5,
// row 1 covers -1.5 to -0.5.
class FestFileTest : public ::testing::Test {
 protected:
  // The header's time must not depend on the machine, so the zone is pinned to UTC, and tzset
  // makes the C library take it over. The clock is installed as a pointer to a member, which
  // TearDown has to remove before the fixture is destroyed.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    kv::setClock(&m_clock);
    m_info.ClassCount = 4;
    m_info.Lower = -2.0;
    m_info.Upper = 2.0;
    m_info.ClassWidth = 1.0;
    m_channel.Name = "Kraft";
    m_channel.Unit = "kN";
    m_channel.PreLoad = 0.5;
    m_channel.SampleRate = 100.0;
    m_channel.FileSampleCount = 2000;
  }
  void TearDown() override { kv::setClock(nullptr); }

  // The run's counting result file, beside which the writers put their files.
  CFilename rai() const { return CFilename((m_dir / "run12.RAI").string()); }
  std::string written(const CFestFile& f) const { return kvtest::readBytes(f.GetPath().ToPath()); }

  kv::ManualClock m_clock{kWhen};
  kvtest::TempDir m_dir;
  CMainClassInfo m_info;
  CCountedChannel m_channel;
  // Cycles 1 -> 3 (2), 3 -> 1 (1) and 0 -> 4 with a count beyond 32 bits.
  std::vector<std::uint64_t> m_matrix =
      cttest::matrix(4, {{1, 3, 2}, {3, 1, 1}, {0, 4, 5000000000ull}});
};

// The mode gives the first letter, F for 0 and E for 1, and the type the rest: KO for 400, V1 for
// 501, V3 for 503. Mode 4 appends .ERFM whatever extension of four characters is there. Modes 2
// and 3 add neither dot nor letter, so run12 becomes run12KO, or stays bare with type 7.
// Extensions of two or three characters are cut off first.
TEST(FestOutputPath, NameRule) {
  struct Case {
    const char* path;
    int mode, type;
    const char* expected;
  } cases[] = {
      {"D:\\data\\run12.RAI", 0, 400, "D:\\data\\run12.FKO"},
      {"D:\\data\\run12.RAI", 1, 400, "D:\\data\\run12.EKO"},
      {"D:\\data\\run12.RAI", 4, 0, "D:\\data\\run12.ERFM"},
      {"D:\\data\\run12.ERFM", 4, 0, "D:\\data\\run12.ERFM.ERFM"},  // four characters stay
      {"D:\\data\\run12", 0, 400, "D:\\data\\run12.FKO"},
      {"D:\\data\\run12.vw", 1, 501, "D:\\data\\run12.EV1"},
      {"D:\\data\\run12.vw", 0, 503, "D:\\data\\run12.FV3"},
      {"D:\\data\\run12.RAI", 2, 400, "D:\\data\\run12KO"},
      {"D:\\data\\run12.RAI", 3, 7, "D:\\data\\run12"},
      // A dot in a folder name is no extension: the result stays in the folder.
      {"D:\\m.v\\r", 0, 400, "D:\\m.v\\r.FKO"},
      {"/home/u/a.b/run", 1, 400, "/home/u/a.b/run.EKO"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FestOutputPath(c.path, c.mode, c.type), CFilename(c.expected)) << c.path;
}

TEST(FestOutputPath, ModesSetTheVariantFlags) {
  struct Case {
    int mode;
    bool tab, xml;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, false}, {3, true, false},
               {4, false, true}};
  for (const Case& c : cases) {
    CFestFile f("x.RAI", c.mode, 400, 4, "", "", 1);
    EXPECT_EQ(f.IsTabSeparated(), c.tab) << c.mode;
    EXPECT_EQ(f.IsXml(), c.xml) << c.mode;
    EXPECT_EQ(f.GetFirstWrite(), 1);
  }
}

// The upper limit of a unit still belongs to it: 1 s prints as 1000ms, 3600 s in seconds, 86400 s
// in hours. Just beyond it the next unit takes over: 3600.5 / 3600 gives 1.0h and 86401 / 86400
// gives 1.0d. A year is 365.25 days, 31557600 s.
TEST(FormatDuration, UnitsByMagnitude) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{1.0, "1000ms"},  {0.0004, "0ms"},      {3600.0, "3600.0s"}, {3600.5, "1.0h"},
               {86400.0, "24.0h"}, {86401.0, "1.0d"}, {31557600.0 * 1.5, "1.5y"}};
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST_F(FestFileTest, HeaderOfBothVariants) {
  const std::string dir = m_dir.path().string();
  const std::string blanks80(80, ' ');
  // Pads to the 80 columns of a title line. The subtraction is unsigned, so folder and file name
  // together may not exceed 80 characters.
  auto name = [&](const std::string& s) { return s + std::string(80 - s.size(), ' '); };
  {
    CFestFile f(rai(), 0, 400, 4, "Objekt", "Lauf", 1000);
    ASSERT_EQ(f.OpenForWrite(), 1);
    EXPECT_EQ(f.WriteHeader(".RAI"), 1);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(written(f), crlf({"    -1", "   201   TITEL", "VARNO/FEST-FILE  2.0", blanks80,
                                "07-MAR-26 14:05:09", name(dir + "/run12.RAI"), blanks80,
                                "    -1"}));
  }
  {
    // In the tab variant each line has one more blank in front and tabs part the columns. The path
    // reads run12.VW although the object was made from run12.RAI, because the extension comes from
    // the argument.
    CFestFile f(rai(), 1, 400, 4, "Objekt", "Lauf", 1000);
    ASSERT_EQ(f.OpenForWrite(), 1);
    f.WriteHeader(".VW");
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(written(f),
              crlf({"     -1", "    201\t   TITEL", " VARNO/EXCEL-FILE \t2.0", " " + blanks80,
                    " 07-MAR-26\t14:05:09", " " + name(dir + "/run12.VW"), " " + blanks80,
                    "     -1"}));
  }
}

TEST_F(FestFileTest, DateLineDayFirstWithTwoDigitYear) {
  struct Case {
    std::int64_t when;
    const char* line;
  } cases[] = {{946598400 + 3600, "31-DEC-99 01:00:00"}, {946684800, "01-JAN-00 00:00:00"}};
  for (const Case& c : cases) {
    // Moves the clock that SetUp installed. The two times lie on either side of the year 2000,
    // where the two-digit year goes from 99 to 00.
    m_clock.set(c.when);
    CFestFile f(rai(), 0, 400, 4, "", "", 1);
    ASSERT_EQ(f.OpenForWrite(), 1);
    f.WriteHeader(".RAI");
    ASSERT_TRUE(f.Close());
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::readTextLines(f.GetPath().ToPath(), lines));
    EXPECT_EQ(lines.at(4), c.line);
  }
}

// The nine head lines of datasets 211, 212, 226 and 227 for channel 1 of the fixture.
std::vector<std::string> head(const char* number, const char* label, const char* classes,
                              bool tab) {
  // P is the blank in front of each line and S the column separator; both are empty in the
  // fixed-width variant. Names are padded with blanks: object and run to 40 characters, channel to
  // 20, unit to 10.
  const std::string P = tab ? " " : "", S = tab ? "\t" : "";
  return {P + "    -1",
          P + number + S + label,
          P + "Objekt" + std::string(34, ' '),
          P + "Lauf" + std::string(36, ' '),
          P + "Kraft" + std::string(15, ' '),
          P + "kN        ",
          P + std::string(80, ' '),
          P + "         1" + S + classes,
          P + "    0.2000" + S + std::string(15, ' ') + S + " 0.0100000" + S + "     10.00" +
              S + "      0.50"};
}

// Ends each line with CR LF, the last one too, so the results of two calls can be added to make
// two datasets of one file. The vector is taken by value because the extra lines are appended to
// it.
std::string join(std::vector<std::string> a, std::initializer_list<std::string> b) {
  a.insert(a.end(), b);
  std::string s;
  for (const std::string& l : a) s += l + "\r\n";
  return s;
}

TEST_F(FestFileTest, RainflowAndPeakValleyFixedWidth) {
  // In dataset 212 the row is the from class and the column the to class: cell 1 -> 3 puts its 2
  // into the fourth count of row 1. Dataset 211 ignores direction and books a cycle as a peak in
  // its upper and a valley in its lower class, so class 3 gets 2 + 1 = 3 peaks and class 1 gets 3
  // valleys. The ten digits of 5000000000 fill their column and touch the number before.
  CFestFile f(rai(), 0, 400, 4, "Objekt", "Lauf", 1000);
  ASSERT_EQ(f.OpenForWrite(), 1);
  EXPECT_EQ(f.WriteRainflow(m_matrix, -1, m_channel, 1, m_info), 1);
  EXPECT_EQ(f.WritePeakValley(m_matrix, -1, m_channel, 1, m_info), 1);
  ASSERT_TRUE(f.Close());
  const std::string b20(20, ' ');
  const std::string expected =
      join(head("   212", "   RAINFLOW", "         4", false),
           {"         0    -2.000    -1.500         0         0         0         05000000000",
            "         1    -1.500    -0.500         0         0         0         2         0",
            "         2    -0.500     0.500         0         0         0         0         0",
            "         3     0.500     1.500         0         1         0         0         0",
            "         4     1.500     2.000         0         0         0         0         0",
            "    -1"}) +
      join(head("   211", "   PEAK-VALLEY", "         5", false),
           {"         0         05000000000    -2.000    -1.500" + b20,
            "         1         0         3    -1.500    -0.500" + b20,
            "         2         0         0    -0.500     0.500" + b20,
            "         3         3         0     0.500     1.500" + b20,
            "         45000000000         0     1.500     2.000" + b20, "    -1"});
  EXPECT_EQ(written(f), expected);
}

TEST_F(FestFileTest, RainflowAndPeakValleyTabSeparated) {
  // With tabs, dataset 211 puts the peaks between the two class limits and the valleys after them,
  // and leaves a zero count empty, so two tabs can meet. Dataset 212 prints its zeros.
  CFestFile f(rai(), 1, 400, 4, "Objekt", "Lauf", 1000);
  ASSERT_EQ(f.OpenForWrite(), 1);
  f.WriteRainflow(m_matrix, -1, m_channel, 1, m_info);
  f.WritePeakValley(m_matrix, -1, m_channel, 1, m_info);
  ASSERT_TRUE(f.Close());
  const std::string z = "          0\t", b10(10, ' ');
  const std::string expected =
      join(head("   212", "   RAINFLOW", "         4", true),
           {"          0\t    -2.000\t    -1.500\t" + z + z + z + z + " 5000000000\t",
            "          1\t    -1.500\t    -0.500\t" + z + z + z + "          2\t" + z,
            "          2\t    -0.500\t     0.500\t" + z + z + z + z + z,
            "          3\t     0.500\t     1.500\t" + z + "          1\t" + z + z + z,
            "          4\t     1.500\t     2.000\t" + z + z + z + z + z, "     -1"}) +
      join(head("   211", "   PEAK-VALLEY", "         5", true),
           {"          0\t    -2.000\t\t    -1.500\t5000000000\t" + b10 + "\t" + b10,
            "          1\t    -1.500\t\t    -0.500\t         3\t" + b10 + "\t" + b10,
            "          2\t    -0.500\t\t     0.500\t\t" + b10 + "\t" + b10,
            "          3\t     0.500\t         3\t     1.500\t\t" + b10 + "\t" + b10,
            "          4\t     1.500\t5000000000\t     2.000\t\t" + b10 + "\t" + b10,
            "     -1"});
  EXPECT_EQ(written(f), expected);
}

TEST_F(FestFileTest, ClassLimitsOfHalfEdgeClassesWith64Classes) {
  CMainClassInfo info;  // -100 .. 100, 64 classes, width 3.125
  // The width is set separately and has to fit the limits: 200 / 64 = 3.125. The edge classes are
  // half as wide, so the first ends at -100 + 1.5625 = -98.4375, printed as -98.438.
  info.ClassWidth = 3.125;
  const auto m = cttest::matrix(64, {{3, 7, 1}});
  CFestFile f(rai(), 0, 400, 64, "", "", 10);
  ASSERT_EQ(f.OpenForWrite(), 1);
  f.WriteRainflow(m, -1, m_channel, 2, info);
  ASSERT_TRUE(f.Close());
  std::vector<std::string> lines;
  ASSERT_TRUE(kv::readTextLines(f.GetPath().ToPath(), lines));
  ASSERT_EQ(lines.size(), 9u + 65u + 1u);
  EXPECT_EQ(lines[7], "         2        64");
  EXPECT_EQ(lines[9].substr(0, 30), "         0  -100.000   -98.438");
  EXPECT_EQ(lines[9 + 64].substr(0, 30), "        64    98.438   100.000");
  EXPECT_EQ(lines[9].size(), 30u + 65u * 10u);
}

// A count wider than its ten columns takes its digits, as printf's field width does; the
// largest a cell can hold too.
TEST_F(FestFileTest, RainflowCountsWiderThanTheirColumns) {
  // Counts of 11 and 20 digits overrun their ten columns. No digit is cut, and the 9 behind them
  // still gets ten columns of its own, merely further to the right.
  const auto m = cttest::matrix(4, {{0, 1, 12345678901ull}, {0, 2, 18446744073709551615ull}, {0, 3, 9}});
  CFestFile f(rai(), 0, 400, 4, "", "", 10);
  ASSERT_EQ(f.OpenForWrite(), 1);
  f.WriteRainflow(m, -1, m_channel, 1, m_info);
  ASSERT_TRUE(f.Close());
  std::vector<std::string> lines;
  ASSERT_TRUE(kv::readTextLines(f.GetPath().ToPath(), lines));
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[9], "         0    -2.000    -1.500         012345678901"
                      "18446744073709551615         9         0");
}

// The class limits of the rainflow rows are printed as "%10.3f" prints them: ties of the exact
// binary value rounded to even, values just beside a tie, a negative zero, limits wider than
// their columns and far beyond any class range.
TEST_F(FestFileTest, RainflowClassLimitsAreRoundedAsPrintfRoundsThem) {
  // A tie goes to the even digit, which can be down or up: 0.0625 prints as 0.062 but 0.1875 as
  // 0.188.
  const std::pair<double, double> ranges[] = {
      {0.0625, 0.1875},           // 0.0625 and 0.125 are ties in binary: 0.062, 0.125
      {-0.0005, 0.0005},          // just beyond a tie either way
      {-0.0, 1.0},                // a negative zero
      {2.0845, 2.0855},
      {-123456789.0625, 123456789.0625},  // wider than ten columns
      {-1e300, 1e300},            // far beyond any class range
  };
  for (const auto& [lower, upper] : ranges) {
    CMainClassInfo info;
    info.Lower = lower;
    info.Upper = upper;
    info.ClassWidth = upper - lower;
    CFestFile f(rai(), 1, 400, 1, "", "", 10);
    ASSERT_EQ(f.OpenForWrite(), 1);
    f.WriteRainflow(cttest::matrix(1, {}), -1, m_channel, 1, info);
    ASSERT_TRUE(f.Close());
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::readTextLines(f.GetPath().ToPath(), lines));
    ASSERT_EQ(lines.size(), 12u);
    // One class: two half classes of half the range each.
    const double mid = lower + (upper - lower) / 2.0;
    // The last limit is reached by adding half the range to mid instead of taking upper, since
    // rounding can make the two differ in the last bits, which near a tie changes the printed
    // digits.
    const double limits[2][2] = {{lower, mid}, {mid, mid + (upper - lower) / 2.0}};
    for (int r = 0; r < 2; ++r) {
      // 1e300 has 301 digits before the point, and a row holds one such limit at most, so 1024
      // characters are enough.
      char expected[1024];
      std::snprintf(expected, sizeof expected, " %10d\t%10.3f\t%10.3f\t", r, limits[r][0],
                    limits[r][1]);
      EXPECT_EQ(lines[9 + r].substr(0, std::strlen(expected)), expected) << lower << " " << upper;
    }
  }
}

TEST_F(FestFileTest, PlainTablesAloneReplaceTheHeader) {
  CFestFile f(rai(), 0, 400, 4, "Objekt", "Lauf", 1000);
  ASSERT_EQ(f.OpenForWrite(), 1);
  f.WriteHeader(".RAI");
  // The first-write flag is still 1, so this call discards the header and starts the file anew. It
  // then clears the flag, and the second table is appended. Rows go by falling range, 4 before 2,
  // and empty cells are skipped. AmpSupp is one class out of four, 25 percent.
  EXPECT_EQ(f.WriteRainflowTable(m_matrix, -1, m_channel, 1, m_info), 1);
  EXPECT_EQ(f.GetFirstWrite(), 0);
  CCountedChannel second = m_channel;
  second.Name = "Weg ä";
  second.Unit = "mm";
  f.WriteRainflowTable(cttest::matrix(4, {}), -1, second, 12, m_info);
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(written(f),
            crlf({" 1.Channel :                Kraft", "Minimum    :    -2.0000 kN",
                  "Maximum    :     2.0000 kN", "AmpSupp    : 25.0000 %", "Classes    : 4",
                  "Symmetric  : NO", "", "Rainflow", "Range   from     to          Counts",
                  "    4      0      4      5000000000 ", "    2      3      1               1 ",
                  "    2      1      3               2 ", "", "Residu ", "",
                  // The name counts five characters of the 8-bit file: 15 blanks before it.
                  "12.Channel :                Weg \xE4", "Minimum    :    -2.0000 mm",
                  "Maximum    :     2.0000 mm", "AmpSupp    : 25.0000 %", "Classes    : 4",
                  "Symmetric  : NO", "", "Rainflow", "Range   from     to          Counts", "",
                  "Residu ", ""}));
}

TEST_F(FestFileTest, PlainTableAfterDatasetKeepsTheFileAndTabsOnlyChangeSeparators) {
  CMainClassInfo info;  // -100 .. 100, 64 classes
  const auto m = cttest::matrix(64, {{10, 12, 3}});
  CFestFile f(rai(), 1, 400, 64, "", "", 10);
  ASSERT_EQ(f.OpenForWrite(), 1);
  f.WriteHeader(".RAI");
  // With the flag cleared, the table goes behind the 8 header lines; without this call it would
  // replace them.
  f.ClearFirstWrite();  // the run does so after dataset 212
  f.WriteRainflowTable(m, -1, m_channel, 1, info);
  ASSERT_TRUE(f.Close());
  std::vector<std::string> lines;
  ASSERT_TRUE(kv::readTextLines(f.GetPath().ToPath(), lines));
  ASSERT_EQ(lines.size(), 8u + 13u);
  EXPECT_EQ(lines[0], "     -1");
  EXPECT_EQ(lines[8], " 1.Channel :                Kraft");
  EXPECT_EQ(lines[11], "AmpSupp    :  1.5625 %");
  EXPECT_EQ(lines[16], "Range\tfrom\tto\tCounts");
  EXPECT_EQ(lines[17], "    2\t    10\t    12\t              3 ");
}

TEST_F(FestFileTest, StaircaseMergesDirectionsAndPrintsAmplitudeAndMean) {
  // Classes are turned into values at lower + class * width, so 1 and 3 become -1 and 1: amplitude
  // 1.00, mean 0.00. Both directions share one row with 2 + 1 = 3 cycles. The row with the larger
  // amplitude comes first.
  CFestFile f(rai(), 0, 400, 4, "Objekt", "Lauf", 1000);
  ASSERT_EQ(f.OpenForWrite(), 1);
  EXPECT_EQ(f.WriteStaircase(m_matrix, -1, m_channel, 1, m_info), 1);
  // Without cycles the dataset still has its head and end mark, but no rows.
  EXPECT_EQ(f.WriteStaircase(cttest::matrix(4, {}), -1, m_channel, 1, m_info), 1);
  ASSERT_TRUE(f.Close());
  const std::vector<std::string> head = {"    -1",
                                         "   224 ALLGEMEINES TREPPENKOLLEKTIV",
                                         "Objekt" + std::string(74, ' '),
                                         "Lauf" + std::string(76, ' '),
                                         "Kraft" + std::string(15, ' '),
                                         "kN        ",
                                         std::string(80, ' '),
                                         "         1         4"};
  EXPECT_EQ(written(f), join(head, {"5000000000      2.00      0.00",
                                    "         3      1.00      0.00", "    -1"}) +
                            join(head, {"    -1"}));
}

TEST_F(FestFileTest, StaircaseTabSeparatedRow) {
  CFestFile f(rai(), 1, 400, 4, "", "", 1000);
  ASSERT_EQ(f.OpenForWrite(), 1);
  // Classes 3 and 2 lie at 1.0 and 0.0, which gives amplitude 0.50 and mean 0.50.
  f.WriteStaircase(cttest::matrix(4, {{3, 2, 4}}), -1, m_channel, 1, m_info);
  ASSERT_TRUE(f.Close());
  std::vector<std::string> lines;
  ASSERT_TRUE(kv::readTextLines(f.GetPath().ToPath(), lines));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "    224\t ALLGEMEINES TREPPENKOLLEKTIV");
  EXPECT_EQ(lines[8], "          4\t      0.50\t      0.50");
}

TEST_F(FestFileTest, RangeCountFixedWidthAndLevelCrossingTabSeparated) {
  // n = 8 on 0..8: width 1. Cycles 2 <-> 5 (both directions), 2 -> 6 and 5 -> 6.
  CMainClassInfo info;
  info.ClassCount = 8;
  info.Lower = 0.0;
  info.Upper = 8.0;
  info.ClassWidth = 1.0;
  const auto m = cttest::matrix(8, {{2, 5, 1}, {5, 2, 1}, {2, 6, 1}, {5, 6, 1}});
  auto head8 = [](const char* number, const char* label, bool tab) {
    const std::string P = tab ? " " : "", S = tab ? "\t" : "";
    return std::vector<std::string>{
        P + "    -1", P + number + S + label, P + std::string(40, ' '), P + std::string(40, ' '),
        P + "Kraft" + std::string(15, ' '), P + "kN        ", P + std::string(80, ' '),
        P + "         1" + S + "         8",
        P + "    0.4000" + S + std::string(15, ' ') + S + " 0.0100000" + S + "     10.00" + S +
            "      0.50"};
  };
  {
    CFestFile f(rai(), 0, 400, 8, "", "", 1000);
    ASSERT_EQ(f.OpenForWrite(), 1);
    // Row r takes the cycles that span r classes in either direction, and its limits are
    // amplitudes, (r - 1) * 0.5 to r * 0.5. So 5 -> 6 falls into row 1, the two cycles between 2
    // and 5 into row 3, and 2 -> 6 into row 4.
    EXPECT_EQ(f.WriteRangeCount(m, -1, m_channel, 1, info), 1);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(written(f), join(head8("   226", "   RANGE-COUNT", false),
                               {"         1         1     0.000     0.500",
                                "         2         0     0.500     1.000",
                                "         3         2     1.000     1.500",
                                "         4         1     1.500     2.000",
                                "         5         0     2.000     2.500",
                                "         6         0     2.500     3.000",
                                "         7         0     3.000     3.500",
                                "         8         0     3.500     4.000", "    -1"}));
  }
  {
    CFestFile f(rai(), 1, 400, 8, "", "", 1000);
    ASSERT_EQ(f.OpenForWrite(), 1);
    // The count stands between the two class limits, and a zero is left empty. Class 2 gets 2 + 1
    // = 3 and class 5 gets 1 + 1 = 2.
    EXPECT_EQ(f.WriteLevelCrossing(m, -1, m_channel, 1, info), 1);
    ASSERT_TRUE(f.Close());
    // Classes 2, 3 (a <= k <= b) and 4, 5 (a <= k < b) for 2 -> 6; 5 only for 5 -> 6;
    // 2, 3, 4 twice for 2 <-> 5.
    EXPECT_EQ(written(f), join(head8("   227", "   LEVEL-CROSSING", true),
                               {"          0\t     0.000\t\t     0.500\t",
                                "          1\t     0.500\t\t     1.500\t",
                                "          2\t     1.500\t         3\t     2.500\t",
                                "          3\t     2.500\t         3\t     3.500\t",
                                "          4\t     3.500\t         3\t     4.500\t",
                                "          5\t     4.500\t         2\t     5.500\t",
                                "          6\t     5.500\t\t     6.500\t",
                                "          7\t     6.500\t\t     7.500\t",
                                "          8\t     7.500\t\t     8.000\t", "     -1"}));
  }
}

TEST_F(FestFileTest, BadInputWritesNothingAndReportsZero) {
  CFestFile f(rai(), 0, 400, 4, "", "", 1000);
  ASSERT_EQ(f.OpenForWrite(), 1);
  // For 4 classes a matrix needs 5 * 5 = 25 cells, since classes run from 0 to 4; 16 is what 4 * 4
  // would give.
  const std::vector<std::uint64_t> wrongSize(16, 1);
  using Writer = int (CFestFile::*)(CFestFile::Matrix, int, const CCountedChannel&, int,
                                    const CMainClassInfo&);
  // The six writers share one signature, so a pointer to member takes them through the same call.
  // Each has to refuse the matrix before it writes a line of its head.
  for (Writer w : {&CFestFile::WriteRainflow, &CFestFile::WritePeakValley,
                   &CFestFile::WriteStaircase, &CFestFile::WriteRangeCount,
                   &CFestFile::WriteLevelCrossing, &CFestFile::WriteRainflowTable})
    EXPECT_EQ((f.*w)(wrongSize, -1, m_channel, 1, m_info), 0);
  // A refused plain table must not use up the first write, or the next valid one would be appended
  // instead of replacing the header.
  EXPECT_EQ(f.GetFirstWrite(), 1);
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(written(f), "");

  CFestFile none(rai(), 0, 400, 0, "", "", 1000);  // a class count of 0
  ASSERT_EQ(none.OpenForWrite(), 1);
  // One cell is the matching size for 0 classes, (0 + 1) * (0 + 1), so a size check alone would
  // let this through.
  const std::vector<std::uint64_t> one(1, 0);
  EXPECT_EQ(none.WriteRainflow(one, -1, m_channel, 1, m_info), 0);
  EXPECT_EQ(none.WriteXmlRainflowMatrix(one, -1, m_channel, 1, m_info), 0);
  ASSERT_TRUE(none.Close());
}

TEST_F(FestFileTest, UnwritableFolderAsksRetryOrCancel) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  // The answers are used in this order: the first failure is retried, the second is given up and
  // OpenForWrite returns 0. Two recorded requests therefore mean two attempts.
  report.queueAnswer(kv::MsgAnswer::Retry);
  report.queueAnswer(kv::MsgAnswer::Cancel);
  const CFilename missing((m_dir.path() / "no such folder" / "run.RAI").string());
  CFestFile f(missing, 0, 400, 4, "", "", 1);
  EXPECT_EQ(f.OpenForWrite(), 0);
  const auto requests = report.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].text, f.GetPath() + ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(requests[0].caption, "Fehler! ");
  EXPECT_EQ(requests[0].icon, kv::MsgIcon::Error);
  EXPECT_EQ(requests[0].buttons, kv::MsgButtons::RetryCancel);
}

TEST_F(FestFileTest, UnclosedFileLeavesTheOldFileAndNoPartialOne) {
  const std::filesystem::path target = m_dir / "run12.FKO";
  // Mode 0 with type 400 leads to run12.FKO, so this is the target of the file opened below.
  kvtest::writeBytes(target, "old results");
  {
    CFestFile f(rai(), 0, 400, 4, "", "", 1);
    ASSERT_EQ(f.OpenForWrite(), 1);
    f.WriteHeader(".RAI");
    f.WriteRainflow(m_matrix, -1, m_channel, 1, m_info);
  }  // a run that stopped: deleted without Close
  // New text is kept apart from the target until Close; leaving the scope without it drops the
  // text. The count of folder entries below shows that no temporary file stays behind either.
  EXPECT_EQ(kvtest::readBytes(target), "old results");
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(m_dir.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1u);

  // Without OpenForWrite the header goes nowhere, Close reports failure, and no file appears at
  // the path.
  CFestFile never(rai(), 1, 400, 4, "", "", 1);  // writes to a file that did not open
  never.WriteHeader(".RAI");
  EXPECT_FALSE(never.Close());
  EXPECT_FALSE(std::filesystem::exists(never.GetPath().ToPath()));
}

}  // namespace
