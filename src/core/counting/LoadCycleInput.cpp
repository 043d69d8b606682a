/*
 * Converts between a list of load blocks, each with mean, amplitude and cycles, and the
 * fixed-column rainflow text that LoadCycleFiles.cpp also reads. FitLimits widens the limits
 * around the blocks and derives the class width, which Grid uses to snap a block to classes and
 * FileText to write its rows. Call FitLimits after changing blocks, limits or class count, or the
 * rows rest on an old width. ParseLcrCollective goes the other way and sets the width itself.
 */
#include "core/counting/LoadCycleInput.h"

#include <algorithm>
#include <cmath>

#include "core/counting/LoadCycleFiles.h"
#include "platform/Codepage.h"
#include "platform/Format.h"

void CLcrCollectiveInput::FitLimits() {
  bool any = false;
  double top = 0, bottom = 0;
  for (const CBelastungsdaten& b : blocks) {
    if (b.amplitude == 0) continue;
    top = any ? std::max(top, b.mean + b.amplitude) : b.mean + b.amplitude;
    bottom = any ? std::min(bottom, b.mean - b.amplitude) : b.mean - b.amplitude;
    any = true;
  }
  // Limits only widen here. The factor ignores a positive top that exceeds the limit by less than
  // about a millionth, such as 100.00005 against 100.
  if (0.999999 * top > upper) upper = top;
  if (bottom < lower) lower = bottom;
  if (classCount > 0) width = (upper - lower) / classCount;
}

// Snaps outwards, since the last match in the loop wins: the highest class at or below the bottom,
// the lowest at or above the top. With limits 0 to 100, 10 classes, mean 50 and amplitude 23, the
// ends 27 and 73 become classes 2 and 8, hence amplitude 30.
CLcrBlockGrid CLcrCollectiveInput::Grid(const CBelastungsdaten& block) const {
  CLcrBlockGrid g;
  const double bottom = block.mean - block.amplitude;
  const double top = block.mean + block.amplitude;
  const int n = classCount;
  for (int i = 0; i < n; ++i) {
    if (bottom >= lower + i * width) g.lowerClass = i;
    if (top <= upper - i * width) g.upperClass = n - i;
  }
  // A match gives at least 1, so 0 means that the top lies above the upper limit.
  if (g.upperClass == 0) g.upperClass = n;
  // Without a block or with both ends in one class the grid values stay 0.
  if ((top == 0 && bottom == 0) || g.lowerClass == g.upperClass) return g;
  const double o = n * width / 2.0 - (lower + upper) / 2.0;
  g.lowerValue = width * g.lowerClass - o;
  g.upperValue = width * g.upperClass - o;
  g.mean = (g.lowerValue + g.upperValue) / 2.0;
  g.amplitude = (g.upperValue - g.lowerValue) / 2.0;
  return g;
}

namespace {

// "Minimum    : " and the limit: a blank when not negative, one more for each of |v| < 1000,
// < 100, < 10, so the numbers of both lines end in the same column.
std::string lcrLimitLine(const char* label, double v, const std::string& unit) {
  // For magnitudes below 10000 the unit starts at column 24, where the rainflow reader expects it.
  std::string s = label;
  if (v >= 0) s += ' ';
  for (const double bound : {1000.0, 100.0, 10.0})
    if (std::fabs(v) < bound) s += ' ';
  return s + kv::format("%.4f ", v) + unit;
}

// Blanks that fill a whole number to four digits.
std::string lcrFillFour(int v) {
  std::string s;
  for (const int bound : {1000, 100, 10})
    if (v < bound) s += ' ';
  return s;
}

}  // namespace

