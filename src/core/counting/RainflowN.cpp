#include "core/counting/RainflowN.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/counting/ClassRange.h"
#include "core/counting/DamCalc.h"
#include "core/counting/DamageReport.h"
#include "core/counting/RainflowCounter.h"
#include "core/counting/RainflowShared.h"
#include "core/counting/RainflowWorkers.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/Damage.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/SystemInfo.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

using namespace rainflow;

CRainflowN::CRainflowN(unsigned classCount, CInputfile* resultFile, CInputfile* input,
                       const std::vector<unsigned>* channels,
                       std::vector<CMainClassInfo>* classInfos,
                       std::span<const CMainDamageParams> damageParams,
                       const CInputfileinfo* fileInfo, std::string evaluationName,
                       CSchadFile* damageFile, std::string mode)
    : m_channels(channels),
      m_input(input),
      m_result(resultFile),
      m_n(classCount),
      m_evaluationName(std::move(evaluationName)),
      m_classInfos(classInfos),
      m_damageParams(damageParams),
      m_fileInfo(fileInfo),
      m_damageFile(damageFile),
      m_mode(std::move(mode)) {
  if (!m_damageFile || m_damageFile->HasClassRanges() || !m_channels) return;
  const bool fileMode = m_mode == "File";
  for (std::size_t p = 1; p < m_channels->size(); ++p) {
    CClassRange r;
    r.Channel = static_cast<int>((*m_channels)[p]);
    const std::size_t index = fileMode ? p - 1 : static_cast<std::size_t>(r.Channel) - 1;
    if (m_classInfos && index < m_classInfos->size()) {
      const CMainClassInfo& ci = (*m_classInfos)[index];
      r.ClassWidth = ci.ClassWidth;
      r.Upper = ci.Upper;
      r.Lower = ci.Lower;
    }
    if (fileMode) {
      if (m_result) {
        r.Name = m_result->GetChannelName(static_cast<int>(p));
        r.Unit = m_result->GetChannelUnit(static_cast<int>(p));
      }
    } else if (m_input) {
      r.Name = m_input->GetChannelName(r.Channel);
      r.Unit = m_input->GetChannelUnit(r.Channel);
    }
    m_damageFile->AddClassRange(std::move(r));
  }
  m_damageFile->SetClassRangesDone();
  m_damageFile->SetEvaluationName(m_evaluationName);
}

void CRainflowN::ReleaseSpareMemory() { PointMemory::instance().releaseKept(); }

CRainflowN::~CRainflowN() {
  finishMarkerFile();
  closeWriters();
}

const CMainClassInfo& CRainflowN::classInfoOf(int channel) const {
  static const CMainClassInfo fallback;
  if (!m_classInfos || channel < 1 || static_cast<std::size_t>(channel) > m_classInfos->size())
    return fallback;
  return (*m_classInfos)[static_cast<std::size_t>(channel) - 1];
}


// The state of one ProcessChannel run, handed on from step to step. Every step works on the
// channels of the list; the run's object keeps the outputs and the results of the channel ends.
struct CRainflowN::CountingPass {
  // A channel counted ahead while the range is still read (see PrepareCountingAhead).
  struct Ahead {
    std::size_t run = 0;  // list index of the channel's first run; 0: none
    bool on = false, started = false;
    double v0 = 0.0;
    std::uint64_t p0 = 0;
    std::size_t seen = 0, fed = 0;  // points searched for a smaller one, and counted
    CRainflowCounterSetup setup;
  };

  CountingPass(CRainflowN& run, const CEvaluationArgs& evaluation);
  void PrepareCountingAhead();
  bool ScanRange();
  void FinishReduction();
  void SetUpCounters();
  void CountFromPoints();
  void ConvertDamage();
  void CountFromSamples();
  int EndChannels();

 private:
  CRainflowCounterSetup SetupOf(int c, ChannelRun& r) const;
  void GiveRoom(CRainflowCounterSetup& s, ChannelRun& r, std::size_t points) const;
  template <typename Pending>
  void CountAhead(int c, const Pending& nextPending);
  template <typename Sample, typename Pending>
  void ScanChannel(int c, const Sample* v, std::uint64_t got, std::uint64_t cnt, std::uint64_t b,
                   const Pending& nextPending, const ReducedChannel::Scanned* scanned);
  template <typename Buffers>
  bool ScanRangeWith();
  template <typename Fn>
  void ForEachRun(const std::vector<std::size_t>& items, Fn&& fn);
  void TakeExtrema(int c, const ExtremaScan& e);
  std::size_t LoopStartOf(int c) const;
  std::vector<std::pair<std::size_t, std::size_t>> SegmentsOf(int c) const;
  void CountSegments();
  void CountStretch(ChannelRun& r, std::size_t j);
  void CountLoopsAndStretches();
  void SettleRun(ChannelRun& r) const;
  void EndRunsCounted(const std::atomic<bool>* counted);
  void PrepareResults(ChannelRun& r);
  void FinishRun(ChannelRun& r);
  void CountFromPointsSideBySide();
  bool EndRun(std::size_t i, bool& invalidChannel);
  void AddToCollective(std::size_t i);

  CRainflowN& self;
  const CEvaluationArgs& args;
  const std::uint64_t first, last, L;
  const std::uint16_t methodFlags;
  const std::size_t listLength;
  CAbort* const progress;
  const int N;
  std::vector<char> used;
  std::vector<int> usedList;
  std::uint64_t block = 0;
  std::vector<double> mins, maxs;
  std::vector<std::uint64_t> minPos, minEnd;
  std::vector<char> inRun, finite, seen;
  std::size_t pointLimit = 0;
  std::vector<ReducedChannel> reduced;
  std::vector<ChannelRun> runs;
  bool logging = false;
  bool deferDamage = false;
  // Whether a long channel is counted in stretches (by channel): not with markers or one log
  // line per cycle, which follow the order the cycles close in; only where workers would
  // otherwise wait for it (see the constructor).
  std::vector<char> splitSettings;
  std::vector<Ahead> ahead;
  std::vector<std::size_t> pointRuns;
  // The channel ends taken so far, in list order (see EndRunsCounted): the next one, whether
  // one stopped the run, and whether a channel's samples were invalid.
  std::size_t ended = 1;
  bool endStopped = false;
  bool invalidChannel = false;
};

