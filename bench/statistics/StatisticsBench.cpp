// The statistics evaluation and the one-axis time at level over every channel of a 16-channel
// 16-bit LURAN file of 10,000,000 samples per channel, against one pass that reads every
// channel as physical values through the same block interface, all in one run.
//
//   kolvar_bench_statistics [--samples=N] [benchmark options]
//
// The file is written once into a folder of the build tree and removed at the end; a warm-up pass puts
// it in the page cache, so the comparison is of the code, not of the disk. Both evaluations
// run with one worker and with the default worker count (KOLVAR_THREADS or the hardware
// threads); the figures are wall-clock times, each the best of interleaved rounds (see the
// registration below). The program prints the ratio of each to the read
// pass, which reads every channel in blocks of 8192 samples on one thread, and fails (exit
// code 1) when one with the default worker count takes more than twice as long.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/counting/Statistik.h"
#include "core/counting/Verweildauer.h"
#include "core/dataio/Luran.h"
#include "core/general/MainClassInfo.h"
#include "platform/Parallel.h"
#include "../support/BenchLuranPattern.h"
#include "../support/BenchReadPass.h"
#include "../support/Interleave.h"
#include "../support/BenchData.h"
#include "../support/Verdict.h"

namespace {

constexpr int kChannels = 16;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;
std::map<std::string, double> g_seconds;

std::filesystem::path rmsPath() { return g_dir / "BENCH.RMS"; }

// A signal that wanders through the whole range: many class changes, every sign.
void writeFile() { kvbench::WriteLuranPattern(rmsPath(), kChannels, g_samples, 7); }

std::unique_ptr<CLuran> openFile() {
  auto f = std::make_unique<CLuran>(CFilename(rmsPath()), 100);
  if (!f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) ||
      !f->ReadHeader(0))
    std::exit(2);
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}


void BM_ReadPass(benchmark::State& state) {
  auto f = openFile();
  kvbench::ReadPass(state, *f, kChannels, g_samples, 8192);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * g_samples * kChannels));
}

std::vector<unsigned> allChannels() {
  std::vector<unsigned> list = {0};
  for (unsigned c = 1; c <= kChannels; ++c) list.push_back(c);
  return list;
}

// The worker count of a run: the argument, 0 for the default.
struct Workers {
  explicit Workers(const benchmark::State& state) {
    kv::setWorkerCount(static_cast<unsigned>(state.range(0)));
  }
  ~Workers() { kv::setWorkerCount(0); }
};

void BM_Statistics(benchmark::State& state) {
  const Workers w(state);
  auto f = openFile();
  const std::vector<unsigned> list = allChannels();
  for (auto _ : state) {
    CStatistik st(f.get(), list, "", "", "", 0);
    CEvaluationArgs a;
    a.First = 1;
    a.Last = g_samples;
    if (st.ProcessChannel(a) != 0) state.SkipWithError("run stopped");
    benchmark::DoNotOptimize(st.Rms[1]);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * g_samples * kChannels));
}

void BM_TimeAtLevelOneAxis(benchmark::State& state) {
  const Workers w(state);
  auto f = openFile();
  std::vector<CMainClassInfo> classes(kChannels);
  for (int c = 0; c < kChannels; ++c) {
    classes[c].ClassCount = 64;
    classes[c].Lower = -10.0 * (c + 1);
    classes[c].Upper = 10.0 * (c + 1);
  }
  CChannelCombinationLists lists;
  lists.Axis[0] = allChannels();
  lists.Axis[1] = lists.Axis[2] = {0};
  for (auto _ : state) {
    CVerweildauer v(64, classes, f.get(), nullptr, lists, "", "", "", 0, nullptr);
    CEvaluationArgs a;
    a.First = 1;
    a.Last = g_samples;
    if (v.ProcessChannel(a) != 0) state.SkipWithError("run stopped");
    void* p = nullptr;
    v.GetResult(1, p);
    benchmark::DoNotOptimize(p);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * g_samples * kChannels));
}

// Keeps the best round's mean real time of every benchmark (by its name and arguments) for
// the ratios.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
        const double t = r.real_accumulated_time / static_cast<double>(r.iterations);
        double& best = g_seconds[r.run_name.function_name + "/" + r.run_name.args];
        if (best == 0.0 || t < best) best = t;
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

// Each benchmark runs kRounds rounds of 0.4 s, the rounds of all of them shuffled among each
// other, and is judged by its best round, the read pass alike. Run as spells of two seconds
// one after the other, the ratios followed what the host did in each spell (the time at level
// on two cores gave 1.61 and 2.24 for the same build, its read pass 88 and 70 ms).
constexpr int kRounds = 5;
BENCHMARK(BM_ReadPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.4)->Repetitions(kRounds);
BENCHMARK(BM_Statistics)->ArgName("workers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.4)->Repetitions(kRounds);
BENCHMARK(BM_TimeAtLevelOneAxis)->ArgName("workers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.4)->Repetitions(kRounds);

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0) {
      g_samples = std::strtoull(argv[i] + 10, nullptr, 10);
      continue;
    }
    args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  const kvbench::BenchData data("statistics");
  g_dir = data.Dir();
  writeFile();
  {  // warm-up: the file into the page cache
    auto f = openFile();
    std::vector<double> buf(8192);
    for (std::uint64_t p = 1; p <= g_samples; p += 8192)
      f->ReadChannelPhysical(1, p, std::min<std::uint64_t>(8192, g_samples - p + 1), buf.data());
  }
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double read = g_seconds["BM_ReadPass/"];
  const unsigned defaultWorkers = kv::workerCount();
  kvbench::Verdict verdict;
  for (const char* name : {"BM_Statistics", "BM_TimeAtLevelOneAxis"})
    for (int workers : {1, 0}) {
      const std::string key = std::string(name) + "/workers:" + std::to_string(workers);
      const double t = g_seconds[key];
      const double ratio = read > 0 ? t / read : 0.0;
      // With the default count a run starts with that many workers and keeps as many as
      // its work per block read needs.
      std::printf("%s, %s %u: %.1f ms, %.1f M samples/s, %.2f x the read pass\n", name,
                  workers ? "workers" : "default workers, at most", workers ? 1u : defaultWorkers,
                  t * 1e3, t > 0 ? g_samples * kChannels / t * 1e-6 : 0.0, ratio);
      if (workers == 0) verdict.AtMost(std::string(name) + " / read pass (one thread)", t > 0 ? ratio : 0.0, 2.0, defaultWorkers);
    }
  std::printf("read pass (one thread): %.1f ms, %.1f M samples/s\n", read * 1e3,
              read > 0 ? g_samples * kChannels / read * 1e-6 : 0.0);
  return verdict.ExitCode();
}
