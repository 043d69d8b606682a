// The time-at-level datasets of the FEST result files: 213 (one channel), 214 (a pair) and
// 215 (a triple). The fixed-width and the tab-separated variant differ in layout, not only in
// the separator.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/counting/EvaluationSettings.h"
#include "core/counting/FestFile.h"
#include "core/dataio/Inputfile.h"
#include "core/general/MainClassInfo.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace {

constexpr const char* kFrame = "    -1";
// Eleven blanks, a slash and a blank bring a 10-wide unit to 23 columns, the same as a 20-wide
// name with " / ". The slashes of the unit line therefore stand below those of the name line.
constexpr const char* kUnitJoin = "           / ";

// Widths count the characters of the file's 8-bit form.
std::string padTo(std::string_view text, std::size_t width) {
  // Text longer than the width is cut here too, which keeps the columns after it in place.
  std::string bytes = kv::utf8ToCp1252(text);
  bytes.resize(width, ' ');
  return kv::cp1252ToUtf8(bytes);
}

// Shortens but never fills up. It counts bytes, which is enough for the formatted numbers it is
// given; channel names and titles go through padTo instead.
std::string cut(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

std::string count(std::uint64_t x) { return std::to_string(x); }

// One axis of the class geometry: class k centred on L + k*w, classes 0 and n half classes.
struct Axis {
  int n;
  double L, U, w;
  // classCount must be at least 1 because it divides the range. The width is computed from the
  // limits and not taken from ci.ClassWidth, so the classes span exactly the range from Lower to
  // Upper.
  Axis(const CMainClassInfo& ci, int classCount)
      : n(classCount), L(ci.Lower), U(ci.Upper), w((ci.Upper - ci.Lower) / classCount) {}
  // With L = 0, U = 100 and n = 4 the width is 25: class 2 is centred on 50 and reaches from 37.5
  // to 62.5, while class 0 starts at 0 instead of -12.5.
  double lower(int k) const { return k == 0 ? L : L + (k - 0.5) * w; }
  // The top class ends at the range limit: class 4 of the same example covers 87.5 to 100, not
  // 87.5 to 112.5.
  double upper(int k) const { return k == n ? L + n * w : L + (k + 0.5) * w; }
  // The speed a roll-over count of class k stands for.
  double level(int k) const { return L + (k + 0.5) * w; }
};

// The kind of the values as FEST readers know it, in the words of the format whatever the
// user's language.
std::string kindLabel(int kind) {
  // An unknown kind gives an empty label, which the callers pad to blanks, whereas the value
  // conversions treat such a kind as seconds.
  switch (kind) {
    case TAL_PERCENT: return kv::LoadBuiltinString(1629);
    case TAL_SAMPLES: return kv::LoadBuiltinString(1627);
    case TAL_SECONDS: return kv::LoadBuiltinString(1628);
    case TAL_ROLLOVERS: return kv::LoadBuiltinString(1630);
    default: return {};
  }
}

// Converts counts into the printed unit.
struct Units {
  int kind;
  double N;  // evaluated samples
  double r;  // sample rate
  // A run without evaluated samples gives 0 instead of dividing by zero. The base is the sample
  // count handed to the file's constructor, not the sum of the matrix, so the printed percentages
  // need not add up to 100.
  double percent(double x) const { return N > 0.0 ? 100.0 * x / N : 0.0; }
  double seconds(double x) const { return x / r; }
  // x / r is the time in seconds and a further 60 makes it minutes, so the level counts as turns
  // per minute. At level 600 and rate 200, 12000 samples last one minute and give 600 turns.
  double rollovers(double level, double x) const { return level * x / (60.0 * r); }
};

}  // namespace

// ---- Dataset 213 -------------------------------------------------------------------------------

