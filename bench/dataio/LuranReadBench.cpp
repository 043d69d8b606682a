// Reading every channel of a 16-channel 16-bit LURAN file of 10,000,000 samples per channel as
// physical values, through the file object and positionally by the worker pool, against reading
// the same bytes with plain sequential reads, in one run.
//
//   kolvar_bench_dataio [--samples=N] [benchmark options]
//
// The file is written once into the build tree (bench-data/dataio) and removed at the end. Both
// benchmarks read it from the page cache after a warm-up pass, so the comparison is of the
// reading code, not of the disk. The plain read is read() calls of 1 MiB into one reused buffer
// of whole huge pages (as the reader's wider window), the least work that gets every byte into
// the program. Each benchmark runs kRounds rounds of
// kIterations passes, the rounds of all of them shuffled among each other, and is judged by its
// best round, the plain read and the reads of physical values alike: a pass of the plain read
// takes under twenty milliseconds, and on a shared host one round caught by a neighbour (or a
// plain read measured alone, before the others, while the host was quiet) would decide the
// figure alone. The program prints the ratio of the two best rounds and fails (exit code 1) when
// reading physical values as floats takes more than 2.2 plain reads. That limit stands on its
// floor, measured in the same run: the reader makes two passes over the bytes on one thread,
// the system's copy out of the page cache (the plain read itself) and the conversion of the
// interleaved steps, timed alone from a window the reader holds (BM_LuranConvertHeldWindow:
// 0.8-1.0 plain reads as measured), so that 1.8-2.0 plain reads is the least the float read can
// take; the rest is the caches' share of the two taking turns (the float read took 1.84-2.09,
// over floors of 1.76-1.92). Where the floor itself comes out higher (the conversion alone took
// 32 ms instead of 17 in a slow spell of the host, a floor of 2.23 plain reads under a read of
// 2.24), the limit is 1.1 times that floor, as the RPC III 16-bit read's is. A run that leaves
// the conversion unmeasured has no floor, and is judged by the former limit of 2 plain reads. The doubles, which store four times the bytes read, and the positional read
// on the worker pool are printed beside it, the latter with its worker count; so is the same
// bytes' read through a mapping (see support/RawRead.h); neither is judged.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/dataio/Luran.h"
#include "platform/LargeMemory.h"
#include "platform/Parallel.h"
#include "../support/BenchLuranPattern.h"
#include "../support/Interleave.h"
#include "../support/BenchData.h"
#include "../support/RatioReporter.h"
#include "../support/RawRead.h"
#include "../support/Verdict.h"

namespace {

constexpr int kChannels = 16;
constexpr int kRounds = 7;
constexpr int kIterations = 5;
// The float read against the plain read: its limit over the floor measured in the run, and the
// limit of a run without that floor (see the head of this file).
constexpr double kFloatLimit = 2.2;
constexpr double kFloatLimitWithoutFloor = 2.0;
std::uint64_t g_samples = 10'000'000;
std::filesystem::path g_dir;

std::filesystem::path rmsPath() { return g_dir / "BENCH.RMS"; }
std::filesystem::path dtaPath() { return g_dir / "BENCH.DTA"; }

void writeFile() { kvbench::WriteLuranPattern(rmsPath(), kChannels, g_samples, 1); }

// Opened for reading with its buffers; false (and the benchmark skipped) when that fails.
bool openForReading(CLuran& f, benchmark::State& state) {
  if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f.ReadHeader(0)) {
    state.SkipWithError("cannot open the file");
    return false;
  }
  f.AllocateBuffers(nullptr, 0, 0);
  return true;
}

// The bytes of the data file read 1 MiB at a time into one reused buffer, in memory of the
// kind the reader's wider window lies in (whole huge pages): the system copies into 1 MiB of
// ordinary pages about a tenth slower, and the least work that gets the bytes into the
// program may take the same memory.
// The same bytes through a read-only mapping, every byte loaded (printed, not judged).
void BM_MappedSequentialRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kvbench::MapRaw(dtaPath()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_samples * kChannels * 2));
}

