// RPC III time histories: the input is the file.
#include "FuzzSupport.h"

#include "core/dataio/Inputfile.h"
#include "core/dataio/InputFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("F.RSP", std::string_view(reinterpret_cast<const char*>(data), size));
    kvfuzz::openAndRead(path, FT_RPC);
    // The half-frame view of the same file.
    std::unique_ptr<CInputfile> file(OpenInputFile(CFilename(path.string()), FT_RPC));
    if (!file) return;
    file->SetHalfFrameMode(1);
    kvfuzz::readEveryChannel(*file);
    file->SetHalfFrameMode(0);
    file->Close();
  });
}
