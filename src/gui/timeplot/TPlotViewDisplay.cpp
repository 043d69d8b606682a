// What changes how the plot is shown without touching the data: the clipboard copy, the plot
// kinds, the display switches, the evaluations of the XY plot and the colour table.
#include <QApplication>
#include <QClipboard>

#include <algorithm>
#include <cstdlib>

#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotKinds.h"
#include "gui/framework/Dibutil.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/timeplot/VideoDlg.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "gui/dialogs/SelectColor.h"
#include "platform/CLocale.h"

namespace kvgui {

CVideoDlg* CTPlotView::MakeVideoDialog() { return new CVideoDlg(this); }

void CTPlotView::OpenVideo() {
  if (!m_videoDlg) {
    m_videoDlg = MakeVideoDialog();
    connect(m_videoDlg, &CVideoDlg::closed, this, [this] { StopVideoFollow(); });
    connect(this, &CTPlotView::videoPositionRequested, m_videoDlg, &CVideoDlg::SetPosition);
  }
  m_videoDlg->Show();
  QPointer<CVideoDlg> dlg = m_videoDlg;
  StartVideoFollow([dlg]() -> std::optional<double> {
    if (!dlg) return std::nullopt;
    return dlg->GetPosition();
  });
}

void CTPlotView::CloseVideo() {
  // The view is going: the window goes without telling it.
  if (!m_videoDlg) return;
  disconnect(m_videoDlg, nullptr, this, nullptr);
  delete m_videoDlg;
}

void CTPlotView::OnEditCopy() {
  // The copy leaves the mouse tools as they were: no rubber band stays switched on.
  CopyBitmapToClipboard(CaptureViewForCopy(this));
}

void CTPlotView::OnPlotKind(int id) {
  CTPlotDoc& doc = GetDocument();
  const PlotKindChange c = PlotKindCommand(id, doc.m_layoutMode, doc.GetCurveCount(), doc.GetOpenFileCount(),
                                           doc.m_bShowPoints, doc.m_bConnectPoints);
  if (!c.changed) return;
  if (c.resetApproximations) doc.m_nApproxCount = 0;
  if (c.clearZoom) doc.m_flags &= ~kModeZoom;
  if (c.connectPoints) doc.m_bConnectPoints = true;
  doc.m_layoutMode = c.kind;
  if (c.reload) Reload();
  else redrawAll();
}

void CTPlotView::OnShowPoints() {
  GetDocument().m_bShowPoints = !GetDocument().m_bShowPoints;
  redrawAll();
}

void CTPlotView::OnConnectPoints() {
  GetDocument().m_bConnectPoints = !GetDocument().m_bConnectPoints;
  redrawAll();
}

void CTPlotView::OnShowExtremes() {
  CTPlotDoc& doc = GetDocument();
  doc.m_bShowExtremes = doc.m_bShowExtremes == 0 ? 1 : 0;
  redrawAll();
}

namespace {

// A straight line: powers 0 and 1, every coefficient cleared.
void StraightLine(CTPlotDoc& doc) {
  doc.m_nApproxDegree = 1;
  std::fill(std::begin(doc.m_abApproxTerms), std::end(doc.m_abApproxTerms), false);
  doc.m_abApproxTerms[0] = doc.m_abApproxTerms[1] = true;
}

}  // namespace

void CTPlotView::OnRegressionLine() {
  CTPlotDoc& doc = GetDocument();
  if (doc.m_bApproximation) {
    doc.m_bApproximation = false;
    return;
  }
  doc.m_flags &= ~kModeZoom;
  doc.m_bApproximation = true;
  StraightLine(doc);
  for (auto& row : doc.m_approximation) std::fill(std::begin(row), std::end(row), 0.0);
  Reload();
}

void CTPlotView::OnDamping() {
  CTPlotDoc& doc = GetDocument();
  doc.m_bDamping = !doc.m_bDamping;
  if (doc.m_bDamping) {
    doc.m_flags &= ~kModeZoom;
    doc.m_bApproximation = false;
    OnRegressionLine();
  }
  Reload();
}

std::optional<std::array<bool, 10>> CTPlotView::AskApproximationTerms(const std::array<bool, 10>& terms) {
  CApproxDia dlg(this);
  dlg.m_bOrder = terms;
  if (dlg.doModal() != QDialog::Accepted) return std::nullopt;
  return dlg.m_bOrder;
}

void CTPlotView::OnApproximation() {
  CTPlotDoc& doc = GetDocument();
  doc.m_bDamping = false;
  if (doc.m_bApproxReciprocal) {
    doc.m_flags &= ~kModeZoom;
    doc.m_bApproximation = true;
    doc.m_nApproxCount = 0;
    StraightLine(doc);
    Reload();
    return;
  }
  if (doc.m_bApproximation) {
    doc.m_bApproximation = false;
    Reload();
    return;
  }
  doc.m_flags &= ~kModeZoom;
  doc.m_bApproximation = true;
  doc.m_nApproxCount = 0;
  std::array<bool, 10> terms{};
  std::copy(std::begin(doc.m_abApproxTerms), std::end(doc.m_abApproxTerms), terms.begin());
  const std::optional<std::array<bool, 10>> chosen = AskApproximationTerms(terms);
  int highest = 0;
  if (chosen)
    for (int k = 0; k < 10; ++k)
      if ((*chosen)[static_cast<std::size_t>(k)]) highest = k;
  if (!chosen || highest == 0) {
    doc.m_bApproximation = false;
    doc.m_bDamping = false;
    return;
  }
  doc.m_nApproxDegree = static_cast<std::int16_t>(highest);
  std::copy(chosen->begin(), chosen->end(), std::begin(doc.m_abApproxTerms));
  Reload();
}

void CTPlotView::OnHalfFrames() {
  CTPlotDoc& doc = GetDocument();
  doc.m_bHalfFrameMode = !doc.m_bHalfFrameMode;
  if (document()) document()->deleteContents();
  else doc.DeleteContents();
  double to = doc.m_endTime;
  CInputfile* f = doc.m_currentFile ? doc.m_currentFile : (doc.GetOpenFileCount() > 0 ? doc.GetOpenFile(0) : nullptr);
  if (!doc.m_bHalfFrameMode && f && doc.GetCurveCount() > 0) {
    // The trailing half frames come back into the shown range.
    const double halfFrames = kv::strtodC(f->GetHeaderValue("HALF_FRAMES").c_str(), nullptr);
    const double points = kv::strtodC(f->GetHeaderValue("PTS_PER_FRAME").c_str(), nullptr);
    const double rate = f->GetSampleRate(doc.SelectCurveChannel(0));
    if (rate > 0) to += halfFrames * points / rate;
  }
  doc.LoadChannels(doc.m_startTime, to, 0);
  redrawAll();
}

bool CTPlotView::RunColourTable() {
  CSelectColor dlg(this);
  return dlg.doModal() == QDialog::Accepted;
}

void CTPlotView::OnColourTable() {
  if (RunColourTable()) Reload();
}

}  // namespace kvgui
