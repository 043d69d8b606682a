/*
 * Runs the time-signal routines on small measurement files in a temporary directory and compares
 * what they return and what they leave on disk. Where samples are changed, the file is opened for
 * writing, closed again, and its channels are then read back by path. Samples are numbered from 1,
 * so sample s sits at index s - 1 of a channel read back. The fade at the file ends is compared
 * with a Python script doing the same computation in double precision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "LuranFixture.h"
#include "core/services/TimeSignalUtilities.h"
#include "office/PythonReader.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace svctest;

TEST(TimePlotRange, IsKeptInsideTheFile) {
  kvtest::TempDir dir;
  writeLuran(dir / "r.RMS", 1, 1000, [](std::uint64_t, int) { return 0.0; });
  auto f = openLuran(dir / "r.RMS", kRead);
  ASSERT_TRUE(f);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  CTimePlot plot(f.get());
  struct Case {
    // min is the smallest accepted end - start: 1000 - 995 = 5 fails for 10, 1000 - 1 = 999 passes
    // for 999. A start of 0 becomes 1, an end before the start becomes the last sample, and a
    // start beyond the file moves to 999, one before the end. Equal bounds fail even with min 0. A
    // refused range keeps its bounds.
    std::uint64_t start, end, min;
    int result;
    std::uint64_t wantStart, wantEnd;
  } cases[] = {
      {0, 0, 10, 1, 1, 1000},     {995, 1000, 10, 0, 995, 1000}, {1500, 2000, 1, 1, 999, 1000},
      {10, 1, 5, 1, 10, 1000},    {500, 500, 0, 0, 500, 500},    {1, 1000, 999, 1, 1, 1000},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the single request expected below belongs to this case alone.
    report.clear();
    std::uint64_t s = c.start, e = c.end;
    EXPECT_EQ(plot.ValidateRange(s, e, c.min), c.result) << c.start << ".." << c.end;
    EXPECT_EQ(s, c.wantStart);
    EXPECT_EQ(e, c.wantEnd);
    if (c.result == 0) {
      ASSERT_EQ(report.requests().size(), 1u);
      EXPECT_EQ(report.requests()[0].text, "Falsches Zeichen im Start/Ende - Feld");
      EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
    }
  }
  writeLuran(dir / "one.RMS", 1, 1, [](std::uint64_t, int) { return 0.0; });
  auto g = openLuran(dir / "one.RMS", kRead);
  std::uint64_t s = 0, e = 0;
  EXPECT_EQ(CTimePlot(g.get()).ValidateRange(s, e, 0), 0);  // no range in one sample
}

TEST(SmoothJoints, BlendsTheNeighboursOfEachJointIntoTheirMean) {
  kvtest::TempDir dir;
  auto x = [](std::uint64_t s, int c) { return c == 1 ? double(s * s) : 50.0 - double(s); };
  writeLuran(dir / "j.RMS", 2, 20, x);
  {
    auto f = openLuran(dir / "j.RMS", kReadWrite);
    ASSERT_TRUE(f);
    // w = 4 (h = 2) at 10; 19 is too close to the end (needs 19 + 2 + 1 samples); 1 reaches
    // the first sample.
    EXPECT_EQ(SmoothJoints(*f, {10, 19, 1}, 4), 1);
    f->Close();
  }
  for (int c : {1, 2}) {
    std::vector<double> v = channel(dir / "j.RMS", c);
    ASSERT_EQ(v.size(), 20u);
    auto at = [&](std::uint64_t s) { return v[s - 1]; };
    // For channel 1, m = (100 + 121) / 2 = 110.5. Sample 11 becomes 0.25 x 121 + 0.75 x 110.5 =
    // 113.125 and sample 9 becomes 103.125; samples 8 and 12 lie outside the window.
    const double m = 0.5 * (x(10, c) + x(11, c));
    EXPECT_FLOAT_EQ(at(10), m);
    EXPECT_FLOAT_EQ(at(11), 0.25 * x(11, c) + 0.75 * m);
    EXPECT_FLOAT_EQ(at(9), 0.25 * x(9, c) + 0.75 * m);
    EXPECT_FLOAT_EQ(at(12), x(12, c));
    EXPECT_FLOAT_EQ(at(8), x(8, c));
    EXPECT_FLOAT_EQ(at(19), x(19, c));
    // Joint 1 has no sample to its left, so it changes samples 1 and 2 only: in channel 1 to 2.5
    // and 0.25 x 4 + 0.75 x 2.5 = 2.875.
    const double m1 = 0.5 * (x(1, c) + x(2, c));
    EXPECT_FLOAT_EQ(at(1), m1);
    EXPECT_FLOAT_EQ(at(2), 0.25 * x(2, c) + 0.75 * m1);
  }
}

// The expected fade computed independently with numpy and scipy's cubic splines.
const char* kFadeScript = R"(
import sys
import numpy as np
from scipy.interpolate import CubicSpline
E, L = int(sys.argv[1]), int(sys.argv[2])
v = np.array([float(a) for a in sys.argv[3:]])   # samples 1..L at v[0..L-1]
at = lambda s: s - 1
slope = v[at(E - 3)] / abs(E - 4)
v[0:4] = 0
for s in range(5, E - 2):
    q = s / (E - 3)
    v[at(s)] = (s - 1) * slope * (1 - q) + q * v[at(s)]
n = (E // 2) * 2 + 1
xs = np.arange(0, n, 2)
v[0:n] = CubicSpline(xs, v[xs], bc_type="not-a-knot")(np.arange(n))
s0 = 1 if L - 3 <= 4 else L - E - 3
end = v[at(s0)] / abs(L - s0)
v[at(L - 2):] = 0
c = 5
for s in range(L - 3, s0 - 1, -1):
    q = c / (E + 4)
    v[at(s)] = q * v[at(s)] + (1 - q) * (L - s - 3) * end
    c += 1
m = ((E + 1) // 2) * 2 + 1
first = L - m + 1
xs = np.arange(0, m, 2)
seg = v[at(first):]
v[at(first):] = CubicSpline(xs, seg[xs], bc_type="natural")(np.arange(m))
print(" ".join("%.17g" % a for a in v))
)";

TEST(ZeroSignalEnds, FadesListedChannelsAsTheIndependentComputationDoes) {
  if (!kvtest::havePython("scipy")) GTEST_SKIP() << "scipy not available";
  kvtest::TempDir dir;
  const std::uint64_t L = 60;
  auto x = [](std::uint64_t s, int c) { return c == 2 ? 10.0 + 3.0 * std::sin(0.3 * double(s)) : 7.0; };
  // Even and odd lengths take different spline spans at the start, 13 samples for 12 and 11 for
  // 11; at the end both take 13. The file is rewritten for each, as the fade changes it in place.
  for (std::uint64_t E : {12u, 11u}) {
    writeLuran(dir / "z.RMS", 3, L, x);
    {
      auto f = openLuran(dir / "z.RMS", kReadWrite);
      ASSERT_TRUE(f);
      kv::ScriptedProgressSink sink;
      EXPECT_EQ(ZeroSignalEnds(*f, E, ChannelList{0, 2}, &sink), 1);
      EXPECT_EQ(sink.status, "Bearbeiten der Datei");
      f->Close();
    }
    std::vector<std::string> args{std::to_string(E), std::to_string(L)};
    // The script must start from the values at float precision; %.17g then passes each double on
    // without loss.
    for (std::uint64_t s = 1; s <= L; ++s) args.push_back(kv::format("%.17g", double(float(x(s, 2)))));
    auto out = kvtest::runPython(kFadeScript, args);
    ASSERT_TRUE(out);
    std::istringstream in(*out);
    std::vector<double> got = channel(dir / "z.RMS", 2);
    ASSERT_EQ(got.size(), L);
    for (std::uint64_t s = 1; s <= L; ++s) {
      double want;
      in >> want;
      EXPECT_NEAR(got[s - 1], want, 2e-5) << "E " << E << " sample " << s;
    }
    // The outermost samples are spline knots that were set to zero before, so the spline passes
    // through zero there.
    EXPECT_NEAR(got[0], 0.0, 1e-12);
    EXPECT_NEAR(got[L - 1], 0.0, 1e-12);
    for (double v : channel(dir / "z.RMS", 1)) EXPECT_EQ(v, 7.0);  // not listed: untouched
  }
}

TEST(ZeroSignalEnds, TooShortFilesAndRampsChangeNothing) {
  kvtest::TempDir dir;
  writeLuran(dir / "s.RMS", 1, 30, [](std::uint64_t, int) { return 4.0; });
  auto f = openLuran(dir / "s.RMS", kReadWrite);
  ASSERT_TRUE(f);
  EXPECT_EQ(ZeroSignalEnds(*f, 12, ChannelList{0, 1}), 0);  // 30 < 2 x 12 + 8
  // Here the file is long enough, 2 x 5 + 8 = 18 samples, so it is the ramp length itself that is
  // refused.
  EXPECT_EQ(ZeroSignalEnds(*f, 5, ChannelList{0, 1}), 0);
  f->Close();
  for (double v : channel(dir / "s.RMS", 1)) EXPECT_EQ(v, 4.0);
}

TEST(ChannelTitles, FromTheFilesChannels) {
  kvtest::TempDir dir;
  writeLuran(dir / "t.RMS", 2, 3, [](std::uint64_t, int) { return 0.0; });
  auto f = openLuran(dir / "t.RMS", kRead);
  std::string name, unit;
  AppendChannelTitle(*f, 1, name, unit);
  // Appending the same channel again must not repeat its title or unit.
  AppendChannelTitle(*f, 1, name, unit);
  EXPECT_EQ(name, "Ch1");
  EXPECT_EQ(unit, "[kN]");
  std::string n2, u2;
  MergeAxisTitles(*f, 1, 2, n2, u2);
  EXPECT_EQ(n2, "Ch1 - Ch2");
  // Unlike the repeated append, merging two channels keeps both units even when they are equal.
  EXPECT_EQ(u2, "[kN] - [kN]");
}

}  // namespace
