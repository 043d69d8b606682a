// The iteration report the chart document reads: tab-separated lines, a header and a reference
// row. What was read must fill the document and its chart without a crash, whatever the
// column and row counts and the values (a reference of 0 included).
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/charts/TestdrawDoc.h"
#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t nl = text.find('\n', from);
      if (nl == std::string::npos) nl = text.size();
      std::string line = text.substr(from, nl - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      from = nl + 1;
    }
    const IterationReport r = ParseIterationReport(lines);
    if (r.values.size() != r.rowNames.size()) std::abort();
    for (const auto& row : r.values)
      if (row.size() != r.channelNames.size()) std::abort();
    CTestdrawDoc doc;
    doc.Take(r);
    int leftOut = 0;
    // Written once: the profile file is rewritten by every write.
    static kv::Profile& profile = [] () -> kv::Profile& {
      kv::Profile& p = kv::Profile::user();
      p.writeString("Last_used", "Graph_plot", "1 2 3 ");
      return p;
    }();
    auto chart = IterationHistoryChart(doc, profile, leftOut);
    if (!chart || leftOut < 0) std::abort();
  });
}
