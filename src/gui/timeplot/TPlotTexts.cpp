/*
 * Builds the words of the plot from numbers and names, without touching a painter. Number
 * formatting runs through Printf and the platform's snprintfC, and the extreme-value lines choose
 * their format by the size of the value. ApproxEquationLines calls ApproxEquationLine for each
 * coefficient row and uses the fixed six-character start of a line to recognise rows without
 * terms.
 */
#include "gui/timeplot/TPlotTexts.h"

#include <cmath>
#include <cstdio>

#include "core/general/NumberText.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {

std::string Printf(const char* format, double value) {
  char buffer[128];
  kv::snprintfC(buffer, sizeof buffer, format, value);
  return buffer;
}

// " +%.4G" for a positive coefficient, " %.4G" otherwise (the minus sign is the number's own).
std::string SignedTerm(double v) { return Printf(v > 0 ? " +%.4G" : " %.4G", v); }

}  // namespace

std::string PanelTitle(int channel, const std::string& name) {
  char buffer[16];
  kv::snprintfC(buffer, sizeof buffer, "CH%02u", static_cast<unsigned>(channel));
  return std::string(buffer) + " - " + name;
}

std::string UnitBracket(const std::string& unit) {
  // "kN  " gives "[kN]"; without a blank the whole unit is kept.
  return "[" + unit.substr(0, unit.find(' ')) + "]";
}

std::string CutAtDoubleBlank(const std::string& text) {
  const std::size_t at = text.find("  ");
  return at == std::string::npos ? text : text.substr(0, at);
}

std::string FormatPlotValue(double value) {
  const std::string format = MakeValueFormat(value);
  return Printf(format.c_str(), value);
}

ExtremeTexts BuildExtremeTexts(double max, double min, const std::string& unit,
                               const double* damage) {
  ExtremeTexts t;
  t.max = "Max " + FormatPlotValue(max) + " " + unit;
  t.min = "Min " + FormatPlotValue(min) + " " + unit;
  t.peakToPeak = "P-P " + FormatPlotValue(std::fabs(max - min)) + " " + unit;
  if (damage) t.peakToPeak += "  Damage " + FormatPlotValue(*damage);
  return t;
}

std::string ApproxEquationLine(int n, const std::array<double, 10>& c,
                               const std::array<bool, 10>& terms, bool reciprocal) {
  std::string line = reciprocal ? "x" : "y";
  char number[16];
  // The number is padded to three characters, so "y7   =", "y42  =" and "y256 =" are all six long,
  // as the length test in ApproxEquationLines needs.
  kv::snprintfC(number, sizeof number, n < 10 ? "%d  " : n < 100 ? "%d " : "%d", n);
  line += number;
  line += " =";
  for (int k = 9; k >= 2; --k) {
    if (!terms[k] || !(std::fabs(c[k]) > 1e-25 / std::pow(static_cast<double>(k), 10))) continue;
    line += SignedTerm(c[k]) + "x" + std::to_string(k);
  }
  // Solved for x, y = 2x - 4 becomes x = 0.5y + 2: the slope turns into 1 / 2 and the constant
  // into -(-4) / 2.
  if (terms[1] && std::fabs(c[1]) > 1e-6) {
    line += SignedTerm(reciprocal ? 1.0 / c[1] : c[1]);
    line += reciprocal ? "y" : "x";
  }
  if (terms[0] && std::fabs(c[0]) > 1e-6) line += SignedTerm(reciprocal ? -c[0] / c[1] : c[0]);
  return line;
}

std::vector<std::string> ApproxEquationLines(const double (*coeff)[10],
                                             const std::array<bool, 10>& terms, bool reciprocal) {
  std::vector<std::string> lines;
  // `coeff` must have 256 rows, since all of them are read whatever the number of fits; row n - 1
  // holds the fit of line n.
  for (int n = 256; n >= 1; --n) {
    std::array<double, 10> c{};
    for (int k = 0; k < 10; ++k) c[k] = coeff[n - 1][k];
    std::string line = ApproxEquationLine(n, c, terms, reciprocal);
    if (line.size() > 6) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kvgui
