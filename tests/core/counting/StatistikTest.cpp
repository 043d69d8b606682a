/*
 * Tests the channel statistics of CStatistik and the two texts it writes, the statistics file and
 * the table appended to a report. Samples are put into in-memory files, a channel list picks
 * channels by number, ProcessChannel walks a sample range, and the results are then read by list
 * position. Values are compared with numpy, with hand-worked channels and between worker counts.
 * List entry 0 is a placeholder, so results start at index 1, and sample positions count from 1 in
 * the file, not from the start of the range. The file tests fix clock, time zone and program
 * title, since these show up in the text.
 */
#include "core/counting/Statistik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CountingTestSupport.h"
#include "core/dataio/MemoryFormat.h"
#include "core/general/Abort.h"
#include "core/general/Globals.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using cttest::crlf;

// 7 March 2026, 14:05:09 UTC.
constexpr std::int64_t kStatistikTime = 1772892309;

// Sets both paths directly in the base class members, so that a file that exists just in memory
// can show a main and a data file name in the printed header.
struct NamedFile : CMemoryFormat {
  using CMemoryFormat::CMemoryFormat;
  void SetPaths(const char* main, const char* data) {
    m_path = CFilename(main);
    m_dataPath = CFilename(data);
  }
};

// A float file: steps[s][c] are physical values.
std::unique_ptr<NamedFile> floatFile(int n, std::vector<std::vector<double>> steps,
                                     double rate = 1.0) {
  auto f = std::make_unique<NamedFile>(n, std::move(steps), 2);
  f->SetSampleRate(rate, -1);
  // The rate is kept per channel as well as for the file, so both are set to the same value.
  for (int c = 1; c <= n; ++c) f->Channel(c)->sampleRate = rate;
  return f;
}

// Gives 0 when the range was walked and 1 when the user cancelled. First and last are both
// included and count from 1.
int run(CStatistik& st, std::uint64_t first, std::uint64_t last, CAbort* progress = nullptr) {
  CEvaluationArgs a;
  a.First = first;
  a.Last = last;
  a.Progress = progress;
  return st.ProcessChannel(a);
}

