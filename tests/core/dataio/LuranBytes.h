/*
 * Builds the header of a LURAN file in a string, at fixed byte offsets, so that tests can compare
 * or read files without relying on the code they check. header() lays out the file part and then
 * one record per Channel, using the put functions, which overwrite bytes in place and never grow
 * the string. The get functions read single fields back, and append() adds sample data at the end.
 */
#pragma once
// LURAN header files built byte by byte in the tests, independent of the writer under test.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lurantest {

// Writes the low byte first on any machine: 256 becomes 00 01 00 00. The string must already reach
// to at + 4.
inline void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void putF(std::string& b, std::size_t at, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(b, at, v);
}
// Neither cuts nor ends the text, so one longer than its field runs into the next.
inline void putText(std::string& b, std::size_t at, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) b[at + i] = text[i];
}
inline std::uint32_t get32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and set
  // all the bits above it.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}
inline float getF(const std::string& b, std::size_t at) {
  std::uint32_t v = get32(b, at);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

struct Channel {
  std::string name;
  std::string unit = "N";
  int position = 0;
  int unitsPerStep = 1;
  std::int32_t bits = 16;
  std::uint32_t mask = 0xFFFF;
  std::uint32_t samples = 0;
  float scale = 1.0f;
  float offset = 0.0f;
  float interval = 0.01f;
  std::string timeUnit = "sec     ";
  float statMin = 0.0f, statMax = 0.0f;
};

// The 256-byte header and one 168-byte record per channel.
inline std::string header(int n, int dataType, int bytesPerStep, std::uint32_t samples,
                          std::string_view dataName, const Channel* channels, int count) {
  // Two channels give 256 + 2 * 168 = 592 bytes; whatever is not set below stays zero.
  std::string b(256 + 168 * static_cast<std::size_t>(count), '\0');
  putText(b, 0, "LURAN RMS 01.00 ");
  put32(b, 16, 256);
  put32(b, 20, 168);
  put32(b, 24, static_cast<std::uint32_t>(n));
  putText(b, 28, dataName);
  put32(b, 60, 1);
  put32(b, 64, static_cast<std::uint32_t>(dataType));
  put32(b, 68, 1);
  put32(b, 76, static_cast<std::uint32_t>(bytesPerStep));
  put32(b, 80, samples);
  for (std::size_t i = 108; i < 256; ++i) b[i] = ' ';
  for (int k = 0; k < count; ++k) {
    const Channel& c = channels[k];
    const std::size_t r = 256 + 168 * static_cast<std::size_t>(k);
    putText(b, r + 0, c.name);
    put32(b, r + 16, static_cast<std::uint32_t>(c.position));
    put32(b, r + 20, static_cast<std::uint32_t>(c.unitsPerStep));
    put32(b, r + 24, static_cast<std::uint32_t>(c.bits));
    put32(b, r + 28, c.mask);
    put32(b, r + 32, c.samples);
    put32(b, r + 36, 1);
    putText(b, r + 40, c.name);
    putText(b, r + 56, c.unit);
    putF(b, r + 64, c.scale);
    putF(b, r + 68, c.offset);
    putF(b, r + 80, c.interval);
    putF(b, r + 84, 1.0f);
    putText(b, r + 88, "Zeit            ");
    putText(b, r + 120, c.timeUnit);
    putF(b, r + 140, c.statMin);
    putF(b, r + 144, c.statMax);
  }
  return b;
}

template <typename T>
void append(std::string& b, T v) {
  // Takes the bytes in the machine's own order, unlike put32.
  char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  b.append(bytes, sizeof(T));
}

}  // namespace lurantest
