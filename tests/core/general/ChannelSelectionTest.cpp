/*
 * Checks how channel selections typed as text become lists and how those lists become text again,
 * together with smaller text splitters. It also checks the counting and building of signed channel
 * combinations, whose tables start at row 1 and column 1. Refused input is observed through a
 * scripted report that records each message, either passed in directly or installed by a scope
 * object for functions that take no report. The order of the sign patterns is compared with an
 * independent walk in Python.
 */
#include "core/general/ChannelSelection.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/general/ChannelCombinations.h"
#include "core/general/LoadCombinations.h"
#include "PythonCheck.h"
#include "support/TempDir.h"
#include "platform/UserReport.h"

namespace {

// A range may run downwards, and ranges can be chained: 1-3-5 counts to 3 and on to 5, with 3
// entered once. Blanks before a number are accepted.
TEST(ChannelSelection, ParsesItemsAndRanges) {
  struct {
    const char* text;
    std::vector<unsigned> expected;  // elements 1..n
  } cases[] = {{"1-3,5", {1, 2, 3, 5}}, {"3-3", {3}},           {"5-2", {5, 4, 3, 2}}, {"1-1", {1}},
               {" 2, 4", {2, 4}},       {"1-3-5", {1, 2, 3, 4, 5}}, {"8", {8}}};
  for (auto& c : cases) {
    kv::ScriptedUserReport report;
    ChannelList list{77};
    ASSERT_EQ(ParseChannelSelection(c.text, 8, &list, report), 1) << c.text;
    ASSERT_EQ(list.size(), c.expected.size() + 1) << c.text;
    EXPECT_EQ(list[0], 77u);  // element 0 keeps what it held
    EXPECT_EQ(std::vector<unsigned>(list.begin() + 1, list.end()), c.expected) << c.text;
    EXPECT_TRUE(report.requests().empty());
  }
}

// An empty item, as in "1,,3" or after a final comma, counts as out of range. A blank after a
// number is a bad character. Texts such as "2a" and "1-9" begin with a valid channel, so the list
// may be changed only once the whole text has been accepted.
TEST(ChannelSelection, ErrorsShowTheirMessageAndLeaveTheList) {
  const std::string outOfRange = "Ungültige Kanalauswahl !\nGültige Kanäle: 1- 8";
  const std::string badChar = "Ungültiges Zeichen im Kanaleingabefeld";
  struct {
    const char* text;
    const std::string& message;
  } cases[] = {{"0", outOfRange},  {"9", outOfRange}, {"1,,3", outOfRange}, {"1,", outOfRange},
               {"2a", badChar},    {"2 ", badChar},   {"1-9", outOfRange}};
  for (auto& c : cases) {
    kv::ScriptedUserReport report;
    ChannelList list{0, 4};
    EXPECT_EQ(ParseChannelSelection(c.text, 8, &list, report), 0) << c.text;
    EXPECT_EQ(list, (ChannelList{0, 4})) << c.text;
    ASSERT_EQ(report.requests().size(), 1u) << c.text;
    EXPECT_EQ(report.requests()[0].text, c.message) << c.text;
    EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
    EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);
  }
}

// Element 0 is never printed, so {0} and {} both give an empty text. Two neighbouring channels
// already form a range, and a falling run is written downwards, as in 3-1.
TEST(ChannelSelection, FormatsListsAsRanges) {
  struct {
    ChannelList list;
    const char* text;
  } cases[] = {{{0, 1, 2, 3, 5, 7, 8, 9}, "1-3,5,7-9"}, {{0, 4}, "4"}, {{0, 1, 3}, "1,3"},
               {{0, 3, 2, 1}, "3-1"},                   {{0}, ""},     {{}, ""},
               {{0, 1, 2, 4, 5}, "1-2,4-5"}};
  for (auto& c : cases) EXPECT_EQ(FormatChannelList(&c.list), c.text);
}

