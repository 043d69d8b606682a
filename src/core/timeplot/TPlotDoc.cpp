/*
 * Holds the geometry and data side of the time plot: it thins samples to drawable points, finds
 * axis ranges, and converts between values, sheet positions and sample numbers. The layout bits in
 * m_layoutMode choose the branch in nearly all of this, and the strip bits are tested before the
 * XY and pair bits. Scales and extremes come from the records in m_plotInfos, which must be filled
 * before the conversions work. Several methods also leave m_currentFile on the curve they last
 * handled.
 */
#include "core/timeplot/TPlotDoc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "core/dataio/Inputfile.h"
#include "core/general/DS_Typ.h"
#include "platform/Profile.h"

namespace {

constexpr double kPi = 3.141592654359;

// Guards against both a bad index and an empty slot, since a curve whose load was cut short has no
// record. Callers that can live without a record must check before calling.
const CPlotInformation& At(const std::vector<std::unique_ptr<CPlotInformation>>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size()) || !list[i])
    throw std::invalid_argument("plot information index out of range");
  return *list[i];
}

enum class Field { Max, Min, XMax, XMin };

double Get(const CPlotInformation& r, Field f) {
  switch (f) {
    case Field::Max: return r.m_max;
    case Field::Min: return r.m_min;
    case Field::XMax: return r.m_xMax;
    default: return r.m_xMin;
  }
}

// The extreme of a field over records first, first + step, ... (at most `steps` of them).
double Extreme(const std::vector<std::unique_ptr<CPlotInformation>>& list, int first, int step,
               Field f, bool largest, int steps = INT_MAX) {
  // The first value is taken unconditionally, so the 0 never competes: the largest of -5 and -3 is
  // -3. Only an empty selection returns 0.
  double result = 0;
  bool any = false;
  for (int r = first, n = 0; r < static_cast<int>(list.size()) && n < steps; r += step, ++n) {
    const double v = Get(*list[r], f);
    if (!any || (largest ? v > result : v < result)) result = v;
    any = true;
  }
  return result;
}

