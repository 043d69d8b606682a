#pragma once
// CExcel_Test: the exports' one gateway to workbooks. The program once drove a spreadsheet
// program for this; here the workbook is held in memory (office/Workbook) and written as an
// .xlsx file, so the callers keep their sequence — start, new or opened workbook, sheets, cells,
// save, show or quit — and no spreadsheet program is needed. Old binary workbooks (.xls) open
// read-only.
//
// Sheets, rows and columns count from 1, as the callers have always counted them. Operations
// that the callers expect to fail loudly throw CExcelError; those that handled their failures
// themselves show the same English messages as before and return 0.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "office/Workbook.h"

// A failed operation on a workbook, sheet or cell (a sheet number beyond the sheets, a cell
// outside the sheet, a sheet name the workbook refuses).
class CExcelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "A" for 1, "Z" for 26, "AA" for 27, "XFD" for 16384: bijective base 26. Empty below 1.
std::string ColumnLetters(int column);
// "B12" for (12, 2).
std::string CellName(int row, int column);
// True when nobody else holds the file: it opens for writing and takes an exclusive lock.
bool OpenExclusively(const std::string& path);

// What SaveWorkbookAs did. Both nonzero results mean "no error", as callers testing the result
// as a flag have always read it; only kSaved means the file was written.
enum SaveWorkbookResult : int { kWorkbookSaveFailed = 0, kWorkbookSaved = 1, kWorkbookSaveDeclined = 2 };

class CExcel_Test {
 public:
  CExcel_Test() = default;
  virtual ~CExcel_Test();
  CExcel_Test(const CExcel_Test&) = delete;
  CExcel_Test& operator=(const CExcel_Test&) = delete;

  // ---- application ----------------------------------------------------------------------
  // Always succeeds and reports version 16, so callers write .xlsx files.
  int StartExcel();
  // Showing the workbook hands its saved file to the office viewer (OfficeShow.h): at once when
  // it has been saved, else after the next save.
  void SetVisible(int visible);
  void QuitExcel();

  // ---- workbooks --------------------------------------------------------------------------
  // A new workbook of at least `sheet` sheets; sheet number `sheet` becomes current.
  void NewWorkbook(int sheet);
  void EnsureSheetCount(int count);
  // A new sheet after the last one; it becomes the active sheet.
  void AddSheet();
  // Opens the workbook (.xlsx, or .xls read-only) and appends its sheet names to m_sheetNames;
  // the last sheet becomes current and sheets are from now on looked up by name.
  int GetSheetNames(const std::string& path);
  // Imports a tab-separated text file (Windows-1252) as a workbook of one sheet named
  // `sheetName` (first 31 characters) or "EKO"; fields such as "-1,234.5" become numbers.
  int OpenTextWorkbook(const std::string& path, const std::string& sheetName);
  // Opens a workbook and names its first sheet (first 31 characters, "EKO" when empty).
  void OpenWorkbook(const std::string& path, const std::string& sheetName);
  void SaveWorkbook();
  // Saves under `path` (".xlsx" put in place of the extension unless the name holds "xlsx" or
  // "XLSX") through the one save road (WorkbookSave.h), asking before an existing file is
  // replaced unless told not to. The old file is replaced only by a complete new one.
  int SaveWorkbookAs(const std::string& path, bool askBeforeReplacing = true);
  void CloseWorkbook();
  void CloseAllWorkbooks();

  // ---- sheets -----------------------------------------------------------------------------
  // The sheet name as the sheet gets it: ":\/?*[]" become "_"; a name of more than 31
  // characters loses its extension, and when still too long becomes its first characters and
  // "_<n>" with the next number of `counter` (at most 31 characters in all).
  static std::string CleanSheetName(const std::string& name, int& counter);
  void SelectSheet(int index, const std::string& name);
  void RenameSheet(int index, const std::string& name);
  // The sheet called `name` (compared with case), added and made current when missing. The
  // pointer is valid until the next sheet is added or deleted.
  kv::office::Worksheet* FindOrAddSheet(const std::string& name);
  void DeleteSheet(const std::string& name);
  std::string GetSheetName(int index);
  // Makes sheet `index` current; false (and no sheet current) when the workbook has none such.
  bool SelectSheetCells(int index);
  // A copy of sheet 1 right after it, named as the spreadsheet program names copies
  // ("Sheet1 (2)"); the current sheet stays the one it was.
  void CopySheet();
  // Every occurrence of `what` (without case) in the texts of A1:Z500 of the current sheet
  // becomes `replacement`; a text that then reads wholly as a number is stored as that number.
  // Without a workbook or sheet nothing happens.
  void ReplaceText(const std::string& what, const std::string& replacement);
  // The picture file (PNG, JPEG, GIF or BMP) on the current sheet, its corner at A1; another or
  // an unreadable file throws CExcelError and leaves the sheet as it was.
  void InsertPicture(const std::string& path);
  int SheetCount() const;
  int GetUsedRowCount();
  int GetUsedColumnCount();
  std::string GetDecimalSeparator() const { return "."; }

