/*
 * Connects the iteration page's fields to a CIterationRun, which keeps the counters and file names
 * and does the iterating, and supplies the dialogs for choosing files, creating a first drive and
 * editing gains. User edits pass through takeFields into the dialog's configuration and the run,
 * then RefreshFileNames derives the drive and response names from them. The way back is ShowState,
 * which copies the run's counters, names and file lamps into the widgets. m_showing is set while
 * code fills fields, so that those changes are not taken for user edits. A started simulation is
 * driven by the page's timer, which calls Tick until the run is no longer active.
 */
#include "gui/iteration/IterationPage.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "core/dataio/InputFactory.h"
#include "core/iteration/DriveCorrection.h"
#include "core/iteration/IterationNames.h"
#include "core/iteration/ViPaths.h"
#include "gui/framework/Document.h"
#include "gui/iteration/ViDialog.h"
#include "gui/iteration/ViText.h"
#include "platform/FileFaults.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

using kvgui::vi::Q;
using kvgui::vi::S;

namespace {

// Profile section shared by the file choices, the first-drive dialog and the page's report and
// trend switches.
constexpr const char* kLastUsed = "Last_used";

void setLamp(QLabel* lamp, bool green) {
  lamp->setStyleSheet(green ? QStringLiteral("background: rgb(0, 200, 0); border: 1px solid black;")
                            : QStringLiteral("background: rgb(220, 0, 0); border: 1px solid black;"));
  // The state is also kept as a property, so it can be read back without parsing the style sheet.
  lamp->setProperty("green", green);
}

QLabel* makeLamp(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setFixedSize(14, 14);
  setLamp(l, false);
  return l;
}

QLineEdit* greyEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setStyleSheet(QStringLiteral("background: rgb(225, 225, 225);"));
  return e;
}

// The file-dialog filter of a string-table filter ("text|pattern|...|").
QString qtFilter(int id) {
  // Texts and patterns alternate, so the even parts are the texts: "A (*.x)|*.x|B (*.y)|*.y|"
  // becomes "A (*.x);;B (*.y)". The pattern parts are dropped, because Qt takes the pattern from
  // the brackets in the text. Skipping empty parts removes the one after the closing bar, but an
  // empty text in the middle would shift the pairs.
  const QStringList parts = Q(kv::LoadString(id)).split('|', Qt::SkipEmptyParts);
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i].trimmed();
  return out.join(QStringLiteral(";;"));
}

// Opens the file as a trial with a report object of its own, so a file that cannot be read gives
// false and its messages do not go to the user's report.
bool readsAsMeasurementFile(const QString& path) {
  kv::ScriptedUserReport quiet;
  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(S(path)), 0, quiet));
  if (!f) return false;
  f->Close();
  return true;
}

}  // namespace

// ---- File choices ---------------------------------------------------------------------------------

QString FirstDriveBrowse::browse(int filterId, const char* extensionKey, const char* defaultExtension,
                                 const char* fileKey, bool emptyOnCancel) {
  // Without a profile of its own the helper uses the user's profile; the first-drive dialog sets
  // one through its constructor.
  kv::Profile& p = profile ? *profile : kv::Profile::user();
  const QString extension = Q(p.getString(kLastUsed, extensionKey, defaultExtension));
  const QString stored = Q(p.getString(kLastUsed, fileKey, ""));
  QString chosen;
  if (chooseFile) {
    chosen = chooseFile(qtFilter(filterId), extension, stored);
  } else {
    chosen = QFileDialog::getOpenFileName(nullptr, QString(), QDir(folder).filePath(stored), qtFilter(filterId));
  }
  // The four callers below pass false, so a cancelled choice returns the name stored in the
  // profile. BrowseDesiredFile differs: there a cancel returns an empty name.
  if (chosen.isEmpty()) return emptyOnCancel ? QString() : stored;
  const QFileInfo info(chosen);
  const QString name = info.fileName();
  // A file that does not open is still returned to the caller, but the profile keeps its former
  // name and extension. For "run1.DRV" the stored pair is "*.DRV" and "run1.DRV".
  if (readsAsMeasurementFile(chosen)) {
    p.writeString(kLastUsed, extensionKey, S("*." + info.suffix()));
    p.writeString(kLastUsed, fileKey, S(name));
  }
  // The bare name is returned without its directory; OnCreateDrive, for example, joins it to the
  // working folder again.
  return name;
}

