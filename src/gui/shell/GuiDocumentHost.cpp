#include "gui/shell/GuiDocumentHost.h"

#include <QMdiArea>
#include <QPointer>

#include <algorithm>
#include <map>

#include "core/batch/BatchAnalysis.h"
#include "core/project/BatchResultHost.h"
#include "core/project/ProFrqDoc.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/ProjektDoc.h"
#include "core/project/RainSDoc.h"
#include "gui/counting/IterTrendDlg.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/shell/DataDocView.h"
#include "gui/framework/ChildFrame.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ProFrqView.h"
#include "gui/shell/ProRaiView.h"
#include "gui/shell/RainSDocView.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::Q;

}  // namespace

CKolvarDoc* CGuiDocumentHost::CoreDocument(kvgui::Document* doc) {
  if (auto* d = qobject_cast<CDataDocument*>(doc)) return &d->data();
  if (auto* d = qobject_cast<CProFrqDocument*>(doc)) return &d->data();
  if (auto* d = qobject_cast<CProRaiDocument*>(doc)) return &d->data();
  if (auto* d = qobject_cast<CRainSDocument*>(doc)) return &d->data();
  return nullptr;
}

kvgui::Document* CGuiDocumentHost::WindowDocument(const CKolvarDoc& doc) const {
  for (kvgui::Document* d : m_app.documents())
    if (CoreDocument(d) == &doc) return d;
  return nullptr;
}

bool CGuiDocumentHost::OpenDocumentFile(const CFilename& path) {
  return m_app.OpenDocumentFile(Q(path)) != nullptr;
}

bool CGuiDocumentHost::OpenTimePlotWithResult(const CFilename& input, const CFilename& output,
                                              const std::vector<CInputfileinfo>& files) {
  kvgui::DocTemplate* t = m_app.docTemplate(CKolvarApp::kTimePlotTemplate);
  auto* plot = t ? qobject_cast<kvgui::CTPlotDocument*>(t->openDocumentFile(Q(input), true)) : nullptr;
  if (!plot) return false;
  if (!files.empty()) plot->tplot().SetFileList(&files, nullptr);
  // Input and result in one strip, so that the change shows curve on curve.
  plot->tplot().m_layoutMode = 2;
  plot->tplot().OpenTimeFiles(output);
  return true;
}

CKolvarDoc* CGuiDocumentHost::NewProjectDocument(ProjectKind kind) {
  std::size_t position = CKolvarApp::kProjectTemplate;
  if (kind == ProjectKind::CountingResults) position = CKolvarApp::kCountingProjectTemplate;
  if (kind == ProjectKind::Frequency) position = CKolvarApp::kFrequencyProjectTemplate;
  kvgui::DocTemplate* t = m_app.docTemplate(position);
  // A kind whose document class is not part of the program yet makes no window.
  if (!t || !t->isAvailable()) return nullptr;
  kvgui::Document* doc = t->openDocumentFile(QString(), true);
  CKolvarDoc* core = CoreDocument(doc);
  if (doc && !core) doc->closeAllFrames();
  return core;
}

bool CGuiDocumentHost::TakeFileList(CKolvarDoc& doc, std::vector<CInputfileinfo> files) {
  const bool taken = CDocumentHost::TakeFileList(doc, std::move(files));
  if (kvgui::Document* d = WindowDocument(doc)) {
    d->updateAllViews(nullptr);
    // The window was made empty a moment ago: it takes the size its files ask for.
    if (CMainFrame* main = m_app.MainFrame())
      for (kvgui::View* v : d->views())
        if (kvgui::ChildFrame* f = v->frame()) main->placeNewFrame(f);
  }
  return taken;
}

bool CGuiDocumentHost::SaveDocument(CKolvarDoc& doc, const CFilename& path) {
  kvgui::Document* d = WindowDocument(doc);
  if (!d) return false;
  if (!d->onSaveDocument(Q(path))) return false;
  d->setPathName(Q(path), true);
  d->updateAllViews(nullptr);
  return true;
}

void CGuiDocumentHost::CloseDocument(CKolvarDoc& doc) {
  if (kvgui::Document* d = WindowDocument(doc)) {
    d->setModified(false);
    d->closeAllFrames();
  }
}

