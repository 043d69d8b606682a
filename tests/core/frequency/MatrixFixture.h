#pragma once
// Small spectrum-matrix files written value by value, so that a test knows every line it reads
// back: rows × columns elements of `lines` lines, `df` Hz apart, MATRIX_TYPE 8 unless told.
#include <complex>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/dataio/RPCFile.h"

namespace matrixfixture {

struct MatrixSpec {
  int rows = 1, columns = 1, lines = 64;
  double df = 1.0;
  int matrixType = 8;
  std::string window = "Rectangle";
  std::vector<std::string> rowNames, columnNames, rowUnits, columnUnits;
};

// value(row, column, line) gives the element's line; false when the file could not be made.
inline bool WriteMatrixFixture(const std::filesystem::path& path, const MatrixSpec& s,
                               const std::function<std::complex<double>(int, int, int)>& value) {
  CRPCFile f(CFilename(path.string()));
  if (!f.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, false)) return false;
  f.InitNewFile(0, nullptr, s.rows + s.columns, 0, 0, 0, 2);
  auto at = [](const std::vector<std::string>& v, int i, const std::string& fallback) {
    return i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : fallback;
  };
  for (int r = 1; r <= s.rows; ++r) {
    f.SetChannelName(r, at(s.rowNames, r - 1, "Row" + std::to_string(r)));
    f.SetChannelUnit(r, at(s.rowUnits, r - 1, "N"));
  }
  for (int c = 1; c <= s.columns; ++c) {
    f.SetChannelName(s.rows + c, at(s.columnNames, c - 1, "Row" + std::to_string(c)));
    f.SetChannelUnit(s.rows + c, at(s.columnUnits, c - 1, "N"));
  }
  f.SetRows(s.rows);
  f.SetColumns(s.columns);
  f.SetLines(s.lines);
  f.SetMatrixType(s.matrixType);
  f.SetWindowType(s.window);
  // The header stores DELTA_F = rate / (2 · LINES).
  f.SetSampleRate(s.df * 2.0 * s.lines);
  if (f.WriteMatrixHeader() != 1) return false;
  std::vector<double> re(static_cast<std::size_t>(s.lines)), im(re.size());
  for (int c = 1; c <= s.columns; ++c)
    for (int r = 1; r <= s.rows; ++r) {
      for (int j = 0; j < s.lines; ++j) {
        const std::complex<double> v = value(r, c, j);
        re[static_cast<std::size_t>(j)] = v.real();
        im[static_cast<std::size_t>(j)] = v.imag();
      }
      f.WriteCountMatrix(r, c, re.data(), im.data(), nullptr);
    }
  f.Close();
  return true;
}

}  // namespace matrixfixture
