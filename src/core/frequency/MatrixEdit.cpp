/*
 * Holds a whole matrix file in memory as floats while its values are edited. Open fills the cache
 * and keeps the file open, SetLine changes only the cache, and Save writes every element back
 * through the same file object. Reading and editing go through the selected row and column, which
 * count from 1 and survive a change of file.
 */
#include "core/frequency/MatrixEdit.h"

#include <algorithm>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"

// Constructor and destructor are defined here because the unique_ptr needs the complete
// CInputfile, which the header only declares.
CFrequencyMatrixEdit::CFrequencyMatrixEdit() = default;
CFrequencyMatrixEdit::~CFrequencyMatrixEdit() { Close(); }

// Also runs when nothing is open. Edits that were not saved are dropped with the cache.
void CFrequencyMatrixEdit::Close() {
  if (m_file) {
    m_file->FreeBuffers();
    m_file->Close();
  }
  m_file.reset();
  m_re.clear();
  m_im.clear();
  m_rows = m_columns = m_lines = 0;
  m_modified = false;
}

bool CFrequencyMatrixEdit::Open(const CFilename& path) {
  Close();
  std::unique_ptr<CInputfile> f(CreateInputFile(path, 0));
  if (!f || !f->Open(CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, false) || !f->ReadHeader(0))
    return false;
  f->AllocateBuffers(nullptr, 0, 0);
  const int rows = f->GetRows(), columns = f->GetColumns(), lines = f->GetLines();
  if (rows < 1 || columns < 1 || lines < 1) {
    f->FreeBuffers();
    f->Close();
    return false;
  }
  m_rows = rows;
  m_columns = columns;
  m_lines = lines;
  m_df = f->GetSampleRate(-1);
  m_path = path;
  // index() multiplies by m_columns, so the sizes have to be set before the cache is filled.
  const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  m_re.assign(cells, std::vector<float>(static_cast<std::size_t>(lines), 0.0f));
  m_im = m_re;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      double *re = nullptr, *im = nullptr;
      f->ReadCountMatrix(r, c, &re, &im, nullptr);
      // An element without data keeps the zeros assigned above.
      if (!re || !im) continue;
      std::copy(re, re + lines, m_re[index(r, c)].begin());
      std::copy(im, im + lines, m_im[index(r, c)].begin());
    }
  // The file is handed over only after everything is read, so an earlier return leaves the editor
  // closed.
  m_file = std::move(f);
  // A file with fewer rows or columns than the last one keeps the selection inside.
  SelectRow(m_row);
  SelectColumn(m_column);
  return true;
}

std::string CFrequencyMatrixEdit::RowDescription(int row) const {
  return m_file && row >= 1 && row <= m_rows ? m_file->GetRowDescription(row) : std::string();
}
std::string CFrequencyMatrixEdit::ColumnDescription(int column) const {
  return m_file && column >= 1 && column <= m_columns ? m_file->GetColumnDescription(column) : std::string();
}

// With nothing open m_rows is 0; raising the upper bound to 1 keeps std::clamp's limits in order
// and the selection at 1.
int CFrequencyMatrixEdit::SelectRow(int row) { return m_row = std::clamp(row, 1, std::max(m_rows, 1)); }
int CFrequencyMatrixEdit::SelectColumn(int column) { return m_column = std::clamp(column, 1, std::max(m_columns, 1)); }

const std::vector<float>& CFrequencyMatrixEdit::Real() const {
  static const std::vector<float> none;
  return m_re.empty() ? none : m_re[index(m_row, m_column)];
}
const std::vector<float>& CFrequencyMatrixEdit::Imag() const {
  static const std::vector<float> none;
  return m_im.empty() ? none : m_im[index(m_row, m_column)];
}

void CFrequencyMatrixEdit::SetLine(int line, double re, double im) {
  if (m_re.empty() || line < 0 || line >= m_lines) return;
  float& r = m_re[index(m_row, m_column)][static_cast<std::size_t>(line)];
  float& i = m_im[index(m_row, m_column)][static_cast<std::size_t>(line)];
  // Compared as floats because the cache holds floats: entering 0.1 again is no change, although
  // 0.1 as a double differs from the stored value.
  if (r != static_cast<float>(re) || i != static_cast<float>(im)) m_modified = true;
  r = static_cast<float>(re);
  i = static_cast<float>(im);
}

bool CFrequencyMatrixEdit::Save() {
  if (!m_file) return false;
  // The file takes doubles, so each element is widened into these two reused buffers.
  std::vector<double> re(static_cast<std::size_t>(m_lines)), im(re.size());
  for (int r = 1; r <= m_rows; ++r)
    for (int c = 1; c <= m_columns; ++c) {
      std::copy(m_re[index(r, c)].begin(), m_re[index(r, c)].end(), re.begin());
      std::copy(m_im[index(r, c)].begin(), m_im[index(r, c)].end(), im.begin());
      m_file->WriteCountMatrix(r, c, re.data(), im.data(), nullptr);
    }
  m_modified = false;
  return true;
}