CRainflowN::CountingPass::CountingPass(CRainflowN& run, const CEvaluationArgs& evaluation)
    : self(run),
      args(evaluation),
      first(evaluation.First),
      last(evaluation.Last),
      L(evaluation.Last - evaluation.First + 1),
      methodFlags(run.m_damageFile ? run.m_damageFile->GetSettings().Flags : kDefaultMethodFlags),
      listLength(run.m_channels->size()),
      progress(evaluation.Progress),
      N(run.m_input->GetChannelCount()) {
  // One pass over every listed channel: minimum (first position), maximum, and whether every
  // sample is a finite number.
  used.assign(static_cast<std::size_t>(N) + 1, 0);
  for (std::size_t i = 1; i < listLength; ++i) {
    const unsigned c = (*self.m_channels)[i];
    if (c >= 1 && c <= static_cast<unsigned>(N)) used[c] = 1;
  }
  for (int c = 1; c <= N; ++c)
    if (used[c]) usedList.push_back(c);
  // Two sets of block buffers: while the workers reduce one block channel by channel, one of
  // them reads the next.
  block = std::min<std::uint64_t>(
      std::clamp<std::uint64_t>(kScanBlockBytes / sizeof(double) /
                                    std::max<std::size_t>(usedList.size(), 1),
                                kScanBlockMin, kScanBlockMax),
      L);
  // On one worker with a second processor for a reader beside it, blocks large enough for the
  // reader to run ahead (RunChannelRing).
  if (kv::workerCount() == 1 && kv::usableCpuCount() > 1 && self.m_input->ReadsBlocksConcurrently())
    block = std::min<std::uint64_t>(std::max(block, ReadAheadBlock(usedList.size())), L);
  mins.assign(N + 1, 0.0);
  maxs.assign(N + 1, 0.0);
  minPos.assign(N + 1, first);
  minEnd.assign(N + 1, first);
  inRun.assign(N + 1, 0);
  finite.assign(N + 1, 1);
  seen.assign(N + 1, 0);
  // The same pass reduces each channel to its turning points (the last sample of every rising
  // or falling run), kept while they fit the memory limit; the counting then works on those
  // alone and need not read the file again. The limit is shared by the channels, not by the
  // workers: a worker only ever adds to the points of the channel it works on.
  const std::size_t usedChannels = usedList.size();
  pointLimit = usedChannels ? self.m_pointBudget / usedChannels : 0;
  reduced = std::vector<ReducedChannel>(static_cast<std::size_t>(N) + 1);
  // Offsets of 32 bits cover the range; a longer one is read again instead.
  const bool offsetsFit = L - 1 <= std::numeric_limits<std::uint32_t>::max();
  for (int c = 1; c <= N; ++c) reduced[c].keep = used[c] && pointLimit > 0 && offsetsFit;
  runs = std::vector<ChannelRun>(listLength);
  logging = self.m_log && self.m_log->IsLogging();
  // With fewer channels than workers (more than one), the damage of the cycles of channels
  // counted from their turning points is left for later and then shared out to every worker
  // (see ConvertDamage): the pow of each cycle is most of the counting's work on a noisy
  // signal, the workers without a channel take their share of it, and none is spent on counts
  // ahead that are thrown away. Its room takes up to half the memory of the points. Where every
  // worker has channels, each counter damages its own cycles in batches.
  deferDamage = kv::workerCount() > 1 && usedList.size() < kv::workerCount();
  // Stretches pay only where a worker would otherwise wait: with a channel for every worker
  // they are work on top (a matrix and the points left for every stretch, fed again), for the
  // same cycles as the loop counted whole. With fewer channels than workers every channel is
  // cut; with more, the channels share out whole but for the last round, in which as many
  // channels as are left over would keep one worker each while the others wait: those are
  // cut instead (those last in the list, which the workers take last).
  splitSettings.assign(static_cast<std::size_t>(N) + 1, 0);
  const std::size_t workers = kv::workerCount();
  if (!self.m_markerOpen && !(logging && (self.m_options & RF_OPT_CYCLE_LOG)) && workers > 1) {
    const std::size_t C = usedList.size();
    std::size_t cut = C < workers ? C : C % workers;
    for (std::size_t i = listLength; i-- > 1 && cut > 0;) {
      const unsigned c = (*self.m_channels)[i];
      if (c < 1 || c > static_cast<unsigned>(N) || splitSettings[c]) continue;
      splitSettings[c] = 1;
      --cut;
    }
  }
  ahead = std::vector<Ahead>(static_cast<std::size_t>(N) + 1);
}

CRainflowCounterSetup CRainflowN::CountingPass::SetupOf(int c, ChannelRun& r) const {
  const CMainClassInfo& ci = self.classInfoOf(c);
  CRainflowCounterSetup s;
  s.First = first;
  s.Last = last;
  s.ClassCount = static_cast<std::uint16_t>(self.m_n);
  s.Upper = ci.Upper;
  s.Lower = ci.Lower;
  s.Width = (ci.Upper - ci.Lower) / self.m_n;
  s.Gate = s.Width * ci.Hysteresis / 100.0;
  s.Channel = c;
  s.MinerFlags = methodFlags;
  if (!self.m_damageParams.empty()) {
    const CMainDamageParams& dp = DamageParamsOf(self.m_damageParams, c);
    ValidateDamageParams(dp, c);
    s.Damage = &dp;
  }
  s.Matrix = r.matrix.data();
  s.Log = logging ? &r.log : nullptr;
  s.LogCycles = (self.m_options & RF_OPT_CYCLE_LOG) != 0;
  s.LogLimits = true;
  s.Markers = self.m_markerOpen ? &self.m_markers : nullptr;
  // Damage in batches; counters of channels kept as turning points may get a room shared with
  // other workers instead (GiveRoom).
  if (s.Damage) {
    r.batch.resize(kDamageBatch);
    s.Pending = r.batch.data();
    s.PendingCapacity = r.batch.size();
    s.SettleWhenFull = true;
  }
  return s;
}

