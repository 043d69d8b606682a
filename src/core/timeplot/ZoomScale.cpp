/*
 * Condenses the curves of a plot into short series, lays them out in bands of a small window and
 * turns mouse positions there back into sample ranges. CZoomModel keeps the series, the full
 * length and the shown range; one of its three Build methods fills the series, and the remembered
 * files and curves spare a needless rebuild from files. For drawing, ScaleOf fills a CZoomScale
 * and runs its Layout, on which the point conversion depends. Release and RightClick change
 * nothing in the model: they return an action for the caller to carry out.
 */
#include "core/timeplot/ZoomScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <type_traits>

#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/frequency/SpectralKernels.h"
#include "core/general/ColourTable.h"
#include "platform/Parallel.h"
#include "platform/CLocale.h"

namespace {

// The overview's rounding: the truncation of x + 0.5.
long long Round(double x) { return static_cast<long long>(x + 0.5); }

// Converting a negative, NaN or too large double to an integer is undefined in C++, so these are
// caught first. The negated comparison also catches NaN.
std::uint64_t Trunc(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1.8e19) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(v);
}

constexpr std::uint64_t kChunk = 4096;  // samples per channel and read

// The largest and the smallest value of samples lo..hi (1-based, inclusive) of the listed
// channels, read in chunks through `read`. NaN samples take no part; a channel whose samples
// are all NaN keeps `found` false.
struct Extremes {
  // The infinities start reversed, so hi >= lo becomes true only once a sample that is not NaN has
  // been seen.
  double hi = -std::numeric_limits<double>::infinity();
  double lo = std::numeric_limits<double>::infinity();
  bool found = false;
};

// The samples come as doubles or, from a file whose floats are its physical values exactly, as
// those floats: each widens to the double it stands for, so the comparisons pick the same
// samples.
template <class T, class Read>
void RangeExtremes(std::uint64_t lo, std::uint64_t hi, const std::vector<int>& channels, int channelCount,
                   std::vector<std::vector<T>>& data, Read&& read, Extremes* out) {
  // One entry per channel of the file, null where the channel is not wanted. There is a single
  // destination per channel, so `channels` must not hold duplicates: only the last buffer would be
  // filled.
  std::vector<T*> outs(static_cast<std::size_t>(channelCount), nullptr);
  for (std::size_t u = 0; u < channels.size(); ++u) outs[static_cast<std::size_t>(channels[u] - 1)] = data[u].data();
  for (std::uint64_t at = lo; at <= hi;) {
    const std::uint64_t want = std::min(kChunk, hi - at + 1);
    const std::uint64_t got = read(at, want, outs.data());
    if (got == 0) break;
    for (std::size_t u = 0; u < channels.size(); ++u) {
      const T* v = data[u].data();
      T mx = static_cast<T>(out[u].hi), mn = static_cast<T>(out[u].lo);
      for (std::uint64_t j = 0; j < got; ++j) {
        // A comparison with NaN is false, which leaves the running value in place.
        mx = v[j] > mx ? v[j] : mx;
        mn = v[j] < mn ? v[j] : mn;
      }
      out[u].hi = mx;
      out[u].lo = mn;
      out[u].found = out[u].found || mx >= mn;
    }
    at += got;
    // A block shorter than asked for ends the scan; what was read up to there still counts.
    if (got < want) break;
  }
}

// Reads one sample, with index and channel both counted from 1. A failed read gives 0.
double ValueAt(CInputfile& f, std::uint64_t index, int c) {
  double v = 0;
  double* outs[1] = {&v};
  std::vector<double*> all(static_cast<std::size_t>(f.GetChannelCount()), nullptr);
  all[static_cast<std::size_t>(c - 1)] = outs[0];
  if (f.ReadBlockPhysical(index, 1, all.data()) != 1) return 0;
  return v;
}

}  // namespace

// ---- CZoomScale ----

