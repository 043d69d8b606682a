// A long channel's loop counted in stretches on the workers: every stretch counted on its own,
// the points it leaves fed to the channel's counter in its place. The matrix, cycle total,
// damage sum, status and log must be those of counting every point with one counter, to the
// bit, whatever the worker count, and around the lengths where a stretch more or less is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <sched.h>
#include <thread>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "RainflowTestSupport.h"
#include "core/counting/ExactSum.h"
#include "core/counting/RainflowCounter.h"
#include "core/counting/RainflowN.h"
#include "core/general/Damage.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/Abort.h"
#include "core/general/ReportFile.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/SystemInfo.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using Signal = std::vector<double>;

// ---- The exact sum ---------------------------------------------------------------------------

// Sums whose exact value is known, where adding in order rounds away what the exact sum keeps;
// the rounding of the exact value (to nearest, ties to even, with what lies below the tie);
// the smallest numbers; cancellation; and infinities and NaN carried as a running sum carries
// them.
TEST(ExactSum, RoundsTheExactValueOnceToNearestEven) {
  const double u = std::ldexp(1.0, -53);  // half a unit in the last place of 1
  const double tiny = std::ldexp(1.0, -1074);
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::vector<double> terms;
    double expected;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, 0.0},
      {"two halves make one unit", {1.0, u, u}, 1.0 + 2 * u},
      {"a tie goes to the even neighbour", {1.0, u}, 1.0},
      {"a tie above an odd one goes up", {1.0 + 2 * u, u}, 1.0 + 4 * u},
      {"just above the tie goes up", {1.0, u, std::ldexp(1.0, -100)}, 1.0 + 2 * u},
      {"just below the tie goes down", {1.0, u, -std::ldexp(1.0, -100)}, 1.0},
      {"subnormals", {tiny, tiny, 3 * tiny}, 5 * tiny},
      {"cancellation", {1e300, 1.0, -1e300}, 1.0},
      {"negative", {-1.0, -u, -u}, -(1.0 + 2 * u)},
      {"large", {std::ldexp(1.0, 1023), std::ldexp(1.0, 1022), -std::ldexp(1.0, 1023)},
       std::ldexp(1.0, 1022)},
      {"overflow", {std::ldexp(1.0, 1023), std::ldexp(1.0, 1023)}, inf},
      {"infinity", {1.0, inf, 2.0}, inf},
  };
  for (const Case& c : cases) {
    rainflow::ExactSum s;
    for (double t : c.terms) s.Add(t);
    EXPECT_EQ(s.Value(), c.expected) << c.name;
  }
  rainflow::ExactSum nan;
  nan.Add(1.0);
  nan.Add(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(nan.Value()));
}

// Damages of many magnitudes: the sum is the same in any order and over any split into partial
// sums merged in any order, where a running sum differs.
TEST(ExactSum, SameForAnyOrderAndAnySplit) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-60, 0);
  std::vector<double> terms(20000);
  for (double& t : terms) t = std::ldexp(mantissa(rng), exponent(rng));
  rainflow::ExactSum whole;
  for (double t : terms) whole.Add(t);
  bool runningDiffers = false;
  for (int round = 0; round < 6; ++round) {
    std::shuffle(terms.begin(), terms.end(), rng);
    double running = 0.0;
    for (double t : terms) running += t;
    runningDiffers = runningDiffers || running != whole.Value();
    std::vector<rainflow::ExactSum> parts(1 + round * 3);
    for (std::size_t i = 0; i < terms.size(); ++i) parts[(i * 7 + round) % parts.size()].Add(terms[i]);
    rainflow::ExactSum merged;
    for (std::size_t i = parts.size(); i-- > 0;) merged.Merge(parts[i]);
    EXPECT_EQ(merged.Value(), whole.Value()) << round;
  }
  EXPECT_TRUE(runningDiffers) << "the terms do not show an order at all";
}

// Terms added a batch at a time, in batches of uneven size, give the sum of adding them one by
// one: terms far below a batch's largest, subnormals, negative terms, zeros, and batches beyond
// the 2,048 the batch sum takes at once.
TEST(ExactSum, BatchesGiveTheSumOfTheTerms) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-1074, 60);
  std::uniform_int_distribution<int> kind(0, 9);
  std::vector<double> terms(9000);
  for (double& t : terms) {
    const int k = kind(rng);
    t = k == 0   ? 0.0
        : k == 1 ? -std::ldexp(mantissa(rng), exponent(rng) / 8)
        : k == 2 ? std::ldexp(mantissa(rng), exponent(rng))
                 : std::ldexp(mantissa(rng), -exponent(rng) % 50);
  }
  rainflow::ExactSum one;
  for (double t : terms) one.Add(t);
  for (std::size_t batch : {std::size_t{1}, std::size_t{7}, std::size_t{1024}, std::size_t{5000}}) {
    rainflow::ExactSum batched;
    for (std::size_t at = 0; at < terms.size(); at += batch)
      batched.AddAll(terms.data() + at, std::min(batch, terms.size() - at));
    EXPECT_EQ(batched.Value(), one.Value()) << batch;
  }
}

