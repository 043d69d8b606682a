#pragma once
// Small RPC III files for the identification tests: time histories written from channel
// buffers, and the raw reading of one matrix cell at the byte offset the layout prescribes.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"

namespace noisetest {

// A float RPC III time history with frames of `frame` samples.
inline void writeTimeHistory(const std::filesystem::path& path, const std::vector<std::vector<double>>& channels,
                             int frame, double rate, int repeats = 0) {
  CRPCFile f{CFilename(path.string())};
  f.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true);
  const int K = static_cast<int>(channels.size());
  const std::uint64_t n = channels.empty() ? 0 : channels[0].size();
  f.InitNewFile(0, nullptr, K, n, 400, 0, 2);
  const DS_Typ templ = *f.Channel(0);
  for (int c = 0; c <= K; ++c) {
    f.InitChannel(c, &templ);
    if (c == 0) continue;
    f.SetChannelDataType(c, 2);
    f.SetChannelName(c, "CH" + std::to_string(c));
    f.SetChannelUnit(c, "N");
    f.SetSampleRate(rate, c);
  }
  f.SetSampleRate(rate, -1);
  f.Header().pointsPerFrame = frame;
  f.Header().pointsPerGroup = frame;
  f.Header().repeatCount = static_cast<std::int16_t>(repeats);
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.AllocateBuffers(nullptr, 0, 0);
  std::vector<const double*> p;
  for (const auto& c : channels) p.push_back(c.data());
  f.WriteSteps(1, n, p.data(), 0);
  for (int c = 1; c <= K; ++c) f.SetSampleCount(c, n);
  f.WriteHeader(0, 0);
  f.FreeBuffers();
  f.Close();
}

// Every channel of a time history, read through the program's own reader.
inline std::vector<std::vector<double>> readAll(const CFilename& path) {
  std::unique_ptr<CInputfile> f(OpenInputFile(path, 0));
  std::vector<std::vector<double>> out;
  if (!f) return out;
  const std::uint64_t n = f->GetSampleCount(1);
  out.assign(static_cast<std::size_t>(f->GetChannelCount()), std::vector<double>(n));
  std::vector<double*> p;
  for (auto& c : out) p.push_back(c.data());
  f->AllocateBuffers(nullptr, 0, 0);
  f->ReadBlockPhysical(1, n, p.data());
  return out;
}

// The value of a header key of an RPC III file, read record by record (128 bytes each).
inline std::string headerValue(const std::filesystem::path& path, const std::string& key) {
  std::ifstream in(path, std::ios::binary);
  char rec[128];
  while (in.read(rec, 128)) {
    const std::string k(rec, strnlen(rec, 32));
    if (k == key) return std::string(rec + 32, strnlen(rec + 32, 96));
    if (k.empty()) break;
  }
  return {};
}

// Cell (row, column) of a matrix file, read straight from the bytes at
// 512·NUM_HEADER_BLOCKS + ((column − 1)·ROWS + (row − 1))·LINES·8.
inline std::vector<float> rawCell(const std::filesystem::path& path, int row, int column) {
  const int blocks = std::stoi(headerValue(path, "NUM_HEADER_BLOCKS"));
  const int rows = std::stoi(headerValue(path, "ROWS"));
  const int lines = std::stoi(headerValue(path, "LINES"));
  std::ifstream in(path, std::ios::binary);
  in.seekg(512LL * blocks + (static_cast<long long>(column - 1) * rows + (row - 1)) * lines * 8);
  std::vector<float> v(2 * static_cast<std::size_t>(lines));
  in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size() * 4));
  return v;
}

}  // namespace noisetest
