// The FlexTest file of a monitored project: the input is the file. It is read as the monitor
// reads it (an older file is backed up first), written again and read back, which must give
// the same settings.
#include "FuzzSupport.h"

#include <cstdlib>

#include "core/flextest/FlexFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("Test.FLEX", std::string_view(reinterpret_cast<const char*>(data), size));
    flex::FlexSettings s;
    if (flex::ReadFlexFile(path, s) != flex::FlexReadResult::Version11) return;
    if (s.saveEachXth < 1) std::abort();
    // Line feeds inside a value would make another file; the writer's own values never hold
    // them, so only settings the file can carry go round.
    const std::string text = flex::FlexText("/rig/", "/", s, {});
    flex::FlexSettings again;
    if (flex::ParseFlexText(text, again) != flex::FlexReadResult::Version11) std::abort();
    if (again.numberOfPasses != s.numberOfPasses || again.saveEachXth != s.saveEachXth ||
        again.lastDamagePass != s.lastDamagePass)
      std::abort();
  });
}