void BM_PlainSequentialRead(benchmark::State& state) {
  constexpr std::size_t kBytes = (1 << 20) + kv::kPageSize;
  kv::LargeArray<char> buffer(kBytes);
  std::memset(buffer.data(), 1, kBytes);
  for (auto _ : state) benchmark::DoNotOptimize(kvbench::ReadRaw(dtaPath(), buffer.data(), kBytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_samples * kChannels * 2));
}

template <typename T>
void readPhysical(benchmark::State& state) {
  constexpr std::uint64_t kBlock = 4096;
  std::vector<std::vector<T>> data(kChannels, std::vector<T>(kBlock));
  std::vector<T*> outs(kChannels);
  for (int c = 0; c < kChannels; ++c) outs[c] = data[c].data();
  for (auto _ : state) {
    CLuran f(CFilename(rmsPath()), 100);
    if (!openForReading(f, state)) return;
    double check = 0.0;
    for (std::uint64_t s = 1; s <= g_samples;) {
      std::uint64_t got;
      if constexpr (std::is_same_v<T, float>) got = f.ReadBlockPhysicalFloat(s, kBlock, outs.data());
      else got = f.ReadBlockPhysical(s, kBlock, outs.data());
      if (got == 0) break;
      check += data[kChannels - 1][got - 1];
      s += got;
    }
    benchmark::DoNotOptimize(check);
    f.FreeBuffers();
    f.Close();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_samples * kChannels * 2));
}

// The conversion alone: the same count of steps converted into floats as the float read does,
// from blocks of the window the reader holds, so that no read comes between them. With the
// plain read, which the reader's own reads are, it is what reading on one thread costs at
// least: the floor the float read is judged over (see the head of this file).
void BM_LuranConvertHeldWindow(benchmark::State& state) {
  constexpr std::uint64_t kBlock = 4096;
  std::vector<std::vector<float>> data(kChannels, std::vector<float>(kBlock));
  std::vector<float*> outs(kChannels);
  for (int c = 0; c < kChannels; ++c) outs[c] = data[c].data();
  CLuran f(CFilename(rmsPath()), 100);
  if (!openForReading(f, state)) return;
  // The first window read holds the first three blocks whole.
  constexpr std::uint64_t kHeldBlocks = 3;
  for (auto _ : state) {
    double check = 0.0;
    for (std::uint64_t s = 0, k = 0; s < g_samples; s += kBlock, ++k) {
      const std::uint64_t got = f.ReadBlockPhysicalFloat(1 + (k % kHeldBlocks) * kBlock, kBlock, outs.data());
      if (got == 0) break;
      check += data[kChannels - 1][got - 1];
    }
    benchmark::DoNotOptimize(check);
  }
  f.FreeBuffers();
  f.Close();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_samples * kChannels * 2));
}

void BM_LuranReadPhysical(benchmark::State& state) { readPhysical<double>(state); }
void BM_LuranReadFloats(benchmark::State& state) { readPhysical<float>(state); }

// The same samples read positionally: blocks of 65,536 steps handed to the worker pool, each
// worker with its own memory, as the counting's first pass reads them.
void BM_LuranReadPositional(benchmark::State& state) {
  constexpr std::uint64_t kBlock = 65536;
  for (auto _ : state) {
    CLuran f(CFilename(rmsPath()), 100);
    if (!openForReading(f, state)) return;
    if (!f.ReadsBlocksConcurrently()) {
      state.SkipWithError("no positional reads");
      return;
    }
    const std::size_t blocks = static_cast<std::size_t>((g_samples + kBlock - 1) / kBlock);
    std::vector<double> checks(blocks, 0.0);
    kv::parallelFor(blocks, [&](std::size_t b) {
      thread_local std::vector<std::vector<double>> data(kChannels, std::vector<double>(kBlock));
      thread_local std::vector<unsigned char> scratch;
      double* outs[kChannels];
      for (int c = 0; c < kChannels; ++c) outs[c] = data[c].data();
      const std::uint64_t got = f.ReadBlockPhysicalAt(1 + b * kBlock, kBlock, outs, scratch);
      checks[b] = got > 0 ? data[kChannels - 1][got - 1] : 0.0;
    });
    benchmark::DoNotOptimize(checks.data());
    f.FreeBuffers();
    f.Close();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_samples * kChannels * 2));
}

