// The time plot's work on positions of the shown file: step spikes, the XY readout's nearest
// sample, cut ranges marked by hand or found (flat stretches, positive stretches), and the
// document's XML form.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/tables/ReportSettings.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace {

// Samples of one channel read a window at a time; a position outside the window reads the
// window that starts a little before it, since the searches step back by short distances.
// The plot's files are kept without read buffers between loads, and a file without them
// delivers no samples: the reader holds them for its lifetime.
class ChannelReader {
 public:
  ChannelReader(CInputfile& f, int c) : m_file(f), m_channel(c), m_count(f.GetSampleCount(c)) {
    m_file.AllocateBuffers(nullptr, 0, 0);
  }
  ~ChannelReader() { m_file.FreeBuffers(); }
  ChannelReader(const ChannelReader&) = delete;
  ChannelReader& operator=(const ChannelReader&) = delete;
  std::uint64_t Count() const { return m_count; }
  // Sample s (1..Count()).
  double operator()(std::uint64_t s) {
    if (s < m_first || s >= m_first + m_values.size()) {
      m_first = s > kBack ? s - kBack : 1;
      m_values.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, m_count - m_first + 1)));
      const std::uint64_t got = m_file.ReadChannelPhysical(m_channel, m_first, m_values.size(), m_values.data());
      m_values.resize(static_cast<std::size_t>(got));
      if (s < m_first || s >= m_first + m_values.size()) return 0.0;
    }
    return m_values[static_cast<std::size_t>(s - m_first)];
  }

 private:
  static constexpr std::uint64_t kWindow = 1 << 16, kBack = 1 << 12;
  CInputfile& m_file;
  int m_channel;
  std::uint64_t m_count;
  std::uint64_t m_first = 0;
  std::vector<double> m_values;
};

void InternalError(const char* file, int line) {
  char text[512];
  kv::snprintfC(text, sizeof text, "Error in %s line %d", file, line);
  kv::userReport().show(text, "Error", kv::MsgIcon::Error);
}

}  // namespace

bool CTPlotDoc::FindStepSpike(double confidence, double threshold, std::uint64_t& searchPos,
                              std::uint64_t& start) {
  if (100 - confidence <= 0) {
    InternalError(__FILE__, __LINE__);
    return false;
  }
  CInputfile* f = GetCurveFile(0);
  ChannelReader value(*f, SelectCurveChannel(0));
  const std::uint64_t n = value.Count();
  bool found = false;
  // Every step looked at lies within the file: p + 1 and the four steps after it stop at n.
  for (std::uint64_t p = std::max<std::uint64_t>(searchPos, 1); p + 1 <= n && !found; ++p) {
    const double d = value(p + 1) - value(p);
    if (!(std::fabs(d) > threshold)) continue;
    for (std::uint64_t j = p + 2; j <= std::min(p + 5, n); ++j) {
      const double e = value(j) - value(j - 1);
      if (std::fabs(e) > threshold && (e > 0) != (d > 0)) {
        found = true;
        searchPos = j;
        m_spikeSearchPos = j;
        m_spikeFoundPos = p;
      }
    }
  }
  if (found) start = m_spikeFoundPos;
  return found;
}

std::uint64_t CTPlotDoc::NearestXYSample(std::uint64_t first, std::uint64_t last, double x, double y) {
  if (GetCurveCount() < 2) return 0;
  CInputfile* fx = GetCurveFile(0);
  const int cx = SelectCurveChannel(0);
  CInputfile* fy = GetCurveFile(1);
  const int cy = SelectCurveChannel(1);
  ChannelReader xs(*fx, cx), ys(*fy, cy);
  last = std::min({last, xs.Count() + 1, ys.Count() + 1});
  double best = 9.99e33;
  std::uint64_t index = 0;
  for (std::uint64_t i = std::max<std::uint64_t>(first, 1); i < last; ++i) {
    const double d = std::hypot(y - ys(i), x - xs(i));
    if (d < best) best = d, index = i;  // strictly nearer: the earliest of a tie stays
  }
  return index;
}

