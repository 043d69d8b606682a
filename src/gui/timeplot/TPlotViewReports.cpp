// The time plot's page series: the document's page table shown page by page over the project's
// files, in the order the core schedule gives, each page printed or saved as a picture.
#include <QPrinter>

#include "core/documents/TPlotReports.h"
#include "gui/timeplot/TPlotView.h"

namespace kvgui {

bool CTPlotView::OutputAutoPlotPage() {
  if (GetDocument().m_autoPlot.pictureOutput) return SaveGraphicAs();
  QPrinter printer(QPrinter::HighResolution);
  return PrintPlot(printer);
}

void CTPlotView::ShowAutoPlotPage(int row, const std::string& titleSource) {
  CTPlotDoc& doc = GetDocument();
  const CTPlotDoc::AutoPlotTable& t = doc.m_autoPlot;
  const std::vector<int>& channels = t.rows.at(static_cast<std::size_t>(row));
  doc.m_pictureFile = CFilename();
  doc.m_curves.clear();
  for (std::uint32_t curve : AutoPlotPageCurves(channels, t.perPlot, doc.GetOpenFileCount())) doc.m_curves.push_back(curve);
  SetAutoPlotScales(doc.m_scaleInfos, channels, t.perPlot, t.scaleMin, t.scaleMax);
  if (Document* d = document()) d->setTitle(QString::fromStdString(AutoPlotPageTitle(titleSource)));
  doc.DeleteContents();
  doc.LoadChannels(doc.m_startTime, doc.m_endTime, 0.0);
  redrawAll();
}

void CTPlotView::RunAutoPlot() {
  CTPlotDoc& doc = GetDocument();
  const CTPlotDoc::AutoPlotTable& t = doc.m_autoPlot;
  if (t.rows.empty() || doc.m_fileNames.empty()) return;
  if (doc.GetOpenFileCount() > 0) doc.m_currentFile = doc.GetOpenFile(0);
  const std::vector<CInputfileinfo>* project = doc.m_currentFileInfo;
  const int entries = project ? static_cast<int>(project->size()) : 0;
  const int groupCounter = doc.m_fileGroups.empty() ? 0 : static_cast<int>(doc.m_fileGroups.size()) - 1;
  // A plot without a project is one pass over its own file.
  const int passes = std::max(1, AutoPlotPassCount(entries, doc.GetOpenFileCount(), groupCounter));
  AutoPlotSettings s;
  s.rows = static_cast<int>(t.rows.size());
  s.passes = passes;
  s.perFileOrder = t.perFileOrder;
  s.severalReports = t.severalReports;
  s.reportOutput = doc.m_wordOutput != 0;
  for (const AutoPlotStep& step : AutoPlotSchedule(s)) {
    switch (step.kind) {
      case AutoPlotStep::Page: {
        std::string source = doc.m_fileNames.front();
        if (step.titleFromProject && project && step.pass < entries) {
          const CInputfileinfo& e = (*project)[static_cast<std::size_t>(step.pass)];
          source = std::string(e.Directory) + std::string(e.FileName);
        }
        ShowAutoPlotPage(step.row, source);
        // A page that could not be written has been reported; the series goes on.
        OutputAutoPlotPage();
        break;
      }
      case AutoPlotStep::NextFile: OnNextFile(); break;
      // Report documents are filled by the picture output as its pages are saved.
      case AutoPlotStep::OpenReport:
      case AutoPlotStep::CloseReport: break;
    }
  }
}

}  // namespace kvgui
