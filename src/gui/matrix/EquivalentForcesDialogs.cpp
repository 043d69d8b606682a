/*
 * Edits the transformation matrix with its weights, assigns strain channels to its rows and starts
 * the equivalent-forces run with the chosen settings. The matrix dialog keeps three copies of its
 * data: the table on screen, the row-major vectors behind it, and the sections of the matrix file.
 * readTable and buildTable move values between table and vectors; loadMatrixFile and saveTable
 * move them between vectors and file. Steps that change the matrix's size must read the table
 * first and rebuild it afterwards. On OK the table is saved, the selection is checked against that
 * file, and the settings go through RunDialog to the command, which hands them to CErsatzKraefte.
 * The user interface object also goes there, and it can show relative errors per file as tabs of
 * one window.
 */
#include "gui/matrix/EquivalentForcesDialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProjektDoc.h"
#include "core/general/FileChecks.h"
#include "core/matrix/Matrix.h"
#include "core/tables/GridCell.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtText.h"
#include "gui/frequency/MatrixDialogs.h"
#include "gui/matrix/MatrixEditor.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/StringTable.h"

namespace kvgui {

namespace {

QString Qs(const std::string& s) { return QString::fromStdString(s); }
QString U(const char* s) { return QString::fromUtf8(s); }

// Accepts both separators, so "C:\data\a.MFF" and "data/a.MFF" both give "a.MFF". A path ending in
// a separator gives an empty name.
std::string fileNameOf(const std::string& path) {
  const std::size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Cuts at the last dot, and the extension keeps its dot: "run.1.dat" gives "run.1" and ".dat". The
// search covers the whole text, so a dot in a folder name would count too; callers therefore pass
// the result of fileNameOf.
std::string withoutExtension(const std::string& name, std::string* extension = nullptr) {
  const std::size_t dot = name.rfind('.');
  if (extension) *extension = dot == std::string::npos ? std::string() : name.substr(dot);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A code not listed gives an empty text, which leaves the format field of the dialog blank.
std::string formatName(int code) {
  switch (code) {
    case 100:
    case 500: return "Luran";
    case 300:
    case 310: return "RPC III";
    case 600: return "Dia/Dago";
    default: return "";
  }
}

// Reads the digits at the start and stops at the first other character: "012_Fx" gives 12, a text
// without leading digits gives 0. Leaving the loop once the value exceeds 1000000 keeps a long row
// of digits from overflowing the int.
int leadingNumber(const std::string& text) {
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    if (v > 1000000) break;
  }
  return v;
}

kv::MsgAnswer say(const std::string& text, const char* caption, kv::MsgIcon icon = kv::MsgIcon::Error) {
  return kv::userReport().show(text, caption, icon);
}

// Background for the rows of the relative error table whose ratio lies outside the tolerance.
constexpr GridColour kLightRed = GridRGB(255, 152, 152);

}  // namespace

// ---- CErsatzKrDlg ----------------------------------------------------------------------------

CErsatzKrDlg::CErsatzKrDlg(const CFilename& projectPath, const CFilename& dataFolder, const CInputfileinfo& first,
                           QWidget* parent)
    : DialogBase(236, parent), m_dataFolder(dataFolder) {
  setWindowTitle(U("Ersatzkräfte"));
  // A project path switches the dialog to project mode: the output names then carry "*" in place
  // of a base name, and their fields are locked in onInitDialog.
  m_project = !std::string(projectPath).empty();
  const std::string dataName = std::string(first.FileName);
  {
    // The first input file is opened just to learn its format and channels and is released at the
    // end of this block. If it can't be opened, the format code of the file info stays in use and
    // the channel texts remain empty.
    std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(std::string(dataFolder) + dataName), first.FormatCode));
    m_format = first.FormatCode;
    if (in) {
      m_format = in->GetFileType();
      m_inputChannels = in->GetChannelCount();
      // Channel numbers start at 1 while positions in m_channelTexts start at 0: channel 1 named
      // "Fx" becomes "001_Fx" at index 0. checkSelection later reads the number back from the
      // front of this text, so the prefix must stay.
      for (int c = 1; c <= m_inputChannels; ++c)
        m_channelTexts.push_back(kv::format("%03i", c) + "_" + in->GetChannelName(c));
      in->Close();
    }
  }
  // The result is just recorded here; onInitDialog refuses to start when the folder can't be
  // written.
  m_writable = CheckDirectoryWritable(nullptr, dataFolder) != 0;
  std::string ext;
  const std::string base = withoutExtension(fileNameOf(dataName), &ext);
  // "run.dat" leads to "run_EK.dat" and "run_RR.dat". In a project the names become "*_EK.dat" and
  // "*_RR.dat", with the extension taken from the first file.
  m_s.forceFileName = (m_project ? std::string("*") : base) + "_EK" + ext;
  m_s.backFileName = (m_project ? std::string("*") : base) + "_RR" + ext;
  m_title = m_project ? fileNameOf(projectPath) : dataName;
  // The matrix file is looked for in the data folder under the name of the project or the data
  // file: "run.dat" leads to "run.MFF".
  m_s.matrixFileName = withoutExtension(m_project ? fileNameOf(projectPath) : fileNameOf(dataName)) + ".MFF";
  m_s.matrixFolder = dataFolder;
  if (std::filesystem::exists(matrixPath())) {
    CFileMatrix f(matrixPath());
    const std::vector<std::string> sections = f.SectionNames();
    // By position, the first section is taken as the transformation and the second as the
    // weighting. With a single section both settings name the same one, a case saveTable resolves
    // before it writes weights.
    if (!sections.empty()) {
      m_s.transformSection = sections[0];
      m_s.weightSection = sections.size() > 1 ? sections[1] : sections[0];
    }
    loadMatrixFile();
    // Keeps onInitDialog from writing the default matrix over a file that already exists.
    m_loaded = true;
  }

