// A monitoring run as a rig produces it, pass after pass into a real folder: the rig enters
// each pass in its trend file and rewrites its two files; the monitor's own watch, copy
// threads, tick (shortened) and fatigue passes do the rest. In the middle the program is ended
// and started again three times (once as a person closes it, twice as if it died: after the
// damage file, and after the status table but before the FlexTest file), one pass's file is
// unreadable, and a second test is prepared and monitored in the same monitor. At the end
// every pass is in the status table exactly once, with the damage a direct counting of the
// same bytes gives, the tick still runs and the copy threads never piled up.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/flextest/FlexFixture.h"
#include "core/flextest/FlexMonitor.h"
#include "core/flextest/FlexPreparation.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace flex;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTickMs = 15;

struct LoopHost : flextest::TimerLoopHost {
  std::vector<std::string> messages;
  void Message(const std::string& text, const std::string&) override {
    std::lock_guard<std::mutex> g(lock);
    messages.push_back(text);
  }
};

int threadsOfProcess() {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator("/proc/self/task", ec); it != fs::directory_iterator(); it.increment(ec)) ++n;
  return n;
}

// The rig's bytes of file `f` in pass `q`: every pass its own amplitude, so a pass booked
// twice or under another number shows in the totals.
std::string PassBytes(int test, int q, int f) {
  return flextest::RigBytes("12", 12, q + 7 * f, 1800.0 + 90.0 * ((q * 37 + f * 11 + test * 5) % 23));
}

// The damage sums per channel of one pass counted directly, as "%.4g" like the table.
std::vector<std::string> DirectDamage(CProjektDoc& doc, const fs::path& scratch, int test, int q) {
  fs::create_directories(scratch);
  std::vector<CInputfileinfo> files = doc.m_files;
  for (std::size_t f = 0; f < files.size(); ++f) {
    const fs::path p = scratch / NamePart(files[f].FileName);
    kvtest::writeBytes(p, PassBytes(test, q, static_cast<int>(f)));
    files[f].FileName = p.string();
  }
  CDamCalc calc = doc.m_damCalc;
  calc.Flags = 162;
  CSchadFile fat(CFilename((scratch / "direct.FAT").string()), doc.m_classCount, doc.m_damageParams, calc, files,
                 doc.m_objectText, nullptr);
  EXPECT_TRUE(fat.OpenForWrite());
  for (const CInputfileinfo& r : files) {
    const std::string path(r.FileName);
    EXPECT_EQ(flextest::CountDirectly(doc, r, path, path + ".RAI", path, &fat), 0) << path;
  }
  std::vector<double> sums;
  for (const auto& list : fat.GetFileDamages()) {
    sums.resize(std::max(sums.size(), list.size()), 0.0);
    for (std::size_t k = 0; k < list.size(); ++k) sums[k] += list[k].Damage;
  }
  std::vector<std::string> out;
  for (double s : sums) out.push_back(kv::format("%.4g", s));
  return out;
}

// The pass rows of a status table: pass number -> damage fields (as written), and the order.
struct Table {
  std::vector<int> passes;
  std::map<int, std::vector<std::string>> damage;
  int references = 0;
};

Table ReadTable(const fs::path& file) {
  Table t;
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = kv::split(line, '\t');
    if (f.size() < 5) continue;
    if (kv::trim(f[2]).find("REF") != std::string::npos) {
      ++t.references;
      continue;
    }
    const int p = static_cast<int>(kv::parseInt(kv::trim(f[2])));
    t.passes.push_back(p);
    std::vector<std::string> d;
    for (std::size_t k = 4; k < f.size(); ++k)
      if (!kv::trim(f[k]).empty()) d.push_back(kv::trim(f[k]));
    t.damage[p] = d;
  }
  return t;
}

class LongRun : public ::testing::Test {
 protected:
  kvtest::TempDir dir;
  LoopHost host;
  std::unique_ptr<CFlexMonitor> mon;
  std::size_t mostCopyThreads = 0;
  std::atomic<int> ticks{0};

