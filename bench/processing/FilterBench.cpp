// The two filters on a 16-channel float RPC III time history of 10,000,000 samples per channel
// at 1024 Hz, against one read pass of every channel through the block interface: a zero-phase
// FIR low pass of 65,535 taps on every channel, and the FFT band filter with blocks of 4096
// and three bands per channel, both on all cores.
//
//   kolvar_bench_filters [--samples=N] [--replace-output] [--keep-outputs=DIR] [benchmark options]
//
// The file is written once into the build tree (a folder of its own, the same for every run,
// so that an interrupted run leaves nothing that grows), used by both filters and removed at
// the end with their outputs; a complete file left there by an interrupted run is used again. Both filters write
// the same output name; a user's run normally makes a new file, so the previous run's output is
// removed before each timed run (outside the timing). With --replace-output it stays, and each
// run replaces it, which costs the flush of the replaced file to disk (the writer's guard that
// a crash leaves the old or the new contents, never a truncated file). The program prints
// both ratios to the read pass with the worker count and fails (exit code 1) when, on five
// workers or more, the FIR run takes more than 6 read passes or the FFT filter more than 4
// (below five workers those limits times 5 / workers, see the end). With --keep-outputs each
// filter's output of its last round is copied into DIR (as FIR.RSP and FFT.RSP, outside the
// timing), so that the outputs of two builds can be compared byte for byte.
//
// Each of the three runs kRounds times, the rounds of all three shuffled among each other, and
// each is judged by its best round, as the processing benchmark is: on a shared machine the
// same run takes from one to three times its time from one round to the next (other
// programs' memory traffic comes and goes), and one round each judged whichever spell it fell
// into. The best round of each, the read pass alike, is the work itself. Every FIR round makes
// its filter's kernel as a first run does: the kernels a round leaves for the next run of the
// same taps are dropped before the next round, outside the timing. The host checks of
// support/HostProbe.h are printed before and after, so that a reader can tell what share of
// its processors the host gave the run, and how far apart it kept them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <cstdlib>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/processing/FIRFilter.h"
#include "core/processing/FirConvolver.h"
#include "core/processing/Filtersi.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "../support/BenchReadPass.h"
#include "../support/BenchRpcSeries.h"
#include "../support/Interleave.h"
#include "../support/BenchData.h"
#include "../support/BenchFirRun.h"
#include "../support/HostProbe.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"

namespace {

constexpr int kChannels = 16;
constexpr double kRate = 1024.0;
constexpr int kRounds = 5;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;
bool g_replaceOutput = false;
std::filesystem::path g_keepOutputs;

// Outside the timing: the output just made, where the outputs are kept for a comparison.
void keepOutput(benchmark::State& state, const char* name) {
  if (g_keepOutputs.empty()) return;
  state.PauseTiming();
  std::filesystem::copy_file(g_dir / "FILTERF.RSP", g_keepOutputs / name,
                             std::filesystem::copy_options::overwrite_existing);
  state.ResumeTiming();
}

// Outside the timing: the output of an earlier run, unless replacing it is what is measured.
void removePreviousOutput(benchmark::State& state) {
  if (g_replaceOutput) return;
  state.PauseTiming();
  std::filesystem::remove(g_dir / "FILTERF.RSP");
  state.ResumeTiming();
}

// Three sines per channel and a little noise-like wobble, so every band has something to do.
void writeSignal() {
  kvbench::WriteRpcFloats(g_dir / "FILTER.RSP", kChannels, g_samples, kRate, 100.0, "F", [](int c, std::uint64_t s) {
    const double t = static_cast<double>(s) / kRate;
    return 20 * std::sin(6.283 * (2 + c) * t) + 5 * std::sin(6.283 * 150 * t) + static_cast<double>((s * 7919u) % 101) * 0.01;
  });
}

// The signal file, unless a complete one of this length is there: the mark beside it is made
// only once the file is whole.
void writeSignalOnce() {
  const std::filesystem::path file = g_dir / "FILTER.RSP", mark = g_dir / ("FILTER." + std::to_string(g_samples));
  if (std::filesystem::exists(file) && std::filesystem::exists(mark)) return;
  std::filesystem::remove(mark);
  writeSignal();
  std::ofstream{mark};
}

CKolvarDoc benchDocument() { return kvbench::OneRpcFileDocument(g_dir, "FILTER.RSP", g_samples, kRate, kChannels); }

void BM_ReadPass(benchmark::State& state) {
  kvbench::ReadPassOf(state, g_dir / "FILTER.RSP", FT_RPC, kChannels, g_samples, BlockBuffers::kBlock);
}

void BM_FirZeroPhase65535(benchmark::State& state) {
  kv::StderrUserReport report;
  for (auto _ : state) {
    removePreviousOutput(state);
    state.PauseTiming();
    FirKernelShelf::instance().clear();
    state.ResumeTiming();
    CKolvarDoc doc = benchDocument();
    if (!kvbench::RunFirZeroPhase65535(doc, report)) state.SkipWithError("FIR run failed");
    keepOutput(state, "FIR.RSP");
  }
  state.counters["workers"] = kv::workerCount();
}

void BM_FftFilter4096ThreeBands(benchmark::State& state) {
  kv::StderrUserReport report;
  for (auto _ : state) {
    removePreviousOutput(state);
    CKolvarDoc doc = benchDocument();
    CFiltersi cmd(doc, report);
    cmd.m_blockSize = 4096;
    for (std::size_t k = 1; k < cmd.m_records.size(); ++k) {
      CFilterInfo& f = cmd.m_records[k];
      f.lower[0] = 0.0, f.upper[0] = 1.0;
      f.lower[1] = 49.0, f.upper[1] = 51.0;
      f.lower[2] = 140.0, f.upper[2] = 512.0;
    }
    kv::NullProgressSink sink;
    CAbort progress(sink, report);
    if (cmd.RunFftFilter(progress) != 1) state.SkipWithError("FFT filter failed");
    keepOutput(state, "FFT.RSP");
  }
  state.counters["workers"] = kv::workerCount();
}


}  // namespace

