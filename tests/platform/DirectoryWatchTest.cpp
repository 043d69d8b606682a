// The folder watch against a real folder: the events of each kind of change with the names as
// on disk (checked against inotifywait, the system's own reader of the same notification), all
// of a large batch, a wake that ends a blocked read at once, no processor time spent while it
// waits, a vanished folder, and the scan that stands in where notification sees nothing.
#include <gtest/gtest.h>

#include <stdio.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/DirectoryWatch.h"
#include "support/TempDir.h"

namespace {

using kv::DirectoryAction;
using kv::DirectoryWatch;
using Seen = std::set<std::pair<std::string, int>>;

void appendTo(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::app) << bytes;
}

// Reads until every wanted event was seen or two seconds passed (a helper thread wakes the
// watch at the deadline so the test never hangs).
Seen readUntil(DirectoryWatch& w, const Seen& wanted) {
  Seen seen;
  std::atomic<bool> done{false};
  std::thread deadline([&] {
    for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    w.Wake();
  });
  for (;;) {
    std::vector<kv::DirectoryEvent> ev;
    if (w.Read(ev) != DirectoryWatch::Result::Events) break;
    for (const auto& e : ev) seen.insert({e.name, static_cast<int>(e.action)});
    bool all = true;
    for (const auto& x : wanted) all = all && seen.count(x);
    if (all) break;
  }
  done = true;
  deadline.join();
  return seen;
}

TEST(DirectoryWatch, ReportsEachKindOfChangeAsInotifywaitSeesIt) {
  kvtest::TempDir dir;
  // inotifywait watches the same folder; its events, mapped to our codes, must all be ours.
  const std::string cmd = "inotifywait -m -t 2 -e create,delete,modify,moved_from,moved_to --format '%e %f' '" +
                          dir.path().string() + "' 2>&1";
  FILE* ref = popen(cmd.c_str(), "r");
  ASSERT_NE(ref, nullptr);
  {
    // Its watch is in place once it says so.
    char line[512];
    bool established = false;
    while (!established && fgets(line, sizeof line, ref)) established = std::strstr(line, "Watches established");
    ASSERT_TRUE(established);
  }
  DirectoryWatch w;
  ASSERT_TRUE(w.Open(dir.path().string(), DirectoryWatch::Mode::NotifyOnly));
  EXPECT_FALSE(w.Scanning());
  appendTo(dir / "Run01.rsp", "abc");
  appendTo(dir / "Run01.rsp", "def");
  std::filesystem::rename(dir / "Run01.rsp", dir / "RUN02.RSP");
  std::filesystem::remove(dir / "RUN02.RSP");
  const Seen wanted = {{"Run01.rsp", 1}, {"Run01.rsp", 3}, {"Run01.rsp", 4}, {"RUN02.RSP", 5}, {"RUN02.RSP", 2}};
  const Seen seen = readUntil(w, wanted);
  EXPECT_EQ(seen, wanted);

  // inotifywait ends by itself after two quiet seconds; then its whole output is read.
  std::string text;
  char buf[512];
  while (fgets(buf, sizeof buf, ref)) text += buf;
  pclose(ref);
  Seen fromRef;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    const std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    at = nl == std::string::npos ? text.size() : nl + 1;
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    const std::string ev = line.substr(0, blank), name = line.substr(blank + 1);
    int code = 0;
    if (ev.find("CREATE") != std::string::npos) code = 1;
    else if (ev.find("DELETE") != std::string::npos) code = 2;
    else if (ev.find("MODIFY") != std::string::npos) code = 3;
    else if (ev.find("MOVED_FROM") != std::string::npos) code = 4;
    else if (ev.find("MOVED_TO") != std::string::npos) code = 5;
    if (code) fromRef.insert({name, code});
  }
  EXPECT_EQ(fromRef, wanted);
}

TEST(DirectoryWatch, ReportsEveryFileOfALargeBatch) {
  kvtest::TempDir dir;
  DirectoryWatch w;
  ASSERT_TRUE(w.Open(dir.path().string()));
  Seen wanted;
  for (int i = 0; i < 25; ++i) {
    const std::string n = "file" + std::to_string(i) + ".rsp";
    appendTo(dir / n, "x");
    wanted.insert({n, 3});
  }
  Seen seen = readUntil(w, wanted);
  for (const auto& x : wanted) EXPECT_TRUE(seen.count(x)) << x.first;
}

