/*
 * Keeps the frequency weighting of the editor in step with its file text, its table and its
 * preview. Everything works on the two parallel arrays of FreqWeighting, whose used part ends at
 * the first frequency -1 or at the array's end. Reading a file fills the arrays from the front and
 * relies on a preceding Reset for the end mark, while ReadFrfTable clears them itself and finishes
 * with SortFrfPairs. Amplitudes are stored unsquared; the power switch matters only where table
 * and preview convert them.
 */
#include "core/processing/FrfFile.h"

#include <algorithm>
#include <cmath>

#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

void FreqWeighting::Reset() {
  freq.fill(-1);
  ampl.fill(-1);
  power = logX = logY = false;
}

// A full array has no end mark, so the bound is tested before the element.
int FreqWeighting::Count() const {
  int n = 0;
  while (n < kPairs && freq[n] != -1) ++n;
  return n;
}

std::string FrfFileText(const FreqWeighting& w) {
  std::string out = "/* Axis: linear (lin) or logarithmic (log)\r\n";
  out += w.logX ? "x:\tlog\r\n" : "x:\tlin\r\n";
  out += w.logY ? "y:\tlog\r\n" : "y:\tlin\r\n";
  out += "/* Filterdefinition: Frequency[Hz]\tAmplitude\r\n";
  out += "Freq:\tAmpl:\r\n";
  const int n = w.Count();
  for (int i = 0; i < n; ++i) out += kv::format("%.6g\t%.6g\r\n", w.freq[i], w.ampl[i]);
  return out;
}

bool WriteFrfFile(const std::filesystem::path& path, const FreqWeighting& w, std::string& error) {
  kv::AtomicFileWriter out(path);
  const std::string text = FrfFileText(w);
  if (out.ok() && out.write(text.data(), text.size()) && out.commit()) return true;
  error = out.error().empty() ? std::string("write failed") : out.error();
  return false;
}

bool ParseFrfLines(const std::vector<std::string>& lines, FreqWeighting& w) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find("x:") == std::string::npos) ++i;
  const std::string xLine = i < lines.size() ? lines[i] : std::string();
  // Anything without "lin" counts as logarithmic, also a missing line: a file without "x:" sets
  // both axes to logarithmic, holds no pairs and still returns true.
  w.logX = xLine.find("lin") == std::string::npos;
  // The line right after the x line is the y line, whatever it holds.
  if (i < lines.size()) ++i;
  const std::string yLine = i < lines.size() ? lines[i] : std::string();
  w.logY = yLine.find("lin") == std::string::npos;
  while (i < lines.size() && lines[i].find("Freq:") == std::string::npos) ++i;
  if (i >= lines.size()) return true;
  int n = 0;
  for (++i; i < lines.size(); ++i) {
    // Tested before storing, so exactly 1024 lines succeed and the 1025th ends the reading with
    // the first 1024 kept.
    if (n == FreqWeighting::kPairs) return false;
    const std::string& line = lines[i];
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      w.freq[n] = 0;
      w.ampl[n] = kv::parseDouble(line);
    } else {
      w.freq[n] = kv::parseDouble(std::string_view(line).substr(0, tab));
      w.ampl[n] = kv::parseDouble(std::string_view(line).substr(tab + 1));
    }
    ++n;
  }
  return true;
}

bool ReadFrfFile(const std::filesystem::path& path, FreqWeighting& w, bool& truncated) {
  std::vector<std::string> lines;
  truncated = false;
  if (!kv::readTextLines(path, lines)) return false;
  // A file with too many pairs still counts as read; only the flag tells the caller.
  truncated = !ParseFrfLines(lines, w);
  return true;
}

void SortFrfPairs(FreqWeighting& w) {
  const int n = w.Count();
  // Copies are needed because the arrays are cleared and refilled from them.
  const auto f = w.freq, a = w.ampl;
  w.freq.fill(-1);
  w.ampl.fill(-1);
  double last = -1;
  int out = 0;
  // Each pass takes the smallest frequency above the last one taken, so equal ones drop out and
  // the first in input order wins: (50, a), (20, b), (50, c) becomes (20, b), (50, a).
  for (int pass = 0; pass < n; ++pass) {
    int best = -1;
    for (int i = 0; i < n; ++i)
      if (f[i] > last && f[i] < FreqWeighting::kTopFrequency && (best < 0 || f[i] < f[best])) best = i;
    if (best < 0) break;  // every later pass finds none as well
    w.freq[out] = f[best];
    w.ampl[out++] = a[best];
    last = f[best];
  }
}

std::vector<std::pair<std::string, std::string>> FrfTableRows(const FreqWeighting& w, int rows) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < FreqWeighting::kPairs && static_cast<int>(out.size()) < rows; ++i) {
    // Written as a negation so that NaN is skipped as well as the -1 places.
    if (!(w.freq[i] >= 0)) continue;
    const double v = w.power ? w.ampl[i] * w.ampl[i] : w.ampl[i];
    out.emplace_back(kv::format("%.5g", w.freq[i]), kv::format("%.5g", v));
  }
  return out;
}

void ReadFrfTable(const std::vector<std::pair<std::string, std::string>>& rows, FreqWeighting& w) {
  w.freq.fill(-1);
  w.ampl.fill(-1);
  int n = 0;
  for (const auto& [fText, vText] : rows) {
    if (n == FreqWeighting::kPairs) break;
    // Skipped rows do not advance n, so no -1 gap arises that would end Count early.
    if (fText.empty() || vText.empty()) continue;
    const double f = kv::parseDouble(fText), v = kv::parseDouble(vText);
    if (!(f >= 0 && v >= 0)) continue;
    w.freq[n] = f;
    // The switch must be set before the call: a shown 4 is stored as 2, and FrfTableRows shows 4
    // again.
    w.ampl[n++] = w.power ? std::sqrt(v) : v;
  }
  SortFrfPairs(w);
}

std::vector<std::pair<double, double>> FrfPreviewPoints(const FreqWeighting& w) {
  auto logOf = [](double v) { return v == 0 ? 0.000001 : std::log10(v); };
  std::vector<std::pair<double, double>> out;
  const int n = w.Count();
  for (int i = 0; i < n; ++i) {
    const double x = w.logX ? logOf(w.freq[i]) : w.freq[i];
    // Squared before the logarithm, so both switches together plot log10 of the power.
    double y = w.power ? w.ampl[i] * w.ampl[i] : w.ampl[i];
    if (w.logY) y = logOf(y);
    // A negative value read from a file has no logarithm: the preview leaves it out.
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    out.emplace_back(static_cast<float>(x), static_cast<float>(y));
  }
  return out;
}
