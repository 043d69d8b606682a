#include "core/iteration/RemoteHost.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "core/iteration/Mbs.h"
#include "core/iteration/SolverProcess.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace fs = std::filesystem;

namespace {

// What every client gets, ssh and scp alike: no prompt of any kind, a known host key or nothing,
// a bounded connect, and the run's shared connection when it has one (a master that a crashed
// program left behind ends by itself after the persist time).
void appendConnectionOptions(std::vector<std::string>& argv, const RemoteEndpoint& e) {
  argv.insert(argv.end(), {"-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=yes", "-o",
                           "ConnectTimeout=" + std::to_string(e.connectTimeoutSeconds)});
  if (!e.controlPath.empty())
    argv.insert(argv.end(), {"-o", "ControlMaster=auto", "-o", "ControlPath=" + e.controlPath, "-o",
                             "ControlPersist=" + std::to_string(e.persistSeconds)});
  if (!e.clientConfig.empty()) argv.insert(argv.end(), {"-F", e.clientConfig});
}

// ssh besides: no X11, no tty, no stdin taken from us.
void appendSshOptions(std::vector<std::string>& argv, const RemoteEndpoint& e) {
  appendConnectionOptions(argv, e);
  argv.insert(argv.end(), {"-x", "-T", "-n"});
}

// scp reads a local operand that begins with "-" as an option; "./" keeps it a file.
std::string localOperand(const std::string& file) {
  return !file.empty() && file.front() == '-' ? "./" + file : file;
}

// scp takes the same host-key strictness and connect bound as ssh: it opens a connection of its
// own, which must never ask or accept an unknown host.
std::vector<std::string> scpHead(const RemoteEndpoint& e) {
  std::vector<std::string> argv = {"scp", "-B", "-q"};
  appendConnectionOptions(argv, e);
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

std::vector<std::string> SshCloseSharedArgv(const RemoteEndpoint& e) {
  std::vector<std::string> argv = {"ssh"};
  appendSshOptions(argv, e);
  argv.insert(argv.end(), {"-O", "exit", RemoteDestination(e)});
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
              std::chrono::milliseconds timeout, kv::ProgressSink* sink, std::unique_ptr<SolverProcess> process) {
  std::unique_ptr<SolverProcess> p = process ? std::move(process) : NewSolverProcess();
  if (!p->Start(argv, folder)) return -1;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto pause = std::chrono::milliseconds(2);
  while (p->Running()) {
    if (sink && sink->processEvents()) {
      p->Kill();
      return kClientCancelled;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      p->Kill();
      return 255;
    }
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(50)) pause *= 2;
  }
  return p->ExitStatus();
}

fs::path MakePrivateSocketFolder() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "kolvar-ssh-XXXXXX").string();
  if (ec) return {};
  // mkdtemp makes the folder with mode 0700 under a name nobody could have taken before.
  if (!::mkdtemp(pattern.data())) return {};
  return fs::path(pattern);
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

std::chrono::milliseconds seconds(int s) { return std::chrono::milliseconds(1000LL * s); }

// A socket path must fit a Unix socket address (108 bytes with its end), and the master binds
// it first under a temporary name 17 bytes longer: the folder's name and ssh's 40-digit hash of
// the connection have to fit into what is left.
constexpr std::size_t kSocketPathRoom = 90;

// The name a fetch writes before the file is complete; renamed to the file's own only then.
std::string partialName(const std::string& file) { return file + ".part"; }

fs::path inFolder(const fs::path& folder, const std::string& file) {
  const fs::path p(file);
  return p.is_relative() ? folder / p : p;
}

}  // namespace

int ViContext::RunRemoteClient(std::string_view, const std::function<int(kv::ProgressSink&)>& client) {
  kv::NullProgressSink none;
  return client(none);
}

