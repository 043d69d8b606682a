#pragma once
// CRainflowCounter: the rainflow counting of one channel over one sample range, fed with the
// channel's samples in blocks.
//
// The range is taken as a closed loop that starts and ends at the channel's absolute minimum:
// the counter is started at the minimum's position P0 and then fed the samples that follow it,
// continuing at the first position after the last one, until it reports Done(). Turning points
// are found on the way (a plateau counts at its last sample) and put on a stack of 4096 slots on
// which the four-point rule closes cycles; every closed cycle is damaged, and those at or above
// the hysteresis gate are entered into the from-to matrix.
//
// The counter works only on the samples handed to it: feeding is a tight loop per block without
// any call per sample, and nothing is allocated per cycle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/counting/ExactSum.h"

class CMainDamageParams;

// One stretch of a loop's turning points counted on its own (CRainflowCounter::CountSegment):
// the cycles the four-point rule closes within it, in a matrix of their own, the exact sum of
// their damage, and the points it leaves, which the counter is fed in place of the stretch.
struct CRainflowSegment {
  std::vector<std::uint64_t> Matrix;
  std::uint64_t Cycles = 0;
  rainflow::ExactSum Damage;
  std::vector<double> Values;          // the points left, in order
  std::vector<std::uint32_t> Offsets;  // and their offsets
  // The most points the stretch held unclosed at once lies within these bounds, which are the
  // same where each point was taken in turn; CRainflowCounter::StretchDepth gives it exactly.
  std::size_t DeepestAtLeast = 0, DeepestAtMost = 0;
};

struct CRainflowCounterSetup {
  std::uint64_t First = 1;   // the range, positions from 1, both included
  std::uint64_t Last = 1;
  std::uint16_t ClassCount = 64;  // n: classes 0..n
  double Upper = 0.0;
  double Lower = 0.0;
  double Width = 1.0;        // (Upper - Lower) / n
  double Gate = 1.0;         // cycles with |X - Y| >= Gate enter the matrix
  int Channel = 1;
  std::uint16_t MinerFlags = 0x82;
  const CMainDamageParams* Damage = nullptr;  // none: no damage is summed
  std::uint64_t* Matrix = nullptr;            // (n+1)^2 cells, cleared by the caller
  std::string* Log = nullptr;                 // per-cycle and class-limit lines go here
  bool LogCycles = false;                     // one line per matrix cycle
  bool LogLimits = false;                     // overflow / underflow lines of class indices
  std::vector<std::uint8_t>* Markers = nullptr;  // byte 1 at both ends of every matrix cycle
  // Room for closed cycles whose damage is left for later (see SettleDamage); none: every
  // cycle is damaged as it closes.
  double* Pending = nullptr;
  std::size_t PendingCapacity = 0;
  // The room is the counter's alone: whenever it is full the counter settles and starts it
  // again. The pow of a cycle runs about twice as fast in such batches as between the steps of
  // the stack, and a small room stays in the caches.
  bool SettleWhenFull = false;
};

class CRainflowCounter {
 public:
  static constexpr int kStackSize = 4096;

  // Status of a counter: still counting, counted to the end, or stopped.
  enum State : int { Running = 0, Finished = 1, FirstSearchFailed = 2, SearchFailed = 3,
                     Overflow = 4 };

  // Provided here rather than defaulted: a counter made value-initialised (make_unique) would
  // otherwise have its stack and point arrays, some 78 KiB that are always written before they
  // are read, cleared first, which touches every page of a fresh counter; a run makes one for
  // each channel, on memory the allocator has mostly given back to the system since the last.
  CRainflowCounter() {}
  CRainflowCounter(const CRainflowCounter&) = delete;
  CRainflowCounter& operator=(const CRainflowCounter&) = delete;

  // Starts the loop at P0 with its value. P0 must hold the smallest value of the range and be
  // the last sample of the plateau it belongs to (see FindLoopStart).
  void Start(const CRainflowCounterSetup& setup, std::uint64_t p0, double v0);

  // Feeds `count` samples whose first one is at position `pos` (within the range); the
  // positions run on by one, so a block never passes the last position. Returns how many were
  // consumed: fewer than count once the counter is no longer running.
  std::size_t Feed(const double* values, std::size_t count, std::uint64_t pos);
  // The same for samples reduced to the last sample of every rising or falling run (and any
  // further samples): `positions` ascending within the range, except where the walk passes
  // the last position. Leaving out samples inside a run changes no turning point.
  std::size_t FeedPoints(const double* values, const std::uint64_t* positions, std::size_t count);
  // The same with positions kept as offsets from `base`, and values of a channel whose samples
  // are all exact in single precision kept as floats: half the memory per point.
  std::size_t FeedPoints(const float* values, const std::uint32_t* offsets, std::uint64_t base,
                         std::size_t count);
  std::size_t FeedPoints(const double* values, const std::uint32_t* offsets, std::uint64_t base,
                         std::size_t count);