int ClampToInt(double v) {
  // The self-comparison fails only for NaN. Converting a double outside the int range is undefined
  // in C++, so the limits are handled before the cast.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

// ---- CPlot ----

std::pair<double, double> CPlot::GetPointByIndex(std::int64_t index) const {
  // A time of -1 marks "no point"; loaded points start at time 0 or later, so the two cannot be
  // confused.
  if (index < 0 || index >= static_cast<std::int64_t>(m_points.size()) || !m_points[index])
    return {-1.0, 0.0};
  return {m_points[index]->time, m_points[index]->value};
}

std::pair<double, double> CPlot::GetPoint(std::int32_t index) const { return GetPointByIndex(index); }

// Changes the first point at or after the given time and relies on the points being in ascending
// time order. An empty slot counts as time -1, so it is passed over for times from 0 on. Past the
// last point nothing happens.
void CPlot::SetValueAtTime(double time, double value) {
  for (auto& p : m_points) {
    const double t = p ? p->time : -1.0;
    if (t >= time) {
      if (p) p->value = static_cast<float>(value);
      return;
    }
  }
}

void LoadCurveRange(CInputfile& file, int c, std::uint64_t first, std::uint64_t last, int columns,
                    CPlot& plot) {
  // The old points go first, so an invalid range leaves an empty plot rather than the previous
  // curve.
  plot.m_points.clear();
  if (first < 1) first = 1;
  if (last < first || c < 1) return;
  // Without a usable rate each sample counts as one second, so the time is simply the sample
  // number minus 1.
  const double rate = file.GetSampleRate(c) > 0 ? file.GetSampleRate(c) : 1.0;
  const std::uint64_t n = last - first + 1;
  const std::uint64_t cols = static_cast<std::uint64_t>(std::max(columns, 1));
  // A column yields up to two points, so with at most two samples per column thinning would gain
  // nothing and every sample is kept. 1000 samples on 100 columns are thinned to at most 200
  // points.
  const bool every = n <= 2 * cols;
  constexpr std::uint64_t kBlock = 1 << 16;
  std::vector<double> block(static_cast<std::size_t>(std::min(n, kBlock)));

  std::uint64_t column = 0, minPos = 0, maxPos = 0;
  double minV = 0, maxV = 0;
  bool open = false;
  const auto flush = [&] {
    if (!open) return;
    const auto add = [&](std::uint64_t s, double v) {
      plot.m_points.push_back(CPlot::Point{static_cast<float>((s - 1) / rate), static_cast<float>(v)});
    };
    // The two extremes are written in the order they occur, which keeps the times ascending as
    // SetValueAtTime needs. A column with a single sample or a constant value gives just one
    // point.
    if (minPos == maxPos) {
      add(minPos, minV);
    } else if (minPos < maxPos) {
      add(minPos, minV);
      add(maxPos, maxV);
    } else {
      add(maxPos, maxV);
      add(minPos, minV);
    }
    open = false;
  };

  for (std::uint64_t at = first; at <= last;) {
    const std::uint64_t want = std::min<std::uint64_t>(kBlock, last - at + 1);
    const std::uint64_t got = file.ReadChannelPhysical(c, at, want, block.data());
    if (got == 0) break;
    for (std::uint64_t k = 0; k < got; ++k) {
      const std::uint64_t s = at + k;
      const double v = block[k];
      if (every) {
        plot.m_points.push_back(CPlot::Point{static_cast<float>((s - 1) / rate), static_cast<float>(v)});
        continue;
      }
      // Maps the range evenly onto columns 0 to cols - 1. With n = 1000 and 100 columns, the last
      // sample gives 999 * 100 / 1000 = 99.
      const std::uint64_t col = (s - first) * cols / n;
      if (!open || col != column) {
        flush();
        column = col;
        minV = maxV = v;
        minPos = maxPos = s;
        open = true;
      } else {
        // The strict comparisons keep the earliest position of a repeated extreme.
        if (v < minV) minV = v, minPos = s;
        if (v > maxV) maxV = v, maxPos = s;
      }
    }
    at += got;
    // A short read ends the load without an error; the points gathered so far remain.
    if (got < want) break;
  }
  // A column is otherwise written only when the next one begins, so the last one needs this call.
  flush();
}

// ---- CTPlotDoc ----

CTPlotDoc::CTPlotDoc(kv::Profile* profile) : CMyPlotDoc("CTPlotDoc", profile) {}

CTPlotDoc::~CTPlotDoc() {
  // The setting is saved first and the callback comes last, when points and records are already
  // gone; the callback must not expect plot data.
  Profile().writeInt("Last_used", "ShowZoomView", m_zoomWindow ? 1 : 0);
  m_plots.clear();
  m_plotInfos.clear();
  if (m_onClosed) m_onClosed();
}

int CTPlotDoc::CurvesPerFileStrip() const {
  const int files = GetFileCount();
  // Integer division, so 7 curves in 2 files give 3. The result is 0 without files or with fewer
  // curves than files, and callers must check that before dividing by it.
  return files > 0 ? GetCurveCount() / files : 0;
}

double CTPlotDoc::GetTimeMax(int) {
  // In the XY layout record 0 supplies the x axis, so its value range takes the place of time. In
  // the pair layout the even-numbered records do so. The argument is not used.
  if (m_layoutMode & kLayoutXY) return At(m_plotInfos, 0).m_max;
  if (m_layoutMode & kLayoutPairs) return Extreme(m_plotInfos, 0, 2, Field::Max, true);
  return Extreme(m_plotInfos, 0, 1, Field::XMax, true);
}

double CTPlotDoc::GetTimeMin(int) {
  if (m_layoutMode & kLayoutXY) return At(m_plotInfos, 0).m_min;
  if (m_layoutMode & kLayoutPairs) return Extreme(m_plotInfos, 0, 2, Field::Min, false);
  return Extreme(m_plotInfos, 0, 1, Field::XMin, false);
}

namespace {

double ValueExtreme(CTPlotDoc& doc, int i, bool largest, int perFileStrip) {
  const Field f = largest ? Field::Max : Field::Min;
  const auto& list = doc.m_plotInfos;
  const std::uint32_t mode = doc.m_layoutMode;
  // A curve whose load was cut short (a read error, told) has no record: its axis spans 0.
  const bool loaded = i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<std::size_t>(i)];
  if (mode & kLayoutOneStrip) return Extreme(list, 0, 1, f, largest);
  if (mode & kLayoutShiftedStrip) return loaded ? Get(At(list, i), f) : 0;
  if (mode & kLayoutStripPerPosition) {
    // Curves of all files at one position share a strip; without files or with fewer curves
    // than files there is no such position.
    if (doc.GetFileCount() == 0 || perFileStrip == 0) return 0;
    // With 2 files of 3 curves, curve 4 has position 1, so records 1 and 4 are compared. The step
    // limit keeps leftovers out: with 7 curves, position 0 uses records 0 and 3 but not 6.
    return Extreme(list, i % perFileStrip, perFileStrip, f, largest, doc.GetFileCount());
  }
  // Record 0 is the x axis here, so the value range starts at record 1; in pairs the odd records
  // carry the values. A lone record has no partner and gives 0.
  if (mode & kLayoutXY) return list.size() <= 1 ? 0 : Extreme(list, 1, 1, f, largest);
  if (mode & kLayoutPairs) return list.size() <= 1 ? 0 : Extreme(list, 1, 2, f, largest);
  return loaded ? Get(At(list, i), f) : 0;
}

}  // namespace

