/*
 * Joins a counting-result project to its window: the document owns a CProRaiDoc and the view turns
 * menu commands into work on it. MakeTemplate supplies the factories for both and the menu. The
 * view finds its data through projectDocument(), which can be null, so handlers test it first. A
 * batch run goes through the project, then opens the statistics files and the damage file, with
 * printing governed by switches in the data and by m_printingStopped. Print and preview share
 * PrintSummary, while copy and move share the description built by CopyCommand.
 */
#include "gui/shell/MatrixPlotCommands.h"
#include "gui/shell/ProRaiView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "core/batch/BatchAnalysis.h"
#include "core/project/ProRaiDoc.h"
#include "gui/filetools/HeaderEditDialog.h"
#include "gui/framework/DocTemplate.h"
#include "gui/plots/OneDimView.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/shell/SummaryPane.h"
#include "gui/shell/CountingCommands.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MenuCommands.h"
#include "gui/shell/SharedOperationCommands.h"
#include "gui/shell/OptionenDialog.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ProjectCopyCommand.h"
#include "gui/shell/ProjektNeuDialog.h"
#include "gui/shell/TextDoc.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

// Result windows one batch keeps open at most.
constexpr std::size_t kResultWindowLimit = 31;

// The counting-result project menu. Commands whose dialogs or plots belong to parts of the
// program not built yet are present and disabled.
constexpr CMenuCommand kProjectCommands[] = {
    {32780, "&Aendern...", true},
    {32790, "E&instellungen...", true},
    {32775, nullptr, true},
    {57603, "&Speichern", true},
    {32791, "&Editieren Header", true},
    {32795, "Kl&assier Parameter", true},
    {32796, nullptr, false},
    {32916, nullptr, true},
    {32823, "Definition der Wöhlerlinie", true},
    {32832, "Kollektiv Bearbeitung", false},
    {32794, "3-dim Darstellung", true},
    {32838, nullptr, true},
    {32944, "1-dim Darstellung", true},
    {57607, nullptr, true},
    {57609, nullptr, true},
    {33337, "Berücksichtigung Mittelspannungsempfindlichkeit", true},
    {33261, "Reduktion der Klassenanzahl", true},
    {33338, "Kopieren...", true},
    {33339, "Verschieben...", true},
};

}  // namespace

// ---- document ---------------------------------------------------------------------------------

CProRaiDocument::CProRaiDocument() : m_doc(std::make_unique<CProRaiDoc>()) {}
// Defined here and not in the header, because deleting through the unique_ptr needs the complete
// CProRaiDoc, which the header only declares.
CProRaiDocument::~CProRaiDocument() = default;

bool CProRaiDocument::onNewDocument() {
  if (!kvgui::Document::onNewDocument()) return false;
  // A fresh object keeps values of an earlier project out of the new one. References obtained from
  // data() before this call are invalid afterwards.
  m_doc = std::make_unique<CProRaiDoc>();
  return m_doc->OnNewDocument();
}

bool CProRaiDocument::onOpenDocument(const QString& path) {
  if (!kvgui::Document::onOpenDocument(path)) return false;
  // The old data is dropped before the file is read, so a failed read does not bring the previous
  // project back. A refusal by the base class above still leaves it in place.
  m_doc = std::make_unique<CProRaiDoc>();
  return m_doc->OnOpenDocument(CFilename(path.toStdString()), kv::userReport());
}