// Batches whose terms fall at the edges of the range: near the largest double (without
// overflow), terms a whole block of binades apart, the same large term over and over, the
// subnormals beside the smallest normal numbers, and finite terms beside an infinity.
TEST(ExactSum, BatchesAtTheEdgesOfTheRange) {
  const double big = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<std::vector<double>> batches = {
      {big / 4.0, big / 3.0, std::ldexp(1.0, 960), std::ldexp(1.5, 1020)},
      {std::ldexp(1.0, -1074 + 63), std::ldexp(1.0, -1074 + 64), tiny, std::ldexp(1.0, 1)},
      {std::ldexp(1.0, 63), std::ldexp(1.0, 64), std::ldexp(1.0, 127), std::ldexp(1.0, 128)},
      {1.0, inf, 2.0, -big},
  };
  batches.push_back(std::vector<double>(5000, std::ldexp(0.75 - std::ldexp(1.0, -53), 1000)));
  // The largest subnormal and the smallest normal number by turns: the same scale for both.
  std::vector<double> lowest(5000, std::numeric_limits<double>::min());
  for (std::size_t i = 0; i < lowest.size(); i += 2) lowest[i] -= tiny;
  batches.push_back(lowest);
  for (std::size_t k = 0; k < batches.size(); ++k) {
    rainflow::ExactSum one, all;
    for (double t : batches[k]) one.Add(t);
    all.AddAll(batches[k].data(), batches[k].size());
    EXPECT_EQ(all.Value(), one.Value()) << "batch " << k;
  }
}

// ---- Stretches counted on their own ---------------------------------------------------------

// Points that turn at every one: alternately above and below both neighbours; with levels -1,
// samples of a walk of small whole steps instead, with runs and plateaus.
std::vector<double> turningPoints(std::size_t n, std::mt19937_64& rng, int levels) {
  if (levels < 0) {
    std::uniform_int_distribution<int> step(-2, 2);
    std::vector<double> v{0.0};
    while (v.size() < n) v.push_back(std::clamp(v.back() + step(rng), 0.0, 15.0));
    v.resize(n);
    return v;
  }
  std::uniform_int_distribution<int> level(0, levels - 1);
  std::uniform_real_distribution<double> any(0.0, 1.0);
  std::vector<double> v;
  for (std::size_t i = 0; i < n; ++i) {
    // Few levels: valleys and peaks repeat each other's values all the time.
    const double x = levels > 0 ? level(rng) : any(rng);
    const double span = levels > 0 ? levels : 1.0;
    v.push_back(i % 2 ? span + x : x);  // peaks above every valley
  }
  return v;
}

// A stretch's count taken whole and in pieces, the pieces' points left counted again as one
// stretch: the same cycles, damage and points left as counting the stretch whole. Valleys and
// peaks of random values, and of a few levels, where equal values meet at every cut; and
// samples with runs and plateaus, cut anywhere in them.
TEST(RainflowSegment, PiecesAndWhatTheyLeaveCountAsTheWhole) {
  std::mt19937_64 rng(29);
  const CMainDamageParams p = rftest::DamageLine();
  std::vector<std::uint64_t> unused(17 * 17, 0);
  CRainflowCounterSetup setup;
  setup.ClassCount = 16;
  setup.Lower = 0.0;
  setup.Upper = 16.0;
  setup.Width = 1.0;
  setup.Gate = 0.5;
  setup.Damage = &p;
  setup.Matrix = unused.data();
  setup.Last = 100000;
  for (int levels : {0, 2, 3, 8, -1}) {
    for (std::size_t n : {4u, 5u, 9u, 64u, 1001u, 20000u}) {
      CRainflowCounter k;
      k.Start(setup, 1, 0.0);
      const std::vector<double> v = turningPoints(n, rng, levels);
      std::vector<std::uint32_t> offsets(n);
      for (std::size_t i = 0; i < n; ++i) offsets[i] = static_cast<std::uint32_t>(i * 3 + 1);
      CRainflowSegment whole;
      k.CountSegment(v.data(), offsets.data(), n, whole);
      for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{50}, n / 2 + 1}) {
        std::vector<double> leftValues;
        std::vector<std::uint32_t> leftOffsets;
        std::vector<std::uint64_t> matrix(whole.Matrix.size(), 0);
        std::uint64_t cycles = 0;
        rainflow::ExactSum damage;
        const auto take = [&](const CRainflowSegment& s) {
          for (std::size_t i = 0; i < matrix.size(); ++i) matrix[i] += s.Matrix[i];
          cycles += s.Cycles;
          damage.Merge(s.Damage);
        };
        for (std::size_t at = 0; at < n; at += piece) {
          CRainflowSegment s;
          const std::size_t m = std::min(piece, n - at);
          k.CountSegment(v.data() + at, offsets.data() + at, m, s);
          take(s);
          leftValues.insert(leftValues.end(), s.Values.begin(), s.Values.end());
          leftOffsets.insert(leftOffsets.end(), s.Offsets.begin(), s.Offsets.end());
        }
        CRainflowSegment rest;
        k.CountSegment(leftValues.data(), leftOffsets.data(), leftValues.size(), rest);
        take(rest);
        const std::string label =
            "levels " + std::to_string(levels) + ", n " + std::to_string(n) + ", piece " + std::to_string(piece);
        EXPECT_EQ(matrix, whole.Matrix) << label;
        EXPECT_EQ(cycles, whole.Cycles) << label;
        EXPECT_EQ(damage.Value(), whole.Damage.Value()) << label;
        EXPECT_EQ(rest.Values, whole.Values) << label;
        EXPECT_EQ(rest.Offsets, whole.Offsets) << label;
      }
      if (n > 1000) {
        EXPECT_GT(whole.Cycles, n / 8) << "levels " << levels;
      }
    }
  }
}

// A stretch counted the plain way, one point at a time on a stack, as the reference: every
// class index by the class-index routine, every damage by the damage routine.
struct StretchCount {
  std::vector<std::uint64_t> matrix;
  std::uint64_t cycles = 0;
  rainflow::ExactSum damage;
  std::vector<double> values;
  std::vector<std::uint32_t> offsets;
  std::size_t deepest = 0;
};

