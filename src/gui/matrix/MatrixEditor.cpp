/*
 * Edits a matrix file in two grids, one for the transformation with its channel, force name and
 * unit cells, and one for the weighting. The file is read into flat row-major vectors, buildTables
 * writes these into the grids, and readTables brings the cells back. Each edit of the structure
 * follows the same order: readTables, change the vectors and counts together, then buildTables.
 * The grid addresses are computed from m_rows and m_cols, so the cells must be read before either
 * count changes. onOK reads the cells a last time and replaces the five sections, taking the path
 * opened as source and the current path as target.
 */
#include "gui/matrix/MatrixEditor.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <filesystem>

#include "core/general/FileUtilities.h"
#include "core/matrix/FileMatrix.h"
#include "core/matrix/Matrix.h"
#include "core/tables/GridCell.h"
#include "gui/framework/QtText.h"
#include "platform/Format.h"
#include "platform/UserReport.h"
#include "platform/StringTable.h"

namespace kvgui {

namespace {
QString Qe(const std::string& s) { return QString::fromStdString(s); }
const char* const kDefaultForceName = "Kraft_x";
// The format both writes the cells and serves KeptCellValue for comparison. If the two differed,
// untouched cells would look edited and be read back with only the digits shown.
const char* const kShown = "%.8g";
}  // namespace

// Returns the old value at full precision while the cell still shows that value's own text, and
// parses the cell only after an edit. With eight digits 0.123456789012 is shown as 0.12345679;
// left alone, it comes back as 0.123456789012 and not as the rounded text. Opening and saving
// therefore does not wear down the numbers.
double KeptCellValue(const CGridDlg& t, int row, int column, double old, const char* shown) {
  const std::string text = t.GetItemText(row, column);
  if (text == kv::format(shown, old)) return old;
  return t.GetItemDouble(row, column);
}

// m_source keeps the path opened, while m_path may later change to the one chosen for saving; onOK
// needs both. The file is loaded here, but the grids are filled only in onInitDialog, once they
// have been created on the placeholders.
CEKMatrixEdit::CEKMatrixEdit(std::string path, std::vector<std::string> channelTexts, QWidget* parent)
    : DialogBase(351, parent), m_path(std::move(path)), m_source(m_path), m_channelTexts(std::move(channelTexts)) {
  setWindowTitle(QString::fromUtf8("Ersatzkräfte Matrix"));
  std::error_code ec;
  // On failure file_size returns the largest value of its type, which is above zero, so the error
  // code has to be tested as well. A missing file and an empty one both end in m_fileMissing.
  if (std::filesystem::file_size(m_path, ec) > 0 && !ec)
    load();
  else
    m_fileMissing = 1;

  auto* tables = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Transformations-Matrix", this));
  m_transformPlace = new QWidget(this);
  m_transformPlace->setMinimumSize(520, 260);
  SetControlId(m_transformPlace, 683);
  left->addWidget(m_transformPlace, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Gewichtungsmatrix", this));
  m_weightPlace = new QWidget(this);
  m_weightPlace->setMinimumSize(260, 260);
  SetControlId(m_weightPlace, 684);
  right->addWidget(m_weightPlace, 1);
  tables->addLayout(left, 2);
  tables->addLayout(right, 1);
  body()->addLayout(tables, 1);

  auto* row = new QHBoxLayout;
  const std::pair<int, const char*> editButtons[] = {{660, "Löschen"}, {1037, "Einfügen"}, {1123, "Auf"},
                                                     {1124, "Ab"},     {1125, "Links"},    {1126, "Rechts"}};
  // The buttons are collected in m_buttons before the connections below, because button(id)
  // searches that list and its result is dereferenced there. An id changed here must be changed
  // there too.
  for (const auto& [id, text] : editButtons) {
    QPushButton* b = MakeDialogButton(this, id, QString::fromUtf8(text));
    row->addWidget(b);
    m_buttons.push_back(b);
  }
  row->addStretch(1);
  body()->addLayout(row);
  connect(button(660), &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(button(1037), &QPushButton::clicked, this, [this] { InsertSelected(); });
  connect(button(1123), &QPushButton::clicked, this, [this] { MoveSelected(-1, 0); });
  connect(button(1124), &QPushButton::clicked, this, [this] { MoveSelected(1, 0); });
  connect(button(1125), &QPushButton::clicked, this, [this] { MoveSelected(0, -1); });
  connect(button(1126), &QPushButton::clicked, this, [this] { MoveSelected(0, 1); });
  // Over the transformation the table's own menu gives way to the row and column entries.
  m_transformTable.Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu lives on the stack, which suffices because exec returns only after it has closed. The
  // position arrives in grid coordinates and is mapped to the screen for exec.
  connect(m_transformTable.Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    FillContextMenu(menu);
    menu.exec(m_transformTable.Grid->mapToGlobal(at));
  });

  buttons()->button(QDialogButtonBox::Ok)->setText("Speichern");
  SetControlId(buttons()->button(QDialogButtonBox::Ok), 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbruch");
  SetControlId(buttons()->button(QDialogButtonBox::Cancel), 2);
  QPushButton* saveAs = buttons()->addButton("Speichern unter", QDialogButtonBox::ActionRole);
  SetControlId(saveAs, 3);
  // An empty choice means the file dialog was cancelled and leaves this window open. Otherwise the
  // path is set before accept, and a name without extension gets one: "result" becomes
  // "result.MFF", while "result.txt" stays as it is.
  connect(saveAs, &QPushButton::clicked, this, [this] {
    const std::string chosen =
        chooseSaveAs ? chooseSaveAs(m_path)
                     : QFileDialog::getSaveFileName(this, QString(), Qe(m_path), "Matrix File Format (*.MFF *.mff)")
                           .toStdString();
    if (chosen.empty()) return;
    m_path = chosen;
    if (std::filesystem::path(m_path).extension().empty()) m_path += ".MFF";
    accept();
  });
}

CEKMatrixEdit::~CEKMatrixEdit() = default;

// Returns null for an id outside the six edit buttons; the buttons of the standard box are not in
// this list.
QPushButton* CEKMatrixEdit::button(int id) const {
  for (QPushButton* b : m_buttons)
    if (ControlIdOf(b) == id) return b;
  return nullptr;
}

// Fills the vectors so that their sizes agree with m_rows and m_cols, whatever the file lacks. An
// unreadable file or one without sections returns early and leaves the members as they were. The
// first section is taken as transformation and the second as weighting, by position and not by
// name.
void CEKMatrixEdit::load() {
  CFileMatrix file(m_path);
  if (file.GetError()) return;
  const std::string version = file.GetVersion();
  m_sections = file.SectionNames();
  if (m_sections.empty()) return;
  const CMatrix T(m_sections[0], m_path);
  if (!T.GetError()) {
    m_rows = std::max(1, T.Rows());
    m_cols = std::max(1, T.Columns());
    m_transform = T.Values();
  }
  // Also covers a transformation that could not be read: the counts then keep their earlier values
  // and the matrix is filled with zeros to match.
  m_transform.resize(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols), 0.0);
  if (m_sections.size() > 1) {
    const CMatrix W(m_sections[1], m_path);
    if (!W.GetError() && W.Rows() > 0 && W.Columns() > 0) {
      m_weightRows = W.Rows();
      m_weightCols = W.Columns();
      m_weights = W.Values();
    }
  }
  // Without a usable weighting section every strain row gets weight 1 through an identity matrix.
  // The step of m_rows + 1 walks along the diagonal: for three rows it sets elements 0, 4 and 8 of
  // nine.
  if (m_weights.empty()) {
    m_weightRows = m_weightCols = m_rows;
    m_weights.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_rows), 0.0);
    for (int i = 0; i < m_rows; ++i) m_weights[static_cast<std::size_t>(i) * static_cast<std::size_t>(m_rows + 1)] = 1.0;
  }
  m_channelIndices.clear();
  // The assignment, units and names: of a V1.2 file the third to fifth sections; of an older
  // file only the sections of those names, which it has when it was saved here (a V1.1 file
  // keeps its unit lines and so its version).
  std::array<std::string, 3> own;
  const auto has = [&](const char* name) {
    return std::find(m_sections.begin(), m_sections.end(), name) != m_sections.end();
  };
  if (version == "V1.2" && m_sections.size() >= 5)
    own = {m_sections[2], m_sections[3], m_sections[4]};
  else if (has("CHANNUMS") && has("CHANDESC") && has("FORCES"))
    own = {"CHANNUMS", "CHANDESC", "FORCES"};
  // own stays empty when neither layout fits, and the defaults below then supply everything. A
  // text section that cannot be read likewise counts as empty.
  if (!own[0].empty()) {
    const CMatrix channels(own[0], m_path);
    for (int i = 0; !channels.GetError() && i < channels.Rows() && channels.Columns() > 0; ++i)
      m_channelIndices.push_back(static_cast<int>(channels.At(i, 0)));
    m_forceUnits = file.ReadStringColumn(own[1]).value_or(std::vector<std::string>{});
    m_forceNames = file.ReadStringColumn(own[2]).value_or(std::vector<std::string>{});
  }
  // Rows without an assignment get the channel of their own position, and surplus entries are cut
  // off. For four rows and the stored channels 5 and 7 the result is 5, 7, 2, 3.
  for (int i = static_cast<int>(m_channelIndices.size()); i < m_rows; ++i) m_channelIndices.push_back(i);
  m_channelIndices.resize(static_cast<std::size_t>(m_rows));
  m_forceUnits.resize(static_cast<std::size_t>(m_cols), "kN");
  m_forceNames.resize(static_cast<std::size_t>(m_cols), kDefaultForceName);
}

