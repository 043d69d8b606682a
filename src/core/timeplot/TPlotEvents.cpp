#include "core/timeplot/TPlotEvents.h"

#include <cstdint>
#include <cstdlib>

#include "core/general/ChannelSelection.h"

std::vector<CMarkInfo> EventFlagMarks(const std::function<std::string(const std::string&)>& header) {
  const long long n = std::atoll(header("NUM_TIME_FLAGS").c_str());
  std::vector<CMarkInfo> marks;
  // Each flag is a mark; a count beyond what a header can hold is not believed.
  for (long long i = 1; i <= n && i <= 100000; ++i) {
    std::string text = header("EVENT_ID.FLAG_" + std::to_string(i));
    CMarkInfo m;
    const std::string position = SplitNumberText(&text);
    m.position = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::atoll(position.c_str())));
    m.first = SplitNumberText(&text);
    m.second = SplitNumberText(&text);
    marks.push_back(std::move(m));
  }
  return marks;
}