void registerAll() {
  for (auto [name, fn] : {std::pair{"PlainSequentialRead", &BM_PlainSequentialRead},
                          std::pair{"MappedSequentialRead", &BM_MappedSequentialRead},
                          std::pair{"LuranReadPhysical", &BM_LuranReadPhysical},
                          std::pair{"LuranReadFloats", &BM_LuranReadFloats},
                          std::pair{"LuranConvertHeldWindow", &BM_LuranConvertHeldWindow},
                          std::pair{"LuranReadPositional", &BM_LuranReadPositional}})
    benchmark::RegisterBenchmark(name, fn)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kIterations)
        ->Repetitions(kRounds)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0)
      g_samples = std::strtoull(argv[i] + 10, nullptr, 10);
    else
      args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  kvbench::BenchData data("dataio");
  g_dir = data.Dir();
  writeFile();
  {
    // Once through the page cache before anything is timed.
    std::vector<char> piece((1 << 20) + kv::kPageSize);
    kvbench::ReadRaw(dtaPath(), piece);
  }
  benchmark::Initialize(&n, args.data());
  registerAll();
  kvbench::RatioReporter reporter({"PlainSequentialRead", "MappedSequentialRead", "LuranReadPhysical",
                                   "LuranReadFloats", "LuranConvertHeldWindow", "LuranReadPositional"},
                                  kvbench::RatioReporter::Keep::Best);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double plain = reporter["PlainSequentialRead"].real, floats = reporter["LuranReadFloats"].real;
  const double luran = reporter["LuranReadPhysical"].real, positional = reporter["LuranReadPositional"].real;
  std::printf("Best of %d interleaved rounds of %d passes each: plain read %.1f ms, LURAN physical "
              "floats %.1f ms, doubles %.1f ms\n",
              kRounds, kIterations, plain, floats, luran);
  // The limit on the float read: 2.2, or 1.1 times its floor where that is larger, where the
  // floor, the plain read and the conversion alone, was measured in this run (see the head of
  // this file), else 2.
  const double convert = reporter["LuranConvertHeldWindow"].real;
  const bool floorMeasured = convert > 0.0 && plain > 0.0;
  const double floorLimit = floorMeasured ? std::max(kFloatLimit, 1.1 * (1.0 + convert / plain)) : 0.0;
  kvbench::Verdict verdict;
  if (floorMeasured)
    std::printf("Floor of the float read, the plain read and the conversion alone (%.1f ms) one after "
                "the other: %.2f plain reads\n",
                convert, 1.0 + convert / plain);
  verdict.AtMost("LURAN physical floats / plain read", plain > 0.0 ? floats / plain : 0.0,
                 floorMeasured ? floorLimit : kFloatLimitWithoutFloor, 1);
  if (luran > 0.0 && plain > 0.0)
    std::printf("LURAN physical doubles / plain read: %.2f (not judged: storing 8 bytes per 16-bit "
                "value alone takes most of the plain read's time again)\n",
                luran / plain);
  const double mapped = reporter["MappedSequentialRead"].real;
  if (mapped > 0.0 && plain > 0.0)
    std::printf("Mapped read of the same bytes %.1f ms: plain read / mapped read %.2f, LURAN physical "
                "floats / mapped read %.2f (not judged: the reader uses read(), see support/RawRead.h)\n",
                mapped, plain / mapped, floats / mapped);
  if (positional > 0.0 && plain > 0.0)
    std::printf("LURAN positional on %u workers %.1f ms: %.2f times the plain read on one (not judged)\n",
                kv::workerCount(), positional, positional / plain);
  return verdict.ExitCode();
}
