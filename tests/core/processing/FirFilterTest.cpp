// FIR design and filtering: taps against the textbook window-sinc formulas, the length rule,
// the profile values, the response-file reader, the in-memory filter against a direct
// convolution written here (ranges, seams, zero phase), and the run over files.
#include "core/processing/FIRFilter.h"
#include "core/processing/FirConvolver.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>

#include "ProcessingFixture.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

using namespace proctest;
namespace fs = std::filesystem;

namespace {

using V = std::vector<double>;
constexpr double kPi = std::numbers::pi;

// y(t) = sum_k h[k] x(t - k), t = 1..n + extra, with x clamped to its first and last sample.
V causal(const V& x, const std::vector<float>& h, std::size_t extra = 0) {
  const std::int64_t n = static_cast<std::int64_t>(x.size());
  V y(x.size() + extra);
  for (std::int64_t t = 1; t <= n + static_cast<std::int64_t>(extra); ++t) {
    double s = 0.0;
    for (std::size_t k = 0; k < h.size(); ++k)
      s += h[k] * x[static_cast<std::size_t>(std::clamp<std::int64_t>(t - static_cast<std::int64_t>(k), 1, n) - 1)];
    y[static_cast<std::size_t>(t - 1)] = s;
  }
  return y;
}

// Forward, then the forward result filtered backwards: r(t) = sum_k h[k] y(t + k).
V zeroPhase(const V& x, const std::vector<float>& h) {
  const V y = causal(x, h, h.size() - 1);
  V r(x.size());
  for (std::size_t t = 0; t < x.size(); ++t) {
    double s = 0.0;
    for (std::size_t k = 0; k < h.size(); ++k) s += h[k] * y[t + k];
    r[t] = s;
  }
  return r;
}

FIRChannel lowPass(double f1, int n, int window = FirHanning) {
  FIRChannel r;
  r.type = FirLowPass;
  r.f1 = f1;
  r.f2 = 0.0;
  r.length = n;
  r.window = window;
  return r;
}

}  // namespace

