// The order cut: an order sine at constant speed is reproduced and removed exactly while a fixed
// frequency stays, a run-up is followed, the scan stops above Nyquist, and the run over a file
// writes the speed unchanged, keeps the signal where no centre reached with "order removed",
// and writes what was computed when cancelled.
#include "core/frequency/OrderCut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../processing/ProcessingFixture.h"

using namespace proctest;

namespace {

using V = std::vector<double>;
constexpr double kPi = std::numbers::pi;

struct OrderSignal {
  V signal, speed, order, other;  // speed in revolutions per second
};

// s = A·cos(Φ + θ) + B·sin(2π·80 Hz·t) + 0.3, Φ integrated from the speed as the order's phase.
OrderSignal makeSignal(std::size_t n, double rate, double order, const std::function<double(std::size_t)>& rps) {
  OrderSignal o;
  double phi = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    o.speed.push_back(rps(i));
    o.order.push_back(1.7 * std::cos(phi + 0.4));
    o.other.push_back(0.8 * std::sin(2.0 * kPi * 80.0 * static_cast<double>(i) / rate));
    o.signal.push_back(o.order.back() + o.other.back() + 0.3);
    phi += 2.0 * kPi * order * o.speed.back() / rate;
  }
  return o;
}

double largestError(const V& a, const V& b, std::size_t from, std::size_t to) {
  double e = 0.0;
  for (std::size_t i = from; i < to; ++i) e = std::max(e, std::abs(a[i] - b[i]));
  return e;
}

TEST(OrderComponent, ConstantSpeedOrderReproducedOtherFrequencyKept) {
  const double rate = 1024.0;
  const OrderSignal o = makeSignal(8192, rate, 2.0, [](std::size_t) { return 25.0; });  // 50 Hz
  V c;
  const OrderComponentResult r = ExtractOrderComponent(o.signal, o.speed, rate, 2.0, 1024, c);
  EXPECT_EQ(r.half, 512u);
  EXPECT_EQ(r.firstCentre, 512u);
  EXPECT_EQ(r.endCentre, 8192u - 512u);
  EXPECT_LT(largestError(c, o.order, r.firstCentre, r.endCentre), 1e-3);
  V removed(o.signal);
  for (std::size_t i = 0; i < removed.size(); ++i) removed[i] -= c[i];
  V rest(o.other);
  for (double& v : rest) v += 0.3;
  EXPECT_LT(largestError(removed, rest, r.firstCentre, r.endCentre), 1e-3);
  // Where no window fits there is no component.
  EXPECT_EQ(c[0], 0.0);
  EXPECT_EQ(c[511], 0.0);
  EXPECT_EQ(c[8191 - 511], 0.0);
}

TEST(OrderComponent, RunUpIsFollowedAndScanStopsAboveNyquist) {
  const double rate = 1024.0;
  const std::size_t n = 20000;
  // 1000 -> 3000 rpm, order 1: 16.7 -> 50 Hz.
  const OrderSignal o = makeSignal(n, rate, 1.0, [&](std::size_t i) { return (1000.0 + 2000.0 * i / n) / 60.0; });
  V c;
  const OrderComponentResult r = ExtractOrderComponent(o.signal, o.speed, rate, 1.0, 1024, c);
  double e2 = 0.0, s2 = 0.0;
  for (std::size_t i = r.firstCentre; i < r.endCentre; ++i) {
    e2 += (c[i] - o.order[i]) * (c[i] - o.order[i]);
    s2 += o.order[i] * o.order[i];
  }
  EXPECT_LT(std::sqrt(e2 / s2), 0.02);

  // At 150 Hz a 100 Hz order lies above Nyquist from the first centre on: only that one is done.
  const OrderSignal fast = makeSignal(2000, 150.0, 2.0, [](std::size_t) { return 50.0; });
  const OrderComponentResult f = ExtractOrderComponent(fast.signal, fast.speed, 150.0, 2.0, 64, c);
  EXPECT_EQ(f.endCentre, f.firstCentre + 1);
  EXPECT_EQ(c[f.firstCentre + 1], 0.0);
}

class OrderCutRunTest : public RunTest {
 protected:
  // Channel 1 the speed in rpm, channel 2 the response.
  OrderSignal writeInput(std::size_t n) {
    OrderSignal o = makeSignal(n, 1024.0, 2.0, [](std::size_t) { return 25.0; });
    SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = 2;
    spec.samples = n;
    spec.rate = 1024.0;
    writeSignal(dir.path(), "run.rsp", spec,
                [&](std::uint64_t s, int c) { return c == 1 ? o.speed[s - 1] * 60.0 : o.signal[s - 1]; });
    return o;
  }
  OrderCutJob job(std::size_t n) {
    OrderCutJob j;
    j.dataDirectory = CFilename(dir.path().string() + "/");
    j.files = {record("run.rsp", FT_RPC, 1, n)};
    j.channels = {0, 1, 2};
    return j;
  }
};