StretchCount countPointByPoint(const std::vector<double>& v, const std::vector<std::uint32_t>& at,
                               const CRainflowCounterSetup& s) {
  StretchCount r;
  const std::size_t side = s.ClassCount + 1u;
  r.matrix.assign(side * side, 0);
  std::vector<double>& st = r.values;
  std::vector<std::uint32_t>& so = r.offsets;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double x = v[i];
    // A point the one before does not turn at takes its place.
    if (st.size() >= 2) {
      const double y = st[st.size() - 2], z = st.back();
      if (!((z > y && z > x) || (z < y && z < x))) st.pop_back(), so.pop_back();
    } else if (st.size() == 1 && st[0] == x) {
      st.clear(), so.clear();
    }
    st.push_back(x);
    so.push_back(at[i]);
    while (st.size() >= 4) {
      const std::size_t t = st.size();
      const double a = st[t - 4], b = st[t - 3], c = st[t - 2], d = st[t - 1];
      if (!(b > c ? a < c && b < d : a >= c && b >= d)) break;
      if (std::fabs(b - c) >= s.Gate) {
        const auto f = GetClassIndex(nullptr, s.ClassCount, s.Upper, s.Lower, s.Width, b);
        const auto to = GetClassIndex(nullptr, s.ClassCount, s.Upper, s.Lower, s.Width, c);
        if (f != to) {
          ++r.cycles;
          ++r.matrix[f + static_cast<std::size_t>(to) * side];
        }
      }
      if (s.Damage) r.damage.Add(CalcCycleDamage(b, c, s.MinerFlags, *s.Damage));
      st.erase(st.begin() + static_cast<std::ptrdiff_t>(t - 3), st.begin() + static_cast<std::ptrdiff_t>(t - 1));
      so.erase(so.begin() + static_cast<std::ptrdiff_t>(t - 3), so.begin() + static_cast<std::ptrdiff_t>(t - 1));
    }
    r.deepest = std::max(r.deepest, st.size());
  }
  return r;
}

// A stretch against the plain count, in double and in single precision, with every kind of
// damage (none, slopes by products and by pow, a mean-stress correction): random valleys and
// peaks, of a few levels (equal values meet all the time), beyond the classes on both sides,
// samples with runs and plateaus, and a narrowing swing that stays open, with small swings in
// it that close between neighbours while it grows; lengths around the pieces of 1024 points a
// stretch is taken in. The depth's bounds must hold the depth point by point, which
// StretchDepth gives.
TEST(RainflowSegment, StretchCountsAsPointByPoint) {
  std::mt19937_64 rng(31);
  CMainDamageParams products = rftest::DamageLine(), byPow = rftest::DamageLine(), meanStress = rftest::DamageLine();
  byPow.k = 3.5;
  meanStress.MeanStress = 1;
  meanStress.TanaTen = 0.3;
  meanStress.TanaComp = 0.1;
  std::vector<std::uint64_t> unused(17 * 17, 0);
  CRainflowCounterSetup setup;
  setup.ClassCount = 16;
  setup.Lower = 0.0;
  setup.Upper = 16.0;
  setup.Width = 1.0;
  setup.Gate = 0.5;
  setup.Matrix = unused.data();
  setup.Last = 100000;
  struct Kind {
    const char* name;
    std::vector<double> (*points)(std::size_t, std::mt19937_64&);
  };
  const Kind kinds[] = {
      {"random", [](std::size_t n, std::mt19937_64& g) { return turningPoints(n, g, 0); }},
      {"few levels", [](std::size_t n, std::mt19937_64& g) { return turningPoints(n, g, 3); }},
      {"beyond the classes",
       [](std::size_t n, std::mt19937_64& g) {
         std::vector<double> v = turningPoints(n, g, 0);
         for (double& x : v) x = x * 13.0 - 5.0;  // from -5 to 21
         return v;
       }},
      {"runs and plateaus", [](std::size_t n, std::mt19937_64& g) { return turningPoints(n, g, -1); }},
      {"narrowing swing",
       [](std::size_t n, std::mt19937_64& g) {
         std::uniform_int_distribution<int> wiggle(0, 3);
         std::vector<double> v;
         for (std::size_t i = 0; v.size() < n; ++i) {
           const double e = static_cast<double>(i) * 1e-3;
           v.push_back(1.0 + e);  // a valley
           if (wiggle(g) == 0) {
             v.push_back(1.5 + e);
             v.push_back(1.25 + e);
           }
           v.push_back(15.0 - e);  // a peak
         }
         v.resize(n);
         return v;
       }},
  };
  for (const Kind& kind : kinds) {
    for (std::size_t n : {16u, 17u, 40u, 1023u, 1024u, 1025u, 2049u, 5000u}) {
      const std::vector<double> v = kind.points(n, rng);
      std::vector<float> narrow(v.begin(), v.end());
      const std::vector<double> widened(narrow.begin(), narrow.end());
      std::vector<std::uint32_t> offsets(n);
      for (std::size_t i = 0; i < n; ++i) offsets[i] = static_cast<std::uint32_t>(i * 3 + 1);
      const std::vector<const CMainDamageParams*> damages{nullptr, &products, &byPow, &meanStress};
      for (const CMainDamageParams* damage : damages) {
        setup.Damage = damage;
        CRainflowCounter k;
        k.Start(setup, 1, 0.0);
        const std::string label = std::string(kind.name) + ", n " + std::to_string(n) +
                                  ", damage " + (damage ? std::to_string(damage->k) : "none") +
                                  (damage && damage->MeanStress ? " mean stress" : "");
        for (bool single : {false, true}) {
          const std::vector<double>& points = single ? widened : v;
          const StretchCount ref = countPointByPoint(points, offsets, setup);
          CRainflowSegment seg;
          if (single)
            k.CountSegment(narrow.data(), offsets.data(), n, seg);
          else
            k.CountSegment(v.data(), offsets.data(), n, seg);
          const std::string l = label + (single ? ", floats" : "");
          EXPECT_EQ(seg.Matrix, ref.matrix) << l;
          EXPECT_EQ(seg.Cycles, ref.cycles) << l;
          EXPECT_EQ(seg.Damage.Value(), ref.damage.Value()) << l;
          EXPECT_EQ(seg.Values, ref.values) << l;
          EXPECT_EQ(seg.Offsets, ref.offsets) << l;
          EXPECT_LE(seg.DeepestAtLeast, ref.deepest) << l;
          EXPECT_GE(seg.DeepestAtMost, ref.deepest) << l;
          const std::size_t exact =
              single ? CRainflowCounter::StretchDepth(narrow.data(), offsets.data(), n)
                     : CRainflowCounter::StretchDepth(v.data(), offsets.data(), n);
          EXPECT_EQ(exact, ref.deepest) << l;
        }
      }
    }
  }
}