// Both entries need at least two selected cells, since a single cell does not tell whether its row
// or its column is meant.
void CEKMatrixEdit::FillContextMenu(QMenu& menu) {
  const bool several = m_transformTable.Grid->GetSelectedCount() >= 2;
  menu.addAction(kvgui::text::T("Zeile/Spalte löschen"), this, [this] { DeleteSelected(); })->setEnabled(several);
  menu.addAction(kvgui::text::T("Zeile/Spalte einfügen"), this, [this] { InsertSelected(); })->setEnabled(several);
}

// The grids must exist before buildTables, which writes to both of them.
bool CEKMatrixEdit::onInitDialog() {
  m_transformTable.CreateOnControl(m_transformPlace, this);
  m_weightTable.CreateOnControl(m_weightPlace, this);
  buildTables();
  return true;
}

// Rebuilds both grids completely from the vectors, so edits not yet taken over by readTables are
// lost.
void CEKMatrixEdit::buildTables() {
  const int R = m_rows, F = m_cols;
  CGridDlg& t = m_transformTable;
  // Beside the R strain rows there are a heading row and the rows for name and unit; beside the F
  // force columns there are the label column and the channel column. Six strains and three forces
  // give 9 rows and 5 columns. Data indices start at 0 and grid indices at 1, hence the offsets of
  // one throughout.
  t.InitGrid(R + 3, F + 2, 1, 1);
  // The headings are composed here in the program's language: the window's translation sees
  // only whole texts, and the fixed column's labels stand beside the names and units of data.
  const std::string force = kvgui::text::S(kvgui::text::T("Kraft"));
  for (int c = 1; c <= F; ++c) t.SetItemText(0, c, force + kv::format(" #%i", c));
  t.SetItemText(0, F + 1, "Kanal ");
  for (int r = 1; r <= R; ++r) {
    t.SetItemText(r, 0, kv::format("Msm.Point #%i", r));
    for (int c = 1; c <= F; ++c)
      t.SetItemDouble(r, c, m_transform[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(F) + static_cast<std::size_t>(c - 1)], kShown);
  }
  t.SetItemText(R + 1, 0, force);
  t.SetItemText(R + 2, 0, kvgui::text::S(kvgui::text::T("Einheit")));
  for (int c = 1; c <= F; ++c) {
    t.SetItemText(R + 1, c, m_forceNames[static_cast<std::size_t>(c - 1)]);
    t.SetItemText(R + 2, c, m_forceUnits[static_cast<std::size_t>(c - 1)]);
  }
  CGrid& g = *t.Grid;
  // The channel cells become lists first, then the list is filled, and only then is an entry
  // selected, because the selection is an index into the filled list.
  for (int r = 1; r <= R; ++r) g.SetCellType(r, F + 1, kCellList, false);
  g.PositionCellControls();
  for (const std::string& text : m_channelTexts) t.AddColumnListItem(F + 1, text);
  const int texts = static_cast<int>(m_channelTexts.size());
  for (int r = 1; r <= R; ++r) {
    int index = m_channelIndices[static_cast<std::size_t>(r - 1)];
    // An index outside the channel list falls back to the row's own position, limited to the last
    // channel. With four channels the sixth row selects index 3; with an empty list the result is
    // 0.
    if (index >= texts || index < 0) index = std::clamp(r - 1, 0, std::max(0, texts - 1));
    g.SetComboCurSel(r, F + 1, index);
  }
  // The rows below the strain rows have no channel.
  t.SetItemText(R + 1, F + 1, "");
  t.SetItemText(R + 2, F + 1, "");
  g.AutoSize();
  g.SetColumnWidth(0, 100);
  g.SetColumnWidth(F + 1, 200);
  g.PositionCellControls();

  CGridDlg& w = m_weightTable;
  w.InitGrid(m_weightRows + 1, m_weightCols + 1, 1, 1);
  for (int c = 1; c <= m_weightCols; ++c) w.SetItemText(0, c, std::to_string(c));
  for (int r = 1; r <= m_weightRows; ++r) {
    w.SetItemText(r, 0, std::to_string(r));
    for (int c = 1; c <= m_weightCols; ++c)
      w.SetItemDouble(r, c, m_weights[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(m_weightCols) + static_cast<std::size_t>(c - 1)], kShown);
  }
  w.Grid->AutoSize();
  t.Grid->viewport()->update();
  w.Grid->viewport()->update();
}