// Numbers are fitted to eight characters, so a minus sign costs a decimal: 12.35 but -12.3. A
// value too large for that grows beyond the width, as 1000000.00 does, and the tables have to cope
// with it.
TEST(FormatAdaptive, DecimalsFollowTheMagnitude) {
  struct Case {
    double x;
    bool right;
    const char* text;
  } cases[] = {
      {12.3456, true, "   12.35"},   {-12.3456, true, "   -12.3"},  {0.001, true, " 0.00100"},
      {25000.0, true, "   25000"},   {1000000.0, true, "1000000.00"}, {0.0, true, " 0.00000"},
      {12.3456, false, "12.35   "},  {-0.5, true, "  -0.500"},     {1e-9, true, " 0.00000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatAdaptive(c.x, c.right), c.text) << c.x;
  EXPECT_EQ(FormatChannelNumber(7, true), "  7");
  EXPECT_EQ(FormatChannelNumber(7, false), "7  ");
  // The flag decides whether short text is filled up with blanks; text that is too long is cut to
  // the width even without it.
  EXPECT_EQ(PadText("abc", 5, true), "abc  ");
  EXPECT_EQ(PadText("abcdefg", 5, false), "abcde");
  EXPECT_EQ(PadText("ab", 5, false), "ab");
  EXPECT_EQ(FormatFixedComma(3.14159, true), "    3,14");
}

// Against numpy over the same samples: three channels of a deterministic noise and a list
// that repeats a channel and leaves the file's order, so results must follow list positions.
TEST(Statistik, AgreesWithNumpy) {
  kvtest::TempDir dir;
  const int kSamples = 20011;  // several blocks and an odd tail
  std::vector<std::vector<double>> steps(kSamples, std::vector<double>(3));
  std::uint32_t seed = 12345;
  // The upper 24 bits of the seed divided by 65536 give 0 up to just below 256, shifted to -128 ..
  // 128. The fixed seed makes each run use the same samples.
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 65536.0 - 128.0;  // exact in binary
  };
  for (auto& s : steps) {
    s[0] = next();
    s[1] = 1000.0 + next() / 16.0;
    // Rounding leaves 257 possible values for some 20000 samples, so the extremes recur and the
    // first position has to be reported, as argmin and argmax do.
    s[2] = std::round(next());
  }
  const std::filesystem::path samples = dir / "samples.txt";
  {
    // The block closes the stream, so the samples are complete on disk before Python reads them.
    // With 17 digits each double survives the way through text unchanged.
    std::ofstream out(samples);
    out.precision(17);
    for (const auto& s : steps) out << s[0] << ' ' << s[1] << ' ' << s[2] << '\n';
  }
  const std::filesystem::path script = dir / "ref.py";
  {
    std::ofstream py(script);
    // The columns 2, 0, 2, 1 count from 0 and match the channels 3, 1, 3, 2 of the list below.
    // Adding the first sample number to argmin turns an index in the slice into a position in the
    // file: index 0 becomes 7. The differences are previous minus next, so a fall is positive, and
    // the leading 0 makes their mean square divide by the sample count instead of one less.
    py << "import sys, numpy as np\n"
          "x = np.loadtxt(sys.argv[1])[int(sys.argv[2]) - 1:int(sys.argv[3])]\n"
          "for c in (2, 0, 2, 1):\n"
          "    v = x[:, c]\n"
          "    d = np.concatenate(([0.0], v[:-1] - v[1:]))\n"
          "    r = [v.min(), np.argmin(v) + int(sys.argv[2]), v.max(), np.argmax(v) + int(sys.argv[2]),\n"
          "         v.mean(), np.sqrt(np.mean(v * v)), max(0.0, d.max()), np.sqrt(np.mean(d * d))]\n"
          "    print(' '.join(repr(float(t)) for t in r))\n";
  }
  const std::filesystem::path result = dir / "ref.out";
  ASSERT_TRUE(cttest::runPython({script.string(), samples.string(), "7", "20000"}, result));

  auto file = floatFile(3, steps);
  const std::vector<unsigned> list = {0, 3, 1, 3, 2};
  CStatistik st(file.get(), list, "Objekt", "Bediener", "Titel", 0);
  ASSERT_EQ(run(st, 7, 20000), 0);
  // Both ends are included: 20000 - 7 + 1 = 19994.
  EXPECT_EQ(st.GetSampleCount(), 19994.0);

  std::ifstream in(result);
  for (std::size_t i = 1; i < list.size(); ++i) {
    double r[8];
    for (double& v : r) ASSERT_TRUE(in >> v);
    SCOPED_TRACE(kv::format("list index %zu", i));
    // Extremes and falls are picked from the samples and must match exactly. Mean and RMS come
    // from sums whose rounding depends on the order of adding, so they get a tolerance; the 1 + in
    // that of the mean keeps it usable when the mean is near zero.
    EXPECT_EQ(st.Minimum[i], r[0]);
    EXPECT_EQ(st.MinimumPos[i], static_cast<std::uint64_t>(r[1]));
    EXPECT_EQ(st.Maximum[i], r[2]);
    EXPECT_EQ(st.MaximumPos[i], static_cast<std::uint64_t>(r[3]));
    EXPECT_NEAR(st.Mean[i], r[4], 1e-12 * (1 + std::fabs(r[4])));
    EXPECT_NEAR(st.Rms[i], r[5], 1e-12 * r[5]);
    EXPECT_EQ(st.LargestFall[i], r[6]);
    EXPECT_NEAR(st.RmsOfDifferences[i], r[7], 1e-12 * r[7]);
    // ... and to the digits the files print.
    EXPECT_EQ(FormatAdaptive(st.Rms[i], true), FormatAdaptive(r[5], true));
    EXPECT_EQ(FormatAdaptive(st.Mean[i], true), FormatAdaptive(r[4], true));
  }
  EXPECT_EQ(st.GetMeanValue(1), 0.0);
  EXPECT_EQ(st.GetRmsValue(1), 0.0);
}

// Hand-worked channels: constant, a repeated extreme, a single drop, only rising.
TEST(Statistik, ExtremesPositionsAndFalls) {
  // Each inner list is one time step, so a channel is read downwards: channel 2 is 1, 5, 1, 5, 1
  // and channel 3 is 0, 10, 5, 5, 5.
  auto file = floatFile(4, {{3, 1, 0, 1}, {3, 5, 10, 2}, {3, 1, 5, 3}, {3, 5, 5, 4}, {3, 1, 5, 5}});
  const std::vector<unsigned> list = {0, 1, 2, 3, 4};
  CStatistik st(file.get(), list, "", "", "", 0);
  ASSERT_EQ(run(st, 1, 5), 0);
  // The squared differences are divided by the five samples, not by the four steps: channel 2 has
  // four steps of 4, giving sqrt(4 * 16 / 5). A channel that just rises has a largest fall of 0,
  // not a negative one, and a repeated extreme reports its first position.
  struct Expect {
    double min;
    std::uint64_t minPos;
    double max;
    std::uint64_t maxPos;
    double fall, rmsDiff, rms;
  } e[] = {
      {3, 1, 3, 1, 0, 0, 3},
      {1, 1, 5, 2, 4, std::sqrt(4 * 16 / 5.0), std::sqrt(53 / 5.0)},
      {0, 1, 10, 2, 5, std::sqrt((100 + 25) / 5.0), std::sqrt(175 / 5.0)},
      {1, 1, 5, 5, 0, std::sqrt(4 / 5.0), std::sqrt(55 / 5.0)},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(st.Minimum[i + 1], e[i].min);
    EXPECT_EQ(st.MinimumPos[i + 1], e[i].minPos);
    EXPECT_EQ(st.Maximum[i + 1], e[i].max);
    EXPECT_EQ(st.MaximumPos[i + 1], e[i].maxPos);
    EXPECT_EQ(st.LargestFall[i + 1], e[i].fall);
    EXPECT_DOUBLE_EQ(st.RmsOfDifferences[i + 1], e[i].rmsDiff);
    EXPECT_DOUBLE_EQ(st.Rms[i + 1], e[i].rms);
    // Float channels: the peak level is the larger extreme; the file has no full scale here.
    EXPECT_EQ(st.PeakLevel[i + 1], std::max(std::fabs(e[i].min), std::fabs(e[i].max)));
  }
}

TEST(Statistik, SquaresBeyondTheSplitUnitKeepTheRms) {
  // Each square is 1e32, far above one unit of the split sum; 4000 of them pass 1e35.
  std::vector<std::vector<double>> steps(4000, {1e16});
  // Alternating signs cancel to a mean of exactly 0 while the squares still add up. Each step from
  // 1e16 down to -1e16 is a fall of 2e16.
  for (std::size_t k = 0; k < steps.size(); k += 2) steps[k][0] = -1e16;
  auto file = floatFile(1, steps);
  const std::vector<unsigned> list = {0, 1};
  CStatistik st(file.get(), list, "", "", "", 0);
  ASSERT_EQ(run(st, 1, 4000), 0);
  EXPECT_NEAR(st.Rms[1], 1e16, 1e16 * 1e-12);
  EXPECT_EQ(st.Mean[1], 0.0);
  EXPECT_EQ(st.LargestFall[1], 2e16);
}

TEST(Statistik, PlaceholdersAndRangeShareOfIntegerChannels) {
  // 16-bit storage with scale 1: raw bounds are the placeholders before the run.
  CMemoryFormat file(2, {{100, -50}, {200, -300}, {-100, 0}});
  file.SetChannelScale(1, 0.01, 0.0);
  file.SetChannelScale(2, 0.01, 0.0);
  // The list turns the order round: results at index 1 belong to channel 2 and those at index 2 to
  // channel 1.
  const std::vector<unsigned> list = {0, 2, 1};
  CStatistik st(&file, list, "", "", "", 0);
  // The minimum starts at the upper bound and the maximum at the lower one, so that the samples
  // can replace both.
  EXPECT_EQ(st.Minimum[1], static_cast<double>(file.GetRawUpper(2)));
  EXPECT_EQ(st.Maximum[1], static_cast<double>(file.GetRawLower(2)));
  ASSERT_EQ(run(st, 1, 3), 0);
  for (std::size_t i = 1; i <= 2; ++i) {
    const int c = static_cast<int>(list[i]);
    const double pMax = file.GetPhysicalMax(c, true, true);
    const double pMin = file.GetPhysicalMin(c, true, true);
    // Guards the division below; a full scale of 0 would make the expected percentage meaningless.
    ASSERT_NE(pMax, 0.0);
    EXPECT_DOUBLE_EQ(st.PercentOfRange[i], std::max(std::fabs(st.Maximum[i] / pMax * 100),
                                                   std::fabs(st.Minimum[i] / pMin * 100)));
    // For integer channels the peak level comes from the full scale of the channel, not from the
    // samples reached as with float channels.
    EXPECT_EQ(st.PeakLevel[i], std::max(std::fabs(pMax), std::fabs(pMin)));
  }
  // Raw -300 of channel 2 times 0.01 is -3, and raw 200 of channel 1 is 2.
  EXPECT_DOUBLE_EQ(st.Minimum[1], -3.0);
  EXPECT_DOUBLE_EQ(st.Maximum[2], 2.0);
}

TEST(Statistik, BadListsAreRefused) {
  auto file = floatFile(2, {{1, 2}});
  // Channel 3 does not exist in a file of two channels, and 0 is allowed just as the placeholder
  // in front. Both are refused by the constructor, before a run.
  for (std::vector<unsigned> list : {std::vector<unsigned>{0, 3}, std::vector<unsigned>{0, 0}}) {
    EXPECT_THROW(CStatistik(file.get(), list, "", "", "", 0), std::invalid_argument);
  }
  // Only the placeholder: the range is still walked, nothing is computed.
  const std::vector<unsigned> none = {0};
  CStatistik st(file.get(), none, "", "", "", 0);
  EXPECT_EQ(run(st, 1, 1), 0);
}

TEST(Statistik, ProgressInSinglePrecisionAndCancel) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  auto file = floatFile(1, {{1}, {2}, {3}});
  const std::vector<unsigned> list = {0, 1};
  {
    kv::ScriptedProgressSink sink;
    CAbort abort(sink, report);
    CStatistik st(file.get(), list, "", "", "", 0);
    ASSERT_EQ(run(st, 1, 3, &abort), 0);
    EXPECT_EQ(abort.ShownPercent(), 99);  // 3 * (100 / 3 in float) falls short of 100
  }
  {
    kv::ScriptedProgressSink sink;
    CAbort abort(sink, report);
    // The answer has to be queued before the cancel, so that the question whether to stop finds
    // it.
    report.queueAnswer(kv::MsgAnswer::Yes);
    abort.OnCancel();
    CStatistik st(file.get(), list, "", "", "", 0);
    EXPECT_EQ(run(st, 1, 3, &abort), 1);
  }
}

