/*
 * Converts the text of an edit field into a number, or into the message that refuses it. The
 * integer readers share one strict parser working in long long and then narrow the result to their
 * own type, while real numbers take a separate path. The range checks are a second step for the
 * caller, made on a value that was read successfully, and they return an empty string when it
 * fits.
 */
#include "core/general/DataExchange.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/CLocale.h"

namespace {

// The text without surrounding white space, or nullopt when nothing is left.
std::optional<std::string> Core(std::string_view text) {
  std::string t = kv::trim(text);
  if (t.empty()) return std::nullopt;
  return t;
}

// A whole-text integer in base 10 with an optional sign; nullopt for anything else or a value
// beyond long long.
std::optional<long long> WholeInteger(std::string_view text, bool allowMinus) {
  auto t = Core(text);
  if (!t) return std::nullopt;
  const char* s = t->c_str();
  if (*s == '-' && !allowMinus) return std::nullopt;
  // A sign must be followed directly by a digit, so "+", "--5" and "- 5" are refused before the
  // conversion.
  if ((*s == '+' || *s == '-') && !(s[1] >= '0' && s[1] <= '9')) return std::nullopt;
  if (!(*s == '+' || *s == '-' || (*s >= '0' && *s <= '9'))) return std::nullopt;
  // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  if (errno == ERANGE || *end != '\0') return std::nullopt;
  return v;
}

}  // namespace

// The second replacement also runs over the text inserted by the first, so `a1` must not contain
// "%2".
std::string FormatFieldMessage(int id, std::string_view a1, std::string_view a2) {
  std::string text = kv::LoadString(id);
  text = kv::replaceAll(text, "%1", a1);
  return kv::replaceAll(text, "%2", a2);
}

FieldValue<int> ReadIntField(std::string_view text) {
  FieldValue<int> r;
  auto v = WholeInteger(text, true);
  // Compared while still a long long: 2147483648 is refused here instead of changing its value in
  // the cast.
  if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
    r.value = static_cast<int>(*v);
  else
    r.message = FormatFieldMessage(kIdParseInt);
  return r;
}

FieldValue<std::uint32_t> ReadUIntField(std::string_view text) {
  FieldValue<std::uint32_t> r;
  // Any minus sign is refused, so even "-0" gives the message.
  auto v = WholeInteger(text, false);
  if (v && *v >= 0 && *v <= static_cast<long long>(std::numeric_limits<std::uint32_t>::max()))
    r.value = static_cast<std::uint32_t>(*v);
  else
    r.message = FormatFieldMessage(kIdParseUInt);
  return r;
}

FieldValue<double> ReadRealField(std::string_view text) {
  FieldValue<double> r;
  auto t = Core(text);
  if (t) {
    char* end = nullptr;
    double v = kv::strtodC(t->c_str(), &end);
    // Only plain decimal numbers: no hexadecimal, infinity or NaN spellings.
    bool plain = t->find_first_of("xXnN") == std::string::npos;
    // `end` must have moved and reached the terminator: "1e5" passes, "12 mm" stops at the space
    // and is refused.
    if (end != t->c_str() && *end == '\0' && plain) r.value = v;
  }
  if (!r.value) r.message = FormatFieldMessage(kIdParseReal);
  return r;
}

std::string CheckIntRange(long long value, long long lo, long long hi) {
  if (value >= lo && value <= hi) return {};
  return FormatFieldMessage(kIdParseIntRange, FieldText(lo), FieldText(hi));
}

std::string CheckUIntRange(std::uint32_t value, std::uint32_t lo, std::uint32_t hi) {
  return CheckIntRange(value, lo, hi);
}

std::string CheckRealRange(double value, double lo, double hi, int digits) {
  // Both limits belong to the range. NaN fails the comparison and gets the message.
  if (value >= lo && value <= hi) return {};
  return FormatFieldMessage(kIdParseRealRange, FieldText(lo, digits), FieldText(hi, digits));
}

// The digits are significant ones, not decimals: with 6, 1234567 becomes "1.23457e+06".
std::string FieldText(double value, int digits) { return kv::format("%.*g", digits, value); }
std::string FieldText(long long value) { return kv::format("%lld", value); }
