// The first pass of a counting run hands blocks and parts of blocks from worker to worker. A
// worker may lose its processor between any two steps of that hand-over, on a loaded machine
// for as long as the others need to finish the whole pass. Here a worker is held at such a
// step until every other worker has done all it can (it waits with nothing to do, or has left
// the pass), and only then goes on; the counts must be those of one worker to the bit. A stress
// run makes every worker give up its processor at random at those steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RainflowTestSupport.h"
#include "core/counting/HandOverWatch.h"
#include "core/counting/RainflowN.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "platform/Parallel.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace handover_test {

using rainflow::HandOverPoint;

// Samples per block of the first pass with up to 8 channels listed (4 MB of doubles for all).
constexpr std::uint64_t kBlock = 65536;
constexpr int kChannels = 8;
// Blocks enough for every worker's two slots on 8 workers and two more: a block's place in the
// list of blocks read is then taken by a later block while the pass runs.
constexpr std::uint64_t kBlocks = 18;
constexpr std::uint64_t kLength = kBlocks * kBlock - 77;

// Channels of float samples in memory (every sample exact in single precision), read in
// blocks: positionally (by several workers at once, as floats or doubles) or through the file
// object.
class SampleInput : public CMemoryFormat {
 public:
  SampleInput(const std::vector<std::vector<float>>& channels, bool positional, bool floats)
      : CMemoryFormat(static_cast<int>(channels.size()), {std::vector<double>(channels.size())},
                      2),
        m_channels(channels),
        m_positional(positional),
        m_floats(floats) {
    for (int c = 1; c <= GetChannelCount(); ++c) Channel(c)->sampleCount = channels[0].size();
  }
  bool ReadsBlocksConcurrently() const override { return m_positional; }
  bool ReadsFloatBlocksConcurrently() const override { return m_positional && m_floats; }
  std::uint64_t ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                  double* const* out) override {
    return into(first, count, out);
  }
  std::uint64_t ReadBlockPhysicalAt(std::uint64_t first, std::uint64_t count, double* const* out,
                                    std::vector<unsigned char>&) const override {
    return into(first, count, out);
  }
  std::uint64_t ReadBlockPhysicalFloat(std::uint64_t first, std::uint64_t count,
                                       float* const* out) override {
    return into(first, count, out);
  }
  std::uint64_t ReadBlockPhysicalFloatAt(std::uint64_t first, std::uint64_t count,
                                         float* const* out,
                                         std::vector<unsigned char>&) const override {
    return into(first, count, out);
  }

 private:
  template <typename T>
  std::uint64_t into(std::uint64_t first, std::uint64_t count, T* const* out) const {
    const std::uint64_t total = m_channels[0].size();
    if (first == 0 || first > total) return 0;
    count = std::min(count, total - first + 1);
    for (std::size_t c = 0; c < m_channels.size(); ++c)
      if (out[c]) std::copy_n(m_channels[c].begin() + static_cast<std::ptrdiff_t>(first - 1), count, out[c]);
    return count;
  }
  const std::vector<std::vector<float>>& m_channels;
  bool m_positional, m_floats;
};

// Walks of whole steps that keep their direction for a while, each channel its own: turning
// points every few dozen samples, so a block worked on twice, left out or out of order changes
// the counts, while counting them costs little beside the pass.
const std::vector<std::vector<float>>& Walks() {
  static const std::vector<std::vector<float>> walks = [] {
    std::vector<std::vector<float>> ch(kChannels, std::vector<float>(kLength));
    std::mt19937_64 rng(104);
    std::uniform_int_distribution<int> step(0, 3), turn(0, 39);
    for (std::size_t c = 0; c < ch.size(); ++c) {
      int v = 0, dir = 1;
      for (float& x : ch[c]) {
        if (v > 700) dir = -1;
        else if (v < -700) dir = 1;
        else if (turn(rng) == 0) dir = -dir;
        v += dir * step(rng);
        x = static_cast<float>(v);
      }
    }
    return ch;
  }();
  return walks;
}

// What a run gives that must not depend on the workers.
struct Counts {
  rftest::RunTotals totals;
  std::vector<std::vector<std::uint64_t>> matrices;
  std::vector<double> damages;
};

