/*
 * Shows the ratios held by m_data as a channel table beside a curve view. Init comes first, then
 * FillChannelTable, then SetTitle or UpdateCurves for the drawing. The ticks in column 2 choose
 * the curves; a change there goes to m_data and the user profile and then redraws. m_filled holds
 * these reactions back until the table is complete.
 */
#include "gui/counting/IterTrendDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/general/ColourTable.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/ScaleInfo.h"
#include "core/tables/GridCell.h"
#include "gui/charts/CurveCtrlWidget.h"
#include "gui/grid/GridWidget.h"
#include "gui/timeplot/TPScaleN.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

namespace kvgui {

namespace {
constexpr GridColour kLightGrey = 0xE1E1E1;
}

CIterTrend::CIterTrend(QWidget* owner) : QDialog(owner) {
  setObjectName("4056");
  setWindowTitle("Trend");
  setModal(false);
  // The scale dialog works on files and channels, so a file record with one channel is made up to
  // carry the range in and out. The pointers refer to locals, which is fine as doModal returns
  // before they go. lo and hi change only after OK.
  m_askYRange = [this](double& lo, double& hi) {
    CInputfileinfo file;
    file.FileName = CFilename("Files");
    file.ChannelCount = m_data.ChannelCount();
    CChannelInfo channel;
    channel.numberText = "1";
    channel.name = kv::LoadString(61229);
    CScaleInfo scale;
    scale.yMax = hi;
    scale.yMin = lo;
    std::vector<CChannelInfo*> channels{&channel};
    std::vector<CScaleInfo*> scales{&scale};
    CTPScaleN dlg(std::string(), 0, file, channels, scales, this);
    if (dlg.doModal() != QDialog::Accepted) return false;
    lo = scale.yMin, hi = scale.yMax;
    return true;
  };
  auto* top = new QHBoxLayout;
  m_placeholder = new QWidget(this);
  SetControlId(m_placeholder, 683);
  m_placeholder->setMinimumSize(440, 300);
  top->addWidget(m_placeholder);
  m_frame = new QWidget(this);
  SetControlId(m_frame, 1212);
  m_frame->setMinimumSize(520, 300);
  top->addWidget(m_frame, 1);
  auto* row = new QHBoxLayout;
  m_scale = MakeDialogButton(this, 1261, "Y-Achse skalieren");
  m_close = MakeDialogButton(this, 1018, "Schließen");
  row->addWidget(m_scale);
  row->addStretch(1);
  row->addWidget(m_close);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(row);
  resize(1000, 380);
  m_table.CreateOnControl(m_placeholder, this);
  // At the right edge of the screen, keeping its top and size.
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().right() - width(), y());
  connect(m_close, &QPushButton::clicked, this, &CIterTrend::OnClose);
  connect(m_scale, &QPushButton::clicked, this, &CIterTrend::OnScaleY);
  connect(&m_table, &CGridDlg::gridNotify, this, [this](int, int code, CCellID cell, QWidget*) {
    if (code == kGridCellModified) OnGridCellChanged(cell.row, cell.col);
  });
}

CIterTrend::~CIterTrend() = default;

// The shown channels come from the profile text, with "1" as the default when nothing is stored.
// m_filled is cleared before the grid is rebuilt, so cell notifications during the rebuild cannot
// overwrite that stored choice.
void CIterTrend::Init(const std::vector<std::vector<double>>& values, const std::vector<std::string>& names) {
  m_data.Init(values, names, kv::Profile::user().getString("Last_used", "Trend", "1"));
  const int n = m_data.ChannelCount();
  m_filled = false;
  m_table.InitGrid(n + 1, 5, 1, 2);
  m_table.SetColumnType(2, kCellCheck);
  m_table.SetItemText(0, 0, "Nr.");
  m_table.SetItemText(0, 1, "Kanalbezeichnung");
  m_table.SetItemText(0, 2, "Plot");
  m_table.SetItemText(0, 3, "Max");
  m_table.SetItemText(0, 4, "Aktuell");
}