BENCHMARK(BM_ReadPass)->Unit(benchmark::kSecond)->Iterations(3)->Repetitions(kRounds)->UseRealTime();
BENCHMARK(BM_FirZeroPhase65535)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(kRounds)->UseRealTime();
BENCHMARK(BM_FftFilter4096ThreeBands)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(kRounds)->UseRealTime();

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0)
      g_samples = std::stoull(argv[i] + 10);
    else if (std::strcmp(argv[i], "--replace-output") == 0)
      g_replaceOutput = true;
    else if (std::strncmp(argv[i], "--keep-outputs=", 15) == 0)
      g_keepOutputs = argv[i] + 15;
    else
      args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  const kvbench::BenchData data("filters");
  g_dir = data.Dir();
  ::setenv("KOLVAR_PROFILE", (g_dir / "profile.ini").c_str(), 1);
  writeSignalOnce();
  kvbench::RatioReporter reporter({"ReadPass", "Fir", "FftFilter"}, kvbench::RatioReporter::Keep::Best);
  kvbench::HostProbe::Print("before", kv::workerCount());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  kvbench::HostProbe::Print("after", kv::workerCount());
  const kvbench::Timing read = reporter["ReadPass"], fir = reporter["Fir"], fft = reporter["FftFilter"];
  if (read.real <= 0) return 0;
  const double rf = fir.real / read.real, rt = fft.real / read.real;
  // The CPU times are the calling thread's: the workers' share of a parallel run is not in them.
  std::printf("Outputs %s.\n", g_replaceOutput ? "replaced (--replace-output)" : "new (previous removed untimed)");
  std::printf("Best of %d interleaved rounds each.\n", kRounds);
  std::printf("FIR: CPU time of the calling thread %.2f read passes; FFT filter: %.2f\n", fir.cpu / read.cpu,
              fft.cpu / read.cpu);
  // Both runs are bound by their arithmetic: on five workers the FIR run takes about 2.3 s of
  // processor time in all (some 20 read passes), the FFT filter about 1.8 s (some 15), with the
  // workers busy but for the first and last blocks. With fewer workers the wall time cannot fall
  // below that work's share per worker, so below five the limits are five workers' scaled by
  // 5 / workers: the same work per worker.
  const unsigned workers = kv::workerCount();
  const double scale = workers < 5 ? 5.0 / std::max(1u, workers) : 1.0;
  kvbench::Verdict verdict;
  verdict.AtMost("FIR 65535 taps, zero phase / read pass", rf, 6.0 * scale, workers);
  verdict.AtMost("FFT filter n = 4096, three bands / read pass", rt, 4.0 * scale, workers);
  return verdict.ExitCode();
}
