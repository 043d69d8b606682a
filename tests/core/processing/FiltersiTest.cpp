// The FFT band filter: band weights at hand-computed indices, the filter file's bytes and its
// reading, and runs over files (stop band on exact lines, the unfiltered channel, the file's
// last sample, range files, each file's own Nyquist frequency, widened ranges, bad settings,
// every block of a long run the same as one filtered on its own, a cancel at any poll).
#include "core/processing/Filtersi.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <numbers>

#include "ProcessingFixture.h"
#include "numeric/RealFft.h"
#include "platform/Parallel.h"

using namespace proctest;
namespace fs = std::filesystem;

namespace {

using V = std::vector<double>;
using std::numbers::pi;

V weights(std::initializer_list<std::pair<double, double>> bands, unsigned n = 256, double fN = 128) {
  V s(n, 1.0);
  for (auto [lo, hi] : bands) ApplyFilterBand(s.data(), n, lo, hi, fN);
  return s;
}

}  // namespace

TEST(FilterBandTest, WeightsAtTheBandEdges) {
  // n = 256 at fN = 128: the index of f is 2 f. Band 20..40 Hz: a = 40, b = 80.
  const V s = weights({{20, 40}});
  struct Case {
    std::size_t p;
    double w;
  } cases[] = {{33, 1},     {34, 0.925}, {35, 0.925}, {36, 0.75},  {38, 0.5},   {40, 0.25},
               {42, 0.066}, {43, 0.066}, {44, 1e-8},  {76, 1e-8},  {77, 0.066}, {78, 0.066},
               {79, 0.25},  {81, 0.5},   {83, 0.75},  {85, 0.925}, {86, 0.925}, {87, 1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(s[c.p], c.w) << c.p;
  // From 0 Hz: the constant term and the first lines go.
  const V low = weights({{0, 10}});
  for (std::size_t p = 0; p < 5; ++p) EXPECT_EQ(low[p], 0.0) << p;
  EXPECT_DOUBLE_EQ(low[6], 1e-8);
  // Up to the Nyquist frequency the index n is limited to the spectrum.
  const V high = weights({{100, 128}});
  EXPECT_NEAR(high[252], 1e-8, 1e-20);
  EXPECT_LT(high[255], 0.01) << "the upper taper folds onto the last value";
  // Upper index n - 1 zeroes the last value.
  const V odd = weights({{100, 127.5}});
  EXPECT_EQ(odd[255], 0.0);
  // Reversed edges: the two tapers and no stop interior.
  const V reversed = weights({{40, 20}});
  EXPECT_DOUBLE_EQ(reversed[60], 1.0);
  EXPECT_DOUBLE_EQ(reversed[80], 0.25);
  // Overlapping bands multiply; equal edges change nothing.
  const V both = weights({{20, 40}, {30, 50}, {5, 5}});
  EXPECT_DOUBLE_EQ(both[70], 1e-16);
  EXPECT_DOUBLE_EQ(both[8], 1.0);
}

TEST(FilterFileTest, BytesAndReading) {
  std::vector<CFilterInfo> records(3);
  records[1].lower[0] = 10, records[1].upper[0] = 20.5;
  records[2].lower[1] = 0.0005, records[2].upper[1] = 99;
  const std::string text = FilterFileText(records, 4096);
  std::string want = "BLOCKSIZE:4096\n10.000\t20.500\t0.000\t0.000\t\n0.000\t0.000\t0.001\t99.000\t\n";
  for (int r = 2; r < 15; ++r) want += "0.000\t0.000\t0.000\t0.000\t\n";
  EXPECT_EQ(text, want);

  std::vector<std::string> lines = {"BLOCKSIZE:8192", "1.5\t2.5\t3\t4", "-1e1\t7"};
  std::vector<CFilterInfo> back(3);
  unsigned n = 2048;
  ParseFilterFile(lines, back, n);
  EXPECT_EQ(n, 8192u);
  EXPECT_EQ(back[1].lower[0], 1.5);
  EXPECT_EQ(back[2].upper[0], 4.0);
  EXPECT_EQ(back[1].lower[1], -10.0);
  EXPECT_EQ(back[1].upper[1], 7.0);
  EXPECT_EQ(back[2].lower[1], 0.0) << "a missing number reads as 0";
  EXPECT_EQ(back[2].upper[14], 0.0);
  lines[0] = "BLOCKSIZE:1000";
  ParseFilterFile(lines, back, n);
  EXPECT_EQ(n, 8192u) << "a block size the filter cannot use is not taken";

  EXPECT_EQ(FilterSidePath("/data/run.1/A", ".FIL"), "/data/run.1/A.FIL");
  EXPECT_EQ(FilterSidePath("/data/run.1/AF.RSP", ".FIL"), "/data/run.1/AF.FIL");
}

namespace {

class FiltersiRunTest : public RunTest {
 protected:
  void TearDown() override {
    kv::setWorkerCount(0);
    RunTest::TearDown();
  }
  // Channel 1: 10 Hz + 200 Hz on exact lines of a 1024 block at 1024 Hz; channel 2 a ramp
  // whose last sample stands out.
  void write(const std::string& name, std::uint64_t samples, double rate = 1024, int dataType = 2) {
    SignalSpec spec;
    spec.channels = 2;
    spec.samples = samples;
    spec.rate = rate;
    spec.dataType = dataType;
    spec.range = 1000;
    writeSignal(dir.path(), name, spec, [=](std::uint64_t s, int c) {
      const double t = static_cast<double>(s) / rate;
      if (c == 2) return s == samples ? 500.0 : static_cast<double>(s % 100);
      return std::sin(2 * pi * 10 * t) + std::sin(2 * pi * 200 * t);
    });
  }
  // Two channels at 1024 Hz, range 1000, in the format `code`.
  static SignalSpec twoChannels(std::uint64_t samples, int code = FT_RPC) {
    SignalSpec spec;
    spec.code = code;
    spec.channels = 2;
    spec.samples = samples;
    spec.rate = 1024;
    spec.range = 1000;
    return spec;
  }
  CKolvarDoc doc(std::vector<CInputfileinfo> files) {
    CKolvarDoc d = document(dir.path(), std::move(files));
    d.m_channels = {0, 1, 2};
    return d;
  }
};

}  // namespace

TEST_F(FiltersiRunTest, StopBandGoesAndTheUnfilteredChannelIsCopied) {
  write("A.RMS", 10000);
  CKolvarDoc d = doc({record("A.RMS", FT_LURAN)});
  CFiltersi cmd(d, report);
  cmd.m_blockSize = 1024;
  cmd.m_records[1].lower[0] = 100, cmd.m_records[1].upper[0] = 512;
  ASSERT_EQ(cmd.RunFftFilter(progress), 1);
  const V y = channel(dir / "AF.RMS", 1), copy = channel(dir / "AF.RMS", 2), in2 = channel(dir / "A.RMS", 2);
  ASSERT_EQ(y.size(), 10000u);
  // Blocks away from the file's ends hold whole periods: the 200 Hz line is down by 1e-8.
  for (std::uint64_t s = 1025; s <= 10000 - 1024; ++s)
    ASSERT_NEAR(y[s - 1], std::sin(2 * pi * 10 * static_cast<double>(s) / 1024), 1e-6) << s;
  EXPECT_EQ(copy, in2);
  EXPECT_EQ(copy.back(), 500.0) << "the file's last sample is read";
  EXPECT_TRUE(fs::exists(dir / "AF.FIL"));
  EXPECT_EQ(fileBytes(dir / "AF.FIL").substr(0, 16), "BLOCKSIZE:1024\r\n");
}

TEST_F(FiltersiRunTest, RpcFloatOutputHoldsTheSameValuesAsOtherFormats) {
  // RPC III float channels take the filtered values as floats from the workers; a LURAN float
  // file gets them through the writer's own rounding. Two groups of blocks and a short last
  // block (whole RPC III frames of 1024), a filtered and a copied channel.
  const std::uint64_t samples = 69 * 1024;
  for (auto [name, code] : {std::pair<const char*, int>{"A.RMS", FT_LURAN}, {"B.RSP", FT_RPC}}) {
    writeSignal(dir.path(), name, twoChannels(samples, code), [](std::uint64_t s, int c) {
      const double t = static_cast<double>(s) / 1024;
      return c == 2 ? static_cast<double>(s % 977) * 0.37 : std::sin(2 * pi * 10 * t) + std::sin(2 * pi * 200.3 * t);
    });
    CKolvarDoc d = doc({record(name, code)});
    CFiltersi cmd(d, report);
    cmd.m_blockSize = 4096;
    cmd.m_records[1].lower[0] = 100, cmd.m_records[1].upper[0] = 512;
    ASSERT_EQ(cmd.RunFftFilter(progress), 1) << name;
  }
  for (int c = 1; c <= 2; ++c) {
    const V luran = channel(dir / "AF.RMS", c), rpc = channel(dir / "BF.RSP", c);
    ASSERT_EQ(rpc.size(), samples);
    EXPECT_EQ(rpc, luran) << c;
  }
}

TEST_F(FiltersiRunTest, ShortRangeIsOneBlockAndRangeFilesCopyTheRest) {
  write("A.RMS", 5000);
  const V in1 = channel(dir / "A.RMS", 1);
  {
    CKolvarDoc d = doc({record("A.RMS", FT_LURAN, 101, 400)});
    CFiltersi cmd(d, report);
    cmd.m_records[1].lower[0] = 100, cmd.m_records[1].upper[0] = 512;
    ASSERT_EQ(cmd.RunFftFilter(progress), 1);
    EXPECT_EQ(channel(dir / "AF.RMS", 1).size(), 300u);
  }
  std::ofstream(dir / "R.DEL") << "CutFile V1.0\r\n2000;3000\r\n";
  CKolvarDoc d = doc({record("A.RMS", FT_LURAN)});
  CFiltersi cmd(d, report);
  cmd.m_blockSize = 1024;
  cmd.m_rangeFile = (dir / "R.DEL").string();
  cmd.m_rangeFileLoaded = true;
  cmd.m_records[1].lower[0] = 100, cmd.m_records[1].upper[0] = 512;
  ASSERT_EQ(cmd.RunFftFilter(progress), 1);
  const V y = channel(dir / "AF.RMS", 1);
  ASSERT_EQ(y.size(), 5000u);
  for (std::uint64_t s : {1u, 1999u, 3001u, 5000u}) EXPECT_EQ(y[s - 1], in1[s - 1]) << s;
  EXPECT_GT(std::fabs(y[2500 - 1] - in1[2500 - 1]), 0.1);
  EXPECT_NEAR(y[2500 - 1], std::sin(2 * pi * 10 * 2500.0 / 1024), 0.05) << in1[2500 - 1];
}

TEST_F(FiltersiRunTest, EveryFileUsesItsOwnNyquistFrequency) {
  write("A.RMS", 8192, 1024);
  write("B.RMS", 16384, 2048);
  CKolvarDoc d = doc({record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  std::string first;
  for (unsigned workers : {1u, 3u}) {
    kv::setWorkerCount(workers);
    CFiltersi cmd(d, report);
    cmd.m_blockSize = 2048;
    cmd.m_records[1].lower[0] = 100, cmd.m_records[1].upper[0] = 300;
    ASSERT_EQ(cmd.RunFftFilter(progress), 1);
    const std::string got = fileBytes(dir / "AF.DTA") + fileBytes(dir / "BF.DTA");
    if (first.empty()) first = got;
    EXPECT_EQ(got, first) << "the same bytes for any worker count";
  }
  const V b = channel(dir / "BF.RMS", 1);
  for (std::uint64_t s = 4097; s <= 12288; s += 7)
    ASSERT_NEAR(b[s - 1], std::sin(2 * pi * 10 * static_cast<double>(s) / 2048), 1e-6) << s;
}

TEST_F(FiltersiRunTest, OvershootWidensTheOutputRange) {
  SignalSpec spec;
  spec.samples = 8192;
  spec.rate = 1024;
  spec.dataType = 1;
  spec.range = 1.0;
  writeSignal(dir.path(), "Q.RMS", spec, [](std::uint64_t s, int) { return (s / 256) % 2 ? 1.0 : -1.0; });
  CKolvarDoc d = document(dir.path(), {record("Q.RMS", FT_LURAN)});
  d.m_channels = {0, 1};
  CFiltersi cmd(d, report);
  cmd.m_blockSize = 1024;
  cmd.m_records[1].lower[0] = 30, cmd.m_records[1].upper[0] = 512;
  ASSERT_EQ(cmd.RunFftFilter(progress), 1);
  const V y = channel(dir / "QF.RMS", 1);
  const double top = *std::max_element(y.begin(), y.end());
  EXPECT_GT(top, 1.02);
  EXPECT_GE(openOutput(dir / "QF.RMS")->GetPhysicalMax(1), top);
  EXPECT_TRUE(report.requests().empty());
}

TEST_F(FiltersiRunTest, BadSettingsWriteNothing) {
  write("A.RMS", 2000);
  struct Case {
    unsigned block;
    double lo, hi;
  } cases[] = {{1000, 10, 20}, {128, 10, 20}, {262144, 10, 20}, {1024, 20, 10}};
  for (const Case& c : cases) {
    CKolvarDoc d = doc({record("A.RMS", FT_LURAN)});
    CFiltersi cmd(d, report);
    cmd.m_blockSize = c.block;
    cmd.m_records[1].lower[0] = c.lo, cmd.m_records[1].upper[0] = c.hi;
    report.clear();
    EXPECT_EQ(cmd.RunFftFilter(progress), 0);
    EXPECT_EQ(report.requests().size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "AF.RMS"));
  }
}

TEST_F(FiltersiRunTest, FilterMatrixHasTheBandsOnTheInputChannelsDiagonal) {
  write("A.RMS", 4096);
  CKolvarDoc d = document(dir.path(), {record("A.RMS", FT_LURAN)});
  d.m_channels = {0, 2};  // only input channel 2, at list position 1
  CFiltersi cmd(d, report);
  cmd.m_blockSize = 1024;
  cmd.m_writeMatrix = true;
  cmd.m_records[1].lower[0] = 100, cmd.m_records[1].upper[0] = 512;
  ASSERT_EQ(cmd.RunFftFilter(progress), 1);
  std::unique_ptr<CInputfile> m(OpenInputFile(CFilename((dir / "AF.FLT").string()), 0));
  ASSERT_TRUE(m);
  m->AllocateBuffers(nullptr, 0, 0);
  // Lines of 1 Hz (512 lines up to 512 Hz): cell (2, 2) passes 50 Hz and stops 300 Hz, cell
  // (1, 1) passes both, the cells off the diagonal are 0.
  auto line = [&](int r, int c, int z) {
    double* re = nullptr;
    double* im = nullptr;
    m->ReadCountMatrix(r, c, &re, &im, nullptr);
    return re ? re[z] : -1.0;
  };
  EXPECT_NEAR(line(2, 2, 50), 1.0, 1e-2);
  EXPECT_NEAR(line(2, 2, 300), 0.0, 1e-2);
  EXPECT_NEAR(line(1, 1, 300), 1.0, 1e-2);
  EXPECT_NEAR(line(1, 2, 50), 0.0, 1e-9);
}

namespace {

// What the filter gives for samples 0..len-1 of a range, one block after the other: block b
// holds samples b h - n/4 .. b h + 3n/4 - 1 of at(i) (before the range's start its first
// sample), its spectrum loses the bands, and its centre half is kept as floats.
V blockByBlock(const std::function<double(std::int64_t)>& at, std::uint64_t len, unsigned n, const CFilterInfo& f,
               double fN) {
  const unsigned h = n / 2, q = n / 4;
  kv::RealFft fft(n);
  V out(len);
  for (std::uint64_t b = 0; b * h < len; ++b) {
    for (unsigned t = 0; t < n; ++t)
      fft.Input()[t] = at(std::max<std::int64_t>(0, static_cast<std::int64_t>(b * h + t) - static_cast<std::int64_t>(q)));
    double* s = fft.ForwardPacked();
    for (int band = 0; band < CFilterInfo::kBands; ++band)
      ApplyFilterBand(s, n, f.lower[static_cast<std::size_t>(band)], f.upper[static_cast<std::size_t>(band)], fN);
    const double* y = fft.BackwardPacked();
    for (std::uint64_t p = 0; p < h && b * h + p < len; ++p)
      out[b * h + p] = static_cast<float>(y[q + p] * (1.0 / static_cast<double>(n)));
  }
  return out;
}

std::vector<std::uint64_t> bits(const V& v) {
  std::vector<std::uint64_t> b(v.size());
  std::transform(v.begin(), v.end(), b.begin(), [](double x) { return std::bit_cast<std::uint64_t>(x); });
  return b;
}

}  // namespace

TEST_F(FiltersiRunTest, LongRunsGiveEveryBlockAsFilteredOnItsOwn) {
  // Blocks of 256 come in groups of 512 for the workers: two groups and a short one's worth,
  // the last block reaching past the file's end (the last sample again); a selected channel
  // the file does not have (zeros); the whole file on 1 and 5 workers, and a range inside it
  // (samples before and after it are the file's).
  const std::uint64_t samples = 69 * 1024;
  writeSignal(dir.path(), "B.RSP", twoChannels(samples), [](std::uint64_t s, int c) {
    const double t = static_cast<double>(s) / 1024;
    return c * std::sin(2 * pi * 10 * t) + std::sin(2 * pi * 200.3 * t) + static_cast<double>(s * 7919 % 101) * 0.01;
  });
  const V x = channel(dir / "B.RSP", 1);
  ASSERT_EQ(x.size(), samples);
  CFilterInfo f;
  f.lower[0] = 0, f.upper[0] = 3;
  f.lower[1] = 49, f.upper[1] = 51;
  f.lower[2] = 140, f.upper[2] = 512;
  struct Case {
    std::uint64_t first, last;
    unsigned workers;
  } cases[] = {{1, samples, 1}, {1, samples, 5}, {101, 69000, 5}};
  for (const Case& c : cases) {
    kv::setWorkerCount(c.workers);
    CKolvarDoc d = document(dir.path(), {record("B.RSP", FT_RPC, c.first, c.last)});
    d.m_channels = {0, 1, 3};
    CFiltersi cmd(d, report);
    cmd.m_blockSize = 256;
    cmd.m_records[1] = f, cmd.m_records[2] = f;
    ASSERT_EQ(cmd.RunFftFilter(progress), 1);
    const std::uint64_t len = c.last - c.first + 1;
    const auto file = [&](std::int64_t i) {
      return x[std::min<std::size_t>(static_cast<std::size_t>(c.first - 1 + static_cast<std::uint64_t>(i)), samples - 1)];
    };
    const V want = blockByBlock(file, len, 256, f, 512), zeros = blockByBlock([](std::int64_t) { return 0.0; }, len, 256, f, 512);
    // RPC III files hold whole frames: the samples after the range's are not compared.
    V got = channel(dir / "BF.RSP", 1), none = channel(dir / "BF.RSP", 2);
    ASSERT_GE(got.size(), len);
    got.resize(len), none.resize(len);
    EXPECT_EQ(bits(got), bits(want)) << c.first << " " << c.workers;
    EXPECT_EQ(bits(none), bits(zeros)) << c.first << " " << c.workers;
  }
}

TEST_F(FiltersiRunTest, RunsOfMoreGroupsThanArraysInFlightKeepEveryBlock) {
  // Groups of 512 blocks of 256 while up to six groups are read, filtered and written at once:
  // a run of thirteen groups and a part reuses every set of arrays, on one worker and on
  // several that finish groups out of order. Float channels are read as floats, 16-bit ones
  // as doubles and stored to the nearest step.
  const std::uint64_t samples = 13 * 65536 + 3 * 1024;
  struct Format {
    int dataType;
    double tolerance;  // half a 16-bit step of the range 1000
  } formats[] = {{2, 0.0}, {1, 1000.0 / 32768}};
  CFilterInfo f;
  f.lower[0] = 0, f.upper[0] = 3;
  f.lower[1] = 140, f.upper[1] = 512;
  for (const Format& fm : formats) {
    SignalSpec spec = twoChannels(samples);
    spec.dataType = fm.dataType;
    writeSignal(dir.path(), "G.RSP", spec, [](std::uint64_t s, int c) {
      const double t = static_cast<double>(s) / 1024;
      return 100 * c * std::sin(2 * pi * 3.1 * t) + 20 * std::sin(2 * pi * 300.7 * t) + static_cast<double>(s * 7919 % 101);
    });
    const V x = channel(dir / "G.RSP", 2);
    ASSERT_EQ(x.size(), samples);
    const V want = blockByBlock(
        [&](std::int64_t i) { return x[std::min<std::size_t>(static_cast<std::size_t>(i), samples - 1)]; }, samples, 256, f, 512);
    for (unsigned workers : {1u, 5u}) {
      kv::setWorkerCount(workers);
      CKolvarDoc d = doc({record("G.RSP", FT_RPC)});
      CFiltersi cmd(d, report);
      cmd.m_blockSize = 256;
      cmd.m_records[1] = f, cmd.m_records[2] = f;
      ASSERT_EQ(cmd.RunFftFilter(progress), 1);
      V got = channel(dir / "GF.RSP", 2);
      ASSERT_GE(got.size(), samples);
      got.resize(samples);
      if (fm.tolerance == 0.0) {
        EXPECT_EQ(bits(got), bits(want)) << workers;
        continue;
      }
      std::size_t far = 0;
      for (std::size_t i = 0; i < samples; ++i) far += std::fabs(got[i] - want[i]) > fm.tolerance * 1.001;
      EXPECT_EQ(far, 0u) << workers;
    }
  }
}

TEST_F(FiltersiRunTest, ACancelAtAnyPollEndsTheRunOnEveryWorkerCount) {
  // Thirteen groups of blocks: a cancel at any of a run's polls, also while groups are still
  // read, filtered and written, stops the reader and every worker (each holding the piece it
  // takes next), and the run reports it instead of going on to the end or waiting for a group
  // never read.
  const std::uint64_t samples = 13 * 65536;
  writeSignal(dir.path(), "C.RSP", twoChannels(samples), [](std::uint64_t s, int c) {
    return 100 * c * std::sin(2 * pi * 3.1 * static_cast<double>(s) / 1024) + static_cast<double>(s * 7919 % 101);
  });
  CFilterInfo f;
  f.lower[0] = 140, f.upper[0] = 512;
  for (unsigned workers : {1u, 2u, 5u}) {
    kv::setWorkerCount(workers);
    auto run = [&](int cancelAt) {
      sink.eventCalls = 0;
      sink.cancelAtEvent(cancelAt);
      if (cancelAt) report.queueAnswer(kv::MsgAnswer::Yes);
      CKolvarDoc d = doc({record("C.RSP", FT_RPC)});
      CFiltersi cmd(d, report);
      cmd.m_blockSize = 256;
      cmd.m_records[1] = f, cmd.m_records[2] = f;
      CAbort window(sink, report);  // a cancel stays with its window: a new one per run
      return cmd.RunFftFilter(window);
    };
    ASSERT_EQ(run(0), 1) << workers;
    const int polls = sink.eventCalls;
    // On several workers the run polls where the calling thread sees a group written, so a
    // run may end with fewer polls than the one before: then it was never cancelled.
    for (int at = 1; at <= polls; ++at) {
      const int done = run(at);
      if (sink.eventCalls < at) {
        EXPECT_EQ(done, 1) << workers << " workers, " << sink.eventCalls << " polls";
        continue;
      }
      EXPECT_EQ(done, 0) << workers << " workers, cancelled at poll " << at << " of " << polls;
      EXPECT_EQ(sink.eventCalls, at) << "no poll after the cancel: " << workers << " workers, poll " << at;
    }
  }
}
