// One long channel on every core: a float RPC III recording of one channel of 10,000,000
// samples at 1024 Hz, filtered (FIR low pass of 65,535 taps, zero phase), its power spectrum
// taken (N = 4096, Hanning, mean) and rainflow counted (64 classes, damage summed), each on one
// worker and on the worker pool's default (the processors the process may run on, or
// KOLVAR_THREADS), in the same run. The channel is one work item of the old kind, so only the
// split of the channel itself can make the runs on several workers faster.
//
//   kolvar_bench_longchannel [--samples=N] [benchmark options]
//
// Each benchmark runs kRounds rounds of three runs, the rounds of all six shuffled among each
// other, and is judged by its best round, one worker and all alike: the runs on all workers
// take about ten milliseconds, and one round of them caught by the host (which takes
// processors away, or hands back memory it had reclaimed) would decide the figure alone. The
// rainflow count takes kRainflowRounds: its runs on all workers take about five milliseconds,
// so that a host busy for the second or two of the program left all five of them slow while
// one quiet round of the one-worker runs set that side's best (1 / 5 workers 2.2 in such a
// run, 2.6-4.0 beside it with the same binary). Nine rounds and fifteen, not five and nine: on
// the shared host, five rounds of the runs on all workers often held no quiet one (FIR 3.4-4.3
// from one run of the same binary to the next); the program takes about seven seconds.
//
// The recording is written once into the build tree, used by every benchmark and removed at
// the end. The program prints each speed-up (one worker / all) with the worker count and its
// limit and fails (exit code 1) when one is missed: FIR and spectrum 3.5, rainflow 2.5 on five
// or more workers (the limits scale with fewer: 70 % and 50 % of the worker count).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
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
#include "../support/Interleave.h"
#include "../support/BenchData.h"
#include "../support/BenchFirRun.h"
#include "../support/HostProbe.h"
#include "../support/RatioReporter.h"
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

void BM_Fir(benchmark::State& state) {
  kv::setWorkerCount(static_cast<unsigned>(state.range(0)));
  kv::StderrUserReport report;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(g_dir / "LONGF.RSP");
    state.ResumeTiming();
    CKolvarDoc doc;
    doc.m_folder = CFilename(g_dir.string() + "/");
    doc.m_title = kFile;
    doc.m_files = {recordInfo()};
    doc.m_channels = {0, 1};
    if (!kvbench::RunFirZeroPhase65535(doc, report)) state.SkipWithError("FIR run failed");
  }
  state.counters["workers"] = kv::workerCount();
  kv::setWorkerCount(0);
}

void BM_Psd(benchmark::State& state) {
  kv::setWorkerCount(static_cast<unsigned>(state.range(0)));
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
  for (auto _ : state) {
    // Each run writes its results where none are yet, as the FIR filter's runs do: over the
    // last run's files, ext4 writes the new ones out within the renames that replace them,
    // 0.6 ms while the disk is quiet and up to some 6 ms while other programs write, alike on
    // one worker and on five, a wait on the disk that took a tenth of a run on five workers.
    state.PauseTiming();
    for (const char* name : {"LONG.PSD", "LONG.TRN"}) std::filesystem::remove(g_dir / name);
    state.ResumeTiming();
    std::atomic<bool> cancel{false};
    CPsdRun run(s, job, cancel, nullptr, nullptr, &report);
    if (run.ComputePsd() != 1) state.SkipWithError("spectrum failed");
  }
  state.counters["workers"] = kv::workerCount();
  kv::setWorkerCount(0);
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

void BM_Rainflow(benchmark::State& state) {
  kv::setWorkerCount(static_cast<unsigned>(state.range(0)));
  auto f = std::unique_ptr<CInputfile>(OpenInputFile(CFilename((g_dir / kFile).string()), FT_RPC));
  if (!f) {
    state.SkipWithError("recording not readable");
    return;
  }
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<CMainClassInfo> classes(1);
  classes[0].ClassCount = kClasses;
  classes[0].Upper = 1000.0;
  classes[0].Lower = -1000.0;
  classes[0].ClassWidth = 2000.0 / kClasses;
  const kv::Profile noProfile("/nonexistent/profile.ini");
  CMainDamageParams p(noProfile);
  p.ELim = 100.0;
  p.LC = 2e6;
  p.k = 5.0;
  std::vector<CMainDamageParams> damage(1, p);
  std::vector<unsigned> list{0, 1};
  CInputfileinfo info;
  info.FileKind = 2;
  info.SampleCount = g_samples;
  info.SampleRate = kRate;
  std::vector<CInputfileinfo> records{info};
  CDamCalc settings;
  settings.Flags = 0x02;
  for (auto _ : state) {
    // Where none is yet, as the filter's and the spectrum's runs write theirs: over the last
    // run's, the rename that replaces the fixed result waits for ext4 to write the new one
    // out (0.4-0.7 ms on a quiet disk), alike on one worker and on five.
    state.PauseTiming();
    std::filesystem::remove(g_dir / "LONG.FKO");
    state.ResumeTiming();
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
    if (rf.ProcessChannel(a) != 0) state.SkipWithError("counting failed");
    benchmark::DoNotOptimize(damages[0]);
  }
  f->FreeBuffers();
  f->Close();
  state.counters["workers"] = kv::workerCount();
  kv::setWorkerCount(0);
}

void registerAll() {
  for (auto [name, fn] : {std::pair{"Fir", &BM_Fir}, std::pair{"Psd", &BM_Psd}, std::pair{"Rainflow", &BM_Rainflow}})
    for (unsigned w : {1u, g_workers})
      benchmark::RegisterBenchmark((std::string(name) + (w == 1 ? "/one" : "/all")).c_str(), fn)
          ->Arg(w)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3)
          ->Repetitions(std::string(name) == "Rainflow" ? kRainflowRounds : kRounds)
          ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0)
      g_samples = std::stoull(argv[i] + 10);
    else
      args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  g_workers = kv::workerCount();
  const kvbench::BenchData data("longchannel");
  g_dir = data.Dir();
  ::setenv("KOLVAR_PROFILE", (g_dir / "profile.ini").c_str(), 1);
  writeRecording();
  registerAll();
  kvbench::RatioReporter reporter({"Fir/one", "Fir/all", "Psd/one", "Psd/all", "Rainflow/one", "Rainflow/all"},
                                  kvbench::RatioReporter::Keep::Best);
  kvbench::HostProbe::Print("before", g_workers);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  kvbench::HostProbe::Print("after", g_workers);
  std::printf("Best of %d interleaved rounds each (rainflow %d).\n", kRounds, kRainflowRounds);
  kvbench::Verdict verdict;
  const double w = g_workers;
  for (auto [name, share, cap] : {std::tuple{"Fir", 0.7, 3.5}, std::tuple{"Psd", 0.7, 3.5}, std::tuple{"Rainflow", 0.5, 2.5}}) {
    const kvbench::Timing one = reporter[std::string(name) + "/one"], all = reporter[std::string(name) + "/all"];
    const double limit = std::max(1.0, std::min(cap, share * w));
    verdict.AtLeast(std::string(name) + ", one channel of " + std::to_string(g_samples) + " samples, 1 worker / all",
                    one.real > 0 && all.real > 0 ? one.real / all.real : 0.0, limit, g_workers);
  }
  return verdict.ExitCode();
}
