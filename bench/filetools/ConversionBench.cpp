// The two conversions against the one pass over their input that they cannot do without, each
// pair in one run:
//   - the text conversion of a 4-column, 2,000,000-row text into RPC III against reading and
//     parsing the same text once with std::from_chars (limit 2.5);
//   - the data conversion of a 16-channel RPC III file of 10,000,000 samples into LURAN against
//     one read of its samples through ReadBlockPhysical (limit 3.0).
//
//   kolvar_bench_filetools [--rows=N] [--samples=N] [--replace-output] [benchmark options]
//
// The inputs are written once into a folder of the build tree and removed at the end; every pass reads
// them from the page cache. A conversion run by a user normally makes new files, so the outputs
// of the previous iteration are removed before each timed one (outside the timing). With
// --replace-output they stay and every iteration replaces them, which costs the flush of each
// replaced file to disk (the writer's guard that a crash leaves the old or the new contents). The program prints both ratios and fails (exit code 1) when one is
// above its limit.
//
// Each benchmark runs kRounds rounds, the rounds of all four shuffled among each other, and
// each is judged by its best round, as the other programs are: measured one after the other
// for two seconds each, the data conversion's ratio read 2.3 and 3.4 in runs minutes apart
// on the shared host, whichever spell of its load each side fell into.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/RPCFile.h"
#include "core/filetools/DatKonv.h"
#include "core/filetools/TextConv.h"
#include "platform/UserReport.h"
#include "../support/BenchData.h"
#include "../support/Interleave.h"
#include "../support/RatioReporter.h"
#include "platform/Parallel.h"
#include "../support/Verdict.h"
#include "../support/BenchRpcSeries.h"

namespace {

constexpr int kColumns = 4;
constexpr int kChannels = 16;
std::uint64_t g_rows = 2'000'000;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;
bool g_replaceOutput = false;

std::filesystem::path textPath() { return g_dir / "BENCH.txt"; }
// Not named after the text: the text conversion writes BENCH.RSP.
std::filesystem::path rpcPath() { return g_dir / "SERIES.RSP"; }

void writeText() {
  std::FILE* f = std::fopen(textPath().c_str(), "wb");
  if (!f) std::exit(2);
  char line[128];
  for (std::uint64_t r = 0; r < g_rows; ++r) {
    const double t = static_cast<double>(r) * 0.001953125;
    const int n = std::snprintf(line, sizeof line, "%.6f %.5f %.5f %.5f\r\n", t, std::sin(t) * 120.0,
                                std::cos(0.5 * t) * 80.0, static_cast<double>(r % 997) - 498.0);
    std::fwrite(line, 1, static_cast<std::size_t>(n), f);
  }
  std::fclose(f);
}

void writeRpc() { kvbench::WriteRpcSeries(rpcPath(), kChannels, g_samples); }

// Outside the timing: every file but the two inputs, unless replacing them is what is measured.
void removePreviousOutputs(benchmark::State& state) {
  if (g_replaceOutput) return;
  state.PauseTiming();
  for (const auto& e : std::filesystem::directory_iterator(g_dir))
    if (e.path() != textPath() && e.path() != rpcPath()) std::filesystem::remove_all(e.path());
  state.ResumeTiming();
}

// The text read in pieces of 1 MiB and every number of every line parsed.
void BM_ParseTextOnce(benchmark::State& state) {
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    int fd = ::open(textPath().c_str(), O_RDONLY);
    double sum = 0.0;
    std::uint64_t rows = 0;
    std::string carry;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
      const char* p = buffer.data();
      const char* end = p + got;
      auto parseLine = [&](const char* b, const char* e) {
        for (int k = 0; k < kColumns && b < e; ++k) {
          while (b < e && (*b == ' ' || *b == '\t')) ++b;
          double v = 0.0;
          const auto r = std::from_chars(b, e, v);
          sum += v;
          b = r.ptr;
        }
        ++rows;
      };
      while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!nl) {
          carry.append(p, end);
          break;
        }
        if (!carry.empty()) {
          carry.append(p, nl);
          parseLine(carry.data(), carry.data() + carry.size());
          carry.clear();
        } else {
          parseLine(p, nl);
        }
        p = nl + 1;
      }
    }
    ::close(fd);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(rows);
  }
}

void BM_TextConvertToRpc(benchmark::State& state) {
  for (auto _ : state) {
    removePreviousOutputs(state);
    CTextConv conv;
    conv.AddInputFile(textPath().string());
    conv.SetNoTimeColumn(1);
    if (!conv.ConvertFiles(300, 1, ".RSP", 0, 0, 0, 1)) {
      state.SkipWithError("the conversion failed");
      return;
    }
  }
}

