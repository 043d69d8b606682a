/*
 * Rates a project's files against each other channel by channel and picks a set that covers the
 * overall extremes. EvaluateFiles turns the values into marks and scores, which BuildTable reads,
 * so it has to run again after values, weights or percentage change. ComputeRelativeCoverage
 * scales each file's extremes to the overall ones, and ChooseCoveringFiles searches on those
 * ratios. Rows are project file numbers, and the shared counted flags keep files without values
 * out of the comparisons.
 */
#include "core/mixing/FileComparison.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/general/MainDamageParams.h"
#include "core/mixing/MixingModel.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace kv::mixing {

CFileComparison::CFileComparison(const std::vector<CInputfileinfo>& records, int channels)
    : m_records(records), m_f(static_cast<int>(records.size())), m_k(std::max(0, channels)) {
  resize();
}

void CFileComparison::resize() {
  const auto f = static_cast<std::size_t>(m_f), k = static_cast<std::size_t>(m_k);
  for (auto& t : m_values) t.assign(f, std::vector<double>(k, 0.0));
  m_score.assign(f, std::vector<double>(k, 0.0));
  // One text per file and channel, stored flat, with one letter per criterion in enum order:
  // "oxoox" means marked for minimum and range.
  m_marks.assign(f * k, "ooooo");
  m_relMin.assign(f, std::vector<double>(k, 0.0));
  m_relMax.assign(f, std::vector<double>(k, 0.0));
  m_overallMin.assign(k, 0.0);
  m_overallMax.assign(k, 0.0);
  counted.assign(f, false);
  useFlags.assign(k, 1);
  ticked.assign(f, 0);
  necessary.assign(f, 0);
  optimal.assign(f, 0);
  m_min.assign(f, 0);
  m_max.assign(f, kDefaultMaxRepeats);
}

std::string CFileComparison::Mark(int f, int c) const {
  return m_marks[static_cast<std::size_t>(f) * static_cast<std::size_t>(m_k) + static_cast<std::size_t>(c)];
}

// Range and extreme value are derived here so that the four tables agree: minimum -80 and maximum
// 50 give range 130 and extreme value 80.
void CFileComparison::SetExtremes(int f, int c, double minimum, double maximum) {
  m_values[kMinimum][f][c] = minimum;
  m_values[kMaximum][f][c] = maximum;
  m_values[kRange][f][c] = std::fabs(maximum - minimum);
  m_values[kExtreme][f][c] = std::max(std::fabs(minimum), std::fabs(maximum));
}

namespace {

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The text up to the next tab read as a number (0 when it does not start with one); the
// text behind the tab stays.
double nextValue(std::string& rest) {
  // Takes one field off rest: "1.5", a tab and "2" return 1.5 and leave "2". With no tab left,
  // rest becomes empty.
  const std::size_t tab = rest.find('\t');
  const std::string field = rest.substr(0, tab);
  rest = tab == std::string::npos ? std::string() : rest.substr(tab + 1);
  // Read with '.' whatever the locale: the program's locale comes from the environment.
  const double v = kv::parseDouble(field);
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace

// Parses into local tables and assigns members only once each section has been read, so a false
// return leaves the earlier values in place.
bool CFileComparison::LoadFromText(const std::string& text,
                                   const std::vector<CMainDamageParams>& params) {
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
    }
  }
  std::size_t i = 0;
  // Moves i just behind the next line with the tag. It only goes forward, so the sections have to
  // come in the order files, main axis, min, max.
  auto seek = [&](const char* tag) {
    while (i < lines.size() && !startsWith(lines[i], tag)) ++i;
    if (i == lines.size()) return false;
    ++i;
    return true;
  };
  if (!seek("[beginfile]")) return false;
  int files = 0;
  for (; i < lines.size() && !startsWith(lines[i], "[endfile]"); ++i, ++files) {
    if (files >= m_f) return false;
    const std::string name = m_records[files].FileName.GetFileName('\\').GetFileName('/');
    if (name.empty() || lines[i].find(name) == std::string::npos) return false;
  }
  if (i == lines.size() || files != m_f) return false;

