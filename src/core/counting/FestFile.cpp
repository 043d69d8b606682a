/*
 * Turns from-to cycle matrices into text datasets and sends them to one result file. The
 * constructor fixes the output name, layout, class count and titles; then come opening, the
 * header, the channel writers and closing. Rows leave through a helper that adds the layout's
 * prefix and the newline, while blocks built as strings carry both themselves and pass unchanged.
 * Rainflow formatting is separate from writing, so it touches no file state. A first-write flag
 * decides whether the plain table throws away what was written before it.
 */
#include "core/counting/FestFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/counting/RainflowKollektiv.h"
#include "core/general/MainClassInfo.h"
#include "core/counting/MatrixCounts.h"
#include "core/general/FileUtilities.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// The FEST datasets written here begin and end with this line. A writer that builds on commonHead
// gets the opening one from there and must add the closing one itself.
constexpr const char* kFrame = "    -1";

// The position of the dot that starts the file name's extension, or npos. A dot in a folder
// name is not an extension: it would send the results into the parent folder.
std::size_t extensionDot(const std::string& path) {
  // For "runs.v2/test" the last dot is at 4 and the last separator at 7, so the answer is npos;
  // "runs.v2/test.dat" gives 12.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return dot;
  const std::size_t sep = path.find_last_of("\\/");
  if (sep != std::string::npos && sep > dot) return std::string::npos;
  return dot;
}

// A count as "%10llu" writes it, right-aligned in ten columns (a longer one takes its
// digits), at p; returns the end. A matrix has thousands of cells per channel, and formatting
// each through the general printf cost more than counting the channel's last stretch.
char* putCount10(char* p, unsigned long long v) {
  // From ten billion up a value has at least eleven digits and needs no blanks. The 20 characters
  // offered hold the largest 64-bit value, so the conversion cannot run out of room.
  if (v >= 10000000000ull) return std::to_chars(p, p + 20, v).ptr;
  std::memset(p, ' ', 10);
  char* q = p + 10;
  // Digits are laid down from the right over the ten blanks: 407 fills the last three columns and
  // leaves seven blank. The test comes after the first digit so that 0 still prints as "0".
  do {
    *--q = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  return p + 10;
}

// Room a value written by putFixed3 may take.
constexpr std::size_t kFixed3Most = 400;

// A class limit as "%10.3f" writes it, at p; returns the end. std::to_chars with a precision
// gives printf's digits in the C locale, the locale kv::format writes in; values far beyond any
// class range, and those not finite, take kv::format itself.
char* putFixed3(char* p, double v) {
  // NaN fails this comparison, so it takes the slower path together with the infinities. The bound
  // also keeps the text within the 32 characters below: at most 16 digits after rounding, a sign,
  // the point and three decimals.
  if (std::fabs(v) < 1e15) {
    char digits[32];
    const std::size_t k = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 3).ptr - digits);
    // -12.5 becomes "-12.500", seven characters, and gets three blanks in front. Text longer than
    // ten characters is kept whole, as printf does.
    for (std::size_t i = k; i < 10; ++i) *p++ = ' ';
    std::memcpy(p, digits, k);
    return p + k;
  }
  const std::string text = kv::format("%10.3f", v);
  // Callers size their buffers by kFixed3Most, so the copy must not exceed it. Even the largest
  // double needs 314 characters with its sign, so no digits are lost.
  const std::size_t k = std::min(text.size(), kFixed3Most);
  std::memcpy(p, text.data(), k);
  return p + k;
}

}  // namespace

// Widths of fixed-column text count the characters of the file's 8-bit form.
static std::string pad(std::string_view text, std::size_t width) {
  // Resizing works both ways: short text is filled with blanks, long text is cut. Doing it on the
  // 8-bit form makes an umlaut count as one column and keeps the cut from splitting a multi-byte
  // UTF-8 character.
  std::string bytes = kv::utf8ToCp1252(text);
  bytes.resize(width, ' ');
  return kv::cp1252ToUtf8(bytes);
}

