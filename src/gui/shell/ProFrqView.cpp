/*
 * Wraps a frequency project in a window: the document part passes new, open and save to its
 * CProFrqDoc, and the view shows that data as summary lines and runs the menu commands on it.
 * Handlers reach the data through frequencyDocument() and do nothing when it answers null. The
 * longest path is OnStartProcessing, which runs the batch on the project, then walks through the
 * result files, opening and, if asked for, printing them. Command 32838 can stop that printing
 * during the run through m_printingStopped.
 */
#include "gui/shell/ProFrqView.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektNeu.h"
#include "core/services/MeasurementFiles.h"
#include "gui/filetools/HeaderEditDialog.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtUserReport.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MenuCommands.h"
#include "gui/shell/OptionenDialog.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ProjektNeuDialog.h"
#include "gui/shell/TextDoc.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
using kvgui::text::S;

// The frequency project's menu. The settings, header, report, S-N curve, class, collective and
// plot commands open dialogs and plots of other parts of the program; until those are built
// they are listed and disabled.
constexpr CMenuCommand kCommands[] = {
    {32790, "E&instellungen...", true},
    {32791, "&Editieren Header", true},
    {32796, "&Einstellungen", false},
    {32823, "Definition der Wöhlerlinie", false},
    {33281, "Dateiein addieren", true},
    {57603, "&Speichern", true},
    {32795, "Kl&assier Parameter", false},
    {32832, "Kollektiv Bearbeitung", false},
    {32780, "&Ändern...", true},
    {32775, "Start &Datenverarbeitung", true},
    {32794, "3-dim Darstellung", false},
    {32944, "1-dim Darstellung", false},
    {32867, "Matrix-Plot", false},
    {57607, "&Drucken...", true},
    {57609, "Seitenansicht", true},
};

// The most result windows a batch leaves open.
constexpr std::size_t kResultWindows = 31;

}  // namespace

// ---- document ---------------------------------------------------------------------------------

bool CProFrqDocument::onNewDocument() {
  // The base class goes first; if it refuses, the project data is left untouched.
  if (!kvgui::Document::onNewDocument()) return false;
  return m_doc.OnNewDocument();
}

bool CProFrqDocument::onOpenDocument(const QString& path) {
  if (!kvgui::Document::onOpenDocument(path)) return false;
  return m_doc.OnOpenDocument(CFilename(S(path)));
}

bool CProFrqDocument::onSaveDocument(const QString& path) {
  if (!m_doc.OnSaveDocument(CFilename(S(path)))) return false;
  // Reached only after a successful write, so a failed save leaves the modified mark as it was.
  setModified(false);
  return true;
}

// ---- view -------------------------------------------------------------------------------------

CProFrqView::CProFrqView(kvgui::Document* doc) : CSummaryView(doc, 386) {
  // The entries marked false in the table have no handler below. Setting one to true therefore
  // also needs an onCommand here.
  DisableUnavailableCommands(*this, kCommands);
  onCommand(32790, [this] {
    // The final false leaves the "Standardwerte" check box usable in the project variant of the
    // settings.
    if (auto* d = frequencyDocument()) RunSettingsCommand(*d, d->data(), true, false, this);
  });
  onCommand(33281, [] {});
  onCommand(32838, [this] { CancelResultPrinting(); });
  onCommand(57603, [this] {
    // A project without a path is not saved here, and no name is asked for.
    if (auto* d = frequencyDocument(); d && !d->pathName().isEmpty())
      d->onSaveDocument(d->pathName());
  });
  onCommand(32780, [this] { OnChangeProject(); });
  onCommand(32775, [this] { OnStartProcessing(); });
  onCommand(32791, [this] {
    if (CProFrqDocument* d = frequencyDocument(); d && RunHeaderEditCommand(d->data(), true, this)) d->updateAllViews(nullptr);
  });
  onCommand(57607, [this] { OnPrint(false); });
  onCommand(57609, [this] { OnPrint(true); });
}

CProFrqDocument* CProFrqView::frequencyDocument() const {
  // Null when the view has no document or one of another class, so callers test the result.
  return qobject_cast<CProFrqDocument*>(document());
}