// Takes the cells over into vectors whose sizes must still match the grids. Before the grids are
// created it does nothing, so the loaded values stay.
void CEKMatrixEdit::readTables() {
  const int R = m_rows, F = m_cols;
  CGridDlg& t = m_transformTable;
  if (!t.IsCreated()) return;
  for (int r = 1; r <= R; ++r) {
    for (int c = 1; c <= F; ++c) {
      double& v = m_transform[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(F) + static_cast<std::size_t>(c - 1)];
      v = KeptCellValue(t, r, c, v, kShown);
    }
    // A list without a selection reports a negative index, which is stored as channel 0.
    m_channelIndices[static_cast<std::size_t>(r - 1)] = std::max(0, t.Grid->GetComboCurSel(r, F + 1));
  }
  for (int c = 1; c <= F; ++c) {
    m_forceNames[static_cast<std::size_t>(c - 1)] = t.GetItemText(R + 1, c);
    m_forceUnits[static_cast<std::size_t>(c - 1)] = t.GetItemText(R + 2, c);
  }
  for (int r = 1; r <= m_weightRows; ++r)
    for (int c = 1; c <= m_weightCols; ++c) {
      double& v = m_weights[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(m_weightCols) + static_cast<std::size_t>(c - 1)];
      v = KeptCellValue(m_weightTable, r, c, v, kShown);
    }
}

