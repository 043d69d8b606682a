#pragma once
// Small files for the drive-iteration tests: RPC III time histories written and read through the
// program's own file layer, raw float64 arrays for the numpy references, and the numpy helper
// (block_pass_reference.py) that writes expanded inverses and computes the block pass.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <cmath>
#include <string>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/services/MeasurementFiles.h"
#include "../general/PythonCheck.h"

namespace itertest {

namespace fs = std::filesystem;
using Signal = std::vector<std::vector<double>>;  // [channel][sample]

// Values rounded to float, so that a float file holds exactly what the reference is given.
inline Signal asFloat(Signal s) {
  for (auto& c : s)
    for (double& v : c) v = static_cast<double>(static_cast<float>(v));
  return s;
}

// Random samples repeated in pairs: every block of even length then has no Nyquist content, so
// H = I must give them back exactly, sample for sample.
inline Signal pairedSignal(int channels, std::size_t n, unsigned seed, double scale = 1.0) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  Signal s(static_cast<std::size_t>(channels), std::vector<double>(n));
  for (auto& c : s)
    for (std::size_t j = 0; j < n; j += 2) {
      c[j] = u(rng);
      if (j + 1 < n) c[j + 1] = c[j];
    }
  return asFloat(s);
}

inline bool writeRpc(const fs::path& path, const Signal& s, double rate = 256.0, int dataType = 2,
                     const std::vector<std::string>& names = {}) {
  const int n = static_cast<int>(s.size());
  const std::uint64_t len = s.empty() ? 0 : s[0].size();
  std::unique_ptr<CInputfile> f(CreateMeasurementFile(CFilename(path.string()), n, len, 300, dataType));
  if (!f) return false;
  double peak = 1e-9;
  for (const auto& c : s)
    for (double v : c) peak = std::max(peak, std::fabs(v));
  f->SetSampleRate(rate, -1);
  // RPC III keeps whole frames: a frame length that divides the length keeps it exact.
  int ppf = 1024;
  while (ppf > 1 && len % static_cast<std::uint64_t>(ppf) != 0) ppf /= 2;
  f->Header().pointsPerFrame = ppf;
  f->Header().pointsPerGroup = 2048;
  for (int c = 1; c <= n; ++c) {
    f->SetChannelFullScale(c, -2 * peak, 2 * peak);
    f->SetSampleCount(c, len);
    if (c <= static_cast<int>(names.size())) f->SetChannelName(c, names[static_cast<std::size_t>(c - 1)]);
  }
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<const double*> p;
  for (const auto& c : s) p.push_back(c.data());
  f->WriteSteps(1, len, const_cast<double* const*>(p.data()), 0);
  f->FreeBuffers();
  f->Close();
  return true;
}

inline std::unique_ptr<CInputfile> openRpc(const fs::path& path) {
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path.string()), 0));
  if (!f || !f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f->ReadHeader(0))
    return nullptr;
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

inline Signal readRpc(const fs::path& path) {
  auto f = openRpc(path);
  if (!f) return {};
  const std::uint64_t len = f->GetSampleCount(-1);
  Signal s(static_cast<std::size_t>(f->GetChannelCount()), std::vector<double>(len));
  std::vector<double*> p;
  for (auto& c : s) p.push_back(c.data());
  f->ReadSteps(1, len, p.data(), 0);
  f->Close();
  return s;
}

inline void writeRaw(const fs::path& path, const Signal& s) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& c : s) out.write(reinterpret_cast<const char*>(c.data()), static_cast<std::streamsize>(c.size() * 8));
}

inline Signal readRaw(const fs::path& path, int channels) {
  std::ifstream in(path, std::ios::binary);
  std::vector<double> all;
  double v;
  while (in.read(reinterpret_cast<char*>(&v), 8)) all.push_back(v);
  if (channels <= 0 || all.empty()) return {};
  const std::size_t n = all.size() / static_cast<std::size_t>(channels);
  Signal s(static_cast<std::size_t>(channels));
  for (int c = 0; c < channels; ++c)
    s[static_cast<std::size_t>(c)].assign(all.begin() + static_cast<std::ptrdiff_t>(c * n),
                                          all.begin() + static_cast<std::ptrdiff_t>((c + 1) * n));
  return s;
}

inline bool havePython() { return static_cast<bool>(std::ifstream("/usr/bin/python3")); }

inline std::string readReference() {
  std::ifstream in(KOLVAR_BLOCK_PASS_REFERENCE);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the reference script with the arguments; true on exit status 0.
inline bool runReference(const std::vector<std::string>& args) {
  std::vector<std::string> a = {KOLVAR_BLOCK_PASS_REFERENCE};
  a.insert(a.end(), args.begin(), args.end());
  const std::string script = "import runpy, sys; sys.argv = sys.argv[1:]; runpy.run_path(sys.argv[0], run_name='__main__')";
  return kvtest::runPython(script, a).status == 0;
}

inline bool writeExp(const fs::path& path, int rows, int cols, int lines, double deltaF, const std::string& kind,
                     double param) {
  return runReference({"exp", path.string(), std::to_string(rows), std::to_string(cols), std::to_string(lines),
                       std::to_string(deltaF), kind, std::to_string(param)});
}

}  // namespace itertest
