/*
 * Joins the program's data documents, a project or a single file, to their windows: the menus, the
 * commands and the results a run opens. The document class owns the core data object, and the
 * views reach it through dataDocument() and hand it to the Run... functions. A shared base view
 * runs the batches and keeps the result documents in a bounded list, oldest first; the project and
 * single-file views add their own commands, text and menus. Commands are tied to handlers by
 * number, so a number in a menu table has to agree with the one registered in a constructor.
 * Several handlers end with updateAllViews, so that the views follow the changed data.
 */
#include "gui/shell/DataDocView.h"

#include <QPointer>

#include "gui/filetools/ChangeHeaderOrdDialog.h"
#include "gui/filetools/DatKonvDialog.h"
#include "gui/filetools/HeaderEditDialog.h"
#include "gui/filetools/HeaderGenDialog.h"
#include "gui/formula/KonvertierungDlg.h"
#include "gui/mixing/AbmischDialog.h"
#include "gui/mixing/MixingCollective.h"
#include "gui/processing/FilterCommands.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/dataio/File.h"
#include "core/batch/BatchAnalysis.h"
#include "core/project/ProcessingResults.h"
#include "core/project/ProjectSummary.h"
#include "core/project/RainSDoc.h"
#include "core/project/ProjektDoc.h"
#include "core/project/SingleDoc.h"
#include "core/filetools/CommandLine.h"
#include "core/formula/Konvertierung.h"
#include "core/general/Abort.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/matrix/EquivalentForcesDialogs.h"
#include "gui/iteration/FrfPage.h"
#include "gui/shell/CollectiveCommands.h"
#include "gui/shell/CountingCommands.h"
#include "gui/shell/Extrem.h"
#include "gui/shell/FileToolCommands.h"
#include "gui/shell/FrequencyCommands.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MatrixPlotCommands.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/RainSDocView.h"
#include "gui/shell/MenuCommands.h"
#include "gui/shell/OptionenDialog.h"
#include "gui/shell/ProcessingMenu.h"
#include "gui/shell/ProjektNeuDialog.h"
#include "gui/shell/SensitiveEditCommands.h"
#include "gui/shell/SharedOperationCommands.h"
#include "gui/shell/TextDoc.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/reports/Report.h"
#include "gui/shell/MacroCommands.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/Text.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
using kvgui::text::S;

// The project menu. Commands whose dialogs belong to parts of the program not built yet are
// present and disabled.
constexpr CMenuCommand kProjectCommands[] = {
    {32780, "&Ändern...", true},
    {32790, "E&instellungen...", true},
    {32775, "Start &Datenverarbeitung", true},
    {57603, "&Speichern", true},
    {57604, "Speichern &unter...", true},
    {32791, "&Editieren Header", true},
    {32796, "&Einstellungen Reportdatei", true},
    {32793, "&Signal im Zeitbereich", true},
    {32823, "Definition der Wöhlerlinie", true},
    {32830, "&Formel-Editor", true},
    {32832, "Kollektiv Bearbeitung", true},
    {32834, "Daten&punkte ausschneiden", true},
    {32839, "&File-Append", true},
    {32840, "F&ilter", true},
    {32841, "Power Spectrum", true},
    {32843, "Daten&konvertierung", true},
    {32890, "&Merge", true},
    {32893, "&Integration - Differentation", true},
    {32859, "Campbell/Waterfall", true},
    {32923, "Lastspiel Reduktion", true},
    {32925, "Remove_Mean", true},
    {32927, "Signalaussteuerung", true},
    {32935, "Be&rechnung Kollektivzusammenstellung", true},
    {32939, "Multiaxiale Rainflow-Klassierung", true},
    {32904, "Datenpunkte einfügen", true},
    {32960, "&Ersatzkräfte", true},
    {32954, "Ausgabe der Kalibrierfaktoren", true},
    {32961, "2-dim. MIN-MAX Klassierung", true},
    {32930, "Drehzahl bei max. Amplitude", true},
    {33071, "Flextest Schädigungsrechnung - Einstellungen", true},
    {33072, "Flextest Dauerlaufüberwachung", true},
    {33076, "Störungsbehebung", true},
    {33077, "From-To Klassierung", true},
    {33058, "Kanal-Ausschneiden", true},
    {33094, "Ändere Kanalreihenfogle im Luran-Header", true},
    {33122, "FIR Filter", true},
    {33139, "Test", true},
    {33250, "GPS-Konvertieren", true},
    {33143, "Statisikberechnung", true},
    {33142, "Klassierung", true},
    {33176, "Makro ausführen", true},
    {33177, "Makroeditor", true},
    {33198, "Ergebnisdateien löschen", true},
    {33204, "Diagnose", true},
    {33252, "Header-Information (SIM.ID) übernehmen", true},
    {33266, "Strecken Abmischung", true},
    {33271, "Signal im Zeitbereich verschieben", true},
    {32885, "Lurandatensatzbeschreibung", true},
    {33296, "Channel Compare", true},
    {33326, "Resampling", true},
    {33331, "Automatsiche Iterations-Überwachung", true},
    {33338, "Kopieren...", true},
    {33339, "Verschieben...", true},
    {33342, "Konveriertung zu Excel", true},
    {33344, "Anfang  und Ende mit Spline auf 0 ziehen", true},
    {35858, "Update Iterations-Überwachung", true},
};
// The single-file menus: menu 4 (LURAN), 7 (RPC III), 15 (DIAdem-style), 34 (nCode).
enum : unsigned { M4 = 1, M7 = 2, M15 = 4, M34 = 8, ALL = M4 | M7 | M15 | M34 };
// One row of the single-file menus. `menus` holds a bit for each menu the row belongs to: a row
// with M7 | M34 shows up for the resources 7 and 34 and not for 4 or 15. A row with `available`
// false still gets its entry, but the view's constructor disables it.
struct SingleCommand {
  int popup;  // index into kSinglePopups
  int id;
  const char* text;
  unsigned menus;
  bool available;
};
// SingleCommand::popup is an index into this list, and BuildMenu names the popups by index as
// well, with 5 as the development popup. A new title therefore belongs at the end and must also be
// entered in the order there.
constexpr const char* kSinglePopups[] = {"&Einstellung", "Zeit", "Klassierung", "Frequenz",
                                         "Tools", "Entwicklung"};
