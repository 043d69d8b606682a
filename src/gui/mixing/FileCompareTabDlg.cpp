/*
 * Presents a comparison of the project's files as a grid, one row per file and one column per
 * channel, and offers a small second grid for editing the five weights. The comparison object
 * m_cmp owns the values, flags and settings. A control changes one of them, has the files
 * evaluated again where scores depend on it, and calls FillTable to redraw the cells. Create has
 * to succeed first, because it loads the values and builds the grid; until then m_ready makes the
 * table methods return at once. While m_filling is set, signals caused by the page's own writes
 * are not taken for input.
 */
#include "gui/mixing/FileCompareTabDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <filesystem>

#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "gui/framework/ProgressWindows.h"
#include "platform/UserReport.h"
#include "core/general/MainDamageParams.h"
#include "core/tables/Grid.h"
#include "gui/framework/QtText.h"
#include "gui/mixing/MixingPageFiles.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

using kvgui::text::T;
using namespace kv::mixing;

namespace {
constexpr GridColour kGreyBackground = 0xE1E1E1;
constexpr GridColour kCornflower = GridRGB(100, 149, 237);
// Check boxes of the file rows stand in this column; the channel columns follow directly at 5, so
// moving it shifts every "c + 5" below.
constexpr int kUsedColumn = 4;
}  // namespace

// ---- weights dialog ---------------------------------------------------------------------------

CFileCompareBewertungSetting::CFileCompareBewertungSetting(QWidget* parent)
    : kvgui::DialogBase(381, parent) {
  setWindowTitle(T("Bewertungskoeff."));
  m_placeholder = new QWidget;
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(220, 150);
  body()->addWidget(m_placeholder, 1);
}

bool CFileCompareBewertungSetting::onInitDialog() {
  // The layout must have given the placeholder its size before the grid is laid over it.
  if (layout()) layout()->activate();
  m_table.CreateOnControl(m_placeholder, this);
  m_table.InitGrid(5, 2, 0, 1);
  // The row order is the index order of m_weights, and onOK reads the rows back by number, so a
  // label may only move together with its weight.
  const char* labels[] = {"Extremwert", "Minimum", "Maximum", "Schädigung", "Amplitude"};
  for (int r = 0; r < 5; ++r) {
    m_table.SetItemText(r, 0, T(labels[r]).toStdString());
    m_table.SetItemDouble(r, 1, m_weights[static_cast<std::size_t>(r)], "%.1f");
  }
  m_table.Grid->AutoSize();
  m_table.MoveToControl(m_placeholder);
  return true;
}

// The edited cells reach m_weights only here; after a cancel Weights() still returns what
// SetWeights put in.
bool CFileCompareBewertungSetting::onOK() {
  for (int r = 0; r < 5; ++r) m_weights[static_cast<std::size_t>(r)] = m_table.GetItemDouble(r, 1);
  return true;
}

// ---- comparison page --------------------------------------------------------------------------

