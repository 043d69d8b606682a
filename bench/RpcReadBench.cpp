// Reading every channel of RPC III time histories (16-bit and float; 16 channels of 10,000,000
// samples and one channel of four times as many) as physical values through the block
// interface, as doubles and as floats, against the fastest raw read of the same bytes, in one
// run. One channel of 10,000,000 16-bit samples is read raw in about 2 ms, in which a single
// stall of the shared host moves the ratio by a tenth; four times the samples keep each side
// of that ratio above 8 ms.
//
//   kolvar_bench_rpc [--samples=N] [benchmark options]   (N: samples of a 16-channel file)
//
// The files are written once into the build tree (bench-data/rpc) and removed at the end;
// every iteration reads the file raw and then through the block interface, so both sides
// meet the same state of the page cache and of the machine, and the fastest of each is kept.
// The raw read is plain read() calls of 1 MiB into one reused buffer: the least work that
// still gets every byte of the file into the program. The program prints the ratio of every
// case and exits with 1 when a block read of floats takes more than its limit (1.5 times the raw
// read; a 16-bit file's, see below).
// The doubles' ratio is printed beside it: a reader that stores 8 bytes per 16-bit value
// writes four times the bytes it reads, which on its own takes 0.6 to 0.9 times the raw read
// here, so callers that need speed take floats. The same bytes read through a mapping (see
// support/RawRead.h) are printed beside each case, not judged; so is a 16-bit file's floor (the
// conversion timed in every iteration), the
// raw read plus the conversion alone from the window the reader holds (1.20-1.48 raw reads as
// measured, the float read up to 0.24 above it). Windows of 64-512 KiB, whose values would still be in the second-level cache when
// converted, made the float read slower (16 channels 1.58-1.82 against 1.56 with 1 MiB): the
// system call per window costs more than the cache saves. On one thread the two passes cannot
// overlap, so a 16-bit file's float read is judged against 1.5 or 1.1 times that floor,
// whichever is larger (the file road's share over its floor in kolvar_bench_rainflow): under
// load the floor alone came to 1.47-1.48, where 1.5 left the reader's own window handling no
// room at all. A float file's read has no conversion and keeps 1.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/dataio/RPCFile.h"
#include "support/BenchData.h"
#include "support/RawRead.h"
#include "support/Verdict.h"