  // The controls.
  auto* grid = new QGridLayout;
  m_name = new QLabel(Qs(m_title), this);
  SetControlId(m_name, 141);
  grid->addWidget(m_name, 0, 0, 1, 4);
  auto* files = new QFormLayout;
  m_force = new QLineEdit(this);
  SetControlId(m_force, 161);
  m_back = new QLineEdit(this);
  SetControlId(m_back, 162);
  m_formatText = new QLineEdit(this);
  m_formatText->setReadOnly(true);
  SetControlId(m_formatText, 334);
  m_matrixName = new QLineEdit(this);
  SetControlId(m_matrixName, 526);
  files->addRow(U("Ersatzkräfte-Datei:"), m_force);
  files->addRow(U("Rückrechnungs-Datei:"), m_back);
  files->addRow("Format:", m_formatText);
  auto* matrixRow = new QHBoxLayout;
  matrixRow->addWidget(m_matrixName, 1);
  // Each button is also entered in m_buttons, because button() finds it there by its id. The
  // connections further down depend on that.
  auto makeButton = [&](int id, const char* text) {
    QPushButton* b = MakeDialogButton(this, id, U(text));
    m_buttons.push_back(b);
    return b;
  };
  matrixRow->addWidget(makeButton(527, "&Laden"));
  files->addRow("Matrix-Datei:", matrixRow);
  m_transformCombo = new QComboBox(this);
  SetControlId(m_transformCombo, 528);
  m_weightCombo = new QComboBox(this);
  SetControlId(m_weightCombo, 531);
  files->addRow("Transformation:", m_transformCombo);
  files->addRow("Gewichtung:", m_weightCombo);
  grid->addLayout(files, 1, 0, 1, 2);

  auto* counts = new QFormLayout;
  m_inputCount = new QLabel(this);
  SetControlId(m_inputCount, 277);
  m_strainCount = new QLabel(this);
  SetControlId(m_strainCount, 278);
  m_forceCount = new QLabel(this);
  SetControlId(m_forceCount, 279);
  counts->addRow(U("Eingangskanäle:"), m_inputCount);
  counts->addRow("Dehn-Signale:", m_strainCount);
  counts->addRow(U("Ersatzkräfte:"), m_forceCount);
  m_rowSpin = new QSpinBox(this);
  SetControlId(m_rowSpin, 1258);
  m_columnSpin = new QSpinBox(this);
  SetControlId(m_columnSpin, 1260);
  counts->addRow("Anzahl Zeilen (Kan):", m_rowSpin);
  counts->addRow("Anzahl Spalten (EK):", m_columnSpin);
  // Changing a spin box alone does nothing to the matrix; this button runs applySpins, which adds
  // or removes rows and columns.
  counts->addRow(makeButton(539, "&Übernehmen"));
  grid->addLayout(counts, 1, 2, 1, 2);

  auto* lists = new QHBoxLayout;
  auto* availableBox = new QGroupBox(U("Kanäle"), this);
  m_available = new QListWidget(availableBox);
  SetControlId(m_available, 529);
  m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
  (new QVBoxLayout(availableBox))->addWidget(m_available);
  auto* moves = new QVBoxLayout;
  moves->addWidget(makeButton(534, "&>>"));
  moves->addWidget(makeButton(195, "&<<"));
  moves->addWidget(makeButton(192, "Auf"));
  moves->addWidget(makeButton(193, "Ab"));
  moves->addStretch(1);
  auto* strainBox = new QGroupBox("Dehn-Signale", this);
  m_strains = new QListWidget(strainBox);
  SetControlId(m_strains, 530);
  m_strains->setSelectionMode(QAbstractItemView::ExtendedSelection);
  (new QVBoxLayout(strainBox))->addWidget(m_strains);
  lists->addWidget(availableBox, 1);
  lists->addLayout(moves);
  lists->addWidget(strainBox, 1);
  grid->addLayout(lists, 2, 0, 1, 4);

  auto* options = new QVBoxLayout;
  auto makeCheck = [&](int id, const char* text) {
    auto* c = new QCheckBox(U(text), this);
    SetControlId(c, id);
    m_checks.push_back(c);
    options->addWidget(c);
    return c;
  };
  makeCheck(537, "Berechnung und Ausgabe von relativen Fehlern");
  makeCheck(538, "Rückrechnung aktivieren");
  makeCheck(1035, "Eine Datei für Orginal- und berechnete Kanäle");
  grid->addLayout(options, 3, 0, 1, 2);
  auto* actions = new QHBoxLayout;
  actions->addWidget(makeButton(532, "&Auswahl der Dehn-Signale"));
  actions->addWidget(makeButton(536, "&Speichern"));
  actions->addWidget(makeButton(1036, "Edit-Matrix"));
  actions->addWidget(makeButton(967, "Check Matrix"));
  grid->addLayout(actions, 3, 2, 1, 2);
  body()->addLayout(grid);
  // Reserves the place for the table, which onInitDialog creates on this widget.
  m_placeholder = new QWidget(this);
  m_placeholder->setMinimumSize(640, 220);
  SetControlId(m_placeholder, 1161);
  body()->addWidget(m_placeholder, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbruch");

  // These lookups return null for an id that was not registered, so the connections have to follow
  // the creation of all the buttons.
  connect(button(527), &QPushButton::clicked, this, [this] { onLoad(); });
  connect(button(534), &QPushButton::clicked, this, [this] { moveSelected(m_available, m_strains); });
  connect(button(195), &QPushButton::clicked, this, [this] { moveSelected(m_strains, m_available); });
  connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(m_available, m_strains); });
  connect(m_strains, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(m_strains, m_available); });
  connect(button(192), &QPushButton::clicked, this, [this] { moveStrain(-1); });
  connect(button(193), &QPushButton::clicked, this, [this] { moveStrain(1); });
  connect(button(536), &QPushButton::clicked, this, [this] { saveTable(); });
  connect(button(539), &QPushButton::clicked, this, [this] { applySpins(); });
  connect(button(1036), &QPushButton::clicked, this, [this] { onEditMatrix(); });
  connect(button(967), &QPushButton::clicked, this, [this] { onCheckMatrix(); });
  // The activated signal comes from a choice by the user, not from changes made in code, so
  // fillCombos can clear and refill the box without starting applyTransformChoice halfway.
  connect(m_transformCombo, &QComboBox::activated, this, [this] { applyTransformChoice(); });
  // The table's own menu gives way to one that also inserts and deletes rows and columns.
  m_table.Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_table.Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    FillContextMenu(menu);
    menu.exec(m_table.Grid->mapToGlobal(at));
  });
}

CErsatzKrDlg::~CErsatzKrDlg() = default;

// Searches the registered buttons by control id and returns null when none has it. Callers use the
// result without a test, so an id passed here must have been created with makeButton.
QPushButton* CErsatzKrDlg::button(int id) const {
  for (QPushButton* b : m_buttons)
    if (ControlIdOf(b) == id) return b;
  return nullptr;
}

// Same lookup for the boxes registered by makeCheck; null for an unknown id.
QCheckBox* CErsatzKrDlg::check(int id) const {
  for (QCheckBox* c : m_checks)
    if (ControlIdOf(c) == id) return c;
  return nullptr;
}

// Joins folder and name without adding a separator, so matrixFolder has to end with one. The
// places that set it from a chosen path cut off just the file name and thereby keep the separator.
std::string CErsatzKrDlg::matrixPath() const { return std::string(m_s.matrixFolder) + m_s.matrixFileName; }