  // The interface thread's loop until `what` holds.
  bool Pump(const std::function<bool()>& what, int ms = 10000) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      if (host.Due()) {
        mon->OnTimer();
        ++ticks;
      }
      mostCopyThreads = std::max(mostCopyThreads, mon->CopyThreadCount());
      if (what()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return what();
  }

  std::string Log() { return kvtest::readBytes(mon->Log().Path()); }

  // The program starts and the person starts monitoring the project (the project view's
  // command, then "Start Überwachung").
  void StartProgram(const CProjektDoc& doc) {
    mon = std::make_unique<CFlexMonitor>(&host);
    Monitor(doc);
  }
  void Monitor(const CProjektDoc& doc) {
    mon->SetTickInterval(kTickMs);
    mon->m_bReportMissingFlex = true;
    mon->m_bReadTrendOnLoad = true;
    mon->StartMonitoring(doc, true);
    mon->ToggleMonitoring();
  }
  // Ended as a person closes it, or as if it died: nothing more of it runs.
  void EndProgram(bool died) {
    if (!died) mon->CloseReport();
    mon->StopThreads();
    mon.reset();
  }

  // The settings' "Flexdatei erstellen" and the trend file defined in the monitor.
  // A project over A.RSP and B.RSP in `folder`, prepared and monitored, its rig's trend file
  // folder/trend.DAT begun afresh.
  void PrepareRig(CProjektDoc& doc, const fs::path& folder) {
    flextest::MakeProject(doc, folder, {"A.RSP", "B.RSP"});
    if (!mon) mon = std::make_unique<CFlexMonitor>(&host);
    Prepare(doc, folder / "trend.DAT");
    Monitor(doc);
  }

  // `freshTrend`: the rig begins a trend file of its own; otherwise it goes on writing the one
  // it has. `question`, when given, receives the text "Flexdatei erstellen" asked before it
  // deleted anything.
  void Prepare(CProjektDoc& doc, const fs::path& trend, bool freshTrend = true, std::string* question = nullptr) {
    if (freshTrend) kvtest::writeBytes(trend, "Rig\nSTATISTISCHE WERTE\n-\n-\n");
    kv::ScriptedUserReport report;
    // An earlier test's outputs in the folder: the person agrees to their removal.
    report.queueAnswer(kv::MsgAnswer::Yes);
    mon->SetTickInterval(kTickMs);
    mon->m_bReportMissingFlex = false;
    mon->m_bReadTrendOnLoad = false;
    ASSERT_EQ(RunReferencePasses(doc, doc.m_files, *mon, 1000, 30.72, report), ReferencePassOutcome::Done)
        << Log();
    EXPECT_EQ(mon->m_LastDamagePass, -1);
    if (question) *question = report.texts().empty() ? std::string() : report.texts().front();
    // "Define Trendfile".
    mon->DefineTrendFile(trend.string());
  }