// ---- The run: one long channel in stretches -----------------------------------------------------

struct Result {
  int code = -99;
  int status = 0;
  std::uint64_t cycles = 0;
  std::vector<std::vector<std::uint64_t>> matrices;
  std::vector<double> damages;
  std::string log;
  int floatReads = 0;
  int positionalReads = 0;
};

constexpr unsigned kClasses = 32;
constexpr std::size_t kWhole = std::size_t{1} << 40;  // no stretch is cut

struct RunOptions {
  std::size_t segment = kWhole;
  unsigned workers = 1;
  bool withLog = false;
  double lower = -1000.0, upper = 1000.0;
  std::size_t budget = static_cast<std::size_t>(-1);  // 0: the samples are read again
  bool floatReads = false;  // the file reads its blocks positionally as floats
  // When set: every sample the first pass hands its tap, in order.
  std::vector<double>* tapped = nullptr;
  // When set: the same, channel c's in element c - 1.
  std::vector<Signal>* tappedByChannel = nullptr;
  // When set: the tap holds up the thread that first calls it for this long at every call
  // (a worker whose processor is taken away by turns).
  std::chrono::microseconds holdUp{0};
  std::uint64_t failFrom = 0;  // positional reads from this sample on throw
  int cancelAtPoll = 0;        // the person cancels at this poll of the progress (from 1)
};

// A progress window whose person cancels at the given poll.
class CancelAtPoll final : public kv::ProgressSink {
 public:
  explicit CancelAtPoll(int at) : m_at(at) {}
  bool processEvents() override { return ++m_polls == m_at; }

 private:
  int m_at, m_polls = 0;
};

Result run(const std::vector<Signal>& channels, const RunOptions& o) {
  kv::setWorkerCount(o.workers);
  kvtest::TempDir dir;
  rftest::BlockInput input(channels);
  input.concurrent = true;
  input.floats = o.floatReads;
  input.failFrom = o.failFrom;
  std::vector<rftest::ResultFile::Range> ranges(channels.size(), {o.lower, o.upper});
  rftest::ResultFile result(kClasses, ranges, CFilename((dir / "run.RAI").string()));
  std::vector<CMainClassInfo> classes(channels.size());
  for (CMainClassInfo& c : classes) {
    c.Lower = o.lower;
    c.Upper = o.upper;
    c.ClassCount = kClasses;
    c.Hysteresis = 10.0;
  }
  std::vector<CMainDamageParams> damage(channels.size(), rftest::DamageLine());
  damage.back().k = 3.5;  // a slope taken by pow
  if (channels.size() > 2) {
    // A mean-stress correction: every cycle's own limit, damaged as it closes.
    damage[1].MeanStress = 1;
    damage[1].TanaTen = 0.3;
    damage[1].TanaComp = 0.1;
  }
  std::vector<unsigned> list{0};
  for (std::size_t c = 1; c <= channels.size(); ++c) list.push_back(static_cast<unsigned>(c));
  CInputfileinfo info;
  CReportFile log;
  const CFilename logPath((dir / "run.log").string());
  if (o.withLog) log.OpenLog(logPath, 1);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  Result r;
  r.damages.assign(channels.size(), -1.0);
  {
    CRainflowN rf(kClasses, &result, &input, &list, &classes, damage, &info, "Test", nullptr, "");
    rf.SetSegmentPoints(o.segment);
    if (o.budget != static_cast<std::size_t>(-1)) rf.SetTurningPointBudget(o.budget);
    if (o.tapped)
      rf.m_sampleTap = [&o](int, const double* v, std::uint64_t got, std::uint64_t,
                            std::uint64_t) { o.tapped->insert(o.tapped->end(), v, v + got); };
    if (o.tappedByChannel)
      rf.m_sampleTap = [&o, slow = std::make_shared<std::atomic<std::thread::id>>()](
                           int c, const double* v, std::uint64_t got, std::uint64_t,
                           std::uint64_t) {
        Signal& t = (*o.tappedByChannel)[static_cast<std::size_t>(c) - 1];
        t.insert(t.end(), v, v + got);
        if (o.holdUp.count() == 0) return;
        std::thread::id none;
        slow->compare_exchange_strong(none, std::this_thread::get_id());
        if (slow->load() == std::this_thread::get_id()) std::this_thread::sleep_for(o.holdUp);
      };
    CancelAtPoll sink(o.cancelAtPoll);
    report.queueAnswer(kv::MsgAnswer::Yes);
    CAbort progress(sink, report);
    if (o.cancelAtPoll > 0) {
      CEvaluationArgs a;
      a.First = 1;
      a.Last = channels[0].size();
      a.Log = &log;
      a.Damages = r.damages.data();
      a.Progress = &progress;
      r.code = rf.ProcessChannel(a);
    } else {
      const rftest::RunTotals t = rftest::CountRange(rf, channels[0].size(), log, r.damages.data());
      r.code = t.code;
      r.status = t.status;
      r.cycles = t.cycles;
    }
  }
  r.matrices = result.matrices;
  r.floatReads = input.floatReads.load();
  r.positionalReads = input.positionalReads.load();
  if (o.withLog) {
    log.Close();
    const std::string bytes = kvtest::readBytes(logPath.ToPath());
    const std::size_t at = bytes.find("\r\n\r\n");  // after the header and its times
    r.log = at == std::string::npos ? bytes : bytes.substr(at);
  }
  kv::setWorkerCount(0);
  return r;
}

