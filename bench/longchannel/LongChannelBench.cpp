// One long channel on every core: a float RPC III recording of one channel of 10,000,000
// samples at 1024 Hz, filtered (FIR low pass of 65,535 taps, zero phase), its power spectrum
// taken (N = 4096, Hanning, mean) and rainflow counted (64 classes, damage summed), each on one
// worker and on the worker pool's default (the processors the process may run on, or
// KOLVAR_THREADS), in the same run. The channel is one work item of the old kind, so only the
// split of the channel itself can make the runs on several workers faster.
//
//   kolvar_bench_longchannel [--samples=N] [benchmark options]
//
// Each algorithm runs kRounds paired rounds (the rainflow count kRainflowRounds): in a round,
// three runs on one worker and three on all, one side right after the other, and the round's
// figure is the mean of the one over the mean of the other; the program judges the median of
// the rounds' figures (see SpeedUp below). Judging each side by its best round, as before, let
// single rounds decide the figure both ways: a host busy for a second left all runs on five
// workers slow while one quiet round of the one-worker runs set that side's best (rainflow 2.2
// and 2.43 in such runs, 2.6-4.0 beside them with the same binary). Nine rounds and fifteen:
// the runs on all workers take some five to thirty milliseconds. The program takes about
// seven seconds.
//
// Each side of a round also times the floor of its runs on as many workers: the recording's
// bytes read with page-aligned positional reads and passed over (support/FloorRead.h). Where
// the floor spreads less than 1.1 times an algorithm's limit, the limit is the floor's spread
// over 1.1; and an algorithm whose runs on all workers take at most 1.1 times the floor there
// passes whatever its one-worker side took, which a faster one-worker run would otherwise count
// against it.
//
// The recording is written once into the build tree, used by every benchmark and removed at
// the end. The program prints each speed-up (one worker / all) with the worker count and its
// limit and fails (exit code 1) when one is missed: FIR and spectrum 3.5, rainflow 2.5 on five
// or more workers (the limits scale with fewer: 70 % and 50 % of the worker count). After the
// rounds each algorithm runs once on one worker and once on all, and the files they write must
// be the same to the byte.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/counting/DamCalc.h"
#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Luran.h"
#include "core/documents/KolvarDoc.h"
#include "core/frequency/PowerSpectrum.h"
#include "core/general/Abort.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "core/processing/FIRFilter.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "../support/BenchData.h"
#include "../support/BenchFirRun.h"
#include "../support/FloorRead.h"
#include "../support/HostProbe.h"
#include "../support/PairedRounds.h"
#include "../support/Verdict.h"