RemoteEndpoint CMBS::Endpoint(const std::string& user, const std::string& host) {
  RemoteEndpoint e;
  e.user = user;
  e.host = host;
  e.clientConfig = m_pTabCtrl->ProfileText(kRemoteClientConfigKey, "");
  // Every client of a run goes over one connection: a new OpenSSH connection per copy cost
  // most of a remote run's time. Without a private folder the clients connect one by one.
  if (m_socketFolder.empty()) m_socketFolder = MakePrivateSocketFolder();
  const std::string socket = (m_socketFolder / "%C").string();
  if (!m_socketFolder.empty() && socket.size() + 40 - 2 <= kSocketPathRoom) {
    e.controlPath = socket;
    const SharedHost key{user, host, e.clientConfig};
    if (std::find(m_sharedHosts.begin(), m_sharedHosts.end(), key) == m_sharedHosts.end())
      m_sharedHosts.push_back(key);
  }
  return e;
}

void CMBS::CloseSharedConnections() {
  if (m_ending) return LeaveTheStopBehind();
  if (m_socketFolder.empty()) return;
  for (const SharedHost& h : m_sharedHosts) {
    RemoteEndpoint e;
    e.user = h.user;
    e.host = h.host;
    e.clientConfig = h.clientConfig;
    e.controlPath = (m_socketFolder / "%C").string();
    // Speaks to the master over its socket only (no connection is made): quick, and nothing
    // when the master has gone already; a master that does not answer is waited for as the
    // kills are, so the window goes on.
    waitThroughContext(kv::format(kv::LoadString(64011).c_str(), RemoteDestination(e).c_str()), false,
                       [&](kv::ProgressSink& sink) {
                         return RunClient(SshCloseSharedArgv(e), fs::temp_directory_path(), seconds(10), &sink);
                       });
  }
  m_sharedHosts.clear();
  std::error_code ec;
  fs::remove_all(m_socketFolder, ec);
  m_socketFolder.clear();
}

void CMBS::LeaveTheStopBehind() {
  // The kills of the remote runs, then the ends of the shared connections they go over, then
  // the sockets' folder: everything from what the adapter kept, nothing asked of its window,
  // which may be going with it. The clients are plain processes (no Qt object outlives the
  // thread that made it); one whose host does not answer is ended at its limit.
  struct Client {
    std::vector<std::string> argv;
    std::chrono::milliseconds timeout;
  };
  std::vector<Client> clients;
  const std::string socket = m_socketFolder.empty() ? std::string() : (m_socketFolder / "%C").string();
  const auto endpointOf = [&](const std::string& user, const std::string& host, const std::string& config) {
    RemoteEndpoint e;
    e.user = user;
    e.host = host;
    e.clientConfig = config;
    if (std::find(m_sharedHosts.begin(), m_sharedHosts.end(), SharedHost{user, host, config}) != m_sharedHosts.end())
      e.controlPath = socket;
    return e;
  };
  for (const RemoteGroup& g : m_remoteGroups) {
    const RemoteEndpoint e = endpointOf(g.user, g.host, g.clientConfig);
    clients.push_back({SshArgv(e, GroupKillCommand(g.file)), seconds(e.connectTimeoutSeconds + 10)});
  }
  m_remoteGroups.clear();
  for (const SharedHost& h : m_sharedHosts)
    clients.push_back({SshCloseSharedArgv(endpointOf(h.user, h.host, h.clientConfig)), seconds(10)});
  m_sharedHosts.clear();
  const fs::path folder = std::exchange(m_socketFolder, fs::path());
  if (clients.empty() && folder.empty()) return;
  std::thread([clients = std::move(clients), folder] {
    for (const Client& c : clients)
      RunClient(c.argv, fs::temp_directory_path(), c.timeout, nullptr, std::make_unique<PosixSolverProcess>());
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }).detach();
}