void CTPlotDoc::AddCutMark(std::uint64_t i, double t) {
  if (GetCurveCount() == 0) throw std::invalid_argument("no curve for a cut mark");
  if (m_bCutRangeStart) {
    std::erase_if(m_cutRanges, [&](const CCutInfo& r) { return r.start <= i && i <= r.end; });
    CCutInfo open;
    open.start = i;
    m_cutRanges.push_back(open);
    m_bCutRangeStart = false;
    return;
  }
  if (m_cutRanges.empty()) {
    m_bCutRangeStart = true;
    return;
  }
  CCutInfo& r = m_cutRanges.back();
  if (i < r.start) {
    r.end = r.start + 1;
    r.start = i + 1;
  } else {
    r.end = i + 1;
  }
  if (r.start == 0) r.start = 1;
  const std::uint64_t lastLoaded = m_plotInfos.empty() ? r.end : m_plotInfos[0]->m_lastSample;
  r.end = std::min(r.end, lastLoaded);
  // A range closed on the last loaded sample, or on the first, is widened to one interval;
  // that interval is what the user marked, so it is not dropped as a one-sample range below.
  bool widened = false;
  if (r.start == r.end && r.end == lastLoaded && r.start > 1) --r.start, widened = true;
  if (r.start == 1 && r.end <= 1) r.end = 2, widened = true;
  const CCutInfo fresh = r;
  if (m_cutRanges.size() > 1) {
    const double p = t * m_dRefSampleRate;
    for (std::size_t k = m_cutRanges.size() - 1; k-- > 0;) {
      const CCutInfo& o = m_cutRanges[k];
      const bool holdsT = static_cast<double>(o.start) < p && p <= static_cast<double>(o.end);
      const bool inside = o.start >= fresh.start && o.end <= fresh.end;
      if (holdsT || inside) m_cutRanges.erase(m_cutRanges.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  if (fresh.end == fresh.start + 1 && !widened) {
    m_cutRanges.pop_back();
  } else {
    // The new range goes before the first range that does not start below it.
    const std::size_t last = m_cutRanges.size() - 1;
    for (std::size_t k = 0; k < last; ++k)
      if (m_cutRanges[k].start >= fresh.start) {
        std::swap(m_cutRanges[k], m_cutRanges[last]);
        break;
      }
  }
  m_bCutRangeStart = true;
  m_bCutRangesModified = true;
  if (m_updateAllViews) m_updateAllViews();
}

void CTPlotDoc::MarkStaticRanges(double amplitude, double window) {
  m_cutRanges.clear();
  CInputfile* f = GetCurveFile(0);
  m_currentFile = f;
  const int ch = SelectCurveChannel(0);
  ChannelReader value(*f, ch);
  const double rate = f->GetSampleRate(ch);
  const std::uint64_t n = static_cast<std::uint64_t>(std::max(0.0, std::trunc(f->GetSampleRate(-1) * window)));
  // Samples are counted from 1: a range that starts at 0 s starts at sample 1.
  std::uint64_t i = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::max(0.0, std::trunc(rate * m_startTime))));
  const std::uint64_t last = std::min(value.Count(), static_cast<std::uint64_t>(std::max(0.0, std::trunc(rate * m_endTime))));
  while (i <= last) {
    const std::uint64_t s = i;
    double mx = value(i), mn = mx;
    while (i <= last) {
      const double v = value(i);
      ++i;
      mx = std::max(mx, v);
      mn = std::min(mn, v);
      if (mx - mn > amplitude) break;
    }
    if (i - s >= n && i >= s + 2) {
      CCutInfo r;
      r.start = s;
      r.end = i - 2;
      m_cutRanges.push_back(r);
      m_bCutRangeStart = true;
      m_bCutRangesModified = true;
      i = i - 1;
    } else {
      i = s + 1;
    }
  }
  if (m_updateAllViews) m_updateAllViews();
}

void CTPlotDoc::AutoSelect() {
  CInputfile* f = GetCurveFile(0);
  const int ch = SelectCurveChannel(0);
  ChannelReader value(*f, ch);
  bool inside = false;
  for (std::uint64_t i = 1; i <= value.Count(); ++i) {
    const bool positive = value(i) > 0;
    if (positive != inside) {
      AddCutMark(i, f->SampleToTime(i, ch));
      inside = positive;
    }
  }
}

bool CTPlotDoc::WriteXml(CXXMLFile& xml, CXXMLFile::CElementPart* parent, const std::string& name) const {
  if (!parent) return false;
  CXXMLFile::CElement* element = xml.AddTypedElement(parent, name, "TimePlotDoc");
  return element && WriteCurvesXml(xml, element, "BaseClass");
}

bool CTPlotDoc::ReadXml(CXXMLFile& xml, CXXMLFile::CElementPart* parent, const std::string& name) {
  if (!parent) return false;
  CXXMLFile::CElement* element = xml.FindTypedElement(parent, name, "TimePlotDoc");
  return element && ReadCurvesXml(xml, element, "BaseClass");
}

void AttachTimePlot(CReportTimeModel& page, CTPlotDoc& doc) {
  page.saveTimePlot = [&doc](CXXMLFile& xml, CXXMLFile::CElementPart* parent) { return doc.WriteXml(xml, parent, "TPlot"); };
  page.loadTimePlot = [&doc](CXXMLFile& xml, CXXMLFile::CElementPart* parent) { return doc.ReadXml(xml, parent, "TPlot"); };
}