int CZoomScale::UsableWidth() const { return std::max(width, kMinimumClient) - 10; }
int CZoomScale::UsableHeight() const { return std::max(height, kMinimumClient) - 10; }

// Derives the drawing values from the fields set before, so it must run after them and before
// ValueToPoint. With a usable height of 200 and two bands, band 0 spans y 10 to 100 and band 1
// spans 110 to 200.
void CZoomScale::Layout() {
  pointsPerPixel = static_cast<double>(points) / UsableWidth();
  const double bandHeight = static_cast<double>(UsableHeight()) / std::max(bands, 1);
  top = static_cast<int>(Round(band * bandHeight + 10));
  // Bands lower than the top margin would turn upside down: they shrink to a line instead.
  bottom = std::max(top, static_cast<int>(Round((band + 1) * bandHeight)));
  // A flat curve would divide by zero below. A constant 5 gets the range 4 to 6 and runs through
  // the middle of its band.
  if (maximum == minimum) {
    maximum += 1;
    minimum -= 1;
  }
  scale = (bottom - top) / (maximum - minimum);  // 0 for a band of one line
  // This lies outside the band when the range does not include 0, which ZeroLine checks. For -1 to
  // 3 in a band from 10 to 110 the scale is 25 and zeroY is 85.
  zeroY = top + static_cast<int>(Round(scale * maximum));
}

std::pair<int, int> CZoomScale::ValueToPoint(double index, double value) const {
  // Positions outside the series are pulled to its ends, so x stays between the two side margins;
  // without points x is 5.
  const double i = std::min(std::max(index, 0.0), static_cast<double>(points));
  const int x = static_cast<int>(Round(pointsPerPixel > 0 ? i / pointsPerPixel : 0)) + 5;
  const long long y = Round((maximum - value) * scale + top);
  // Values beyond the scale are drawn on the band's edge instead of running into a neighbouring
  // band. The inner maximum is there because clamp needs an upper limit not below the lower one.
  return {x, static_cast<int>(std::clamp<long long>(y, top, std::max(top, bottom)))};
}

CZoomScale::Rect CZoomScale::RangeToRect(std::uint64_t first, std::uint64_t last) const {
  const auto f = static_cast<std::uint32_t>(first), l = static_cast<std::uint32_t>(last);
  // An empty or reversed range, or an unknown length, gives the default rectangle.
  if (f >= l || !(fullLength > 0)) return {};
  const int w = UsableWidth();
  Rect r;
  r.top = 0;
  r.bottom = height;
  // Sample 1 sits at the left margin. With a length of 1000 and a usable width of 200, samples 251
  // to 501 span x 55 to 105.
  r.left = static_cast<int>((f - 1.0) / fullLength * w + 5);
  r.right = static_cast<int>((l - 1.0) / fullLength * w + 5);
  // A range narrower than a pixel would otherwise vanish.
  if (r.left == r.right) r.right = r.left + 1;
  return r;
}

std::uint64_t CZoomScale::PixelToIndex(int x) const {
  // The inverse of RangeToRect: with a length of 1000 and a usable width of 200, x = 55 gives 50 /
  // 200 * 1000 + 1 = 251. The side margins stand for the first and the last sample.
  if (x < 5) return 1;
  if (x > std::max(width, kMinimumClient) - 5) return Trunc(fullLength);
  // At x = width - 5 the proportion names the sample after the last one.
  return std::min(Trunc((x - 5.0) / UsableWidth() * fullLength) + 1, std::max<std::uint64_t>(Trunc(fullLength), 1));
}

// ---- CZoomModel ----

void CZoomModel::SetRange(std::uint64_t first, std::uint64_t last) {
  // One missing end clears both, so the other methods need to test only m_first.
  if (first == kNoRange || last == kNoRange) {
    m_first = m_last = kNoRange;
    return;
  }
  // The ordered ends keep the unsigned difference m_last - m_first from wrapping around.
  m_first = std::min(first, last);
  m_last = std::max(first, last);
}