// Writes a starting matrix: 1x1 when the input has exactly one channel, 2x2 otherwise. The
// transformation is all zeros, the weighting is the identity, and the rows refer to the channels
// with index 0 and 1. On failure the person sees the message and the result is false, so the
// caller must not load the file.
bool CErsatzKrDlg::writeDefaultMatrixFile(const std::string& path) {
  const int n = m_inputChannels == 1 ? 1 : 2;
  MatrixFileContents c;
  c.rows = c.cols = n;
  c.transform.assign(static_cast<std::size_t>(n * n), 0.0);
  c.weights.assign(static_cast<std::size_t>(n * n), 0.0);
  for (int i = 0; i < n; ++i) {
    // Row-major diagonal: for n = 2 the elements 0 and 3 become 1.
    c.weights[static_cast<std::size_t>(i * n + i)] = 1.0;
    c.channelNumbers.push_back(i);
    c.units.push_back("kN");
    c.forceNames.push_back("Kraft");
  }
  // The folder part keeps its trailing separator; a bare file name gets an empty folder.
  const std::size_t at = path.find_last_of("/\\");
  c.folder = at == std::string::npos ? std::string() : path.substr(0, at + 1);
  c.fileName = at == std::string::npos ? path : path.substr(at + 1);
  std::string error;
  if (WriteMatrixFile(c, &error) == 1) return true;
  say(kvgui::text::T("Matrixdatei kann nicht geschrieben werden!\n").toStdString() + path + "\n" + error, "Fehler! ");
  return false;
}

// Fills the vectors behind the table from the current matrix file and the two section names in
// m_s. A transformation that can't be read gives a 0x0 matrix. The other vectors are brought to
// the size of the transformation, since buildTable and readTable index them without further
// checks.
void CErsatzKrDlg::loadMatrixFile() {
  const std::string path = matrixPath();
  const CMatrix T(m_s.transformSection, path);
  const CMatrix W(m_s.weightSection, path);
  m_rows = T.GetError() ? 0 : T.Rows();
  m_cols = T.GetError() ? 0 : T.Columns();
  m_transform = T.GetError() ? std::vector<double>{} : T.Values();
  const std::size_t R = static_cast<std::size_t>(m_rows), F = static_cast<std::size_t>(m_cols);
  // Weights start at 1 and are replaced by the diagonal of the weight section only if that section
  // is square with one row per transformation row. m_weightsShown records which case applied and
  // is passed on when the table is saved.
  m_weights.assign(R, 1.0);
  m_weightsShown = !W.GetError() && W.Rows() == m_rows && W.Columns() == m_rows;
  if (m_weightsShown)
    for (std::size_t i = 0; i < R; ++i) m_weights[i] = W.At(static_cast<int>(i), static_cast<int>(i));
  m_channelIdx.clear();
  const CMatrix channels("CHANNUMS", path);
  for (int i = 0; !channels.GetError() && channels.Columns() > 0 && i < channels.Rows(); ++i)
    m_channelIdx.push_back(static_cast<int>(channels.At(i, 0)));
  // Rows without an entry in CHANNUMS get their own index, and surplus entries are cut off: with 4
  // rows and the entries 5 and 7 the result is 5, 7, 2, 3.
  for (std::size_t i = m_channelIdx.size(); i < R; ++i) m_channelIdx.push_back(static_cast<int>(i));
  m_channelIdx.resize(R);
  CFileMatrix f(path);
  m_units = f.ReadStringColumn("CHANDESC").value_or(std::vector<std::string>{});
  m_names = f.ReadStringColumn("FORCES").value_or(std::vector<std::string>{});
  // Fills up or shortens both lists to one entry per force column.
  m_units.resize(F, "kN");
  m_names.resize(F, "Kraft");
}

// Lays the vectors out in the grid. Row 0 holds headings, rows 1 to R the matrix, row R+1 the
// force names and row R+2 the units; column 0 holds labels, column 1 the channel, columns 2 to F+1
// the forces and column F+2 the weight. A matrix of 4 rows and 3 forces thus takes 7 by 6 cells.
// Before the table exists the call does nothing. readTable relies on the same layout.
void CErsatzKrDlg::buildTable() {
  const int R = m_rows, F = m_cols;
  CGridDlg& t = m_table;
  if (!t.IsCreated()) return;
  t.InitGrid(R + 3, F + 3, 1, 1);
  t.SetItemText(0, 1, kvgui::text::T("Kanal ").toStdString());
  // The heading is composed here, so its word comes from the translation.
  const std::string force = kvgui::text::T("Kraft").toStdString();
  for (int j = 1; j <= F; ++j) t.SetItemText(0, j + 1, kv::format("%s#%i", force.c_str(), j));
  t.SetItemText(0, F + 2, kvgui::text::T("Gew").toStdString());
  for (int r = 1; r <= R; ++r) {
    t.SetItemText(r, 0, kv::format("#%i", r));
    // Grid positions are shifted against the vector: with F = 3, row 2 and force 3 come from
    // element (2-1)*3 + (3-1) = 5 and go to cell (2, 4).
    for (int j = 1; j <= F; ++j)
      t.SetItemDouble(r, j + 1, m_transform[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(F) + static_cast<std::size_t>(j - 1)], "%.5f");
    t.SetItemDouble(r, F + 2, m_weights[static_cast<std::size_t>(r - 1)], "%.1f");
  }
  t.SetItemText(R + 1, 0, force);
  t.SetItemText(R + 1, 1, kvgui::text::T("Bezeichnung:").toStdString());
  t.SetItemText(R + 2, 0, kvgui::text::T("Einheit").toStdString());
  t.SetItemText(R + 2, 1, ":");
  for (int j = 1; j <= F; ++j) {
    t.SetItemText(R + 1, j + 1, m_names[static_cast<std::size_t>(j - 1)]);
    t.SetItemText(R + 2, j + 1, m_units[static_cast<std::size_t>(j - 1)]);
  }
  CGrid& g = *t.Grid;
  for (int r = 1; r <= R; ++r) g.SetCellType(r, 1, kCellList, false);
  g.PositionCellControls();
  // The list entries are added in the order of m_channelTexts, so the position selected in a
  // cell's list is the channel index kept in m_channelIdx.
  for (const std::string& text : m_channelTexts) t.AddColumnListItem(1, text);
  const int texts = static_cast<int>(m_channelTexts.size());
  // An index beyond the channels of this input selects the last channel: 7 becomes 3 when there
  // are 4 texts. The inner max keeps the upper limit at 0 without any texts, as std::clamp
  // requires limits in ascending order.
  for (int r = 1; r <= R; ++r)
    g.SetComboCurSel(r, 1, std::clamp(m_channelIdx[static_cast<std::size_t>(r - 1)], 0, std::max(0, texts - 1)));
  t.SetItemText(R + 1, F + 2, "");
  t.SetItemText(R + 2, F + 2, "");
  g.AutoSize();
  g.SetColumnWidth(1, std::max(g.GetColumnWidth(1), 150));
  g.PositionCellControls();
  m_table.Grid->viewport()->update();
  // The spin boxes follow the size of the matrix without sending change signals.
  QSignalBlocker a(m_rowSpin), b(m_columnSpin);
  m_rowSpin->setValue(R);
  m_columnSpin->setValue(F);
}

