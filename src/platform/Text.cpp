/*
 * Trims, splits, folds case, compares and parses numbers in UTF-8 text. Trimming looks at single
 * bytes, which is enough because an ASCII byte never occurs inside a longer UTF-8 character. Case
 * work goes by code point: lowerOf and upperOf map one character, mapCase applies either to a
 * whole text, and the case-insensitive comparisons fold both sides with lowerOf as they decode.
 */
#include "platform/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/CLocale.h"
#include "platform/Codepage.h"

namespace kv {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result points into the caller's bytes and is valid only as long as they are.
std::string_view trimView(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string trim(std::string_view s) { return std::string(trimView(s)); }

std::string trimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && isSpace(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string trimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && isSpace(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::vector<std::string> split(std::string_view s, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // There is one field more than there are separators: an empty text gives one empty field, and
  // "a;" gives "a" and "".
  for (;;) {
    std::size_t at = s.find(separator, start);
    if (at == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::string> splitTokens(std::string_view s, std::string_view separators) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    // Skips a whole run of separators. In ";;a;b" the first token starts at 2 and ends at 3, the
    // next starts at 4; a run at the end of the text finds nothing and stops the loop.
    std::size_t b = s.find_first_not_of(separators, pos);
    if (b == std::string_view::npos) break;
    std::size_t e = s.find_first_of(separators, b);
    if (e == std::string_view::npos) e = s.size();
    out.emplace_back(s.substr(b, e - b));
    pos = e;
  }
  return out;
}

namespace {

char32_t lowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // Upper and lower case lie 32 apart here, as 0xC4 and 0xE4 do. 0xD7 is the multiplication sign,
  // which has no case, and the range ends before 0xDF, the sharp s.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  // These letters have their partners at other distances, so each pair is listed; upperOf must
  // hold the same pairs the other way round.
  switch (c) {
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    case 0x178: return 0xFF;
    default: return c;
  }
}

char32_t upperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  switch (c) {
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    case 0xFF: return 0x178;
    default: return c;
  }
}

template <typename F>
std::string mapCase(std::string_view s, F f) {
  // The leading ASCII run (most texts are nothing else) is mapped in place in a copy.
  std::string out(s);
  std::size_t pos = 0;
  for (; pos < out.size(); ++pos) {
    // Plain char may be signed, and a byte from 0x80 up would then be negative and pass for ASCII.
    const auto b = static_cast<unsigned char>(out[pos]);
    if (b >= 0x80) break;
    out[pos] = static_cast<char>(f(b));
  }
  if (pos == out.size()) return out;
  out.resize(pos);
  // The rest is read from s, because out was cut at pos. ASCII maps byte for byte, so pos means
  // the same place in both.
  while (pos < s.size()) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
      out += static_cast<char>(f(b));
      ++pos;
      continue;
    }
    std::size_t before = pos;
    char32_t c = decodeUtf8(s, pos);
    char32_t m = f(c);
    if (m == c)
      out.append(s.substr(before, pos - before));  // keep the bytes exactly as they were
    else
      appendUtf8(out, m);
  }
  return out;
}

}  // namespace

std::string toLower(std::string_view s) { return mapCase(s, lowerOf); }
std::string toUpper(std::string_view s) { return mapCase(s, upperOf); }

int icompare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Each side moves by its own character length, so letters of different byte counts still line
    // up. The order is that of the lower-case code points, not of a dictionary: "ä" (0xE4) comes
    // after "z" (0x7A).
    char32_t ca = lowerOf(decodeUtf8(a, i));
    char32_t cb = lowerOf(decodeUtf8(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // All compared characters were equal, so the text with something left over is the greater one.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool iequals(std::string_view a, std::string_view b) { return icompare(a, b) == 0; }

bool istartsWith(std::string_view s, std::string_view prefix) {
  std::size_t i = 0, j = 0;
  while (j < prefix.size()) {
    if (i >= s.size()) return false;
    if (lowerOf(decodeUtf8(s, i)) != lowerOf(decodeUtf8(prefix, j))) return false;
  }
  return true;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  // substr stops at the end of s, so a text shorter than the prefix compares unequal and needs no
  // length test.
  return s.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty pattern is found at every position, and the loop below would never end.
  if (from.empty()) return s;
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Goes on behind the inserted text, so replacing "a" by "aa" does not find its own result
    // again.
    pos += to.size();
  }
  return s;
}

double parseDouble(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && isSpace(s[b])) ++b;
  s = s.substr(b);
  // from_chars does not accept a leading plus sign.
  if (!s.empty() && s[0] == '+') s = s.substr(1);
  double v = 0.0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // from_chars leaves v untouched when the value is out of range, so the value has to come from
  // strtodC. r.ptr marks the end of the number, and the copy provides the terminating zero.
  if (r.ec == std::errc::result_out_of_range) {
    // the C runtime gives +-HUGE_VAL on overflow and 0 on underflow
    std::string copy(s.substr(0, static_cast<std::size_t>(r.ptr - s.data())));
    return strtodC(copy.c_str(), nullptr);
  }
  if (r.ec != std::errc()) return 0.0;
  return v;
}

long long parseInt(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && isSpace(s[b])) ++b;
  s = s.substr(b);
  if (!s.empty() && s[0] == '+') s = s.substr(1);
  long long v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // No number and a number too large for long long both end here: "99999999999999999999" gives 0.
  if (r.ec != std::errc()) return 0;
  return v;
}

}  // namespace kv
