#pragma once
// The Excel import: worksheet 1 of a workbook (.xlsx, or an old .xls) becomes one time-history
// file. Leading
// text cells in column A are header rows: row 1 gives the channel names, row 2 (when there are
// two) the units; every cell below them must be a number.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CTextInfo;
namespace kv {
class ProgressSink;
class UserReport;
}

struct CExcelSheet {
  int rows = 0;         // R: the used rows
  int columns = 0;      // K: the used columns
  int headerRows = 0;   // H: consecutive text cells in column A from row 1
  std::vector<std::string> names, units;
  std::vector<std::vector<double>> values;  // per column, rows H+1 .. R
};

// Reads worksheet 1 of an .xlsx or an old binary .xls workbook. False with `error` set when the
// file is no readable workbook, has no sheet, is formatted otherwise than described above (the
// message of string 4219), or holds a cell below the header rows that is no number (named by
// its reference, as "B7"); false with an empty `error` when the person cancelled the read
// (asked of `waiting` when given, else of the long wait of an .xls read).
bool ReadExcelSheet(const std::filesystem::path& file, CExcelSheet& sheet, std::string& error,
                    kv::ProgressSink* waiting = nullptr);

// The whole import: reads the sheet, lets `askColumns` confirm the columns (false: Cancel) and
// writes "<workbook without extension>" + ".RMS", ".DRV" or ".RSP" beside the workbook. The
// output's path on success, empty otherwise (a refusal is reported, a cancel is not). The read
// of a full sheet takes seconds: it is a long wait (LongWait.h), which from the GUI thread runs
// on a worker behind the progress window.
std::string RunExcelImport(const std::filesystem::path& workbook,
                           const std::function<bool(CTextInfo&)>& askColumns, kv::UserReport& report);