TEST_F(OrderCutRunTest, FileOfOrderRemovedAndOrderOnly) {
  const std::size_t n = 6000;
  const OrderSignal o = writeInput(n);
  for (int method : {1, 2}) {
    OrderCutSettings s;
    s.speedChannel = 1;
    s.method = method;
    s.order = 2.0;
    s.outputName = "cut" + std::to_string(method) + ".rsp";
    COrderCutRun run(s, job(n), report);
    ASSERT_EQ(run.ComputeOrderCut(progress), 1) << method;
    const V speed = channel(dir.path() / s.outputName, 1), out = channel(dir.path() / s.outputName, 2);
    ASSERT_GE(out.size(), n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_NEAR(speed[i], o.speed[i] * 60.0, 1e-3) << i;
    for (std::size_t i = 512; i < n - 512; i += 7) {
      const double want = method == 1 ? o.order[i] : o.other[i] + 0.3;
      ASSERT_NEAR(out[i], want, 2e-3) << method << " " << i;
    }
    // The last half block before the last sample is 0 with either method; the last sample
    // keeps what the pass gave it (no centre reached it: 0, or the signal with the order removed).
    for (std::size_t i = n - 1 - 512; i < n - 1; ++i) ASSERT_EQ(out[i], 0.0) << method << " " << i;
    EXPECT_NEAR(out[n - 1], method == 1 ? 0.0 : o.signal[n - 1], 1e-5) << method;
  }
}

// A cancel still writes the file with what was computed: the channel not scanned has no order
// component (0 with "order only", the signal with "order removed"). Bad settings write nothing.
TEST_F(OrderCutRunTest, CancelWritesWhatWasComputedAndBadSettingsWriteNothing) {
  const std::size_t n = 3000;
  const OrderSignal o = writeInput(n);
  report.queueAnswer(kv::MsgAnswer::Yes);  // "really cancel?"
  progress.OnCancel();
  for (int method : {1, 2}) {
    OrderCutSettings s;
    s.method = method;
    s.outputName = "cancelled" + std::to_string(method) + ".rsp";
    COrderCutRun cancelled(s, job(n), report);
    EXPECT_EQ(cancelled.ComputeOrderCut(progress), 1) << method;
    const V out = channel(dir.path() / s.outputName, 2);
    ASSERT_GE(out.size(), n);
    for (std::size_t i = 0; i < n - 1 - 512; i += 11)
      ASSERT_NEAR(out[i], method == 1 ? 0.0 : o.signal[i], 1e-5) << method << " " << i;
  }

  OrderCutSettings s;
  s.outputName = "never.rsp";
  CAbort fresh(sink, report);
  s.speedChannel = 3;  // not selected
  COrderCutRun noSpeed(s, job(n), report);
  EXPECT_EQ(noSpeed.ComputeOrderCut(fresh), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "never.rsp"));
}

// Why the component is found by demodulation: the correlation with a windowed sine whose phase
// is 0 on the centre sample (the wavelet form) gives A·cos Φ for the order sine A·sin Φ, a
// quarter period off, so taking it away leaves the order in the signal, larger than before; the
// demodulation takes it away.
TEST(OrderComponent, DemodulationRemovesTheOrderWhereTheSineWaveletShiftsIt) {
  const double rate = 1024.0, rps = 25.0, order = 2.0;
  const std::size_t n = 6000, half = 512, L = 2 * half + 1;
  V signal(n), speed(n, rps);
  for (std::size_t i = 0; i < n; ++i) signal[i] = std::sin(2.0 * kPi * order * rps * static_cast<double>(i) / rate);
  // The wavelet form: ψ(k) = sin of the order's phase from the centre, q = 1 / Σ w·ψ².
  const auto wavelet = [&](std::size_t p) {
    double num = 0.0, norm = 0.0;
    for (std::size_t k = 0; k < L; ++k) {
      const double w = 0.5 * (1.0 - std::cos(2.0 * kPi * static_cast<double>(k) / static_cast<double>(L - 1)));
      const double psi = std::sin(2.0 * kPi * order * rps * (static_cast<double>(k) - half) / rate);
      num += signal[p - half + k] * w * psi;
      norm += w * psi * psi;
    }
    return num / norm;
  };
  V c;
  ExtractOrderComponent(signal, speed, rate, order, 1024, c);
  double left = 0.0, leftByWavelet = 0.0, power = 0.0;
  for (std::size_t p = 2 * half; p < n - 2 * half; p += 3) {
    left += (signal[p] - c[p]) * (signal[p] - c[p]);
    leftByWavelet += (signal[p] - wavelet(p)) * (signal[p] - wavelet(p));
    power += signal[p] * signal[p];
  }
  EXPECT_LT(std::sqrt(left / power), 1e-3);
  EXPECT_NEAR(std::sqrt(leftByWavelet / power), std::sqrt(2.0), 0.01);
}

TEST(OrderCutNames, Defaults) {
  OrderCutJob j;
  j.files = {record("Fahrt.rsp", FT_RPC)};
  EXPECT_EQ(OrderCutDefaultName(j), "FahrtW.rsp");
  j.files = {record("Fahrt.rms", FT_LURAN)};
  EXPECT_EQ(OrderCutDefaultName(j), "FahrtW.RMS");
  j.files = {record("a.dat", FT_RPC), record("b.dat", FT_RPC)};
  EXPECT_EQ(OrderCutDefaultName(j), "*W.dat");
}

}  // namespace
