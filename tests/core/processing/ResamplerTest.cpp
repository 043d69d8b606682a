// Filtered resampling: the rational factors and the filter, the polyphase output against a
// zero-stuff / convolve / decimate reference written here, held digital channels, the run over
// a document and its independence of the worker count.
#include "core/processing/Resampler.h"

#include <cmath>
#include <cstring>

#include "ProcessingFixture.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"

using namespace proctest;

namespace {

using V = std::vector<double>;

// Up-sampling by zero-stuffing, convolution with h and taking every M-th value; indices before
// the first or past the last sample read those samples.
V reference(const V& x, const V& h, int L, int M, std::uint64_t count) {
  const std::int64_t K = static_cast<std::int64_t>(h.size()), Q = (K - 1) / 2;
  const std::int64_t S = static_cast<std::int64_t>(x.size());
  V y(count);
  for (std::uint64_t o = 0; o < count; ++o) {
    const std::int64_t n = Q + static_cast<std::int64_t>(o) * M;  // up-sampled index of output o
    double s = 0.0;
    for (std::int64_t j = 0; j < K; ++j) {
      const std::int64_t u = n - j;  // position in the zero-stuffed signal
      if (((u % L) + L) % L != 0) continue;
      const std::int64_t k = u >= 0 ? u / L : -((-u + L - 1) / L);
      s += h[static_cast<std::size_t>(j)] * x[static_cast<std::size_t>(std::clamp<std::int64_t>(k, 0, S - 1))];
    }
    y[o] = s;
  }
  return y;
}

class ResamplerTest : public RunTest {
 protected:
  void write(const std::string& name, const V& v, double rate, int channels = 2) {
    SignalSpec spec;
    spec.channels = channels;
    spec.samples = v.size();
    spec.rate = rate;
    spec.range = 1000.0;
    writeSignal(dir.path(), name, spec, [&](std::uint64_t s, int c) { return c == 1 ? v[s - 1] : -v[s - 1]; });
  }
  CInputfileinfo rec(const std::string& name, double rate) {
    CInputfileinfo r = record(name, FT_LURAN);
    r.SampleRate = rate;
    return r;
  }
};

}  // namespace

