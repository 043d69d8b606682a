#include "core/iteration/RemoteHost.h"

#include <thread>

#include "core/iteration/Mbs.h"
#include "core/iteration/SolverProcess.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace fs = std::filesystem;

namespace {

// The options every ssh connection gets: no prompt of any kind, a known host key or nothing,
// a bounded connect, no X11, no tty, no stdin taken from us.
void appendSshOptions(std::vector<std::string>& argv, const RemoteEndpoint& e) {
  argv.insert(argv.end(), {"-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=yes", "-o",
                           "ConnectTimeout=" + std::to_string(e.connectTimeoutSeconds), "-x",
                           "-T", "-n"});
  if (!e.clientConfig.empty()) argv.insert(argv.end(), {"-F", e.clientConfig});
}

// scp reads a local operand that begins with "-" as an option; "./" keeps it a file.
std::string localOperand(const std::string& file) {
  return !file.empty() && file.front() == '-' ? "./" + file : file;
}

// scp takes the same host-key strictness and connect bound as ssh: it opens a connection of its
// own, which must never ask or accept an unknown host.
std::vector<std::string> scpHead(const RemoteEndpoint& e) {
  std::vector<std::string> argv = {"scp", "-B", "-q", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=yes",
                                   "-o", "ConnectTimeout=" + std::to_string(e.connectTimeoutSeconds)};
  if (!e.clientConfig.empty()) argv.insert(argv.end(), {"-F", e.clientConfig});
  return argv;
}

}  // namespace

bool RemoteNameAcceptable(std::string_view name) {
  if (name.empty() || name.front() == '-') return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

std::string ShellQuote(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string RemoteDestination(const RemoteEndpoint& e) {
  return e.user.empty() ? e.host : e.user + "@" + e.host;
}

std::vector<std::string> ScpToRemoteArgv(const RemoteEndpoint& e, const std::string& localFile,
                                         const std::string& remotePath) {
  std::vector<std::string> argv = scpHead(e);
  argv.push_back(localOperand(localFile));
  argv.push_back(RemoteDestination(e) + ":" + remotePath);
  return argv;
}

std::vector<std::string> ScpFromRemoteArgv(const RemoteEndpoint& e, const std::string& remoteFile,
                                           const std::string& localFile) {
  std::vector<std::string> argv = scpHead(e);
  argv.push_back(RemoteDestination(e) + ":" + remoteFile);
  argv.push_back(localOperand(localFile));
  return argv;
}

std::vector<std::string> SshArgv(const RemoteEndpoint& e, const std::string& command) {
  std::vector<std::string> argv = {"ssh"};
  appendSshOptions(argv, e);
  argv.push_back(RemoteDestination(e));
  argv.push_back(command);
  return argv;
}

std::string RemoteExistsCommand(std::string_view remotePath) {
  return "test -e " + ShellQuote(remotePath);
}

std::string GroupRecordingCommand(const std::string& groupFile, const std::string& command) {
  // The shell of the command leads no group of its own: its group is the session the remote
  // server made for this connection, which holds the script and its solver.
  const std::string f = ShellQuote(groupFile);
  return "ps -o pgid= -p $$ > " + f + "; " + command + "; s=$?; rm -f " + f + "; exit $s";
}

std::string GroupKillCommand(const std::string& groupFile) {
  const std::string f = ShellQuote(groupFile);
  return "g=$(tr -d ' ' < " + f + " 2>/dev/null); test -n \"$g\" && { kill -TERM -- -\"$g\"; sleep 1; kill -KILL -- -\"$g\"; } 2>/dev/null; rm -f " + f;
}

std::string LoggedCommandLine(const std::vector<std::string>& argv) {
  std::string out;
  for (const std::string& a : argv) {
    if (!out.empty()) out += ' ';
    if (a.find(' ') != std::string::npos)
      out += '"' + a + '"';
    else
      out += a;
  }
  return out;
}

std::string CopyToRemoteLogLine(const std::vector<std::string>& argv, std::uintmax_t localSize) {
  return "Copy to Remote   :" + LoggedCommandLine(argv) + " Local-Size :" +
         std::to_string(localSize) + " Bytes";
}

std::string CopyFromRemoteLogLine(const std::vector<std::string>& argv, std::uintmax_t localSize) {
  return "Copy from Remote :" + LoggedCommandLine(argv) + " Local-Size :" +
         std::to_string(localSize) + " Bytes";
}

std::string ExecuteRemoteLogLine(const std::vector<std::string>& argv) {
  return "Remote excute    :" + LoggedCommandLine(argv);
}

int RunClient(const std::vector<std::string>& argv, const fs::path& folder,
              std::chrono::milliseconds timeout) {
  std::unique_ptr<SolverProcess> p = NewSolverProcess();
  if (!p->Start(argv, folder)) return -1;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto pause = std::chrono::milliseconds(2);
  while (p->Running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      p->Kill();
      return 255;
    }
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(50)) pause *= 2;
  }
  return p->ExitStatus();
}