  // Pass q of the rig: its trend entry, then its files; back once the monitor copied them
  // (or, for a file that cannot be read, gave its copy up).
  // With `tickBetween` the monitor ticks a few times after the trend entry and after each
  // file's copy but the last, as a rig that enters its pass as it begins it and writes its files
  // one after the other: no pass may be evaluated before all its files came.
  void RigPass(const CProjektDoc& doc, const fs::path& folder, const fs::path& trend, int test, int q,
               int unreadableFile = -1, bool tickBetween = false) {
    std::ofstream(trend, std::ios::app) << q << "\n";
    const std::string give = "Could not open file " + (folder / "B.RSP").string();
    const std::size_t gaveUp = unreadableFile >= 0 ? kv::split(Log(), '\n').size() : 0;
    const int before = mon->m_LastDamagePass;
    for (std::size_t f = 0; f < doc.m_files.size(); ++f) {
      if (tickBetween) {
        Pump([] { return false; }, 8 * kTickMs);
        EXPECT_EQ(mon->m_LastDamagePass, before) << "pass " << q << " evaluated before its files came\n" << Log();
      }
      const std::string name = NamePart(doc.m_files[f].FileName);
      kvtest::writeBytes(folder / name, static_cast<int>(f) == unreadableFile ? std::string(7680, 'x')
                                                                              : PassBytes(test, q, static_cast<int>(f)));
      if (tickBetween && f + 1 < doc.m_files.size())
        ASSERT_TRUE(Pump([&] { return fs::exists(folder / PassFileName(name, q)) && mon->m_CopyFlag[f] == 0; }))
            << "pass " << q << "\n" << Log();
    }
    ASSERT_TRUE(Pump([&] {
      for (std::size_t f = 0; f < doc.m_files.size(); ++f) {
        if (static_cast<int>(f) == unreadableFile) continue;
        if (!fs::exists(folder / PassFileName(NamePart(doc.m_files[f].FileName), q))) return false;
      }
      if (unreadableFile >= 0) {
        const std::vector<std::string> lines = kv::split(Log(), '\n');
        bool seen = false;
        for (std::size_t k = gaveUp > 0 ? gaveUp - 1 : 0; k < lines.size(); ++k)
          seen = seen || lines[k].find(give) != std::string::npos;
        return seen;
      }
      return true;
    })) << "pass " << q << "\n" << Log();
    // The rig's next pass comes after a while: no copy of this one still runs then.
    ASSERT_TRUE(Pump([&] {
      for (std::size_t f = 0; f < doc.m_files.size(); ++f)
        if (mon->m_CopyFlag[f] != 0) return false;
      return true;
    })) << "pass " << q << "\n" << Log();
  }

  void CheckTable(CProjektDoc& doc, const fs::path& folder, int test, const std::vector<int>& expected) {
    const Table t = ReadTable(folder / "TEST.STR");
    EXPECT_EQ(t.references, 1);
    auto text = [](const std::vector<int>& v) {
      std::string s;
      for (int x : v) s += std::to_string(x) + " ";
      return s;
    };
    EXPECT_EQ(text(t.passes), text(expected)) << "every pass once, in order";
    for (int q : expected) {
      const auto it = t.damage.find(q);
      if (it == t.damage.end()) continue;
      EXPECT_EQ(it->second, DirectDamage(doc, dir / "direct", test, q)) << "pass " << q;
    }
    // The damage file is the last pass's.
    if (expected.empty()) return;
    const std::string fat = kvtest::readBytes(folder / "TEST.FAT");
    EXPECT_NE(fat.find(kv::format("Status:        %d Passes von 1000", expected.back())), std::string::npos);
  }
};

