#include "gui/shell/RainSDocView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include "core/batch/BatchAnalysis.h"
#include "core/project/RainSDoc.h"
#include "gui/filetools/HeaderEditDialog.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/plots/OneDimView.h"
#include "gui/shell/SummaryPane.h"
#include "gui/shell/CountingCommands.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MatrixPlotCommands.h"
#include "gui/shell/MenuCommands.h"
#include "gui/shell/SharedOperationCommands.h"
#include "gui/shell/OptionenDialog.h"
#include "gui/shell/MainFrame.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

// The counting-result menu. Commands whose dialogs or plots belong to parts of the program not
// built yet are present and disabled.
constexpr CMenuCommand kCountingCommands[] = {
    {32775, "Start &Datenverarbeitung", true},
    {32790, "E&instellungen...", true},
    {32791, "&Editieren Header", true},
    {32795, "Kl&assier Parameter", true},
    {32796, "&Einstellungen", false},
    {32823, "Definition der Wöhlerlinie", true},
    {32832, "Kollektiv Bearbeitung", false},
    {32944, "1-dim Darstellung", true},
    {32794, "3-dim Darstellung", true},
    {32916, nullptr, true},
    {35868, "Edit Matrix", true},
    {33261, "Reduktion der Klassenanzahl", true},
    {33337, "Berücksichtigung Mittelspannungsempfindlichkeit", true},
};

}  // namespace

// ---- document ---------------------------------------------------------------------------------

CRainSDocument::CRainSDocument() : m_doc(std::make_unique<CRainSDoc>()) {}
CRainSDocument::~CRainSDocument() = default;

bool CRainSDocument::onOpenDocument(const QString& path) {
  if (!kvgui::Document::onOpenDocument(path)) return false;
  m_doc = std::make_unique<CRainSDoc>();
  return m_doc->OnOpenDocument(CFilename(path.toStdString()), kv::userReport());
}

// ---- view -------------------------------------------------------------------------------------

CRainSView::CRainSView(kvgui::Document* doc) : CSummaryView(doc, 10) {
  DisableUnavailableCommands(*this, kCountingCommands);
  onCommand(32790, [this] {
    if (auto* d = rainDocument()) RunSettingsCommand(*d, d->data(), false, true, this);
  });
  // The file is never saved.
  kvgui::CommandTarget::onUpdate(57603, [](kvgui::CommandState& s) { s.enabled = false; });
  kvgui::CommandTarget::onUpdate(57604, [](kvgui::CommandState& s) { s.enabled = false; });
  onCommand(57603, [] {});
  onCommand(57604, [] {});
  onCommand(32775, [this] { OnStartDataProcessing(); });
  onCommand(32791, [this] {
    if (CRainSDocument* d = rainDocument(); d && RunHeaderEditCommand(d->data(), false, this)) d->updateAllViews(nullptr);
  });
  // A counted file's class limits are shown, not changed; its S-N values are kept in the
  // document only (the file is never saved).
  onCommand(32795, [this] {
    if (CRainSDocument* d = rainDocument(); d && !d->data().m_files.empty()) OpenClassLimitsDialog(d->data(), true, this);
  });
  onCommand(32823, [this] {
    if (CRainSDocument* d = rainDocument()) OpenSnCurveWindow(d->data(), {});
  });
  onCommand(32794, [this] {
    if (CRainSDocument* d = rainDocument()) OpenMatrixPlotCommand(d->data());
  });
  // "Matrix-Plot Einstellungen": the matrix plot of a chosen channel (no menu entry).
  onCommand(32916, [this] {
    if (CRainSDocument* d = rainDocument()) OpenMatrixPlotSettingsCommand(d->data(), this);
  });
  // The file's spectra in a one-dimensional counting plot.
  onCommand(32944, [this] {
    CKolvarApp* app = CKolvarApp::instance();
    CRainSDocument* d = rainDocument();
    kvgui::DocTemplate* t = app ? app->docTemplate(CKolvarApp::kOneDimTemplate) : nullptr;
    if (!d || !t) return;
    if (d->data().m_files.empty()) kvgui::C1DimView::ShowCountingResult(*t, document()->pathName());
    else kvgui::C1DimView::ShowCountingPlot(*t, CountingPlotSourceOf(d->data()));
  });
  onCommand(35868, [this] {
    if (CRainSDocument* d = rainDocument(); d && !d->data().m_files.empty()) ShowCountMatrixCommand(d->data(), this);
  });
  RegisterCountingTransformCommands(*this, this, [this]() -> CKolvarDoc* { return rainDocument() ? &rainDocument()->data() : nullptr; }, false);
}

CRainSDocument* CRainSView::rainDocument() const { return qobject_cast<CRainSDocument*>(document()); }

QStringList CRainSView::SummaryLines() const {
  QStringList out;
  if (const CRainSDocument* d = rainDocument())
    for (const std::string& line : CountingResultSummaryLines(d->data())) out << QString::fromStdString(line);
  return out;
}

void CRainSView::OnStartDataProcessing() {
  CRainSDocument* d = rainDocument();
  if (!d) return;
  CRainSDoc& doc = d->data();
  // Messages go to the program's report (message boxes in the program).
  RunBatchShowingResults(this, doc, kv::userReport());
  CKolvarApp* app = CKolvarApp::instance();
  if (!app) return;
  const auto printIf = [](kvgui::Document* opened, bool print) {
    if (print && opened && !opened->views().empty()) opened->views().front()->dispatch(57607);
  };
  CFilename name;
  const bool printStatistics = doc.m_switches.size() > 1 && (doc.m_switches[1] & 8) != 0;
  while (GetNextStatisticsFile(doc, name))
    printIf(app->OpenDocumentFile(QString::fromStdString(name)), printStatistics);
  doc.m_resultCursor = 1;
  if (GetNextFatigueFile(doc, name))
    printIf(app->OpenDocumentFile(QString::fromStdString(name)), (doc.m_damCalc.Flags & 64) != 0);
  d->updateAllViews(nullptr);
}

QList<QMenu*> CRainSView::BuildMenu(kvgui::MainWindow& main) {
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 32767, T("&Oeffnen..."), QKeySequence::Open);
  main.addCommand(file, 57603, T("&Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S));
  main.addCommand(file, 57604, T("Speichern &unter..."));
  QMenu* counting = main.makePopup(T("&Klassierung"));
  for (const CMenuCommand& c : kCountingCommands) {
    if (!c.text) continue;
    QKeySequence key;
    if (c.id == 32775) key = QKeySequence(Qt::CTRL | Qt::Key_F5);
    if (c.id == 32790) key = QKeySequence(Qt::CTRL | Qt::Key_E);
    main.addCommand(counting, c.id, T(c.text), key);
  }
  return {file, counting};
}

std::unique_ptr<kvgui::DocTemplate> CRainSView::MakeTemplate(int resource, const char* docString) {
  auto t = std::make_unique<kvgui::DocTemplate>(
      resource, docString, [] { return new CRainSDocument; },
      [](kvgui::Document* d) { return new CRainSView(d); });
  t->setMenuFactory(&CRainSView::BuildMenu);
  return t;
}
