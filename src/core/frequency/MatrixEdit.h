#pragma once
// The value editor of a frequency matrix file (power and cross spectra, transfer matrices):
// every element's LINES real and imaginary parts held in a ROWS x COLUMNS cache, one element
// selected for editing, and all of them written back on saving. Rectangular matrices are
// edited as they are; a selection is always a cell of the file (1 .. ROWS, 1 .. COLUMNS), so a
// smaller file loaded in place of a larger one, or a row typed as 0, never reads past the cache.
#include <memory>
#include <string>
#include <vector>

#include "core/general/Filename.h"

class CInputfile;

class CFrequencyMatrixEdit {
 public:
  CFrequencyMatrixEdit();
  ~CFrequencyMatrixEdit();

  // Opens the file exclusively for reading and writing and fills the cache; false (nothing
  // open) when the file cannot be opened, its header not read, or it holds no matrix.
  bool Open(const CFilename& path);
  void Close();
  bool IsOpen() const { return m_file != nullptr; }
  const CFilename& Path() const { return m_path; }
  int Rows() const { return m_rows; }
  int Columns() const { return m_columns; }
  int Lines() const { return m_lines; }
  double LineSpacing() const { return m_df; }
  std::string RowDescription(int row) const;
  std::string ColumnDescription(int column) const;

  // Selects an element, clamped into the file; returns the selection.
  int SelectRow(int row);
  int SelectColumn(int column);
  int Row() const { return m_row; }
  int Column() const { return m_column; }

  // The selected element's values; setting marks the editor changed.
  const std::vector<float>& Real() const;
  const std::vector<float>& Imag() const;
  void SetLine(int line, double re, double im);  // line from 0
  bool IsModified() const { return m_modified; }

  // Writes every element of the cache back; false when the file is not open.
  bool Save();

 private:
  std::size_t index(int r, int c) const { return static_cast<std::size_t>(r - 1) * m_columns + (c - 1); }
  std::unique_ptr<CInputfile> m_file;
  CFilename m_path;
  int m_rows = 0, m_columns = 0, m_lines = 0;
  double m_df = 0.0;
  int m_row = 1, m_column = 1;
  std::vector<std::vector<float>> m_re, m_im;  // [index(r, c)][line]
  bool m_modified = false;
};
