// DIAdem-style files: the text header and the channel data files it names. Input: files in the
// framing of FuzzSupport.h; the first is the header "F.DAT", the others keep their names (the
// header refers to them by name).
#include "FuzzSupport.h"

#include "core/dataio/Inputfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto paths = kvfuzz::putAll(kvfuzz::unpackFiles(data, size, 6), {"F.DAT"});
    if (paths.empty()) return;
    kvfuzz::openAndRead(paths[0], FT_DIADEM);
  });
}
