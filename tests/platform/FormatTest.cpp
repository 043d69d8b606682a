#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "platform/CLocale.h"
#include "platform/Format.h"
#include "platform/Text.h"

// Some cases pass Windows-only modifiers and odd formats on purpose.
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#pragma GCC diagnostic ignored "-Wformat-overflow"

// Expected texts are written out as the Windows C runtime prints them, which the files of
// this program follow: exponents of at least three digits, widths counted with them.
TEST(Format, FloatingPointExponentsHaveThreeDigits) {
  EXPECT_EQ(kv::format("%E", 1500.0), "1.500000E+003");
  EXPECT_EQ(kv::format("%e", 1.5e-7), "1.500000e-007");
  EXPECT_EQ(kv::format("%g", 1e10), "1e+010");
  EXPECT_EQ(kv::format("%G", 2.5e-5), "2.5E-005");
  EXPECT_EQ(kv::format("%g", 123456.0), "123456");
  EXPECT_EQ(kv::format("%g", 1234567.0), "1.23457e+006");
  EXPECT_EQ(kv::format("%.3e", 1e100), "1.000e+100");
  EXPECT_EQ(kv::format("%e", 0.0), "0.000000e+000");
}

TEST(Format, WidthsAndFlagsCountTheWidenedExponent) {
  EXPECT_EQ(kv::format("%14.4E|", 12345.678), "   1.2346E+004|");
  EXPECT_EQ(kv::format("%-14.4E|", 12345.678), "1.2346E+004   |");
  EXPECT_EQ(kv::format("%014.4E|", -12345.678), "-001.2346E+004|");
  EXPECT_EQ(kv::format("%+.2e", 3.0), "+3.00e+000");
  EXPECT_EQ(kv::format("%*.*e", 12, 1, 5.0), "    5.0e+000");
  EXPECT_EQ(kv::format("%-*d|", 5, 42), "42   |");
  EXPECT_EQ(kv::format("%10.3f|%-8s|%c", 3.14159, "ab", 'x'), "     3.142|ab      |x");
}

TEST(Format, IntegersOfEveryWidthIncludingWindowsModifiers) {
  const std::int64_t big = 9000000000LL;
  const std::uint64_t ubig = 18000000000ULL;
  EXPECT_EQ(kv::format("%I64d %I64u", big, ubig), "9000000000 18000000000");
  EXPECT_EQ(kv::format("%lld %llu", static_cast<long long>(-big),
                       static_cast<unsigned long long>(ubig)),
            "-9000000000 18000000000");
  EXPECT_EQ(kv::format("%5d|%-5i|%05d", 42, 42, -42), "   42|42   |-0042");
  EXPECT_EQ(kv::format("%x %X %#x %08X", 255u, 255u, 255u, 0xBEEFu), "ff FF 0xff 0000BEEF");
  EXPECT_EQ(kv::format("%hd %hhu", 70000, 300), "4464 44");
  EXPECT_EQ(kv::format("%zu", static_cast<std::size_t>(7)), "7");
}

TEST(Format, TextPercentAndUnusualConversions) {
  EXPECT_EQ(kv::format("%i%%", 30), "30%");
  EXPECT_EQ(kv::format("%.3s", "abcdef"), "abc");
  EXPECT_EQ(kv::format("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(kv::format("%ls", L"\u00e4b"), "\xc3\xa4" "b");
  // UTF-8 text passes through unchanged; widths count bytes as printf does.
  EXPECT_EQ(kv::format("Fehler beim %s", "Öffnen"), "Fehler beim Öffnen");
  int n = 0;
  EXPECT_EQ(kv::format("ab%ncd", &n), "abcd");
  EXPECT_EQ(n, 0);  // %n never writes
  EXPECT_EQ(kv::format("100%"), "100%");
}

TEST(Format, NonFiniteValuesAreNotZeroPadded) {
  EXPECT_EQ(kv::format("%08.2f", 1.0 / 0.0), "     inf");
  EXPECT_EQ(kv::format("%e", -1.0 / 0.0), "-inf");
}

// Under a locale with a decimal comma and digit grouping, on the calling thread and on a
// thread started under it, numbers are still written and read with a point and no grouping.
TEST(Format, NumbersIgnoreTheProcessLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
    GTEST_SKIP() << "the locale de_DE.UTF-8 cannot be made here (scripts/install-deps generates it)";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.2f %'d", 0.5, 1234567);
  const std::string german = probe;
  const auto check = [] {
    EXPECT_EQ(kv::format("%.2f %E %g %'d", 0.5, 1500.0, 0.01, 1234567), "0.50 1.500000E+003 0.01 1234567");
    char buf[32];
    kv::snprintfC(buf, sizeof buf, "%.3f|%g", 2.25, 0.097656);
    EXPECT_STREQ(buf, "2.250|0.097656");
    char* end = nullptr;
    const char* text = "0.01 rest";
    EXPECT_EQ(kv::strtodC(text, &end), 0.01);
    EXPECT_EQ(end, text + 4);
    EXPECT_EQ(kv::strtodC("1,5", nullptr), 1.0);  // a comma ends the number as in C
    EXPECT_EQ(kv::parseDouble("1e400"), HUGE_VAL);
  };
  check();
  std::thread worker(check);
  worker.join();
  // The caller's locale is left as it was.
  std::snprintf(probe, sizeof probe, "%.2f %'d", 0.5, 1234567);
  EXPECT_EQ(std::string(probe), german);
  EXPECT_EQ(german, "0,50 1.234.567");
  std::setlocale(LC_ALL, before.c_str());
}