int CMBS::waitThroughContext(const std::string& text, bool cancelEndsRun,
                             const std::function<int(kv::ProgressSink&)>& job) {
  m_cancelClient.store(false);
  const bool waiting = std::exchange(m_waitingForClient, true);
  const int status = m_pTabCtrl->RunRemoteClient(text, [&](kv::ProgressSink& sink) {
    // The page's own "Abbrechen" counts as the window's.
    struct Either final : kv::ProgressSink {
      kv::ProgressSink& window;
      std::atomic<bool>& page;
      Either(kv::ProgressSink& w, std::atomic<bool>& p) : window(w), page(p) {}
      bool processEvents() override { return window.processEvents() || page.load(); }
    } either(sink, m_cancelClient);
    return job(either);
  });
  m_waitingForClient = waiting;
  if (status == kClientCancelled || m_cancelClient.exchange(false)) {
    if (cancelEndsRun) cancelledByClient();
    return kClientCancelled;
  }
  return status;
}

int CMBS::waitForClient(const std::vector<std::string>& argv, const fs::path& folder,
                        std::chrono::milliseconds timeout, const std::string& text) {
  return waitThroughContext(text, true, [&](kv::ProgressSink& sink) { return RunClient(argv, folder, timeout, &sink); });
}

void CMBS::cancelledByClient() {
  // As "Abbrechen" during the solver's run: what the run started ends, and the pages see a run
  // that ended without a result.
  m_clientCancelled = true;
  StopSolver();
  EndRun(false);
}

CMBS::RemoteResult CMBS::CopyToRemote(const std::string& user, const std::string& host,
                                      const fs::path& workingDirectory,
                                      const std::string& localFile, const std::string& remotePath) {
  if (!acceptable(*m_pTabCtrl, user, host)) return RemoteResult::Failed;
  const RemoteEndpoint e = Endpoint(user, host);
  const auto argv = ScpToRemoteArgv(e, localFile, remotePath);
  const int status = waitForClient(argv, workingDirectory, seconds(e.copyTimeoutSeconds),
                                   kv::format(kv::LoadString(64002).c_str(), localFile.c_str()));
  if (status == kClientCancelled) return RemoteResult::Cancelled;
  if (status < 0) return RemoteResult::Failed;
  m_pTabCtrl->WriteLogLine(CopyToRemoteLogLine(argv, LocalFileSize(workingDirectory, localFile)));
  return status == 0 ? RemoteResult::Done : RemoteResult::Failed;
}

CMBS::RemoteResult CMBS::CopyFromRemote(const std::string& user, const std::string& host,
                                        const fs::path& workingDirectory,
                                        const std::string& remoteFile,
                                        const std::string& localFile) {
  if (!acceptable(*m_pTabCtrl, user, host)) return RemoteResult::Failed;
  const RemoteEndpoint e = Endpoint(user, host);
  // scp writes into its target as the bytes come: a fetch cut short (cancel, timeout, lost
  // connection) must not leave a piece where a result or a log is read.
  const std::string part = partialName(localFile);
  const auto argv = ScpFromRemoteArgv(e, remoteFile, part);
  const int status = waitForClient(argv, workingDirectory, seconds(e.copyTimeoutSeconds),
                                   kv::format(kv::LoadString(64003).c_str(), remoteFile.c_str()));
  std::error_code ec;
  if (status != 0) fs::remove(inFolder(workingDirectory, part), ec);
  if (status == kClientCancelled) return RemoteResult::Cancelled;
  if (status < 0) return RemoteResult::Failed;
  if (status == 0) {
    fs::rename(inFolder(workingDirectory, part), inFolder(workingDirectory, localFile), ec);
    if (ec) {
      fs::remove(inFolder(workingDirectory, part), ec);
      return RemoteResult::Failed;
    }
  }
  m_pTabCtrl->WriteLogLine(
      CopyFromRemoteLogLine(argv, LocalFileSize(workingDirectory, localFile)));
  if (status == 0) return RemoteResult::Done;
  // scp gives the same status for a missing file and a lost connection; ask the host which.
  const int test = waitForClient(SshArgv(e, RemoteExistsCommand(remoteFile)), workingDirectory,
                                 seconds(e.connectTimeoutSeconds + 10),
                                 kv::format(kv::LoadString(64004).c_str(), remoteFile.c_str()));
  if (test == kClientCancelled) return RemoteResult::Cancelled;
  return test == 1 ? RemoteResult::Absent : RemoteResult::Failed;
}

