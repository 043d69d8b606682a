// Loading a time plot of all 16 channels of a float RPC III time history of 10,000,000 samples
// per channel, reduced to the extreme pairs of its blocks, and building the overview series
// (4096 slots per channel) of the same plot, each against one read pass of the same channels,
// in one run. The load and the overview spread their reading over the worker pool, so the read
// pass does too: the same pieces read positionally by the same workers in the same blocks.
// Like with like: every figure is of the same worker count, which the program prints.
//
//   kolvar_bench_timeplot [--samples=N] [benchmark options]
//
// The file is written once into the build tree (bench-data/timeplot), read once through the
// page cache before anything is timed, and removed at the end. Each benchmark runs kRounds
// rounds of kIterations passes, the rounds of all three shuffled among each other, and each is
// taken as its best round: a pass takes some thirty milliseconds, and a side measured alone in
// a spell of the shared host, minutes from the other, would judge the host. The program prints
// the ratios and fails (exit code 1) when the load or the overview takes more than 1.5 read
// passes of wall time; the CPU columns count every thread of the process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/timeplot/ZoomScale.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "../support/BenchData.h"
#include "../support/BenchRpcSeries.h"
#include "../support/Interleave.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"

namespace {

constexpr int kChannels = 16;
constexpr int kRounds = 7;
constexpr int kIterations = 10;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;

std::string filePath() { return (g_dir / "PLOT.RSP").string(); }

void writeFile() {
  kvbench::WriteRpcFloats(g_dir / "PLOT.RSP", kChannels, g_samples, 1000.0, 1000.0, "", [](int c, std::uint64_t s) {
    return static_cast<double>((s * 7919u * static_cast<std::uint64_t>(c)) % 1999) * 0.5 - 499.0;
  });
}

// The samples split into four pieces per worker, each read positionally in blocks of 4096
// samples per channel, as the load reads them.
void BM_BlockReadPass(benchmark::State& state) {
  constexpr std::uint64_t kBlock = 4096;
  for (auto _ : state) {
    std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(filePath()), FT_RPC));
    if (!f) {
      state.SkipWithError("cannot open the file");
      return;
    }
    f->AllocateBuffers(nullptr, 0, 0);
    if (!f->ReadsBlocksConcurrently()) {
      state.SkipWithError("no positional reads");
      return;
    }
    const std::size_t pieces = 4 * static_cast<std::size_t>(kv::workerCount());
    const std::uint64_t perPiece = (g_samples + pieces - 1) / pieces;
    std::vector<double> checks(pieces, 0.0);
    kv::parallelFor(pieces, [&](std::size_t p) {
      std::vector<std::vector<double>> data(kChannels, std::vector<double>(kBlock));
      std::vector<unsigned char> scratch;
      double* outs[kChannels];
      for (int c = 0; c < kChannels; ++c) outs[c] = data[c].data();
      const std::uint64_t last = std::min<std::uint64_t>(g_samples, (p + 1) * perPiece);
      for (std::uint64_t s = p * perPiece + 1; s <= last;) {
        const std::uint64_t got = f->ReadBlockPhysicalAt(s, std::min(kBlock, last - s + 1), outs, scratch);
        if (got == 0) break;
        checks[p] += data[kChannels - 1][got - 1];
        s += got;
      }
    });
    benchmark::DoNotOptimize(checks.data());
    f->FreeBuffers();
  }
}

void BM_ReducedLoad(benchmark::State& state) {
  kv::Profile profile(g_dir / "profile.ini");
  std::size_t points = 0;
  for (auto _ : state) {
    CTPlotDoc doc(&profile);
    doc.SetFileNames({filePath()});
    for (int c = 1; c <= kChannels; ++c) doc.AddFileChannel(1, c);
    if (!doc.LoadChannels(0, 1e12)) {
      state.SkipWithError("cannot load the plot");
      return;
    }
    points = doc.m_plots.at(0)->m_points.size();
  }
  state.counters["points"] = static_cast<double>(points);
}

void BM_ZoomSeries(benchmark::State& state) {
  kv::Profile profile(g_dir / "profile.ini");
  CTPlotDoc doc(&profile);
  doc.SetFileNames({filePath()});
  for (int c = 1; c <= kChannels; ++c) doc.AddFileChannel(1, c);
  if (!doc.OpenInputFiles()) {
    state.SkipWithError("cannot open the file");
    return;
  }
  CZoomModel model;
  for (auto _ : state) {
    model.m_rebuild = 1;
    model.BuildFromFiles(doc);
    benchmark::DoNotOptimize(model.m_series.data());
  }
  state.counters["slots"] = static_cast<double>(model.m_series.empty() ? 0 : model.m_series[0].count);
}

BENCHMARK(BM_BlockReadPass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->Repetitions(kRounds)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ReducedLoad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->Repetitions(kRounds)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ZoomSeries)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->Repetitions(kRounds)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0) g_samples = std::stoull(argv[i] + 10);
    else args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  kvbench::BenchData data("timeplot");
  g_dir = data.Dir();
  writeFile();
  {
    std::vector<char> piece(1 << 20);
    std::FILE* f = std::fopen(filePath().c_str(), "rb");
    while (f && std::fread(piece.data(), 1, piece.size(), f) > 0) {
    }
    if (f) std::fclose(f);
  }
  kvbench::RatioReporter reporter({"BM_BlockReadPass", "BM_ReducedLoad", "BM_ZoomSeries"},
                                  kvbench::RatioReporter::Keep::Best);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const unsigned workers = kv::workerCount();
  const double read = reporter["BM_BlockReadPass"].real, load = reporter["BM_ReducedLoad"].real;
  const double zoom = reporter["BM_ZoomSeries"].real;
  std::printf("Best of %d interleaved rounds of %d passes each: read pass %.1f ms, reduced load %.1f ms, "
              "overview series %.1f ms, all on %u workers\n",
              kRounds, kIterations, read, load, zoom, workers);
  kvbench::Verdict verdict;
  verdict.AtMost("reduced load / read pass", read > 0.0 ? load / read : 0.0, 1.5, workers);
  verdict.AtMost("overview series / read pass", read > 0.0 ? zoom / read : 0.0, 1.5, workers);
  return verdict.ExitCode();
}