  Table damage(static_cast<std::size_t>(m_f), std::vector<double>(static_cast<std::size_t>(m_k), 0.0));
  Table minimum = damage, maximum = damage;
  std::vector<std::string> names;
  if (!seek("[mainaxis]")) return false;
  for (int c = 0; c < m_k; ++c, ++i) {
    if (i >= lines.size() || startsWith(lines[i], "[endmainaxis]")) return false;
    std::string rest = lines[i];
    const std::size_t tab = rest.find('\t');
    names.push_back(rest.substr(0, tab));
    rest = tab == std::string::npos ? std::string() : rest.substr(tab);
    const std::size_t first = rest.find_first_not_of('\t');
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    const CMainDamageParams fallback;
    const CMainDamageParams& p = static_cast<std::size_t>(c) < params.size() ? params[c] : fallback;
    for (int f = 0; f < m_f; ++f) {
      const double d = p.DamageForAmplitude(nextValue(rest));
      damage[f][c] = std::isfinite(d) ? d : 0.0;
    }
  }
  for (Table* t : {&minimum, &maximum}) {
    if (!seek(t == &minimum ? "[min]" : "[max]")) return false;
    for (int c = 0; c < m_k; ++c, ++i) {
      if (i >= lines.size()) return false;
      std::string rest = lines[i];
      for (int f = 0; f < m_f; ++f) (*t)[f][c] = nextValue(rest);
    }
  }
  channelNames = names;
  m_values[kDamage] = damage;
  for (int f = 0; f < m_f; ++f) {
    counted[f] = true;
    for (int c = 0; c < m_k; ++c) SetExtremes(f, c, minimum[f][c], maximum[f][c]);
  }
  ComputeRelativeCoverage();
  return true;
}

