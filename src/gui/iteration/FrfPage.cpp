/*
 * Computes the inverse of a transfer function from a drive and a response file, either as a page
 * of the iteration dialog or alone in a window. The state lives in m_page; the widgets mirror it,
 * and the numerical and file work is left to kv::vi. Changing a file name leads to refresh, which
 * opens the files, updates the fields and buttons and shows the ranges again. The range grid holds
 * one channel of one tab, so ReadRangeGrid has to store it before ShowRangeGrid fills it with
 * another. While m_showing is set, changes to the widgets are the program's own and do not mark
 * the configuration as modified.
 */
#include "gui/iteration/FrfPage.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/general/FileFilter.h"
#include "core/general/Globals.h"
#include "core/iteration/FreqToZero.h"
#include "core/iteration/ViConfig.h"
#include "core/iteration/ViPaths.h"
#include "gui/framework/Application.h"
#include "gui/framework/QtText.h"
#include "gui/iteration/ViDialog.h"
#include "gui/iteration/ViText.h"
#include "gui/dialogs/DialogBases.h"
#include "gui/dialogs/Select_chan.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

using kvgui::vi::Q;
using kvgui::vi::S;
using kvgui::vi::quietly;

namespace {

// The Nyquist field filled with this text is also the source of the limit in onRangeCellChanged,
// so its format matters beyond the display.
QString frfHz(double v) { return Q(kv::format("%.3f Hz", v)); }

}  // namespace

