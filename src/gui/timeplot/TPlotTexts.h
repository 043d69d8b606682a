#pragma once
// The words of a time plot as plain strings: panel titles, unit brackets, the extreme-value
// lines of a panel and the lines of the approximation-equation box. Kept apart from the
// painting so that every text can be checked without a display.
#include <array>
#include <string>
#include <vector>

namespace kvgui {

// "CH07 - name".
std::string PanelTitle(int channel, const std::string& name);
// "[" + the unit up to its first blank + "]".
std::string UnitBracket(const std::string& unit);
// The text before the first double blank (channel names are padded with blanks).
std::string CutAtDoubleBlank(const std::string& text);
// A value in the format its size asks for (MakeValueFormat).
std::string FormatPlotValue(double value);

// The three extreme-value lines of a panel; `damage` only when the damage values are shown.
struct ExtremeTexts {
  std::string max, min, peakToPeak;
};
ExtremeTexts BuildExtremeTexts(double max, double min, const std::string& unit,
                               const double* damage);

// Line `n` (1-based) of the equation box: "y7   = +2x -0.5" and the like; reciprocal shows the
// line solved for x. Terms below their thresholds are left out; a line with no term is six
// characters long and the box leaves it out.
std::string ApproxEquationLine(int n, const std::array<double, 10>& coeff,
                               const std::array<bool, 10>& terms, bool reciprocal);
// The lines the box shows, the one built first (n = 256) first; only lines longer than six.
std::vector<std::string> ApproxEquationLines(const double (*coeff)[10],
                                             const std::array<bool, 10>& terms, bool reciprocal);

}  // namespace kvgui
