#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/general/FileUtilities.h"
#include "support/TempDir.h"

namespace {

TEST(FileUtilities, SmallTextAndCodeHelpers) {
  EXPECT_EQ(GetMonthAbbrev(1), "JAN");
  EXPECT_EQ(GetMonthAbbrev(12), "DEC");
  EXPECT_EQ(GetMonthAbbrev(0x10C), "DEC");  // only the low byte counts
  EXPECT_EQ(GetMonthAbbrev(13), "   ");
  EXPECT_EQ(GetMonthAbbrev(0), "   ");
  EXPECT_EQ(GetMonthAbbrev(-1), "   ");

  const int families[][2] = {{100, 100}, {500, 100}, {600, 600}, {700, 700},
                             {300, 300}, {310, 300}, {10320, 300}, {0, 300}};
  for (auto [code, family] : families) EXPECT_EQ(GetFormatFamily(code), family) << code;

  EXPECT_EQ(TrimTrailingBlanks("ab  "), "ab");
  EXPECT_EQ(TrimTrailingBlanks("  a b"), "  a b");
  EXPECT_EQ(TrimTrailingBlanks("   "), "");
  EXPECT_EQ(TrimTrailingBlanks(""), "");
  EXPECT_EQ(TrimTrailingBlanks("a\t"), "a\t");  // only blanks go

  EXPECT_TRUE(ContainsOnly("0.5", "0123456789."));
  EXPECT_FALSE(ContainsOnly("1e3", "0123456789."));
  EXPECT_TRUE(ContainsOnly("", "x"));
}

TEST(FileUtilities, ReverseBytesAndVaxFloats) {
  unsigned char b[] = {1, 2, 3, 4};
  ReverseBytes(b, 4);
  EXPECT_EQ(std::memcmp(b, "\x04\x03\x02\x01", 4), 0);
  unsigned char odd[] = {1, 2, 3};
  ReverseBytes(odd, 3);
  EXPECT_EQ(std::memcmp(odd, "\x03\x02\x01", 3), 0);

  // VAX F: value = 0.1f x 2^(e - 128) with the sign and exponent in the first word.
  struct Case {
    std::uint16_t w1, w2;
    float value;
  } cases[] = {
      {0x4080, 0x0000, 1.0f}, {0xC080, 0x0000, -1.0f}, {0x4000, 0x0000, 0.5f},
      {0x4140, 0x0000, 3.0f}, {0x4248, 0x0000, 12.5f},  // 0.78125 x 2^4
      {0x0000, 0x0000, 0.0f},  // zero must not wrap round to a huge number
      {0x0080, 0x0000, std::ldexp(1.0f, -128)},  // exponent 1: below the IEEE normal range
  };
  for (const Case& c : cases) EXPECT_EQ(VaxFloatToIeee(c.w1, c.w2), c.value) << std::hex << c.w1;
}

TEST(FileUtilities, IntegerHelpers) {
  EXPECT_EQ(Mod64(10, 3), 1u);
  EXPECT_EQ(Mod64(0xFFFFFFFFFFFFFFFFull, 10), 5u);
  EXPECT_EQ(Mod64(7, 0), 0u);  // no division by zero
  const std::int32_t a[] = {1, -2, 0, 5}, b[] = {1, -2, 0, 6};
  EXPECT_TRUE(ArraysEqual(a, b, 3));
  EXPECT_FALSE(ArraysEqual(a, b, 4));
  EXPECT_EQ(CountPositive(a, 4), 2u);
}

TEST(FileUtilities, FileLengthStatusArchiveAndDelete) {
  kvtest::TempDir dir;
  const CFilename folder = dir.path().string() + "/";
  kvtest::writeBytes(dir / "a.dat", "12345");
  FileStatus st;
  EXPECT_EQ(GetFileLength(folder + "a.dat", &st), 5u);
  EXPECT_EQ(st.size, 5u);
  EXPECT_GT(st.creationTime, 0);
  EXPECT_EQ(GetFileLength(folder + "missing.dat"), 0u);
  EXPECT_EQ(GetFileLength(folder), 0u);  // a folder is no file

  EXPECT_EQ(MoveToArchive(folder, "a.dat"), 0);  // no archive folder yet
  std::filesystem::create_directory(dir / "archiv");
  EXPECT_EQ(MoveToArchive(folder, "a.dat"), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "archiv" / "a.dat"));
  // A second file of the name does not replace the archived one; it stays where it was.
  const std::string archived = kvtest::readBytes(dir / "archiv" / "a.dat");
  kvtest::writeBytes(dir / "a.dat", "newer");
  EXPECT_EQ(MoveToArchive(folder, "a.dat"), 0);
  EXPECT_EQ(kvtest::readBytes(dir / "archiv" / "a.dat"), archived);
  EXPECT_EQ(kvtest::readBytes(dir / "a.dat"), "newer");

  kvtest::writeBytes(dir / "b.dat", "x");
  EXPECT_EQ(DeleteFileIfExists(folder, "C:\\elsewhere\\b.dat"), 1);  // only the name part counts
  EXPECT_FALSE(std::filesystem::exists(dir / "b.dat"));
  EXPECT_EQ(DeleteFileIfExists(folder, "b.dat"), 0);
}

TEST(FileUtilities, StatusTableTakesAsManyRowsAsReferenceLines) {
  std::vector<std::vector<double>> rows;
  EXPECT_EQ(ReadStatusTable({"Kanal\tA\tB", "\tref\t1.5\t2", "x\t3\t4", "REF\t5\t6", "y\t7\t8"},
                            rows, 3),
            2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<double>{0.0, 0.0, 1.5}));  // leading tab: empty first field
  EXPECT_EQ(rows[1], (std::vector<double>{0.0, 3.0, 4.0}));

  rows.clear();
  EXPECT_EQ(ReadStatusTable({"head", "1\t2"}, rows, 3), 1);  // no reference line: one row
  EXPECT_EQ(rows[0], (std::vector<double>{1.0, 2.0, 0.0}));
  rows.clear();
  EXPECT_EQ(ReadStatusTable({"head"}, rows, 3), 0);
  EXPECT_TRUE(rows.empty());
}

}  // namespace
