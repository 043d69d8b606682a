#include "gui/iteration/ViDialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/general/Globals.h"
#include "core/iteration/ViPaths.h"
#include "gui/framework/Application.h"
#include "gui/framework/Document.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtText.h"
#include "gui/iteration/QtSolverProcess.h"
#include "gui/iteration/ViText.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

using kvgui::vi::Q;
using kvgui::vi::S;

namespace {
constexpr const char* kFilter = "Konfigurationsdatei  (*.xml);;Alle Dateien (*.*)";
}  // namespace

CVI_Dialog::CVI_Dialog(QWidget* parent) : CMDIDialog(288, parent) {
  setWindowTitle(QStringLiteral("Virtuelle Iteration"));
  chooseFile = [this](bool saving, const QString& initial) {
    return saving ? QFileDialog::getSaveFileName(this, QString(), initial, kvgui::text::T(kFilter))
                  : QFileDialog::getOpenFileName(this, QString(), initial, kvgui::text::T(kFilter));
  };
  // The light-grey background of the dialog (222 each).
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(222, 222, 222));
  setPalette(pal);
  setAutoFillBackground(true);

  // The dialog's own buttons replace the base's OK and Cancel.
  buttons()->hide();
  QVBoxLayout* layout = body();
  auto* header = new QHBoxLayout;
  auto* general = new QGroupBox(QStringLiteral(" Allgemein "));
  auto* g = new QGridLayout(general);
  name = new QLabel(QStringLiteral("<Name>"));
  folder = new QLabel(QStringLiteral("<Pfad>"));
  // A deep folder is cut inside its own box instead of widening the header past the window, which
  // squeezed the frequency and channel boxes beside it until their captions were cut; its tip
  // shows it whole.
  folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  folder->setMinimumWidth(60);
  g->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
  g->addWidget(name, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Pfad:")), 1, 0);
  g->addWidget(folder, 1, 1);
  auto* freq = new QGroupBox(QStringLiteral(" Frequenz "));
  auto* f = new QGridLayout(freq);
  sampleRate = new QLabel(QStringLiteral("-"));
  delta = new QLabel(QStringLiteral("Δ"));
  resolution = new QLabel(QStringLiteral("-"));
  f->addWidget(new QLabel(QStringLiteral("Abtastrate")), 0, 0);
  f->addWidget(sampleRate, 0, 1);
  auto* df = new QHBoxLayout;
  df->addWidget(delta);
  df->addWidget(new QLabel(QStringLiteral("f:")));
  f->addLayout(df, 1, 0);
  f->addWidget(resolution, 1, 1);
  auto* io = new QGroupBox(QStringLiteral(" IN/OUT "));
  auto* i = new QGridLayout(io);
  driveCount = new QLabel(QStringLiteral("-"));
  responseCount = new QLabel(QStringLiteral("-"));
  i->addWidget(new QLabel(QStringLiteral("Anzahl Input Kanäle:")), 0, 0);
  i->addWidget(driveCount, 0, 1);
  i->addWidget(new QLabel(QStringLiteral("Anzahl Output Kanäle:")), 1, 0);
  i->addWidget(responseCount, 1, 1);
  header->addWidget(general, 2);
  header->addWidget(freq, 1);
  header->addWidget(io, 1);
  layout->addLayout(header);

  m_tabs = new CVI_TabCtrl(*this);
  layout->addWidget(m_tabs, 1);

  progressFrame = new QGroupBox;
  auto* p = new QVBoxLayout(progressFrame);
  progress = new QProgressBar;
  progressText = new QLabel(QStringLiteral("ProgressText"));
  p->addWidget(progressText);
  p->addWidget(progress);
  layout->addWidget(progressFrame);
  progressFrame->hide();

  auto* buttons = new QHBoxLayout;
  load = new QPushButton(QStringLiteral("Laden"));
  save = new QPushButton(QStringLiteral("Speichern"));
  saveAs = new QPushButton(QStringLiteral("Speichern unter"));
  closeButton = new QPushButton(QStringLiteral("Schließen"));
  buttons->addWidget(load);
  buttons->addWidget(save);
  buttons->addWidget(saveAs);
  buttons->addStretch();
  buttons->addWidget(closeButton);
  layout->addLayout(buttons);
  connect(load, &QPushButton::clicked, this, [this] { LoadConfiguration(); });
  connect(save, &QPushButton::clicked, this, [this] { GetConfigFile(); });
  connect(saveAs, &QPushButton::clicked, this, [this] { SaveAs(); });
  // "Schließen" closes at once, without the save question.
  connect(closeButton, &QPushButton::clicked, this, [this] { closeWithoutAsking(); });
}

