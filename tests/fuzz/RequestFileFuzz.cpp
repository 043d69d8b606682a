// The request-file reader: the input is a solver's request file. It is listed, then converted
// with every channel it lists (RPC III and LURAN) and the result read back; a count line or a
// step count far beyond the file's bytes must give an error, never an allocation of that size.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/RequestFile.h"
#include "core/iteration/Responses.h"
#include "platform/UserReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto path = kvfuzz::put("run.req", bytes);
    kv::ScriptedUserReport report;
    std::vector<ViChannel> list;
    kv::vi::ReqTimeBase base;
    if (!kv::vi::ReadReqFile(path.string(), list, base, report)) return;
    // Every step costs at least one line end (or the last line), every request two lines.
    if (base.pointCount > static_cast<double>(size) + 1) std::abort();
    if (list.size() > 6 * (size / 2 + 1)) std::abort();
    if (list.size() > 64) list.resize(64);
    for (int format : {300, 100}) {
      std::vector<ViChannel> chosen = list;
      kv::vi::ViRunState run;
      kv::vi::CollectRequest request;
      request.requestFile = path.string();
      request.formatCode = format;
      request.channels = &chosen;
      request.sampleRate = base.sampleRate;
      request.pointCount = base.pointCount;
      kv::vi::CollectOutcome outcome;
      if (kv::vi::CollectResponses(run, report, "fuzz", request, &outcome) && !chosen.empty())
        std::abort();  // the records were taken over
      if (!outcome.output.empty()) kvfuzz::openAndRead(outcome.output.ToPath(), 0);
    }
  });
}
