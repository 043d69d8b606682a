// The drive iteration's waits that are not remote copies: a local copy of a model or drive and
// the kill of a remote run on "Abbrechen". Each runs as a copy to the host does, on a worker
// behind the window's progress window, whose "Abbrechen" ends it at once, while the window's
// own events go on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "core/iteration/Mbs.h"
#include "core/iteration/RemoteHost.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/iteration/ViDialog.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"
#include "InertAdapter.h"
#include "ViTestSupport.h"

namespace fs = std::filesystem;

namespace {

// The waits of CMBS that the adapters use.
class WaitingAdapter final : public vitest::InertAdapter {
 public:
  explicit WaitingAdapter(kv::vi::ViContext& c) : InertAdapter(c, 2) {}
  using CMBS::CopyLocal;
  using CMBS::ExecuteRemote;
  using CMBS::RemoteResult;
};

// Presses "Abbrechen" in the first progress window that shows, and tells when.
struct PressWhenShown {
  kvgui::ProgressBarWindow* shown = nullptr;
  std::chrono::steady_clock::time_point pressed;
  QTimer look;
  explicit PressWhenShown(const char* screen) {
    QObject::connect(&look, &QTimer::timeout, [this, screen] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<kvgui::ProgressBarWindow*>(w); p && p->isVisible() && !shown) {
          shown = p;
          vitest::SaveScreen(p, screen);
          for (QPushButton* b : p->findChildren<QPushButton*>())
            if (b->text() == "Abbrechen") {
              pressed = std::chrono::steady_clock::now();
              QTest::mouseClick(b, Qt::LeftButton);
            }
        }
    });
    look.start(100);
  }
};

struct AdapterWaits : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  std::unique_ptr<CVI_Dialog> dialog;
  int ticks = 0;
  QTimer beat;
  void SetUp() override {
    dialog = std::make_unique<CVI_Dialog>();
    dialog->SetProfile(&profile);
    dialog->onInitDialog();
    dialog->resize(900, 700);
    dialog->show();
    QObject::connect(&beat, &QTimer::timeout, [this] { ++ticks; });
    beat.start(10);
  }
};

// A host that takes connections and never answers: the client configuration of `profile` points
// every host at its port on the loopback.
struct SilentHost {
  int listener = -1;
  fs::path config;
  SilentHost(const kvtest::TempDir& dir, kv::Profile& profile) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_GE(listener, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    EXPECT_EQ(::listen(listener, 8), 0);
    socklen_t size = sizeof at;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
    config = dir / "silent_ssh_config";
    kvtest::writeBytes(config, "Host *\n  Port " + std::to_string(ntohs(at.sin_port)) +
                                   "\n  UserKnownHostsFile /dev/null\n");
    profile.writeString(kv::vi::kProfileSection, kv::vi::kRemoteClientConfigKey, config.string());
  }
  // The host goes: the connections waiting on it are reset.
  void close() {
    if (listener >= 0) ::close(listener);
    listener = -1;
  }
  ~SilentHost() { close(); }
};

// An adapter whose end stops its runs, as MotionSolve's does.
class EndingAdapter final : public vitest::InertAdapter {
 public:
  explicit EndingAdapter(kv::vi::ViContext& c) : InertAdapter(c, 2) {}
  ~EndingAdapter() override {
    m_ending = true;
    StopSolver();
  }
  using CMBS::ExecuteRemote;
};

// Every live process that has `text` among its arguments.
std::vector<int> processesWithArgument(const std::string& text) {
  std::vector<int> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "cmdline", std::ios::binary);
    std::string arg;
    while (std::getline(in, arg, '\0'))
      if (arg.find(text) != std::string::npos) {
        found.push_back(std::stoi(name));
        break;
      }
  }
  return found;
}

}  // namespace

