/*
 * Checks the word typed after an option against a numeric range and builds the text that refuses
 * it. Both functions take the same bounds, so the message can quote the limits the check applied.
 */
#include "core/general/OptionValues.h"

#include <charconv>
#include <cmath>

#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/WholeNumber.h"

std::optional<double> OptionNumber(const std::string& word, double lowest, double highest, bool integral) {
  std::optional<double> v;
  if (integral) {
    // Parsed as an integer and only then widened; beyond 2^53 the double may be a rounded
    // neighbour.
    if (const auto i = kv::parseWhole<long long>(word)) v = static_cast<double>(*i);
  } else {
    v = kv::parseWhole<double>(word);
  }
  // Both bounds are inclusive: with 0 to 1, "1" passes.
  if (v && std::isfinite(*v) && *v >= lowest && *v <= highest) return v;
  return std::nullopt;
}

std::string OptionNumberRefusal(const std::string& option, const std::string& word, double lowest, double highest) {
  if (word.empty()) return OptionWithoutValue(option);
  // The runtime's printf gives three-digit exponents and trailing zeros; the bounds are said as
  // they are typed.
  const auto shortest = [](double bound) {
    // std::to_chars writes no terminating zero, so the string ends at the returned pointer.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, bound).ptr);
  };
  return kv::format(kv::LoadString(39906).c_str(), option.c_str(), word.c_str(), shortest(lowest).c_str(),
                    shortest(highest).c_str());
}

std::string OptionWithoutValue(const std::string& option) {
  return kv::format(kv::LoadString(65820).c_str(), option.c_str());
}