// Brings edits in the grid back into the vectors, using the layout of buildTable. It must run
// before m_rows or m_cols change; when the grid's row count no longer fits m_rows, or there is no
// grid yet, the vectors stay as they are.
void CErsatzKrDlg::readTable() {
  const int R = m_rows, F = m_cols;
  if (!m_table.IsCreated() || m_table.GetRowCount() != R + 3) return;
  for (int r = 1; r <= R; ++r) {
    for (int j = 1; j <= F; ++j) {
      // The cell shows a rounded value, 0.123456789 as 0.12346, so the stored value and the
      // display format are passed along with the cell. The formats here have to match those in
      // buildTable.
      double& v = m_transform[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(F) + static_cast<std::size_t>(j - 1)];
      v = KeptCellValue(m_table, r, j + 1, v, "%.5f");
    }
    double& w = m_weights[static_cast<std::size_t>(r - 1)];
    w = KeptCellValue(m_table, r, F + 2, w, "%.1f");
    // A negative result for the list selection is stored as index 0.
    m_channelIdx[static_cast<std::size_t>(r - 1)] = std::max(0, m_table.Grid->GetComboCurSel(r, 1));
  }
  for (int j = 1; j <= F; ++j) {
    m_names[static_cast<std::size_t>(j - 1)] = m_table.GetItemText(R + 1, j + 1);
    m_units[static_cast<std::size_t>(j - 1)] = m_table.GetItemText(R + 2, j + 1);
  }
}

// Takes over the edits and the typed file name and writes the matrix to the file in the current
// folder. An empty matrix is refused without a message; a failed write is reported. An empty name
// field keeps the file name used so far.
bool CErsatzKrDlg::saveTable() {
  readTable();
  if (m_rows < 1 || m_cols < 1) return false;
  const std::string typed = m_matrixName->text().trimmed().toStdString();
  if (!typed.empty()) m_s.matrixFileName = typed;
  MatrixTableContents t;
  t.rows = m_rows;
  t.cols = m_cols;
  t.transform = m_transform;
  t.weightDiagonal = m_weights;
  t.channelNumbers = m_channelIdx;
  t.units = m_units;
  t.forceNames = m_names;
  t.weightsShown = m_weightsShown;
  std::string error;
  // If both settings name the same section, the weights go to "WEIGHT" so that they don't replace
  // the transformation. The new name enters the settings only after the write has succeeded.
  const std::string weight = m_s.weightSection == m_s.transformSection ? std::string("WEIGHT") : m_s.weightSection;
  if (UpdateMatrixFile(matrixPath(), m_s.transformSection, weight, t, &error) != 1) {
    say(kvgui::text::T("Matrixdatei kann nicht geschrieben werden!\n").toStdString() + matrixPath() + "\n" + error, "Fehler! ");
    return false;
  }
  m_s.weightSection = weight;
  return true;
}

void CErsatzKrDlg::fillCombos() {
  CFileMatrix f(matrixPath());
  m_transformCombo->clear();
  m_weightCombo->clear();
  if (f.GetError()) {
    m_transformCombo->addItem("TRANSFORM");
    m_weightCombo->addItem("WEIGTH");
    return;
  }
  for (const std::string& s : f.SectionNames()) {
    m_transformCombo->addItem(Qs(s));
    m_weightCombo->addItem(Qs(s));
  }
  // A transformation name not found in the file falls back to the first section. An unknown
  // weighting falls back to the second, or to the first if there is just one; with no section at
  // all the index is -1, which means no selection.
  const int t = std::max(0, m_transformCombo->findText(Qs(m_s.transformSection)));
  const int w = m_weightCombo->findText(Qs(m_s.weightSection));
  m_transformCombo->setCurrentIndex(t);
  m_weightCombo->setCurrentIndex(w >= 0 ? w : std::min(1, m_weightCombo->count() - 1));
}

// Takes the section names from the boxes and rebuilds both channel lists and the counts from the
// matrix file. It does not look at the table, so edits must have been saved before; saveAndCheck
// keeps that order.
void CErsatzKrDlg::applyTransformChoice() {
  m_s.transformSection = m_transformCombo->currentText().toStdString();
  m_s.weightSection = m_weightCombo->currentText().toStdString();
  const std::string path = matrixPath();
  const CMatrix T(m_s.transformSection, path);
  const CMatrix channels("CHANNUMS", path);
  m_s.channelIndices.clear();
  for (int i = 0; !channels.GetError() && channels.Columns() > 0 && i < channels.Rows(); ++i)
    m_s.channelIndices.push_back(static_cast<int>(channels.At(i, 0)));
  m_available->clear();
  m_strains->clear();
  std::set<int> used;
  // The file stores indices starting at 0, and those outside this input's channels are passed
  // over. An index stored twice appears twice among the strain signals, which checkSelection then
  // refuses.
  for (int index : m_s.channelIndices)
    if (index >= 0 && index < static_cast<int>(m_channelTexts.size())) {
      m_strains->addItem(Qs(m_channelTexts[static_cast<std::size_t>(index)]));
      used.insert(index);
    }
  for (int i = 0; i < static_cast<int>(m_channelTexts.size()); ++i)
    if (!used.count(i)) m_available->addItem(Qs(m_channelTexts[static_cast<std::size_t>(i)]));
  // The counts keep their previous values when the transformation can't be read.
  if (!T.GetError()) {
    m_s.strainCount = T.Rows();
    m_s.forceCount = T.Columns();
  }
  m_inputCount->setText(QString::number(m_inputChannels));
  m_strainCount->setText(QString::number(m_s.strainCount));
  m_forceCount->setText(QString::number(m_s.forceCount));
}