TEST(FirDesignTest, TapsFollowTheWindowedIdealFilters) {
  const double fs = 1000.0;
  const int n = 511;
  const double m0 = (n - 1) / 2.0;
  auto sinc = [&](int i, double f) {
    const double m = i - m0, w = 2 * kPi * f / fs;
    return m == 0 ? w / kPi : std::sin(w * m) / (kPi * m);
  };
  auto delta = [&](int i) { return i - m0 == 0 ? 1.0 : 0.0; };
  struct Case {
    int type, window;
    std::function<double(int)> ideal;
    std::function<double(int)> win;
  } cases[] = {
      {FirLowPass, FirRectangle, [&](int i) { return sinc(i, 50); }, [](int) { return 1.0; }},
      {FirHighPass, FirHamming, [&](int i) { return delta(i) - sinc(i, 50); },
       [&](int i) { return 0.54 + 0.46 * std::cos(2 * kPi * (i - m0) / n); }},
      {FirBandPass, FirHanning, [&](int i) { return sinc(i, 120) - sinc(i, 50); },
       [&](int i) { return 0.5 + 0.5 * std::cos(2 * kPi * (i - m0) / n); }},
      {FirBandStop, FirBlackman, [&](int i) { return sinc(i, 50) + delta(i) - sinc(i, 120); },
       [&](int i) {
         const double a = 2 * kPi * (i - m0) / n;
         return 0.42 + 0.5 * std::cos(a) + 0.08 * std::cos(2 * a);
       }},
      {FirLowPass, FirBartlett, [&](int i) { return sinc(i, 50); },
       [&](int i) { return 1.0 - 2.0 * std::fabs(i - m0) / n; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.window);
    FIRChannel r = lowPass(50, n, c.window);
    r.type = c.type;
    r.f2 = 120;
    std::vector<float> h;
    ASSERT_TRUE(DesignFilter(r, fs, false, h));
    ASSERT_EQ(h.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ASSERT_NEAR(h[i], c.ideal(i) * c.win(i), 2e-7) << i;
  }
  // Blackman's window comes down to zero at both ends and is 1 in the middle.
  EXPECT_LT(std::fabs(FirWindowValue(FirBlackman, 0, n)), 1e-4);
  EXPECT_LT(std::fabs(FirWindowValue(FirBlackman, n - 1, n)), 1e-4);
  EXPECT_DOUBLE_EQ(FirWindowValue(FirBlackman, n / 2, n), 1.0);
}

TEST(FirDesignTest, DcGainsAndOddLength) {
  std::vector<float> h;
  FIRChannel r = lowPass(20, 512, FirHamming);  // even: one tap more
  ASSERT_TRUE(DesignFilter(r, 1000, false, h));
  ASSERT_EQ(h.size(), 513u);
  EXPECT_FLOAT_EQ(h[256], static_cast<float>(2 * kFirPi * 20 / 1000 / kFirPi));
  double sum = 0;
  for (float v : h) sum += v;
  EXPECT_NEAR(sum, 1.0, 2e-3);
  r.type = FirHighPass;
  ASSERT_TRUE(DesignFilter(r, 1000, false, h));
  sum = 0;
  for (float v : h) sum += v;
  EXPECT_NEAR(sum, 0.0, 2e-3);
  r.type = FirNone;
  EXPECT_FALSE(DesignFilter(r, 1000, false, h));
  EXPECT_TRUE(h.empty());
}

// Long filters are designed in pieces on the workers: every tap, on either side of the pieces'
// seams, is the one its own formulas give, and a response filter's taps do not depend on the
// worker count.
TEST(FirDesignTest, LongFiltersDesignedInPiecesKeepEveryTap) {
  struct Case {
    int type, window, length;
  };
  const Case cases[] = {
      {FirLowPass, FirHanning, 65535}, {FirLowPass, FirRectangle, 8191}, {FirHighPass, FirHamming, 8193},
      {FirBandPass, FirBlackman, 16385}, {FirBandStop, FirBartlett, 24577},
  };
  const double fs = 1024.0;
  kv::setWorkerCount(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    FIRChannel r = lowPass(20, c.length, c.window);
    r.type = c.type;
    r.f2 = 120;
    std::vector<float> h;
    ASSERT_TRUE(DesignFilter(r, fs, false, h));
    ASSERT_EQ(h.size(), static_cast<std::size_t>(c.length));
    const int n = c.length;
    const double w1 = kFir2Pi * r.f1 / fs, w2 = kFir2Pi * r.f2 / fs;
    for (int i = 0; i < n; ++i) {
      const double ideal = c.type == FirLowPass    ? FirLowPassTap(i, n, w1)
                           : c.type == FirHighPass ? FirHighPassTap(i, n, w1)
                           : c.type == FirBandPass ? FirLowPassTap(i, n, w2) - FirLowPassTap(i, n, w1)
                                                   : FirLowPassTap(i, n, w1) + FirHighPassTap(i, n, w2);
      const float tap = static_cast<float>(static_cast<float>(ideal) * FirWindowValue(c.window, i, n));
      ASSERT_EQ(h[static_cast<std::size_t>(i)], tap) << i;
    }
  }
  kvtest::TempDir dir;
  const std::string curve = (dir / "pass50.frf").string();
  std::ofstream(curve) << "Freq:\n0\t1\n50\t1\n51\t0\n";
  FIRChannel r = lowPass(20, 8193, FirHanning);
  r.type = FirResponse;
  r.responseFile = curve;
  std::vector<float> one, all;
  kv::setWorkerCount(1);
  ASSERT_TRUE(DesignFilter(r, 1000, false, one));
  kv::setWorkerCount(4);
  ASSERT_TRUE(DesignFilter(r, 1000, false, all));
  kv::setWorkerCount(0);
  ASSERT_EQ(one.size(), 8193u);
  EXPECT_NE(one[4096], 0.0f);
  EXPECT_EQ(std::memcmp(one.data(), all.data(), one.size() * sizeof(float)), 0);
}

TEST(FirDesignTest, LengthRule) {
  struct Case {
    double fs, f1;
    int n;
  } cases[] = {{1000, 10, 511}, {1000, 0.01, 65535}, {1000, 2, 1001}, {1000, 3.5, 573},
               {1000, 3, 667},  {100000, 3, 65535},  {1000, 0, 65535}};
  for (const Case& c : cases) EXPECT_EQ(FirLengthRule(c.fs, c.f1), c.n) << c.fs << " " << c.f1;
}

TEST(FirDesignTest, ProfileValues) {
  struct Case {
    const char* text;
    int type, length, window;
    double f1, f2;
    const char* path;
  } cases[] = {
      {"", FirNone, 511, 0, 10, 20, ""},
      {"1;2", FirNone, 511, 0, 10, 20, ""},
      {"5;0.0;0.0;127;0", FirNone, 127, 0, 0, 0, ""},
      {"7;1;2;3;4", FirNone, 127, 0, 0, 0, ""},
      {"0;12.500000;511;3", FirLowPass, 511, 3, 12.5, 0, ""},
      {"1;0.100000;20001;9", FirHighPass, 20001, 0, static_cast<float>(0.1), 0, ""},
      {"3;5.000000;50.000000;1001;4", FirBandStop, 1001, 4, 5, 50, ""},
      {"4;2047;2;/data/a;b.frf", FirResponse, 2047, 2, 10, 20, "/data/a;b.frf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FIRChannel r;
    ParseFirProfileText(c.text, r);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.window, c.window);
    EXPECT_DOUBLE_EQ(r.f1, c.f1);
    EXPECT_DOUBLE_EQ(r.f2, c.f2);
    EXPECT_EQ(r.responseFile, c.path);
  }
  FIRChannel r = lowPass(12.5, 511, 3);
  EXPECT_EQ(FirProfileText(r), "0;12.500000;511;3");
  r.type = FirBandPass, r.f2 = 40;
  EXPECT_EQ(FirProfileText(r), "2;12.500000;40.000000;511;3");
  r.type = FirResponse, r.responseFile = "/x;y.frf";
  EXPECT_EQ(FirProfileText(r), "4;511;3;/x;y.frf");
  r.type = FirNone;
  EXPECT_EQ(FirProfileText(r), "5;0.0;0.0;127;0");
}

TEST(FirDesignTest, ResponseCurveInterpolatesOnTheGrid) {
  // Header words in any case; lines without a tab are no data.
  const std::vector<std::string> lines = {"X: lin", "Y: lin", "Freq:", "10\t1", "no data", "30\t0.25", "50\t0.25"};
  V a;
  ParseResponseCurve(lines, 40.0, 5, false, a);  // grid 0, 10, 20, 30, 40
  ASSERT_EQ(a.size(), 5u);
  EXPECT_DOUBLE_EQ(a[0], 0.0);
  EXPECT_DOUBLE_EQ(a[1], 1.0);
  EXPECT_DOUBLE_EQ(a[2], 0.625);
  EXPECT_DOUBLE_EQ(a[3], 0.25);
  EXPECT_DOUBLE_EQ(a[4], 0.0);  // fmax itself is not interpolated
  ParseResponseCurve(lines, 40.0, 5, true, a);
  EXPECT_DOUBLE_EQ(a[3], 0.5) << "zero phase applies the response twice";
  // Logarithmic amplitude: interpolated in decades.
  ParseResponseCurve({"y: log", "freq:", "0\t1", "20\t100"}, 20.0, 3, false, a);
  EXPECT_NEAR(a[1], 10.0, 1e-9);
  EXPECT_DOUBLE_EQ(a[2], 100.0) << "the last point itself";
  kvtest::TempDir dir;
  EXPECT_FALSE(ReadResponseCurve((dir / "missing.frf").string(), 40, 5, false, a));
}

TEST(FirFilterChannelTest, MatchesDirectConvolutionAcrossRangeSeams) {
  std::mt19937 rng(7);
  std::normal_distribution<double> noise;
  const std::size_t count = 3000;
  V x(count);
  for (double& v : x) v = static_cast<float>(noise(rng));
  std::vector<float> h(61);
  for (float& v : h) v = static_cast<float>(noise(rng) * 0.1);
  for (bool zero : {false, true}) {
    const V want = zero ? zeroPhase(x, h) : causal(x, h);
    for (std::uint64_t length : {std::uint64_t{3000}, std::uint64_t{1000}, std::uint64_t{37}}) {
      SCOPED_TRACE(std::to_string(zero) + " " + std::to_string(length));
      std::vector<float> d(x.begin(), x.end());
      double lo = 0, hi = 0;
      FirFilterChannel(d.data(), count, h, FirRanges(1, count, length), zero, lo, hi);
      double top = 0, bottom = 0;
      for (std::size_t t = 0; t < count; ++t) {
        ASSERT_NEAR(d[t], want[t], 1e-4) << t;
        top = std::max(top, static_cast<double>(d[t])), bottom = std::min(bottom, static_cast<double>(d[t]));
      }
      EXPECT_EQ(hi, top);
      EXPECT_EQ(lo, bottom);
    }
  }
}

TEST(FirFilterChannelTest, LongFiltersOverManyBlocksAndAsAStream) {
  // 1001 taps (not symmetric) over 20000 samples: several transform blocks per range, their
  // seams inside and across ranges; fed as a stream in pieces of any size it gives the same bytes.
  std::mt19937 rng(11);
  std::normal_distribution<double> noise;
  const std::size_t count = 20000;
  V x(count);
  for (double& v : x) v = static_cast<float>(noise(rng) + 3.0);
  std::vector<float> h(1001);
  for (float& v : h) v = static_cast<float>(noise(rng) * 0.03);
  for (bool zero : {false, true}) {
    const V want = zero ? zeroPhase(x, h) : causal(x, h);
    const auto ranges = FirRanges(1, count, 7000);
    std::vector<float> whole(x.begin(), x.end());
    double lo = 0, hi = 0;
    FirFilterChannel(whole.data(), count, h, ranges, zero, lo, hi);
    for (std::size_t t = 0; t < count; ++t) ASSERT_NEAR(whole[t], want[t], 2e-4 * (zero ? 3 : 1)) << zero << " " << t;
    const FirKernel kernel(h.data(), h.size(), zero, 7000);
    ASSERT_LT(kernel.Advance(), 7000u) << "more than one block per range";
    // The same filter as a stream fed in uneven pieces.
    FirStream stream(kernel, ranges, count);
    std::vector<float> streamed;
    std::uint64_t next = 1;
    auto take = [&](std::uint64_t t, std::size_t n, const float* y) {
      EXPECT_EQ(t, next);
      next = t + n;
      streamed.insert(streamed.end(), y, y + n);
    };
    const std::vector<float> in(x.begin(), x.end());
    std::uint64_t at = 0;
    for (std::uint64_t piece : {std::uint64_t{1}, std::uint64_t{998}, std::uint64_t{6001}, std::uint64_t{3},
                                std::uint64_t{12997}}) {
      stream.Feed(in.data() + at, static_cast<std::size_t>(piece));
      at += piece;
      stream.Drain(take);
    }
    ASSERT_EQ(at, count);
    EXPECT_TRUE(stream.Finished());
    EXPECT_EQ(streamed, whole) << zero;
    EXPECT_EQ(stream.hi, hi);
    EXPECT_EQ(stream.lo, lo);
  }
  // A million samples fed at once: more than the stream's ring holds, so it grows on the way.
  const std::size_t many = 1000000;
  std::vector<float> big(many);
  for (std::size_t t = 0; t < many; ++t) big[t] = static_cast<float>(std::sin(0.001 * static_cast<double>(t * t % 7919)));
  const std::vector<float> h61(h.begin(), h.begin() + 61);
  std::vector<float> pieces = big;
  double lo = 0, hi = 0;
  FirFilterChannel(pieces.data(), many, h61, FirRanges(1, many), true, lo, hi);
  const FirKernel kernel(h61.data(), h61.size(), true, many);
  FirStream stream(kernel, FirRanges(1, many), many);
  std::vector<float> once;
  stream.Feed(big.data(), many);
  stream.Drain([&](std::uint64_t, std::size_t n, const float* y) { once.insert(once.end(), y, y + n); });
  EXPECT_TRUE(stream.Finished());
  EXPECT_EQ(once, pieces);
}

TEST(FirFilterChannelTest, PartOfTheFileUsesTheSamplesAroundIt) {
  // Only samples 400..700 are filtered; the taps see the real samples on both sides.
  std::vector<float> h = {0.25f, 0.5f, 0.25f};
  V x(1000);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i * i % 97)));
  std::vector<float> d(x.begin(), x.end());
  double lo = 0, hi = 0;
  FirFilterChannel(d.data(), 1000, h, FirRanges(400, 700), true, lo, hi);
  const V want = zeroPhase(x, h);
  for (std::size_t t = 399; t < 700; ++t) ASSERT_NEAR(d[t], want[t], 1e-6) << t;
  EXPECT_EQ(d[398], static_cast<float>(x[398]));
  EXPECT_EQ(d[700], static_cast<float>(x[700]));
}

