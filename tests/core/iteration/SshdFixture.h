#pragma once
// An sshd of the test's own on 127.0.0.1 at a free high port: a throwaway host key, one
// authorized user key, no PAM, no passwords, everything in the test's temporary folder. The
// client configuration names the host "rig" with that port, key and known host, so the code
// under test reaches it as a remote solver host through "-F". Stopped by its pid.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/general/ProcessRun.h"
#include "core/iteration/SolverProcess.h"
#include "support/TempDir.h"

namespace kvtest {

inline bool SshdAvailable() { return std::filesystem::exists("/usr/sbin/sshd"); }

class Sshd {
 public:
  kvtest::TempDir dir;
  std::filesystem::path clientConfig;
  std::filesystem::path knownHosts;
  std::string user;
  int port = 0;

  Sshd() {
    namespace fs = std::filesystem;
    const char* u = std::getenv("USER");
    user = (u && *u) ? u : (::getuid() == 0 ? "root" : "");
    if (user.empty()) {
      const char* l = std::getenv("LOGNAME");
      user = l ? l : "";
    }
    keygen(dir / "host_key");
    keygen(dir / "user_key");
    fs::copy_file(dir / "user_key.pub", dir / "authorized_keys");
    port = freePort();
    write(dir / "sshd_config",
          "Port " + std::to_string(port) + "\nListenAddress 127.0.0.1\nHostKey " +
              (dir / "host_key").string() + "\nAuthorizedKeysFile " +
              (dir / "authorized_keys").string() +
              "\nPidFile " + (dir / "sshd.pid").string() +
              "\nUsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
              "PubkeyAuthentication yes\nPermitRootLogin prohibit-password\nStrictModes no\n"
              "X11Forwarding no\nSubsystem sftp internal-sftp\nLogLevel ERROR\n");
    knownHosts = dir / "known_hosts";
    writeKnownHosts(dir / "host_key.pub");
    clientConfig = dir / "client_config";
    write(clientConfig, "Host rig\n  HostName 127.0.0.1\n  Port " + std::to_string(port) +
                            "\n  User " + user + "\n  IdentityFile " +
                            (dir / "user_key").string() +
                            "\n  IdentitiesOnly yes\n  UserKnownHostsFile " + knownHosts.string() +
                            "\n  GlobalKnownHostsFile /dev/null\n  LogLevel ERROR\n");
    start();
  }
  ~Sshd() { stop(); }

  void start() {
    // sshd started by root insists on its privilege-separation folder, which the system
    // service would have made.
    if (::getuid() == 0 && !std::filesystem::exists("/run/sshd")) {
      std::error_code ec;
      std::filesystem::create_directories("/run/sshd", ec);
      std::filesystem::permissions("/run/sshd", std::filesystem::perms(0755), ec);
    }
    m_process = std::make_unique<kv::vi::PosixSolverProcess>();
    m_process->Start({"/usr/sbin/sshd", "-D", "-e", "-f", (dir / "sshd_config").string()},
                     dir.path());
    // Ready once it accepts connections.
    for (int i = 0; i < 200 && !accepts(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  void stop() {
    if (m_process) m_process->Kill();
    m_process.reset();
  }
  bool running() { return m_process && m_process->Running(); }
  // Known hosts that hold another key for the host: the client must refuse it.
  void replaceKnownHostKey() {
    keygen(dir / "other_key");
    writeKnownHosts(dir / "other_key.pub");
  }

 private:
  std::unique_ptr<kv::vi::PosixSolverProcess> m_process;

  static void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static void keygen(const std::filesystem::path& p) {
    RunProgram("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", "kolvar-test", "-f", p.string()}, std::chrono::minutes(2));
  }
  void writeKnownHosts(const std::filesystem::path& pub) {
    std::ifstream in(pub);
    std::string type, key;
    in >> type >> key;
    write(knownHosts, "[127.0.0.1]:" + std::to_string(port) + " " + type + " " + key + "\n");
  }
  static int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int p = ntohs(a.sin_port);
    ::close(s);
    return p;
  }
  bool accepts() const {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
  }
};

}  // namespace kvtest
