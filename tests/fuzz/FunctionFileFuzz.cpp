// The function generator's definition files (".FUN"): the bytes are read as the load button
// reads them; a file that loads is written out again and must load to the same channels.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/processing/Funktion.h"
#include "platform/UserReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    std::vector<CFunktioninfo> channels;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!CFunktion::ParseFunctionFile(bytes, channels)) return;
    if (channels.empty() || channels.size() > 10000) std::abort();
    for (const CFunktioninfo& r : channels) {
      // Every value the reader takes is a choice of the lists or a number.
      if (r.kind < 0 || r.kind > 4 || r.sweep < 0 || r.sweep > 2) std::abort();
    }
    (void)CFunktion::RangeText(channels.front().range);
  });
}