TEST(FirFilterChannelTest, LowPassDelayAndZeroPhase) {
  std::vector<float> h;
  ASSERT_TRUE(DesignFilter(lowPass(20, 511), 1000, false, h));
  const std::size_t count = 4000;
  V x(count);
  for (std::size_t i = 0; i < count; ++i) x[i] = std::sin(2 * kPi * 2.0 * static_cast<double>(i) / 1000.0);
  std::vector<float> causalOut(x.begin(), x.end()), zeroOut(x.begin(), x.end());
  double lo = 0, hi = 0;
  FirFilterChannel(causalOut.data(), count, h, FirRanges(1, count), false, lo, hi);
  FirFilterChannel(zeroOut.data(), count, h, FirRanges(1, count), true, lo, hi);
  // Interior samples: the pass band sine comes through, 255 samples late or not at all.
  for (std::size_t t = 1000; t < 3000; t += 97) {
    EXPECT_NEAR(causalOut[t], x[t - 255], 2e-3) << t;
    EXPECT_NEAR(zeroOut[t], x[t], 4e-3) << t;
  }
}

// The extremes of a block are those of its values one after the other, bit for bit: the
// first of equal values is kept (-0.0 and +0.0 compare equal) and a NaN replaces nothing,
// unless the extremes start as one. Lengths around the vector code's sixteen lanes.
TEST(FirStreamTest, ExtremesAreThoseOfTheValuesOneAfterTheOther) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto sequential = [](const std::vector<float>& y, float& bottom, float& top) {
    for (float v : y) top = v > top ? v : top, bottom = v < bottom ? v : bottom;
  };
  auto bits = [](float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
  };
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> any(-3.0f, 3.0f);
  std::vector<std::vector<float>> cases;
  for (std::size_t n : {1u, 15u, 16u, 17u, 33u, 1000u}) {
    std::vector<float> y(n);
    for (float& v : y) v = any(rng);
    cases.push_back(y);
  }
  // Every value at most zero, the largest both zeros: -0.0 first in sequence, +0.0 later
  // but in an earlier lane of sixteen; and the same for the smallest.
  std::vector<float> zeros(48, -1.0f);
  zeros[18] = -0.0f, zeros[33] = 0.0f;
  cases.push_back(zeros);
  std::vector<float> low(48, 1.0f);
  low[20] = 0.0f, low[35] = -0.0f;
  cases.push_back(low);
  std::vector<float> mid = cases.back();
  mid[5] = nan, mid[30] = nan;
  cases.push_back(mid);
  std::vector<float> first(37, 2.0f);
  first[0] = nan, first[9] = 7.0f, first[20] = -7.0f;
  cases.push_back(first);
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const std::vector<float>& y = cases[c];
    float b1 = y[0], t1 = y[0], b2 = y[0], t2 = y[0];
    sequential(y, b1, t1);
    FirStream::Extremes(y.data(), y.size(), b2, t2);
    EXPECT_EQ(bits(t2), bits(t1)) << "case " << c;
    EXPECT_EQ(bits(b2), bits(b1)) << "case " << c;
  }
}