void CRainflowN::CountingPass::GiveRoom(CRainflowCounterSetup& s, ChannelRun& r,
                                        std::size_t points) const {
  if (!deferDamage || !s.Damage) return;
  // Once round a loop of n points closes at most n / 2 + 1 cycles; should a counter need more,
  // they wait in memory of its own.
  const std::size_t room = points / 2 + 8;
  r.pending.allocate(room);
  s.Pending = r.pending.get();
  s.PendingCapacity = room;
  s.SettleWhenFull = false;
}

// Counting ahead: while the range is read, a worker done with its block would wait for the
// next, so it already counts its channel from the smallest point found so far, and starts again
// whenever a smaller one comes. If the point it started from is the channel's loop start in the
// end, the counter goes on from where it is; it has seen exactly the points it would have seen,
// in the same order, so its results are the same. Otherwise it is thrown away. Counting ahead
// is work spent twice when thrown away, and it delays the pass when the next block is already
// there; so it is only done while the next block is still being read (the rest waits for such
// a moment, or for the counting after the pass), with fewer channels than workers (and more
// than one worker), and not with the marker file, whose markers could not be taken back.
void CRainflowN::CountingPass::PrepareCountingAhead() {
  if (self.m_markerOpen || !deferDamage) return;
  for (std::size_t i = 1; i < listLength; ++i) {
    const int c = static_cast<int>((*self.m_channels)[i]);
    if (c < 1 || c > N || !reduced[c].keep || ahead[c].run) continue;
    ChannelRun& r = runs[i];
    r.matrix.assign(self.cells(), 0);
    try {
      ahead[c].setup = SetupOf(c, r);
      // Where long channels are cut into stretches, a count ahead stops before its channel
      // holds two stretches' points (see CountAhead), so it closes at most half of those:
      // room for every point the channel might hold would take a third region as large as
      // its points, fresh from the system and cleared page by page in the pass's ordered work.
      const std::size_t most = splitSettings[c] ? std::min(pointLimit, 2 * self.m_segmentPoints + 4)
                                             : pointLimit;
      GiveRoom(ahead[c].setup, r, most);
      ahead[c].run = i;
      ahead[c].on = true;
    } catch (...) {
      // Settings refused here are refused again, and reported, when the channel is set up.
    }
  }
}

template <typename Pending>
void CRainflowN::CountingPass::CountAhead(int c, const Pending& nextPending) {
  // Points a count ahead takes between two looks at the reading.
  constexpr std::size_t kAheadPiece = 4096;
  Ahead& a = ahead[c];
  if (!a.on || !nextPending()) return;
  ReducedChannel& red = reduced[c];
  // A channel this long may be counted in stretches after the pass (a piece of its loop with
  // two stretches and two points at either end, see SegmentsOf), where a count ahead would be
  // thrown away.
  if (splitSettings[c] && red.n >= 2 * self.m_segmentPoints + 4) {
    a.on = false;
    return;
  }
  ChannelRun& r = runs[a.run];
  try {
    const std::size_t n = red.n;
    bool have = a.started;
    double lo = a.v0;
    std::size_t at = n;
    for (std::size_t i = a.seen; i < n; ++i) {
      const double x = red.value(i);
      if (!have || x < lo) {
        have = true;
        lo = x;
        at = i;
      }
    }
    a.seen = n;
    if (at < n) {
      std::fill(r.matrix.begin(), r.matrix.end(), 0);
      r.log.clear();
      if (!r.counter) r.counter = std::make_unique<CRainflowCounter>();
      a.v0 = lo;
      a.p0 = red.position(at);
      r.counter->Start(a.setup, a.p0, a.v0);
      a.fed = at + 1;
      a.started = true;
    }
    while (a.started && !r.counter->Done() && a.fed < n) {
      const std::size_t piece = std::min(kAheadPiece, n - a.fed);
      if (red.wide)
        r.counter->FeedPoints(red.wideValues.get() + a.fed, red.offsets.get() + a.fed, red.base,
                              piece);
      else
        r.counter->FeedPoints(red.narrowValues.get() + a.fed, red.offsets.get() + a.fed, red.base,
                              piece);
      a.fed += piece;
      if (!nextPending()) break;
    }
  } catch (...) {
    // A value the counting refuses: the channel is counted (or refused) after the pass.
    a.on = false;
  }
}

// One channel's part of a block; it touches that channel's state only.
template <typename Sample, typename Pending>
void CRainflowN::CountingPass::ScanChannel(int c, const Sample* v, std::uint64_t got,
                                           std::uint64_t cnt, std::uint64_t b,
                                           const Pending& nextPending,
                                           const ReducedChannel::Scanned* scanned) {
  if (self.m_sampleTap) {
    if constexpr (std::is_same_v<Sample, double>) {
      self.m_sampleTap(c, v, got, cnt, b);
    } else {
      // The tap takes doubles: the block widened, exactly the values a double read gives.
      thread_local std::vector<double> wide;
      wide.assign(v, v + got);
      self.m_sampleTap(c, wide.data(), got, cnt, b);
    }
  }
  // Samples the file could not deliver count as invalid.
  if (got < cnt) finite[c] = 0;
  ReducedChannel& red = reduced[c];
  if (red.keep) {
    if (scanned && scanned->valid)
      red.AddScanned(v, got, b, pointLimit, *scanned);
    else
      red.Add(v, got, b, pointLimit);
    if (red.keep) {
      CountAhead(c, nextPending);
      return;  // the extremes follow from the points at the end
    }
    ahead[c].on = false;
    // The points no longer fit: the extremes so far come from them, the rest from the samples.
    if (red.started) {
      const ExtremaScan so = red.Extrema();
      TakeExtrema(c, so);
      inRun[c] = so.run;
    }
    red.release();
  }
  ExtremaScan e{mins[c], maxs[c], minPos[c], minEnd[c], inRun[c] != 0, !finite[c]};
  std::uint64_t k = 0;
  if (!seen[c] && got > 0) {
    e = ExtremaScan{v[0], v[0], b, b, true, !finite[c] || !(std::fabs(v[0]) <= kLargest)};
    seen[c] = 1;
    k = 1;
  }
  e.Scan(v + k, got - k, b + k);
  mins[c] = e.mn;
  maxs[c] = e.mx;
  minPos[c] = e.mp;
  minEnd[c] = e.me;
  inRun[c] = e.run;
  finite[c] = !e.bad;
}

