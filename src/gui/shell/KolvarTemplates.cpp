// The document types of the program in their fixed order. The order is the position other
// parts of the program pick templates by, and it decides which template wins when two claim one
// extension. A type whose document class comes with a later part of the program is registered
// without factories: it keeps its position and its extension, and opening such a file says so.
#include <QStatusBar>

#include "gui/charts/TestdrawView.h"
#include "gui/framework/ChildFrame.h"
#include "gui/frequency/MatrixDialogs.h"
#include "gui/plots/3DimView.h"
#include "gui/plots/MatrixView.h"
#include "gui/reports/WordReport.h"
#include "gui/plots/OneDimView.h"
#include "gui/plots/WaterView.h"
#include "gui/shell/ChildFrameTab.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/ProFrqView.h"
#include "gui/shell/ProRaiView.h"
#include "gui/shell/RainSDocView.h"
#include "gui/shell/GenDockablePane.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/TabbedViewDoc.h"
#include "gui/shell/TextDoc.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/pictures/TinterView.h"

namespace {

// One row of the table below. A row carries only the number and the text; the document, view and
// menu classes are chosen in RegisterTemplates from the row's position.
struct TemplateRow {
  // Not unique, so it cannot identify a template: positions 4 and 10 both carry 6. Code that needs
  // a particular template has to go by position.
  int resource;
  // Fields are separated by newlines, and an empty field still counts. Row 16 splits into an empty
  // window title, "Tabbed" twice, an empty filter name and extension, then "TabbedView.Document"
  // and "Tabbed Document"; dropping one of its bare newlines would move the identifier into the
  // extension field.
  const char* docString;
};

// Position, resource number and description string (window title, document name, new-file
// name, filter name, filter extension, type identifier, type name).
constexpr TemplateRow kTemplates[] = {
    {2, "\nKOLVAR-Lab \nMulti Document\nProjekt Files (*.PRJ)\n.PRJ"},                 // 0
    {3, "\nKOLVAR-Lab \nText Document\nStatistik Files (*.STC)\n.STC"},                // 1
    {4, "\nKOLVAR-Lab \nSingle Document\nLuran Files (*.RMS)\n.RMS"},                  // 2
    {5, "\nKOLVAR-Lab \nTimePlot Document\nTime Plots (*.PLT)\n.PLT"},                 // 3
    {6, "\nKOLVAR-Lab \nMatrix File\nRPC Files (*PSD)\n.PSD"},                         // 4
    {7, "\nKOLVAR-Lab \nSingle Document\nRPC Files (*.RSP)\n.RSP"},                    // 5
    {8, "\nKOLVAR-Lab \nSingle Document\nRPC Files (*.RSP)\n.RSP"},                    // 6
    {11, "\nKOLVAR-Lab \n 3Dim. Plot Document\n 3 Dim Plot"},                          // 7
    {10, "\nKOLVAR-Lab \nSingle Document\nRainflow Files (*.RAI)\n.RAI"},              // 8
    {12, "\nKOLVAR-Lab \nProjekt Document\nKlassier-Ergebnisse (*.PRC)\n.PRC"},        // 9
    {6, "\nKOLVAR-Lab \nMatrix File\nRPC Files (*PSD)\n.PSD"},                         // 10
    {13, "\nKOLVAR-Lab \nDucument\nKlassier-Ergebnisse (*.RAI)\n.RAI"},                // 11
    {15, "\nKOLVAR-Lab \nSingle Document\nDiadago Files (*.DAT)\n.DAT"},               // 12
    {16, "\nKOLVAR-Lab \nGraphic Document\nGrafikdatei (*.JPG;*GIF)\n.JPG;.GIF"},      // 13
    {20, "\nKOLVAR-Lab \nProjekt Document\nFrequenz-Ergebnisse (*.PFR)\n.PFR"},        // 14
    {21, "\nKOLVAR-Lab \nSimple Graphic\nSimple Grapics files (*.sga)\n.sga"},         // 15
    {23, "\nTabbed\nTabbed\n\n\nTabbedView.Document\nTabbed Document"},                // 16
    {34, "\nKOLVAR-Lab \nSingle Document\nnCode Files (*.DAC)\n.DAC"},                 // 17
};

}  // namespace