CFileCompareTabDlg::CFileCompareTabDlg(CKolvarDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc),
      m_cmp(doc.m_files, static_cast<int>(doc.m_channels.size()) - 1) {
  setObjectName("379");
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(T("Vergleichswerte:")));
  m_mode = new QComboBox;
  kvgui::SetControlId(m_mode, 1168);
  // The index of the chosen entry goes unchanged into compareMode, so the order of these entries
  // has to match the comparison's mode numbers.
  for (const char* m : {"Overall", "Extremwerte", "Minimum", "Maximum", "Schädigung", "Spannweite"})
    m_mode->addItem(T(m));
  top->addWidget(m_mode);
  m_colour = new QCheckBox(T("Extremwerte farblich"));
  kvgui::SetControlId(m_colour, 1169);
  m_colour->setChecked(true);
  top->addWidget(m_colour);
  m_auto = new QCheckBox(T("Automatische Dateibewertung"));
  kvgui::SetControlId(m_auto, 1170);
  m_auto->setChecked(true);
  top->addWidget(m_auto);
  top->addWidget(new QLabel(T("Min %:")));
  m_percent = new QLineEdit("100");
  kvgui::SetControlId(m_percent, 1173);
  m_percent->setMaximumWidth(50);
  top->addWidget(m_percent);
  m_bar = new QScrollBar(Qt::Horizontal);
  kvgui::SetControlId(m_bar, 1175);
  m_bar->setRange(0, 100);
  m_bar->setValue(100);
  m_bar->setMinimumWidth(120);
  top->addWidget(m_bar);
  m_weightsButton = kvgui::MakeDialogButton(this, 1176, T("Bewertungsfaktoren"));
  m_recomputeButton = kvgui::MakeDialogButton(this, 1187, T("Werte neu berechnen"));
  m_coverageButton = kvgui::MakeDialogButton(this, 1188, T("Extremwert Abdeckung"));
  for (QPushButton* b : {m_weightsButton, m_recomputeButton, m_coverageButton}) {
    // In a dialog an auto-default button answers the Enter key, so Enter in the percent field
    // could otherwise press one of these.
    b->setAutoDefault(false);
    // A crowded row shrinks its fields, never these captions (a translation is longer).
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top->addWidget(b);
  }
  top->addStretch(1);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  m_placeholder = new QWidget;
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(400, 200);
  box->addWidget(m_placeholder, 1);

  // Connected after the starting values are set, so those do not run the handlers. Mode, colour
  // and automatic evaluation only need a redraw; the percentage also needs EvaluateFiles, since it
  // enters the evaluation.
  connect(m_mode, &QComboBox::currentIndexChanged, this, [this](int i) {
    m_cmp.compareMode = i;
    FillTable();
  });
  connect(m_colour, &QCheckBox::toggled, this, [this](bool on) {
    m_cmp.colourExtremes = on;
    FillTable();
  });
  connect(m_auto, &QCheckBox::toggled, this, [this](bool on) {
    m_cmp.automaticEvaluation = on;
    FillTable();
  });
  connect(m_bar, &QScrollBar::valueChanged, this, [this](int v) {
    // onPercentEdited moves the bar too; the flag stops that change from overwriting the text
    // being typed, "50%" for instance, with a plain number.
    if (m_filling) return;
    m_filling = true;
    m_percent->setText(QString::number(v));
    m_filling = false;
    m_cmp.percentage = v;
    m_cmp.EvaluateFiles();
    FillTable();
  });
  // textEdited reports typing only, not setText, so the bar's handler does not come back through
  // here.
  connect(m_percent, &QLineEdit::textEdited, this, [this] { onPercentEdited(); });
  connect(m_weightsButton, &QPushButton::clicked, this,
          [this] { EditWeights([](CFileCompareBewertungSetting& d) { return d.doModal(); }); });
  connect(m_recomputeButton, &QPushButton::clicked, this, [this] { RecomputeValues(); });
  // ShowCoverage does not read the channel boxes itself, so their state is fetched into the flags
  // first.
  connect(m_coverageButton, &QPushButton::clicked, this, [this] {
    ReadChannelChecks();
    ShowCoverage();
  });
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, &CFileCompareTabDlg::onGridNotify);
}

// Typed text drives the bar and the percentage, limited to 0 to 100: "250" gives 100, "-5" and
// "abc" give 0. The text itself stays as typed.
void CFileCompareTabDlg::onPercentEdited() {
  if (m_filling) return;
  // The first five characters read as an integer: "50%" is 50.
  const int v = static_cast<int>(std::clamp(kvmixing::LeadingInt(m_percent->text().left(5)), 0L, 100L));
  m_filling = true;
  m_bar->setValue(v);
  m_filling = false;
  m_cmp.percentage = v;
  m_cmp.EvaluateFiles();
  FillTable();
}

void CFileCompareTabDlg::reportUncounted() const {
  if (m_cmp.uncounted.empty()) return;
  std::string names;
  for (const std::string& name : m_cmp.uncounted) names += (names.empty() ? "" : "\n") + name;
  kv::userReport().show(kv::format(kv::LoadString(64407).c_str(), names.c_str()), kv::LoadString(35478),
                        kv::MsgIcon::Error);
}

bool CFileCompareTabDlg::Create(CAbort* progress) {
  const bool loaded = m_cmp.LoadComparisonValues(m_doc, progress);
  // Reported before the result is looked at, so the files that could not be counted are named even
  // when loading failed.
  reportUncounted();
  if (!loaded) return false;
  setupTable();
  return true;
}

