// The LURAN input of the project benchmarks: `channels` 16-bit channels of `samples` samples at
// 1000 Hz, correlated random walks (a turning point about every fourth sample, as measured loads
// sampled above their bandwidth) within +-0.95 of the full scale. A recording already there
// (header and data file) is kept: written once per run, and a stopped run's is reused.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/dataio/Luran.h"
#include "core/general/DS_Typ.h"

namespace kvbench {

inline bool WriteLuranWalk(const std::filesystem::path& path, int channels, std::uint64_t samples,
                           double fullScale, unsigned seed) {
  std::filesystem::path data = path;
  data.replace_extension(".DTA");
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0 &&
      std::filesystem::exists(data))
    return true;
  constexpr unsigned kCreate =
      CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;
  auto f = std::make_unique<CLuran>(CFilename(path.string()), 100);
  if (!f->Open(kCreate, true)) return false;
  f->InitNewFile(0, nullptr, channels, samples, 0, 0, 1);
  DS_Typ templ;
  f->InitChannel(0, &templ);
  for (int k = 1; k <= channels; ++k) {
    f->InitChannel(k, f->Channel(0));
    f->SetChannelName(k, "Kanal" + std::to_string(k));
    f->SetChannelUnit(k, "kN");
    f->SetChannelDataType(k, 1);
    f->SetChannelFullScale(k, -fullScale, fullScale);
  }
  f->SetSampleRate(1000.0, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  constexpr std::uint64_t block = 65536;
  const auto n = static_cast<std::size_t>(channels);
  std::vector<std::vector<double>> v(n, std::vector<double>(block));
  std::vector<const double*> in;
  for (auto& ch : v) in.push_back(ch.data());
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> x(n, 0.0), inc(n, 0.0);
  for (std::uint64_t first = 1; first <= samples; first += block) {
    const std::uint64_t m = std::min(block, samples - first + 1);
    for (std::uint64_t k = 0; k < m; ++k)
      for (std::size_t c = 0; c < n; ++c) {
        inc[c] = 0.7 * inc[c] + step(rng);
        x[c] = std::clamp(0.999 * x[c] + inc[c], -0.95 * fullScale, 0.95 * fullScale);
        v[c][k] = x[c];
      }
    f->WriteSteps(first, m, in.data(), 0);
  }
  f->FreeBuffers();
  f->Close();
  return true;
}

}  // namespace kvbench