namespace {

constexpr double kRate = 1024.0;
constexpr unsigned kClasses = 64;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;
constexpr int kRounds = 9, kRainflowRounds = 15;
unsigned g_workers = 1;  // the pool's default, taken before any benchmark sets it

const char* const kFile = "LONG.RSP";

// A random walk pulled back to zero with correlated steps (a turning point about every fourth
// sample, as measured loads), with a sine under it so the spectrum has a line.
void writeRecording() {
  CFilename name(kFile);
  std::unique_ptr<CInputfile> f(CreateOutputFile(CFilename(g_dir.string() + "/"), name, FT_RPC));
  if (!f || !f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true)) std::exit(2);
  f->InitNewFile(0, nullptr, 1, g_samples, 0, 0, 2);
  DS_Typ templ;
  f->InitChannel(0, &templ);
  f->InitChannel(1, f->Channel(0));
  f->SetChannelName(1, "LOAD");
  f->SetChannelFullScale(1, -1000.0, 1000.0);
  f->SetSampleRate(kRate, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::mt19937_64 rng(7);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> x(65536);
  const double* rows[] = {x.data()};
  double v = 0.0, inc = 0.0;
  for (std::uint64_t s = 0; s < g_samples;) {
    const std::uint64_t n = std::min<std::uint64_t>(x.size(), g_samples - s);
    for (std::uint64_t j = 0; j < n; ++j) {
      inc = 0.7 * inc + step(rng);
      v = 0.999 * v + inc;
      x[j] = v + 50.0 * std::sin(6.283 * 37.0 * static_cast<double>(s + j) / kRate);
    }
    f->WriteSteps(s + 1, n, rows, 0);
    s += n;
  }
  f->FreeBuffers();
  f->Close();
}

CInputfileinfo recordInfo() {
  CInputfileinfo r;
  r.FileName = kFile;
  r.FormatCode = FT_RPC;
  r.StartSample = 1;
  r.EndSample = g_samples;
  r.SampleRate = kRate;
  return r;
}

// Before each run, untimed: the run's output removed, so that every run writes where no file
// is yet.
void clearFir() { std::filesystem::remove(g_dir / "LONGF.RSP"); }

// One FIR run on the pool as it is set; false when it failed.
bool runFir() {
  kv::StderrUserReport report;
  CKolvarDoc doc;
  doc.m_folder = CFilename(g_dir.string() + "/");
  doc.m_title = kFile;
  doc.m_files = {recordInfo()};
  doc.m_channels = {0, 1};
  return kvbench::RunFirZeroPhase65535(doc, report);
}

// Each run writes its results where none are yet, as the FIR filter's runs do: over the last
// run's files, ext4 writes the new ones out within the renames that replace them, 0.6 ms
// while the disk is quiet and up to some 6 ms while other programs write, alike on one worker
// and on five, a wait on the disk that took a tenth of a run on five workers.
void clearPsd() {
  for (const char* name : {"LONG.PSD", "LONG.TRN"}) std::filesystem::remove(g_dir / name);
}

bool runPsd() {
  kv::StderrUserReport report;
  PsdSettings s;
  s.window = "Hanning";
  s.averaging = "Mean";
  s.blockSize = 4096;
  s.outputName = "LONG.PSD";
  PsdJob job;
  job.dataDirectory = CFilename(g_dir.string() + "/");
  job.files = {recordInfo()};
  job.channels = {0, 1};
  std::atomic<bool> cancel{false};
  CPsdRun run(s, job, cancel, nullptr, nullptr, &report);
  return run.ComputePsd() == 1;
}

// The counting-result file of the run: only takes the matrix.
class ResultSink : public CLuran {
 public:
  explicit ResultSink(const CFilename& path) : CLuran(path, 100) {
    InitNewFile(0, nullptr, 1, 1, 0, 0, 2);
    Header().classCount = kClasses;
  }
  void WriteCountMatrix(int, int, const double*, const double*, const std::uint64_t*) override {}
  bool ReadHeader(int) override { return true; }
  double RawToPhysical(int, double raw, int) const override {
    return raw <= 0.0 ? -1000.0 : -1000.0 + raw * 2000.0 / kClasses;
  }
};

// The rainflow count's settings and its open recording, kept from run to run.
struct RainflowCase {
  std::unique_ptr<CInputfile> f;
  std::vector<CMainClassInfo> classes;
  std::vector<CMainDamageParams> damage;
  std::vector<unsigned> list{0, 1};
  CInputfileinfo info;
  std::vector<CInputfileinfo> records;
  CDamCalc settings;