// Row 0 holds the headings, rows 1 to F the files, and row F + 1 the channel check boxes and
// coverage figures. Columns 0 to 4 are number, name, the two marks and the tick, then come K
// channels, the count and the points. With F = 3 and K = 2 that is 5 rows and 9 columns, the
// channels in columns 5 and 6 and their boxes in row 4.
void CFileCompareTabDlg::setupTable() {
  const int F = m_cmp.F(), K = m_cmp.K();
  if (layout()) layout()->activate();
  m_table.CreateOnControl(m_placeholder, this);
  m_table.InitGrid(F + 2, K + 7, 1, 2);
  for (int f = 1; f <= F; ++f) m_table.Grid->SetCellType(f, kUsedColumn, kCellCheck);
  for (int c = 0; c < K; ++c) {
    m_table.Grid->SetCellType(F + 1, c + 5, kCellCheck);
    // The boxes must show the flags before the first FillTable, which starts by reading the boxes
    // back; left blank they would switch off every channel.
    m_table.Grid->SetCheck(F + 1, c + 5, m_cmp.useFlags[static_cast<std::size_t>(c)] != 0);
  }
  m_ready = true;
  FillTable();
}

void CFileCompareTabDlg::ReadChannelChecks() {
  if (!m_ready) return;
  for (int c = 0; c < m_cmp.K(); ++c)
    m_cmp.useFlags[static_cast<std::size_t>(c)] = m_table.Grid->GetCheck(m_cmp.F() + 1, c + 5) ? 1 : 0;
}

// The reverse of ReadChannelChecks. Code that changes useFlags directly has to call this before
// FillTable, or the old box states overwrite the new flags.
void CFileCompareTabDlg::WriteChannelChecks() {
  if (!m_ready) return;
  for (int c = 0; c < m_cmp.K(); ++c)
    m_table.Grid->SetCheck(m_cmp.F() + 1, c + 5, m_cmp.useFlags[static_cast<std::size_t>(c)] != 0);
}

void CFileCompareTabDlg::FillTable() {
  if (!m_ready) return;
  const int F = m_cmp.F(), K = m_cmp.K();
  // The boxes in the grid decide which channels are used, so they are read before the comparison
  // builds its table.
  ReadChannelChecks();
  const ComparisonTable t = m_cmp.BuildTable();
  // Keeps onGridNotify from treating the cells and ticks written below as edits by the person.
  m_filling = true;
  // Columns 2 and 3 get only their headings here; the marks beneath them are written by
  // ShowCoverage and stay until it runs again.
  m_table.SetItemText(0, 2, T("notw.").toStdString());
  m_table.SetItemText(0, 3, T("opt.").toStdString());
  m_table.SetItemText(0, 4, T("Verwendet").toStdString());
  m_table.SetItemText(0, K + 5, T("Anz.").toStdString());
  m_table.SetItemText(0, K + 6, T("Punkte").toStdString());
  for (int c = 0; c < K; ++c)
    m_table.SetItemText(0, c + 5, static_cast<std::size_t>(c) < m_cmp.channelNames.size()
                                      ? m_cmp.channelNames[static_cast<std::size_t>(c)]
                                      : kv::format("%i", c + 1));
  for (int f = 0; f < F; ++f) {
    const int row = f + 1;
    m_table.SetItemText(row, 0, kv::format("%i", row));
    m_table.SetItemText(row, 1, m_cmp.Records()[static_cast<std::size_t>(f)].FileName);
    m_table.Grid->SetCheck(row, kUsedColumn, m_cmp.ticked[static_cast<std::size_t>(f)] != 0);
    for (int c = 0; c < K; ++c) {
      m_table.SetItemText(row, c + 5, t.texts[f][c]);
      m_table.Grid->SetItemBkColour(row, c + 5, t.coloured[f][c] ? kCornflower : kGridDefaultColour);
    }
    m_table.SetItemInt(row, K + 5, t.colourCount[f], "%i");
    m_table.SetItemDouble(row, K + 6, t.total[f], "%.1f");
    // A negative shade means no shading; otherwise it is the grey level of the name cell, so 200
    // gives RGB(200, 200, 200).
    const int s = t.shade[f];
    m_table.Grid->SetItemBkColour(row, 1, s < 0 ? kGridDefaultColour : GridRGB(s, s, s));
  }
  // Sizes the columns to their contents first, since atLeast below only widens: with a minimum of
  // 40, a width of 28 becomes 40 and one of 55 stays.
  m_table.Grid->AutoSize();
  // The narrow widths are the least a column gets: a heading or a mark row ("xxxxx") is never
  // cut to what fits them.
  const int narrow = m_cmp.compareMode == kOverall ? 30 : -1;
  auto atLeast = [this](int c, int width) {
    m_table.Grid->SetColumnWidth(c, std::max(width, m_table.Grid->GetColumnWidth(c)));
  };
  for (int c = 2; c <= 4; ++c) atLeast(c, 40);
  if (narrow > 0)
    for (int c = 5; c <= K + 5; ++c) atLeast(c, narrow);
  m_table.SetColumnEditable(2, false);
  m_table.SetColumnEditable(3, false);
  // The check boxes alone take the click: no text editor opens over one with its "FALSE".
  if (F > 0) m_table.SetRangeEditable(1, kUsedColumn, F, kUsedColumn, false);
  // Without channels the range would run backwards, from column 5 to column 4.
  if (K > 0) m_table.SetRangeEditable(F + 1, 5, F + 1, K + 4, false);
  m_table.SetRangeEditable(F + 1, 2, F + 1, 4, false);
  for (int c = 2; c <= 4; ++c) m_table.Grid->SetItemBkColour(F + 1, c, kGreyBackground);
  m_table.UpdateCellControls();
  m_table.Grid->update();
  m_filling = false;
}

