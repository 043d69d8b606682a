// LURAN: the header file and its data file. Input: files in the framing of FuzzSupport.h; the
// first is the header "F.RMS", the second (by default "F.DTA") the data file, further ones may
// stand for the ".DAT" or the stored data-file name the reader also looks for.
#include "FuzzSupport.h"

#include "core/dataio/Inputfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto paths = kvfuzz::putAll(kvfuzz::unpackFiles(data, size, 4), {"F.RMS", "F.DTA"});
    if (paths.empty()) return;
    kvfuzz::openAndRead(paths[0], FT_LURAN);
  });
}