TEST_F(ResamplerTest, FactorsAndFilterOfKnownRates) {
  struct Case {
    double a, b;
    std::uint64_t lcm;
    int L, M, K, T;
  } cases[] = {
      {204.8, 300, 76800, 375, 256, 15001, 40},
      {100, 100, 100, 1, 1, 41, 40},
      {200, 100, 200, 1, 2, 61, 60},
      // The common multiple 1.5 is no whole number; the factors still give the ratio 3/5.
      {0.5, 0.3, 1, 3, 5, 121, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
    EXPECT_EQ(CResampler::RateLcm(c.a, c.b, 2), c.lcm);
    CResampler r;
    double actual = 0;
    EXPECT_EQ(r.Init(actual, 1, 1000, c.a, c.b, 2, 20, nullptr),
              static_cast<std::uint64_t>(std::floor(1000.0 * c.L / c.M + 0.5)));
    EXPECT_EQ(r.L(), c.L);
    EXPECT_EQ(r.M(), c.M);
    EXPECT_EQ(r.K(), c.K);
    EXPECT_EQ(r.TapsPerPhase(), c.T);
    EXPECT_NEAR(actual, c.b, 1e-9);
  }
  // Equal rates: the centre coefficient is 1, the others nearly 0.
  CResampler same;
  double actual = 0;
  same.Init(actual, 1, 10, 50, 50, 2, 20, nullptr);
  EXPECT_NEAR(same.Coefficients()[20], 1.0, 1e-12);
  for (int i = 0; i < 41; ++i)
    if (i != 20) {
      EXPECT_NEAR(same.Coefficients()[static_cast<std::size_t>(i)], 0.0, 1e-9);
    }
  EXPECT_EQ(CResampler::RoundToDecimals(-2.345, 2), -2.35);
  EXPECT_EQ(CResampler::RoundToDecimals(2.345, 2), 2.35);
}

TEST_F(ResamplerTest, PolyphaseOutputIsTheBruteForceReference) {
  V x(700);
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = std::sin(0.05 * static_cast<double>(i)) + 0.3 * std::cos(0.31 * static_cast<double>(i)) + 0.01 * static_cast<double>(i);
  struct Case {
    double a, b;
  } cases[] = {{204.8, 300}, {300, 204.8}, {100, 100}, {100, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
    write("A.RMS", x, c.a);
    CKolvarDoc doc = document(dir.path(), {rec("A.RMS", c.a)});
    CResampling cmd(doc, report);
    ASSERT_TRUE(cmd.IsReady());
    cmd.m_rate = c.b;
    ASSERT_TRUE(cmd.RunResampling(progress));
    const CResampler& e = cmd.Engine();
    const V expected = reference(x, e.Coefficients(), e.L(), e.M(), e.OutputCount());
    const std::string out = "A" + cmd.Suffix() + ".RMS";
    const V y = channel(dir / out, 1), z = channel(dir / out, 2);
    ASSERT_EQ(y.size(), expected.size());
    for (std::size_t k = 0; k < y.size(); ++k) {
      ASSERT_NEAR(y[k], expected[k], 1e-5) << k;
      ASSERT_NEAR(z[k], -expected[k], 1e-5) << k;
    }
    EXPECT_NEAR(openOutput(dir / out)->GetSampleRate(-1), c.b, 1e-4);
  }
}

// More channels than one vector of the filter holds: every output channel is its own input's
// reference, none is taken from a neighbour.
TEST_F(ResamplerTest, EveryChannelOfSeveralGroupsKeepsItsOwnSignal) {
  V x(500);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.07 * static_cast<double>(i)) + 0.002 * static_cast<double>(i);
  SignalSpec spec;
  spec.channels = 6;
  spec.samples = x.size();
  spec.rate = 204.8;
  writeSignal(dir.path(), "G.RMS", spec, [&](std::uint64_t s, int c) { return c * x[s - 1]; });
  CKolvarDoc doc = document(dir.path(), {rec("G.RMS", 204.8)});
  CResampling cmd(doc, report);
  cmd.m_rate = 300;
  ASSERT_TRUE(cmd.RunResampling(progress));
  const CResampler& e = cmd.Engine();
  const V expected = reference(x, e.Coefficients(), e.L(), e.M(), e.OutputCount());
  for (int c = 1; c <= 6; ++c) {
    const V y = channel(dir / "G_R300.RMS", c);
    ASSERT_EQ(y.size(), expected.size());
    for (std::size_t k = 0; k < y.size(); ++k) ASSERT_NEAR(y[k], c * expected[k], 1e-5 * c) << c << " " << k;
  }
}

// An output of more than one block: the window of the next block is read while this one is
// filtered, and the digital channel reads the same file between those reads. An RPC III float
// output takes its samples as floats, the LURAN one as doubles.
TEST_F(ResamplerTest, SeveralBlocksWithADigitalChannelKeepTheReference) {
  V x(12288);  // whole RPC III frames
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = std::sin(0.013 * static_cast<double>(i)) + 0.4 * std::cos(0.29 * static_cast<double>(i));
  struct Case {
    int code;
    const char *input, *output;
  } cases[] = {{FT_LURAN, "B.RMS", "B_R300.RMS"}, {FT_RPC, "B.RSP", "B_R300.RSP"}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.input);
    SignalSpec spec;
    spec.code = cs.code;
    spec.channels = 2;
    spec.samples = x.size();
    spec.rate = 204.8;
    spec.range = 1000.0;
    writeSignal(dir.path(), cs.input, spec, [&](std::uint64_t s, int c) {
      return c == 1 ? x[s - 1] : static_cast<double>((s - 1) / 1000);
    });
    CInputfileinfo r = record(cs.input, cs.code);
    r.SampleRate = 204.8;
    CKolvarDoc doc = document(dir.path(), {r});
    CResampling cmd(doc, report);
    cmd.m_rate = 300;
    cmd.m_digitalSignals = 1;
    cmd.m_digital = {0, 0, 1};
    ASSERT_TRUE(cmd.RunResampling(progress));
    const CResampler& e = cmd.Engine();
    ASSERT_GT(e.OutputCount(), 16384u);  // more than one block of outputs
    const V expected = reference(x, e.Coefficients(), e.L(), e.M(), e.OutputCount());
    const V y = channel(dir / cs.output, 1), d = channel(dir / cs.output, 2);
    ASSERT_GE(y.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) ASSERT_NEAR(y[k], expected[k], 1e-5) << k;
    // The held levels rise step by step through all thirteen.
    EXPECT_EQ(d.front(), 0.0);
    EXPECT_EQ(d[expected.size() - 1], 12.0);
    for (std::size_t k = 1; k < expected.size(); ++k) ASSERT_TRUE(d[k] == d[k - 1] || d[k] == d[k - 1] + 1.0) << k;
  }
}