CVI_Dialog::~CVI_Dialog() {
  if (m_tabs) m_tabs->settings->WaitForModelReading();
}

bool CVI_Dialog::onInitDialog() {
  m_config.drives.clear();
  m_config.responses.clear();
  kv::vi::SetChannelCount(m_config, true, 1);
  kv::vi::SetChannelCount(m_config, false, 1);
  m_config.driveCountChanged = m_config.responseCountChanged = false;
  m_config.sampleRate = "256";
  m_config.fftSize = "1024";
  ShowPages();
  m_tabs->settings->UpdateSolverPage(false);
  m_tabs->setCurrentIndex(0);
  SetModified(false);
  return true;
}

kv::UserReport& CVI_Dialog::Report() { return kv::userReport(); }

kv::Profile& CVI_Dialog::Profile() const { return m_profile ? *m_profile : kv::Profile::user(); }

void CVI_Dialog::SetModified(bool modified) {
  m_bModified = modified;
  QString title = windowTitle().trimmed();
  while (title.endsWith('*')) title.chop(1);
  title = title.trimmed();
  if (modified) title += QStringLiteral(" *");
  setWindowTitle(title);
  if (SubWindow()) SubWindow()->setWindowTitle(title);
  save->setEnabled(modified);
}

void CVI_Dialog::UpdateInfo() {
  driveCount->setText(QString::number(m_config.drives.size()));
  responseCount->setText(QString::number(m_config.responses.size()));
  sampleRate->setText(Q(m_config.sampleRate) + QStringLiteral(" Hz"));
  resolution->setText(Q(kv::vi::FrequencyResolutionText(m_config.sampleRate, m_config.fftSize)));
  name->setText(Q(kv::vi::ConfigNameText(m_config.configFile)));
  folder->setText(Q(kv::vi::ConfigFolderText(m_config.configFile)));
  folder->setToolTip(folder->text());
}

void CVI_Dialog::ShowProgress(int lower, int upper, int position) {
  progress->setRange(std::clamp(lower, 0, 65535), std::clamp(upper, 0, 65535));
  progress->setValue(position);
  progressFrame->show();
}
void CVI_Dialog::StepProgress(int d) { progress->setValue(progress->value() + d); }
void CVI_Dialog::HideProgress() { progressFrame->hide(); }
// The runs name their steps in the program's German; the numbered ones come translated already.
void CVI_Dialog::SetProgressText(std::string_view text) {
  progressText->setText(kvgui::text::T(std::string(text).c_str()));
}

bool CVI_Dialog::SaveConfiguration() {
  StorePages();
  return kv::vi::SaveViConfiguration(m_config, m_config.configFile, Report(), Profile(),
                                     GetProgramTitle());
}

void CVI_Dialog::EnableSimulateButton(bool enable) { m_tabs->whiteNoise->EnableSimulateButton(enable); }
// The white-noise page holds the run and its tray icon, whichever page started the run.
void CVI_Dialog::ShowTrayRunning() { m_tabs->whiteNoise->ShowTrayRunning(); }
void CVI_Dialog::ShowTrayFinished(bool ok) { m_tabs->whiteNoise->ShowTrayFinished(ok); }
void CVI_Dialog::StopPolling() {
  m_run.m_nTimerId = 0;
  m_tabs->whiteNoise->SimulateRunState().Poll().Stop();
}

