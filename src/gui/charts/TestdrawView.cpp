/*
 * Backs the chart window: opening a ".sga" finds and reads the report it names, and menu commands
 * turn that data or a built-in demonstration into a chart. A chart for the window takes one path:
 * a command builds a CGraph, Show takes it over and sets the ready flag, and paintEvent or PrintTo
 * draws it. Opening a document draws nothing by itself, so the window stays white until a drawing
 * command runs. The channel choice is kept in the user profile, while the line width is set on the
 * current chart and goes with it.
 */
#include "gui/charts/TestdrawView.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/general/ChannelCombinations.h"
#include "gui/charts/ChartPlayer.h"
#include "gui/charts/ChartWidget.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "gui/reports/ChannelSelGrid.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

using text::T;

// The constructor gives each of these numbers the same handler, which passes the number on to
// DemonstrationChart. 35820 and 35822 are left out because they have handlers of their own. A new
// number also needs an entry in BuildMenu to be reachable there.
constexpr int kDemonstrationCommands[] = {33335, 35819, 35823, 35824, 35828, 35827, 35825, 35832, 35829, 35831};

std::string S(const QString& q) { return q.toStdString(); }

}  // namespace

// Static, so a replacement applies to all documents. Cancelling yields an empty string, which
// onOpenDocument takes as "no report".
std::function<QString(const QString& folder)> CTestdrawDocument::chooseReport = [](const QString& folder) {
  return QFileDialog::getOpenFileName(nullptr, QString(), folder, T("Iterationsbericht (*.EFA)") + ";;" + T("Alle Dateien (*.*)"));
};

bool CTestdrawDocument::onOpenDocument(const QString& path) {
  std::string content;
  kv::readWholeFile(S(path), content);
  std::string report = SgaReportPath(S(path), content);
  if (report.empty()) {
    // A ".sga" that names no report asks for one; it is kept for the next saving.
    kv::Profile& profile = kv::Profile::user();
    const QString chosen = chooseReport(QString::fromStdString(profile.getString("Last_used", "GraphReportPath")));
    // Cancelling is no failure: the document opens without a report, and neither the profile nor
    // the modified flag is touched.
    if (chosen.isEmpty()) return true;
    report = S(chosen);
    // Only the folder is remembered: choosing "D:/runs/a.EFA" stores "D:/runs", where the next
    // choice starts.
    profile.writeString("Last_used", "GraphReportPath", S(QFileInfo(chosen).absolutePath()));
    setModified(true);
  }
  // Stored before the report is read, so a report that cannot be read keeps its path in the
  // document, and a later save still writes it.
  m_data.m_reportPath = report;
  IterationReport r;
  if (!ReadIterationReport(report, r)) {
    kv::userReport().show(ReportOpenError(report), kv::LoadString(35401), kv::MsgIcon::Error);
    return true;
  }
  // Take receives the whole report record; the path is put back afterwards, so it stays the one
  // resolved above whatever Take does to it.
  const std::string keep = m_data.m_reportPath;
  m_data.Take(r);
  m_data.m_reportPath = keep;
  return true;
}

bool CTestdrawDocument::onSaveDocument(const QString& path) {
  // A document without a report is saved as an empty file.
  const std::string text = m_data.m_reportPath.empty() ? std::string() : SgaText(S(path), m_data.m_reportPath);
  if (!kv::writeFileAtomically(S(path), text)) {
    kv::userReport().show(ReportOpenError(S(path)), kv::LoadString(35401), kv::MsgIcon::Error);
    // The modified flag is cleared only after a successful write, so the change still counts as
    // unsaved here.
    return false;
  }
  setModified(false);
  return true;
}

CGraphDlg::CGraphDlg(QWidget* parent) : DialogBase(390, parent) {
  setWindowTitle("Dialog");
  auto* row = new QHBoxLayout;
  m_chartCtrl = new ChartWidget(this);
  SetControlId(m_chartCtrl, 1006);
  m_chartCtrl->setMinimumSize(615, 440);
  row->addWidget(m_chartCtrl, 1);
  auto* side = new QVBoxLayout;
  QPushButton* draw = MakeDialogButton(this, 1007, "Zeichnen");
  side->addWidget(draw);
  side->addStretch(1);
  row->addLayout(side);
  body()->addLayout(row, 1);
  // The chart is laid out again on every paint, so "Zeichnen" repaints the same chart.
  connect(draw, &QPushButton::clicked, m_chartCtrl, qOverload<>(&QWidget::update));
}

