// Old binary workbooks (.xls) read through libfreexl: the exports that once opened them in a
// spreadsheet program read their sheets and values; nothing writes this format any more.
#include <freexl.h>

#include "office/Workbook.h"

namespace kv::office {

std::optional<Workbook> Workbook::loadXls(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Workbook> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const void* handle = nullptr;
  int rc = freexl_open(file.c_str(), &handle);
  if (rc != FREEXL_OK) {
    if (handle) freexl_close(handle);
    return fail("not a readable .xls workbook (" + std::to_string(rc) + ")");
  }
  struct Closer {
    const void* h;
    ~Closer() { freexl_close(h); }
  } closer{handle};

  unsigned int sheets = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
    return fail("no worksheets");
  Workbook book;
  for (unsigned int s = 0; s < sheets && s <= 0xFFFF; ++s) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) != FREEXL_OK)
      return fail("unreadable sheet name");
    Worksheet& sheet = book.addSheet(name ? name : "");
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK)
      return fail("unreadable sheet " + sheet.name());
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
      return fail("unreadable size of sheet " + sheet.name());
    // The format allows 65,536 rows of 256 columns; a header claiming more is broken.
    if (rows > 65536 || columns > 256) return fail("sheet larger than the format allows: " + sheet.name());
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
        switch (v.type) {
          case FREEXL_CELL_INT: sheet.setNumber(r, c, v.value.int_value); break;
          case FREEXL_CELL_DOUBLE: sheet.setNumber(r, c, v.value.double_value); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            if (v.value.text_value) sheet.setText(r, c, v.value.text_value);
            break;
          default: break;
        }
      }
  }
  return book;
}

}  // namespace kv::office
