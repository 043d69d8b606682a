// Commands 33072 "Flextest Dauerlaufüberwachung" and 33071 "Flextest Schädigungsrechnung -
// Einstellungen" of the project view, and the main frame's 33228 "FlexTest Überwachung".
#include "core/project/ProjektDoc.h"
#include "gui/flextest/FlexDauer.h"
#include "gui/flextest/FlexNewDialog.h"
#include "gui/flextest/Flextest.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/GenDockablePane.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"

void CProjektView::OnEnduranceMonitor() {
  CDataDocument* d = dataDocument();
  CKolvarApp* app = CKolvarApp::instance();
  CMainFrame* frame = app ? app->MainFrame() : nullptr;
  if (!d || d->data().m_files.empty() || !frame || !frame->EnduranceMonitor()) return;
  kvgui::CFlexDauer* monitor = frame->EnduranceMonitor();
  monitor->Monitor().m_bReportMissingFlex = true;
  monitor->Monitor().m_bReadTrendOnLoad = true;
  // A closing time plot makes the monitor forget its trend plot.
  frame->SetFlexTestTarget([monitor] { monitor->ResetTrendPlot(); });
  monitor->StartMonitoring(d->data(), true);
  monitor->update();
  if (CGenDockablePane* pane = frame->EndurancePane()) pane->ShowAndFocus();
}

void CProjektView::OnFlexTestSettings() {
  CDataDocument* d = dataDocument();
  auto* project = d ? dynamic_cast<CProjektDoc*>(&d->data()) : nullptr;
  if (!project) return;
  CKolvarApp* app = CKolvarApp::instance();
  CMainFrame* frame = app ? app->MainFrame() : nullptr;
  kvgui::CFlextest dlg(*project, frame ? frame->EnduranceMonitor() : nullptr);
  dlg.doModal();
}

void CMainFrame::OnNewFlexTestProject() {
  kvgui::CFlexNewDialog dlg;
  if (dlg.doModal() != QDialog::Accepted) return;
  auto* d = dynamic_cast<CDataDocument*>(m_theApp->OpenDocumentFile(dlg.ProjectFile()));
  auto* project = d ? dynamic_cast<CProjektDoc*>(&d->data()) : nullptr;
  if (!project) return;
  auto* settings = new kvgui::CFlextest(*project, EnduranceMonitor());
  settings->CreateAsMDIChild();
  if (settings->Declined()) {
    settings->reject();
    return;
  }
  // The settings edit the document's project: they go when it goes.
  QObject::connect(d, &QObject::destroyed, settings, [settings] { settings->reject(); });
}
