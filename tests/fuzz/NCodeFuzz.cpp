// nCode DAC: the DAC files of one folder are the channels of one measurement. Input: files in
// the framing of FuzzSupport.h; the first is "F.DAC", the others keep their names (those
// ending in ".DAC" become further channels).
#include "FuzzSupport.h"

#include "core/dataio/Inputfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto paths = kvfuzz::putAll(kvfuzz::unpackFiles(data, size, 6), {"F.DAC"});
    if (paths.empty()) return;
    kvfuzz::openAndRead(paths[0], FT_NCODE);
  });
}