void expectSame(const Result& split, const Result& whole, const std::string& label) {
  EXPECT_EQ(split.code, whole.code) << label;
  EXPECT_EQ(split.status, whole.status) << label;
  EXPECT_EQ(split.cycles, whole.cycles) << label;
  EXPECT_EQ(split.matrices, whole.matrices) << label;
  EXPECT_EQ(split.damages, whole.damages) << label;
  EXPECT_EQ(split.log, whole.log) << label;
}

constexpr std::size_t kSegment = 32;

// Signals that turn at every sample, so that points are samples: the loop from the first sample
// (the minimum) holds length - 1 points after it, of which the stretches take all but two at
// either end. Lengths around one, two, three and seven stretches and fewer points than workers;
// random valleys and peaks, and valleys and peaks of two levels each, whose equal values meet
// at every cut; two channels side by side, the second with a slope taken by pow.
TEST(RainflowSegments, LengthsAroundTheCutsCountAsOneCounter) {
  std::mt19937_64 rng(41);
  std::vector<std::size_t> lengths{2, 3, 4, 5};
  for (std::size_t k : {1u, 2u, 3u, 7u})
    for (int d : {-1, 0, 1}) lengths.push_back(5 + k * kSegment + d);
  for (std::size_t L : lengths) {
    for (int levels : {0, 2}) {
      std::vector<Signal> ch(2);
      for (Signal& s : ch) {
        s = turningPoints(L, rng, levels);
        for (double& x : s) x = x * 100.0 - 300.0;
        s[0] = -900.0;
      }
      const Result whole = run(ch, {});
      ASSERT_EQ(whole.matrices.size(), 2u);
      if (L > 3) {
        EXPECT_GT(whole.damages[0], 0.0) << L;
      }
      // Two channels are cut into stretches from three workers on.
      for (unsigned workers : {1u, 2u, 3u, 5u}) {
        RunOptions o;
        o.segment = kSegment;
        o.workers = workers;
        expectSame(run(ch, o), whole,
                   "length " + std::to_string(L) + ", levels " + std::to_string(levels) +
                       ", workers " + std::to_string(workers));
      }
    }
  }
}

// A swing that narrows stays open point after point and fills the stack; a smaller narrowing
// swing inside it fills it further for a while, until a valley below it closes it again. The
// counter stops where the stack overflows, also within a stretch whose points left would fit:
// such a stretch is fed point by point. With small swings that close between neighbours, so that
// a stretch's depth is known only within bounds. Depths around the stack's size, on either side
// of it, the inner swing at a few places. The count must be that of one counter.
TEST(RainflowSegments, AStackFilledWithinAStretchStopsAsOneCounter) {
  struct Case {
    std::size_t outer, inner;  // pairs of the two swings
  };
  std::vector<Case> cases;
  for (std::size_t outer : {1800u, 1930u})
    for (std::size_t inner : {100u, 120u, 140u, 160u, 250u}) cases.push_back({outer, inner});
  bool overflowed = false, finished = false;
  for (const Case& c : cases) {
    Signal x;
    for (std::size_t i = 0; i < c.outer; ++i) {
      const double e = static_cast<double>(i) * 1e-3;
      x.push_back(100.0 + e);  // a valley
      if (i % 5 == 1) {
        x.push_back(150.0 + e);
        x.push_back(125.0 + e);
      }
      x.push_back(1500.0 - e);  // a peak
    }
    for (std::size_t j = 0; j < c.inner; ++j) {
      const double e = static_cast<double>(j) * 1e-2;
      x.push_back(500.0 + e);
      x.push_back(1000.0 - e);
    }
    // The valley that closes the inner swing, and more of the outer one, so that the stretch
    // around the inner swing holds its end.
    for (std::size_t j = 0; j < 40; ++j) {
      x.push_back(450.0 + static_cast<double>(j));
      x.push_back(1400.0 - static_cast<double>(j));
    }
    for (double& v : x) v -= 800.0;
    const std::vector<Signal> ch{x, x};
    const Result whole = run(ch, {});
    overflowed = overflowed || whole.code != 0;
    finished = finished || whole.code == 0;
    const std::string label =
        "outer " + std::to_string(c.outer) + ", inner " + std::to_string(c.inner);
    for (unsigned workers : {3u, 5u}) {
      RunOptions o;
      o.segment = 1024;
      o.workers = workers;
      expectSame(run(ch, o), whole, label + ", workers " + std::to_string(workers));
    }
  }
  EXPECT_TRUE(overflowed && finished) << "the depths do not reach both sides of the stack's size";
}

// More channels than workers, by one: the channels share out whole but for the last of the
// list, which is cut into stretches so that the last round does not keep one worker alone.
// Random valleys and peaks, of two levels, and integer steps with plateaus; three channels on
// two workers and four on three, each against one counter per channel.
TEST(RainflowSegments, TheLastRoundsChannelInStretchesCountsAsOneCounter) {
  std::mt19937_64 rng(53);
  for (const std::size_t channels : {3u, 4u}) {
    std::vector<Signal> ch(channels);
    const int levels[] = {0, 2, -1, 0};
    for (std::size_t c = 0; c < channels; ++c) {
      ch[c] = turningPoints(20 * kSegment + 7, rng, levels[c]);
      for (double& x : ch[c]) x = x * 40.0 - 300.0;
      ch[c][0] = -900.0;
    }
    const Result whole = run(ch, {});
    ASSERT_EQ(whole.matrices.size(), channels);
    for (double d : whole.damages) EXPECT_GT(d, 0.0);
    RunOptions o;
    o.segment = kSegment;
    o.workers = static_cast<unsigned>(channels - 1);
    expectSame(run(ch, o), whole, std::to_string(channels) + " channels");
  }
}

