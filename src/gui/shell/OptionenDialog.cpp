/*
 * Edits the settings of a document and its input files through `m_set`, which is loaded from the
 * document and written back by `Apply` on OK. Values travel from the table into `m_set.m_grid`,
 * are worked on by `m_set`, and return to the table through `FillGrid`. Any step that refreshes
 * the table must therefore fetch the typed cells first, or they are lost. `RunSettingsCommand` is
 * the entry: it picks the project or single-file dialog, runs it and updates the views after OK.
 */
#include "gui/shell/OptionenDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include <memory>

#include "core/documents/KolvarDoc.h"
#include "gui/framework/QtText.h"
#include "core/project/RainSDoc.h"
#include "core/project/SingleDoc.h"
#include "gui/framework/Document.h"
#include "core/general/ChannelCombinations.h"
#include "gui/reports/ChannelSelGrid.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

using kvgui::text::Q;
using kvgui::text::S;

}  // namespace

// Builds the controls and connections only. The table itself does not exist until `onInitDialog`,
// so no handler that reads it may run before then.
COptionen::COptionen(CKolvarDoc& doc, const QString& title, QWidget* parent)
    : kvgui::DialogBase(107, parent), m_doc(doc), m_set(doc), m_title(title) {
  setWindowTitle(tr("Einstellungen"));
  auto* top = new QHBoxLayout;
  m_titleLabel = new QLabel(tr("Projekt"), this);
  kvgui::SetControlId(m_titleLabel, 140);
  QFont bold = m_titleLabel->font();
  bold.setBold(true);
  m_titleLabel->setFont(bold);
  top->addWidget(m_titleLabel, 1);
  body()->addLayout(top);

  auto* texts = new QFormLayout;
  m_object = new QLineEdit(this);
  kvgui::SetControlId(m_object, 114);
  m_object->setMaxLength(256);
  texts->addRow(tr("&Objekt:"), m_object);
  m_appendix = new QLineEdit(this);
  kvgui::SetControlId(m_appendix, 154);
  m_appendix->setMaxLength(256);
  texts->addRow(tr("&Beilage:"), m_appendix);
  body()->addLayout(texts);

  auto* row = new QHBoxLayout;
  auto* channels = new QGroupBox(tr("K&anäle"), this);
  auto* ch = new QHBoxLayout(channels);
  m_channels = new QLineEdit(channels);
  kvgui::SetControlId(m_channels, 123);
  m_channels->setPlaceholderText(tr("zB: 1-3,5,7-9"));
  m_channels->setToolTip(tr("zB: 1-3,5,7-9"));
  ch->addWidget(m_channels, 1);
  m_chooseChannels = kvgui::MakeDialogButton(channels, 1100, "....");
  ch->addWidget(m_chooseChannels);
  row->addWidget(channels, 2);
  auto* unit = new QGroupBox(tr("Start / &Ende"), this);
  auto* u = new QHBoxLayout(unit);
  m_seconds = new QRadioButton(tr("in Se&kunden"), unit);
  kvgui::SetControlId(m_seconds, 128);
  m_points = new QRadioButton(tr("in &Punkten"), unit);
  kvgui::SetControlId(m_points, 129);
  u->addWidget(m_seconds);
  u->addWidget(m_points);
  row->addWidget(unit, 1);
  m_standard = new QCheckBox(tr("Standard&werte"), this);
  kvgui::SetControlId(m_standard, 125);
  row->addWidget(m_standard);
  body()->addLayout(row);

  auto* files = new QGroupBox(tr("Eingabefiles:"), this);
  kvgui::SetControlId(files, 1238);
  auto* f = new QVBoxLayout(files);
  // An empty widget that reserves the table's area in the layout; `m_table` is created over it and
  // moved along with it on resizing.
  m_placeholder = new QWidget(files);
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(560, 160);
  f->addWidget(m_placeholder);
  body()->addWidget(files, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));

  // `toggled` also fires when the program changes the box, which is why `onInitDialog` and
  // `ChooseChannels` block its signals around `setChecked`.
  connect(m_standard, &QCheckBox::toggled, this, [this] { ApplyStandardState(); });
  // `clicked` reacts to the user only, so the `setChecked` in `onInitDialog` does not reach the
  // table too early. The handler reads the cells while the old unit still applies, then switches
  // the unit and shows the result; without the first step, typed values would be overwritten.
  connect(m_seconds, &QRadioButton::clicked, this, [this] {
    ReadGrid();
    m_set.SetUnitSeconds(true, kv::userReport());
    FillGrid();
  });
  connect(m_points, &QRadioButton::clicked, this, [this] {
    ReadGrid();
    m_set.SetUnitSeconds(false, kv::userReport());
    FillGrid();
  });
  connect(m_chooseChannels, &QPushButton::clicked, this, [this] { ChooseChannels(); });
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, [this](int, int code, CCellID cell, QWidget*) {
    if (code == 0x300) CellEdited(cell.row, cell.col);
  });
}

