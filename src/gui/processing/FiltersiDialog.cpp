/*
 * Edits the bands of one channel at a time, with the CFiltersi record as the store and the table
 * as a view of it. ShowChannel fills the table from the record of m_current, which counts from 1,
 * and ApplyGridToFilter takes the typed bands back, until a filter file is loaded: from then on
 * the table is no longer written to the records. Every way to finish goes through Start, which
 * moves the remaining fields into the record; the calculation itself begins after the dialog has
 * closed.
 */
#include "gui/processing/FiltersiDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
// onInitDialog picks its default by position: entry 3 is 2048. A size put in front of it would
// shift that choice.
constexpr unsigned kBlocks[] = {256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072};
bool readable(const std::string& path) { return std::ifstream(path).good(); }
std::string nameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }
}  // namespace

CFiltersiDialog::CFiltersiDialog(CFiltersi& command, QWidget* parent)
    : DialogBase(159, parent), m_cmd(command) {
  setWindowTitle("Filtereinstellung");
  m_chooseFile = [this](const QString& filter, const QString&) {
    return QFileDialog::getOpenFileName(this, QString(), QString(), filter);
  };
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* defs = new QGroupBox("Definitionen", this);
  SetControlId(defs, 196);
  auto* form = new QFormLayout(defs);
  m_channel = new QLineEdit(defs);
  SetControlId(m_channel, 321);
  m_channel->setReadOnly(true);
  m_name = new QLabel(defs);
  SetControlId(m_name, 326);
  auto* chRow = new QHBoxLayout;
  chRow->addWidget(m_channel);
  chRow->addWidget(m_name, 1);
  form->addRow("Kanal  Nr.", chRow);
  m_nyquist = new QLineEdit(defs);
  SetControlId(m_nyquist, 325);
  m_nyquist->setReadOnly(true);
  form->addRow("Nyquist Frequenz", m_nyquist);
  m_delta = new QLineEdit(defs);
  SetControlId(m_delta, 324);
  m_delta->setReadOnly(true);
  form->addRow("delta f", m_delta);
  m_block = new QComboBox(defs);
  SetControlId(m_block, 322);
  for (unsigned b : kBlocks) m_block->addItem(QString::number(b));
  form->addRow("Blockgroesse", m_block);
  m_window = new QComboBox(defs);
  SetControlId(m_window, 328);
  m_window->addItems({kvgui::text::T("Rechteck"), kvgui::text::T("Hanning"), kvgui::text::T("Hamming")});
  form->addRow("Window-Typ", m_window);
  m_output = new QLineEdit(defs);
  SetControlId(m_output, 323);
  form->addRow("Ausgabedatei", m_output);
  left->addWidget(defs);
  left->addWidget(new QLabel(QString::fromUtf8("zu löschende Frequenzbereiche"), this));
  m_placeholder = new QWidget(this);
  SetControlId(m_placeholder, CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(260, 240);
  left->addWidget(m_placeholder, 1);
  top->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  m_next = MakeDialogButton(this, 916, ">>  Nächster Kanal ");
  m_previous = MakeDialogButton(this, 917, "<<  Vorh. Kanal");
  m_all = MakeDialogButton(this, 794, "Filter für alle Kanäle");
  m_loadFilter = MakeDialogButton(this, 477, "Filter-Datei laden");
  m_filterName = new QLabel(this);
  SetControlId(m_filterName, 507);
  m_loadRange = MakeDialogButton(this, 478, "Delete Datei laden");
  m_rangeName = new QLabel(this);
  SetControlId(m_rangeName, 505);
  m_matrix = new QCheckBox("Filter Matrix anlegen", this);
  SetControlId(m_matrix, 967);
  for (QWidget* w : std::initializer_list<QWidget*>{m_next, m_previous, m_all, m_loadFilter, m_filterName, m_loadRange,
                                                    m_rangeName, m_matrix})
    right->addWidget(w);
  right->addStretch(1);
  top->addLayout(right);
  body()->addLayout(top, 1);
  buttons()->button(QDialogButtonBox::Ok)->setText("Start Berechnung");
  setMinimumSize(550, 560);

  connect(m_next, &QPushButton::clicked, this, &CFiltersiDialog::OnNextChannel);
  connect(m_previous, &QPushButton::clicked, this, &CFiltersiDialog::OnPreviousChannel);
  connect(m_all, &QPushButton::clicked, this, &CFiltersiDialog::OnFilterAllChannels);
  connect(m_loadFilter, &QPushButton::clicked, this, &CFiltersiDialog::OnLoadFilterFile);
  connect(m_loadRange, &QPushButton::clicked, this, &CFiltersiDialog::OnLoadRangeFile);
  // Connected after the list was filled. Otherwise the first addItem, which makes entry 0 current,
  // would already write 256 into the record's block size.
  connect(m_block, &QComboBox::currentIndexChanged, this, &CFiltersiDialog::OnBlockSizeChange);
  connect(&m_table, &CGridDlg::gridNotify, this, [this](int, int code, CCellID cell, QWidget*) {
    if (code == kGridCellModified) OnGridEditEnd(cell);
  });
}

// Stores the wishes; the files are read in onInitDialog, so this must be called before the dialog
// is shown. An empty filter file leaves the preset off, whatever the range file is.
void CFiltersiDialog::Preset(const std::string& filterFile, const std::string& rangeFile, bool openResults) {
  m_filterPath = filterFile;
  m_rangePath = rangeFile;
  m_preset = !filterFile.empty();
  m_cmd.m_preset = m_preset;
  m_cmd.m_openResults = openResults;
}

// Returns false when the record is not ready or no channel is selected; the code below relies on
// at least one channel, since it shows channel 1 at once.
bool CFiltersiDialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  if (m_cmd.ChannelCount() < 1) {
    kv::userReport().show("Es sind keine Kanäle ausgewählt.", kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  m_matrix->setChecked(m_cmd.m_writeMatrix);
  m_output->setText(Q(m_cmd.IsSingleFile() ? std::string(m_cmd.OutputName())
                                           : std::string(MakeOutputFileName(m_cmd.FirstInputName(), m_cmd.FirstFormat(),
                                                                            m_cmd.FirstFormat(), m_cmd.FirstInputName(), "F", 0,
                                                                            static_cast<int>(2)))));
  // A project names every output itself, and a range file belongs to one file.
  m_output->setEnabled(m_cmd.IsSingleFile());
  m_loadRange->setEnabled(m_cmd.IsSingleFile());
  // List and record must agree before ShowChannel divides by the block size. At a sample rate of
  // 1000 the fields then show a Nyquist frequency of 500.00 and a delta f of 1000 / 2048 = 0.4883.
  m_block->setCurrentIndex(3);
  m_cmd.m_blockSize = 2048;
  m_table.CreateOnControl(m_placeholder, this);
  // Row 0 holds the headings and column 0 the band number, so the 15 bands are rows 1 to 15.
  m_table.InitGrid(16, 3, 1, 1);
  m_table.SetItemText(0, 0, kv::LoadString(35706));
  m_table.SetItemText(0, 1, kv::LoadString(1556));
  m_table.SetItemText(0, 2, kv::LoadString(1557));
  for (int r = 1; r <= 15; ++r) m_table.SetItemInt(r, 0, r, "%d");
  m_table.Grid->AutoSize();
  m_current = 1;
  ShowChannel();
  // Both buttons wait for the first use of the next-channel button, which enables them.
  m_all->setEnabled(false);
  m_previous->setEnabled(false);
  if (m_preset) {
    OnLoadFilterFile();
    OnLoadRangeFile();
    // Tested a second time because OnLoadFilterFile clears m_preset when the file cannot be read.
    // The dialog then stays open for the user and does not start by itself.
    if (m_preset) {
      Start();
      // Queued because the dialog is still being initialised here; the close runs when the event
      // loop takes over. Start has already filled the record, and the qualified call goes past any
      // override of accept.
      QMetaObject::invokeMethod(this, [this] { QDialog::accept(); }, Qt::QueuedConnection);
    }
  }
  return true;
}

// Needs m_current between 1 and the channel count. Two indices are in play: m_current selects the
// filter record, while ChannelAt turns it into the channel number that looks up the name. A number
// outside the channel list gives an empty name.
void CFiltersiDialog::ShowChannel() {
  const double rate = m_cmd.FirstSampleRate();
  m_nyquist->setText(Q(kv::format("%.2f", rate * 0.5)));
  m_delta->setText(Q(kv::format("%-10.4g", rate / m_cmd.m_blockSize)));
  const int c = m_cmd.ChannelAt(m_current);
  m_channel->setText(Q(kv::format("%u", static_cast<unsigned>(c))));
  const auto& ch = m_cmd.Channels();
  m_name->setText(c >= 1 && static_cast<std::size_t>(c) < ch.size() ? Q(ch[static_cast<std::size_t>(c)].name) : QString());
  const CFilterInfo& f = m_cmd.m_records[static_cast<std::size_t>(m_current)];
  for (int r = 1; r <= 15; ++r) {
    m_table.SetItemDouble(r, 1, f.lower[static_cast<std::size_t>(r - 1)], "%.6g");
    m_table.SetItemDouble(r, 2, f.upper[static_cast<std::size_t>(r - 1)], "%.6g");
  }
  m_table.Grid->AutoSize();
}

// Takes the rows from firstRow down to 15 and leaves the ones above alone. Each pair is clamped
// against the Nyquist frequency and block size, then goes into the record and back into the table,
// so that both show the same limits. Row r belongs to array entry r - 1: row 3 fills lower[2] and
// upper[2].
void CFiltersiDialog::ApplyGridToFilter(CFilterInfo& record, int firstRow) {
  const double fN = m_cmd.FirstNyquist();
  for (int r = firstRow; r <= 15; ++r) {
    double lo = m_table.GetItemDouble(r, 1), hi = m_table.GetItemDouble(r, 2);
    ClampTypedBand(lo, hi, fN, m_cmd.m_blockSize);
    record.lower[static_cast<std::size_t>(r - 1)] = lo;
    record.upper[static_cast<std::size_t>(r - 1)] = hi;
    m_table.SetItemDouble(r, 1, lo, "%.6g");
    m_table.SetItemDouble(r, 2, hi, "%.6g");
  }
}

// A band counts as entered once its upper limit is typed. A lower limit by itself is just
// reformatted, 12.3456789 becoming 12.3457, and stays in the table until the upper one follows or
// the next or all button takes the whole table.
void CFiltersiDialog::OnGridEditEnd(CCellID cell) {
  if (cell.col == 1) {
    m_table.SetItemDouble(cell.row, 1, m_table.GetItemDouble(cell.row, 1), "%.6g");
  } else if (cell.col == 2) {
    m_table.SetItemDouble(cell.row, 2, m_table.GetItemDouble(cell.row, 2), "%.6g");
    if (!m_filterFile && cell.row >= 1) ApplyGridToFilter(m_cmd.m_records[static_cast<std::size_t>(m_current)], cell.row);
  }
  m_table.Grid->AutoSize();
}

void CFiltersiDialog::OnNextChannel() {
  const int n = m_cmd.ChannelCount();
  auto& records = m_cmd.m_records;
  // Must come first: the copy below reads this record, and ShowChannel overwrites the table with
  // the next channel's bands.
  if (!m_filterFile) ApplyGridToFilter(records[static_cast<std::size_t>(m_current)], 1);
  m_all->setEnabled(true);
  m_previous->setEnabled(true);
  // A channel without bands of its own takes the bands just entered.
  if (!m_filterFile && m_current + 1 <= n && records[static_cast<std::size_t>(m_current + 1)].upper[0] == 0.0)
    records[static_cast<std::size_t>(m_current + 1)].CopyFilterRecord(records[static_cast<std::size_t>(m_current)]);
  ++m_current;
  // Past the last channel the button acts as the start button. With 3 channels, pressing it on
  // channel 3 makes m_current 4, and returning here keeps ShowChannel from asking for a fourth.
  if (m_current > n) {
    Start();
    QDialog::accept();
    return;
  }
  ShowChannel();
}

// Stops at channel 1. The table is refilled from the record without ApplyGridToFilter, so the
// record holds what finished edits of an upper limit or the next button put there.
void CFiltersiDialog::OnPreviousChannel() {
  m_current = m_current >= 2 ? m_current - 1 : 1;
  ShowChannel();
  if (m_current == 1) m_previous->setEnabled(false);
}

// Copies the current bands over every later record, including ones with bands of their own, while
// earlier channels keep theirs. On channel 2, channel 1 stays as it is and 3 onwards are replaced.
void CFiltersiDialog::OnFilterAllChannels() {
  auto& records = m_cmd.m_records;
  if (!m_filterFile) ApplyGridToFilter(records[static_cast<std::size_t>(m_current)], 1);
  for (std::size_t k = static_cast<std::size_t>(m_current) + 1; k < records.size(); ++k)
    records[k].CopyFilterRecord(records[static_cast<std::size_t>(m_current)]);
  Start();
  QDialog::accept();
}

// Under a preset the path comes from Preset, otherwise from the file choice, where a cancel
// changes nothing. An unreadable file switches the preset off in the dialog and in the record
// alike.
void CFiltersiDialog::OnLoadFilterFile() {
  kv::Profile& profile = kv::Profile::user();
  if (!m_preset) {
    const QString chosen = m_chooseFile(Q(kv::LoadString(35435)), "*.FIL");
    if (chosen.isEmpty()) return;
    m_filterPath = chosen.toStdString();
  }
  if (m_filterPath.empty()) return;
  if (!readable(m_filterPath)) {
    kv::userReport().show(m_filterPath + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    m_filterPath.clear();
    m_preset = false;
    m_cmd.m_preset = false;
    return;
  }
  profile.writeString("Last_used", "Filter_Path", m_filterPath);
  m_cmd.ReadWriteFilterFile(m_filterPath, true);
  // The list has to show the record's size, because Start reads the size from the list's text. A
  // size not in kBlocks, say 3000, is appended as a new last entry instead of falling back to
  // another one.
  const QString block = QString::number(m_cmd.m_blockSize);
  int at = m_block->findText(block);
  if (at < 0) {
    m_block->addItem(block);
    at = m_block->count() - 1;
  }
  m_block->setCurrentIndex(at);
  // From here on the edit, next and all handlers skip ApplyGridToFilter, so the loaded bands are
  // not replaced by rounded or clamped table text. The display starts again at the first channel.
  m_filterFile = true;
  m_current = 1;
  ShowChannel();
  m_filterName->setText(Q(nameOf(m_filterPath)));
}

// Does nothing for a project. A cancelled choice or an unreadable file returns before the record
// is touched, so a range file taken earlier stays in force.
void CFiltersiDialog::OnLoadRangeFile() {
  if (!m_cmd.IsSingleFile()) return;
  if (!m_preset) {
    const QString chosen = m_chooseFile(Q(kv::LoadString(35497)), "*.DEL");
    m_rangePath = chosen.toStdString();
  }
  if (m_rangePath.empty()) return;
  if (!readable(m_rangePath)) {
    kv::userReport().show(m_rangePath + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  m_rangeName->setText(Q(nameOf(m_rangePath)));
  m_cmd.m_rangeFile = m_rangePath;
  m_cmd.m_rangeFileLoaded = true;
}

void CFiltersiDialog::OnBlockSizeChange() {
  m_cmd.m_blockSize = m_block->currentText().toUInt();
  // Text that is no number converts to 0; the lower bound of 1 keeps the division defined.
  m_delta->setText(Q(kv::format("%-10.4g", m_cmd.FirstSampleRate() / std::max(1u, m_cmd.m_blockSize))));
}

// Collects the settings and runs nothing. m_current moves behind the last channel, so ShowChannel
// must not follow. The output name is taken for a single file alone, as the field is disabled for
// a project.
void CFiltersiDialog::Start() {
  m_current = m_cmd.ChannelCount() + 1;
  if (m_cmd.IsSingleFile()) m_cmd.SetOutputName(m_output->text().toStdString());
  m_cmd.m_blockSize = m_block->currentText().toUInt();
  m_cmd.m_writeMatrix = m_matrix->isChecked();
}

bool CFiltersiDialog::onOK() {
  Start();
  return true;
}

}  // namespace kvgui