// BuildMenu goes through the whole table once for each popup, so only the order of the rows within
// one popup decides how the menu looks.
constexpr SingleCommand kSingleCommands[] = {
    {0, 32790, "E&instellungen...", ALL, true},
    {0, 32823, "Definition der Wöhlerlinie", ALL, true},
    {0, 32796, "&Einstellungen Reportdatei", ALL, true},
    {0, 32795, "Kl&assier Parameter", M15, true},
    {1, 33143, "Statisikberechnung", ALL, true},
    {1, 32793, "&Signal im Zeitbereich", ALL, true},
    {1, 33095, "&Daten bearbeiten", ALL, true},
    {1, 32830, "&Formel-Editor", ALL, true},
    {1, 32840, "Filter", ALL, true},
    {1, 33122, "FIR Filter", ALL, true},
    {1, 33326, "Resampling", ALL, true},
    {1, 32834, "Daten&punkte ausschneiden", ALL, true},
    {1, 32904, "Datenpunkte einfügen", ALL, true},
    {1, 33058, "Kanal-Ausschneiden", ALL, true},
    {1, 32893, "Integration - Differentation", ALL, true},
    {1, 32925, "Remove_Mean", ALL, true},
    {1, 32843, "Datenkonvertierung", ALL, true},
    {1, 32960, "&Ersatzkräfte", ALL, true},
    {1, 33271, "Signal im Zeitbereich verschieben", ALL, true},
    {1, 33344, "Anfang  und Ende mit Spline auf 0 ziehen", ALL, true},
    {2, 33142, "Klassierung", ALL, true},
    {2, 32939, "Multiaxiale Rainflow-Klassierung", ALL, true},
    {2, 32832, "Kollektiv Bearbeitung", ALL, true},
    {2, 33077, "From-To Klassierung", ALL, false},
    {2, 32961, "2-dim. MIN-MAX Klassierung", ALL, true},
    {2, 32930, "Drehzahl bei max. Amplitude", ALL, true},
    {2, 32923, "Lastspiel Reduktion", ALL, true},
    {2, 33087, "Datenreduktion im Zeitbereich", ALL, true},
    {3, 32841, "Power Spectrum", ALL, true},
    {3, 32859, "Campbell/Waterfall", ALL, true},
    {3, 33070, "Order Cut", ALL, true},
    {3, 33083, "Editieren von Frequenzdateien", M4 | M7 | M34, true},
    {4, 32791, "&Editieren Header", ALL, true},
    {4, 32885, "Lurandatensatzbeschreibung", M4, true},
    {4, 33198, "Ergebnisdateien löschen", M4 | M7 | M34, true},
    {4, 33250, "GPS Konvertieren", M4 | M7 | M34, true},
    {4, 33252, "Header-Information (SIM.ID) übernehmen", M4 | M7 | M34, true},
    {4, 33342, "Konveriertung zu Excel", M4 | M7 | M34, true},
    {4, 33350, "Rampe einfügen", M4 | M7 | M34, true},
    {4, 32943, "Dump RPCIII", M7 | M34, true},
    {4, 33203, "Punke mit Spline verbinden", M4 | M7 | M34, true},
    {4, 33204, "Diagnose", M4 | M7 | M34, true},
    {5, 32919, "Rep. VIVI-Daten", ALL, true},
    {5, 32775, "Start D&atenverarbeitung", M4 | M7 | M34, true},
    {5, 33094, "Ändere Kanalreihenfogle im Luran-Header", M4, true},
    {5, 32941, "Rainflow Sensitive Edit", ALL, true},
    {5, 33062, "Schädigungsanpassung", M7 | M34, true},
    {5, 33063, "Form-to Klassierung", M4 | M15, true},
    {5, 32863, "Header-Generierung", ALL, true},
    {5, 32958, "FRF", ALL, true},
    {5, 33073, "Inkrementelle Schädigungsbrechnung", M4 | M15, true},
    {5, 33076, "Störungsbehebung", M4, true},
    {5, 33139, "Test", M4, true},
    {5, 33197, "Resample", M4, true},
    {5, 33202, "Ordercut", M4, true},
    {5, 33334, "3D Visualisierung", M7 | M34, true},
};

// The header tools of the project and single-file views (reorder, editor, generator).
constexpr int kProjectHeaderTools[] = {33094, 32791};
// OnHeaderTool needs a case for each id in these two lists; an id without one runs into its
// default and does nothing.
constexpr int kSingleHeaderTools[] = {33094, 32863, 32791};

// A resource other than the four known ones gets all the bits, so its menu carries every row of
// the table.
unsigned MenuBit(int resource) {
  switch (resource) {
    case 4: return M4;
    case 7: return M7;
    case 15: return M15;
    case 34: return M34;
    default: return ALL;
  }
}