int CFestFile::WriteTimeAtLevel(Matrix m, const CInputfile& file, int ch,
                                const CMainClassInfo& ci, double mean, double rms,
                                const CEvaluationSettings* settings) {
  const int n = m_classCount;
  const char* S = m_tab ? "\t" : "";
  const int kind = TimeAtLevelKind(settings);
  const double r = file.GetSampleRate(-1);
  const Units u{kind, static_cast<double>(m_sampleCount), r};
  const Axis ax(ci, n);
  // A cell beyond the end of the matrix reads as 0. A matrix that is too short therefore still
  // produces a complete dataset, which is why this method has no size check and no failure result.
  auto c = [&](int k) -> std::uint64_t {
    return static_cast<std::size_t>(k) < m.size() ? m[static_cast<std::size_t>(k)] : 0;
  };

  line(kFrame);
  line(std::string("   213") + S + "   VERWEILDAUER");
  line(padTo(m_title1, 40));
  line(padTo(m_title2, 40));
  line(padTo(file.GetChannelName(ch, 0), 20));
  line(padTo(file.GetChannelUnit(ch, 0), 10));
  line(std::string(10, ' '));
  line(kv::format("%10d", ch) + S + kv::format("%10d", n));
  line(cut(kv::format("%10.4f", ci.ClassWidth), 15) + S + cut(kv::format("%10.4f", 0.0), 15) + S +
       cut(kv::format("%10.7f", 1.0 / r), 18) + S + kv::format("%10.2f", u.N / r));

  // The lowest and highest level reached: the outer limits of the lowest and the highest
  // occupied class, the top class included. With no count at all the class range is given.
  int lo = -1, hi = -1;
  // lo keeps the first occupied class and hi is overwritten up to the last one. With classes 1 to
  // 3 occupied in a range of 0 to 100 and n = 4, the printed levels are 12.5 and 87.5.
  for (int k = 0; k <= n; ++k)
    if (c(k) != 0) {
      if (lo < 0) lo = k;
      hi = k;
    }
  const double low = lo < 0 ? ax.L : ax.lower(lo);
  const double high = hi < 0 ? ax.upper(n) : ax.upper(hi);
  if (m_tab)
    line(kv::format("%.3lf", mean) + S + kv::format("%.3lf", rms) + S + kv::format("%.3f", low) +
         S + kv::format("%.3f", high));
  else
    line(kv::format("%10.4lf", mean) + S + kv::format("%10.4lf", rms) + S +
         kv::format("%10.4f", low) + S + kv::format("%10.4f", high));
  // The tab layout continues this line with its column headings; the fixed layout has none.
  line(padTo(kindLabel(kind), 8) + (m_tab ? kv::LoadBuiltinString(1631) : std::string()));

  for (int k = 0; k <= n; ++k) {
    const std::uint64_t x = c(k);
    const double xd = static_cast<double>(x);
    if (m_tab) {
      std::string value;
      // An empty class leaves its cell blank in the tab layout, whereas the fixed rows below print
      // a zero.
      if (x != 0) {
        if (kind == TAL_SAMPLES) value = count(x);
        else if (kind == TAL_PERCENT || kind == TAL_ROLLOVERS) value = kv::format("%.3f", u.percent(xd));
        else value = kv::format("%.3f", u.seconds(xd));
      }
      line(kv::format("%d", k) + S + kv::format("%.3f", ax.lower(k)) + S +
           kv::format("%.3f", ax.upper(k)) + S + value + S + kv::format("%.3f", 0.0) + S +
           kv::format("%.3f", 0.0));
    } else {
      // Roll-overs have no meaning for one channel; its rows give the percentage as the
      // tab-separated variant does.
      std::string value;
      if (kind == TAL_SAMPLES) value = count(x);
      else if (kind == TAL_PERCENT || kind == TAL_ROLLOVERS) value = kv::format("%10.4f", u.percent(xd));
      else value = kv::format("%10.4f", u.seconds(xd));
      // Here the value stands directly after the class number and ahead of the limits; the tab
      // rows give the limits first. Readers find fields by position, so the two orders must not be
      // mixed.
      line(kv::format("%10d", k) + value + kv::format("%10.3f", ax.lower(k)) +
           kv::format("%10.3f", ax.upper(k)) + kv::format("%10.3f", 0.0) +
           kv::format("%10.3f", 0.0));
    }
  }
  line(kFrame);
  return 1;
}

// ---- Shared parts of 214 and 215 ----------------------------------------------------------------