namespace {

constexpr int kGroup = 2048;
constexpr double kLimit = 1.5;
// A 16-bit file's float read may also take this much of its floor measured in the same run.
constexpr double kFloorShare = 1.1;
std::uint64_t g_samples = 10'000'000;
kvbench::BenchData* g_data = nullptr;

std::uint64_t samplesOf(int channels) { return channels == 1 ? 4 * g_samples : g_samples; }

std::filesystem::path filePath(bool isFloat, int channels) {
  return *g_data / ((isFloat ? "float" : "int16") + std::to_string(channels) + ".rsp");
}

std::string rec(const std::string& k, const std::string& v) {
  std::string r(128, '\0');
  std::memcpy(r.data(), k.data(), k.size());
  std::memcpy(r.data() + 32, v.data(), v.size());
  return r;
}

// Written from the public layout, not by our writer: the header, then whole groups.
void writeFile(bool isFloat, int channels) {
  const std::uint64_t frames = (samplesOf(channels) + 1023) / 1024;
  const std::uint64_t groups = (frames * 1024 + kGroup - 1) / kGroup;
  const std::size_t groupBytes = static_cast<std::size_t>(channels) * kGroup * (isFloat ? 4 : 2);
  const auto path = filePath(isFloat, channels);
  if (kvbench::BenchData::Reusable(path, 2048 + groups * groupBytes)) return;
  std::string h = rec("FORMAT", "BINARY_IEEE_LITTLE_END") + rec("NUM_HEADER_BLOCKS", "4") +
                  rec("NUM_PARAMS", "16") + rec("FILE_TYPE", "TIME_HISTORY") +
                  rec("DATA_TYPE", isFloat ? "FLOATING_POINT" : "SHORT_INTEGER") +
                  rec("DELTA_T", "0.001") + rec("PTS_PER_FRAME", "1024") +
                  rec("PTS_PER_GROUP", std::to_string(kGroup)) +
                  rec("CHANNELS", std::to_string(channels)) + rec("FRAMES", std::to_string(frames)) +
                  rec("HALF_FRAMES", "0");
  h.resize(2048, '\0');
  int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0 || ::write(fd, h.data(), h.size()) < 0) std::exit(2);
  std::vector<char> block(groupBytes);
  for (std::uint64_t g = 0; g < groups; ++g) {
    for (int c = 0; c < channels; ++c)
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
  // On the disk before anything is timed: write-back during a measurement slows either side.
  ::fdatasync(fd);
  ::close(fd);
}

// Every channel in blocks of 4096 samples into buffers the caller reuses, as a hot path reads.
template <typename T>
bool blockRead(const std::filesystem::path& path, int channels, std::vector<std::vector<T>>& data) {
  constexpr std::uint64_t kBlock = 4096;
  data.assign(static_cast<std::size_t>(channels), std::vector<T>(kBlock));
  std::vector<T*> outs(static_cast<std::size_t>(channels));
  for (int c = 0; c < channels; ++c) outs[c] = data[c].data();
  CRPCFile f(CFilename(path.string()));
  if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false) || !f.ReadHeader(0))
    return false;
  f.AllocateBuffers(nullptr, 0, 0);
  double check = 0.0;
  for (std::uint64_t s = 1, total = samplesOf(channels); s <= total;) {
    std::uint64_t got;
    if constexpr (std::is_same_v<T, float>) got = f.ReadBlockPhysicalFloat(s, kBlock, outs.data());
    else got = f.ReadBlockPhysical(s, kBlock, outs.data());
    if (got == 0) break;
    check += data[static_cast<std::size_t>(channels - 1)][got - 1];
    s += got;
  }
  benchmark::DoNotOptimize(check);
  f.FreeBuffers();
  f.Close();
  return true;
}

// The conversion alone: the same count of 4096-sample blocks converted into floats as the float
// read converts, from blocks that the window the reader holds after its first read contains
// whole, so that no read comes between them. With the raw read, which the reader's own reads
// are, it is the least a float read of a 16-bit file takes on one thread (the two one after
// the other); milliseconds, or -1 where the file cannot be opened.
double convertHeldWindow(const std::filesystem::path& path, int channels) {
  constexpr std::uint64_t kBlock = 4096;
  // The reader's first window (1 MiB) holds this many whole blocks of every channel.
  const std::uint64_t held = std::max<std::uint64_t>(1, (std::uint64_t{1} << 20) / (2 * kBlock * channels));
  std::vector<std::vector<float>> data(static_cast<std::size_t>(channels), std::vector<float>(kBlock));
  std::vector<float*> outs(static_cast<std::size_t>(channels));
  for (int c = 0; c < channels; ++c) outs[c] = data[c].data();
  CRPCFile f(CFilename(path.string()));
  if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false) || !f.ReadHeader(0))
    return -1.0;
  f.AllocateBuffers(nullptr, 0, 0);
  f.ReadBlockPhysicalFloat(1, kBlock, outs.data());  // the window read, untimed
  double check = 0.0;
  const auto t0 = std::chrono::steady_clock::now();
  for (std::uint64_t s = 0, k = 0, total = samplesOf(channels); s < total; s += kBlock, ++k) {
    const std::uint64_t got = f.ReadBlockPhysicalFloat(1 + (k % held) * kBlock, kBlock, outs.data());
    if (got == 0) break;
    check += data[static_cast<std::size_t>(channels - 1)][got - 1];
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  benchmark::DoNotOptimize(check);
  f.FreeBuffers();
  f.Close();
  return ms;
}

