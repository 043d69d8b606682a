#pragma once
// Time histories written by the tests through the format classes, and read back through format
// detection, as the conversions' inputs and outputs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RPCFile.h"
#include "support/TempDir.h"

namespace ftest {

constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;
constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

// n channels of value(s, c), s = 1..samples, in the format of `code` (100 or 300), 16-bit
// samples over -range..range, at `rate`.
inline void writeSeries(const std::filesystem::path& path, int code, int n, std::uint64_t samples,
                        const std::function<double(std::uint64_t, int)>& value, double range = 100.0,
                        double rate = 512.0) {
  std::unique_ptr<CInputfile> f;
  if (code == 100) f = std::make_unique<CLuran>(CFilename(path), 100);
  else f = std::make_unique<CRPCFile>(CFilename(path));
  ASSERT_TRUE(f->Open(kCreate, true));
  f->InitNewFile(0, nullptr, n, samples, 0, 0, 1);
  DS_Typ templ;
  f->InitChannel(0, &templ);
  for (int c = 1; c <= n; ++c) {
    f->InitChannel(c, f->Channel(0));
    f->SetChannelName(c, "Ch" + std::to_string(c));
    f->SetChannelUnit(c, "kN");
    f->SetChannelDataType(c, 1);
    f->SetChannelFullScale(c, -range, range);
    f->SetSampleCount(c, samples);
  }
  f->SetSampleRate(rate, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<double> step(static_cast<std::size_t>(n) + 1);
  for (std::uint64_t s = 1; s <= samples; ++s) {
    for (int c = 1; c <= n; ++c) step[static_cast<std::size_t>(c)] = value(s, c);
    f->WriteStepPhysical(s, step.data());
  }
  f->FreeBuffers();
  f->Close();
}

// A file read back by detection: its channels' physical samples (index c - 1).
struct Series {
  int code = 0;
  int channels = 0;
  double rate = 0.0;
  std::vector<std::string> names, units;
  std::vector<double> ranges;  // physical maximum per channel
  std::vector<std::vector<double>> values;
  std::string timeType;
  int halfFrames = 0;
};

// Half a quantisation step of a 16-bit channel over -range..range (the widest grid either
// format uses), with room for a scale that the file keeps in single precision.
inline double halfStep(double range) { return range / 32752.0 / 2.0 * 1.001 + 1e-9; }

// RPC III files hold whole frames of 1024 samples: the rows written and zeros after them.
inline std::size_t rpcLength(std::size_t rows) { return (rows + 1023) / 1024 * 1024; }

inline Series readSeries(const std::filesystem::path& path) {
  Series s;
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path), 0));
  if (!f || !f->Open(kRead, true) || !f->ReadHeader(0)) return s;
  s.code = f->GetFileType();
  s.channels = f->GetChannelCount();
  s.rate = f->GetSampleRate(-1);
  s.timeType = f->Header().timeTypeText;
  s.halfFrames = f->GetHalfFrameCount();
  f->AllocateBuffers(nullptr, 0, 0);
  for (int c = 1; c <= s.channels; ++c) {
    s.names.push_back(f->GetChannelName(c));
    s.units.push_back(f->GetChannelUnit(c));
    s.ranges.push_back(f->GetPhysicalMax(c));
    std::vector<double> v(f->GetSampleCount(c));
    v.resize(f->ReadChannelPhysical(c, 1, v.size(), v.data()));
    s.values.push_back(std::move(v));
  }
  f->FreeBuffers();
  f->Close();
  return s;
}

// An RPC III file of n channels and 64 samples, the channels' SIM_IDs simPrefix + number (none
// when null).
inline void writeRpcWithSimIds(const std::filesystem::path& p, int n, const char* simPrefix) {
  CRPCFile f{CFilename(p)};
  ASSERT_TRUE(f.Open(kCreate, false));
  f.InitNewFile(0, nullptr, n, 64, 0, 0, 1);
  DS_Typ templ;
  for (int c = 1; c <= n; ++c) {
    f.InitChannel(c, &templ, 0, 0);
    f.SetChannelName(c, "Kanal" + std::to_string(c));
    if (simPrefix) f.SetChannelSimId(c, simPrefix + std::to_string(c));
  }
  f.SetSampleRate(500.0);
  ASSERT_EQ(f.WriteHeader(0, 0), 1);
  f.AllocateBuffers(nullptr, 0, 0);
  std::vector<double> step(static_cast<std::size_t>(n) + 1, 0.0);
  for (std::uint64_t s = 1; s <= 64; ++s) {
    for (int c = 1; c <= n; ++c) step[c] = double(s * c);
    f.WriteStep(s, step.data());
  }
  f.FreeBuffers();
  f.Close();
}

// A float RPC III file with the given channels at `rate`.
inline void writeFloatRpc(const std::filesystem::path& p, const std::vector<std::string>& names,
                          const std::vector<std::string>& units, std::uint64_t samples, double rate,
                          const std::function<double(std::uint64_t, int)>& value) {
  CFilename name(p.filename().string());
  std::unique_ptr<CInputfile> f(CreateOutputFile(CFilename(p.parent_path().string() + "/"), name, FT_RPC));
  ASSERT_TRUE(f && f->Open(kCreate, true));
  const int n = static_cast<int>(names.size());
  f->InitNewFile(0, nullptr, n, samples, 0, 0, 2);
  DS_Typ templ;
  f->InitChannel(0, &templ);
  for (int c = 1; c <= n; ++c) {
    f->InitChannel(c, f->Channel(0));
    f->SetChannelName(c, names[c - 1]);
    f->SetChannelUnit(c, units[c - 1]);
    f->SetChannelFullScale(c, -1e6, 1e6);
  }
  f->SetSampleRate(rate, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<double> step(static_cast<std::size_t>(n) + 1);
  for (std::uint64_t s = 1; s <= samples; ++s) {
    for (int c = 1; c <= n; ++c) step[c] = value(s, c);
    f->WriteStepPhysical(s, step.data());
  }
  f->FreeBuffers();
  f->Close();
}

}  // namespace ftest