// ---- Statistics file and appended table --------------------------------------------------------

class StatistikFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // With the zone set to UTC, the fixed time prints as 07.03.26 and 14:05 on whatever machine
    // the test runs.
    kv::setClock(&m_clock);
    SetProgramTitle("KOLVAR-Lab 1.0");
  }
  // The clock is a member of the fixture and dies with it, so the global pointer to it must be
  // taken back first.
  void TearDown() override { kv::setClock(nullptr); }
  kv::ManualClock m_clock{kStatistikTime};
  kvtest::TempDir m_dir;
};

TEST_F(StatistikFileTest, StatisticsFileOfTwoChannels) {
  // Channel 1 a float channel, channel 2 constant at 0.
  auto file = floatFile(2, {{1.5, 0}, {-2.25, 0}, {4.0, 0}, {0.75, 0}}, 100.0);
  file->SetChannelName(1, "Kraft vorne links aussen");  // cut to 21
  file->SetChannelUnit(1, "kN");
  file->SetChannelName(2, "Weg");
  file->SetChannelUnit(2, "mm");
  file->SetPaths("D:\\mess\\fahrt.RMS", "D:\\mess\\fahrt.DTA");
  const std::vector<unsigned> list = {0, 1, 2};
  CStatistik st(file.get(), list, "Achse", "Meier", "Prüfstand", 1);
  ASSERT_EQ(run(st, 1, 4), 0);
  const std::filesystem::path out = m_dir / "fahrt.STC";
  st.WriteResults(out.string(), 1);

  const double rms1 = std::sqrt((1.5 * 1.5 + 2.25 * 2.25 + 16 + 0.75 * 0.75) / 4);
  const double mean1 = (1.5 - 2.25 + 4.0 + 0.75) / 4;  // 1.0, unlike every other value of its line
  // Expected numbers go through the same formatter as the output, so this test checks layout and
  // values; the rounding itself is covered by the FormatAdaptive test.
  auto A = [](double x) { return FormatAdaptive(x, true); };
  const std::string P5 = "     ";
  auto range = [&](int c) {
    return file->GetPhysicalMax(c, true, true) - file->GetPhysicalMin(c, true, true);
  };
  const double R1 = range(1), R2 = range(2);
  // A full scale of 0 or above 1e20 counts as none. The table then shows 100 percent, and the
  // difference between maximum and minimum takes the place of the dynamic range: 4 - (-2.25) =
  // 6.25 for channel 1.
  const bool v1 = R1 != 0 && R1 <= 1e20, v2 = R2 != 0 && R2 <= 1e20;
  std::string dateLine = "     07.03.26";
  // The title ends at column 76: 13 characters of date, 54 blanks, 9 letters. The 9 is written out
  // because size() would count the ü as two bytes in UTF-8, while the file holds one.
  dateLine += std::string(76 - dateLine.size() - 9, ' ') + "Prüfstand";
  const std::string title = "S T A T I S T I K A U S W E R T U N G";
  // The heading has 37 characters, so (84 - 37 - 1) / 2 = 23 blanks go in front.
  auto centre = [](std::string t, int w) {
    const int pad = (w - static_cast<int>(t.size()) - 1) / 2;  // the line break counts
    return std::string(pad > 0 ? pad : 0, ' ') + t;
  };
  // Times are position divided by rate, so the first sample lies at 0.01 s and not at 0; the
  // minimum at sample 2 shows 0.02. For the constant channel 2 both extremes lie at sample 1, and
  // with an RMS of 0 the crest factor is printed as Not def. instead of being divided.
  std::string expected = crlf({
      "",
      dateLine,
      "     14:05",
      "      ",
      "      ",
      "",
      "",
      centre(title, 84),
      centre(std::string(title.size(), '='), 84),
      std::string(12, ' '),
      std::string((84 - 25) / 2, ' ') + "PROGRAMM:KOLVAR-Lab 1.0",
      "",
      "",
      "     Objekt       : Achse",
      "     Bedienung    : Meier",
      "     ",
      "     Messdauer    :  0.01000 - 0.04000 [s] ",
      "     Datei        : fahrt.RMS  fahrt.DTA",
      "     Abtastrate   : " + A(100.0) + " [Hz]",
      "    ",
      "",
      P5 + "Kanal Beschreib.           Minimum    Zeit     Maximum     Zeit    Einh.",
      P5 + std::string(74, '-'),
      P5 + "  1  Kraft vorne links aus" + A(-2.25) + A(0.02) + "    " + A(4.0) + " " + A(0.03) +
          "    kN",
      P5 + "  2  Weg" + std::string(18, ' ') + A(0.0) + A(0.01) + "    " + A(0.0) + " " + A(0.01) +
          "    mm",
      "",
      "",
      P5 + "      MAX  MIN  Vorlast   RMS     MEAN     Prozent   CREST   Dyn. Bereich",
      P5 + "Kanal Differenz                           Aussteuerung          [Einh.]",
      P5 + std::string(72, '-'),
      P5 + "  1  " + A(6.25) + " " + A(file->GetChannelPreLoad(1)) + " " + A(rms1) + "  " + A(mean1) + "  " +
          A(v1 ? 6.25 / R1 * 100 : 100.0) + "  " + A(4.0 / rms1) + "  " + A(v1 ? R1 : 6.25),
      P5 + "  2  " + A(0.0) + " " + A(file->GetChannelPreLoad(2)) + " " + A(0.0) + "  " + A(0.0) + "  " +
          A(v2 ? 0.0 : 100.0) + "  Not def.  " + A(v2 ? R2 : 0.0),
      "",
      "",
  });
  // Compared byte for byte in Windows-1252, so line ends and umlauts are checked too.
  EXPECT_EQ(kvtest::readBytes(out), kv::utf8ToCp1252(expected));
}

