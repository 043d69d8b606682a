// The processing runs on a 16-channel float RPC III time history of 10,000,000 samples per
// channel at 204.8 Hz, against one read pass of every channel through the block interface:
// integration with mean removal (three passes and one written copy), and the rate change to
// 300 Hz on all cores.
//
//   kolvar_bench_processing [--samples=N] [--replace-output] [benchmark options]
//
// The file is written once into a folder of the build tree and removed at the end. A user's run
// normally makes new files, so the outputs of an earlier run (another repetition) are removed
// before each timed run (outside the timing). With --replace-output they stay and each run
// replaces them, which costs the flush of every replaced file to disk (the writer's guard that
// a crash leaves the old or the new contents, never a truncated file). The program prints
// both ratios to the read pass and fails (exit code 1) when the integration takes more than 6
// read passes or the rate change more than 10.
//
// Each of the three runs kRounds times, the rounds of all three shuffled among each other, and
// each is judged by its best round. On a shared machine one round can take twice the time of
// the next: the first file written after a while gets memory the host has not backed yet (the
// same 640 MB write takes 1.3 s once and 0.14 s after), and other programs' memory traffic
// comes and goes. The best round of each, the read pass alike, is the work itself; the
// interleaving keeps a quiet or a busy spell of the machine from favouring one of them. The
// host checks of support/HostProbe.h are printed before and after, so that a reader can tell
// what share of its processors the host gave the run, and how far apart it kept them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/processing/Integrate.h"
#include "core/processing/Resampler.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "../support/BenchReadPass.h"
#include "../support/BenchRpcSeries.h"
#include "../support/Interleave.h"
#include "../support/BenchData.h"
#include "../support/HostProbe.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"

namespace {

constexpr int kChannels = 16;
constexpr int kRounds = 5;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;
bool g_replaceOutput = false;

// Outside the timing: every file but the input and the profile, unless replacing them is what
// is measured.
void removePreviousOutputs(benchmark::State& state) {
  if (g_replaceOutput) return;
  state.PauseTiming();
  for (const auto& e : std::filesystem::directory_iterator(g_dir))
    if (e.path().filename() != "BENCH.RSP" && e.path().filename() != "profile.ini") std::filesystem::remove_all(e.path());
  state.ResumeTiming();
}

void writeFile() {
  kvbench::WriteRpcFloats(g_dir / "BENCH.RSP", kChannels, g_samples, 204.8, 100.0, "Ch", [](int c, std::uint64_t s) {
    return static_cast<double>((s * static_cast<std::uint64_t>(c)) % 977) * 0.1 - 48.0;
  });
}

CKolvarDoc document() { return kvbench::OneRpcFileDocument(g_dir, "BENCH.RSP", g_samples, 204.8); }

void BM_ReadPass(benchmark::State& state) {
  kvbench::ReadPassOf(state, g_dir / "BENCH.RSP", FT_RPC, kChannels, g_samples, BlockBuffers::kBlock);
}

void BM_IntegrateWithMean(benchmark::State& state) {
  kv::StderrUserReport report;
  for (auto _ : state) {
    removePreviousOutputs(state);
    CKolvarDoc doc = document();
    kv::Profile::user().writeString("Last_used", "Select_Integrate", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 ");
    CIntegrate2 cmd(doc, report);
    cmd.m_subtractMean = 1;
    cmd.Accept();
    kv::NullProgressSink sink;
    CAbort progress(sink, report);
    cmd.ProcessFiles(progress);
  }
}

void BM_Resample300(benchmark::State& state) {
  kv::StderrUserReport report;
  for (auto _ : state) {
    removePreviousOutputs(state);
    CKolvarDoc doc = document();
    CResampling cmd(doc, report);
    cmd.m_rate = 300;
    kv::NullProgressSink sink;
    CAbort progress(sink, report);
    cmd.RunResampling(progress);
  }
  state.counters["workers"] = kv::workerCount();
}

}  // namespace

BENCHMARK(BM_ReadPass)->Unit(benchmark::kSecond)->Iterations(3)->Repetitions(kRounds)->UseRealTime();
BENCHMARK(BM_IntegrateWithMean)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(kRounds)->UseRealTime();
BENCHMARK(BM_Resample300)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(kRounds)->UseRealTime();

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0)
      g_samples = std::stoull(argv[i] + 10);
    else if (std::strcmp(argv[i], "--replace-output") == 0)
      g_replaceOutput = true;
    else
      args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  const kvbench::BenchData data("processing");
  g_dir = data.Dir();
  ::setenv("KOLVAR_PROFILE", (g_dir / "profile.ini").c_str(), 1);
  writeFile();
  kvbench::RatioReporter reporter({"ReadPass", "Integrate", "Resample"}, kvbench::RatioReporter::Keep::Best);
  kvbench::HostProbe::Print("before", kv::workerCount());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  kvbench::HostProbe::Print("after", kv::workerCount());
  const kvbench::Timing read = reporter["ReadPass"], integrate = reporter["Integrate"],
                        resample = reporter["Resample"];
  const double ri = read.real > 0 ? integrate.real / read.real : 0.0,
               rr = read.real > 0 ? resample.real / read.real : 0.0;
  // The CPU times are the calling thread's: the workers' share of a parallel run is not in them.
  std::printf("Outputs %s.\n", g_replaceOutput ? "replaced (--replace-output)" : "new (earlier outputs removed untimed)");
  std::printf("Best of %d interleaved rounds each.\n", kRounds);
  std::printf("CPU-time ratios (calling thread, best rounds): integration %.2f, resampling %.2f\n",
              read.cpu > 0 ? integrate.cpu / read.cpu : 0.0, read.cpu > 0 ? resample.cpu / read.cpu : 0.0);
  // The integration runs on the calling thread (with its writer behind), the rate change on
  // all workers. A ratio whose benchmark was filtered out is named and judged by nothing.
  kvbench::Verdict verdict;
  verdict.AtMost("integration with mean removal / read pass", ri, 6.0, 1);
  verdict.AtMost("resampling 204.8 -> 300 Hz / read pass", rr, 10.0, kv::workerCount());
  return verdict.ExitCode();
}