TEST_F(LongRun, HundredsOfPassesWithRestartsCrashesANewTestAndAnUnreadablePass) {
  int threadsEarly = 0;
  const fs::path first = dir / "first", second = dir / "second";
  CProjektDoc one, two;
  flextest::MakeProject(one, first, {"A.RSP", "B.RSP"});
  flextest::MakeProject(two, second, {"A.RSP", "B.RSP"});
  const fs::path trend1 = first / "trend.DAT", trend2 = second / "trend.DAT";

  mon = std::make_unique<CFlexMonitor>(&host);
  Prepare(one, trend1);
  Monitor(one);
  constexpr int kPasses1 = 130, kUnreadable = 57, kRestart = 40, kCrashDamage = 80, kCrashTable = 105;
  std::vector<int> expected1;
  for (int q = 1; q <= kPasses1; ++q) {
    if (q == kCrashDamage || q == kCrashTable) {
      // The program dies in this pass's commit: after the damage file, or after the status
      // table before the FlexTest file names the pass.
      const std::string step = q == kCrashDamage ? "damage file" : "status table";
      // The passes before are through, so it is this pass that dies.
      ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == q - 1 && !mon->PassRunning(); })) << Log();
      std::atomic<bool> died{false};
      mon->SetCommitProbe([&, step](const std::string& at) {
        if (at != step) return true;
        died = true;
        return false;
      });
      RigPass(one, first, trend1, 1, q);
      ASSERT_TRUE(Pump([&] { return died && !mon->PassRunning(); })) << Log();
      EndProgram(true);
      StartProgram(one);
    } else {
      RigPass(one, first, trend1, 1, q, q == kUnreadable ? 1 : -1);
    }
    if (q != kUnreadable) expected1.push_back(q);
    if (q == 10) {
      ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == q && !mon->PassRunning(); })) << Log();
      threadsEarly = threadsOfProcess();
    }
    if (q == kUnreadable + 1) {
      // Once the next pass is complete, the pass whose file could not be read is named.
      ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass >= q; })) << Log();
      EXPECT_NE(Log().find(kv::format("Fatigue calculation:: Pass %d not evaluated: B_%04d.RSP missing", kUnreadable,
                                      kUnreadable)),
                std::string::npos);
    }
    if (q == kRestart) {
      // Closed by the person while the pass of the copies just made may not have run yet.
      EndProgram(false);
      StartProgram(one);
    }
  }
  ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == kPasses1 && !mon->PassRunning(); }, 20000)) << Log();
  CheckTable(one, first, 1, expected1);

  // A second test in the same monitor: prepared afresh, its first passes evaluated, none of
  // the first test's state carried over.
  Prepare(two, trend2);
  Monitor(two);
  constexpr int kPasses2 = 75;
  std::vector<int> expected2;
  for (int q = 1; q <= kPasses2; ++q) {
    RigPass(two, second, trend2, 2, q);
    expected2.push_back(q);
  }
  ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == kPasses2 && !mon->PassRunning(); }, 20000)) << Log();
  CheckTable(two, second, 2, expected2);
  EXPECT_EQ(ReadTable(first / "TEST.STR").passes.size(), expected1.size()) << "the first test's table is left alone";

  // The tick still runs, and the threads never piled up.
  ASSERT_TRUE(Pump([&] { return host.Armed() > 0; }, 2000));
  EXPECT_TRUE(mon->m_bTimerRunning);
  const int ticksBefore = static_cast<int>(kv::split(Log(), '\n').size());
  ASSERT_TRUE(Pump([&] { return static_cast<int>(kv::split(Log(), '\n').size()) > ticksBefore + 4; }, 2000));
  // Per file a copy running and one ended (or turned away) and not yet joined, and the one
  // starting, whatever the number of passes; and no more threads alive after 200 passes than
  // after 10.
  EXPECT_LE(mostCopyThreads, 2 * one.m_files.size() + 1);
  // Idle, the ticks join what ended.
  EXPECT_TRUE(Pump([&] { return mon->CopyThreadCount() == 0; }, 2000)) << mon->CopyThreadCount();
  EXPECT_TRUE(Pump([&] { return threadsOfProcess() <= threadsEarly; }, 3000)) << threadsOfProcess() << " " << threadsEarly;
  EndProgram(false);
}

