// The stored form of the channel grid: loaded into a grid that already holds a table (which a
// refused form must leave as it was), written again, and the written form must load to the
// same bytes.
#include <cstdlib>
#include <string>
#include <string_view>

#include "GridFuzzers.h"
#include "core/tables/ChannelGrid.h"

int FuzzGridArchive(const std::uint8_t* data, std::size_t size) {
  CChannelGrid grid;
  grid.AddRow("r");
  grid.AddColumn("c");
  grid.SelectCell(0, 0);
  const std::string before = grid.Serialize("Arial", 14);
  std::string font = "Arial";
  int height = 14;
  if (!grid.Load(std::string_view(reinterpret_cast<const char*>(data), size), font, height)) {
    if (grid.Serialize(font, height) != before || grid.GetSelectedRows().size() != 1) std::abort();
    return 0;
  }
  if (static_cast<int>(grid.GetSelectedRows().size()) != grid.CountSelected()) std::abort();
  const std::string written = grid.Serialize(font, height);
  CChannelGrid again;
  std::string font2;
  int height2 = 0;
  if (!again.Load(written, font2, height2) || again.Serialize(font2, height2) != written) std::abort();
  return 0;
}

#ifdef KOLVAR_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return FuzzGridArchive(data, size); }
#endif