void ExpectSameCounts(const Counts& r, const Counts& one, const std::string& label) {
  EXPECT_EQ(r.totals.code, one.totals.code) << label;
  EXPECT_EQ(r.totals.status, one.totals.status) << label;
  EXPECT_EQ(r.totals.cycles, one.totals.cycles) << label;
  EXPECT_EQ(r.matrices, one.matrices) << label;
  EXPECT_EQ(r.damages, one.damages) << label;
}

// How the first pass shares its blocks out, by what the file and the channels allow.
enum class Sharing {
  OwnSlots,     // 8 channels, positional reads: each worker reads into slots of its own
  SharedRing,   // 1 channel, positional reads: one ring, idle workers work on parts ahead
  SerialReads,  // 8 channels, reads through the file object: one ring, read one at a time
};
const char* NameOf(HandOverPoint p) {
  switch (p) {
    case HandOverPoint::Published: return "published";
    case HandOverPoint::BeforeTurn: return "before a turn";
    case HandOverPoint::InOrderPart: return "in a part in order";
    case HandOverPoint::TurnHandedOn: return "turn handed on";
    case HandOverPoint::AheadPart: return "in a part ahead";
    case HandOverPoint::HelpChosen: return "help chosen";
  }
  return "?";
}
const char* NameOf(Sharing s) {
  return s == Sharing::OwnSlots ? "own slots" : s == Sharing::SharedRing ? "shared ring" : "serial reads";
}

Counts CountWalks(Sharing sharing, unsigned workers, rainflow::HandOverWatch* watch) {
  constexpr unsigned kClasses = 32;
  kv::setWorkerCount(workers);
  kvtest::TempDir dir;
  SampleInput input(Walks(), sharing != Sharing::SerialReads, sharing != Sharing::SerialReads);
  const std::size_t listed = sharing == Sharing::SharedRing ? 1 : kChannels;
  std::vector<rftest::ResultFile::Range> ranges(kChannels, {-800.0, 800.0});
  rftest::ResultFile result(kClasses, ranges, CFilename((dir / "run.RAI").string()));
  std::vector<CMainClassInfo> classes(kChannels);
  for (CMainClassInfo& c : classes) {
    c.Lower = -800.0;
    c.Upper = 800.0;
    c.ClassCount = kClasses;
    c.Hysteresis = 5.0;
  }
  std::vector<CMainDamageParams> damage(kChannels, rftest::DamageLine());
  damage[1].MeanStress = 1;  // each cycle's own limit
  damage[1].TanaTen = 0.3;
  damage[1].TanaComp = 0.1;
  std::vector<unsigned> list{0};
  for (std::size_t c = 1; c <= listed; ++c) list.push_back(static_cast<unsigned>(c));
  CInputfileinfo info;
  CReportFile log;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  Counts r;
  r.damages.assign(listed, -1.0);
  {
    CRainflowN rf(kClasses, &result, &input, &list, &classes, damage, &info, "Test", nullptr, "");
    rf.m_handOverWatch = watch;
    r.totals = rftest::CountRange(rf, kLength, log, r.damages.data());
  }
  r.matrices = result.matrices;
  kv::setWorkerCount(0);
  return r;
}

const Counts& OneWorker(Sharing sharing) {
  // One worker shares nothing out; how the file reads does not change the counts.
  static const Counts eight = CountWalks(Sharing::SerialReads, 1, nullptr);
  static const Counts one = CountWalks(Sharing::SharedRing, 1, nullptr);
  return sharing == Sharing::SharedRing ? one : eight;
}

constexpr std::uint64_t kAnyBlock = ~std::uint64_t{0};

// Holds workers at chosen points of the hand-over. Each hold is taken once, by the first worker
// that comes to its point with its block (or any block). A held worker goes on once every
// worker not held has left the pass or waits with nothing to do (for an event none of them
// can give any more), the one held first first; so whatever the others can do without it,
// they have done.
class Holds final : public rainflow::HandOverWatch {
 public:
  struct Hold {
    HandOverPoint point;
    std::uint64_t block;
  };
  Holds(std::vector<Hold> holds, unsigned workers)
      : m_holds(std::move(holds)), m_taken(m_holds.size(), 0), m_state(workers) {}