COptionen::~COptionen() = default;

QWidget* COptionen::Control(int id) const {
  for (QWidget* w : findChildren<QWidget*>())
    if (kvgui::ControlIdOf(w) == id) return w;
  return nullptr;
}

bool COptionen::onInitDialog() {
  {
    // Without the blocker, `ApplyStandardState` would run here and read from a table that has not
    // been created.
    QSignalBlocker b(m_standard);
    m_standard->setChecked(m_set.m_standardValues);
  }
  // The dialog opens in seconds whatever was used before; button and `m_set` are set separately
  // because no handler runs for this change.
  m_seconds->setChecked(true);
  m_set.m_seconds = true;
  m_object->setText(Q(m_set.m_objectText));
  m_appendix->setText(Q(m_set.m_appendixText));
  m_channels->setText(Q(m_set.m_channelText));
  m_standard->setEnabled(!m_standardLock);
  m_table.CreateOnControl(m_placeholder, m_placeholder->parentWidget());
  // Row 0 carries the headings, so file i stands in row i + 1: three files need four rows.
  m_table.InitGrid(static_cast<int>(m_set.m_files.size()) + 1, COptionenSettings::ColumnCount, 1, 1);
  const COptionenSettings::Row& headers = COptionenSettings::Headers();
  for (int c = 0; c < COptionenSettings::ColumnCount; ++c)
    m_table.SetItemText(0, c, S(kvgui::text::T(headers[c].c_str())));
  m_table.SetColumnEditable(COptionenSettings::Name, false);
  setMinimumSize(660, 480);
  m_titleLabel->setText(m_title);
  // The table must be filled before `ApplyStandardState` below, which begins by copying the cells
  // back into `m_grid` and would otherwise replace the settings with blank cells.
  FillGrid();
  // Set only now, so that resize events during the set-up do not try to move the table.
  m_gridFollowsSize = true;
  ApplyStandardState();
  return true;
}

// `m_set` renews its text grid first, then each cell is copied to the table one row lower, below
// the headings. Cells typed since the last read are overwritten.
void COptionen::FillGrid() {
  m_set.FillGrid();
  for (std::size_t i = 0; i < m_set.m_grid.size(); ++i)
    for (int c = 0; c < COptionenSettings::ColumnCount; ++c)
      m_table.SetItemText(static_cast<int>(i) + 1, c, m_set.m_grid[i][c]);
  m_table.Grid->AutoSize();
  m_table.Grid->FitColumnToWidth(COptionenSettings::Section);
  m_table.Grid->viewport()->update();
}

// The reverse of `FillGrid`: the cells go into `m_grid`, then `m_set` takes its values from there.
// `ApplyStandardState` and `CommonOK` copy the cells too, but leave the evaluation to the `m_set`
// method they call next.
void COptionen::ReadGrid() {
  for (std::size_t i = 0; i < m_set.m_grid.size(); ++i)
    for (int c = 0; c < COptionenSettings::ColumnCount; ++c)
      m_set.m_grid[i][c] = m_table.GetItemText(static_cast<int>(i) + 1, c);
  m_set.ReadGrid(kv::userReport());
}

