/*
 * Turns the first sheet of a workbook into a sample file beside it. ReadExcelSheet splits the
 * sheet into leading text rows and a gapless block of numbers, and refuses it otherwise.
 * RunExcelImport offers the names and units found to the askColumns callback, then hands the
 * descriptions it left and the number columns to CTextConv for writing. An empty error text marks
 * a cancelled read, and an empty result means that no output was completed.
 */
#include "core/filetools/ExcelImport.h"

#include <variant>

#include "core/filetools/TextConv.h"
#include "core/filetools/TextInfo.h"
#include "office/Workbook.h"
#include "platform/Format.h"
#include "platform/LongWait.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

// Column letters have no zero digit, hence the shift by one in each round: column 27 starts with c
// = 28, gives "B", goes on with c = 1 and gives "A", so row 0 is named "AB1".
std::string cellName(std::size_t row, std::size_t col) {
  std::string letters;
  for (std::size_t c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

// The texts of a row from the first column on, up to the first cell that holds no text.
std::vector<std::string> textRow(const kv::office::Worksheet& ws, std::size_t row, std::size_t count) {
  // A gap ends the list early; ReadExcelSheet recognises it by a length below the column count.
  std::vector<std::string> out;
  for (std::size_t col = 0; col < count; ++col) {
    const kv::office::Cell* cell = ws.cell(row, col);
    if (!cell || !std::holds_alternative<std::string>(cell->value)) break;
    out.push_back(std::get<std::string>(cell->value));
  }
  return out;
}

}  // namespace

bool ReadExcelSheet(const std::filesystem::path& file, CExcelSheet& sheet, std::string& error,
                    kv::ProgressSink* waiting) {
  sheet = CExcelSheet();
  std::string why;
  // The file dialog offers old binary workbooks beside .xlsx ones.
  const bool xls = kv::iequals(file.extension().string(), ".xls");
  std::optional<kv::office::Workbook> book =
      xls ? kv::office::Workbook::loadXls(file, &why, waiting) : kv::office::Workbook::load(file, &why);
  if (!book) {
    // A read the person cancelled says nothing.
    error = xls && why.empty() ? std::string() : file.string() + "\n" + why;
    return false;
  }
  if (book->sheets().empty()) {
    error = kv::LoadString(4219);
    return false;
  }
  const kv::office::Worksheet& ws = book->sheets().front();
  const std::size_t rows = ws.rowCount(), cols = ws.columnCount();
  std::size_t header = 0;
  // The first column alone decides how many header rows there are. With three text rows the first
  // gives the names, the second the units, and the third is skipped.
  while (header < rows) {
    const kv::office::Cell* a = ws.cell(header, 0);
    if (!a || !std::holds_alternative<std::string>(a->value)) break;
    ++header;
  }
  // Refuses a sheet with no row left below the headers, such as an empty one or one whose first
  // column is all text.
  if (rows == header || cols == 0) {
    error = kv::LoadString(4219);
    return false;
  }
  if (header >= 1) sheet.names = textRow(ws, 0, cols);
  if (header >= 2) sheet.units = textRow(ws, 1, cols);
  if ((header >= 1 && sheet.names.size() != cols) || (header >= 2 && sheet.units.size() != cols)) {
    error = kv::LoadString(4219);
    return false;
  }
  // Every data cell must be there and be a number; a sheet that states more cells than it
  // holds is refused before anything is sized by its extent.
  const std::size_t dataRows = rows - header;
  std::size_t present = 0;
  for (const auto& [rc, cell] : ws.cells())
    if (rc.first >= header && std::holds_alternative<double>(cell.value)) ++present;
  // 10 data rows of 3 columns need exactly 30 numbers. The second condition catches a row count so
  // large that the product overflows and matches by chance.
  if (present != dataRows * cols || dataRows > present) {
    // Looks row by row for the first cell without a number, so that the message can name it.
    for (std::size_t r = header; r < rows; ++r)
      for (std::size_t c = 0; c < cols; ++c)
        if (!ws.number(r, c)) {
          error = kv::format("%s: %s", cellName(r, c).c_str(), kv::LoadString(39845).c_str());
          return false;
        }
  }
  // Values are stored by column, then by data row: with two header rows the sheet's row 2 becomes
  // index 0. The check above guarantees that each cell read here holds a double.
  sheet.values.assign(cols, std::vector<double>(dataRows));
  for (const auto& [rc, cell] : ws.cells())
    if (rc.first >= header) sheet.values[rc.second][rc.first - header] = std::get<double>(cell.value);
  sheet.rows = static_cast<int>(rows);
  sheet.columns = static_cast<int>(cols);
  sheet.headerRows = static_cast<int>(header);
  return true;
}

std::string RunExcelImport(const std::filesystem::path& workbook,
                           const std::function<bool(CTextInfo&)>& askColumns, kv::UserReport& report) {
  CExcelSheet sheet;
  std::string error;
  bool read = false;
  kv::runLongWait("Excel", kv::format(kv::LoadString(65719).c_str(), workbook.string().c_str()),
                  [&](kv::ProgressSink& waiting) {
                    read = ReadExcelSheet(workbook, sheet, error, &waiting);
                    return 0;
                  });
  if (!read) {
    // Shown only after the waiting has ended; a cancelled read has no text and ends silently.
    if (!error.empty()) report.show(error, kv::LoadString(35401), kv::MsgIcon::Error);
    return {};
  }
  CTextInfo info(sheet.columns);
  for (std::size_t k = 0; k < sheet.names.size(); ++k) info.names[k] = sheet.names[k];
  for (std::size_t k = 0; k < sheet.units.size(); ++k) info.units[k] = sheet.units[k];
  // These are starting values for the callback, which gets the object by reference and may change
  // them. The code below therefore reads info again instead of the sheet's names and units.
  info.headerLines = sheet.headerRows;
  info.outputCode = 300;
  // A missing callback counts as a refusal, and nothing is written.
  if (!askColumns || !askColumns(info)) return {};

  CTextConv conv;
  std::filesystem::path output = workbook;
  // The extension follows the choices made in the callback: "run.xlsx" becomes "run.RMS" for code
  // 100, otherwise "run.DRV" for the type "DRIVE" and "run.RSP" for any other.
  if (info.outputCode == 100) output.replace_extension(".RMS");
  else output.replace_extension(info.typeText == "DRIVE" ? ".DRV" : ".RSP");
  conv.SetOutputFormat(info.outputCode, output.extension().string());
  conv.SetSampleRate(info.sampleRate);
  conv.SetNoTimeColumn(info.firstColumnConverted);
  // The first channel's flag sets the data type for the whole output, and only for code 300.
  if (info.outputCode == 300 && !info.isFloat.empty() && info.isFloat[0]) conv.SetDataType(2);
  std::vector<CTextChannelInfo> channels;
  // The names, units, bits and isFloat lists must each hold at least channelCount entries after
  // the callback, as they are indexed without a check.
  for (int k = 0; k < info.channelCount; ++k) {
    CTextChannelInfo d;
    d.name = info.names[static_cast<std::size_t>(k)];
    d.text3 = info.units[static_cast<std::size_t>(k)];
    d.bits = info.bits[static_cast<std::size_t>(k)];
    d.isFloat = info.isFloat[static_cast<std::size_t>(k)] != 0;
    channels.push_back(d);
  }
  conv.SetChannelDescriptions(std::move(channels));
  conv.SetOutputName(output.string(), workbook.string());
  kv::ThreadUserReport fileMessages(report);
  // The length passed is that of the data rows alone: 12 sheet rows with 2 header rows give 10.
  if (!conv.WriteColumns(nullptr, sheet.values, 0, static_cast<std::int64_t>(sheet.rows - sheet.headerRows), 0))
    return {};
  return output.string();
}
