#include "core/general/NumberText.h"

#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

TEST(NumberText, DecimalPlacesAndValueFormats) {
  struct {
    double value;
    int places;
    const char* format;
  } cases[] = {{3.0, 1, "%.1f"},        {0.25, 2, "%.2f"},        {1234.5, 0, "%.0f"},
               {0.0, 1, "%.1f"},        {-0.001234, 4, "%.4f"},   {0.0000012, 7, "%.2g"},
               {0.00001234, 6, "%.2g"}, {12.5, 1, "%.1f"}};
  for (auto& c : cases) {
    EXPECT_EQ(GetDecimalPlaces(c.value), c.places) << c.value;
    EXPECT_EQ(MakeValueFormat(c.value), c.format) << c.value;
  }
}

TEST(NumberText, DecibelsWithDefaultAndUserSettings) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  EXPECT_EQ(ToDecibel(1.0, 2, profile), 120);
  EXPECT_EQ(ToDecibel(1.0, 8, profile), 120);
  EXPECT_EQ(ToDecibel(1.0, 1, profile), 0);
  EXPECT_EQ(ToDecibel(0.5, 1, profile), -6);    // -6.0206 cut towards zero
  EXPECT_EQ(ToDecibel(1.99, 1, profile), 5);    // 5.977 + 0.001 cut
  EXPECT_NEAR(FromDecibel(120, 2, profile), 1.0, 1e-7);  // the base is taken in single precision
  EXPECT_NEAR(FromDecibel(20, 3, profile), 10.0, 1e-12);
  EXPECT_NEAR(FromDecibel(0, 1, profile), 1e-6, 1e-13);  // every type but 3 is referred to the base
  profile.writeString("Dezibel", "Konstante", "10");
  profile.writeString("Dezibel", "Basis", "0.5");
  EXPECT_EQ(ToDecibel(100, 1, profile), 20);
  EXPECT_EQ(ToDecibel(50, 2, profile), 20);
  EXPECT_NEAR(FromDecibel(20, 2, profile), 50.0, 1e-9);
}

TEST(NumberText, RoundingToSignificantDigits) {
  EXPECT_DOUBLE_EQ(RoundToDigits(123.456, 4), 123.46);
  EXPECT_DOUBLE_EQ(RoundToDigits(-5.678, 3), -6);  // negative values become whole numbers
  EXPECT_DOUBLE_EQ(RoundToDigits(0.0012345, 2), 0.0012);
  EXPECT_DOUBLE_EQ(RoundToDigits(98765.4, 3), 98765);
  EXPECT_DOUBLE_EQ(RoundToDigits(2.5e22, 3), 2.5e22);
}

TEST(NumberText, ExponentsAndColumns) {
  EXPECT_EQ(FormatExponent("1.234500e+005"), "1.234500e+05 ");
  EXPECT_EQ(FormatExponent("-2.5E-012"), "-2.5E-12 ");
  EXPECT_EQ(FormatExponent("1.0E+150"), "1.0E+150");
  EXPECT_EQ(FormatExponent("123.400"), "123.400");
  EXPECT_EQ(ShortenExponent("1.5E-007"), "1.5E-07");
  EXPECT_EQ(ShortenExponent("7"), "7");
  EXPECT_EQ(PadToWidth("ab", "|", 5), "ab   |");
  EXPECT_EQ(PadToWidth("abcdefg", "|", 3), "abc|");
  EXPECT_EQ(CenterInWidth("  ab ", 7), "  ab");
  EXPECT_EQ(CenterInWidth("abcdefgh", 4), "abcdefgh");
}

TEST(NumberText, FontDescriptionAndFactorial) {
  LogFontDesc font;
  MakeLogFont(&font, std::string(40, 'x'), -120, 900, 700);
  EXPECT_EQ(font.faceName, "Times New Roman");
  EXPECT_EQ(font.orientation, 900);
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.quality, LogFontDesc::kProofQuality);
  EXPECT_EQ(MakeLogFont(&font, "Arial", 10, 0, 400)->faceName, "Arial");
  EXPECT_EQ(Factorial(0).ToString(10), "1");
  EXPECT_EQ(Factorial(1).ToString(10), "1");
  EXPECT_EQ(Factorial(25).ToString(10), "15511210043330985984000000");
}

}  // namespace
