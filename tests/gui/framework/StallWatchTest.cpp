// The watch over the GUI thread: a command or a button that keeps the thread from its event loop
// longer than the limit is recorded and named; work that serves the loop while it goes on, and
// short work, is not; a paused watch records nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <sched.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "gui/framework/CommandRouter.h"
#include "gui/framework/StallWatch.h"

namespace {

using namespace std::chrono_literals;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// `ms` of work on the GUI thread that serves the event loop every 100 ms.
void workServingTheLoop(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    sleepMs(100);
    QCoreApplication::processEvents();
  }
}

// Runs `act` the way a person's click arrives: delivered by the event loop, which the test
// waits in until the act has run.
void fromTheLoop(const std::function<void()>& act) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    act();
    loop.quit();
  });
  loop.exec();
}

class StallWatchTest : public ::testing::Test {
 protected:
  StallWatchTest() {
    target.onCommand(40001, [this] { work(); });
    target.onCommand(40002, [this] {
      // A modal dialog of the command, whose button does the work.
      QDialog d;
      auto* b = new QPushButton("Rechnen", &d);
      (new QVBoxLayout(&d))->addWidget(b);
      QObject::connect(b, &QPushButton::clicked, [&] {
        work();
        d.accept();
      });
      QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
      d.exec();
    });
    router.setChain([this] { return std::vector<kvgui::CommandTarget*>{&target}; });
    router.addCommand(40001, "&Schlafen\tStrg+L");
    router.addCommand(40002, "Öffne Dialog...");
  }
  std::function<void()> work;
  kvgui::CommandTarget target;
  kvgui::CommandRouter router;
};

TEST_F(StallWatchTest, NamesTheCommandOrButtonThatHeldTheThreadTooLong) {
  struct Case {
    const char* what;
    std::function<void()> work;
    int command;       // 0: a button of a window of its own
    const char* held;  // nullptr: no stall
  };
  const Case cases[] = {
      {"a command asleep for 1 s", [] { sleepMs(1000); }, 40001, "Schlafen (40001)"},
      {"a short command", [] { sleepMs(150); }, 40001, nullptr},
      {"a long command that serves the loop", [] { workServingTheLoop(1500); }, 40001, nullptr},
      {"a button of the command's dialog", [] { sleepMs(800); }, 40002, "Öffne Dialog... (40002) > Rechnen"},
      {"a button of a window", [] { sleepMs(800); }, 0, "Los"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    work = c.work;
    kvgui::StallWatch watch;
    QPushButton button("&Los");
    QObject::connect(&button, &QPushButton::clicked, [&] { work(); });
    button.show();
    const auto begun = std::chrono::steady_clock::now();
    fromTheLoop([&] {
      if (c.command)
        router.action(c.command)->trigger();
      else
        QTest::mouseClick(&button, Qt::LeftButton);
    });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
    QTest::qWait(100);
    const std::vector<kvgui::Stall> stalls = watch.stalls();
    if (!c.held) {
      EXPECT_TRUE(stalls.empty()) << stalls.front().ms << " ms " << stalls.front().holder;
      continue;
    }
    ASSERT_EQ(stalls.size(), 1u);
    EXPECT_EQ(stalls[0].holder, c.held);
    EXPECT_GE(stalls[0].ms, 800);
    EXPECT_LE(stalls[0].ms, took.count() + 100);
  }
}

TEST_F(StallWatchTest, APausedWatchRecordsNothingAndTheTestsOwnStretchIsNoStall) {
  kvgui::StallWatch watch;
  watch.pause();
  work = [] { sleepMs(700); };
  fromTheLoop([&] { router.action(40001)->trigger(); });
  sleepMs(700);  // the test's own work, outside the loop
  watch.resume();
  QTest::qWait(100);
  EXPECT_TRUE(watch.stalls().empty());
  // Resumed, the same command counts again, and the stalls are kept until cleared.
  fromTheLoop([&] { router.action(40001)->trigger(); });
  ASSERT_EQ(watch.stalls().size(), 1u);
  EXPECT_EQ(watch.stalls()[0].holder, "Schlafen (40001)");
  watch.clear();
  EXPECT_TRUE(watch.stalls().empty());
}

// A command whose own work is short, on a processor that other threads keep busy: the GUI
// thread waits long for its turn, which is the machine's load and no frozen window.
TEST_F(StallWatchTest, TimeWithoutAProcessorIsNoStall) {
  if (!std::ifstream("/proc/thread-self/schedstat")) GTEST_SKIP() << "the system tells no run-queue wait";
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // Nine threads spinning on the GUI thread's processor leave it a tenth of it.
  std::atomic<bool> stop{false};
  std::vector<std::thread> spinners;
  for (int k = 0; k < 9; ++k)
    spinners.emplace_back([&] {
      sched_setaffinity(0, sizeof one, &one);
      while (!stop) {
      }
    });
  // 80 ms of the GUI thread's own processor time.
  work = [] {
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    do clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    while ((b.tv_sec - a.tv_sec) * 1000 + (b.tv_nsec - a.tv_nsec) / 1000000 < 80);
  };
  kvgui::StallWatch watch;
  const auto begun = std::chrono::steady_clock::now();
  fromTheLoop([&] { router.action(40001)->trigger(); });
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
  stop = true;
  for (std::thread& t : spinners) t.join();
  sched_setaffinity(0, sizeof all, &all);
  ASSERT_GT(took.count(), watch.limitMs()) << "the spinning threads took too little of the processor to show anything";
  const std::vector<kvgui::Stall> stalls = watch.stalls();
  EXPECT_TRUE(stalls.empty()) << stalls.front().ms << " ms " << stalls.front().holder << " of " << took.count() << " ms";
}

}  // namespace