// A channel's extremes as its points give them.
void CRainflowN::CountingPass::TakeExtrema(int c, const ExtremaScan& e) {
  mins[c] = e.mn;
  maxs[c] = e.mx;
  minPos[c] = e.mp;
  minEnd[c] = e.me;
  finite[c] = finite[c] && !e.bad;
  seen[c] = 1;
}

// The first pass over the range: extremes and turning points of every listed channel. True
// when it was cancelled.
// A file whose physical values are the floats it stores (and that reads them positionally) has
// its blocks read as those floats: no widening after the read, and half the bytes for the scans
// to pass over. With several workers the workers that scan the blocks read them, so the run's
// thread does not read the range alone; with one, the file object reads them, a float RPC III
// file's whole groups straight into the block (a one-channel float file counted on one worker
// took 1.11-1.16 times Feed plus a read pass when read as doubles, 1.02-1.07 as floats). Every
// other file reads doubles.
bool CRainflowN::CountingPass::ScanRange() {
  if (self.m_input->ReadsFloatBlocksConcurrently())
    return ScanRangeWith<FloatBlockBuffers>();
  return ScanRangeWith<BlockBuffers>();
}

template <typename Buffers>
bool CRainflowN::CountingPass::ScanRangeWith() {
  using Scanned = ReducedChannel::Scanned;
  using Sample = typename Buffers::Value;
  const auto pass = [this](auto& watch) {
    return RunChannelRing<Buffers, Scanned>(
        *self.m_input, N, used, usedList, first, last, block, kv::workerCount(),
        [this](int c, const Sample* v, std::uint64_t got, std::uint64_t cnt, std::uint64_t b,
               const auto& nextPending, const Scanned* scanned) {
          ScanChannel(c, v, got, cnt, b, nextPending, scanned);
        },
        // A channel kept as turning points has its blocks scanned ahead by idle workers; the
        // sample tap sees the blocks in order in the channel's own work.
        [this](int c) { return reduced[c].keep; },
        [this](int c, const Sample* v, std::uint64_t got, std::uint64_t b, Scanned& out) {
          reduced[c].ScanAhead(v, got, static_cast<std::uint32_t>(b - first), out);
        },
        [this](std::uint64_t done) { return progress && progress->SetProgress(done, L); }, watch);
  };
  // The pass an observer watches is built apart, so that the usual one has no calls to it.
  if (self.m_handOverWatch) {
    InstalledWatch watch{*self.m_handOverWatch};
    return pass(watch);
  }
  NoWatch none;
  return pass(none);
}

// The extremes of the channels kept as turning points follow from the points, whose
// extremes the scan noted block by block (ReducedChannel::noteExtremes).
void CRainflowN::CountingPass::FinishReduction() {
  for (const int c : usedList) {
    ReducedChannel& red = reduced[c];
    if (!red.keep || !red.started) continue;
    red.Finish();
    TakeExtrema(c, red.Extrema());
  }
  if (progress) progress->Restart(35512, 0xFF);
}

// One counter per listed channel, or the count ahead taken over where it started from the
// channel's loop start.
void CRainflowN::CountingPass::SetUpCounters() {
  if (self.m_markerOpen && self.m_markers.size() < last + 6) self.m_markers.resize(last + 6, 0);
  for (std::size_t i = 1; i < listLength; ++i) {
    ChannelRun& r = runs[i];
    r.channel = static_cast<int>((*self.m_channels)[i]);
    if (r.channel >= 1 && r.channel <= N && ahead[r.channel].run == i) {
      const Ahead& a = ahead[r.channel];
      const int c = r.channel;
      if (a.on && a.started && finite[c] && seen[c] && mins[c] < maxs[c] && a.v0 == mins[c] &&
          a.p0 == minEnd[c] && SegmentsOf(c).empty()) {
        r.valid = true;
        r.info = CCountedChannel::Of(*self.m_input, c);
        r.ahead = true;
        r.resumeAt = a.fed;
        continue;
      }
      r.counter.reset();
      r.log.clear();
      r.pending.release();
    }
    r.matrix.assign(self.cells(), 0);
    if (r.channel < 1 || r.channel > N) continue;
    r.valid = true;
    const int c = r.channel;
    r.info = CCountedChannel::Of(*self.m_input, c);
    if (!finite[c] || !seen[c]) {
      r.status = RF_STATUS_INVALID_SAMPLE;
      continue;
    }
    if (!(mins[c] < maxs[c])) {
      // A constant channel (also a range of one sample) rises without end: no turning point.
      r.status = -1;
      continue;
    }
    CRainflowCounterSetup s = SetupOf(c, r);
    if (reduced[c].keep) GiveRoom(s, r, reduced[c].n);
    r.counter = std::make_unique<CRainflowCounter>();
    // The loop starts at the end of the minimum's plateau, where its last valley lies.
    r.counter->Start(s, minEnd[c], mins[c]);
    r.segmentRanges = SegmentsOf(c);
  }
}

// The channels are counted side by side, each on its own counter, matrix and log text; their
// ends are taken in list order, so every result is the same for any number of workers. Markers
// go to one image shared by every channel, so with the marker file the channels are counted one
// after the other.
template <typename Fn>
void CRainflowN::CountingPass::ForEachRun(const std::vector<std::size_t>& items, Fn&& fn) {
  const auto one = [&](std::size_t item) {
    ChannelRun& r = runs[items[item]];
    try {
      fn(r);
    } catch (...) {
      r.error = std::current_exception();
    }
  };
  if (self.m_markerOpen) {
    for (std::size_t item = 0; item < items.size(); ++item) one(item);
  } else {
    kv::parallelFor(items.size(), one);
  }
  for (std::size_t i : items)
    if (runs[i].error) std::rethrow_exception(runs[i].error);
}

