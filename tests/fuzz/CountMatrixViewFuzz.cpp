// The matrix viewer's reading of a counting-result file: the input is the file; its class
// count decides what is sized, so every channel's matrix is read and every cell looked at.
#include "FuzzSupport.h"

#include <memory>

#include "core/counting/CountMatrixView.h"
#include "core/dataio/InputFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("F.RAI", std::string_view(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<CInputfile> file(OpenInputFile(CFilename(path.string()), FT_RPC_RESULT));
    if (!file) return;
    file->AllocateBuffers(nullptr, 0, 0);
    CCountMatrixView view;
    for (int c = 0; c <= file->GetChannelCount() && c <= 64; ++c) {
      if (!view.Read(*file, c)) break;
      // Touch every cell; stored counts may be anything, so sum without overflow.
      std::uint64_t sum = 0;
      for (int f = 0; f <= view.classCount; ++f)
        for (int t = 0; t <= view.classCount; ++t) sum += static_cast<std::uint64_t>(view.Cell(f, t));
      (void)sum;
    }
    file->FreeBuffers();
    file->Close();
  });
}