TEST(FirFilterChannelTest, RangesOfFiftyMillion) {
  using R = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
  EXPECT_EQ(FirRanges(1, 120000000),
            (R{{1, 50000000}, {50000001, 100000000}, {100000001, 120000000}}));
  EXPECT_EQ(FirRanges(1, 100000000), (R{{1, 50000000}, {50000001, 100000000}}));
  EXPECT_EQ(FirRanges(11, 100000010), (R{{11, 50000010}, {50000011, 100000010}}));
  EXPECT_EQ(FirRanges(5, 5), (R{{5, 5}}));
}

namespace {

class FirRunTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    kv::Profile::user().removeSection("FIR_CHANNELS");
  }
  void TearDown() override {
    kv::setWorkerCount(0);
    RunTest::TearDown();
  }
  // Channel 1 a slow sine plus a fast one, channel 2 a ramp; floats at 1000 Hz.
  void write(const std::string& name, std::uint64_t samples, int channels = 2, int code = FT_LURAN) {
    SignalSpec spec;
    spec.code = code;
    spec.channels = channels;
    spec.samples = samples;
    spec.rate = 1000.0;
    writeSignal(dir.path(), name, spec, [](std::uint64_t s, int c) { return value(s, c); });
  }
  static double value(std::uint64_t s, int c) {
    const double t = static_cast<double>(s) / 1000.0;
    return c == 2 ? 0.01 * static_cast<double>(s)
                  : std::sin(2 * kPi * 3 * t) + 0.5 * std::sin(2 * kPi * 200 * t + 0.1 * c);
  }
  CKolvarDoc doc2(std::vector<unsigned> channels, std::vector<CInputfileinfo> files) {
    for (auto& r : files) r.SampleRate = 1000.0;
    CKolvarDoc doc = document(dir.path(), std::move(files));
    doc.m_channels = std::move(channels);
    return doc;
  }
};

}  // namespace