// A null dialog means the page runs alone. The signals are connected after the widgets have their
// first contents, so filling the tabs and the grid here does not run the handlers.
CFRF::CFRF(CVI_Dialog* dialog, kv::Profile* profile, QWidget* parent)
    : QWidget(parent), m_dialog(dialog), m_profile(profile) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Übertragungsfunktion"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);

  auto* top = new QHBoxLayout;
  auto* info = new QGroupBox(QStringLiteral("Information:"));
  auto* infoForm = new QFormLayout(info);
  nyquist = new QLineEdit;
  deltaF = new QLineEdit;
  for (QLineEdit* e : {nyquist, deltaF}) e->setEnabled(false);
  infoForm->addRow(QStringLiteral("Nyquist Frequenz"), nyquist);
  infoForm->addRow(QStringLiteral("delta f"), deltaF);

  auto* input = new QGroupBox(QStringLiteral("Eingabe"));
  auto* in = new QGridLayout(input);
  driveButton = new QPushButton(QStringLiteral("Drive"));
  driveEdit = new QLineEdit;
  // Kept hidden and in no layout, so the page owns it: it went with nothing before.
  sequentialDrive = new QCheckBox(QStringLiteral("Sequentieller Drive"), this);
  sequentialDrive->setVisible(false);
  selectDrive = new QPushButton(QStringLiteral("Wähle Drive-Kanäle aus"));
  responseButton = new QPushButton(QStringLiteral("Response"));
  responseEdit = new QLineEdit;
  selectResponse = new QPushButton(QStringLiteral("Wähle Response-Kanäle aus"));
  dcCheck = new QCheckBox(QStringLiteral("DC Anteil"));
  in->addWidget(driveButton, 0, 0);
  in->addWidget(driveEdit, 0, 1);
  in->addWidget(selectDrive, 0, 2);
  in->addWidget(responseButton, 1, 0);
  in->addWidget(responseEdit, 1, 1);
  in->addWidget(selectResponse, 1, 2);
  in->addWidget(dcCheck, 2, 1);

  auto* output = new QGroupBox(QStringLiteral("Ausgabe"));
  auto* out = new QGridLayout(output);
  outputEdit = new QLineEdit;
  createInverse = new QPushButton(QStringLiteral("Erstelle Inverse"));
  createInverse->setDefault(true);
  closeButton = new QPushButton(QStringLiteral("Schließen"));
  windowType = new QComboBox;
  // Each entry shows in the program's language and carries the value the configuration keeps.
  const std::pair<const char*, const char*> windows[] = {{"Rechteck", "Rectangle"}, {"Hanning", "Hanning"}, {"Hamming", "Hamming"}};
  // The untranslated value is the item's data: ComputeFrf stores it and showFiles searches for it,
  // so the shown text may change with the language without touching the configuration.
  for (const auto& [shown, value] : windows) windowType->addItem(kvgui::text::T(shown), QString(value));
  windowType->setCurrentIndex(1);
  dynamicRange = new QComboBox;
  for (int i = 0; i < 6; ++i) dynamicRange->addItem(QStringLiteral("-"));
  dynamicRange->addItems({QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000"), QStringLiteral("10000"),
                          QStringLiteral("100000")});
  dynamicRange->setCurrentIndex(2);
  // The two lists are fixed by the configuration; they are not offered on the page.
  for (QComboBox* c : {windowType, dynamicRange}) {
    c->setVisible(false);
    c->setEnabled(false);
  }
  out->addWidget(new QLabel(QStringLiteral("Ausgabedatei")), 0, 0);
  out->addWidget(outputEdit, 0, 1);
  out->addWidget(createInverse, 1, 1);
  out->addWidget(closeButton, 1, 2);
  out->addWidget(windowType, 2, 1);
  out->addWidget(dynamicRange, 2, 2);

  top->addWidget(input, 2);
  top->addWidget(info, 1);
  layout->addLayout(top);
  layout->addWidget(output);

  auto* ranges = new QGroupBox(QStringLiteral("Frequenzabschnitte 0-setzen"));
  auto* rl = new QVBoxLayout(ranges);
  rangeTabs = new QTabBar;
  rangeTabs->addTab(Q(kv::LoadString(35729)));
  rangeTabs->addTab(Q(kv::LoadString(35732)));
  channelLabel = new QLabel(Q(kv::LoadString(35683)));
  rangeGrid = new QTableWidget(1, 2);
  rangeGrid->setHorizontalHeaderLabels({Q(kv::LoadString(35681)), Q(kv::LoadString(35682))});
  rangeGrid->verticalHeader()->hide();
  rangeGrid->setColumnWidth(0, 100);
  rangeGrid->setColumnWidth(1, 100);
  rangeGrid->setMinimumHeight(140);
  auto* nav = new QHBoxLayout;
  previousChannel = new QPushButton(QStringLiteral("Vorheriger Kanal"));
  nextChannel = new QPushButton(QStringLiteral("Nächster Kanal"));
  allSame = new QPushButton(QStringLiteral("Alle Kanäle gleich"));
  nav->addWidget(previousChannel);
  nav->addWidget(nextChannel);
  nav->addWidget(allSame);
  nav->addStretch();
  rl->addWidget(rangeTabs);
  rl->addWidget(channelLabel);
  rl->addWidget(rangeGrid);
  rl->addLayout(nav);
  layout->addWidget(ranges, 1);

  // Hidden on a page, the information fields are still filled by refresh, and onRangeCellChanged
  // still reads its limit from the Nyquist field.
  if (IsPage()) {
    info->setVisible(false);
    closeButton->setVisible(false);
  }
  // Stays off until refresh finds both files ready.
  createInverse->setEnabled(false);
  dcCheck->setChecked(m_page.dcUsed);

  connect(driveButton, &QPushButton::clicked, this, [this] { onChooseFile(true); });
  connect(responseButton, &QPushButton::clicked, this, [this] { onChooseFile(false); });
  connect(driveEdit, &QLineEdit::editingFinished, this, [this] { onNameEdited(true); });
  connect(responseEdit, &QLineEdit::editingFinished, this, [this] { onNameEdited(false); });
  connect(selectDrive, &QPushButton::clicked, this, [this] { onSelectChannels(true); });
  connect(selectResponse, &QPushButton::clicked, this, [this] { onSelectChannels(false); });
  // clicked comes from the user's action and not from setChecked, so showFiles can set the box
  // without marking a change. The same holds for textEdited and setText on the output name below.
  connect(dcCheck, &QCheckBox::clicked, this, [this](bool on) {
    m_page.dcUsed = on;
    notifyModified();
  });
  connect(sequentialDrive, &QCheckBox::clicked, this, [this] { notifyModified(); });
  connect(outputEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    m_page.outputName = CFilename(S(t.trimmed()));
    notifyModified();
  });
  connect(createInverse, &QPushButton::clicked, this, [this] { ComputeFrf(); });
  connect(closeButton, &QPushButton::clicked, this, [this] {
    if (!IsPage()) window()->close();
  });
  // Unlike clicked, cellChanged also fires when the program writes a cell; the handler therefore
  // checks m_showing.
  connect(rangeGrid, &QTableWidget::cellChanged, this, &CFRF::onRangeCellChanged);
  connect(rangeTabs, &QTabBar::currentChanged, this, &CFRF::onTabChanged);
  connect(previousChannel, &QPushButton::clicked, this, [this] {
    // The grid is the sole place of the latest edits to this channel; showing another one first
    // would overwrite them.
    ReadRangeGrid();
    ShowRangeGrid(std::max(0, m_nCurrentChannel - 1));
  });
  connect(nextChannel, &QPushButton::clicked, this, [this] {
    ReadRangeGrid();
    const int n = static_cast<int>(m_page.lists[m_page.currentTab].size());
    // With an empty list this gives -1, for which ShowRangeGrid empties the grid.
    ShowRangeGrid(std::min(n - 1, m_nCurrentChannel + 1));
  });
  connect(allSame, &QPushButton::clicked, this, [this] {
    ReadRangeGrid();
    auto& list = m_page.lists[m_page.currentTab];
    if (m_nCurrentChannel < 0 || m_nCurrentChannel >= static_cast<int>(list.size())) return;
    // A copy, because the loop also writes to the entry it was taken from.
    const kv::vi::CFreqToZeroCh shown = list[static_cast<std::size_t>(m_nCurrentChannel)];
    for (auto& ch : list) ch = shown;
  });

  if (!IsPage()) {
    // Alone: the last files of the profile, when they are there in the current folder.
    m_page.workDir = CFilename(std::filesystem::current_path().string() + "/");
    for (bool drive : {true, false}) {
      // The constructor's parameter hides the method of the same name, hence this->.
      const std::string name = this->profile().getString("Last_used", drive ? "FRF-Drive" : "FRF-Response", "");
      std::error_code ec;
      // An empty file is passed over like a missing one. On failure file_size returns the largest
      // possible value, not 0, so the error code has to be tested as well, and after the call.
      if (name.empty() || std::filesystem::file_size(kv::vi::ResolveInFolder(m_page.workDir, name).ToPath(), ec) == 0 ||
          ec)
        continue;
      (drive ? m_page.driveName : m_page.responseName) = CFilename(name);
      if (!drive) m_page.outputName = kv::vi::OutputNameFromResponse(CFilename(name), "inv");
    }
    kv::vi::BuildFrfFileNames(m_page.outputName, m_page.names);
    refresh();
  } else {
    ShowRangeGrid(0);
  }
}

