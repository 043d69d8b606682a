#pragma once
// The remote solver host, reached through OpenSSH's scp and ssh from PATH.
//
// Every client is started with an argument vector, never through a local shell, so no file name
// can turn into a local command. Authentication is by key only (batch mode: a missing key or an
// unknown host key fails instead of asking), no X11 forwarding, no tty. scp speaks SFTP in
// OpenSSH 9, so its remote paths are taken literally and need no quoting; a command run through
// ssh is a line for the remote shell, so every path in it is single-quoted. A user or host that
// begins with "-" would be read by the clients as an option and is refused.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
class ProgressSink;
}

namespace kv::vi {

class SolverProcess;

// Where and how the clients connect. `clientConfig` is the optional client configuration file
// (-F) of the profile; empty leaves the user's own. With a `controlPath` (a socket in a folder
// only this user may enter) the clients of one run share one connection: the first becomes its
// master, which ends `persistSeconds` after its last client unless closed before.
struct RemoteEndpoint {
  std::string user;
  std::string host;
  std::string clientConfig;
  int connectTimeoutSeconds = 20;
  int copyTimeoutSeconds = 600;
  std::string controlPath;
  int persistSeconds = 30;
};

// The profile key of the client configuration file (section "Virtual_Iteration").
inline constexpr const char* kRemoteClientConfigKey = "RemoteClientConfigFile";

// False for an empty name or one that begins with "-" or holds white space or a control byte.
bool RemoteNameAcceptable(std::string_view name);
// The name in single quotes for a POSIX shell ('it'\''s').
std::string ShellQuote(std::string_view text);

// "user@host", or the host alone for an empty user.
std::string RemoteDestination(const RemoteEndpoint& e);
std::vector<std::string> ScpToRemoteArgv(const RemoteEndpoint& e, const std::string& localFile,
                                         const std::string& remotePath);
std::vector<std::string> ScpFromRemoteArgv(const RemoteEndpoint& e, const std::string& remoteFile,
                                           const std::string& localFile);
// `command` is one line for the remote shell, passed as one argument.
std::vector<std::string> SshArgv(const RemoteEndpoint& e, const std::string& command);
// Ends the shared connection of `e` (ssh -O exit); its clients end with it.
std::vector<std::string> SshCloseSharedArgv(const RemoteEndpoint& e);
// "test -e '<path>'": status 0 present, 1 absent.
std::string RemoteExistsCommand(std::string_view remotePath);
// `command` run so that its process group is recorded in `groupFile` (a remote path) while it
// runs; the file goes when it ends.
std::string GroupRecordingCommand(const std::string& groupFile, const std::string& command);
// Ends the process group recorded in `groupFile`, if any, and removes the file.
std::string GroupKillCommand(const std::string& groupFile);

// The program and its arguments joined by blanks as the run log shows them; an argument holding
// a blank is written in double quotes.
std::string LoggedCommandLine(const std::vector<std::string>& argv);
std::string CopyToRemoteLogLine(const std::vector<std::string>& argv, std::uintmax_t localSize);
std::string CopyFromRemoteLogLine(const std::vector<std::string>& argv, std::uintmax_t localSize);
std::string ExecuteRemoteLogLine(const std::vector<std::string>& argv);

// Runs a client to its end within `timeout` (killed after it); the exit status, -1 when it could
// not start, 255 after a timeout (what ssh gives for a failed connection). With a `sink` it is
// asked at every look at the client whether the person cancelled: the client is then killed
// and kClientCancelled returned. The client runs as a `process` given, else as the installed
// factory makes one.
inline constexpr int kClientCancelled = -2;
int RunClient(const std::vector<std::string>& argv, const std::filesystem::path& folder,
              std::chrono::milliseconds timeout, kv::ProgressSink* sink = nullptr,
              std::unique_ptr<SolverProcess> process = nullptr);

// A folder for the sockets of shared connections that only this user may enter (0700, made
// anew under the temporary folder); empty when it cannot be made.
std::filesystem::path MakePrivateSocketFolder();

// The size of a local file for the log line, 0 when it does not exist.
std::uintmax_t LocalFileSize(const std::filesystem::path& folder, const std::string& file);

}  // namespace kv::vi
