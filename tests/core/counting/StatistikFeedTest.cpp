// The statistics fed by the counting's read of a file against the statistics reading the file
// themselves: the rig monitor's pass takes them from the counting, so that each pass copy is
// read once, and nothing of their values or their file may change by that.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "RainflowTestSupport.h"
#include "core/counting/RainflowN.h"
#include "core/counting/Statistik.h"
#include "core/general/Globals.h"
#include "platform/Clock.h"
#include "platform/Parallel.h"
#include "support/TempDir.h"

namespace {

// Noise of a different size on every channel, a plateau, and the extremes reached twice, so
// that the first positions and the sums over block edges are tried.
std::vector<std::vector<double>> samples(int channels, std::uint64_t n, bool withNaN) {
  std::vector<std::vector<double>> x(static_cast<std::size_t>(channels), std::vector<double>(n));
  std::uint32_t seed = 2024u;
  for (int c = 0; c < channels; ++c)
    for (std::uint64_t s = 0; s < n; ++s) {
      seed = seed * 1664525u + 1013904223u;
      x[c][s] = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * (c + 1) * 3.7 + 0.25 * c;
    }
  for (int c = 0; c < channels && n > 10; ++c) {
    x[c][n / 3] = x[c][n - 2] = 1000.0 + c;
    x[c][n / 5] = x[c][n - 1] = -1000.0 - c;
    for (std::uint64_t s = n / 2; s < std::min(n, n / 2 + 9); ++s) x[c][s] = 7.0;
  }
  if (withNaN) x[0][n / 2 + 20] = std::numeric_limits<double>::quiet_NaN();
  return x;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

class StatistikFeed : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    kv::setClock(&m_clock);
    SetProgramTitle("KOLVAR-Lab 1.0");
  }
  void TearDown() override {
    kv::setClock(nullptr);
    kv::setWorkerCount(0);
  }
  kv::ManualClock m_clock{1772892309};
  kvtest::TempDir m_dir;
};