// The filters, the fault repair and the point insertion over the view's document.
void RunSignalCommand(CKolvarDoc& doc, int id, bool project, QWidget* parent) {
  // The commands below work on the document's files, so a document without files ends here before
  // a dialog can open.
  if (doc.m_files.empty()) return;
  CKolvarApp* app = CKolvarApp::instance();
  // The host is destroyed when this function returns, so a command must not keep the pointer.
  // Without an application object it is null.
  std::unique_ptr<CGuiDocumentHost> host = app ? std::make_unique<CGuiDocumentHost>(*app) : nullptr;
  switch (id) {
    case 32840: kvgui::RunFilterDialog(doc, host.get(), {}, {}, true, parent); break;
    case 33122: kvgui::RunFirFilterCommand(doc, host.get(), parent); break;
    case 33076: kvgui::RunFaultRepairCommand(doc, project, parent); break;
    case 32904: kvgui::RunPointInsertionCommand(doc, project, host.get(), parent); break;
    default: break;
  }
}

// The equivalent forces over the view's document; the results open through the application.
void RunEquivalentForces(CKolvarDoc& doc, QWidget* parent) {
  CKolvarApp* app = CKolvarApp::instance();
  std::unique_ptr<CGuiDocumentHost> host = app ? std::make_unique<CGuiDocumentHost>(*app) : nullptr;
  kvgui::RunEquivalentForcesCommand(doc, host.get(), parent);
}

}  // namespace

// ---- document ---------------------------------------------------------------------------------

CDataDocument::CDataDocument(Kind kind) : m_kind(kind) {
  // Opening and saving cast m_doc according to m_kind without a further check, so the kind and the
  // object created here must always match.
  if (kind == Kind::Project)
    m_doc = std::make_unique<CProjektDoc>();
  else
    m_doc = std::make_unique<CSingleDoc>();
}

// The diagnosis window was built from this document's data, so it is deleted here, before the
// members and with them m_doc are destroyed.
CDataDocument::~CDataDocument() {
  if (m_diagnosis) delete m_diagnosis.data();
}

// The base class goes first; when it refuses, the core document is not reset.
bool CDataDocument::onNewDocument() {
  if (!kvgui::Document::onNewDocument()) return false;
  return m_doc->OnNewDocument();
}

bool CDataDocument::onOpenDocument(const QString& path) {
  const CFilename p(S(path));
  bool ok = m_kind == Kind::Project ? static_cast<CProjektDoc&>(*m_doc).OnOpenDocument(p)
                                    : static_cast<CSingleDoc&>(*m_doc).OnOpenDocument(p);
  // Only a successful load moves the working directory to the document's folder. After a failure
  // the program stays where it was, and the caller gets false.
  if (ok) {
    if (CKolvarApp* app = CKolvarApp::instance())
      app->ChangeWorkingDirectory(QString::fromStdString(m_doc->m_folder));
  }
  return ok;
}

// Only a project is written; a single file gets false without a write being tried. The modified
// mark is cleared after the write has succeeded, so a failed save leaves the project marked as
// changed.
bool CDataDocument::onSaveDocument(const QString& path) {
  if (m_kind != Kind::Project) return false;
  if (!static_cast<CProjektDoc&>(*m_doc).OnSaveDocument(CFilename(S(path)))) return false;
  setModified(false);
  return true;
}

// A single file answers true without the check of the base class, because onSaveDocument would
// refuse to write it anyway.
bool CDataDocument::saveModified() {
  if (m_kind == Kind::SingleFile) return true;
  return kvgui::Document::saveModified();
}

// Keeps at most one diagnosis window for the document: an earlier one is deleted before the new
// one is stored. Passing the same window again leaves it alone, and passing null removes the
// current one.
void CDataDocument::setDiagnosisWindow(CExtrem* w) {
  if (m_diagnosis && m_diagnosis != w) delete m_diagnosis.data();
  m_diagnosis = w;
}

// ---- shared view ------------------------------------------------------------------------------

CDataDocView::CDataDocView(kvgui::Document* doc) : CSummaryView(doc, 242) {
  // Sent back by a result whose printing the user cancelled.
  onCommand(32838, [this] { CancelResultPrinting(); });
}

// The result is null when the view has no document or one of another class, which is why the
// handlers test it before they use it.
CDataDocument* CDataDocView::dataDocument() const {
  return qobject_cast<CDataDocument*>(document());
}

// A result the user has closed stays in m_results as a null pointer until OpenResult next tidies
// the list, so the size of the list could be too high; only the live entries are counted.
int CDataDocView::OpenResultCount() const {
  int n = 0;
  for (const auto& d : m_results) n += d ? 1 : 0;
  return n;
}

// Printing is controlled by two members for the length of a run. The stop mark is taken back
// first, so that a cancel during an earlier run does not silence this one. With `printMarked`
// false PrintResult sends nothing, and the caller does its own printing; the member returns to
// true at the end, ready for commands that do not set it.
void CDataDocView::OnStartDataProcessing(bool printMarked) {
  CDataDocument* d = dataDocument();
  if (!d) return;
  m_printingStopped = false;
  m_printMarked = printMarked;
  RunBatchShowingResults(this, d->data(), kv::userReport(), [this](const CFilename& path) {
    OpenResult(QString::fromStdString(path));
    return true;
  });
  OpenResults();
  m_printMarked = true;
  d->updateAllViews(nullptr);
}

// The views are refreshed after the command whatever came of it, since no result is looked at
// here.
void CDataDocView::OnProcessingCommand(int id) {
  CDataDocument* d = dataDocument();
  if (!d) return;
  RunProcessingCommand(id, d->data(), d->kind() == CDataDocument::Kind::SingleFile, this);
  d->updateAllViews(nullptr);
}

void CDataDocView::OnDiagnose() {
  CDataDocument* d = dataDocument();
  if (!d) return;
  {
    // The inner block destroys the progress window before the result window is created and shown.
    kvgui::AbortWindow progress(this);
    progress.show();
    Diagnose(d->data(), progress, kv::userReport());
  }
  // A diagnosis that was aborted or left an empty table opens no window.
  if (d->data().m_runAborted != 0 || d->data().m_diagnosisTable.empty()) return;
  auto* w = new CExtrem(d->data());
  // The document takes the window over: it deletes it together with itself or when the next
  // diagnosis replaces it.
  d->setDiagnosisWindow(w);
  w->show();
}