// The first page holds 16 channels because it also carries the heading, later ones 20: 37 channels
// split into 16, 20 and 1.
TEST_F(StatistikFileTest, PagesOf16Then20Channels) {
  struct Case {
    int channels;
    std::vector<int> perPage;
  } cases[] = {{16, {16}}, {17, {16, 1}}, {37, {16, 20, 1}}};
  for (const Case& c : cases) {
    auto file = floatFile(c.channels, {std::vector<double>(c.channels, 1.0)});
    std::vector<unsigned> list = {0};
    for (int k = 1; k <= c.channels; ++k) list.push_back(static_cast<unsigned>(k));
    CStatistik st(file.get(), list, "", "", std::string(70, 'T'), 1);
    ASSERT_EQ(run(st, 1, 1), 0);
    const std::filesystem::path out = m_dir / "p.STC";
    st.WriteResults(out.string(), 1);
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::readTextLines(out, lines));
    std::vector<int> pages(1, 0);
    int titles = 0, fileBlocks = 0, dates = 0;
    bool inTable1 = false;
    for (const std::string& l : lines) {
      // A line with just a form feed starts a new page and with it a new count.
      if (l == "\f") { pages.push_back(0); continue; }
      if (l.find("S T A T I S T I K") != std::string::npos) ++titles;
      if (l.find("Objekt       :") != std::string::npos) ++fileBlocks;
      // A title longer than 63 characters follows the date directly.
      if (l == "     07.03.26" + std::string(70, 'T')) ++dates;
      // Rows are counted between the headings of the first and the second table. Index 7 is the
      // last digit of the channel number in a row, but a dash in the ruled line, which keeps that
      // line out of the count.
      if (l.find("Beschreib.") != std::string::npos) inTable1 = true;
      else if (l.find("MAX  MIN") != std::string::npos) inTable1 = false;
      else if (inTable1 && l.size() > 8 && l.substr(0, 5) == "     " && l[7] != '-') ++pages.back();
    }
    EXPECT_EQ(pages, c.perPage) << c.channels;
    EXPECT_EQ(titles, 1);
    // Unlike the heading, the file details and the date line are repeated on each page.
    EXPECT_EQ(fileBlocks, static_cast<int>(c.perPage.size()));
    EXPECT_EQ(dates, static_cast<int>(c.perPage.size()));
  }
}

