#pragma once
// WorkbookStream: a workbook (.xlsx) written row by row straight to disk, for sheets far larger
// than `Workbook` can hold in memory (a million rows of measured values). Sheets are written one
// after the other, each row once and in order; only the row being written is kept in memory.
// The file is written under a temporary name beside the target and renamed over it by close(),
// so an interrupted or failed write never leaves a half workbook under the target's name.
//
// Rows and columns count from 0 (cell A1 is row 0, column 0).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace kv::office {

class WorkbookStream {
 public:
  // The limits of an .xlsx sheet.
  static constexpr std::size_t kMaxRows = 1048576;
  static constexpr std::size_t kMaxColumns = 16384;

  WorkbookStream() = default;
  ~WorkbookStream();  // an unfinished workbook is thrown away
  WorkbookStream(const WorkbookStream&) = delete;
  WorkbookStream& operator=(const WorkbookStream&) = delete;

  // Starts the workbook for `file`; false (with `error()`) when it cannot be created.
  bool open(const std::filesystem::path& file);
  // Appends a sheet and makes it the one written to. Names follow Workbook::addSheet's rules.
  bool addSheet(const std::string& name);
  // One row of texts from column 0, bold and centred when `header`.
  bool writeTextRow(std::size_t row, const std::vector<std::string>& texts, bool header);
  // `rows` rows from `firstRow`, column k taken from columns[k][0..rows-1].
  bool writeNumberRows(std::size_t firstRow, std::size_t rows,
                       const std::vector<const double*>& columns);
  // Writes the file and puts it in place; false (with `error()`) when that fails, and the
  // target is then left as it was.
  bool close();
  // Throws the unfinished workbook away.
  void discard();

  const std::string& error() const { return m_error; }

 private:
  bool fail(std::string why);
  bool writeNumberRowByCell(std::size_t row, std::size_t r, const std::vector<const double*>& columns);

  lxw_workbook* m_book = nullptr;
  lxw_worksheet* m_sheet = nullptr;
  lxw_format* m_header = nullptr;
  std::filesystem::path m_target, m_temporary;
  std::string m_error;
  std::vector<std::string> m_pieces;  // rows of numbers printed, not yet in the sheet file
};

}  // namespace kv::office