// The channels go through the filter in groups side by side, their outputs split among the
// workers: whatever the group a channel lands in, its lane and the worker count, each output
// channel has the same bits as that channel resampled alone (floats in RPC III, doubles in
// LURAN), the outputs past the last whole tile of four as well.
TEST_F(ResamplerTest, EveryChannelOfAGroupHasTheBitsOfItsOwnRun) {
  auto value = [](std::uint64_t s, int c) {
    const double t = static_cast<double>(s);
    return 30.0 * std::sin(t * 0.0137 * c) + 7.0 * std::cos(t * 0.41 + c) + c;
  };
  struct Case {
    int code;
    const char* ext;
    int channels;
    unsigned workers;
  } cases[] = {{FT_RPC, ".RSP", 7, 5}, {FT_RPC, ".RSP", 12, 3}, {FT_RPC, ".RSP", 16, 2},
               {FT_LURAN, ".RMS", 12, 5}, {FT_LURAN, ".RMS", 16, 1}};
  auto run = [&](int code, const std::string& name, int channels, const Value& v) {
    SignalSpec spec;
    spec.code = code;
    spec.channels = channels;
    spec.samples = 3003;
    spec.rate = 204.8;
    writeSignal(dir.path(), name, spec, v);
    CInputfileinfo r = record(name, code);
    r.SampleRate = 204.8;
    CKolvarDoc doc = document(dir.path(), {r});
    CResampling cmd(doc, report);
    cmd.m_rate = 300;
    EXPECT_TRUE(cmd.RunResampling(progress));
    // LURAN keeps the odd count: its last outputs make a tile of fewer than four.
    if (code == FT_LURAN) {
      EXPECT_NE(cmd.Engine().OutputCount() % 4, 0u);
    }
    return cmd.Suffix();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels" + c.ext);
    kv::setWorkerCount(c.workers);
    const std::string suffix = run(c.code, std::string("M") + c.ext, c.channels, value);
    kv::setWorkerCount(0);
    for (int ch = 1; ch <= c.channels; ++ch) {
      SCOPED_TRACE(ch);
      run(c.code, std::string("S") + c.ext, 1, [&](std::uint64_t s, int) { return value(s, ch); });
      const V together = channel(dir / ("M" + suffix + c.ext), ch), alone = channel(dir / ("S" + suffix + c.ext), 1);
      ASSERT_EQ(together.size(), alone.size());
      for (std::size_t k = 0; k < alone.size(); ++k)
        ASSERT_EQ(std::memcmp(&together[k], &alone[k], sizeof(double)), 0) << k;
    }
  }
}

// The sums are the products of the taps added in tap order, to the bit: a signal that swings
// by 10^9 from sample to sample, which the filter cancels down to a few units, shows any other
// order of the additions in the floats written. Rates up and down (the outputs of a tile of
// four a fraction of a sample apart, or tens of samples), equal rates, groups of eight and of
// four channels, and more than one block of outputs.
TEST_F(ResamplerTest, SumsAddTheirTapsInOrder) {
  const double kSwing = 1e9;
  auto value = [&](std::uint64_t s, int c) {
    const double t = static_cast<double>(s);
    const double swing = (s % 2 ? kSwing : -kSwing) * (1.0 + 0.125 * c);
    return static_cast<double>(static_cast<float>(swing + 100.0 * std::sin(t * 0.011 * c) + c));
  };
  // Output o of one channel, its taps added in order as written out; no fused multiply-add.
  auto expected = [](const V& x, const CResampler& e, std::uint64_t o) __attribute__((optimize("fp-contract=off"))) {
    const std::int64_t L = e.L(), M = e.M(), Q = (e.K() - 1) / 2, S = static_cast<std::int64_t>(x.size());
    const std::int64_t n = Q + static_cast<std::int64_t>(o) * M;
    double s = 0.0;
    for (std::int64_t j = n % L; j < e.K(); j += L) {
      const std::int64_t k = std::clamp<std::int64_t>((n - j) / L, 0, S - 1);
      s += x[static_cast<std::size_t>(k)] * e.Coefficients()[static_cast<std::size_t>(j)];
    }
    return static_cast<double>(static_cast<float>(s));
  };
  struct Case {
    double a, b;
    int channels;
    std::uint64_t samples;
  } cases[] = {{204.8, 300, 9, 12288}, {300, 204.8, 5, 3001}, {100, 250, 3, 2000},
               {1000, 30, 12, 12000}, {100, 100, 1, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b) + ", " + std::to_string(c.channels) + " channels");
    SignalSpec spec;
    spec.channels = c.channels;
    spec.samples = c.samples;
    spec.rate = c.a;
    spec.range = 2e9;
    writeSignal(dir.path(), "X.RMS", spec, value);
    CKolvarDoc doc = document(dir.path(), {rec("X.RMS", c.a)});
    CResampling cmd(doc, report);
    cmd.m_rate = c.b;
    ASSERT_TRUE(cmd.RunResampling(progress));
    const CResampler& e = cmd.Engine();
    const std::string out = "X" + cmd.Suffix() + ".RMS";
    for (int ch = 1; ch <= c.channels; ++ch) {
      const V x = channel(dir / "X.RMS", ch), y = channel(dir / out, ch);
      ASSERT_EQ(y.size(), e.OutputCount());
      std::size_t wrong = 0;
      for (std::uint64_t o = 0; o < y.size(); ++o) {
        const double want = expected(x, e, o);
        if (std::memcmp(&y[o], &want, sizeof want) != 0 && wrong++ < 3)
          ADD_FAILURE() << "channel " << ch << " output " << o << ": " << y[o] << ", in tap order " << want;
      }
      EXPECT_EQ(wrong, 0u) << "channel " << ch;
    }
  }
}