// Builds one template for each table row and adds them in table order. A branch pairs a factory
// for the document with one for the view that shows it, and most also set a menu factory.
void CKolvarApp::RegisterTemplates() {
  // The index is compared with the TemplatePosition values, so table and enum must change
  // together. A row inserted before row 13, for example, would become position 13 itself and
  // receive the picture document and view, while the picture row moved on to 14 and received those
  // of the frequency project.
  for (std::size_t pos = 0; pos < std::size(kTemplates); ++pos) {
    const TemplateRow& row = kTemplates[pos];
    std::unique_ptr<kvgui::DocTemplate> t;
    if (pos == kTextTemplate) {
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString, [] { return new CTextDoc; },
          [](kvgui::Document* d) { return new CTextView(d); });
      t->setMenuFactory(&CTextView::BuildMenu);
    } else if (pos == kTabbedTemplate) {
      // The only branch that passes a fourth factory, for a frame class of its own. It sets no
      // menu factory.
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString, [] { return new CTabbedViewDoc; },
          [](kvgui::Document* d) { return new CTabbedViewView(d); },
          [] { return new CChildFrameTab; });
    } else if (pos == kProjectTemplate) {
      // Projects and single data files share the class CDataDocument; the Kind given here and in
      // the next branch tells them apart, and each gets a different view.
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString,
          [] { return new CDataDocument(CDataDocument::Kind::Project); },
          [](kvgui::Document* d) { return new CProjektView(d); });
      t->setMenuFactory(&CProjektView::BuildMenu);
    } else if (pos == kLuranTemplate || pos == kRpcTemplate || pos == kDiadagoTemplate ||
               pos == kNCodeTemplate) {
      // Four positions (2, 5, 12 and 17) share this document and view. They differ in their row's
      // text and in the resource number handed to the menu builder.
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString,
          [] { return new CDataDocument(CDataDocument::Kind::SingleFile); },
          [](kvgui::Document* d) { return new CSingleView(d); });
      // Copied into a local so that the menu lambda holds the number itself and not the loop's
      // reference `row`, which ends with this pass. BuildMenu thus receives 4 for position 2 and
      // 34 for position 17.
      const int resource = row.resource;
      t->setMenuFactory(
          [resource](kvgui::MainWindow& m) { return CSingleView::BuildMenu(m, resource); });
    } else if (pos == kTimePlotTemplate) {
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString, [] { return new kvgui::CTPlotDocument; },
          [](kvgui::Document* d) {
            // The cast is unchecked. It relies on the document coming from the factory just above,
            // so a change of the document class there has to be matched here.
            auto* view = new kvgui::CTPlotView(static_cast<kvgui::CMyPlotDocument*>(d));
            // The readout goes to the main frame's value pane.
            if (auto* main = qobject_cast<CMainFrame*>(kvgui::Application::instance() ? kvgui::Application::instance()->mainWindow() : nullptr))
              view->SetValuePane(main->ValueWindow(), main->ValuesPane());
            // Without a CMainFrame as main window the lookup gives null, and the view is returned
            // with no value pane set.
            return view;
          });
      t->setMenuFactory(&kvgui::CTPlotView::BuildMenu);
    } else if (pos == kMatrixTemplate) {
      // Spectrum matrices (.PSD, .TRN and the other RPC III matrix files by their format).
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString,
          [] {
            // Runs before the document is constructed, so each matrix document made by this
            // template starts with the main frame's default spectrum kind selected. With no main
            // frame the step is skipped.
            if (auto* main = qobject_cast<CMainFrame*>(kvgui::Application::instance() ? kvgui::Application::instance()->mainWindow() : nullptr))
              main->SelectDefaultSpectrumKind();
            return new kvgui::CMatrixDocument;
          },
          [](kvgui::Document* d) {
            auto* view = new kvgui::CMatrixView(static_cast<kvgui::CMatrixDocument*>(d));
            if (auto* main = qobject_cast<CMainFrame*>(kvgui::Application::instance() ? kvgui::Application::instance()->mainWindow() : nullptr)) {
              view->SetValuePane(main->ValueWindow(), main->ValuesPane());
              view->spectrumKindText = [main] { return main->GetSpectrumKind(); };
            }
            // "Integration/Diffentation" asks through the frequency-domain integration dialog.
            view->integrationDialog = [view](int& mode, float& factor, std::string& name, std::string& unit) {
              // `mode` and `factor` go in as the dialog's starting values and come back changed;
              // `name` and `unit` are only results.
              kvgui::CMatrix_nach dialog(view, mode, factor);
              // Cancelling returns before the four assignments below, and the false result tells
              // the caller that there is nothing to apply.
              if (dialog.doModal() != QDialog::Accepted) return false;
              mode = dialog.mode();
              factor = dialog.multiplier();
              name = dialog.channelName();
              unit = dialog.channelUnit();
              return true;
            };
            // The Word reports fill a copy of the chosen .docx template, written when the loop ends.
            view->startWord = [](const std::string& templatePath, const std::string& key, int copies) -> CMyWord* {
              // release() passes ownership to whoever calls startWord, who receives a plain
              // pointer and has to delete the report. Returning get() instead would hand out a
              // report already destroyed with the temporary. A null result stays null.
              return kvgui::StartPlotReport(templatePath, key, copies).release();
            };
            return view;
          });
      t->setMenuFactory(&kvgui::CMatrixView::BuildMenu);
    } else if (pos == kGraphicTemplate) {
      // This row's extension field names two extensions, .JPG and .GIF, separated by a semicolon;
      // both lead to the same document and view.
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString, [] { return new CTinterDoc; },
          [](kvgui::Document* d) { return new CTinterView(d); });
      t->setMenuFactory(&CTinterView::BuildMenu);
    } else if (pos == kWaterfallTemplate) {
      // Made by the waterfall command only; it opens no file of its own.
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString, [] { return new kvgui::CWaterDocument; },
          [](kvgui::Document* d) { return new kvgui::CWaterView(static_cast<kvgui::CWaterDocument*>(d)); });
      // The row repeats the .RSP extension of position 5, so the two must keep their order for
      // such files to go on reaching the earlier template.
      t->setMenuFactory(&kvgui::CWaterView::BuildMenu);
    } else if (pos == kFrequencyProjectTemplate) {
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString, [] { return new CProFrqDocument; },
          [](kvgui::Document* d) { return new CProFrqView(d); });
      t->setMenuFactory(&CProFrqView::BuildMenu);
    } else if (pos == kChartTemplate) {
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString, [] { return new kvgui::CTestdrawDocument; },
          [](kvgui::Document* d) {
            auto* view = new kvgui::CTestdrawView(d);
            // The main frame is looked up at each call: it lets go of being the main window
            // before its windows (this view among them) are destroyed.
            auto main = [] {
              return qobject_cast<CMainFrame*>(kvgui::Application::instance() ? kvgui::Application::instance()->mainWindow() : nullptr);
            };
            // The lambda `main` captures nothing, so the copy kept in this callback holds no frame
            // pointer and repeats the lookup whenever it is called. Once the main frame is gone it
            // yields null and the callback does nothing; the next two work the same way.
            view->showChartToolbar = [main] {
              if (CMainFrame* m = main()) m->ShowChartToolbar();
            };
            view->showStandardToolbar = [main] {
              if (CMainFrame* m = main()) m->ShowStandardToolbar();
            };
            // The timeout is in milliseconds, so the text leaves the status bar after 10 seconds
            // unless another message replaces it sooner.
            view->statusMessage = [main](const QString& text) {
              if (CMainFrame* m = main()) m->statusBar()->showMessage(text, 10000);
            };
            return view;
          });
      t->setMenuFactory(&kvgui::CTestdrawView::BuildMenu);
    } else if (pos == kThreeDimTemplate) {
      // The row for this position ends after the filter name and gives no extension, so no file
      // type is tied to it.
      t = std::make_unique<kvgui::DocTemplate>(
          row.resource, row.docString, [] { return new kvgui::C3DimDocument; },
          [](kvgui::Document* d) { return new kvgui::C3DimView(static_cast<kvgui::C3DimDocument*>(d)); });
      t->setMenuFactory(&kvgui::C3DimView::BuildMenu);
    } else {
      // Reached by positions 8, 9, 10 and 11. For 8, 9 and 11 this template is only a placeholder
      // that is replaced below; position 10 is the one added without factories.
      t = std::make_unique<kvgui::DocTemplate>(row.resource, row.docString);
    }
    // These three views supply a complete template themselves. The assignments must stay after the
    // chain above, whose last branch would otherwise overwrite them, and before the move below;
    // the placeholder is deleted on assignment.
    if (pos == kCountingTemplate) t = CRainSView::MakeTemplate(row.resource, row.docString);
    if (pos == kCountingProjectTemplate) t = CProRaiView::MakeTemplate(row.resource, row.docString);
    if (pos == kOneDimTemplate) t = kvgui::C1DimView::MakeTemplate(row.resource, row.docString);
    // Exactly one call per row, position 10 included, keeps the later positions in step with the
    // enum. The move leaves `t` empty, so nothing may use it afterwards.
    addDocTemplate(std::move(t));
  }
}