TEST_F(FirRunTest, FiltersSelectionPositionsAndCopiesTheRest) {
  write("A.RMS", 5000);
  CKolvarDoc doc = doc2({0, 2, 1}, {record("A.RMS", FT_LURAN)});
  FIRFilter cmd(doc, report);
  ASSERT_EQ(cmd.m_records.size(), 2u);
  EXPECT_EQ(cmd.m_records[0].name, "Ch2");
  EXPECT_EQ(cmd.m_records[0].type, FirNone);
  cmd.m_records[1] = lowPass(20, cmd.LengthRule(20), FirHanning);
  EXPECT_EQ(cmd.OutputName(), "AF.RMS");
  ASSERT_TRUE(cmd.FilterFiles(progress));
  const V ramp = channel(dir / "AF.RMS", 1), filtered = channel(dir / "AF.RMS", 2);
  ASSERT_EQ(filtered.size(), 5000u);
  for (std::uint64_t s = 1; s <= 5000; ++s) ASSERT_FLOAT_EQ(ramp[s - 1], value(s, 2)) << s;
  std::vector<float> h;
  ASSERT_TRUE(DesignFilter(cmd.m_records[1], 1000, true, h));
  V x(5000);
  for (std::uint64_t s = 1; s <= 5000; ++s) x[s - 1] = static_cast<float>(value(s, 1));
  const V want = zeroPhase(x, h);
  for (std::size_t t : {0u, 1u, 2500u, 4998u, 4999u}) EXPECT_NEAR(filtered[t], want[t], 1e-4) << t;
  // The 200 Hz part is gone from the interior, the 3 Hz part stays.
  for (std::uint64_t s = 1000; s < 4000; s += 111)
    EXPECT_NEAR(filtered[s - 1], std::sin(2 * kPi * 3 * static_cast<double>(s) / 1000.0), 2e-3) << s;
  // Settings by selection position; a type-5 record keeps its fixed text.
  cmd.StoreProfile();
  EXPECT_EQ(kv::Profile::user().getString("FIR_CHANNELS", "Channel1", ""), "5;0.0;0.0;127;0");
  EXPECT_EQ(kv::Profile::user().getString("FIR_CHANNELS", "Channel2", ""), "0;20.000000;511;2");
  FIRFilter again(doc, report);
  EXPECT_EQ(again.m_records[1].type, FirLowPass);
  EXPECT_EQ(again.m_records[1].window, FirHanning);
}

TEST_F(FirRunTest, SameBytesForAnyWorkerCountAndEachFileItsOwnRange) {
  write("A.RMS", 3000, 4);
  write("B.RMS", 2000, 4);
  CKolvarDoc doc = doc2({0, 1, 2, 3, 4}, {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN, 101, 1800)});
  std::string first;
  for (unsigned workers : {1u, 4u}) {
    kv::setWorkerCount(workers);
    FIRFilter cmd(doc, report);
    for (auto& r : cmd.m_records) r = lowPass(30, 801, FirBlackman);
    cmd.m_records[2].type = FirBandPass, cmd.m_records[2].f2 = 150;
    ASSERT_TRUE(cmd.FilterFiles(progress));
    const std::string got = fileBytes(dir / "AF.DTA") + fileBytes(dir / "BF.DTA");
    if (first.empty()) first = got;
    EXPECT_EQ(got, first) << workers;
  }
  EXPECT_EQ(channel(dir / "BF.RMS", 1).size(), 1700u);
}

TEST_F(FirRunTest, RpcFloatInputReadAsFloatsGivesTheValuesOfOtherFormats) {
  // RPC III float channels are read as floats, other inputs as doubles narrowed by the
  // streams: the same values. Three read blocks and a short last one (whole RPC III frames of
  // 1024), a filtered and a copied channel, on one worker and on several.
  const std::uint64_t samples = 97 * 1024;
  for (auto [name, code] : {std::pair<const char*, int>{"A.RMS", FT_LURAN}, {"B.RSP", FT_RPC}}) {
    SignalSpec layout;
    layout.code = code;
    layout.channels = 2;
    layout.samples = samples;
    layout.rate = 1000.0;
    writeSignal(dir.path(), name, layout, [](std::uint64_t s, int c) { return value(s, c) + 1e-7 * static_cast<double>(s % 7); });
  }
  auto rpc = openOutput(dir / "B.RSP");
  ASSERT_TRUE(rpc);
  EXPECT_TRUE(ReadsExactFloats(*rpc));
  rpc.reset();
  for (unsigned workers : {1u, 3u}) {
    kv::setWorkerCount(workers);
    for (auto [name, code] : {std::pair<const char*, int>{"A.RMS", FT_LURAN}, {"B.RSP", FT_RPC}}) {
      CKolvarDoc doc = doc2({0, 1, 2}, {record(name, code)});
      FIRFilter cmd(doc, report);
      cmd.m_records[0] = lowPass(30, 801);
      ASSERT_TRUE(cmd.FilterFiles(progress)) << name;
    }
    for (int c = 1; c <= 2; ++c) {
      const V luran = channel(dir / "AF.RMS", c), fromFloats = channel(dir / "BF.RSP", c);
      ASSERT_EQ(fromFloats.size(), samples);
      EXPECT_EQ(fromFloats, luran) << "channel " << c << ", " << workers << " workers";
    }
  }
}

