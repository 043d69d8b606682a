// How dialog fields turn text into numbers and which message refuses a text or a value.
#include <gtest/gtest.h>

#include <limits>

#include "core/general/DataExchange.h"
#include "core/general/KeepParams.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

// The value is compared only where ok is true; in the refused cases it is a filler.
struct IntCase {
  const char* text;
  bool ok;
  int value;
};

// Blanks around the number and a leading plus are accepted, but the rest of the text must be
// decimal digits. A number too large for int is refused with the same message as a wrong character
// and is not cut to the limit.
TEST(DataExchange, IntegerFieldsTakeOnlyAWholeNumber) {
  const IntCase cases[] = {
      {"12", true, 12},       {"  -7 ", true, -7}, {"+3", true, 3},      {"", false, 0},
      {"  ", false, 0},       {"12abc", false, 0}, {"1.5", false, 0},    {"-", false, 0},
      {"0x10", false, 0},     {"99999999999", false, 0},
      {"2147483647", true, std::numeric_limits<int>::max()},
  };
  for (const IntCase& c : cases) {
    auto r = ReadIntField(c.text);
    EXPECT_EQ(r.value.has_value(), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(*r.value, c.value) << c.text;
    else EXPECT_EQ(r.message, "Enter an integer.") << c.text;
  }
}

TEST(DataExchange, UnsignedFieldsRefuseSignsOfMinusAndValuesBeyond32Bits) {
  EXPECT_EQ(*ReadUIntField("4294967295").value, 4294967295u);
  // 4294967296 is 2^32, one more than the largest value accepted above.
  for (const char* bad : {"-1", "4294967296", "x", ""}) {
    auto r = ReadUIntField(bad);
    EXPECT_FALSE(r) << bad;
    EXPECT_EQ(r.message, "Enter a positive integer.") << bad;
  }
}

// The decimal sign is a point, so "1,5" is refused instead of being read as 1. Infinity, NaN and
// hexadecimal floats are refused too, although strtod would take them.
TEST(DataExchange, RealFieldsTakePlainDecimalNumbers) {
  EXPECT_DOUBLE_EQ(*ReadRealField(" 1e-12 ").value, 1e-12);
  EXPECT_DOUBLE_EQ(*ReadRealField("-3.25").value, -3.25);
  for (const char* bad : {"", "1,5", "inf", "nan", "0x1p3", "2 m"}) {
    auto r = ReadRealField(bad);
    EXPECT_FALSE(r) << bad;
    EXPECT_EQ(r.message, "Enter a number.") << bad;
  }
}

// An empty text means that the value is in range, and both limits belong to the range.
TEST(DataExchange, RangeMessagesNameTheLimitsAsTheFieldShowsThem) {
  EXPECT_EQ(CheckIntRange(5, 1, 1000), "");
  EXPECT_EQ(CheckIntRange(0, 1, 1000), "Enter an integer between 1 and 1000.");
  EXPECT_EQ(CheckIntRange(1001, 1, 1000), "Enter an integer between 1 and 1000.");
  EXPECT_EQ(CheckUIntRange(1, 2, 4294967295u), "Enter an integer between 2 and 4294967295.");
  EXPECT_EQ(CheckUIntRange(2, 2, 4294967295u), "");
  // Float limits with six digits, exponents as the old runtime wrote them.
  EXPECT_EQ(CheckRealRange(0, 1e-12f, 1e7f, kFloatFieldDigits),
            "Enter a number between 1e-012 and 1e+007.");
  // The value and the limit are the same float, so the check must not refuse a field that holds
  // exactly its lower limit.
  const float lowest = 1e-12f;
  EXPECT_EQ(CheckRealRange(lowest, 1e-12f, 1e7f, kFloatFieldDigits), "");
  // As a double, 0.1f is about 0.100000001; six digits hide that difference.
  EXPECT_EQ(FieldText(0.1f, kFloatFieldDigits), "0.1");
  EXPECT_EQ(FieldText(10.0, kDoubleFieldDigits), "10");
}

TEST(KeepParams, OnlyTheExactTextYesKeepsTheParameters) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  EXPECT_FALSE(ReadKeepParams(profile));  // missing: "NO"
  for (const char* text : {"yes", "Yes", "YES ", "1", "NO"}) {
    // Each round overwrites the same key, so the file holds just the text under test.
    profile.writeString("Settings", "Keep_Params", text);
    EXPECT_FALSE(ReadKeepParams(profile)) << text;
  }
  ASSERT_TRUE(WriteKeepParams(profile, true));
  EXPECT_EQ(profile.getString("Settings", "Keep_Params"), "YES");
  EXPECT_TRUE(ReadKeepParams(profile));
  // The section with one letter more is another setting.
  EXPECT_FALSE(profile.hasKey("Setting", "Keep_Params"));
  WriteKeepParams(profile, false);
  EXPECT_EQ(profile.getString("Settings", "Keep_Params"), "NO");
}

}  // namespace