static std::string rightAlign(std::string_view text, std::size_t width) {
  // Unlike pad, this never shortens: text that already fills the width comes back whole and pushes
  // the rest of its line to the right.
  const std::size_t len = kv::cp1252Length(text);
  return len >= width ? std::string(text) : std::string(width - len, ' ') + std::string(text);
}

CFilename FestOutputPath(const CFilename& path, int fileMode, int resultType) {
  std::string base = path;
  const std::size_t dot = extensionDot(path);
  // "run.dat" loses its ending and with tab mode and result type 400 becomes "run.EKO". "run.2024"
  // has four characters after the dot, so they count as part of the name and the fixed mode gives
  // "run.2024.FKO".
  if (dot != std::string::npos && path.size() - dot - 1 <= 3) base.resize(dot);
  switch (fileMode) {
    case FEST_MODE_FIXED: base += ".F"; break;
    case FEST_MODE_TAB: base += ".E"; break;
    case FEST_MODE_XML: base += ".ERFM"; break;
    default: break;
  }
  switch (resultType) {
    case 400: base += "KO"; break;
    case 501: base += "V1"; break;
    case 502: base += "V2"; break;
    case 503: base += "V3"; break;
    default: break;
  }
  return CFilename(base);
}

std::string FormatDuration(double x) {
  // The upper bounds are inclusive, so a value on a boundary stays in the smaller unit: 1.0 prints
  // as "1000ms" and 3600 as "3600.0s", while 5400 prints as "1.5h". The order of the tests
  // matters, since each one relies on the smaller ranges having returned already.
  if (x <= 1.0) return kv::format("%.0fms", x * 1000.0);
  if (x <= 3600.0) return kv::format("%.1fs", x);
  if (x <= 86400.0) return kv::format("%.1fh", x / 3600.0);
  if (x <= 31557600.0) return kv::format("%.1fd", x / 86400.0);
  return kv::format("%.1fy", x / 31557600.0);
}

// The low bit of the mode selects the tab layout, so FEST_MODE_XML (4) leaves m_tab false. Apart
// from m_firstWrite and m_file, the members set here are not changed by the methods in this file,
// which lets the const formatting methods read them without a lock.
CFestFile::CFestFile(const CFilename& path, int fileMode, int resultType, int classCount,
                     std::string title1, std::string title2, std::uint64_t sampleCount)
    : m_path(FestOutputPath(path, fileMode, resultType)),
      m_tab((fileMode & 1) != 0),
      m_xml(fileMode == FEST_MODE_XML),
      m_classCount(classCount),
      m_title1(std::move(title1)),
      m_title2(std::move(title2)),
      m_sampleCount(sampleCount) {}

CFestFile::~CFestFile() = default;

int CFestFile::OpenForWrite() {
  // Loops for as long as the user answers Retry, which gives time to release a file held by
  // another program. Any other answer ends it with 0, and the caller must then not write.
  for (;;) {
    if (m_file.Open(m_path.ToPath()) == 0) return 1;
    const kv::MsgAnswer a =
        kv::userReport().show(m_path + kv::LoadString(35402), kv::LoadString(35401),
                              kv::MsgIcon::Error, kv::MsgButtons::RetryCancel);
    if (a != kv::MsgAnswer::Retry) return 0;
  }
}

bool CFestFile::Close() { return m_file.Close(); }

void CFestFile::raw(std::string_view text) { m_file.Write(text); }

// The tab layout starts its lines with a blank, and text built elsewhere for raw has to repeat
// that. The content must come without a newline, because one is added here.
void CFestFile::line(std::string_view content) {
  std::string s = m_tab ? " " : "";
  s += content;
  s += '\n';
  m_file.Write(s);
}