QString FirstDriveBrowse::BrowseExpandedFile() { return browse(35467, "EXPExtension", "*.EXP", "FRF-Expanded", false); }
QString FirstDriveBrowse::BrowseResponseFile() { return browse(35648, "RSPExtension", "*.RSP", "FRF-RSP", false); }
// Old and new drive share the extension key but keep separate file names, so choosing one does not
// replace the remembered name of the other.
QString FirstDriveBrowse::BrowseOldDriveFile() { return browse(35648, "DRVExtension", "*.DRV", "FRF-OldDRV", false); }
QString FirstDriveBrowse::BrowseNewDriveFile() { return browse(35648, "DRVExtension", "*.DRV", "FRF-NewDRV", false); }

// Chooses the desired file and, when it lies outside the working folder, copies it there after
// asking. An empty result means that nothing was chosen: cancelled, declined, name already taken,
// or copy failed. In those cases the profile stays as it was.
QString FirstDriveBrowse::BrowseDesiredFile() {
  kv::Profile& p = profile ? *profile : kv::Profile::user();
  const QString stored = Q(p.getString(kLastUsed, "FRF-DES", ""));
  QString chosen = chooseFile ? chooseFile(qtFilter(35648), QStringLiteral("*.DES"), stored)
                              : QFileDialog::getOpenFileName(nullptr, QString(), folder, qtFilter(35648));
  if (chosen.isEmpty()) return {};
  const QFileInfo info(chosen);
  // Both paths are made absolute or cleaned first, so "a/../b" and "b" count as the same folder.
  // With no working folder set there is nothing to copy to and the file is used where it lies.
  if (!folder.isEmpty() && QDir::cleanPath(QDir(folder).absolutePath()) != QDir::cleanPath(info.absolutePath())) {
    // The iteration's files live beside the desired file in the working folder.
    const QString target = QDir(folder).filePath(info.fileName());
    // QFileInfo gives size 0 for a missing file as well as for an empty one, so this one test
    // stops at a target with contents and lets both other cases go on to the question.
    if (QFileInfo(target).size() > 0) {
      kv::userReport().show(kv::format(kv::LoadString(39945).c_str(), S(info.fileName()).c_str()), "KOLVAR-Lab",
                            kv::MsgIcon::Warning);
      return {};
    }
    if (kv::userReport().show(kv::format(kv::LoadString(39946).c_str(), S(chosen).c_str()), "KOLVAR-Lab",
                              kv::MsgIcon::Question, kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
      return {};
    // An empty file of that name is taken over; a copy that fails is said, and nothing is chosen.
    std::error_code ec;
    if (!kv::copyFile(S(chosen), S(target), std::filesystem::copy_options::overwrite_existing, ec)) {
      kv::userReport().show(kv::format(kv::LoadString(62131).c_str(), S(chosen).c_str(), S(target).c_str(),
                                       ec.message().c_str()),
                            kv::LoadString(35401), kv::MsgIcon::Error);
      return {};
    }
    // The trial opening below then tests the copy the iteration will work with. info still
    // describes the source, which is enough, since the copy has the same file name.
    chosen = target;
  }
  if (readsAsMeasurementFile(chosen)) {
    p.writeString(kLastUsed, "DESExtension", S("*." + info.suffix()));
    p.writeString(kLastUsed, "FRF-DES", S(info.fileName()));
  }
  return info.fileName();
}

// ---- First drive ----------------------------------------------------------------------------------

CFirstDrive::CFirstDrive(QWidget* parent, kv::Profile* profile) : QDialog(parent) {
  // The fields stay empty until OnInitDialog is called; unlike CGaindef, this constructor does not
  // call it.
  browse.profile = profile;
  setWindowTitle(QStringLiteral("Create Initial Drive"));
  auto* grid = new QGridLayout(this);
  auto* inputs = new QGroupBox(QStringLiteral("Eingabe-Dateien"), this);
  auto* in = new QGridLayout(inputs);
  expandedButton = new QPushButton(QStringLiteral("Expanded"), inputs);
  expanded = new QLineEdit(inputs);
  desiredButton = new QPushButton(QStringLiteral("Desired"), inputs);
  desired = new QLineEdit(inputs);
  in->addWidget(expandedButton, 0, 0);
  in->addWidget(expanded, 0, 1);
  in->addWidget(desiredButton, 1, 0);
  in->addWidget(desired, 1, 1);
  auto* outputs = new QGroupBox(QStringLiteral("Ausgabe"), this);
  auto* out = new QGridLayout(outputs);
  out->addWidget(new QLabel(QStringLiteral("Ausgabedatei"), outputs), 0, 0);
  output = new QLineEdit(outputs);
  // The output name is derived from the desired file and cannot be typed; showOutputName keeps it
  // in step with each change of that field.
  output->setEnabled(false);
  out->addWidget(output, 0, 1);
  progress = new QProgressBar(this);
  create = new QPushButton(QStringLiteral("Create Drive"), this);
  cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  grid->addWidget(inputs, 0, 0, 1, 2);
  grid->addWidget(outputs, 1, 0, 1, 2);
  grid->addWidget(progress, 2, 0, 1, 2);
  grid->addWidget(create, 3, 0);
  grid->addWidget(cancel, 3, 1);
  connect(expandedButton, &QPushButton::clicked, this, &CFirstDrive::OnExpanded);
  connect(desiredButton, &QPushButton::clicked, this, &CFirstDrive::OnDesired);
  connect(create, &QPushButton::clicked, this, [this] {
    // A failed creation leaves the dialog open with its entries, so the user can correct them and
    // try again.
    if (OnCreateDrive()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(desired, &QLineEdit::textChanged, this, [this] { showOutputName(); });
}

void CFirstDrive::showOutputName() {
  const std::string d = S(desired->text());
  // The first drive is iteration 0 of the desired file. An empty desired name gives an empty
  // output name rather than one built from nothing.
  output->setText(d.empty() ? QString() : Q(kv::vi::IterationFileName(d, 0, ".DRV")));
}

void CFirstDrive::OnInitDialog() {
  kv::Profile& p = browse.profile ? *browse.profile : kv::Profile::user();
  // These are the keys the browse functions write, so the dialog opens with the files last chosen,
  // whether that was here or on the iteration page.
  expanded->setText(Q(p.getString(kLastUsed, "FRF-Expanded", "")));
  desired->setText(Q(p.getString(kLastUsed, "FRF-DES", "")));
  showOutputName();
  progress->setRange(0, 100);
  progress->setValue(0);
}

void CFirstDrive::OnExpanded() { expanded->setText(browse.BrowseExpandedFile()); }

void CFirstDrive::OnDesired() {
  desired->setText(browse.BrowseDesiredFile());
  showOutputName();
}

bool CFirstDrive::OnCreateDrive() {
  const QDir dir(browse.folder);
  // The fields hold names relative to the working folder; filePath leaves an absolute name as it
  // is. The output comes from the disabled field, so the name shown is the name written.
  auto full = [&](const QLineEdit* e) { return CFilename(S(dir.filePath(e->text()))); };
  const bool ok = kv::vi::CreateFirstDrive(full(expanded), full(desired), full(output), kv::userReport(),
                                           [this](int p) { progress->setValue(p); });
  // The bar is filled after a failure too; success is told by the return value alone.
  progress->setValue(100);
  return ok;
}

// ---- Gains ----------------------------------------------------------------------------------------

CGaindef::CGaindef(std::vector<std::string> names, std::vector<double>& gains, QWidget* parent)
    : QDialog(parent), m_names(std::move(names)), m_gains(gains) {
  setWindowTitle(QStringLiteral("Verstärkungseinstellungen"));
  auto* l = new QVBoxLayout(this);
  placeholder = new QWidget(this);
  placeholder->setMinimumSize(360, 220);
  l->addWidget(placeholder);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  l->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CGaindef::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  OnInitDialog();
}

void CGaindef::OnInitDialog() {
  // The table is created on the placeholder once, so a repeated call refills the grid instead of
  // creating a second one.
  if (!table.IsCreated()) table.CreateOnControl(placeholder, this);
  const int count = static_cast<int>(m_names.size());
  // One fixed row and one fixed column hold the headings and the channel numbers. Grid row i
  // therefore belongs to name and gain i - 1, the same offset OnOK uses when reading back.
  table.InitGrid(count + 1, 3, 1, 1);
  table.SetItemText(0, 0, kv::LoadString(35706));
  table.SetItemText(0, 1, kv::LoadString(35683));
  table.SetItemText(0, 2, kv::LoadString(1558));
  for (int i = 1; i <= count; ++i) {
    table.SetItemText(i, 0, kv::format("%i", i));
    table.SetItemText(i, 1, m_names[static_cast<std::size_t>(i - 1)]);
    // A gain set shorter than the channel list is shown with defaults but not yet extended: with 4
    // channels and 2 gains, rows 3 and 4 show the default and the vector grows when OK is pressed.
    const double g = i - 1 < static_cast<int>(m_gains.size()) ? m_gains[static_cast<std::size_t>(i - 1)]
                                                              : kv::vi::kDefaultGain;
    table.SetItemText(i, 2, kv::format("%.2f", g));
  }
  table.Grid->AutoSize();
}

void CGaindef::OnOK() {
  const int count = static_cast<int>(m_names.size());
  // The vector is lengthened but not shortened: with 3 channels and 5 stored gains the last two
  // stay untouched. The cells are read here and nowhere else, so a cancel changes no gain.
  if (static_cast<int>(m_gains.size()) < count) m_gains.resize(static_cast<std::size_t>(count), kv::vi::kDefaultGain);
  for (int i = 0; i < count; ++i) m_gains[static_cast<std::size_t>(i)] = table.GetItemDouble(i + 1, 2);
  accept();
}

// ---- The page -------------------------------------------------------------------------------------

CIteration::CIteration(CVI_Dialog& dialog) : m_dialog(dialog) {
  // The run is given the page itself as its counterpart, and the system clock until SetClock
  // replaces it.
  m_run = std::make_unique<kv::vi::CIterationRun>(*this, m_systemClock);
  auto* grid = new QGridLayout(this);
  auto* title = new QLabel(QStringLiteral("Iteration"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  grid->addWidget(title, 0, 0, 1, 4);
  expandedButton = new QPushButton(QStringLiteral("Expanded"), this);
  expanded = new QLineEdit(this);
  desiredButton = new QPushButton(QStringLiteral("Desired"), this);
  desired = new QLineEdit(this);
  oldResponseButton = new QPushButton(QStringLiteral("Old Response"), this);
  oldResponse = greyEdit(this);
  oldDriveButton = new QPushButton(QStringLiteral("Old Drive"), this);
  oldDrive = greyEdit(this);
  newDrive = greyEdit(this);
  newResponse = greyEdit(this);
  newDrive->setEnabled(false);
  newResponse->setEnabled(false);
  lampOldDrive = makeLamp(this);
  lampOldResponse = makeLamp(this);
  lampNewDrive = makeLamp(this);
  lampNewResponse = makeLamp(this);
  int row = 1;
  // Each call uses up one grid row, so the order of the calls is the order on the page. Without a
  // lamp the fourth column stays empty.
  auto line = [&](QWidget* label, QLineEdit* edit, QLabel* lamp) {
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
    if (lamp) grid->addWidget(lamp, row, 3);
    ++row;
  };
  line(expandedButton, expanded, nullptr);
  line(desiredButton, desired, nullptr);
  line(oldDriveButton, oldDrive, lampOldDrive);
  line(oldResponseButton, oldResponse, lampOldResponse);
  line(new QLabel(QStringLiteral("Neuer Drive"), this), newDrive, lampNewDrive);
  line(new QLabel(QStringLiteral("Neuer Response"), this), newResponse, lampNewResponse);
  startIteration = new QSpinBox(this);
  startIteration->setRange(0, 1000);
  runs = new QSpinBox(this);
  runs->setRange(1, 1000);
  runs->setValue(1);
  grid->addWidget(new QLabel(QStringLiteral("Start Iteration"), this), row, 0);
  grid->addWidget(startIteration, row, 1);
  grid->addWidget(runs, row, 2);
  ++row;
  auto* gains = new QGroupBox(QStringLiteral("Verstärkung"), this);
  auto* g = new QGridLayout(gains);
  gainsOnDrives = new QRadioButton(QStringLiteral("Drive"), gains);
  gainsOnResponses = new QRadioButton(QStringLiteral("Response"), gains);
  driveGainsButton = new QPushButton(QStringLiteral("Setze Drive Verstärkung"), gains);
  responseGainsButton = new QPushButton(QStringLiteral("Setze Response Verstärkung"), gains);
  gainsOnDrives->setChecked(true);
  driveGainsButton->setEnabled(false);
  responseGainsButton->setEnabled(false);
  g->addWidget(gainsOnDrives, 0, 0);
  g->addWidget(driveGainsButton, 0, 1);
  g->addWidget(gainsOnResponses, 1, 0);
  g->addWidget(responseGainsButton, 1, 1);
  grid->addWidget(gains, row, 0, 1, 2);
  auto* trend = new QGroupBox(QStringLiteral("Trend-Monitoring"), this);
  auto* t = new QVBoxLayout(trend);
  excelReport = new QCheckBox(QStringLiteral("Report in Excel"), this);
  trendDamage = new QRadioButton(QStringLiteral("Schädigung"), trend);
  trendRms = new QRadioButton(QStringLiteral("RMS"), trend);
  noMonitoring = new QRadioButton(QStringLiteral("Kein Monitoring"), trend);
  noMonitoring->setChecked(true);
  t->addWidget(trendDamage);
  t->addWidget(trendRms);
  t->addWidget(noMonitoring);
  grid->addWidget(trend, row, 2, 1, 2);
  ++row;
  grid->addWidget(excelReport, row++, 0, 1, 2);
  createDrive = new QPushButton(QStringLiteral("Erstelle Drive"), this);
  simulate = new QPushButton(QStringLiteral("Simuliere"), this);
  createDrive->setEnabled(false);
  simulate->setEnabled(false);
  grid->addWidget(createDrive, row, 0);
  grid->addWidget(simulate, row, 1);
  progress = new QProgressBar(this);
  progress->hide();
  grid->addWidget(progress, row, 2, 1, 2);
  grid->setRowStretch(row + 1, 1);
  timer = new QTimer(this);
  timer->setInterval(1000);

  auto edited = [this] {
    // Without this guard, filling the fields from a configuration would write half-loaded values
    // back into it and mark it as modified.
    if (m_showing) return;
    takeFields();
    // Both names need at least five characters: "a.EXP" passes, ".EXP" does not. The tests with ">
    // 4" below set the same limit.
    createDrive->setEnabled(expanded->text().size() >= 5 && desired->text().size() >= 5);
    driveGainsButton->setEnabled(expanded->text().size() > 4);
    responseGainsButton->setEnabled(expanded->text().size() > 4);
    m_dialog.SetModified(true);
  };
  connect(expanded, &QLineEdit::textChanged, this, edited);
  connect(desired, &QLineEdit::textChanged, this, [this, edited] {
    // The fields are taken over first; the refresh then derives the iteration's file names from
    // the new desired file.
    edited();
    if (!m_showing) refresh();
  });
  connect(startIteration, &QSpinBox::valueChanged, this, [this] {
    if (m_showing) return;
    onChangeStartIteration();
    m_dialog.SetModified(true);
  });
  connect(runs, &QSpinBox::valueChanged, this, [this](int v) {
    if (m_showing) return;
    // The number goes straight to the run, because takeFields leaves the counters alone while a
    // run is active. This way the remaining runs can be changed during one.
    m_run->SetRemainingRuns(v);
    m_dialog.SetModified(true);
  });
  connect(expandedButton, &QPushButton::clicked, this, [this] {
    // The folder is read at the click, since the configuration's folder can have changed since the
    // page was built.
    browse.folder = Q(m_dialog.Config().configFolder);
    const QString name = browse.BrowseExpandedFile();
    if (name != expanded->text()) expanded->setText(name);
  });
  connect(desiredButton, &QPushButton::clicked, this, [this] {
    browse.folder = Q(m_dialog.Config().configFolder);
    const QString name = browse.BrowseDesiredFile();
    if (name != desired->text()) {
      // A different desired file starts over at iteration 0 with one run. The spin boxes are set
      // silently, as their handler would otherwise derive file names for the new number with the
      // old desired file; the run is therefore told both numbers directly.
      m_showing = true;
      startIteration->setValue(0);
      runs->setValue(1);
      m_showing = false;
      m_run->SetIteration(0);
      m_run->SetRemainingRuns(1);
      desired->setText(name);
      takeFields();
      // A report that is already active is enough to go on, even when opening it returns false.
      if (!m_run->OpenReport() && !m_run->Report().Active()) {
        // No such desired file: nothing to iterate towards.
        desired->clear();
        // clear() sets off the textChanged handler with its refresh; disabling the button
        // afterwards makes sure this state stands.
        simulate->setEnabled(false);
      }
    }
  });
  connect(oldResponseButton, &QPushButton::clicked, this, [this] { oldResponse->setText(browse.BrowseResponseFile()); });
  connect(oldDriveButton, &QPushButton::clicked, this, [this] {
    const QString name = browse.BrowseOldDriveFile();
    oldDrive->setText(name);
    // The number following the chosen drive's becomes the start iteration. A changed value runs
    // the spin box's handler, which derives the file names again; a text that is no number gives
    // 0.
    if (!name.isEmpty()) startIteration->setValue(QString(Q(kv::vi::NextIterationNumberText(S(name)))).toInt());
  });
  // The two radio buttons exclude each other, so the signal of this one reports a change in either
  // direction and the other needs no connection.
  connect(gainsOnDrives, &QRadioButton::toggled, this, [this](bool on) {
    m_run->SetGainsOnDrives(on);
    m_run->InitGains();
  });
  connect(driveGainsButton, &QPushButton::clicked, this, [this] { editGains(true); });
  connect(responseGainsButton, &QPushButton::clicked, this, [this] { editGains(false); });
  connect(createDrive, &QPushButton::clicked, this, [this] {
    // The order matters: the drive must be made from the names that belong to the fields as they
    // stand now, so these are taken and the names renewed first.
    takeFields();
    m_run->RefreshFileNames();
    m_run->CreateDrive();
  });
  connect(simulate, &QPushButton::clicked, this, [this] {
    takeFields();
    m_run->OnSimulate(startIteration->value(), runs->value());
    // The timer starts only when OnSimulate has left a run active; a refused start leaves the page
    // idle.
    if (m_run->Running()) timer->start();
  });
  connect(timer, &QTimer::timeout, this, [this] {
    // Ticks come once a second on the GUI thread, so the page does not respond while one is being
    // worked on. The tick that ends the run also stops the timer.
    m_run->Tick();
    if (!m_run->Running()) timer->stop();
  });
  // The report and trend switches live in the profile; damage and RMS exclude each other.
  auto storeSwitches = [this] {
    // Moving from one trend button to another fires toggled on both, so this runs twice. It reads
    // the state of every switch each time, so the last pass leaves the final choice in the run and
    // the profile.
    m_run->excelReport = excelReport->isChecked();
    m_run->damageTrend = trendDamage->isChecked();
    m_run->rmsTrend = trendRms->isChecked();
    kv::Profile& p = m_dialog.Profile();
    p.writeInt(kLastUsed, "ExcelReport", m_run->excelReport ? 1 : 0);
    p.writeInt(kLastUsed, "IterTrend_Damage", m_run->damageTrend ? 1 : 0);
    p.writeInt(kLastUsed, "IterTrend_RMS", m_run->rmsTrend ? 1 : 0);
  };
  connect(excelReport, &QCheckBox::toggled, this, storeSwitches);
  connect(trendDamage, &QRadioButton::toggled, this, storeSwitches);
  connect(trendRms, &QRadioButton::toggled, this, storeSwitches);
  connect(noMonitoring, &QRadioButton::toggled, this, storeSwitches);
}

CIteration::~CIteration() = default;

void CIteration::SetClock(const kv::Clock& clock) {
  // The whole run is replaced, together with any state the old one held. takeFields hands over the
  // counters and the gain side again; the report and trend switches reach the new run with the
  // next Show or toggle.
  m_run = std::make_unique<kv::vi::CIterationRun>(*this, clock);
  takeFields();
}

void CIteration::takeFields() {
  ViConfig& c = m_dialog.Config();
  c.files.expandedMatrixIt = CFilename(S(expanded->text()));
  c.files.desiredFile = CFilename(S(desired->text()));
  // During a run the counters belong to the run and the spin boxes merely display them, so writing
  // them back could set it to an outdated number.
  if (!m_run->Running()) {
    m_run->SetIteration(startIteration->value());
    m_run->SetRemainingRuns(runs->value());
  }
  m_run->SetGainsOnDrives(gainsOnDrives->isChecked());
}

void CIteration::refresh() {
  takeFields();
  m_run->RefreshFileNames();
}

void CIteration::onChangeStartIteration() {
  takeFields();
  // A result of 0 refuses the entered number. The box then steps back by one from the entry, so 7
  // becomes 6, and stays at 0 at the lowest.
  if (m_run->RefreshFileNames() == 0) {
    m_dialog.Report().show(kv::LoadString(64818), "Fehler! ",
                           kv::MsgIcon::Error);
    // Set silently, since the correction would otherwise call this same handler again and could
    // repeat the message.
    m_showing = true;
    startIteration->setValue(std::max(0, startIteration->value() - 1));
    m_showing = false;
    takeFields();
    m_run->RefreshFileNames();
  }
}

void CIteration::editGains(bool drive) {
  takeFields();
  m_run->InitGains();
  ViConfig& c = m_dialog.Config();
  // A reference into the dialog's configuration, so the gain dialog is given the stored set itself
  // and nothing is copied back after OK.
  std::vector<double>& gains = drive ? c.iter.driveGains : c.iter.responseGains;
  const int count = drive ? m_run->DriveChannels() : m_run->ResponseChannels();
  // Without channels there is nothing to edit, and the dialog does not open.
  if (count <= 0) return;
  kv::vi::ExpandedInverse h;
  std::vector<std::string> names;
  // The inverse leads from responses to drives, so its rows are the drives and its columns the
  // responses.
  if (kv::vi::ReadExpandedInverse(kv::vi::ResolveInFolder(c.configFolder, c.files.expandedMatrixIt), h))
    names = drive ? h.rowNames : h.columnNames;
  // The run's count decides the number of rows. If the inverse cannot be read the names are blank,
  // but the gains can still be edited.
  names.resize(static_cast<std::size_t>(count));
  CGaindef dlg(names, gains, this);
  const bool ok = runGainDialog ? runGainDialog(dlg) : dlg.exec() == QDialog::Accepted;
  if (ok) m_dialog.SetModified(true);
}

void CIteration::Show(const ViConfig& c) {
  m_showing = true;
  kv::Profile& p = m_dialog.Profile();
  excelReport->setChecked(p.getInt(kLastUsed, "ExcelReport", 0) != 0);
  const bool damage = p.getInt(kLastUsed, "IterTrend_Damage", 0) != 0;
  // The two trends exclude each other; if the profile has both set, damage wins.
  const bool rms = !damage && p.getInt(kLastUsed, "IterTrend_RMS", 0) != 0;
  (damage ? trendDamage : rms ? trendRms : noMonitoring)->setChecked(true);
  m_run->excelReport = excelReport->isChecked();
  m_run->damageTrend = damage;
  m_run->rmsTrend = rms;
  expanded->setText(Q(c.files.expandedMatrixIt));
  desired->setText(Q(c.files.desiredFile));
  startIteration->setValue(c.iter.startIteration);
  // The number is stored as text. An empty or unreadable text converts to 0 and becomes one run,
  // "12" stays 12, and the spin box limits larger values to 1000.
  const int n = QString(Q(c.iter.numberIteration)).toInt();
  runs->setValue(n < 1 ? 1 : n);
  createDrive->setEnabled(expanded->text().size() >= 5 && desired->text().size() >= 5);
  driveGainsButton->setEnabled(expanded->text().size() > 4);
  responseGainsButton->setEnabled(expanded->text().size() > 4);
  m_showing = false;
  // The handlers were muted above, so the run gets the counters explicitly, and before the file
  // names are derived from them.
  m_run->SetIteration(startIteration->value());
  m_run->SetRemainingRuns(runs->value());
  m_run->RefreshFileNames();
}

void CIteration::Store(ViConfig& c) {
  c.files.expandedMatrixIt = CFilename(S(expanded->text()));
  c.files.desiredFile = CFilename(S(desired->text()));
  c.iter.startIteration = startIteration->value();
  // Written as the plain decimal text that Show converts back.
  c.iter.numberIteration = kv::format("%i", runs->value());
  // A missing gain set is stored with the default per channel.
  if (c.iter.driveGains.empty() && m_run->DriveChannels() > 0)
    c.iter.driveGains.assign(static_cast<std::size_t>(m_run->DriveChannels()), kv::vi::kDefaultGain);
  // Only an empty set is filled. One that is too short is stored as it is and completed in the
  // gain dialog; with no known channels the set stays empty.
  if (c.iter.responseGains.empty() && m_run->ResponseChannels() > 0)
    c.iter.responseGains.assign(static_cast<std::size_t>(m_run->ResponseChannels()), kv::vi::kDefaultGain);
}

void CIteration::TakeExpandedInverse(const std::string& name) {
  // Setting the text fires the edit handler only when the name differs. An inverse written again
  // under the same name would go unnoticed, so the steps below are done here in any case,
  // including the gains, whose channel count may have changed.
  expanded->setText(Q(kv::vi::RelativeOrFull(m_dialog.Config().configFolder, CFilename(name))));
  takeFields();
  m_run->InitGains();
  createDrive->setEnabled(expanded->text().size() >= 5 && desired->text().size() >= 5);
  driveGainsButton->setEnabled(expanded->text().size() > 4);
  responseGainsButton->setEnabled(expanded->text().size() > 4);
  m_run->RefreshFileNames();
}

void CIteration::ClosePlotShowing(const std::string& file) {
  // Names are compared without regard to case, so a different spelling of the same path still
  // finds the plot.
  const bool shows = std::any_of(plottedResponses.begin(), plottedResponses.end(), [&](const std::string& p) {
    return kv::vi::SamePathIgnoringCase(CFilename(p), CFilename(file), false);
  });
  if (!shows) return;
  // The plot holds the file's old samples: it goes, and the next finished run opens a new one.
  if (auto* doc = qobject_cast<kvgui::Document*>(responsePlotDocument.data())) doc->closeAllFrames();
  // The list is emptied together with the document; otherwise a later call would still report
  // files of a plot that has gone.
  responsePlotDocument = nullptr;
  plottedResponses.clear();
}

kv::vi::ViContext& CIteration::Context() { return m_dialog; }
// Without a tab control there is no settings page to ask: the adapter is then null and no model
// counts as being read.
kv::vi::CMBS* CIteration::Adapter() { return m_dialog.tabs() ? m_dialog.tabs()->settings->Adapter() : nullptr; }
bool CIteration::ModelBeingRead() { return m_dialog.tabs() && m_dialog.tabs()->settings->IsReadingModel(); }
// The white-noise page's model check comes with that page's own code; until then every run is
// allowed here and the adapter's own drive check (CheckDriveChannels) refuses a wrong drive.
// The same check of the IDs against the model as the white-noise page's before its runs.
bool CIteration::CheckModelChannels() {
  CVI_TabCtrl* tabs = m_dialog.tabs();
  // Without tabs or a white-noise page nothing can be checked and the answer is true; otherwise
  // that page's check decides.
  return !tabs || !tabs->whiteNoise || tabs->whiteNoise->CheckModelChannels();
}

std::string CIteration::SaveConfigurationIfModified() { return S(m_dialog.SaveConfigurationIfModified(false)); }

void CIteration::SetSimulateButton(bool enabled, const std::string& caption) {
  simulate->setEnabled(enabled);
  simulate->setText(Q(caption));
}

void CIteration::ShowState() {
  const kv::vi::IterationFiles& f = m_run->Files();
  // Only the spin boxes need the guard: the four file fields below have no change handler, and
  // expanded and desired are not touched here.
  m_showing = true;
  if (startIteration->value() != m_run->Iteration()) startIteration->setValue(m_run->Iteration());
  if (runs->value() != m_run->RemainingRuns()) runs->setValue(m_run->RemainingRuns());
  m_showing = false;
  oldDrive->setText(Q(f.oldDrive));
  oldResponse->setText(Q(f.oldResponse));
  newDrive->setText(Q(f.newDrive));
  newResponse->setText(Q(f.newResponse));
  setLamp(lampOldDrive, f.oldDriveExists);
  setLamp(lampOldResponse, f.oldResponseExists);
  setLamp(lampNewDrive, f.newDriveExists);
  setLamp(lampNewResponse, f.newResponseExists);
  // While a run is active the button is left to SetSimulateButton. When idle, a simulation needs
  // an existing new drive.
  if (!m_run->Running()) simulate->setEnabled(f.newDriveExists);
}

void CIteration::IterationFinished(const std::string& response, bool) {
  // Plotting is optional. The previous document is passed in and the returned one kept, so later
  // responses can join the same plot; the list records which files it shows, for ClosePlotShowing.
  if (responsePlot) {
    const CFilename folder = m_run->Folder();
    const std::string desired = kv::vi::JoinKeepCase(folder, m_run->Config().files.desiredFile);
    const std::string shown = kv::vi::JoinKeepCase(folder, CFilename(response));
    responsePlotDocument = responsePlot(responsePlotDocument.data(), desired, shown);
    plottedResponses.push_back(shown);
  }
  if (!m_run->damageTrend && !m_run->rmsTrend) return;
  const auto& values = m_run->Report().Values();
  if (values.empty()) return;
  // Created on the first finished iteration with trend values and reused afterwards; as a child of
  // the page it is destroyed with it.
  if (!trendWindow) trendWindow = new kvgui::CIterTrend(this);
  trendWindow->Init(values, m_run->trendChannelNames);
  // Mode and title both follow the damage switch, so anything else reaching this point is the RMS
  // trend.
  trendWindow->data().ratioMode = m_run->damageTrend ? 1 : 0;
  trendWindow->FillChannelTable();
  trendWindow->SetTitle(m_run->damageTrend ? 61229 : 61237);
  trendWindow->UpdateCurves();
  trendWindow->show();
}
