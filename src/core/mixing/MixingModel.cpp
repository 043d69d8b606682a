/*
 * Turns repeat limits, channel targets and a damage table into repeat counts per file, then into
 * mixed damage, statistics and a result record. Two numberings run through the code: repeat limits
 * are stored by project number, while repeat counts, durations and sums go by list position, with
 * the file list translating between them. ComputeMixing drives the work: it gathers the fit's
 * input, solves, rounds, stores the counts and calls ComputeDamage. The statistics read the mixed
 * damage that ComputeMixedDamage leaves behind, so they hold only for the counts last passed
 * through it. Setting a new file list zeroes the counts and sums.
 */
#include "core/mixing/MixingModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Format.h"

namespace kv::mixing {

namespace {
// Marks a statistic without a rated channel; StatText shows it as "NV".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

std::string StatText(const char* fmt, double v) {
  return std::isnan(v) ? std::string("NV") : kv::format(fmt, v);
}

// A negative channel count becomes 0. SetFileList comes last because it reads the records and
// sizes the per-list vectors.
CMixingModel::CMixingModel(const std::vector<CInputfileinfo>& records, int channels)
    : m_records(records), m_c(std::max(0, channels)) {
  m_min.assign(m_records.size(), 0);
  m_max.assign(m_records.size(), kDefaultMaxRepeats);
  targets.assign(static_cast<std::size_t>(m_c), 0.0);
  mixed.assign(static_cast<std::size_t>(m_c), 0.0);
  std::vector<unsigned> all;
  for (unsigned p = 0; p < m_records.size(); ++p) all.push_back(p);
  SetFileList(all);
}

void CMixingModel::SetChannelCount(int channels) {
  m_c = std::max(0, channels);
  targets.resize(static_cast<std::size_t>(m_c), 0.0);
  mixed.resize(static_cast<std::size_t>(m_c), 0.0);
}

// `i` is a list position, `k` a channel. A missing table, row or column reads as 0.0, just like a
// file that does no damage; HasDamage is what tells the two apart.
double CMixingModel::Damage(std::size_t i, int k) const {
  if (!m_damage || i >= m_listed.size()) return 0.0;
  const unsigned p = m_listed[i];
  if (p >= m_damage->size() || k < 0 || static_cast<std::size_t>(k) >= (*m_damage)[p].size())
    return 0.0;
  return (*m_damage)[p][static_cast<std::size_t>(k)];
}

void CMixingModel::SetUseFlag(int k, bool on) {
  if (m_useFlags && k >= 0 && static_cast<std::size_t>(k) < m_useFlags->size())
    (*m_useFlags)[static_cast<std::size_t>(k)] = on ? 1 : 0;
}

void CMixingModel::resizeSums() { sums.assign(m_listed.size() + 2, 0.0); }

// Limits are untouched, since they are stored by project number: a file taken off the list and put
// back later finds its old ones. Repeated numbers are kept as separate entries that share one pair
// of limits.
void CMixingModel::SetFileList(const std::vector<unsigned>& files) {
  m_listed.clear();
  for (unsigned p : files)
    if (p < m_records.size()) m_listed.push_back(p);
  actual.assign(m_listed.size(), 0);
  m_durations.clear();
  for (unsigned p : m_listed) {
    const CInputfileinfo& r = m_records[p];
    // Without a positive sample rate the duration is 0, so the file adds nothing to the time sums.
    m_durations.push_back(r.SampleRate > 0.0 ? static_cast<double>(r.SampleCount) / r.SampleRate : 0.0);
  }
  resizeSums();
}

// A shorter `minimum` or `maximum` leaves the remaining files' limits as they were.
void CMixingModel::SetRepeatLimits(const std::vector<unsigned>& files,
                                   const std::vector<unsigned>& minimum,
                                   const std::vector<unsigned>& maximum) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i] >= m_records.size()) continue;
    if (i < minimum.size()) m_min[files[i]] = minimum[i];
    if (i < maximum.size()) m_max[files[i]] = maximum[i];
  }
}

void CMixingModel::GetRepeatLimits(std::vector<unsigned>& minimum,
                                   std::vector<unsigned>& maximum) const {
  minimum.clear();
  maximum.clear();
  for (unsigned p : m_listed) {
    minimum.push_back(m_min[p]);
    maximum.push_back(m_max[p]);
  }
}

// Reading clears the flag, so one restore is reported once.
bool CMixingModel::TakeSettingsRestored() {
  if (!settingsRestored) return false;
  settingsRestored = false;
  return true;
}

void CMixingModel::SetDivisorFlags(const std::vector<int>& flags) {
  m_divisorFlags = flags;
  m_divisorFlagsPresent = true;
  ApplyDivisor(divisor);
}

