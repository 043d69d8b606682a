#pragma once
// The workers of the counting run's first pass, included by RainflowN.cpp alone: the memory for
// turning points, the extremes scan, one channel reduced to its turning points (by the scan of
// TurningPointScan.h), the block buffers, each channel's run state, and the ring of blocks that
// the workers read and work on.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "core/counting/HandOverWatch.h"
#include "core/counting/RainflowCounter.h"
#include "core/counting/RainflowN.h"
#include "core/counting/TurningPointScan.h"
#include "core/dataio/Inputfile.h"
#include "platform/LargeMemory.h"
#include "platform/Parallel.h"
#include "platform/SystemInfo.h"

namespace rainflow {

// Samples per channel and block of the first pass of a counting run, whose blocks are shared
// out to workers channel by channel: a few megabytes for all channels together, large enough
// that handing out a block costs little against its work (waking a sleeping worker costs
// about as much as a small block), small enough that the ring of blocks read ahead stays
// within tens of megabytes.
constexpr std::uint64_t kScanBlockBytes = std::uint64_t{4} << 20;
constexpr std::uint64_t kScanBlockMin = 4096, kScanBlockMax = 65536;

// Cycles a counter damages at a time when its damage is not shared out.
constexpr std::size_t kDamageBatch = 1024;

constexpr double kLargest = std::numeric_limits<double>::max();

// Memory for the turning points: a long recording's points fill hundreds of megabytes, kept
// from one array to the next and from one run to the next (see platform/LargeMemory.h).
using PointMemory = kv::LargeMemory;
template <typename T>
using BigArray = kv::LargeArray<T>;

// Minimum (first position, and the end of the plateau it starts), maximum, and whether a
// sample is NaN or infinite, carried from block to block.
struct ExtremaScan {
  double mn, mx;
  std::uint64_t mp, me;
  bool run, bad;

  void Step(double x, std::uint64_t pos) {
    bad = bad || !(std::fabs(x) <= kLargest);
    mx = x > mx ? x : mx;
    if (x < mn) {
      mn = x;
      mp = me = pos;
      run = true;
    } else if (run) {
      run = x == mn;
      me = run ? pos : me;
    }
  }
  // Kept out of line: inside the run its few values stay in registers. Float samples are
  // taken as the doubles they widen to.
  template <typename Sample>
  [[gnu::noinline]] void Scan(const Sample* v, std::uint64_t count, std::uint64_t pos) {
    double lo = mn, hi = mx;
    std::uint64_t lp = mp, le = me;
    bool r = run;
    bool b = bad;
    for (std::uint64_t k = 0; k < count; ++k) {
      const double x = v[k];
      b |= !(std::fabs(x) <= kLargest);
      hi = x > hi ? x : hi;
      if (x < lo) {
        lo = x;
        lp = le = pos + k;
        r = true;
      } else if (r) {
        r = x == lo;
        le = r ? pos + k : le;
      }
    }
    mn = lo;
    mx = hi;
    mp = lp;
    me = le;
    run = r;
    bad = b;
  }
};

// Memory of each worker's own for the points of a piece of a block (see ReducedChannel::add):
// a piece's points and the scan's stores beyond the last of them, in either precision, within
// the second-level cache.
struct PointStage {
  static constexpr std::size_t kSamples = 8192;
  static constexpr std::size_t kRoom = kSamples + 16;
  alignas(64) unsigned char values[kRoom * sizeof(double)];
  alignas(64) std::uint32_t offsets[kRoom];

  template <typename Stored>
  Stored* Values() {
    return reinterpret_cast<Stored*>(values);
  }
  static PointStage& OfThisThread() {
    thread_local std::unique_ptr<PointStage> stage(new PointStage);
    return *stage;
  }
};

// Values copied to memory that is not read again soon: whole lines of 64 bytes with stores that
// bypass the caches (SSE2, on every x86-64 processor), the parts of lines at either end as
// usual. StreamsDone orders them before what the worker stores next (the hand-over of the
// channel to the next worker). Elsewhere a plain copy.
template <typename T>
inline void StreamOut(T* to, const T* from, std::size_t count) {
#if defined(__x86_64__) && defined(__GNUC__)
  auto* d = reinterpret_cast<unsigned char*>(to);
  const auto* s = reinterpret_cast<const unsigned char*>(from);
  std::size_t bytes = count * sizeof(T);
  const std::size_t head = std::min<std::size_t>(bytes, (64 - reinterpret_cast<std::uintptr_t>(d) % 64) % 64);
  std::memcpy(d, s, head);
  d += head;
  s += head;
  bytes -= head;
  for (; bytes >= 64; bytes -= 64, d += 64, s += 64)
    for (int q = 0; q < 4; ++q)
      _mm_stream_si128(reinterpret_cast<__m128i*>(d) + q,
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s) + q));
  std::memcpy(d, s, bytes);
#else
  std::memcpy(to, from, count * sizeof(T));
#endif
}
// The same for values kept in another precision: converted a line's worth at a time.
template <typename To, typename From>
inline void StreamOutAs(To* to, const From* from, std::size_t count) {
  if constexpr (std::is_same_v<To, From>) {
    StreamOut(to, from, count);
  } else {
    constexpr std::size_t kLine = 64 / sizeof(To);
    To line[kLine];
    for (std::size_t at = 0; at < count; at += kLine) {
      const std::size_t take = std::min(kLine, count - at);
      for (std::size_t i = 0; i < take; ++i) line[i] = static_cast<To>(from[at + i]);
      StreamOut(to + at, line, take);
    }
  }
}
inline void StreamsDone() {
#if defined(__x86_64__) && defined(__GNUC__)
  _mm_sfence();
#endif
}

// The smallest and largest of some points, found on independent lanes (in vector registers
// where the compiler has them). Where a zero is the extreme, its sign is that of whichever lane
// won, not necessarily of the first such point: the caller takes the value from the first
// point equal to it.
struct PointExtremes {
  double lo = 0.0, hi = 0.0;
};
template <typename Value>
PointExtremes pointExtremes(const Value* v, std::size_t count) {
  Value l = v[0], h = v[0];
  std::size_t i = 0;
#if defined(__GNUC__)
  // Two registers of 16 bytes each way, the width every x86-64 processor has.
  typedef Value Lanes __attribute__((vector_size(16)));
  constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(Value);
  if (count >= 2 * kLanes) {
    Lanes lo0, lo1;
    std::memcpy(&lo0, v, sizeof lo0);
    lo1 = lo0;
    Lanes hi0 = lo0, hi1 = lo0;
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
      Lanes x, y;
      std::memcpy(&x, v + i, sizeof x);
      std::memcpy(&y, v + i + kLanes, sizeof y);
      lo0 = x < lo0 ? x : lo0;
      lo1 = y < lo1 ? y : lo1;
      hi0 = x > hi0 ? x : hi0;
      hi1 = y > hi1 ? y : hi1;
    }
    for (std::size_t j = 0; j < kLanes; ++j) {
      l = lo0[j] < l ? lo0[j] : l;
      l = lo1[j] < l ? lo1[j] : l;
      h = hi0[j] > h ? hi0[j] : h;
      h = hi1[j] > h ? hi1[j] : h;
    }
  }
