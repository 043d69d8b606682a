#pragma once
// CPlotM: one curve of the matrix (frequency) plot, as far as the plot bases read it: the file
// it comes from and its row and column channel. The matrix plot keeps its spectrum values in
// a class derived from it.
#include <cstdint>

class CPlotM {
 public:
  virtual ~CPlotM() = default;
  std::int32_t m_fileNumber = 1;  // 1-based; only the lower 16 bits count
  std::int32_t m_rowChannel = 1;
  std::int32_t m_columnChannel = 1;
};