// Returns the zero-based strain row, or -1. The selection must lie in one strain row and span
// several columns; grid row 3 over columns 1 to 3 gives 2. With a single force column, one cell is
// enough. The heading row and the name and unit rows do not count.
int CEKMatrixEdit::selectedRow() const {
  const CCellRange s = m_transformTable.Grid->GetSelectedCellRange();
  if (s.minRow < 1 || s.minRow != s.maxRow || s.minRow > m_rows) return -1;
  return s.maxCol > s.minCol || m_cols == 1 ? s.minRow - 1 : -1;
}

// The counterpart for forces: one force column over several rows, otherwise -1. As a row selection
// needs a single row and this one several, at most one of the two functions gives an index for the
// same selection.
int CEKMatrixEdit::selectedColumn() const {
  const CCellRange s = m_transformTable.Grid->GetSelectedCellRange();
  if (s.minCol < 1 || s.minCol != s.maxCol || s.minCol > m_cols) return -1;
  return s.maxRow > s.minRow ? s.minCol - 1 : -1;
}

void CEKMatrixEdit::followWeights() {
  // The weighting follows the number of strain rows at its end.
  const int R = m_rows;
  // Makes the weighting square with one row per strain row. The common upper left block is kept
  // and new places come from the identity matrix: growing from 3 to 4 keeps the 3 x 3 block and
  // puts 1 at the new diagonal place.
  std::vector<double> w(static_cast<std::size_t>(R) * static_cast<std::size_t>(R), 0.0);
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < R; ++c)
      w[static_cast<std::size_t>(r) * static_cast<std::size_t>(R) + static_cast<std::size_t>(c)] =
          r < m_weightRows && c < m_weightCols
              ? m_weights[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_weightCols) + static_cast<std::size_t>(c)]
              : (r == c ? 1.0 : 0.0);
  m_weights = std::move(w);
  m_weightRows = m_weightCols = R;
}

