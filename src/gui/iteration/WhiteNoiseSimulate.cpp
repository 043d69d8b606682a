// The white-noise page's "Simuliere" button, its poll timer and its tray icon. The run itself
// is kv::vi::SimulateRun in core; this file only shows it.
#include <QApplication>
#include <QStyle>

#include "core/iteration/MotionSolve.h"
#include "gui/iteration/ViDialog.h"
#include "gui/iteration/ViPages.h"
#include "gui/iteration/ViText.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"

using kvgui::vi::Q;

namespace {
constexpr const char* kWnBalloonTitle = "Kolvar-Lab / Virtual Iteration";
constexpr int kWnBalloonMs = 10000;
// The two pictures alternate at this interval, so a full blink takes 400 ms.
constexpr int kWnAnimationMs = 200;
// The page's timer looks often whether a poll is due; the poll's own clock sets the pace.
constexpr int kWnTimerMs = 250;

// Frames 0 and 1 are the pair the animation swaps between; any other number gives the finished
// picture, which the icon also carries before its first run.
QIcon wnTrayIcon(int frame) {
  QStyle* s = QApplication::style();
  switch (frame) {
    case 0: return s->standardIcon(QStyle::SP_MediaPlay);         // running, first picture
    case 1: return s->standardIcon(QStyle::SP_MediaPause);        // running, second / aborted
    default: return s->standardIcon(QStyle::SP_DialogApplyButton);  // finished
  }
}
}  // namespace

// Needs the simulate button to exist already, since it connects to it. The timers and the tray
// icon are children of the page and go with it; the callback captures `this`, so the run object
// must not be used after the page is gone.
void CVI_white_noise::setUpSimulate() {
  kv::vi::LinkMotionSolveAdapter();
  m_simulateRun = std::make_unique<kv::vi::SimulateRun>(
      m_dialog, kv::clock(), [this](bool enable, unsigned text) { EnableSimulateButton(enable, text); });
  m_pollTimer = new QTimer(this);
  m_pollTimer->setInterval(kWnTimerMs);
  connect(m_pollTimer, &QTimer::timeout, this, &CVI_white_noise::OnTimer);
  m_trayAnimation = new QTimer(this);
  m_trayAnimation->setInterval(kWnAnimationMs);
  connect(m_trayAnimation, &QTimer::timeout, this, [this] {
    // The flip works only while m_trayFrame is 0 or 1; ShowTrayRunning sets it to 0 before it
    // starts the timer.
    m_trayFrame = 1 - m_trayFrame;
    if (m_tray) m_tray->setIcon(wnTrayIcon(m_trayFrame));
  });
  // Without a tray (offscreen, some desktops) the icon is left out and the balloons only noted.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    // The icon is created hidden; ShowTrayRunning makes it visible with the first run.
    m_tray = new QSystemTrayIcon(wnTrayIcon(2), this);
    m_tray->setToolTip(QStringLiteral("ZDL / Kolvar-LAB / Virtual Iteration"));
  }
  connect(simulate, &QPushButton::clicked, this, &CVI_white_noise::OnSimulate);
}

kv::vi::SimulateRun& CVI_white_noise::SimulateRunState() { return *m_simulateRun; }

void CVI_white_noise::EnableSimulateButton(bool enable, unsigned textId) {
  simulate->setEnabled(enable);
  simulate->setText(Q(kv::LoadString(textId)));
}

bool CVI_white_noise::CheckModelChannels() {
  const ViConfig& c = m_dialog.Config();
  const kv::vi::ModelChannelLists& model = m_dialog.tabs()->inOut->modelLists;
  // A page without the drive-file box leaves this pointer null, which counts as no drive file.
  const QCheckBox* binary = m_dialog.tabs()->inOut->input->useDriveFile;
  return kv::vi::CheckModelChannels(c, binary && binary->isChecked(), c.solverIndex, model.driveIds,
                                    model.responseIds, m_dialog.Report());
}

// Handles every press of the button, whether a run is going or not, so the request is filled from
// the widgets each time and the result of Press decides about the poll timer.
void CVI_white_noise::OnSimulate() {
  kv::vi::CMBS* adapter = m_dialog.tabs()->settings->Adapter();
  kv::vi::SimulateRequest request;
  const QCheckBox* binary = m_dialog.tabs()->inOut->input->useDriveFile;
  request.binaryDrive = binary && binary->isChecked();
  request.parallelRuns = severalLicences->isChecked();
  request.kindOfDrive = sequential->isChecked() ? 1 : 0;
  request.modelBeingRead = m_dialog.tabs()->settings->IsReadingModel();
  request.model = &m_dialog.tabs()->inOut->modelLists;
  // Without a run, the shape cells typed last go into the record before it is saved, so the
  // configuration file holds them. During a run nothing is stored and request.configFile keeps its
  // default.
  if (!m_dialog.RunState().m_bRunning) {
    ReadShapeGrid(m_dialog.Config());
    request.configFile = kvgui::vi::S(m_dialog.SaveConfigurationIfModified(true));
  }
  const auto pressed = m_simulateRun->Press(adapter, request);
  if (pressed == kv::vi::SimulateRun::Pressed::Started) m_pollTimer->start();
  else m_pollTimer->stop();
}

// The adapter is fetched anew at each tick because a solver change replaces the one held by the
// settings page.
void CVI_white_noise::OnTimer() {
  m_simulateRun->Tick(m_dialog.tabs()->settings->Adapter());
  if (!m_simulateRun->Polling()) m_pollTimer->stop();
}

void CVI_white_noise::ShowTrayRunning() {
  m_trayFrame = 0;
  m_trayAnimation->start();
  lastBalloon = QStringLiteral("Iteration running!");
  if (m_tray) {
    m_tray->setIcon(wnTrayIcon(0));
    m_tray->show();
    m_tray->showMessage(kWnBalloonTitle, lastBalloon, QSystemTrayIcon::NoIcon, kWnBalloonMs);
  }
}

void CVI_white_noise::ShowTrayFinished(bool ok) {
  // The animation has to stop first, or its next tick would replace the final picture.
  m_trayAnimation->stop();
  lastBalloon = ok ? QStringLiteral("Iteration finished!") : QStringLiteral("Iteration aborted!");
  if (m_tray) {
    m_tray->setIcon(wnTrayIcon(ok ? 2 : 1));
    m_tray->showMessage(kWnBalloonTitle, lastBalloon, QSystemTrayIcon::NoIcon, kWnBalloonMs);
  }
}

void CVI_white_noise::WriteLogLine(const std::string& text) {
  m_simulateRun->WriteRunLogLine(m_dialog.Config(), text);
}
