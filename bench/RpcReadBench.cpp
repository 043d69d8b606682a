// Reading every channel of 16-channel RPC III time histories (16-bit and float, 10,000,000
// samples per channel) as physical values through the block interface, against reading the
// same bytes with plain sequential reads, in one run.
//
//   kolvar_bench_rpc [--samples=N] [benchmark options]
//
// The files are written once into a temporary folder and removed at the end; both sides read
// them from the page cache after a warm-up, so the comparison is of the reading code. The
// program prints the ratio per data type and exits with 1 when a block read takes more than
// twice the plain read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/dataio/RPCFile.h"

namespace {

constexpr int kChannels = 16;
constexpr int kGroup = 2048;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;

std::filesystem::path filePath(bool isFloat) { return g_dir / (isFloat ? "float.rsp" : "int16.rsp"); }

std::string rec(const std::string& k, const std::string& v) {
  std::string r(128, '\0');
  std::memcpy(r.data(), k.data(), k.size());
  std::memcpy(r.data() + 32, v.data(), v.size());
  return r;
}

// Written from the public layout, not by our writer: the header, then whole groups.
void writeFile(bool isFloat) {
  const std::uint64_t frames = (g_samples + 1023) / 1024;
  std::string h = rec("FORMAT", "BINARY_IEEE_LITTLE_END") + rec("NUM_HEADER_BLOCKS", "4") +
                  rec("NUM_PARAMS", "16") + rec("FILE_TYPE", "TIME_HISTORY") +
                  rec("DATA_TYPE", isFloat ? "FLOATING_POINT" : "SHORT_INTEGER") +
                  rec("DELTA_T", "0.001") + rec("PTS_PER_FRAME", "1024") +
                  rec("PTS_PER_GROUP", std::to_string(kGroup)) +
                  rec("CHANNELS", std::to_string(kChannels)) + rec("FRAMES", std::to_string(frames)) +
                  rec("HALF_FRAMES", "0");
  h.resize(2048, '\0');
  int fd = ::open(filePath(isFloat).c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0 || ::write(fd, h.data(), h.size()) < 0) std::exit(2);
  const std::uint64_t groups = (frames * 1024 + kGroup - 1) / kGroup;
  std::vector<char> block(static_cast<std::size_t>(kChannels) * kGroup * (isFloat ? 4 : 2));
  for (std::uint64_t g = 0; g < groups; ++g) {
    for (int c = 0; c < kChannels; ++c)
      for (int k = 0; k < kGroup; ++k) {
        const std::size_t at = static_cast<std::size_t>(c) * kGroup + static_cast<std::size_t>(k);
        const auto v = static_cast<std::int16_t>((g * kGroup + k) * (c + 1));
        if (isFloat) {
          const float f = v * 0.5f;
          std::memcpy(block.data() + at * 4, &f, 4);
        } else {
          std::memcpy(block.data() + at * 2, &v, 2);
        }
      }
    if (::write(fd, block.data(), block.size()) < 0) std::exit(2);
  }
  ::close(fd);
}

// The same bytes with plain read() calls of 1 MiB into one reused buffer: the least work that
// still gets every byte of the file into the program.
void plainRead(benchmark::State& state, bool isFloat) {
  const std::size_t size = std::filesystem::file_size(filePath(isFloat));
  std::vector<char> buffer(1 << 20, 1);
  for (auto _ : state) {
    int fd = ::open(filePath(isFloat).c_str(), O_RDONLY);
    std::uint64_t total = 0;
    for (ssize_t r; (r = ::read(fd, buffer.data(), buffer.size())) > 0;) {
      total += static_cast<std::uint64_t>(r);
      benchmark::DoNotOptimize(buffer.data());
      benchmark::ClobberMemory();
    }
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void blockRead(benchmark::State& state, bool isFloat) {
  constexpr std::uint64_t kBlock = 4096;
  std::vector<std::vector<double>> data(kChannels, std::vector<double>(kBlock));
  std::vector<double*> outs(kChannels);
  for (int c = 0; c < kChannels; ++c) outs[c] = data[c].data();
  for (auto _ : state) {
    CRPCFile f(CFilename(filePath(isFloat).string()));
    if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false) || !f.ReadHeader(0)) {
      state.SkipWithError("cannot open the file");
      return;
    }
    f.AllocateBuffers(nullptr, 0, 0);
    double check = 0.0;
    for (std::uint64_t s = 1; s <= g_samples;) {
      const std::uint64_t got = f.ReadBlockPhysical(s, kBlock, outs.data());
      if (got == 0) break;
      check += data[kChannels - 1][got - 1];
      s += got;
    }
    benchmark::DoNotOptimize(check);
    f.FreeBuffers();
    f.Close();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(filePath(isFloat))));
}

void BM_PlainRead_Int16(benchmark::State& s) { plainRead(s, false); }
void BM_BlockRead_Int16(benchmark::State& s) { blockRead(s, false); }
void BM_PlainRead_Float(benchmark::State& s) { plainRead(s, true); }
void BM_BlockRead_Float(benchmark::State& s) { blockRead(s, true); }
BENCHMARK(BM_PlainRead_Int16)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BlockRead_Int16)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainRead_Float)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BlockRead_Float)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.benchmark_name();
      const int kind = name.find("Float") != std::string::npos ? 1 : 0;
      (name.find("Plain") != std::string::npos ? plain : block)[kind] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double plain[2] = {0, 0}, block[2] = {0, 0};
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0) g_samples = std::stoull(argv[i] + 10);
    else args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  g_dir = std::filesystem::temp_directory_path() / ("kolvar_rpc_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_dir);
  writeFile(false);
  writeFile(true);
  // Warm-up: both files once through the page cache before anything is timed.
  for (bool isFloat : {false, true}) {
    std::vector<char> piece(1 << 20);
    int fd = ::open(filePath(isFloat).c_str(), O_RDONLY);
    while (::read(fd, piece.data(), piece.size()) > 0) {
    }
    ::close(fd);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(g_dir);
  int rc = 0;
  const char* names[] = {"int16", "float"};
  for (int k = 0; k < 2; ++k) {
    if (reporter.plain[k] <= 0.0 || reporter.block[k] <= 0.0) continue;
    const double ratio = reporter.block[k] / reporter.plain[k];
    std::printf("%s: block read / plain read = %.2f (limit 2.00)\n", names[k], ratio);
    if (ratio > 2.0) rc = 1;
  }
  return rc;
}
