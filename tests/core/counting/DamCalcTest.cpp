/*
 * Checks the damage settings record: its start values, the rule taken from its flags and its
 * binary project form. Store writes the fields without gaps, and Load reads them from a position
 * that it moves on only when the whole record could be read.
 */
#include "core/counting/DamCalc.h"

#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

TEST(DamCalc, ConstructorAndNewDocumentValues) {
  const CDamCalc d;
  EXPECT_EQ(d.Relative, 0);
  EXPECT_EQ(d.Text, "");
  EXPECT_EQ(d.TimeBase, 0.0);
  EXPECT_EQ(d.ReferenceFile, 0);
  EXPECT_EQ(d.Flags, 0);
  EXPECT_EQ(d.Digits, 4);
  const CDamCalc doc = CDamCalc::ForNewDocument();
  EXPECT_EQ(doc.Text, "not used");
  EXPECT_EQ(doc.Flags, 130);
  EXPECT_EQ(doc.Digits, 4);
}

TEST(DamCalc, StandardFlagsFromTheProfile) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  // An empty profile gives 162, which is 0xA2; a new document starts with 130, which is 0x82.
  EXPECT_EQ(CDamCalc::StandardFlags(profile), 162);
  profile.writeInt("Standard", "Standard_Damage", 4);
  EXPECT_EQ(CDamCalc::StandardFlags(profile), 4);
}

TEST(DamCalc, AppliedRuleIsOneOfTheThreeRules) {
  // The rule the damage routines use: no rule bit counts as elementary; of several bits
  // elementary wins, then original.
  struct Case {
    // Only the lowest three bits choose the rule: 0xA4 gives 4, and 0x28 has none of them set and
    // gives 2.
    std::uint16_t flags, rule;
  } cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 1}, {6, 2}, {7, 2},
               {0x82, 2}, {0xA4, 4}, {0x80, 2}, {0x28, 2}};
  for (const Case& c : cases) {
    CDamCalc d;
    d.Flags = c.flags;
    EXPECT_EQ(d.AppliedRule(), c.rule) << c.flags;
  }
}

// The text takes a length byte and one byte per character, so "ä" is the single byte E4. Numbers
// are stored low byte first, 24 bytes in all.
TEST(DamCalc, ProjectFormByteByByte) {
  CDamCalc d;
  d.Relative = 1;
  d.Text = "Bezug ä";
  d.TimeBase = 1.5;
  d.ReferenceFile = 2;
  d.Flags = 0xA2;
  d.Digits = 6;
  std::string bytes;
  d.Store(bytes);
  const std::string expected("\x01\x00"
                             "\x07" "Bezug \xE4"
                             "\x00\x00\x00\x00\x00\x00\xF8\x3F"
                             "\x02\x00" "\xA2\x00" "\x06\x00",
                             2 + 8 + 8 + 6);
  EXPECT_EQ(bytes, expected);

  CDamCalc back;
  std::size_t pos = 0;
  ASSERT_TRUE(back.Load(bytes, pos));
  EXPECT_EQ(pos, bytes.size());
  EXPECT_EQ(back.Text, "Bezug ä");
  EXPECT_EQ(back.TimeBase, 1.5);
  EXPECT_EQ(back.Flags, 0xA2);
  EXPECT_EQ(back.Digits, 6);
}

TEST(DamCalc, LoadMendsDigitsAndRejectsShortData) {
  for (std::int16_t digits : {0, 9, -1}) {
    std::string bytes("\x00\x00" "\x00" "\x00\x00\x00\x00\x00\x00\x00\x00" "\x00\x00"
                      "\x02\x00", 15);
    // The digits are the last two bytes of the record; 0, 9 and -1 are all replaced by 4.
    bytes.push_back(static_cast<char>(digits & 0xFF));
    bytes.push_back(static_cast<char>((digits >> 8) & 0xFF));
    CDamCalc d;
    std::size_t pos = 0;
    ASSERT_TRUE(d.Load(bytes, pos));
    EXPECT_EQ(d.Digits, 4) << digits;
    EXPECT_EQ(d.Flags, 2);
  }
  CDamCalc d = CDamCalc::ForNewDocument();
  std::size_t pos = 0;
  // The length byte promises five characters but two follow. A failed Load leaves both the
  // position and the record's text as they were.
  EXPECT_FALSE(d.Load(std::string("\x00\x00\x05" "ab", 5), pos));
  EXPECT_EQ(pos, 0u);
  EXPECT_EQ(d.Text, "not used");
}

TEST(DamCalc, LoadReadsTheWideTextForm) {
  // 0xFF, 0xFFFE, then a length of 2 UTF-16 units: "ä€"; € has no place in Latin-1 but in
  // Windows-1252, so it stays.
  const std::string bytes("\x00\x00" "\xFF\xFE\xFF" "\x02" "\xE4\x00\xAC\x20"
                          "\x00\x00\x00\x00\x00\x00\x00\x00" "\x00\x00" "\x01\x00" "\x04\x00",
                          2 + 4 + 4 + 8 + 6);
  CDamCalc d;
  std::size_t pos = 0;
  ASSERT_TRUE(d.Load(bytes, pos));
  EXPECT_EQ(d.Text, "ä€");
  EXPECT_EQ(d.Flags, 1);
}

}  // namespace