TEST_F(StatistikFileTest, OnlyOptionOneWritesAndOpenFailuresAsk) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  auto file = floatFile(1, {{1.0}});
  const std::vector<unsigned> list = {0, 1};
  CStatistik st(file.get(), list, "", "", "", 1);
  ASSERT_EQ(run(st, 1, 1), 0);
  // Options other than 1 neither create the file nor show a message.
  st.WriteResults((m_dir / "a.STC").string(), 0);
  st.WriteResults((m_dir / "a.STC").string(), 2);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "a.STC"));
  EXPECT_TRUE(report.requests().empty());

  // A folder that does not exist: Retry asks again, Cancel gives up.
  const std::string bad = (m_dir / "none" / "a.STC").string();
  // Retry leads to a second attempt that fails again, and Cancel ends it, hence two requests.
  // Without the second answer the script would run out of replies.
  report.queueAnswer(kv::MsgAnswer::Retry);
  report.queueAnswer(kv::MsgAnswer::Cancel);
  st.WriteResults(bad, 1);
  ASSERT_EQ(report.requests().size(), 2u);
  EXPECT_EQ(report.texts()[0], bad + ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
  EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(StatistikFileTest, AppendedTableCutsWideNumbersFromTheLeft) {
  auto file = floatFile(2, {{1000000.0, -1}, {3000000.0, -3}}, 10.0);
  file->SetChannelUnit(1, "N");
  file->SetChannelUnit(2, "m");
  const std::vector<unsigned> list = {0, 2, 1};
  CStatistik st(file.get(), list, "", "", "", 0);
  ASSERT_EQ(run(st, 1, 2), 0);

  // No file: nothing is created.
  st.WriteReport((m_dir / "missing.txt").string(), 0);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "missing.txt"));

  const std::filesystem::path report = m_dir / "report.txt";
  kvtest::writeBytes(report, "Kopf\r\n");
  st.WriteReport(report.string(), 0);
  // Rebuilds a table column: pad on the left, add a blank, keep the last w characters. 3000000.00
  // with its blank has 11 characters, so a width of 10 drops the leading 3, while the same width
  // of 11 for RMS and mean keeps it whole.
  auto F = [](double x, std::size_t w) {
    std::string t = std::string(18, ' ') + FormatAdaptive(x, true) + " ";
    return t.substr(t.size() - w);
  };
  const double rms2 = std::sqrt(5.0), rms1 = std::sqrt((1e12 + 9e12) / 2);
  EXPECT_EQ(F(rms1, 11), "2236067.98 ");
  EXPECT_EQ(F(2000000.0, 11), "2000000.00 ");
  EXPECT_EQ(F(3000000.0, 10), "000000.00 ");  // cut from the left
  // The old content must stay in front of the table. Rows follow the list, channel 2 before
  // channel 1, and at 10 Hz the samples 1 and 2 lie at 0.1 and 0.2 s.
  EXPECT_EQ(kvtest::readBytes(report),
            "Kopf\r\n" + crlf({"", "                         S T A T I S I K  - Auswertung",
                               "                         -----------------------------", "",
                               "  Kanal     RMS       MEAN       MIN     Zeit      MAX      Zeit",
                               "   2   " + F(rms2, 11) + F(-2.0, 11) + F(-3.0, 10) + F(0.2, 8) +
                                   F(-1.0, 10) + F(0.1, 8) + "m",
                               "   1   " + F(rms1, 11) + F(2000000.0, 11) + F(1000000.0, 10) +
                                   F(0.1, 8) + F(3000000.0, 10) + F(0.2, 8) + "N"}));
}