  bool Open() {
    f.reset(OpenInputFile(CFilename((g_dir / kFile).string()), FT_RPC));
    if (!f) return false;
    f->AllocateBuffers(nullptr, 0, 0);
    classes.resize(1);
    classes[0].ClassCount = kClasses;
    classes[0].Upper = 1000.0;
    classes[0].Lower = -1000.0;
    classes[0].ClassWidth = 2000.0 / kClasses;
    const kv::Profile noProfile("/nonexistent/profile.ini");
    CMainDamageParams p(noProfile);
    p.ELim = 100.0;
    p.LC = 2e6;
    p.k = 5.0;
    damage.assign(1, p);
    info.FileKind = 2;
    info.SampleCount = g_samples;
    info.SampleRate = kRate;
    records = {info};
    settings.Flags = 0x02;
    return true;
  }
  // Where none is yet, as the filter's and the spectrum's runs write theirs: over the last
  // run's, the rename that replaces the fixed result waits for ext4 to write the new one out
  // (0.4-0.7 ms on a quiet disk), alike on one worker and on five.
  static void Clear() { std::filesystem::remove(g_dir / "LONG.FKO"); }
  bool Run() {
    ResultSink result(CFilename((g_dir / "LONG.RAI").string()));
    CSchadFile damageFile(CFilename((g_dir / "RUN").string()), kClasses, damage, settings, records, "Bench",
                          nullptr);
    double damages[1] = {0.0};
    CReportFile log;
    log.OpenLog(CFilename((g_dir / "RUN.log").string()), 1);
    CRainflowN rf(kClasses, &result, f.get(), &list, &classes, damage, &info, "Bench", &damageFile, "");
    CEvaluationArgs a;
    a.First = 1;
    a.Last = g_samples;
    a.OutputFlags = RF_OUT_RAINFLOW | RF_OUT_FIXED;
    a.Damages = damages;
    a.Log = &log;
    const bool ok = rf.ProcessChannel(a) == 0;
    benchmark::DoNotOptimize(damages[0]);
    return ok;
  }
  ~RainflowCase() {
    if (f) {
      f->FreeBuffers();
      f->Close();
    }
  }
};

// The speed-up of one algorithm, as paired rounds (support/PairedRounds.h): in each round
// kRunsPerSide runs on one worker and as many on all, one side right after the other, and the
// round's figure is the mean run on one worker over the mean run on all. The program judges the
// median of the rounds' figures. Each side taken as its best round instead (printed beside)
// let one round of the one-worker side set the figure, one that a quiet spell of a single
// processor made a fifth to two fifths faster than the others (rainflow 15.5 against 25-27 ms
// in its fourteen other rounds, FIR 114 against 145-149 ms), which the runs on five workers,
// waiting for their slowest processor, hardly ever get; the rounds' ratios, each of two
// neighbouring measurements, keep both sides in the same spell.
double medianOf(std::vector<double> r) {
  if (r.empty()) return 0.0;
  std::sort(r.begin(), r.end());
  const std::size_t n = r.size();
  return n % 2 ? r[n / 2] : 0.5 * (r[n / 2 - 1] + r[n / 2]);
}

struct Algorithm {
  const char* name;
  double share, cap;  // the limit: share of the workers, at most cap
  std::vector<const char*> outputs;  // the files a run writes
  std::vector<kvbench::RoundPair> rounds;
  std::vector<kvbench::RoundPair> floors;  // each side's floor, in the same rounds
  bool same = false;  // the outputs of a run on one worker and on all alike