// The signals of the benchmarks (a random walk pulled back to zero with a sine under it, sines,
// white noise) and integer steps with plateaus and the minimum repeated, with the minimum inside
// the range so that both runs of the loop, after the start and up to it, are cut; in double and
// in single precision; the sines damaged with a mean-stress correction; with a log, which takes
// nothing from values inside the classes, and with values beyond the classes, whose log lines
// keep the channel whole.
TEST(RainflowSegments, BenchmarkSignalsCountAsOneCounterOnAnyWorkers) {
  std::mt19937_64 rng(43);
  std::normal_distribution<double> step(0.0, 1.0);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> steps(-2, 2);
  const std::size_t L = 30000;
  std::vector<Signal> ch(4);
  double v = 0.0, inc = 0.0, w = 0.0;
  for (std::size_t i = 0; i < L; ++i) {
    const double t = static_cast<double>(i);
    inc = 0.7 * inc + step(rng);
    v = 0.999 * v + inc;
    ch[0].push_back(static_cast<float>(v + 50.0 * std::sin(6.283 * 37.0 * t / 1024.0)));
    ch[1].push_back(300.0 * std::sin(t / 40.0) + 120.0 * std::sin(t / 7.3) + 20.0 * std::sin(t / 2.1));
    ch[2].push_back(400.0 * u(rng));
    w += steps(rng);
    ch[3].push_back(std::clamp(w, -40.0, 40.0) * 10.0);  // plateaus, and at both clamps
  }
  ch[3][L / 2] = -400.0;  // the repeated minimum, with the loop starting in the middle
  struct Case {
    std::size_t segment;
    bool withLog;
    double lower, upper;
  };
  for (const Case& c : {Case{kSegment, false, -1000, 1000}, Case{517, false, -1000, 1000},
                        Case{kSegment, true, -1000, 1000}, Case{kSegment, true, -300, 300}}) {
    RunOptions wholeOptions;
    wholeOptions.withLog = c.withLog;
    wholeOptions.lower = c.lower;
    wholeOptions.upper = c.upper;
    const Result whole = run(ch, wholeOptions);
    EXPECT_EQ(whole.code, 0);
    for (double d : whole.damages) EXPECT_GT(d, 0.0);
    if (c.upper < 1000) {
      EXPECT_NE(whole.log.find("Overflow counting"), std::string::npos);
    }
    // Four channels are cut into stretches from five workers on.
    for (unsigned workers : {1u, 2u, 5u, 8u}) {
      RunOptions o = wholeOptions;
      o.segment = c.segment;
      o.workers = workers;
      expectSame(run(ch, o), whole,
                 "segment " + std::to_string(c.segment) + (c.withLog ? ", log" : "") + ", range " +
                     std::to_string(c.upper) + ", workers " + std::to_string(workers));
    }
  }
}

// ---- Blocks scanned ahead ---------------------------------------------------------------------

// With fewer channels than workers, idle workers find the turning points of blocks read ahead
// of their channel's turn, each block on its own, and the channel's own work joins them on. One
// channel, read in blocks of 65536 samples, with at block starts: a plateau across the start, a
// whole block on one value, a first step that turns the direction at once, a plateau that ends
// at the start, and from one block on values that single precision does not hold. The count
// must be that of one worker and of the samples read again, for any worker count.
TEST(RainflowSegments, BlocksScannedAheadCountAsScannedInOrder) {
  std::mt19937_64 rng(47);
  std::uniform_int_distribution<int> step(-4, 4);
  constexpr std::size_t kBlock = 65536;
  Signal x;
  double v = 0.0;
  for (std::size_t i = 0; i < 8 * kBlock + 1234; ++i) x.push_back(v = std::clamp(v + step(rng), -300.0, 300.0));
  const auto at = [](std::size_t k) { return k * kBlock; };  // a block's first sample
  for (std::size_t i = at(1) - 3; i <= at(1) + 3; ++i) x[i] = x[at(1) - 4];
  std::fill(x.begin() + static_cast<std::ptrdiff_t>(at(2)),
            x.begin() + static_cast<std::ptrdiff_t>(at(3)), x[at(2) - 1]);
  x[at(3)] = x[at(3) - 1] + 50.0;
  x[at(3) + 1] = x[at(3)] - 100.0;
  x[at(4) - 1] = x[at(4)] = x[at(4) - 2] + 1.0;
  x[at(4) + 1] = x[at(4)] + 2.0;
  for (std::size_t i = at(5) + 7; i < x.size(); ++i) x[i] += 0.1;
  const std::vector<Signal> ch{x};
  const Result one = run(ch, {});
  ASSERT_EQ(one.code, 0);
  EXPECT_GT(one.cycles, 1000u);
  RunOptions reread;
  reread.budget = 0;
  expectSame(run(ch, reread), one, "samples read again");
  for (unsigned workers : {2u, 5u, 8u}) {
    RunOptions o;
    o.workers = workers;
    expectSame(run(ch, o), one, "workers " + std::to_string(workers));
    o.segment = 4096;
    expectSame(run(ch, o), one, "in stretches, workers " + std::to_string(workers));
  }
}

// ---- Blocks read as floats ------------------------------------------------------------------