bool CFileComparison::ReadComparisonFile(const CFilename& path,
                                         const std::vector<CMainDamageParams>& params) {
  std::ifstream in(path.ToPath(), std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  return LoadFromText(text.str(), params);
}

// Each criterion judges a channel by its spread h - l over the counted files. With percentage 80
// and values from 0 to 100, u is 80: files at 80 or more are marked, or at 20 or less for the
// minimum. Each mark adds the criterion's weight to the score.
void CFileComparison::EvaluateFiles() {
  for (auto& row : m_score) std::fill(row.begin(), row.end(), 0.0);
  std::fill(m_marks.begin(), m_marks.end(), std::string("ooooo"));
  const double p = percentage / 100.0;
  for (int k = 0; k < kCriteria; ++k)
    for (int c = 0; c < m_k; ++c) {
      bool any = false;
      double h = 0.0, l = 0.0;
      for (int f = 0; f < m_f; ++f) {
        if (!counted[f]) continue;
        const double v = m_values[k][f][c];
        h = any ? std::max(h, v) : v;
        l = any ? std::min(l, v) : v;
        any = true;
      }
      // Equal values tell no file apart; without this exit u would be 0 and every counted file
      // would be marked.
      if (!any || h == l) continue;
      const double u = std::fabs(h - l) * p;
      for (int f = 0; f < m_f; ++f) {
        if (!counted[f]) continue;
        const double v = m_values[k][f][c];
        const bool marked = k == kMinimum ? v <= h - u : v >= l + u;
        if (!marked) continue;
        m_score[f][c] += weights[static_cast<std::size_t>(k)];
        m_marks[static_cast<std::size_t>(f * m_k + c)][static_cast<std::size_t>(k)] = 'x';
      }
    }
}

ComparisonTable CFileComparison::BuildTable() const {
  ComparisonTable t;
  const auto F = static_cast<std::size_t>(m_f), K = static_cast<std::size_t>(m_k);
  t.texts.assign(F, std::vector<std::string>(K));
  t.coloured.assign(F, std::vector<bool>(K, false));
  t.colourCount.assign(F, 0);
  t.total.assign(F, 0.0);
  t.shade.assign(F, -1);
  const Table* shown = nullptr;
  switch (compareMode) {
    case kExtremes: shown = &m_values[kExtreme]; break;
    case kMinima: shown = &m_values[kMinimum]; break;
    case kMaxima: shown = &m_values[kMaximum]; break;
    case kDamages: shown = &m_values[kDamage]; break;
    case kRanges: shown = &m_values[kRange]; break;
    default: shown = nullptr; break;
  }
  const char* fmt = compareMode == kDamages ? "%.3g" : "%.2f";
  for (std::size_t f = 0; f < F; ++f)
    for (std::size_t c = 0; c < K; ++c)
      t.texts[f][c] = !counted[f] ? std::string("-")
                      : shown   ? kv::format(fmt, (*shown)[f][c])
                                : Mark(static_cast<int>(f), static_cast<int>(c));
  const Table& basis = shown ? *shown : m_score;
  const double p = percentage / 100.0;
  if (colourExtremes)
    for (std::size_t c = 0; c < K; ++c) {
      bool any = false;
      double h = 0.0, l = 0.0;
      for (std::size_t f = 0; f < F; ++f) {
        if (!counted[f]) continue;
        const double v = basis[f][c];
        h = any ? std::max(h, v) : v;
        l = any ? std::min(l, v) : v;
        any = true;
      }
      if (!any || h == l) continue;
      const double u = std::fabs(h - l) * p;
      for (std::size_t f = 0; f < F; ++f) {
        if (!counted[f]) continue;
        const double v = basis[f][c];
        // h was copied from one of these values, so the exact comparison finds it: in overall mode
        // only the top scores are coloured, whatever the percentage.
        const bool on = compareMode == kOverall ? v == h : compareMode == kMinima ? v <= h - u : v >= l + u;
        if (!on) continue;
        t.coloured[f][c] = true;
        ++t.colourCount[f];
      }
    }
  double lo = 0.0, hi = 0.0;
  for (std::size_t f = 0; f < F; ++f) {
    for (std::size_t c = 0; c < K; ++c) t.total[f] += m_score[f][c];
    lo = f == 0 ? t.total[f] : std::min(lo, t.total[f]);
    hi = f == 0 ? t.total[f] : std::max(hi, t.total[f]);
  }
  // Higher totals get lower grey levels: totals 2, 4 and 6 give 255, 180 and 105. Equal totals all
  // get 255, which also avoids dividing by 0.
  if (automaticEvaluation)
    for (std::size_t f = 0; f < F; ++f)
      t.shade[f] = hi == lo ? 255 : static_cast<int>(255.0 - (t.total[f] - lo) * 150.0 / std::fabs(hi - lo));
  return t;
}

// Measures from the middle of the overall span. With lo -100 and hi 300, mid is 100; a file
// reaching from -50 to 200 gets 0.75 for its minimum and 0.5 for its maximum. The files that set
// lo or hi get 1.
void CFileComparison::ComputeRelativeCoverage() {
  for (int c = 0; c < m_k; ++c) {
    bool any = false;
    double lo = 0.0, hi = 0.0;
    for (int f = 0; f < m_f; ++f) {
      if (!counted[f]) continue;
      lo = any ? std::min(lo, m_values[kMinimum][f][c]) : m_values[kMinimum][f][c];
      hi = any ? std::max(hi, m_values[kMaximum][f][c]) : m_values[kMaximum][f][c];
      any = true;
    }
    m_overallMin[c] = lo;
    m_overallMax[c] = hi;
    const double mid = (lo + hi) / 2.0;
    for (int f = 0; f < m_f; ++f) {
      if (!counted[f]) {
        m_relMin[f][c] = m_relMax[f][c] = 0.0;
        continue;
      }
      // Equal extremes: every file reaches them.
      m_relMin[f][c] = lo == mid ? 1.0 : std::fabs((m_values[kMinimum][f][c] - mid) / (lo - mid));
      m_relMax[f][c] = hi == mid ? 1.0 : std::fabs((m_values[kMaximum][f][c] - mid) / (hi - mid));
    }
  }
}

// For each used channel the best file of the set counts, and the weakest channel decides: bests of
// 0.9 and 0.7 give 0.7. An empty set gives 0, but 1 when no channel is used.
double CFileComparison::CoverageOf(const std::vector<int>& set, const Table& rel) const {
  double cov = 1.0;
  for (int c = 0; c < m_k; ++c) {
    if (!useFlags[c]) continue;
    double best = 0.0;
    for (int f = 0; f < m_f && f < static_cast<int>(set.size()); ++f)
      if (set[f] > 0) best = std::max(best, rel[f][c]);
    cov = std::min(cov, best);
  }
  return cov;
}

double CFileComparison::GetCoverage(const std::vector<int>& set) const {
  return std::min(CoverageOf(set, m_relMin), CoverageOf(set, m_relMax));
}

// Closes the columns that file f covers: they are cleared in all rows, f included, and each row's
// count in the last column is lowered to match. Later choices then weigh only what is still
// uncovered.
void CFileComparison::removeExtremes(std::vector<std::vector<int>>& m, int f) const {
  const int cols = 2 * m_k;
  for (int col = 0; col < cols; ++col) {
    if (m[f][col] == 0) continue;
    for (int r = 0; r < m_f; ++r)
      if (m[r][col] != 0) {
        m[r][col] = 0;
        --m[r][cols];
      }
    m[m_f][col] = 0;
  }
}

// Tries further files depth first on top of those already in set, which are stepped over. set is
// changed in place, and each file added is taken out again.
void CFileComparison::search(std::vector<int>& set, int start, int k) {
  if (k <= 0) {
    const double cov = GetCoverage(set);
    if (cov > bestCoverage) {
      optimal = set;
      bestCoverage = cov;
    }
    return;
  }
  int f = start;
  while (f < m_f) {
    set[f] = 1;
    int next = f + 1;
    while (next < m_f && set[next] > 0) ++next;
    --k;
    search(set, next, k);
    set[f] = 0;
    f = next;
  }
}

// Works in three stages: files that alone reach some extreme are necessary, a greedy loop adds
// files until the coverage meets percentage or stops growing, and a search then looks for a better
// set. ComputeRelativeCoverage must have run for the current values.
void CFileComparison::ChooseCoveringFiles() {
  const double p = percentage / 100.0;
  const int cols = 2 * m_k;
  std::fill(necessary.begin(), necessary.end(), 0);
  std::fill(optimal.begin(), optimal.end(), 0);
  // Columns 0 to K-1 are the minima, K to 2K-1 the maxima; with 3 channels, channel 1 uses columns
  // 1 and 4. The extra last row counts the files per column, the extra last column the open
  // columns per file.
  std::vector<std::vector<int>> m(static_cast<std::size_t>(m_f + 1), std::vector<int>(static_cast<std::size_t>(cols + 1), 0));
  for (int f = 0; f < m_f; ++f)
    for (int c = 0; c < m_k; ++c) {
      if (!useFlags[c] || !counted[f]) continue;
      if (p <= m_relMin[f][c]) {
        m[f][c] = 1;
        ++m[m_f][c];
        ++m[f][cols];
      }
      if (p <= m_relMax[f][c]) {
        m[f][m_k + c] = 1;
        ++m[m_f][m_k + c];
        ++m[f][cols];
      }
    }
  for (int col = 0; col < cols; ++col) {
    // A count of 1 means that one file alone reaches this extreme. removeExtremes sets the counts
    // of its other columns to 0, so they are not handled twice.
    if (m[m_f][col] != 1) continue;
    for (int f = 0; f < m_f; ++f)
      if (m[f][col] != 0) {
        necessary[f] = optimal[f] = 1;
        removeExtremes(m, f);
        break;
      }
  }
  // c starts below any coverage so that the first pass can run even from 0; afterwards a pass
  // without gain ends the loop.
  double a = GetCoverage(optimal), c = -1.0;
  int steps = 0;
  while (a < p && a > c) {
    c = a;
    int most = 0;
    for (int f = 0; f < m_f; ++f) most = std::max(most, m[f][cols]);
    if (most > 0) {
      int chosen = -1;
      double best = 0.0;
      for (int f = 0; f < m_f; ++f) {
        // Among the files with the most open columns, the one that lifts the coverage furthest
        // wins, the first one on a tie.
        if (m[f][cols] != most) continue;
        const int was = optimal[f];
        optimal[f] = 1;
        const double trial = GetCoverage(optimal);
        optimal[f] = was;
        if (trial > best) {
          best = trial;
          chosen = f;
        }
      }
      if (chosen >= 0) {
        removeExtremes(m, chosen);
        optimal[chosen] = 1;
      }
    }
    a = GetCoverage(optimal);
    ++steps;
  }
  // Each run starts from what the greedy choice reached; the search may only improve on it.
  bestCoverage = GetCoverage(optimal);
  std::vector<int> set = optimal;
  int start = 0;
  while (start < m_f && set[start] > 0) ++start;
  // After at most one greedy step the depth is 0 or less, and search just rates the starting set,
  // which leaves optimal as it is.
  search(set, start, steps - 1);
}

std::vector<unsigned> CFileComparison::GetSelectedFiles() const {
  std::vector<unsigned> out;
  for (int f = 0; f < m_f; ++f)
    if (ticked[f]) out.push_back(static_cast<unsigned>(f));
  return out;
}

// The repeat limits are left alone, so selection and limits can be restored in either order;
// numbers beyond the project are ignored.
void CFileComparison::SetSelectedFiles(const std::vector<unsigned>& files) {
  std::fill(ticked.begin(), ticked.end(), 0);
  for (unsigned f : files)
    if (f < static_cast<unsigned>(m_f)) ticked[f] = 1;
}

void CFileComparison::SetTicked(int f, bool on) {
  if (f < 0 || f >= m_f) return;
  // Only the change from unticked to ticked resets the limits; ticking a ticked file again keeps
  // them.
  if (on && !ticked[f]) {
    m_min[f] = 0;
    m_max[f] = kDefaultMaxRepeats;
  }
  ticked[f] = on ? 1 : 0;
}

// Entries line up with GetSelectedFiles: with files 1 and 4 ticked, entry 1 belongs to file 4.
void CFileComparison::GetRepeatLimits(std::vector<unsigned>& minimum,
                                      std::vector<unsigned>& maximum) const {
  minimum.clear();
  maximum.clear();
  for (int f = 0; f < m_f; ++f)
    if (ticked[f]) {
      minimum.push_back(m_min[f]);
      maximum.push_back(m_max[f]);
    }
}

void CFileComparison::SetRepeatLimits(const std::vector<unsigned>& files,
                                      const std::vector<unsigned>& minimum,
                                      const std::vector<unsigned>& maximum) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i] >= static_cast<unsigned>(m_f)) continue;
    if (i < minimum.size()) m_min[files[i]] = minimum[i];
    if (i < maximum.size()) m_max[files[i]] = maximum[i];
  }
}

std::vector<int> CFileComparison::GetDivisorFlags(bool& any) const {
  std::vector<int> flags;
  any = false;
  for (int f = 0; f < m_f; ++f)
    if (ticked[f]) {
      flags.push_back(necessary[f] ? 1 : 0);
      any = any || necessary[f];
    }
  return flags;
}

// Not const because m_settings is refreshed on each call: weights and percentage are public and
// can change without the setter.
const std::array<double, 6>& CFileComparison::GetEvaluationSettings() {
  for (std::size_t i = 0; i < 5; ++i) m_settings[i] = weights[i];
  m_settings[5] = percentage;
  return m_settings;
}

void CFileComparison::SetEvaluationSettings(const std::array<double, 6>& s) {
  for (std::size_t i = 0; i < 5; ++i) weights[i] = s[i];
  // The clamp keeps u between 0 and the spread h - l in the evaluation.
  percentage = std::clamp(s[5], 0.0, 100.0);
  m_settings = s;
}

}  // namespace kv::mixing
