/*
 * Derives the name of a limits file and reads or writes it as tab-separated text. Reading sets one
 * default record per channel first and then overwrites line by line, so the limits are filled even
 * when the result is false.
 */
#include "core/counting/DamageLimits.h"

#include <cmath>

#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

CFilename DamageLimitPath(const CFilename& dataFile) {
  return CFilename(std::string(dataFile.RemoveExtension()) + ".LIM");
}

bool ReadDamageLimits(const CFilename& path, const std::vector<std::string>& channels,
                      std::vector<CDamageLimit>& limits) {
  limits.assign(channels.size(), CDamageLimit());
  for (std::size_t c = 0; c < channels.size(); ++c) limits[c].channel = channels[c];
  std::vector<std::string> lines;
  if (!kv::readTextLines(path.ToPath(), lines)) return false;
  // Lines and channels are matched by position alone; the name in a line's first field is not
  // compared.
  for (std::size_t c = 0; c < channels.size() && c < lines.size(); ++c) {
    const std::vector<std::string> fields = kv::split(lines[c], '\t');
    if (fields.size() < 3) continue;
    const std::string lower = kv::trim(fields[1]), upper = kv::trim(fields[2]);
    const double lo = kv::parseDouble(lower), hi = kv::parseDouble(upper);
    // A field that is no number would read as 0 and silence the watch: the default stays.
    const auto isNumber = [](const std::string& t, double v) {
      return !t.empty() && std::isfinite(v) && t.find_first_not_of("+-0123456789.eE") == std::string::npos;
    };
    // Both limits must be numbers or neither is taken over: "0.5" beside "abc" leaves 0.8 and 1.2.
    // The character test also refuses "nan" and decimal commas.
    if (isNumber(lower, lo) && isNumber(upper, hi)) {
      limits[c].lower = lo;
      limits[c].upper = hi;
    }
  }
  return true;
}

bool WriteDamageLimits(const CFilename& path, const std::vector<CDamageLimit>& limits) {
  std::string text;
  for (const CDamageLimit& l : limits)
    text += l.channel + kv::format("\t%.3f", l.lower) + kv::format("\t%.3f\r\n", l.upper);
  return kv::writeFileAtomically(path.ToPath(), kv::utf8ToCp1252(text));
}