namespace {

// Weak pointers: a window outliving its document at the program's end is never deleted by a
// static destructor after the application is gone.
std::map<kvgui::Document*, QPointer<kvgui::CIterTrend>>& TrendWindows() {
  static std::map<kvgui::Document*, QPointer<kvgui::CIterTrend>> windows;
  return windows;
}

// The results of a run over a document that has a window: with the damage trend in the window's
// trend window.
class CTrendBatchResults final : public CHostedBatchResults {
 public:
  CTrendBatchResults(CDocumentHost& host, kv::UserReport& report, OpenFn open, kvgui::Document* window)
      : CHostedBatchResults(host, report, std::move(open)), m_window(window) {}
  bool HasTrendWindow() const override { return m_window != nullptr; }
  void ShowDamageTrend(const CDamageTrend& trend) override { ShowDamageTrendOf(m_window, trend); }

 private:
  kvgui::Document* m_window;
};

}  // namespace

namespace {

// A window of its own beside the results: in the bottom right corner of the main window's work
// area, where it covers neither the menus and tool bars nor the results' windows, which open
// from the top left. A window wider than the work area reaches out over the panes beside it.
void PlaceInWorkArea(QWidget& window) {
  CKolvarApp* app = CKolvarApp::instance();
  CMainFrame* main = app ? app->MainFrame() : nullptr;
  if (!main || !main->isVisible()) return;
  const QRect area(main->mdiArea()->mapToGlobal(QPoint(0, 0)), main->mdiArea()->size());
  const QRect inside(main->mapToGlobal(QPoint(0, 0)), main->size());
  const QSize frame = window.frameGeometry().size() - window.size();
  window.resize(window.size().boundedTo(QSize(inside.width(), area.height()) - frame));
  const QSize whole = window.frameGeometry().size();
  window.move(std::max(inside.left(), area.right() + 1 - whole.width()), std::max(area.top(), area.bottom() + 1 - whole.height()));
}

}  // namespace

kvgui::CIterTrend* TrendWindowOf(kvgui::Document* doc) {
  auto it = TrendWindows().find(doc);
  return it == TrendWindows().end() ? nullptr : it->second.data();
}

void ShowDamageTrendOf(kvgui::Document* doc, const CDamageTrend& trend) {
  if (!doc || trend.damages.size() < 2) return;
  auto& slot = TrendWindows()[doc];
  if (!slot) {
    slot = new kvgui::CIterTrend();
    QObject::connect(doc, &QObject::destroyed, [doc] {
      auto it = TrendWindows().find(doc);
      if (it == TrendWindows().end()) return;
      delete it->second.data();
      TrendWindows().erase(it);
    });
  }
  // The damages count channels from 1; every file gets as many as the widest.
  std::size_t n = 0;
  for (const auto& d : trend.damages) n = std::max(n, d.size() > 0 ? d.size() - 1 : 0);
  std::vector<std::vector<double>> values;
  for (const auto& d : trend.damages) {
    std::vector<double> row(n, 0.0);
    for (std::size_t c = 1; c < d.size(); ++c) row[c - 1] = d[c];
    values.push_back(std::move(row));
  }
  slot->Init(values, trend.channelNames);
  slot->FillChannelTable();
  slot->SetTitle(61229);
  const bool placed = slot->isVisible();
  slot->show();
  if (!placed) PlaceInWorkArea(*slot);
}

void RunBatchShowingResults(QWidget* parent, CKolvarDoc& doc, kv::UserReport& report,
                            std::function<bool(const CFilename&)> open) {
  kvgui::AbortWindow progress(parent);
  progress.show();
  CKolvarApp* app = CKolvarApp::instance();
  if (!app) {
    RunDataProcessing(doc, progress, report);
    return;
  }
  CGuiDocumentHost documents(*app);
  // Only a time-data project owns a trend window; the batch of a counting-result or frequency
  // project, or of a single file, opens none.
  const bool timeDataProject = dynamic_cast<CProjektDoc*>(&doc) && !dynamic_cast<CProFrqDoc*>(&doc);
  CTrendBatchResults results(documents, report, std::move(open),
                             timeDataProject ? documents.WindowDocument(doc) : nullptr);
  RunDataProcessing(doc, progress, report, &results);
  progress.hide();
}
