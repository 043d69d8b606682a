// Reading column texts: cleaning lines, finding header lines, decimal comma and columns, and
// splitting data lines.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "core/filetools/TextConv.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

struct Opened {
  kvtest::TempDir dir;
  CTextConv conv;
  kv::ScriptedUserReport report;
  std::unique_ptr<kv::ScopedUserReport> scope;
  explicit Opened(const std::string& text, const char* name = "in.txt") {
    scope = std::make_unique<kv::ScopedUserReport>(report);
    kvtest::writeBytes(dir / name, text);
    EXPECT_TRUE(conv.OpenInputFiles((dir / name).string()));
  }
};

TEST(TextReadLine, CleansEachLine) {
  Opened o("*;  1.5  -2 ,*\r\n\t 3@4   5-\n7**\n");
  std::string line;
  ASSERT_TRUE(o.conv.ReadLine(line));
  // Final '*' removed, leading " ,\t;" and trailing " -,\t;" trimmed, blank pairs halved once.
  EXPECT_EQ(line, "*; 1.5 -2");
  ASSERT_TRUE(o.conv.ReadLine(line));
  EXPECT_EQ(line, "3 4  5");
  ASSERT_TRUE(o.conv.ReadLine(line));
  EXPECT_EQ(line, "7*");
  EXPECT_FALSE(o.conv.ReadLine(line));
}

TEST(TextReadLine, ParallelFileIsAppendedWithTheSeparator) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "run_a.txt", "1;2\n3;4\n");
  kvtest::writeBytes(dir / "run_b.txt", "5-\n6*\n");
  CTextConv conv;
  conv.SetParallelReplacement("_a", "_b");
  EXPECT_EQ(conv.ParallelFileName((dir / "run_a.txt").string()), (dir / "run_b.txt").string());
  EXPECT_EQ(conv.ParallelFileName((dir / "other.txt").string()), "");
  ASSERT_TRUE(conv.OpenInputFiles((dir / "run_a.txt").string()));
  std::string line;
  ASSERT_TRUE(conv.ReadLine(line));
  EXPECT_EQ(line, "1;2;5");
  ASSERT_TRUE(conv.ReadLine(line));
  EXPECT_EQ(line, "3;4;6");
}

struct AnalyseCase {
  const char* text;
  int headerLines;
  int columns;
  bool decimalComma;
};

TEST(TextAnalyse, HeaderLinesDecimalCommaAndColumns) {
  const AnalyseCase cases[] = {
      {"1 2 3\n4 5 6\n7 8 9\n", 0, 3, false},
      // Letters, "--", "++", empty and blank lines are header lines, even of number characters.
      {"Zeit Kraft\n\n   \n-----\n1++2\n0 1\n1 2\n", 5, 2, false},
      // The column count comes from the second data line.
      {"t a b\n0 1 2\n1 2\n2 3 4\n", 1, 2, false},
      // A decimal comma is seen in the line after the first data line.
      {"h\n0;1,5\n1;2,25\n", 1, 2, true},
      // A line ending in two asterisks ends the header without being counted; one is an ordinary
      // header line.
      {"Titel*\nEnde**\n1 2\n3 4\n", 1, 2, false},
      // Fewer than two data lines: nothing to convert.
      {"Titel\n1 2\n", 1, 0, false},
  };
  for (const AnalyseCase& c : cases) {
    Opened o(c.text);
    int header = 0;
    EXPECT_EQ(o.conv.AnalyseText(header), c.columns) << c.text;
    if (c.columns > 0) {
      EXPECT_EQ(header, c.headerLines) << c.text;
    }
    EXPECT_EQ(o.conv.DecimalComma(), c.decimalComma) << c.text;
    EXPECT_TRUE(o.report.requests().empty()) << c.text;
  }
}

TEST(TextAnalyse, RefusesTextsWithoutLineFeedOrTooManyColumns) {
  {
    Opened o("1 2 3");
    int header = 0;
    EXPECT_EQ(o.conv.AnalyseText(header), 0);
    ASSERT_EQ(o.report.requests().size(), 1u);
    EXPECT_NE(o.report.requests()[0].text.find("CR-LF"), std::string::npos);
  }
  {
    Opened o(std::string(6001, '1') + "\n1\n1\n");
    int header = 0;
    EXPECT_EQ(o.conv.AnalyseText(header), 0);
    EXPECT_EQ(o.report.requests().size(), 1u);
  }
  {
    std::string wide;
    for (int i = 0; i < 1100; ++i) wide += "1 ";
    Opened o(wide + "\n" + wide + "\n" + wide + "\n");
    int header = 0;
    EXPECT_EQ(o.conv.AnalyseText(header), 0);
    ASSERT_EQ(o.report.requests().size(), 1u);
    EXPECT_NE(o.report.requests()[0].text.find("1023"), std::string::npos);
  }
}