void CVI_Dialog::CloseTimePlotOf(const std::string& file) {
  const std::string path = kv::trim(file);
  if (path.empty()) return;
  if (m_tabs && m_tabs->iteration) m_tabs->iteration->ClosePlotShowing(path);
  kvgui::Application* app = kvgui::Application::instance();
  if (!app) return;
  // Every window that shows the file goes, also a plot that lists it among other files: none
  // may go on showing the old samples. Gathered first, as a closed document leaves the list.
  std::vector<QPointer<kvgui::Document>> showing;
  for (kvgui::Document* d : app->documents()) {
    const QStringList files = d->shownFiles();
    if (std::any_of(files.begin(), files.end(), [&](const QString& f) {
          return !f.isEmpty() && kv::vi::SamePathIgnoringCase(CFilename(f.toStdString()), CFilename(path), false);
        }))
      showing.emplace_back(d);
  }
  for (const QPointer<kvgui::Document>& d : showing)
    if (d) d->closeAllFrames();
}

void CVI_Dialog::WriteLogLine(std::string_view line) {
  if (m_tabs && m_tabs->whiteNoise) m_tabs->whiteNoise->WriteLogLine(std::string(line));
}

std::string CVI_Dialog::ProfileText(std::string_view key, std::string_view fallback) {
  return Profile().getString(kv::vi::kProfileSection, key, fallback);
}

int CVI_Dialog::RunRemoteClient(std::string_view text,
                                const std::function<int(kv::ProgressSink&)>& client) {
  // A copy over a shared connection takes some milliseconds: a window for each would flicker.
  return kvgui::runOnWorkerWithCancel(this, "Virtuelle Iteration", text, kvgui::kWaitWindowAfterMs, client);
}

bool CVI_Dialog::SetConfigFile(const QString& file) {
  const bool ok = kv::vi::SetConfigFile(m_config, S(file));
  UpdateInfo();
  return ok;
}

bool CVI_Dialog::HasChannelDefinitionFile(bool drive) const {
  return !(drive ? m_config.files.driveDefinition : m_config.files.responseDefinition).empty();
}

void CVI_Dialog::StorePages() {
  m_tabs->settings->Store(m_config);
  m_tabs->inOut->Store(m_config);
  m_tabs->whiteNoise->Store(m_config);
  m_tabs->frf->SaveConfiguration(m_config);
  m_tabs->iteration->Store(m_config);
}

void CVI_Dialog::ShowPages() {
  m_tabs->settings->Show(m_config);
  m_tabs->inOut->Show(m_config);
  m_tabs->whiteNoise->Show(m_config);
  m_tabs->frf->LoadConfiguration(m_config);
  m_tabs->iteration->Show(m_config);
  UpdateInfo();
}

// The record keeps the name, which the configuration saves as "WhiteNoiseResponseFile", and the
// FRF page takes it as its response.
void CVI_Dialog::SetNoiseResponseFile(const std::string& name) {
  m_config.files.whiteNoiseResponse = CFilename(name);
  m_tabs->frf->SetNoiseResponseFile(name);
}

// The FRF page's expanded inverse goes over to the iteration page, which iterates with it.
void CVI_Dialog::SetExpandedInverseFile(const std::string& name) {
  m_expandedInverse = name;
  if (m_tabs && m_tabs->iteration && !name.empty()) {
    m_tabs->iteration->TakeExpandedInverse(name);
    SetModified(true);
  }
}

QString CVI_Dialog::LoadConfiguration() {
  QString initial;
  if (!m_config.files.model.empty()) {
    CFilename f = m_config.files.model;
    f.SetExtension("xml");
    initial = Q(f);
  }
  const std::string stored = Profile().getString("Virtual_Iteration", "XMLConfigFilename");
  if (!stored.empty()) initial = Q(stored);
  const QString path = chooseFile(false, initial);
  if (path.isEmpty()) return {};
  return LoadConfigurationFrom(path);
}

