// The MotionSolve model document: the input is a model file. Its channel candidates are listed,
// a drive is written into every spline the candidates name (and one the model lacks), the
// result is parsed again and must give the same candidates; what the edit refuses leaves the
// document as it was.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/iteration/MotionSolve.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const std::string original(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> candidates;
    if (!kv::vi::MsModelCandidates(original, candidates)) return;
    const double values[] = {0.0, 1.5, -2.25e-7, 3.0e100};
    kv::vi::MsModelEdit edit;
    edit.points = 4;
    edit.endTime = 0.04;
    edit.printInterval = 0.01;
    for (const std::string& c : candidates) {
      if (!kv::startsWith(c, "Reference_Spline/")) continue;
      const long id = static_cast<long>(static_cast<int>(std::strtoul(c.c_str() + 17, nullptr, 10)));
      edit.splines.push_back({id, kv::vi::MsSplineText(values, 4, 0.01)});
      if (edit.splines.size() >= 16) break;
    }
    std::string document = original;
    if (kv::vi::MsApplyModelEdit(document, edit)) {
      kvfuzz::put("model.xml", document);
      std::vector<std::string> again;
      if (!kv::vi::MsModelCandidates(document, again) || again != candidates) std::abort();
    } else if (document != original) {
      std::abort();
    }
    kv::vi::MsModelEdit missing = edit;
    missing.splines.push_back({2147483647L, "\n"});
    std::string untouched = original;
    long lacking = 0;
    if (!kv::vi::MsApplyModelEdit(untouched, missing, &lacking) && untouched != original) std::abort();
  });
}
