#pragma once
// Small in-memory data files for the plot tests: a matrix type of choice, names and units, and
// a record of the highest sample any read asked for.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../dataio/MemoryFormat.h"

namespace plottest {

class PlotFile : public CMemoryFormat {
 public:
  PlotFile(int channels, std::vector<std::vector<double>> steps, double rate = 1.0,
           int matrixType = 0, int dataType = 2)
      : CMemoryFormat(channels, std::move(steps), dataType), m_matrixType(matrixType) {
    for (int c = 1; c <= channels; ++c) {
      SetChannelName(c, "Kanal" + std::to_string(c) + "  ");
      SetChannelUnit(c, "kN m");
    }
    SetSampleRate(rate, -1);
  }
  int GetMatrixType() override { return m_matrixType; }
  double* ReadStep(std::uint64_t index, double** out = nullptr, int f = 0) override {
    highestIndex = std::max(highestIndex, index);
    return CMemoryFormat::ReadStep(index, out, f);
  }
  double ReadValue(std::uint64_t index, int c, int f = 0) override {
    highestIndex = std::max(highestIndex, index);
    return CMemoryFormat::ReadValue(index, c, f);
  }
  std::uint64_t highestIndex = 0;

 private:
  int m_matrixType;
};

// n samples of every channel from value(c, k), k from 0.
inline std::unique_ptr<PlotFile> MakeFile(int channels, std::uint64_t n, double rate,
                                          const std::function<double(int, std::uint64_t)>& value,
                                          int matrixType = 0) {
  std::vector<std::vector<double>> steps(n, std::vector<double>(channels));
  for (std::uint64_t k = 0; k < n; ++k)
    for (int c = 1; c <= channels; ++c) steps[k][c - 1] = value(c, k);
  return std::make_unique<PlotFile>(channels, std::move(steps), rate, matrixType);
}

inline std::unique_ptr<PlotFile> ConstantFile(int channels, std::uint64_t n = 4, double rate = 1.0,
                                              int matrixType = 0) {
  return MakeFile(channels, n, rate, [](int, std::uint64_t) { return 0.0; }, matrixType);
}

}  // namespace plottest
