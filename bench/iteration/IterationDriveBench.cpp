// Both passes of the drive step — peaks, then the written drive — over an 8-channel float
// desired response of 2,000,000 samples through an 8 x 8 expanded inverse of L = 1024 lines,
// against the transforms the passes need alone: per block and pass S forward and R backward
// real transforms of 2L points.
//
//   kolvar_bench_iteration_drive [--samples=N] [benchmark options]
//
// The files are written once into a folder of the build tree and removed at the end. Each side
// runs kRounds rounds of three passes (the first of a round writes the drive file anew), the
// rounds of both shuffled among each other, and is taken as its best round: measured one after
// the other, a side that fell into a slow spell of the shared host moved the ratio by half.
// The program prints the ratio and fails (exit code 1) when the passes take more than 4 times
// the transforms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/BenchData.h"
#include "../support/Interleave.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/iteration/DriveCorrection.h"
#include "core/services/MeasurementFiles.h"
#include "numeric/RealFft.h"

namespace {

constexpr int kChannels = 8;
constexpr int kLines = 1024;
constexpr std::uint64_t kChunk = 65536;
constexpr int kRounds = 5;
std::uint64_t g_samples = 2'000'000;
std::filesystem::path g_dir;

CFilename at(const char* name) { return CFilename((g_dir / name).string()); }

void writeExpanded() {
  CRPCFile f(at("H.EXP"));
  if (!f.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, false)) std::exit(2);
  f.InitNewFile(0, nullptr, 2 * kChannels, 0, 0, 0, 2);
  for (int c = 1; c <= 2 * kChannels; ++c) f.SetChannelName(c, "Channel " + std::to_string(c));
  f.SetRows(kChannels);
  f.SetColumns(kChannels);
  f.SetLines(kLines);
  f.SetMatrixType(15);
  f.SetSampleRate(2.0 * kLines, -1);
  if (f.WriteMatrixHeader() != 1) std::exit(2);
  std::vector<double> re(kLines), im(kLines);
  for (int c = 1; c <= kChannels; ++c)
    for (int r = 1; r <= kChannels; ++r) {
      for (int i = 0; i < kLines; ++i) {
        const double phase = -0.01 * i * (r + c);
        const double gain = (r == c ? 1.0 : 0.1) / (1.0 + 0.001 * i);
        re[static_cast<std::size_t>(i)] = gain * std::cos(phase);
        im[static_cast<std::size_t>(i)] = gain * std::sin(phase);
      }
      f.WriteCountMatrix(r, c, re.data(), im.data(), nullptr);
    }
  f.Close();
}

void writeDesired() {
  std::unique_ptr<CInputfile> f(CreateMeasurementFile(at("DES.RSP"), kChannels, 0, 300, 2));
  if (!f) std::exit(2);
  f->SetSampleRate(2048.0, -1);
  for (int c = 1; c <= kChannels; ++c) {
    f->SetChannelFullScale(c, -100.0, 100.0);
    f->SetSampleCount(c, g_samples);
  }
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<std::vector<double>> data(kChannels, std::vector<double>(kChunk));
  std::vector<const double*> rows(kChannels);
  for (std::uint64_t s = 0; s < g_samples; s += kChunk) {
    const std::uint64_t count = std::min(kChunk, g_samples - s);
    for (int c = 0; c < kChannels; ++c) {
      for (std::uint64_t j = 0; j < count; ++j)
        data[static_cast<std::size_t>(c)][j] = 10.0 * std::sin(0.003 * static_cast<double>(s + j) * (c + 1));
      rows[static_cast<std::size_t>(c)] = data[static_cast<std::size_t>(c)].data();
    }
    f->WriteSteps(s + 1, count, rows.data(), 0);
  }
  f->FreeBuffers();
  f->Close();
}

std::unique_ptr<CInputfile> openRead(const CFilename& path) {
  std::unique_ptr<CInputfile> f(CreateInputFile(path, 0));
  if (!f || !f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f->ReadHeader(0))
    std::exit(2);
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

void BM_DrivePasses(benchmark::State& state) {
  kv::vi::ExpandedInverse h;
  if (!kv::vi::ReadExpandedInverse(at("H.EXP"), h)) std::exit(2);
  std::unique_ptr<CInputfile> desired = openRead(at("DES.RSP"));
  const std::uint64_t total = desired->GetSampleCount(-1);
  std::unique_ptr<CInputfile> drive(CreateMeasurementFile(at("OUT.DRV"), kChannels, 0, 300, 2));
  drive->Header().pointsPerFrame = kLines;
  drive->Header().pointsPerGroup = 2048;
  for (int c = 1; c <= kChannels; ++c) drive->SetSampleCount(c, total);
  drive->PrepareLayout();
  drive->WriteHeader(0, 0);
  drive->AllocateBuffers(nullptr, 0, 0);
  kv::vi::DriveBlockPass pass(h, kv::vi::StepGains{true, std::vector<double>(kChannels, 0.5), {}});
  kv::vi::PassFiles files{desired.get(), nullptr, nullptr, nullptr, drive.get()};
  std::vector<double> peaks(kChannels, 0.0);
  for (auto _ : state) {
    pass.Run(files, total, peaks.data(), {});
    pass.Run(files, total, nullptr, {});
  }
  benchmark::DoNotOptimize(peaks.data());
  drive->FreeBuffers();
  drive->Close();
  desired->Close();
}

// The transforms alone: per block and pass S forward and R backward transforms of 2L points.
void BM_Transforms(benchmark::State& state) {
  const std::size_t frame = 2 * kLines;
  kv::RealFft fft(frame);
  const std::uint64_t blocks = (g_samples + kLines - 1) / kLines;
  double sum = 0;
  for (auto _ : state) {
    for (int p = 0; p < 2; ++p)
      for (std::uint64_t b = 0; b < blocks; ++b) {
        double* spectrum = nullptr;
        for (int c = 0; c < kChannels; ++c) {
          double* in = fft.Input();
          for (std::size_t j = 0; j < frame; ++j) in[j] = static_cast<double>((j + b + c) & 15);
          spectrum = fft.ForwardPacked();
        }
        // Each output's spectrum is written whole before its backward transform, as the pass does.
        for (int r = 0; r < kChannels; ++r) {
          for (std::size_t j = 0; j < frame; ++j) spectrum[j] = static_cast<double>((j * (r + 1)) & 7) * 0.01;
          sum += fft.BackwardPacked()[r];
        }
      }
  }
  benchmark::DoNotOptimize(sum);
}

}  // namespace

BENCHMARK(BM_Transforms)->Unit(benchmark::kSecond)->Iterations(3)->Repetitions(kRounds)->UseRealTime();
BENCHMARK(BM_DrivePasses)->Unit(benchmark::kSecond)->Iterations(3)->Repetitions(kRounds)->UseRealTime();

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0) g_samples = std::stoull(argv[i] + 10);
    else args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  const kvbench::BenchData data("iteration-drive");
  g_dir = data.Dir();
  writeExpanded();
  writeDesired();
  kvbench::RatioReporter reporter({"BM_Transforms", "BM_DrivePasses"}, kvbench::RatioReporter::Keep::Best);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double transforms = reporter["BM_Transforms"].real, passes = reporter["BM_DrivePasses"].real;
  std::printf("Best of %d interleaved rounds: transforms %.3f s, both drive passes %.3f s\n", kRounds,
              transforms, passes);
  kvbench::Verdict verdict;
  verdict.AtMost("both drive passes / their transforms", transforms > 0 ? passes / transforms : 0.0, 4.0, 1);
  return verdict.ExitCode();
}
