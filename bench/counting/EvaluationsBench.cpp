// The small counting evaluations on a 16-channel float RPC III time history of 10,000,000
// samples per channel, against one read pass of every channel through the block interface:
// the peak-valley slicer copying every channel of every 25th sample, and the speed at the
// largest short half cycle of 15 channels.
//
//   kolvar_bench_evaluations [--samples=N] [--mark-every=K] [benchmark options]
//
// The ratios are taken from the process CPU times (all threads), the real-time ratios are
// printed beside them. The program fails (exit code 1) when the slicer takes more than 3 read
// passes or the speed evaluation more than 4.
//
// The read pass and both evaluations run kRounds rounds each, shuffled among each other, and
// each is judged by its best round (the slicer had one round against the read pass's best of
// three, and missed once in ten runs at 3.25 where it reads 1.8-2.4): the recording is written
// just before, and on a shared machine its write-back and other programs' memory traffic move
// the same run by a third from one round to the next, the read pass alike. The best round of
// each is the work itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/processing/PVSlice.h"
#include "core/processing/ProcessingCommand.h"
#include "core/processing/RpmAtMaxAmp.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

#include "../support/BenchReadPass.h"
#include "../support/BenchRpcSeries.h"
#include "../support/Interleave.h"
#include "../support/BenchData.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"

namespace {

constexpr int kChannels = 16;
std::uint64_t g_samples = 10'000'000;
std::uint64_t g_markStep = 25;
std::filesystem::path g_dir;
constexpr int kRounds = 3;

void writeFile() {
  // Channel 1 a slow speed, the others cycles of 63 to 118 samples (shorter than one period of
  // the 2 Hz lower frequency at 204.8 Hz) with a ripple.
  kvbench::WriteRpcFloats(g_dir / "BENCH.RSP", kChannels, g_samples, 204.8, 1000.0, "Ch", [](int c, std::uint64_t s) {
    const double t = static_cast<double>(s);
    return c == 1 ? 3000.0 + 1000.0 * std::sin(t * 1e-6)
                  : 400.0 * std::sin(t * 0.05 * (1.0 + c / 16.0)) + 30.0 * std::sin(t * 0.37);
  });
  // Every 25th sample marked (the turning points of cycles of about 50 samples), the count at
  // the end.
  std::string marks(static_cast<std::size_t>(g_samples) + 2, '\0');
  std::uint32_t count = 0;
  for (std::uint64_t i = 1; i <= g_samples; i += g_markStep) marks[static_cast<std::size_t>(i)] = 1, ++count;
  for (int b = 0; b < 4; ++b) marks.push_back(static_cast<char>(count >> (8 * b)));
  std::ofstream(g_dir / "BENCH.PV", std::ios::binary) << marks;
}

CKolvarDoc document() { return kvbench::OneRpcFileDocument(g_dir, "BENCH.RSP", g_samples, 204.8); }

void BM_ReadPass(benchmark::State& state) {
  kvbench::ReadPassOf(state, g_dir / "BENCH.RSP", FT_RPC, kChannels, g_samples, BlockBuffers::kBlock);
}

// The same pass as floats (`ReadBlockPhysicalFloat`, the cheaper read of a float file, which the
// speed evaluation takes). The limits stay set in passes of the doubles, as the evaluations'
// figures always were; the ratio to this pass is printed beside, so that what the cheaper read
// gives the speed evaluation can be told from its own work.
void BM_ReadFloatsPass(benchmark::State& state) {
  kvbench::ReadPassOf<float>(state, g_dir / "BENCH.RSP", FT_RPC, kChannels, g_samples, BlockBuffers::kBlock);
}

void BM_WriteSlices(benchmark::State& state) {
  kv::StderrUserReport report;
  kv::ScopedUserReport scope(report);
  const CKolvarDoc doc = document();
  std::vector<unsigned> list{0};
  for (unsigned c = 1; c <= kChannels; ++c) list.push_back(c);
  for (auto _ : state) {
    kv::NullProgressSink sink;
    CAbort progress(sink, report);
    CPVSlice slicer(doc, &progress, 0);
    if (slicer.WriteSlices(slicer.InputPath(), list, g_samples,
                           CFilename((g_dir / "SLICE.RSP").string()),
                           CFilename((g_dir / "BENCH.PV").string())) != CPVSlice::kWritten)
      state.SkipWithError("slicing failed");
  }
}

void BM_RpmAtMaxAmp(benchmark::State& state) {
  kv::StderrUserReport report;
  for (auto _ : state) {
    CKolvarDoc doc = document();
    kv::NullProgressSink sink;
    CRpmAtMaxAmp calc(doc, sink, report);
    calc.Settings().lowerFrequency = 2.0;
    calc.Settings().hysteresisPercent = 20.0;
    calc.Run();
    if (calc.Written().size() != 1) state.SkipWithError("no table written");
  }
}

}  // namespace

BENCHMARK(BM_ReadPass)->Unit(benchmark::kSecond)->Iterations(3)->Repetitions(kRounds)->MeasureProcessCPUTime();
BENCHMARK(BM_ReadFloatsPass)->Unit(benchmark::kSecond)->Iterations(3)->Repetitions(kRounds)->MeasureProcessCPUTime();
BENCHMARK(BM_WriteSlices)->Unit(benchmark::kSecond)->Iterations(2)->Repetitions(kRounds)->MeasureProcessCPUTime();
BENCHMARK(BM_RpmAtMaxAmp)->Unit(benchmark::kSecond)->Iterations(2)->Repetitions(kRounds)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0)
      g_samples = std::stoull(argv[i] + 10);
    else if (std::strncmp(argv[i], "--mark-every=", 13) == 0)
      g_markStep = std::max<std::uint64_t>(1, std::stoull(argv[i] + 13));
    else
      args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  const kvbench::BenchData data("evaluations");
  g_dir = data.Dir();
  ::setenv("KOLVAR_PROFILE", (g_dir / "profile.ini").c_str(), 1);
  writeFile();
  kvbench::RatioReporter reporter({"ReadFloatsPass", "ReadPass", "WriteSlices", "RpmAtMaxAmp"}, kvbench::RatioReporter::Keep::Best);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const kvbench::Timing read = reporter["ReadPass"], readFloats = reporter["ReadFloatsPass"],
                        slice = reporter["WriteSlices"], speed = reporter["RpmAtMaxAmp"];
  // Both evaluations run on the calling thread. A ratio whose benchmark was filtered out is
  // named and judged by nothing.
  const double rs = read.cpu > 0 ? slice.cpu / read.cpu : 0.0, rm = read.cpu > 0 ? speed.cpu / read.cpu : 0.0;
  std::printf("real-time ratios: peak-valley slices %.2f, speed at maximum amplitude %.2f\n",
              read.real > 0 ? slice.real / read.real : 0.0, read.real > 0 ? speed.real / read.real : 0.0);
  std::printf("speed at maximum amplitude / read pass as floats (CPU time, not judged): %.2f\n",
              readFloats.cpu > 0 ? speed.cpu / readFloats.cpu : 0.0);
  std::printf("Read pass and both evaluations: best of %d interleaved rounds each.\n", kRounds);
  kvbench::Verdict verdict;
  verdict.AtMost("peak-valley slices of 16 channels / read pass (CPU time)", rs, 3.0, 1);
  verdict.AtMost("speed at maximum amplitude / read pass (CPU time)", rm, 4.0, 1);
  return verdict.ExitCode();
}
