// What a run throws ends at its edge, never the program: a command's handler, a worker's job
// waited for by a command (carried to the waiting thread), and a slot no run guards (the event
// loop's dispatch) each tell one message, and the next command runs as before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "gui/framework/CommandRouter.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/RunEdge.h"
#include "platform/UserReport.h"

namespace {

struct Failure {
  const char* name;
  std::function<void()> raise;
  std::string told;  // a part of the one message
};
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

const std::vector<Failure>& Failures() {
  static const std::vector<Failure> all{
      {"fullDisk",
       [] {
         throw std::filesystem::filesystem_error("copy", "/data/FAHRT1F.RMS",
                                                 std::error_code(ENOSPC, std::generic_category()));
       },
       "/data/FAHRT1F.RMS: Dateifehler: Festplatte voll!"},
      {"outOfMemory", [] { throw std::bad_alloc(); }, "Nicht genug Speicher"},
      {"other", [] { throw std::runtime_error("FAHRT.RAI: kaputt"); }, "FAHRT.RAI: kaputt"},
      {"notAnException", [] { throw 42; }, "Unbekannter Fehler"},
  };
  return all;
}

class EdgeOf : public ::testing::TestWithParam<Failure> {
 protected:
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  kvgui::CommandTarget target;
  kvgui::CommandRouter router;
  int later = 0;
  void SetUp() override {
    router.setChain([this] { return std::vector<kvgui::CommandTarget*>{&target}; });
    target.onCommand(2, [this] { ++later; });
  }
  // The one message told, and the next command still runs.
  void ExpectToldOnceAndGoingOn() {
    const auto texts = report.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(GetParam().told), std::string::npos) << texts[0];
    EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);
    EXPECT_TRUE(router.execute(2));
    EXPECT_EQ(later, 1);
  }
};

TEST_P(EdgeOf, ACommandWhoseRunThrows) {
  target.onCommand(1, GetParam().raise);
  EXPECT_TRUE(router.execute(1));
  ExpectToldOnceAndGoingOn();
}

TEST_P(EdgeOf, AWorkersJobCarriedToTheCommandThatWaited) {
  bool after = false;
  target.onCommand(1, [&] {
    kvgui::AbortWindow window;
    kvgui::runOnWorker(window, [&](kv::ProgressSink&) { GetParam().raise(); });
    after = true;
  });
  EXPECT_TRUE(router.execute(1));
  EXPECT_FALSE(after) << "the command went on as if the job had done its work";
  ExpectToldOnceAndGoingOn();
}

TEST_P(EdgeOf, AWaitOfUnknownLengthCarriedToItsCaller) {
  target.onCommand(1, [&] {
    // Long enough for the window: the job waits until it is up.
    kvgui::runOnWorkerWithCancel(nullptr, "Kopieren", "", 0, [&](kv::ProgressSink&) -> int {
      GetParam().raise();
      return 1;
    });
  });
  EXPECT_TRUE(router.execute(1));
  ExpectToldOnceAndGoingOn();
}

TEST_P(EdgeOf, ASlotNoRunGuardsAtTheEventLoop) {
  QTimer::singleShot(0, qApp, GetParam().raise);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();  // a message queued from the dispatch
  ExpectToldOnceAndGoingOn();
}

INSTANTIATE_TEST_SUITE_P(Failures, EdgeOf, ::testing::ValuesIn(Failures()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