double CTPlotDoc::GetValueMax(int i) { return ValueExtreme(*this, i, true, CurvesPerFileStrip()); }
double CTPlotDoc::GetValueMin(int i) { return ValueExtreme(*this, i, false, CurvesPerFileStrip()); }

int CTPlotDoc::AddFileChannels(int file, std::vector<unsigned>& channels) {
  // The default channel 1 is also written into the caller's list, which therefore changes when it
  // was empty.
  if (channels.empty()) channels.push_back(1);
  // The channel goes into the high 16 bits and the file into the low ones: channel 3 of file 2
  // becomes 0x30002.
  for (unsigned c : channels) m_curves.push_back(c << 16 | static_cast<std::uint32_t>(file));
  return static_cast<int>(channels.size());
}

SheetPoint CTPlotDoc::ValueToPoint(double t, double v, int i) {
  m_currentFile = GetCurveFile(i);
  const std::uint32_t m = m_layoutMode;
  // Throws when the record is missing, even in the XY branch, so the curve must have been loaded.
  // Pairs share the x scale of record 0.
  const CPlotInformation& r = At(m_plotInfos, (m & kLayoutPairs) ? 0 : i);
  SheetPoint p;
  double y;
  if ((m & kLayoutXY) && !(m & (kLayoutOneStrip | kLayoutShiftedStrip | kLayoutStripPerPosition))) {
    const CPlotInformation& r0 = At(m_plotInfos, 0);
    p.x = ClampToInt((t - r0.m_min) * r0.m_xScale);
    // Subtracting the axis minimum puts the smallest shown value at 0; the position is relative to
    // the strip, not to the sheet.
    y = (v - GetValueMin(0)) * At(m_plotInfos, i).m_yScale;
  } else {
    p.x = ClampToInt((t - GetTimeMin(0)) * r.m_xScale);
    y = (v - GetValueMin(i)) * r.m_yScale;
  }
  p.y = ClampToInt(y);
  return p;
}