std::string CLcrCollectiveInput::FileText() const {
  // Columns are counted in bytes, so the text needs one byte per character.
  const std::string name = kv::utf8ToCp1252(channelName);
  const std::string u = kv::utf8ToCp1252(unit);
  std::string t = " 1.Channel : " + name;
  t += "\n" + lcrLimitLine("Minimum    : ", lower, u);
  t += "\n" + lcrLimitLine("Maximum    : ", upper, u);
  t += "\n" + kv::format("AmpSupp    :  %.4f %%", static_cast<double>(static_cast<float>(100.0f / static_cast<float>(classCount))));
  t += "\n" + kv::format("Classes    : %d", classCount);
  t += std::string("\nSymmetric  : ") + (std::fabs(lower) == std::fabs(upper) ? "YES" : "NO");
  t += "\n\nRainflow\nRange\t  from\t    to\t\t\tCounts";
  for (const CBelastungsdaten& b : blocks) {
    if (b.amplitude == 0) continue;
    const CLcrBlockGrid g = Grid(b);
    const int r = g.upperClass - g.lowerClass;
    t += "\n";
    if (r < 10000) t += " " + lcrFillFour(r);
    t += std::to_string(r) + "\t";
    // Padding puts the tabs at columns 5, 12 and 19, matching the readers' columns 6, 13 and 20.
    t += lcrFillFour(g.lowerClass) + "  " + std::to_string(g.lowerClass) + "\t";
    t += lcrFillFour(g.upperClass) + "  " + std::to_string(g.upperClass) + "\t";
    t += lcrFillFour(b.cycles) + std::string(11, ' ') + std::to_string(b.cycles);
  }
  // The empty line ends the rows for both readers.
  t += "\n\nResidu\n";
  return t;
}

// Goes by fixed line numbers instead of searching for a marker. Missing lines read as empty, so a
// short text gives no classes and no blocks.
LcrLoadResult ParseLcrCollective(std::string_view bytes, CLcrCollectiveInput& out) {
  out = CLcrCollectiveInput{};
  const LcrLines lines(bytes);
  const std::string_view first = lines[0];
  if (first.size() >= 14) {
    const std::string_view rest = first.substr(13);
    const std::size_t at = rest.find_first_not_of(' ');
    out.channelName = at == std::string_view::npos ? std::string() : kv::cp1252ToUtf8(rest.substr(at));
  }
  out.lower = LcrNumber(LcrColumns(lines[1], 12, 23));
  const std::string_view unit = LcrColumns(lines[1], 23);
  const std::size_t u0 = unit.find_first_not_of(' ');
  out.unit = u0 == std::string_view::npos ? std::string() : kv::cp1252ToUtf8(unit.substr(u0, unit.find_last_not_of(' ') - u0 + 1));
  out.upper = LcrNumber(LcrColumns(lines[2], 12, 23));
  const int n = LcrWhole(LcrColumns(lines[4], 12));
  if (n >= 1024) return LcrLoadResult::TooManyClasses;
  out.classCount = n;
  out.width = n > 0 ? (out.upper - out.lower) / n : 0.0;
  const double o = n * out.width / 2.0 - (out.upper + out.lower) / 2.0;
  out.blocks.clear();
  // Four lines after the class count: "Symmetric", the empty line, "Rainflow", the titles.
  for (std::size_t i = 9; i < lines.size() && !lines[i].empty(); ++i) {
    const int lc = LcrWhole(LcrColumns(lines[i], 6, 12));
    const int uc = LcrWhole(LcrColumns(lines[i], 13, 19));
    CBelastungsdaten b;
    const double v1 = out.width * lc - o;
    const double v2 = out.width * uc - o;
    // The absolute value makes the order of from and to irrelevant. Blocks come back with their
    // snapped values, so 27 to 73 written above returns as 20 to 80.
    b.amplitude = std::fabs(v2 - v1) / 2.0;
    b.mean = (v1 + v2) / 2.0;
    b.cycles = std::max(0, LcrWhole(LcrColumns(lines[i], 20)));
    out.blocks.push_back(b);
  }
  out.blocks.emplace_back();
  return LcrLoadResult::Ok;
}