// Inserts zeros before the selected row or column. Strain rows may not outnumber the available
// channels, and forces may not outnumber the strain rows; at these limits, or without a clear
// selection, nothing is inserted.
void CEKMatrixEdit::InsertSelected() {
  readTables();
  const int row = selectedRow(), column = selectedColumn();
  const std::size_t F = static_cast<std::size_t>(m_cols);
  if (row >= 0 && m_rows < static_cast<int>(m_channelTexts.size())) {
    const std::size_t at = static_cast<std::size_t>(std::min(row, m_rows));
    m_transform.insert(m_transform.begin() + static_cast<std::ptrdiff_t>(at * F), F, 0.0);
    m_channelIndices.insert(m_channelIndices.begin() + static_cast<std::ptrdiff_t>(at), 0);
    ++m_rows;
  } else if (column >= 0 && m_cols < m_rows) {
    const std::size_t at = static_cast<std::size_t>(column);
    std::vector<double> t;
    for (int r = 0; r < m_rows; ++r)
      for (std::size_t c = 0; c <= F; ++c)
        t.push_back(c == at ? 0.0 : m_transform[static_cast<std::size_t>(r) * F + (c < at ? c : c - 1)]);
    m_transform = std::move(t);
    m_forceNames.insert(m_forceNames.begin() + static_cast<std::ptrdiff_t>(at), "Kraft");
    m_forceUnits.insert(m_forceUnits.begin() + static_cast<std::ptrdiff_t>(at), "kN");
    ++m_cols;
  } else {
    return;
  }
  followWeights();
  buildTables();
}

void CEKMatrixEdit::DeleteSelected() {
  readTables();
  const int row = selectedRow(), column = selectedColumn();
  const std::size_t F = static_cast<std::size_t>(m_cols);
  // A row may go only while there are more strain rows than forces, so that the forces still do
  // not outnumber the rows afterwards: 4 x 3 may become 3 x 3, but 3 x 3 keeps its rows.
  if (row >= 0 && m_cols < m_rows && m_rows > 1) {
    const std::size_t at = static_cast<std::size_t>(row);
    m_transform.erase(m_transform.begin() + static_cast<std::ptrdiff_t>(at * F),
                      m_transform.begin() + static_cast<std::ptrdiff_t>((at + 1) * F));
    m_channelIndices.erase(m_channelIndices.begin() + static_cast<std::ptrdiff_t>(at));
    --m_rows;
  } else if (column >= 0 && m_cols > 1) {
    const std::size_t at = static_cast<std::size_t>(column);
    std::vector<double> t;
    for (int r = 0; r < m_rows; ++r)
      for (std::size_t c = 0; c < F; ++c)
        if (c != at) t.push_back(m_transform[static_cast<std::size_t>(r) * F + c]);
    m_transform = std::move(t);
    m_forceNames.erase(m_forceNames.begin() + static_cast<std::ptrdiff_t>(at));
    m_forceUnits.erase(m_forceUnits.begin() + static_cast<std::ptrdiff_t>(at));
    --m_cols;
  } else {
    return;
  }
  followWeights();
  buildTables();
}

