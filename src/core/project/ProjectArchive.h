#pragma once
// The byte stream of project files: little-endian integers and doubles and the narrow string
// form with its length prefix (Windows-1252 bytes on disk, UTF-8 in memory).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Thrown when a read goes past the end of the data.
class CArchiveEnd : public std::runtime_error {
 public:
  CArchiveEnd() : std::runtime_error("unexpected end of project file") {}
};

class CArchiveWriter {
 public:
  void U8(std::uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) { put(v, 2); }
  void U32(std::uint32_t v) { put(v, 4); }
  void I32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
  void U64(std::uint64_t v) { put(v, 8); }
  void F64(double v);
  void Zeros(std::size_t n) { m_bytes.append(n, '\0'); }
  // UTF-8 text, stored as Windows-1252 bytes behind the length prefix.
  void String(std::string_view utf8);
  // Bytes appended as they are (already in archive form).
  void Raw(std::string_view bytes) { m_bytes.append(bytes); }
  const std::string& Bytes() const { return m_bytes; }

 private:
  void put(std::uint64_t v, int n);
  std::string m_bytes;
};

class CArchiveReader {
 public:
  explicit CArchiveReader(std::string_view bytes) : m_bytes(bytes) {}
  std::uint8_t U8();
  std::uint16_t U16() { return static_cast<std::uint16_t>(get(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(get(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(get(4))); }
  std::uint64_t U64() { return get(8); }
  double F64();
  // A 4-byte single-precision value of the old layouts, widened.
  double F32();
  void Skip(std::size_t n);
  // Narrow or wide string form; the result is UTF-8.
  std::string String();
  std::size_t Remaining() const { return m_bytes.size() - m_pos; }
  std::size_t Position() const { return m_pos; }
  std::string_view Data() const { return m_bytes; }
  void SetPosition(std::size_t p) { m_pos = p; }

 private:
  std::uint64_t get(int n);
  std::size_t length();
  std::string_view m_bytes;
  std::size_t m_pos = 0;
};