std::pair<double, double> CTPlotDoc::PointToValue(int a, int b, int i) {
  CInputfile* file = GetCurveFile(i);
  m_currentFile = file;
  const SheetPoint o = GetStripOrigin(i, 1);
  // The mode is compared as a whole, so a further bit next to it leads to the {0, 0} at the end.
  // In this branch the first number returned is a sample number from XToSample, while the XY
  // branch returns an x value.
  if (m_layoutMode == 1 || m_layoutMode == 2) {
    const CPlotInformation& r = At(m_plotInfos, i);
    if (r.m_yScale == 0) return {0.0, 0.0};
    float value = static_cast<float>((o.y - b * m_sheet.YScale()) / r.m_yScale + r.m_min);
    const int c = SelectCurveChannel(i);
    const int store = file->GetChannelStorageType(c);
    // Integer storage cannot hold values beyond the channel's physical range, so the value is held
    // within it. Floating-point channels are not limited.
    if (store != DS_STORE_FLOAT32 && store != DS_STORE_FLOAT64)
      value = static_cast<float>(std::clamp<double>(value, file->GetPhysicalMin(c), file->GetPhysicalMax(c)));
    const double time = static_cast<double>(XToSample(a, r, 0));
    return {time, value};
  }
  if (m_layoutMode == kLayoutXY) {
    const CPlotInformation& r0 = At(m_plotInfos, 0);
    if (r0.m_xScale == 0) return {0.0, 0.0};
    const double time = (m_sheet.XScale() * a - m_sheet.Left()) / r0.m_xScale + r0.m_min;
    double value = 0;
    if (m_plotInfos.size() >= 2 && m_plotInfos[1]->m_yScale != 0)
      value = static_cast<float>((o.y - m_sheet.YScale() * b) / m_plotInfos[1]->m_yScale + m_plotInfos[1]->m_min);
    return {time, value};
  }
  return {0.0, 0.0};
}

std::uint64_t CTPlotDoc::XToSample(int a, const CPlotInformation& r, int flag) const {
  long long c = static_cast<long long>(m_sheet.XScale() * a);
  const int curves = GetCurveCount();
  // Undoes the 1500-unit shift that GetStripOrigin applies for each curve beyond the second: 4
  // curves move the position by -3000.
  if ((m_layoutMode & kLayoutShiftedStrip) && curves >= 3) c = c - curves * 1500LL + 3000;
  // Positions in the margins count as the nearest edge of the plot area, so w is never negative.
  c = std::clamp<long long>(c, m_sheet.Left(), static_cast<long long>(m_sheet.Left()) + m_sheet.PlotWidth());
  const double w = static_cast<double>(c - m_sheet.Left());
  // A record that was never loaded has no step: there is no sample to point at.
  if (r.m_xScale == 0 || r.m_sampleStep == 0) return 0;
  // Adding 0.5 before the cast rounds to the nearest sample. With w = 300, scale 100 and step 0.5,
  // flag 1 gives 6.5 and so 6. The count starts at the left edge; the range's first sample is not
  // added.
  const double s = flag == 1 ? w / r.m_xScale / r.m_sampleStep + 0.5
                             : w / r.m_xScale * 0.5 / r.m_sampleStep * r.m_sampleFactor + 0.5;
  return s > 0 ? static_cast<std::uint64_t>(s) : 0;
}

StripRect CTPlotDoc::GetStripRect() const {
  const int d = m_stripOffset;
  const int ph = m_sheet.PlotHeight();
  int h;
  if (m_layoutMode & (kLayoutOneStrip | kLayoutShiftedStrip | kLayoutXY | kLayoutPairs))
    h = ph;
  else if (m_layoutMode & kLayoutStripPerPosition)
    h = CurvesPerFileStrip() > 0 ? ph / CurvesPerFileStrip() : ph;
  else
    h = GetCurveCount() > 0 ? ph / GetCurveCount() : ph;
  // The strip offset is taken off at both ends, with y running negative: height 900 and offset 50
  // give -50 and -850.
  return {0, -d, m_sheet.PlotWidth(), d - h};
}

