// "Erstelle Inverse": the averaged spectra against scipy.signal.csd, H1 of white noise through
// known filters against freqz, H⁺ against an SVD pseudo-inverse with an absolute cutoff, the
// expanded inverse against its definition in numpy, the rules of the inversion (DC line, band
// edge, ranges with unused channels), and the command over real files (block plan, cell
// offsets, silent drives, files closed).
#include "core/iteration/FrfEstimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <random>
#include <sstream>

#include "IterationTestFiles.h"
#include "NoiseFixture.h"
#include "core/general/PythonCheck.h"
#include "core/iteration/ViConfig.h"
#include "core/iteration/ViPaths.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace kv::vi;
using itertest::havePython;
namespace fs = std::filesystem;
using C = std::complex<double>;

namespace {


std::vector<double> readDoubles(const fs::path& p) {
  const std::string b = kvtest::readBytes(p);
  std::vector<double> v(b.size() / 8);
  std::memcpy(v.data(), b.data(), v.size() * 8);
  return v;
}

void writeDoubles(const fs::path& p, const std::vector<double>& v) {
  kvtest::writeBytes(p, std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * 8));
}

// Feeds rows x[c][0 .. L−1] block by block (no repeats).
void feed(NoiseSpectra& s, const std::vector<std::vector<double>>& x, const std::vector<std::vector<double>>& y) {
  const unsigned n = s.n();
  const std::size_t blocks = x[0].size() / n;
  for (std::size_t b = 0; b < blocks; ++b) {
    for (std::size_t c = 0; c < x.size(); ++c)
      std::copy_n(x[c].begin() + static_cast<std::ptrdiff_t>(b * n), n, s.DriveBlock()[c]);
    for (std::size_t c = 0; c < y.size(); ++c)
      std::copy_n(y[c].begin() + static_cast<std::ptrdiff_t>(b * n), n, s.ResponseBlock()[c]);
    s.AddBlock();
  }
}

std::vector<std::vector<double>> rows(const std::vector<double>& flat, std::size_t count) {
  std::vector<std::vector<double>> out(count);
  const std::size_t len = flat.size() / count;
  for (std::size_t c = 0; c < count; ++c) out[c].assign(flat.begin() + static_cast<std::ptrdiff_t>(c * len),
                                                         flat.begin() + static_cast<std::ptrdiff_t>((c + 1) * len));
  return out;
}

C line(const SpectralMatrix& m, unsigned r, unsigned c, unsigned k) { return {m.re(r, c)[k], m.im(r, c)[k]}; }

// Spectra set up by hand: Gxx = 1 on every line, Gyx as given, so that H = Gyx.
struct Handmade {
  NoiseSpectra s;
  Handmade(unsigned nD, unsigned nR, unsigned n) : s(nD, nR, n) {
    for (unsigned d = 0; d < nD; ++d) std::fill_n(s.gxx.re(d, d), n / 2, 1.0f);
  }
};

}  // namespace

TEST(FrfSpectra, MatchScipyCsdOfTheSameBlocks) {
  if (!havePython()) GTEST_SKIP();
  kvtest::TempDir dir;
  const std::string script = R"(
import sys, numpy as np, scipy.signal as ss
d = sys.argv[1]; N = 256; fs = 512.0
rng = np.random.default_rng(3)
x = rng.standard_normal((2, N * 24))
y = np.vstack([ss.lfilter([0.5, 0.3, -0.2], [1], x[0]) + 0.3 * x[1], ss.lfilter([1], [1, -0.5], x[1])])
x.tofile(d + '/x.bin'); y.tofile(d + '/y.bin')
kw = dict(fs=fs, window='boxcar', nperseg=N, noverlap=0, detrend=False, scaling='density')
_, gxx = ss.csd(x, x, **kw)
_, gyy = ss.csd(y[None, :, :], y[:, None, :], **kw)
_, gyx = ss.csd(x[None, :, :], y[:, None, :], **kw)
np.concatenate([a.astype(np.complex128).ravel().view(np.float64) for a in (gxx, gyy, gyx)]).tofile(d + '/ref.bin')
)";
  ASSERT_EQ(kvtest::runPython(script, {dir.path().string()}).status, 0);
  const unsigned n = 256, L = n / 2 + 1;
  NoiseSpectra s(2, 2, n);
  feed(s, rows(readDoubles(dir / "x.bin"), 2), rows(readDoubles(dir / "y.bin"), 2));
  EXPECT_EQ(s.ActiveBlocks(), 24u);
  ASSERT_TRUE(s.Scale(512.0));
  const std::vector<double> ref = readDoubles(dir / "ref.bin");
  const auto at = [&](std::size_t offset, std::size_t index) { return C(ref[2 * (offset + index)], ref[2 * (offset + index) + 1]); };
  struct Check {
    const SpectralMatrix* m;
    std::size_t offset;
    unsigned rows, cols;
    bool diagonalOnly;
  };
  const Check checks[] = {{&s.gxx, 0, 2, 2, true}, {&s.gyy, 2 * L, 2, 2, false}, {&s.gyx, 6 * L, 2, 2, false}};
  for (const Check& c : checks)
    for (unsigned i = 0; i < c.rows; ++i)
      for (unsigned j = 0; j < c.cols; ++j) {
        if (c.diagonalOnly && i != j) {
          // The drives count as uncorrelated: Gxx off its diagonal is 0 whatever the data.
          for (unsigned k = 0; k < n / 2; ++k) ASSERT_EQ(line(*c.m, i, j, k), C(0.0, 0.0));
          continue;
        }
        const std::size_t base = c.offset + (c.diagonalOnly ? i * L : (i * c.cols + j) * L);
        double scale = 0.0;
        for (unsigned k = 1; k + 1 < n / 2; ++k) scale = std::max(scale, std::abs(at(base, k)));
        for (unsigned k = 1; k + 1 < n / 2; ++k)
          ASSERT_LT(std::abs(line(*c.m, i, j, k) - at(base, k)), 2e-5 * scale) << i << j << " line " << k;
        // DC: the density divisor doubles every line, DC included, where scipy leaves DC single.
        EXPECT_LT(std::abs(line(*c.m, i, j, 0) - 2.0 * at(base, 0)), 2e-5 * scale) << i << j;
      }
}

