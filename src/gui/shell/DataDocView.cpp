#include "gui/shell/DataDocView.h"

#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>

#include "core/documents/BatchAnalysis.h"
#include "core/documents/ProjectSummary.h"
#include "core/documents/ProjektDoc.h"
#include "core/documents/SingleDoc.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtUserReport.h"
#include "gui/shell/KolvarApp.h"

namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }
std::string S(const QString& q) { return q.toUtf8().toStdString(); }

// The project menu. Commands whose dialogs belong to parts of the program not built yet are
// present and disabled.
struct MenuCommand {
  int id;
  const char* text;
  bool available;
};
constexpr MenuCommand kProjectCommands[] = {
    {32780, "&Ändern...", false},
    {32790, "E&instellungen...", false},
    {32775, "Start &Datenverarbeitung", true},
    {57603, "&Speichern", true},
    {57604, "Speichern &unter...", true},
    {32791, "&Editieren Header", false},
    {32796, "&Einstellungen Reportdatei", false},
    {32793, "&Signal im Zeitbereich", false},
    {32823, "Definition der Wöhlerlinie", false},
    {32830, "&Formel-Editor", false},
    {32832, "Kollektiv Bearbeitung", false},
    {32834, "Daten&punkte ausschneiden", false},
    {32839, "&File-Append", false},
    {32840, "F&ilter", false},
    {32841, "Power Spectrum", false},
    {32843, "Daten&konvertierung", false},
    {32890, "&Merge", false},
    {32893, "&Integration - Differentation", false},
    {32859, "Campbell/Waterfall", false},
    {32923, "Lastspiel Reduktion", false},
    {32925, "Remove_Mean", false},
    {32927, "Signalaussteuerung", false},
    {32935, "Be&rechnung Kollektivzusammenstellung", false},
    {32939, "Multiaxiale Rainflow-Klassierung", false},
    {32904, "Datenpunkte einfügen", false},
    {32960, "&Ersatzkräfte", false},
    {32954, "Ausgabe der Kalibrierfaktoren", false},
    {32961, "2-dim. MIN-MAX Klassierung", false},
    {32930, "Drehzahl bei max. Amplitude", false},
    {33071, "Flextest Schädigungsrechnung - Einstellungen", false},
    {33072, "Flextest Dauerlaufüberwachung", false},
    {33076, "Störungsbehebung", false},
    {33077, "From-To Klassierung", false},
    {33058, "Kanal-Ausschneiden", false},
    {33094, "Ändere Kanalreihenfogle im Luran-Header", false},
    {33122, "FIR Filter", false},
    {33139, "Test", true},
    {33250, "GPS-Konvertieren", false},
    {33143, "Statisikberechnung", false},
    {33142, "Klassierung", false},
    {33176, "Makro ausführen", false},
    {33177, "Makroeditor", false},
    {33198, "Ergebnisdateien löschen", false},
    {33204, "Diagnose", false},
    {33252, "Header-Information (SIM.ID) übernehmen", false},
    {33266, "Strecken Abmischung", false},
    {33271, "Signal im Zeitbereich verschieben", false},
    {32885, "Lurandatensatzbeschreibung", false},
    {33296, "Channel Compare", true},
    {33326, "Resampling", false},
    {33331, "Automatsiche Iterations-Überwachung", false},
    {33338, "Kopieren...", false},
    {33339, "Verschieben...", false},
    {33342, "Konveriertung zu Excel", false},
    {33344, "Anfang  und Ende mit Spline auf 0 ziehen", false},
    {35858, "Update Iterations-Überwachung", false},
};

}  // namespace

// ---- document ---------------------------------------------------------------------------------

CDataDocument::CDataDocument(Kind kind) : m_kind(kind) {
  if (kind == Kind::Project)
    m_doc = std::make_unique<CProjektDoc>();
  else
    m_doc = std::make_unique<CSingleDoc>();
}

CDataDocument::~CDataDocument() = default;

bool CDataDocument::onNewDocument() {
  if (!kvgui::Document::onNewDocument()) return false;
  return m_doc->OnNewDocument();
}

bool CDataDocument::onOpenDocument(const QString& path) {
  const CFilename p(S(path));
  if (m_kind == Kind::Project) return static_cast<CProjektDoc&>(*m_doc).OnOpenDocument(p);
  return static_cast<CSingleDoc&>(*m_doc).OpenDataFile(p);
}

bool CDataDocument::onSaveDocument(const QString& path) {
  if (m_kind != Kind::Project) return false;
  if (!static_cast<CProjektDoc&>(*m_doc).OnSaveDocument(CFilename(S(path)))) return false;
  setModified(false);
  return true;
}

// ---- view -------------------------------------------------------------------------------------

CProjektView::CProjektView(kvgui::Document* doc) : kvgui::View(doc) {
  setFocusPolicy(Qt::StrongFocus);
  for (const MenuCommand& c : kProjectCommands) {
    if (c.available) continue;
    kvgui::CommandTarget::onUpdate(c.id, [](kvgui::CommandState& s) { s.enabled = false; });
  }
  onCommand(32775, [this] { OnStartDataProcessing(); });
  onCommand(57603, [this] {
    if (auto* d = dataDocument(); d && d->kind() == CDataDocument::Kind::Project) {
      d->onSaveDocument(d->pathName());
    }
  });
  onCommand(33139, [] {});
  onCommand(33296, [] {});
}

CDataDocument* CProjektView::dataDocument() const {
  return qobject_cast<CDataDocument*>(document());
}

QStringList CProjektView::SummaryLines() const {
  QStringList out;
  if (const CDataDocument* d = dataDocument())
    for (const std::string& line : ProjectSummaryLines(d->data())) out << QString::fromStdString(line);
  return out;
}

void CProjektView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  p.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  int y = 10;
  for (const QString& line : SummaryLines()) {
    p.drawText(10, y + p.fontMetrics().ascent(), line);
    y += 20;
  }
  setMinimumSize(620, y + 20);
}

void CProjektView::OnStartDataProcessing() {
  CDataDocument* d = dataDocument();
  if (!d) return;
  kvgui::AbortWindow progress(this);
  progress.show();
  kvgui::QtUserReport report(this);
  RunDataProcessing(d->data(), progress, report);
  progress.hide();
  OpenResults();
  d->updateAllViews(nullptr);
}

void CProjektView::OpenResults() {
  CDataDocument* d = dataDocument();
  CKolvarApp* app = CKolvarApp::instance();
  if (!d || !app) return;
  int opened = 0;
  CFilename name;
  while (opened < kMaxResultWindows && GetNextStatisticsFile(d->data(), name)) {
    app->OpenDocumentFile(QString::fromStdString(name));
    ++opened;
  }
}

QList<QMenu*> CProjektView::BuildMenu(kvgui::MainWindow& main) {
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 32767, T("&Oeffnen..."));
  main.addCommand(file, 57603, T("&Speichern"));
  main.addCommand(file, 57604, T("Speichern &unter..."));
  file->addSeparator();
  main.addCommand(file, 57665, T("&Beenden"));
  QMenu* project = main.makePopup(T("&Projekt"));
  for (const MenuCommand& c : kProjectCommands) {
    if (c.id == 57603 || c.id == 57604) continue;
    QAction* a = main.addCommand(project, c.id, T(c.text));
    if (c.id == 32775) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
  }
  return QList<QMenu*>{file, project} + main.framePopups().mid(1);
}