TEST_F(FirRunTest, FilteredValuesBeyondTheRangeWidenIt) {
  // A square wave at full scale in 16 bits: the low pass overshoots it.
  SignalSpec spec;
  spec.samples = 4000;
  spec.rate = 1000;
  spec.dataType = 1;
  spec.range = 1.0;
  writeSignal(dir.path(), "Q.RMS", spec, [](std::uint64_t s, int) { return (s / 500) % 2 ? 1.0 : -1.0; });
  CKolvarDoc doc = doc2({0, 1}, {record("Q.RMS", FT_LURAN)});
  FIRFilter cmd(doc, report);
  cmd.m_records[0] = lowPass(20, 511, FirRectangle);
  cmd.m_zeroPhase = false;
  ASSERT_TRUE(cmd.FilterFiles(progress));
  auto out = openOutput(dir / "QF.RMS");
  ASSERT_TRUE(out);
  const V y = channel(dir / "QF.RMS", 1);
  const double top = *std::max_element(y.begin(), y.end());
  EXPECT_GT(top, 1.05) << "the overshoot is kept, not clipped";
  EXPECT_GE(out->GetPhysicalMax(1), top);
}

TEST_F(FirRunTest, RefusedRunsWriteNothing) {
  write("A.RMS", 1000);
  {
    CKolvarDoc doc = doc2({0}, {record("A.RMS", FT_LURAN)});
    FIRFilter cmd(doc, report);
    EXPECT_FALSE(cmd.FilterFiles(progress));
  }
  {
    CKolvarDoc doc = doc2({0, 1}, {record("A.RMS", FT_LURAN)});
    FIRFilter cmd(doc, report);
    cmd.m_records[0] = lowPass(20, 511);
    cmd.m_memoryLimit = 1000;
    EXPECT_FALSE(cmd.FilterFiles(progress));
    ASSERT_FALSE(report.texts().empty());
    EXPECT_EQ(report.texts().back(), kv::LoadString(4237));
  }
  EXPECT_FALSE(fs::exists(dir / "AF.RMS"));
  EXPECT_EQ(report.requests().size(), 2u);
}

TEST_F(FirRunTest, UnreadableResponseFileCopiesTheChannel) {
  write("A.RMS", 2000);
  CKolvarDoc doc = doc2({0, 1}, {record("A.RMS", FT_LURAN)});
  FIRFilter cmd(doc, report);
  cmd.m_records[0].type = FirResponse;
  cmd.m_records[0].responseFile = (dir / "none.frf").string();
  ASSERT_TRUE(cmd.FilterFiles(progress));
  EXPECT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(channel(dir / "AF.RMS", 1), channel(dir / "A.RMS", 1));
}