// This body runs before m_graph is freed, but the chart widget, a child of the dialog, lives on
// until the base class destructor. Taking the chart away keeps the widget from holding a dangling
// pointer in between.
CGraphDlg::~CGraphDlg() { m_chartCtrl->setGraph(nullptr); }

bool CGraphDlg::onInitDialog() {
  m_graph = MinMaxChart();
  m_chartCtrl->setGraph(m_graph.get());
  return true;
}

CGraphSettingsDlg::CGraphSettingsDlg(QWidget* parent) : DialogBase(391, parent) {
  setWindowTitle("Graph Settings...");
  body()->addWidget(new QLabel("Fill in all necessary fields :", this));
  body()->addStretch(1);
  resize(380, 320);
}

CTestdrawView::CTestdrawView(Document* doc) : View(doc) {
  // Qt then no longer clears the background, so paintEvent has to cover the whole area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The caller's width changes only when the dialog is accepted.
  askLineWidth = [this](int& width) {
    CLine_Width dlg(this);
    dlg.m_nWidth = width;
    if (dlg.doModal() != QDialog::Accepted) return false;
    width = dlg.m_nWidth;
    return true;
  };
  askChannels = [this](const std::vector<std::string>& names, std::vector<int>& channels) {
    const int n = static_cast<int>(names.size());
    // One matrix with one row, holding a flag for each channel name, all zero at first.
    std::vector<CChannelSelModel::SelectionMatrix> matrices{
        CChannelSelModel::SelectionMatrix{std::vector<std::uint16_t>(static_cast<std::size_t>(n), 0)}};
    std::vector<std::uint32_t> list;
    for (int c : channels) {
      // Channel numbers count from 1 and the row from 0, so the entries must lie between 1 and n.
      // The list packs the number into the upper 16 bits and a 1 into the lower: channel 3 sets
      // flag 2 and adds 0x00030001, and the shift by 16 further down gives 3 again.
      matrices[0][0][static_cast<std::size_t>(c - 1)] = 1;
      list.push_back((static_cast<std::uint32_t>(c) << 16) | 1u);
    }
    const std::vector<CChannelSelModel::ChannelCounts> counts{{static_cast<unsigned>(n)}};
    CChannelSelGrid dlg(nullptr, matrices, counts, &list, 0, "", &names, this);
    if (dlg.DoModal() != QDialog::Accepted) return false;
    channels.clear();
    for (std::uint32_t e : list) channels.push_back(static_cast<int>(e >> 16));
    return true;
  };
  onCommand(35820, [this] { OnIterationHistory(); });
  // The number is captured by value, so each handler keeps its own after the loop has moved on.
  for (int c : kDemonstrationCommands) onCommand(c, [this, c] { OnDemonstration(c); });
  onCommand(35822, [this] { OnGraphInDialog(); });
  onCommand(33307, [this] { OnLineWidth(); });
  // The line width belongs to a chart: without one there is nothing to set.
  CommandTarget::onUpdate(33307, [this](CommandState& s) { s.enabled = m_bGraphReady && m_pGraph; });
  onCommand(33309, [this] { OnChannelSelection(); });
  CommandTarget::onUpdate(33310, [](CommandState& s) { s.enabled = false; });
  onCommand(57607, [this] {
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    // The chart prints on one page, so the dialog offers no other page range.
    dlg.setMinMax(1, 1);
    if (dlg.exec() == QDialog::Accepted) PrintTo(printer);
  });
  // Prints at once, without a dialog, on the printer QPrinter picks by default.
  onCommand(57608, [this] {
    QPrinter printer;
    PrintTo(printer);
  });
  onCommand(57609, [this] {
    QPrintPreviewDialog preview(this);
    // Qt emits this again whenever the preview needs new pages, for example after a change of
    // orientation, so the chart is printed anew each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    preview.exec();
  });
}

CTestdrawView::~CTestdrawView() {
  m_pGraph.reset();
  if (showStandardToolbar) showStandardToolbar();
}

void CTestdrawView::onInitialUpdate() {
  // Lowering the flag is enough to empty the window: graph() then returns null and painting and
  // printing skip the chart, even if m_pGraph still holds one.
  m_bGraphReady = false;
  update();
}

void CTestdrawView::onUpdate(View*, int) { update(); }

void CTestdrawView::onActivateView(bool active) {
  // Losing activation changes nothing; the standard toolbar comes back in the destructor.
  if (active && showChartToolbar) showChartToolbar();
}

// Takes ownership and frees the previous chart. A null graph clears the flag, so the window turns
// white.
void CTestdrawView::Show(std::unique_ptr<CGraph> graph) {
  m_pGraph = std::move(graph);
  m_bGraphReady = m_pGraph != nullptr;
  update();
}