bool CProRaiDocument::onSaveDocument(const QString& path) {
  if (!m_doc->OnSaveDocument(CFilename(path.toStdString()))) {
    // The path is put in front of the message text so that the user sees which file could not be
    // written. The early return keeps the modified mark unchanged.
    kv::userReport().show(path.toStdString() + kv::LoadString(35402), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return false;
  }
  setModified(false);
  return true;
}

// ---- view -------------------------------------------------------------------------------------

CProRaiView::CProRaiView(kvgui::Document* doc) : CSummaryView(doc, 10) {
  DisableUnavailableCommands(*this, kProjectCommands);
  onCommand(32790, [this] {
    // The second true locks the "Standardwerte" check box, as counting-result windows require.
    if (auto* d = projectDocument()) RunSettingsCommand(*d, d->data(), true, true, this);
  });
  onCommand(32780, [this] { OnChangeProject(); });
  onCommand(32775, [this] { OnStartProcessing(); });
  onCommand(57603, [this] {
    if (CProRaiDocument* d = projectDocument()) d->onSaveDocument(d->pathName());
  });
  onCommand(32838, [this] { CancelResultPrinting(); });
  onCommand(32791, [this] {
    // The views are redrawn only when the header command answers true.
    if (CProRaiDocument* d = projectDocument(); d && RunHeaderEditCommand(d->data(), true, this)) d->updateAllViews(nullptr);
  });
  // The class limits of counted results are shown, not changed; S-N values stored by the
  // window are saved with the project at once.
  onCommand(32794, [this] {
    // The refusal test has to come first: when it answers true, no matrix plot is opened.
    if (CProRaiDocument* d = projectDocument(); d && !RefuseOneDimensionalMatrixPlot(d->data()))
      OpenMatrixPlotCommand(d->data());
  });
  onCommand(32916, [this] { OnChosenThreeDimPlot(); });
  onCommand(33338, [this] { OnCopyProject(); });
  onCommand(33339, [this] { OnMoveProject(); });
  onCommand(32795, [this] {
    if (CProRaiDocument* d = projectDocument(); d && !d->data().m_files.empty())
      OpenClassLimitsDialog(d->data(), true, this);
  });
  onCommand(32823, [this] {
    // Neither callback keeps a bare document pointer. The first looks the project up again through
    // the view and saves it only if it has a path; the second holds a QPointer, which becomes null
    // once the document is deleted.
    if (CProRaiDocument* d = projectDocument())
      OpenSnCurveWindow(
          d->data(),
          [this] {
            if (CProRaiDocument* p = projectDocument(); p && !p->pathName().isEmpty()) p->onSaveDocument(p->pathName());
          },
          [doc = QPointer<CProRaiDocument>(d)] {
            if (doc) MarkChangedIfFileDiffers(*doc, doc->data(), ProjectKind::CountingResults);
          });
  });
  // The project's results in a one-dimensional counting plot, stepped file by file.
  onCommand(32944, [this] {
    // A missing application object also yields a null template, so the one test below covers both
    // cases.
    CProRaiDocument* d = projectDocument();
    CKolvarApp* app = CKolvarApp::instance();
    kvgui::DocTemplate* t = app ? app->docTemplate(CKolvarApp::kOneDimTemplate) : nullptr;
    if (!d || !t) return;
    kvgui::C1DimView::ShowCountingPlot(*t, CountingPlotSourceOf(d->data()));
  });
  onCommand(57607, [this] { OnPrint(); });
  onCommand(57609, [this] { OnPrintPreview(); });
  // The transform commands receive a function instead of a pointer, so the project data is looked
  // up at the time of the call. This matters because new and open replace the data object.
  RegisterCountingTransformCommands(*this, this, [this]() -> CKolvarDoc* { return projectDocument() ? &projectDocument()->data() : nullptr; }, true);
}

CProRaiDocument* CProRaiView::projectDocument() const { return qobject_cast<CProRaiDocument*>(document()); }

QStringList CProRaiView::SummaryLines() const {
  QStringList out;
  if (const CProRaiDocument* d = projectDocument())
    for (const std::string& line : CountingProjectSummaryLines(d->data())) out << QString::fromStdString(line);
  return out;
}

std::vector<kvgui::View*> CProRaiView::ResultWindows() const {
  std::vector<kvgui::View*> out;
  // Entries of windows closed meanwhile are null and are left out, so the answer can be shorter
  // than the list. Outside a batch run the list is empty.
  for (const QPointer<kvgui::View>& v : m_resultWindows)
    if (v) out.push_back(v);
  return out;
}

void CProRaiView::OnChangeProject() {
  CProRaiDocument* d = projectDocument();
  // The file choice is given the first file's name, which an empty project does not have.
  if (!d || d->data().m_files.empty()) return;
  // The project file keeps its name on disk and the path member its value.
  ChangeProjectThroughDialog(this, *d, d->data(), d->data().m_files.front().FileName, false);
}

void CProRaiView::OnStartProcessing() {
  CProRaiDocument* d = projectDocument();
  if (!d) return;
  CProRaiDoc& doc = d->data();
  m_printingStopped = false;
  // Messages go to the program's report (message boxes in the program).
  RunBatchShowingResults(this, doc, kv::userReport());
  CKolvarApp* app = CKolvarApp::instance();
  if (!app) return;
  // Gives null both for a file that could not be opened and for a document without a view, so the
  // callers need a single test.
  const auto firstView = [](kvgui::Document* opened) -> kvgui::View* {
    return opened && !opened->views().empty() ? opened->views().front() : nullptr;
  };
  // The size test protects the access to element 1. Only the bit of value 8 counts: a switch value
  // of 12 asks for printing, a value of 7 does not.
  const bool printStatistics = doc.m_switches.size() > 1 && (doc.m_switches[1] & 8) != 0;
  m_resultWindows.clear();
  CFilename name;
  while (GetNextStatisticsFile(doc, name)) {
    // The limit is applied before the next file is opened: at 31 entries the first is removed, and
    // the new view makes 31 again. Entries of windows the user has closed count too until they
    // reach the front.
    if (m_resultWindows.size() >= kResultWindowLimit) {
      // The pointer is copied and its entry erased before the command is sent, so the list no
      // longer holds the view while it handles 57602. If the window is already gone, only the
      // entry is removed.
      QPointer<kvgui::View> oldest = m_resultWindows.front();
      m_resultWindows.erase(m_resultWindows.begin());
      if (oldest) oldest->dispatch(57602);
    }
    kvgui::Document* opened = app->OpenDocumentFile(QString::fromStdString(name));
    kvgui::View* v = firstView(opened);
    // A result without a view is neither tracked nor printed, and the run goes on with the next
    // file.
    if (!v) continue;
    m_resultWindows.emplace_back(v);
    // Printed without a dialog; a cancelled print answers 32838 and stops the run's printing.
    if (printStatistics && !m_printingStopped) SendPrintRequest(opened, this);
  }
  // Forgets the windows without closing them; from here on ResultWindows() answers an empty list.
  m_resultWindows.clear();
  doc.m_resultCursor = 1;
  // The damage file is opened under the name the batch wrote it with.
  if (GetNextFatigueFile(doc, name)) {
    // This window is not entered in the list and so comes on top of the limit. Its printing
    // depends on the bit of value 64 in the damage flags, not on the statistics switch, but a
    // cancel during the statistics prints suppresses it as well.
    kvgui::Document* opened = app->OpenDocumentFile(QString::fromStdString(name));
    if (firstView(opened) && (doc.m_damCalc.Flags & 64) != 0 && !m_printingStopped)
      SendPrintRequest(opened, this);
  }
}

CProjectCopyCommand CProRaiView::CopyCommand() {
  CProjectCopyCommand c;
  CProRaiDocument* d = projectDocument();
  // Without a project the command goes back with its default members.
  if (!d) return c;
  c.document = d;
  // Document and data are passed as plain pointers into this window's project, so the command is
  // built anew for each use and not stored.
  c.data = &d->data();
  c.templateIndex = CKolvarApp::kCountingProjectTemplate;
  // A counting file is one file: nothing further goes with it.
  c.components = [](const CFilename&, int) { return std::vector<std::string>{}; };
  // Empty unless a caller has set it.
  c.chooseTarget = m_chooseTargetFolder;
  c.parent = this;
  return c;
}

// Reduces the result to success or failure; unlike the two commands below, it hands the list of
// copied sources to the caller.
bool CProRaiView::CopyProject(std::vector<std::string>* copied) { return CopyProjectFromWindow(CopyCommand(), copied) != 0; }

void CProRaiView::OnCopyProject() { CopyOrMoveProjectAndClose(CopyCommand(), false); }

void CProRaiView::OnMoveProject() { CopyOrMoveProjectAndClose(CopyCommand(), true); }

void CProRaiView::OnChosenThreeDimPlot() {
  // The file index belongs to the view and the channel selection to the project data, so the index
  // is not part of the project.
  if (CProRaiDocument* d = projectDocument())
    OpenChosenMatrixPlotCommand(d->data(), m_plotFileIndex, d->data().m_plotChannels, this);
}

void CProRaiView::PrintSummary(QPrinter& printer) const {
  QPainter p(&printer);
  // The painter is inactive when it could not begin on the printer; nothing is drawn then.
  if (!p.isActive()) return;
  p.setPen(Qt::black);
  CSummaryPane::DrawLines(p, SummaryLines());
}

void CProRaiView::OnPrint() {
  QPrinter printer;
  // The print job takes at most the first 31 characters of the window title; a title of 40 loses
  // its last 9.
  if (const CProRaiDocument* d = projectDocument()) printer.setDocName(d->title().left(31));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintSummary(printer);
}

void CProRaiView::OnPrintPreview() {
  QPrinter printer;
  QPrintPreviewDialog dialog(&printer, this);
  // The preview may request its pages more than once and passes the printer to draw on, so the
  // summary is drawn afresh each time.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { PrintSummary(*p); });
  dialog.exec();
}

QList<QMenu*> CProRaiView::BuildMenu(kvgui::MainWindow& main) {
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 32767, T("&Oeffnen..."), QKeySequence::Open);
  QMenu* project = main.makePopup(T("&Projekt"));
  for (const CMenuCommand& c : kProjectCommands) {
    // Six table entries have no text. They are there for the enabling of commands in the
    // constructor and get no menu item, which leaves 13 of 19.
    if (!c.text) continue;
    // Stays empty for commands without a shortcut.
    QKeySequence key;
    if (c.id == 32780) key = QKeySequence(Qt::CTRL | Qt::Key_A);
    if (c.id == 32790) key = QKeySequence(Qt::CTRL | Qt::Key_E);
    if (c.id == 57603) key = QKeySequence(Qt::CTRL | Qt::Key_S);
    main.addCommand(project, c.id, T(c.text), key);
  }
  return {file, project};
}

std::unique_ptr<kvgui::DocTemplate> CProRaiView::MakeTemplate(int resource, const char* docString) {
  // The view factory is paired with the document factory: projectDocument() finds its data only if
  // the view stands on a CProRaiDocument.
  auto t = std::make_unique<kvgui::DocTemplate>(
      resource, docString, [] { return new CProRaiDocument; },
      [](kvgui::Document* d) { return new CProRaiView(d); });
  t->setMenuFactory(&CProRaiView::BuildMenu);
  return t;
}