  void At(HandOverPoint point, std::size_t worker, std::uint64_t block) override {
    std::unique_lock lock(m_lock);
    for (std::size_t k = 0; k < m_holds.size(); ++k) {
      if (m_taken[k] || m_holds[k].point != point ||
          (m_holds[k].block != kAnyBlock && m_holds[k].block != block))
        continue;
      m_taken[k] = 1;
      m_held.push_back(worker);
      m_state[worker].held = true;
      m_changed.notify_all();
      // A pass that cannot go on without the held worker waits for it, so this returns once
      // the others are done; the limit only keeps a fault in the pass from hanging the tests.
      if (!m_changed.wait_for(lock, std::chrono::minutes(2),
                              [&] { return m_held.front() == worker && OthersDone(); }))
        m_stuck = true;
      if (k == 0)
        m_leftBeforeFirst = static_cast<std::size_t>(
            std::count_if(m_state.begin(), m_state.end(), [](const State& s) { return s.left; }));
      m_held.erase(std::find(m_held.begin(), m_held.end(), worker));
      m_state[worker].held = false;
      m_changed.notify_all();
      return;
    }
  }
  void Idle(std::size_t worker, std::uint32_t seen, const std::atomic<std::uint32_t>& events) override {
    std::lock_guard lock(m_lock);
    m_state[worker].idle = true;
    m_state[worker].seen = seen;
    m_events = &events;
    m_changed.notify_all();
  }
  void Woken(std::size_t worker) override {
    std::lock_guard lock(m_lock);
    m_state[worker].idle = false;
  }
  void Left(std::size_t worker) override {
    std::lock_guard lock(m_lock);
    m_state[worker].left = true;
    m_changed.notify_all();
  }
  // How many holds were taken; whether one waited past the limit.
  std::size_t Taken() const { return static_cast<std::size_t>(std::count(m_taken.begin(), m_taken.end(), 1)); }
  bool Stuck() const { return m_stuck; }
  // Workers that had left the pass when the first hold ended.
  std::size_t LeftBeforeFirst() const { return m_leftBeforeFirst; }

 private:
  struct State {
    bool idle = false, left = false, held = false;
    std::uint32_t seen = 0;
  };
  bool OthersDone() const {
    for (const State& s : m_state) {
      if (s.held || s.left) continue;
      // A worker not come to the pass yet will come and may work.
      if (!s.idle || !m_events || m_events->load(std::memory_order_acquire) != s.seen) return false;
    }
    return true;
  }
  std::vector<Hold> m_holds;
  std::vector<char> m_taken;
  std::vector<State> m_state;
  std::deque<std::size_t> m_held;
  const std::atomic<std::uint32_t>* m_events = nullptr;
  bool m_stuck = false;
  std::size_t m_leftBeforeFirst = 0;
  std::mutex m_lock;
  std::condition_variable m_changed;
};

struct HoldCase {
  Sharing sharing;
  std::vector<Holds::Hold> holds;
  // Whether the others finish the pass while the first hold lasts.
  bool othersFinish = false;
};

void RunHoldCases(const std::vector<HoldCase>& cases) {
  for (const HoldCase& c : cases)
    for (unsigned workers : {2u, 3u, 5u, 8u}) {
      std::string label = std::string(NameOf(c.sharing)) + ", workers " + std::to_string(workers) + ", held at";
      for (const Holds::Hold& h : c.holds)
        label += std::string(" ") + NameOf(h.point) + " (block " +
                 (h.block == kAnyBlock ? std::string("any") : std::to_string(h.block)) + ")";
      Holds holds(c.holds, workers);
      const Counts r = CountWalks(c.sharing, workers, &holds);
      EXPECT_EQ(holds.Taken(), c.holds.size()) << label;
      EXPECT_FALSE(holds.Stuck()) << label;
      if (c.othersFinish) {
        EXPECT_EQ(holds.LeftBeforeFirst(), workers - 1) << label;
      }
      ExpectSameCounts(r, OneWorker(c.sharing), label);
    }
}

