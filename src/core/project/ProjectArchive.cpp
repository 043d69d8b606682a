/*
 * Writing appends to one growing byte string, and reading moves a single position through a view
 * of such bytes, so fields must be read in the order and widths they were written. Numbers pass
 * through put and get, which shift byte by byte and so do not depend on the machine's byte order.
 * The writer produces only narrow text, while the reader also accepts the wide form. The viewed
 * bytes must outlive the reader.
 */
#include "core/project/ProjectArchive.h"

#include <bit>
#include <cstring>

#include "platform/Codepage.h"

void CArchiveWriter::put(std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void CArchiveWriter::F64(double v) { put(std::bit_cast<std::uint64_t>(v), 8); }

void CArchiveWriter::String(std::string_view utf8) {
  const std::string text = kv::utf8ToCp1252(utf8);
  const std::size_t n = text.size();
  // Counts the converted bytes, not the UTF-8 input: 254 fits in one byte, 300 becomes FF 2C 01.
  if (n < 0xFF) {
    U8(static_cast<std::uint8_t>(n));
  } else if (n < 0xFFFE) {
    U8(0xFF);
    U16(static_cast<std::uint16_t>(n));
  } else {
    // A length of exactly 0xFFFE also comes here, because length() takes that 16-bit value as the
    // wide marker.
    U8(0xFF);
    U16(0xFFFF);
    U32(static_cast<std::uint32_t>(n));
  }
  m_bytes.append(text);
}

std::uint64_t CArchiveReader::get(int n) {
  // Checked before anything is read, so a failed read leaves the position where it was.
  if (Remaining() < static_cast<std::size_t>(n)) throw CArchiveEnd();
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i)
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_pos + i])) << (8 * i);
  m_pos += n;
  return v;
}

std::uint8_t CArchiveReader::U8() { return static_cast<std::uint8_t>(get(1)); }

double CArchiveReader::F64() { return std::bit_cast<double>(get(8)); }

double CArchiveReader::F32() {
  return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(get(4))));
}

void CArchiveReader::Skip(std::size_t n) {
  if (Remaining() < n) throw CArchiveEnd();
  m_pos += n;
}

std::size_t CArchiveReader::length() {
  const std::uint8_t b = U8();
  if (b < 0xFF) return b;
  const std::uint16_t w = U16();
  if (w < 0xFFFE) return w;
  if (w == 0xFFFF) return U32();
  return static_cast<std::size_t>(-1);  // wide marker
}

std::string CArchiveReader::String() {
  std::size_t n = length();
  if (n == static_cast<std::size_t>(-1)) {
    // Wide form: a second prefix counting UTF-16 code units.
    n = length();
    // Dividing the remainder avoids the overflow that 2 * n could cause; a second wide marker is
    // refused.
    if (n == static_cast<std::size_t>(-1) || Remaining() / 2 < n) throw CArchiveEnd();
    std::string utf8;
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t cp = U16();
      if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n) {
        const std::uint32_t lo = U16();
        ++i;
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
      }
      if (cp < 0x80) {
        utf8 += static_cast<char>(cp);
      } else if (cp < 0x800) {
        utf8 += static_cast<char>(0xC0 | (cp >> 6));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (cp >> 12));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        utf8 += static_cast<char>(0xF0 | (cp >> 18));
        utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
    // Through the 8-bit form, as the stored text would have been on the old system.
    return kv::cp1252ToUtf8(kv::utf8ToCp1252(utf8));
  }
  // Needed because substr would silently return a shorter text.
  if (Remaining() < n) throw CArchiveEnd();
  std::string raw(m_bytes.substr(m_pos, n));
  m_pos += n;
  return kv::cp1252ToUtf8(raw);
}