std::size_t CRainflowN::CountingPass::LoopStartOf(int c) const {
  const ReducedChannel& red = reduced[c];
  const std::uint32_t* tp = red.offsets.get();
  const auto p0 = static_cast<std::uint32_t>(minEnd[c] - red.base);
  return static_cast<std::size_t>(std::upper_bound(tp, tp + red.n, p0) - tp);
}

// The stretches of a channel's loop counted on their own, in loop order: of the points after
// the start and of those up to it, each piece from its third point to its third last cut into
// as many stretches of at least the segment size as it holds, where that gives two or more.
// Between its first and last point a channel's points turn at every one, so the pieces leave
// out the loop's seam and its start. They depend on the points and settings alone, so the
// count and its damage are the same for any number of workers.
std::vector<std::pair<std::size_t, std::size_t>> CRainflowN::CountingPass::SegmentsOf(
    int c) const {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  const ReducedChannel& red = reduced[c];
  if (!splitSettings[c] || !red.keep || !finite[c] || !seen[c] || !(mins[c] < maxs[c])) return out;
  // A log takes a line for every counted value outside the classes, in the order they close.
  const CMainClassInfo& ci = self.classInfoOf(c);
  if (logging && !(mins[c] >= ci.Lower && maxs[c] <= ci.Upper)) return out;
  const std::size_t S = self.m_segmentPoints, start = LoopStartOf(c);
  const auto cut = [&](std::size_t a, std::size_t b) {
    if (b < a + 4) return;
    const std::size_t lo = a + 2, size = b - 2 - lo, k = size / S;
    if (k < 2) return;
    for (std::size_t j = 0; j < k; ++j)
      out.emplace_back(lo + j * size / k, lo + (j + 1) * size / k);
  };
  cut(start, red.n);
  cut(0, start);
  return out;
}

