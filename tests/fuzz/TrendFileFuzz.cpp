// The rig's trend file and the frame header of its data files: the input is the trend file,
// counted as the monitor counts it, and its first line is taken as a FRAMES value whose
// planned length goes into the status display with a rate and a time from the next bytes; the
// same bytes as a status table lose the rows of one pass.
#include "FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/flextest/FlexRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::uint64_t last = 0;
    const std::function<void(std::uint64_t)> progress = [&](std::uint64_t read) {
      if (read < last) std::abort();  // the progress never runs backwards
      last = read;
    };
    const flex::TrendCount c = flex::CountTrendPasses(in, &progress);
    if (c.passes < 0 || (!c.headingFound && c.passes != 0)) std::abort();
    const flex::Frames f = flex::ParseFrames(text.substr(0, text.find('\n')));
    double rate = 0.0;
    std::int64_t elapsed = 0;
    if (size >= 16) {
      std::memcpy(&rate, data + size - 16, 8);
      std::memcpy(&elapsed, data + size - 8, 8);
    }
    const auto planned = static_cast<std::uint64_t>(f.planned < 0 ? 0 : f.planned) * 256u;
    const flex::FileStatusView v = flex::FileStatusFor("RUN01.RSP", size, planned, rate, elapsed % 100000000);
    if (v.text.find("nan") != std::string::npos || v.text.find("inf") != std::string::npos) std::abort();
    flex::PassesFor(c.passes, static_cast<int>(f.planned % 100000), rate);
    flex::FormatMinSec(rate);
    // The status table read back before a pass is evaluated again: rows only go, once.
    const std::string thinned = flex::WithoutStatusRow(text, static_cast<int>(f.planned % 1000));
    if (thinned.size() > text.size() ||
        flex::WithoutStatusRow(thinned, static_cast<int>(f.planned % 1000)) != thinned)
      std::abort();
  });
}
