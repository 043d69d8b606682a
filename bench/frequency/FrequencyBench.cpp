// The power spectrum of a 16-channel float RPC III time history of 10,000,000 samples per
// channel with all auto and cross spectra (N = 4096, Hanning, Mean, no overlap, all cores),
// against one read pass of every channel through the block interface.
//
//   kolvar_bench_frequency [--samples=N] [benchmark options]
//
// The file is written once into a folder of the build tree and removed at the end. Each side
// runs kRounds rounds, the rounds of both shuffled among each other, and is judged by its best
// round, as the processing programs are: on the shared host one round of either side alone
// could fall into a spell of the neighbours' load (the ratio of single rounds read 5.5 to 9.0
// on two cores for the same binary). The program prints the ratio of the best rounds and fails
// (exit code 1) when the spectrum takes more than 8 read passes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/frequency/PowerSpectrum.h"
#include "platform/Parallel.h"
#include "../support/BenchReadPass.h"
#include "../support/BenchData.h"
#include "../support/BenchRpcSeries.h"
#include "../support/Interleave.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"
#include "platform/UserReport.h"

namespace {

constexpr int kChannels = 16;
constexpr std::uint64_t kChunk = 65536;
constexpr int kRounds = 5;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;

// Channels that share a common part, so that the cross spectra are not all noise.
void writeRecording() {
  std::unique_ptr<CInputfile> f = kvbench::CreateRpcFloats(g_dir / "PSDBENCH.RSP", kChannels, g_samples, 512.0, 200.0, "Sensor ");
  std::vector<std::vector<double>> data(kChannels, std::vector<double>(kChunk));
  std::vector<const double*> rows(kChannels);
  std::uint32_t state = 12345;
  for (std::uint64_t s = 0; s < g_samples; s += kChunk) {
    const std::uint64_t count = std::min(kChunk, g_samples - s);
    for (std::uint64_t j = 0; j < count; ++j) {
      state = state * 1664525u + 1013904223u;
      const double common = std::sin(0.37 * static_cast<double>(s + j)) + (state >> 8) * 1e-7;
      for (int c = 0; c < kChannels; ++c) data[c][j] = common * (c + 1) + ((state >> (c % 16)) & 255) * 0.01;
    }
    for (int c = 0; c < kChannels; ++c) rows[c] = data[c].data();
    f->WriteSteps(s + 1, count, rows.data(), 0);
  }
  f->FreeBuffers();
  f->Close();
}

void BM_ReadPass(benchmark::State& state) {
  kvbench::ReadPassOf(state, g_dir / "PSDBENCH.RSP", FT_RPC, kChannels, g_samples, kChunk);
}

void BM_PowerSpectrum(benchmark::State& state) {
  kv::StderrUserReport report;
  PsdSettings s;
  s.window = "Hanning";
  s.averaging = "Mean";
  s.blockSize = 4096;
  s.outputName = "PSDBENCH.PSD";
  PsdJob job;
  job.dataDirectory = CFilename(g_dir.string() + "/");
  CInputfileinfo r;
  r.FileName = "PSDBENCH.RSP";
  r.FormatCode = FT_RPC;
  r.StartSample = 1;
  r.EndSample = g_samples;
  r.SampleRate = 512.0;
  job.files = {r};
  job.channels = {0};
  for (unsigned c = 1; c <= kChannels; ++c) job.channels.push_back(c);
  for (auto _ : state) {
    std::atomic<bool> cancel{false};
    CPsdRun run(s, job, cancel, nullptr, nullptr, &report);
    if (run.ComputePsd() != 1) state.SkipWithError("run failed");
  }
  state.counters["workers"] = kv::workerCount();
}

}  // namespace

BENCHMARK(BM_ReadPass)->Unit(benchmark::kSecond)->Iterations(3)->Repetitions(kRounds)->UseRealTime();
BENCHMARK(BM_PowerSpectrum)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(kRounds)->UseRealTime();

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0) g_samples = std::stoull(argv[i] + 10);
    else args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  const kvbench::BenchData data("frequency");
  g_dir = data.Dir();
  writeRecording();
  kvbench::RatioReporter reporter({"ReadPass", "PowerSpectrum"}, kvbench::RatioReporter::Keep::Best);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double read = reporter["ReadPass"].real, psd = reporter["PowerSpectrum"].real;
  std::printf("Best of %d interleaved rounds each: read pass %.3f s, power spectrum %.3f s\n", kRounds, read, psd);
  kvbench::Verdict verdict;
  verdict.AtMost("power spectrum / read pass", read > 0 ? psd / read : 0.0, 8.0, kv::workerCount());
  return verdict.ExitCode();
}