// Opens a result file as a document and appends it to m_results, so the front of the list is the
// oldest. Entries of closed documents are dropped first, so that only live ones count against the
// limit. The answer is null without an application or when the file gives no document, and then
// nothing is appended.
kvgui::Document* CDataDocView::OpenResult(const QString& path) {
  CKolvarApp* app = CKolvarApp::instance();
  if (!app) return nullptr;
  // The oldest result window makes room for the next one.
  m_results.erase(std::remove_if(m_results.begin(), m_results.end(),
                                 [](const QPointer<kvgui::Document>& p) { return p.isNull(); }),
                  m_results.end());
  // The comparison is >= because the new window needs a free place: with a limit of 4 and 4
  // entries, the oldest is closed, 3 remain and the new one makes 4 again.
  while (static_cast<int>(m_results.size()) >= kMaxResultWindows) {
    if (m_results.front()) m_results.front()->closeAllFrames();
    // The entry is erased here in any case, so the loop moves on even if the closed document is
    // not destroyed at once.
    m_results.erase(m_results.begin());
  }
  kvgui::Document* doc = app->OpenDocumentFile(path);
  if (doc) m_results.emplace_back(doc);
  // A counting result of the run carries the run's S-N curves, so that its damage plots show
  // what the run's damage report says (the file itself has no place for them).
  if (auto* counted = qobject_cast<CRainSDocument*>(doc); counted && dataDocument())
    counted->data().TakeSettingsOf(dataDocument()->data());
  return doc;
}

// Four things must come together: a document, the print choice for this kind of result, a run that
// prints its own results, and no cancel since that run began. A null result is allowed, so the
// outcome of OpenResult can be passed in directly.
void CDataDocView::PrintResult(kvgui::Document* result, bool print) {
  if (result && print && m_printMarked && !m_printingStopped) SendPrintRequest(result, this);
}

void CDataDocView::OnReportSettings() {
  CDataDocument* d = dataDocument();
  if (!d) return;
  // The dialog edits a copy. The document gets it only if the dialog was accepted and the flags
  // really differ, so confirming unchanged settings does not mark a project as modified.
  std::int32_t word = d->data().m_reportFlags;
  kvgui::CReport dialog(&word, this);
  if (dialog.doModal() != QDialog::Accepted || word == d->data().m_reportFlags) return;
  d->data().m_reportFlags = word;
  // A single file cannot be saved, so only a project is marked as changed.
  if (d->kind() == CDataDocument::Kind::Project) d->setModified(true);
}

void CDataDocView::OpenResults() {
  CDataDocument* d = dataDocument();
  if (!d) return;
  CKolvarDoc& doc = d->data();
  CFilename name;
  // GetNextStatisticsFile hands out one name per call until it answers false. Bit 8 of
  // m_switches[1] is the print choice for these files; the statistics command tests the same bit.
  while (GetNextStatisticsFile(doc, name))
    PrintResult(OpenResult(QString::fromStdString(name)), (doc.m_switches[1] & 8) != 0);
  doc.m_resultCursor = 1;
  // A single call and not a loop: at most one damage file is opened here. It has a print choice of
  // its own, bit 64 of m_damCalc.Flags.
  if (GetNextFatigueFile(doc, name))
    PrintResult(OpenResult(QString::fromStdString(name)), (doc.m_damCalc.Flags & 64) != 0);
}

void CDataDocView::OnDataConversion() {
  CDataDocument* d = dataDocument();
  if (!d || d->data().m_files.empty()) return;
  // The converted file is opened through the application and not through OpenResult, so it takes
  // no place among the limited result windows and is not printed with a run.
  RunDataConversionCommand(d->data(), this, [](const CFilename& path) {
    if (CKolvarApp* app = CKolvarApp::instance()) app->OpenDocumentFile(QString::fromStdString(path));
  });
}

void CDataDocView::OnHeaderTool(int id) {
  CDataDocument* d = dataDocument();
  if (!d || d->data().m_files.empty()) return;
  bool changed = false;
  switch (id) {
    case 33094: changed = RunChannelReorderCommand(d->data(), this); break;
    case 32863:
      // The generator's outcome is not looked at, so the views are refreshed after it in any case;
      // the other two tools say themselves whether something changed.
      RunHeaderGeneratorCommand(d->data(), this);
      changed = true;
      break;
    case 32791:
      changed = RunHeaderEditCommand(d->data(), d->kind() == CDataDocument::Kind::Project, this);
      break;
    default: break;
  }
  if (changed) d->updateAllViews(nullptr);
}