// One drive through two known filters: H1 against freqz, then H⁺ against an SVD pseudo-inverse
// with the absolute cutoff 1e-5 and the Penrose conditions.
TEST(FrfInversion, TransferFunctionsAndInverseOfKnownFilters) {
  if (!havePython()) GTEST_SKIP();
  kvtest::TempDir dir;
  const std::string script = R"(
import sys, numpy as np, scipy.signal as ss
d = sys.argv[1]; N = 128
rng = np.random.default_rng(5)
x = rng.standard_normal((1, N * 400))
y = np.vstack([ss.lfilter([0.5, 0.3, -0.2], [1], x[0]), ss.lfilter([1], [1, -0.5], x[0])])
x.tofile(d + '/x.bin'); y.tofile(d + '/y.bin')
w = 2 * np.pi * np.arange(N // 2) / N
h = np.vstack([ss.freqz([0.5, 0.3, -0.2], [1], worN=w)[1], ss.freqz([1], [1, -0.5], worN=w)[1]])
h.ravel().view(np.float64).tofile(d + '/freqz.bin')
)";
  ASSERT_EQ(kvtest::runPython(script, {dir.path().string()}).status, 0);
  const unsigned n = 128;
  NoiseSpectra s(1, 2, n);
  feed(s, rows(readDoubles(dir / "x.bin"), 1), rows(readDoubles(dir / "y.bin"), 2));
  ASSERT_TRUE(s.Scale(100.0));
  FrfInversionSettings settings;
  settings.window = "Rectangle";
  settings.dcUsed = true;
  FrfMatrices m;
  InvertFrf(s, {1}, {1, 1}, settings, m);
  const std::vector<double> fz = readDoubles(dir / "freqz.bin");
  for (unsigned r = 0; r < 2; ++r)
    for (unsigned k = 1; k < n / 2; ++k) {
      const C want(fz[2 * (r * n / 2 + k)], fz[2 * (r * n / 2 + k) + 1]);
      ASSERT_LT(std::abs(line(m.h, r, 0, k) - want), 0.03 * std::max(1.0, std::abs(want))) << r << " " << k;
    }

  // H⁺ of the H just estimated, by numpy's SVD with singular values above 1e-5 only.
  std::vector<double> hv;
  for (unsigned k = 0; k < n / 2; ++k)
    for (unsigned r = 0; r < 2; ++r) {
      hv.push_back(m.h.re(r, 0)[k]);
      hv.push_back(m.h.im(r, 0)[k]);
    }
  writeDoubles(dir / "h.bin", hv);
  const std::string pinv = R"(
import sys, numpy as np
d = sys.argv[1]
h = np.fromfile(d + '/h.bin').view(np.complex128).reshape(-1, 2, 1)
out = []
for a in h:
    u, s, vh = np.linalg.svd(a, full_matrices=False)
    inv = sum(np.outer(vh[i].conj(), u[:, i].conj()) / s[i] for i in range(len(s)) if s[i] > 1e-5)
    out.append(np.asarray(inv).reshape(1, 2) if not np.isscalar(inv) else np.zeros((1, 2)))
np.array(out).ravel().view(np.float64).tofile(d + '/pinv.bin')
)";
  ASSERT_EQ(kvtest::runPython(pinv, {dir.path().string()}).status, 0);
  const std::vector<double> pv = readDoubles(dir / "pinv.bin");
  for (unsigned k = 0; k < n / 2; ++k) {
    const C h0 = line(m.h, 0, 0, k), h1 = line(m.h, 1, 0, k);
    const C p0 = line(m.inv, 0, 0, k), p1 = line(m.inv, 0, 1, k);
    EXPECT_LT(std::abs(p0 - C(pv[4 * k], pv[4 * k + 1])), 1e-4 * std::abs(p0) + 1e-6) << k;
    EXPECT_LT(std::abs(p1 - C(pv[4 * k + 2], pv[4 * k + 3])), 1e-4 * std::abs(p1) + 1e-6) << k;
    // Penrose: H·H⁺·H = H and H⁺·H·H⁺ = H⁺ (H⁺·H is the 1 x 1 identity here).
    const C php = p0 * h0 + p1 * h1;
    EXPECT_LT(std::abs(php - 1.0), 1e-4) << k;
  }
}