#endif
  for (; i < count; ++i) {
    l = v[i] < l ? v[i] : l;
    h = v[i] > h ? v[i] : h;
  }
  return PointExtremes{static_cast<double>(l), static_cast<double>(h)};
}

}  // namespace rainflow

// The run's own structures below are written in the terms of these helpers; this header is
// included by the counting run alone.
using namespace rainflow;

// One channel reduced to its turning points while the range is read once. The arrays are
// taken at their full size at once but not filled, so only the part used costs memory. A point
// takes 8 bytes while every sample is exact in single precision (a float recording), 12 once
// one is not; positions are kept as offsets from the first sample.
struct CRainflowN::ReducedChannel {
  bool keep = false;
  bool started = false;
  bool bad = false;
  bool wide = false;  // values kept in double precision
  int dir = 0;
  double prev = 0.0;
  std::uint64_t prevPos = 0;
  std::uint64_t base = 0;
  std::size_t n = 0;
  std::size_t capacity = 0;
  BigArray<float> narrowValues;
  BigArray<double> wideValues;
  BigArray<std::uint32_t> offsets;
  // The smallest and largest of the first `count` points, and the first point of the piece
  // in which each was first reached. Taken piece by piece as the scan finds the points, from
  // where they are still in the cache, so that the end of the pass reads one piece's points
  // again, not all of them.
  struct Noted {
    double lo = 0.0, hi = 0.0;
    std::size_t loFrom = 0, hiFrom = 0, count = 0;

    // Points `at` to `at + m`, which follow the points noted so far. A later piece's extreme
    // replaces the one so far only when it lies strictly beyond it, so the first point of the
    // value lies in the piece noted.
    template <typename Value>
    void Note(const Value* v, std::size_t m, std::size_t at) {
      if (m == 0) return;
      const PointExtremes e = pointExtremes(v, m);
      if (at == 0 || e.lo < lo) {
        lo = e.lo;
        loFrom = at;
      }
      if (at == 0 || e.hi > hi) {
        hi = e.hi;
        hiFrom = at;
      }
      count = at + m;
    }
  } noted;

  double value(std::size_t i) const { return wide ? wideValues[i] : narrowValues[i]; }
  std::uint64_t position(std::size_t i) const { return base + offsets[i]; }
  void release() {
    narrowValues.release();
    wideValues.release();
    offsets.release();
  }

  // The samples come as doubles, or as floats where the file stores its values so (they widen
  // exactly, so the points are the same).
  template <typename Sample>
  [[gnu::noinline]] void Add(const Sample* v, std::uint64_t count, std::uint64_t pos,
                             std::size_t limit) {
    std::size_t k = 0;
    if (!started && count > 0) {
      prev = v[0];
      prevPos = pos;
      base = pos;
      started = true;
      bad = !(prev - prev == 0.0);
      k = 1;
      capacity = limit + 1;
      narrowValues.allocate(capacity);
      offsets.allocate(capacity);
    }
    if (n + count + 1 > capacity) {
      keep = false;
      return;
    }
    if (!wide) {
      // Stored in single precision on the assumption that every sample is exact in it; a
      // block with one that is not is taken again in double precision, from where it began.
      const std::size_t n0 = n;
      const int dir0 = dir;
      const double prev0 = prev;
      const std::uint64_t prevPos0 = prevPos;
      const Noted noted0 = noted;
      unsigned inexact = static_cast<double>(static_cast<float>(prev)) == prev ? 0u : 1u;
      unsigned nonFinite = 0;
      add(narrowValues.get(), v, k, count, pos, inexact, nonFinite);
      if (!inexact) {
        bad = bad || nonFinite;
        return;
      }
      n = n0;
      noted = noted0;
      dir = dir0;
      prev = prev0;
      prevPos = prevPos0;
      wideValues.allocate(capacity);
      for (std::size_t j = 0; j < n; ++j) wideValues[j] = narrowValues[j];
      narrowValues.release();
      wide = true;
      narrowNow.store(false, std::memory_order_relaxed);
    }
    unsigned inexact = 0, nonFinite = 0;
    add(wideValues.get(), v, k, count, pos, inexact, nonFinite);
    bad = bad || nonFinite;
  }
  // The sample before a change of direction ends its run (the first sample always counts); a
  // plateau keeps the direction before it. The direction is kept as two flags and the decision
  // taken with bit operations: the data decide every second step or so on a noisy signal, and a
  // branch there would be mispredicted as often. Samples that are not finite, and for float
  // points samples not exact in single precision, are noted as flags too.
  //
  // The points of a piece of the block go to memory of the worker's own that stays in its
  // cache, and from there to the channel's arrays with stores that bypass the cache: the arrays
  // are read again only after the pass, long after any cache has let them go, so writing them
  // through the cache would first read every line of them from memory for nothing, and on a
  // pass bound by the memory's throughput that is a third of its traffic on a noisy signal.
  template <typename Stored, typename Sample>
  void add(Stored* tv, const Sample* v, std::size_t k, std::uint64_t count, std::uint64_t pos,
           unsigned& inexact, unsigned& nonFinite) {
    PointStage& stage = PointStage::OfThisThread();
    PointScan<Stored> st{stage.Values<Stored>(), stage.offsets, 0, dir > 0 ? 1u : 0u,
                         dir < 0 ? 1u : 0u, inexact, nonFinite, prev,
                         static_cast<std::uint32_t>(prevPos - base),
                         static_cast<std::uint32_t>(pos - base)};
    for (std::size_t from = k; from < count; from += PointStage::kSamples) {
      st.m = 0;
      scanPoints(st, v, from, std::min<std::size_t>(count, from + PointStage::kSamples));
      noted.Note(st.tv, st.m, n);
      StreamOut(tv + n, st.tv, st.m);
      StreamOut(offsets.get() + n, st.tp, st.m);
      n += st.m;
    }
    StreamsDone();
    dir = st.up ? 1 : (st.down ? -1 : 0);
    prev = st.p;
    prevPos = base + st.pp;
    inexact = st.notExact;
    nonFinite = st.notFinite;
  }
  // One block's points found on its own, before the channel's turn comes (see RunChannelRing
  // and RunBlocksOnAllWorkers): the scan started at the block's first sample with no
  // direction. From the first step that rises or falls on, its direction is that of the scan
  // that comes from the blocks before, so its points and end are the same; only whether that
  // step's start is a point, and the step from the sample before the block, depend on what
  // came before (AddScanned). A channel kept in single precision is scanned so, which notes
  // whether a sample is not exact in it.
  struct Scanned {
    bool valid = false, narrow = false;
    // Memory the ring hands out (Attach): the values, in either precision, and their offsets;
    // with room for the scan's stores beyond the last point.
    unsigned char* memory = nullptr;
    std::size_t room = 0;
    std::size_t m = 0;
    unsigned up = 0, down = 0, notExact = 0, notFinite = 0;
    double p = 0.0;
    std::uint32_t pp = 0;
    static std::size_t BytesFor(std::uint64_t block) {
      return (static_cast<std::size_t>(block) + 16) * (sizeof(double) + sizeof(std::uint32_t));
    }
    void Attach(unsigned char* at, std::uint64_t block) {
      memory = at;
      room = static_cast<std::size_t>(block) + 16;
    }
    float* narrowValues() const { return reinterpret_cast<float*>(memory); }
    double* wideValues() const { return reinterpret_cast<double*>(memory); }
    std::uint32_t* offsets() const {
      return reinterpret_cast<std::uint32_t*>(memory + room * sizeof(double));
    }
  };
  // Whether the channel's points are kept in single precision, for the scans ahead.
  std::atomic<bool> narrowNow{true};

