/*
 * Converts text between UTF-8 and Windows-1252 by way of code points. fromByte and toByte map
 * single characters through one table, appendUtf8 and decodeUtf8 do the UTF-8 side, and the string
 * functions loop over them. Because decodeUtf8 turns a bad byte into a character instead of
 * failing, the conversions need no error result.
 */
#include "platform/Codepage.h"

namespace kv {
namespace {

// Windows-1252 bytes 0x80..0x9F; the undefined ones keep their C1 code point.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t fromByte(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
  return b;
}

// U+20AC sits at index 0 of the table and gives 0x80; a code point without a byte, such as U+0100,
// gives -1.
int toByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// pos must be below s.size(). A malformed sequence uses up one byte only, so the bytes after it
// are decoded afresh and each call moves pos forward.
char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t c = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++pos;
    return fromByte(b0);
  }
  // The sequence is cut off by the end: with E2 82 as the whole text, 0 + 2 >= 2, so E2 comes back
  // as U+00E2 and the next call takes 82 as U+201A.
  if (pos + static_cast<std::size_t>(extra) >= s.size()) {
    ++pos;
    return fromByte(b0);
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return fromByte(b0);
    }
    c = (c << 6) | (b & 0x3F);
  }
  // reject overlong forms and surrogates
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  // C0 80 assembles to 0, below the 0x80 that two bytes must reach, so C0 is returned as U+00C0.
  if (c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++pos;
    return fromByte(b0);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return c;
}

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) appendUtf8(out, fromByte(static_cast<unsigned char>(ch)));
  return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // A run of ASCII is the same bytes in either: taken at once, not character by character
    // (result files are almost all digits and blanks).
    std::size_t run = pos;
    while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
    out.append(utf8.data() + pos, run - pos);
    pos = run;
    if (pos == utf8.size()) break;
    int b = toByte(decodeUtf8(utf8, pos));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

// Counts just as utf8ToCp1252 writes: one per decoded character, since a '?' fills a column too.
std::size_t cp1252Length(std::string_view utf8) {
  std::size_t n = 0, pos = 0;
  while (pos < utf8.size()) {
    decodeUtf8(utf8, pos);
    ++n;
  }
  return n;
}

}  // namespace kv