namespace {

// A cell of the tab-separated tables: empty for no count.
std::string tabCell(const Units& u, double level, std::uint64_t x) {
  // Leaves the cell empty, but the caller still adds its separator, so the following columns stay
  // in place.
  if (x == 0) return {};
  const double xd = static_cast<double>(x);
  // The level matters for roll-overs alone; with the other kinds a caller may pass any value.
  // Seconds are the fallback for a kind not listed.
  switch (u.kind) {
    case TAL_PERCENT: return kv::format("%.3f", u.percent(xd));
    case TAL_SAMPLES: return count(x);
    case TAL_ROLLOVERS: return kv::format("%10.4f", u.rollovers(level, xd));
    default: return kv::format("%.3f", u.seconds(xd));
  }
}

// A cell of the fixed-width listings; `secondsFormat` differs between the datasets.
std::string fixedCell(const Units& u, double level, std::uint64_t x, const char* secondsFormat) {
  // Zero counts are printed here, because a blank result would shift the cells that follow on the
  // line. secondsFormat must take exactly one double.
  const double xd = static_cast<double>(x);
  switch (u.kind) {
    case TAL_PERCENT: return kv::format("%10.4f", u.percent(xd));
    case TAL_SAMPLES: return count(x);
    case TAL_ROLLOVERS: return kv::format("%10.4f", u.rollovers(level, xd));
    default: return kv::format(secondsFormat, u.seconds(xd));
  }
}

// Column headings of a tab-separated table: class numbers, then the class upper limits, the
// top class ending at `top`.
void tableHead(std::vector<std::string>& out, const Axis& ax, double top, const char* S) {
  // Both lines begin with one separator and add another ahead of each class. That leaves two empty
  // cells, above the class number and the limit that start each table row.
  std::string idx = S, lim = S;
  for (int i = 0; i <= ax.n; ++i) {
    idx += S + kv::format("%d", i);
    // level(i) serves as the upper limit up to class n - 1. For 0 to 100 and n = 4 the line reads
    // 12.500, 37.500, 62.500, 87.500 and then top, 100.000.
    lim += S + kv::format("%.3f", i < ax.n ? ax.level(i) : top);
  }
  out.push_back(idx);
  out.push_back(lim);
}

// Head lines 1 to 7 of a dataset over `channels`.
std::vector<std::string> datasetHead(const char* number, const std::string& label, const char* S,
                                     const std::string& t1, const std::string& t2,
                                     const CInputfile& file, std::initializer_list<int> channels) {
  // The lines are returned without prefix or newline, so the caller has to send each one through
  // line().
  std::vector<std::string> h;
  h.push_back(kFrame);
  h.push_back(std::string(number) + S + label);
  h.push_back(padTo(t1, 40));
  h.push_back(padTo(t2, 40));
  std::string names, units, blanks;
  bool first = true;
  for (int ch : channels) {
    // Joins go between channels only. The three strings grow in step, so the blank line has the
    // same width as the unit line above it.
    if (!first) {
      names += " / ";
      units += kUnitJoin;
      blanks += kUnitJoin;
    }
    first = false;
    names += padTo(file.GetChannelName(ch, 0), 20);
    units += padTo(file.GetChannelUnit(ch, 0), 10);
    blanks += std::string(10, ' ');
  }
  h.push_back(names);
  h.push_back(units);
  h.push_back(blanks);
  return h;
}

}  // namespace

// ---- Dataset 214 -------------------------------------------------------------------------------