kv::UserReport& CFRF::report() const { return m_dialog ? m_dialog->Report() : kv::userReport(); }

// The profile handed to the constructor wins, then the dialog's, then the user's.
kv::Profile& CFRF::profile() const {
  if (m_profile) return *m_profile;
  return m_dialog ? m_dialog->Profile() : kv::Profile::user();
}

// The kv::vi functions work on m_page without knowing the dialog; its modified flag is how callers
// here learn of a change to pass on. It is cleared even when the dialog is not told, so a change
// noted while m_showing is set is not reported later.
void CFRF::notifyModified() {
  m_page.modified = false;
  if (m_dialog && !m_showing) m_dialog->SetModified(true);
}

// True also when there is no dialog, since there is then nothing to delete. False means the
// deletion did not take place, and the page keeps its drive name.
bool CFRF::DeleteNoiseDriveFiles(const std::string& reason, bool ask) {
  if (!m_dialog) return true;
  if (!kv::vi::DeleteNoiseDriveFiles(m_dialog->Config(), reason, ask, m_dialog->Report())) return false;
  m_page.driveName.clear();
  showFiles();
  return true;
}

void CFRF::DeleteNoiseResponseFile(const std::string& reason, bool ask) {
  if (!m_dialog) return;
  if (!kv::vi::DeleteNoiseResponseFile(m_dialog->Config(), reason, ask, m_dialog->Report())) return;
  m_page.responseName.clear();
  m_page.responsePath.clear();
  showFiles();
}