// With an empty name the dialog works as from the menu; a name given by the command line is set as
// its batch file before it opens. In both cases the data is processed only after the dialog was
// accepted.
void CDataDocView::OnFormulaCompiler(const std::string& batchFormulaFile) {
  CDataDocument* d = dataDocument();
  if (!d || d->data().m_files.empty()) return;
  CKolvarDoc& doc = d->data();
  // Declared before the dialog, which is built on it, so it is destroyed after the dialog. It also
  // carries the outcome: LastRun() is read from it once processing is over.
  CKonvertierung k;
  k.DataDirectory = doc.m_folder;
  k.Files = doc.m_files;
  CFormulaDocumentInfo info;
  info.Title = doc.m_title;
  info.WriteLog = (doc.m_reportFlags & 1) != 0;
  info.RangesDiffer = doc.m_fullScaleMismatch != 0;
  info.Maxima = doc.m_fullScale;
  // The dialog owns the analysis log the run writes to, so it lives until the run has ended.
  std::unique_ptr<CKonvertierungDlg> dialog;
  if (d->kind() == CDataDocument::Kind::Project)
    dialog = std::make_unique<CProjektKonvertierung>(k, info);
  else
    dialog = std::make_unique<CSingleKonvertierung>(k, info);
  if (!batchFormulaFile.empty()) dialog->SetBatch(batchFormulaFile);
  if (dialog->doModal() != QDialog::Accepted) return;
  {
    // This block ends the abort window before the log is closed and the results are opened.
    kvgui::AbortWindow window;
    window.show();
    CAbort progress(window);
    progress.SetStatusText(kv::LoadString(35399));
    k.ProcessFiles(&progress);
  }
  static_cast<void>(dialog->EndLog());  // a log that failed is told there; the results stand
  const CFormulaRunResult& run = k.LastRun();
  // Tested only after EndLog, so the log is ended for a stopped run too. A stopped run or one
  // without output opens nothing.
  if (run.Stopped || run.LastOutput.empty()) return;
  if (CKolvarApp* app = CKolvarApp::instance()) {
    CGuiDocumentHost host(*app);
    OpenProcessingResults(host, &doc, "A", doc.m_files, "file", run.LastOutput, "", 0, "", 1);
  }
}

// ---- counting dialogs ------------------------------------------------------------------------

void CDataDocView::SaveAfterStore() {
  // The counting dialogs receive this as their store callback. It writes only a project that
  // already has a path; a project not yet saved and a single file are passed over, so no file name
  // is asked for in the middle of a dialog.
  CDataDocument* d = dataDocument();
  if (d && d->kind() == CDataDocument::Kind::Project && !d->pathName().isEmpty()) d->onSaveDocument(d->pathName());
}

void CDataDocView::NoteSettingsConfirmed() {
  CDataDocument* d = dataDocument();
  if (!d || d->kind() != CDataDocument::Kind::Project) return;
  // The test of the kind above is what makes this static_cast valid; a single file must not get
  // this far.
  MarkChangedIfFileDiffers(*d, d->data(), static_cast<const CProjektDoc&>(d->data()).Kind());
}

void CDataDocView::OnClassification() {
  CDataDocument* d = dataDocument();
  if (!d || d->data().m_files.empty()) return;
  CKolvarDoc& doc = d->data();
  // The first callback saves the project when the dialog stores, the second runs the batch and
  // opens its results, the third compares the confirmed settings with the project file. The third
  // holds the view in a QPointer, so a call after the view is gone does nothing; the first two use
  // `this` and must not be called after the view's end.
  const int counted = RunClassificationCommand(
      doc, [this] { SaveAfterStore(); },
      [this](CKolvarDoc& run) {
        RunBatchShowingResults(this, run, kv::userReport(), [this](const CFilename& path) {
          OpenResult(QString::fromStdString(path));
          return true;
        });
      },
      this, [view = QPointer<CDataDocView>(this)] {
        if (view) view->NoteSettingsConfirmed();
      });
  // A negative answer ends the command here, with no damage file opened and no refresh of the
  // views.
  if (counted < 0) return;
  CFilename name;
  // The damage file is shown unless the profile says not to ("Show"/"Fatiguefile").
  if (doc.m_resultCursor > 0 && doc.m_runAborted == 0 && GetNextFatigueFile(doc, name) &&
      kv::Profile::user().getInt("Show", "Fatiguefile", 1) != 0)
    PrintResult(OpenResult(QString::fromStdString(name)), (doc.m_damCalc.Flags & 64) != 0);
  d->updateAllViews(nullptr);
}

// Both view constructors call this. The handlers look the document up when they run and not when
// they are registered, and do nothing without one.
void CDataDocView::RegisterCountingCommands() {
  onCommand(32795, [this] {
    CDataDocument* d = dataDocument();
    // The dialog stands last in the condition, so it opens only when there are files. If it
    // answers false, neither the modified mark nor the views are touched.
    if (!d || d->data().m_files.empty() || !OpenClassLimitsDialog(d->data(), false, this)) return;
    if (d->kind() == CDataDocument::Kind::Project) d->setModified(true);
    d->updateAllViews(nullptr);
  });
  onCommand(32823, [this] {
    // The first callback writes the project at once. The second only checks whether the settings
    // now differ from the file, and does nothing once the view has been closed.
    if (CDataDocument* d = dataDocument())
      OpenSnCurveWindow(d->data(), [this] { SaveAfterStore(); }, [view = QPointer<CDataDocView>(this)] {
        if (view) view->NoteSettingsConfirmed();
      });
  });
  onCommand(33142, [this] { OnClassification(); });
  onCommand(32961, [this] {
    CDataDocument* d = dataDocument();
    if (d && !d->data().m_files.empty()) RunAmplitudeCountingCommand(d->data(), [this] { SaveAfterStore(); }, this);
  });
  // Amplitudes by class of a reference channel need a second channel.
  kvgui::CommandTarget::onUpdate(32961, [this](kvgui::CommandState& s) {
    const CDataDocument* d = dataDocument();
    // Two entries in m_channels still leave the command disabled; it takes three.
    s.enabled = d && d->data().m_channels.size() > 2;
  });
  onCommand(32930, [this] {
    CDataDocument* d = dataDocument();
    if (d && !d->data().m_files.empty()) RunSpeedAtMaxAmplitudeCommand(d->data(), this);
  });
}