bool CFestFile::validMatrix(Matrix m) const {
  // The class count is tested before the conversion to an unsigned type, where a negative count
  // would become a huge number. With 64 classes the matrix must have 65 * 65 = 4225 cells.
  if (m_classCount < 1) return false;
  const std::size_t k = static_cast<std::size_t>(m_classCount) + 1;
  return m.size() == k * k;
}

int CFestFile::WriteHeader(std::string_view suffix) {
  const char* S = m_tab ? "\t" : "";
  line(kFrame);
  line(std::string("   201") + S + "   TITEL");
  line(std::string("VARNO/") + (m_tab ? "EXCEL-FILE " : "FEST-FILE  ") + S + "2.0");
  line(std::string(80, ' '));

  const std::int64_t now = kv::clock().now();
  int day = 0, month = 0, year = 0;
  std::string time;
  {
    // Date and time both come from the one clock reading taken above, so they cannot fall on
    // different sides of midnight. If the conversion fails, day, month and year stay 0.
    std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    if (localtime_r(&t, &tm)) {
      day = tm.tm_mday;
      month = tm.tm_mon + 1;
      year = tm.tm_year + 1900;
    }
    time = kv::formatLocalTime(now, "%H:%M:%S");
  }
  line(kv::format("%02d-%s-%02d", day, GetMonthAbbrev(month).c_str(), year % 100) + (m_tab ? "\t" : " ") +
       time);

  // m_path already carries the output suffix, so this removes what FestOutputPath appended:
  // "run.FKO" gives "run", to which the caller's suffix is added before the line is padded or cut
  // to 80 columns.
  std::string stem = m_path;
  const std::size_t dot = extensionDot(m_path);
  if (dot != std::string::npos) stem.resize(dot);
  line(pad(stem + std::string(suffix), 80));
  line(std::string(80, ' '));
  line(kFrame);
  return 1;
}

// Builds the head as a string instead of writing it, so RainflowText can use it from another
// thread. classField is passed in because the datasets differ: peak-valley gives n + 1, the others
// n.
std::string CFestFile::commonHead(int dataset, std::string_view label, int classField,
                                  const CCountedChannel& file, int ch,
                                  const CMainClassInfo& ci) const {
  const char* S = m_tab ? "\t" : "";
  const char* P = m_tab ? " " : "";
  const double r = file.SampleRate;
  std::string out;
  // Applies the same prefix and newline as line() does, since the finished text goes out through
  // raw.
  auto add = [&](const std::string& content) { out += P + content + "\n"; };
  add(kFrame);
  add(kv::format("%6d", dataset) + S + std::string(label));
  add(pad(m_title1, 40));
  add(pad(m_title2, 40));
  add(pad(file.Name, 20));
  add(pad(file.Unit, 10));
  add(std::string(80, ' '));
  add(kv::format("%10d", ch) + S + kv::format("%10d", classField));
  // The rate must not be 0, as it divides twice. At a rate of 200 and 12000 samples the sampling
  // interval prints as 0.0050000 and the duration as 60.00.
  add(kv::format("%10.4f", m_classCount * ci.ClassWidth / 20.0) + S + std::string(15, ' ') + S +
      kv::format("%10.7f", 1.0 / r) + S +
      kv::format("%10.2f", static_cast<double>(m_sampleCount) / r) + S +
      kv::format("%10.2f", file.PreLoad));
  return out;
}

namespace {

// The limits of every class: classes 0 and n are half classes ending at the limits.
std::vector<std::pair<double, double>> classLimits(const CMainClassInfo& ci, int n) {
  // Needs n of at least 1, which the callers ensure through validMatrix. For 0 to 100 and n = 4
  // the width is 25 and the classes are 0-12.5, 12.5-37.5, 37.5-62.5, 62.5-87.5 and 87.5-100.
  const double w = (ci.Upper - ci.Lower) / n;
  std::vector<std::pair<double, double>> limits(static_cast<std::size_t>(n) + 1);
  double v = ci.Lower;
  // One running value supplies both the end of a class and the start of the next, so neighbouring
  // classes meet exactly and rounding cannot open a gap between them.
  for (int k = 0; k <= n; ++k) {
    limits[k].first = v;
    v += (k == 0 || k == n) ? w / 2.0 : w;
    limits[k].second = v;
  }
  return limits;
}

}  // namespace