// Out of range, the divisor falls back to 1 and no limit changes. Raised limits stay raised when a
// smaller divisor follows. With 4, a flagged file limited to 2..3 becomes 4..4, and one limited to
// 2..9 becomes 4..9.
bool CMixingModel::ApplyDivisor(int g) {
  if (g < 1 || g > 10000) {
    divisor = 1;
    return false;
  }
  divisor = g;
  if (!m_divisorFlagsPresent) return true;
  const unsigned ug = static_cast<unsigned>(g);
  for (std::size_t i = 0; i < m_listed.size() && i < m_divisorFlags.size(); ++i) {
    if (m_divisorFlags[i] == 0 || MinRepeats(i) >= ug) continue;
    SetMinRepeats(i, ug);
    if (MaxRepeats(i) < ug) SetMaxRepeats(i, ug);
  }
  return true;
}

int CMixingModel::CountUsedChannels() const {
  int u = 0;
  for (int k = 0; k < m_c; ++k) u += UseFlag(k) ? 1 : 0;
  return u;
}

int CMixingModel::CountRatedChannels() const {
  int u = 0;
  for (int k = 0; k < m_c; ++k) u += (UseFlag(k) && targets[k] > 0.0) ? 1 : 0;
  return u;
}

void CMixingModel::ComputeMixedDamage() {
  const std::size_t n = m_listed.size();
  resizeSums();
  for (int k = 0; k < m_c; ++k) {
    double m = 0.0;
    for (std::size_t i = 0; i < n; ++i) m += Damage(i, k) * actual[i];
    mixed[static_cast<std::size_t>(k)] = m;
  }
  for (std::size_t i = 0; i < n; ++i) {
    double s = 0.0;
    for (int k = 0; k < m_c; ++k)
      if (UseFlag(k)) s += Damage(i, k) * actual[i];
    sums[i] = s;
  }
  for (int k = 0; k < m_c; ++k)
    if (UseFlag(k)) {
      sums[n] += targets[static_cast<std::size_t>(k)];
      sums[n + 1] += mixed[static_cast<std::size_t>(k)];
    }
}

double CMixingModel::ComputeStdDeviation() const {
  const int u = CountRatedChannels();
  if (u == 0) return kNaN;
  double sum = 0.0;
  for (int k = 0; k < m_c; ++k)
    if (UseFlag(k) && targets[k] > 0.0) sum += std::fabs(mixed[k] / targets[k]);
  const double mean = sum / u;
  double sq = 0.0;
  for (int k = 0; k < m_c; ++k)
    if (UseFlag(k) && targets[k] > 0.0) {
      const double d = std::fabs(mixed[k] / targets[k]) - mean;
      sq += d * d;
    }
  return std::sqrt(sq / u);
}

// Root mean square of the logarithms of target over mixed damage, each first divided by its mean,
// so a common factor cancels: twice the target in each rated channel gives 0. Targets 1 and 1 with
// mixed 1 and 3 have means 1 and 2, logarithms of 2 and 2/3, and a result of about 0.568.
double CMixingModel::ComputeDeterminationMeasure() const {
  const int u = CountRatedChannels();
  if (u == 0) return kNaN;
  double t = 0.0, m = 0.0;
  for (int k = 0; k < m_c; ++k)
    if (UseFlag(k) && targets[k] > 0.0) {
      t += targets[k];
      m += mixed[k];
    }
  t /= u;
  m /= u;
  double sum = 0.0;
  for (int k = 0; k < m_c; ++k) {
    if (!UseFlag(k) || !(targets[k] > 0.0)) continue;
    // `t` is above 0 here because rated targets are, so this tests the mixed damage, which the
    // logarithm needs above 0.
    if (!(mixed[k] * t > 0.0)) return 0.0;
    const double l = std::log((targets[k] * m) / (mixed[k] * t));
    sum += l * l;
  }
  return std::sqrt(sum / u);
}

void CMixingModel::ComputeRatioStatistics() {
  const int u = CountRatedChannels();
  if (u == 0) {
    minRatio = maxRatio = meanRatio = kNaN;
    return;
  }
  double lo = 9.9e10, hi = -9.9e10, sum = 0.0;
  for (int k = 0; k < m_c; ++k) {
    if (!UseFlag(k) || !(targets[k] > 0.0)) continue;
    const double r = mixed[k] / targets[k];
    hi = std::max(hi, r);
    lo = std::min(lo, r);
    sum += r;
  }
  minRatio = lo;
  maxRatio = hi;
  meanRatio = sum / u;
}