// Two tests one after the other in one folder over the same files, each with a restart and a
// forced pass on a booked pass, the rig ticking between its trend entries and its files: the
// second test's "Flexdatei erstellen" takes the first test's pass copies away, so each test's
// table holds its own passes only, each once, with the damage of its own bytes.
TEST_F(LongRun, TwoTestsInOneFolderEachBookOnlyTheirOwnPasses) {
  const fs::path folder = dir / "rig";
  const fs::path trend = folder / "trend.DAT";
  for (int test = 1; test <= 2; ++test) {
    CProjektDoc doc;
    flextest::MakeProject(doc, folder, {"A.RSP", "B.RSP"});
    if (!mon) mon = std::make_unique<CFlexMonitor>(&host);
    Prepare(doc, trend);
    if (test == 2) {
      // Nothing of the first test's passes is left where the monitor looks for copies.
      for (const auto& e : fs::directory_iterator(folder))
        EXPECT_FALSE(IsPassFileOf("A.RSP", e.path().filename().string()) ||
                     IsPassFileOf("B.RSP", e.path().filename().string()))
            << e.path();
      EXPECT_TRUE(ReadTable(folder / "TEST.STR").passes.empty());
    }
    Monitor(doc);
    const int passes = test == 1 ? 14 : 13, restart = test == 1 ? 7 : 5;
    std::vector<int> expected;
    for (int q = 1; q <= passes; ++q) {
      RigPass(doc, folder, trend, test, q, -1, true);
      expected.push_back(q);
      ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == q && !mon->PassRunning(); })) << Log();
      if (q == restart) {
        // Closed and started again: it resumes where it was.
        EndProgram(false);
        StartProgram(doc);
        EXPECT_EQ(mon->m_LastDamagePass, q);
      }
    }
    // "Schädigungsrechnung durchführen" on the booked last pass: the rig's files are pass
    // `passes`'s bytes, and the pass keeps one row.
    mon->RunDamagePassNow();
    ASSERT_TRUE(Pump([&] { return !mon->PassRunning() && mon->m_bBusy == false; })) << Log();
    ASSERT_TRUE(Pump([&] { return ReadTable(folder / "TEST.STR").passes.size() == expected.size(); }, 1000));
    CheckTable(doc, folder, test, expected);
    // A pass after the forced one is booked as usual.
    RigPass(doc, folder, trend, test, passes + 1, -1, true);
    expected.push_back(passes + 1);
    ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == passes + 1 && !mon->PassRunning(); })) << Log();
    CheckTable(doc, folder, test, expected);
  }
  EndProgram(false);
}

// "Schädigungsrechnung durchführen" pressed twice before the rig's first pass: the second
// press replaces the row of the first, and the rows of the reference passes (one per reference
// file of a file) stay as they were; the rig's first pass is booked after them.
TEST_F(LongRun, ForcedPassesBeforeTheFirstRigPassKeepOneRow) {
  for (int references : {1, 2}) {
    SCOPED_TRACE(references);
    const fs::path folder = dir / ("rig" + std::to_string(references));
    const fs::path trend = folder / "trend.DAT";
    CProjektDoc doc;
    flextest::MakeProject(doc, folder, {"A.RSP", "B.RSP"});
    for (CInputfileinfo& r : doc.m_files)
      if (references == 2) r.Note += ReferenceEntries(r.Note)[0] + "\n";
    mon = std::make_unique<CFlexMonitor>(&host);
    Prepare(doc, trend);
    Monitor(doc);
    const std::string referenceRows = kvtest::readBytes(folder / "TEST.STR");
    EXPECT_EQ(static_cast<int>(ReadTable(folder / "TEST.STR").passes.size()), references - 1);
    for (const int f : {0, 1}) kvtest::writeBytes(folder / NamePart(doc.m_files[f].FileName), PassBytes(1, 0, f));
    for (int press = 1; press <= 2; ++press) {
      mon->RunDamagePassNow();
      ASSERT_TRUE(Pump([&] { return !mon->PassRunning(); })) << Log();
      const std::string table = kvtest::readBytes(folder / "TEST.STR");
      const Table t = ReadTable(folder / "TEST.STR");
      EXPECT_EQ(t.references, 1) << press;
      EXPECT_EQ(t.passes, std::vector<int>(static_cast<std::size_t>(references), 0)) << "press " << press << "\n"
                                                                                       << table;
      EXPECT_EQ(table.compare(0, referenceRows.size(), referenceRows), 0) << "the reference passes' rows changed";
    }
    RigPass(doc, folder, trend, 1, 1);
    ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == 1 && !mon->PassRunning(); })) << Log();
    EXPECT_EQ(ReadTable(folder / "TEST.STR").passes.back(), 1);
    EndProgram(false);
  }
}