TEST_F(FirRunTest, CancelWritesNoSamplesAndStopsTheRun) {
  write("A.RMS", 20000);
  write("B.RMS", 20000);
  CKolvarDoc doc = doc2({0, 1}, {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  FIRFilter cmd(doc, report);
  cmd.m_records[0] = lowPass(20, 511);
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_FALSE(cmd.FilterFiles(progress));
  EXPECT_EQ(channel(dir / "AF.RMS", 1).size(), 0u);
  EXPECT_FALSE(fs::exists(dir / "BF.RMS"));
}

// One channel's transform blocks run on several workers at once: every length around the
// blocks' seams (the first block alone, one more or one less than whole waves of blocks, more
// than one read block) gives the bytes of one worker. The signal holds still across every seam,
// where a block taken with the wrong inputs would still look plausible. The two-channel rows
// have filters of different lengths, whose blocks become ready at different times; the
// three-channel row adds a channel copied as it is, which runs ahead of the filtered ones.
TEST_F(FirRunTest, OneChannelOnSeveralWorkersGivesTheBytesOfOne) {
  std::vector<float> h;
  ASSERT_TRUE(DesignFilter(lowPass(30, 801), 1000, true, h));
  const std::uint64_t a = FirKernel(h.data(), h.size(), true, 1000000).Advance();
  ASSERT_GT(a, 4000u);
  struct Row {
    std::uint64_t samples;
    bool zeroPhase;
    int channels;
  };
  const Row rows[] = {{a - 1, true, 1},      {a, true, 1},          {a + 1, true, 1},
                      {5 * a - 1, true, 1},  {5 * a, true, 1},      {5 * a + 1, true, 1},
                      {10 * a + 1, true, 1}, {7 * a + 3, false, 1}, {9 * a - 2, true, 2},
                      {9 * a - 2, false, 2}, {6 * a + 5, true, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.samples << " samples, zero phase " << row.zeroPhase << ", "
                                    << row.channels << " channels");
    SignalSpec spec;
    spec.channels = row.channels;
    spec.samples = row.samples;
    spec.rate = 1000.0;
    writeSignal(dir.path(), "L.RMS", spec, [a](std::uint64_t s, int c) {
      const std::uint64_t m = s % a;
      if (m < 40 || m > a - 40) return 2.0 + c;  // a plateau across the seam
      return value(s, c) + 0.01 * static_cast<double>((s * 7919u) % 13);
    });
    std::vector<unsigned> channels{0};
    for (int c = 1; c <= row.channels; ++c) channels.push_back(static_cast<unsigned>(c));
    CKolvarDoc doc = doc2(channels, {record("L.RMS", FT_LURAN)});
    std::string one;
    for (unsigned workers : {1u, 2u, 5u}) {
      kv::setWorkerCount(workers);
      FIRFilter cmd(doc, report);
      cmd.m_zeroPhase = row.zeroPhase;
      cmd.m_records[0] = lowPass(30, 801);
      if (row.channels > 1) cmd.m_records[1] = lowPass(60, 301, FirHamming);
      ASSERT_TRUE(cmd.FilterFiles(progress));
      const std::string got = fileBytes(dir / "LF.DTA");
      ASSERT_FALSE(got.empty());
      if (workers == 1) one = got;
      else EXPECT_TRUE(got == one) << workers << " workers";
    }
  }
}

// One or two channels of a float RPC III file are read by their transform blocks themselves, on
// the workers: every block must read the inputs a fed stream gets from the one reading thread
// (which the run takes when a channel is copied as it is too, or two channels are filtered on
// fewer than four workers), at the file's ends (the first and last sample standing for those
// beyond), at the evaluation range's ends (the samples around it) and across the blocks' seams
// (a plateau there, where a block reading from the wrong place still looks plausible).
TEST_F(FirRunTest, ChannelsReadByTheirBlocksGiveTheValuesOfTheFedStreams) {
  std::vector<float> h;
  ASSERT_TRUE(DesignFilter(lowPass(30, 801), 1000, true, h));
  const std::uint64_t a = FirKernel(h.data(), h.size(), true, 1000000).Advance();
  struct Row {
    std::uint64_t samples, first, last;  // last 0: to the end
    int filtered;
  };
  // The last rows have more blocks than twice the workers: several rounds of blocks, taken
  // in by the run in their order while later ones are at work.
  const Row rows[] = {{a - 1, 1, 0, 1},     {a + 1, 1, 0, 1},          {5 * a + 1, 1, 0, 1},
                      {5 * a / 2, 1, 0, 1}, {4 * a, 700, 3 * a + 5, 1}, {3 * a - 7, 1, 0, 2},
                      {2 * a + 9, a - 3, 0, 2}, {12 * a + 1, 1, 0, 1},  {11 * a - 5, 1, 0, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.samples << " samples from " << row.first << " to " << row.last << ", "
                                    << row.filtered << " filtered");
    SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = 2;
    spec.samples = row.samples;
    spec.rate = 1000.0;
    writeSignal(dir.path(), "B.RSP", spec, [a](std::uint64_t s, int c) {
      const std::uint64_t m = s % a;
      if (m < 40 || m > a - 40) return 2.0 + c;
      return value(s, c) + 0.01 * static_cast<double>((s * 7919u) % 13);
    });
    // selected: how many channels from 1 on; copied: the last of them is copied as it is.
    auto run = [&](int selected, bool copied) {
      std::vector<unsigned> channels{0};
      for (int c = 1; c <= selected; ++c) channels.push_back(static_cast<unsigned>(c));
      CKolvarDoc doc = doc2(channels, {record("B.RSP", FT_RPC, row.first, row.last)});
      FIRFilter cmd(doc, report);
      for (int c = 0; c < selected; ++c) cmd.m_records[static_cast<std::size_t>(c)] = lowPass(30 + 30 * c, 801);
      if (copied) cmd.m_records[static_cast<std::size_t>(selected - 1)].type = FirNone;
      EXPECT_TRUE(cmd.FilterFiles(progress));
      std::vector<V> got;
      for (int c = 1; c <= row.filtered; ++c) got.push_back(channel(dir / "BF.RSP", c));
      return got;
    };
    kv::setWorkerCount(1);
    const std::vector<V> fed = run(row.filtered + 1, true);
    ASSERT_FALSE(fed[0].empty());
    // The workers write the finished samples in pieces that depend on which blocks finish
    // first: the file's bytes must not.
    std::string one;
    for (unsigned workers : {1u, 2u, 5u}) {
      kv::setWorkerCount(workers);
      EXPECT_TRUE(run(row.filtered, false) == fed) << workers << " workers";
      const std::string bytes = fileBytes(dir / "BF.RSP");
      if (workers == 1) one = bytes;
      else EXPECT_TRUE(bytes == one) << workers << " workers";
    }
  }
}

// A run whose blocks read their own inputs has no reading loop to notice a cancel in: it is
// noticed while the blocks are collected, and the output states no samples.
TEST_F(FirRunTest, CancelStopsARunWhoseBlocksReadThemselves) {
  write("A.RSP", 20000, 1, FT_RPC);
  CKolvarDoc doc = doc2({0, 1}, {record("A.RSP", FT_RPC)});
  FIRFilter cmd(doc, report);
  cmd.m_records[0] = lowPass(20, 511);
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_FALSE(cmd.FilterFiles(progress));
  EXPECT_EQ(channel(dir / "AF.RSP", 1).size(), 0u);
}

// A recording cut short (its header promises more samples than its data holds: the file
// stands for the frames its data reaches) is filtered on the blocks' own reads as on the
// reading thread's: the run completes, with the same values.
TEST_F(FirRunTest, ACutRecordingReadByTheBlocksGivesTheValuesOfTheFedStream) {
  // Cut in the middle of a frame's group of values, at a frame's end, and before the last
  // frame, so that whole reading blocks lie past the data.
  for (const std::uintmax_t keep : {std::uintmax_t{40000}, std::uintmax_t{32768}, std::uintmax_t{9000}}) {
    SCOPED_TRACE(testing::Message() << "data cut after " << keep << " bytes");
    SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = 2;
    spec.samples = 30000;
    spec.rate = 1000.0;
    writeSignal(dir.path(), "C.RSP", spec, [](std::uint64_t s, int c) { return value(s, c); });
    const std::uintmax_t full = fs::file_size(dir / "C.RSP");
    fs::resize_file(dir / "C.RSP", full - 2 * 30000 * sizeof(float) + keep);
    auto run = [&](int selected, bool copied) {
      std::vector<unsigned> channels{0};
      for (int c = 1; c <= selected; ++c) channels.push_back(static_cast<unsigned>(c));
      CKolvarDoc doc = doc2(channels, {record("C.RSP", FT_RPC)});
      FIRFilter cmd(doc, report);
      for (int c = 0; c < selected; ++c) cmd.m_records[static_cast<std::size_t>(c)] = lowPass(30, 801);
      if (copied) cmd.m_records[static_cast<std::size_t>(selected - 1)].type = FirNone;
      EXPECT_TRUE(cmd.FilterFiles(progress));
      return channel(dir / "CF.RSP", 1);
    };
    kv::setWorkerCount(1);
    const V fed = run(2, true);
    ASSERT_FALSE(fed.empty());
    for (unsigned workers : {1u, 2u, 5u}) {
      kv::setWorkerCount(workers);
      EXPECT_TRUE(run(1, false) == fed) << workers << " workers";
    }
  }
}

// A run leaves its kernel for the next runs of the same taps: a run that takes it gives the
// values of a kernel made anew, and a kernel serves only its own taps, kind (zero phase or
// causal) and block length (a short recording has shorter blocks), whatever ran before.
TEST_F(FirRunTest, KernelsKeptFromEarlierRunsServeOnlyTheirOwnTaps) {
  struct Row {
    std::uint64_t samples;
    bool zeroPhase;
    double f1;
  };
  // Whole RPC III frames, so that the recording's last sample is the one written last.
  const Row rows[] = {{20 * 1024, true, 30}, {20 * 1024, false, 30}, {20 * 1024, true, 60},
                      {2 * 1024, true, 30},  {20 * 1024, true, 30},  {2 * 1024, true, 30}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.samples << " samples, zero phase " << row.zeroPhase << ", " << row.f1
                                    << " Hz");
    write("K.RSP", row.samples, 1, FT_RPC);
    CKolvarDoc doc = doc2({0, 1}, {record("K.RSP", FT_RPC)});
    FIRFilter cmd(doc, report);
    cmd.m_zeroPhase = row.zeroPhase;
    cmd.m_records[0] = lowPass(row.f1, 801);
    ASSERT_TRUE(cmd.FilterFiles(progress));
    std::vector<float> h;
    ASSERT_TRUE(DesignFilter(cmd.m_records[0], 1000, row.zeroPhase, h));
    const V in = channel(dir / "K.RSP", 1);
    std::vector<float> want(in.begin(), in.end());
    double lo = 0, hi = 0;
    FirFilterChannel(want.data(), want.size(), h, FirRanges(1, row.samples), row.zeroPhase, lo, hi);
    const V got = channel(dir / "KF.RSP", 1);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin())) << "not the values of a kernel made anew";
    const std::size_t block = FirKernel::BlockLengthFor(h.size(), row.zeroPhase, row.samples);
    EXPECT_TRUE(FirKernelShelf::instance().take(h, row.zeroPhase, block)) << "the run's kernel is not kept";
  }
}

