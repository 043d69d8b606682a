/*
 * Converts a plot range between its two text fields and 1-based sample numbers. In seconds mode
 * sample = seconds * rate + 1, and FormatPlotRange undoes what ReadPlotRange computes, to two
 * decimals. ReadPlotRange parses both fields before it touches the range, then limits the result
 * to the record.
 */
#include "core/plots/PlotSetup.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace {

// The number of a field; false when anything but blanks follows it.
bool ParseField(const std::string& text, double& value) {
  const std::string t = kv::trim(text);
  if (t.empty()) {
    value = 0;
    return true;
  }
  const char* begin = t.c_str();
  char* end = nullptr;
  value = kv::strtodC(begin, &end);
  // Blanks are already trimmed, so the number must reach the terminator: "12a" is refused, as are
  // infinite values.
  return end && *end == '\0' && std::isfinite(value);
}

// A sample position from a value that may be negative or beyond any sample count.
std::uint64_t ToSample(double v) {
  // The negated test also catches NaN. Converting a double beyond the 64-bit range is undefined in
  // C++, hence the upper limit.
  if (!(v > 0)) return 0;
  if (v >= 1.8e19) return UINT64_MAX;
  return static_cast<std::uint64_t>(v);
}

}  // namespace

std::pair<std::string, std::string> FormatPlotRange(const PlotRange& r) {
  if (r.seconds) {
    const double rate = r.rate > 0 ? r.rate : 1.0;
    return {kv::format("%.2f", (static_cast<double>(r.start) - 1) / rate),
            kv::format("%.2f", (static_cast<double>(r.end) - 1) / rate)};
  }
  return {kv::format("%llu", static_cast<unsigned long long>(r.start)),
          kv::format("%llu", static_cast<unsigned long long>(r.end))};
}

bool ReadPlotRange(const std::string& startText, const std::string& endText,
                   std::uint64_t recordEnd, PlotRange& r, kv::UserReport& report) {
  const auto refuse = [&] {
    report.show(kv::LoadString(35407), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  };
  double a = 0, b = 0;
  if (!ParseField(startText, a) || !ParseField(endText, b)) return refuse();
  // A file without a rate still needs a divisor; its samples are then its seconds.
  const double rate = r.rate > 0 ? r.rate : 1.0;
  if (r.seconds) {
    // The 1.5 is the 1-based offset plus rounding: 0.5 s at 1000 samples per second gives 501.5,
    // cut to 501.
    r.start = ToSample(a * rate + 1.5);
    r.end = ToSample(b * rate + 1.5);
    r.startTime = a;
    r.endTime = b;
  } else {
    r.start = ToSample(a + 0.5);
    r.end = ToSample(b + 0.5);
    r.startTime = (a - 1) / rate;
    r.endTime = (b - 1) / rate;
  }
  if (r.start == 0) r.start = 1;
  if (r.end < 2) r.end = 2;
  if (recordEnd >= 1 && r.start >= recordEnd) {
    r.start = recordEnd - 1;
    r.startTime = static_cast<double>(recordEnd - 1) / rate;
  }
  if (r.end > recordEnd) {
    r.end = recordEnd;
    r.endTime = static_cast<double>(recordEnd) / rate;
  }
  // Different entries can meet here, as 0.5 s and 0.5003 s at rate 1000 both give 501. The range
  // already holds the new values when this refuses.
  if (r.start == r.end) return refuse();
  return true;
}