  template <typename Sample>
  void ScanAhead(const Sample* v, std::uint64_t count, std::uint32_t at, Scanned& out) const {
    out.valid = count > 0 && count + 16 <= out.room;
    if (!out.valid) return;
    out.narrow = narrowNow.load(std::memory_order_relaxed);
    if (out.narrow)
      scanAhead(out.narrowValues(), v, count, at, out);
    else
      scanAhead(out.wideValues(), v, count, at, out);
  }
  template <typename Stored, typename Sample>
  static void scanAhead(Stored* tv, const Sample* v, std::uint64_t count, std::uint32_t at,
                        Scanned& out) {
    const double v0 = v[0];
    unsigned first = 0;
    if constexpr (sizeof(Stored) < sizeof(double))
      first = static_cast<double>(static_cast<Stored>(v0)) != v0 ? 1u : 0u;
    PointScan<Stored> st{tv, out.offsets(), 0, 0u, 0u, first, 0u, v0, at, at};
    scanPoints(st, v, 1, count);
    out.m = st.m;
    out.up = st.up;
    out.down = st.down;
    out.notExact = st.notExact;
    out.notFinite = st.notFinite | (v0 - v0 == 0.0 ? 0u : 1u);
    out.p = st.p;
    out.pp = st.pp;
  }
  // Add for a block scanned ahead: the step into the block taken here, then the block's points.
  // A block scanned in single precision with a sample not exact in it, or one that a channel
  // still kept so cannot take, goes to Add.
  template <typename Sample>
  void AddScanned(const Sample* v, std::uint64_t count, std::uint64_t pos, std::size_t limit,
                  const Scanned& sc) {
    if (!started || count == 0 || sc.notExact) {
      Add(v, count, pos, limit);
      return;
    }
    if (n + count + 1 > capacity) {
      keep = false;
      return;
    }
    if (wide)
      addScanned(wideValues.get(), v, pos, sc);
    else
      addScanned(narrowValues.get(), v, pos, sc);
  }
  template <typename Stored, typename Sample>
  void addScanned(Stored* tv, const Sample* v, std::uint64_t pos, const Scanned& sc) {
    PointScan<Stored> st{tv, offsets.get(), n, dir > 0 ? 1u : 0u, dir < 0 ? 1u : 0u, 0u, 0u,
                         prev, static_cast<std::uint32_t>(prevPos - base),
                         static_cast<std::uint32_t>(pos - base)};
    st.Step(v[0], 0);
    noted.Note(tv + n, st.m - n, n);
    unsigned up = st.up, down = st.down;
    if (sc.m > 0) {
      // The scan ahead takes the start of the block's first step that rises or falls as a
      // point; it is one where that step turns the direction it comes with.
      const std::uint32_t* so = sc.offsets();
      const std::size_t j = so[0] - st.at + 1;
      const bool rises = v[j] > v[j - 1];
      const std::size_t from = (rises ? up == 0 : down == 0) ? 0 : 1;
      const std::size_t count = sc.m - from;
      if (sc.narrow) {
        noted.Note(sc.narrowValues() + from, count, st.m);
        StreamOutAs(tv + st.m, sc.narrowValues() + from, count);
      } else {
        noted.Note(sc.wideValues() + from, count, st.m);
        StreamOutAs(tv + st.m, sc.wideValues() + from, count);
      }
      StreamOut(offsets.get() + st.m, so + from, count);
      StreamsDone();
      st.m += count;
      up = sc.up;
      down = sc.down;
    }
    n = st.m;
    dir = up ? 1 : (down ? -1 : 0);
    prev = sc.p;
    prevPos = base + sc.pp;
    bad = bad || sc.notFinite || st.notFinite;
  }
  // Extremes of the samples taken so far: the smallest and largest values lie on the points or
  // on the last sample.
  ExtremaScan Extrema() const {
    ExtremaScan e{prev, prev, prevPos, prevPos, true, bad};
    if (n == 0) return e;
    if (bad) {
      e = ExtremaScan{value(0), value(0), position(0), position(0), true, bad};
      for (std::size_t i = 1; i < n; ++i) e.Step(value(i), position(i));
    } else {
      e = wide ? extremaNoted(wideValues.get()) : extremaNoted(narrowValues.get());
    }
    if (position(n - 1) != prevPos) e.Step(prev, prevPos);
    return e;
  }
  // What extremaOf gives, from the extremes noted block by block: the first point equal to
  // each (its value, which decides the sign of a zero, and for the smallest its place) is
  // searched from the block that first reached it, then the run of points equal to the
  // smallest.
  template <typename Value>
  ExtremaScan extremaNoted(const Value* v) const {
    if (noted.count != n) return extremaOf(v);
    std::size_t at = noted.loFrom, top = noted.hiFrom;
    while (at < n && !(v[at] == noted.lo)) ++at;
    while (top < n && !(v[top] == noted.hi)) ++top;
    if (at == n || top == n) return extremaOf(v);
    std::size_t end = at;
    while (end + 1 < n && v[end + 1] == noted.lo) ++end;
    return ExtremaScan{static_cast<double>(v[at]), static_cast<double>(v[top]), position(at),
                       position(end), end + 1 == n, false};
  }
  // What Step gives over the points, all finite: the extremes in a loop the compiler can
  // vectorise, then the first point at the minimum and the run of equal points it starts.
  template <typename Value>
  ExtremaScan extremaOf(const Value* v) const {
    Value lo = v[0], hi = v[0];
    for (std::size_t i = 1; i < n; ++i) {
      lo = v[i] < lo ? v[i] : lo;
      hi = v[i] > hi ? v[i] : hi;
    }
    std::size_t at = 0;
    while (!(v[at] == lo)) ++at;
    std::size_t end = at;
    while (end + 1 < n && v[end + 1] == lo) ++end;
    return ExtremaScan{static_cast<double>(lo), static_cast<double>(hi), position(at),
                       position(end), end + 1 == n, false};
  }
  // The last sample ends the last run.
  void Finish() {
    if (!started) return;
    if (n == 0 || position(n - 1) != prevPos) {
      if (wide) {
        wideValues[n] = prev;
        noted.Note(wideValues.get() + n, 1, n);
      } else {
        narrowValues[n] = static_cast<float>(prev);
        noted.Note(narrowValues.get() + n, 1, n);
      }
      offsets[n] = static_cast<std::uint32_t>(prevPos - base);
      ++n;
    }
    started = false;
  }
};

// The blocks of the listed channels of one read; channels not listed have no buffer.
// The blocks of the listed channels of one read, in one array from the turning-point memory
// (used again from run to run); channels not listed have no buffer.
struct CRainflowN::BlockBuffers {
  using Value = double;
  BigArray<double> store;
  std::vector<double*> data;  // each channel's buffer
  std::vector<double*> outs;  // the buffers a read fills
  std::uint64_t got = 0;

