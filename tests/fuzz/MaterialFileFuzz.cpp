// Material files (*.kvd): the input is the file. What reads is written again; the written text
// must read, and a second round must give the same text (the first write may round values to
// their formats, after that nothing changes).
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/material/WerkstoffFile.h"
#include "platform/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    static const kv::ManualClock clock(1766000000);
    kv::setClock(&clock);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CWerkstoffFile file;
    if (!file.ParseMaterialText(bytes)) return;
    for (const auto& s : file.snSets)
      if (s && (s->curveCount < 0 || s->curveCount > kCurveSlots)) std::abort();
    std::string first;
    if (!file.FormatMaterialText(first)) return;
    CWerkstoffFile again;
    if (!again.ParseMaterialText(first)) std::abort();
    std::string second;
    if (!again.FormatMaterialText(second)) std::abort();
    CWerkstoffFile third;
    std::string last;
    if (!third.ParseMaterialText(second) || !third.FormatMaterialText(last) || last != second)
      std::abort();
  });
}