// Lengths at the statistics' block edges (8,192 samples) and channel counts whose counting
// blocks are a multiple of them (3), not a multiple (9) and smaller than one (70); a list that
// repeats a channel and leaves the file's order.
TEST_F(StatistikFeed, ValuesAndFileEqualThoseOfReadingTheFile) {
  struct Case {
    int channels;
    std::uint64_t samples;
    std::vector<unsigned> list;
    bool withNaN;
    unsigned workers;
    std::uint64_t beyond = 0;  // samples of the range past the end of the file
  } cases[] = {
      {1, 1, {0, 1}, false, 4},
      {1, 2, {0, 1}, false, 4},
      {3, 8191, {0, 1, 2, 3}, false, 4},
      {3, 8192, {0, 1, 2, 3}, false, 1},
      {3, 8193, {0, 1, 2, 3}, true, 4},
      {2, 3 * 8192 + 1, {0, 2, 1, 2}, false, 4},
      {9, 3 * 65536 + 7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false, 4},
      {70, 20000, {}, true, 4},
      {2, 8190, {0, 1, 2}, false, 4, 5},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.channels << " channels, " << k.samples << " samples");
    kv::setWorkerCount(k.workers);
    if (k.list.empty())
      for (unsigned c = 0; c <= static_cast<unsigned>(k.channels); ++c) k.list.push_back(c);
    const auto x = samples(k.channels, k.samples, k.withNaN);
    rftest::BlockInput input(x);
    input.SetSampleRate(256.0, -1);
    input.SetMainPath(CFilename("/rig/RUN_0001.RSP"));

    CEvaluationArgs a;
    a.First = 1;
    a.Last = k.samples + k.beyond;
    a.OutputFlags = 1;

    CStatistik read(&input, k.list, "Objekt", "Pruefer", "", 1);
    ASSERT_EQ(read.ProcessChannel(a), 0);

    // The counting with and without the statistics fed from it: its results must not change.
    struct Counted {
      std::vector<std::vector<std::uint64_t>> matrices;
      std::vector<double> damages;
      int result;
    };
    auto count = [&](CStatistik* feed) {
      std::vector<rftest::ResultFile::Range> ranges(k.list.size() - 1, {-1100.0, 1100.0});
      rftest::ResultFile result(16, ranges, CFilename(m_dir.path() / "RUN_0001_RSP.RAI"));
      std::vector<CMainClassInfo> classes(static_cast<std::size_t>(k.channels));
      for (CMainClassInfo& ci : classes) {
        ci.Lower = -1100.0;
        ci.Upper = 1100.0;
        ci.ClassCount = 16;
      }
      CMainDamageParams dp(nullptr);
      dp.ELim = 20.0;
      dp.LC = 1e6;
      dp.k = dp.ks = 5.0;
      dp.ELimProc = 10.0;
      std::vector<CMainDamageParams> damage(static_cast<std::size_t>(k.channels), dp);
      CInputfileinfo info;
      CRainflowN rf(16, &result, &input, &k.list, &classes, damage, &info, "", nullptr, "");
      if (feed)
        rf.m_sampleTap = [feed](int c, const double* v, std::uint64_t got, std::uint64_t n,
                                std::uint64_t at) { feed->Feed(static_cast<unsigned>(c), v, got, n, at); };
      Counted out;
      out.damages.assign(k.list.size() - 1, -1.0);
      CEvaluationArgs counting;
      counting.First = 1;
      counting.Last = k.samples + k.beyond;
      counting.Damages = out.damages.data();
      out.result = rf.ProcessChannel(counting);  // a channel with a NaN is not counted, but read
      out.matrices = result.matrices;
      return out;
    };
    const Counted alone = count(nullptr);
    CStatistik fed(&input, k.list, "Objekt", "Pruefer", "", 1);
    fed.BeginFeed(1, k.samples + k.beyond);
    const int readsBefore = input.blockReads;
    const Counted feeding = count(&fed);
    EXPECT_EQ(feeding.result, alone.result);
    EXPECT_EQ(feeding.matrices, alone.matrices);
    EXPECT_TRUE(sameBits(feeding.damages, alone.damages));
    // A channel with a NaN or samples past the file's end is not counted.
    if (!k.withNaN && k.beyond == 0 && k.samples > 10) {
      EXPECT_GT(alone.damages[0], 0.0);
    }
    const int readsByCounting = input.blockReads;
    ASSERT_EQ(fed.EndFeed(a), 0);
    EXPECT_EQ(input.blockReads, readsByCounting);  // nothing read a second time
    EXPECT_GT(readsByCounting, readsBefore);

    EXPECT_TRUE(sameBits(fed.Minimum, read.Minimum));
    EXPECT_TRUE(sameBits(fed.Maximum, read.Maximum));
    EXPECT_EQ(fed.MinimumPos, read.MinimumPos);
    EXPECT_EQ(fed.MaximumPos, read.MaximumPos);
    EXPECT_TRUE(sameBits(fed.Mean, read.Mean));
    EXPECT_TRUE(sameBits(fed.Rms, read.Rms));
    EXPECT_TRUE(sameBits(fed.LargestFall, read.LargestFall));
    EXPECT_TRUE(sameBits(fed.RmsOfDifferences, read.RmsOfDifferences));
    EXPECT_TRUE(sameBits(fed.PercentOfRange, read.PercentOfRange));
    EXPECT_TRUE(sameBits(fed.PeakLevel, read.PeakLevel));
    EXPECT_EQ(fed.GetFirst(), read.GetFirst());
    EXPECT_EQ(fed.GetLast(), read.GetLast());
    EXPECT_EQ(fed.GetSampleCount(), read.GetSampleCount());

    read.WriteResults((m_dir.path() / "read.STA").string(), 1);
    fed.WriteResults((m_dir.path() / "fed.STA").string(), 1);
    const std::string readText = kvtest::readBytes(m_dir.path() / "read.STA");
    EXPECT_GT(readText.size(), 500u);
    EXPECT_EQ(kvtest::readBytes(m_dir.path() / "fed.STA"), readText);
  }
}

// A feed that did not cover the range in order is not taken for the statistics: the caller
// then lets them read the file.
TEST_F(StatistikFeed, AnIncompleteFeedAsksForAReadOfTheFile) {
  const auto x = samples(2, 20000, false);
  rftest::BlockInput input(x);
  const std::vector<unsigned> list{0, 1, 2};
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pieces;  // (first, count) for both
  } cases[] = {
      {"nothing fed", {}},
      {"a piece left out", {{1, 8192}, {16385, 3616}}},
      {"the end missing", {{1, 8192}, {8193, 8192}}},
      {"a piece twice", {{1, 8192}, {1, 8192}, {8193, 11808}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CStatistik st(&input, list, "", "", "", 1);
    st.BeginFeed(1, 20000);
    for (const auto& [at, count] : k.pieces)
      for (unsigned c = 1; c <= 2; ++c) st.Feed(c, x[c - 1].data() + at - 1, count, count, at);
    CEvaluationArgs a;
    a.First = 1;
    a.Last = 20000;
    EXPECT_EQ(st.EndFeed(a), -1);
  }
  // Fed whole, in uneven pieces, it is taken.
  CStatistik st(&input, list, "", "", "", 1);
  st.BeginFeed(1, 20000);
  for (std::uint64_t at = 1; at <= 20000; at += 3001)
    for (unsigned c = 1; c <= 2; ++c) {
      const std::uint64_t count = std::min<std::uint64_t>(3001, 20001 - at);
      st.Feed(c, x[c - 1].data() + at - 1, count, count, at);
    }
  CEvaluationArgs a;
  a.First = 1;
  a.Last = 20000;
  EXPECT_EQ(st.EndFeed(a), 0);
  EXPECT_EQ(st.Maximum[1], 1000.0);
  EXPECT_EQ(st.MaximumPos[1], 20000u / 3 + 1);
}

}  // namespace
