// Command 33072 "Flextest Dauerlaufüberwachung" of the project view.
#include "gui/flextest/FlexDauer.h"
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
