// Raw 256-channel recordings: detected by content, described by a LURAN header written beside
// them and read in place. Input: files in the framing of FuzzSupport.h; the first is the
// recording "REC1.DAT", the second (optional) the series' cache header "REC1.PK".
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto paths = kvfuzz::putAll(kvfuzz::unpackFiles(data, size, 2), {"REC1.DAT", "REC1.PK"});
    if (paths.empty()) return;
    kvfuzz::openAndRead(paths[0], 0);
  });
}
