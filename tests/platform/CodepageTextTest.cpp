#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Codepage.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "support/TempDir.h"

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

// Every line end written as CR LF, once: a CR LF already there, and one split between two
// writes, stays as it is; a lone CR stays alone; the text is written in Windows-1252.
TEST(TextFile, LineEndsAndCodepageOfWrites) {
  struct Case {
    std::vector<std::string> writes;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {{"a\nb"}, "a\r\nb"},
      {{"a\r\nb\n"}, "a\r\nb\r\n"},
      {{"\n\n", "\n"}, "\r\n\r\n\r\n"},
      {{"x\r", "\ny"}, "x\r\ny"},
      {{"x\r", "", "\n"}, "x\r\n"},
      {{"a\rb\n"}, "a\rb\r\n"},
      {{"x\r\n", "\n"}, "x\r\n\r\n"},
      {{"Gr\xC3\xB6\xC3\x9F" "e\n5 \xE2\x82\xAC"}, "Gr\xF6\xDF" "e\r\n5 \x80"},
  };
  kvtest::TempDir dir;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const auto file = dir / ("t" + std::to_string(k) + ".txt");
    {
      kv::TextFileWriter out;
      ASSERT_TRUE(out.open(file, kv::TextFileWriter::Mode::Create));
      for (const std::string& w : cases[k].writes) EXPECT_TRUE(out.write(w));
    }
    EXPECT_EQ(kvtest::readBytes(file), cases[k].bytes) << "case " << k;
  }
}

// A replacing writer leaves the old file as it was until it is closed, and for good when it is
// discarded; a folder of that name is never taken; no temporary file is left.
TEST(TextFile, ReplaceTakesThePlaceOnlyWhenClosedWhole) {
  kvtest::TempDir dir;
  const auto file = dir / "r.txt";
  kvtest::writeBytes(file, "old");
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    return names;
  };
  {
    kv::TextFileWriter out;
    ASSERT_TRUE(out.open(file, kv::TextFileWriter::Mode::Replace));
    EXPECT_TRUE(out.write("new\n"));
    EXPECT_EQ(kvtest::readBytes(file), "old");
    out.discard();
  }
  EXPECT_EQ(kvtest::readBytes(file), "old");
  EXPECT_EQ(listing(), std::vector<std::string>{"r.txt"});
  {
    kv::TextFileWriter out;
    ASSERT_TRUE(out.open(file, kv::TextFileWriter::Mode::Replace));
    EXPECT_TRUE(out.write("new\n"));
    EXPECT_EQ(kvtest::readBytes(file), "old");
    EXPECT_TRUE(out.close());
  }
  EXPECT_EQ(kvtest::readBytes(file), "new\r\n");
  EXPECT_EQ(listing(), std::vector<std::string>{"r.txt"});
  std::filesystem::create_directory(dir / "d.txt");
  kv::TextFileWriter folder;
  EXPECT_FALSE(folder.open(dir / "d.txt", kv::TextFileWriter::Mode::Replace));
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