// A model read from a disk that gives its bytes slowly (a pipe fed a little at a time): the
// copy shows its window, and "Abbrechen" ends it within a second, leaving neither the copy nor
// a piece of it, and ends the run as a cancelled remote copy does, without a message.
TEST_F(AdapterWaits, ASlowLocalCopyOfTheModelIsCancelledInItsWindow) {
  ::signal(SIGPIPE, SIG_IGN);  // the feeder writes on after the copy let go of the pipe
  const fs::path model = dir / "car.adm";
  ASSERT_EQ(::mkfifo(model.c_str(), 0600), 0);
  std::atomic<bool> stop{false};
  std::thread feeder([&] {
    const int fd = ::open(model.c_str(), O_WRONLY);
    const std::string piece(4096, 'x');
    while (fd >= 0 && !stop.load() && ::write(fd, piece.data(), piece.size()) > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (fd >= 0) ::close(fd);
  });
  WaitingAdapter adapter(*dialog);
  PressWhenShown press("vi-local-copy-window.png");
  std::error_code ec;
  const fs::path copy = dir / "car_drive.adm";
  const auto result = adapter.CopyLocal(model.string(), copy.string(), ec);
  const auto ended = std::chrono::steady_clock::now();
  stop.store(true);
  const int unblock = ::open(model.c_str(), O_RDONLY | O_NONBLOCK);  // a feeder still opening
  feeder.join();
  if (unblock >= 0) ::close(unblock);
  EXPECT_EQ(result, WaitingAdapter::RemoteResult::Cancelled);
  ASSERT_NE(press.shown, nullptr) << "no progress window while the copy ran";
  EXPECT_LT(ended - press.pressed, std::chrono::seconds(1));
  EXPECT_GT(ticks, 20) << "the window's events stood still during the copy";
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(fs::exists(dir / "car_drive.adm.part"));
  EXPECT_TRUE(adapter.TakeClientCancel());
  EXPECT_TRUE(report.requests().empty());

  // A quick copy shows nothing and is whole, its permissions kept.
  kvtest::writeBytes(dir / "small.adm", "adams model\n");
  fs::permissions(dir / "small.adm", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(adapter.CopyLocal((dir / "small.adm").string(), copy.string(), ec), WaitingAdapter::RemoteResult::Done);
  EXPECT_EQ(kvtest::readBytes(copy), "adams model\n");
  EXPECT_EQ(fs::status(copy).permissions(), fs::status(dir / "small.adm").permissions());
  EXPECT_EQ(adapter.CopyLocal((dir / "missing.adm").string(), copy.string(), ec), WaitingAdapter::RemoteResult::Failed);
  EXPECT_TRUE(ec);
  EXPECT_EQ(kvtest::readBytes(copy), "adams model\n");  // a failed copy leaves the old one
}

// "Abbrechen" of a remote run whose host went silent (it takes connections and never speaks):
// the kill of the run's process group waits on a worker, its window comes up, and its
// "Abbrechen" ends the wait within a second; no client of the host is left.
TEST_F(AdapterWaits, TheRemoteKillOfASilentHostKeepsTheWindowAlive) {
  SilentHost host(dir, profile);
  const fs::path config = host.config;
  WaitingAdapter adapter(*dialog);
  ASSERT_TRUE(adapter.ExecuteRemote("", "127.0.0.1", dir.path(), "sleep 100", "/tmp/kolvar-group-test"));
  PressWhenShown press("vi-remote-kill-window.png");
  const auto start = std::chrono::steady_clock::now();
  adapter.StopSolver();
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_NE(press.shown, nullptr) << "no progress window while the kill waited";
  EXPECT_LT(ended - press.pressed, std::chrono::seconds(1));
  EXPECT_LT(ended - start, std::chrono::seconds(5));
  EXPECT_GT(ticks, 20) << "the window's events stood still during the kill";
  for (int i = 0; i < 50 && !processesWithArgument(config.string()).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(processesWithArgument(config.string()), std::vector<int>{});
  EXPECT_TRUE(report.requests().empty());
}

// An adapter that goes while its remote run's host does not answer (the solver chosen anew, the
// window closed): whether it stops its runs in its own end, as MotionSolve's does, or leaves that
// to the adapters' common end, it holds its caller for no host; the kill is sent all the same, and
// it ends once the host has gone.
TEST_F(AdapterWaits, AnAdapterThatGoesLeavesTheKillOfASilentHostBehind) {
  const auto killClients = [] { return processesWithArgument("kill -TERM"); };
  for (const bool stopsInItsEnd : {true, false}) {
    SCOPED_TRACE(stopsInItsEnd ? "stopped in its own end" : "the common end");
    SilentHost host(dir, profile);
    std::unique_ptr<kv::vi::CMBS> adapter;
    if (stopsInItsEnd) {
      auto a = std::make_unique<EndingAdapter>(*dialog);
      ASSERT_TRUE(a->ExecuteRemote("", "127.0.0.1", dir.path(), "sleep 100", "/tmp/kolvar-group-ending"));
      adapter = std::move(a);
    } else {
      auto a = std::make_unique<WaitingAdapter>(*dialog);
      ASSERT_TRUE(a->ExecuteRemote("", "127.0.0.1", dir.path(), "sleep 100", "/tmp/kolvar-group-ending"));
      adapter = std::move(a);
    }
    const auto start = std::chrono::steady_clock::now();
    adapter.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    for (int i = 0; i < 100 && killClients().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(killClients().empty()) << "no kill was sent";
    host.close();
    for (int i = 0; i < 250 && !killClients().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(killClients(), std::vector<int>{});
  }
  EXPECT_TRUE(report.requests().empty());
}