void BM_ReadRpcBlocks(benchmark::State& state) {
  constexpr std::uint64_t kBlock = 8192;
  std::vector<std::vector<double>> data(kChannels, std::vector<double>(kBlock));
  std::vector<double*> outs(kChannels);
  for (int c = 0; c < kChannels; ++c) outs[c] = data[c].data();
  for (auto _ : state) {
    CRPCFile f{CFilename(rpcPath())};
    if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f.ReadHeader(0)) {
      state.SkipWithError("cannot open the file");
      return;
    }
    f.AllocateBuffers(nullptr, 0, 0);
    double check = 0.0;
    std::uint64_t s = 1;
    while (s <= g_samples) {
      const std::uint64_t got = f.ReadBlockPhysical(s, kBlock, outs.data());
      if (got == 0) break;
      check += data[kChannels - 1][got - 1];
      s += got;
    }
    benchmark::DoNotOptimize(check);
    if (s <= g_samples) {
      state.SkipWithError("the read ended before the last sample");
      return;
    }
    f.FreeBuffers();
    f.Close();
  }
}

void BM_DataConvertRpcToLuran(benchmark::State& state) {
  for (auto _ : state) {
    removePreviousOutputs(state);
    CDatKonv conv;
    conv.SetInputOutput(rpcPath().string(), (g_dir / "OUT.RMS").string(), 100, false);
    if (conv.Convert(nullptr) != 1) {
      state.SkipWithError("the conversion failed");
      return;
    }
  }
}

// Rounds of a few hundred milliseconds each (the text sides about 0.3 and 0.45 s a pass, the
// block read 0.1 s, the data conversion 0.2 s).
constexpr int kRounds = 5;
BENCHMARK(BM_ParseTextOnce)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRounds)->UseRealTime();
BENCHMARK(BM_TextConvertToRpc)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRounds)->UseRealTime();
BENCHMARK(BM_ReadRpcBlocks)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kRounds)->UseRealTime();
BENCHMARK(BM_DataConvertRpcToLuran)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(kRounds)->UseRealTime();


}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rows=", 7) == 0) g_rows = std::strtoull(argv[i] + 7, nullptr, 10);
    else if (std::strncmp(argv[i], "--samples=", 10) == 0) g_samples = std::strtoull(argv[i] + 10, nullptr, 10);
    else if (std::strcmp(argv[i], "--replace-output") == 0) g_replaceOutput = true;
    else args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  const kvbench::BenchData data("filetools");
  g_dir = data.Dir();
  writeText();
  writeRpc();
  {
    CRPCFile f{CFilename(rpcPath())};
    if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f.ReadHeader(0)) {
      std::fprintf(stderr, "the RPC III input cannot be read back\n");
      return 2;
    }
    std::printf("inputs: %llu text rows, RPC III %d channels of %llu samples (%llu bytes)\n",
                static_cast<unsigned long long>(g_rows), f.GetChannelCount(),
                static_cast<unsigned long long>(f.GetSampleCount(-1)),
                static_cast<unsigned long long>(std::filesystem::file_size(rpcPath())));
    f.Close();
  }
  kv::StderrUserReport quiet;
  kv::setUserReport(&quiet);
  benchmark::Initialize(&n, args.data());
  kvbench::RatioReporter reporter({"ParseTextOnce", "TextConvertToRpc", "ReadRpcBlocks", "DataConvertRpcToLuran"},
                                  kvbench::RatioReporter::Keep::Best);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  kvbench::Verdict verdict;
  const auto compare = [&](const char* base, const char* run, const char* baseText, const char* runText,
                           double limit) {
    const kvbench::Timing b = reporter[base], r = reporter[run];
    if (b.real > 0.0 && r.real > 0.0)
      std::printf("%s %.1f ms (CPU %.1f), %s %.1f ms (CPU %.1f); CPU time %.2f\n", baseText, b.real, b.cpu,
                  runText, r.real, r.cpu, r.cpu / b.cpu);
    verdict.AtMost(std::string(runText) + " / " + baseText, b.real > 0.0 ? r.real / b.real : 0.0, limit,
                   kv::workerCount());
  };
  std::printf("Best of %d interleaved rounds each. Outputs %s.\n", kRounds, g_replaceOutput ? "replaced (--replace-output)" : "new (previous removed untimed)");
  compare("ParseTextOnce", "TextConvertToRpc", "text parsed once", "text conversion", 2.5);
  compare("ReadRpcBlocks", "DataConvertRpcToLuran", "RPC III block read", "data conversion", 3.0);
  return verdict.ExitCode();
}
