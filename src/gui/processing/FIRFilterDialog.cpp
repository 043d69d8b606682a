/*
 * Sets up one FIR filter per channel in a table and stores the settings in the FIRFilter command's
 * records. FillGrid writes the records into the cells, where row r belongs to Record(r) and row 0
 * holds the headings. Each finished cell edit goes through OnGridCellChanged, which updates the
 * record, opens or locks the cells its filter type needs and then renews the filter lengths of the
 * rows. On OK the whole table is read once more before the command stores its profile. Filter
 * types and windows are plain list positions, so list order and record values must stay in step.
 */
#include "gui/processing/FIRFilterDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/tables/GridCell.h"
#include "gui/charts/FreqRatingDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
// The lists are read by position, so their entries show in the program's language.
const char* const kTypes[] = {"Tiefpass", "Hochpass", "Bandpass", "Bandsperre", "Frequenzgang", "Keiner"};
// The position is the value kept in a record's `window`. A longer list also needs the limit 4 in
// FillGrid raised, as a longer kTypes needs its limits there and in ReadGridSettings raised.
const char* const kWindows[] = {"Rechteck", "Barlett", "Hanning", "Hamming", "Blackman"};
}  // namespace

FIRFilterDialog::FIRFilterDialog(FIRFilter& command, QWidget* parent)
    : DialogBase(4242, parent), m_cmd(command) {
  setWindowTitle("FIR Filtereinstellung");
  m_chooseResponse = [this] {
    return QFileDialog::getOpenFileName(this, QString(), QString(), kvgui::text::T("Frequenzgang (*.frf);;Alle Dateien (*.*)"));
  };
  auto* top = new QHBoxLayout;
  auto* settings = new QGroupBox("Einstellungen", this);
  auto* left = new QVBoxLayout(settings);
  m_list = new QListWidget(settings);
  SetControlId(m_list, 123);
  m_list->setSelectionMode(QAbstractItemView::MultiSelection);
  left->addWidget(m_list);
  auto* form = new QFormLayout;
  m_type = new QComboBox(settings);
  SetControlId(m_type, 788);
  for (const char* t : kTypes) m_type->addItem(kvgui::text::T(t));
  form->addRow("Filtertyp", m_type);
  m_f1 = new QLineEdit(settings);
  SetControlId(m_f1, 781);
  m_f2 = new QLineEdit(settings);
  SetControlId(m_f2, 782);
  auto* fr = new QHBoxLayout;
  fr->addWidget(m_f1);
  fr->addWidget(new QLabel("bis", settings));
  fr->addWidget(m_f2);
  form->addRow("Frequenz(en)", fr);
  m_length = new QLineEdit(settings);
  SetControlId(m_length, 783);
  form->addRow("Filterlänge", m_length);
  m_window = new QComboBox(settings);
  SetControlId(m_window, 784);
  for (const char* w : kWindows) m_window->addItem(kvgui::text::T(w));
  form->addRow("Fenster", m_window);
  m_response = new QLineEdit(settings);
  SetControlId(m_response, 1203);
  form->addRow("Frequenzgang", m_response);
  left->addLayout(form);
  auto* row = new QGridLayout;
  QPushButton* apply = MakeDialogButton(settings, 791, "Anwenden");
  QPushButton* reset = MakeDialogButton(settings, 792, "Zurücksetzen");
  QPushButton* open = MakeDialogButton(settings, 1213, "Frequenzgang öffnen");
  QPushButton* create = MakeDialogButton(settings, 194, "Frequenzgang erstellen");
  // The weighting editor makes the ".frf" files this dialog reads; its result is not used here.
  connect(create, &QPushButton::clicked, this, [] {
    CFreqRatingDlg editor;
    editor.doModal();
  });
  row->addWidget(apply, 0, 0);
  row->addWidget(reset, 0, 1);
  row->addWidget(open, 1, 0);
  row->addWidget(create, 1, 1);
  left->addLayout(row);
  top->addWidget(settings);

  auto* right = new QVBoxLayout;
  m_placeholder = new QWidget(this);
  SetControlId(m_placeholder, CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(560, 200);
  right->addWidget(m_placeholder, 1);
  auto* out = new QFormLayout;
  m_output = new QLineEdit(this);
  SetControlId(m_output, 323);
  out->addRow("Ausgabedatei", m_output);
  right->addLayout(out);
  m_zeroPhase = new QCheckBox("0 Phasenverschiebung", this);
  SetControlId(m_zeroPhase, 324);
  right->addWidget(m_zeroPhase);
  top->addLayout(right, 1);
  body()->addLayout(top, 1);
  buttons()->button(QDialogButtonBox::Ok)->setText("Start Berechnung");
  setMinimumSize(480, 312);
  resize(960, 460);

  connect(m_type, &QComboBox::currentIndexChanged, this, &FIRFilterDialog::OnFilterTypeChanged);
  // Both buttons act on the rows chosen in the list, which the table fill empties: they only
  // refill the table.
  connect(apply, &QPushButton::clicked, this, [this] { FillGrid(); });
  connect(reset, &QPushButton::clicked, this, [this] { FillGrid(); });
  connect(open, &QPushButton::clicked, this, [this] {
    const QString path = m_chooseResponse();
    if (!path.isEmpty()) m_response->setText(path);
  });
  // A cell's final text is read when its editing ends, so no waiting is needed.
  connect(&m_table, &CGridDlg::gridNotify, this, [this](int, int code, CCellID cell, QWidget*) {
    // Changes are ignored until onInitDialog has filled the table and set m_ready, so that
    // building the table is not taken for user input.
    if (code == kGridCellModified && m_ready) OnGridCellChanged(cell.row, cell.col);
  });
}

bool FIRFilterDialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  // There is nothing to set without a channel, so the user is told and the table is not built.
  if (m_cmd.m_records.empty()) {
    kv::userReport().show("Es sind keine Kanäle ausgewählt.", kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  if (m_cmd.IsSingleFile()) {
    m_output->setText(Q(m_cmd.OutputName()));
  } else {
    // A project has many outputs, so a pattern stands in the field: files with the extension "dat"
    // show "*F.dat". The field is locked here and skipped in onOK.
    m_output->setText(Q("*F." + std::string(m_cmd.FirstInputName().GetExtension(false))));
    m_output->setEnabled(false);
  }
  m_type->setCurrentIndex(0);
  m_window->setCurrentIndex(2);
  // The first addItem in the constructor already made entry 0 current, before the signal was
  // connected. setCurrentIndex(0) therefore emits nothing, and the second frequency has to be
  // locked by hand to suit the low-pass entry.
  m_f2->setEnabled(false);
  // These are start values of the controls on the left; the table rows show the settings of their
  // own records.
  m_f1->setText("10.0");
  m_f2->setText("20.0");
  m_length->setText("511");
  m_zeroPhase->setChecked(m_cmd.m_zeroPhase);
  const int n = static_cast<int>(m_cmd.m_records.size());
  m_table.CreateOnControl(m_placeholder, this);
  // One heading row and nine columns, of which the first two, number and name, are fixed.
  m_table.InitGrid(n + 1, 9, 1, 2);
  const char* heads[] = {"Nr.", "Bezeichnung", "Frequenz", "Frequenz", "Filtertyp       ", "Fenster       ",
                         "PUNKTE", "Datei", "Dateiname"};
  for (int c = 0; c < 9; ++c) m_table.SetItemText(0, c, heads[c]);
  // The columns must be lists before their entries are added, and the entries before FillGrid
  // picks one by position.
  m_table.SetColumnType(4, kCellList);
  m_table.SetColumnType(5, kCellList);
  m_table.SetColumnType(7, kCellButton);
  for (const char* t : kTypes) m_table.AddColumnListItem(4, kvgui::text::T(t).toStdString());
  for (const char* w : kWindows) m_table.AddColumnListItem(5, kvgui::text::T(w).toStdString());
  FillGrid();
  m_ready = true;
  return true;
}

// Opens or locks the three cells that depend on the filter type: lower edge (2), upper edge (3)
// and response file (8).
void FIRFilterDialog::SetRowEditable(int row, bool c2, bool c3, bool c8) {
  m_table.SetRangeEditable(row, 2, row, 2, c2);
  m_table.SetRangeEditable(row, 3, row, 3, c3);
  m_table.SetRangeEditable(row, 8, row, 8, c8);
}

void FIRFilterDialog::FillGrid() {
  m_list->clear();
  const int n = static_cast<int>(m_cmd.m_records.size());
  for (int r = 1; r <= n; ++r) {
    const FIRChannel& rec = Record(r);
    // Each row starts open and blank, and the switch below then locks and fills what its type
    // needs. That way nothing of an earlier type is left in a row when the table is refilled.
    SetRowEditable(r, true, true, true);
    // The length is worked out from the lower edge by LengthRule, so its cell is locked for each
    // type.
    m_table.SetRangeEditable(r, 6, r, 6, false);
    m_table.SetItemText(r, 0, kv::format("%3d", r));
    m_table.SetItemText(r, 1, rec.name);
    m_table.Grid->SetComboCurSel(r, 4, std::clamp(rec.type, 0, 5));
    // The clamp only protects the list selection: a window value of 7 shows entry 4, and the
    // record itself is not changed.
    m_table.Grid->SetComboCurSel(r, 5, std::clamp(rec.window, 0, 4));
    m_table.SetItemText(r, 2, ""), m_table.SetItemText(r, 3, ""), m_table.SetItemText(r, 6, "");
    m_table.SetItemText(r, 8, "");
    switch (rec.type) {
      case FirLowPass:
      case FirHighPass:
        SetRowEditable(r, true, false, false);
        m_table.SetItemDouble(r, 2, rec.f1, "%5.2f");
        m_table.SetItemInt(r, 6, rec.length, "%d");
        break;
      case FirBandPass:
      case FirBandStop:
        SetRowEditable(r, true, true, false);
        m_table.SetItemDouble(r, 2, rec.f1, "%5.2f");
        m_table.SetItemDouble(r, 3, rec.f2, "%5.2f");
        m_table.SetItemInt(r, 6, rec.length, "%d");
        break;
      // A response filter keeps all three cells open, as set at the top of the loop.
      case FirResponse:
        m_table.SetItemDouble(r, 2, rec.f1, "%5.2f");
        m_table.SetItemDouble(r, 3, rec.f2, "%5.2f");
        m_table.SetItemInt(r, 6, rec.length, "%d");
        m_table.SetItemText(r, 8, rec.responseFile);
        break;
      default:
        // The type list stays usable, so a channel of "Keiner" can be given a filter.
        SetRowEditable(r, false, false, false);
        break;
    }
  }
  m_table.Grid->AutoSize();
}

double FIRFilterDialog::CellNumber(int row, int column) const {
  std::string t = m_table.GetItemText(row, column);
  // Accepts a decimal comma: "12,5" becomes "12.5" before it is read with the C locale's decimal
  // point.
  std::replace(t.begin(), t.end(), ',', '.');
  return kv::strtodC(t.c_str(), nullptr);
}

// Brings the record in line with the edited cell, then corrects the cells that depend on it.
// Column numbers are those of the headings set in onInitDialog.
void FIRFilterDialog::OnGridCellChanged(int r, int c) {
  const int n = static_cast<int>(m_cmd.m_records.size());
  // Headings and rows without a record are left alone; Record is asked for only with 1..n.
  if (r < 1 || r > n) return;
  FIRChannel& rec = Record(r);
  const double fsMax = m_cmd.FsMax();
  switch (c) {
    case 2: {
      // The lower edge is kept at 0.01 or more, so an entry of 0 is stored and shown as 0.01. The
      // length has to be computed after this limit is applied.
      rec.f1 = std::max(0.01, CellNumber(r, 2));
      rec.length = m_cmd.LengthRule(rec.f1);
      m_table.SetItemInt(r, 6, rec.length, "%d");
      m_table.SetItemDouble(r, 2, rec.f1, "%5.2f");
      break;
    }
    case 3:
      // The upper edge is capped at half of FsMax: with FsMax at 1000, an entry of 800 becomes
      // 500. The cell is rewritten to show the value in use.
      rec.f2 = std::min(fsMax / 2, CellNumber(r, 3));
      m_table.SetItemDouble(r, 3, rec.f2, "%5.2f");
      break;
    case 4: {
      rec.type = m_table.Grid->GetComboCurSel(r, 4);
      // A list without a chosen entry reports a negative position, which counts as no filter.
      if (rec.type < 0) rec.type = FirNone;
      auto checkF1 = [&] {
        // An edge from the previous type is kept if it is usable. A record with f1 = 0 gets 10.0
        // instead.
        if (rec.f1 < 0.01 || rec.f1 > fsMax) rec.f1 = 10.0;
        m_table.SetItemDouble(r, 2, rec.f1, "%5.2f");
      };
      // The comparisons rely on the order of the types: the two with one edge first, then the two
      // bands, then the response, with no filter last. A new type has to be placed to suit them.
      if (rec.type <= FirHighPass) {
        SetRowEditable(r, true, false, false);
        checkF1();
        m_table.SetItemText(r, 3, "");
        // These types have one edge, so the second is cleared in both record and cell, and so is
        // the response file.
        rec.f2 = 0.0;
        m_table.SetItemText(r, 8, "");
        rec.responseFile.clear();
      } else if (rec.type <= FirBandStop) {
        SetRowEditable(r, true, true, false);
        checkF1();
        // Coming from a low-pass the upper edge is 0 and so lies below the lower one. It is then
        // set to twice the lower edge: 10 gives a band from 10 to 20.
        if (rec.f1 > rec.f2 || rec.f2 > fsMax) rec.f2 = 2 * rec.f1;
        m_table.SetItemDouble(r, 3, rec.f2, "%5.2f");
        m_table.SetItemText(r, 8, "");
        rec.responseFile.clear();
      } else if (rec.type == FirResponse) {
        SetRowEditable(r, true, true, true);
        rec.f1 = 10.0, rec.f2 = 20.0;
        m_table.SetItemDouble(r, 2, rec.f1, "%5.2f");
        m_table.SetItemDouble(r, 3, rec.f2, "%5.2f");
        rec.length = m_cmd.LengthRule(rec.f1);
      } else {
        SetRowEditable(r, false, false, false);
      }
      break;
    }
    case 5: rec.window = std::max(0, m_table.Grid->GetComboCurSel(r, 5)); break;
    case 7: {
      // Cancelling the file choice leaves the row's type, edges and file as they are. A chosen
      // file turns the row into a response filter, whatever type it had.
      const QString path = m_chooseResponse();
      if (path.isEmpty()) break;
      SetRowEditable(r, true, true, true);
      rec.responseFile = path.toStdString();
      rec.f1 = 10.0, rec.f2 = 20.0;
      rec.type = FirResponse;
      // The list cell must follow the record, because ReadGridSettings takes the type from the
      // cell.
      m_table.Grid->SetComboCurSel(r, 4, FirResponse);
      rec.length = m_cmd.LengthRule(rec.f1);
      m_table.SetItemText(r, 8, rec.responseFile);
      break;
    }
    case 8:
      rec.responseFile = m_table.GetItemText(r, 8);
      rec.f1 = 10.0, rec.f2 = 20.0;
      rec.length = m_cmd.LengthRule(rec.f1);
      break;
    default: break;
  }
  // Runs after each kind of edit, once the branches above have put their own values into the
  // cells.
  UpdateLengthsFromGrid();
  m_table.Grid->AutoSize();
}

void FIRFilterDialog::UpdateLengthsFromGrid() {
  // Every row's length follows the length rule of its lower edge, whatever was typed.
  const int n = static_cast<int>(m_cmd.m_records.size());
  for (int r = 1; r <= n; ++r) {
    FIRChannel& rec = Record(r);
    // FillGrid leaves this cell blank for a channel without a filter. Reading it would give such a
    // record the lowest edge, 0.01, and a length to match.
    if (m_table.GetItemText(r, 2).empty()) continue;
    rec.f1 = std::max(0.01, CellNumber(r, 2));
    rec.length = m_cmd.LengthRule(rec.f1);
    m_table.SetItemInt(r, 6, rec.length, "%d");
    if (!m_table.GetItemText(r, 3).empty()) rec.f2 = std::max(rec.f1, CellNumber(r, 3));
  }
}

// Takes all rows from the table on OK, so what the cells show at that moment is what the records
// hold.
void FIRFilterDialog::ReadGridSettings() {
  const int n = static_cast<int>(m_cmd.m_records.size());
  for (int r = 1; r <= n; ++r) {
    FIRChannel& rec = Record(r);
    rec.type = m_table.Grid->GetComboCurSel(r, 4);
    // The last list entry and an empty selection both mean no filter. The record gets fixed values
    // and its cells are not read, since they may be blank.
    if (rec.type < 0 || rec.type > 4) {
      rec.type = FirNone;
      rec.f1 = 10.0, rec.f2 = 20.0, rec.length = 511, rec.window = 0;
      continue;
    }
    rec.f1 = m_table.GetItemDouble(r, 2);
    rec.f2 = m_table.GetItemDouble(r, 3);
    rec.window = std::max(0, m_table.Grid->GetComboCurSel(r, 5));
    rec.length = static_cast<int>(m_table.GetItemLong(r, 6));
    // The file cell counts only for a response filter; for the other types the record's file name
    // is not touched here.
    if (rec.type == FirResponse) rec.responseFile = m_table.GetItemText(r, 8);
    // With a single edge the upper one is 0 in the record, whatever its cell gave.
    if (rec.type <= FirHighPass) rec.f2 = 0.0;
  }
}

// Opens the left-hand frequency fields by type: both for the two bands, the first alone for
// low-pass and high-pass, neither for a response or no filter.
void FIRFilterDialog::OnFilterTypeChanged(int entry) {
  m_f1->setEnabled(entry <= FirBandStop);
  m_f2->setEnabled(entry == FirBandPass || entry == FirBandStop);
}

bool FIRFilterDialog::onOK() {
  // The table is read first and StoreProfile is called last, when the records, the phase setting
  // and the output name are all in the command.
  ReadGridSettings();
  m_cmd.m_zeroPhase = m_zeroPhase->isChecked();
  if (m_cmd.IsSingleFile()) m_cmd.SetOutputName(m_output->text().toStdString());
  m_cmd.StoreProfile();
  return true;
}

}  // namespace kvgui
