#include "core/services/TimeSignalUtilities.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/Inputfile.h"
#include "core/general/AxisTitles.h"
#include "core/general/ProgressDlg.h"
#include "numeric/CubicSpline.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

int CTimePlot::ValidateRange(std::uint64_t& start, std::uint64_t& end, std::uint64_t minLength) {
  const std::uint64_t n = m_file ? m_file->GetSampleCount() : 0;
  if (n >= 2) {
    if (start == 0) start = 1;
    if (end < 2) end = n;
    if (start >= n) start = n - 1;
    if (end > n) end = n;
    if (start < end && end - start >= minLength) return 1;
  }
  kv::userReport().show(kv::LoadString(35407), kv::LoadString(35401), kv::MsgIcon::Error);
  return 0;
}

namespace {

// One step of physical values, index 1..N.
std::vector<double> readStep(CInputfile& f, std::uint64_t s) {
  std::vector<double> v(static_cast<std::size_t>(f.GetChannelCount()) + 1, 0.0);
  f.ReadStepPhysical(s, v.data());
  return v;
}

// Writes the physical values of the channels marked in `changed` into step s; the other
// channels keep their stored values bit for bit (a physical round trip could move a scaled
// integer by one raw unit).
void writeStep(CInputfile& f, std::uint64_t s, const std::vector<double>& values,
               const std::vector<bool>& changed) {
  const int n = f.GetChannelCount();
  std::vector<double> raw(static_cast<std::size_t>(n) + 1, 0.0);
  const double* stored = f.ReadStep(s);
  std::copy(stored, stored + n + 1, raw.begin());
  for (int c = 1; c <= n; ++c)
    if (changed[static_cast<std::size_t>(c)]) raw[c] = f.PhysicalToRaw(c, values[c], true);
  f.WriteStep(s, raw.data());
}

}  // namespace

int SmoothJoints(CInputfile& file, const std::vector<std::uint64_t>& joints, int w) {
  const std::uint64_t h = w > 0 ? static_cast<std::uint64_t>(w / 2) : 0;
  const std::uint64_t n = file.GetSampleCount();
  const int channels = file.GetChannelCount();
  const std::vector<bool> all(static_cast<std::size_t>(channels) + 1, true);
  for (std::uint64_t j0 : joints) {
    if (j0 == 0 || j0 + 1 < h || n < j0 + h + 1) continue;
    const std::vector<double> a = readStep(file, j0), b = readStep(file, j0 + 1);
    std::vector<double> mean(a.size(), 0.0);
    for (int c = 1; c <= channels; ++c) mean[c] = 0.5 * (a[c] + b[c]);
    writeStep(file, j0, mean, all);
    for (int dir : {1, -1}) {
      std::vector<double> ref = mean;
      for (std::uint64_t j = 1; j <= h; ++j) {
        // Sample positions start at 1: a window reaching before the first sample stops there.
        if (dir < 0 && j >= j0) break;
        const std::uint64_t s = dir > 0 ? j0 + j : j0 - j;
        std::vector<double> x = readStep(file, s);
        const double cw = std::pow(static_cast<double>(j) / static_cast<double>(h), 2.0);
        for (int c = 1; c <= channels; ++c) x[c] = ref[c] = cw * x[c] + (1.0 - cw) * ref[c];
        if (j < h) writeStep(file, s, x, all);  // the last one keeps its value
      }
    }
    file.ResetFrameCache();  // a later joint may read samples written here
  }
  return 1;
}

namespace {

// The channels' values of steps first..first+count-1 (values[c][k] for step first + k).
std::vector<std::vector<double>> readRange(CInputfile& f, std::uint64_t first, std::uint64_t count) {
  std::vector<std::vector<double>> v(static_cast<std::size_t>(f.GetChannelCount()) + 1);
  std::vector<double*> out(static_cast<std::size_t>(f.GetChannelCount()));
  for (int c = 1; c <= f.GetChannelCount(); ++c) {
    v[c].assign(count, 0.0);
    out[static_cast<std::size_t>(c - 1)] = v[c].data();
  }
  f.ReadBlockPhysical(first, count, out.data());
  return v;
}

void writeRange(CInputfile& f, std::uint64_t first, const std::vector<std::vector<double>>& v,
                const std::vector<bool>& changed) {
  const int n = f.GetChannelCount();
  const std::size_t count = n >= 1 ? v[1].size() : 0;
  std::vector<double> step(static_cast<std::size_t>(n) + 1);
  for (std::size_t k = 0; k < count; ++k) {
    for (int c = 1; c <= n; ++c) step[c] = v[c][k];
    writeStep(f, first + k, step, changed);
  }
  f.ResetFrameCache();
}

// Replaces values[0..2m] by the spline through the even positions 0, 2, ..., 2m.
void splineEverySecond(std::vector<double>& values, std::size_t points, kv::SplineEnd end) {
  std::vector<double> x, y;
  for (std::size_t i = 0; i < points; i += 2) {
    x.push_back(static_cast<double>(i));
    y.push_back(values[i]);
  }
  if (x.size() < 2) return;
  kv::CubicSpline s(x, y, end, end);
  for (std::size_t i = 0; i < points; ++i) values[i] = s(static_cast<double>(i));
}

}  // namespace