  // Damage left for later: with room in the setup (and no mean-stress correction) the counter
  // keeps every closed cycle's amplitude there and adds nothing to the damage sum; the pow of
  // each cycle, most of the counting's work on a noisy signal, can then be shared out to other
  // threads. ConvertPending turns the amplitudes of a part of the room into damages: threads
  // may convert parts that do not overlap, also while the counter is fed (it only ever writes
  // beyond PendingCycles(); should the room run out, further cycles wait in memory of its own).
  // MarkConverted tells the counter that the cycles below `upTo` hold damages now;
  // SettleDamage converts the rest and adds them all to the sum. The sum is exact, rounded once
  // when it is read (rainflow::ExactSum), so it does not depend on the order the cycles' damages
  // are added in: it is the same to the bit as damaging every cycle as it closes, and as
  // counting the loop in stretches. DamageSum is complete once settled.
  std::size_t PendingCycles() const { return m_pending; }
  std::size_t ConvertedCycles() const { return m_converted; }
  void ConvertPending(std::size_t from, std::size_t to) const;
  void MarkConverted(std::size_t upTo) { m_converted = upTo < m_pending ? upTo : m_pending; }
  void SettleDamage();

  // A long loop's points counted stretch by stretch, on any threads. The four-point rule
  // closes the same cycles whatever part of the points it is applied to first: two pairs it
  // could close at once never share a point (of the pairs (b, c) and (c, d) in a, b, c, d, e
  // one needs b below d, the other b at least d), and closing one of two that share none
  // leaves the other closable. So a stretch counted on its own closes only cycles the whole
  // count closes, and feeding the counter what the stretch leaves, in its place, closes the
  // rest: the same matrix and cycle total as feeding every point, in another order.
  // CountSegment only reads a started counter (its classes, gate and damage), so stretches may
  // be counted on several threads at once. The points are those of a channel (or its samples):
  // one that does not turn gives way to the next, as in the counter's search. AddSegment takes
  // a stretch's matrix, cycles and damage in.
  template <typename Value>
  void CountSegment(const Value* values, const std::uint32_t* offsets, std::size_t count,
                    CRainflowSegment& out) const;
  void AddSegment(const CRainflowSegment& segment);
  // The most points a stretch holds unclosed at once, point by point as CountSegment takes
  // them.
  template <typename Value>
  static std::size_t StretchDepth(const Value* values, const std::uint32_t* offsets,
                                  std::size_t count);

  bool Done() const { return m_state != Running; }
  State GetState() const { return m_state; }
  // The turning-point search status: 0, -1 (no fall within the loop), -2 (no valley within the
  // loop), -3 (no rise).
  int SearchStatus() const { return m_searchStatus; }
  std::uint64_t CycleTotal() const { return m_cycles; }
  double DamageSum() const { return m_damage.Value(); }
  // The next position the counter wants (mapped into the range).
  std::uint64_t NextPosition() const { return m_nextPos; }
  int StackTop() const { return m_k; }

  // The position the loop starts from: the last sample of the plateau that holds the first
  // occurrence of the smallest value, walking on past the last position to the first. `at`
  // answers the value at a position of the range.
  template <typename ValueAt>
  static std::uint64_t FindLoopStart(std::uint64_t first, std::uint64_t last, std::uint64_t minPos,
                                     ValueAt at) {
    const std::uint64_t L = last - first + 1;
    std::uint64_t p = minPos;
    const double v = at(minPos);
    for (std::uint64_t step = 1; step < L; ++step) {
      const std::uint64_t q = p == last ? first : p + 1;
      if (!(at(q) == v)) break;
      p = q;
    }
    return p;
  }