  std::vector<double> Ratios() const {
    std::vector<double> r;
    for (const kvbench::RoundPair& p : rounds) r.push_back(p.one / p.all);
    return r;
  }
  double Median() const { return medianOf(Ratios()); }
  // The floor's speed-up, and the runs on all workers over the floor there, each the median of
  // the rounds.
  double FloorSpread() const {
    std::vector<double> r;
    for (const kvbench::RoundPair& p : floors) r.push_back(p.one / p.all);
    return medianOf(r);
  }
  double OverFloor() const {
    std::vector<double> r;
    for (std::size_t k = 0; k < rounds.size() && k < floors.size(); ++k) r.push_back(rounds[k].all / floors[k].all);
    return medianOf(r);
  }
};
constexpr int kRunsPerSide = 3;
constexpr double kFloorLimit = 1.1;
Algorithm g_algorithms[3] = {{"Fir", 0.7, 3.5, {"LONGF.RSP"}, {}, {}},
                             {"Psd", 0.7, 3.5, {"LONG.PSD", "LONG.TRN"}, {}, {}},
                             {"Rainflow", 0.5, 2.5, {"LONG.FKO"}, {}, {}}};

std::string bytesOf(const std::filesystem::path& p) {
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return {};
  std::string out;
  char buf[1 << 16];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  return out;
}

// The recording's bytes read and passed over on `workers` workers.
double floorOf(unsigned workers) {
  const std::filesystem::path path = g_dir / kFile;
  std::error_code ec;
  const std::uint64_t bytes = std::filesystem::file_size(path, ec);
  return ec ? -1.0 : kvbench::ReadAndPassOnWorkers(path, 0, bytes, std::size_t{1} << 20, workers);
}

template <typename Clear, typename Run>
void pairedRounds(benchmark::State& state, Algorithm& out, int rounds, Clear clear, Run run) {
  const auto side = [&](bool one) {
    kv::setWorkerCount(one ? 1 : g_workers);
    double seconds = 0.0;
    for (int k = 0; k < kRunsPerSide; ++k) {
      clear();
      const auto t0 = std::chrono::steady_clock::now();
      if (!run()) return -1.0;
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return seconds / kRunsPerSide;
  };
  for (auto _ : state) {
    // Each side's floor just before its runs: a round calls each side once.
    std::vector<double> floorOne, floorAll;
    out.rounds = kvbench::PairedRounds(rounds, [&](bool one) {
      const double f = floorOf(one ? 1 : g_workers);
      if (f < 0.0) return -1.0;
      (one ? floorOne : floorAll).push_back(f);
      return side(one);
    });
    out.floors.clear();
    for (std::size_t k = 0; k < out.rounds.size(); ++k) out.floors.push_back({floorOne[k], floorAll[k]});
    if (out.rounds.empty()) state.SkipWithError("run failed");
  }
  // The outputs of one run on one worker against those of one on all.
  std::vector<std::string> alone;
  out.same = !out.rounds.empty();
  for (int k = 0; k < 2 && out.same; ++k) {
    kv::setWorkerCount(k == 0 ? 1 : g_workers);
    clear();
    out.same = run();
    for (std::size_t f = 0; f < out.outputs.size() && out.same; ++f) {
      const std::string bytes = bytesOf(g_dir / out.outputs[f]);
      if (k == 0) alone.push_back(bytes);
      else out.same = !bytes.empty() && bytes == alone[f];
    }
  }
  kv::setWorkerCount(0);
  state.counters["workers"] = g_workers;
  state.counters["median_ratio"] = out.Median();
}

void BM_Fir(benchmark::State& state) { pairedRounds(state, g_algorithms[0], kRounds, clearFir, runFir); }
void BM_Psd(benchmark::State& state) { pairedRounds(state, g_algorithms[1], kRounds, clearPsd, runPsd); }
void BM_Rainflow(benchmark::State& state) {
  RainflowCase c;
  if (!c.Open()) {
    state.SkipWithError("recording not readable");
    return;
  }
  pairedRounds(state, g_algorithms[2], kRainflowRounds, RainflowCase::Clear, [&] { return c.Run(); });
}

BENCHMARK(BM_Fir)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Psd)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Rainflow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0)
      g_samples = std::stoull(argv[i] + 10);
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  g_workers = kv::workerCount();
  const kvbench::BenchData data("longchannel");
  g_dir = data.Dir();
  ::setenv("KOLVAR_PROFILE", (g_dir / "profile.ini").c_str(), 1);
  writeRecording();
  kvbench::HostProbe::Print("before", g_workers);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kvbench::HostProbe::Print("after", g_workers);
  std::printf("Median of %d paired rounds each (rainflow %d), %d runs a side a round.\n", kRounds, kRainflowRounds,
              kRunsPerSide);
  kvbench::Verdict verdict;
  for (const Algorithm& a : g_algorithms)
    if (!a.rounds.empty())
      verdict.Checked(std::string(a.name) + ": the files of a run on one worker against those of a run on all",
                      a.same);
  for (const Algorithm& a : g_algorithms) {
    if (!a.rounds.empty()) {
      const std::vector<double> r = a.Ratios();
      const kvbench::RoundPair best = kvbench::BestOfEach(a.rounds);
      std::printf("%s: rounds' figures %.2f to %.2f; each side's best round, one worker %.1f ms, all %.1f ms: %.2f "
                  "(not judged)\n",
                  a.name, *std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end()), 1e3 * best.one,
                  1e3 * best.all, best.one / best.all);
    }
    double limit = std::max(1.0, std::min(a.cap, a.share * g_workers));
    const double floorSpread = a.FloorSpread();
    if (floorSpread > 0.0) {
      std::printf("%s: the floor, the recording read page-aligned and passed over, on %u workers %.2f x faster than "
                  "on one (median of the rounds); limit: the smaller of %.2f and %.2f over 1.1; on %u workers the "
                  "runs take %.2f x the floor there\n",
                  a.name, g_workers, floorSpread, limit, floorSpread, g_workers, a.OverFloor());
      limit = std::max(1.0, std::min(limit, floorSpread / kFloorLimit));
    }
    verdict.SpreadOrFloor(std::string(a.name) + ", one channel of " + std::to_string(g_samples) +
                              " samples, 1 worker / all (median of paired rounds)",
                          a.Median(), limit, a.OverFloor(), kFloorLimit, g_workers);
  }
  return verdict.ExitCode();
}