TEST(FrfInversion, ExpandedInverseHoldsEveryLineOfTheFinerSpacing) {
  if (!havePython()) GTEST_SKIP();
  kvtest::TempDir dir;
  const unsigned n = 64;
  Handmade hm(1, 1, n);
  std::mt19937 gen(2);
  std::normal_distribution<double> dist;
  for (unsigned k = 0; k < n / 2; ++k) {
    hm.s.gyx.re(0, 0)[k] = static_cast<float>(1.0 + 0.3 * dist(gen));
    hm.s.gyx.im(0, 0)[k] = k == 0 ? 0.0f : static_cast<float>(0.3 * dist(gen));
  }
  FrfInversionSettings settings;  // Hanning on H and on H⁺
  settings.dcUsed = true;
  FrfMatrices m;
  InvertFrf(hm.s, {1}, {1}, settings, m);
  std::vector<double> v;
  for (unsigned k = 0; k < n / 2; ++k) v.insert(v.end(), {m.inv.re(0, 0)[k], m.inv.im(0, 0)[k]});
  for (unsigned k = 0; k < n; ++k) v.insert(v.end(), {m.exp.re(0, 0)[k], m.exp.im(0, 0)[k]});
  writeDoubles(dir / "e.bin", v);
  // Line 2k of the expanded inverse is line k of H⁺ after the Hanning window (symmetric, centred
  // on time 0) has been laid over its impulse response; the rest are the lines in between.
  const std::string script = R"(
import sys, numpy as np, scipy.signal as ss
d = sys.argv[1]; N = 64
v = np.fromfile(d + '/e.bin').view(np.complex128)
inv, exp = v[:N // 2], v[N // 2:]
spec = np.concatenate([inv, [0]])
t = np.fft.irfft(spec, n=N) * np.roll(ss.windows.hann(N, sym=True), N // 2)
wide = np.fft.rfft(np.concatenate([t[:N // 2], np.zeros(N), t[N // 2:]]))
print(max(np.max(np.abs(np.fft.rfft(t)[:N // 2] - exp[0::2])), np.max(np.abs(wide[:N] - exp))))
print(np.max(np.abs(exp[N // 2:])))
)";
  const kvtest::PythonResult r = kvtest::runPython(script, {dir.path().string()});
  ASSERT_EQ(r.status, 0);
  std::istringstream out(r.out);
  double error = 1, upper = 0;
  out >> error >> upper;
  EXPECT_LT(error, 1e-5);
  EXPECT_GT(upper, 1e-3);  // the upper half of the lines carries the interpolated values
}

// The data window laid over the impulse response of H, against scipy's symmetric windows centred
// on time 0.
TEST(FrfInversion, WindowOnTransferFunctionsIsScipysSymmetricWindow) {
  if (!havePython()) GTEST_SKIP();
  const unsigned n = 64;
  for (const char* window : {"Hanning", "Hamming"}) {
    kvtest::TempDir dir;
    Handmade hm(1, 1, n);
    std::mt19937 gen(4);
    std::normal_distribution<double> dist;
    std::vector<double> v;
    for (unsigned k = 0; k < n / 2; ++k) {
      hm.s.gyx.re(0, 0)[k] = static_cast<float>(1.0 + 0.5 * dist(gen));
      hm.s.gyx.im(0, 0)[k] = k == 0 ? 0.0f : static_cast<float>(0.5 * dist(gen));
      v.insert(v.end(), {hm.s.gyx.re(0, 0)[k], hm.s.gyx.im(0, 0)[k]});
    }
    FrfInversionSettings settings;
    settings.window = window;
    settings.dcUsed = true;
    FrfMatrices m;
    InvertFrf(hm.s, {1}, {1}, settings, m);
    for (unsigned k = 0; k < n / 2; ++k) v.insert(v.end(), {m.h.re(0, 0)[k], m.h.im(0, 0)[k]});
    writeDoubles(dir / "h.bin", v);
    const std::string script = R"(
import sys, numpy as np, scipy.signal as ss
d, name = sys.argv[1], sys.argv[2]; N = 64
v = np.fromfile(d + '/h.bin').view(np.complex128)
g, h = v[:N // 2], v[N // 2:]
w = ss.windows.hann(N, sym=True) if name == 'Hanning' else ss.windows.hamming(N, sym=True)
t = np.fft.irfft(np.concatenate([g, [0]]), n=N) * np.roll(w, N // 2)
print(np.max(np.abs(np.fft.rfft(t)[:N // 2] - h)))
)";
    const kvtest::PythonResult r = kvtest::runPython(script, {dir.path().string(), window});
    ASSERT_EQ(r.status, 0) << window;
    EXPECT_LT(std::stod(r.out), 1e-5) << window;
  }
}

TEST(FrfInversion, DcLineAndBandEdgeRules) {
  const unsigned n = 64;
  struct Case {
    float dc;
    bool dcUsed;
    const char* dynamic;
    float expectDc;
    unsigned zeroFrom;  // first line of H that must be 0 (n/2: none)
  };
  const Case cases[] = {
      {-2.0f, false, "-", -3.0f, n / 2},   // the DC line takes the magnitude of line 1
      {0.0f, false, "-", 0.0f, n / 2},     // an exact 0 stays 0
      {-2.0f, true, "-", -2.0f, n / 2},    // DC used: as computed
      {-2.0f, true, "10", -2.0f, 20},      // Gxx falls by 100 after line 20
  };
  for (const Case& c : cases) {
    Handmade hm(1, 1, n);
    for (unsigned k = 0; k < n / 2; ++k) hm.s.gyx.re(0, 0)[k] = 1.0f;
    hm.s.gyx.re(0, 0)[0] = c.dc;
    hm.s.gyx.re(0, 0)[1] = 0.0f;
    hm.s.gyx.im(0, 0)[1] = 3.0f;
    for (unsigned k = 21; k < n / 2; ++k) {
      hm.s.gxx.re(0, 0)[k] = 0.01f;
      hm.s.gyx.re(0, 0)[k] = 0.01f;
    }
    FrfInversionSettings settings;
    settings.window = "Rectangle";
    settings.dcUsed = c.dcUsed;
    settings.dynamicRange = DynamicRangeValue(c.dynamic);
    FrfMatrices m;
    InvertFrf(hm.s, {1}, {1}, settings, m);
    EXPECT_NEAR(m.h.re(0, 0)[0], c.expectDc, 1e-5) << c.dc << c.dynamic;
    for (unsigned k = 1; k < n / 2; ++k)
      EXPECT_EQ(m.h.re(0, 0)[k] == 0.0f && m.h.im(0, 0)[k] == 0.0f, k >= c.zeroFrom) << c.dynamic << " " << k;
  }
  // "-" with a silent DC line: 0 sets no band limit, whatever line 0 holds.
  Handmade hm(1, 1, n);
  hm.s.gxx.re(0, 0)[0] = 0.0f;
  for (unsigned k = 0; k < n / 2; ++k) hm.s.gyx.re(0, 0)[k] = 1.0f;
  FrfInversionSettings settings;
  settings.window = "Rectangle";
  FrfMatrices m;
  InvertFrf(hm.s, {1}, {1}, settings, m);
  for (unsigned k = 1; k < n / 2; ++k) ASSERT_NE(m.h.re(0, 0)[k], 0.0f) << k;
}

// An unused DC line holds whatever a near-singular Gxx gave there; the Hanning window over the
// impulse response must not carry it into the other lines: they come out as for a DC line that
// continues line 1.
TEST(FrfInversion, UnusedDcLineStaysOutOfTheWindow) {
  const unsigned n = 64;
  const auto invert = [&](float dc) {
    Handmade hm(1, 1, n);
    for (unsigned k = 0; k < n / 2; ++k) {
      hm.s.gyx.re(0, 0)[k] = 1.0f + 0.01f * static_cast<float>(k);
      hm.s.gyx.im(0, 0)[k] = k == 0 ? 0.0f : 0.2f;
    }
    hm.s.gyx.re(0, 0)[0] = dc;
    FrfInversionSettings settings;  // Hanning, DC not used
    FrfMatrices m;
    InvertFrf(hm.s, {1}, {1}, settings, m);
    return m;
  };
  const FrfMatrices smooth = invert(1.0f);
  for (float dc : {50.0f, -50.0f, 0.0f}) {
    const FrfMatrices m = invert(dc);
    for (unsigned k = 1; k < n / 2; ++k) {
      ASSERT_NEAR(m.h.re(0, 0)[k], smooth.h.re(0, 0)[k], 1e-6) << dc << " line " << k;
      ASSERT_NEAR(m.h.im(0, 0)[k], smooth.h.im(0, 0)[k], 1e-6) << dc << " line " << k;
    }
    // The DC rule itself is as before: the computed sign, the magnitude of line 1.
    const float one = std::hypot(m.h.re(0, 0)[1], m.h.im(0, 0)[1]);
    EXPECT_NEAR(m.h.re(0, 0)[0], dc > 0 ? one : dc < 0 ? -one : 0.0f, 1e-5) << dc;
  }
}

// Ranges belong to the channel they were entered for, also behind an unused channel; unused
// channels hold zeros at their own positions.
TEST(FrfInversion, RangesHitTheirOwnChannelPastUnusedOnes) {
  const unsigned n = 64;
  for (int tab : {0, 1}) {
    Handmade hm(3, 3, n);
    for (unsigned r = 0; r < 3; ++r)
      for (unsigned d = 0; d < 3; ++d)
        for (unsigned k = 0; k < n / 2; ++k) hm.s.gyx.re(r, d)[k] = r == d ? 2.0f : 0.1f;
    std::vector<CFreqToZeroCh> lists(3);
    lists[2].ranges = {{20.0, 10.0}};  // lines 10 .. 20 at df = 1
    FrfInversionSettings settings;
    settings.window = "Rectangle";
    settings.dcUsed = true;
    settings.tab = tab;
    settings.ranges = &lists;
    const std::vector<short> used = {0, 1, 1};
    FrfMatrices m;
    InvertFrf(hm.s, used, used, settings, m);
    for (unsigned i = 0; i < 3; ++i)
      for (unsigned k = 0; k < n / 2; ++k) {
        // Channel 0 is unused: its row of H⁺ and its column stay 0.
        ASSERT_EQ(m.inv.re(0, i)[k], 0.0f);
        ASSERT_EQ(m.inv.re(i, 0)[k], 0.0f);
        ASSERT_EQ(m.h.re(0, i)[k], 0.0f);
      }
    for (unsigned k = 0; k < n / 2; ++k) {
      const bool cleared = k >= 10 && k <= 20;
      // The window round trip after the clearing leaves rounding noise, not exact zeros.
      const auto zero = [](float v) { return std::abs(v) < 1e-6f; };
      EXPECT_EQ(zero(m.inv.re(2, 2)[k]), cleared) << tab << " " << k;
      EXPECT_FALSE(zero(m.inv.re(1, 1)[k])) << tab << " " << k;
      // The cleared channel's cross terms: its row (drive tab) or column (response tab).
      EXPECT_EQ(zero(tab == 0 ? m.inv.re(2, 1)[k] : m.inv.re(1, 2)[k]), cleared) << tab << " " << k;
      EXPECT_FALSE(zero(tab == 0 ? m.inv.re(1, 2)[k] : m.inv.re(2, 1)[k])) << tab << " " << k;
    }
    // The expanded inverse of an unused channel is 0 at its position too.
    for (unsigned k = 0; k < n; ++k) ASSERT_EQ(m.exp.re(0, 1)[k], 0.0f);
  }
}

TEST(FrfRanges, LinesOfARangeAndTheGrid) {
  struct Case {
    double from, to;
    int first, last;
  };
  // df 2 Hz, N 64: lines 0 .. 31.
  const Case cases[] = {{10, 20, 5, 10}, {20, 10, 5, 10}, {-5, 3, 0, 1}, {40, 5000, 20, 31}, {1000, 2000, 31, 31}};
  for (const Case& c : cases) {
    const LineRange l = RangeLines({c.from, c.to}, 2.0, 64);
    EXPECT_EQ(l.first, c.first) << c.from;
    EXPECT_EQ(l.last, c.last) << c.from;
  }
  const auto r = RangesFromGrid({{"1,5", "3"}, {"x", "4"}, {"0", "0"}});
  ASSERT_EQ(r.size(), 2u);  // the entry row is never stored
  EXPECT_EQ(r[0], (CFreqToZero{1.5, 3.0}));
  EXPECT_EQ(r[1], (CFreqToZero{0.0, 4.0}));
  EXPECT_EQ(LimitRangeCell(5000, 1024), 1024);
  EXPECT_EQ(LimitRangeCell(-3, 1024), 0);
  EXPECT_EQ(LimitRangeCell(12, 0), 0);
}

// ---- The command over files ----------------------------------------------------------------------

namespace {

int openDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

struct NoiseRun {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  FrfPage page;
  std::vector<std::vector<double>> x, y;
  NoiseRun(int nD, int nR, std::size_t driveSamples, std::size_t responseSamples, int frame) {
    std::mt19937 gen(9);
    std::normal_distribution<double> d;
    x.assign(static_cast<std::size_t>(nD), std::vector<double>(driveSamples));
    for (auto& c : x)
      for (double& v : c) v = static_cast<float>(d(gen));  // as the float files hold them
    y.assign(static_cast<std::size_t>(nR), std::vector<double>(responseSamples));
    for (std::size_t r = 0; r < y.size(); ++r)
      for (std::size_t s = 0; s < responseSamples; ++s)
        y[r][s] = static_cast<float>(0.5 * x[0][s] + (r + 1) * 0.25 * (nD > 1 ? x[1][s] : 0.0) + 0.01 * d(gen));
    page.workDir = dir.path().string() + "/";
    page.driveName = "noise.wdr";
    page.responseName = "noise.rsp";
    write(frame);
  }
  void write(int frame, int responseFrame = 0) {
    noisetest::writeTimeHistory(dir / "noise.wdr", x, frame, 256.0);
    noisetest::writeTimeHistory(dir / "noise.rsp", y, responseFrame ? responseFrame : frame, 256.0);
  }
};

}  // namespace

TEST(FrfCommand, WritesTheSixFilesFromCompleteBlocksOfTheShorterFile) {
  const int N = 64;
  // The response is two blocks shorter than the drive: 10 complete blocks of both.
  NoiseRun run(2, 3, 12 * N, 10 * N, N);
  const int before = openDescriptors();
  CFilename expanded;
  ASSERT_TRUE(ComputeFrf(run.page, nullptr, run.report, "KOLVAR-Lab", &expanded))
      << ::testing::PrintToString(run.report.texts());
  EXPECT_EQ(openDescriptors(), before);
  EXPECT_EQ(run.page.outputName, CFilename("noise.INV"));
  EXPECT_EQ(expanded, CFilename(run.page.workDir + "noise.EXP"));

  struct FileCase {
    const char* name;
    const char* type;
    int rows, columns, lines;
    const char* operation;
    bool window;
  };
  const FileCase files[] = {{"noise.PSD", "8", 2, 2, N / 2, " FRF ASD", true},
                            {"noise.RSD", "8", 3, 3, N / 2, " FRF RSD", true},
                            {"noise.CSD", "2", 3, 2, N / 2, " FRF CSD", true},
                            {"noise.TRN", "3", 3, 2, N / 2, " FRF TRN", false},
                            {"noise.INV", "12", 2, 3, N / 2, " FRF INV", false},
                            {"noise.EXP", "15", 2, 3, N, " FRF EXPAND", false}};
  for (const FileCase& f : files) {
    const fs::path p = run.dir / f.name;
    EXPECT_EQ(noisetest::headerValue(p, "MATRIX_TYPE"), f.type) << f.name;
    EXPECT_EQ(noisetest::headerValue(p, "ROWS"), std::to_string(f.rows)) << f.name;
    EXPECT_EQ(noisetest::headerValue(p, "COLUMNS"), std::to_string(f.columns)) << f.name;
    EXPECT_EQ(noisetest::headerValue(p, "LINES"), std::to_string(f.lines)) << f.name;
    EXPECT_EQ(noisetest::headerValue(p, "NUM_BLOCKS"), "10") << f.name;
    EXPECT_EQ(noisetest::headerValue(p, "OPERATION"), std::string("KOLVAR-Lab") + f.operation) << f.name;
    EXPECT_EQ(noisetest::headerValue(p, "WINDOWTYPE"), f.window ? "Hanning" : "") << f.name;
    EXPECT_NE(noisetest::headerValue(p, "PARENT_2").find("noise.rsp"), std::string::npos) << f.name;
    const std::uint64_t cells = static_cast<std::uint64_t>(f.rows) * f.columns * f.lines * 8;
    EXPECT_EQ(fs::file_size(p), 512 * std::stoull(noisetest::headerValue(p, "NUM_HEADER_BLOCKS")) + cells) << f.name;
  }

  // The spectra of the ten complete blocks, every cell read at its own byte offset.
  NoiseSpectra ref(2, 3, N);
  for (auto& c : run.x) c.resize(10 * N);
  for (auto& c : run.y) c.resize(10 * N);
  feed(ref, run.x, run.y);
  ASSERT_TRUE(ref.Scale(256.0));
  for (int r = 1; r <= 3; ++r)
    for (int d = 1; d <= 2; ++d) {
      const std::vector<float> cell = noisetest::rawCell(run.dir / "noise.CSD", r, d);
      for (int k = 0; k < N / 2; ++k) {
        ASSERT_FLOAT_EQ(cell[2 * k], ref.gyx.re(r - 1, d - 1)[k]) << r << d << " " << k;
        ASSERT_FLOAT_EQ(cell[2 * k + 1], ref.gyx.im(r - 1, d - 1)[k]) << r << d << " " << k;
      }
    }
}

TEST(FrfCommand, RepeatedBlocksUseTheirLastCopy) {
  const int N = 32;
  NoiseRun run(1, 1, 8 * N, 8 * N, N);
  // Repeat count 1: blocks 1, 3, 5, 7 (the second copies) are read.
  noisetest::writeTimeHistory(run.dir / "noise.wdr", run.x, N, 256.0, 1);
  ASSERT_TRUE(ComputeFrf(run.page, nullptr, run.report, "T"));
  EXPECT_EQ(noisetest::headerValue(run.dir / "noise.PSD", "NUM_BLOCKS"), "8");
  NoiseSpectra ref(1, 1, N);
  std::vector<std::vector<double>> x(1), y(1);
  for (int b : {1, 3, 5, 7}) {
    x[0].insert(x[0].end(), run.x[0].begin() + b * N, run.x[0].begin() + (b + 1) * N);
    y[0].insert(y[0].end(), run.y[0].begin() + b * N, run.y[0].begin() + (b + 1) * N);
  }
  feed(ref, x, y);
  ASSERT_TRUE(ref.Scale(256.0));
  const std::vector<float> cell = noisetest::rawCell(run.dir / "noise.PSD", 1, 1);
  for (int k = 0; k < N / 2; ++k) ASSERT_FLOAT_EQ(cell[2 * k], ref.gxx.re(0, 0)[k]) << k;
}

TEST(FrfCommand, SilentDrivesAndShortFilesAreRefused) {
  const int N = 64;
  {
    // A silent drive among others is dropped; its row of the inverse is 0.
    NoiseRun run(2, 2, 6 * N, 6 * N, N);
    std::fill(run.x[1].begin(), run.x[1].end(), 0.0);
    run.write(N);
    ASSERT_TRUE(ComputeFrf(run.page, nullptr, run.report, "T"));
    EXPECT_EQ(run.report.texts().back(), "Drive-Kanal 2 enthält kein Signal, Kanal wird nicht verwendet!");
    EXPECT_EQ(run.page.used[0], (std::vector<short>{1, 0}));
    for (int r = 1; r <= 2; ++r)
      for (float v : noisetest::rawCell(run.dir / "noise.INV", 2, r)) ASSERT_EQ(v, 0.0f);
  }
  {
    // Every drive silent: nothing to divide by, no spectra written.
    NoiseRun run(1, 1, 6 * N, 6 * N, N);
    std::fill(run.x[0].begin(), run.x[0].end(), 0.0);
    run.write(N);
    const int before = openDescriptors();
    EXPECT_FALSE(ComputeFrf(run.page, nullptr, run.report, "T"));
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(run.report.texts().back(), "Es wurde kein Drive-Kanal ausgewählt.");
    EXPECT_FALSE(fs::exists(run.dir / "noise.PSD"));
  }
  {
    // Less than one complete block of the shorter file (whose frames are shorter).
    NoiseRun run(1, 1, 6 * N, N / 2, N);
    run.write(N, N / 2);
    const int before = openDescriptors();
    EXPECT_FALSE(ComputeFrf(run.page, nullptr, run.report, "T"));
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_NE(run.report.texts().back().find("keinen vollständigen Block von 64"), std::string::npos);
    EXPECT_FALSE(fs::exists(run.dir / "noise.PSD"));
  }
  {
    // No drive chosen: stops before any file is made, with the files closed again.
    NoiseRun run(2, 1, 4 * N, 4 * N, N);
    OpenNoiseFiles(run.page, run.report);
    run.page.used[0] = {0, 0};
    const int before = openDescriptors();
    EXPECT_FALSE(ComputeFrf(run.page, nullptr, run.report, "T"));
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(run.report.texts().back(), "Es wurde kein Drive-Kanal ausgewählt.");
  }
}

TEST(FrfPageRecord, NoiseFilesKeepOrRebuildTheChannelLists) {
  const int N = 64;
  NoiseRun run(2, 1, 4 * N, 4 * N, N);
  run.page.lists[0] = {CFreqToZeroCh{{{1, 2}}}, CFreqToZeroCh{}};
  run.page.used[0] = {1, 0};
  OpenNoiseFiles(run.page, run.report);
  EXPECT_EQ(run.page.used[0], (std::vector<short>{1, 0}));  // same count: kept
  EXPECT_EQ(run.page.lists[0][0].ranges.size(), 1u);
  EXPECT_TRUE(run.page.FilesReady());
  run.page.lists[0].resize(3);  // three records, two channels: every channel used, lists empty
  run.page.used[0] = {0, 0, 0};
  OpenNoiseFiles(run.page, run.report);
  EXPECT_EQ(run.page.used[0], (std::vector<short>{1, 1}));
  EXPECT_EQ(run.page.lists[0], std::vector<CFreqToZeroCh>(2));
  run.page.responseName = "missing.rsp";
  OpenNoiseFiles(run.page, run.report);
  EXPECT_TRUE(run.page.responseName.empty());
  EXPECT_FALSE(run.page.FilesReady());
}

TEST(FrfPageRecord, ConfigurationRoundTripAndNames) {
  kvtest::TempDir dir;
  const std::string folder = dir.path().string() + "/";
  ViConfig c;
  ASSERT_TRUE(SetConfigFile(c, folder + "Run.xml"));
  c.files.inverseTransferMatrix = folder + "out/A.inv";
  c.files.whiteNoiseDrive = folder + "Run.seq";
  c.frf.dynamicDomain = "100";
  c.frf.windowType = "Hamming";
  c.frf.dcUsed = "1";
  c.frf.drive = {{true, {{1, 2}, {5, 3}}}, {false, {}}, {true, {}}};  // three records
  kv::ScriptedUserReport report;
  FrfPage page;
  LoadFrfConfiguration(page, c, report);
  EXPECT_EQ(page.outputName, CFilename("out/A.inv"));
  EXPECT_EQ(page.names.trn, CFilename("out/A.TRN"));
  EXPECT_EQ(page.dynamicDomain, "100");
  EXPECT_EQ(page.windowType, "Hamming");
  EXPECT_TRUE(page.dcUsed);
  ASSERT_EQ(page.lists[0].size(), 3u);
  EXPECT_EQ(page.used[0], (std::vector<short>{1, 0, 1}));
  EXPECT_EQ(page.lists[0][0].ranges, (std::vector<CFreqToZero>{{1, 2}, {5, 3}}));
  // The drive file is missing: no name, nothing opened, nothing reported.
  EXPECT_TRUE(page.driveName.empty());
  EXPECT_TRUE(report.texts().empty());

  page.outputName = "/elsewhere/B.inv";
  BuildFrfFileNames(page.outputName, page.names);
  page.lists[1] = {CFreqToZeroCh{}};
  page.used[1].clear();  // before any response file was opened
  ViConfig saved = c;
  SaveFrfConfiguration(page, saved);
  EXPECT_EQ(RelativeOrFull(saved.configFolder, saved.files.inverseTransferMatrix), "/elsewhere/B.inv");
  EXPECT_EQ(saved.frf.drive, c.frf.drive);
  ASSERT_EQ(saved.frf.response.size(), 1u);
  EXPECT_FALSE(saved.frf.response[0].used);
  EXPECT_EQ(saved.frf.windowType, "Hamming");

  // The sequential drive's stand-in: run.SEQ opens run.WDR.
  ViConfig s = c;
  s.files.whiteNoiseDrive = folder + "run.SEQ";
  std::vector<std::vector<double>> x(1, std::vector<double>(128, 1.0));
  noisetest::writeTimeHistory(dir / "run.WDR", x, 64, 256.0);
  FrfPage p2;
  LoadFrfConfiguration(p2, s, report);
  EXPECT_EQ(p2.driveName, CFilename("run.WDR"));
  EXPECT_TRUE(p2.driveValid);
  // Saving the page keeps the generator's side-by-side drive: the next sequential run of a
  // text-reading solver needs it, a binary-reading one its ".WDR" copy.
  SaveFrfConfiguration(p2, s);
  EXPECT_EQ(std::string(s.files.whiteNoiseDrive), folder + "run.SEQ");
}

TEST(FrfFiles, NamesFollowTheOutputName) {
  FrfNames n;
  EXPECT_FALSE(BuildFrfFileNames("", n));
  ASSERT_TRUE(BuildFrfFileNames("result", n));
  EXPECT_EQ(n.psd, CFilename("result.PSD"));
  EXPECT_EQ(n.exp, CFilename("result.EXP"));
  EXPECT_EQ(n.inv, CFilename("result"));
  ASSERT_TRUE(BuildFrfFileNames("Run1.Inv", n));
  EXPECT_EQ(n.trn, CFilename("Run1.TRN"));
  EXPECT_EQ(n.inv, CFilename("Run1.Inv"));
  EXPECT_EQ(OutputNameFromResponse("noise.rsp", "INV"), CFilename("noise.INV"));
  EXPECT_EQ(OutputNameFromResponse("name", "inv"), CFilename("name.inv"));
  EXPECT_EQ(OutputNameFromResponse("", "inv"), CFilename(""));
}
