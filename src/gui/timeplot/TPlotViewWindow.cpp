// The time window of the plot moved, widened and taken back, and the defined-channel step.
#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotWindow.h"
#include "gui/timeplot/TPlotView.h"

namespace kvgui {

namespace {

// The smallest sample interval of the curves; a plot without curves has none.
double SampleInterval(CTPlotDoc& doc) { return doc.GetSmallestSampleStep(); }

}  // namespace

// UnzoomWindow works out the wider window from the present one and the longest duration; when it
// asks for a beep, the window and the zoom stack stay as they are.
void CTPlotView::OnUnzoom() {
  CTPlotDoc& doc = GetDocument();
  const TimeWindowStep s = UnzoomWindow(doc.m_startTime, doc.m_endTime, doc.GetMaxDuration());
  if (s.beep) {
    Beep();
    return;
  }
  // The window being left goes on the stack before the reload, so that OnUnzoomStep can bring it
  // back.
  doc.PushZoom(doc.m_startTime, doc.m_endTime);
  doc.m_bShowPoints = false;
  m_bShowDamage = false;
  ReloadRange(s.from, s.to);
}

// Goes back to the window pushed last. The window being left is not pushed in turn, and an empty
// stack gives only a beep.
void CTPlotView::OnUnzoomStep() {
  CTPlotDoc& doc = GetDocument();
  double from = 0, to = 0;
  if (!doc.PopZoom(from, to)) {
    Beep();
    return;
  }
  m_bShowDamage = false;
  --m_nZoomDepth;
  if (m_nZoomDepth == 0) doc.m_bShowPoints = false;
  ReloadRange(from, to);
}

void CTPlotView::OnScrollLeft() {
  CTPlotDoc& doc = GetDocument();
  if (doc.GetOpenFileCount() == 0) return;
  doc.m_currentFile = doc.GetOpenFile(0);
  TakeWindowStep(ScrollLeftWindow(doc.m_startTime, doc.m_endTime, SampleInterval(doc)));
}

void CTPlotView::OnScrollStart() {
  CTPlotDoc& doc = GetDocument();
  TakeWindowStep(ScrollStartWindow(doc.m_startTime, doc.m_endTime, SampleInterval(doc)));
}

void CTPlotView::OnScrollEnd() {
  CTPlotDoc& doc = GetDocument();
  TakeWindowStep(ScrollEndWindow(doc.m_startTime, doc.m_endTime, doc.GetMaxDuration(), SampleInterval(doc)));
}

void CTPlotView::OnDoubleWindow() {
  CTPlotDoc& doc = GetDocument();
  TakeWindowStep(DoubleWindow(doc.m_startTime, doc.m_endTime, doc.GetMaxDuration(), SampleInterval(doc)));
}

// Common end of the scroll and doubling commands: a beep step changes nothing, any other is pushed
// and loaded.
void CTPlotView::TakeWindowStep(const TimeWindowStep& s) {
  if (s.beep) {
    Beep();
    return;
  }
  CTPlotDoc& doc = GetDocument();
  if (s.wholeFile) {
    doc.m_bShowPoints = false;
    m_nZoomDepth = 0;
  }
  m_bShowDamage = false;
  doc.PushZoom(doc.m_startTime, doc.m_endTime);
  ReloadRange(s.from, s.to);
}

// Channel groups take precedence and see only the sign, with 0 counting as backward; without
// groups, only the four layouts listed below step.
void CTPlotView::OnDefinedChannels(int direction) {
  if (!channelGroups().empty()) {
    SelectChannelGroup(direction > 0 ? 1 : -1);
    return;
  }
  const std::uint32_t kind = GetDocument().m_layoutMode;
  if (kind == kKindXY || kind == kKindOverlay || kind == kKindOverlayAxes || kind == kKindStacked)
    StepDefinedChannels(direction);
}

void CTPlotView::StepDefinedChannels(int direction) {
  CTPlotDoc& doc = GetDocument();
  doc.m_nApproxCount = 0;
  m_bShowDamage = false;
  // Works on a copy with the channel in the upper 16 bits and the file number in the lower:
  // channel 5 of file 2 becomes 0x00050002.
  std::vector<std::uint32_t> curves(doc.m_curves.begin(), doc.m_curves.end());
  // Channel numbers as the files know them, before the step.
  for (int i = 0; i < doc.GetCurveCount(); ++i)
    curves[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(doc.SelectCurveChannel(i)) << 16 |
                                          static_cast<std::uint32_t>(doc.GetCurveFileNumber(i));
  // The leading :: reaches the free function, which this method's own name would hide. File
  // numbers count from 1 and open files from 0; a number out of range reports no channels.
  const auto stepped = ::StepDefinedChannels(curves, direction, [&doc](int file) {
    return file >= 1 && file <= doc.GetOpenFileCount() ? static_cast<unsigned>(doc.GetOpenFile(file - 1)->GetChannelCount())
                                                       : 0u;
  });
  for (std::size_t i = 0; i < stepped.size(); ++i) doc.m_curves[i] = stepped[i];
  Reload();
}

}  // namespace kvgui
