// What the benchmarks that run an evaluation over one recording share: the read pass they are
// judged against (every channel through the block interface, the least work that gets the
// physical values of the file into the program) and the document of that one file.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"

namespace kvbench {

// Every channel of `in` (its buffers allocated) read once per iteration, `block` steps at a
// time, as doubles or, for T = float, through the float read. A short read ends the benchmark
// with an error: a pass that read less would be a baseline of less work.
template <typename T = double>
void ReadPass(benchmark::State& state, CInputfile& in, int channels, std::uint64_t samples,
              std::uint64_t block) {
  std::vector<std::vector<T>> data(static_cast<std::size_t>(channels), std::vector<T>(block));
  std::vector<T*> ptrs;
  for (auto& d : data) ptrs.push_back(d.data());
  for (auto _ : state) {
    double sum = 0;
    bool whole = true;
    for (std::uint64_t s = 1; s <= samples && whole; s += block) {
      const std::uint64_t want = std::min(block, samples - s + 1);
      std::uint64_t got;
      if constexpr (std::is_same_v<T, float>) got = in.ReadBlockPhysicalFloat(s, want, ptrs.data());
      else got = in.ReadBlockPhysical(s, want, ptrs.data());
      whole = got == want;
      if (whole) sum += data[0][got - 1];
    }
    if (!whole) {
      state.SkipWithError("short read");
      break;
    }
    benchmark::DoNotOptimize(sum);
  }
}

// The same for the file at `path`, opened as `format` for the benchmark and closed after it.
template <typename T = double>
void ReadPassOf(benchmark::State& state, const std::filesystem::path& path, int format, int channels,
                std::uint64_t samples, std::uint64_t block) {
  std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(path.string()), format));
  if (!in) {
    state.SkipWithError("cannot open the file");
    return;
  }
  in->AllocateBuffers(nullptr, 0, 0);
  ReadPass<T>(state, *in, channels, samples, block);
  in->FreeBuffers();
  in->Close();
}

// A document of the one RPC III file `name` in `dir`, all its `samples` samples at `rate`; with
// `channels` above 0 its channel list holds channels 1 .. channels.
inline CKolvarDoc OneRpcFileDocument(const std::filesystem::path& dir, const std::string& name,
                                     std::uint64_t samples, double rate, unsigned channels = 0) {
  CKolvarDoc doc;
  doc.m_folder = CFilename(dir.string() + "/");
  doc.m_title = name;
  CInputfileinfo r;
  r.FileName = CFilename(name);
  r.FormatCode = FT_RPC;
  r.StartSample = 1;
  r.EndSample = samples;
  r.SampleRate = rate;
  doc.m_files = {r};
  if (channels > 0) {
    doc.m_channels = {0};
    for (unsigned c = 1; c <= channels; ++c) doc.m_channels.push_back(c);
  }
  return doc;
}

}  // namespace kvbench
