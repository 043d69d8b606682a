// The monitor log: its file name and line format, the levels, and the switch between file and
// window while other threads keep writing, which must neither lose nor mix a line.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/flextest/MonitorLog.h"
#include "platform/Clock.h"
#include "platform/FileFaults.h"
#include "support/TempDir.h"

namespace {

using flex::CMonitorLog;

class UtcZone {
 public:
  UtcZone() {
    const char* tz = getenv("TZ");
    m_old = tz ? tz : "";
    m_had = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    if (m_had) setenv("TZ", m_old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string m_old;
  bool m_had = false;
};

std::int64_t utc(int y, int mo, int d, int h, int mi, int s) {
  tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return static_cast<std::int64_t>(timegm(&t));
}

TEST(MonitorLog, FileNameAndLineFormat) {
  UtcZone zone;
  EXPECT_EQ(CMonitorLog::FileNameFor(utc(2027, 3, 1, 9, 5, 3)), "flexdauer_27_03_03_01_09_05_03.log");
  EXPECT_EQ(CMonitorLog::FileNameFor(utc(2026, 12, 15, 2, 9, 36)), "flexdauer_26_12_12_15_02_09_36.log");
  EXPECT_EQ(CMonitorLog::LinePrefix(utc(2027, 3, 1, 9, 5, 3)), " 01.03.2027 - 09:05:03 - ");

  kvtest::TempDir dir;
  kv::ManualClock clock(utc(2027, 3, 1, 9, 5, 3));
  kv::setClock(&clock);
  CMonitorLog log;
  ASSERT_TRUE(log.Begin(dir.path(), clock.now()));
  log.SetLevel(3);
  log.WriteLogLine("Start Monitoring", 1);
  log.WriteLogLine("too detailed", 4);
  log.SetLevel(5);
  log.WriteLogLine("Destroy Flextest-Watch - Close Report", 5);
  EXPECT_TRUE(log.Close());
  EXPECT_FALSE(log.Close());
  log.WriteLogLine("after the end", 1);  // nowhere to go: nothing happens
  kv::setClock(nullptr);
  EXPECT_EQ(kvtest::readBytes(dir / "flexdauer_27_03_03_01_09_05_03.log"),
            " 01.03.2027 - 09:05:03 - Start Monitoring\r\n"
            " 01.03.2027 - 09:05:03 - Destroy Flextest-Watch - Close Report\r\n");
}

TEST(MonitorLog, SwitchingToTheWindowAndBackKeepsEveryLineOnce) {
  kvtest::TempDir dir;
  CMonitorLog log;
  ASSERT_TRUE(log.Begin(dir.path(), 0));
  // The writers begin once the window is shown, and the first switch back waits for a line in
  // the window: on a loaded machine the writers could otherwise run only while the file is
  // written to, and the switch would go untested.
  std::atomic<bool> go{false};
  std::atomic<int> finished{0}, shown{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&, w] {
      while (!go) std::this_thread::yield();
      for (int k = 0; k < 400; ++k) log.WriteLogLine("writer " + std::to_string(w) + " line " + std::to_string(k), 1);
      ++finished;
    });
  std::string window;
  for (int s = 0; s < 20 || finished < 4; ++s) {
    log.ShowInWindow([&](const std::string& line) {
      window += line;
      ++shown;
    });
    go = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
    while (std::chrono::steady_clock::now() < until || (shown == 0 && finished < 4))
      std::this_thread::yield();
    log.BackToFile();
  }
  for (auto& t : writers) t.join();
  log.Close();
  std::istringstream in(kvtest::readBytes(log.Path()));
  std::string line;
  std::set<std::string> seen;
  std::vector<int> lastOf(4, -1);
  int count = 0;
  while (std::getline(in, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "a line was cut or mixed: " << line;
    line.pop_back();
    const std::size_t at = line.find(" - writer ");
    ASSERT_NE(at, std::string::npos) << line;
    int w = 0, k = 0;
    ASSERT_EQ(sscanf(line.c_str() + at, " - writer %d line %d", &w, &k), 2) << line;
    EXPECT_GT(k, lastOf[w]) << "out of order: " << line;
    lastOf[w] = k;
    EXPECT_TRUE(seen.insert(line.substr(at)).second) << "doubled: " << line;
    ++count;
  }
  EXPECT_EQ(count, 1600);
  EXPECT_FALSE(window.empty());
}

// A disk that fills during a run: the failure is told once, naming the log and the cause,
// however many lines meet it; the lines go on being taken, and once the disk takes bytes again
// every one of them reaches the file once and in order. A log that cannot be begun is told too.
TEST(MonitorLog, ALineTheDiskDoesNotTakeIsToldOnceAndWrittenLater) {
  kvtest::TempDir dir;
  CMonitorLog log;
  std::vector<std::string> told;
  log.SetFailureSink([&](const std::string& text) { told.push_back(text); });
  ASSERT_TRUE(log.Begin(dir.path(), 0));
  log.WriteLogLine("one", 1);
  {
    kv::ScopedFileFault full(kv::FileOp::Write, 1, /*sticky=*/true);
    for (const char* text : {"two", "three", "four"}) log.WriteLogLine(text, 1);
  }
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(log.Path().string()), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("Festplatte voll"), std::string::npos) << told[0];
  // A disk that fails one write only: that line waits for the next, the failure is told again.
  log.WriteLogLine("five", 1);
  {
    kv::ScopedFileFault once(kv::FileOp::Write, 1);
    log.WriteLogLine("six", 1);
  }
  EXPECT_EQ(told.size(), 2u);
  log.WriteLogLine("seven", 1);
  EXPECT_TRUE(log.Close());
  std::string texts;
  std::istringstream in(kvtest::readBytes(log.Path()));
  for (std::string line; std::getline(in, line);) texts += line.substr(line.rfind(" - ") + 3);
  EXPECT_EQ(texts, "one\rtwo\rthree\rfour\rfive\rsix\rseven\r");

  // The next run's log cannot be created: told, and monitoring writes nowhere but goes on.
  kv::ScopedFileFault full(kv::FileOp::Write, 1, /*sticky=*/true);
  EXPECT_FALSE(log.Begin(dir.path(), 60));
  ASSERT_EQ(told.size(), 3u);
  EXPECT_NE(told[2].find(CMonitorLog::FileNameFor(60)), std::string::npos) << told[2];
  log.WriteLogLine("nowhere", 1);
  EXPECT_EQ(told.size(), 3u);
}

}  // namespace
