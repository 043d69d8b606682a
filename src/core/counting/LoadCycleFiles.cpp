/*
 * Turns the text of a rainflow, level-crossing or time-at-level spectrum into a CLCRDaten record,
 * and writes such a record's turning-point sequence as a sampled history. Reading scans the header
 * up to the marker that names the kind, then one of three readers sets the class grid and fills
 * either the cycle table or the per-class values. Writing needs the sequence built beforehand: it
 * settles time, rate and frequency band, writes the header and synthesises twice, first to measure
 * the crest factor, then to write samples. The line and column helpers return empty text past the
 * end, so short input needs few checks.
 */
#include "core/counting/LoadCycleFiles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace {

// Returned by GetSeparatedField for an absent field. The reader compares with ==, which is exact
// because both sides are this same constant.
constexpr double kLcrMissingField = 999.999;

bool lcrBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string lcrText(std::string_view bytes) {
  const std::size_t first = bytes.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = bytes.find_last_not_of(" \t");
  return kv::cp1252ToUtf8(bytes.substr(first, last - first + 1));
}

// The length test comes first because substr throws when col lies past the end of the line.
bool lcrStartsWith(std::string_view line, std::size_t col, std::string_view what) {
  return line.size() >= col + what.size() && line.substr(col, what.size()) == what;
}

void lcrFail(kv::UserReport* report, const std::string& text) {
  if (report) report->show(text, kv::LoadString(35401), kv::MsgIcon::Error);
}

// Class width and offset from the range, so that class i stands for i*w - offset.
bool lcrSetGrid(CLCRDaten& d, double minimum, double maximum, bool singlePrecision,
                kv::UserReport* report) {
  double w = (maximum - minimum) / d.classCount;
  if (singlePrecision) w = static_cast<float>(static_cast<float>(maximum - minimum) / d.classCount);
  // Written as !(w > 0) so that NaN is refused along with zero and negative widths.
  if (!(w > 0) || !std::isfinite(w)) {
    lcrFail(report, kv::LoadString(39461));
    return false;
  }
  d.classWidth = w;
  // Puts the middle class on the middle of the range. Limits -100 and 300 with 4 classes give w =
  // 100 and offset 200 - 100 = 100, so class 0 stands for -100 and class 4 for 300.
  d.classOffset = d.classCount * w / 2.0 - (maximum + minimum) / 2.0;
  return true;
}

// Must run before lcrSetGrid, which divides by the class count, and before vectors of n + 1
// entries are sized from it. With n at most 1023, the classes 0..n number at most 1024.
bool lcrClassCountFits(CLCRDaten& d, kv::UserReport* report) {
  if (d.classCount >= 1024) {
    lcrFail(report, kv::LoadString(4128));
    return false;
  }
  if (d.classCount < 1) {
    lcrFail(report, kv::LoadString(39461));
    return false;
  }
  return true;
}

// The readers add counts in 64 bits and narrow the total only here, so many large counts saturate
// at INT_MAX instead of overflowing.
int lcrClampSum(std::int64_t sum) { return static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX)); }

int readRainflowRows(CLCRDaten& d, const LcrLines& lines, std::size_t first, double minimum,
                     double maximum, kv::UserReport* report) {
  if (!lcrClassCountFits(d, report) || !lcrSetGrid(d, minimum, maximum, true, report)) return 0;
  std::int64_t sum = 0;
  d.maxAmplitude = 0;
  // Starts above real amplitudes so that the first row replaces it; it keeps this value when the
  // table has no rows.
  d.minAmplitude = 9.9e99;
  // The line after the marker holds the column titles.
  for (std::size_t i = first + 2; i < lines.size() && !lcrBlank(lines[i]); ++i) {
    const std::string_view line = lines[i];
    CLcrRow row;
    row.from = LcrWhole(LcrColumns(line, 6, 12));
    row.to = LcrWhole(LcrColumns(line, 13, 19));
    // The count runs to the end of the line: a count of five or more digits in the tab layout
    // reaches past column 34.
    row.count = std::max(0, LcrWhole(LcrColumns(line, 20)));
    // Both ends are inclusive because a row names class boundaries 0..n, not n intervals. One bad
    // row discards the whole table, so no partial table is left behind; the message gets the line
    // number counted from 1.
    if (row.from < 0 || row.from > d.classCount || row.to < 0 || row.to > d.classCount) {
      lcrFail(report, kv::format(kv::LoadString(39462).c_str(), static_cast<int>(i + 1)));
      d.table.clear();
      return 0;
    }
    sum += row.count;
    // Half the range in value units: from 2 to 6 with a class width of 10 gives 4 * 10 / 2 = 20.
    const double amp = std::abs(row.from - row.to) * d.classWidth / 2.0;
    d.maxAmplitude = std::max(d.maxAmplitude, amp);
    d.minAmplitude = std::min(d.minAmplitude, amp);
    d.table.push_back(row);
  }
  d.cycleCount = lcrClampSum(sum);
  return lcrClampSum(sum);
}

