// The time plot's command table on the view: the menu with its keys, the snapshot the enable
// and check rules read, the update handlers that apply them, and the mouse-tool switches.
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>
#include <map>

#include "core/dataio/Inputfile.h"
#include "gui/framework/MainWindow.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/timeplot/ZoomView.h"

namespace kvgui {

QList<QMenu*> CTPlotView::BuildMenu(MainWindow& main) {
  const auto T = [](const char* s) { return QCoreApplication::translate("kolvar", s); };
  std::map<int, QKeySequence> keys;
  for (const TPlotKey& k : TimePlotKeys())
    keys[k.id] = QKeySequence((k.ctrl ? Qt::CTRL : Qt::KeyboardModifier(0)) | Qt::Key(k.key));
  QList<QMenu*> popups;
  for (const char* title : kTimePlotPopups) popups << main.makePopup(T(title));
  for (const TPlotMenuEntry& e : TimePlotMenu()) {
    const auto key = keys.find(e.id);
    main.addCommand(popups[e.popup], e.id, T(e.caption), key == keys.end() ? QKeySequence() : key->second);
  }
  return popups;
}

TPlotCommandContext CTPlotView::CommandContext() const {
  CTPlotDoc& doc = GetDocument();
  TPlotCommandContext c;
  c.kind = doc.m_layoutMode;
  c.flags = doc.m_flags;
  c.curves = doc.GetCurveCount();
  c.openFiles = doc.GetOpenFileCount();
  c.mixedRates = doc.m_bMixedRates;
  c.reduced = doc.m_bReduced;
  c.cutRanges = static_cast<int>(doc.m_cutRanges.size());
  c.approximations = doc.m_nApproxCount;
  c.storedGroups = static_cast<int>(channelGroups().size());
  c.groupCount = c.storedGroups;
  c.projectFiles = doc.m_currentFileInfo ? static_cast<int>(doc.m_currentFileInfo->size()) : 0;
  c.halfFramesIgnored = doc.m_bHalfFrameMode;
  c.anyHalfFrames = doc.m_bHalfFrames;
  c.timeFlags = doc.m_bTimeFlags;
  std::map<int, int> perFile;
  for (int i = 0; i < c.curves; ++i) ++perFile[doc.GetCurveFileNumber(i)];
  c.sameCurvesPerFile = static_cast<int>(perFile.size()) == c.openFiles &&
                        std::all_of(perFile.begin(), perFile.end(),
                                    [&](const auto& p) { return p.second == perFile.begin()->second; });
  for (int k = 1; k < c.openFiles; ++k)
    if (doc.GetOpenFile(k)->GetChannelCount() != doc.GetOpenFile(0)->GetChannelCount()) c.channelCountsDiffer = true;
  for (const auto& p : doc.m_plots)
    if (p) c.maxStoredPoints = std::max(c.maxStoredPoints, static_cast<int>(p->m_points.size()));
  auto* owner = dynamic_cast<CTPlotDocument*>(document());
  c.zoomWindow = owner && owner->zoomWindow();
  c.autoUpdate = m_bAutoUpdate;
  c.showExtremes = doc.m_bShowExtremes != 0;
  c.showPoints = doc.m_bShowPoints;
  c.connectPoints = doc.m_bConnectPoints;
  c.damping = doc.m_bDamping;
  c.approximation = doc.m_bApproximation;
  CTPWert* pane = ValuePane();
  c.valuePaneShown = pane && pane->isVisible();
  return c;
}

void CTPlotView::RegisterCommandRules() {
  std::vector<int> ids;
  for (const TPlotMenuEntry& e : TimePlotMenu()) ids.push_back(e.id);
  for (int id : {33112, 32884}) ids.push_back(id);
  const TPlotCommandContext none;
  for (int id : ids) {
    if (!TimePlotCommandRule(id, none)) continue;
    CommandTarget::onUpdate(id, [this, id](CommandState& s) {
      const TPlotCommandContext c = CommandContext();
      const TPlotCommandRule r = *TimePlotCommandRule(id, c);
      CTPlotDoc& doc = GetDocument();
      doc.m_flags = (doc.m_flags & ~r.clearsOnUpdate) | r.setsOnUpdate;
      if (r.destroyZoomWindow)
        if (auto* owner = dynamic_cast<CTPlotDocument*>(document())) delete owner->zoomWindow();
      // A command without a handler here stays disabled whatever its rule says.
      s.enabled = r.enabled && hasHandler(id);
      s.checkable = r.checkable;
      s.checked = r.checked;
    });
  }
  for (int id : {32800, 32798, 32821, 32825, 32882, 33255}) onCommand(id, [this, id] { OnModeSwitch(id); });
  onCommand(32803, [this] { OnRedraw(); });
  onCommand(33112, [this] { OnToggleZoomWindow(); });
  // Command 3 leaves the video follow.
  onCommand(3, [this] { GetDocument().m_flags &= ~kModeVideo; });
  onCommand(32801, [this] {
    GetDocument().m_flags ^= kModeAxes;
    redrawAll();
  });
  onCommand(32799, [this] {
    GetDocument().m_flags ^= kModeGrid;
    redrawAll();
  });
}

void CTPlotView::OnModeSwitch(int id) {
  const TPlotModeSwitch* sw = TimePlotModeSwitch(id);
  if (!sw) return;
  CTPlotDoc& doc = GetDocument();
  doc.m_flags = ApplyModeSwitch(*sw, doc.m_flags);
  const bool on = (doc.m_flags & sw->bit) != 0;
  switch (id) {
    case 32800:
      if (CTPWert* pane = ValuePane()) {
        QWidget* shown = qobject_cast<QDockWidget*>(pane->parentWidget()) ? pane->parentWidget() : pane;
        shown->setVisible(on);
        if (on) pane->setFocus();
      }
      break;
    case 32825: redrawAll(); break;
    case 33255:
      if (on) m_bGpsArmed = true;
      break;
    default: break;
  }
}

void CTPlotView::OnValueWindowClosed() { GetDocument().m_flags &= ~kDrawingToolBits; }

void CTPlotView::OnRedraw() { redrawAll(); }

void CTPlotView::OnToggleZoomWindow() {
  auto* owner = dynamic_cast<CTPlotDocument*>(document());
  if (!owner) return;
  if (CZoomView* z = owner->zoomWindow()) {
    delete z;
    return;
  }
  owner->createZoomWindow();
  if (CZoomView* z = owner->zoomWindow()) z->model().m_rebuild = 1;
  RefreshZoomWindow();
  setFocus();
  redrawAll();
}

}  // namespace kvgui
