#include "core/general/NumberText.h"

#include <cmath>
#include <cstdlib>

#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {
double DecibelConstant(const kv::Profile& p) {
  return kv::parseDouble(p.getString("Dezibel", "Konstante", "20"));
}
double DecibelBase(const kv::Profile& p) {
  return kv::parseDouble(p.getString("Dezibel", "Basis", "0.000001"));
}

std::string WithoutExponentZero(std::string_view number, bool keepWidth) {
  std::string text(number);
  if (text.size() < 3) return text;
  bool hasE = text.find_first_of("eE") != std::string::npos;
  int exponent = std::atoi(text.substr(text.size() - 3).c_str());
  if (!hasE || exponent >= 100) return text;
  text.erase(text.size() - 3, 1);
  if (keepWidth) text += ' ';
  return text;
}
}  // namespace

double ToDecibel(double value, int valueType) { return ToDecibel(value, valueType, kv::Profile::user()); }

double ToDecibel(double value, int valueType, const kv::Profile& profile) {
  double k = DecibelConstant(profile);
  double base = DecibelBase(profile);
  double q = (valueType == 2 || valueType == 8) ? value / base : value;
  double v = k * std::log10(q);
  return v >= 0 ? std::trunc(v + 0.001) : std::trunc(v - 0.001);
}

double FromDecibel(double decibels, int valueType) {
  return FromDecibel(decibels, valueType, kv::Profile::user());
}

double FromDecibel(double decibels, int valueType, const kv::Profile& profile) {
  float k = static_cast<float>(DecibelConstant(profile));
  float base = static_cast<float>(DecibelBase(profile));
  double v = std::pow(10.0, decibels / k);
  if (valueType != 3) v *= base;
  return v;
}

int GetDecimalPlaces(double value) {
  if (value == 0 || value == std::trunc(value)) return 1;
  float lg = std::log10(std::fabs(static_cast<float>(value)));
  int n = 2 - static_cast<int>(lg);
  return n < 0 ? 0 : n;
}

std::string MakeValueFormat(double value) {
  int n = GetDecimalPlaces(value);
  return n <= 5 ? kv::format("%%.%df", n) : std::string("%.2g");
}

double RoundToDigits(double value, int digits) {
  int n = 0;
  if (value >= 1e-19 && value <= 1e21) {
    n = digits - static_cast<int>(std::log10(value));
    if (n < 0) n = 0;
    if (n > 500) n = 500;
  }
  return kv::parseDouble(kv::format("%.*f", n, value));
}

std::string FormatExponent(std::string_view number) { return WithoutExponentZero(number, true); }

std::string ShortenExponent(std::string_view number) { return WithoutExponentZero(number, false); }

std::string PadToWidth(std::string_view text, std::string_view suffix, int width) {
  std::string t(text);
  if (width < 0) width = 0;
  while (t.size() <= static_cast<std::size_t>(width)) t += ' ';
  t.resize(static_cast<std::size_t>(width));
  return t + std::string(suffix);
}

std::string CenterInWidth(std::string_view text, int width) {
  std::size_t b = text.find_first_not_of(' ');
  std::string t;
  if (b != std::string_view::npos) t = std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
  int n = (width - static_cast<int>(t.size())) / 2;
  if (n > 0) t.insert(0, static_cast<std::size_t>(n), ' ');
  return t;
}

LogFontDesc* MakeLogFont(LogFontDesc* font, std::string_view faceName, int height, int escapement,
                         int weight) {
  font->height = height;
  font->width = 0;
  font->escapement = escapement;
  font->orientation = escapement;
  font->weight = weight;
  font->italic = font->underline = font->strikeOut = 0;
  font->charSet = LogFontDesc::kDefaultCharset;
  font->outPrecision = LogFontDesc::kOutStrokePrecis;
  font->clipPrecision = LogFontDesc::kClipStrokePrecis;
  font->quality = LogFontDesc::kProofQuality;
  font->pitchAndFamily = 0;
  font->faceName = faceName.size() > LogFontDesc::kFaceNameMax ? std::string("Times New Roman")
                                                               : std::string(faceName);
  return font;
}

CLongInt<2048> Factorial(int n) {
  CLongInt<2048> r(std::int32_t{1});
  for (int i = 2; i <= n; ++i) r = r.Multiply(CLongInt<2048>(static_cast<std::int32_t>(i)));
  return r;
}
