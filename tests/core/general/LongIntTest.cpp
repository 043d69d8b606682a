/*
 * Checks the 2048-bit signed integer in three stages: word layout and overflow, small results
 * written out by hand, and large ones compared with Python. In the last stage each result leaves
 * through ToString and Python evaluates the matching expression, so a mismatch may come from the
 * arithmetic or from the text conversion.
 */
#include "core/general/LongInt.h"

#include <gtest/gtest.h>

#include "PythonCheck.h"
#include "core/general/NumberText.h"
#include "support/TempDir.h"

namespace {
using Big = CLongInt<2048>;

Big I(std::int32_t v) { return Big(v); }

TEST(LongInt, WordLayoutAndWrapAround) {
  Big minus1 = I(-1);
  for (auto w : minus1.words()) EXPECT_EQ(w, 0xFFFF);
  EXPECT_EQ(minus1.ToInt(), -1);
  EXPECT_EQ(minus1.IsNegative(), 1);

  Big two32 = I(2).Power(32);
  // Words hold 16 bits with the most significant first: bit 32 is the lowest bit of the third word
  // from the end, 127 - 2 = 125.
  for (int i = 0; i < Big::kWords; ++i) EXPECT_EQ(two32.words()[i], i == 125 ? 1 : 0) << i;
  EXPECT_EQ(I(2).Power(1).ToString(10), "2");
  EXPECT_EQ(I(2).Power(0).ToString(10), "2");  // the count's convention: exponent 0 keeps the value

  Big maxPositive;
  maxPositive.words().fill(0xFFFF);
  maxPositive.words()[0] = 0x7FFF;
  // The carry runs through all lower words into the sign bit, so the largest value plus one
  // becomes the smallest; nothing saturates or throws.
  Big wrapped = maxPositive.Add(I(1));
  EXPECT_EQ(wrapped.words()[0], 0x8000);
  for (int i = 1; i < Big::kWords; ++i) EXPECT_EQ(wrapped.words()[i], 0);
  EXPECT_EQ(wrapped.IsNegative(), 1);
  EXPECT_EQ(Big(std::uint32_t{4294967295u}).ToString(10), "4294967295");
}

TEST(LongInt, SmallArithmeticCompareAndText) {
  EXPECT_EQ(I(-3).Multiply(I(5)).ToString(10), "-15");
  Big rem;
  // Division rounds toward zero, and the remainder is that of the absolute values: 15 = 3 * 4 + 3,
  // hence 3 and not -3.
  EXPECT_EQ(I(-15).Divide(I(4), &rem, true).ToString(10), "-3");
  EXPECT_EQ(rem.ToString(10), "3");
  // Dividing by zero returns the dividend as both quotient and remainder.
  EXPECT_EQ(I(7).Divide(I(0), &rem, true).ToString(10), "7");
  EXPECT_EQ(rem.ToString(10), "7");
  EXPECT_EQ(I(-1).Compare(I(1)), -1);
  EXPECT_EQ(I(5).Compare(I(5)), 0);
  EXPECT_EQ(I(1).Compare(I(-1)), 1);
  EXPECT_TRUE(I(2).Power(40) > I(2).Power(39));
  EXPECT_EQ(I(-255).ToString(10), "-255");
  EXPECT_EQ(I(255).ToString(16), "FF");
  EXPECT_EQ(I(0).ToString(7), "0");
  struct {
    const char* text;
    unsigned radix;
    const char* decimal;
  } parsed[] = {{"  -ff", 16, "-255"}, {"12z", 10, "12"}, {"", 10, "0"},       {"+ 42", 10, "42"},
                {"zz", 36, "1295"},     {"1012", 2, "5"},  {"777", 8, "511"}};
  // Parsing skips blanks before and after the sign, takes digits in either case and stops at the
  // first character that is no digit of the radix, so "12z" gives 12.
  for (auto& p : parsed) EXPECT_EQ(Big(p.text, p.radix).ToString(10), p.decimal) << p.text;
}

// Large values against Python's integers: each line is "radix python-expression our-text";
// Python reduces the expression to 2048-bit two's complement (signed in radix 10, the raw bits
// otherwise) and compares.
TEST(LongInt, AgreesWithPythonIntegers) {
  std::string lines;
  auto add = [&](int radix, const std::string& expr, const Big& v) {
    lines += std::to_string(radix) + " " + expr + " " + v.ToString(radix) + "\n";
  };
  // 300! still fits below the sign bit, while 400! does not and so checks the wrap-around.
  for (int n : {0, 1, 2, 20, 25, 34, 100, 170, 300, 400}) add(10, "f(" + std::to_string(n) + ")", Factorial(n));
  add(10, "(3**40-1)//2", I(3).Power(40).Add(I(-1)).Divide(I(2)));
  // Sums of C(n,i) * 2^(i-1), the channel-combination counts.
  for (int n : {4, 40, 120}) {
    // Written as 2^i / 2 because Power(0) returns 2 instead of 1, which would spoil the term i =
    // 1. For n = 4 the sum is 4 + 12 + 16 + 8 = 40.
    Big total = I(0);
    for (int i = 1; i <= n; ++i)
      total = total.Add(Factorial(n).Divide(Factorial(i).Multiply(Factorial(n - i))).Multiply(I(2).Power(i)).Divide(I(2)));
    add(10, "sum(math.comb(" + std::to_string(n) + ",i)*2**(i-1) for i in range(1," + std::to_string(n + 1) + "))", total);
  }
  const Big a = I(3).Power(200), b = I(7).Power(40).Negate();
  Big r;
  // Python's // rounds down, so tq divides absolute values and sets the sign afterwards.
  add(10, "tq(3**200,-(7**40))", a.Divide(b, &r, true));
  add(10, "abs(3**200) % abs(7**40)", r);
  add(10, "tq(-(3**200)+1,12345)", a.Negate().Add(I(1)).Divide(I(12345), &r, true));
  add(10, "(3**200-1) % 12345", r);
  add(10, "-(3**200)*(7**40)", a.Negate().Multiply(b.Negate()));
  // Power(2047) is already the smallest value; adding -1 wraps it to the largest. Times 3 it wraps
  // again, to 2**2047 - 3.
  add(10, "(2**2047-1)*3", Big("0", 10).Add(I(2).Power(2047).Add(I(-1))).Multiply(I(3)));
  for (int radix = 2; radix <= 36; ++radix) {
    add(radix, "3**100", I(3).Power(100));
    add(radix, "-12345678901234567", Big("-12345678901234567", 10));
  }
  // Text in radix r read back in radix r.
  for (int radix : {2, 9, 16, 36}) add(radix, "5**300", Big(I(5).Power(300).ToString(radix), static_cast<unsigned>(radix)));

  kvtest::TempDir dir;
  auto file = dir / "cases.txt";
  kvtest::writeBytes(file, lines);
  auto run = kvtest::runPython(
      "import sys, math\n"
      "M = 1 << 2048\n"
      "def f(n): return math.factorial(n)\n"
      "def tq(a, b):\n"
      "  q = abs(a) // abs(b)\n"
      "  return -q if (a < 0) != (b < 0) else q\n"
      "def digits(v, r):\n"
      "  if v == 0: return '0'\n"
      "  s = ''\n"
      "  while v:\n"
      "    v, d = divmod(v, r)\n"
      "    s = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'[d] + s\n"
      "  return s\n"
      "bad = 0\n"
      "for line in open(sys.argv[1]).read().splitlines():\n"
      "  radix, rest = line.split(' ', 1)\n"
      "  expr, ours = rest.rsplit(' ', 1)\n"
      "  v = eval(expr) % M\n"
      "  r = int(radix)\n"
      "  want = '-' + digits(M - v, 10) if (r == 10 and v >= M // 2) else digits(v, r)\n"
      "  if want != ours:\n"
      "    bad += 1\n"
      "    print('MISMATCH', line, want)\n"
      "print('bad', bad)\n",
      {file.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  // Mismatching lines are printed before the count, so a failure shows them here.
  EXPECT_EQ(run.out, "bad 0\n");
}

}  // namespace