void COptionen::ApplyStandardState() {
  for (std::size_t i = 0; i < m_set.m_grid.size(); ++i)
    for (int c = 0; c < COptionenSettings::ColumnCount; ++c)
      m_set.m_grid[i][c] = m_table.GetItemText(static_cast<int>(i) + 1, c);
  // `m_standardValues` still holds the state before the switch. Going from own to standard values,
  // a typed "1-3" is saved here before `SetStandardValues`; going the other way, the text shown
  // for the standard values is not taken as the user's.
  if (!m_set.m_standardValues) m_set.m_channelText = S(m_channels->text());
  m_set.SetStandardValues(m_standard->isChecked(), kv::userReport());
  const int rows = static_cast<int>(m_set.m_files.size());
  // Without files the range would run from row 1 to row 0, so it is left alone.
  if (rows > 0)
    m_table.SetRangeEditable(1, COptionenSettings::Start, rows, COptionenSettings::End,
                             !m_set.m_standardValues);
  m_channels->setText(Q(m_set.m_channelText));
  m_channels->setEnabled(m_set.m_channelEditEnabled);
  FillGrid();
}

// `row` counts the heading row, so table row 3 is `m_grid[2]`; the headings and rows past the end
// are ignored. The whole row is fetched before `m_set` handles the edit, and afterwards only start
// and end are written back. `r` refers into `m_grid`, so `m_set.CellEdited` must not resize it.
void COptionen::CellEdited(int row, int column) {
  if (row < 1 || row > static_cast<int>(m_set.m_grid.size())) return;
  auto& r = m_set.m_grid[static_cast<std::size_t>(row - 1)];
  for (int c = 0; c < COptionenSettings::ColumnCount; ++c) r[c] = m_table.GetItemText(row, c);
  m_set.CellEdited(row - 1, column);
  m_table.SetItemText(row, COptionenSettings::Start, r[COptionenSettings::Start]);
  m_table.SetItemText(row, COptionenSettings::End, r[COptionenSettings::End]);
  m_table.Grid->viewport()->update();
}

// Offers the channels of the first file, with the list stored in the profile already marked. The
// result goes through `m_set.ChannelsChosen` and ends the use of standard values.
void COptionen::ChooseChannels() {
  if (m_set.m_files.empty()) return;
  // At least one channel is assumed, so the buffers below are never empty.
  const int n = std::max(1, m_set.m_files.front().ChannelCount);
  std::vector<int> previous(static_cast<std::size_t>(n));
  const int count = ParseChannelList(kv::Profile::user().getString("Last_used", "Time Extract", "1"),
                                     previous, n, true);
  std::vector<CChannelSelModel::SelectionMatrix> matrices(1);
  matrices[0].emplace_back(static_cast<std::size_t>(n), 0);
  // Channel numbers start at 1 and matrix columns at 0; numbers outside 1 to n are dropped. With n
  // = 4, the list 2,4 gives the row 0,1,0,1, and the loop after the dialog turns such a row back
  // into 2,4.
  for (int k = 0; k < count; ++k)
    if (previous[k] >= 1 && previous[k] <= n) matrices[0][0][previous[k] - 1] = 1;
  const std::vector<CChannelSelModel::ChannelCounts> counts{{static_cast<unsigned>(n)}};
  kvgui::CChannelSelGrid choice(nullptr, matrices, counts, nullptr, 0, "", nullptr, this);
  choice.SetFileNames({m_doc.m_folder + m_set.m_files.front().FileName});
  if (choice.DoModal() != QDialog::Accepted) return;
  std::vector<int> chosen;
  for (int k = 0; k < n; ++k)
    if (matrices[0][0][k]) chosen.push_back(k + 1);
  {
    // The signal is held back because the chosen channels are not in `m_set` yet;
    // `ApplyStandardState` is called at the end instead.
    QSignalBlocker b(m_standard);
    m_standard->setChecked(false);
  }
  ReadGrid();
  m_set.ChannelsChosen(chosen, kv::userReport());
  // The edit box must show the new list before `ApplyStandardState` runs: with standard values
  // off, that method copies the box's text into `m_channelText`, and an old text would undo the
  // choice.
  m_channels->setText(Q(m_set.m_channelText));
  ApplyStandardState();
}