QStringList CProFrqView::SummaryLines() const {
  QStringList out;
  if (const CProFrqDocument* d = frequencyDocument())
    for (const std::string& line : FrequencySummaryLines(d->data()))
      out << QString::fromStdString(line);
  return out;
}

void CProFrqView::OnPrint(bool preview) {
  QPrinter printer;
  // Shared by print and preview. The painter is created per call because the preview can ask for
  // its pages repeatedly, with its own printer.
  auto render = [this](QPrinter* pr) {
    QPainter p(pr);
    p.setPen(Qt::black);
    CSummaryPane::DrawLines(p, SummaryLines());
  };
  if (preview) {
    QPrintPreviewDialog dlg(&printer, this);
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, render);
    dlg.exec();
    return;
  }
  QPrintDialog dlg(&printer, this);
  if (dlg.exec() == QDialog::Accepted) render(&printer);
}

void CProFrqView::OnChangeProject() {
  CProFrqDocument* d = frequencyDocument();
  // The first file's name is handed to the file choice, so an empty project has to stop here.
  if (!d || d->data().m_files.empty()) return;
  ChangeProjectThroughDialog(this, *d, d->data(), d->data().m_files.front().FileName, false);
}

void CProFrqView::OnStartProcessing() {
  CProFrqDocument* d = frequencyDocument();
  if (!d) return;
  CProFrqDoc& doc = d->data();
  // A cancel from an earlier run must not suppress the printing of this one.
  m_printingStopped = false;
  {
    // The block destroys the report before the first result window is opened.
    kvgui::QtUserReport report(this);
    RunBatchShowingResults(this, doc, report);
  }
  CKolvarApp* app = CKolvarApp::instance();
  if (!app) return;
  auto pathOf = [&doc](const CFilename& name) {
    // A bare file name is put behind the project folder; a name that already has a separator is
    // used as it stands.
    return QString::fromStdString(name.LastSeparator() == std::string::npos
                                      ? std::string(doc.m_folder + name)
                                      : std::string(name));
  };
  m_resultDocs.clear();
  CFilename name;
  while (GetNextStatisticsFile(doc, name)) {
    // Forget windows the user has closed meanwhile, then close the oldest beyond the limit.
    std::erase_if(m_resultDocs, [](const QPointer<kvgui::Document>& p) { return p.isNull(); });
    // With 31 windows tracked, the next result closes the oldest: 30 remain and the new one makes
    // 31 again.
    if (m_resultDocs.size() >= kResultWindows) {
      if (m_resultDocs.front()) m_resultDocs.front()->closeAllFrames();
      m_resultDocs.erase(m_resultDocs.begin());
    }
    if (kvgui::Document* opened = app->OpenDocumentFile(pathOf(name))) {
      m_resultDocs.emplace_back(opened);
      // The flag is read again for every result, since a cancel may arrive while an earlier one
      // prints.
      if ((doc.m_switches[1] & 8) && !m_printingStopped) SendPrintRequest(opened, this);
    }
  }
  // Only the tracking ends here; the windows stay open.
  m_resultDocs.clear();
  doc.m_resultCursor = 1;
  // The damage file under the name the batch wrote it.
  if (GetNextFatigueFile(doc, name))
    if (kvgui::Document* opened = app->OpenDocumentFile(pathOf(name));
        opened && (doc.m_damCalc.Flags & 64) && !m_printingStopped)
      SendPrintRequest(opened, this);
  d->updateAllViews(nullptr);
}

QList<QMenu*> CProFrqView::BuildMenu(kvgui::MainWindow& main) {
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 32767, T("&Oeffnen..."), QKeySequence::Open);
  main.addCommand(file, 57603, T("&Speichern"));
  main.addCommand(file, 57607, T("&Drucken..."));
  main.addCommand(file, 57609, T("Seitenansicht"));
  QMenu* project = main.makePopup(T("&Projekt"));
  for (const CMenuCommand& c : kCommands) {
    // These three already stand in the file menu, so 12 of the 15 table entries reach the project
    // menu, the disabled ones included.
    if (c.id == 57603 || c.id == 57607 || c.id == 57609) continue;
    QAction* a = main.addCommand(project, c.id, T(c.text));
    if (c.id == 32775) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    if (c.id == 32780) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    if (c.id == 32790) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  }
  return {file, project};
}