 private:
  template <typename Value, typename PositionAt, typename StepAt>
  std::size_t feed(const Value* v, std::size_t count, PositionAt positionAt, StepAt stepAt);
  std::size_t feedSamples(const double* v, std::size_t count, std::uint64_t pos);
  std::size_t feedByPoints(const double* v, std::size_t count, std::uint64_t pos);
  bool canCountStraight() const;
  bool countPiece(const double* pv, const std::uint32_t* po, std::size_t points,
                  std::uint64_t base);
  template <typename PositionOf>
  void countRunEnds(const double* pv, const std::uint32_t* po, std::size_t points,
                    PositionOf positionOf);
  template <int kDamage, typename PositionOf>
  void countRunEnds(const double* pv, const std::uint32_t* po, std::size_t points,
                    PositionOf positionOf);
  template <typename Value>
  std::size_t feedPointPieces(const Value* v, const std::uint32_t* offsets, std::uint64_t base,
                              std::size_t count);
  bool countPointPiece(double* out, const std::uint32_t* offsets, std::uint64_t base,
                       std::size_t n, bool turns);
  template <int kDamage>
  void countCycles(const double* cx, const double* cy, std::size_t count);
  std::size_t countCycles4(const double* cx, const double* cy, std::size_t count,
                           std::uint64_t* matrix, std::uint64_t& cycleTotal,
                           bool limitLines) const;
  void enterCycle(double X, double Y, std::uint64_t* matrix, std::uint64_t& cycleTotal,
                  bool limitLines) const;
  template <typename Value>
  void countSegmentStraight(const Value* values, const std::uint32_t* offsets,
                            std::size_t count, CRainflowSegment& out) const;
  void countStretchCycles(double* cx, double* cy, std::size_t nc, std::uint64_t* matrix,
                          std::uint64_t& cycleTotal, rainflow::ExactSum& damage) const;
  [[gnu::always_inline]] void searchDone(double peakV, std::uint64_t peakP, double valleyV,
                                         std::uint64_t valleyP);
  template <bool kPositions>
  int closeOnStack(double peakV, std::uint64_t peakP, double valleyV, std::uint64_t valleyP);
  void closePair(int slotX, int slotY, int code);
  void countPair(int slotX, int slotY, int code, double X, double Y);
  void finish();
  double cycleDamage(double X, double Y) const;
  double amplitudeDamage(double Sa) const;
  void convertAmplitudes(double* a, std::size_t n) const;
  void pendDamage(double X, double Y);
  void pendBeyondRoom(double X, double Y);
  void logLimits(double X, double Y) const;
  std::uint16_t classOf(double x) const;
  std::uint64_t walked(std::uint64_t p, std::uint64_t q) const {
    return p >= q ? p - q : p - q + (m_last - m_first);
  }

  CRainflowCounterSetup m_s;
  std::uint64_t m_first = 1, m_last = 1, m_L = 1, m_p0 = 1;
  State m_state = Finished;
  int m_searchStatus = 0;
  bool m_firstSearch = true;
  // A sample fed without the scan's check may not be a finite number, and then nor may a value
  // on the stack: the count goes on by the general way (see countPiece).
  bool m_maybeNotFinite = false;
  // The search in progress: its start, steps taken, limit, phase, last sample and peak.
  std::uint64_t m_q = 0, m_d = 0, m_limit = 0;
  bool m_rising = true;
  double m_prevV = 0.0;
  std::uint64_t m_prevP = 0;
  double m_peakV = 0.0;
  std::uint64_t m_peakP = 0;
  std::uint64_t m_nextPos = 0;
  std::uint64_t m_W = 0;
  int m_k = 0;
  std::uint64_t m_cycles = 0;
  rainflow::ExactSum m_damage;
  std::size_t m_pending = 0, m_converted = 0;
  std::vector<double> m_overflow;  // cycles waiting beyond the room
  double* m_pendingAt = nullptr;  // null: cycles are damaged as they close
  // Without a mean-stress correction the limit and the slope are the same for every cycle, so
  // they are taken once per channel instead of once per cycle.
  bool m_fixedLimit = false;
  std::uint16_t m_minerFlags = 0;
  double m_SD = 0.0, m_ND = 0.0, m_kk = 0.0, m_ks = 0.0;
  // Class limits of GetClassIndex: half a class width, and the values above and below which
  // a value falls into the top or bottom class.
  double m_half = 0.5, m_top = 0.0, m_bottom = 0.0;
  double m_inverseWidth = 1.0, m_edge = 0.0;
  bool m_widthOk = true;
  // Neither log lines nor markers: a counted cycle is one cell of the matrix.
  bool m_plainCount = true;
  // No markers and no line per cycle: the cycles of a piece may be entered after its stack
  // work (countRunEnds); lines for values beyond the classes are written then, in order.
  bool m_cyclesLater = true;
  bool m_logLimits = false;
  double m_values[kStackSize];
  std::uint64_t m_positions[kStackSize];
  // One piece of samples reduced to its points (see feedByPoints); room for the scan's stores
  // of four lanes beyond the last point.
  static constexpr std::size_t kPointPiece = 1024;
  double m_pointValues[kPointPiece + 8];
  std::uint32_t m_pointOffsets[kPointPiece + 9];
};
