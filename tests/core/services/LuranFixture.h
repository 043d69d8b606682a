#pragma once
// Small LURAN files written by the tests through the format class, and reopened for reading and
// writing as the time-signal operations expect them.
#include <functional>
#include <memory>

#include "core/dataio/Luran.h"

namespace svctest {

constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;
constexpr unsigned kReadWrite = CFile::modeReadWrite | CFile::typeBinary;
constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

// n channels of float samples value(s, c) for s = 1..samples, rate 100 Hz.
// `range(c)` gives the channel's physical limits -range..range (100 when not given).
inline void writeLuran(const std::filesystem::path& rms, int n, std::uint64_t samples,
                       const std::function<double(std::uint64_t, int)>& value, int dataType = 2,
                       const std::function<double(int)>& range = nullptr) {
  CLuran f(CFilename(rms), 100);
  f.Open(kCreate, true);
  f.InitNewFile(0, nullptr, n, samples, 0, 0, dataType);
  DS_Typ templ;
  f.InitChannel(0, &templ);
  for (int c = 1; c <= n; ++c) {
    f.InitChannel(c, f.Channel(0));
    f.SetChannelName(c, "Ch" + std::to_string(c));
    f.SetChannelUnit(c, "kN");
    f.SetChannelDataType(c, dataType);
    const double r = range ? range(c) : 100.0;
    f.SetChannelFullScale(c, -r, r);
    f.SetSampleCount(c, samples);
  }
  f.SetSampleRate(100.0, -1);
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.AllocateBuffers(nullptr, 0, 0);
  std::vector<double> step(static_cast<std::size_t>(n) + 1);
  for (std::uint64_t s = 1; s <= samples; ++s) {
    for (int c = 1; c <= n; ++c) step[c] = value(s, c);
    f.WriteStepPhysical(s, step.data());
  }
  f.FreeBuffers();
  f.Close();
}

inline std::unique_ptr<CLuran> openLuran(const std::filesystem::path& rms, unsigned flags) {
  auto f = std::make_unique<CLuran>(CFilename(rms), 100);
  if (!f->Open(flags, true) || !f->ReadHeader(0)) return nullptr;
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

// Channel c's physical samples 1..n.
inline std::vector<double> channel(const std::filesystem::path& rms, int c) {
  auto f = openLuran(rms, kRead);
  std::vector<double> v(f ? f->GetSampleCount() : 0);
  if (f) f->ReadChannelPhysical(c, 1, v.size(), v.data());
  return v;
}

}  // namespace svctest