void CMixingModel::ComputeDamage() {
  ComputeMixedDamage();
  stdDeviation = ComputeStdDeviation();
  determination = ComputeDeterminationMeasure();
  ComputeRatioStatistics();
}

// The damages are laid out file by file, with all channels of one file in a row.
MixingFitInput CMixingModel::FitInput() const {
  MixingFitInput in;
  in.n = m_listed.size();
  in.c = static_cast<std::size_t>(m_c);
  for (std::size_t i = 0; i < in.n; ++i)
    for (int k = 0; k < m_c; ++k) in.damage.push_back(Damage(i, k));
  in.durations = m_durations;
  GetRepeatLimits(in.minRepeats, in.maxRepeats);
  in.targets = targets;
  for (int k = 0; k < m_c; ++k) in.used.push_back(UseFlag(k) ? 1 : 0);
  in.lowerHours = lowerHours;
  in.upperHours = upperHours;
  in.band = minMaxOption;
  return in;
}

std::string CMixingModel::LeftOutNames() const {
  std::string text;
  for (unsigned p : m_leftOut) {
    if (!text.empty()) text += '\n';
    if (p < m_records.size()) text += std::string(m_records[p].FileName);
  }
  return text;
}

// `rows` maps the shortened input back to list positions: if the second of three files has no
// damages, it is {0, 2}, and fit row 1 is list position 2.
MixingFitInput CMixingModel::FittedInput(std::vector<std::size_t>& rows) const {
  const MixingFitInput all = FitInput();
  rows.clear();
  for (std::size_t i = 0; i < all.n; ++i)
    if (HasDamage(m_listed[i])) rows.push_back(i);
  if (rows.size() == all.n) return all;
  MixingFitInput in = all;
  in.n = rows.size();
  in.damage.clear();
  in.durations.clear();
  in.minRepeats.clear();
  in.maxRepeats.clear();
  for (std::size_t i : rows) {
    for (std::size_t k = 0; k < all.c; ++k) in.damage.push_back(all.Damage(i, k));
    in.durations.push_back(all.durations[i]);
    in.minRepeats.push_back(all.minRepeats[i]);
    in.maxRepeats.push_back(all.maxRepeats[i]);
  }
  return in;
}

// The counts, statistics and records change only after rounding has succeeded, so each earlier
// return keeps the previous ones. The hours, the divisor, the band option and the left-out list
// may already have changed by then.
MixingOutcome CMixingModel::ComputeMixing(
    const std::function<bool()>& askWithoutBand,
    const std::function<double(const std::vector<int>&)>& coverageOf, int* zeroTargets) {
  // The swap must come first: 50..0 becomes 0..50, whereas the next line would otherwise turn it
  // into 50..1000.
  if (lowerHours > upperHours) std::swap(lowerHours, upperHours);
  if (upperHours <= 0) upperHours = 1000;
  if (lowerHours < 0) lowerHours = 0;
  int z = 0;
  for (int k = 0; k < m_c; ++k) z += (targets[k] == 0.0 && (zeroTargetsOfAllChannels || UseFlag(k))) ? 1 : 0;
  if (zeroTargets) *zeroTargets = z;
  // Integer half of all channels, used or not: with 5 channels, 2 zero targets pass and 3 are
  // refused.
  if (z > m_c / 2) return MixingOutcome::TooManyZeroTargets;

  std::vector<std::size_t> rows;
  FittedInput(rows);
  m_leftOut.clear();
  // One pass suffices because `rows` is ascending; positions it skips are the left-out files.
  for (std::size_t i = 0, r = 0; i < m_listed.size(); ++i) {
    if (r < rows.size() && rows[r] == i) ++r;
    else m_leftOut.push_back(m_listed[i]);
  }
  if (rows.empty() && !m_listed.empty()) return MixingOutcome::NoFileWithDamage;
  MixingFitResult fit = FitMixingFactors(FittedInput(rows));
  // The option stays off after a yes, and the input is rebuilt so that the fit sees it. A missing
  // callback counts as a no.
  while (fit.status == FitStatus::BandInfeasible) {
    if (!askWithoutBand || !askWithoutBand()) return MixingOutcome::BandDeclined;
    minMaxOption = false;
    fit = FitMixingFactors(FittedInput(rows));
  }
  if (fit.status != FitStatus::Solved) return MixingOutcome::NoSolution;
  if (divisor < 1 || divisor > 10000) divisor = 1;
  const MixingFitInput in = FittedInput(rows);
  std::vector<double> x = fit.x;
  x.resize(in.n, 0.0);
  if (!RoundRepeatCounts(in, x, divisor)) return MixingOutcome::NoRoundingFits;

  filesUsed = 0;
  totalTime = 0.0;
  // Left-out files keep this 0, as the loop below writes only the fitted rows.
  std::fill(actual.begin(), actual.end(), 0u);
  for (std::size_t j = 0; j < in.n; ++j) {
    actual[rows[j]] = static_cast<unsigned>(static_cast<std::int64_t>(x[j]));
    if (x[j] > 0.0) ++filesUsed;
    totalTime += in.durations[j] * x[j];
  }
  // Needs the new counts in place, as does UsedFileFlags in the next step.
  ComputeDamage();
  coverage = coverageOf ? coverageOf(UsedFileFlags()) : 0.0;
  CMixResult r;
  r.RepeatCounts = actual;
  r.FileNumbers = m_listed;
  r.TotalTime = totalTime;
  r.StdDeviation = stdDeviation;
  r.DeterminationMeasure = determination;
  r.Coverage = coverage;
  r.MinRatio = minRatio;
  r.MaxRatio = maxRatio;
  r.MeanRatio = meanRatio;
  r.FilesUsed = filesUsed;
  r.ChannelsUsed = CountUsedChannels();
  results.push_back(std::move(r));
  return MixingOutcome::Solved;
}