void CDataDocView::RegisterFrequencyCommands(bool singleFile) {
  onCommand(32841, [this] {
    if (CDataDocument* d = dataDocument()) RunPowerSpectrumCommand(d->data(), this);
  });
  // The statistics outputs, then the batch; its text files open as after every batch, and go
  // to the printer when that was chosen.
  onCommand(33143, [this] {
    CDataDocument* d = dataDocument();
    if (!d || d->data().m_files.empty() || !ChooseStatisticsOutputs(d->data(), this)) return;
    // Remembers the results open before the run, so that only new ones are printed after it. The
    // run can close some of them, so these raw pointers are only compared and never followed.
    std::vector<kvgui::Document*> earlier;
    for (const auto& r : m_results) earlier.push_back(r);
    // These results are printed each with the print command, whatever became of the others.
    OnStartDataProcessing(false);
    if (!(d->data().m_switches[1] & 8)) return;
    // Prints the new results with the ending .STC in upper or lower case, each through its first
    // view. Entries closed in the meantime are null and are skipped, as are documents without a
    // view.
    for (const auto& r : m_results)
      if (r && std::find(earlier.begin(), earlier.end(), r.data()) == earlier.end() && !r->views().empty() &&
          r->pathName().endsWith(".STC", Qt::CaseInsensitive))
        r->views().front()->dispatch(57607);
  });
  onCommand(32859, [this] {
    if (CDataDocument* d = dataDocument()) RunWaterfallCommand(d->data(), this);
  });
  // The commands registered below have rows in the single-file table only, so the project view
  // leaves here.
  if (!singleFile) return;
  onCommand(33083, [this] { RunMatrixEditCommand(this); });
  onCommand(33070, [this] {
    if (CDataDocument* d = dataDocument()) RunOrderCutCommand(d->data(), this);
  });
  onCommand(33202, [this] {
    if (CDataDocument* d = dataDocument()) RunOrderSpectraCommand(d->data(), this);
  });
}

// "Signal im Zeitbereich": the plot set-up over the document's files, then the chosen file as a
// time plot; the document keeps the channels for the next time.
static void OpenTimePlot(CDataDocument* d, QWidget* parent) {
  if (!d || d->data().m_files.empty()) return;
  CKolvarDoc& doc = d->data();
  std::vector<unsigned>* channels = nullptr;
  // The channel list is a member of each of the two document classes, so both are tried, and at
  // most one cast succeeds. The pointer leads into the document itself, which is how the choice
  // made in the dialog is kept.
  if (auto* project = dynamic_cast<CProjektDoc*>(&doc)) channels = &project->m_plotChannels;
  if (auto* single = dynamic_cast<CSingleDoc*>(&doc)) channels = &single->m_plotChannels;
  if (!channels) return;
  if (RunTimePlotDialogCommand(doc, *channels, d->kind() == CDataDocument::Kind::Project, parent))
    d->updateAllViews(nullptr);
}

// ---- project view -----------------------------------------------------------------------------

CProjektView::CProjektView(kvgui::Document* doc) : CDataDocView(doc) {
  // A row of the project table whose last field is false is disabled through this call; at present
  // every row is set to true.
  DisableUnavailableCommands(*this, kProjectCommands);
  onCommand(32780, [this] { OnChangeProject(); });
  onCommand(32796, [this] { OnReportSettings(); });
  // A project without a path has no file to write and is run as it is.
  onCommand(32775, [this] {
    // The project file is written before its batch, so the run's results match what is saved.
    if (CDataDocument* d = dataDocument(); d && !d->pathName().isEmpty()) d->onSaveDocument(d->pathName());
    OnStartDataProcessing();
  });
  onCommand(33204, [this] { OnDiagnose(); });
  onCommand(32843, [this] { OnDataConversion(); });
  // The id is captured by value, because the loop variable is gone by the time the command
  // arrives.
  for (int id : kProjectHeaderTools) onCommand(id, [this, id] { OnHeaderTool(id); });
  onCommand(32830, [this] { OnFormulaCompiler(); });
  onCommand(32793, [this] { OpenTimePlot(dataDocument(), this); });
  RegisterCountingCommands();
  RegisterFrequencyCommands(false);
  onCommand(57603, [this] {
    if (auto* d = dataDocument(); d && d->kind() == CDataDocument::Kind::Project) {
      d->onSaveDocument(d->pathName());
    }
  });
  onCommand(33139, [] {});
  onCommand(33296, [] {});
  onCommand(33176, [this] {
    CDataDocument* d = dataDocument();
    if (!d) return;
    // The macro file lies beside the project file.
    if (!d->pathName().isEmpty()) d->data().m_projectPath = CFilename(S(d->pathName()));
    RunMacroPlayerCommand(d->data(), this);
  });
  onCommand(33177, [this] {
    CDataDocument* d = dataDocument();
    // Without a document the editor still opens and gets a null pointer for the data, whereas the
    // macro player above needs a document and returns.
    if (d && !d->pathName().isEmpty()) d->data().m_projectPath = CFilename(S(d->pathName()));
    RunMacroEditorCommand(this, d ? &d->data() : nullptr);
  });
  // The load-mixing window lives on its own; the view keeps no pointer to it.
  onCommand(33266, [this] {
    // The mixing pages open their collective projects as documents of the program and count
    // them as this view's "Klassierung" does.
    QPointer<CProjektView> view(this);
    // The hooks can be called after this handler has returned, so they hold the view in a
    // QPointer. Once the view is gone, the counting hook answers 0 and opens nothing. Each use of
    // the command sets them again for the view it was given in.
    kvmixing::SetCollectiveHooks(
        {[]() -> CDocumentHost* {
           // The host is static because the hook hands out a plain pointer that must stay valid
           // after the call. It is made at the first use and made again if the application object
           // is no longer the one it was built for.
           static std::unique_ptr<CGuiDocumentHost> host;
           static CKolvarApp* owner = nullptr;
           CKolvarApp* app = CKolvarApp::instance();
           if (!app) return nullptr;
           if (!host || owner != app) host = std::make_unique<CGuiDocumentHost>(*app);
           owner = app;
           return host.get();
         },
         [view](CKolvarDoc& doc) {
           if (!view) return 0;
           // The store callback is left empty, unlike in OnClassification: the document counted
           // here is not this view's, so storing must not write this view's project.
           return RunClassificationCommand(
               doc, {},
               [view](CKolvarDoc& run) {
                 if (!view) return;
                 RunBatchShowingResults(view, run, kv::userReport(), [view](const CFilename& path) {
                   // The view is tested again for each file, so a view that is closed during the
                   // batch ends the opening of results but not the batch's callback.
                   if (view) view->OpenResult(QString::fromStdString(path));
                   return true;
                 });
               },
               view);
         }});
    // The hooks are set before this call, so they are in place when the mixing window opens.
    if (CDataDocument* d = dataDocument()) RunMixingCommand(d->data(), this);
  });
  for (int id : {32840, 33122, 33076, 32904})
    onCommand(id, [this, id] {
      if (CDataDocument* d = dataDocument()) RunSignalCommand(d->data(), id, true, this);
    });
  onCommand(32960, [this] {
    if (CDataDocument* d = dataDocument()) RunEquivalentForces(d->data(), this);
  });
  for (int id : ProjectProcessingCommands()) onCommand(id, [this, id] { OnProcessingCommand(id); });
  for (int id : {32832, 32935})
    onCommand(id, [this, id] {
      if (CDataDocument* d = dataDocument()) RunCollectiveCommand(id, d->data(), this);
    });
  RegisterFileToolCommands(*this, this, [this] { return dataDocument(); }, true);
  // The callback is asked again at each use, and answers null when the view has no data document.
  RegisterSharedOperationCommands(*this, this, [this]() -> CKolvarDoc* { return dataDocument() ? &dataDocument()->data() : nullptr; }, true);
  RegisterProjectOperations();
}

