// The rig's procedure file: the input is the file's text. Every name it gives must be a plain
// name of the chosen folder, the channel count comes only from a count line, and the file
// names must show as reference texts without a crash.
#include "FuzzSupport.h"

#include <cstdlib>

#include "core/flextest/FlexPreparation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const flex::ProcedureFile p = flex::ParseProcedure(text);
    if (!p.channelsFound && p.channels != 0) std::abort();
    std::string list;
    for (const std::string& n : p.names) {
      if (n.empty() || n == "." || n == ".." || n.find_first_of("/\\") != std::string::npos) std::abort();
      if (n.find(".RSP") == std::string::npos) std::abort();
      list += n + "\n";
    }
    if (flex::CountReferences(list) != static_cast<int>(p.names.size())) std::abort();
    flex::ReferenceDisplayText(list);
    flex::TotalDurationText(static_cast<double>(p.channels) * 3600.0);
  });
}
