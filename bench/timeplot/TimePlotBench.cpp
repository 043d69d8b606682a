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
// passes of wall time; the CPU columns count every thread of the process. After the timing, the
// last load and overview are checked against the file's samples: every curve holds the two
// extremes of each of its blocks, in the order they come (the largest at its last place in the
// block, the smallest at its first), and every overview series reaches
// its channel's largest and smallest value (it fails, too, when one is not the same).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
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

// Every channel of the file as its floats, read once for the checks.
std::vector<std::vector<float>> samplesOfFile() {
  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(filePath()), FT_RPC));
  std::vector<std::vector<float>> all;
  if (!f) return all;
  f->AllocateBuffers(nullptr, 0, 0);
  const std::uint64_t n = f->GetSampleCount();
  all.assign(kChannels, std::vector<float>(n));
  constexpr std::uint64_t kBlock = 65536;
  float* outs[kChannels];
  for (std::uint64_t s = 1; s <= n; s += kBlock) {
    for (int c = 0; c < kChannels; ++c) outs[c] = all[c].data() + (s - 1);
    f->ReadBlockPhysicalFloat(s, std::min(kBlock, n - s + 1), outs);
  }
  f->FreeBuffers();
  return all;
}

// Each curve of a reduced load against the samples: per block of its step from its first
// sample, a point at the block's start with the extreme that comes first (the largest value
// taken at its last place, the smallest at its first), and one half a step on with the other,
// unless both are the same sample.
bool loadIsTheBlockExtremes(const CTPlotDoc& doc, const std::vector<std::vector<float>>& samples) {
  if (doc.m_plots.size() != static_cast<std::size_t>(kChannels)) return false;
  for (int c = 0; c < kChannels; ++c) {
    const CPlotInformation& info = *doc.m_plotInfos.at(static_cast<std::size_t>(c));
    const std::vector<std::optional<CPlot::Point>>& points = doc.m_plots[static_cast<std::size_t>(c)]->m_points;
    const std::vector<float>& v = samples[static_cast<std::size_t>(c)];
    const std::uint64_t step = static_cast<std::uint64_t>(info.m_sampleFactor);
    if (step == 0 || info.m_firstSample < 1 || info.m_lastSample > v.size()) return false;
    std::size_t at = 0;
    for (std::uint64_t from = info.m_firstSample; from <= info.m_lastSample; from += step) {
      const std::uint64_t to = std::min(info.m_lastSample, from + step - 1);
      const auto begin = v.begin() + static_cast<std::ptrdiff_t>(from - 1);
      const auto end = v.begin() + static_cast<std::ptrdiff_t>(to);
      const auto lo = std::min_element(begin, end);
      const auto hi = std::max_element(std::make_reverse_iterator(end), std::make_reverse_iterator(begin)).base() - 1;
      const float first = hi <= lo ? *hi : *lo, second = hi <= lo ? *lo : *hi;
      if (at >= points.size() || !points[at] || points[at]->value != first) return false;
      ++at;
      if (hi == lo) continue;
      if (at >= points.size() || !points[at] || points[at]->value != second) return false;
      ++at;
    }
    if (at != points.size()) return false;
  }
  return true;
}

// Each overview series against the samples: all its slots filled, its largest and smallest
// value those of the channel.
bool overviewReachesTheExtremes(const CZoomModel& model, const std::vector<std::vector<float>>& samples) {
  if (model.m_series.size() != static_cast<std::size_t>(kChannels)) return false;
  for (int c = 0; c < kChannels; ++c) {
    const ZoomSeries& z = model.m_series[static_cast<std::size_t>(c)];
    const auto [lo, hi] = std::minmax_element(samples[static_cast<std::size_t>(c)].begin(),
                                              samples[static_cast<std::size_t>(c)].end());
    if (z.count != 4096 || z.maximum != *hi || z.minimum != *lo) return false;
  }
  return true;
}

bool g_loadChecked = false, g_overviewChecked = false;
bool g_loadSame = false, g_overviewSame = false;

void BM_ReducedLoad(benchmark::State& state) {
  kv::Profile profile(g_dir / "profile.ini");
  std::size_t points = 0;
  std::unique_ptr<CTPlotDoc> last;
  for (auto _ : state) {
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    doc->SetFileNames({filePath()});
    for (int c = 1; c <= kChannels; ++c) doc->AddFileChannel(1, c);
    if (!doc->LoadChannels(0, 1e12)) {
      state.SkipWithError("cannot load the plot");
      return;
    }
    points = doc->m_plots.at(0)->m_points.size();
    last = std::move(doc);  // the one before goes here, as it went at the end of its pass
  }
  state.counters["points"] = static_cast<double>(points);
  if (!g_loadChecked && last) {
    g_loadChecked = true;
    g_loadSame = loadIsTheBlockExtremes(*last, samplesOfFile());
  }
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
  if (!g_overviewChecked) {
    g_overviewChecked = true;
    g_overviewSame = overviewReachesTheExtremes(model, samplesOfFile());
  }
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
  if (g_loadChecked) verdict.Checked("reduced load: every curve the extremes of its blocks in the file", g_loadSame);
  if (g_overviewChecked)
    verdict.Checked("overview series: every series the extremes of its channel in the file", g_overviewSame);
  verdict.AtMost("reduced load / read pass", read > 0.0 ? load / read : 0.0, 1.5, workers);
  verdict.AtMost("overview series / read pass", read > 0.0 ? zoom / read : 0.0, 1.5, workers);
  return verdict.ExitCode();
}
