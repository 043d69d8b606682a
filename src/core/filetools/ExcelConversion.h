#pragma once
// "Konveriertung zu Excel": every data file of a document written as a workbook beside it, a
// time column and one column per selected channel, the samples of the file's evaluation range
// split over sheets "Values # 1", "Values # 2", ... of at most the sheet's row limit minus the
// two header rows (channel names, then units in brackets).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/general/Filename.h"

class CKolvarDoc;
namespace kv {
class ProgressSink;
class UserReport;
}

struct CExcelLimits {
  std::size_t rows = 1048576;    // rows of a sheet, header rows included
  std::size_t columns = 16384;   // columns of a sheet, the time column included
  // Data rows per sheet: the two header rows are not counted.
  std::size_t RowsPerSheet() const { return rows > 2 ? rows - 2 : 1; }
};

// "<folder><name without extension>_ex.XLSx".
CFilename ExcelOutputName(const CFilename& folder, const CFilename& fileName);

// The number of sheets of a file of `samples` samples: samples / rows per sheet + 1 (a file of
// exactly one sheet's rows gets a second sheet holding only the header rows).
std::size_t ExcelSheetCount(std::uint64_t samples, const CExcelLimits& limits);

struct CExcelConversionResult {
  int written = 0;        // workbooks written
  bool declined = false;  // the person kept existing workbooks: nothing was written
  bool failed = false;    // a file could not be read or a workbook not written: the run ended
};

// Converts every file of the document in list order. Existing workbooks of the run are asked
// about once ("At least one Excelfile exists? ..."): Yes deletes them all before the first
// conversion, No writes nothing. A file that cannot be opened, lacks a selected channel or
// whose workbook cannot be written ends the run with a message; workbooks written before stay.
CExcelConversionResult ConvertToExcel(CKolvarDoc& doc, kv::ProgressSink& progress,
                                      kv::UserReport& report, const CExcelLimits& limits = {});