void CZoomModel::FreeSeries() { m_series.clear(); }

// The loaded times as samples of the first open file, counted from 1: at 1000 samples per second a
// start of 0.25 s is sample 251.
std::pair<std::uint64_t, std::uint64_t> CZoomModel::LoadedRange(const CTPlotDoc& doc) {
  if (doc.GetOpenFileCount() == 0) return {kNoRange, kNoRange};
  const double rate = doc.GetOpenFile(0)->GetSampleRate(-1);
  // The tolerance keeps a range loaded by index on its samples despite the division.
  return {Trunc(doc.m_startTime * rate + 1.0 + 1e-7), Trunc(doc.m_endTime * rate + 1.0 + 1e-7)};
}

// Returns true when the series were rebuilt. On false nothing changes, the shown range included,
// so a caller that only moved the range has to set it itself. Without open files the result is
// true, with no series and a length of 0.
bool CZoomModel::BuildFromFiles(CTPlotDoc& doc) {
  std::vector<std::string> files(doc.m_fileNames);
  std::vector<std::uint32_t> curves(doc.m_curves.begin(), doc.m_curves.end());
  // New files or another set of curves need new series even without an explicit request.
  if (!m_rebuild && files == m_builtFiles && curves == m_builtCurves) return false;
  FreeSeries();
  m_rebuild = 0;
  m_curves = 1;
  m_logarithmic = false;
  m_points = kTimeSlots;
  m_builtFiles = std::move(files);
  m_builtCurves = std::move(curves);
  if (doc.GetOpenFileCount() == 0) {
    m_fullLength = 0;
    return true;
  }

  // The longest duration is the common time axis of all files. At 4096 samples per second and a
  // longest duration of 10 s, a slot advances 10 samples, in a 5 s file just as in the 10 s one;
  // the shorter file then fills only half of its slots.
  double longest = 0;
  for (int k = 0; k < doc.GetOpenFileCount(); ++k) {
    CInputfile* f = doc.GetOpenFile(k);
    const double rate = f->GetSampleRate(-1);
    if (rate > 0) longest = std::max(longest, static_cast<double>(f->GetSampleCount(-1)) / rate);
  }

  const int n = doc.GetCurveCount();
  m_series.assign(static_cast<std::size_t>(n), ZoomSeries{});
  // The curves of each file, so that a file is read once for all of them.
  std::map<CInputfile*, std::vector<int>> byFile;
  for (int i = 0; i < n; ++i) {
    ZoomSeries& s = m_series[static_cast<std::size_t>(i)];
    s.values.assign(kTimeSlots, 0.0);
    s.colour = i < static_cast<int>(doc.m_curveColours.size()) ? doc.m_curveColours[static_cast<std::size_t>(i)]
                                                                : GetColourTableEntry(i);
    byFile[doc.GetCurveFile(i)].push_back(i);
  }

  for (auto& [file, members] : byFile) {
    CInputfile& f = *file;
    const std::uint64_t count = f.GetSampleCount(-1);
    const double rate = f.GetSampleRate(-1);
    // The curves of a file without samples or rate keep their zero-filled values.
    if (count == 0 || !(rate > 0) || !(longest > 0)) continue;
    f.AllocateBuffers(nullptr, 0, 0);
    // Samples per slot such that 4096 slots span the longest duration on every file.
    const double step = (static_cast<double>(count) / kTimeSlots) / ((count / rate) / longest);
    // Curves showing the same channel share one entry, since a read has just one destination per
    // channel. channelOf leads each curve back to its entry.
    std::vector<int> channels;
    std::vector<int> channelOf(members.size());
    for (std::size_t m = 0; m < members.size(); ++m) {
      const int c = doc.SelectCurveChannel(members[m]);
      auto it = std::find(channels.begin(), channels.end(), c);
      channelOf[m] = static_cast<int>(it - channels.begin());
      if (it == channels.end()) channels.push_back(c);
    }
    std::vector<double> firstValue(channels.size());
    // The first sample seeds the extremes further down, so a curve whose slots stay empty still
    // gets a range from its data.
    for (std::size_t u = 0; u < channels.size(); ++u) firstValue[u] = ValueAt(f, 1, channels[u]);
    const int channelCount = f.GetChannelCount();
    // slot values per distinct channel, and how many slots carry data
    std::vector<std::vector<double>> slots(channels.size(), std::vector<double>(kTimeSlots, 0.0));
    int filled = 0;

    if (count > static_cast<std::uint64_t>(kTimeSlots)) {
      // Pairs whose stretch starts beyond the end of a shorter file stay empty.
      int pairs = 0;
      while (pairs < kTimeSlots / 2 && Round(2 * pairs * step) + 1 <= static_cast<long long>(count)) ++pairs;
      filled = 2 * pairs;
      // Writes the maximum of pair p to slot 2p and its minimum to slot 2p + 1. The type_identity
      // argument only names the sample type T, which cannot be deduced from the other arguments.
      const auto scanPairs = [&]<class T>(std::type_identity<T>, int p0, int p1, auto&& read) {
        std::vector<std::vector<T>> data(channels.size(), std::vector<T>(kChunk));
        std::vector<Extremes> e(channels.size());
        for (int p = p0; p < p1; ++p) {
          const int t = 2 * p;
          const auto start = static_cast<std::uint64_t>(Round(t * step) + 1);
          // The last stretch may reach past the end of the file and is cut at its last sample.
          const auto end = std::min<std::uint64_t>(static_cast<std::uint64_t>(Round((t + 1) * step) + 1), count);
          std::fill(e.begin(), e.end(), Extremes{});
          RangeExtremes(start, end, channels, channelCount, data, read, e.data());
          for (std::size_t u = 0; u < channels.size(); ++u) {
            // A stretch of NaN samples leaves both slots at 0.
            if (!e[u].found) continue;
            // Values found here are rounded to float precision, whichever sample type was read;
            // the branch for short files stores its doubles unrounded.
            slots[u][static_cast<std::size_t>(t)] = static_cast<float>(e[u].hi);
            slots[u][static_cast<std::size_t>(t) + 1] = static_cast<float>(e[u].lo);
          }
        }
      };
      const unsigned workers = kv::workerCount();
      // Threads are used only if the file can serve reads at the same time and there are enough
      // pairs to share out.
      if (f.ReadsBlocksConcurrently() && workers > 1 && pairs >= 64) {
        const int pieces = static_cast<int>(std::min<unsigned>(workers * 4u, static_cast<unsigned>(pairs)));
        // Rounded up so that the pieces cover every pair. The last pieces may get nothing: 70
        // pairs in 32 pieces give 3 each, and piece 24 would start at 72, where its loop does not
        // run.
        const int per = (pairs + pieces - 1) / pieces;
        // A float file is scanned as its floats: a stretch reads only its own samples, straight
        // into the channels' memory, where the doubles take whole groups and widen them.
        const bool floats = f.ReadsFloatBlocksConcurrently();
        kv::parallelFor(static_cast<std::size_t>(pieces), [&](std::size_t piece) {
          const int p0 = static_cast<int>(piece) * per, p1 = std::min(pairs, p0 + per);
          // Each piece has its own scratch memory and writes only the slots of its own pairs, so
          // no lock is needed.
          std::vector<unsigned char> scratch;
          if (floats)
            scanPairs(std::type_identity<float>{}, p0, p1, [&](std::uint64_t at, std::uint64_t want, float* const* o) {
              return f.ReadBlockPhysicalFloatAt(at, want, o, scratch);
            });
          else
            scanPairs(std::type_identity<double>{}, p0, p1, [&](std::uint64_t at, std::uint64_t want, double* const* o) {
              return f.ReadBlockPhysicalAt(at, want, o, scratch);
            });
        });
      } else {
        scanPairs(std::type_identity<double>{}, 0, pairs, [&](std::uint64_t at, std::uint64_t want, double* const* o) {
          return f.ReadBlockPhysical(at, want, o);
        });
      }
    } else {
      // Sample by sample; a file shorter than the longest one stops at its last sample.
      std::vector<std::vector<double>> data(channels.size(), std::vector<double>(count));
      std::vector<double*> outs(static_cast<std::size_t>(channelCount), nullptr);
      for (std::size_t u = 0; u < channels.size(); ++u) outs[static_cast<std::size_t>(channels[u] - 1)] = data[u].data();
      const std::uint64_t got = f.ReadBlockPhysical(1, count, outs.data());
      for (int k = 0; k < kTimeSlots; ++k) {
        // A step below 1 repeats samples: at 0.25, slots 0 and 1 take sample 1 and slots 2 to 5
        // take sample 2.
        const auto index = static_cast<std::uint64_t>(Round(k * step)) + 1;
        // Comparing with what was really read also keeps a short read from showing unread zeros as
        // data.
        if (index > got) break;
        for (std::size_t u = 0; u < channels.size(); ++u) slots[u][static_cast<std::size_t>(k)] = data[u][index - 1];
        filled = k + 1;
      }
    }

    for (std::size_t m = 0; m < members.size(); ++m) {
      ZoomSeries& s = m_series[static_cast<std::size_t>(members[m])];
      const auto u = static_cast<std::size_t>(channelOf[m]);
      s.values = slots[u];
      s.count = filled;
      double mx = firstValue[u], mn = firstValue[u];
      // Only filled slots count; the zeros behind them would otherwise widen the range of a short
      // file.
      for (int k = 0; k < filled; ++k) {
        mx = std::max(mx, s.values[static_cast<std::size_t>(k)]);
        mn = std::min(mn, s.values[static_cast<std::size_t>(k)]);
      }
      s.maximum = mx;
      s.minimum = mn;
    }
  }
  // Length and range are both in samples of the first file, so that Title, Release and RangeToRect
  // can compare them directly.
  m_fullLength = static_cast<double>(doc.GetOpenFile(0)->GetSampleCount(-1));
  const auto [first, last] = LoadedRange(doc);
  SetRange(first, last);
  return true;
}