int CFestFile::WriteTimeAtLevel2D(Matrix m, const CInputfile& file, int ch1, int ch2,
                                  const CMainClassInfo& ci1, const CMainClassInfo& ci2,
                                  const CEvaluationSettings* settings) {
  const int n = m_classCount;
  const std::size_t K = static_cast<std::size_t>(n) + 1;
  const char* S = m_tab ? "\t" : "";
  const int kind = TimeAtLevelKind(settings);
  const double r = file.GetSampleRate(-1);
  const Units u{kind, static_cast<double>(m_sampleCount), r};
  const Axis a1(ci1, n), a2(ci2, n);
  auto c = [&](int i, int j) -> std::uint64_t {
    // Axis 1 varies fastest: with n = 4, K is 5 and cell (2, 3) is at 2 + 5 * 3 = 17.
    const std::size_t at = static_cast<std::size_t>(i) + K * static_cast<std::size_t>(j);
    return at < m.size() ? m[at] : 0;
  };

  for (const std::string& l :
       datasetHead("   214", "   VERWEILDAUER", S, m_title1, m_title2, file, {ch1, ch2}))
    line(l);
  line(kv::format("%10d", ch1) + S + kv::format("%10d", n));
  line(kv::format("%10d", ch2) + S + kv::format("%10d", n));
  line(cut(kv::format("%10.4f", n * ci1.ClassWidth / 20), 15) + S +
       cut(kv::format("%10.4f", 0.0), 15));
  line(kv::format("%10.4f", n * ci2.ClassWidth / 20) + S + kv::format("%10.4f", 0.0));
  line(cut(kv::format("%10.7f", 1.0 / r), 18) + S + kv::format("%10.2f", u.N / r));
  line(padTo(kindLabel(kind), 8));

  if (!m_tab) {
    // First part of the fixed listing: for each class of axis 1 a line with its total and limits,
    // then its cells along axis 2.
    for (int i = 0; i <= n; ++i) {
      std::uint64_t sum = 0;
      for (int j = 0; j <= n; ++j) sum += c(i, j);
      // Summing first and converting afterwards also works for roll-overs, because the level
      // belongs to axis 1 and is the same for the whole row.
      line(kv::format("%10d", i) + fixedCell(u, a1.level(i), sum, "%10.4f") +
           kv::format("%10.3f", a1.lower(i)) + kv::format("%10.3f", a1.upper(i)) +
           kv::format("%10.3f", 0.0) + kv::format("%10.3f", 0.0));
      std::string cells;
      for (int j = 0; j <= n; ++j) {
        cells += fixedCell(u, a1.level(i), c(i, j), "%10.2f");
        // Eight cells go on a line, and the last class flushes the rest: 65 classes give eight
        // full lines and one with a single cell. Both conditions share one branch, so a count
        // divisible by eight adds no empty line.
        if ((j + 1) % 8 == 0 || j == n) {
          line(cells);
          cells.clear();
        }
      }
    }
    // Second part: the totals for the classes of axis 2, which also supply that axis's limits,
    // absent from the cell lines above.
    for (int j = 0; j <= n; ++j) {
      std::uint64_t sum = 0;
      double roll = 0.0;
      for (int i = 0; i <= n; ++i) {
        sum += c(i, j);
        // A total over axis 1 mixes levels, so turns must be added class by class. One minute each
        // at levels 100 and 200 makes 300 turns, which the sample sum alone could not tell.
        roll += u.rollovers(a1.level(i), static_cast<double>(c(i, j)));
      }
      const double sd = static_cast<double>(sum);
      std::string total;
      switch (kind) {
        case TAL_PERCENT: total = kv::format("%10.2f", u.percent(sd)); break;
        case TAL_SAMPLES: total = count(sum); break;
        case TAL_ROLLOVERS: total = kv::format("%10.4f", roll); break;
        default: total = kv::format("%10.2f", u.seconds(sd)); break;
      }
      line(kv::format("%10d", j) + total + kv::format("%10.4f", a2.lower(j)) +
           kv::format("%10.4f", a2.upper(j)) + kv::format("%10.4f", 0.0) +
           kv::format("%10.4f", 0.0));
    }
  } else {
    std::vector<std::string> head;
    // In the tab table axis 1 runs across and axis 2 down, the reverse of the fixed listing.
    tableHead(head, a1, a1.U, S);
    for (const std::string& l : head) line(l);
    // Collects the column totals while the rows are written; they are kept as counts and converted
    // once at the end, so no rounding of printed cells enters them.
    std::vector<std::uint64_t> column(K, 0);
    for (int j = 0; j <= n; ++j) {
      std::string row = kv::format("%d", j) + S +
                        kv::format("%.3f", j < n ? a2.level(j) : a2.U);
      std::uint64_t sum = 0;
      double roll = 0.0;
      for (int i = 0; i <= n; ++i) {
        const std::uint64_t x = c(i, j);
        row += S + tabCell(u, a1.level(i), x);
        sum += x;
        column[static_cast<std::size_t>(i)] += x;
        roll += u.rollovers(a1.level(i), static_cast<double>(x));
      }
      std::string total;
      // Roll-overs use the total built up class by class. For the other kinds tabCell ignores the
      // level, hence the 0.0. A row without counts keeps an empty total.
      if (sum != 0)
        total = kind == TAL_ROLLOVERS ? kv::format("%10.4f", roll) : tabCell(u, 0.0, sum);
      line(row + S + total);
    }
    // Two separators come before the first total, matching the class number and limit columns. A
    // column has one level of axis 1, so its summed count can be converted directly.
    std::string totals = S;
    for (int i = 0; i <= n; ++i)
      totals += S + tabCell(u, a1.level(i), column[static_cast<std::size_t>(i)]);
    line(totals);
  }
  line(kFrame);
  return 1;
}

// ---- Dataset 215 -------------------------------------------------------------------------------