  BlockBuffers() = default;
  // With `memory`, the buffers lie there (listed channels times block values) and the caller
  // keeps it; else in memory of their own.
  BlockBuffers(int channels, const std::vector<char>& used, std::uint64_t block,
               double* memory = nullptr)
      : data(static_cast<std::size_t>(channels), nullptr),
        outs(static_cast<std::size_t>(channels), nullptr) {
    const std::size_t listed = Listed(channels, used);
    if (listed == 0) return;
    if (!memory) {
      store.allocate(listed * static_cast<std::size_t>(block));
      memory = store.get();
    }
    std::size_t at = 0;
    for (int c = 1; c <= channels; ++c) {
      if (!used[c]) continue;
      data[c - 1] = outs[c - 1] = memory + at;
      at += static_cast<std::size_t>(block);
    }
  }
  static std::size_t Listed(int channels, const std::vector<char>& used) {
    std::size_t listed = 0;
    for (int c = 1; c <= channels; ++c) listed += used[c] ? 1 : 0;
    return listed;
  }
  void Read(CInputfile& file, std::uint64_t from, std::uint64_t count) {
    got = file.ReadBlockPhysical(from, count, outs.data());
  }
  // Reads that several workers may run at once, each into its own slot.
  static bool Positional(const CInputfile& file) { return file.ReadsBlocksConcurrently(); }
  void ReadAt(const CInputfile& file, std::uint64_t from, std::uint64_t count,
              std::vector<unsigned char>& scratch) {
    got = file.ReadBlockPhysicalAt(from, count, outs.data(), scratch);
  }
};

struct CRainflowN::ChannelRun {
  bool viaPoints = false;
  int channel = 0;
  int status = 0;  // turning-point status of the channel
  bool valid = false;
  std::vector<std::uint64_t> matrix;
  std::string log;
  std::unique_ptr<CRainflowCounter> counter;
  std::exception_ptr error;  // thrown while this channel was counted
  bool ahead = false;        // counted ahead during the first pass, from the point below
  std::size_t resumeAt = 0;
  // Stretches of the loop's points counted on their own: point ranges, what each left.
  std::vector<std::pair<std::size_t, std::size_t>> segmentRanges;
  std::vector<CRainflowSegment> segments;
  BigArray<double> pending;  // closed cycles waiting for their damage
  std::vector<double> batch;  // the same, a few at a time, for a counter of its own
  // What the result files show of the channel, taken from the input on the run's thread; and
  // the rainflow datasets of the fixed and tab-separated outputs, formatted by the worker that
  // counted the channel (empty until then).
  CCountedChannel info;
  std::vector<std::string> rainflowTexts;
};

namespace rainflow {

// The blocks of a file whose values are the floats it stores, read positionally as those
// floats: no widening after the read, and half the bytes for the scans to pass over. Each float
// widens to exactly the double the file's double reads give, so the points, extremes and flags
// found from them are the same. Only for files that read float blocks concurrently; the ring
// lies in the caller's memory.
struct FloatBlockBuffers {
  using Value = float;
  std::vector<float*> outs;  // the buffers a read fills
  std::uint64_t got = 0;

  FloatBlockBuffers() = default;
  FloatBlockBuffers(int channels, const std::vector<char>& used, std::uint64_t block,
                    float* memory)
      : outs(static_cast<std::size_t>(channels), nullptr) {
    std::size_t at = 0;
    for (int c = 1; c <= channels; ++c) {
      if (!used[c]) continue;
      outs[c - 1] = memory + at;
      at += static_cast<std::size_t>(block);
    }
  }
  static std::size_t Listed(int channels, const std::vector<char>& used) {
    std::size_t listed = 0;
    for (int c = 1; c <= channels; ++c) listed += used[c] ? 1 : 0;
    return listed;
  }
  static bool Positional(const CInputfile& file) { return file.ReadsFloatBlocksConcurrently(); }
  void Read(CInputfile& file, std::uint64_t from, std::uint64_t count) {
    got = file.ReadBlockPhysicalFloat(from, count, outs.data());
  }
  void ReadAt(const CInputfile& file, std::uint64_t from, std::uint64_t count,
              std::vector<unsigned char>& scratch) {
    got = file.ReadBlockPhysicalFloatAt(from, count, outs.data(), scratch);
  }
};

// The first pass's blocks go through a ring of a few block buffers. A block is read by whichever
// worker finds the next one free to take and its slot empty: strictly in order through the file
// object, which is never used by two threads at once, or, where the format reads blocks
// positionally, several at a time. Each channel's part of a block is then worked on by any
// worker, the blocks of one channel in order and one at a time. There is no wait for the last
// channel of a block before the next is read, so the reading, the slowest part, never stops
// while a slot is free, and blocks can be small enough to stay in the caches. Every worker
// does whatever is ready, so the pass also completes on a single thread.
//
// With fewer channels than workers, the work on a channel's blocks in order would leave workers
// idle: a worker with nothing else to do takes a channel's part of a block that is read but
// whose turn has not come (`ahead`: whether the channel wants that, and the work into a `Prep`
// of the slot's), and the work in order is then handed that part's result. A part's state
// names its block, so that a slot read again is never worked on for the block it held before.
constexpr std::size_t kRingBlocks = 8;
constexpr std::size_t kReadAheadBlocks = 4;
constexpr std::uint64_t kReadAheadLeast = std::uint64_t{1} << 20;
// Samples per channel of a block of `channels` channels of floats that holds kReadAheadLeast
// bytes: the least block on one worker where a reader may run ahead of it (see RunChannelRing).
constexpr std::uint64_t ReadAheadBlock(std::size_t channels) {
  return (kReadAheadLeast / sizeof(float) + channels - 1) / (channels > 0 ? channels : 1);
}
constexpr std::uint64_t kNoBlock = ~std::uint64_t{0};

// Waits for `changed` by spinning, for at most about a fifth of a millisecond; false when it
// did not come. The workers of the first pass wait for one another for some tens of
// microseconds at a time, and a sleeping worker woken in a virtual machine takes longer than
// that to run again: each such late start then holds up every worker that waits for it in turn.
template <typename Changed>
bool SpinUntil(Changed&& changed) {
  constexpr auto kSpin = std::chrono::microseconds(200);
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (unsigned spin = 1;; ++spin) {
    if (changed()) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    if (spin % 64 == 0 && std::chrono::steady_clock::now() >= until) return false;
  }
}

// What both ways of sharing out the first pass's blocks keep of the run as a whole: the samples
// done and their report, the stop, the first fault, and the events a waiting worker sleeps on
// (it spins briefly, then sleeps until one comes).
struct PassControl {
  PassControl(std::uint64_t first, std::uint64_t last, std::uint64_t block)
      : first(first), last(last), block(block) {}
  // The first sample and the length of block b.
  std::pair<std::uint64_t, std::uint64_t> ExtentOf(std::uint64_t b) const {
    const std::uint64_t from = first + b * block;
    return {from, std::min(block, last - from + 1)};
  }
  void Signal() {
    events.fetch_add(1, std::memory_order_release);
    events.notify_all();
  }
  void WaitAfter(std::uint32_t seen) {
    if (!SpinUntil([&] { return events.load(std::memory_order_acquire) != seen; }))
      events.wait(seen, std::memory_order_acquire);
  }
  // The exception being handled stops the run; the first is rethrown at its end.
  void Fail() {
    std::lock_guard lock(faultLock);
    if (!fault) fault = std::current_exception();
    stop.store(true);
    Signal();
  }
  bool OnCaller() const { return std::this_thread::get_id() == caller; }
  // On the calling thread, `done` samples told when they changed; a cancel stops the run.
  template <typename Progress>
  void Report(std::uint64_t done, Progress& progress) {
    if (!OnCaller() || done == reported) return;
    reported = done;
    if (progress(done)) {
      cancelled = true;
      stop.store(true);
      Signal();
    }
  }
  // Worker `worker`'s loop: `step` (true when it did something) until `finished` or a stop,
  // waiting for an event after a step that did nothing. The events are taken before the test
  // for the end, so one after it (the last part done, a stop) wakes the wait at once and no
  // worker sleeps through the end: every change a step may have missed is followed by a
  // Signal, whose release the acquire here pairs with. A fault stops the run.
  template <typename Finished, typename Step, typename Watch>
  void WorkUntil(Finished&& finished, Step&& step, Watch& watch, std::size_t worker) {
    for (;;) {
      const std::uint32_t seen = events.load(std::memory_order_acquire);
      if (stop.load(std::memory_order_acquire) || finished()) break;
      bool did = false;
      try {
        did = step();
      } catch (...) {
        Fail();
        break;
      }
      if (!did) {
        watch.Idle(worker, seen, events);
        WaitAfter(seen);
        watch.Woken(worker);
      }
    }
    watch.Left(worker);
  }
  // Whether the run was cancelled; rethrows its first fault.
  bool Finish() const {
    if (fault) std::rethrow_exception(fault);
    return cancelled;
  }