// Forgets both files on the page without deleting anything, and blocks the computation until a
// refresh finds files again.
void CFRF::ClearNoiseFiles() {
  m_page.driveName.clear();
  m_page.responseName.clear();
  m_page.responsePath.clear();
  m_page.driveValid = m_page.responseValid = false;
  showFiles();
  createInverse->setEnabled(false);
}

// Copies m_page into the widgets. A window type or range that the lists do not contain leaves the
// current choice as it is.
void CFRF::showFiles() {
  quietly(m_showing, [&] {
    driveEdit->setText(Q(m_page.driveName));
    responseEdit->setText(Q(m_page.responseName));
    outputEdit->setText(Q(m_page.outputName));
    dcCheck->setChecked(m_page.dcUsed);
    // The stored value may be the beginning of an entry: "Hann" selects Hanning, while "Ham"
    // selects Hamming.
    const int w = windowType->findData(Q(m_page.windowType), Qt::UserRole, Qt::MatchStartsWith);
    if (w >= 0) windowType->setCurrentIndex(w);
    // The first entry with this beginning is taken. The numbers stand in ascending order, so "100"
    // finds 100 before 1000, and "10" finds 10 before both.
    const int d = dynamicRange->findText(Q(m_page.dynamicDomain), Qt::MatchStartsWith);
    if (d >= 0) dynamicRange->setCurrentIndex(d);
  });
}

// Brings the page in line with the files named in m_page. The grid is stored first because the
// last step fills it again.
void CFRF::refresh() {
  ReadRangeGrid();
  {
    // The valid flags and rates used further down are those m_page holds after this call, so it
    // has to come before the buttons are set.
    kv::vi::NoiseFiles files = kv::vi::OpenNoiseFiles(m_page, report());
    if (files.drive) m_page.blockSize = files.drive->Header().pointsPerFrame;
  }  // the files are closed again before anything else happens
  showFiles();
  selectDrive->setEnabled(m_page.driveValid);
  sequentialDrive->setEnabled(m_page.driveValid);
  selectResponse->setEnabled(m_page.responseValid);
  createInverse->setEnabled(m_page.FilesReady());
  // The drive's rate goes before the response's when both files are valid.
  const double rate = m_page.driveValid ? m_page.driveRate : m_page.responseValid ? m_page.responseRate : 0.0;
  const bool any = m_page.driveValid || m_page.responseValid;
  nyquist->setText(any ? frfHz(rate / 2.0) : QStringLiteral("---"));
  // At a rate of 1024 Hz and a block of 2048 points the fields show 512.000 Hz and 0.500 Hz.
  // Without a block size there is no division, and dashes appear.
  deltaF->setText(any && m_page.blockSize > 0 ? frfHz(rate / m_page.blockSize) : QStringLiteral("---"));
  if (!m_page.FilesReady() && any) rangeTabs->setCurrentIndex(m_page.driveValid ? 0 : 1);
  if (m_page.modified) notifyModified();
  const int n = static_cast<int>(m_page.lists[m_page.currentTab].size());
  // The channel count may have shrunk: channel index 5 in a list of 3 becomes 2. The inner maximum
  // keeps the upper bound at 0 for an empty list, since std::clamp needs its bounds in order.
  ShowRangeGrid(std::clamp(m_nCurrentChannel, 0, std::max(0, n - 1)));
}

// Runs under m_showing as a whole, so that the signals and the modified flag raised by loading do
// not mark the dialog's configuration as changed.
void CFRF::LoadConfiguration(const ViConfig& config) {
  quietly(m_showing, [&] {
    kv::vi::LoadFrfConfiguration(m_page, config, report());
    rangeTabs->setCurrentIndex(0);
    m_memo[0] = m_memo[1] = 0;
    m_nCurrentChannel = 0;
    refresh();
  });
}

// The output name and the channel in the grid are fetched from the widgets first; the rest is
// saved as m_page holds it.
void CFRF::SaveConfiguration(ViConfig& config) {
  m_page.outputName = CFilename(S(outputEdit->text().trimmed()));
  ReadRangeGrid();
  kv::vi::SaveFrfConfiguration(m_page, config);
}