void CIterTrend::FillChannelTable() {
  CGrid& g = *m_table.Grid;
  for (int i = 1; i <= m_data.ChannelCount(); ++i) {
    m_table.SetItemText(i, 0, kv::format("%d", i));
    m_table.SetItemText(i, 1, m_data.Name(i));
    // Channel i takes colour entry i - 1, the same one UpdateCurves gives its curve, so the name
    // cell serves as the legend.
    const GridColour colour = GetColourTableEntry(i - 1);
    g.SetItemState(i, 1, g.GetItemState(i, 1) | CGridCell::kReadOnly);
    g.SetItemBkColour(i, 1, colour);
    // Text on a black cell is switched to white, as it would be unreadable otherwise. The mask
    // leaves the upper byte out of the comparison.
    if ((colour & 0xFFFFFF) == 0) g.SetItemFgColour(i, 1, 0xFFFFFF);
    g.SetCheck(i, 2, m_data.IsShown(i), true);
    m_table.SetItemText(i, 3, kv::format("%4f", m_data.LargestRatio(i)));
    m_table.SetItemText(i, 4, kv::format("%3f", m_data.CurrentRatio(i)));
    for (int c : {3, 4}) {
      g.SetItemState(i, c, g.GetItemState(i, c) | CGridCell::kReadOnly);
      g.SetItemBkColour(i, c, kLightGrey);
    }
  }
  // Runs after the loop, because the loop paints column 4 grey and this puts the ratio colours
  // over it.
  RecolourCurrentColumn();
  g.AutoSize();
  g.FitColumnToWidth(1);
  // Set last: from here on a cell change counts as the user's and is stored.
  m_filled = true;
}

// Colours column 4 by the current ratio for shown channels and grey for hidden ones, so it must
// run again after a tick changes.
void CIterTrend::RecolourCurrentColumn() {
  CGrid& g = *m_table.Grid;
  for (int i = 1; i <= m_data.ChannelCount(); ++i) {
    g.SetItemState(i, 4, g.GetItemState(i, 4) | CGridCell::kReadOnly);
    g.SetItemBkColour(i, 4, m_data.IsShown(i) ? m_data.CurrentColour(i) : kLightGrey);
  }
  m_table.Grid->viewport()->update();
}

// With id 0 the caption set earlier stays; the curves are redrawn in either case.
void CIterTrend::SetTitle(int id) {
  if (id != 0) m_title = kv::LoadString(id);
  UpdateCurves();
}

// Sets up the control from ReplaceCurveCtrl completely, with margins, labels, curves and ranges,
// so nothing here relies on an earlier call. m_curves is valid from the first line on.
void CIterTrend::UpdateCurves() {
  kvchart::CCurveCtrl& c = ReplaceCurveCtrl(m_curves, m_frame)->core();
  const int s = m_data.StepCount();
  c.SetGridPenStyle(0);
  c.SetMargins({70, 20, 20, 50});
  // The first step is the reference and is not counted: 5 steps give a label starting with "4 ".
  c.SetXLabel(kv::format("%i ", s - 1) + kv::LoadString(61228));
  c.SetYLabel(m_title);
  c.SetCrosshair(true);
  for (int i = 1; i <= m_data.ChannelCount(); ++i) {
    if (!m_data.IsShown(i)) continue;
    const int at = c.AddCurve(m_data.Name(i), GetColourTableEntry(i - 1), 0, 2);
    // Two channels of one name: the second has no curve of its own.
    if (at < 0) continue;
    kvchart::CCurve* curve = c.GetCurve(at);
    for (const auto& [x, y] : m_data.Curve(i)) c.AddPointToCurve(curve, x, y);
  }
  c.SetXDivisions(m_data.XDivisions());
  c.SetXMin(m_data.firstX);
  c.SetXMax(m_data.XMax());
  // Both ends at 0 mean that no range was chosen. A range with one end at 0, such as 0 to 5, is
  // applied.
  if (yMin != 0 || yMax != 0) c.SetYRange(yMin, yMax);
  c.SetShowMarkers(true);
  m_curves->update();
}

void CIterTrend::StoreShown() {
  for (int i = 1; i <= m_data.ChannelCount(); ++i) m_data.SetShown(i, m_table.Grid->GetCheck(i, 2));
  kv::Profile::user().writeString("Last_used", "Trend", m_data.ShownText());
}

void CIterTrend::OnGridCellChanged(int, int column) {
  if (!m_filled) return;
  if (column == 2) StoreShown();
  m_table.Grid->viewport()->update();
  RecolourCurrentColumn();
  UpdateCurves();
}

// Before the table is filled its check boxes say nothing about the choice, so storing them would
// overwrite the saved one.
void CIterTrend::OnClose() {
  if (m_filled) StoreShown();
  hide();
}

// Esc and the window's close button come here. Nothing is stored, since each tick was already
// stored when it changed.
void CIterTrend::reject() { hide(); }

// Offers the range now drawn, or the kept one while there is no control. A cancelled dialog leaves
// yMin and yMax alone, so an automatic range stays automatic.
void CIterTrend::OnScaleY() {
  double lo = m_curves ? m_curves->core().GetYMin() : yMin;
  double hi = m_curves ? m_curves->core().GetYMax() : yMax;
  if (m_askYRange(lo, hi)) yMin = lo, yMax = hi;
  RecolourCurrentColumn();
  UpdateCurves();
}

}  // namespace kvgui
