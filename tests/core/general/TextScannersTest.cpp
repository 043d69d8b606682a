/*
 * Checks small text readers: the guess of a column separator, index lists such as "1,3-5", the
 * splitting off of the first word, the channel definitions in cc.txt, and the program's own
 * folder. ParseIndexRanges and TakeFirstWord consume the string they are given, so the tests check
 * what is left of it as well as the result.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "core/general/TextScanners.h"
#include "support/TempDir.h"

namespace {

TEST(TextScanners, ColumnSeparatorOfNumericLines) {
  struct Case {
    const char* line;
    const char* sep;
  } cases[] = {{"1.5;2;3", ";"}, {"1.5 2", " "}, {"1.5,2", ","}, {"1e-3", ""},
               {"Time;Force", "#"}, {"-2\t+3", "\t"}, {"", ""}, {"1:2", "#"}};
  // An empty result means no separator was found, as in "1e-3", which is one number. "#" is the
  // answer for lines that are not purely numeric columns, such as "Time;Force" or "1:2".
  for (const Case& c : cases) EXPECT_EQ(FindColumnSeparator(c.line), c.sep) << c.line;
}

TEST(TextScanners, IndexRanges) {
  struct Case {
    const char* text;
    unsigned greatest;
    int result;
    std::vector<unsigned> numbers;
    const char* rest;
  } cases[] = {
      {"1,3-5,8", 6, 0, {1, 3, 4, 5}, ""},
      {"4-", 6, 0, {4, 5, 6}, ""},
      {"2,a", 9, -1, {2}, ""},
      {"1 ,2", 9, -1, {}, ",2"},
      {"  7", 9, 0, {7}, ""},
      {"5-3", 9, 0, {}, ""},
      {"8-12", 10, 0, {8, 9, 10}, ""},
      {"1,2,", 9, 0, {1, 2}, ""},   // a trailing comma names nothing more
      {" ,-, ", 9, 0, {}, ""},
      {"3-x,4", 9, -1, {}, ",4"},
  };
  // Numbers above the greatest are dropped without an error: with 6, "1,3-5,8" loses the 8 and
  // "4-" ends at 6. After a failure, the numbers read so far stay in the list.
  for (const Case& c : cases) {
    std::vector<unsigned> out;
    std::string text = c.text;
    EXPECT_EQ(ParseIndexRanges(out, text, c.greatest), c.result) << c.text;
    EXPECT_EQ(out, c.numbers) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
  // The 99 must survive, because numbers are appended to the list. A counter stepping past
  // UINT_MAX would restart at 0 and never end the range.
  std::vector<unsigned> out{99};
  std::string text = "4294967295-";
  EXPECT_EQ(ParseIndexRanges(out, text, UINT_MAX), 0);  // the last value ends the range, no wrap
  EXPECT_EQ(out, (std::vector<unsigned>{99, UINT_MAX}));
}

TEST(TextScanners, FirstWord) {
  std::string t = "  ab cd";
  EXPECT_EQ(TakeFirstWord(t), "ab");
  EXPECT_EQ(t, "cd");
  EXPECT_EQ(TakeFirstWord(t), "cd");
  EXPECT_EQ(t, "");
  EXPECT_EQ(TakeFirstWord(t), "");
  t = "one   ";
  EXPECT_EQ(TakeFirstWord(t), "one");
  EXPECT_EQ(t, "");
}

TEST(TextScanners, CompoundChannelsFromCcTxt) {
  kvtest::TempDir dir;
  std::vector<CCompChan> list(4);
  list[3].name = "stays";
  EXPECT_FALSE(LoadCompoundChannels(list, dir.path().string()));
  // Five lines, four slots: channel 300 is refused without using up a slot, so "Mixed" becomes the
  // fourth entry. A line without numbers gets channel 1, "1-3" yields just its first number, and a
  // blank separates like a comma.
  kvtest::writeBytes(dir / "cc.txt", "1,3!Sum\r\n!Empty\r\n1-3!Range\r\n300!Too high\r\n2 5,7!Mixed\r\n");
  EXPECT_TRUE(LoadCompoundChannels(list, dir.path().string()));
  ASSERT_EQ(list.size(), 4u);
  struct Want {
    const char* name;
    std::vector<unsigned> channels;
  } want[] = {{"Sum", {1, 3}}, {"Empty", {1}}, {"Range", {1}}, {"Mixed", {2, 5, 7}}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i].name, want[i].name);
    EXPECT_EQ(list[i].channels, want[i].channels) << want[i].name;
    EXPECT_EQ(list[i].factors, std::vector<unsigned>(want[i].channels.size(), 1u));
  }
}

TEST(TextScanners, ProgramDirectoryIsTheFolderOfTheRunningProgram) {
  CFilename dir = GetProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so the string below is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path(),
            std::filesystem::path(std::string(dir)).parent_path());
}

}  // namespace