using P = HandOverPoint;

// Every worker reads into slots of its own. Held: the reader of block 0 just after publishing
// it, while the others take all its parts, free its place in the list of blocks read and read
// on to the end (the reader must then work on its own slot, not look block 0 up again); a
// channel's turn before its part is taken, inside the part and after the turn is handed on;
// the reader of the last block; a part worked on ahead; and a worker that chose block 0 to
// help with while the reader does all of it and fills its slot again.
TEST(RainflowHandOver, AWorkerHeldAnywhereInItsOwnSlotsCountsAsOneWorker) {
  RunHoldCases({
      {Sharing::OwnSlots, {{P::Published, 0}}, true},
      {Sharing::OwnSlots, {{P::Published, kBlocks - 1}}, true},
      {Sharing::OwnSlots, {{P::BeforeTurn, 0}}},
      {Sharing::OwnSlots, {{P::InOrderPart, 1}}},
      {Sharing::OwnSlots, {{P::TurnHandedOn, 0}}},
      {Sharing::OwnSlots, {{P::Published, 0}, {P::AheadPart, kAnyBlock}}},
      {Sharing::OwnSlots, {{P::Published, 0}, {P::HelpChosen, 0}}},
  });
}

// One ring for all workers, with fewer channels than workers (parts worked on ahead) or with
// reads one at a time through the file object (the reader holds the file while held).
TEST(RainflowHandOver, AWorkerHeldAnywhereInASharedRingCountsAsOneWorker) {
  RunHoldCases({
      {Sharing::SharedRing, {{P::Published, 0}}, true},
      {Sharing::SharedRing, {{P::BeforeTurn, 0}}},
      {Sharing::SharedRing, {{P::InOrderPart, 0}, {P::AheadPart, kAnyBlock}}},
      {Sharing::SharedRing, {{P::TurnHandedOn, 1}}},
      {Sharing::SerialReads, {{P::Published, 0}}},
      {Sharing::SerialReads, {{P::BeforeTurn, 1}}},
      {Sharing::SerialReads, {{P::InOrderPart, 0}}},
      {Sharing::SerialReads, {{P::TurnHandedOn, 1}}},
  });
}

// Every worker gives up its processor at random at every step of the hand-over: mostly for a
// yield, now and then for a sleep of a few dozen microseconds, rarely for some milliseconds (a
// time slice lost on a loaded machine). Fixed seeds per worker and run; rounds of every sharing
// on 2, 3, 5 and 8 workers until a few seconds are spent (at least one round).
class RandomYields final : public rainflow::HandOverWatch {
 public:
  RandomYields(unsigned workers, std::uint64_t seed) {
    for (unsigned w = 0; w < workers; ++w) m_rngs.emplace_back(seed * 131 + w);
  }
  void At(HandOverPoint, std::size_t worker, std::uint64_t) override {
    // Each worker draws from its own engine only.
    const std::uint64_t x = m_rngs[worker]();
    if (x % 128 == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(1000 + x / 128 % 7000));
    else if (x % 64 == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(20 + x / 64 % 60));
    else if (x % 4 == 0)
      std::this_thread::yield();
  }
  void Idle(std::size_t, std::uint32_t, const std::atomic<std::uint32_t>&) override {}
  void Woken(std::size_t) override {}
  void Left(std::size_t) override {}

 private:
  std::vector<std::mt19937_64> m_rngs;
};

TEST(RainflowHandOver, WorkersYieldingAtRandomCountAsOneWorker) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  std::uint64_t seed = 1;
  do {
    for (Sharing sharing : {Sharing::OwnSlots, Sharing::SharedRing, Sharing::SerialReads})
      for (unsigned workers : {2u, 3u, 5u, 8u}) {
        RandomYields yields(workers, seed);
        const Counts r = CountWalks(sharing, workers, &yields);
        ExpectSameCounts(r, OneWorker(sharing),
                         std::string(NameOf(sharing)) + ", workers " + std::to_string(workers) +
                             ", seed " + std::to_string(seed));
        ++seed;
      }
  } while (std::chrono::steady_clock::now() < until && !testing::Test::HasFailure());
}

}  // namespace handover_test
