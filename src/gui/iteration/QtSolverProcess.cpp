#include "gui/iteration/QtSolverProcess.h"

#include <QStringList>

#include <signal.h>
#include <unistd.h>

QtSolverProcess::~QtSolverProcess() {
  if (m_process.state() != QProcess::NotRunning) Kill();
}

bool QtSolverProcess::Start(const std::vector<std::string>& argv,
                            const std::filesystem::path& folder) {
  if (argv.empty()) return false;
  QStringList args;
  for (std::size_t i = 1; i < argv.size(); ++i) args << QString::fromStdString(argv[i]);
  if (!folder.empty()) m_process.setWorkingDirectory(QString::fromStdString(folder.string()));
  // The solver's own output goes nowhere: its log file is what the adapters read.
  m_process.setStandardOutputFile(QProcess::nullDevice());
  m_process.setStandardErrorFile(QProcess::nullDevice());
  // A group of its own, so that a kill ends what the program started too (a batch call's
  // solver, a script's children).
  m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
  m_process.start(QString::fromStdString(argv[0]), args);
  if (!m_process.waitForStarted(10000)) return false;
  m_status = -1;
  m_started = true;
  return true;
}

bool QtSolverProcess::Running() {
  // A zero wait lets QProcess notice an ended child without an event loop turn.
  if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(0) &&
      m_process.state() != QProcess::NotRunning)
    return true;
  // Ended: noticed by the wait above, or already by a turn of the event loop (a progress
  // dialog's, or the caller's own wait), which ends the state without a call of ours. The
  // status is taken either way; the state alone would leave it at -1, as if still running.
  if (m_started) {
    m_status = m_process.exitStatus() == QProcess::CrashExit ? 128 + 9 : m_process.exitCode();
    m_started = false;
  }
  return false;
}

void QtSolverProcess::Kill() {
  if (const qint64 pid = m_process.processId(); pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
  m_process.kill();
  m_process.waitForFinished(5000);
  m_status = 128 + 9;
  m_started = false;
}

std::unique_ptr<kv::vi::SolverProcess> NewQtSolverProcess() {
  return std::make_unique<QtSolverProcess>();
}
