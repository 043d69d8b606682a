/*
 * Converts sample counts between rates by way of the signal's duration, and copies a data file's
 * ".INF" companion. The two functions share no state.
 */
#include "core/general/SignalUtilities.h"

#include <cmath>
#include <string>

#include "core/general/FileUtilities.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

RescaledCount RescaleSampleCount(std::uint64_t count, std::uint64_t index, double rate1,
                                 double rate2) {
  RescaledCount r{count, index, 0.0};
  // Written as !(rate > 0.0) so that a NaN rate is caught too.
  if (rate1 == rate2 || !(rate1 > 0.0) || !(rate2 > 0.0)) return r;
  const double t = (static_cast<double>(count) - 1.0) / rate1;
  // n samples span n - 1 intervals: 1001 samples at 1000 Hz last 1 s, which at 500 Hz gives
  // trunc(500 + 1.01) = 501. The extra 0.01 keeps a product just below a whole number from losing
  // a sample.
  const double n = std::trunc(rate2 * t + 1.01);
  r.count = n < 1.0 ? 1 : static_cast<std::uint64_t>(n);
  r.remainder = t - static_cast<double>(r.count - 1) / rate2;
  r.index = static_cast<std::uint64_t>(std::trunc(rate2 * static_cast<double>(index) / rate1 + 2.5));
  return r;
}

void CopyInfSidecar(const CFilename& input, const CFilename& output) {
  const CFilename from = input.RemoveExtension() + ".INF";
  const CFilename to = output == " " ? from : CFilename(output.RemoveExtension() + ".INF");
  if (from == to || GetFileLength(from) == 0) return;
  std::string bytes;
  if (!kv::readWholeFile(from.ToPath(), bytes)) return;
  // Only a failed write is reported to the user.
  if (!kv::writeFileAtomically(to.ToPath(), bytes))
    kv::userReport().show(kv::format(kv::LoadString(62141).c_str(), std::string(to).c_str()), kv::LoadString(35401),
                          kv::MsgIcon::Error);
}
