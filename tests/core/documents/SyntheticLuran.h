#pragma once
// Small LURAN recordings for the document tests: 16-bit channels of a known signal.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/Luran.h"
#include "core/general/DS_Typ.h"

namespace doctest {

// value(c, k): channel c (from 1) at sample k (from 0), within -fullScale..fullScale.
// dataType(c): 1 for a 16-bit channel (the default), 2 for a single-float one.
inline bool WriteLuran(const std::filesystem::path& path, int channels, std::uint64_t samples,
                       double rate, double fullScale,
                       const std::function<double(int, std::uint64_t)>& value,
                       const std::function<int(int)>& dataType = {}) {
  auto f = std::make_unique<CLuran>(CFilename(path), 100);
  if (!f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true)) return false;
  f->InitNewFile(0, nullptr, channels, samples, 0, 0, 1);
  DS_Typ templ;
  f->InitChannel(0, &templ);
  for (int k = 1; k <= channels; ++k) {
    f->InitChannel(k, f->Channel(0));
    f->SetChannelName(k, "Kanal" + std::to_string(k));
    f->SetChannelUnit(k, "kN");
    f->SetChannelDataType(k, dataType ? dataType(k) : 1);
    f->SetChannelFullScale(k, -fullScale, fullScale);
  }
  f->SetSampleRate(rate, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<std::vector<double>> v(static_cast<std::size_t>(channels),
                                     std::vector<double>(samples + 2));
  for (int c = 1; c <= channels; ++c)
    for (std::uint64_t k = 0; k < samples; ++k) v[c - 1][k + 2] = value(c, k);
  std::vector<const double*> in;
  for (auto& ch : v) in.push_back(ch.data());
  f->WriteSteps(1, samples, in.data(), 2);
  f->FreeBuffers();
  f->Close();
  return true;
}

}  // namespace doctest
