// A workbook as the Excel import reads it: worksheet 1 taken apart into header rows and number
// columns, then written as an RPC III file that is read back. The input is the .xlsx itself.
#include "FuzzSupport.h"
#include "core/filetools/ExcelImport.h"
#include "core/filetools/TextInfo.h"
#include "platform/UserReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto book = kvfuzz::put("F.xlsx", std::string_view(reinterpret_cast<const char*>(data), size));
    CExcelSheet sheet;
    std::string error;
    if (!ReadExcelSheet(book, sheet, error)) return;
    kv::ScriptedUserReport report;
    const std::string out = RunExcelImport(book, [](CTextInfo& info) {
      info.outputCode = 300;
      info.firstColumnConverted = 1;
      return true;
    }, report);
    if (!out.empty()) kvfuzz::openAndRead(out, 0);
  });
}