TEST_F(ResamplerTest, SameResultForAnyWorkerCount) {
  V x(40000);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.001 * static_cast<double>(i * i % 9973));
  write("W.RMS", x, 204.8, 4);
  std::vector<std::string> files;
  for (unsigned workers : {1u, 3u, 8u}) {
    kv::setWorkerCount(workers);
    CKolvarDoc doc = document(dir.path(), {rec("W.RMS", 204.8)});
    CResampling cmd(doc, report);
    cmd.m_rate = 300;
    ASSERT_TRUE(cmd.RunResampling(progress));
    files.push_back(kvtest::readBytes(dir / "W_R300.RMS") + kvtest::readBytes(dir / "W_R300.DTA"));
  }
  kv::setWorkerCount(0);
  EXPECT_EQ(files[0], files[1]);
  EXPECT_EQ(files[0], files[2]);
}

TEST_F(ResamplerTest, DigitalChannelsHoldTheirLevels) {
  struct Case {
    V in;
    double a, b;
    V expected;
  } cases[] = {
      {{0, 0, 1, 1, 1}, 100, 200, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
      // A change at the second-to-last sample is kept.
      {{0, 0, 0, 1, 1}, 100, 200, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
      {{2, 2, 2, 2, 5, 5, 5, 5}, 100, 50, {2, 2, 5, 5}},
  };
  for (const Case& c : cases) {
    write("D.RMS", c.in, c.a);
    CKolvarDoc doc = document(dir.path(), {rec("D.RMS", c.a)});
    CResampling cmd(doc, report);
    cmd.m_rate = c.b;
    cmd.m_digitalSignals = 1;
    cmd.m_digital = {0, 1, 0};
    ASSERT_TRUE(cmd.RunResampling(progress));
    EXPECT_EQ(channel(dir / ("D" + cmd.Suffix() + ".RMS"), 1), c.expected);
  }
}

TEST_F(ResamplerTest, ReportRowsAndTheRememberedRate) {
  write("P1.RMS", V(50, 1.0), 100);
  write("P2.RMS", V(80, 2.0), 100);
  CKolvarDoc doc = document(dir.path(), {rec("P1.RMS", 100), rec("P2.RMS", 100)});
  CResampling cmd(doc, report);
  cmd.m_rate = 300;
  ASSERT_TRUE(cmd.RunResampling(progress));
  EXPECT_EQ(cmd.m_reportNames, (std::vector<std::string>{"P1_R300.RMS", "P2_R300.RMS"}));
  EXPECT_EQ(cmd.m_reportOld, (std::vector<std::string>{"100.0", "100.0"}));
  EXPECT_EQ(cmd.m_reportNew, (std::vector<std::string>{"300.0", "300.0"}));
  EXPECT_EQ(channel(dir / "P2_R300.RMS", 1).size(), 240u);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Frequency", ""), "300.0");
  EXPECT_EQ(CResampling::ProfileRate(), 300.0);
}