struct ParseCase {
  const char* line;
  const char* separator;
  int columns;
  bool accepted;
  std::vector<double> values;
};

TEST(TextParseLine, SplitsFieldsByTheSeparator) {
  const ParseCase cases[] = {
      {"1.0;;3.0", ";", 3, true, {1.0, 0.0, 3.0}},
      {"1.0;2.0", ";", 3, false, {}},
      {"1.5   -2.25      3e2", " ", 3, true, {1.5, -2.25, 300.0}},
      {"1\t2\t3\t4", "\t", 3, true, {1.0, 2.0, 3.0}},  // surplus columns are dropped
      {"+4.5;-.5;7e", ";", 3, true, {4.5, -0.5, 7.0}},
      {"1;-;2", ";", 3, true, {1.0, 0.0, 2.0}},
      {"5", "", 1, true, {5.0}},
      {"1,5;2,25", ";", 2, true, {1.5, 2.25}},  // decimal comma on
  };
  for (const ParseCase& c : cases) {
    Opened o(std::string(c.line) + "\n");
    o.conv.SetColumnCount(c.columns);
    if (std::string(c.line).find(',') != std::string::npos) o.conv.SetDecimalComma(true);
    o.conv.SetSeparator(c.separator);
    std::vector<double> v;
    EXPECT_EQ(o.conv.ParseLine(v), c.accepted) << c.line;
    if (!c.accepted) continue;
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_DOUBLE_EQ(v[i + 1], c.values[i]) << c.line;
  }
}

TEST(TextParseLine, SkipsLinesWithLettersAndEndsAtTheText) {
  Opened o("1 2\nNaechster Abschnitt\n\n3 4\n");
  o.conv.SetColumnCount(2);
  std::vector<double> v;
  o.conv.SetSeparator(" ");
  ASSERT_TRUE(o.conv.ParseLine(v));
  EXPECT_EQ(v[2], 2.0);
  ASSERT_TRUE(o.conv.ParseLine(v));
  EXPECT_EQ(v[1], 3.0);
  EXPECT_FALSE(o.conv.ParseLine(v));
}

// Every field reads as the C runtime's longest leading number, rounded as std::from_chars
// rounds it: short decimals, long mantissas, many places, exponents, leading zeros, signs,
// trailing points and text after the number, one line each, as the first, a middle and the
// last field.
TEST(TextParseLine, NumbersReadAsFromCharsReadsThem) {
  std::vector<std::string> fields = {"0", "-0", "0.0", "007.250", "5.", ".5", "-.5", "+2.5", "1.5.3", "12e",
                                     "12e+", "1e5", "-3.25E-2", "9007199254740993", "9007199254740992.5",
                                     "18446744073709551616", "0.1", "0.3", "2.675", "1.0000000000000000000001",
                                     "0.00000000000000000000001", "123456789.123456789", "4-5", " 12.5", "\t-3"};
  std::uint64_t state = 88172645463325252ULL;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string f = next() % 4 == 0 ? "-" : "";
    const int whole = static_cast<int>(next() % 12), places = static_cast<int>(next() % 25);
    for (int d = 0; d < whole; ++d) f += static_cast<char>('0' + next() % 10);
    if (whole == 0) f += "0";
    if (places > 0 || next() % 2) f += ".";
    for (int d = 0; d < places; ++d) f += static_cast<char>('0' + next() % 10);
    if (next() % 10 == 0) f += (next() % 2 ? "e" : "E") + std::to_string(static_cast<int>(next() % 60) - 30);
    fields.push_back(f);
  }
  std::string text;
  for (const std::string& f : fields) text += f + ";" + f + ";" + f + "\n";
  Opened o(text);
  o.conv.SetColumnCount(3);
  o.conv.SetSeparator(";");
  std::vector<double> v;
  for (const std::string& f : fields) {
    ASSERT_TRUE(o.conv.ParseLine(v)) << f;
    const char* b = f.data();
    const char* e = f.data() + f.size();
    while (*b == ' ' || *b == '\t') ++b;
    const bool negative = *b == '-';
    if (*b == '-' || *b == '+') ++b;
    double expected = 0.0;
    if (std::from_chars(b, e, expected).ec != std::errc()) expected = 0.0;
    if (negative) expected = -expected;
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(v[c]), std::bit_cast<std::uint64_t>(expected)) << f << " field " << c;
  }
}

}  // namespace