// A file that reads its float values positionally has the first pass's blocks read as floats,
// by the workers or, on one worker, through the file object. One channel of values exact in single precision, turning at every sample, with
// lengths around the block edges (65536 samples), a value next to the minimum at the start and
// the minimum twice late in the range, so that the points' extremes, searched in parts, come
// from a later part and its first place; also
// with a NaN at a block start, with the points too many to keep (the extremes then come from
// the samples), and with the samples handed to a tap. Every count must be that of one worker
// reading doubles.
TEST(RainflowSegments, BlocksReadAsFloatsCountAsDoubles) {
  std::mt19937_64 rng(53);
  std::uniform_int_distribution<int> level(0, 400);
  constexpr std::size_t kBlock = 65536;
  struct Case {
    std::size_t length;
    bool nan, keepNoPoints, tap;
  };
  std::vector<Case> cases;
  for (std::size_t L : {std::size_t{2}, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 1,
                        5 * kBlock - 1, 5 * kBlock + 3})
    cases.push_back({L, false, false, false});
  cases.push_back({2 * kBlock + 7, true, false, false});
  cases.push_back({3 * kBlock + 7, false, true, false});
  cases.push_back({3 * kBlock + 7, false, false, true});
  for (const Case& c : cases) {
    Signal x(c.length);
    for (std::size_t i = 0; i < c.length; ++i)
      x[i] = (i % 2 ? 1.0 : -1.0) * (static_cast<double>(level(rng)) * 0.25 + 10.0);
    if (c.length > 4) {
      x[1] = -899.75;  // smaller than every other part's points but one
      x[c.length - 3] = x[c.length * 3 / 4 | 1] = -900.0;
    }
    if (c.nan) x[kBlock] = std::nan("");
    const std::string label = "length " + std::to_string(c.length) + (c.nan ? ", NaN" : "") +
                              (c.keepNoPoints ? ", read again" : "") + (c.tap ? ", tap" : "");
    const std::vector<Signal> ch{x};
    RunOptions plain;
    if (c.keepNoPoints) plain.budget = 0;
    const Result one = run(ch, plain);
    if (!c.nan) {
      EXPECT_EQ(one.code, 0) << label;
    }
    for (unsigned workers : {1u, 2u, 5u}) {
      std::vector<double> tapped;
      RunOptions o = plain;
      o.workers = workers;
      o.floatReads = true;
      o.segment = 4096;
      if (c.tap) o.tapped = &tapped;
      const Result r = run(ch, o);
      expectSame(r, one, label + ", workers " + std::to_string(workers));
      EXPECT_GT(r.floatReads, 0) << label;
      if (c.tap) {
        EXPECT_EQ(tapped, x) << label;
      }
    }
  }
}

// ---- Channels read by every worker --------------------------------------------------------------

// With at least as many channels as workers and positional reads, each worker reads blocks into
// slots of its own and works on every channel of them, in order where the channel's part of the
// block before is taken, else ahead. Five
// channels (blocks of 65536 samples) of a walk, sines, a walk with a NaN at a block start, a
// constant and integer steps with plateaus across block starts, read as floats and as doubles,
// on two to five workers; also with the points of some channels too many to keep, and with the
// samples handed to a tap, which must see each channel's samples in order. Every count must be
// that of one worker.
TEST(RainflowSegments, ChannelsReadInTurnCountAsOneWorker) {
  std::mt19937_64 rng(59);
  std::uniform_int_distribution<int> step(-4, 4);
  constexpr std::size_t kBlock = 65536, L = 3 * kBlock + 17;
  std::vector<Signal> ch(5, Signal(L));
  double a = 0.0, b = 0.0, w = 0.0;
  for (std::size_t i = 0; i < L; ++i) {
    a = std::clamp(a + step(rng), -300.0, 300.0);
    b = std::clamp(b + step(rng), -200.0, 200.0);
    w += i % 3 == 0 ? step(rng) : 0;  // plateaus of three samples and more
    ch[0][i] = a;
    ch[1][i] = std::round(200.0 * std::sin(static_cast<double>(i) / 300.0)) + (i % 5 == 0 ? 1.0 : 0.0);
    ch[2][i] = b;
    ch[3][i] = 5.0;
    ch[4][i] = std::clamp(w, -80.0, 80.0);
  }
  ch[2][2 * kBlock] = std::nan("");
  ch[0][kBlock + 5] = -700.0;  // the minimum inside the second block
  struct Case {
    std::size_t budget;
    bool tap;
  };
  constexpr std::size_t kAll = static_cast<std::size_t>(-1);
  for (const Case& c : {Case{kAll, false}, Case{5 * 60000, false}, Case{kAll, true}}) {
    RunOptions plain;
    plain.budget = c.budget;
    const Result one = run(ch, plain);
    EXPECT_EQ(one.code, 1) << "the NaN fails its channel and the run";
    EXPECT_GT(one.damages[0], 0.0);
    EXPECT_GT(one.damages[4], 0.0);
    for (bool floats : {false, true})
      for (unsigned workers : {2u, 3u, 5u}) {
        const std::string label = "budget " + std::to_string(c.budget) + (c.tap ? ", tap" : "") +
                                  (floats ? ", floats" : "") + ", workers " +
                                  std::to_string(workers);
        std::vector<Signal> tapped(ch.size());
        RunOptions o = plain;
        o.workers = workers;
        o.floatReads = floats;
        o.segment = 4096;
        if (c.tap) o.tappedByChannel = &tapped;
        const Result r = run(ch, o);
        expectSame(r, one, label);
        EXPECT_EQ(r.floatReads > 0, floats) << label;
        if (!c.tap) continue;
        for (std::size_t k = 0; k < ch.size(); ++k) {
          ASSERT_EQ(tapped[k].size(), L) << label << ", channel " << k + 1;
          for (std::size_t i = 0; i < L; ++i)
            if (!(tapped[k][i] == ch[k][i]) && !(std::isnan(tapped[k][i]) && std::isnan(ch[k][i])))
              ADD_FAILURE() << label << ", channel " << k + 1 << ", sample " << i + 1;
        }
      }
  }
}