  const std::uint64_t first, last, block;
  std::atomic<std::uint64_t> samplesDone{0};
  std::atomic<bool> stop{false};
  std::atomic<std::uint32_t> events{0};

 private:
  std::mutex faultLock;
  std::exception_ptr fault;
  bool cancelled = false;
  std::uint64_t reported = 0;
  const std::thread::id caller = std::this_thread::get_id();
};

// A channel's part of a block, as both ways of sharing out the first pass keep it: the block's
// number << 2 | its state, so that a slot read again is never worked on for the block it held
// before.
enum : std::uint64_t { kUntouched = 0, kAhead = 1, kAheadDone = 2, kInOrder = 3 };
constexpr std::uint64_t PartState(std::uint64_t b, std::uint64_t state) { return b << 2 | state; }

// The hand-over's observer as both ways of sharing out blocks take it (see HandOverWatch.h):
// none, whose calls the compiler drops, or one installed on the run.
struct NoWatch {
  void At(HandOverPoint, std::size_t, std::uint64_t) {}
  void Idle(std::size_t, std::uint32_t, const std::atomic<std::uint32_t>&) {}
  void Woken(std::size_t) {}
  void Left(std::size_t) {}
};
struct InstalledWatch {
  HandOverWatch& watch;
  void At(HandOverPoint point, std::size_t worker, std::uint64_t b) { watch.At(point, worker, b); }
  void Idle(std::size_t worker, std::uint32_t seen, const std::atomic<std::uint32_t>& events) {
    watch.Idle(worker, seen, events);
  }
  void Woken(std::size_t worker) { watch.Woken(worker); }
  void Left(std::size_t worker) { watch.Left(worker); }
};

// The block slots of the first pass: each slot's block buffers, and the parts of it worked on
// ahead (`Prep`, only `withPrep`), each kind in one piece of memory for all slots: memory fresh
// from the system costs a cleared huge page at its first touch, however little of it a slot
// uses.
template <typename Buffers, typename Prep>
struct BlockSlots {
  struct Slot {
    Buffers buf;
    std::vector<unsigned char> scratch;          // the raw block of a positional read
    std::atomic<std::uint64_t> ready{kNoBlock};  // the block the slot holds, once read
    std::atomic<std::size_t> left{0};            // its parts still to be taken in order
    std::unique_ptr<std::atomic<std::uint64_t>[]> part;  // per channel: PartState
    std::vector<Prep> prepared;
  };

  BlockSlots(std::size_t count, int N, const std::vector<char>& used, std::size_t C,
             std::uint64_t block, bool withPrep)
      : slots(count) {
    const std::size_t slotValues = Buffers::Listed(N, used) * static_cast<std::size_t>(block);
    blockMemory.allocate(std::max<std::size_t>(count * slotValues, 1));
    const std::size_t prepBytes = Prep::BytesFor(block);
    if (withPrep) prepMemory.allocate(count * C * prepBytes);
    for (std::size_t k = 0; k < count; ++k) {
      Slot& slot = slots[k];
      slot.buf = Buffers(N, used, block, blockMemory.get() + k * slotValues);
      slot.part.reset(new std::atomic<std::uint64_t>[C]);
      for (std::size_t i = 0; i < C; ++i)
        slot.part[i].store(kNoBlock << 2, std::memory_order_relaxed);
      if (!withPrep) continue;
      slot.prepared.resize(C);
      for (std::size_t i = 0; i < C; ++i)
        slot.prepared[i].Attach(prepMemory.get() + (k * C + i) * prepBytes, block);
    }
  }
  Slot& operator[](std::size_t k) { return slots[k]; }