// An empty result means that the matrix was refused; WriteRainflowText turns it into 0. The
// symmetry argument has no influence on the text.
std::string CFestFile::RainflowText(Matrix m, int, const CCountedChannel& file, int ch,
                                    const CMainClassInfo& ci) const {
  if (!validMatrix(m)) return {};
  const int n = m_classCount;
  const std::size_t stride = static_cast<std::size_t>(n) + 1;
  std::string out = commonHead(212, "   RAINFLOW", n, file, ch, ci);
  const auto limits = classLimits(ci, n);
  // The whole dataset in one string, each row written into room of the thread's own for its
  // longest form and appended from there.
  const std::size_t rowMost = 4 + 3 * (kFixed3Most + 1) + 10 + stride * 22;
  // The buffer is kept per thread, so channels can be formatted in parallel without sharing it,
  // and it only grows. putCount10 and putFixed3 check no bounds: the 22 per cell covers a blank,
  // 20 digits and a tab, and must grow with any wider cell.
  thread_local std::vector<char> room;
  if (room.size() < rowMost) room.resize(rowMost);
  char* const row = room.data();
  // An estimate for cells of ordinary width that avoids repeated copying; longer numbers merely
  // make the string grow again.
  out.reserve(out.size() + stride * (3 * 11 + stride * (m_tab ? 12 : 10) + 1) + 16);
  for (int r = 0; r <= n; ++r) {
    char* p = row;
    if (m_tab) *p++ = ' ';
    p = putCount10(p, static_cast<unsigned long long>(r));
    if (m_tab) *p++ = '\t';
    p = putFixed3(p, limits[r].first);
    if (m_tab) *p++ = '\t';
    p = putFixed3(p, limits[r].second);
    if (m_tab) *p++ = '\t';
    for (std::size_t j = 0; j < stride; ++j) {
      if (m_tab) *p++ = ' ';
      // Row r is the starting class and column j the target class. The matrix stores the starting
      // class fastest, so a step to the right moves a whole stride ahead.
      p = putCount10(p, static_cast<unsigned long long>(m[r + stride * j]));
      if (m_tab) *p++ = '\t';
    }
    *p++ = '\n';
    out.append(row, static_cast<std::size_t>(p - row));
  }
  if (m_tab) out += ' ';
  out += kFrame;
  out += '\n';
  return out;
}

int CFestFile::WriteRainflow(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                             const CMainClassInfo& ci) {
  return WriteRainflowText(RainflowText(m, symmetry, file, ch, ci));
}

int CFestFile::WriteRainflowText(std::string_view text) {
  if (text.empty()) return 0;
  raw(text);
  return 1;
}