TEST(DirectoryWatch, AWakeEndsABlockedReadWithoutSpendingProcessorTime) {
  kvtest::TempDir dir;
  DirectoryWatch w;
  ASSERT_TRUE(w.Open(dir.path().string(), DirectoryWatch::Mode::WithScan, 2000));
  EXPECT_TRUE(w.Scanning());
  std::atomic<double> cpuMs{-1.0};
  std::atomic<bool> woken{false};
  std::thread reader([&] {
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    std::vector<kv::DirectoryEvent> ev;
    woken = w.Read(ev) == DirectoryWatch::Result::Woken;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    cpuMs = (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const auto t0 = std::chrono::steady_clock::now();
  w.Wake();
  reader.join();
  const auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_TRUE(woken);
  EXPECT_LT(waited, std::chrono::milliseconds(1000));
  // 700 ms blocked: a polling loop would burn most of it.
  EXPECT_LT(cpuMs.load(), 30.0);
  // Once woken, it stays woken.
  std::vector<kv::DirectoryEvent> ev;
  EXPECT_EQ(w.Read(ev), DirectoryWatch::Result::Woken);
}

TEST(DirectoryWatch, TheScanSeesWritesTheNotificationMisses) {
  kvtest::TempDir dir;
  appendTo(dir / "Rig.RSP", "start");
  DirectoryWatch w;
  ASSERT_TRUE(w.Open(dir.path().string(), DirectoryWatch::Mode::ScanOnly, 200));
  EXPECT_TRUE(w.Scanning());
  appendTo(dir / "Rig.RSP", "more");
  appendTo(dir / "new.rsp", "n");
  const Seen wanted = {{"Rig.RSP", 3}, {"new.rsp", 1}};
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(readUntil(w, wanted), wanted);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500));
}

// A file written and kept open reports its writes as not closed; its close says so: the reader
// can tell a file the writer has finished with from one it is still writing.
TEST(DirectoryWatch, TellsWhenTheWriterClosedTheFile) {
  kvtest::TempDir dir;
  DirectoryWatch w;
  ASSERT_TRUE(w.Open(dir.path().string(), DirectoryWatch::Mode::NotifyOnly));
  FILE* f = std::fopen((dir / "Rig.RSP").string().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  auto readNext = [&](bool wantClosed) {
    // Bounded by a wake, so a missing event fails instead of hanging.
    std::atomic<bool> done{false};
    std::thread deadline([&] {
      for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // Once woken the watch stays woken: only a read that found nothing is woken.
      if (!done) w.Wake();
    });
    bool seen = false, closed = false;
    while (!seen) {
      std::vector<kv::DirectoryEvent> ev;
      if (w.Read(ev) != DirectoryWatch::Result::Events) break;
      for (const auto& e : ev)
        if (e.name == "Rig.RSP" && e.action == DirectoryAction::Modified) {
          closed = e.closedAfterWrite;
          seen = !wantClosed || closed;
        }
    }
    done = true;
    deadline.join();
    return std::make_pair(seen, closed);
  };
  std::fputs("part of the header", f);
  std::fflush(f);
  const auto open = readNext(false);
  EXPECT_TRUE(open.first);
  EXPECT_FALSE(open.second) << "still open for writing";
  std::fputs(" and the data", f);
  std::fclose(f);
  EXPECT_TRUE(readNext(true).second) << "the close was not reported";
}

TEST(DirectoryWatch, AVanishedFolderEndsTheWatch) {
  kvtest::TempDir dir;
  std::filesystem::create_directories(dir / "rig");
  DirectoryWatch w;
  ASSERT_TRUE(w.Open((dir / "rig").string()));
  std::filesystem::remove_all(dir / "rig");
  std::vector<kv::DirectoryEvent> ev;
  EXPECT_EQ(w.Read(ev), DirectoryWatch::Result::Failed);
  EXPECT_FALSE(w.Open((dir / "missing").string()));
}

}  // namespace
