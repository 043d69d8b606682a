// The solver completion test: the input is a solver's log file. The test on the file must agree
// with the test on the file's last 300 bytes, for every solver's end texts.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/iteration/SolverLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto path = kvfuzz::put("run.log", bytes);
    const std::string_view tail =
        bytes.size() > kv::vi::kLogTailBytes ? bytes.substr(bytes.size() - kv::vi::kLogTailBytes) : bytes;
    for (auto texts : {std::span<const std::string_view>(kv::vi::kMotionSolveEndTexts),
                       std::span<const std::string_view>(kv::vi::kAdamsSimpackEndTexts)}) {
      if (kv::vi::LogHoldsEndText(path, texts) != kv::vi::TailHoldsEndText(tail, texts))
        std::abort();
    }
  });
}
