#pragma once
// Project files laid out by hand, field by field as a person reading the layout table would:
// the little-endian writer and the older versions that no writer makes any more.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace projecttest {

struct Bytes {
  std::string s;
  Bytes& u8(unsigned v) { s.push_back(static_cast<char>(v)); return *this; }
  Bytes& le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& u16(unsigned v) { return le(v, 2); }
  Bytes& u32(std::uint32_t v) { return le(v, 4); }
  Bytes& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
  Bytes& u64(std::uint64_t v) { return le(v, 8); }
  Bytes& f64(double v) { return le(std::bit_cast<std::uint64_t>(v), 8); }
  Bytes& f32(float v) { return le(std::bit_cast<std::uint32_t>(v), 4); }
  Bytes& zeros(int n) { s.append(static_cast<std::size_t>(n), '\0'); return *this; }
  Bytes& str(std::string_view t) { u8(static_cast<unsigned>(t.size())); s.append(t); return *this; }
};

inline void DamageSettings(Bytes& b, unsigned lastWord = 5) {
  b.u16(0).str("not used").f64(0.0).u16(0).u16(162).u16(lastWord);
}

// 0xA3: 16-bit counts, 50-byte class records of single-precision values, 32-bit sample
// numbers, no length or counter. One channel (width 0.25, limits 8 / -8), one file "A.RMS"
// (samples 10 to 4000 of 4000, rate 50, matrix type 600 and class count 300 out of range).
inline std::string ProjectA3() {
  Bytes b;
  b.u8(0xA3).str("O").str("").u16(1).u16(1).u16(1).u16(4).u16(7).u16(2).u16(1).u16(0);
  b.u16(0).u16(1).u16(64);
  b.f32(0.25f).zeros(4).f32(8.0f).f32(-8.0f).zeros(8).u16(1).zeros(24);
  b.f64(0.1).f64(0.2).f64(2e6).f64(250.0).f64(12.0).f64(4.0).u16(1).f64(5e5).zeros(16);
  b.str("A.RMS").str("S").u16(100).i32(600).i32(1).u32(10).u32(4000).u32(4000).i32(1)
      .f64(50.0).u16(300).f64(2.0).str("R");
  b.u16(0).u16(0).u16(0);
  DamageSettings(b);
  return b.s;
}

// 0xA1: as 0xA3 without the file's multiplier; one channel of width 1 between 4 and -4.
inline std::string ProjectA1() {
  Bytes b;
  b.u8(0xA1).str("").str("").u16(1).u16(1).u16(1).u16(0).u16(0).u16(1).u16(0);
  b.f32(1.0f).zeros(4).f32(4.0f).f32(-4.0f).zeros(8).u16(1).zeros(24);
  b.f64(0).f64(0).f64(1e7).f64(1000).f64(10).f64(5).u16(0).f64(2e5).zeros(16);
  b.str("A.RMS").str("").u16(100).i32(0).i32(1).u32(1).u32(500).u32(500).i32(1).f64(100.0)
      .u16(0).str("");
  b.u16(0).u16(0).u16(0);
  DamageSettings(b);
  return b.s;
}

// The oldest layout (0x7F, 0x8F, 0x9F): short class records, damage records (0x9F), no trailer.
// Two channels, switch words 2 and 5, one file "A.RMS" of 1000 samples at 20 Hz, value list 2.
inline std::string ProjectOldest(unsigned version, unsigned lastWord = 7) {
  Bytes b;
  b.u8(version).str("Alt").str("X").u16(2).u16(2).u16(1).u16(2).u16(2).u16(5).u16(0).u16(1)
      .u16(1).u16(64);
  b.f32(0.5f).f32(4.0f).f32(-4.0f).f32(1.0f).f32(0.0f).zeros(4);
  b.f32(1.0f).f32(10.0f).f32(0.0f).f32(0.0f).f32(0.0f).zeros(4);
  for (int i = 0; i < 2; ++i) b.f64(0.3).f64(1e6).f64(150.0).f64(6.0);
  b.str("A.RMS").str("S").u16(100).u32(1).u32(1000).u32(1000).u16(3).f64(20.0);
  b.u16(1).u16(2).u16(0).u16(0);
  DamageSettings(b, lastWord);
  return b.s;
}

}  // namespace projecttest
