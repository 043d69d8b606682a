// The time plot's overview window: made and ended with the document, told the loaded range
// after every load, shown while the plot's view is active.
#include "gui/timeplot/TPlotView.h"
#include "gui/timeplot/ZoomView.h"

namespace kvgui {

CTPlotDocument::~CTPlotDocument() {
  if (CZoomView* z = zoomWindow()) {
    // The document's end records that the plot had its overview, so the pointer stays set as
    // that mark; the window no longer touches the document.
    z->ForgetOwner();
    delete z;
  }
}

CZoomView* CTPlotDocument::zoomWindow() const { return static_cast<CZoomView*>(tplot().m_zoomWindow); }

void CTPlotDocument::createZoomWindow() {
  if (zoomWindow()) return;
  auto* z = new CZoomView(tplot());
  z->show();
}

void CTPlotView::RefreshZoomWindow() {
  auto* owner = dynamic_cast<CTPlotDocument*>(document());
  CZoomView* z = owner ? owner->zoomWindow() : nullptr;
  if (!z) return;
  CTPlotDoc& doc = GetDocument();
  // The overview shows one band per curve of stacked panels only.
  if (doc.m_layoutMode != kKindStacked) {
    delete z;
    return;
  }
  if (doc.GetOpenFileCount() == 0 || doc.m_plots.empty()) {
    z->Refresh();
    return;
  }
  z->model().m_fullLength = static_cast<double>(doc.m_zoomTotalLength);
  const auto [first, last] = CZoomModel::LoadedRange(doc);
  z->SetRange(first, last);
  if (doc.m_zoomFromCurves) z->UpdateFromCurves();
  else z->UpdateTimeCurves();
}

void CTPlotView::ShowZoomWindow(bool show) {
  auto* owner = dynamic_cast<CTPlotDocument*>(document());
  if (CZoomView* z = owner ? owner->zoomWindow() : nullptr) z->setVisible(show);
}

}  // namespace kvgui