// Completes the dialog once the constructor has made the controls: the table first, then a default
// matrix if no file was found, then the fields, boxes, lists and limits. It returns false before
// any of this when the data folder can't be written.
bool CErsatzKrDlg::onInitDialog() {
  if (!m_writable) return false;
  m_table.CreateOnControl(m_placeholder, this);
  if (!m_loaded) {
    if (writeDefaultMatrixFile(matrixPath())) {
      m_s.transformSection = "TRANSFORM";
      m_s.weightSection = "WEIGHT";
      loadMatrixFile();
      m_loaded = true;
    }
  }
  buildTable();
  check(537)->setChecked(true);
  check(538)->setChecked(true);
  check(1035)->setChecked(true);
  m_force->setText(Qs(m_s.forceFileName));
  m_back->setText(Qs(m_s.backFileName));
  m_matrixName->setText(Qs(m_s.matrixFileName));
  // In a project the names hold "*" instead of the name of a single file, so they can't be edited
  // here.
  m_force->setEnabled(!m_project);
  m_back->setEnabled(!m_project);
  m_formatText->setText(Qs(formatName(m_format)));
  fillCombos();
  CFileMatrix f(matrixPath());
  // Without a readable matrix file the first m_rows channels are offered as strain signals and the
  // rest as available.
  if (f.GetError()) {
    for (int i = 0; i < static_cast<int>(m_channelTexts.size()); ++i)
      (i < m_rows ? m_strains : m_available)->addItem(Qs(m_channelTexts[static_cast<std::size_t>(i)]));
  } else {
    applyTransformChoice();
  }
  // The section names follow from the matrix file and are changed by loading or editing that file,
  // not by hand in these boxes.
  m_transformCombo->setEnabled(false);
  m_weightCombo->setEnabled(false);
  // The smallest size is 1 for an input with one channel and 2 for an input with more. With 0
  // channels both limits become 1, which keeps the range valid.
  const int low = std::min(2, std::max(1, m_inputChannels));
  m_rowSpin->setRange(low, std::max(low, m_inputChannels));
  m_columnSpin->setRange(low, std::max(low, m_inputChannels));
  {
    // Setting the range can move the values that buildTable entered, so they are set again. A
    // matrix with 6 rows for an input of 4 channels shows 4 here, while the table keeps its 6 rows
    // until the size is applied.
    QSignalBlocker a(m_rowSpin), b(m_columnSpin);
    m_rowSpin->setValue(m_rows);
    m_columnSpin->setValue(m_cols);
  }
  return true;
}

// Appends the selected entries to the other list in the order they stand, whatever the order of
// selection, hence the sorting. Removal runs from the back because each removal shifts the rows
// behind it: for rows 1 and 3, taking 1 first would turn 3 into 2. takeItem passes ownership to
// the caller, so the items are deleted here.
void CErsatzKrDlg::moveSelected(QListWidget* from, QListWidget* to) {
  const QList<QListWidgetItem*> items = from->selectedItems();
  std::vector<int> rows;
  for (QListWidgetItem* item : items) rows.push_back(from->row(item));
  std::sort(rows.begin(), rows.end());
  for (int r : rows) to->addItem(from->item(r)->text());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete from->takeItem(*it);
}

// Moves the one selected strain signal up or down by a row; at either end of the list nothing
// happens.
void CErsatzKrDlg::moveStrain(int step) {
  const QList<QListWidgetItem*> items = m_strains->selectedItems();
  if (items.size() != 1) {
    say("Es muß genau ein Kanal ausgewählt werden!", "Achtung", kv::MsgIcon::Warning);
    return;
  }
  const int row = m_strains->row(items.front()), to = row + step;
  if (to < 0 || to >= m_strains->count()) return;
  QListWidgetItem* item = m_strains->takeItem(row);
  // The item is already out of the list, so the target needs no correction: moving row 2 down
  // inserts at 3, behind the entry that has just moved up to 2. Selecting it again lets repeated
  // clicks move the same channel further.
  m_strains->insertItem(to, item);
  m_strains->clearSelection();
  item->setSelected(true);
  m_strains->setCurrentItem(item);
}

// Inserts a row of zeros with weight 1 before the zero-based row given, or at the end for m_rows.
// It changes just the vectors; the caller reads the table before and rebuilds it afterwards.
void CErsatzKrDlg::insertRow(int at) {
  // The new row reads the next channel after the last row's that no row uses yet.
  int next = m_channelIdx.empty() ? 0 : m_channelIdx.back() + 1;
  const std::set<int> used(m_channelIdx.begin(), m_channelIdx.end());
  while (next < m_inputChannels && used.count(next)) ++next;
  // The search runs forward only. When it passes the last channel, the new row gets that last
  // channel, even if another row already uses it; with 4 channels and the rows 0 and 3 it gets 3.
  // A channel used twice must be changed in the table before checkSelection accepts the matrix.
  if (next >= m_inputChannels) next = std::max(0, m_inputChannels - 1);
  at = std::clamp(at, 0, m_rows);
  const std::size_t F = static_cast<std::size_t>(m_cols);
  // The values lie row by row, so a new row is one block of F zeros starting at element at * F.
  m_transform.insert(m_transform.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(at) * F), F, 0.0);
  m_weights.insert(m_weights.begin() + at, 1.0);
  m_channelIdx.insert(m_channelIdx.begin() + at, next);
  ++m_rows;
  m_weightsShown = true;  // a new number of rows makes the weight column the weighting
}

// The index is not checked: it must lie between 0 and m_rows - 1. Callers also keep the last
// remaining row.
void CErsatzKrDlg::deleteRow(int at) {
  const std::size_t F = static_cast<std::size_t>(m_cols), r = static_cast<std::size_t>(at);
  m_transform.erase(m_transform.begin() + static_cast<std::ptrdiff_t>(r * F),
                    m_transform.begin() + static_cast<std::ptrdiff_t>((r + 1) * F));
  m_weights.erase(m_weights.begin() + at);
  m_channelIdx.erase(m_channelIdx.begin() + at);
  --m_rows;
  m_weightsShown = true;
}

// A column's values are spread over all rows, so the matrix is built anew. Elements left of the
// new column keep their position and the others are read from one position earlier: the row 5, 6
// with at = 1 becomes 5, 0, 6. m_cols must keep its old value until the copy is complete, because
// it is the row length of the source.
void CErsatzKrDlg::insertColumn(int at) {
  at = std::clamp(at, 0, m_cols);
  std::vector<double> t;
  for (int r = 0; r < m_rows; ++r)
    for (int j = 0; j <= m_cols; ++j)
      t.push_back(j == at ? 0.0 : m_transform[static_cast<std::size_t>(r * m_cols + (j < at ? j : j - 1))]);
  m_transform = std::move(t);
  m_names.insert(m_names.begin() + at, "Kraft");
  m_units.insert(m_units.begin() + at, "kN");
  ++m_cols;
}