int readLevelCrossing(CLCRDaten& d, const LcrLines& lines, std::size_t marker, kv::UserReport* report) {
  // Positions are relative to the marker line. Lines beyond the end read as empty, so a truncated
  // dataset yields zero counts instead of an access past the end.
  auto line = [&](std::size_t k) { return lines[marker + k]; };
  d.channelName = lcrText(line(3));
  d.unit = lcrText(line(4));
  d.classCount = LcrWhole(LcrColumns(line(7), 11));
  if (!lcrClassCountFits(d, report)) return 0;
  const double interval = LcrNumber(LcrColumns(line(8), 26));
  d.sampleRate = interval > 0 ? RoundSignificant(1.0 / interval, 5) : 0.0;
  d.duration = RoundSignificant(LcrNumber(LcrColumns(line(8), 36)), 5);
  const int n = d.classCount;
  d.classValues.assign(static_cast<std::size_t>(n) + 1, 0.0);
  d.classCounts.assign(static_cast<std::size_t>(n) + 1, 0);
  // These starting values next to zero keep zero within the grid, give or take 1e-10: class limits
  // running from 50 to 100 still give a grid from about 0 to 100.
  double minimum = 1e-10, maximum = -1e-10;
  int firstCrossed = -1, lastCrossed = -1;
  std::int64_t sum = 0;
  for (int c = 0; c <= n; ++c) {
    const std::string_view l = line(9 + static_cast<std::size_t>(c));
    const double count = std::max(0.0, LcrNumber(LcrColumns(l, 11)));
    minimum = std::min(minimum, LcrNumber(LcrColumns(l, 21)));
    maximum = std::max(maximum, LcrNumber(LcrColumns(l, 31)));
    // The count is kept twice: whole here and with its fraction in classValues. A count of 2.7 is
    // stored as 2 and 2.7, and the returned total adds up the whole ones.
    d.classCounts[static_cast<std::size_t>(c)] = std::max(0, TruncToInt(count));
    d.classValues[static_cast<std::size_t>(c)] = count;
    sum += d.classCounts[static_cast<std::size_t>(c)];
    if (d.classCounts[static_cast<std::size_t>(c)] > 0) {
      if (firstCrossed < 0) firstCrossed = c;
      lastCrossed = c;
    }
  }
  if (!lcrSetGrid(d, minimum, maximum, false, report)) return 0;
  // The + 1 counts both outer crossed classes: classes 3 to 7 with width 10 give 10 * 5 / 2 = 25.
  d.maxAmplitude = firstCrossed < 0 ? 0.0 : d.classWidth * (lastCrossed - firstCrossed + 1) / 2.0;
  return lcrClampSum(sum);
}