// Takes a response file set from outside the page. The output name follows from it, and the names
// built from that have to be renewed with it.
void CFRF::SetNoiseResponseFile(const QString& name) {
  m_page.responseName = CFilename(S(name));
  m_page.outputName = kv::vi::OutputNameFromResponse(m_page.responseName, "inv");
  kv::vi::BuildFrfFileNames(m_page.outputName, m_page.names);
  // With no name there is nothing to open, so refresh is skipped and the response is simply marked
  // invalid.
  if (m_page.responseName.empty()) {
    m_page.responseValid = false;
    showFiles();
    createInverse->setEnabled(false);
    return;
  }
  refresh();
}

void CFRF::onNameEdited(bool drive) {
  QLineEdit* edit = drive ? driveEdit : responseEdit;
  const CFilename name(S(edit->text().trimmed()));
  // editingFinished also fires when the field is left unchanged. The same name is tried again only
  // if its file was not valid, so a file that has appeared since can still be found.
  if (name == (drive ? m_page.driveName : m_page.responseName) && (drive ? m_page.driveValid : m_page.responseValid))
    return;
  (drive ? m_page.driveName : m_page.responseName) = name;
  if (!drive) {
    m_page.outputName = kv::vi::OutputNameFromResponse(name, "inv");
    kv::vi::BuildFrfFileNames(m_page.outputName, m_page.names);
  }
  notifyModified();
  // Names of up to three characters are not looked up.
  if (name.size() <= 3) {
    (drive ? m_page.driveValid : m_page.responseValid) = false;
    showFiles();
    createInverse->setEnabled(false);
    return;
  }
  refresh();
}

void CFRF::onChooseFile(bool drive) {
  kv::Profile& p = profile();
  std::string pattern = p.getString("Last_used", drive ? "DRVExtension" : "RSPExtension", drive ? "*.WDR" : "*.RSP");
  const std::string filter = SplitBarList(kv::LoadString(35394), pattern);
  const CFilename remembered(p.getString("Last_used", drive ? "FRF-Drive" : "FRF-Response", ""));
  // The extension of the last file goes before the remembered pattern: "noise.dac" preselects
  // "*.dac".
  if (remembered.HasExtension()) pattern = "*." + std::string(remembered.GetExtension(false));
  const QString chosen = chooseFile ? chooseFile(Q(remembered), Q(filter), Q(pattern))
                                    : QFileDialog::getOpenFileName(this, QString(), Q(remembered), kvgui::text::QtFileFilter(filter));
  if (chosen.isEmpty()) return;
  const CFilename path(S(chosen));
  {
    // Opened as a trial before anything is stored, so a file that cannot be read leaves the page
    // and the profile as they were. The block closes it again before refresh opens the files
    // itself.
    std::unique_ptr<CInputfile> test(OpenInputFile(path, 0, report()));
    if (!test) return;  // the file layer has said why
  }
  // One folder serves both files; the names are kept without a path.
  m_page.workDir = kv::vi::FolderOf(path);
  const CFilename name = path.GetFileName('/');
  p.writeString("Last_used", drive ? "DRVExtension" : "RSPExtension", "*." + std::string(path.GetExtension(false)));
  p.writeString("Last_used", drive ? "FRF-Drive" : "FRF-Response", std::string(name));
  (drive ? m_page.driveName : m_page.responseName) = name;
  if (!drive) {
    m_page.outputName = kv::vi::OutputNameFromResponse(name, "INV");
    kv::vi::BuildFrfFileNames(m_page.outputName, m_page.names);
  }
  notifyModified();
  refresh();
}

