// The formula compiler over a 16-channel float LURAN file of 10,000,000 samples: ten formulas of
// the form #k*2+SIN(#k+2), against copying the 16 channels through ReadBlockPhysical and
// WriteSteps into a new file, in one run.
//
//   kolvar_bench_formula [--samples=N] [benchmark options]
//
// The file is written once into the build tree (bench-data/formula), read from the page cache
// by both benchmarks and removed at the end. Both write their results to the disk, and their
// wall times mostly wait on it: the ratio judged is that of the processor time of every thread
// of the process (limit 4), the wall times and the worker count printed beside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/dataio/Luran.h"
#include "core/formula/Konvertierung.h"
#include "core/general/Abort.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "../support/BenchData.h"
#include "../support/Verdict.h"

namespace {

constexpr int kChannels = 16;
constexpr int kFormulas = 10;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;

constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;
constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

void newFloatFile(CLuran& f, int n) {
  f.InitNewFile(0, nullptr, n, g_samples, 0, 0, 2);
  DS_Typ templ;
  f.InitChannel(0, &templ);
  for (int c = 1; c <= n; ++c) {
    f.InitChannel(c, f.Channel(0));
    f.SetChannelDataType(c, 2);
    f.SetChannelFullScale(c, -100.0, 100.0);
    f.SetSampleCount(c, g_samples);
  }
  f.SetSampleRate(1000.0, -1);
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.AllocateBuffers(nullptr, 0, 0);
}

void writeInput() {
  CLuran f(CFilename(g_dir / "IN.RMS"), 100);
  if (!f.Open(kCreate, true)) std::exit(2);
  newFloatFile(f, kChannels);
  constexpr std::uint64_t kBlock = 65536;
  std::vector<std::vector<double>> data(kChannels, std::vector<double>(kBlock));
  std::vector<const double*> in(kChannels);
  for (int c = 0; c < kChannels; ++c) in[c] = data[c].data();
  for (std::uint64_t s = 1; s <= g_samples; s += kBlock) {
    const std::uint64_t n = std::min(kBlock, g_samples - s + 1);
    for (int c = 0; c < kChannels; ++c)
      for (std::uint64_t k = 0; k < n; ++k) data[c][k] = std::sin(1e-3 * static_cast<double>(s + k) * (c + 1)) * 50;
    f.WriteSteps(s, n, in.data(), 0);
  }
  f.FreeBuffers();
  f.Close();
}

// Every channel read in blocks and written to a new file of the same layout.
void BM_CopyChannels(benchmark::State& state) {
  constexpr std::uint64_t kBlock = 16384;
  std::vector<std::vector<double>> data(kChannels, std::vector<double>(kBlock));
  std::vector<double*> outs(kChannels);
  std::vector<const double*> ins(kChannels);
  for (int c = 0; c < kChannels; ++c) outs[c] = data[c].data(), ins[c] = data[c].data();
  for (auto _ : state) {
    CLuran in(CFilename(g_dir / "IN.RMS"), 100);
    CLuran out(CFilename(g_dir / "COPY.RMS"), 100);
    if (!in.Open(kRead, true) || !in.ReadHeader(0) || !out.Open(kCreate, true)) {
      state.SkipWithError("cannot open the files");
      return;
    }
    in.AllocateBuffers(nullptr, 0, 0);
    newFloatFile(out, kChannels);
    for (std::uint64_t s = 1; s <= g_samples;) {
      const std::uint64_t got = in.ReadBlockPhysical(s, kBlock, outs.data());
      if (got == 0) break;
      out.WriteSteps(s, got, ins.data(), 0);
      s += got;
    }
    in.FreeBuffers();
    out.FreeBuffers();
    in.Close();
    out.Close();
  }
}

void BM_FormulaRun(benchmark::State& state) {
  kv::StderrUserReport report;
  kv::ScopedUserReport scope(report);
  CKonvertierung k;
  k.DataDirectory = g_dir.string() + "/";
  k.InputChannelCount = kChannels;
  k.ChangedOnly = 1;
  k.OutputFileName = "OUT.RMS";
  CInputfileinfo r;
  r.FileName = "IN.RMS";
  r.FormatCode = 100;
  r.StartSample = 1;
  r.EndSample = g_samples;
  k.Files = {r};
  // Ten computed channels; the other six are identities, so the channel limit covers all 16
  // and only the ten are written.
  for (int i = 1; i <= kChannels; ++i) {
    k.Formulas.push_back(i <= kFormulas ? "#" + std::to_string(i) + "*2+SIN(#" + std::to_string(i + 2) + ")"
                                        : "#" + std::to_string(i));
    CFormulaChannelRow row;
    row.SourceChannel = std::to_string(i);
    row.FullScale = 200;
    k.Channels.push_back(row);
  }
  for (auto _ : state) {
    kv::NullProgressSink sink;
    CAbort abort(sink, report);
    k.ProcessFiles(&abort);
    if (k.LastRun().Outputs.size() != 1) {
      state.SkipWithError("the run wrote nothing");
      return;
    }
  }
}

BENCHMARK(BM_CopyChannels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_FormulaRun)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.benchmark_name().find("Copy") != std::string::npos)
        copy = r.GetAdjustedRealTime(), copyCpu = r.GetAdjustedCPUTime();
      if (r.benchmark_name().find("FormulaRun") != std::string::npos)
        run = r.GetAdjustedRealTime(), runCpu = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double copy = 0.0, run = 0.0, copyCpu = 0.0, runCpu = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0)
      g_samples = std::strtoull(argv[i] + 10, nullptr, 10);
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  kvbench::BenchData data("formula");
  g_dir = data.Dir();
  writeInput();
  benchmark::Initialize(&n, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const unsigned workers = kv::workerCount();
  std::printf("copy %.1f ms wall (CPU %.1f), formula run %.1f ms wall (CPU %.1f) on %u workers, wall ratio %.2f\n",
              reporter.copy, reporter.copyCpu, reporter.run, reporter.runCpu, workers,
              reporter.copy > 0.0 ? reporter.run / reporter.copy : 0.0);
  kvbench::Verdict verdict;
  verdict.AtMost("formula run / copy, processor time", reporter.runCpu / reporter.copyCpu, 4.0, workers);
  return verdict.ExitCode();
}