// Each line of the table is one class; the sum of its dwell fields becomes the class value. The
// number of lines, not a header entry, determines the class count.
int readTimeAtLevel(CLCRDaten& d, const LcrLines& lines, std::size_t marker, kv::UserReport* report) {
  // Looks for the first line whose third field reads as 0, within 255 lines of the marker. Text
  // also reads as 0 and ends the search, while a line with fewer than three fields gives 999.999
  // and is passed over.
  std::size_t at = marker + 1;
  for (int j = 0; j < 255; ++j, ++at)
    if (GetSeparatedField(3, lines[at], '\t') == 0) break;
  if (at > marker + 255) at = marker + 255;
  std::vector<double> sums;
  double lower = 0, upper = 0;
  int firstFilled = -1, lastFilled = -1;
  // Smallest non-zero class sum found so far; it later serves as the default time factor and as
  // the divisor of the duration.
  double q = 999999;
  for (std::size_t i = at; sums.size() < 1024; ++i) {
    const std::string_view line = lines[i];
    if (line.find_first_not_of('\t') == std::string_view::npos || lcrBlank(line)) break;
    const int c = static_cast<int>(sums.size());
    int firstDwell = 2;
    // The first two lines begin with a text cell, so their limit is field 2 and their dwell values
    // start at field 3. Later lines begin with the limit itself, because GetSeparatedField strips
    // leading tabs. The upper limit is overwritten line by line, so the last line decides it.
    if (c == 0) {
      const std::size_t open = line.find('[');
      if (open == std::string_view::npos) {
        d.channelName.clear();
        d.unit.clear();
      } else {
        d.channelName = lcrText(line.substr(0, open));
        const std::size_t close = line.find(']', open);
        d.unit = lcrText(line.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
      }
      lower = GetSeparatedField(2, line, '\t');
      firstDwell = 3;
    } else if (c == 1) {
      upper = GetSeparatedField(2, line, '\t');
      firstDwell = 3;
    } else {
      upper = GetSeparatedField(1, line, '\t');
    }
    double sum = 0;
    bool positive = false, nonZero = false;
    for (int f = firstDwell; f <= 255; ++f) {
      const double v = GetSeparatedField(f, line, '\t');
      if (v == kLcrMissingField) break;
      sum += v;
      positive = positive || v > 0;
      nonZero = nonZero || v != 0;
    }
    if (positive && firstFilled < 0) firstFilled = c;
    if (nonZero) lastFilled = c;
    if (sum != 0) q = std::min(q, sum);
    sums.push_back(sum);
  }
  // A table with more class lines than the record's 1024 classes would be cut silently.
  const std::string_view after = lines[at + sums.size()];
  if (sums.size() == 1024 && after.find_first_not_of('\t') != std::string_view::npos && !lcrBlank(after)) {
    lcrFail(report, kv::LoadString(4128));
    return 0;
  }
  // The lines stand for classes 0..n, hence one less than their number.
  d.classCount = static_cast<int>(sums.size()) - 1;
  if (d.classCount < 1) {
    lcrFail(report, kv::LoadString(39461));
    return 0;
  }
  d.classValues.resize(sums.size());
  double total = 0;
  for (std::size_t c = 0; c < sums.size(); ++c) {
    // Scaling by 10000 saves small dwell times from truncation: a sum of 0.0375 becomes the count
    // 375.
    d.classValues[c] = sums[c] * 10000.0;
    total += d.classValues[c];
  }
  // Totals this large go back to unscaled sums. dwellScale records which scale applies, so it must
  // change together with the values; total itself stays scaled in both branches.
  if (total > 1e10) {
    for (double& v : d.classValues) v /= 10000.0;
    d.dwellScale = 1.0;
  } else {
    for (double& v : d.classValues) v = std::trunc(v);
    d.dwellScale = 10000.0;
  }
  d.classCounts.resize(sums.size());
  std::int64_t countSum = 0;
  for (std::size_t c = 0; c < sums.size(); ++c) {
    d.classCounts[c] = std::max(0, TruncToInt(d.classValues[c]));
    countSum += d.classCounts[c];
  }
  const double q1 = std::max(1.0, std::trunc(q));
  // A factor already in the record is kept, so a caller can set it before reading.
  if (d.timeFactor == 0) d.timeFactor = q1;
  // Undoes the scaling of total and divides by the repetitions: a scaled total of 1,200,000 and a
  // smallest sum of 4.6 give q1 = 4 and a duration of 120 / 4 = 30.
  d.duration = RoundSignificant(total / 10000.0 / q1, 5);
  d.maxAmplitudeCount = 1;
  if (!lcrSetGrid(d, lower, upper, false, report)) return 0;
  d.maxAmplitude = firstFilled < 0 ? 0.0 : (lastFilled - firstFilled) * d.classWidth / 2.0;
  return lcrClampSum(countSum);
}

}  // namespace

// Stores views into bytes, not copies, so the text must outlive this object. A final line without
// a line end is kept, and a line end at the very end adds no empty line.
LcrLines::LcrLines(std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_lines.push_back(line);
    start = end + 1;
  }
}

// The test on from keeps substr from throwing; to must not be less than from, since the difference
// is unsigned.
std::string_view LcrColumns(std::string_view line, std::size_t from, std::size_t to) {
  if (from >= line.size()) return {};
  return line.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
}