// A non-zero flag gives the far end of the strip less the offset, zero gives its start. With top
// 100, plot height 1200, offset 50 and 3 separate curves, curve 1 yields 850 or 500.
SheetPoint CTPlotDoc::GetStripOrigin(int i, int flag) const {
  const int d = m_stripOffset;
  const int top = m_sheet.Top(), ph = m_sheet.PlotHeight(), left = m_sheet.Left();
  const int curves = GetCurveCount();
  const int perStrip = std::max(CurvesPerFileStrip(), 1);
  const int perCurve = curves > 0 ? ph / curves : ph;
  const std::uint32_t m = m_layoutMode;
  SheetPoint p{-left, 0};
  if (m & kLayoutOneStrip) {
    p.y = flag ? top + ph - d : top;
  } else if (m & kLayoutShiftedStrip) {
    if (flag) {
      p.x = -1500 * (curves < 2 ? 0 : curves - 2) - left;
      p.y = top + ph - d;
    } else {
      if (curves >= 2) p.x = 3000 - 1500 * curves - left;
      p.y = top;
    }
  } else if (m & kLayoutStripPerPosition) {
    const int h = ph / perStrip;
    p.y = flag ? top + h * (i % perStrip + 1) - d : top + h * (i % perStrip);
  } else if (m & (kLayoutXY | kLayoutPairs)) {
    p.y = flag ? top + ph - d : top;
  } else {
    p.y = flag ? top + perCurve * (i + 1) - d : top + i * perCurve;
  }
  return p;
}

std::uint64_t CTPlotDoc::GetFirstSample(int i, bool flag) {
  CInputfile* file = GetCurveFile(i);
  const int c = SelectCurveChannel(i);
  // Samples count from 1, so time 0 is sample 1; the flag adds 0.5 to round instead of cutting
  // off. At rate 100, 0.256 s gives 26 without the flag and 27 with it.
  const double s = file->GetSampleRate(c) * m_startTime + (flag ? 1.5 : 1.0);
  return s > 0 ? static_cast<std::uint64_t>(s) : 0;
}

std::uint64_t CTPlotDoc::GetLastSample(int i, bool flag) {
  CInputfile* file = GetCurveFile(i);
  const int c = SelectCurveChannel(i);
  const double s = file->GetSampleRate(c) * m_endTime + (flag ? 1.5 : 1.0);
  const std::uint64_t last = s > 0 ? static_cast<std::uint64_t>(s) : 0;
  // Only the end is capped at the file's length. A window lying wholly behind the data gives last
  // < first, for which LoadCurveRange produces no points.
  return std::min(last, file->GetSampleCount(c));
}

std::uint64_t CTPlotDoc::GetMaxSampleCount() {
  std::uint64_t n = 0;
  for (int i = 0; i < GetCurveCount(); ++i) {
    CInputfile* file = GetCurveFile(i);
    n = std::max(n, file->GetSampleCount(SelectCurveChannel(i)));
  }
  return n;
}

double CTPlotDoc::GetSmallestSampleStep() {
  // The highest rate among the curves has the smallest step. Without curves, or without a positive
  // rate, the result is 0, so check it before dividing.
  double rate = 0;
  for (int i = 0; i < GetCurveCount(); ++i) {
    CInputfile* file = GetCurveFile(i);
    rate = std::max(rate, file->GetSampleRate(SelectCurveChannel(i)));
  }
  return rate > 0 ? 1.0 / rate : 0.0;
}

// The file names stay: the next load opens the files again.
void CTPlotDoc::CloseAllFiles() { CloseOpenFiles(); }

double CTPlotDoc::EvalApproximation(double x, int set) const {
  if (set < 0 || set >= 256) throw std::invalid_argument("approximation set out of range");
  double sum = 0;
  // A polynomial with ten coefficients, lowest power first. pow(0, 0) is 1, so x = 0 returns the
  // constant term.
  for (int k = 0; k < 10; ++k) sum += m_approximation[set][k] * std::pow(x, k);
  return sum;
}

