// Macro files: the input is the file. It is loaded as the player and the editor load it, then
// written, loaded and written again: the second text must be the first (the same tree).
#include <cstdlib>

#include "FuzzSupport.h"

#include "core/macro/Macro.h"
#include "platform/UserReport.h"

namespace {

std::string Text(const CMacro& macro) {
  CXXMLFile xml;
  macro.WriteDocument(xml);
  std::string out;
  xml.WriteToString(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("F.mac", std::string_view(reinterpret_cast<const char*>(data), size));
    CMacro macro;
    if (!macro.LoadMacroFile(path.string(), kv::userReport())) return;
    const std::string first = Text(macro);
    const auto again = kvfuzz::put("G.mac", first);
    CMacro second;
    if (!second.LoadMacroFile(again.string(), kv::userReport())) std::abort();
    if (Text(second) != first) std::abort();
  });
}