  std::vector<Slot> slots;
  BigArray<typename Buffers::Value> blockMemory;
  BigArray<unsigned char> prepMemory;
};

// With at least as many channels as workers and reads that run concurrently, every worker has
// two block slots of its own and reads the next block into whichever is free; each part of a
// block (a channel's samples of it) may be worked on by any worker, only each channel's parts
// are taken in order. The reader works on its block's parts first, in channel order, from its
// own caches: a part whose turn has come (the channel's part of the block before is taken) in
// order, any other ahead into the slot's `Prep` (where its channel wants that), which the work
// in order then only takes. So it never waits for the channels' turns: it reads its next block
// while the parts it did ahead are taken in order by whichever worker finds their turn come
// (the one that took the channel's part before goes on to the next part of the channel where
// that is done ahead). Reading into memory of its own matters: a slot read by turns by every
// worker is written from caches far apart, and the reads took twice as long.
//
// A virtual machine's processors are slower by turns (by up to half, here); with each worker
// tied to fixed blocks, the pass ran at the pace of its slowest worker. Here a worker held up
// keeps nobody from reading on while they have slots free, and once a worker has none free it
// takes parts of the earliest block that nobody has begun, the last channel first (the reader
// goes from the first). A part's state names its block, so that a slot read again is never
// worked on for the block it held before.
//
// What keeps the hand-over sound for every interleaving (a worker may lose its processor
// between any two steps, for as long as the others need to finish the pass):
// - A slot is filled only by the worker it belongs to, and only once every part of the block
//   it held is taken in order (`left` 0). So block b stays in its slot while anyone holds a
//   claim on one of its parts (its channel, `busy`, with the turn at b; or the part itself, in
//   kAhead), and the reader's slot stays b's until the reader itself reads into it again: the
//   reader goes on working on that slot whatever the others have done with b meanwhile (taken
//   some of its parts, or all), and never looks b up again.
// - Each channel's parts are taken in order, and a part only after the channel's part before
//   is counted off its slot (`left`), so blocks are done (every part taken) in order. A block
//   is read only into a free slot, so the blocks read and not done are at most S consecutive
//   ones: block b + S is read only once b is done, and place b % S of `where` names block b
//   from its publication until then. An entry carries its block's number: a look-up of a block
//   not published yet, or done and replaced, finds nothing rather than another block's slot.
// - A part's state names its block: a worker that chose a part from what it saw of a slot
//   (tryHelp) and lost its processor before claiming it cannot claim it once the slot holds
//   another block, since claims are compare-exchanges on the state.
// The orderings: `ready` is stored (release) after everything else of a fill (the buffers,
// `left`, the part states, the `where` entry, all of which need no order of their own), and
// every worker that works on a slot it did not fill has loaded `ready` (acquire) and seen its
// block there first, so the samples are there. A part done ahead is stored kAheadDone
// (release) after its `Prep`; the claim in order (compare-exchange, acq_rel) takes it. Each
// count off `left` (fetch_sub, acq_rel) follows that worker's last use of the slot, and the
// owner's test for 0 (acquire) pairs with all of them (they form one release sequence), so a
// fill never overwrites samples or a `Prep` still in use. `busy[i]` (exchange acquire, store
// release) guards channel i's state and `turn[i]`, which others read only as a hint. The block
// numbers (`nextRead`, fetch_add acq_rel) chain every reader's test of its slot to the readers
// of later blocks, which is what makes "b + S only once b is done" hold for the worker that
// reads b + S, not only in the count of slots. `channelsDone`, `samplesDone` and the events
// order nothing beyond their own counts (for the events see PassControl::WorkUntil).
template <typename Buffers, typename Prep, typename Work, typename Wants, typename Ahead,
          typename Progress, typename Watch>
bool RunBlocksOnAllWorkers(CInputfile& file, int N, const std::vector<char>& used,
                           const std::vector<int>& channels, std::uint64_t first,
                           std::uint64_t last, std::uint64_t block, unsigned workers, Work&& work,
                           Wants&& wants, Ahead&& ahead, Progress&& progress, Watch& watch) {
  const std::size_t C = channels.size();
  const std::uint64_t blocks = (last - first) / block + 1;
  constexpr std::size_t kSlotsPerWorker = 2;
  const std::size_t S = kSlotsPerWorker * workers;
  std::vector<char> wanted(C, 0);
  bool anyWanted = false;
  for (std::size_t i = 0; i < C; ++i) {
    wanted[i] = wants(channels[i]) ? 1 : 0;
    anyWanted = anyWanted || wanted[i];
  }
  // Worker w's slots are 2w and 2w + 1.
  BlockSlots<Buffers, Prep> ring(S, N, used, C, block, anyWanted);
  using Slot = typename BlockSlots<Buffers, Prep>::Slot;
  std::atomic<std::uint64_t> nextRead{0};
  // Place b % S: b * S + the slot of block b (see above); kNoBlock before any block.
  std::unique_ptr<std::atomic<std::uint64_t>[]> where(new std::atomic<std::uint64_t>[S]);
  for (std::size_t k = 0; k < S; ++k) where[k].store(kNoBlock, std::memory_order_relaxed);
  // Per channel: the block whose part is to be taken in order next, changed only by the worker
  // that holds the channel (busy).
  std::unique_ptr<std::atomic<std::uint64_t>[]> turn(new std::atomic<std::uint64_t>[C]);
  std::unique_ptr<std::atomic<bool>[]> busy(new std::atomic<bool>[C]);
  for (std::size_t i = 0; i < C; ++i) {
    turn[i].store(0, std::memory_order_relaxed);
    busy[i].store(false, std::memory_order_relaxed);
  }
  std::atomic<std::size_t> channelsDone{0};
  // The events here: a block read, a part done ahead, a turn handed on, a stop.
  PassControl ctl(first, last, block);
  const auto nothingPending = [] { return false; };
  // The next block, read into a free slot of worker w's own: the slot, and the block's number
  // in `b`; nullptr when no slot is free or every block is taken.
  auto tryRead = [&](std::size_t w, std::uint64_t& b) -> Slot* {
    std::size_t k = w * kSlotsPerWorker;
    for (; k < (w + 1) * kSlotsPerWorker; ++k)
      if (ring[k].left.load(std::memory_order_acquire) == 0) break;
    if (k == (w + 1) * kSlotsPerWorker) return nullptr;
    b = nextRead.fetch_add(1, std::memory_order_acq_rel);
    if (b >= blocks) return nullptr;
    Slot& slot = ring[k];
    const std::pair<std::uint64_t, std::uint64_t> extent = ctl.ExtentOf(b);
    slot.buf.ReadAt(file, extent.first, extent.second, slot.scratch);
    slot.left.store(C, std::memory_order_relaxed);
    for (std::size_t i = 0; i < C; ++i)
      slot.part[i].store(PartState(b, kUntouched), std::memory_order_relaxed);
    where[b % S].store(b * S + k, std::memory_order_relaxed);
    slot.ready.store(b, std::memory_order_release);
    ctl.Signal();
    watch.At(HandOverPoint::Published, w, b);
    return &slot;
  };
  // The slot that holds block b, once published and until its last part is taken; else
  // nullptr.
  auto slotOf = [&](std::uint64_t b) -> Slot* {
    const std::uint64_t at = where[b % S].load(std::memory_order_relaxed);
    if (at == kNoBlock || at / S != b) return nullptr;
    Slot& slot = ring[at % S];
    return slot.ready.load(std::memory_order_acquire) == b ? &slot : nullptr;
  };
  // Channel i's parts taken in order from its turn on, while they are ready to take: done
  // ahead, or (with `direct`) not begun, worked on here. False when it took none.
  auto tryTurns = [&](std::size_t i, bool direct, std::size_t w) {
    if (busy[i].load(std::memory_order_relaxed) ||
        busy[i].exchange(true, std::memory_order_acquire))
      return false;
    bool did = false;
    for (;;) {
      const std::uint64_t b = turn[i].load(std::memory_order_relaxed);
      if (b >= blocks) break;
      Slot* at = slotOf(b);
      if (!at) break;
      Slot& slot = *at;
      watch.At(HandOverPoint::BeforeTurn, w, b);
      std::uint64_t state = PartState(b, kUntouched);
      const Prep* prep = nullptr;
      if (!(direct && slot.part[i].compare_exchange_strong(state, PartState(b, kInOrder),
                                                           std::memory_order_acq_rel))) {
        state = PartState(b, kAheadDone);
        if (!slot.part[i].compare_exchange_strong(state, PartState(b, kInOrder),
                                                  std::memory_order_acq_rel))
          break;
        prep = &slot.prepared[i];
      }
      watch.At(HandOverPoint::InOrderPart, w, b);
      const int c = channels[i];
      const std::pair<std::uint64_t, std::uint64_t> extent = ctl.ExtentOf(b);
      work(c, slot.buf.outs[c - 1], slot.buf.got, extent.second, extent.first, nothingPending,
           prep);
      did = true;
      turn[i].store(b + 1, std::memory_order_release);
      if (b + 1 == blocks) channelsDone.fetch_add(1, std::memory_order_acq_rel);
      watch.At(HandOverPoint::TurnHandedOn, w, b);
      // The slot's last use here: once counted off, its owner may fill it again.
      if (slot.left.fetch_sub(1, std::memory_order_acq_rel) == 1)
        ctl.samplesDone.fetch_add(extent.second, std::memory_order_relaxed);
      ctl.Signal();
      // A next part nobody has begun is left to its block's reader, which has it in its caches.
      direct = false;
    }
    busy[i].store(false, std::memory_order_release);
    return did;
  };
  // Channel i's part of block b, in `slot`, worked on ahead here, unless it was begun (or the
  // slot holds another block by now).
  auto tryAhead = [&](std::size_t i, std::uint64_t b, Slot& slot, std::size_t w) {
    std::uint64_t state = PartState(b, kUntouched);
    if (!wanted[i] || !slot.part[i].compare_exchange_strong(state, PartState(b, kAhead),
                                                            std::memory_order_acq_rel))
      return false;
    watch.At(HandOverPoint::AheadPart, w, b);
    const int c = channels[i];
    ahead(c, slot.buf.outs[c - 1], slot.buf.got, ctl.ExtentOf(b).first, slot.prepared[i]);
    slot.part[i].store(PartState(b, kAheadDone), std::memory_order_release);
    ctl.Signal();
    return true;
  };
  // The parts of block b, just read here into `slot`, in channel order: in order where the
  // turn has come, else ahead; each part done ahead is taken in order at once where its turn
  // has come meanwhile. Others may have taken any of them meanwhile, or all.
  auto workOnRead = [&](std::uint64_t b, Slot& slot, std::size_t w) {
    for (std::size_t i = 0; i < C; ++i) {
      if (ctl.stop.load(std::memory_order_relaxed)) return;
      if (turn[i].load(std::memory_order_acquire) == b && tryTurns(i, true, w)) continue;
      if (tryAhead(i, b, slot, w)) tryTurns(i, false, w);
    }
  };
  // With no slot free: a part nobody has begun, of the earliest block read, the last channel
  // first; in order where its turn has come. What it saw of the slots may be out of date by
  // the time it claims a part: the claims test the part's block.
  auto tryHelp = [&](std::size_t w) {
    std::size_t earliestSlot = 0;
    std::uint64_t earliest = kNoBlock;
    for (std::size_t k = 0; k < S; ++k) {
      const std::uint64_t b = ring[k].ready.load(std::memory_order_acquire);
      if (b == kNoBlock || b >= earliest || ring[k].left.load(std::memory_order_acquire) == 0)
        continue;
      for (std::size_t i = 0; i < C; ++i)
        if (ring[k].part[i].load(std::memory_order_acquire) == PartState(b, kUntouched)) {
          earliest = b;
          earliestSlot = k;
          break;
        }
    }
    if (earliest == kNoBlock) return false;
    watch.At(HandOverPoint::HelpChosen, w, earliest);
    for (std::size_t i = C; i-- > 0;) {
      if (ring[earliestSlot].part[i].load(std::memory_order_acquire) !=
          PartState(earliest, kUntouched))
        continue;
      if (turn[i].load(std::memory_order_acquire) == earliest && tryTurns(i, true, w))
        return true;
      if (tryAhead(i, earliest, ring[earliestSlot], w)) {
        tryTurns(i, false, w);
        return true;
      }
    }
    return false;
  };
  auto loop = [&](std::size_t w) {
    const std::size_t start = w * C / std::max<std::size_t>(workers, 1);
    ctl.WorkUntil([&] { return channelsDone.load(std::memory_order_acquire) >= C; }, [&] {
      bool did = false;
      // Parts done ahead whose turn has come (taken in order, they free the slots), then a
      // block to read, then the parts of others.
      for (std::size_t j = 0; j < C; ++j) did = tryTurns((start + j) % C, false, w) || did;
      std::uint64_t b = kNoBlock;
      if (Slot* slot = tryRead(w, b)) {
        workOnRead(b, *slot, w);
        did = true;
      } else if (!did) {
        did = tryHelp(w);
      }
      ctl.Report(ctl.samplesDone.load(std::memory_order_relaxed), progress);
      return did;
    }, watch, w);
  };
  kv::parallelFor(workers, loop);
  return ctl.Finish();
}

// The first pass over one ring of blocks shared by all workers (or on each worker's own slots,
// see RunBlocksOnAllWorkers). Block b lies in slot b % R; it is read only once block b - R is
// read and counted off by every channel (its `ready` and `left`, acquire), and each channel's
// parts are taken in order from `nextOf`, under `busy`. A part's state names its block, as
// there, so a part chosen to be worked on ahead from an older look at the ring cannot be
// claimed once its slot holds another block.
template <typename Buffers, typename Prep, typename Work, typename Wants, typename Ahead,
          typename Progress, typename Watch>
bool RunChannelRing(CInputfile& file, int N, const std::vector<char>& used,
                    const std::vector<int>& channels, std::uint64_t first, std::uint64_t last,
                    std::uint64_t block, unsigned workers, Work&& work, Wants&& wants,
                    Ahead&& ahead, Progress&& progress, Watch& watch) {
  const std::size_t C = channels.size();
  if (C == 0 || last < first) return false;
  const std::uint64_t blocks = (last - first) / block + 1;
  // On one worker, a format that reads blocks positionally has them read ahead by a thread of
  // their own, into a few slots, while the worker works on the block before: the read (the
  // system's copy out of its file cache, a third to a half of the pass on one worker) then
  // costs the worker nothing where the process may run on a second processor. Only for blocks
  // of all channels larger than a processor's second-level cache (the counting makes its blocks
  // so on one worker, see ReadAheadBlock): the worker fetches those from the shared cache
  // whoever read them, while a smaller block it reads itself stays in its own cache for the
  // scan, and a reader beside it made such counts slower (one channel in blocks of 256 KiB, on
  // a loaded machine: 1-21 % slower, where blocks of 1 MiB and more mostly ran faster; see
  // bench/README.md). The blocks, and the order the worker takes them in, are the same; the
  // reader only fills free slots.
  const bool readAhead = workers == 1 && blocks > 1 && Buffers::Positional(file) &&
                         Buffers::Listed(N, used) * block * sizeof(typename Buffers::Value) >= kReadAheadLeast &&
                         kv::usableCpuCount() > 1;
  const std::size_t R =
      workers > 1 ? static_cast<std::size_t>(std::min<std::uint64_t>(kRingBlocks, blocks))
      : readAhead ? static_cast<std::size_t>(std::min<std::uint64_t>(kReadAheadBlocks, blocks))
                  : 1;
  // A format that reads blocks positionally lets several workers read blocks at once, each
  // into its slot; the others are read one at a time through the file object.
  const bool concurrent = (workers > 1 || readAhead) && Buffers::Positional(file);
  if (concurrent && workers > 1 && workers <= C)
    return RunBlocksOnAllWorkers<Buffers, Prep>(file, N, used, channels, first, last, block,
                                                workers, work, wants, ahead, progress, watch);
  // Parts are worked on ahead only where some worker would otherwise wait.
  const bool workAhead = workers > C;
  std::vector<char> wanted(C, 0);
  for (std::size_t i = 0; i < C && workAhead; ++i) wanted[i] = wants(channels[i]) ? 1 : 0;
  BlockSlots<Buffers, Prep> ring(R, N, used, C, block, workAhead);
  using Slot = typename BlockSlots<Buffers, Prep>::Slot;
  // Held while the next block is taken, and while it is read unless reads run concurrently.
  std::atomic<bool> reading{false};
  std::uint64_t readNext = 0;  // the next block to read, while holding `reading`
  std::vector<std::uint64_t> nextOf(C, 0);  // each channel's next block, while holding busy[i]
  std::unique_ptr<std::atomic<bool>[]> busy(new std::atomic<bool>[C]);
  for (std::size_t i = 0; i < C; ++i) busy[i].store(false);
  std::atomic<std::size_t> channelsDone{0};
  // The events here: a block read, a slot emptied, a channel done, a ctl.stop.
  PassControl ctl(first, last, block);
  auto tryRead = [&](std::size_t w) {
    if (reading.load(std::memory_order_relaxed) ||
        reading.exchange(true, std::memory_order_acquire))
      return false;
    struct Release {
      std::atomic<bool>& flag;
      bool held = true;
      void now() {
        if (held) flag.store(false, std::memory_order_release);
        held = false;
      }
      ~Release() { now(); }
    } release{reading};
    if (readNext >= blocks) return false;
    const std::uint64_t b = readNext;
    Slot& slot = ring[b % R];
    // The slot is free once block b - R in it has been read and every channel has had it.
    if (b >= R && (slot.ready.load(std::memory_order_acquire) != b - R ||
                   slot.left.load(std::memory_order_acquire) != 0))
      return false;
    const std::pair<std::uint64_t, std::uint64_t> extent = ctl.ExtentOf(b);
    ++readNext;
    if (concurrent) {
      release.now();
      slot.buf.ReadAt(file, extent.first, extent.second, slot.scratch);
    } else {
      slot.buf.Read(file, extent.first, extent.second);
    }
    slot.left.store(C, std::memory_order_relaxed);
    for (std::size_t i = 0; i < C; ++i) slot.part[i].store(PartState(b, kUntouched), std::memory_order_relaxed);
    slot.ready.store(b, std::memory_order_release);
    ctl.Signal();
    // The reader beside one worker is no worker the watch knows.
    if (w < workers) watch.At(HandOverPoint::Published, w, b);
    return true;
  };
  auto tryWork = [&](std::size_t start, std::size_t w) {
    for (std::size_t j = 0; j < C; ++j) {
      const std::size_t i = (start + j) % C;
      if (busy[i].load(std::memory_order_relaxed) ||
          busy[i].exchange(true, std::memory_order_acquire))
        continue;
      const std::uint64_t b = nextOf[i];
      Slot& slot = ring[b % R];
      bool ready = b < blocks && slot.ready.load(std::memory_order_acquire) == b;
      const Prep* prepared = nullptr;
      if (ready) {
        watch.At(HandOverPoint::BeforeTurn, w, b);
        // A part worked on ahead right now is taken once done; one done is handed on.
        std::uint64_t state = PartState(b, kUntouched);
        if (!slot.part[i].compare_exchange_strong(state, PartState(b, kInOrder),
                                                  std::memory_order_acq_rel)) {
          if (state == PartState(b, kAheadDone))
            prepared = &slot.prepared[i];
          else
            ready = false;
        }
      }
      if (ready) {
        watch.At(HandOverPoint::InOrderPart, w, b);
        const std::pair<std::uint64_t, std::uint64_t> extent = ctl.ExtentOf(b);
        const std::uint64_t count = extent.second;
        const int c = channels[i];
        // Whether the block after this one is still being read, so that a worker that is done
        // with this one would wait: time that work beside the pass may take for free.
        const auto nextPending = [&ring, R, blocks, b] {
          return b + 1 < blocks &&
                 ring[(b + 1) % R].ready.load(std::memory_order_acquire) != b + 1;
        };
        work(c, slot.buf.outs[c - 1], slot.buf.got, count, extent.first, nextPending, prepared);
        nextOf[i] = b + 1;
        bool event = false;
        if (b + 1 == blocks) {
          channelsDone.fetch_add(1, std::memory_order_release);
          event = true;
        }
        watch.At(HandOverPoint::TurnHandedOn, w, b);
        // The slot's last use here: once counted off, the next read may fill it again.
        if (slot.left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
          ctl.samplesDone.fetch_add(count, std::memory_order_relaxed);
          event = true;
        }
        if (event) ctl.Signal();
      }
      busy[i].store(false, std::memory_order_release);
      if (ready) return true;
    }
    return false;
  };
  // A part of a block read ahead of its channel's turn, the earliest such block first.
  auto tryAhead = [&](std::size_t w) {
    if (!workAhead) return false;
    for (;;) {
      std::uint64_t best = kNoBlock;
      std::size_t bestChannel = 0;
      for (std::size_t s = 0; s < R; ++s) {
        const std::uint64_t b = ring[s].ready.load(std::memory_order_acquire);
        if (b == kNoBlock || b == 0 || b >= best) continue;
        for (std::size_t i = 0; i < C; ++i) {
          if (!wanted[i] || ring[s].part[i].load(std::memory_order_relaxed) != PartState(b, kUntouched))
            continue;
          best = b;
          bestChannel = i;
          break;
        }
      }
      if (best == kNoBlock) return false;
      Slot& slot = ring[best % R];
      std::uint64_t state = PartState(best, kUntouched);
      // Lost to the work in order, or to another worker: look again.
      if (!slot.part[bestChannel].compare_exchange_strong(state, PartState(best, kAhead),
                                                          std::memory_order_acq_rel))
        continue;
      watch.At(HandOverPoint::AheadPart, w, best);
      const int c = channels[bestChannel];
      ahead(c, slot.buf.outs[c - 1], slot.buf.got, ctl.ExtentOf(best).first,
            slot.prepared[bestChannel]);
      slot.part[bestChannel].store(PartState(best, kAheadDone), std::memory_order_release);
      ctl.Signal();
      return true;
    }
  };
  auto loop = [&](std::size_t item) {
    const std::size_t start = item * C / std::max<std::size_t>(workers, 1);
    ctl.WorkUntil([&] { return channelsDone.load(std::memory_order_acquire) >= C; }, [&] {
      const bool did = (!readAhead && tryRead(item)) || tryWork(start, item) || tryAhead(item);
      ctl.Report(ctl.samplesDone.load(std::memory_order_relaxed), progress);
      return did;
    }, watch, item);
  };
  if (workers > 1) {
    kv::parallelFor(workers, loop);
  } else if (readAhead) {
    // The reader sleeps while every slot is full (the worker's count off a slot is an event):
    // with a few slots ahead, the time it takes to wake costs the worker nothing. A failed
    // read stops the run as a worker's would.
    const auto readLoop = [&] {
      try {
        for (;;) {
          const std::uint32_t seen = ctl.events.load(std::memory_order_acquire);
          if (ctl.stop.load(std::memory_order_acquire) || readNext >= blocks) return;
          if (!tryRead(workers)) ctl.WaitAfter(seen);
        }
      } catch (...) {
        ctl.Fail();
      }
    };
    // Stopped and joined however the worker's loop ends; the stop it sets is no cancel.
    struct Reader {
      PassControl& ctl;
      std::thread thread;
      ~Reader() {
        ctl.stop.store(true, std::memory_order_release);
        ctl.Signal();
        thread.join();
      }
    } reader{ctl, std::thread(readLoop)};
    loop(0);
  } else {
    loop(0);
  }
  return ctl.Finish();
}

}  // namespace rainflow