TEST(ChannelSelection, TextSplitters) {
  EXPECT_EQ(GetDelimitedField("a\nb\nc\n", "\n", 2), "b");
  EXPECT_EQ(GetDelimitedField("a\nb\nc\n", "\n", 4), "");
  // Separators at the start are skipped and do not count as empty fields.
  EXPECT_EQ(GetDelimitedField("\n\na\nb\n", "\n", 1), "a");
  EXPECT_EQ(GetDelimitedField("a;b", ";", 2), "");  // a last field needs its separator

  std::string t = "ab;cd";
  EXPECT_EQ(TakeToken(&t, ";"), "ab");
  EXPECT_EQ(t, "cd");
  t = "abcd";
  // Without a separator the whole text is the token and nothing remains.
  EXPECT_EQ(TakeToken(&t, ";"), "abcd");
  EXPECT_EQ(t, "");

  EXPECT_EQ(GetExtensionOf("run.1.RMS"), "RMS");
  EXPECT_EQ(GetExtensionOf("run"), "run");

  t = "  12.5  3.4";
  std::string copy;
  // The number is cut off the front together with the blanks before it, while the copy receives
  // the text as it was before the cut.
  EXPECT_EQ(SplitNumberText(&t, &copy), "12.5");
  EXPECT_EQ(t, "  3.4");
  EXPECT_EQ(copy, "  12.5  3.4");
  t = "";
  EXPECT_EQ(SplitNumberText(&t), "#");
  t = "x-1.5E+3y";
  // Characters before the number are dropped and the rest after it stays; the sign and the
  // exponent belong to the number.
  EXPECT_EQ(SplitNumberText(&t), "-1.5E+3");
  EXPECT_EQ(t, "y");

  // Description and pattern move as a pair. The pattern is found whatever its case, and the result
  // is in capitals even when nothing matches and the order stays.
  EXPECT_EQ(MoveFilterToFront("Text (*.txt)|*.txt|Word (*.doc)|*.doc|", "*.DOC"),
            "WORD (*.DOC)|*.DOC|TEXT (*.TXT)|*.TXT|");
  EXPECT_EQ(MoveFilterToFront("Text (*.txt)|*.txt|", "*.xls"), "TEXT (*.TXT)|*.TXT|");

  // Both sizes are multiplied by 2.5, so 800x600 gives 2000 and 1500. A name before the backslash
  // is ignored, and the x may be a capital.
  EXPECT_EQ(ParseImageSize("Bild\\800x600"), (std::pair<int, int>{2000, 1500}));
  EXPECT_EQ(ParseImageSize("640X480"), (std::pair<int, int>{1600, 1200}));
  EXPECT_EQ(ParseImageSize(""), (std::pair<int, int>{0, 0}));
  // A size no int holds counts as no size, instead of an undefined conversion.
  EXPECT_EQ(ParseImageSize("Bild\\8e9x60"), (std::pair<int, int>{0, 150}));
  // A negative size also counts as 0, without affecting the other one: 60 still gives 150.
  EXPECT_EQ(ParseImageSize("Bild\\-4x60"), (std::pair<int, int>{0, 150}));
}

TEST(ChannelSelection, ScaleListGivesOneRecordPerPair) {
  std::vector<std::unique_ptr<CScaleInfo>> records;
  std::string text = " 0,10, -5 , 5 ";
  // Here 0 means success, unlike ParseChannelSelection, which returns 1. Each pair is read as
  // minimum, then maximum, with blanks around the numbers ignored.
  EXPECT_EQ(ParseScaleList(&records, &text), 0);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->yMax, 10);
  EXPECT_EQ(records[0]->yMin, 0);
  EXPECT_EQ(records[1]->yMax, 5);
  EXPECT_EQ(records[1]->yMin, -5);
  EXPECT_EQ(records[1]->xAuto, 1);
  EXPECT_EQ(records[1]->yAuto, 1);
  EXPECT_EQ(records[1]->xMax, 0);
}

TEST(ChannelLists, NumbersSeparatedByBlanks) {
  std::vector<int> numbers(5, -1);
  // With the last argument true, numbers above the limit of 5 are left out, so 7 is dropped and 2
  // remain. With false it stays. Unused places are set to 0, replacing the -1.
  EXPECT_EQ(ParseChannelList("3 1 7", numbers, 5, true), 2);
  EXPECT_EQ(numbers, (std::vector<int>{3, 1, 0, 0, 0}));
  EXPECT_EQ(ParseChannelList("3 1 7", numbers, 5, false), 3);
  EXPECT_EQ(numbers, (std::vector<int>{3, 1, 7, 0, 0}));
  // Ranges are not expanded here; only the number before the dash is taken.
  EXPECT_EQ(ParseChannelList("1-3", numbers, 5, true), 1);
  EXPECT_EQ(numbers[0], 1);
  // An empty text still gives a count of 1.
  EXPECT_EQ(ParseChannelList("", numbers, 5, true), 1);
  EXPECT_EQ(ParseChannelList("1 2 3 4 5", numbers, 3, false), 3);  // at most N numbers
  // 2^32 + 1 wrapped round to channel 1 once; too long a number is no channel.
  EXPECT_EQ(ParseChannelList("4294967297 2", numbers, 5, true), 1);
  EXPECT_EQ(numbers[0], 2);
  // With the range check off, the oversized number is kept as INT_MAX.
  EXPECT_EQ(ParseChannelList("99999999999999999999", numbers, 1, false), 1);
  EXPECT_EQ(numbers[0], INT_MAX);
}

