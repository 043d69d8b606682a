// An old binary workbook (.xls) as the exports open it: its sheet names, every sheet chosen by
// name and its used cells read, then saved as an .xlsx. The input is the .xls itself.
#include <vector>

#include "FuzzSupport.h"
#include "core/services/Excel_Test.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto book = kvfuzz::put("W.xls", std::string_view(reinterpret_cast<const char*>(data), size));
    CExcel_Test xl;
    xl.StartExcel();
    if (!xl.GetSheetNames(book.string())) return;
    for (const std::string& name : std::vector<std::string>(xl.m_sheetNames)) {
      xl.SelectSheet(1, name);
      const int rows = std::min(xl.GetUsedRowCount(), 64), columns = std::min(xl.GetUsedColumnCount(), 16);
      for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) xl.ReadCellText(r, c);
      std::vector<std::string> texts;
      xl.ReadTextRow(1, 1, columns, texts);
    }
    xl.SaveWorkbookAs((kvfuzz::scratch() / "W.xlsx").string());
  });
}