// Copies everything except the given column, again with the old m_cols as row length. The index
// must be between 0 and m_cols - 1, which the callers ensure.
void CErsatzKrDlg::deleteColumn(int at) {
  std::vector<double> t;
  for (int r = 0; r < m_rows; ++r)
    for (int j = 0; j < m_cols; ++j)
      if (j != at) t.push_back(m_transform[static_cast<std::size_t>(r * m_cols + j)]);
  m_transform = std::move(t);
  m_names.erase(m_names.begin() + at);
  m_units.erase(m_units.begin() + at);
  --m_cols;
}

// Brings the matrix to the size in the spin boxes by adding or removing at the end, so existing
// values keep their places. Rows are limited to the number of input channels and columns to the
// number of rows: a wish for 3 rows and 5 columns gives 3 by 3.
void CErsatzKrDlg::applySpins() {
  readTable();
  const int wantRows = std::clamp(m_rowSpin->value(), 1, std::max(1, m_inputChannels));
  const int wantCols = std::clamp(m_columnSpin->value(), 1, wantRows);
  while (m_rows < wantRows) insertRow(m_rows);
  while (m_rows > wantRows && m_rows > 1) deleteRow(m_rows - 1);
  while (m_cols < wantCols) insertColumn(m_cols);
  while (m_cols > wantCols && m_cols > 1) deleteColumn(m_cols - 1);
  buildTable();
}

// Returns the zero-based matrix row if the selection lies within a single matrix row and covers
// more than one column, otherwise -1. Grid row 2 gives 1. A single cell counts neither as row nor
// as column, and the headings, names and units are left out.
int CErsatzKrDlg::selectedRow() const {
  const CCellRange s = m_table.Grid->GetSelectedCellRange();
  return s.minRow >= 1 && s.minRow == s.maxRow && s.minRow <= m_rows && s.maxCol > s.minCol ? s.minRow - 1 : -1;
}

// The counterpart for columns: force columns start at grid column 2, so grid column 3 gives 1. The
// channel and weight columns give -1.
int CErsatzKrDlg::selectedColumn() const {
  const CCellRange s = m_table.Grid->GetSelectedCellRange();
  return s.minCol >= 2 && s.minCol == s.maxCol && s.minCol <= m_cols + 1 && s.maxRow > s.minRow ? s.minCol - 2 : -1;
}

// Inserts before the selected row or column, as long as there are no more rows than input channels
// and no more columns than rows. The table is read first, because rebuilding it would otherwise
// discard edits not yet in the vectors.
void CErsatzKrDlg::InsertAtSelection() {
  readTable();
  const int row = selectedRow(), column = selectedColumn();
  if (row >= 0 && m_rows < m_inputChannels)
    insertRow(row);
  else if (column >= 0 && m_cols < m_rows)
    insertColumn(column);
  else
    return;
  buildTable();
}

// Removes the selected row or column but leaves at least one of each. As with inserting, edits are
// read before the vectors change.
void CErsatzKrDlg::DeleteAtSelection() {
  readTable();
  const int row = selectedRow(), column = selectedColumn();
  if (row >= 0 && m_rows > 1)
    deleteRow(row);
  else if (column >= 0 && m_cols > 1)
    deleteColumn(column);
  else
    return;
  buildTable();
}

void CErsatzKrDlg::FillContextMenu(QMenu& menu) {
  GridWidget* g = m_table.Grid;
  menu.addAction(kvgui::text::T("&Ausschneiden"), g, [g] { g->OnEditCut(); });
  menu.addAction(kvgui::text::T("&Kopieren"), g, [g] { g->OnEditCopy(); });
  menu.addAction(kvgui::text::T("&Einfügen"), g, [g] { g->OnEditPaste(); });
  menu.addSeparator();
  // One cell alone doesn't tell whether a row or a column is meant. A block over several rows and
  // columns enables the entries too, but the handlers then find neither and change nothing.
  const bool several = g->GetSelectedCount() >= 2;
  menu.addAction(kvgui::text::T("Zeile/Spalte löschen"), this, [this] { DeleteAtSelection(); })->setEnabled(several);
  menu.addAction(kvgui::text::T("Zeile/Spalte einfügen"), this, [this] { InsertAtSelection(); })->setEnabled(several);
}

// An empty result means that the person cancelled.
std::string CErsatzKrDlg::ChooseMatrixFile() {
  return QFileDialog::getOpenFileName(this, QString(), Qs(std::string(m_dataFolder)), "Matrix File Format (*.MFF *.mff)")
      .toStdString();
}

bool CErsatzKrDlg::RunEditor(CEKMatrixEdit& editor) { return editor.doModal() == QDialog::Accepted; }

// Switches to another matrix file. The file is tested before any setting changes, so after a
// failure the settings and the table still belong to the previous file; the cleared name field
// counts as no new name in saveTable.
void CErsatzKrDlg::onLoad() {
  const std::string chosen = ChooseMatrixFile();
  if (chosen.empty()) return;
  CFileMatrix f(chosen);
  if (f.GetError() || !std::filesystem::is_regular_file(chosen)) {
    say(kvgui::text::T("Matrixdatei kann nicht geöffnet werden!\n").toStdString() + chosen, "Fehler! ", kv::MsgIcon::Information);
    m_matrixName->clear();
    return;
  }
  m_s.matrixFileName = fileNameOf(chosen);
  // Cuts the name off the chosen path and keeps the separator: "D:/m/a.MFF" leaves "D:/m/".
  m_s.matrixFolder = CFilename(chosen.substr(0, chosen.size() - m_s.matrixFileName.size()));
  const std::vector<std::string> sections = f.SectionNames();
  m_s.transformSection = sections.empty() ? "TRANSFORM" : sections[0];
  m_s.weightSection = sections.size() > 1 ? sections[1] : m_s.transformSection;
  m_matrixName->setText(Qs(m_s.matrixFileName));
  // The boxes are filled first because applyTransformChoice at the end reads the section names
  // from them; the table has to wait for loadMatrixFile.
  fillCombos();
  m_loaded = true;
  loadMatrixFile();
  buildTable();
  applyTransformChoice();
}