// Takes the points the plot already holds instead of reading files, and rebuilds on every call.
// The full length and the shown range stay as they were.
void CZoomModel::BuildFromCurves(const CTPlotDoc& doc) {
  FreeSeries();
  m_rebuild = 0;
  m_curves = 1;
  m_logarithmic = false;
  m_builtFiles = doc.m_fileNames;
  m_builtCurves.assign(doc.m_curves.begin(), doc.m_curves.end());
  const std::size_t n = doc.m_plots.size();
  // The first plot sets the slot count for all; longer curves are cut and shorter ones end early
  // through `count`.
  m_points = n > 0 && doc.m_plots[0] ? static_cast<int>(doc.m_plots[0]->m_points.size()) : 0;
  m_series.assign(n, ZoomSeries{});
  for (std::size_t i = 0; i < n; ++i) {
    ZoomSeries& s = m_series[i];
    s.values.assign(static_cast<std::size_t>(m_points), 0.0);
    s.colour = i < doc.m_curveColours.size() ? doc.m_curveColours[i] : GetColourTableEntry(static_cast<int>(i));
    const CPlotInformation* info = i < doc.m_plotInfos.size() ? doc.m_plotInfos[i].get() : nullptr;
    const CPlot* plot = doc.m_plots[i].get();
    if (!info || !plot) continue;
    s.maximum = info->m_max;
    s.minimum = info->m_min;
    // The number of stored points per slot: at a ratio of 2, 1000 points fill 500 slots and slot 3
    // takes point 6. A ratio that is not positive counts as 1.
    const double rho = info->m_rateRatio > 0 ? info->m_rateRatio : 1.0;
    const long long stored = Round(static_cast<double>(plot->m_points.size()) / rho);
    int j = 0;
    for (; j < stored && j < m_points; ++j) {
      const auto [t, v] = plot->GetPointByIndex(Round(rho * j));
      // A point with a negative time enters as 0.
      s.values[static_cast<std::size_t>(j)] = t < 0 ? 0.0 : v;
    }
    s.count = j;
  }
}

