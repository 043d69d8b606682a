// The ASCII export is written only; what any bytes in its place get from its reading
// operations is their constant answers, and the factory has no reader for its code.
#include "FuzzSupport.h"

#include "core/dataio/ASCIIFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto files = kvfuzz::unpackFiles(data, size, 2);
    const auto paths = kvfuzz::putAll(files, {"F.TXT", "F.THE"});
    if (paths.empty()) return;
    kvfuzz::openAndRead(paths[0], FT_ASCII);
    CASCIIFile file(CFilename(paths[0].string()));
    if (!file.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true)) return;
    if (file.CheckFormat(0, true) || file.ReadHeader(0)) std::abort();
    kvfuzz::readEveryChannel(file);
    file.Close();
  });
}