TEST(ChannelCombinations, CountsAndTheRefusedCount) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  // An order i contributes C(n, i) · 2^(i-1) combinations, because a pattern and its negative
  // count once. For 4 channels that is 4 + 12 = 16 up to order 2, and 16 + 8 more for orders 3 and
  // 4.
  EXPECT_EQ(CountChannelCombinations(4, 2), 16u);
  EXPECT_EQ(CountChannelCombinations(4, 4), 40u);
  EXPECT_EQ(CountChannelCombinations(3, 1), 3u);
  // The flags are indexed by order, so element 2 switches on pairs alone: 6 · 2 = 12.
  const std::int16_t onlyOrder2[] = {0, 0, 1, 0, 0};
  EXPECT_EQ(CountChannelCombinations(4, 4, onlyOrder2), 12u);
  EXPECT_TRUE(report.requests().empty());
  EXPECT_EQ(CountChannelCombinations(40, 40), 40u);
  ASSERT_EQ(report.requests().size(), 1u);
  // The number shown is (3^40 - 1) / 2, the count that was refused.
  EXPECT_EQ(report.requests()[0].text, "Maximal erlaubte Kanalanzahl überschritten\n6078832729528464400");
  EXPECT_EQ(report.requests()[0].caption, "Error");
}

TEST(ChannelCombinations, LoadCaseTables) {
  const int all[] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const int only2[] = {0, 0, 1, 0};
  const int only1[] = {0, 1, 0, 0};
  LoadCaseTable t(10, std::vector<std::int16_t>(4, 0));
  ASSERT_EQ(GenerateLoadCombinations(3, 2, all, 10, 4, t), 9);
  // Single channels hold 1 and pairs hold 2. Each pair appears first with equal signs, then with
  // its first channel negated.
  const std::vector<std::vector<std::int16_t>> example = {{1, 0, 0},  {0, 1, 0}, {0, 0, 1},
                                                           {2, 2, 0},  {-2, 2, 0}, {2, 0, 2},
                                                           {-2, 0, 2}, {0, 2, 2}, {0, -2, 2}};
  for (int r = 0; r < 9; ++r)
    EXPECT_EQ(std::vector<std::int16_t>(t[r + 1].begin() + 1, t[r + 1].end()), example[r]) << r;

  LoadCaseTable u(10, std::vector<std::int16_t>(4, 0));
  ASSERT_EQ(GenerateLoadCombinations(3, 2, only2, 10, 4, u), 6);
  // With single channels switched off, the pairs move up to row 1, so they match the example from
  // its fourth row on.
  for (int r = 0; r < 6; ++r)
    EXPECT_EQ(std::vector<std::int16_t>(u[r + 1].begin() + 1, u[r + 1].end()), example[r + 3]) << r;

  LoadCaseTable v(10, std::vector<std::int16_t>(4, 0));
  ASSERT_EQ(GenerateLoadCombinations(3, 2, only1, 10, 4, v), 3);
  EXPECT_EQ(v[2], (std::vector<std::int16_t>{0, 0, 1, 0}));

  LoadCaseTable w(20, std::vector<std::int16_t>(4, 0));
  // All three orders give 3 + 6 + 4 = 13 rows.
  EXPECT_EQ(GenerateLoadCombinations(3, 5, all, 20, 4, w), 13);  // orders above 3 add nothing
  EXPECT_EQ(GenerateLoadCombinations(0, 2, all, 20, 4, w), 0);
  EXPECT_EQ(GenerateLoadCombinations(3, 0, all, 20, 4, w), 0);

  // Orders 11 and 12 are never built: the sum of C(12, i) 2^(i-1) for i = 1..10.
  LoadCaseTable big(265721, std::vector<std::int16_t>(13, 0));
  // All twelve orders would give (3^12 - 1) / 2 = 265720 rows. Order 11 accounts for 12 · 2^10 of
  // them and order 12 for 2^11.
  EXPECT_EQ(GenerateLoadCombinations(12, 12, all, 265721, 13, big), 265720 - 12 * 1024 - 2048);

  // A table smaller than the rows asked for is never written past its end.
  LoadCaseTable small(4, std::vector<std::int16_t>(4, 0));
  // Row 0 is unused but counts towards the size, so a size of 4 leaves room for 3 rows.
  EXPECT_EQ(GenerateLoadCombinations(3, 2, all, 4, 4, small), 3);
}