// Works only after a rebuild was requested; changed spectra or options alone are not noticed. With
// no spectra or no quantity chosen the series end up empty and the result is still true.
bool CZoomModel::BuildFromSpectra(const std::vector<ZoomSpectrum>& spectra, bool amplitude, bool phase, bool real,
                                  bool imaginary, bool logarithmic, bool decibel) {
  if (!m_rebuild) return false;
  FreeSeries();
  m_rebuild = 0;
  const int k = int(amplitude) + int(phase) + int(real) + int(imaginary);
  m_curves = std::max(1, static_cast<int>(spectra.size()));
  m_points = kFrequencySlots;
  m_logarithmic = logarithmic;
  if (spectra.empty() || k == 0) return true;
  const double span = spectra[0].rate * static_cast<double>(spectra[0].lines);
  m_fullLength = static_cast<double>(spectra[0].lines);
  // The series lie spectrum by spectrum, k for each; ScaleOf relies on this order to find the
  // band.
  m_series.assign(static_cast<std::size_t>(k) * spectra.size(), ZoomSeries{});
  for (std::size_t j = 0; j < spectra.size(); ++j) {
    const ZoomSpectrum& sp = spectra[j];
    const auto N = static_cast<double>(sp.lines);
    const double r = sp.rate;
    // quantity order: real, imaginary, amplitude, phase
    const bool wanted[4] = {real, imaginary, amplitude, phase};
    // The position of each quantity within its spectrum's group, -1 if not wanted: real and phase
    // alone give 0, -1, -1, 1.
    int slotOf[4] = {-1, -1, -1, -1};
    int next = 0;
    for (int q = 0; q < 4; ++q)
      if (wanted[q]) slotOf[q] = next++;
    const std::uint32_t colour = GetColourTableEntry(static_cast<int>(j));
    double overallMax[4], overallMin[4];
    std::fill(std::begin(overallMax), std::end(overallMax), -std::numeric_limits<double>::infinity());
    std::fill(std::begin(overallMin), std::end(overallMin), std::numeric_limits<double>::infinity());
    for (int q = 0; q < 4; ++q) {
      if (slotOf[q] < 0) continue;
      ZoomSeries& s = m_series[j * static_cast<std::size_t>(k) + static_cast<std::size_t>(slotOf[q])];
      s.values.assign(kFrequencySlots, 0.0);
      s.count = kFrequencySlots;
      s.colour = colour;
    }
    // A spectrum without usable data keeps the zero series set up above.
    if (sp.lines == 0 || !(r > 0) || !(span > 0) || sp.re.size() < sp.lines || sp.im.size() < sp.lines) continue;
    // Equals span / (r * kFrequencySlots), so the first spectrum sets the axis: one with twice its
    // line spacing passes half as many lines per slot.
    const double perSlot = (N / kFrequencySlots) / ((r * N) / span);
    for (int p = 0; p < kFrequencySlots; p += 2) {
      double hi[4], lo[4];
      std::fill(std::begin(hi), std::end(hi), -std::numeric_limits<double>::infinity());
      std::fill(std::begin(lo), std::end(lo), std::numeric_limits<double>::infinity());
      // The second condition guarantees one value per pair even when a slot covers less than a
      // line.
      for (int q = 0; q < perSlot || q == 0; ++q) {
        const double x = p * perSlot + q;
        double line = x;
        if (logarithmic && x > 0) line = std::pow(10.0, std::log10(r) + (x / N) * (std::log10(r * N) - std::log10(r)));
        // Positions beyond a shorter spectrum repeat its last line.
        const auto index = static_cast<std::size_t>(std::clamp(line, 0.0, N - 1));
        const double re = sp.re[index], im = sp.im[index];
        double amp = std::sqrt(re * re + im * im);
        // An amplitude of 10 becomes 20 dB. Zero has no finite logarithm and would drag the
        // minimum to minus infinity, so it gets a finite value.
        if (decibel) amp = amp > 0 ? 20.0 * std::log10(amp) : -1e-6;
        const double v[4] = {re, im, amp, SpectralPhaseDegrees(re, im)};
        for (int u = 0; u < 4; ++u) {
          hi[u] = std::max(hi[u], v[u]);
          lo[u] = std::min(lo[u], v[u]);
        }
        if (!(perSlot >= 1)) break;
      }
      for (int u = 0; u < 4; ++u) {
        if (slotOf[u] < 0) continue;
        ZoomSeries& s = m_series[j * static_cast<std::size_t>(k) + static_cast<std::size_t>(slotOf[u])];
        s.values[static_cast<std::size_t>(p)] = hi[u];
        s.values[static_cast<std::size_t>(p) + 1] = lo[u];
        overallMax[u] = std::max(overallMax[u], hi[u]);
        overallMin[u] = std::min(overallMin[u], lo[u]);
      }
    }
    for (int u = 0; u < 4; ++u) {
      if (slotOf[u] < 0) continue;
      ZoomSeries& s = m_series[j * static_cast<std::size_t>(k) + static_cast<std::size_t>(slotOf[u])];
      // Phase keeps the fixed range of -180 to 180 degrees, so its band does not rescale with the
      // data.
      s.maximum = u == 3 ? 180.0 : overallMax[u];
      s.minimum = u == 3 ? -180.0 : overallMin[u];
    }
  }
  return true;
}