QString CVI_Dialog::LoadConfigurationFrom(const QString& path) {
  StorePages();
  if (!kv::vi::LoadViConfiguration(m_config, S(path), Report(), Profile())) return {};
  // The load has filled the solver's fields from the profile and then from the file; the page
  // takes the new solver's adapter without reading the profile again.
  ShowPages();
  m_tabs->settings->UpdateSolverPage(false, false);
  m_tabs->settings->StartModelReading();
  SetModified(false);
  Profile().writeString("Virtual_Iteration", "XMLConfigFilename", S(path));
  Profile().writeString("Last_used", "Path", S(QFileInfo(path).absolutePath() + '/'));
  UpdateInfo();
  return Q(m_config.configFile);
}

QString CVI_Dialog::GetConfigFile() {
  if (m_config.configFile.empty()) return SaveAs();
  if (!SaveConfiguration()) return {};
  SetModified(false);
  ShowPages();
  return Q(m_config.configFile);
}

QString CVI_Dialog::SaveAs() {
  QString initial = Q(m_config.configFile);
  if (initial.isEmpty()) initial = Q(Profile().getString("Virtual_Iteration", "XMLConfigFilename"));
  const QString path = chooseFile(true, initial);
  if (path.isEmpty()) return {};
  if (path.contains(' '))
    Report().show(kv::LoadString(35766),
                  "Warnung", kv::MsgIcon::Warning);
  StorePages();
  if (!kv::vi::SaveViConfiguration(m_config, S(path), Report(), Profile(), GetProgramTitle()))
    return {};
  Profile().writeString("Virtual_Iteration", "XMLConfigFilename", m_config.configFile);
  SetModified(false);
  ShowPages();
  return Q(m_config.configFile);
}

namespace {
// The save question's caption: the first line of its text.
std::string SaveCaption() { return kv::LoadString(33175).substr(0, kv::LoadString(33175).find('\n')); }
}  // namespace

QString CVI_Dialog::SaveConfigurationIfModified(bool ask) {
  if (!m_config.configFile.empty() && m_bModified && ask) {
    const kv::MsgAnswer a = Report().show(
        kv::format(kv::LoadString(4227).c_str(), m_config.configFile.c_str()), SaveCaption(),
        kv::MsgIcon::Question, kv::MsgButtons::YesNo);
    if (a == kv::MsgAnswer::Yes) return GetConfigFile();
    if (a == kv::MsgAnswer::No) return SaveAs();
    return {};
  }
  return GetConfigFile();
}

bool CVI_Dialog::MayClose() {
  // Nothing to save: the configuration on disk is what the window shows and stays as it is.
  if (!m_bModified) return true;
  // Changes are never dropped unasked, and the person may keep the window (and the program)
  // open; a save that does not happen keeps it open too. Only Yes writes the file.
  const std::string name = m_config.configFile.empty() ? S(windowTitle().remove('*').trimmed()) : m_config.configFile;
  const kv::MsgAnswer a = Report().show(kv::format(kv::LoadString(4227).c_str(), name.c_str()), SaveCaption(),
                                        kv::MsgIcon::Question, kv::MsgButtons::YesNoCancel);
  if (a == kv::MsgAnswer::No) return true;
  if (a == kv::MsgAnswer::Yes) return !GetConfigFile().isEmpty();
  return false;
}

void CVI_Dialog::closeWithoutAsking() {
  setProperty("closingDirectly", true);
  if (SubWindow()) SubWindow()->close();
  else QDialog::close();
}

void CVI_Dialog::closeEvent(QCloseEvent* event) {
  if (!property("closingDirectly").toBool() && !MayClose()) {
    event->ignore();
    return;
  }
  event->accept();
  CMDIDialog::closeEvent(event);
}

CVI_Dialog* RunDriveIterationCommand(QWidget* parent) {
  kv::vi::SetSolverProcessFactory(&NewQtSolverProcess);
  auto* dialog = new CVI_Dialog(parent);
  dialog->CreateAsMDIChild();
  return dialog;
}