// Every stretch of every run counted on its own, side by side on the workers.
void CRainflowN::CountingPass::CountSegments() {
  std::vector<std::pair<std::size_t, std::size_t>> items;  // run, stretch
  for (std::size_t i : pointRuns) {
    ChannelRun& r = runs[i];
    r.segments.assign(r.segmentRanges.size(), CRainflowSegment{});
    for (std::size_t j = 0; j < r.segmentRanges.size(); ++j) items.emplace_back(i, j);
  }
  if (items.empty()) return;
  std::vector<std::exception_ptr> errors(items.size());
  kv::parallelFor(items.size(), [&](std::size_t item) {
    const auto [i, j] = items[item];
    try {
      CountStretch(runs[i], j);
    } catch (...) {
      errors[item] = std::current_exception();
    }
  });
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

void CRainflowN::CountingPass::CountStretch(ChannelRun& r, std::size_t j) {
  const ReducedChannel& red = reduced[r.channel];
  const auto [from, to] = r.segmentRanges[j];
  if (red.wide)
    r.counter->CountSegment(red.wideValues.get() + from, red.offsets.get() + from, to - from,
                            r.segments[j]);
  else
    r.counter->CountSegment(red.narrowValues.get() + from, red.offsets.get() + from, to - from,
                            r.segments[j]);
}

// With a channel for every worker: the loops of the channels counted whole go out first,
// longest first, then the stretches of the channels cut for the last round, whose loop is
// counted by the worker that finishes its last stretch. So the stretches fill the time in
// which the last whole channels still keep some workers, instead of holding every worker
// before the first channel starts; and no worker waits for the others between the two. Each
// loop sees its own stretches' results only, so nothing depends on who took what.
//
// The channel ends (log, damage, result files) are taken meanwhile by the run's thread, in list
// order, between its own items, as far as the channels are counted: the ends left to take
// after the count are then those of the channels counted last. A run that also reads samples
// again takes them all after it, as before.
void CRainflowN::CountingPass::CountLoopsAndStretches() {
  constexpr std::size_t kLoop = ~std::size_t{0};
  bool endEarly = true;
  std::unique_ptr<std::atomic<bool>[]> counted(new std::atomic<bool>[listLength]);
  for (std::size_t i = 0; i < listLength; ++i) {
    const ChannelRun& r = runs[i];
    if (r.counter && !r.viaPoints) endEarly = false;
    counted[i].store(!r.counter, std::memory_order_relaxed);
  }
  const std::thread::id caller = std::this_thread::get_id();
  std::exception_ptr endError;
  const auto endCounted = [&] {
    if (!endEarly || endError || std::this_thread::get_id() != caller) return;
    try {
      EndRunsCounted(counted.get());
    } catch (...) {
      endError = std::current_exception();
    }
  };
  std::vector<std::pair<std::size_t, std::size_t>> items;  // run, stretch or kLoop
  for (std::size_t i : pointRuns)
    if (runs[i].segmentRanges.empty()) items.emplace_back(i, kLoop);
  std::stable_sort(items.begin(), items.end(), [this](const auto& x, const auto& y) {
    return reduced[runs[x.first].channel].n > reduced[runs[y.first].channel].n;
  });
  std::vector<std::atomic<std::size_t>> stretchesLeft(listLength);
  std::vector<std::atomic<bool>> stretchFailed(listLength);
  for (std::size_t i : pointRuns) {
    ChannelRun& r = runs[i];
    if (r.segmentRanges.empty()) continue;
    r.segments.assign(r.segmentRanges.size(), CRainflowSegment{});
    stretchesLeft[i].store(r.segmentRanges.size(), std::memory_order_relaxed);
    stretchFailed[i].store(false, std::memory_order_relaxed);
    for (std::size_t j = 0; j < r.segmentRanges.size(); ++j) items.emplace_back(i, j);
  }
  // A stretch's fault in its item, a loop's in its run; thrown as the stretches counted first
  // and then the loops would throw them, each in list order.
  std::vector<std::exception_ptr> errors(items.size());
  kv::parallelFor(items.size(), [&](std::size_t item) {
    const auto [i, j] = items[item];
    ChannelRun& r = runs[i];
    if (j != kLoop) {
      try {
        CountStretch(r, j);
      } catch (...) {
        errors[item] = std::current_exception();
        stretchFailed[i].store(true, std::memory_order_relaxed);
      }
      // The last stretch done: the loop, unless a stretch of it failed.
      if (stretchesLeft[i].fetch_sub(1, std::memory_order_acq_rel) != 1 ||
          stretchFailed[i].load(std::memory_order_relaxed)) {
        endCounted();
        return;
      }
    }
    try {
      FinishRun(r);
      if (endEarly) {
        SettleRun(r);
        PrepareResults(r);
        counted[i].store(true, std::memory_order_release);
      }
    } catch (...) {
      r.error = std::current_exception();
    }
    endCounted();
  });
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
  for (std::size_t i : pointRuns)
    if (runs[i].error) std::rethrow_exception(runs[i].error);
  if (endError) std::rethrow_exception(endError);
}

// The channel ends, in list order, as far as their channels are counted; on the run's thread.
void CRainflowN::CountingPass::EndRunsCounted(const std::atomic<bool>* counted) {
  while (!endStopped && ended < listLength && counted[ended].load(std::memory_order_acquire)) {
    if (!EndRun(ended, invalidChannel)) {
      endStopped = true;
      return;
    }
    ++ended;
  }
}

// A channel held as turning points: from the first point after the start, round the loop.
void CRainflowN::CountingPass::FinishRun(ChannelRun& r) {
  ReducedChannel& red = reduced[r.channel];
  const std::size_t size = red.n;
  const std::uint32_t* tp = red.offsets.get();
  const std::uint64_t base = red.base;
  const std::size_t start = LoopStartOf(r.channel);
  auto feed = [&](const auto* tv) {
    CRainflowCounter& k = *r.counter;
    std::size_t next = 0;
    // Points [a, b); in the first round the stretches counted on their own within them are
    // fed as what they left. The counter's stack then holds what it would hold after the
    // stretch's points, and while a stretch is counted it holds at most that and what the
    // stretch held at once: where that could overflow the stack, the stretch's own points are
    // fed instead, so that the counter stops where it would stop on them.
    const auto feedRange = [&](std::size_t a, std::size_t b, bool first) {
      std::size_t at = a;
      for (; first && next < r.segmentRanges.size() && !k.Done(); ++next) {
        const auto [from, to] = r.segmentRanges[next];
        if (from < a || to > b) break;
        k.FeedPoints(tv + at, tp + at, base, from - at);
        const CRainflowSegment& seg = r.segments[next];
        // The stretch's depth decides by its bounds; only between them is it taken exactly.
        const auto fits = [&k](std::size_t deepest) {
          return static_cast<std::size_t>(k.StackTop()) + deepest + 16 <
                 static_cast<std::size_t>(CRainflowCounter::kStackSize);
        };
        if (!k.Done() && (fits(seg.DeepestAtMost) ||
                          (fits(seg.DeepestAtLeast) &&
                           fits(CRainflowCounter::StretchDepth(tv + from, tp + from, to - from))))) {
          k.AddSegment(seg);
          k.FeedPoints(seg.Values.data(), seg.Offsets.data(), base, seg.Values.size());
        } else {
          k.FeedPoints(tv + from, tp + from, base, to - from);
        }
        at = to;
      }
      k.FeedPoints(tv + at, tp + at, base, b - at);
    };
    for (int round = 0; round < 3 && !k.Done(); ++round) {
      const std::size_t from = round > 0 ? 0 : r.ahead ? r.resumeAt : start;
      feedRange(from, size, round == 0);
      if (k.Done()) break;
      feedRange(0, start, round == 0);
    }
  };
  if (red.wide)
    feed(static_cast<const double*>(red.wideValues.get()));
  else
    feed(static_cast<const float*>(red.narrowValues.get()));
  std::vector<CRainflowSegment>().swap(r.segments);
}

// Every run of one input channel counts from the same points. Their memory is given back once
// every run has been counted, by this thread alone: memory given back is marked free to the
// system, which takes the mapping of each of its huge pages away from every processor that
// runs the program's threads; while the workers count, each such call waits for all of them.
void CRainflowN::CountingPass::CountFromPoints() {
  for (std::size_t i = 1; i < listLength; ++i) {
    ChannelRun& r = runs[i];
    if (!r.counter || !reduced[r.channel].keep) continue;
    r.viaPoints = true;
    pointRuns.push_back(i);
  }
  if (!self.m_markerOpen && !deferDamage) {
    CountLoopsAndStretches();
  } else {
    CountSegments();
    if (self.m_markerOpen)
      ForEachRun(pointRuns, [this](ChannelRun& r) { FinishRun(r); });
    else
      CountFromPointsSideBySide();
  }
  for (std::size_t i : pointRuns) reduced[runs[i].channel].release();
}

// The damage of the cycles left for later is converted in parts of this many cycles.
constexpr std::size_t kDamagePart = 16384;

// The channels go to the workers longest first, and the cycles a count ahead has already
// closed are converted beside them: the workers that are done with their channels convert
// while the longest is still counted. A counter only ever adds cycles beyond those, and no
// result depends on which worker took what.
void CRainflowN::CountingPass::CountFromPointsSideBySide() {
  struct Item {
    std::size_t run, from, to;  // to == 0: count the rest of the run's loop
  };
  std::vector<Item> items;
  std::vector<std::pair<std::size_t, std::size_t>> work;  // points left to count, run
  for (std::size_t i : pointRuns) {
    const ChannelRun& r = runs[i];
    const std::size_t n = reduced[r.channel].n;
    work.emplace_back(r.ahead ? LoopStartOf(r.channel) + (n - r.resumeAt) : n, i);
  }
  std::sort(work.begin(), work.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first > y.first : x.second < y.second;
  });
  for (const auto& w : work) items.push_back({w.second, 0, 0});
  std::vector<std::size_t> convertedTo(listLength, 0);
  for (std::size_t i : pointRuns) {
    const CRainflowCounter& k = *runs[i].counter;
    const std::size_t n = k.PendingCycles();
    for (std::size_t at = k.ConvertedCycles(); at < n; at += kDamagePart)
      items.push_back({i, at, std::min(at + kDamagePart, n)});
    convertedTo[i] = n;
  }
  kv::parallelFor(items.size(), [&](std::size_t item) {
    const Item& it = items[item];
    ChannelRun& r = runs[it.run];
    if (it.to > 0) {
      r.counter->ConvertPending(it.from, it.to);
      return;
    }
    try {
      FinishRun(r);
    } catch (...) {
      r.error = std::current_exception();
    }
  });
  for (std::size_t i : pointRuns) {
    if (runs[i].error) std::rethrow_exception(runs[i].error);
    runs[i].counter->MarkConverted(convertedTo[i]);
  }
}