// Channels of the same settings share one design; each setting that differs from the first
// channel's (pass band edges, window, length, type) gives its channel taps of its own, and a
// channel whose settings match a later one's as well as an earlier one's takes the earlier's.
TEST_F(FirRunTest, ChannelsOfEqualSettingsShareTheirTapsAndOthersKeepTheirOwn) {
  auto band = [](double f1, double f2, int length, int window, int type = FirBandPass) {
    FIRChannel r = lowPass(f1, length, window);
    r.type = type;
    r.f2 = f2;
    return r;
  };
  const FIRChannel records[] = {band(30, 150, 801, FirHanning), band(40, 150, 801, FirHanning),
                                band(30, 160, 801, FirHanning), band(30, 150, 801, FirHamming),
                                band(30, 150, 601, FirHanning), band(30, 150, 801, FirHanning),
                                band(30, 150, 801, FirHanning, FirBandStop), band(40, 150, 801, FirHanning)};
  const int channels = static_cast<int>(std::size(records));
  write("E.RSP", 8 * 1024, channels, FT_RPC);
  std::vector<unsigned> selection{0};
  for (int c = 1; c <= channels; ++c) selection.push_back(static_cast<unsigned>(c));
  CKolvarDoc doc = doc2(selection, {record("E.RSP", FT_RPC)});
  FIRFilter cmd(doc, report);
  for (int c = 0; c < channels; ++c) cmd.m_records[static_cast<std::size_t>(c)] = records[c];
  ASSERT_TRUE(cmd.FilterFiles(progress));
  for (int c = 1; c <= channels; ++c) {
    SCOPED_TRACE(testing::Message() << "channel " << c);
    std::vector<float> h;
    ASSERT_TRUE(DesignFilter(records[c - 1], 1000, true, h));
    const V in = channel(dir / "E.RSP", c);
    std::vector<float> want(in.begin(), in.end());
    double lo = 0, hi = 0;
    FirFilterChannel(want.data(), want.size(), h, FirRanges(1, want.size()), true, lo, hi);
    const V got = channel(dir / "EF.RSP", c);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin()));
  }
}