// The filter and formula runs of the command line end the program once they are done.
static void CloseProgramAfterCommandLineRun() {
  // The close is queued, so it happens only after the running command has returned to the event
  // loop. Closing at once could destroy the view while its own handler is still at work.
  if (CKolvarApp* app = CKolvarApp::instance())
    if (QWidget* main = app->MainFrame()) QMetaObject::invokeMethod(main, &QWidget::close, Qt::QueuedConnection);
}

void CProjektView::OnCommandLineRun(int message, std::string& rest) {
  CDataDocument* d = dataDocument();
  auto* project = d ? dynamic_cast<CProjektDoc*>(&d->data()) : nullptr;
  // Both runs below need the project class, so a view without a document or with another kind of
  // data ignores the message.
  if (!project) return;
  if (message == kMsgTimeRun) RunProjectCommandLineTimePlotCommand(*project, rest, this);
  // The program closes only if the filter run answers true; the time plot above leaves it open.
  if (message == kMsgFilterRun && RunCommandLineFilter(*project, rest, this))
    CloseProgramAfterCommandLineRun();
}

void CProjektView::OnChangeProject() {
  CDataDocument* d = dataDocument();
  if (!d || d->kind() != CDataDocument::Kind::Project || d->data().m_files.empty()) return;
  CKolvarDoc& doc = d->data();
  // Taking the last file with back() relies on the test for an empty list above. After a change
  // the path in the core object is set again from the document's path, so that the two agree.
  if (ChangeProjectThroughDialog(this, *d, doc, doc.m_files.back().FileName, true))
    doc.m_projectPath = CFilename(S(d->pathName()));
}

QStringList CProjektView::SummaryLines() const {
  QStringList out;
  if (const CDataDocument* d = dataDocument())
    for (const std::string& line : ProjectSummaryLines(d->data())) out << QString::fromStdString(line);
  return out;
}

QList<QMenu*> CProjektView::BuildMenu(kvgui::MainWindow& main) {
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 32767, T("&Oeffnen..."), QKeySequence::Open);
  main.addCommand(file, 57603, T("&Speichern"));
  main.addCommand(file, 57604, T("Speichern &unter..."));
  QMenu* project = main.makePopup(T("&Projekt"));
  for (const CMenuCommand& c : kProjectCommands) {
    // These two already stand in the file menu above; without the skip they would appear a second
    // time in the project menu.
    if (c.id == 57603 || c.id == 57604) continue;
    QAction* a = main.addCommand(project, c.id, T(c.text));
    if (c.id == 32775) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    if (c.id == 32780) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  }
  return {file, project};
}

// ---- single-file view -------------------------------------------------------------------------