void CTestdrawView::OnIterationHistory() {
  int leftOut = 0;
  Show(IterationHistoryChart(GetDocument()->data(), kv::Profile::user(), leftOut));
  // The translated text serves as the format string, so a translation must keep its single %d.
  if (leftOut > 0 && statusMessage)
    statusMessage(QString::fromStdString(
        kv::format(T("%d Werte ohne Bezugswert (0) wurden nicht gezeichnet.").toStdString().c_str(), leftOut)));
}

void CTestdrawView::OnDemonstration(int command) { Show(DemonstrationChart(command)); }

void CTestdrawView::OnGraphInDialog() {
  CGraphDlg dlg;
  dlg.doModal();
}

void CTestdrawView::OnLineWidth() {
  // Checked here as well as in the menu state, because this public method can be called without
  // the menu.
  if (!m_bGraphReady || !m_pGraph) return;
  int width = m_pGraph->m_lineWidth;
  if (!askLineWidth(width)) return;
  m_pGraph->SetLineWidth(width);
  if (document()) document()->updateAllViews(nullptr);
}

void CTestdrawView::OnChannelSelection() {
  const CTestdrawDoc& d = GetDocument()->data();
  const int n = d.m_channelCount;
  kv::Profile& profile = kv::Profile::user();
  // At least one element even for a document without channels. The vector is then cut to the
  // parsed count: with n = 5 and a count of 2, five entries shrink to two, and a negative count
  // gives none.
  std::vector<int> channels(static_cast<std::size_t>(std::max(n, 1)), 0);
  const int count = ParseChannelList(profile.getString("Last_used", "Graph_plot", "1"), channels, n, true);
  channels.resize(static_cast<std::size_t>(std::max(count, 0)));
  if (!askChannels(d.m_channelNames, channels)) return;
  std::string text;
  // Numbers separated by blanks, the form read back above: channels 1 and 3 become "1 3 ".
  for (int c : channels) text += kv::format("%d ", c);
  profile.writeString("Last_used", "Graph_plot", text);
  if (document()) document()->updateAllViews(nullptr);
}

void CTestdrawView::paintEvent(QPaintEvent*) {
  if (m_bGraphReady && m_pGraph) {
    DrawChart(*m_pGraph, *this);
    return;
  }
  QPainter(this).fillRect(rect(), Qt::white);
}

void CTestdrawView::PrintTo(QPagedPaintDevice& device) {
  if (!m_bGraphReady || !m_pGraph) return;
  // The print area is set on the chart itself and has to be in place before PrintChart runs.
  SetChartPrintArea(*m_pGraph);
  PrintChart(*m_pGraph, device);
}

// Static, so the menus can be built before a view exists. Entries and handlers meet only through
// the command numbers, which must match those registered in the constructor.
QList<QMenu*> CTestdrawView::BuildMenu(MainWindow& main) {
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 57600, T("&Neu"));
  file->addSeparator();
  main.addCommand(file, 57665, T("E&xit"));
  QMenu* draw = main.makePopup(T("&Zeichne"));
  main.addCommand(draw, 35820, T("Säule"));
  main.addCommand(draw, 33335, T("Linie"));
  main.addCommand(draw, 35819, T("Kreis"));
  main.addCommand(draw, 35822, T("Säulendarstellung im  Dialog"));
  draw->addSeparator();
  main.addCommand(draw, 35823, T("Punkte"));
  main.addCommand(draw, 35824, T("Kastengrafik"));
  draw->addSeparator();
  main.addCommand(draw, 35828, T("Gestappelte Säule"));
  main.addCommand(draw, 35827, T("X-Y Chart"));
  draw->addSeparator();
  main.addCommand(draw, 35825, T("3D Säule"));
  main.addCommand(draw, 35832, T("3D Gestappelte Säule"));
  main.addCommand(draw, 35829, T("3D Linie"));
  main.addCommand(draw, 35831, T("3D Kreis"));
  QMenu* settings = main.makePopup(T("Einstellung"));
  main.addCommand(settings, 33307, T("Linienstärke"));
  main.addCommand(settings, 33309, T("Kanalauswahl"));
  main.addCommand(settings, 33310, T("Skalierung y-Achse"));
  QMenu* help = main.makePopup(T("&Hilfe"));
  main.addCommand(help, 57664, T("&About KOLVAR-Lab"));
  return {file, draw, settings, help};
}

}  // namespace kvgui
