#include "core/iteration/SolverProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace kv::vi {

namespace {
SolverProcessFactory g_factory = nullptr;

int statusOf(int wstatus) {
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return -1;
}
}  // namespace

std::unique_ptr<SolverProcess> NewSolverProcess() {
  if (g_factory) return g_factory();
  return std::make_unique<PosixSolverProcess>();
}

void SetSolverProcessFactory(SolverProcessFactory factory) { g_factory = factory; }

PosixSolverProcess::~PosixSolverProcess() {
  if (m_pid > 0 && Running()) {
    Kill();
  }
}

bool PosixSolverProcess::Start(const std::vector<std::string>& argv,
                               const std::filesystem::path& folder) {
  if (argv.empty() || m_pid > 0) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child starts in the run's folder; our own current folder is never changed.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // A group of its own, so that a kill ends what the program started too (a batch call's
  // solver, a script's children).
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  m_pid = pid;
  m_status = -1;
  return true;
}

bool PosixSolverProcess::Running() {
  if (m_pid <= 0) return false;
  int wstatus = 0;
  const pid_t r = ::waitpid(m_pid, &wstatus, WNOHANG);
  if (r == 0) return true;
  if (r == m_pid) m_status = statusOf(wstatus);
  m_pid = -1;
  return false;
}

void PosixSolverProcess::Kill() {
  if (m_pid <= 0) return;
  if (::kill(-m_pid, SIGKILL) != 0) ::kill(m_pid, SIGKILL);
  int wstatus = 0;
  if (::waitpid(m_pid, &wstatus, 0) == m_pid) m_status = statusOf(wstatus);
  m_pid = -1;
}

}  // namespace kv::vi