CSingleView::CSingleView(kvgui::Document* doc) : CDataDocView(doc) {
  // Rows marked as not available, at present only 33077, keep their place in the menu, and the
  // update handler greys them out.
  for (const SingleCommand& c : kSingleCommands) {
    if (c.available) continue;
    kvgui::CommandTarget::onUpdate(c.id, [](kvgui::CommandState& s) { s.enabled = false; });
  }
  // A single file is never saved.
  for (int id : {57603, 57604})
    kvgui::CommandTarget::onUpdate(id, [](kvgui::CommandState& s) { s.enabled = false; });
  onCommand(32796, [this] { OnReportSettings(); });
  // There is no project file to write first, so the batch starts directly.
  onCommand(32775, [this] {
    OnStartDataProcessing();
  });
  onCommand(33204, [this] { OnDiagnose(); });
  onCommand(32843, [this] { OnDataConversion(); });
  for (int id : kSingleHeaderTools) onCommand(id, [this, id] { OnHeaderTool(id); });
  onCommand(32830, [this] { OnFormulaCompiler(); });
  onCommand(32793, [this] { OpenTimePlot(dataDocument(), this); });
  RegisterCountingCommands();
  RegisterFrequencyCommands(true);
  onCommand(33139, [] {});
  onCommand(33073, [] {});
  onCommand(32958, [this] { RunFrfCommand(this); });
  onCommand(33334, [this] {
    if (CDataDocument* d = dataDocument()) OpenBoxAnimationCommand(d->data(), this);
  });
  for (int id : {32840, 33122, 33076, 32904})
    onCommand(id, [this, id] {
      if (CDataDocument* d = dataDocument()) RunSignalCommand(d->data(), id, false, this);
    });
  onCommand(32960, [this] {
    if (CDataDocument* d = dataDocument()) RunEquivalentForces(d->data(), this);
  });
  for (int id : SingleFileProcessingCommands()) onCommand(id, [this, id] { OnProcessingCommand(id); });
  onCommand(32832, [this] {
    if (CDataDocument* d = dataDocument()) RunCollectiveCommand(32832, d->data(), this);
  });
  // Both commands share one function: 33062 passes true and 32941 passes false.
  for (int id : {32941, 33062})
    onCommand(id, [this, id] {
      if (CDataDocument* d = dataDocument()) RunSensitiveEditCommand(d->data(), id == 33062, this);
    });
  RegisterFileToolCommands(*this, this, [this] { return dataDocument(); }, false);
  RegisterSharedOperationCommands(*this, this, [this]() -> CKolvarDoc* { return dataDocument() ? &dataDocument()->data() : nullptr; }, false);
  onCommand(32790, [this] {
    if (CDataDocument* d = dataDocument()) RunSettingsCommand(*d, d->data(), false, false, this);
  });
}

void CSingleView::OnCommandLineRun(int message, std::string& rest) {
  CDataDocument* d = dataDocument();
  if (d && message == kMsgTimeRun) RunCommandLineTimePlotCommand(d->data(), rest, this);
  // The filter run ends the program; a filter file that is not there leaves it open.
  if (d && message == kMsgFilterRun && RunCommandLineFilter(d->data(), rest, this))
    CloseProgramAfterCommandLineRun();
  // The other messages are finished at this point; everything below belongs to the formula run.
  if (message != kMsgFormulaRun) return;
  // The whole rest is the list (a name may hold blanks); every item must exist, the last one is
  // the formula file. Without any item the compiler opens as from the menu.
  const std::string list = kv::trim(rest);
  // The whole remainder has been taken over, so nothing is left in it for the caller to read as
  // further arguments.
  rest.clear();
  std::vector<std::string> names;
  std::size_t from = 0;
  // Splits at the commas. For "a.dat, b.for" with its 12 characters, the first pass finds the
  // comma at 5 and takes "a.dat"; the second starts at 6, finds no comma, so min() gives 12, and
  // takes "b.for" after trimming; `from` becomes 13 and the loop ends. Empty items, as between two
  // commas in a row, are dropped.
  while (from <= list.size()) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    if (std::string name = kv::trim(list.substr(from, comma - from)); !name.empty())
      names.push_back(FindFileIgnoringCase(name).string());
    from = comma + 1;
  }
  std::error_code ec;
  // The error code keeps is_regular_file from throwing, so a path that cannot be examined counts
  // as not there. all_of is true for an empty list, which lets a call without names go on to the
  // compiler.
  const bool allThere = std::all_of(names.begin(), names.end(), [&](const std::string& n) {
    return std::filesystem::is_regular_file(n, ec);
  });
  if (!allThere) {
    // One missing file is enough to stop here: the message is shown, the compiler is not opened
    // and the program stays open.
    kv::userReport().show(kv::LoadString(35590), kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  OnFormulaCompiler(names.empty() ? std::string() : names.back());
  // Reached however the compiler ended, also when its dialog was cancelled, because
  // OnFormulaCompiler returns nothing.
  CloseProgramAfterCommandLineRun();
}

// The list is empty when there is no document or its data is not a CSingleDoc.
QStringList CSingleView::HeaderLines() const {
  QStringList out;
  if (const CDataDocument* d = dataDocument()) {
    if (const auto* single = dynamic_cast<const CSingleDoc*>(&d->data()))
      for (const std::string& line : single->HeaderLines()) out << QString::fromStdString(line);
  }
  return out;
}

QList<QMenu*> CSingleView::BuildMenu(kvgui::MainWindow& main, int resource) {
  const unsigned bit = MenuBit(resource);
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 32767, T("&Oeffnen..."), QKeySequence::Open);
  main.addCommand(file, 57603, T("&Speichern"));
  main.addCommand(file, 57604, T("Speichern &unter..."));
  QList<QMenu*> menus{file};
  // The development popup: in the LURAN menu the last of all, in the others right after the
  // settings.
  constexpr int kDevelopment = 5;
  std::vector<int> order{0, 1, 2, 3, 4};
  // For resource 4 the order becomes 0 1 2 3 4 5, for the others 0 5 1 2 3 4.
  order.insert(resource == 4 ? order.end() : order.begin() + 1, kDevelopment);
  for (int p : order) {
    // The popup is made at its first matching row, so a popup with no row for this menu is not
    // created and the menu bar shows no empty title.
    QMenu* popup = nullptr;
    for (const SingleCommand& c : kSingleCommands) {
      if (c.popup != p || !(c.menus & bit)) continue;
      if (!popup) popup = main.makePopup(T(kSinglePopups[p]));
      QAction* a = main.addCommand(popup, c.id, T(c.text));
      if (c.id == 32775) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    }
    if (!popup) continue;
    if (p == kDevelopment && resource == 4) kvgui::MainWindow::placeAtEnd(popup);
    menus << popup;
  }
  return menus;
}