int CFestFile::WriteTimeAtLevel3D(Matrix m, const CInputfile& file, int ch1, int ch2, int ch3,
                                  const CMainClassInfo& ci1, const CMainClassInfo& ci2,
                                  const CMainClassInfo& ci3, const CEvaluationSettings* settings) {
  const int n = m_classCount;
  const std::size_t K = static_cast<std::size_t>(n) + 1;
  const char* S = m_tab ? "\t" : "";
  const int kind = TimeAtLevelKind(settings);
  const double r = file.GetSampleRate(-1);
  const Units u{kind, static_cast<double>(m_sampleCount), r};
  const Axis a1(ci1, n), a2(ci2, n), a3(ci3, n);
  auto c = [&](int a, int j, int k) -> std::uint64_t {
    // Axis 1 varies fastest, then axis 2, then axis 3: with n = 4, cell (1, 2, 3) is at 1 + 5 * 2
    // + 25 * 3 = 86.
    const std::size_t at = static_cast<std::size_t>(a) + K * static_cast<std::size_t>(j) +
                           K * K * static_cast<std::size_t>(k);
    return at < m.size() ? m[at] : 0;
  };

  for (const std::string& l :
       datasetHead("   215", kv::LoadBuiltinString(1632), S, m_title1, m_title2, file, {ch1, ch2, ch3}))
    line(l);
  for (int ch : {ch1, ch2, ch3})
    line(kv::format("%10d", ch) + S + kv::format("%10d", n) + S + kv::format("%10d", 0) + S +
         kv::format("%10d", n - 1));
  line(cut(kv::format("%10.4f", n * ci1.ClassWidth / 20), 15) + S +
       cut(kv::format("%10.4f", n * ci2.ClassWidth / 20), 15) + S +
       cut(kv::format("%10.4f", n * ci3.ClassWidth / 20), 15));
  line(cut(kv::format("%10.7f", 1.0 / r), 18) + S + kv::format("%10.2f", u.N / r));
  line(padTo(kindLabel(kind), 8));

  for (int a = 0; a <= n; ++a) {
    // Looks for a single occupied cell and stops there. A class of axis 1 without samples is left
    // out in both layouts, so a reader must take a missing class as zero and cannot rely on n + 1
    // blocks.
    bool any = false;
    for (int j = 0; j <= n && !any; ++j)
      for (int k = 0; k <= n && !any; ++k) any = c(a, j, k) != 0;
    if (!any) continue;
    // The level is fixed for the whole slice. The row and column sums below may therefore be
    // converted in one go, without the class-by-class total that dataset 214 needs across axis 1.
    const double lambda = a1.level(a);
    if (!m_tab) {
      // Within an occupied slice the classes of axis 2 are listed without gaps, even those with no
      // samples. The heading line names both classes with their limits, and the cells after it run
      // along axis 3.
      for (int j = 0; j <= n; ++j) {
        line("----------" + kv::format("%10d", a) + kv::format("%10.3f", a1.lower(a)) +
             kv::format("%10.3f", a1.upper(a)) + kv::format("%10d", j) +
             kv::format("%10.3f", a2.lower(j)) + kv::format("%10.3f", a2.upper(j)) +
             "----------");
        std::string cells;
        for (int k = 0; k <= n; ++k) {
          cells += fixedCell(u, lambda, c(a, j, k), "%10.4f");
          // The same wrapping as in dataset 214: eight cells to a line, with the remainder written
          // at the last class.
          if ((k + 1) % 8 == 0 || k == n) {
            line(cells);
            cells.clear();
          }
        }
      }
    } else {
      line(kv::format("%d", a) + S + kv::format("%.3f", a1.lower(a)) + S +
           kv::format("%.3f", a1.upper(a)));
      std::vector<std::string> head;
      // Axis 2 runs across and axis 3 down, with a fresh heading for each slice.
      tableHead(head, a2, a2.upper(n), S);
      for (const std::string& l : head) line(l);
      // Declared inside the slice loop so that the totals start from zero for each class of axis
      // 1.
      std::vector<std::uint64_t> column(K, 0);
      for (int k = 0; k <= n; ++k) {
        std::string row = kv::format("%d", k) + S + kv::format("%.3f", k < n ? a3.level(k) : a3.upper(n));
        std::uint64_t sum = 0;
        for (int j = 0; j <= n; ++j) {
          const std::uint64_t x = c(a, j, k);
          row += S + tabCell(u, lambda, x);
          sum += x;
          column[static_cast<std::size_t>(j)] += x;
        }
        line(row + S + tabCell(u, lambda, sum));
      }
      // Closes the slice with its totals per class of axis 2; no total over several slices is
      // written.
      std::string totals = S;
      for (int j = 0; j <= n; ++j)
        totals += S + tabCell(u, lambda, column[static_cast<std::size_t>(j)]);
      line(totals);
    }
  }
  // The cell lines of the fixed listing do not name the classes of axis 3, so their limits follow
  // once at the end. The tab tables already give number and upper limit in every row.
  if (!m_tab)
    for (int k = 0; k <= n; ++k)
      line("----------" + kv::format("%10d", k) + kv::format("%10.3f", a3.lower(k)) +
           kv::format("%10.3f", a3.upper(k)));
  line(kFrame);
  return 1;
}