// Lets the person mark which channels of one file are used. The names are copied out so that the
// files are closed before the dialog opens.
void CFRF::onSelectChannels(bool drive) {
  ReadRangeGrid();
  const int side = drive ? 0 : 1;
  std::vector<std::string> names;
  {
    kv::vi::NoiseFiles files = kv::vi::OpenNoiseFiles(m_page, report());
    CInputfile* f = drive ? files.drive.get() : files.response.get();
    if (!f) {
      // The file could not be opened; refresh brings the buttons and fields in line with that.
      refresh();
      return;
    }
    // The file counts its channels from 1, the marks from 0: channel 1 belongs to flags[0].
    for (int c = 1; c <= f->GetChannelCount(); ++c) names.push_back(f->GetChannelName(c));
  }
  std::vector<short> flags = m_page.used[side];
  bool ok = false;
  if (chooseChannels) {
    ok = chooseChannels(names, flags);
  } else {
    kvgui::CSelect_chan dlg({kv::LoadString(35737), kv::LoadString(35738)}, names, flags, this);
    ok = dlg.doModal() == QDialog::Accepted;
    if (ok) flags = dlg.Marks();
  }
  if (ok) {
    // Marks other than 1 count as unused, and the list gets exactly one mark for each channel: {1,
    // 2} for four channels becomes {1, 0, 0, 0}.
    for (short& f : flags) f = f == 1 ? 1 : 0;
    flags.resize(names.size(), 0);
    m_page.used[side] = flags;
    notifyModified();
  }
  // The channel label depends on the marks, so it is renewed even though the ranges are the same.
  ShowRangeGrid(m_nCurrentChannel);
}

// Gathers the widgets' values into m_page, computes, and shows the page again, whether or not it
// succeeded. On success the dialog, if there is one, receives the name of the inverse file, and
// the running application opens it.
bool CFRF::ComputeFrf() {
  ReadRangeGrid();
  m_page.dcUsed = dcCheck->isChecked();
  m_page.outputName = CFilename(S(outputEdit->text().trimmed()));
  m_page.windowType = S(windowType->currentData().toString());
  m_page.dynamicDomain = S(dynamicRange->currentText());
  m_page.currentTab = rangeTabs->currentIndex() == 1 ? 1 : 0;
  CFilename expanded;
  const bool ok = kv::vi::ComputeFrf(m_page, m_dialog, report(), GetProgramTitle(), &expanded);
  showFiles();
  if (m_page.modified) notifyModified();
  if (ok && m_dialog) m_dialog->SetExpandedInverseFile(expanded);
  if (ok)
    if (kvgui::Application* app = kvgui::Application::instance()) app->openDocumentFile(Q(expanded));
  ShowRangeGrid(m_nCurrentChannel);
  return ok;
}

// ---- Range grid ---------------------------------------------------------------------------------

void CFRF::setCell(int row, int column, double value) {
  QTableWidgetItem* i = rangeGrid->item(row, column);
  // A new table row has no items yet, so one is made on demand and then belongs to the grid.
  // Writing it fires cellChanged; callers must have m_showing set, or onRangeCellChanged would
  // take it for an edit.
  if (!i) rangeGrid->setItem(row, column, i = new QTableWidgetItem);
  i->setText(Q(kv::format("%.3f", value)));
}

void CFRF::ShowRangeGrid(int index) {
  const auto& list = m_page.lists[m_page.currentTab];
  const int n = static_cast<int>(list.size());
  previousChannel->setEnabled(index > 0);
  nextChannel->setEnabled(index < n - 1);
  quietly(m_showing, [&] {
    // Marks are passed on only when their number matches the list; otherwise they cannot be
    // assigned to its channels.
    const std::vector<short>* flags = m_page.used[m_page.currentTab].size() == list.size()
                                          ? &m_page.used[m_page.currentTab]
                                          : nullptr;
    channelLabel->setText(Q(kv::vi::RangeChannelLabel(index, n, flags)));
    // No such channel, as with an empty list: the grid is emptied and the current channel stays
    // unchanged.
    if (index < 0 || index >= n) {
      rangeGrid->setRowCount(0);
      return;
    }
    m_memo[m_page.currentTab] = m_nCurrentChannel;
    const auto& ranges = list[static_cast<std::size_t>(index)].ranges;
    // One row more than there are ranges: two ranges give three rows, the last with zeros for
    // entering a new one.
    rangeGrid->setRowCount(static_cast<int>(ranges.size()) + 1);
    for (int r = 0; r < static_cast<int>(ranges.size()); ++r) {
      setCell(r, 0, ranges[static_cast<std::size_t>(r)].from);
      setCell(r, 1, ranges[static_cast<std::size_t>(r)].to);
    }
    setCell(static_cast<int>(ranges.size()), 0, 0.0);
    setCell(static_cast<int>(ranges.size()), 1, 0.0);
    m_nCurrentChannel = index;
  });
}