// Collects texts, cells and, unless standard values are on, the channel list, then lets `Apply`
// write them to the document. If `Apply` refuses, the channel box gets the focus and false is
// returned.
bool COptionen::CommonOK() {
  m_set.m_objectText = S(m_object->text());
  m_set.m_appendixText = S(m_appendix->text());
  for (std::size_t i = 0; i < m_set.m_grid.size(); ++i)
    for (int c = 0; c < COptionenSettings::ColumnCount; ++c)
      m_set.m_grid[i][c] = m_table.GetItemText(static_cast<int>(i) + 1, c);
  if (!m_set.m_standardValues) m_set.m_channelText = S(m_channels->text());
  if (!m_set.Apply(m_doc, kv::userReport())) {
    m_channels->setFocus();
    return false;
  }
  return true;
}

bool COptionen::onOK() { return CommonOK(); }

void COptionen::resizeEvent(QResizeEvent* e) {
  // The base class handles the event first, then the table is put over the placeholder again.
  // Resize events can arrive before the table exists, hence the check.
  kvgui::DialogBase::resizeEvent(e);
  if (m_gridFollowsSize && m_table.IsCreated()) m_table.MoveToControl(m_placeholder);
}

CProjektOptionen::CProjektOptionen(CKolvarDoc& doc, const QString& title, QWidget* parent)
    : COptionen(doc, title, parent) {}

CSingleOptionen::CSingleOptionen(CKolvarDoc& doc, const QString& title,
                                 const std::string& storedOutputName, QWidget* parent)
    : COptionen(doc, title, parent), m_storedOutputName(storedOutputName) {
  auto* form = new QFormLayout;
  m_output = new QLineEdit(this);
  kvgui::SetControlId(m_output, 161);
  form->addRow(tr("Ausgabedatei:"), m_output);
  // Position 1 puts the output file row directly after the first item of the body, ahead of the
  // object and appendix texts.
  body()->insertLayout(1, form);
}

// Proposes the stored output name, or the first input file's name when none is stored. The folder
// is cut off at the last separator of either kind, then the extension: "out\run7.dat" becomes
// "run7.dat" and is shown as "run7".
bool CSingleOptionen::onInitDialog() {
  if (!COptionen::onInitDialog()) return false;
  std::string name = m_storedOutputName;
  if (name.empty() && !m_set.m_files.empty()) name = m_set.m_files.front().FileName;
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  m_output->setText(Q(CFilename(name).RemoveExtension()));
  return true;
}

bool CSingleOptionen::onOK() {
  m_set.m_outputName = S(m_output->text());
  // An empty name is refused before `CommonOK`, so the document is still unchanged at that point.
  if (m_set.m_outputName.empty()) {
    kv::userReport().show(kv::LoadString(35410), kv::LoadString(35401), kv::MsgIcon::Error);
    m_output->setFocus();
    return false;
  }
  std::string name = m_set.m_outputName;
  // Only the part from the last dot on is cut: "run.v2.dat" gives "run.v2", and a name without a
  // dot stays whole.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  // The result name is set only after the common settings were accepted, so a refusal there leaves
  // the document's old name in place.
  if (!CommonOK()) return false;
  m_doc.SetResultName(CFilename(name));
  return true;
}

// Returns true only after OK; a document without files gets no dialog.
bool RunSettingsCommand(kvgui::Document& window, CKolvarDoc& doc, bool project, bool lockStandard,
                        QWidget* parent) {
  if (doc.m_files.empty()) return false;
  std::unique_ptr<COptionen> dialog;
  if (project) {
    dialog = std::make_unique<CProjektOptionen>(doc, window.title(), parent);
  } else {
    // The output name is kept in different places by the two single-file document kinds. For any
    // other kind `stored` stays empty, and the dialog proposes the first input file's name.
    CFilename stored;
    if (auto* single = dynamic_cast<CSingleDoc*>(&doc)) stored = single->m_resultName;
    if (auto* rain = dynamic_cast<CRainSDoc*>(&doc)) stored = rain->ResultName();
    dialog = std::make_unique<CSingleOptionen>(doc, window.title(), stored, parent);
  }
  // Has to be set before the dialog runs, because `onInitDialog` reads it to enable or lock the
  // standard values box.
  dialog->m_standardLock = lockStandard;
  if (dialog->doModal() != QDialog::Accepted) return false;
  // Only a project is marked as modified here; the views are refreshed in both cases.
  if (project) window.setModified(true);
  window.updateAllViews(nullptr);
  return true;
}