// Opens the editor on the matrix file, creating a default file if there is none. The editor works
// on the file and not on the table here, and the table is loaded from the file afterwards, so
// table edits have to be saved beforehand to be kept.
void CErsatzKrDlg::onEditMatrix() {
  const std::string typed = m_matrixName->text().trimmed().toStdString();
  if (!typed.empty()) m_s.matrixFileName = typed;
  if (!std::filesystem::exists(matrixPath()) && !writeDefaultMatrixFile(matrixPath())) return;
  CEKMatrixEdit editor(matrixPath(), m_channelTexts, this);
  if (RunEditor(editor)) {
    // After "Speichern unter" the dialog goes on with the file the editor saved.
    if (editor.Path() != matrixPath()) {
      m_s.matrixFileName = fileNameOf(editor.Path());
      m_s.matrixFolder = CFilename(editor.Path().substr(0, editor.Path().size() - m_s.matrixFileName.size()));
      m_matrixName->setText(Qs(m_s.matrixFileName));
    }
    m_strains->clear();
    for (int index : editor.ChannelIndices())
      if (index >= 0 && index < static_cast<int>(m_channelTexts.size()))
        m_strains->addItem(Qs(m_channelTexts[static_cast<std::size_t>(index)]));
  }
  // Sections, names and sizes are read again whether or not the editor was confirmed, since both
  // ways end with the file as it now stands.
  fillCombos();
  m_s.transformSection = m_transformCombo->currentText().toStdString();
  m_s.weightSection = m_weightCombo->currentText().toStdString();
  m_loaded = true;
  loadMatrixFile();
  buildTable();
}

// Checks the matrix file and the strain list against each other and reports the first problem
// found. It reads the saved file, so the table must be written before. The channels and counts
// enter the settings only when every check has passed.
bool CErsatzKrDlg::checkSelection() {
  const std::string path = matrixPath();
  CFileMatrix f(path);
  if (f.GetError()) {
    say("Keine gültige Matrixdatei ausgewählt", "Fehler! ");
    return false;
  }
  auto notFound = [&](const std::string& section) {
    say(kvgui::text::T("Die Matrix %1  kann in\nDatei: %2 nicht gefunden werden")
            .arg(QString::fromStdString(section), QString::fromStdString(m_s.matrixFileName))
            .toStdString(),
        "Fehler! ");
    return false;
  };
  // FindSection returns 0 for a section that exists.
  if (f.FindSection(m_s.transformSection) != 0) return notFound(m_s.transformSection);
  const CMatrix T(m_s.transformSection, path);
  const int R = T.GetError() ? m_s.strainCount : T.Rows();
  // Each row of the transformation belongs to one strain signal, so the list must have exactly R
  // entries.
  if (m_strains->count() != R) {
    say(kv::format(kv::LoadString(64839).c_str(),
                   R),
        "Achtung", kv::MsgIcon::Warning);
    return false;
  }
  const CMatrix W(m_s.weightSection, path);
  if (W.GetError()) return notFound(m_s.weightSection);
  // The weighting acts on the strain signals, not on the forces: a transformation of 4 rows and 2
  // columns needs a 4x4 weighting.
  if (W.Rows() != R || W.Columns() != R) {
    say("Die Form der ausgewählten Gewichtungsmatrix \nist nicht korrekt!", "Fehler! ");
    return false;
  }
  std::vector<unsigned> channels;
  for (int i = 0; i < m_strains->count(); ++i) {
    // Takes the channel number from the front of the text, so "003_Fx" gives 3. These numbers
    // start at 1, unlike the indices in m_s.channelIndices, where the same channel is 2.
    const unsigned c = static_cast<unsigned>(leadingNumber(m_strains->item(i)->text().toStdString()));
    if (std::find(channels.begin(), channels.end(), c) != channels.end()) {
      say("Kanal doppelt ausgewählt!\n", "Fehler! ");
      return false;
    }
    channels.push_back(c);
  }
  m_s.strainChannels = std::move(channels);
  m_s.strainCount = R;
  m_s.forceCount = T.Columns();
  return true;
}

// The order matters: the table is written first, then the choice is read back from that file, and
// then it is checked. If saving fails, the older content of the file is not checked in its place.
bool CErsatzKrDlg::saveAndCheck() {
  if (!m_loaded) return false;
  if (!saveTable()) return false;
  applyTransformChoice();
  return checkSelection();
}

// Completes the settings. Returning false leaves them without the OK mark that RunDialog asks for.
bool CErsatzKrDlg::onOK() {
  if (!saveAndCheck()) return false;
  m_s.forceFileName = m_force->text().trimmed().toStdString();
  // An empty name stands for a back calculation that is switched off; the check for existing files
  // below passes over it.
  m_s.backFileName = check(538)->isChecked() ? m_back->text().trimmed().toStdString() : std::string();
  if (!m_project) {
    // Both output files are covered by a single question, with No as the default answer; anything
    // but Yes stops here. A project skips the question, since its names are patterns with "*" and
    // not files.
    std::string existing;
    for (const std::string& name : {m_s.forceFileName, m_s.backFileName})
      if (!name.empty() && std::filesystem::exists(std::string(m_dataFolder) + name)) existing += "   " + name + "\n";
    if (!existing.empty() &&
        kv::userReport().show(kv::format(kv::LoadString(64838).c_str(), std::string(existing).c_str()), "Achtung",
                              kv::MsgIcon::Question, kv::MsgButtons::YesNo, kv::MsgAnswer::No) != kv::MsgAnswer::Yes)
      return false;
  }
  m_s.relativeErrors = check(537)->isChecked() ? 1 : 0;
  m_s.oneFile = check(1035)->isChecked() ? 1 : 0;
  m_closedWithOk = 1;
  return true;
}

// Computes the matrix that turns strains into forces by weighted least squares and shows it with a
// condition number for comparison.
void CErsatzKrDlg::onCheckMatrix() {
  // The matrix as the table shows it: saved first, as OK does.
  if (!saveAndCheck()) return;
  const std::string path = matrixPath();
  CMatrix T(m_s.transformSection, path);
  CMatrix W(m_s.weightSection, path);
  if (T.GetError() || W.GetError()) {
    say(MatrixMessage(1608, {m_s.transformSection, m_s.weightSection, path}), "Error");
    return;
  }
  try {
    // D keeps the size of the transformation but just its main diagonal, as if each force acted on
    // its own strain signal alone. Its condition number is the comparison value passed to the
    // display.
    CMatrix D = T;
    for (int r = 0; r < D.Rows(); ++r)
      for (int c = 0; c < D.Columns(); ++c)
        if (r != c) D.At(r, c) = 0.0;
    const double diagonalCondition = inv(trans(D) * W * D).Condition();
    // Least squares with weights W equals ordinary least squares after scaling each row by the
    // square root of its weight, so a weight of 4 scales its row by 2. The roots replace the
    // diagonal of W in place, so the condition number above, which needs the weights themselves,
    // must be computed first.
    for (int i = 0; i < W.Rows(); ++i) W.At(i, i) = std::sqrt(W.At(i, i));
    const CMatrix S = pinv(W * T) * W;
    // The window is created at the first check and takes the new result at later ones. It is
    // modeless, so the matrix can be edited while it is open.
    if (!m_display) {
      m_display = std::make_unique<CMatrixDisplay>(S, diagonalCondition, this);
      m_display->CreateModeless();
    } else {
      m_display->ShowMatrix(S, diagonalCondition);
    }
  } catch (const CMatrixException& e) {
    // Any CMatrixException from the calculation ends here with its code in the message.
    say(MatrixMessage(61232, {std::to_string(e.Code())}), "Error");
  }
}

