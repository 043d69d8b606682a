// A comma-separated grid file, loaded into a grid and written back as text.
#include <string_view>

#include "GridFuzzers.h"
#include "core/tables/Grid.h"
#include "core/tables/GridXml.h"

// Formats each row of the loaded grid as one CSV line and discards the result, so the run checks
// no output; refused text ends it early with 0.
int FuzzGridCsv(const std::uint8_t* data, std::size_t size) {
  CGrid grid(2, 2);
  grid.SetClientSize(300, 200);
  if (!LoadCommaSeparatedText(grid, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  // Bounds are read from the grid after the load, so they hold even if the text changed the
  // initial 2 by 2 size.
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    std::vector<std::string> values;
    for (int c = 0; c < grid.GetColumnCount(); ++c) values.push_back(grid.GetItemText(r, c));
    FormatCsvLine(values);
  }
  return 0;
}

#ifdef KOLVAR_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return FuzzGridCsv(data, size); }
#endif