// Swaps the selected row or column with its neighbour; a row step takes precedence over a column
// step. At the edge nothing moves.
void CEKMatrixEdit::MoveSelected(int rowStep, int columnStep) {
  readTables();
  const std::size_t F = static_cast<std::size_t>(m_cols);
  CGrid& g = *m_transformTable.Grid;
  if (rowStep != 0) {
    const int row = selectedRow(), to = row + rowStep;
    // row must be tested as well as to: without a selection, row is -1 and a step down would give
    // 0, which looks like a valid target.
    if (row < 0 || to < 0 || to >= m_rows) return;
    std::swap_ranges(m_transform.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * F),
                     m_transform.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row + 1) * F),
                     m_transform.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(to) * F));
    std::swap(m_channelIndices[static_cast<std::size_t>(row)], m_channelIndices[static_cast<std::size_t>(to)]);
    // The selection is read before the grid is rebuilt and then set on the new position, so
    // repeated clicks carry the same row further.
    const CCellRange s = g.GetSelectedCellRange();
    buildTables();
    g.SetSelectedRange(to + 1, s.minCol, to + 1, s.maxCol, true);
    return;
  }
  const int column = selectedColumn(), to = column + columnStep;
  if (column < 0 || to < 0 || to >= m_cols) return;
  for (int r = 0; r < m_rows; ++r)
    std::swap(m_transform[static_cast<std::size_t>(r) * F + static_cast<std::size_t>(column)],
              m_transform[static_cast<std::size_t>(r) * F + static_cast<std::size_t>(to)]);
  // The force's name and unit go with its values.
  std::swap(m_forceNames[static_cast<std::size_t>(column)], m_forceNames[static_cast<std::size_t>(to)]);
  std::swap(m_forceUnits[static_cast<std::size_t>(column)], m_forceUnits[static_cast<std::size_t>(to)]);
  const CCellRange s = g.GetSelectedCellRange();
  buildTables();
  g.SetSelectedRange(s.minRow, to + 1, s.maxRow, to + 1, true);
}

// Writes under the names of the file's first two sections, so these are replaced where they stand.
// Without such names, or if the second equals the first, the fixed names are used, which keeps the
// two matrices in separate sections.
bool CEKMatrixEdit::onOK() {
  readTables();
  const std::string transformName = m_sections.size() > 0 ? m_sections[0] : "TRANSFORM";
  const std::string weightName = m_sections.size() > 1 && m_sections[1] != transformName ? m_sections[1] : "WEIGHT";
  // Number sections fill the value list and text sections the string list, with the last member
  // marking text. The channel indices are converted to double because number sections hold
  // doubles; load casts them back.
  const std::vector<MatrixFileSection> replaced = {
      {transformName, m_rows, m_cols, m_transform, {}, false},
      {weightName, m_weightRows, m_weightCols, m_weights, {}, false},
      {"CHANNUMS", m_rows, 1, std::vector<double>(m_channelIndices.begin(), m_channelIndices.end()), {}, false},
      {"CHANDESC", m_cols, 1, {}, m_forceUnits, true},
      {"FORCES", m_cols, 1, {}, m_forceNames, true},
  };
  std::string error;
  // Saved under another name, the file keeps the other sections of the one opened.
  if (ReplaceMatrixSections(m_source, m_path, replaced, &error) != 1) {
    // The edits stay in the tables: the person may save again or elsewhere.
    kv::userReport().show(kv::format(kv::LoadString(64837).c_str(), std::string(m_path).c_str(), std::string(error).c_str()), "Fehler! ",
                          kv::MsgIcon::Error);
    return false;
  }
  return true;
}

}  // namespace kvgui