// Series of the same quantity share a band and take their range from the first spectrum. With two
// spectra of three quantities, series 4 lies in band 1 and uses the extremes of series 1. The
// model must hold series: at() throws on an empty one.
CZoomScale CZoomModel::ScaleOf(int i, int width, int height) const {
  const int perCurve = std::max(1, static_cast<int>(m_series.size()) / std::max(m_curves, 1));
  const int b = i % perCurve;
  CZoomScale s;
  s.height = height;
  s.width = width;
  s.maximum = m_series.at(static_cast<std::size_t>(b)).maximum;
  s.minimum = m_series.at(static_cast<std::size_t>(b)).minimum;
  s.points = m_points;
  s.bands = perCurve;
  s.band = b;
  s.fullLength = m_fullLength;
  s.Layout();
  return s;
}

std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> CZoomModel::ZeroLine(int i, int width,
                                                                                       int height) const {
  const CZoomScale s = ScaleOf(i, width, height);
  // Series of later spectra have i above their band number and give nothing, so each band gets its
  // line once.
  if (s.band != i || s.zeroY < s.top || s.zeroY > s.bottom) return std::nullopt;
  return std::make_pair(std::make_pair(5, s.zeroY), s.ValueToPoint(s.points, 0));
}

// Condenses the series to one vertical stroke per pixel column, from the highest to the lowest
// value, so that narrow peaks survive.
std::vector<std::pair<int, int>> CZoomModel::SeriesPolyline(int i, int width, int height) const {
  const ZoomSeries& series = m_series.at(static_cast<std::size_t>(i));
  const CZoomScale s = ScaleOf(i, width, height);
  const int count = std::min(series.count, static_cast<int>(series.values.size()));
  std::vector<std::pair<int, int>> out;
  if (count == 0) return out;
  const auto& v = series.values;
  out.push_back(s.ValueToPoint(0, v[0]));
  const auto column = [&](int k) { return static_cast<long long>(k / s.pointsPerPixel); };
  bool pending = false;
  double hi = 0, lo = 0;
  for (int k = 1; k < count; ++k) {
    const double x = v[static_cast<std::size_t>(k)];
    if (!pending) hi = lo = x;
    hi = std::max(hi, x);
    lo = std::min(lo, x);
    pending = true;
    // The column is complete when the next slot falls into another one: at 8 slots per pixel, slot
    // 7 closes column 0.
    if (column(k + 1) != column(k)) {
      out.push_back(s.ValueToPoint(k, hi));
      out.push_back(s.ValueToPoint(k, lo));
      pending = false;
    }
  }
  if (pending) {
    out.push_back(s.ValueToPoint(s.points, hi));
    out.push_back(s.ValueToPoint(s.points, lo));
  }
  return out;
}

