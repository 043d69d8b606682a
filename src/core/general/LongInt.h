#pragma once
// CLongInt<Bits>: a signed two's-complement integer of a fixed number of bits held in the object
// (no heap), for counts of channel combinations that pass 64 bits before they are compared with
// a limit. Arithmetic wraps modulo 2^Bits; nothing overflows or throws. Words are 16 bits, the
// most significant first; bit 15 of word 0 is the sign.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

template <int Bits>
class CLongInt {
  static_assert(Bits % 16 == 0 && Bits >= 64, "whole 16-bit words");

 public:
  static constexpr int kWords = Bits / 16;
  using Words = std::array<std::uint16_t, kWords>;

  CLongInt() = default;  // value left unset, as for a built-in integer
  CLongInt(std::int32_t v) {
    w.fill(v < 0 ? 0xFFFF : 0);
    auto u = static_cast<std::uint32_t>(v);
    w[kWords - 2] = static_cast<std::uint16_t>(u >> 16);
    w[kWords - 1] = static_cast<std::uint16_t>(u);
  }
  CLongInt(std::uint32_t v) {
    w.fill(0);
    w[kWords - 2] = static_cast<std::uint16_t>(v >> 16);
    w[kWords - 1] = static_cast<std::uint16_t>(v);
  }
  CLongInt(std::string_view text, unsigned radix) {
    w.fill(0);
    std::size_t i = 0;
    auto skip = [&] {
      while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    };
    skip();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    skip();
    const CLongInt base(static_cast<std::uint32_t>(radix));
    for (; i < text.size(); ++i) {
      char c = text[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      unsigned digit;
      if (c >= '0' && c <= '9')
        digit = static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'Z')
        digit = static_cast<unsigned>(c - 55);
      else
        break;
      if (digit >= radix) break;
      *this = Multiply(base).Add(CLongInt(static_cast<std::uint32_t>(digit)));
    }
    if (negative) *this = Negate();
  }

  const Words& words() const { return w; }
  Words& words() { return w; }

