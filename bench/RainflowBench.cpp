// Rainflow counting of a long multi-channel recording against reading it: every channel of a
// 16-channel float RPC III file of 10,000,000 samples per channel, 64 classes, damage summed, the
// matrices written (FEST dataset 212, the counting-result matrices, the damage list). The
// counting benchmarks report the time of one plain read of every channel through the block
// interface, measured in the same run just before each counting run, and the ratio of the two;
// the counting runs with the worker pool's default (the machine's hardware threads, or
// KOLVAR_THREADS) and with one worker. Each run is also set against counting the same samples
// from memory (CRainflowCounter::Feed over every channel, on as many workers) plus that one
// read: what the file road adds on top of the two is its own overhead, judged at the end, as is
// how much faster all workers count than one (at least 4.2 times on five, or what the floor of
// the same work allows on as many workers, see kSpreadLimit; measured in the run on all
// workers, in rounds of one run on each, see kSpreadRounds). The read is the plain way of
// reading a recording once: ReadBlockPhysical of all channels on one thread, in blocks of
// 16,384 samples per channel (the fastest block size here).
//
// A run is timed as the user waits for it: the counting, its results and its log written and
// closed. Feed is given the floats the file stores, widened into blocks of doubles of the
// first pass's block size, its loop start found before its clock starts; every counting's
// matrices, cycle totals and damages are checked against Feed's in the same run.
//
// The same three signals are also counted from one-channel float files of 20,000,000 samples
// (BM_RainflowOneChannel): on one worker against Feed plus one read pass (limit 1.1) and
// against Feed alone (limit 1.2), on two against Feed alone (limit 1.1).
//
// Three signals: a random walk whose steps are correlated (as measured loads sampled above
// their bandwidth: a turning point about every fourth sample), a smooth one (a few hundred
// cycles per channel), and the worst case, a walk of independent steps (a turning point at
// about every second sample).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>


#include "core/counting/DamCalc.h"
#include "core/counting/RainflowCounter.h"
#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RPCFile.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "platform/LargeMemory.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "support/BenchData.h"
#include "support/FeedLoop.h"
#include "support/FloorRead.h"
#include "support/HostProbe.h"
#include "support/PairedRounds.h"
#include "support/Verdict.h"