// Lets the comparison choose the necessary and the optimal files, marks them with "x" and writes
// the share covered by each choice into the last row; a coverage of 0.5 appears as "50".
void CFileCompareTabDlg::ShowCoverage() {
  if (!m_ready) return;
  m_cmp.ChooseCoveringFiles();
  const int F = m_cmp.F();
  for (int f = 0; f < F; ++f) {
    m_table.SetItemText(f + 1, 2, m_cmp.necessary[static_cast<std::size_t>(f)] ? "x" : "");
    m_table.SetItemText(f + 1, 3, m_cmp.optimal[static_cast<std::size_t>(f)] ? "x" : "");
  }
  m_table.SetItemText(F + 1, 2, kv::format("%.0f", 100.0 * m_cmp.GetCoverage(m_cmp.necessary)));
  m_table.SetItemText(F + 1, 3, kv::format("%.0f", 100.0 * m_cmp.GetCoverage(m_cmp.optimal)));
  // The share of the ticked files is a snapshot: ticking another file does not rewrite it until
  // the coverage is asked for again.
  m_table.SetItemText(F + 1, 4, kv::format("%.0f", 100.0 * m_cmp.GetCoverage(m_cmp.ticked)));
  m_table.Grid->update();
}

bool CFileCompareTabDlg::RecomputeValues() {
  const CFilename mfa = CFileComparison::ComparisonPath(m_doc);
  std::error_code ec;
  if (!std::filesystem::exists(mfa.ToPath(), ec)) return false;
  // With the comparison file gone, loading has to count the files anew instead of reading the
  // stored values.
  std::filesystem::remove(mfa.ToPath(), ec);
  {
    // The block ends the progress window before reportUncounted can open its message.
    kvgui::AbortWindow window(this);
    window.show();
    CAbort progress(window, kv::userReport());
    // Cancelled, the page keeps the values it had.
    m_cmp.LoadComparisonValues(m_doc, &progress);
  }
  reportUncounted();
  m_cmp.EvaluateFiles();
  FillTable();
  // True says that a recount was started, not that it ran to its end.
  return true;
}

// The caller decides through `run` how the dialog is shown; the button passes doModal. Any result
// but Accepted leaves weights and scores untouched.
void CFileCompareTabDlg::EditWeights(const std::function<int(CFileCompareBewertungSetting&)>& run) {
  CFileCompareBewertungSetting d(this);
  d.SetWeights(m_cmp.weights);
  if (run(d) != QDialog::Accepted) return;
  m_cmp.weights = d.Weights();
  m_cmp.EvaluateFiles();
  FillTable();
}

// File rows count from 1 and the comparison from 0, so row 3 ticks file 2. The row bound keeps out
// the coverage figure, which shares the tick column in row F + 1. Neither branch refills the
// table.
void CFileCompareTabDlg::onGridNotify(int, int code, CCellID cell, QWidget*) {
  if (m_filling || code != kGridCellModified) return;
  if (cell.col == kUsedColumn && cell.row >= 1 && cell.row <= m_cmp.F())
    m_cmp.SetTicked(cell.row - 1, m_table.Grid->GetCheck(cell.row, kUsedColumn));
  if (cell.row == m_cmp.F() + 1) ReadChannelChecks();
}

void CFileCompareTabDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resize events can arrive before Create has put the grid on the placeholder.
  if (m_ready) m_table.MoveToControl(m_placeholder);
}
