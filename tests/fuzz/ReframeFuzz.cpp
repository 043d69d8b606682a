// Re-framing an RPC III time history: the input's first two bytes choose the new frame and
// group sizes, the rest is the file. Whatever is re-framed is opened and read again.
#include "FuzzSupport.h"

#include "core/filetools/RpcReframe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    if (size < 2) return;
    kvfuzz::beginInput();
    // Frames of 1 to 4096 points (powers of two and odd sizes), groups of 1 to 8 frames.
    const int frame = (data[0] & 0x80) ? 1 << (data[0] % 13) : 1 + data[0] * 16;
    CRpcFraming framing{frame, frame * (1 + data[1] % 8)};
    const auto path =
        kvfuzz::put("F.RSP", std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    std::string why;
    if (ReframeRpcFile(path, framing, why) == ReframeResult::Reframed) kvfuzz::openAndRead(path, 300);
  });
}
