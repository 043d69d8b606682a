#include "office/WorkbookStream.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "office/XlsxwriterUtil.h"
#include "platform/CLocale.h"
#include "platform/Parallel.h"
#include "platform/FileFaults.h"

namespace kv::office {

WorkbookStream::~WorkbookStream() { discard(); }

bool WorkbookStream::fail(std::string why) {
  m_error = std::move(why);
  return false;
}

bool WorkbookStream::open(const std::filesystem::path& file) {
  discard();
  m_error.clear();
  m_target = file;
  m_temporary = file;
  m_temporary += ".~" + std::to_string(::getpid()) + ".tmp";
  // Rows go to a scratch file in the target's folder as they are written, not to memory.
  const std::string scratch = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(scratch.c_str());
  options.use_zip64 = LXW_FALSE;
  m_book = workbook_new_opt(m_temporary.c_str(), &options);
  if (!m_book) return fail("cannot create " + m_temporary.string());
  setCreationTime(m_book);
  m_header = workbook_add_format(m_book);
  format_set_bold(m_header);
  format_set_align(m_header, LXW_ALIGN_CENTER);
  return true;
}

bool WorkbookStream::addSheet(const std::string& name) {
  if (!m_book) return fail("no workbook open");
  m_sheet = workbook_add_worksheet(m_book, name.c_str());
  if (!m_sheet) return fail("cannot add sheet " + name);
  return true;
}

bool WorkbookStream::writeTextRow(std::size_t row, const std::vector<std::string>& texts, bool header) {
  kv::ScopedCLocale cNumbers;  // libxlsxwriter writes its numbers with printf
  if (!m_sheet) return fail("no sheet");
  if (row >= kMaxRows || texts.size() > kMaxColumns) return fail("row outside the sheet");
  for (std::size_t c = 0; c < texts.size(); ++c)
    if (worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c),
                               texts[c].c_str(), header ? m_header : nullptr) != LXW_NO_ERROR)
      return fail("cannot write row " + std::to_string(row + 1));
  return true;
}

namespace {

// A number as libxlsxwriter prints it into a cell ("%.16G" in the C locale). std::to_chars with
// a precision gives printf's digits without its cost per call and without a locale (the rows are
// printed on workers, outside the caller's C locale); only the exponent letter differs.
// Infinities and NaNs are spelt as printf spells them, sign included.
char* printCellNumber(char* at, char* end, double v) {
  if (!std::isfinite(v)) {
    const std::string_view word = std::isnan(v) ? (std::signbit(v) ? "-NAN" : "NAN") : (v < 0 ? "-INF" : "INF");
    return std::copy(word.begin(), word.end(), at);
  }
  char* const from = at;
  at = std::to_chars(at, end, v, std::chars_format::general, 16).ptr;
  for (char* p = from; p != at; ++p)
    if (*p == 'e') *p = 'E';
  return at;
}

// The column letters of a cell reference ("A", "AB").
std::string columnLetters(std::size_t c) {
  std::string name;
  for (++c; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
  return name;
}

}  // namespace

// One row through libxlsxwriter's own cell calls.
bool WorkbookStream::writeNumberRowByCell(std::size_t row, std::size_t r,
                                          const std::vector<const double*>& columns) {
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c),
                               columns[c][r], nullptr) != LXW_NO_ERROR)
      return fail("cannot write row " + std::to_string(row + 1));
  return true;
}

