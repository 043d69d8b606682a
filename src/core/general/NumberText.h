#pragma once
// Numbers as the plots and reports show them: decibels with the user's two settings, decimals
// and printf formats chosen by a value's size, rounding to significant digits, fixed-width
// text columns, the two-digit exponent form, the plot font description and the factorial.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/general/LongInt.h"

namespace kv {
class Profile;
}

// Value types 2 and 8 are referred to the base "Dezibel"/"Basis" when turned into decibels.
double ToDecibel(double value, int valueType);
double ToDecibel(double value, int valueType, const kv::Profile& profile);
double FromDecibel(double decibels, int valueType);
double FromDecibel(double decibels, int valueType, const kv::Profile& profile);

int GetDecimalPlaces(double value);
std::string MakeValueFormat(double value);
double RoundToDigits(double value, int digits);
std::string FormatExponent(std::string_view number);
std::string ShortenExponent(std::string_view number);
std::string PadToWidth(std::string_view text, std::string_view suffix, int width);
std::string CenterInWidth(std::string_view text, int width);

// The font description plot texts are drawn with; the painter maps it onto a real font.
struct LogFontDesc {
  static constexpr std::uint8_t kDefaultCharset = 1;
  static constexpr std::uint8_t kOutStrokePrecis = 3;
  static constexpr std::uint8_t kClipStrokePrecis = 2;
  static constexpr std::uint8_t kProofQuality = 2;
  static constexpr std::size_t kFaceNameMax = 31;  // characters the face name may hold

  int height = 0;
  int width = 0;
  int escapement = 0;  // tenths of a degree
  int orientation = 0;
  int weight = 0;
  std::uint8_t italic = 0, underline = 0, strikeOut = 0;
  std::uint8_t charSet = 0, outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  std::string faceName;
};
LogFontDesc* MakeLogFont(LogFontDesc* font, std::string_view faceName, int height, int escapement,
                         int weight);

CLongInt<2048> Factorial(int n);
