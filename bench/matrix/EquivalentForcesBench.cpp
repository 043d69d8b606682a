// The equivalent-forces run on a 32-channel float RPC III time history of 1,000,000 samples:
// 32 strains, 6 forces, with the back-calculation file and the relative errors, against what
// the run cannot do without: two read passes of the input (extremes, then values) and one
// write of the same two output files (6 and 32 channels) from blocks already in memory.
//
//   kolvar_bench_matrix [--samples=N] [benchmark options]
//
// The files live in a folder of the build tree that is removed at the end; the outputs of an earlier
// run are removed before each timed run (outside the timing). The program prints the ratio and
// fails (exit code 1) above 3. The blocks are computed on all workers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/matrix/EquivalentForces.h"
#include "core/matrix/FileMatrix.h"
#include "core/processing/ProcessingCommand.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "../support/BenchData.h"
#include "../support/BenchRpcSeries.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"

namespace {

constexpr int kStrains = 32;
constexpr int kForces = 6;
std::uint64_t g_samples = 1'000'000;
std::filesystem::path g_dir;

std::unique_ptr<CInputfile> createFile(const std::string& file, int channels, std::uint64_t samples) {
  return kvbench::CreateRpcFloats(g_dir / file, channels, samples, 512.0, 100.0, "Ch");
}

void writeInput() {
  std::unique_ptr<CInputfile> f = createFile("STRAIN.RSP", kStrains, g_samples);
  BlockBuffers x(kStrains, BlockBuffers::kBlock);
  for (std::uint64_t s = 0; s < g_samples;) {
    const std::uint64_t n = std::min<std::uint64_t>(x.length(), g_samples - s);
    for (int c = 1; c <= kStrains; ++c)
      for (std::uint64_t j = 0; j < n; ++j)
        x[c][j] = std::sin(static_cast<double>(s + j) * 0.001 * c) * 40.0 + c;
    f->WriteSteps(s + 1, n, x.ptrs(), 0);
    s += n;
  }
  f->FreeBuffers();
  f->Close();
}

void writeMatrix() {
  MatrixFileContents m;
  m.rows = kStrains;
  m.cols = kForces;
  for (int i = 0; i < kStrains; ++i) {
    for (int j = 0; j < kForces; ++j) m.transform.push_back(std::cos(0.37 * i + 1.1 * j) + (i % kForces == j ? 2.0 : 0.0));
    for (int k = 0; k < kStrains; ++k) m.weights.push_back(i == k ? 1.0 + 0.1 * (i % 3) : 0.0);
    m.channelNumbers.push_back(i);
  }
  for (int j = 0; j < kForces; ++j) {
    m.units.push_back("kN");
    m.forceNames.push_back("F" + std::to_string(j + 1));
  }
  m.folder = g_dir.string() + "/";
  m.fileName = "BENCH.MFF";
  if (WriteMatrixFile(m) != 1) std::exit(2);
}

void removeOutputs(benchmark::State& state) {
  state.PauseTiming();
  std::filesystem::remove(g_dir / "STRAIN_EK.RSP");
  std::filesystem::remove(g_dir / "STRAIN_RR.RSP");
  state.ResumeTiming();
}

void BM_TwoReadsOneWrite(benchmark::State& state) {
  for (auto _ : state) {
    removeOutputs(state);
    std::unique_ptr<CInputfile> in(OpenInputFile(CFilename((g_dir / "STRAIN.RSP").string()), FT_RPC));
    in->AllocateBuffers(nullptr, 0, 0);
    BlockBuffers x(kStrains, BlockBuffers::kBlock);
    double sum = 0.0;
    for (std::uint64_t s = 0; s < g_samples; s += x.length()) {
      ReadBlock(*in, s + 1, std::min(x.length(), g_samples - s), x);
      sum += x[1][0];
    }
    std::unique_ptr<CInputfile> force = createFile("STRAIN_EK.RSP", kForces, g_samples);
    std::unique_ptr<CInputfile> back = createFile("STRAIN_RR.RSP", kStrains, g_samples);
    {
      StepWriter fw(*force), bw(*back);
      for (std::uint64_t s = 0; s < g_samples; s += x.length()) {
        const std::uint64_t n = std::min(x.length(), g_samples - s);
        ReadBlock(*in, s + 1, n, x);
        fw.Write(s + 1, n, x.ptrs());
        bw.Write(s + 1, n, x.ptrs());
      }
      fw.Finish();
      bw.Finish();
    }
    benchmark::DoNotOptimize(sum);
    for (CInputfile* f : {in.get(), force.get(), back.get()}) {
      f->FreeBuffers();
      f->Close();
    }
  }
}

void BM_EquivalentForces(benchmark::State& state) {
  kv::StderrUserReport report;
  kv::NullProgressSink sink;
  EquivalentForcesSettings s;
  s.matrixFileName = "BENCH.MFF";
  s.matrixFolder = CFilename(g_dir.string() + "/");
  s.forceFileName = "STRAIN_EK.RSP";
  s.backFileName = "STRAIN_RR.RSP";
  s.oneFile = 0;
  for (unsigned c = 1; c <= kStrains; ++c) s.strainChannels.push_back(c);
  CKolvarDoc doc;
  doc.m_folder = s.matrixFolder;
  CInputfileinfo r;
  r.FileName = "STRAIN.RSP";
  r.FormatCode = FT_RPC;
  r.StartSample = 1;
  r.EndSample = g_samples;
  doc.m_files = {r};
  for (auto _ : state) {
    removeOutputs(state);
    CErsatzKraefte run(nullptr, report, sink);
    if (run.Run(doc, CFilename(), doc.m_folder, doc.m_files, 0, s, nullptr) != 1) std::exit(3);
  }
}

}  // namespace

BENCHMARK(BM_TwoReadsOneWrite)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_EquivalentForces)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0)
      g_samples = std::stoull(argv[i] + 10);
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  const kvbench::BenchData data("matrix");
  g_dir = data.Dir();
  writeInput();
  writeMatrix();
  kvbench::RatioReporter reporter({"TwoReadsOneWrite", "EquivalentForces"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const kvbench::Timing base = reporter["TwoReadsOneWrite"], run = reporter["EquivalentForces"];
  kvbench::Verdict verdict;
  verdict.AtMost("equivalent forces (" + std::to_string(kStrains) + " strains, " + std::to_string(kForces) +
                     " forces, back-calculation) / two reads + one write",
                 base.real > 0 ? run.real / base.real : 0.0, 3.0, kv::workerCount());
  return verdict.ExitCode();
}