double LcrNumber(std::string_view text) {
  // The copy supplies the terminating null that the conversion needs and a view does not have. It
  // also stops the number at the column's end instead of running into the next one.
  const std::string copy(text);
  const double v = kv::strtodC(copy.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

int LcrWhole(std::string_view text) {
  const std::string copy(text);
  // strtoll saturates at its own limits, so the clamp below handles digit strings of any length.
  // "12.7" reads as 12.
  const long long v = std::strtoll(copy.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Separators at both ends are cut off before counting, so leading tabs shift the numbering. With
// tab as separator, "<tab>1<tab><tab>5<tab>" has the fields 1, 0 and 5, and field 4 gives 999.999.
double GetSeparatedField(int n, std::string_view line, char separator) {
  if (n < 1 || n > 255) return kLcrMissingField;
  const std::size_t first = line.find_first_not_of(separator);
  if (first == std::string_view::npos) return kLcrMissingField;
  const std::size_t last = line.find_last_not_of(separator);
  std::string_view rest = line.substr(first, last - first + 1);
  for (int field = 1;; ++field) {
    const std::size_t sep = rest.find(separator);
    if (field == n) return LcrNumber(rest.substr(0, sep));
    if (sep == std::string_view::npos) return kLcrMissingField;
    rest.remove_prefix(sep + 1);
  }
}

int ReadLcrInputText(CLCRDaten& d, std::string_view bytes, kv::UserReport* report) {
  d.inputKind.clear();
  d.indexShift = 0;
  const LcrLines lines(bytes);
  double minimum = 0, maximum = 0;
  std::size_t i = 0;
  std::string kind;
  for (; i < lines.size() && i < 999999; ++i) {
    const std::string_view line = lines[i];
    if (lcrStartsWith(line, 0, "   227")) kind = "LC1";
    else if (lcrStartsWith(line, 0, "Time[s]")) kind = "VWD";
    else if (lcrStartsWith(line, 0, "Rainflow")) kind = "RAI";
    if (!kind.empty()) break;
    for (std::size_t digits = 1; digits <= 3; ++digits) {
      // One or two digits (written right-aligned in two places), three or four digits.
      const std::size_t dot = digits == 1 ? 2 : digits + 1;
      if (line.size() > dot && line[dot] == '.' && lcrStartsWith(line, dot + 1, "Channel")) {
        // The name starts 11 columns after the dot, past "Channel : ", and takes at most 40
        // columns.
        d.channelName = lcrText(LcrColumns(line, dot + 11, dot + 51));
        break;
      }
    }
    if (lcrStartsWith(line, 0, "Minimum")) {
      minimum = LcrNumber(LcrColumns(line, 12, 23));
      d.unit = lcrText(LcrColumns(line, 24, 34));
    } else if (lcrStartsWith(line, 0, "Maximum")) {
      maximum = LcrNumber(LcrColumns(line, 12, 23));
    } else if (lcrStartsWith(line, 0, "Classes")) {
      d.classCount = LcrWhole(LcrColumns(line, 12, 17));
    }
  }
  // Without a marker the old table, counts and sequence stay, although header lines may already
  // have changed name, unit or class count. Clearing happens only once the kind is known.
  if (kind.empty()) return 0;
  d.table.clear();
  d.sequence.clear();
  d.classValues.clear();
  d.classCounts.clear();
  int result = 0;
  if (kind == "RAI") {
    result = readRainflowRows(d, lines, i, minimum, maximum, report);
  } else if (kind == "VWD") {
    if (i > 0) d.channelName = lcrText(lines[i - 1]);
    result = readTimeAtLevel(d, lines, i, report);
  } else {
    result = readLevelCrossing(d, lines, i, report);
  }
  // Set last and only for a positive total, so a non-empty kind means that the body was read and
  // holds counts.
  if (result > 0) d.inputKind = kind;
  return result;
}

int ReadLcrInputFile(CLCRDaten& d, const std::filesystem::path& file, kv::UserReport* report) {
  // Binary mode leaves the bytes as they are; LcrLines removes the CR itself.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    lcrFail(report, kv::LoadString(35602));
    return 0;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ReadLcrInputText(d, bytes, report);
}

namespace {

const char* lcrIrregularityName(int method) {
  switch (method) {
    case kLcrMeanCrossings: return "Mittellastdurchgangszählung";
    case kLcrLoadRatio: return "Belastungsverhältnis";
    default: return "Nulldurchgangszählung";
  }
}

}  // namespace

bool WriteLccReport(CLCRDaten& d, const std::filesystem::path& file, kv::UserReport* report) {
  // Opened before anything in the record changes, so a file that cannot be opened leaves the
  // record untouched.
  kv::TextFileWriter out;
  if (!out.open(file, kv::TextFileWriter::Mode::Replace)) {
    lcrFail(report, kv::format(kv::LoadString(39463).c_str(), file.string().c_str()));
    return false;
  }
  double S = std::max(0.0, d.sampleRate);
  double T = std::max(0.0, d.duration);
  // Beyond a million samples the duration is dropped and derived anew below, while the rate is
  // kept.
  if (std::trunc(T * S) > 1000000) T = 0;
  // The sequence's half cycles.
  const std::size_t points = std::min(d.sequence.size(), static_cast<std::size_t>(2 * std::max(d.cycleCount, 0) + 1));
  // A sequence of p turning points has p - 1 half cycles; an empty one must give 0, not -1.
  const std::int64_t K = points > 0 ? static_cast<std::int64_t>(points) - 1 : 0;
  std::int64_t sumRange = 0;
  for (std::int64_t i = 0; i < K; ++i) sumRange += std::abs(d.sequence[i + 1] - d.sequence[i]);
  // Time and rate: the working copies stay unrounded; the record shows them cut to 5 digits.
  const double T0 = T, S0 = S;
  std::int64_t budget = 0;
  // Fills in whichever of time and rate is missing. With only a rate, each half cycle gets ten
  // samples on average; with neither, the rate is 1 and each gets one; with only a time, the rate
  // follows from one sample per half cycle.
  if (T == 0 && S != 0) {
    T = 10.0 * static_cast<double>(K) / S;
    budget = static_cast<std::int64_t>(T * S) + 1;
  } else if (T == 0) {
    S = 1;
    T = static_cast<double>(K);
    budget = static_cast<std::int64_t>(T);
  } else if (S == 0) {
    S = static_cast<double>(K) / T;
    budget = static_cast<std::int64_t>(T * S);
  } else {
    budget = static_cast<std::int64_t>(T * S);
  }
  // Lengthens the time when there are fewer samples than half cycles: 1000 half cycles at rate 100
  // in 5 s allow 500 samples, so the time becomes 10 s.
  if (budget < K && S > 0) {
    T = static_cast<double>(K) / S;
    budget = static_cast<std::int64_t>(T * S);
  }
  if (S <= 0) S = 204.8;
  // The frequency band.
  double F1 = d.frequencyFrom, F2 = d.frequencyTo;
  // A lower frequency above zero is raised to at least 0.01. A missing upper one becomes S / 2,
  // the highest frequency that two samples per cycle can show.
  if (F1 > 0 && F1 < 0.01) {
    F1 = 0.01;
    if (F2 == 0 || F2 < 0.01) F2 = S / 2;
    if (F2 < 0.01) {
      S = 0.02;
      F2 = 0.01;
    }
  } else if (F1 >= 0.01) {
    if (F2 == 0) F2 = S / 2;
    if (F1 > F2) {
      S = 2 * F1;
      F2 = F1;
    }
  }
  const double amax = d.maxAmplitude, amin = d.minAmplitude;
  // Limits the band to 1.5 times the amplitude ratio: amplitudes 10 to 100 with F1 = 1 allow F2 up
  // to 15.
  if (F1 > 0 && amin > 0 && F2 / F1 > 1.5 * (amax / amin)) F2 = 1.5 * F1 * amax / amin;
  const bool frequencyMode = F1 * F2 != 0;
  if (!frequencyMode) F1 = F2 = 0;
  d.frequencyFrom = RoundSignificant(F1, 5);
  d.frequencyTo = RoundSignificant(F2, 5);
  if (F2 > 0 && 2 * F2 > S) S = 2 * F2;
  // Only values changed above are written back, so an entered duration or rate is not cut to 5
  // digits needlessly.
  if (T != T0) d.duration = RoundSignificant(T, 5);
  if (S != S0) d.sampleRate = RoundSignificant(S, 5);

  const char* active = d.scatterActive ? " aktiv" : " inaktiv";
  std::string head = "LOAD-CYCLE-CREATION\n";
  head += "Datentyp:           " + d.inputKind + "\n";
  head += "Kanalbezeichnung:   " + d.channelName + "\n";
  head += "Kanaleinheit:       " + d.unit + "\n";
  head += kv::format("Maximalamplituden:  %i\n", d.maxAmplitudeCount);
  head += kv::format("Amplitudemaximum:   %f\n", d.maxAmplitude);
  head += kv::format("Amplitudemittel:    %f\n", d.meanAmplitude);
  head += kv::format("Amplitudenfaktor:   %f%s\n", d.amplitudeFactor, active);
  head += kv::format("Amplitudemittel:    %f%s\n", d.amplitudeScatter, active);
  head += kv::format("Amplitudenhysterese:%i\n", d.hysteresis);
  head += kv::format("Frequenzmittel:     %f\n", d.meanFrequency);
  head += kv::format("Frequenzfaktor:     %f\n", d.frequencyFactor);
  head += kv::format("Frequenzstreuung:   %f\n", d.frequencyScatter);
  head += kv::format("Zeitfaktor:         %f\n", d.timeFactor);
  // In frequency mode the length is known only after the samples are counted, so the header shows
  // 0 here.
  head += kv::format("Zeit:               %f\n", frequencyMode ? 0.0 : T);
  head += kv::format("Abtastrate:         %f\n", S);
  head += kv::format("Frequenzminimum:    %f\n", F1);
  head += kv::format("Frequenzmaximum:    %f\n", F2);
  head += kv::format(kv::LoadString(64841).c_str(), d.damageSum);
  head += kv::format("- Dauerfestigkeit:  %f\n", d.snEndurance);
  head += kv::format("- Ecklast:          %f\n", d.kneeCycles);
  head += kv::format("- Neigung:          %f\n", d.slope);
  head += kv::format("Unreg. Faktor:      %f\n", d.irregularity);
  head += std::string("- Unreg. Typ:       ") + lcrIrregularityName(d.irregularityMethod) + "\n";
  bool ok = out.write(head);

  // The start point of both syntheses.
  std::int64_t start = 0;
  // Block output keeps the order from the beginning; otherwise a random start in 1..K is drawn.
  // With K = 10 a draw of 0 gives 1 and 32767 gives 10. It is drawn once, outside the lambda, so
  // that both passes run through the same order.
  if (!d.blockOutput && K > 0) start = std::min<std::int64_t>(K, static_cast<std::int64_t>(K * static_cast<double>(d.random.Next()) / 32767.0) + 1);
  const double w = d.classWidth;
  double sumSq = 0, maxAbs = 0, fmin = 0, fmax = 0;
  std::int64_t samples = 0;
  // The crest factor line stands before the samples in the file, yet needs all of them, hence a
  // measuring pass and a writing pass. The carry and the remaining budget start afresh in each
  // call, so both passes produce the same values.
  auto synthesise = [&](bool second) {
    double carry = 0;
    std::int64_t left = budget, halvesLeft = K;
    std::int64_t rangeLeft = sumRange;
    bool firstHalf = true;
    std::string block;
    // Draws one half cycle as a cosine from class p to class q; a is negative when falling. With p
    // = 2, q = 6, w = 10 and offset 0 it starts at 20, passes 40 halfway and approaches 60. The
    // end point is left out because the next half cycle starts there.
    auto half = [&](int p, int q) {
      const double a = (q - p) * w / 2.0;
      const double v0 = p * w - d.classOffset;
      std::int64_t m = 1;
      if (frequencyMode) {
        // g runs from 0 at the smallest amplitude to 1 at the largest, so small cycles run near F2
        // and large ones near F1. The inner fabs keeps pow from a negative base, which would give
        // NaN.
        const double g = amax > amin ? std::pow(std::fabs(std::fabs(a) - amin) / (amax - amin), 0.3) : 0.0;
        const double f = (1 - g) * F2 + g * F1;
        const double want = f > 0 ? S / (2 * f) + carry : 1.0;
        m = static_cast<std::int64_t>(std::min(want, 1e8));
        // The fraction passes to the next half cycle so that rounding does not add up: 3.4 wanted
        // samples each time give 3, 3, 4.
        carry = want - static_cast<double>(m);
      } else {
        const int r = std::abs(q - p);
        // Shares the remaining samples by range, capped at an equal share of what is left. With
        // 1000 samples, 50 classes of range and 20 half cycles left, a range of 5 would get 100
        // but receives 50; what the cap holds back goes to later half cycles.
        m = rangeLeft > 0 ? static_cast<std::int64_t>(static_cast<double>(left) / static_cast<double>(rangeLeft) * r) : 1;
        if (halvesLeft > 0) m = std::min(m, left / halvesLeft);
        rangeLeft -= r;
        --halvesLeft;
      }
      // A half cycle of zero range still gets one sample, which also keeps the division by m below
      // valid.
      m = std::max<std::int64_t>(m, 1);
      left -= m;
      if (second) {
        const double f = S / (2.0 * static_cast<double>(m));
        fmin = firstHalf ? f : std::min(fmin, f);
        fmax = firstHalf ? f : std::max(fmax, f);
        firstHalf = false;
      }
      for (std::int64_t i = 0; i < m; ++i) {
        const double v = v0 + (1 - std::cos(static_cast<double>(i) * 3.1415 / static_cast<double>(m))) * a;
        if (!second) {
          sumSq += v * v;
          maxAbs = std::max(maxAbs, std::fabs(v));
          ++samples;
        } else if (d.writeSamples) {
          block += kv::format("%f\n", v);
          if (block.size() > 65536) {
            // The write stands before && ok so that it runs even after an earlier failure, while
            // the failure is remembered.
            ok = out.write(block) && ok;
            block.clear();
          }
        }
      }
    };
    // Runs from the start point to the end, then wraps round to the beginning, so each half cycle
    // occurs once.
    for (std::int64_t i = start; i < K; ++i) half(d.sequence[i], d.sequence[i + 1]);
    for (std::int64_t i = 0; i < start; ++i) half(d.sequence[i], d.sequence[i + 1]);
    if (!block.empty()) ok = out.write(block) && ok;
  };
  synthesise(false);
  // Peak over root mean square of the samples: 100 / 70.7 is stored as 1.41. An empty or all-zero
  // history gives 0 instead of a division by zero.
  d.crestFactor = samples > 0 && sumSq > 0
                      ? RoundSignificant(maxAbs / std::sqrt(sumSq / static_cast<double>(samples)), 3)
                      : 0.0;
  ok = out.write(kv::format("Crest Faktor:       %f\n", d.crestFactor)) && ok;
  // Runs even with sample output switched off, because the lowest and highest frequencies are
  // gathered in this pass.
  synthesise(true);
  if (frequencyMode) {
    d.duration = RoundSignificant(static_cast<double>(samples) / S, 5);
  } else if (K > 0) {
    d.frequencyFrom = RoundSignificant(fmin, 3);
    d.frequencyTo = RoundSignificant(fmax, 3);
  }
  // close() comes first so that the file is closed after a failed write too, and its own result
  // counts.
  ok = out.close() && ok;
  if (!ok) lcrFail(report, kv::format(kv::LoadString(39463).c_str(), file.string().c_str()));
  return ok;
}

CLcrPlot LcrPlotGeometry(const CLCRDaten& d) {
  CLcrPlot plot;
  const std::size_t points = std::min(d.sequence.size(), static_cast<std::size_t>(2 * std::max(d.cycleCount, 0) + 1));
  int highest = 0;
  for (std::size_t j = 0; j < points; ++j) highest = std::max(highest, d.sequence[j]);
  // Leaves about 10 % headroom above the highest class; the minimum of 1 prevents division by zero
  // for an empty or flat sequence.
  const double H = std::max(1, TruncToInt(1.1 * highest));
  const double centre = (d.plotTop + d.plotBottom) / 2.0;
  const double scale = (d.plotBottom - d.plotTop) / H;
  const double zeroClass = d.classWidth > 0 ? d.classOffset / d.classWidth : 0.0;
  // Screen y grows downwards and class H / 2 lies on the centre. With top 0, bottom 220 and a
  // highest class of 20, H is 22 and the scale 10, so class 0 lands at 220 and class 20 at 20.
  plot.zeroY = TruncToInt(centre - scale * (zeroClass - H / 2));
  // The full width stands for all half cycles of the record, so the last of 2 * cycleCount + 1
  // points falls on the right edge.
  const double halves = std::max<double>(1.0, 2.0 * d.cycleCount);
  for (std::size_t j = 0; j < points; ++j)
    plot.points.emplace_back(TruncToInt(static_cast<double>(j) * (d.plotRight - d.plotLeft) / halves + d.plotLeft),
                             TruncToInt(centre - (d.sequence[j] - H / 2) * scale));
  return plot;
}