// Besides the text this updates m_zoomed, and it clears `highlight` first, so the rectangle is
// filled only when a part is shown. The plain "Zoom" leaves m_zoomed as it was.
std::string CZoomModel::Title(int width, int height, CZoomScale::Rect* highlight) {
  if (highlight) *highlight = {};
  // Equal ends must leave here, as their difference is the divisor of the zoom factor.
  if (m_logarithmic || m_first == m_last || m_first == kNoRange) return "Zoom";
  if (m_first <= 1 && static_cast<double>(m_last) >= m_fullLength) {
    m_zoomed = 0;
    return "Zoom (1.0x)";
  }
  if (highlight) {
    CZoomScale s;
    s.width = width;
    s.height = height;
    s.fullLength = m_fullLength;
    *highlight = s.RangeToRect(m_first, m_last);
  }
  m_zoomed = 1;
  char text[64];
  // Intervals are compared, not sample counts: samples 251 to 501 of 1001 give 1000 / 250, "Zoom
  // (4.0x)".
  kv::snprintfC(text, sizeof text, "Zoom (%.1fx)", (m_fullLength - 1) / static_cast<double>(m_last - m_first));
  return text;
}

// A drag of more than one pixel selects the range under it; anything shorter is a click that
// centres the current range on `left`. A click beeps when there is no range or the whole length is
// already shown.
ZoomAction CZoomModel::Release(int left, int right, int width, int height) const {
  CZoomScale s;
  s.width = width;
  s.height = height;
  s.fullLength = m_fullLength;
  if (right - left > 1) return {ZoomAction::Reload, s.PixelToIndex(left), s.PixelToIndex(right)};
  if (m_first == kNoRange || (m_first <= 1 && static_cast<double>(m_last) >= m_fullLength)) return {ZoomAction::Beep};
  const auto length = static_cast<long long>(m_last - m_first);
  const auto centre = static_cast<long long>((m_first + m_last) / 2);
  // Signed arithmetic is needed because the shifted range can start below 1.
  const long long shift = static_cast<long long>(s.PixelToIndex(left)) - centre;
  long long first = static_cast<long long>(m_first) + shift, last = static_cast<long long>(m_last) + shift;
  // The range is pushed back inside with its length kept: 201 to 301 centred on sample 21 would be
  // -29 to 71 and becomes 1 to 101.
  if (first < 1) {
    first = 1;
    last = length + 1;
  }
  const auto end = static_cast<long long>(Trunc(m_fullLength));
  if (last > end) {
    last = end;
    // At a length of 1000, 940 to 1040 becomes 900 to 1000. The lower limit of 1 holds for a range
    // longer than the file.
    first = std::max(1LL, last - length);
  }
  return {ZoomAction::Reload, static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last)};
}

// Asks for the whole length again, also when no range is set, and beeps if it is already shown.
ZoomAction CZoomModel::RightClick() const {
  if (m_first != kNoRange && m_first <= 1 && static_cast<double>(m_last) >= m_fullLength) return {ZoomAction::Beep};
  return {ZoomAction::Reload, 1, Trunc(m_fullLength)};
}