// A second test in the folder whose rig goes on writing the trend file of the first: it begins
// at pass 1 (the entries before are the first test's), keeps its count over a restart, and
// its table and damage file count its own passes.
TEST_F(LongRun, ASecondTestOnTheFirstTestsTrendFileBeginsAtPassOne) {
  const fs::path folder = dir / "rig";
  const fs::path trend = folder / "trend.DAT";
  CProjektDoc doc;
  PrepareRig(doc, folder);
  for (int q = 1; q <= 3; ++q) RigPass(doc, folder, trend, 1, q);
  ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == 3 && !mon->PassRunning(); })) << Log();

  Prepare(doc, trend, false);
  EXPECT_EQ(mon->m_PassesDone, 0);
  Monitor(doc);
  EXPECT_EQ(mon->m_PassesDone, 0) << "the first test's passes counted for the second";
  std::vector<int> expected;
  for (int q = 1; q <= 4; ++q) {
    // The rig numbers its trend entries on; the test's pass q is the file's entry 3 + q.
    RigPass(doc, folder, trend, 2, q);
    expected.push_back(q);
    ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == q && !mon->PassRunning(); })) << Log();
    if (q == 2) {
      EndProgram(false);
      StartProgram(doc);
      EXPECT_EQ(mon->m_PassesDone, 2) << "the count of the test survives a restart";
    }
  }
  CheckTable(doc, folder, 2, expected);
  for (int q = 5; q <= 7; ++q) EXPECT_FALSE(fs::exists(folder / PassFileName("A.RSP", q))) << q;
  EndProgram(false);
}

// Two endurance tests one after the other in one folder with the same "save each x-th", and a
// file of the person's own beside the rig's that looks like a pass copy: every archived pass
// is its own test's, the second test's archive holds none of the first's, and the person's file
// is neither listed nor deleted.
TEST_F(LongRun, EachTestKeepsItsOwnArchiveAndThePersonsOwnFilesStay) {
  const fs::path folder = dir / "rig";
  const fs::path trend = folder / "trend.DAT";
  CProjektDoc doc;
  flextest::MakeProject(doc, folder, {"A.RSP", "B.RSP"});
  const std::string own = "the person's own measurement of 2024";
  kvtest::writeBytes(folder / "A_2024.RSP", own);
  mon = std::make_unique<CFlexMonitor>(&host);
  constexpr int kPasses = 13;  // pass 10 reaches the archive once pass 13 is evaluated
  for (int test = 1; test <= 2; ++test) {
    std::string question;
    Prepare(doc, trend, true, &question);
    EXPECT_EQ(question.find("A_2024.RSP"), std::string::npos) << question;
    if (test == 2) {
      EXPECT_NE(question.find("archiv/A_0010.RSP"), std::string::npos) << question;
      EXPECT_FALSE(fs::exists(folder / "archiv")) << "the first test's archive is left for the second";
    }
    Monitor(doc);
    for (int q = 1; q <= kPasses; ++q) RigPass(doc, folder, trend, test, q);
    ASSERT_TRUE(Pump([&] { return mon->m_LastDamagePass == kPasses && !mon->PassRunning(); })) << Log();
    for (const char* name : {"A.RSP", "B.RSP"}) {
      const int f = name[0] == 'A' ? 0 : 1;
      EXPECT_TRUE(kvtest::readBytes(folder / "archiv" / PassFileName(name, 10)) == PassBytes(test, 10, f))
          << "test " << test << ": the archived pass 10 of " << name << " is not its own\n" << Log();
    }
    EXPECT_EQ(kvtest::readBytes(folder / "A_2024.RSP"), own) << "test " << test;
  }
  std::lock_guard<std::mutex> g(host.lock);
  EXPECT_TRUE(host.messages.empty()) << host.messages.front();
  EndProgram(false);
}