// Writes the grid back into the list of the current tab; -1 stands for the channel on display. It
// has to run before the tab or channel changes, as the grid itself does not record whose ranges it
// shows.
void CFRF::ReadRangeGrid(int index) {
  auto& list = m_page.lists[m_page.currentTab];
  if (index == -1) index = m_nCurrentChannel;
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  std::vector<std::pair<std::string, std::string>> rows;
  for (int r = 0; r < rangeGrid->rowCount(); ++r) {
    const auto text = [&](int c) { return rangeGrid->item(r, c) ? S(rangeGrid->item(r, c)->text()) : std::string(); };
    rows.emplace_back(text(0), text(1));
  }
  list[static_cast<std::size_t>(index)].ranges = kv::vi::RangesFromGrid(rows);
}

void CFRF::onRangeCellChanged(int row, int column) {
  // The handler writes cells itself; without this check each write would call it again.
  if (m_showing) return;
  notifyModified();
  quietly(m_showing, [&] {
    const int last = rangeGrid->rowCount() - 1;
    const auto value = [&](int r, int c) {
      QTableWidgetItem* i = rangeGrid->item(r, c);
      // A decimal comma is accepted: "12,5" is read as 12.5. A cell without an item counts as 0.
      return i ? kv::parseDouble(kv::replaceAll(kv::trim(S(i->text())), ",", ".")) : 0.0;
    };
    if (row == last && (value(last, 0) != 0.0 || value(last, 1) != 0.0)) {
      // A number in the entry row makes it a range; a new entry row follows.
      rangeGrid->setRowCount(last + 2);
      setCell(last + 1, 0, 0.0);
      setCell(last + 1, 1, 0.0);
    }
    // The limit comes from the text shown in the Nyquist field, thus rounded to three decimals. A
    // text that gives no finite number is passed on as 0.
    const double limit = kv::parseDouble(S(nyquist->text()));
    double v = value(row, column);
    if (!std::isfinite(v)) v = 0.0;
    v = kv::vi::LimitRangeCell(v, std::isfinite(limit) ? limit : 0.0);
    // The accepted value replaces what was typed, and ReadRangeGrid later takes the range from
    // this text.
    rangeGrid->item(row, column)->setText(Q(kv::format("%lf", v)));
  });
}

void CFRF::onTabChanged(int tab) {
  if (m_showing) return;
  // The grid belongs to the list being left.
  ReadRangeGrid();
  // Each tab remembers its channel: leaving the drive tab at index 3 stores 3 and brings back the
  // index the response tab was left at. currentTab changes between the two steps, so their order
  // matters.
  m_memo[m_page.currentTab] = m_nCurrentChannel;
  m_page.currentTab = tab == 1 ? 1 : 0;
  m_nCurrentChannel = m_memo[m_page.currentTab];
  quietly(m_showing, [&] {
    // Each tab has two texts, one for when it is in front and one for when it is not.
    rangeTabs->setTabText(0, Q(kv::LoadString(tab == 0 ? 35729 : 35730)));
    rangeTabs->setTabText(1, Q(kv::LoadString(tab == 0 ? 35732 : 35731)));
  });
  ShowRangeGrid(std::max(0, m_nCurrentChannel));
}

// ---- Alone --------------------------------------------------------------------------------------

namespace {

// The frame for running alone: the page gets no dialog, so it starts from the files remembered in
// the profile.
class CFrfWindow : public CMDIDialog {
 public:
  CFrfWindow(QWidget* parent, kv::Profile* profile) : CMDIDialog(1562, parent) {
    setWindowTitle(QStringLiteral("FRF"));
    page = new CFRF(nullptr, profile, this);
    body()->addWidget(page);
    // The page's own "Schließen" closes the window; the dialog's button row has no part here.
    buttons()->hide();
    resize(760, 620);
  }
  CFRF* page;
};

}  // namespace

// The page keeps the profile as a plain pointer, so a given profile must outlive the window; with
// null the user's profile is used.
QWidget* RunFrfCommand(QWidget* parent, kv::Profile* profile) {
  auto* w = new CFrfWindow(parent, profile);
  w->CreateAsMDIChild();
  return w;
}