bool CMBS::ExecuteRemote(const std::string& user, const std::string& host,
                         const fs::path& workingDirectory, const std::string& command,
                         const std::string& groupFile) {
  if (!acceptable(*m_pTabCtrl, user, host)) return false;
  const RemoteEndpoint e = Endpoint(user, host);
  const auto argv = SshArgv(e, groupFile.empty() ? command : GroupRecordingCommand(groupFile, command));
  m_process = NewSolverProcess();
  m_exitTaken = false;
  if (!m_process->Start(argv, workingDirectory)) {
    m_process.reset();
    return false;
  }
  m_pTabCtrl->WriteLogLine(ExecuteRemoteLogLine(argv));
  if (!groupFile.empty()) m_remoteGroups.push_back({user, host, groupFile, e.clientConfig});
  return true;
}

void CMBS::StopRemoteRuns() {
  if (m_ending) return LeaveTheStopBehind();
  // Each over the run's connection with the same options (a new one when the stop ended the
  // master with the clients): the client of the run may be gone. Part of the stop itself, so
  // a cancel ends only the waits for the kills (the person gave up on a host that does not
  // answer), never the stop.
  std::vector<RemoteGroup> groups = std::move(m_remoteGroups);
  m_remoteGroups.clear();
  for (const RemoteGroup& g : groups) {
    const RemoteEndpoint e = Endpoint(g.user, g.host);
    const auto argv = SshArgv(e, GroupKillCommand(g.file));
    m_pTabCtrl->WriteLogLine(ExecuteRemoteLogLine(argv));
    const auto timeout = seconds(e.connectTimeoutSeconds + 10);
    const int status =
        waitThroughContext(kv::format(kv::LoadString(64011).c_str(), RemoteDestination(e).c_str()), false,
                           [&](kv::ProgressSink& sink) { return RunClient(argv, fs::temp_directory_path(), timeout, &sink); });
    if (status == kClientCancelled) break;
  }
}

namespace {

// Copies `from` to `part` in pieces, asking the sink between them; 0, an errno, or
// kClientCancelled. The part keeps the source's permissions, as a copy of the file would.
int copyInPieces(const std::string& from, const std::string& part, kv::ProgressSink& sink) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st {};
  const mode_t mode = ::fstat(in, &st) == 0 ? (st.st_mode & 07777) : 0644;
  const int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return e;
  }
  int result = 0;
  std::vector<char> buffer(std::size_t{1} << 20);
  for (;;) {
    if (sink.processEvents()) {
      result = kClientCancelled;
      break;
    }
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = errno;
      break;
    }
    if (n == 0) break;
    for (ssize_t at = 0; at < n;) {
      const ssize_t w = ::write(out, buffer.data() + at, static_cast<std::size_t>(n - at));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        result = errno;
        break;
      }
      at += w;
    }
    if (result != 0) break;
  }
  if (result == 0 && ::fchmod(out, mode) != 0) result = errno;
  if (::close(out) != 0 && result == 0) result = errno;
  ::close(in);
  return result;
}

}  // namespace

CMBS::RemoteResult CMBS::CopyLocal(const std::string& from, const std::string& to, std::error_code& ec) {
  ec.clear();
  const std::string part = partialName(to);
  const int status = waitThroughContext(kv::format(kv::LoadString(64010).c_str(), from.c_str()), true,
                                        [&](kv::ProgressSink& sink) { return copyInPieces(from, part, sink); });
  std::error_code removed;
  if (status != 0) fs::remove(part, removed);
  if (status == kClientCancelled) return RemoteResult::Cancelled;
  if (status != 0) {
    ec = std::error_code(status, std::generic_category());
    return RemoteResult::Failed;
  }
  fs::rename(part, to, ec);
  if (ec) {
    fs::remove(part, removed);
    return RemoteResult::Failed;
  }
  return RemoteResult::Done;
}

}  // namespace kv::vi