// What ConvertDamage does for one run, on one worker: the same parts converted, then the sum.
void CRainflowN::CountingPass::SettleRun(ChannelRun& r) const {
  CRainflowCounter& k = *r.counter;
  const std::size_t n = k.PendingCycles();
  if (n == 0) return;
  for (std::size_t at = k.ConvertedCycles(); at < n; at += kDamagePart)
    k.ConvertPending(at, std::min(at + kDamagePart, n));
  k.MarkConverted(n);
  k.SettleDamage();
}

// The rest of the damage: the cycles not yet converted, in parts by every worker, then each
// run's cycles added to its sum in the order they closed.
void CRainflowN::CountingPass::ConvertDamage() {
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  std::vector<std::size_t> settle;
  for (std::size_t i = 1; i < listLength; ++i) {
    const CRainflowCounter* k = runs[i].counter.get();
    if (!k || k->PendingCycles() == 0) continue;
    settle.push_back(i);
    for (std::size_t at = k->ConvertedCycles(); at < k->PendingCycles(); at += kDamagePart)
      parts.emplace_back(i, at);
  }
  kv::parallelFor(parts.size(), [&](std::size_t item) {
    const auto [i, at] = parts[item];
    const CRainflowCounter& k = *runs[i].counter;
    k.ConvertPending(at, std::min(at + kDamagePart, k.PendingCycles()));
  });
  ForEachRun(settle, [](ChannelRun& r) {
    r.counter->MarkConverted(r.counter->PendingCycles());
    r.counter->SettleDamage();
  });
  // Given back by this thread, the workers done (see CountFromPoints).
  for (std::size_t i : settle) runs[i].pending.release();
}

// Channels whose turning points did not fit: read the samples again, from the sample after each
// start round the loop. The first pass reaches the end of the range, further passes the part
// before each start.
void CRainflowN::CountingPass::CountFromSamples() {
  BlockBuffers cur;
  for (int pass = 0; pass < 4; ++pass) {
    bool anyRunning = false;
    for (std::size_t i = 1; i < listLength; ++i)
      if (runs[i].counter && !runs[i].viaPoints && !runs[i].counter->Done()) anyRunning = true;
    if (!anyRunning) break;
    std::vector<std::size_t> fed;
    if (!cur.store.get()) cur = BlockBuffers(N, used, block);
    for (std::uint64_t b = first; b <= last; b += block) {
      const std::uint64_t cnt = std::min(block, last - b + 1);
      std::fill(cur.outs.begin(), cur.outs.end(), nullptr);
      bool needed = false, running = false;
      for (std::size_t i = 1; i < listLength; ++i) {
        const ChannelRun& r = runs[i];
        if (!r.counter || r.viaPoints || r.counter->Done()) continue;
        running = true;
        const std::uint64_t at = r.counter->NextPosition();
        if (at < b + cnt && (pass > 0 || at >= b)) {
          cur.outs[r.channel - 1] = cur.data[r.channel - 1];
          needed = true;
        }
      }
      if (!running) break;
      if (!needed) continue;
      cur.Read(*self.m_input, b, cnt);
      const std::uint64_t got = cur.got;
      fed.clear();
      for (std::size_t i = 1; i < listLength; ++i) {
        const ChannelRun& r = runs[i];
        if (!r.counter || r.viaPoints || r.counter->Done()) continue;
        const std::uint64_t at = r.counter->NextPosition();
        if (at < b || at >= b + got) continue;
        fed.push_back(i);
      }
      ForEachRun(fed, [&](ChannelRun& r) {
        const std::uint64_t at = r.counter->NextPosition();
        const std::uint64_t off = at - b;
        r.counter->Feed(cur.data[r.channel - 1] + off, static_cast<std::size_t>(got - off), at);
      });
    }
  }
}

// A channel's rainflow datasets formatted for the writers, once its count is done: the
// formatting is most of what a channel's end costs, and the ends are taken one after the other
// on the run's thread, so the workers format the channels they count (or, for the ends left
// after the count, side by side) and the end only writes the text.
void CRainflowN::CountingPass::PrepareResults(ChannelRun& r) {
  if (!r.valid || !(args.OutputFlags & RF_OUT_RAINFLOW)) return;
  std::shared_lock lock(self.m_writersLock);
  const CFestFile* const writers[] = {self.m_fixed.get(), self.m_tab.get()};
  std::vector<std::string> texts(2);
  for (std::size_t k = 0; k < 2; ++k)
    if (writers[k])
      texts[k] = writers[k]->RainflowText(r.matrix, -1, r.info, r.channel, self.classInfoOf(r.channel));
  r.rainflowTexts = std::move(texts);
}

// The channel ends, in list order, and the end of the run's outputs; the run's result.
int CRainflowN::CountingPass::EndChannels() {
  if (endStopped) return 1;
  std::vector<std::size_t> unprepared;
  for (std::size_t i = ended; i < listLength; ++i)
    if (runs[i].rainflowTexts.empty()) unprepared.push_back(i);
  kv::parallelFor(unprepared.size(), [&](std::size_t k) { PrepareResults(runs[unprepared[k]]); });
  for (std::size_t i = ended; i < listLength; ++i)
    if (!EndRun(i, invalidChannel)) return 1;
  self.m_matrix.clear();
  self.m_matrix.shrink_to_fit();
  self.closeWriters();
  if (self.m_damageFile) self.m_damageFile->EndFile();
  self.finishMarkerFile();
  return invalidChannel ? 1 : 0;
}

