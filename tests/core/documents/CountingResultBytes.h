#pragma once
// Counting-result files (RPC III rainflow and time-at-level results) made byte by byte from the
// public RPC III layout: 128-byte header records (32 bytes of key, 96 of value, NUL padded),
// four to a 512-byte block, then the count matrices. Nothing here uses the program's writer.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace doctest {

struct ResultChannel {
  double lower = -100.0, upper = 100.0;
  std::string name = "K";
};

inline std::string RpcRecord(const std::string& key, const std::string& value) {
  std::string r(128, '\0');
  std::memcpy(r.data(), key.data(), std::min<std::size_t>(key.size(), 32));
  std::memcpy(r.data() + 32, value.data(), std::min<std::size_t>(value.size(), 96));
  return r;
}

// A result file of `matrixType` (400 rainflow, 501..503 time at level) with `classes` classes,
// one matrix per channel; the evaluated range is `samples` samples of 100 Hz.
inline std::string CountingResultBytes(int matrixType, int classes,
                                       const std::vector<ResultChannel>& channels,
                                       std::uint64_t samples = 800,
                                       const std::string& fileType = "") {
  std::vector<std::pair<std::string, std::string>> r = {
      {"FORMAT", "BINARYM"},
      {"NUM_HEADER_BLOCKS", ""},
      {"NUM_PARAMS", ""},
      {"FILE_TYPE", !fileType.empty() ? fileType
                    : matrixType == 400 ? "RAINFLOW VERSION 2.2" : "TIME AT LEVEL VERSION 2.5"},
      {"MATRIX_TYPE", std::to_string(matrixType)},
      {"CLASSES", std::to_string(classes)},
      {"CHANNELS", std::to_string(channels.size())},
      {"DELTA_T", "0.01"},
      {"BEGIN", "0.000000"},
      {"END", std::to_string(static_cast<double>(samples) / 100.0)}};
  for (std::size_t c = 1; c <= channels.size(); ++c) {
    const std::string s = std::to_string(c);
    r.push_back({"MIN.CHAN_" + s, std::to_string(channels[c - 1].lower)});
    r.push_back({"MAX.CHAN_" + s, std::to_string(channels[c - 1].upper)});
    r.push_back({"DESC.CHAN_" + s, channels[c - 1].name + s});
  }
  const std::size_t blocks = (r.size() * 128 + 511) / 512;
  r[1].second = std::to_string(blocks);
  r[2].second = std::to_string(r.size());
  std::string bytes;
  for (const auto& [k, v] : r) bytes += RpcRecord(k, v);
  bytes.resize(blocks * 512, '\0');
  // Matrices: 4-byte cells for rainflow, 8-byte cells for time at level, (n + 1)^k cells.
  const std::size_t edge = static_cast<std::size_t>(classes) + 1;
  const int dims = matrixType == 502 ? 2 : matrixType == 503 ? 3 : matrixType == 400 ? 2 : 1;
  std::size_t cells = 1;
  for (int k = 0; k < dims; ++k) cells *= edge;
  const std::size_t cellBytes = matrixType == 400 ? 4 : 8;
  bytes.append(channels.size() * cells * cellBytes, '\0');
  return bytes;
}

inline void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace doctest
