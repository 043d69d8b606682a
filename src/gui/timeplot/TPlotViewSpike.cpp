// The time-plot view's spike search and repair: single-sample spikes of the first curve's
// channel are found one after the other, each shown with the samples around it, and replaced
// by the straight line between their neighbours in the data file itself, one at a time or all
// at once.
#include <algorithm>

#include "core/dataio/Inputfile.h"
#include "core/processing/Spike.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/processing/Stoer.h"
#include "gui/timeplot/TPlotView.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

// Samples shown on either side of a spike.
constexpr std::uint64_t kSpikeMargin = 50;

// The plot's files are kept without read buffers between loads; a search or a read holds them.
class HeldBuffers {
 public:
  explicit HeldBuffers(CInputfile& f) : m_file(f) { m_file.AllocateBuffers(nullptr, 0, 0); }
  ~HeldBuffers() { m_file.FreeBuffers(); }
  HeldBuffers(const HeldBuffers&) = delete;
  HeldBuffers& operator=(const HeldBuffers&) = delete;

 private:
  CInputfile& m_file;
};

bool Find(const CSpike& finder, CInputfile* file, int channel, std::uint64_t& before, std::uint64_t& after,
          double threshold) {
  if (!file) return false;
  HeldBuffers held(*file);
  return finder.FindSpike(channel, *file, before, after, threshold);
}

double ValueAt(CInputfile& file, int channel, std::uint64_t index) {
  HeldBuffers held(file);
  double v = 0.0;
  file.ReadChannelPhysical(channel, index, 1, &v);
  return v;
}

}  // namespace

bool CTPlotView::RunSpikeDialog() { return m_pSpikeDlg && m_pSpikeDlg->doModal() == QDialog::Accepted; }

void CTPlotView::OnSpike() {
  m_nSpikeFoundPos = 1;
  m_nSpikeSearchPos = 1;
  if (!m_pSpikeDlg) m_pSpikeDlg = std::make_unique<CStoer>(1.0, 1.0, this);
  if (!RunSpikeDialog()) {
    m_pSpikeDlg.reset();
    return;
  }
  SearchSpike(1);
}

void CTPlotView::EndSpikeSearch() {
  GetDocument().m_bSpikeMode = false;
  m_pSpikeDlg.reset();
}

void CTPlotView::ShowSamples(std::uint64_t first, std::uint64_t last) {
  CTPlotDoc& doc = GetDocument();
  if (document()) document()->deleteContents();
  else doc.DeleteContents();
  const double rate = doc.m_dRefSampleRate > 0 ? doc.m_dRefSampleRate : 1.0;
  doc.LoadChannelsByIndex(first, last, static_cast<double>(first - 1) / rate);
  redrawAll();
}

bool CTPlotView::RepairSpike(std::uint64_t before, std::uint64_t after) {
  CTPlotDoc& doc = GetDocument();
  if (m_bSpikeFirstCorrection) {
    // A backup that was asked for and failed stops the repair: the file stays as it was.
    if (!AskBackup()) return false;
    m_bSpikeFirstCorrection = false;
  }
  const int channel = doc.SelectCurveChannel(0);
  CInputfile* file = doc.GetCurveFile(0);
  if (!file) return false;
  const double a = ValueAt(*file, channel, before), b = ValueAt(*file, channel, after);
  doc.DrawLine(channel, before, a, after, b, kModeLine);
  return true;
}

void CTPlotView::SearchSpike(std::uint64_t start) {
  CTPlotDoc& doc = GetDocument();
  if (!m_pSpikeDlg || doc.GetCurveCount() == 0) return;
  const CSpike finder;
  // "Nächste Störung" and a single repair go on from the spike just shown; the loop does what
  // scrolling right in spike mode does, without nesting a dialog per spike.
  for (;;) {
    m_dSpikeThreshold = m_pSpikeDlg->m_allowedDifference;
    const int channel = doc.SelectCurveChannel(0);
    m_nSpikeSearchPos = start;
    CInputfile* file = doc.GetCurveFile(0);
    if (!Find(finder, file, channel, m_nSpikeSearchPos, m_nSpikeFoundPos, m_dSpikeThreshold)) {
      Message("Keine Störung (mehr) entdeckt!!", "INFORMATION", static_cast<int>(kv::MsgIcon::Error));
      EndSpikeSearch();
      return;
    }
    const std::uint64_t count = doc.GetMaxSampleCount();
    const std::uint64_t lo = m_nSpikeSearchPos >= kSpikeMargin ? m_nSpikeSearchPos - kSpikeMargin : 1;
    const std::uint64_t hi = std::min(m_nSpikeSearchPos + kSpikeMargin, count);
    ShowSamples(lo, hi);
    doc.m_bSpikeMode = true;
    doc.m_spikeSearchPos = m_nSpikeSearchPos;
    doc.m_spikeFoundPos = m_nSpikeFoundPos;
    if (!RunSpikeDialog()) {
      EndSpikeSearch();
      return;
    }
    const CStoer& dlg = *m_pSpikeDlg;
    if (dlg.m_correct || dlg.m_correctAll) {
      if (!RepairSpike(m_nSpikeSearchPos, m_nSpikeFoundPos)) {
        EndSpikeSearch();
        redrawAll();
        return;
      }
    }
    if (dlg.m_correctAll) {
      ProgressBarWindow progress(this);
      progress.setCaption("Störungsbehebung");
      progress.show();
      int shown = 0;
      std::uint64_t last = m_nSpikeSearchPos;
      std::uint64_t pos = m_nSpikeFoundPos, found = 0;
      for (;;) {
        // Every repair reopens the file: take it anew for each search.
        CInputfile* f = doc.GetCurveFile(0);
        if (!Find(finder, f, channel, pos, found, m_dSpikeThreshold)) break;
        const int percent = count ? static_cast<int>(pos * 100 / count) : 100;
        if (percent > shown) {
          shown = percent;
          progress.setBar(percent, "");
          progress.processEvents();
        }
        const double a = ValueAt(*f, channel, pos), b = ValueAt(*f, channel, found);
        doc.DrawLine(channel, pos, a, found, b, kModeLine);
        last = pos;
        pos = found;
      }
      m_nSpikeSearchPos = last;
      m_nSpikeFoundPos = pos;
      progress.close();
      ShowSamples(lo, std::min(last + kSpikeMargin, count));
      EndSpikeSearch();
      return;
    }
    start = doc.m_spikeFoundPos;
  }
}

}  // namespace kvgui
