#include <gtest/gtest.h>

#include <string>

#include "platform/Codepage.h"
#include "platform/Text.h"

TEST(Codepage, UmlautsAndTheSpecialRangeRoundTrip) {
  // "Größe 5 €" in Windows-1252
  const std::string cp = "Gr\xF6\xDF" "e 5 \x80";
  const std::string utf8 = kv::cp1252ToUtf8(cp);
  EXPECT_EQ(utf8, "Größe 5 €");
  EXPECT_EQ(kv::utf8ToCp1252(utf8), cp);
  EXPECT_EQ(kv::cp1252Length(utf8), cp.size());
  EXPECT_EQ(kv::cp1252ToUtf8("\x84\x93\x96\x99"), "„“–™");
}

TEST(Codepage, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(kv::utf8ToCp1252(kv::cp1252ToUtf8(all)), all);
}

TEST(Codepage, UnmappableAndInvalidInput) {
  EXPECT_EQ(kv::utf8ToCp1252("π≈3"), "??3");
  // A lone Windows-1252 byte in what should be UTF-8 is kept as that byte.
  EXPECT_EQ(kv::utf8ToCp1252("M\xFC" "nchen"), "M\xFC" "nchen");
  // Truncated sequence at the end.
  EXPECT_EQ(kv::utf8ToCp1252("a\xC3"), "a\xC3");
}

TEST(Text, TrimSplitAndCase) {
  EXPECT_EQ(kv::trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(kv::trimLeft("  x "), "x ");
  EXPECT_EQ(kv::trimRight("  x "), "  x");
  EXPECT_EQ(kv::split("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(kv::split("", ';'), (std::vector<std::string>{""}));
  EXPECT_EQ(kv::splitTokens("  1 2\t\t3 ", " \t"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(kv::toUpper("Straße äöü"), "STRAßE ÄÖÜ");
  EXPECT_EQ(kv::toLower("ÄÖÜ ABC"), "äöü abc");
  EXPECT_TRUE(kv::iequals("Standard_ELim", "STANDARD_elim"));
  EXPECT_TRUE(kv::iequals("Größe", "GRÖSSE") == false);
  EXPECT_TRUE(kv::iequals("Größe", "GRÖßE"));
  EXPECT_LT(kv::icompare("abc", "ABD"), 0);
  EXPECT_TRUE(kv::istartsWith("RAINFLOW VERSION 2.2", "rainflow version"));
  EXPECT_FALSE(kv::istartsWith("RAIN", "rainflow"));
}

TEST(Text, NumbersParseLikeTheCRuntime) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"7.5", 7.5},   {"  2.9abc", 2.9}, {"-1e3", -1000.0}, {"+4", 4.0},
               {"abc", 0.0},   {"", 0.0},         {"1,5", 1.0},      {".25", 0.25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(kv::parseDouble(c.text), c.value) << c.text;
  EXPECT_EQ(kv::parseInt(" 42x"), 42);
  EXPECT_EQ(kv::parseInt("-7"), -7);
  EXPECT_EQ(kv::parseInt("x"), 0);
}