bool WorkbookStream::writeNumberRows(std::size_t firstRow, std::size_t rows,
                                     const std::vector<const double*>& columns) {
  kv::ScopedCLocale cNumbers;  // libxlsxwriter writes its numbers with printf
  if (!m_sheet) return fail("no sheet");
  if (firstRow + rows > kMaxRows || columns.size() > kMaxColumns) return fail("rows outside the sheet");
  if (rows == 0 || columns.empty()) return true;
  // libxlsxwriter keeps one row open, allocates every cell and prints it with fprintf when the
  // row is done: for a million rows of numbers that is most of the conversion's time. The rows
  // between the first and the last are therefore printed here in the very markup the library
  // writes for a row of unformatted numbers (`<row r="7"><c r="A7"><v>1.5</v></c>...</row>`),
  // straight into its sheet file after the open row, with the sheet's extent kept as its cell
  // calls keep it. The first row (which may be the open one, or lie before it and be refused)
  // and the last (which then stays open for later cells of the same row) go through the
  // library's cell calls, so everything around the rows behaves as before.
  if (!writeNumberRowByCell(firstRow, 0, columns)) return false;
  if (rows == 1) return true;
  lxw_worksheet_write_single_row(m_sheet);
  std::vector<std::string> letters(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) letters[c] = "<c r=\"" + columnLetters(c);
  // Per cell at most the reference, 7 digits of row, 24 characters of number and the tags.
  const std::size_t perRow = 32 + columns.size() * (letters.back().size() + 48);
  // Rows [from, to) of the block into `out`.
  auto print = [&](std::string& out, std::size_t from, std::size_t to) {
    out.resize((to - from) * perRow);
    char* p = out.data();
    char* const end = out.data() + out.size();
    for (std::size_t r = from; r < to; ++r) {
      char number[8];
      const std::size_t digits = static_cast<std::size_t>(
          std::to_chars(number, number + sizeof number, firstRow + r + 1).ptr - number);
      p = std::copy_n("<row r=\"", 8, p);
      p = std::copy_n(number, digits, p);
      p = std::copy_n("\">", 2, p);
      for (std::size_t c = 0; c < columns.size(); ++c) {
        p = std::copy(letters[c].begin(), letters[c].end(), p);
        p = std::copy_n(number, digits, p);
        p = std::copy_n("\"><v>", 5, p);
        p = printCellNumber(p, end, columns[c][r]);
        p = std::copy_n("</v></c>", 8, p);
      }
      p = std::copy_n("</row>", 6, p);
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
  };
  // Pieces of rows are printed on the workers, a few per worker at a time, and written in
  // their order: the file is the same for any worker count.
  constexpr std::size_t kPieceRows = 1024;
  const std::size_t pieces = (rows - 2 + kPieceRows - 1) / kPieceRows;
  const std::size_t batch = std::min<std::size_t>(pieces, 2 * std::size_t{kv::workerCount()});
  if (m_pieces.size() < batch) m_pieces.resize(batch);
  for (std::size_t b = 0; b < pieces; b += batch) {
    const std::size_t n = std::min(batch, pieces - b);
    kv::parallelFor(n, [&](std::size_t i) {
      const std::size_t from = 1 + (b + i) * kPieceRows;
      print(m_pieces[i], from, std::min(rows - 1, from + kPieceRows));
    });
    for (std::size_t i = 0; i < n; ++i)
      if (kv::failsByInjection(kv::FileOp::Write) ||
          std::fwrite(m_pieces[i].data(), 1, m_pieces[i].size(), m_sheet->file) != m_pieces[i].size())
        return fail("cannot write row " + std::to_string(firstRow + 2 + (b + i) * kPieceRows));
  }
  const auto last = static_cast<lxw_row_t>(firstRow + rows - 1);
  m_sheet->dim_rowmin = std::min(m_sheet->dim_rowmin, static_cast<lxw_row_t>(firstRow));
  m_sheet->dim_rowmax = std::max(m_sheet->dim_rowmax, static_cast<lxw_row_t>(last - 1));
  m_sheet->dim_colmin = 0;
  m_sheet->dim_colmax = std::max(m_sheet->dim_colmax, static_cast<lxw_col_t>(columns.size() - 1));
  m_sheet->optimize_row->row_num = last - 1;
  return writeNumberRowByCell(last, rows - 1, columns);
}

bool WorkbookStream::close() {
  kv::ScopedCLocale cNumbers;  // libxlsxwriter writes its numbers with printf
  if (!m_book) return fail("no workbook open");
  lxw_error rc = workbook_close(m_book);
  // The library writes the whole file in its close: one write of the file layer.
  if (rc == LXW_NO_ERROR && kv::failsByInjection(kv::FileOp::Write)) rc = LXW_ERROR_CREATING_XLSX_FILE;
  m_book = nullptr;
  m_sheet = nullptr;
  std::error_code ec;
  if (rc != LXW_NO_ERROR) {
    std::filesystem::remove(m_temporary, ec);
    return fail(lxw_strerror(rc));
  }
  kv::renameFile(m_temporary, m_target, ec);
  if (ec) {
    std::filesystem::remove(m_temporary, ec);
    return fail("cannot replace " + m_target.string());
  }
  return true;
}

void WorkbookStream::discard() {
  kv::ScopedCLocale cNumbers;  // libxlsxwriter writes its numbers with printf
  if (!m_book) return;
  // libxlsxwriter has no abandon call: closing writes the temporary, which then goes.
  workbook_close(m_book);
  m_book = nullptr;
  m_sheet = nullptr;
  std::error_code ec;
  std::filesystem::remove(m_temporary, ec);
}

}  // namespace kv::office
