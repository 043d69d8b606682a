#pragma once
// Counting results made byte by byte for the matrix plot tests: an RPC III header of the
// counting-result records and one stored matrix per channel (32-bit cells for rainflow
// matrices of the current layout, 64-bit cells for time-at-level matrices).
#include <cstdint>
#include <string>
#include <vector>

#include "core/dataio/rpc/RpcBytes.h"

namespace matrixtest {

struct ResultSpec {
  int type = 400;
  int n = 4;
  int channels = 1;
  std::string fileType;  // empty: the current text of the type
  double lower = -100.0, upper = 100.0;
  double deltaT = 0.01;
  double end = 3600.0;  // seconds
  std::vector<std::vector<std::uint64_t>> matrices;  // per channel; missing ones are zero
};

inline std::size_t StoredCells(const ResultSpec& s) {
  const std::size_t e = static_cast<std::size_t>(s.n) + 1;
  if (s.type == 501) return e;
  if (s.type == 503) return e * e * e;
  return e * e;
}

inline std::string CountingResult(const ResultSpec& s) {
  rpctest::Records r = {{"FORMAT", "BINARYM"},
                        {"NUM_HEADER_BLOCKS", "*"},
                        {"NUM_PARAMS", std::to_string(10 + 8 * s.channels)},
                        {"FILE_TYPE", !s.fileType.empty() ? s.fileType
                                      : s.type == 400     ? "RAINFLOW VERSION 2.2"
                                                          : "TIME AT LEVEL VERSION 2.5"},
                        {"MATRIX_TYPE", std::to_string(s.type)},
                        {"CLASSES", std::to_string(s.n)},
                        {"CHANNELS", std::to_string(s.channels)},
                        {"DELTA_T", std::to_string(s.deltaT)},
                        {"BEGIN", "0.0"},
                        {"END", std::to_string(s.end)}};
  for (int c = 1; c <= s.channels; ++c) {
    const std::string j = std::to_string(c);
    r.push_back({"MAP.CHAN_" + j, j});
    r.push_back({"SCALE.CHAN_" + j, std::to_string((s.upper - s.lower) / s.n)});
    r.push_back({"VORL.CHAN_" + j, "0.0"});
    r.push_back({"MIN.CHAN_" + j, std::to_string(s.lower)});
    r.push_back({"MAX.CHAN_" + j, std::to_string(s.upper)});
    r.push_back({"HYST.CHAN_" + j, "100.0"});
    r.push_back({"DESC.CHAN_" + j, "Kanal" + j});
    r.push_back({"UNITS.CHAN_" + j, "kN"});
  }
  std::string bytes = rpctest::header(r);
  const std::size_t cells = StoredCells(s);
  for (int c = 0; c < s.channels; ++c) {
    const std::vector<std::uint64_t>* m =
        static_cast<std::size_t>(c) < s.matrices.size() ? &s.matrices[static_cast<std::size_t>(c)] : nullptr;
    for (std::size_t k = 0; k < cells; ++k) {
      const std::uint64_t v = m && k < m->size() ? (*m)[k] : 0u;
      if (s.type == 400) rpctest::put<std::uint32_t>(bytes, static_cast<std::uint32_t>(v));
      else rpctest::put<std::uint64_t>(bytes, v);
    }
  }
  return bytes;
}

}  // namespace matrixtest