int CFestFile::WritePeakValley(Matrix m, int, const CCountedChannel& file, int ch,
                               const CMainClassInfo& ci) {
  if (!validMatrix(m)) return 0;
  const int n = m_classCount;
  const std::size_t un = static_cast<std::size_t>(n);
  const char* S = m_tab ? "\t" : "";
  raw(commonHead(211, "   PEAK-VALLEY", n + 1, file, ch, ci));
  std::vector<std::uint64_t> F((un + 1) * (un + 1), 0);
  // Peaks and valleys count cycles in either direction: always fold.
  FoldMatrixSymmetric(-1, m.data(), F.data(), n);
  const auto limits = classLimits(ci, n);
  // The tab layout leaves a zero count empty, while the fixed layout has to print it to hold its
  // ten columns.
  auto count = [&](std::uint64_t v) {
    if (m_tab && v == 0) return std::string();
    return kv::format("%10llu", static_cast<unsigned long long>(v));
  };
  const std::string blanks(10, ' ');
  for (std::size_t k = 0; k <= un; ++k) {
    std::uint64_t peaks = 0, valleys = 0;
    for (std::size_t i = 0; i < k; ++i) peaks += F[i + un * k];
    for (std::size_t i = k + 1; i <= un; ++i) valleys += F[k + un * i];
    const std::string index = kv::format("%10d", static_cast<int>(k));
    const std::string lo = kv::format("%10.3f", limits[k].first);
    const std::string hi = kv::format("%10.3f", limits[k].second);
    // The order of the columns differs as well: the tab layout puts the counts between and after
    // the limits, the fixed layout puts both counts ahead of them.
    if (m_tab)
      line(index + S + lo + S + count(peaks) + S + hi + S + count(valleys) + S + blanks + S + blanks);
    else
      line(index + count(peaks) + count(valleys) + lo + hi + blanks + blanks);
  }
  line(kFrame);
  return 1;
}

int CFestFile::WriteStaircase(Matrix m, int, const CCountedChannel& file, int ch,
                              const CMainClassInfo& ci) {
  if (!validMatrix(m)) return 0;
  const int n = m_classCount;
  const char* S = m_tab ? "\t" : "";
  CTreppenkollektiv coll;
  coll.FillFromMatrix(m.data(), n, ci.Lower, ci.Upper);
  // This dataset writes its own head instead of using commonHead: the titles are 80 wide and the
  // line with sampling interval, duration and preload is absent.
  line(kFrame);
  line(std::string("   224") + S + kv::LoadBuiltinString(1616));
  line(pad(m_title1, 80));
  line(pad(m_title2, 80));
  line(pad(file.Name, 20));
  line(pad(file.Unit, 10));
  line(std::string(80, ' '));
  line(kv::format("%10d", ch) + S + kv::format("%10d", n));
  double a = 0.0, b = 0.0;
  std::uint64_t c = 0;
  // The collection signals a delivered entry with 0, so the loop runs while the result is 0 and an
  // empty collection yields no rows.
  for (int more = coll.GetFirstValues(a, b, c); more == 0; more = coll.GetNextValues(a, b, c)) {
    // An entry is printed as count, amplitude and mean: end values -50 and 150 give 100.00 and
    // 50.00. The absolute value makes the direction of the cycle irrelevant.
    line(kv::format("%10llu", static_cast<unsigned long long>(c)) + S +
         kv::format("%10.2f", std::abs(a - b) / 2.0) + S + kv::format("%10.2f", (a + b) / 2.0));
  }
  line(kFrame);
  return 1;
}

namespace {
// Derived counts arrive as doubles; a sum such as 2.9999999 still means 3 cycles.
long long countOf(double v) { return static_cast<long long>(v + 0.1); }
}  // namespace

int CFestFile::WriteRangeCount(Matrix m, int, const CCountedChannel& file, int ch,
                               const CMainClassInfo& ci) {
  if (!validMatrix(m)) return 0;
  const int n = m_classCount;
  const char* S = m_tab ? "\t" : "";
  raw(commonHead(226, "   RANGE-COUNT", n, file, ch, ci));
  std::vector<double> counts(static_cast<std::size_t>(n) + 1, 0.0);
  ConvertMatrixToCounts(COUNTS_RANGE, n, -1, m.data(), counts.data());
  // Starts at 1: counts[0] is not printed, and its lower limit by the formula below would be
  // negative.
  for (int k = 1; k <= n; ++k) {
    // Adding 0.1 before truncating repairs small losses only and is not rounding: 2.95 gives 3,
    // but 2.5 stays 2.
    const long long c = countOf(counts[k]);
    const std::string index = kv::format("%10d", k);
    const std::string cnt = (m_tab && c == 0) ? std::string() : kv::format("%10lli", c);
    // The limits are in half class widths, that is, half the range of a cycle. With a class width
    // of 25, row 1 covers 0 to 12.5 and row 2 covers 12.5 to 25.
    const std::string lo = kv::format("%10.3f", (k - 1) * ci.ClassWidth / 2.0);
    const std::string hi = kv::format("%10.3f", k * ci.ClassWidth / 2.0);
    if (m_tab)
      line(index + S + lo + S + cnt + S + hi + S);
    else
      line(index + cnt + lo + hi);
  }
  line(kFrame);
  return 1;
}