namespace {

constexpr int kChannels = 16;
constexpr std::uint64_t kSamples = 10'000'000;
constexpr unsigned kClasses = 64;
constexpr unsigned kOpenRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
// The file road may take at most this much more than Feed from memory plus one read pass.
constexpr double kFileRoadLimit = 1.1;

// On one worker the file road may take at most this much more than Feed alone.
constexpr double kOneWorkerFeedLimit = 1.2;

struct FileRoadCase {
  std::string name;
  double ratio;
  unsigned workers;
  double limit = kFileRoadLimit;
};
std::vector<FileRoadCase> g_fileRoad;
// Each counting's results against Feed's of the same samples, in the order they ran.
std::vector<std::pair<std::string, bool>> g_checks;
// Sixteen channels on every worker against one worker: at least this on five workers (below
// five, the same share per worker: 0.84 times the workers). Both are measured in the run on
// every worker, in rounds that take one run on one worker and one on all, each the best of its
// rounds: the host takes time away from either in bursts, and runs minutes apart, or the mean
// of a few, judged its load more than the counting.
//
// Its floor is measured in the same rounds, on one worker and on as many as the run: the same
// bytes read with page-aligned positional reads, block by block as the first pass takes them,
// and passed over (floorOnWorkers), what the host lets a read of the file spread to. About half
// of counting the smooth signal is that read, and the scan after it passes over the same bytes
// at the memory's pace too, so its spread follows the read's. Where the floor spreads less
// than 1.1 times the limit, the limit is the floor's spread over 1.1 (as every other limit
// here stands 1.1 times above its floor), so that a host whose memory cannot feed five
// workers faster fails no run for it. And a run passes whose time on all workers is within
// 1.1 times the floor on as many workers, whatever its one-worker side took: a faster
// one-worker count (its read ahead, a quicker scan) lowers the speed-up of a run that already
// stands at the host's ceiling, which is no fault of the run on all workers. The first pass's
// own reads on one worker and on all are printed beside (not judged).
constexpr double kSpreadLimit = 4.2;
constexpr double kSpreadCeilingShare = 1.0 / 1.1;
constexpr double kFloorLimit = 1.1;
// Nine rounds: in one run of five, the host took a processor's time away through every round
// of one signal (the five-worker side 30 % slower in each, the arithmetic check after the run
// at 1.33) and gave it back for the next; nine span twice the time for the same cost of a few
// seconds a signal.
constexpr int kSpreadRounds = 9;
struct SpreadCase {
  double one = 0.0, all = 0.0;  // seconds per run, the best of the rounds
  double readOne = 0.0, readAll = 0.0;    // the first pass's own reads
  double floorOne = 0.0, floorAll = 0.0;  // the floor (floorOnWorkers)
  unsigned workers = 0;
};
SpreadCase g_spread[3];

// The recordings (some 1.9 GB) and results of this run, in a folder of the build tree that goes
// with everything in it when the program ends; a stopped run leaves its recordings there for
// the next run to reuse, not in the temporary folder.
std::filesystem::path benchDir() {
  static const kvbench::BenchData dir("rainflow");
  return dir.Dir();
}

enum Signal { kSmooth = 0, kWalk = 1, kWhiteWalk = 2 };
const char* const kNames[] = {"SMOOTH", "WALK", "WHITEWALK"};

std::string rpcRecord(const std::string& k, const std::string& v) {
  std::string r(128, '\0');
  std::memcpy(r.data(), k.data(), k.size());
  std::memcpy(r.data() + 32, v.data(), v.size());
  return r;
}

// A float RPC III time history written from the public layout (a header of 128-byte records,
// then groups of 2048 samples per channel), once per run of the program: `channels` channels of
// `samples` samples (the one-channel files are named with the suffix _1).
std::filesystem::path recording(int signal, int channels, std::uint64_t samples) {
  constexpr int kGroup = 2048;
  const std::string stem = std::string(kNames[signal]) + (channels == 1 ? "_1" : "");
  const auto path = benchDir() / (stem + ".RSP");
  if (std::filesystem::exists(path)) return path;
  const std::uint64_t frames = (samples + 1023) / 1024;
  std::string h = rpcRecord("FORMAT", "BINARY_IEEE_LITTLE_END") +
                  rpcRecord("NUM_HEADER_BLOCKS", "4") + rpcRecord("NUM_PARAMS", "16") +
                  rpcRecord("FILE_TYPE", "TIME_HISTORY") +
                  rpcRecord("DATA_TYPE", "FLOATING_POINT") + rpcRecord("DELTA_T", "0.001") +
                  rpcRecord("PTS_PER_FRAME", "1024") +
                  rpcRecord("PTS_PER_GROUP", std::to_string(kGroup)) +
                  rpcRecord("CHANNELS", std::to_string(channels)) +
                  rpcRecord("FRAMES", std::to_string(frames)) + rpcRecord("HALF_FRAMES", "0");
  h.resize(2048, '\0');
  const auto temp = benchDir() / (stem + ".tmp");
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return path;
  std::fwrite(h.data(), 1, h.size(), f);
  std::mt19937_64 rng(7);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> v(channels + 1, 0.0), inc(channels + 1, 0.0);
  std::vector<float> group(static_cast<std::size_t>(channels) * kGroup);
  const std::uint64_t groups = (frames * 1024 + kGroup - 1) / kGroup;
  std::uint64_t s = 0;
  for (std::uint64_t g = 0; g < groups; ++g) {
    for (int k = 0; k < kGroup; ++k) {
      ++s;
      for (int c = 1; c <= channels; ++c) {
        if (signal != kSmooth) {
          // A walk pulled back to zero, so that it stays within the class range.
          inc[c] = (signal == kWalk ? 0.7 : 0.0) * inc[c] + step(rng);
          v[c] = 0.999 * v[c] + inc[c];
        } else {
          const double t = static_cast<double>(s);
          v[c] = 400.0 * std::sin(t * 2e-4 * (1.0 + 0.1 * c)) + 50.0 * std::sin(t * 1.3e-3);
        }
        group[static_cast<std::size_t>(c - 1) * kGroup + k] = static_cast<float>(v[c]);
      }
    }
    std::fwrite(group.data(), sizeof(float), group.size(), f);
  }
  std::fclose(f);
  std::filesystem::rename(temp, path);
  return path;
}

// The counting-result file of the run: keeps the last matrix written, converts class
// positions for the damage list, and names the result files.
class ResultSink : public CLuran {
 public:
  ResultSink(const CFilename& path, int channels) : CLuran(path, 100) {
    InitNewFile(0, nullptr, channels, 1, 0, 0, 2);
    Header().classCount = kClasses;
  }
  void WriteCountMatrix(int, int, const double*, const double*, const std::uint64_t* cells) override {
    cycles = 0;
    for (std::size_t i = 0; i < (kClasses + 1) * (kClasses + 1); ++i) {
      cycles += cells[i];
      digest = (digest ^ cells[i]) * 1099511628211ull;
    }
    matrices.emplace_back(cells, cells + (kClasses + 1) * (kClasses + 1));
  }
  bool ReadHeader(int) override { return true; }
  double RawToPhysical(int, double raw, int) const override {
    return raw <= 0.0 ? -1000.0 : -1000.0 + raw * 2000.0 / kClasses;
  }
  std::uint64_t cycles = 0;
  std::uint64_t digest = 14695981039346656037ull;  // FNV-1a over every matrix written
  std::vector<std::vector<std::uint64_t>> matrices;  // in the order of the channel list
};

// What a count of every channel gave: per channel its matrix, cycle total and damage sum.
struct CountResult {
  std::vector<std::vector<std::uint64_t>> matrices;
  std::vector<std::uint64_t> cycles;
  std::vector<double> damages;
};

// Whether two counts of the same samples agree: every matrix and cycle total, every damage sum
// to the bit (the sums are exact, rounded once, so the order of the cycles does not change them).
bool sameCount(const CountResult& a, const CountResult& b) {
  if (a.matrices != b.matrices || a.cycles != b.cycles || a.damages.size() != b.damages.size()) return false;
  for (std::size_t c = 0; c < a.damages.size(); ++c)
    if (std::memcmp(&a.damages[c], &b.damages[c], sizeof(double)) != 0) return false;
  return true;
}

// The block of the counting's first pass, samples per channel (see RainflowWorkers.h): about
// 4 MiB of doubles for all channels, within 4,096 to 65,536. On one worker the pass takes
// blocks of at least 1 MiB of floats for its read ahead; Feed keeps this one, which suits it
// better (its blocks of doubles stay in a processor's own cache).
std::uint64_t roadBlock(int channels, std::uint64_t samples) {
  const std::uint64_t perChannel = (std::uint64_t{4} << 20) / sizeof(double) / std::max(channels, 1);
  return std::min<std::uint64_t>(std::clamp<std::uint64_t>(perChannel, 4096, 65536), samples);
}

std::unique_ptr<CRPCFile> openRecording(int signal, int channels = kChannels,
                                        std::uint64_t samples = kSamples) {
  auto f = std::make_unique<CRPCFile>(CFilename(recording(signal, channels, samples).string()));
  if (!f->Open(kOpenRead, true) || !f->ReadHeader(0)) return nullptr;
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

double readEveryChannel(CInputfile& f) {
  constexpr std::uint64_t block = 16384;
  const int channels = f.GetChannelCount();
  const std::uint64_t samples = f.GetSampleCount();
  std::vector<std::vector<double>> buf(channels, std::vector<double>(block));
  std::vector<double*> outs(channels);
  for (int c = 0; c < channels; ++c) outs[c] = buf[c].data();
  const auto t0 = std::chrono::steady_clock::now();
  double sum = 0.0;
  for (std::uint64_t b = 1; b <= samples; b += block) {
    const std::uint64_t got = f.ReadBlockPhysical(b, std::min(block, samples - b + 1), outs.data());
    for (int c = 0; c < channels; ++c) sum += buf[c][got - 1];
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Every channel's float blocks read positionally the way the counting's first pass reads them
// on several workers (its block size, each worker into memory of its own, page-aligned as the
// pass's slots are), the blocks shared out to `workers` workers, each block's values summed so
// that they pass through the core that read them. Seconds of the wall clock.
double readBlocksOnWorkers(const CInputfile& f, std::uint64_t samples, unsigned workers) {
  const std::uint64_t block = roadBlock(f.GetChannelCount(), samples);
  const int channels = f.GetChannelCount();
  const std::size_t blocks = static_cast<std::size_t>((samples + block - 1) / block);
  kv::setWorkerCount(workers);
  std::vector<double> sums(blocks, 0.0);
  const auto t0 = std::chrono::steady_clock::now();
  kv::parallelFor(blocks, [&](std::size_t b) {
    thread_local kv::LargeArray<float> values;
    thread_local std::vector<unsigned char> scratch;
    if (values.size() < static_cast<std::size_t>(channels) * block)
      values.allocate(static_cast<std::size_t>(channels) * block);
    std::vector<float*> outs(channels);
    for (int c = 0; c < channels; ++c) outs[c] = values.data() + static_cast<std::size_t>(c) * block;
    const std::uint64_t from = 1 + b * block;
    const std::uint64_t got = f.ReadBlockPhysicalFloatAt(from, std::min(block, samples - from + 1), outs.data(), scratch);
    float acc[8] = {};
    for (int c = 0; c < channels; ++c)
      for (std::uint64_t k = 0; k + 8 <= got; k += 8)
        for (int j = 0; j < 8; ++j) acc[j] += outs[c][k + j];
    double sum = 0.0;
    for (float a : acc) sum += a;
    sums[b] = sum;
  });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  kv::setWorkerCount(0);
  benchmark::DoNotOptimize(sums.data());
  return seconds;
}

// The floor of the pass over samples 1 .. `samples` on `workers` workers: the groups of the
// recording that hold them, every channel's part of a block one after the other in the file,
// read a block at a time and passed over (support/FloorRead.h).
double floorOnWorkers(const std::filesystem::path& path, int channels, std::uint64_t samples, unsigned workers) {
  constexpr std::uint64_t kHeader = 2048, kGroup = 2048;  // as recording() writes them
  const std::uint64_t bytes = (samples + kGroup - 1) / kGroup * kGroup * channels * sizeof(float);
  const std::size_t piece = static_cast<std::size_t>(roadBlock(channels, samples) * channels * sizeof(float));
  return kvbench::ReadAndPassOnWorkers(path, kHeader, bytes, piece, workers);
}

// Samples 1 .. `samples` of every channel of the recording in memory as the floats the file
// stores (the range a counting run counts: the file holds whole frames beyond it), read once
// before anything is timed.
std::vector<std::vector<float>> channelsOf(CInputfile& f, std::uint64_t samples) {
  const int channels = f.GetChannelCount();
  std::vector<std::vector<float>> all(channels, std::vector<float>(samples));
  constexpr std::uint64_t block = 16384;
  std::vector<float*> outs(channels);
  for (std::uint64_t b = 1; b <= samples; b += block) {
    for (int c = 0; c < channels; ++c) outs[c] = all[c].data() + (b - 1);
    f.ReadBlockPhysicalFloat(b, std::min(block, samples - b + 1), outs.data());
  }
  return all;
}

// The counting alone: each channel counted from memory as the run counts it (the same classes,
// gate, damage and loop start, damage settled in batches), fed the floats the file stores in
// blocks of the first pass's size widened to doubles, the channels shared out to the workers of
// the pool. Everything but the feeding is made before the clock starts: the loop's start (the
// first minimum, a pass over the samples that the file road makes within its own scan), the
// matrices and rooms. run() gives the seconds of the wall clock and leaves the results.
class FeedEveryChannel {
 public:
  FeedEveryChannel(const std::vector<std::vector<float>>& all, const std::vector<CMainClassInfo>& classes,
                   const std::vector<CMainDamageParams>& damage, std::uint16_t minerFlags)
      : m_all(all), m_setups(all.size()), m_starts(all.size()) {
    const std::size_t channels = all.size();
    m_block = roadBlock(static_cast<int>(channels), all.empty() ? 1 : all[0].size());
    m_matrices.assign(channels, std::vector<std::uint64_t>((kClasses + 1) * (kClasses + 1), 0));
    m_rooms.assign(channels, std::vector<double>(1024));
    m_pieces.assign(channels, std::vector<double>(m_block));
    m_counters.resize(channels);
    for (std::size_t c = 0; c < channels; ++c) {
      const std::vector<float>& v = all[c];
      const CMainClassInfo& ci = classes[c];
      CRainflowCounterSetup& s = m_setups[c];
      s.First = 1;
      s.Last = v.size();
      s.ClassCount = static_cast<std::uint16_t>(kClasses);
      s.Upper = ci.Upper;
      s.Lower = ci.Lower;
      s.Width = (ci.Upper - ci.Lower) / kClasses;
      s.Gate = s.Width * ci.Hysteresis / 100.0;
      s.Channel = static_cast<int>(c) + 1;
      s.MinerFlags = minerFlags;
      s.Damage = &damage[c];
      s.Matrix = m_matrices[c].data();
      s.Pending = m_rooms[c].data();
      s.PendingCapacity = m_rooms[c].size();
      s.SettleWhenFull = true;
      const auto at = [&](std::uint64_t p) { return static_cast<double>(v[p - 1]); };
      const std::uint64_t minPos = static_cast<std::uint64_t>(std::min_element(v.begin(), v.end()) - v.begin()) + 1;
      m_starts[c] = CRainflowCounter::FindLoopStart(s.First, s.Last, minPos, at);
      m_counters[c] = std::make_unique<CRainflowCounter>();
    }
    result.matrices.resize(channels);
    result.cycles.resize(channels);
    result.damages.resize(channels);
  }

  double run() {
    for (std::vector<std::uint64_t>& m : m_matrices) std::fill(m.begin(), m.end(), 0);
    const auto t0 = std::chrono::steady_clock::now();
    kv::parallelFor(m_all.size(), [&](std::size_t c) {
      const std::vector<float>& v = m_all[c];
      const std::uint64_t p0 = m_starts[c];
      CRainflowCounter& counter = *m_counters[c];
      counter.Start(m_setups[c], p0, v[p0 - 1]);
      kvbench::FeedRoundTheLoop(counter, v.data(), m_setups[c].First, m_setups[c].Last, p0, m_pieces[c]);
      counter.SettleDamage();
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (std::size_t c = 0; c < m_all.size(); ++c) {
      result.matrices[c] = m_matrices[c];
      result.cycles[c] = m_counters[c]->CycleTotal();
      result.damages[c] = m_counters[c]->DamageSum();
    }
    return seconds;
  }

  CountResult result;  // of the last run

 private:
  const std::vector<std::vector<float>>& m_all;
  std::uint64_t m_block = 1;
  std::vector<CRainflowCounterSetup> m_setups;
  std::vector<std::uint64_t> m_starts;
  std::vector<std::vector<std::uint64_t>> m_matrices;
  std::vector<std::vector<double>> m_rooms, m_pieces;
  std::vector<std::unique_ptr<CRainflowCounter>> m_counters;
};

void BM_ReadEveryChannel(benchmark::State& state) {
  auto f = openRecording(static_cast<int>(state.range(0)));
  if (!f) {
    state.SkipWithError("recording not readable");
    return;
  }
  for (auto _ : state) readEveryChannel(*f);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSamples * kChannels));
}

// What a counting run of a recording takes: classes, damage, the channel list, the file record
// and the damage settings, for `channels` channels of `samples` samples; `Run` counts the whole
// file once with its results written and gives the seconds of ProcessChannel, or -1 on failure.
struct CountingSetup {
  CountingSetup(int channels, std::uint64_t samples)
      : channels(channels), samples(samples), classes(channels) {
    for (CMainClassInfo& c : classes) {
      c.ClassCount = kClasses;
      c.Upper = 1000.0;
      c.Lower = -1000.0;
      c.ClassWidth = 2000.0 / kClasses;
    }
    const kv::Profile noProfile("/nonexistent/profile.ini");
    CMainDamageParams p(noProfile);
    p.ELim = 100.0;
    p.LC = 2e6;
    p.k = 5.0;
    damage.assign(channels, p);
    list.push_back(0);
    for (int c = 1; c <= channels; ++c) list.push_back(static_cast<unsigned>(c));
    CInputfileinfo info;
    info.FileKind = 2;
    info.SampleCount = samples;
    info.SampleRate = 1000.0;
    records.push_back(info);
    settings.Flags = 0x02;
  }

  double Run(CInputfile& f, int signal, benchmark::State& state) {
    const std::string stem = std::string(kNames[signal]) + (channels == 1 ? "_1" : "");
    ResultSink result(CFilename((benchDir() / (stem + ".RAI")).string()), channels);
    CSchadFile damageFile(CFilename((benchDir() / "RUN").string()), kClasses, damage, settings,
                          records, "Bench", nullptr);
    std::vector<double> damages(channels, 0.0);
    CReportFile log;
    log.OpenLog(CFilename((benchDir() / "RUN.log").string()), 1);
    const auto t0 = std::chrono::steady_clock::now();
    bool failed = false;
    {
      CRainflowN rf(kClasses, &result, &f, &list, &classes, damage, &records[0], "Bench",
                    &damageFile, "");
      CEvaluationArgs a;
      a.First = 1;
      a.Last = samples;
      a.OutputFlags = RF_OUT_RAINFLOW | RF_OUT_FIXED;
      a.Damages = damages.data();
      a.Log = &log;
      failed = rf.ProcessChannel(a) != 0;
    }
    // The log is in place once the run is over, as a counting run closes it.
    static_cast<void>(log.CloseLog(""));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cycles = result.cycles;
    last.matrices = result.matrices;
    last.damages = damages;
    last.cycles.clear();
    for (const std::vector<std::uint64_t>& m : result.matrices)
      last.cycles.push_back(std::accumulate(m.begin(), m.end(), std::uint64_t{0}));
    // The results of the run, to compare builds in the benchmark's label: every matrix as one
    // digest, every damage sum to the last bit as another.
    std::uint64_t damageDigest = 1469598103934665603ull;
    for (double d : damages) {
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      damageDigest = (damageDigest ^ bits) * 1099511628211ull;
    }
    char label[64];
    std::snprintf(label, sizeof label, "matrices %016llx damages %016llx",
                  static_cast<unsigned long long>(result.digest), static_cast<unsigned long long>(damageDigest));
    state.SetLabel(label);
    benchmark::DoNotOptimize(damages.data());
    return failed ? -1.0 : seconds;
  }

  const int channels;
  const std::uint64_t samples;
  std::vector<CMainClassInfo> classes;
  std::vector<CMainDamageParams> damage;
  std::vector<unsigned> list;
  std::vector<CInputfileinfo> records;
  CDamCalc settings;
  std::uint64_t cycles = 0;  // of the last channel of the last run
  CountResult last;          // of the last run
};

// Arguments: the signal, and the workers of the run (0: the default of the worker pool, the
// machine's hardware threads or KOLVAR_THREADS).
void BM_RainflowEveryChannel(benchmark::State& state) {
  const int signal = static_cast<int>(state.range(0));
  const unsigned requested = static_cast<unsigned>(state.range(1));
  auto f = openRecording(signal);
  if (!f) {
    state.SkipWithError("recording not readable");
    return;
  }
  CountingSetup setup(kChannels, kSamples);
  kv::setWorkerCount(requested);
  const unsigned workers = kv::workerCount();
  auto run = [&]() { return setup.Run(*f, signal, state); };
  // The first run of a process also takes the memory for the turning points from the system,
  // whose fresh pages are cleared on first touch; later runs use it again. That first run is
  // timed on its own, with a read just before it.
  CRainflowN::ReleaseSpareMemory();
  const double firstRead = readEveryChannel(*f);
  const double firstRun = run();
  if (firstRun < 0.0) {
    kv::setWorkerCount(0);
    state.SkipWithError("counting failed; see RUN.log");
    return;
  }
  const std::vector<std::vector<float>> samples = channelsOf(*f, setup.samples);
  FeedEveryChannel feed(samples, setup.classes, setup.damage, setup.settings.Flags);
  double readSeconds = 0.0, countSeconds = 0.0, feedSeconds = 0.0;
  bool same = true;
  for (auto _ : state) {
    state.PauseTiming();
    readSeconds += readEveryChannel(*f);
    feedSeconds += feed.run();
    state.ResumeTiming();
    const double seconds = run();
    if (seconds < 0.0) {
      state.SkipWithError("counting failed; see RUN.log");
      break;
    }
    countSeconds += seconds;
    same = same && sameCount(setup.last, feed.result);
  }
  if (requested != 1 && !state.error_occurred()) {
    SpreadCase& spread = g_spread[signal];
    spread.workers = workers;
    // Zeros (not measured) where a run failed.
    const kvbench::RoundPair best = kvbench::BestOfEach(kvbench::PairedRounds(kSpreadRounds, [&](bool one) {
      kv::setWorkerCount(one ? 1 : requested);
      return run();
    }));
    spread.one = best.one;
    spread.all = best.all;
    // The results of the runs on one worker and on all alike: the last round's against Feed.
    same = same && sameCount(setup.last, feed.result);
    const kvbench::RoundPair reads = kvbench::BestOfEach(kvbench::PairedRounds(kSpreadRounds, [&](bool one) {
      return readBlocksOnWorkers(*f, kSamples, one ? 1 : workers);
    }));
    spread.readOne = reads.one;
    spread.readAll = reads.all;
    const std::filesystem::path path = recording(signal, kChannels, kSamples);
    const kvbench::RoundPair floors = kvbench::BestOfEach(kvbench::PairedRounds(kSpreadRounds, [&](bool one) {
      return floorOnWorkers(path, kChannels, kSamples, one ? 1 : workers);
    }));
    spread.floorOne = floors.one;
    spread.floorAll = floors.all;
    state.counters["read_spread"] = reads.all > 0.0 ? reads.one / reads.all : 0.0;
    state.counters["floor_spread"] = floors.all > 0.0 ? floors.one / floors.all : 0.0;
    state.counters["spread_one_s"] = spread.one;
    state.counters["spread_all_s"] = spread.all;
  }
  if (!state.error_occurred())
    g_checks.push_back({std::string(kNames[signal]) + ", 16 channels on " + std::to_string(workers) + " worker" +
                            (workers == 1 ? "" : "s") + ": matrices, cycles and damages against Feed",
                        same});
  kv::setWorkerCount(0);
  const double iterations = static_cast<double>(state.iterations());
  const double sampleCount = static_cast<double>(kSamples) * kChannels;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSamples * kChannels));
  state.counters["workers"] = workers;
  state.counters["read_s"] = readSeconds / iterations;
  state.counters["count_s"] = countSeconds / iterations;
  state.counters["ratio"] = countSeconds / readSeconds;
  state.counters["feed_s"] = feedSeconds / iterations;
  state.counters["file_road"] = countSeconds / (feedSeconds + readSeconds);
  g_fileRoad.push_back({std::string(kNames[signal]) + " ProcessChannel / (Feed + read)",
                        countSeconds / (feedSeconds + readSeconds), workers});
  state.counters["read_Msps"] = sampleCount * iterations / readSeconds / 1e6;
  state.counters["count_Msps"] = sampleCount * iterations / countSeconds / 1e6;
  state.counters["first_count_s"] = firstRun;
  state.counters["first_ratio"] = firstRun / firstRead;
  state.counters["cycles_last_ch"] = static_cast<double>(setup.cycles);
}

// One channel of a float file counted through the file road against the same counting from
// memory: on one worker against Feed plus one read pass (the road does both, one after the
// other, on one thread) and against Feed alone (the road scans half the bytes Feed does, the
// floats as stored, so the read may take no more than a fifth on top), on two against Feed
// alone (the second worker reads the next piece while the first counts this one, so the read
// should cost nothing on top). The three sides each the
// best of kOneRounds rounds of one run each, their order changing from round to round: a side
// takes 30-90 ms, and the host takes such spells from one side or the other.
constexpr std::uint64_t kOneSamples = 20'000'000;
constexpr int kOneRounds = 7;

void BM_RainflowOneChannel(benchmark::State& state) {
  const int signal = static_cast<int>(state.range(0));
  const unsigned requested = static_cast<unsigned>(state.range(1));
  auto f = openRecording(signal, 1, kOneSamples);
  if (!f) {
    state.SkipWithError("recording not readable");
    return;
  }
  CountingSetup setup(1, kOneSamples);
  kv::setWorkerCount(requested);
  const unsigned workers = kv::workerCount();
  const std::vector<std::vector<float>> samples = channelsOf(*f, setup.samples);
  FeedEveryChannel feeding(samples, setup.classes, setup.damage, setup.settings.Flags);
  double road = 1e30, read = 1e30, feed = 1e30;
  bool failed = false, same = true;
  for (auto _ : state) {
    for (int r = 0; r < kOneRounds && !failed; ++r)
      for (int k = 0; k < 3; ++k) {
        switch ((r + k) % 3) {
          case 0: {
            const double seconds = setup.Run(*f, signal, state);
            failed = seconds < 0.0;
            road = std::min(road, failed ? road : seconds);
            break;
          }
          case 1: read = std::min(read, readEveryChannel(*f)); break;
          default: feed = std::min(feed, feeding.run());
        }
        if (r > 0 && k == 2) same = same && sameCount(setup.last, feeding.result);
      }
  }
  kv::setWorkerCount(0);
  if (failed) {
    state.SkipWithError("counting failed; see RUN.log");
    return;
  }
  g_checks.push_back({std::string(kNames[signal]) + ", one channel on " + std::to_string(workers) +
                          " worker" + (workers == 1 ? "" : "s") + ": matrix, cycles and damage against Feed",
                      same});
  state.counters["workers"] = workers;
  state.counters["road_ms"] = road * 1e3;
  state.counters["read_ms"] = read * 1e3;
  state.counters["feed_ms"] = feed * 1e3;
  state.counters["road_feed_read"] = road / (feed + read);
  state.counters["road_feed"] = road / feed;
  state.counters["cycles"] = static_cast<double>(setup.cycles);
  const std::string name = std::string(kNames[signal]) + " one channel, ProcessChannel / ";
  if (workers <= 1) {
    g_fileRoad.push_back({name + "(Feed + read)", road / (feed + read), workers});
    g_fileRoad.push_back({name + "Feed", road / feed, workers, kOneWorkerFeedLimit});
  } else {
    g_fileRoad.push_back({name + "Feed", road / feed, workers});
  }
}

BENCHMARK(BM_ReadEveryChannel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RainflowEveryChannel)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"signal", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RainflowOneChannel)
    ->ArgsProduct({{0, 1, 2}, {1, 2}})
    ->ArgNames({"signal", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kvbench::HostProbe::Print("before", kv::workerCount());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kvbench::HostProbe::Print("after", kv::workerCount());
  kvbench::Verdict verdict;
  for (const auto& [what, same] : g_checks) verdict.Checked(what, same);
  for (const FileRoadCase& c : g_fileRoad) verdict.AtMost(c.name, c.ratio, c.limit, c.workers);
  for (int signal = 0; signal < 3; ++signal) {
    const SpreadCase& c = g_spread[signal];
    if (c.workers < 2) continue;  // one worker alone: nothing to spread
    double limit = c.workers >= 5 ? kSpreadLimit : kSpreadLimit / 5.0 * c.workers;
    double overFloor = 0.0;
    if (c.readAll > 0.0)
      std::printf("%s: the first pass's own blocks read on %u workers %.2f x faster than on one (%.1f / %.1f ms)\n",
                  kNames[signal], c.workers, c.readOne / c.readAll, c.readOne * 1e3, c.readAll * 1e3);
    if (c.floorAll > 0.0 && c.floorOne > 0.0) {
      const double floorSpread = c.floorOne / c.floorAll;
      overFloor = c.all / c.floorAll;
      std::printf("%s: the floor, the same bytes read page-aligned and passed over, on %u workers %.2f x faster "
                  "than on one (%.1f / %.1f ms); limit: the smaller of %.2f and %.2f over 1.1; on %u workers the "
                  "count takes %.1f ms, %.2f x the floor there\n",
                  kNames[signal], c.workers, floorSpread, c.floorOne * 1e3, c.floorAll * 1e3, limit, floorSpread,
                  c.workers, c.all * 1e3, overFloor);
      limit = std::min(limit, floorSpread * kSpreadCeilingShare);
    }
    verdict.SpreadOrFloor(std::string(kNames[signal]) + " ProcessChannel, 16 channels, 1 worker / all",
                          c.one > 0.0 && c.all > 0.0 ? c.one / c.all : 0.0, limit, overFloor, kFloorLimit,
                          c.workers);
  }
  return verdict.ExitCode();
}