// One worker held up at every part it takes in order (its processor taken away by turns, as in
// a virtual machine): the others read on into their own slots, and once those are full take
// the parts of its blocks that it has not begun. Twelve blocks of five channels, so the slots
// fill; each channel's samples must still reach the tap in order and every count must be that
// of one worker. (Who takes which part depends on the timing, so it is not checked here.)
TEST(RainflowSegments, AWorkerHeldUpLeavesItsPartsToTheOthers) {
  std::mt19937_64 rng(67);
  std::uniform_int_distribution<int> step(-4, 4);
  constexpr std::size_t kBlock = 65536, kBlocks = 12, L = kBlocks * kBlock - 5;
  std::vector<Signal> ch(5, Signal(L));
  for (std::size_t k = 0; k < ch.size(); ++k) {
    double v = 0.0;
    for (std::size_t i = 0; i < L; ++i)
      ch[k][i] = v = std::clamp(v + step(rng) * (k % 2 ? 1.0 : 0.5), -400.0, 400.0);
  }
  const Result one = run(ch, RunOptions{});
  ASSERT_EQ(one.code, 0);
  for (bool floats : {false, true})
    for (unsigned workers : {2u, 3u}) {
      const std::string label =
          std::string(floats ? "floats" : "doubles") + ", workers " + std::to_string(workers);
      std::vector<Signal> tapped(ch.size());
      RunOptions o;
      o.workers = workers;
      o.floatReads = floats;
      o.tappedByChannel = &tapped;
      o.holdUp = std::chrono::milliseconds(10);
      const Result r = run(ch, o);
      expectSame(r, one, label);
      for (std::size_t k = 0; k < ch.size(); ++k)
        EXPECT_EQ(tapped[k], ch[k]) << label << ", channel " << k + 1;
    }
}

// A read that fails in the first pass stops the run and is reported, for blocks read into each
// worker's own slots and blocks shared out from a ring alike, early and late in the range: no
// worker may be left waiting for a block that is never worked on.
TEST(RainflowSegments, AReadFailingInTheFirstPassStopsTheRun) {
  std::mt19937_64 rng(61);
  std::uniform_int_distribution<int> step(-4, 4);
  constexpr std::size_t kBlock = 65536, L = 6 * kBlock;
  for (const std::size_t channels : {1u, 4u}) {
    std::vector<Signal> ch(channels, Signal(L));
    for (Signal& x : ch) {
      double v = 0.0;
      for (double& s : x) s = v = std::clamp(v + step(rng), -300.0, 300.0);
    }
    for (const std::uint64_t failFrom : {std::uint64_t{1}, std::uint64_t{4 * kBlock + 1}})
      for (unsigned workers : {1u, 2u, 4u}) {
        // One worker reads positionally only where its blocks are read ahead.
        if (workers == 1 && kv::usableCpuCount() < 2) continue;
        const std::string label = std::to_string(channels) + " channels, failing from " +
                                  std::to_string(failFrom) + ", workers " +
                                  std::to_string(workers);
        RunOptions o;
        o.workers = workers;
        o.floatReads = true;
        o.failFrom = failFrom;
        o.withLog = true;
        const Result r = run(ch, o);
        EXPECT_EQ(r.code, 1) << label;
        EXPECT_NE(r.log.find("read failed"), std::string::npos) << label;
      }
  }
}

// ---- One worker with its blocks read ahead ------------------------------------------------------

// Runs `fn` with the calling thread on one processor of those it may use, so that a run on one
// worker finds no second processor for a reader beside it; the thread's processors after.
template <typename Fn>
void onOneProcessor(Fn&& fn) {
  cpu_set_t was, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof was, &was), 0);
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &was)) {
      CPU_SET(c, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  fn();
  sched_setaffinity(0, sizeof was, &was);
}

// On one worker with a second processor free, blocks of all channels of a megabyte and more
// are read ahead by a thread beside the worker; on one processor the worker reads them itself.
// One and four channels of walks (a megabyte of floats is 262,144 samples of one, 65,536 of
// four), read as floats and as doubles: the counts, damages and log must be the same both ways,
// each channel's samples must reach the tap in order, and a run cancelled at its third poll of
// the progress must end as cancelled both ways, leaving no reader behind.
TEST(RainflowSegments, OneWorkerWithItsBlocksReadAheadCountsAsReadingThemItself) {
  if (kv::usableCpuCount() < 2) GTEST_SKIP() << "one processor: no reader beside the worker";
  std::mt19937_64 rng(71);
  std::uniform_int_distribution<int> step(-4, 4);
  constexpr std::size_t L = 9 * 65536 + 11;
  for (const std::size_t channels : {1u, 4u})
    for (bool floats : {false, true})
      for (int cancelAt : {0, 3}) {
        std::vector<Signal> ch(channels, Signal(L));
        for (std::size_t k = 0; k < ch.size(); ++k) {
          double v = 0.0;
          for (std::size_t i = 0; i < L; ++i)
            ch[k][i] = v = std::clamp(v + step(rng) * (k % 2 ? 1.0 : 0.5), -400.0, 400.0);
        }
        const std::string label = std::to_string(channels) + " channels, " +
                                  (floats ? "floats" : "doubles") + (cancelAt ? ", cancelled" : "");
        RunOptions o;
        o.floatReads = floats;
        o.withLog = true;
        o.cancelAtPoll = cancelAt;
        std::vector<Signal> tappedAlone(ch.size()), tappedAhead(ch.size());
        Result alone, ahead;
        o.tappedByChannel = &tappedAlone;
        onOneProcessor([&] { alone = run(ch, o); });
        o.tappedByChannel = &tappedAhead;
        ahead = run(ch, o);
        EXPECT_EQ(alone.positionalReads, 0) << label;
        EXPECT_GT(ahead.positionalReads, 0) << label;
        expectSame(ahead, alone, label);
        if (cancelAt) {
          EXPECT_NE(ahead.code, 0) << label;
          continue;
        }
        EXPECT_EQ(ahead.code, 0) << label;
        for (std::size_t k = 0; k < ch.size(); ++k)
          EXPECT_EQ(tappedAhead[k], ch[k]) << label << ", channel " << k + 1;
      }
}

}  // namespace