int CFestFile::WriteLevelCrossing(Matrix m, int, const CCountedChannel& file, int ch,
                                  const CMainClassInfo& ci) {
  if (!validMatrix(m)) return 0;
  const int n = m_classCount;
  const char* S = m_tab ? "\t" : "";
  raw(commonHead(227, "   LEVEL-CROSSING", n, file, ch, ci));
  std::vector<double> counts(static_cast<std::size_t>(n) + 1, 0.0);
  ConvertMatrixToCounts(COUNTS_LEVEL_CROSSING, n, -1, m.data(), counts.data());
  const auto limits = classLimits(ci, n);
  // Unlike the range count, this includes class 0, because the rows here stand for positions in
  // the channel's range and take their limits from classLimits.
  for (int k = 0; k <= n; ++k) {
    const long long c = countOf(counts[k]);
    const std::string index = kv::format("%10d", k);
    const std::string cnt = (m_tab && c == 0) ? std::string() : kv::format("%10lli", c);
    const std::string lo = kv::format("%10.3f", limits[k].first);
    const std::string hi = kv::format("%10.3f", limits[k].second);
    if (m_tab)
      line(index + S + lo + S + cnt + S + hi + S);
    else
      line(index + cnt + lo + hi);
  }
  line(kFrame);
  return 1;
}

int CFestFile::WriteRainflowTable(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                                  const CMainClassInfo& ci) {
  if (!validMatrix(m)) return 0;
  const int n = m_classCount;
  CRainflowKollektiv coll;
  coll.FillFromMatrix(m.data(), n, ci.Lower, ci.Upper);
  // Happens after the matrix check, so a refused matrix leaves earlier output alone. Clearing the
  // flag makes the tables of later channels append; without that, each one would wipe out its
  // predecessor.
  if (m_firstWrite) {
    m_file.Discard();
    m_firstWrite = 0;
  }
  // The block is collected in one string and goes out through raw, so its lines lack the leading
  // blank of the tab layout, and it has no frame lines.
  std::string out;
  out += kv::format("%2d.Channel : ", ch) + rightAlign(file.Name, 20) + "\n";
  out += kv::format("Minimum    : %10.4f ", ci.Lower) + file.Unit + "\n";
  out += kv::format("Maximum    : %10.4f ", ci.Upper) + file.Unit + "\n";
  out += kv::format("AmpSupp    : %7.4f %%\n", 100.0 / n);
  out += kv::format("Classes    : %d\n", n);
  // Only -1 means unsymmetric; any other value prints YES. The setting changes this line alone,
  // not the counts listed below.
  out += std::string("Symmetric  : ") + (symmetry == -1 ? "NO" : "YES") + "\n\n";
  out += "Rainflow\n";
  out += m_tab ? "Range\tfrom\tto\tCounts\n" : "Range   from     to          Counts\n";
  int from = 0, to = 0;
  std::uint64_t c = 0;
  for (int more = coll.GetFirst(from, to, c); more == 0; more = coll.GetNext(from, to, c)) {
    out += kv::format(m_tab ? "%5i\t%6i\t%6i\t%15llu \n" : "%5i %6i %6i %15llu \n",
                      std::abs(from - to), from, to, static_cast<unsigned long long>(c));
  }
  out += "\nResidu \n\n";
  raw(out);
  coll.RemoveAll();
  return 1;
}
