// The formula compiler over a 16-channel float LURAN file of 10,000,000 samples: ten formulas of
// the form #k*2+SIN(#k+2), against copying the 16 channels through ReadBlockPhysical and
// WriteSteps into a new file, in one run.
//
//   kolvar_bench_formula [--samples=N] [benchmark options]
//
// The file is written once into a temporary folder and removed at the end; both benchmarks read
// it from the page cache. The program prints the ratio of the two means and fails (exit code 1)
// when the formula run takes more than four times the copy.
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
  for (int i = 1; i <= kFormulas; ++i) {
    k.Formulas.push_back("#" + std::to_string(i) + "*2+SIN(#" + std::to_string(i + 2) + ")");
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

BENCHMARK(BM_CopyChannels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FormulaRun)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.benchmark_name().find("Copy") != std::string::npos) copy = r.GetAdjustedRealTime();
      if (r.benchmark_name().find("FormulaRun") != std::string::npos) run = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double copy = 0.0, run = 0.0;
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
  g_dir = std::filesystem::temp_directory_path() / ("kolvar-bench-formula-" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_dir);
  writeInput();
  benchmark::Initialize(&n, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(g_dir);
  if (reporter.copy > 0.0 && reporter.run > 0.0) {
    const double ratio = reporter.run / reporter.copy;
    std::printf("copy %.1f ms, formula run %.1f ms on %d workers, ratio %.2f (limit 4.00)\n", reporter.copy,
                reporter.run, static_cast<int>(kv::workerCount()), ratio);
    return ratio <= 4.0 ? 0 : 1;
  }
  return 0;
}