TEST(ChannelCombinations, WeightTablesInBothOrders) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  // The weights of a pair are scaled so that their squares add up to 1.
  const double h = 1 / std::sqrt(2.0);
  WeightTable t;
  std::vector<int> list;
  ASSERT_EQ(BuildChannelCombinations(nullptr, t, &list, 3, 2), 9);
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3}));
  // Rows 1 to 3 are the single channels and row 4 is the first pair with equal signs, so row 5 is
  // that pair with channel 1 negated.
  EXPECT_DOUBLE_EQ(t[5][1], -h);
  EXPECT_DOUBLE_EQ(t[5][2], h);
  EXPECT_DOUBLE_EQ(t[5][3], 0);
  EXPECT_DOUBLE_EQ(t[3][3], 1);

  WeightTable s;
  std::vector<int> singles;
  ASSERT_EQ(BuildSignCombinations(nullptr, s, &singles, 2, 2), 4);
  const std::vector<std::vector<double>> expected = {{1, 0}, {0, 1}, {h, h}, {-h, h}};
  for (int r = 0; r < 4; ++r) {
    EXPECT_DOUBLE_EQ(s[r + 1][1], expected[r][0]) << r;
    EXPECT_DOUBLE_EQ(s[r + 1][2], expected[r][1]) << r;
  }
  EXPECT_EQ(singles, (std::vector<int>{0, 1, 2}));
  // Three channels, all orders: (3^3 - 1) / 2 patterns, each once up to its overall sign.
  EXPECT_EQ(BuildSignCombinations(nullptr, s, nullptr, 3, 3), 13);
  EXPECT_TRUE(report.requests().empty());
}

// The sign-pattern order against a literal walk over all base-3 numbers in Python.
TEST(ChannelCombinations, SignPatternOrderMatchesTheBase3Walk) {
  kvtest::TempDir dir;
  std::string ours;
  for (auto [n, k] : {std::pair{3, 3}, {4, 2}, {4, 3}, {5, 5}, {6, 2}}) {
    WeightTable t;
    int r = BuildSignCombinations(nullptr, t, nullptr, n, k);
    ours += std::to_string(n) + " " + std::to_string(k) + ":";
    for (int i = 1; i <= r; ++i) {
      ours += " ";
      // Only the sign is compared: 1 for plus, 2 for minus and 0 for an unused channel, matching
      // the base-3 digits of the walk.
      for (int c = 1; c <= n; ++c) ours += t[i][c] > 0 ? '1' : t[i][c] < 0 ? '2' : '0';
    }
    ours += "\n";
  }
  // Channel 1 is the lowest digit. For two channels, 5 reads (2, 1), that is minus and plus, and
  // is kept; 7 reads (1, 2), its negative, and is skipped. The single channels are put in front
  // before the walk starts.
  auto py = kvtest::runPython(
      "import sys\n"
      "out = ''\n"
      "for n, k in ((3, 3), (4, 2), (4, 3), (5, 5), (6, 2)):\n"
      "  rows = [[1 if c == i else 0 for c in range(n)] for i in range(n)]\n"
      "  for e in range(1, 3 ** n):\n"
      "    p = [(e // 3 ** c) % 3 for c in range(n)]\n"
      "    inv = [{0: 0, 1: 2, 2: 1}[d] for d in p]\n"
      "    if sum(1 for d in p if d) > k or p in rows or inv in rows: continue\n"
      "    rows.append(p)\n"
      "  out += '%d %d:' % (n, k) + ''.join(' ' + ''.join(map(str, r)) for r in rows) + '\\n'\n"
      "sys.stdout.write(out)\n",
      {});
  ASSERT_EQ(py.status, 0);
  EXPECT_EQ(ours, py.out);
  // Many channels with a low order finish at once (the walk over 3^30 numbers would not).
  WeightTable t;
  // There are C(30, 2) = 435 pairs, each with two sign patterns.
  EXPECT_EQ(BuildSignCombinations(nullptr, t, nullptr, 30, 2), 30 + 435 * 2);
}

TEST(ChannelCombinations, RefusedCountsBuildNothing) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  // The table starts with a row so that the checks show a refusal empties it instead of leaving
  // old weights behind.
  WeightTable t{{1.0}};
  EXPECT_EQ(BuildChannelCombinations(nullptr, t, nullptr, 40, 40), 0);
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(BuildSignCombinations(nullptr, t, nullptr, 40, 40), 0);
  EXPECT_TRUE(t.empty());
  // 21517276 combinations of 30 channels up to order 6: a count that fits 32 bits but not memory.
  EXPECT_EQ(BuildChannelCombinations(nullptr, t, nullptr, 30, 6), 0);
  EXPECT_TRUE(t.empty());
  ASSERT_EQ(report.requests().size(), 3u);
  // Order 6 alone gives 593775 · 32 = 19000800 of these. Each refused build reports once, so this
  // is the third message.
  EXPECT_EQ(report.requests()[2].text, "Maximal erlaubte Kanalanzahl überschritten\n21517276");
}

}  // namespace