std::uintmax_t LocalFileSize(const fs::path& folder, const std::string& file) {
  std::error_code ec;
  fs::path p(file);
  if (p.is_relative()) p = folder / p;
  const std::uintmax_t n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

// ---- The operations of the solver interface ---------------------------------------------------

namespace {

bool acceptable(ViContext& context, const std::string& user, const std::string& host) {
  if ((user.empty() || RemoteNameAcceptable(user)) && RemoteNameAcceptable(host)) return true;
  context.Report().show(kv::LoadString(39950) +
                            user + "@" + host,
                        "Fehler! ", kv::MsgIcon::Error);
  return false;
}

RemoteEndpoint endpointOf(ViContext& context, const std::string& user, const std::string& host) {
  RemoteEndpoint e;
  e.user = user;
  e.host = host;
  e.clientConfig = context.ProfileText(kRemoteClientConfigKey, "");
  return e;
}

std::chrono::milliseconds seconds(int s) { return std::chrono::milliseconds(1000LL * s); }

}  // namespace

CMBS::RemoteResult CMBS::CopyToRemote(const std::string& user, const std::string& host,
                                      const fs::path& workingDirectory,
                                      const std::string& localFile, const std::string& remotePath) {
  if (!acceptable(*m_pTabCtrl, user, host)) return RemoteResult::Failed;
  const RemoteEndpoint e = endpointOf(*m_pTabCtrl, user, host);
  const auto argv = ScpToRemoteArgv(e, localFile, remotePath);
  const int status = RunClient(argv, workingDirectory, seconds(e.copyTimeoutSeconds));
  if (status < 0) return RemoteResult::Failed;
  m_pTabCtrl->WriteLogLine(CopyToRemoteLogLine(argv, LocalFileSize(workingDirectory, localFile)));
  return status == 0 ? RemoteResult::Done : RemoteResult::Failed;
}

CMBS::RemoteResult CMBS::CopyFromRemote(const std::string& user, const std::string& host,
                                        const fs::path& workingDirectory,
                                        const std::string& remoteFile,
                                        const std::string& localFile) {
  if (!acceptable(*m_pTabCtrl, user, host)) return RemoteResult::Failed;
  const RemoteEndpoint e = endpointOf(*m_pTabCtrl, user, host);
  const auto argv = ScpFromRemoteArgv(e, remoteFile, localFile);
  const int status = RunClient(argv, workingDirectory, seconds(e.copyTimeoutSeconds));
  if (status < 0) return RemoteResult::Failed;
  m_pTabCtrl->WriteLogLine(
      CopyFromRemoteLogLine(argv, LocalFileSize(workingDirectory, localFile)));
  if (status == 0) return RemoteResult::Done;
  // scp gives the same status for a missing file and a lost connection; ask the host which.
  const int test = RunClient(SshArgv(e, RemoteExistsCommand(remoteFile)), workingDirectory,
                             seconds(e.connectTimeoutSeconds + 10));
  return test == 1 ? RemoteResult::Absent : RemoteResult::Failed;
}

bool CMBS::ExecuteRemote(const std::string& user, const std::string& host,
                         const fs::path& workingDirectory, const std::string& command,
                         const std::string& groupFile) {
  if (!acceptable(*m_pTabCtrl, user, host)) return false;
  const auto argv =
      SshArgv(endpointOf(*m_pTabCtrl, user, host), groupFile.empty() ? command : GroupRecordingCommand(groupFile, command));
  m_process = NewSolverProcess();
  m_exitTaken = false;
  if (!m_process->Start(argv, workingDirectory)) {
    m_process.reset();
    return false;
  }
  m_pTabCtrl->WriteLogLine(ExecuteRemoteLogLine(argv));
  if (!groupFile.empty()) m_remoteGroups.push_back({user, host, groupFile});
  return true;
}

void CMBS::StopRemoteRuns() {
  // Each over a connection of its own with the same options: the client of the run may be gone.
  for (const RemoteGroup& g : m_remoteGroups) {
    const RemoteEndpoint e = endpointOf(*m_pTabCtrl, g.user, g.host);
    const auto argv = SshArgv(e, GroupKillCommand(g.file));
    m_pTabCtrl->WriteLogLine(ExecuteRemoteLogLine(argv));
    RunClient(argv, fs::temp_directory_path(), seconds(e.connectTimeoutSeconds + 10));
  }
  m_remoteGroups.clear();
}

}  // namespace kv::vi