TEST_F(StatistikFileTest, FilesAreTheSameForOneAndForFourWorkers) {
  // Several blocks of five channels of different size and shape, one channel listed twice,
  // a range that starts and ends inside blocks.
  const int N = 70001;
  std::vector<std::vector<double>> steps(N, std::vector<double>(5));
  std::uint64_t r = 88172645463325252ull;
  for (int s = 0; s < N; ++s) {
    r ^= r << 13;
    r ^= r >> 7;
    r ^= r << 17;
    // The shift leaves 53 bits, as many as a double holds, and dividing by 2 to the power of 53
    // gives 0 up to below 1, here centred on 0.
    const double u = static_cast<double>(r >> 11) / 9007199254740992.0 - 0.5;
    // Mixed shapes make a change in the order of summing likely to show: values near 1e18, a slow
    // drift of 1e-9 per sample, and a channel close to 0 with a spike of 7.5 at each thousandth
    // sample.
    steps[s] = {u * 20.0, std::sin(s * 1e-3) * 300.0 + u, 1e18 * u, -0.5 + 1e-9 * s,
                s % 1000 == 0 ? 7.5 : u * 1e-3};
  }
  auto file = floatFile(5, steps, 512.0);
  const std::vector<unsigned> list = {0, 1, 2, 3, 2, 4, 5};
  std::string stc[2], report[2];
  for (int k = 0; k < 2; ++k) {
    kv::setWorkerCount(k == 0 ? 1 : 4);
    CStatistik st(file.get(), list, "Achse", "Meier", "Lauf", 1);
    const int result = run(st, 3, N - 5);
    // Reset before the assertion: the worker count is global, TearDown does not restore it here,
    // and a failed ASSERT leaves the function at once.
    kv::setWorkerCount(0);
    ASSERT_EQ(result, 0);
    const std::filesystem::path out = m_dir / ("w" + std::to_string(k) + ".STC");
    st.WriteResults(out.string(), 1);
    stc[k] = kvtest::readBytes(out);
    const std::filesystem::path rep = m_dir / ("w" + std::to_string(k) + ".txt");
    // WriteReport adds to existing files, so an empty one is put there first.
    kvtest::writeBytes(rep, "");
    st.WriteReport(rep.string(), 0);
    report[k] = kvtest::readBytes(rep);
  }
  // The size checks keep two empty or barely begun files from passing as equal.
  EXPECT_GT(stc[0].size(), 1000u);
  EXPECT_EQ(stc[0], stc[1]);
  EXPECT_GT(report[0].size(), 400u);
  EXPECT_EQ(report[0], report[1]);
}

}  // namespace
