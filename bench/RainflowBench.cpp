// Rainflow counting of a long multi-channel recording against reading it: every channel of a
// 16-channel float RPC III file of 10,000,000 samples per channel, 64 classes, damage summed, the
// matrices written (FEST dataset 212, the counting-result matrices, the damage list). The
// counting benchmarks report the time of one plain read of every channel through the block
// interface, measured in the same run just before each counting run, and the ratio of the two;
// the counting runs with the worker pool's default (the machine's hardware threads, or
// KOLVAR_THREADS) and with one worker. Each run is also set against counting the same samples
// from memory (CRainflowCounter::Feed over every channel, on as many workers) plus that one
// read: what the file road adds on top of the two is its own overhead, judged at the end, as is
// how much faster all workers count than one (at least 4.2 times on five, or what the read of the
// same blocks allows, see kSpreadLimit; measured in the run
// on all workers, in rounds of one run on each, see kSpreadRounds). The read is the plain way
// of reading a recording once:
// ReadBlockPhysical of all channels on one thread, in blocks of 16,384 samples per channel (the
// fastest block size here).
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
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "support/BenchData.h"
#include "support/FeedLoop.h"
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
// Sixteen channels on every worker against one worker: at least this on five workers (below
// five, the same share per worker: 0.84 times the workers). Both are measured in the run on
// every worker, in rounds that take one run on one worker and one on all, each the best of its
// rounds: the host takes time away from either in bursts, and runs minutes apart, or the mean
// of a few, judged its load more than the counting.
//
// Its ceiling is measured in the same run: the same blocks read positionally on one worker and
// on all, as the first pass reads them (see readBlocksOnWorkers), what the memory lets the read
// path spread to. About half of counting the smooth signal is that read, and the scan after it
// passes over the same bytes at the memory's pace too, so its spread follows the read's: 0.95
// to 0.99 of it in every run on the 15-core virtual machine but one whose read rounds were
// themselves slowed (read 3.53, count 4.24), the read spread moving between 4.17 and 4.50 from
// run to run. Where the read spreads less than 1.1 times the limit, the
// limit is the read's spread over 1.1 (as every other limit here stands 1.1 times above its
// floor), so that a host whose memory cannot feed five workers faster fails no run for it; the
// signals that count more than they read still show their own spread beside it.
constexpr double kSpreadLimit = 4.2;
constexpr double kSpreadCeilingShare = 1.0 / 1.1;
// Nine rounds: in one run of five, the host took a processor's time away through every round
// of one signal (the five-worker side 30 % slower in each, the arithmetic check after the run
// at 1.33) and gave it back for the next; nine span twice the time for the same cost of a few
// seconds a signal.
constexpr int kSpreadRounds = 9;
struct SpreadCase {
  double one = 0.0, all = 0.0;  // seconds per run, the best of the rounds
  double readOne = 0.0, readAll = 0.0;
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
  }
  bool ReadHeader(int) override { return true; }
  double RawToPhysical(int, double raw, int) const override {
    return raw <= 0.0 ? -1000.0 : -1000.0 + raw * 2000.0 / kClasses;
  }
  std::uint64_t cycles = 0;
  std::uint64_t digest = 14695981039346656037ull;  // FNV-1a over every matrix written
};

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
// on several workers (blocks of 32,768 samples per channel, each worker into memory of its
// own), the blocks shared out to `workers` workers, each block's values summed so that they
// pass through the core that read them. Seconds of the wall clock.
double readBlocksOnWorkers(const CInputfile& f, unsigned workers) {
  constexpr std::uint64_t block = 32768;
  const int channels = f.GetChannelCount();
  const std::uint64_t samples = f.GetSampleCount();
  const std::size_t blocks = static_cast<std::size_t>((samples + block - 1) / block);
  kv::setWorkerCount(workers);
  std::vector<double> sums(blocks, 0.0);
  const auto t0 = std::chrono::steady_clock::now();
  kv::parallelFor(blocks, [&](std::size_t b) {
    thread_local std::vector<float> values;
    thread_local std::vector<unsigned char> scratch;
    values.resize(static_cast<std::size_t>(channels) * block);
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
  benchmark::DoNotOptimize(sums.data());
  return seconds;
}

// Every channel of the recording in memory, read once before anything is timed.
std::vector<std::vector<double>> channelsOf(CInputfile& f) {
  const int channels = f.GetChannelCount();
  const std::uint64_t samples = f.GetSampleCount();
  std::vector<std::vector<double>> all(channels, std::vector<double>(samples));
  constexpr std::uint64_t block = 16384;
  std::vector<double*> outs(channels);
  for (std::uint64_t b = 1; b <= samples; b += block) {
    for (int c = 0; c < channels; ++c) outs[c] = all[c].data() + (b - 1);
    f.ReadBlockPhysical(b, std::min(block, samples - b + 1), outs.data());
  }
  return all;
}

// The counting alone: each channel counted from memory as the run counts it (the same classes,
// gate, damage and loop start, damage settled in batches), fed in blocks copied out of the
// samples, the channels shared out to the workers of the pool. Seconds of the wall clock.
double feedEveryChannel(const std::vector<std::vector<double>>& all,
                        const std::vector<CMainClassInfo>& classes,
                        const std::vector<CMainDamageParams>& damage, std::uint16_t minerFlags) {
  constexpr std::size_t block = 16384;
  const std::size_t channels = all.size();
  std::vector<std::uint64_t> cycles(channels);
  const auto t0 = std::chrono::steady_clock::now();
  kv::parallelFor(channels, [&](std::size_t c) {
    const std::vector<double>& v = all[c];
    const CMainClassInfo& ci = classes[c];
    std::vector<std::uint64_t> matrix((kClasses + 1) * (kClasses + 1), 0);
    std::vector<double> room(1024);
    CRainflowCounterSetup s;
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
    s.Matrix = matrix.data();
    s.Pending = room.data();
    s.PendingCapacity = room.size();
    s.SettleWhenFull = true;
    const auto at = [&](std::uint64_t p) { return v[p - 1]; };
    const std::uint64_t minPos =
        static_cast<std::uint64_t>(std::min_element(v.begin(), v.end()) - v.begin()) + 1;
    const std::uint64_t p0 = CRainflowCounter::FindLoopStart(s.First, s.Last, minPos, at);
    CRainflowCounter counter;
    counter.Start(s, p0, at(p0));
    std::vector<double> piece(block);
    kvbench::FeedRoundTheLoop(counter, v.data(), s.First, s.Last, p0, piece);
    counter.SettleDamage();
    cycles[c] = counter.CycleTotal();
  });
  benchmark::DoNotOptimize(cycles.data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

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
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cycles = result.cycles;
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
  const std::vector<std::vector<double>> samples = channelsOf(*f);
  double readSeconds = 0.0, countSeconds = 0.0, feedSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    readSeconds += readEveryChannel(*f);
    feedSeconds += feedEveryChannel(samples, setup.classes, setup.damage, setup.settings.Flags);
    state.ResumeTiming();
    const double seconds = run();
    if (seconds < 0.0) {
      state.SkipWithError("counting failed; see RUN.log");
      break;
    }
    countSeconds += seconds;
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
    const kvbench::RoundPair reads = kvbench::BestOfEach(kvbench::PairedRounds(kSpreadRounds, [&](bool one) {
      return readBlocksOnWorkers(*f, one ? 1 : workers);
    }));
    spread.readOne = reads.one;
    spread.readAll = reads.all;
    state.counters["read_spread"] = reads.all > 0.0 ? reads.one / reads.all : 0.0;
    state.counters["spread_one_s"] = spread.one;
    state.counters["spread_all_s"] = spread.all;
  }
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
  const std::vector<std::vector<double>> samples = channelsOf(*f);
  double road = 1e30, read = 1e30, feed = 1e30;
  bool failed = false;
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
          default:
            feed = std::min(feed, feedEveryChannel(samples, setup.classes, setup.damage, setup.settings.Flags));
        }
      }
  }
  kv::setWorkerCount(0);
  if (failed) {
    state.SkipWithError("counting failed; see RUN.log");
    return;
  }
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
  for (const FileRoadCase& c : g_fileRoad) verdict.AtMost(c.name, c.ratio, c.limit, c.workers);
  for (int signal = 0; signal < 3; ++signal) {
    const SpreadCase& c = g_spread[signal];
    if (c.workers < 2) continue;  // one worker alone: nothing to spread
    double limit = c.workers >= 5 ? kSpreadLimit : kSpreadLimit / 5.0 * c.workers;
    if (c.readAll > 0.0) {
      const double readSpread = c.readOne / c.readAll;
      std::printf("%s: the first pass's blocks read on %u workers %.2f x faster than on one (%.1f / %.1f ms); "
                  "limit: the smaller of %.2f and %.2f over 1.1\n",
                  kNames[signal], c.workers, readSpread, c.readOne * 1e3, c.readAll * 1e3, limit,
                  readSpread);
      limit = std::min(limit, readSpread * kSpreadCeilingShare);
    }
    verdict.AtLeast(std::string(kNames[signal]) + " ProcessChannel, 16 channels, 1 worker / all",
                    c.one > 0.0 && c.all > 0.0 ? c.one / c.all : 0.0, limit, c.workers);
  }
  return verdict.ExitCode();
}
