#pragma once
// A number read from the whole of a text: an optional '+' or '-', digits, for a double also a
// fraction and an exponent; no blanks and nothing after it. None for anything else and for a
// value beyond the type. Where a value must be what was typed, not the number its first
// characters make (as kv::parseDouble reads them); the caller checks finiteness and range.
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace kv {

template <typename T>
std::optional<T> parseWhole(std::string_view s) {
  // from_chars takes a '-' but no '+'.
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s[0] == '-') return std::nullopt;
  }
  T v{};
  const char* end = s.data() + s.size();
  const auto [p, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

}  // namespace kv