// The list to keep is built first because SetFileList resets the counts it is chosen by. The
// remaining files have 0 repeats afterwards.
void CMixingModel::HideUnusedFiles() {
  std::vector<unsigned> keep;
  for (std::size_t i = 0; i < m_listed.size(); ++i)
    if (MinRepeats(i) != 0 || actual[i] != 0) keep.push_back(m_listed[i]);
  SetFileList(keep);
}

// Reads the sums of the last damage computation. File sums 10 and 5 of a mixed sum of 50 are
// shares of 20 and 10, so the second file is picked. Its repeat count stays until the next
// computation.
bool CMixingModel::DropLowestDamageFile() {
  const std::size_t n = m_listed.size();
  int found = -1;
  double smallest = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (actual[i] == 0) continue;
    const double share = sums[n + 1] != 0.0 ? sums[i] * 100.0 / sums[n + 1] : 0.0;
    if (found < 0 || share <= smallest) {
      found = static_cast<int>(i);
      smallest = share;
    }
  }
  if (found < 0) return false;
  SetMaxRepeats(static_cast<std::size_t>(found), 0);
  return true;
}

double CMixingModel::SingleFileTimeSum() const {
  double t = 0.0;
  for (std::size_t i = 0; i < m_listed.size(); ++i)
    if (actual[i] != 0) t += m_durations[i];
  return t;
}

// Indexed by project number: list {4, 1} with repeats {0, 3} sets only flag 1.
std::vector<int> CMixingModel::UsedFileFlags() const {
  std::vector<int> flags(m_records.size(), 0);
  for (std::size_t i = 0; i < m_listed.size(); ++i)
    if (actual[i] != 0) flags[m_listed[i]] = 1;
  return flags;
}

std::string CMixingModel::TargetText(int k) const { return kv::format("%.6e", targets[k]); }

std::string CMixingModel::RatioText(int k) const {
  if (!(targets[k] > 0.0)) return "NV";
  return kv::format("%.3f", mixed[k] / targets[k]);
}

// Seconds become hours (9000 gives "2.5") and coverage a percentage (0.87 gives "87"). A restored
// time sum of 0 or more replaces the computed one.
std::array<std::string, 10> CMixingModel::ResultTexts() const {
  return {kv::format("%.3g", totalTime / 3600.0),
          kv::format("%i", filesUsed),
          StatText("%.3g", minRatio),
          StatText("%.3g", maxRatio),
          StatText("%.3g", meanRatio),
          StatText("%.3g", stdDeviation),
          kv::format("%.0f", coverage * 100.0),
          StatText("%.3g", determination),
          kv::format("%i", CountUsedChannels()),
          kv::format("%.1f [sec]", restoredTimeSum >= 0.0 ? restoredTimeSum : SingleFileTimeSum())};
}

// Strict comparisons keep the first channel on equal ratios. Starting `hi` at -1 lets a ratio of 0
// count, and a single rated channel is both extremes.
void CMixingModel::RatioExtremes(int& smallest, int& largest) const {
  double lo = 9e99, hi = -1.0;
  smallest = largest = -1;
  for (int k = 0; k < m_c; ++k) {
    if (!(targets[k] > 0.0) || !UseFlag(k)) continue;
    const double r = mixed[k] / targets[k];
    if (r < lo) {
      lo = r;
      smallest = k;
    }
    if (r > hi) {
      hi = r;
      largest = k;
    }
  }
}

}  // namespace kv::mixing