// One channel's end: its log, state and damage, its result files and matrix. False when the
// run stops here.
bool CRainflowN::CountingPass::EndRun(std::size_t i, bool& invalidChannel) {
  ChannelRun& r = runs[i];
  const int c = r.channel;
  self.m_listIndex = static_cast<int>(i);
  self.m_cycleTotal = 0;
  if (r.valid) {
    const CMainClassInfo& ci = self.classInfoOf(c);
    self.m_classWidth = (ci.Upper - ci.Lower) / self.m_n;
    self.m_gate = self.m_classWidth * ci.Hysteresis / 100.0;
  }
  bool counted = false;
  double damage = 0.0;
  if (r.valid) {
    if (r.counter) {
      CRainflowCounter& k = *r.counter;
      writeLog(self.m_log, r.log);
      r.log.clear();
      self.m_status = k.SearchStatus();
      switch (k.GetState()) {
        case CRainflowCounter::Finished:
          counted = true;
          k.SettleDamage();  // what waits in its batch
          damage = k.DamageSum();
          self.m_cycleTotal = k.CycleTotal();
          break;
        case CRainflowCounter::FirstSearchFailed:
          self.LogTurningPointStatus(self.m_status, c);
          break;
        case CRainflowCounter::Overflow:
          self.closeWriters();
          kv::userReport().show(kv::LoadString(35424), kv::LoadString(35423), kv::MsgIcon::Error,
                                kv::MsgButtons::Ok);
          return false;
        default:
          if (self.m_status == 0) self.m_status = -2;
          if (logOpen(self.m_log)) self.m_log->WriteText(kv::LoadString(35430));
          self.closeWriters();
          return false;
      }
    } else {
      self.m_status = r.status;
      self.LogTurningPointStatus(self.m_status, c);
      if (r.status == RF_STATUS_INVALID_SAMPLE) invalidChannel = true;
    }
  }
  self.m_matrix.swap(r.matrix);
  r.matrix.clear();
  r.matrix.shrink_to_fit();
  if (!counted && (methodFlags & DAMCALC_TIME_DATA) && self.m_damageFile && r.valid)
    self.m_damageFile->AddChannelDamage(0.0);
  if (counted && self.endChannel(args, static_cast<int>(i), c, true, damage)) return false;
  self.WriteChannelResults(-1, static_cast<int>(i), self.classInfoOf(c), c, args.OutputFlags, {},
                           r.rainflowTexts);
  std::vector<std::string>().swap(r.rainflowTexts);
  if (self.m_result) self.m_result->WriteCountMatrix(0, 0, nullptr, nullptr, self.m_matrix.data());
  AddToCollective(i);
  return true;
}

// The channel's matrix, weighted, into the caller's sum over files.
void CRainflowN::CountingPass::AddToCollective(std::size_t i) {
  if (!args.Accumulation || !args.Accumulation[i - 1]) return;
  std::vector<std::uint64_t>& acc = *args.Accumulation[i - 1];
  const std::vector<std::uint64_t>& m = self.m_matrix;
  if (acc.size() < m.size()) acc.resize(m.size(), 0);
  for (std::size_t j = 0; j < m.size(); ++j)
    acc[j] += static_cast<std::uint64_t>(static_cast<double>(m[j]) * args.Weight + 0.5);
}

// Progress, the outputs, the caller's damage row, and the input's header read again. False when
// an output did not open.
bool CRainflowN::beginCounting(const CEvaluationArgs& args) {
  CAbort* progress = args.Progress;
  if (progress && m_result) {
    progress->SetStatusText("");
    progress->EnableCancel(false);
    progress->Restart(35534, 0xFFFF);
    progress->ShowFilePair(m_input->GetMainPath(), m_result->GetMainPath());
  }
  if (!OpenOutputs(args.First, args.Last, args.OutputFlags, args.Name1, args.Name2)) return false;
  if (m_damageFile) m_damageFile->SetKindText("Rainflow");
  const std::size_t listLength = m_channels->size();
  if (args.Damages)
    std::fill(args.Damages, args.Damages + (listLength > 0 ? listLength - 1 : 0), 0.0);
  m_input->ReadHeader(0);
  if (progress) progress->EnableCancel(true);
  return true;
}

int CRainflowN::ProcessChannel(const CEvaluationArgs& args) {
  if (args.First == 0 || args.Last == 0) return 1;
  if (!m_input || !m_channels || m_n == 0 || args.Last < args.First) return 1;
  m_log = args.Log;
  m_options = args.Options;
  try {
    if (!beginCounting(args)) return 1;
    CountingPass pass(*this, args);
    pass.PrepareCountingAhead();
    if (pass.ScanRange()) return 1;  // cancelled
    pass.FinishReduction();
    pass.SetUpCounters();
    pass.CountFromPoints();
    pass.ConvertDamage();
    pass.CountFromSamples();
    return pass.EndChannels();
  } catch (const std::exception& e) {
    // Bad settings (class limits, S-N values) stop the run; its files stay unfinished.
    if (logOpen(m_log)) m_log->WriteText(kv::format("\n%s\n", e.what()));
    closeWriters();
    return 1;
  }
}

int CRainflowN::endChannel(const CEvaluationArgs& args, int listIndex, int channel, bool,
                           double damage) {
  (void)channel;
  const std::uint16_t methodFlags =
      m_damageFile ? m_damageFile->GetSettings().Flags : kDefaultMethodFlags;
  if ((methodFlags & DAMCALC_TIME_DATA) && m_damageFile)
    m_damageFile->AddChannelDamage(damage * (m_fileInfo ? m_fileInfo->Factor : 1.0));
  if (args.Damages) args.Damages[listIndex - 1] = damage;
  if (args.Progress) {
    const int length = static_cast<int>(m_channels->size());
    if (args.Progress->SetPercent((listIndex + 1) * 100 / length)) {
      closeWriters();
      return 1;
    }
  }
  return 0;
}
