#include "core/iteration/RemoteHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AdapterRunSupport.h"
#include "InertAdapter.h"
#include "SshdFixture.h"
#include "core/iteration/Mbs.h"
#include "platform/UserReport.h"

using namespace kv::vi;
namespace fs = std::filesystem;

namespace {

TEST(RemoteHostTest, CommandLinesAndLogLinesAreArgumentVectors) {
  RemoteEndpoint e{"sim", "rig7", "/home/sim/.ssh/rig.conf", 20, 600};
  const auto to = ScpToRemoteArgv(e, "/home/sim/car/car_input.if2", "/data/car/car_input.if2");
  EXPECT_EQ(CopyToRemoteLogLine(to, 20480),
            // scp is as strict about the host as ssh, and its connect is bounded too.
            "Copy to Remote   :scp -B -q -o BatchMode=yes -o StrictHostKeyChecking=yes -o ConnectTimeout=20 -F /home/sim/.ssh/rig.conf /home/sim/car/car_input.if2 "
            "sim@rig7:/data/car/car_input.if2 Local-Size :20480 Bytes");
  const auto from = ScpFromRemoteArgv(e, "/data/my car/out.csv", "/home/sim/my car/out.csv");
  // A name with a blank stays one argument; the log shows it in double quotes.
  EXPECT_EQ(from.size(), 13u);
  EXPECT_EQ(from[11], "sim@rig7:/data/my car/out.csv");
  EXPECT_EQ(CopyFromRemoteLogLine(from, 0),
            "Copy from Remote :scp -B -q -o BatchMode=yes -o StrictHostKeyChecking=yes -o ConnectTimeout=20 -F /home/sim/.ssh/rig.conf \"sim@rig7:/data/my car/out.csv\" "
            "\"/home/sim/my car/out.csv\" Local-Size :0 Bytes");
  const auto ssh = SshArgv(e, "sh " + ShellQuote("/data/car/runsimulation.sh"));
  const std::string line = ExecuteRemoteLogLine(ssh);
  EXPECT_EQ(line.rfind("Remote excute    :ssh -o BatchMode=yes ", 0), 0u) << line;
  EXPECT_NE(line.find(" -o StrictHostKeyChecking=yes "), std::string::npos);
  EXPECT_NE(line.find(" -o ConnectTimeout=20 "), std::string::npos);
  EXPECT_NE(line.find(" -x "), std::string::npos);   // no X11
  EXPECT_NE(line.find(" -T "), std::string::npos);   // no tty
  EXPECT_EQ(line.find(" -X"), std::string::npos);
  EXPECT_NE(line.find(" -F /home/sim/.ssh/rig.conf "), std::string::npos);
  const std::string tail = " sim@rig7 \"sh '/data/car/runsimulation.sh'\"";
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  // No password option anywhere, and without a client configuration no -F.
  for (const auto* argv : {&to, &from, &ssh})
    for (const std::string& a : *argv) EXPECT_EQ(a.find("-pw"), std::string::npos);
  e.clientConfig.clear();
  const auto plain = ScpToRemoteArgv(e, "-odd.if2", "/d/x");
  EXPECT_EQ(LoggedCommandLine(plain), "scp -B -q -o BatchMode=yes -o StrictHostKeyChecking=yes -o ConnectTimeout=20 ./-odd.if2 sim@rig7:/d/x");
}

TEST(RemoteHostTest, NamesAndQuoting) {
  struct Case {
    const char* name;
    bool ok;
  };
  for (const Case c : {Case{"sim", true}, Case{"rig7.example.org", true}, Case{"-oProxyCommand=x", false},
                       Case{"-", false}, Case{"", false}, Case{"a b", false}, Case{"a\tb", false},
                       Case{"a\nb", false}})
    EXPECT_EQ(RemoteNameAcceptable(c.name), c.ok) << c.name;
  EXPECT_EQ(ShellQuote("/data/my car/x.sh"), "'/data/my car/x.sh'");
  EXPECT_EQ(ShellQuote("it's; rm -rf ~"), "'it'\\''s; rm -rf ~'");
  EXPECT_EQ(RemoteExistsCommand("/a b/c"), "test -e '/a b/c'");
}

class RemoteOps final : public vitest::InertAdapter {
 public:
  explicit RemoteOps(ViContext& c) : InertAdapter(c, 1) {}
  using CMBS::CopyFromRemote;
  using CMBS::CloseSharedConnections;
  using CMBS::CopyToRemote;
  using CMBS::ExecuteRemote;
  using CMBS::RemoteResult;
  // Waits for the started ssh and gives its exit status.
  int WaitExecuted() {
    for (int i = 0; i < 1000 && m_process->Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_process->ExitStatus();
  }
};

TEST(RemoteHostTest, RefusedNamesStartNoClient) {
  kvtest::RunContext c;
  RemoteOps ops(c);
  EXPECT_EQ(ops.CopyToRemote("-oProxyCommand=touch x", "rig", "/tmp", "a", "/b"),
            RemoteOps::RemoteResult::Failed);
  EXPECT_FALSE(ops.ExecuteRemote("sim", "-rig", "/tmp", "true"));
  EXPECT_TRUE(c.log.empty());
  EXPECT_EQ(c.report.texts().size(), 2u);
}

TEST(RemoteHostTest, AgainstOwnSshd) {
  if (!kvtest::SshdAvailable()) GTEST_SKIP() << "/usr/sbin/sshd is missing (openssh-server)";
  kvtest::Sshd sshd;
  ASSERT_TRUE(sshd.running());
  kvtest::RunContext c;
  c.profile[kRemoteClientConfigKey] = sshd.clientConfig.string();
  // The run's socket folders are made under the temporary folder: one of this test's own.
  kvtest::TempDir sockets;
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string keptTmp = oldTmp ? oldTmp : "";
  ::setenv("TMPDIR", sockets.path().c_str(), 1);
  struct Restore {
    const char* old;
    std::string kept;
    ~Restore() { old ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR"); }
  } restore{oldTmp, keptTmp};
  RemoteOps ops(c);
  kvtest::TempDir local;
  const fs::path remote = sshd.dir / "remote folder";
  fs::create_directories(remote);
  kvtest::writeBytes(local / "car input.if2", "abc\r\n");

  // Up and back, names with blanks and a quote passed untouched.
  const std::string remoteFile = (remote / "car's input.if2").string();
  EXPECT_EQ(ops.CopyToRemote(sshd.user, "rig", local.path(), "car input.if2", remoteFile),
            RemoteOps::RemoteResult::Done);
  EXPECT_EQ(kvtest::readBytes(remoteFile), "abc\r\n");
  EXPECT_EQ(ops.CopyFromRemote(sshd.user, "rig", local.path(), remoteFile, "back.if2"),
            RemoteOps::RemoteResult::Done);
  EXPECT_EQ(kvtest::readBytes(local / "back.if2"), "abc\r\n");
  ASSERT_EQ(c.log.size(), 2u);
  EXPECT_NE(c.log[0].find(" Local-Size :5 Bytes"), std::string::npos) << c.log[0];

  // A missing remote file is absent, not failed.
  EXPECT_EQ(ops.CopyFromRemote(sshd.user, "rig", local.path(), (remote / "none.csv").string(),
                               "none.csv"),
            RemoteOps::RemoteResult::Absent);

  // The command runs in the remote shell with its quoted path; its status is seen afterwards.
  kvtest::writeBytes(remote / "run it.sh", "echo done > \"$(dirname \"$0\")/out.txt\"\nexit 3\n");
  ASSERT_TRUE(ops.ExecuteRemote(sshd.user, "rig", local.path(),
                                "sh " + ShellQuote((remote / "run it.sh").string())));
  EXPECT_EQ(ops.WaitExecuted(), 3);
  EXPECT_EQ(kvtest::readBytes(remote / "out.txt"), "done\n");

  // The clients of one run share one connection: with the server taking no new ones, the run's
  // next copy still goes through; once the run has ended its connection is gone, with the
  // socket's private folder and the master process.
  const auto socketFolders = [&] {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(sockets.path()))
      if (e.path().filename().string().rfind("kolvar-ssh-", 0) == 0) found.push_back(e.path());
    return found;
  };
  std::vector<fs::path> mine;
  for (const fs::path& f : socketFolders())
    if (fs::status(f).permissions() == fs::perms::owner_all && !fs::is_empty(f)) mine.push_back(f);
  EXPECT_FALSE(mine.empty()) << "no private socket folder with a socket in it";
  sshd.stop();
  EXPECT_EQ(ops.CopyFromRemote(sshd.user, "rig", local.path(), remoteFile, "shared.if2"),
            RemoteOps::RemoteResult::Done);
  ops.CloseSharedConnections();
  for (const fs::path& f : mine) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_EQ(ops.CopyFromRemote(sshd.user, "rig", local.path(), remoteFile, "unshared.if2"),
            RemoteOps::RemoteResult::Failed);
  EXPECT_FALSE(fs::exists(local / "unshared.if2"));
  EXPECT_FALSE(fs::exists(local / "unshared.if2.part"));
  ops.CloseSharedConnections();
  sshd.start();
  ASSERT_TRUE(sshd.running());

  // Another host key: refused, nothing copied (a new run makes a new connection, which checks
  // the key again).
  sshd.replaceKnownHostKey();
  EXPECT_EQ(ops.CopyToRemote(sshd.user, "rig", local.path(), "car input.if2",
                             (remote / "refused.if2").string()),
            RemoteOps::RemoteResult::Failed);
  EXPECT_FALSE(fs::exists(remote / "refused.if2"));
  EXPECT_EQ(ops.CopyFromRemote(sshd.user, "rig", local.path(), remoteFile, "refused.if2"),
            RemoteOps::RemoteResult::Failed);

  // A dead sshd: the fetch failed, it is not "absent".
  sshd.stop();
  EXPECT_EQ(ops.CopyFromRemote(sshd.user, "rig", local.path(), (remote / "none.csv").string(),
                               "none.csv"),
            RemoteOps::RemoteResult::Failed);
}

}  // namespace
