// The RPC III inputs of the benchmarks, written in blocks; each exits with code 2 when the file
// cannot be made.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"

namespace kvbench {

// The file-tool and shell benchmarks': `channels` 16-bit channels of `samples` samples of a saw
// tooth per channel.
inline void WriteRpcSeries(const std::filesystem::path& path, int channels, std::uint64_t samples) {
  CRPCFile f{CFilename(path)};
  if (!f.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true)) std::exit(2);
  f.InitNewFile(0, nullptr, channels, samples, 0, 0, 1);
  DS_Typ templ;
  f.InitChannel(0, &templ);
  for (int c = 1; c <= channels; ++c) {
    f.InitChannel(c, f.Channel(0));
    f.SetChannelFullScale(c, -10.0 * c, 10.0 * c);
    f.SetSampleCount(c, samples);
  }
  f.SetSampleRate(1024.0, -1);
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.AllocateBuffers(nullptr, 0, 0);
  constexpr std::uint64_t kBlock = 65536;
  std::vector<std::vector<double>> data(static_cast<std::size_t>(channels), std::vector<double>(kBlock));
  std::vector<const double*> in(static_cast<std::size_t>(channels));
  for (int c = 0; c < channels; ++c) in[c] = data[c].data();
  for (std::uint64_t s = 0; s < samples;) {
    const std::uint64_t n = std::min(kBlock, samples - s);
    for (int c = 0; c < channels; ++c)
      for (std::uint64_t j = 0; j < n; ++j)
        data[c][j] = std::fmod(0.37 * static_cast<double>(s + j) * (c + 1), 20.0 * (c + 1)) - 10.0 * (c + 1);
    f.WriteSteps(s + 1, n, in.data(), 0);
    s += n;
  }
  f.FreeBuffers();
  f.Close();
}

// A new RPC III file of `channels` float channels named `prefix` and their number (left
// unnamed where `prefix` is empty), of full scale +-`fullScale`, for `samples` samples at `rate`: its header written and its buffers
// allocated, open for the samples.
inline std::unique_ptr<CInputfile> CreateRpcFloats(const std::filesystem::path& path, int channels,
                                                   std::uint64_t samples, double rate, double fullScale,
                                                   const std::string& prefix) {
  // The factory may change the name it is given (to the one the format writes).
  CFilename name(path.filename().string());
  std::unique_ptr<CInputfile> f(CreateOutputFile(CFilename(path.parent_path().string() + "/"), name, FT_RPC));
  if (!f || !f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true)) std::exit(2);
  f->InitNewFile(0, nullptr, channels, samples, 0, 0, 2);
  DS_Typ templ;
  f->InitChannel(0, &templ);
  for (int c = 1; c <= channels; ++c) {
    f->InitChannel(c, f->Channel(0));
    if (!prefix.empty()) f->SetChannelName(c, prefix + std::to_string(c));
    f->SetChannelFullScale(c, -fullScale, fullScale);
  }
  f->SetSampleRate(rate, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

// The same file with its samples: sample s (from 0) of channel c (from 1) is value(c, s).
template <typename Value>
void WriteRpcFloats(const std::filesystem::path& path, int channels, std::uint64_t samples, double rate,
                    double fullScale, const std::string& prefix, Value value) {
  std::unique_ptr<CInputfile> f = CreateRpcFloats(path, channels, samples, rate, fullScale, prefix);
  constexpr std::uint64_t kBlock = 65536;
  std::vector<std::vector<double>> data(static_cast<std::size_t>(channels), std::vector<double>(kBlock));
  std::vector<const double*> in;
  for (auto& d : data) in.push_back(d.data());
  for (std::uint64_t s = 0; s < samples;) {
    const std::uint64_t n = std::min(kBlock, samples - s);
    for (int c = 1; c <= channels; ++c)
      for (std::uint64_t j = 0; j < n; ++j) data[static_cast<std::size_t>(c) - 1][j] = value(c, s + j);
    f->WriteSteps(s + 1, n, in.data(), 0);
    s += n;
  }
  f->FreeBuffers();
  f->Close();
}

}  // namespace kvbench
