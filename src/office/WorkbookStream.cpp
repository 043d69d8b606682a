#include "office/WorkbookStream.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <system_error>

#include "office/XlsxwriterUtil.h"
#include "platform/CLocale.h"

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

bool WorkbookStream::writeNumberRows(std::size_t firstRow, std::size_t rows,
                                     const std::vector<const double*>& columns) {
  kv::ScopedCLocale cNumbers;  // libxlsxwriter writes its numbers with printf
  if (!m_sheet) return fail("no sheet");
  if (firstRow + rows > kMaxRows || columns.size() > kMaxColumns) return fail("rows outside the sheet");
  for (std::size_t r = 0; r < rows; ++r) {
    const auto row = static_cast<lxw_row_t>(firstRow + r);
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (worksheet_write_number(m_sheet, row, static_cast<lxw_col_t>(c), columns[c][r], nullptr) !=
          LXW_NO_ERROR)
        return fail("cannot write row " + std::to_string(row + 1));
  }
  return true;
}

bool WorkbookStream::close() {
  kv::ScopedCLocale cNumbers;  // libxlsxwriter writes its numbers with printf
  if (!m_book) return fail("no workbook open");
  const lxw_error rc = workbook_close(m_book);
  m_book = nullptr;
  m_sheet = nullptr;
  std::error_code ec;
  if (rc != LXW_NO_ERROR) {
    std::filesystem::remove(m_temporary, ec);
    return fail(lxw_strerror(rc));
  }
  std::filesystem::rename(m_temporary, m_target, ec);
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