// Treats channel c of f1 as the reference. For sine-like signals the second channel, read at the
// reference's extremes, shows amplitude times cosine of the phase, and at the reference's mean
// crossings amplitude times sine. An amplitude of 2 shifted by 30 degrees gives about 1.73 and 1,
// and atan2 returns about 30. Absolute values are used, so the result lies between 0 and 90 and
// does not tell lead from lag.
PhaseAndRatio CTPlotDoc::ComputePhaseAndRatio(std::uint64_t first, std::uint64_t last,
                                              CInputfile& f1, int c, CInputfile& f2,
                                              int d) const {
  PhaseAndRatio result;
  if (first < 1 || last <= first) return result;
  std::uint64_t max1 = 0, min1 = 0, max2 = 0, min2 = 0;
  f1.FindExtremePositions(first, last, c, &max1, &min1);
  double level = 0;
  f1.ChannelMean(first, last, c, &level);
  f2.FindExtremePositions(first, last, d, &max2, &min2);

  const double a1 = (f1.ReadValuePhysical(max1, c) - f1.ReadValuePhysical(min1, c)) / 2;
  const double a0 = std::fabs((f2.ReadValuePhysical(max1, d) - f2.ReadValuePhysical(min1, d)) / 2);
  const double a2 = std::fabs((f2.ReadValuePhysical(max2, d) - f2.ReadValuePhysical(min2, d)) / 2);
  // A reference that does not swing has no amplitude to compare with.
  if (a1 == 0) return result;

  // Both channels of the range, read in blocks; a crossing is looked for between samples k
  // and k + 1 inside the range only.
  const std::uint64_t n = last - first + 1;
  std::vector<double> ref(n), sec(n);
  const std::uint64_t got1 = f1.ReadChannelPhysical(c, first, n, ref.data());
  const std::uint64_t got2 = f2.ReadChannelPhysical(d, first, n, sec.data());
  const std::uint64_t usable = std::min(got1, got2);
  double smallest = 0, largest = 0;
  int crossings = 0;
  for (std::uint64_t k = 0; k + 1 < usable; ++k) {
    const double r = ref[k], o = ref[k + 1];
    if (!((r <= level && level <= o) || (o <= level && level <= r))) continue;
    // A flat stretch at the level crosses at its first sample.
    const double q = o == r ? sec[k] : sec[k] + (sec[k + 1] - sec[k]) / (o - r) * (level - r);
    if (crossings == 0) {
      smallest = largest = q;
    } else {
      smallest = std::min(smallest, q);
      largest = std::max(largest, q);
    }
    ++crossings;
  }
  result.valid = true;
  result.ratio = a2 / a1;
  // The spread needs two crossings; with fewer the phase is reported as 0 while the ratio still
  // counts as valid.
  result.phase = crossings >= 2 ? std::atan2((largest - smallest) / 2, a0) * 180.0 / kPi : 0.0;
  return result;
}

bool CTPlotDoc::OnNewDocument() {
  DeleteContents();
  m_value250 = 250;
  m_value170 = 170;
  return true;
}

bool CTPlotDoc::OnOpenDocument() {
  // Refusal comes before anything is changed, so the present contents survive it.
  if (m_refuseOpen) return false;
  m_value250 = 250;
  m_value170 = 170;
  return true;
}

void CTPlotDoc::DeleteContents() {
  // Drops what was computed or loaded for display, while curve list and file names are not touched
  // here. Until records are loaded again, conversions that need one throw, whereas GetValueMax and
  // GetValueMin return 0.
  m_viewState = 0;
  m_plots.clear();
  for (auto& set : m_approximation)
    for (double& c : set) c = 0;
  m_plotInfos.clear();
}
