// The shared view operations that read outside bytes: by the first byte, the command line's
// "time" and "filt" texts, or a counting-result file handed to the mean-stress and class-count
// transformations (their class counts and channel counts size the matrices).
#include "FuzzSupport.h"

#include <string>

#include "core/operations/CommandLineRuns.h"
#include "core/project/CountingTransforms.h"
#include "core/documents/KolvarDoc.h"
#include "platform/UserReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    if (size == 0) return;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
      ParseTimePlotRun(std::string(rest), 64);
      ParseFilterRun(std::string(rest), [](const std::string& n) { return n.size() % 2 == 0; });
      return;
    }
    kvfuzz::put("A.RAI", rest);
    CKolvarDoc doc;
    doc.m_folder = CFilename(kvfuzz::scratch().string() + "/");
    CInputfileinfo r;
    r.FileName = "A.RAI";
    r.FormatCode = 10320;
    doc.m_files.push_back(r);
    doc.m_damageParams.resize(4);
    doc.m_damageParams[0].MeanStress = 1 + (data[0] >> 7);
    kv::UserReport& report = kv::userReport();
    ApplyMeanStressSensitivity(doc, nullptr, report);
    ReduceClassCount(doc, 1 + (data[0] >> 1) % 16, nullptr, report);
  });
}
