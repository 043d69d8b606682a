#pragma once
// rainflow::ExactSum: the exact sum of doubles, rounded once (to nearest, ties to even) when it
// is read. The damage of a channel is the sum of its cycles' damages; added up as the cycles
// close, the rounding of every step makes the last bits depend on their order, and a loop
// counted in stretches on several workers closes its cycles in another order than one counter
// does. The exact sum is the same for every order and every split into partial sums (Merge), so
// the damage is the same for any number of workers, whether a channel's points are kept or its
// samples read again, and it is the correctly rounded value.
//
// Every finite double is an integer multiple of 2^-1074 below 2^1024: the sum is kept as such an
// integer in digits of 32 bits, each in a 64-bit word, so an addition adds its 53-bit
// significand to three words with no carry; the carries are taken on once the words could fill
// up, and when the sum is read. Infinities and NaN are summed apart, as a running sum would
// carry them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rainflow {

class ExactSum {
 public:
  void Add(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const unsigned e = static_cast<unsigned>(bits >> 52) & 0x7ffu;
    if (e == 0x7ffu) {
      m_special += x;
      return;
    }
    const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = e ? frac | (std::uint64_t{1} << 52) : frac;
    if (m == 0) return;
    // The significand's lowest bit is 2^(p - 1074).
    const unsigned p = e ? e - 1 : 0;
    const unsigned w = p >> 5;
    const unsigned __int128 v = static_cast<unsigned __int128>(m) << (p & 31u);
    const auto d0 = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) & kDigitMask);
    const auto d1 = static_cast<std::int64_t>(static_cast<std::uint64_t>(v >> 32) & kDigitMask);
    const auto d2 = static_cast<std::int64_t>(static_cast<std::uint64_t>(v >> 64));
    if (bits >> 63) {
      m_words[w] -= d0;
      m_words[w + 1] -= d1;
      m_words[w + 2] -= d2;
    } else {
      m_words[w] += d0;
      m_words[w + 1] += d1;
      m_words[w + 2] += d2;
    }
    if (++m_terms == kTermsBeforeCarry) Carry();
  }

  // Add of every term, the same sum. A batch of damages spans many binades (the smallest
  // cycles' damage lies dozens of binades below the largest), yet its terms are mostly of a
  // few: each positive finite term's significand is added as an integer to the sum of its
  // binade, of 64 bits (each less than 2^53, up to 2^11 of them per sum), two sums per binade
  // taken by turns so that consecutive terms of one binade do not wait for each other; then
  // every binade from the lowest to the highest seen once to the digits. No shift per term.
  // The sums are the thread's own and left cleared for its next batch. Negative terms,
  // infinities and NaN are added one by one.
  void AddAll(const double* x, std::size_t count) {
    constexpr std::size_t kPart = 2048;
    std::uint64_t(&sums)[2][kBinades] = t_binadeSums;
    for (std::size_t from = 0; from < count; from += kPart) {
      const std::size_t to = from + kPart < count ? from + kPart : count;
      unsigned lowest = kBinades, highest = 0;
      const auto take = [&](double t, std::uint64_t* into) {
        std::uint64_t bits;
        std::memcpy(&bits, &t, sizeof bits);
        // The sign and the exponent: 0x7ff or more is a negative term, an infinity or NaN.
        const unsigned e = static_cast<unsigned>(bits >> 52);
        if (e >= 0x7ffu) [[unlikely]] {
          Add(t);
          return;
        }
        const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) |
                                (static_cast<std::uint64_t>(e != 0) << 52);
        into[e] += m;
        lowest = e < lowest ? e : lowest;
        highest = e > highest ? e : highest;
      };
      std::size_t i = from;
      for (; i + 2 <= to; i += 2) {
        take(x[i], sums[0]);
        take(x[i + 1], sums[1]);
      }
      if (i < to) take(x[i], sums[0]);
      // Binade e's sum times 2^(p - 1074), p = e - 1 (0 for the subnormals, e = 0), into the
      // digits from word p / 32 on.
      for (unsigned e = lowest; e <= highest; ++e) {
        const std::uint64_t a = sums[0][e], b = sums[1][e];
        if ((a | b) == 0) continue;
        sums[0][e] = 0;
        sums[1][e] = 0;
        const unsigned p = e ? e - 1 : 0;
        const unsigned __int128 v = (static_cast<unsigned __int128>(a) + b) << (p & 31u);
        std::int64_t* const w = m_words + (p >> 5);
        w[0] += static_cast<std::int64_t>(static_cast<std::uint64_t>(v) & kDigitMask);
        w[1] += static_cast<std::int64_t>(static_cast<std::uint64_t>(v >> 32) & kDigitMask);
        w[2] += static_cast<std::int64_t>(static_cast<std::uint64_t>(v >> 64));  // below 2^31
        if (++m_terms == kTermsBeforeCarry) Carry();
      }
    }
  }

  // Adds another sum's terms.
  void Merge(const ExactSum& other) {
    if (m_terms + other.m_terms >= kTermsBeforeCarry) Carry();
    ExactSum o = other;
    o.Carry();
    for (int i = 0; i < kWords; ++i) m_words[i] += o.m_words[i];
    m_terms += 1;
    m_special += other.m_special;
  }

  // The sum rounded to the nearest double, ties to even.
  double Value() const {
    if (!(m_special - m_special == 0.0)) return m_special;
    ExactSum s = *this;
    s.Carry();
    bool negative = false;
    if (s.m_words[kWords - 1] < 0) {
      negative = true;
      for (std::int64_t& d : s.m_words) d = -d;
      s.Carry();
    }
    int top = kWords - 1;
    while (top >= 0 && s.m_words[top] == 0) --top;
    if (top < 0) return 0.0;
    // The three highest words hold the leading bit and at least 64 bits below it; any word
    // further down only tells whether something is left below them.
    const int low = top >= 2 ? top - 2 : 0;
    unsigned __int128 window = 0;
    for (int i = top; i >= low; --i)
      window = (window << 32) | static_cast<std::uint64_t>(s.m_words[i]);
    bool sticky = false;
    for (int i = 0; i < low; ++i) sticky = sticky || s.m_words[i] != 0;
    const int lead = 127 - leadingZeros(window);
    const int leadBit = low * 32 + lead;  // of the integer in units of 2^-1074
    const int keepFrom = leadBit - 52 > 0 ? leadBit - 52 : 0;
    const int shift = keepFrom - low * 32;
    std::uint64_t mant;
    if (shift <= 0) {
      mant = static_cast<std::uint64_t>(window << -shift);
    } else {
      mant = static_cast<std::uint64_t>(window >> shift);
      const unsigned __int128 rest = window & ((static_cast<unsigned __int128>(1) << shift) - 1);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
      if (rest > half || (rest == half && (sticky || (mant & 1u)))) ++mant;
    }
    const double r = std::ldexp(static_cast<double>(mant), keepFrom - 1074);
    return negative ? -r : r;
  }

 private:
  static constexpr int kWords = 70;  // 2^-1074 up to beyond 2^1024 times the terms
  static constexpr std::uint64_t kDigitMask = 0xffffffffu;
  // A word takes less than 2^32 from every term: 2^30 terms leave it far from its limit.
  static constexpr std::uint32_t kTermsBeforeCarry = std::uint32_t{1} << 30;
  static constexpr unsigned kBinades = 0x7ff;
  // AddAll's sums by binade, all zero between batches.
  static inline thread_local std::uint64_t t_binadeSums[2][kBinades] = {};

  static int leadingZeros(unsigned __int128 v) {
    const auto hi = static_cast<std::uint64_t>(v >> 64);
    return hi ? __builtin_clzll(hi) : 64 + __builtin_clzll(static_cast<std::uint64_t>(v));
  }
  // Every word but the highest back to a digit of 32 bits; the highest keeps the sign.
  void Carry() {
    std::int64_t carry = 0;
    for (int i = 0; i < kWords - 1; ++i) {
      const std::int64_t t = m_words[i] + carry;
      carry = t >> 32;  // rounds down, also for a negative word
      m_words[i] = t - carry * (std::int64_t{1} << 32);
    }
    m_words[kWords - 1] += carry;
    m_terms = 0;
  }

  std::int64_t m_words[kWords] = {};
  std::uint32_t m_terms = 0;
  double m_special = 0.0;
};

}  // namespace rainflow