  std::int32_t ToInt() const {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(w[kWords - 2]) << 16) | w[kWords - 1]);
  }
  int IsNegative() const { return (w[0] & 0x8000) ? 1 : 0; }
  bool IsZero() const {
    for (auto x : w)
      if (x) return false;
    return true;
  }

  int Compare(const CLongInt& o) const {
    if (this == &o) return 0;
    int na = IsNegative(), nb = o.IsNegative();
    if (na != nb) return na ? -1 : 1;
    for (int i = 0; i < kWords; ++i) {
      if (w[i] != o.w[i]) return w[i] > o.w[i] ? 1 : -1;
    }
    return 0;
  }
  bool operator>(const CLongInt& o) const { return Compare(o) > 0; }
  bool operator<(const CLongInt& o) const { return Compare(o) < 0; }
  bool operator==(const CLongInt& o) const { return Compare(o) == 0; }

  CLongInt Add(const CLongInt& o) const {
    CLongInt r;
    std::uint32_t carry = 0;
    for (int i = kWords - 1; i >= 0; --i) {
      std::uint32_t s = static_cast<std::uint32_t>(w[i]) + o.w[i] + carry;
      r.w[i] = static_cast<std::uint16_t>(s);
      carry = s >> 16;
    }
    return r;
  }
  CLongInt Not() const {
    CLongInt r;
    for (int i = 0; i < kWords; ++i) r.w[i] = static_cast<std::uint16_t>(~w[i]);
    return r;
  }
  CLongInt Negate() const { return Not().Add(CLongInt(std::uint32_t{1})); }

  CLongInt Multiply(const CLongInt& o) const {
    bool na = IsNegative(), nb = o.IsNegative();
    const CLongInt a = na ? Negate() : *this;
    const CLongInt b = nb ? o.Negate() : o;
    CLongInt r(std::uint32_t{0});
    for (int j = kWords - 1; j >= 0; --j) {
      std::uint32_t d = b.w[j];
      if (!d) continue;
      std::uint32_t carry = 0;
      // Word i of a lands at word i - (kWords - 1 - j) of the result; what passes word 0 is lost.
      int shift = kWords - 1 - j;
      for (int i = kWords - 1; i - shift >= 0; --i) {
        int k = i - shift;
        std::uint32_t s = static_cast<std::uint32_t>(r.w[k]) + d * a.w[i] + carry;
        r.w[k] = static_cast<std::uint16_t>(s);
        carry = s >> 16;
      }
    }
    return (na != nb) ? r.Negate() : r;
  }

  // An exponent of 0 gives the value itself, as callers of this count expect.
  CLongInt Power(unsigned e) const {
    CLongInt r = *this;
    for (unsigned i = 1; i < e; ++i) r = r.Multiply(*this);
    return r;
  }

  // Quotient of the two values; a divisor of 0 gives the dividend (and the dividend as the
  // remainder). With `isSigned` negative operands count by their magnitude and the quotient
  // takes the sign of the product; the remainder is the magnitude left over.
  CLongInt Divide(const CLongInt& divisor, CLongInt* remainder = nullptr, bool isSigned = true) const {
    bool na = isSigned && IsNegative(), nb = isSigned && divisor.IsNegative();
    const CLongInt a = na ? Negate() : *this;
    const CLongInt b = nb ? divisor.Negate() : divisor;
    if (b.IsZero()) {
      if (remainder) *remainder = a;
      return a;
    }
    CLongInt q(std::uint32_t{0});
    CLongInt rem(std::uint32_t{0});
    bool shortDivisor = true;
    for (int i = 0; i < kWords - 1 && shortDivisor; ++i) shortDivisor = b.w[i] == 0;
    if (shortDivisor) {
      // One-word divisor (radix conversion, factorial quotients): word-by-word short division.
      std::uint32_t d = b.w[kWords - 1], r = 0;
      for (int i = 0; i < kWords; ++i) {
        std::uint32_t cur = (r << 16) | a.w[i];
        q.w[i] = static_cast<std::uint16_t>(cur / d);
        r = cur % d;
      }
      rem.w[kWords - 1] = static_cast<std::uint16_t>(r);
      if (remainder) *remainder = rem;
      return (na != nb) ? q.Negate() : q;
    }
    // Binary long division over the significant bits of the dividend.
    int top = 0;
    while (top < kWords && a.w[top] == 0) ++top;
    for (int i = top * 16; i < Bits; ++i) {
      rem = rem.ShiftLeft1();
      if (a.w[i / 16] & (0x8000u >> (i % 16))) rem.w[kWords - 1] |= 1;
      if (!rem.UnsignedLess(b)) {
        rem = rem.Add(b.Negate());
        q.w[i / 16] = static_cast<std::uint16_t>(q.w[i / 16] | (0x8000u >> (i % 16)));
      }
    }
    if (remainder) *remainder = rem;
    return (na != nb) ? q.Negate() : q;
  }
  CLongInt operator/(const CLongInt& o) const { return Divide(o, nullptr, true); }
  CLongInt operator*(const CLongInt& o) const { return Multiply(o); }
  CLongInt operator+(const CLongInt& o) const { return Add(o); }
  CLongInt operator-() const { return Negate(); }

  // Radix 10 shows a sign; other radixes show the bits of a negative value as unsigned.
  std::string ToString(int radix) const {
    if (radix < 2 || radix > 36) return std::string();
    if (IsZero()) return "0";
    CLongInt v = *this;
    bool minus = false;
    if (radix == 10 && IsNegative()) {
      v = Negate();
      minus = true;
    }
    const CLongInt r(static_cast<std::uint32_t>(radix));
    std::string digits;
    while (!v.IsZero()) {
      CLongInt rem;
      v = v.Divide(r, &rem, false);
      int d = rem.w[kWords - 1];
      digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
    }
    if (minus) digits.insert(digits.begin(), '-');
    return digits;
  }

 private:
  Words w;

  CLongInt ShiftLeft1() const {
    CLongInt r;
    std::uint16_t carry = 0;
    for (int i = kWords - 1; i >= 0; --i) {
      r.w[i] = static_cast<std::uint16_t>((w[i] << 1) | carry);
      carry = static_cast<std::uint16_t>(w[i] >> 15);
    }
    return r;
  }
  bool UnsignedLess(const CLongInt& o) const {
    for (int i = 0; i < kWords; ++i)
      if (w[i] != o.w[i]) return w[i] < o.w[i];
    return false;
  }
};

using CLongInt2048 = CLongInt<2048>;
