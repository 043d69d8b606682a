// Re-framing an RPC III time history (16 channels, 10,000,000 samples, 16-bit) from 1024/2048
// to 512/4096 points per frame and group, against a plain std::filesystem::copy_file of the
// same file, in one run. Both read the file from the page cache and write a new file of the
// same size; the re-framing also flushes it to the disk before it replaces the old file, as a
// safe replacement must, so its wall time mostly waits on the disk. The ratio judged is
// therefore that of the processor time (limit 2: what the program itself costs), with the wall
// times printed beside it.
//
//   kolvar_bench_reframe [--samples=N] [benchmark options]
//
// The input is written once into the build tree (bench-data/reframe) and removed at the end.
// Each re-framing pass alternates between the two framings, so every pass really rewrites the
// file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dataio/RPCFile.h"
#include "core/filetools/RpcReframe.h"
#include "platform/UserReport.h"
#include "../support/RatioReporter.h"
#include "../support/BenchRpcSeries.h"
#include "../support/BenchData.h"
#include "../support/Verdict.h"

namespace {

constexpr int kChannels = 16;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;

std::filesystem::path rpcPath() { return g_dir / "SERIES.RSP"; }

void writeRpc() { kvbench::WriteRpcSeries(rpcPath(), kChannels, g_samples); }

void BM_CopyFile(benchmark::State& state) {
  const auto copy = g_dir / "COPY.RSP";
  for (auto _ : state) {
    std::error_code ec;
    std::filesystem::copy_file(rpcPath(), copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      state.SkipWithError("the copy failed");
      return;
    }
  }
  std::filesystem::remove(copy);
}

// The framing the file has now; every pass gives it the other one.
bool g_small = false;

void BM_ReframeRpc(benchmark::State& state) {
  for (auto _ : state) {
    std::string why;
    const CRpcFraming to = g_small ? CRpcFraming{1024, 2048} : CRpcFraming{512, 4096};
    if (ReframeRpcFile(rpcPath(), to, why) != ReframeResult::Reframed) {
      state.SkipWithError(("the re-framing failed: " + why).c_str());
      return;
    }
    g_small = !g_small;
  }
}

BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReframeRpc)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0) g_samples = std::strtoull(argv[i] + 10, nullptr, 10);
    else args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  kvbench::BenchData data("reframe");
  g_dir = data.Dir();
  writeRpc();
  std::printf("input: RPC III %d channels of %llu samples (%llu bytes)\n", kChannels,
              static_cast<unsigned long long>(g_samples),
              static_cast<unsigned long long>(std::filesystem::file_size(rpcPath())));
  kv::StderrUserReport quiet;
  kv::setUserReport(&quiet);
  benchmark::Initialize(&n, args.data());
  kvbench::RatioReporter reporter({"CopyFile", "ReframeRpc"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const kvbench::Timing b = reporter["CopyFile"], r = reporter["ReframeRpc"];
  std::printf("copy_file %.1f ms wall (CPU %.1f), re-framing %.1f ms wall (CPU %.1f), wall ratio %.2f\n",
              b.real, b.cpu, r.real, r.cpu, b.real > 0.0 ? r.real / b.real : 0.0);
  kvbench::Verdict verdict;
  verdict.AtMost("re-framing / copy_file, processor time", r.cpu / b.cpu, 2.0, 1);
  return verdict.ExitCode();
}