  // ---- cells of the current sheet ---------------------------------------------------------
  // Single values go in as texts: "%.6g" for doubles, "%i" for ints; a text that reads wholly
  // as a number (decimal point ".") is stored as that number. `border` frames the cell, `bold`
  // makes it bold and vertically centred.
  void WriteCellText(int row, int column, const std::string& text, int bold, int border);
  void WriteCellDouble(int row, int column, double value, int bold, int border);
  void WriteCellInt(int row, int column, int value, int bold, int border);
  void WriteRangeText(const std::string& cellName, const std::string& text, int bold, int border);
  void WriteRangeInt(const std::string& cellName, int value, int bold, int border);
  void WriteRangeDouble(const std::string& cellName, double value, int bold, int border);

  // columnValues[j][i] is row i of column j. The block is clamped to the sheet's 1,048,576 rows
  // and 16,384 columns. `orientation` is the text rotation in degrees.
  void WriteDoubleBlock(int row, int column, int rows, int columns, const double* const* columnValues,
                        int bold, int border, int orientation);
  // One row of texts when rows is 1, else one column (the first column of a larger block);
  // throws std::invalid_argument when `texts` holds fewer texts than that.
  void WriteTextBlock(int row, int column, int rows, int columns, const std::vector<std::string>& texts,
                      int bold, int border, int orientation);
  // rowValues[i][j] is row i, column j; at most 32767 rows and columns.
  void WriteIntBlock(int row, int column, int rows, int columns, const int* const* rowValues, int bold,
                     int border, int orientation);
  // Fills columnValues[j][i] (cells without a number give 0) and each column's maximum and
  // minimum; 0 with nothing touched for an empty block.
  int ReadDoubleBlock(int row, int column, int rows, int columns, double** columnValues, double* maxima,
                      double* minima);
  // The texts of `count` cells from firstColumn on, up to the first cell without text.
  void ReadTextRow(int row, int firstColumn, int count, std::vector<std::string>& texts);
  int CountTextRows();
  // "(NULL)" for an empty cell, the text, or a number with "%f".
  std::string ReadCellText(int row, int column);
  int CountFilledRows();
  int CountFilledColumns();

  // ---- formats ----------------------------------------------------------------------------
  void SetBoldCentered(const std::string& cellName);
  void SetCellBoldCentered(int row, int column);
  // `colour` is 0x00BBGGRR, as the callers give it.
  void SetInteriorColor(int row, int column, int rows, int columns, unsigned colour);
  // An entry of the classic 56-colour index; any other index is the automatic colour.
  void SetFontColorIndex(int row, int column, int rows, int columns, int colorIndex, int bold);
  void SetFontSize(int firstRow, int firstColumn, int lastRow, int lastColumn, int size, int bold);
  void SetNumberFormat(int row, int column, int rows, int columns, const std::string& format);
  // Every border of every cell of the range: 1 hairline, 2 thin, 3 medium, 4 thick.
  void SetBorderWeight(int firstRow, int firstColumn, int lastRow, int lastColumn, int weight);
  void SetBorderWeightBlock(int row, int column, int extraRows, int extraColumns, int weight);
  // mode 0: values and formats, 1: values, 2: formats; any other mode does nothing.
  void ClearRange(int row, int column, int rows, int columns, int mode);
  void AutoFitColumn(int column);

  // ---- state the callers read -------------------------------------------------------------
  int m_sheetCounter = 0;
  std::vector<std::string> m_sheetNames;
  int m_workbookOpened = 0;
  int m_version = 0;
  std::unique_ptr<kv::office::Workbook> m_workbook;
  int m_worksheet = 0;  // the current sheet's number, 0 for none

  // The current sheet; throws CExcelError when there is none.
  kv::office::Worksheet& Sheet();
  // The path the workbook was last opened from or saved to.
  const std::string& SavedPath() const { return m_path; }

 private:
  kv::office::Workbook& Book();
  void Show();
  void Frame(int row, int column, int rows, int columns, kv::office::BorderWeight weight);
  void BoldCentered(int row, int column, int rows, int columns);
  void CheckCell(int row, int column) const;
  void InsertSheetAt(int position, std::string name);
  std::string NextSheetName();

  bool m_started = false;
  bool m_visible = false;
  bool m_readOnly = false;
  int m_active = 0;          // the active sheet's number (where a new sheet goes)
  int m_newSheetNumber = 0;  // numbers the default names of added sheets
  std::string m_path;
};