int ZeroSignalEnds(CInputfile& file, std::uint64_t ramp, const ChannelList& channels,
                   kv::ProgressSink* progress) {
  const std::uint64_t E = ramp;
  const std::uint64_t L = file.GetSampleCount();
  if (E < 6 || L < 2 * E + 8) return 0;
  std::vector<int> listed;
  std::vector<bool> changed(static_cast<std::size_t>(file.GetChannelCount()) + 1, false);
  for (std::size_t i = 1; i < channels.size(); ++i)
    if (channels[i] >= 1 && static_cast<int>(channels[i]) <= file.GetChannelCount() &&
        !changed[channels[i]]) {
      listed.push_back(static_cast<int>(channels[i]));
      changed[channels[i]] = true;
    }

  kv::NullProgressSink none;
  CProgressDlg dlg(progress ? *progress : none);
  dlg.Create();
  dlg.SetStatus(kv::LoadString(35577));
  dlg.SetRange(0, static_cast<int>(2 * listed.size()));

  // The start: samples 1..(E/2)·2 + 1 (index k is sample k + 1).
  const std::uint64_t headCount = (E / 2) * 2 + 1;
  auto head = readRange(file, 1, headCount);
  for (int c : listed) {
    std::vector<double>& v = head[c];
    const double slope = v[E - 4] / std::fabs(static_cast<double>(E) - 4.0);
    for (std::size_t k = 0; k < 4; ++k) v[k] = 0.0;
    for (std::uint64_t s = 5; s <= E - 3; ++s) {
      const double q = static_cast<double>(s) / static_cast<double>(E - 3);
      v[s - 1] = static_cast<double>(s - 1) * slope * (1.0 - q) + q * v[s - 1];
    }
    splineEverySecond(v, headCount, kv::SplineEnd::notAKnot());
    dlg.StepIt();
  }
  writeRange(file, 1, head, changed);

  // The end, in mirror image, from S0 = L - E - 3 to L. The spline stretch has an odd number of
  // samples and ends at the last sample.
  const std::uint64_t s0 = L - 3 <= 4 ? 1 : L - E - 3;
  const std::uint64_t tailPoints = ((E + 1) / 2) * 2 + 1;
  const std::uint64_t splineFirst = L - tailPoints + 1;
  const std::uint64_t first = std::min(s0, splineFirst);
  auto tail = readRange(file, first, L - first + 1);
  for (int c : listed) {
    std::vector<double>& v = tail[c];
    auto at = [&](std::uint64_t s) -> double& { return v[s - first]; };
    const double slope = at(s0) / std::fabs(static_cast<double>(L) - static_cast<double>(s0));
    at(L - 2) = at(L - 1) = at(L) = 0.0;
    std::uint64_t count = 5;
    for (std::uint64_t s = L - 3; s >= s0; --s, ++count) {
      const double q = static_cast<double>(count) / static_cast<double>(E + 4);
      at(s) = q * at(s) + (1.0 - q) * (static_cast<double>(L) - static_cast<double>(s) - 3.0) * slope;
      if (s == s0) break;
    }
    std::vector<double> stretch(v.begin() + static_cast<std::ptrdiff_t>(splineFirst - first), v.end());
    splineEverySecond(stretch, tailPoints, kv::SplineEnd::natural());
    std::copy(stretch.begin(), stretch.end(), v.begin() + static_cast<std::ptrdiff_t>(splineFirst - first));
    dlg.StepIt();
  }
  writeRange(file, first, tail, changed);
  return 1;
}

void AppendChannelTitle(const CInputfile& file, int c, std::string& nameTitle,
                        std::string& unitTitle, std::vector<std::string>* names) {
  AppendChannelTitle(file.GetChannelName(c), file.GetChannelUnit(c), nameTitle, unitTitle, names);
}

void MergeAxisTitles(const CInputfile& file, int c1, int c2, std::string& nameTitle,
                     std::string& unitTitle) {
  MergeAxisTitles(file.GetChannelName(c1), file.GetChannelUnit(c1), file.GetChannelName(c2),
                  file.GetChannelUnit(c2), nameTitle, unitTitle);
}