// ---- CEK_RelFehlDlg --------------------------------------------------------------------------

CEK_RelFehlDlg::CEK_RelFehlDlg(std::vector<double> ratio, std::vector<double> deviation, int strainCount,
                               std::string title, QWidget* parent)
    : DialogBase(250, parent), m_ratio(std::move(ratio)), m_deviation(std::move(deviation)), m_count(strainCount) {
  setWindowTitle(Qs(title));
  m_placeholder = new QWidget(this);
  m_placeholder->setMinimumSize(440, 220);
  SetControlId(m_placeholder, 683);
  body()->addWidget(m_placeholder, 1);
  // Element k belongs to channel k and element 0 is unused, so 3 channels need 4 elements. Values
  // not supplied become 0; a ratio of 0 is then marked as outside the tolerance.
  m_ratio.resize(static_cast<std::size_t>(std::max(0, m_count)) + 1, 0.0);
  m_deviation.resize(m_ratio.size(), 0.0);
}

bool CEK_RelFehlDlg::onInitDialog() {
  m_table.CreateOnControl(m_placeholder, this);
  m_table.InitGrid(m_count + 1, 3, 1, 1);
  m_table.SetItemText(0, 1, kvgui::text::T("Summe(|RR|):Summe(|Dehn|)").toStdString());
  m_table.SetItemText(0, 2, kvgui::text::T("max(RR-Dehn)").toStdString());
  CGrid& g = *m_table.Grid;
  // A ratio of 1 means that the summed amounts of back calculation and strain agree. A ratio
  // further from 1 than kTolerance colours all three cells of its row; the limits themselves still
  // count as inside.
  for (int k = 1; k <= m_count; ++k) {
    const double ratio = m_ratio[static_cast<std::size_t>(k)];
    m_table.SetItemText(k, 0, kv::format("Channel %02d", k));
    m_table.SetItemText(k, 1, kv::format("%+6.4f", ratio));
    m_table.SetItemText(k, 2, kv::format("%+6.4f", m_deviation[static_cast<std::size_t>(k)]));
    // A ratio that is no number (a strain of 0 throughout) is outside as well.
    if (!(ratio >= 1.0 - kTolerance && ratio <= 1.0 + kTolerance))
      for (int c = 0; c < 3; ++c) g.SetItemBkColour(k, c, kLightRed);
  }
  // The old template's widths 60, 130 and 90 were dialog units; here they are pixels at the
  // same proportions, wide enough for "Channel 01" and the headings.
  g.SetColumnWidth(0, 90);
  g.SetColumnWidth(1, 195);
  g.SetColumnWidth(2, 135);
  m_table.Grid->viewport()->update();
  return true;
}

// ---- the command -----------------------------------------------------------------------------

bool CEquivalentForcesUi::RunDialog(const CFilename& projectPath, const CFilename& dataFolder,
                                    const CInputfileinfo& first, EquivalentForcesSettings& settings) {
  // The settings of the caller change only after a confirmed dialog whose onOK ran to its end.
  CErsatzKrDlg dlg(projectPath, dataFolder, first, m_parent);
  if (dlg.doModal() != QDialog::Accepted || !dlg.ClosedWithOk()) return false;
  settings = dlg.Settings();
  return true;
}

// Adds one tab per call to a shared window, creating the window if there is none. The window is
// shown without waiting, so the calculation can go on to its next file.
bool CEquivalentForcesUi::ShowRelativeErrors(const RelativeErrors& errors, int strainCount, const std::string& title) {
  if (!m_errors) {
    m_errors = new QTabWidget(m_parent);
    m_errors->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // Closing deletes the window. The test above relies on m_errors becoming null by itself at
    // that moment, so that the next result gets a new window.
    m_errors->setAttribute(Qt::WA_DeleteOnClose);
    m_errors->setWindowTitle(Qs(kv::LoadString(64419)));
  }
  QTabWidget* window = m_errors.data();
  auto* page = new CEK_RelFehlDlg(errors.ratio, errors.deviation, strainCount, title, window);
  // The page is a dialog by type; the plain widget flag lets it sit inside a tab instead of
  // opening as its own window. It is never run as a dialog, so onInitDialog is called by hand to
  // fill its table.
  page->setWindowFlags(Qt::Widget);
  page->onInitDialog();
  window->addTab(page, Qs(title));
  // The page's OK takes its file's table away; the last one closes the window.
  QObject::connect(page, &QDialog::finished, window, [window, page] {
    window->removeTab(window->indexOf(page));
    // The page is still sending its finished signal here, so its deletion waits for the event
    // loop.
    page->deleteLater();
    if (window->count() == 0) window->close();
  });
  window->show();
  window->raise();
  return true;
}

// Runs the whole command: dialog, progress window, calculation. It returns 0 if the document has
// no files or the dialog is not confirmed, otherwise the result of the calculation. The first file
// stands for all others in the dialog, where it supplies the format and the channel list.
int RunEquivalentForcesCommand(CKolvarDoc& doc, CDocumentHost* host, QWidget* parent) {
  if (doc.m_files.empty()) return 0;
  CFilename projectPath;
  // Only a project document gives a project path, and the dialog takes a non-empty path as the
  // sign for project mode. Without a stored path it is put together from folder and title.
  if (dynamic_cast<CProjektDoc*>(&doc))
    projectPath = std::string(doc.m_projectPath).empty() ? CFilename(std::string(doc.m_folder) + doc.m_title)
                                                        : doc.m_projectPath;
  CEquivalentForcesUi ui(parent);
  EquivalentForcesSettings settings;
  if (!ui.RunDialog(projectPath, doc.m_folder, doc.m_files.front(), settings)) return 0;
  AbortWindow progress(parent);
  progress.show();
  // The calculation gets the progress window and the user interface object by reference or
  // pointer; both live in this function until Run returns.
  CErsatzKraefte run(host, kv::userReport(), progress);
  return run.Run(doc, projectPath, doc.m_folder, doc.m_files, doc.m_reportFlags, settings, &ui);
}

}  // namespace kvgui