// One case: each iteration reads the file raw, then as doubles, then as floats (and a 16-bit
// file's conversion alone from the held window).
void BM_RpcRead(benchmark::State& state) {
  const bool isFloat = state.range(0) != 0;
  const int channels = static_cast<int>(state.range(1));
  const auto path = filePath(isFloat, channels);
  std::vector<char> buffer((1 << 20) + kv::kPageSize, 1);
  std::vector<std::vector<double>> doubles;
  std::vector<std::vector<float>> floats;
  using Clock = std::chrono::steady_clock;
  double raw = 1e30, asDouble = 1e30, asFloat = 1e30, mapped = 1e30, converted = 1e30;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(kvbench::ReadRaw(path, buffer));
    auto t1 = Clock::now();
    if (!blockRead(path, channels, doubles)) {
      state.SkipWithError("cannot open the file");
      return;
    }
    auto t2 = Clock::now();
    blockRead(path, channels, floats);
    auto t3 = Clock::now();
    const bool wasMapped = kvbench::MapRaw(path) > 0;
    auto t4 = Clock::now();
    raw = std::min(raw, std::chrono::duration<double, std::milli>(t1 - t0).count());
    asDouble = std::min(asDouble, std::chrono::duration<double, std::milli>(t2 - t1).count());
    asFloat = std::min(asFloat, std::chrono::duration<double, std::milli>(t3 - t2).count());
    if (wasMapped) mapped = std::min(mapped, std::chrono::duration<double, std::milli>(t4 - t3).count());
    if (!isFloat) {
      const double c = convertHeldWindow(path, channels);
      if (c > 0.0) converted = std::min(converted, c);
    }
  }
  state.counters["raw_ms"] = raw;
  state.counters["double_ms"] = asDouble;
  state.counters["float_ms"] = asFloat;
  state.counters["double_ratio"] = asDouble / raw;
  state.counters["float_ratio"] = asFloat / raw;
  state.counters["mapped_ms"] = mapped < 1e30 ? mapped : 0.0;
  state.counters["convert_ms"] = converted < 1e30 ? converted : 0.0;
}
BENCHMARK(BM_RpcRead)->ArgNames({"float", "channels"})
    ->Args({0, 16})->Args({1, 16})->Args({0, 1})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(15);

class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const auto d = r.counters.find("double_ratio"), f = r.counters.find("float_ratio");
      const auto raw = r.counters.find("raw_ms"), m = r.counters.find("mapped_ms");
      const auto cv = r.counters.find("convert_ms");
      if (d != r.counters.end() && f != r.counters.end() && raw != r.counters.end() && m != r.counters.end())
        cases.push_back({r.benchmark_name(), d->second.value, f->second.value, raw->second.value, m->second.value,
                         cv != r.counters.end() ? cv->second.value : 0.0});
    }
    ConsoleReporter::ReportRuns(runs);
  }
  struct Case {
    std::string name;
    double asDouble, asFloat, raw, mapped, converted;
  };
  std::vector<Case> cases;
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
  kvbench::BenchData data("rpc");
  g_data = &data;
  for (bool isFloat : {false, true})
    for (int channels : {16, 1}) {
      writeFile(isFloat, channels);
      // Once through the page cache before anything is timed.
      std::vector<char> piece((1 << 20) + kv::kPageSize);
      kvbench::ReadRaw(filePath(isFloat, channels), piece);
    }
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  kvbench::Verdict verdict;
  for (const Reporter::Case& c : reporter.cases) {
    double limit = kLimit;
    if (c.converted > 0.0 && c.raw > 0.0) {
      const double floor = 1.0 + c.converted / c.raw;
      limit = std::max(kLimit, kFloorShare * floor);
      std::printf("%s floor of the float read, the raw read and the conversion alone from the held window "
                  "(%.1f ms) one after the other: %.2f raw reads (limit: the larger of %.2f and %.2f times it)\n",
                  c.name.c_str(), c.converted, floor, kLimit, kFloorShare);
    }
    verdict.AtMost(c.name + " floats / raw read", c.asFloat, limit, 1);
    std::printf("%s doubles / raw read: %.2f (not judged: storing 8 bytes per 16-bit value alone "
                "takes most of the raw read's time again)\n",
                c.name.c_str(), c.asDouble);
    if (c.mapped > 0.0)
      std::printf("%s mapped read %.2f ms: raw read / mapped read %.2f, floats / mapped read %.2f (not "
                  "judged: the reader uses read(), see support/RawRead.h)\n",
                  c.name.c_str(), c.mapped, c.raw / c.mapped, c.asFloat * c.raw / c.mapped);
  }
  return verdict.ExitCode();
}
