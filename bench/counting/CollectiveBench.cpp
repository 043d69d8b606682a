// Composing a collective from 50 rainflow results of 16 channels x 512 classes against one read
// of the same 50 files (header and every matrix, unpacked to counts), measured side by side in
// the same run. Each matrix holds 10,000 occupied cells at random places; the composition also
// evaluates the damage of every occupied cell, writes the result and its damage file. The 50
// names are hard links to one file, so both sides read from the page cache.
//
//   kolvar_bench_collective [benchmark options]
//
// The program judges the ratio of the CPU times (the composition runs on the calling thread)
// against the limit 2 and fails (exit code 1) above it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

#include "core/counting/CollectiveRun.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/services/MeasurementFiles.h"
#include "platform/UserReport.h"

#include "../support/BenchData.h"
#include "../support/Verdict.h"

namespace {

constexpr int kFiles = 50, kChannels = 16, kClasses = 512, kOccupied = 10000;
constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;

struct Fixture {
  kvbench::BenchData data{"collective"};
  std::filesystem::path dir = data.Dir();
  CCollectiveProject project;
  CCollectiveFiles files;
  Fixture() {
    const CFilename src((dir / "SRC.RMS").string());
    std::unique_ptr<CInputfile> source(CreateMeasurementFile(src, kChannels, 100, FT_LURAN, 2));
    source->Close();
    source.reset(OpenInputFile(src, FT_LURAN));
    std::vector<CMainClassInfo> ranges(kChannels);
    for (auto& r : ranges) r.Lower = -100, r.Upper = 100, r.ClassCount = kClasses;
    {
      CRPCFile f(CFilename((dir / "RUN01.RAI").string()));
      f.Open(kCreate, false);
      std::vector<std::vector<int>> axes = {{0}};
      for (int c = 1; c <= kChannels; ++c) axes[0].push_back(c);
      f.WriteResultHeader(1, 100000, kClasses, source.get(), &axes, &ranges, "Rainflow", 400);
      f.ReadHeader(0);
      std::mt19937 rng(5);
      std::uniform_int_distribution<std::size_t> at(0, static_cast<std::size_t>(f.CellCount()) - 1);
      std::vector<std::uint64_t> cells(static_cast<std::size_t>(f.CellCount()), 0);
      for (int c = 1; c <= kChannels; ++c) {
        std::fill(cells.begin(), cells.end(), 0);
        for (int k = 0; k < kOccupied; ++k) cells[at(rng)] = 1 + k % 50;
        f.WriteCountMatrix(c, 0, nullptr, nullptr, cells.data());
      }
      f.Close();
    }
    source->Close();
    project.folder = CFilename(dir.string() + "/");
    project.title = "BENCH.PRJ";
    project.damageParams.assign(kChannels, CMainDamageParams(static_cast<const CMainDamageParams*>(nullptr)));
    project.damCalc.Flags = 0x02;
    for (int i = 1; i <= kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "RUN%02d", i);
      if (i > 1) std::filesystem::create_hard_link(dir / "RUN01.RAI", dir / (std::string(name) + ".RAI"));
      CInputfileinfo r;
      r.FileName = std::string(name) + ".RMS";
      r.FormatCode = FT_LURAN;
      r.StartSample = 1;
      r.EndSample = 100000;
      r.SampleRate = 100.0;
      r.SampleCount = 100000;
      project.records.push_back(r);
    }
    files = FindCollectiveFiles(project, ".RAI", CollectiveKind::Computation);
    for (auto& f : files.factorTexts) f = "2.5";
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double g_read = 0, g_compose = 0;

void BM_ReadAll(benchmark::State& state) {
  Fixture& fx = fixture();
  std::vector<std::uint64_t> raw;
  std::vector<double> values;
  for (auto _ : state) {
    const double t0 = cpuSeconds();
    double total = 0;
    for (const std::string& name : fx.files.raiNames) {
      CRPCFile f(CFilename(fx.project.folder + name));
      f.Open(kRead, false);
      f.ReadHeader(0);
      raw.assign(static_cast<std::size_t>(f.CellCount()), 0);
      values.assign(raw.size(), 0.0);
      for (int c = 1; c <= f.GetChannelCount(); ++c) {
        f.ReadCountMatrix(c, 0, nullptr, nullptr, raw.data());
        std::int64_t nz = 0;
        total += static_cast<double>(f.UnpackRainflowMatrix(c, raw.data(), values.data(), &nz));
      }
      f.Close();
    }
    benchmark::DoNotOptimize(total);
    g_read = cpuSeconds() - t0;
  }
}

void BM_Compose(benchmark::State& state) {
  Fixture& fx = fixture();
  kv::StderrUserReport report;
  for (auto _ : state) {
    const double t0 = cpuSeconds();
    CCollectiveProject p = fx.project;
    const CCollectiveOutcome out =
        ComputeCollective(p, fx.files, CollectiveKind::Computation, nullptr, nullptr, report);
    if (out.status != CCollectiveOutcome::Done) state.SkipWithError("composition failed");
    g_compose = cpuSeconds() - t0;
  }
}

BENCHMARK(BM_ReadAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Compose)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A run without the read (filtered out) judges nothing.
  kvbench::Verdict verdict;
  verdict.AtMost("composition / one read of the 50 files (CPU time)", g_read > 0 ? g_compose / g_read : 0.0,
                 2.0, 1);
  return verdict.ExitCode();
}