// A rig as a busy rig computer is: each pass file opened once, written in pieces (part of the
// header, the rest of it with the first data, the data in more writes) with pauses in which the
// monitor ticks and its copy takes what is there, and closed last. The copy looks at the file
// again just after it took a piece; the rig writes its next piece exactly then, as a rig that
// the copy thread is preempted by does. Every booked pass must be that pass's whole files.
TEST_F(LongRun, ARigWritingItsFilesInPiecesIsBookedFromTheWholeFilesOnly) {
  const fs::path folder = dir / "rig";
  const fs::path trend = folder / "trend.DAT";
  CProjektDoc doc;
  PrepareRig(doc, folder);

  // What the rig has done to the file it writes, and what the copy took of it.
  struct Rig {
    std::mutex lock;
    std::condition_variable cv;
    int file = -1;
    std::uint64_t written = 0;
    int step = 0, taken = -1;
    bool closed = false;
  } rig;
  mon->SetCopyProbe([&](int index, std::uint64_t copied) {
    std::unique_lock<std::mutex> g(rig.lock);
    if (index != rig.file || rig.closed || copied != rig.written) return;
    // The copy holds all the rig wrote: the rig's next step comes before the copy goes on.
    const int step = rig.step;
    rig.taken = step;
    rig.cv.notify_all();
    rig.cv.wait_for(g, std::chrono::seconds(10), [&] { return rig.step != step; });
  });

  constexpr int kPasses = 4;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    auto waitTicks = [&](int n) {
      const int from = ticks;
      const auto end = Clock::now() + std::chrono::seconds(10);
      while (ticks < from + n && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (int q = 1; q <= kPasses; ++q) {
      std::ofstream(trend, std::ios::app) << q << "\n";
      for (std::size_t f = 0; f < doc.m_files.size(); ++f) {
        const std::string name = NamePart(doc.m_files[f].FileName);
        const std::string bytes = PassBytes(1, q, static_cast<int>(f));
        ASSERT_EQ(bytes.size(), 7680u);
        FILE* out = std::fopen((folder / name).string().c_str(), "wb");
        ASSERT_NE(out, nullptr);
        {
          std::lock_guard<std::mutex> g(rig.lock);
          rig.file = static_cast<int>(f);
          rig.written = 0;
          rig.closed = false;
          ++rig.step;
        }
        std::size_t at = 0;
        for (const std::size_t cut : {std::size_t{700}, std::size_t{3000}, std::size_t{5000}, bytes.size()}) {
          std::fwrite(bytes.data() + at, 1, cut - at, out);
          std::fflush(out);
          at = cut;
          int step;
          {
            std::lock_guard<std::mutex> g(rig.lock);
            rig.written = cut;
            step = ++rig.step;
            rig.cv.notify_all();
          }
          // A pause of the rig: the monitor ticks, and a copy that follows the file takes the
          // piece (a copy begins once the file holds 2,560 bytes).
          waitTicks(2);
          std::unique_lock<std::mutex> g(rig.lock);
          rig.cv.wait_for(g, std::chrono::seconds(10),
                          [&] { return cut < 2560 || rig.taken >= step || mon->m_CopyFlag[f] == 0; });
        }
        waitTicks(2);
        EXPECT_FALSE(fs::exists(folder / PassFileName(name, q))) << "pass " << q << ": " << name
                                                                 << " copied before the rig closed it";
        std::fclose(out);
        {
          std::lock_guard<std::mutex> g(rig.lock);
          rig.closed = true;
          ++rig.step;
          rig.cv.notify_all();
        }
        const auto end = Clock::now() + std::chrono::seconds(10);
        while ((!fs::exists(folder / PassFileName(name, q)) || mon->m_CopyFlag[f] != 0) && Clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      // The rig's next pass comes once this one is booked; its copies are this pass's files.
      const auto end = Clock::now() + std::chrono::seconds(20);
      while ((mon->m_LastDamagePass != q || mon->PassRunning()) && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_EQ(mon->m_LastDamagePass, q) << Log();
      for (std::size_t f = 0; f < doc.m_files.size(); ++f) {
        const std::string copy = kvtest::readBytes(folder / PassFileName(NamePart(doc.m_files[f].FileName), q));
        EXPECT_TRUE(copy == PassBytes(1, q, static_cast<int>(f)))
            << "pass " << q << " file " << f << ": the copy holds " << copy.size() << " bytes of the rig's 7680";
      }
    }
    done = true;
  });
  const bool finished = Pump([&] { return done.load(); }, 120000);
  writer.join();
  ASSERT_TRUE(finished) << Log();
  mon->SetCopyProbe({});
  CheckTable(doc, folder, 1, {1, 2, 3, 4});
  EndProgram(false);
}

}  // namespace
