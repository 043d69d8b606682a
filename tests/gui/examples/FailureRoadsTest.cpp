// Every road a user takes with the examples, tried against a disk that fails at each of its file
// operations in turn: the road runs once for every N = 1, 2, ... with its writes failing from
// the Nth on as a full disk does (and, in a second loop, its Nth read as a failing disk does)
// until it runs through without meeting the failure. After each failed run the command has returned at its
// edge, one message named a file, every file of the folder has the bytes it had before the run
// and nothing was added (no temporary, no half result); a second run without the failure then
// gives the full results again, byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fnmatch.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "../shell/ShellFixture.h"
#include "core/batch/BatchAnalysis.h"
#include "core/general/SQLite3DB.h"
#include "core/general/Abort.h"
#include "core/macro/Macro.h"
#include "core/counting/CollectiveRun.h"
#include "core/counting/MultiaxialSelection.h"
#include "core/processing/Einfueg.h"
#include "core/processing/LoadCycleReduction.h"
#include "core/processing/FIRFilter.h"
#include "core/processing/Integrate.h"
#include "core/processing/Reduktion.h"
#include "core/processing/RemoveMean.h"
#include "core/project/ProjektDoc.h"
#include "core/flextest/FlexFile.h"
#include "core/iteration/FrfEstimation.h"
#include "core/iteration/IterationRun.h"
#include "core/iteration/NoiseGenerator.h"
#include "core/iteration/SimulateRun.h"
#include "core/iteration/ViConfig.h"
#include "core/iteration/ViPaths.h"
#include "core/general/Globals.h"
#include "core/flextest/FlexMonitor.h"
#include "core/processing/Filtersi.h"
#include "core/plots/3DimPlot.h"
#include "../../core/flextest/FlexFixture.h"
#include "gui/counting/CollectiveDialogs.h"
#include "gui/grid/GridDlg.h"
#include "gui/macro/GuiMacroHost.h"
#include "gui/mixing/AbmischDialog.h"
#include "gui/mixing/AbmischTab.h"
#include "gui/mixing/AbmischTabUser.h"
#include "gui/plots/3DimView.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/TextDoc.h"
#include "gui/timeplot/PlotDialog.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/reports/Autoplot.h"
#include "gui/shell/MacroCommands.h"
#include "gui/framework/RunEdge.h"
#include "platform/Clock.h"
#include "platform/FileFaults.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// A file's bytes as a run gives them again: an SQLite database counts its writes in its header
// (the change counter at 24 and the version that goes with it at 92), the rest is its contents.
std::string BytesOf(const fs::path& file) {
  std::string bytes = kvtest::readBytes(file);
  if (bytes.compare(0, 15, "SQLite format 3") != 0) return bytes;
  // A database is its tables' rows: the file's pages move as it is written.
  std::string rows = "SQLite:";
  try {
    CSQLite3DB db;
    db.Open(file);
    std::vector<std::string> tables;
    for (CSQLite3Statement t = db.Prepare("select name from sqlite_master where type = 'table' order by name;"); t.Step();)
      tables.push_back(t.GetText(0));
    for (const std::string& table : tables) {
      rows += "\n[" + table + "]";
      for (CSQLite3Statement r = db.Prepare("select * from \"" + table + "\" order by rowid;"); r.Step();) {
        rows += "\n";
        for (int c = 0; c < r.ColumnCount(); ++c) rows += (r.IsNull(c) ? std::string("NULL") : r.GetText(c)) + "\t";
      }
    }
    db.Close();
  } catch (const CSQLite3Exception& e) {
    rows += std::string("unreadable: ") + e.what();
  }
  return rows;
}

// Every file below `folder` with its bytes, by its path relative to the folder.
Files FilesBelow(const fs::path& folder) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = BytesOf(e.path());
  return files;
}

// What differs from `expected`: files changed, gone or added, by name.
std::vector<std::string> Differences(const Files& expected, const Files& found) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : found) {
    const auto was = expected.find(name);
    if (was == expected.end()) out.push_back("added " + name);
    else if (was->second != bytes) out.push_back("changed " + name);
  }
  for (const auto& [name, bytes] : expected)
    if (!found.count(name)) out.push_back("gone " + name);
  return out;
}

class FailureRoads;

// The drive-iteration window without its pages: the configuration of the example, the solver
// adapter of its settings page, and the iteration page's run, whose messages go to the
// person. Its poll runs on a clock of its own, so that the files a run writes carry the
// program's one time and a second run writes the same bytes.
struct IterationSite final : kv::vi::ViContext, kv::vi::IterationHost {
  explicit IterationSite(const fs::path& profileFile) : profile(profileFile) {}
  ViConfig config;
  kv::vi::ViRunState state;
  kv::Profile profile;
  kv::ManualClock pollClock{1767000000, 0};
  std::shared_ptr<kv::vi::CMBS> adapter;
  std::unique_ptr<kv::vi::CIterationRun> run;

  // ViContext
  ViConfig& Config() override { return config; }
  kv::vi::ViRunState& RunState() override { return state; }
  kv::UserReport& Report() override { return kv::userReport(); }
  void SetModified(bool) override {}
  void UpdateInfo() override {}
  void ShowProgress(int, int, int) override {}
  void StepProgress(int) override {}
  void HideProgress() override {}
  void SetProgressText(std::string_view) override {}
  bool SaveConfiguration() override {
    return kv::vi::SaveViConfiguration(config, config.configFile, Report(), profile, GetProgramTitle());
  }
  void EnableSimulateButton(bool) override {}
  void ShowTrayRunning() override {}
  void ShowTrayFinished(bool) override {}
  void StopPolling() override {}
  // IterationHost
  ViContext& Context() override { return *this; }
  kv::vi::CMBS* Adapter() override { return adapter.get(); }
  bool ModelBeingRead() override { return false; }
  bool CheckModelChannels() override { return true; }
  std::string SaveConfigurationIfModified() override { return config.configFile; }
  void SetSimulateButton(bool, const std::string&) override {}
  void IterationFinished(const std::string&, bool) override {
    if (finished) finished();
  }
  std::function<void()> finished;

  // The page's timer until the loop has ended (the solver is a process of its own).
  void RunToEnd() {
    for (int s = 0; s < 20000 && run->Running(); ++s) {
      pollClock.advance(1);
      run->Tick();
      if (run->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

struct Road {
  const char* name;
  const char* example;  // the folder of the examples the build made that the road works in ("": made by prepare)
  // Once, before the loop: what the road needs besides its folder (windows, documents).
  std::function<void(FailureRoads&)> prepare;
  // One run of the road, as the program runs it; what it throws is the edge's to tell.
  std::function<void(FailureRoads&)> run;
  // The logs every run adds its lines to, a failed one too (the monitor's log records the
  // failure): each run keeps what they held and appends. A name ending in '*' stands for the
  // files it begins.
  std::vector<std::string> growing = {};
  // The commands the run is: each that fails tells once (a macro's steps run one after the
  // other, also after one failed).
  std::size_t commands = 1;
  // Names a run without failure makes anew each time beside the others (a kept edit under a
  // free name): taken into the folder's files once a run made them.
  std::string produced = {};
  // Messages a run without failure tells (where its report went).
  std::size_t toldWhenDone = 0;
  // What a run makes anew after removing it first, as the person agreed (the files of the
  // iterations a drive iteration starts again at): after a failed run such a file may be gone
  // and a database may have lost its last rows (those of the same iterations), never anything
  // else. Shell patterns of names.
  std::vector<std::string> mayGo = {};
  // The record of the steps a run finishes one after the other (the iterations of a drive
  // iteration: their solver's files, the parameter table, the info file, the report): after a
  // failed run such a file is as a step of the run left it (the run records a stage after each).
  std::vector<std::string> staged = {};
  // Files a run rewrites whatever it meets (the configuration, into which the solver's file
  // names go while it runs): after a failed run only their being there is looked at.
  std::vector<std::string> working = {};
};
void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

// The test's report as a person who meets a failure answers: a question to try again is
// answered Retry where that helps (a read the disk failed once) and Cancel where it does not
// (the disk stays full); any other question with its default.
class GivingUp final : public kv::UserReport {
 public:
  explicit GivingUp(kv::UserReport& next) : m_next(next) {}
  kv::MsgAnswer ask(const kv::MessageRequest& r) override {
    // A question the road asks on every run, answered as the person always answers it.
    for (const std::string& q : answeredYes)
      if (r.text.rfind(q, 0) == 0) return kv::MsgAnswer::Yes;
    const kv::MsgAnswer a = m_next.ask(r);
    if (r.buttons == kv::MsgButtons::RetryCancel) return retryHelps ? kv::MsgAnswer::Retry : kv::MsgAnswer::Cancel;
    if (r.buttons == kv::MsgButtons::AbortRetryIgnore) return retryHelps ? kv::MsgAnswer::Retry : kv::MsgAnswer::Abort;
    return a;
  }
  bool retryHelps = false;
  std::vector<std::string> answeredYes;

 private:
  kv::UserReport& m_next;
};

class FailureRoads : public ShellTest, public ::testing::WithParamInterface<Road> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    kv::setClock(&clock);
    // A memory disk where the test may mount one: the loops wait for no flush to a real disk.
    fs::create_directories(dir / "disk");
    disk = std::make_unique<kvtest::SmallDisk>(dir / "disk", 256u << 20);
    folder = dir / "disk" / (*GetParam().example ? GetParam().example : GetParam().name);
    if (!*GetParam().example) {
      fs::create_directories(folder);
    } else {
      // The examples as the build made them; the ones it only copies from the source tree.
      const fs::path made = fs::path(KOLVAR_EXAMPLE_ROOT) / GetParam().example;
      fs::copy(fs::exists(made) ? made : fs::path(KOLVAR_EXAMPLES) / GetParam().example, folder,
               fs::copy_options::recursive);
    }
    start();
    kv::setUserReport(&person);
    if (GetParam().prepare) GetParam().prepare(*this);
  }
  void TearDown() override {
    kv::disarmFileFaults();
    if (monitor) monitor->StopThreads();
    monitor.reset();
    iteration.reset();
    QCoreApplication::processEvents();
    ShellTest::TearDown();
    project.reset();
    disk.reset();
    kv::setClock(nullptr);
  }

 public:
  using ShellTest::report;
  using ShellTest::app;
  using ShellTest::dir;
  // One run at the program's edge, with its messages; false when something left the edge.
  bool RunOnce() {
    report.clear();
    // A dialog a run leaves open for the person (a filter file it could not read) is closed
    // as a person would close it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    closer.start(20);
    bool returned = false;
    try {
      kvgui::runAtEdge([this] { GetParam().run(*this); });
      returned = true;
    } catch (...) {
    }
    QCoreApplication::processEvents();
    CloseResultWindows();
    return returned;
  }
  // The example project in its window, which the macro and the processing roads start from.
  void OpenProjectWindow(bool everyRecording = false) {
    window = dynamic_cast<CDataDocument*>(app->OpenDocumentFile(QString::fromStdString((folder / "FAHRT.PRJ").string())));
    ASSERT_NE(window, nullptr);
    if (auto* p = dynamic_cast<CProjektDoc*>(&window->data()); p && !everyRecording) KeepTwoRecordings(*p);
  }
  // The project's first two recordings only: every step of a run over several files, in less
  // time than over three.
  static void KeepTwoRecordings(CProjektDoc& doc) {
    std::vector<CInputfileinfo> files = doc.GetFileList();
    ASSERT_GE(files.size(), 2u);
    files.resize(2);
    ASSERT_TRUE(doc.TakeFileList(std::move(files)));
  }
  // The windows a run opened with its results go, so that the next run finds its files free.
  void CloseResultWindows() {
    for (kvgui::Document* d : app->documents())
      if (d != window && d != text && d != plot) {
        d->setModified(false);
        d->closeAllFrames();
      }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  using ShellTest::frame;
  // "Strecken Abmischung" of the project window, the laps ticked on the comparison page, and
  // the target damages loaded on the mixing page.
  void OpenMixingWindow() {
    OpenProjectWindow(true);  // the targets are reached with the three laps
    ASSERT_TRUE(window->views().front()->dispatch(33266));  // "Strecken Abmischung"
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<CAbmischDialog*>(w); d && d->isVisible()) mixing = d;
    ASSERT_NE(mixing, nullptr);
    for (int r = 1; r <= 3; ++r) {
      kvgui::CGridDlg& table = mixing->tabs().comparisonPage()->table();
      table.Grid->SetCheck(r, 4, true);
      emit table.Grid->notification(0x300, CCellID(r, 4));
    }
    mixing->tabs().setCurrentIndex(1);
    CAbmischTab& mix = *mixing->tabs().mixingPage();
    mix.chooseFile = [this](bool, const QString&, const QString&, const QString&) {
      return QString::fromStdString((folder / "FAHRT_Target.EFA").string());
    };
    Press(mix, "Lade Ziel-Schädigungswerte");
    ASSERT_TRUE(report.texts().empty()) << report.texts().front();
  }
  // Clicks the page's button of that caption.
  static void Press(QWidget& in, const QString& caption) {
    for (QPushButton* b : in.findChildren<QPushButton*>())
      if (QString(b->text()).remove('&').simplified() == caption) return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no button " << caption.toStdString();
  }
  // A processing command's run as its dialog's OK starts it: with its progress, whose
  // questions (none are asked of a run that is not cancelled) go to the test's report.
  void Processed(const std::function<void(CAbort&)>& run) {
    CAbort progress(quiet, kv::userReport());
    run(progress);
  }
  // Whether a message names a file of the road: its folder, or the name of a file in it.
  bool NamesAFile(const std::string& text, const Files& files) const {
    if (text.find(folder.string()) != std::string::npos) return true;
    for (const auto& [name, bytes] : files)
      if (text.find(fs::path(name).filename().string()) != std::string::npos) return true;
    return false;
  }

  kv::ManualClock clock{1767000000, 0};
  GivingUp person{report};
  fs::path folder;
  kv::NullProgressSink quiet;
  std::unique_ptr<CProjektDoc> project;
  CDataDocument* window = nullptr;
  CAbmischDialog* mixing = nullptr;
  CTextDoc* text = nullptr;
  kvgui::CTPlotDocument* plot = nullptr;
  // The rig monitor of the filtered pass, with a host that runs the FFT filter as the
  // monitor's window does, its questions and messages going to the test's report.
  struct FilterHost final : flex::CFlexMonitorHost {
    kv::NullProgressSink sink;
    bool RunFilter(CKolvarDoc& doc, const std::string& filterFile) override {
      bool filtered = false;
      kvgui::runAtEdge([&] {
        CFiltersi cmd(doc, kv::userReport());
        if (!cmd.ReadWriteFilterFile(filterFile, true)) {
          kv::userReport().show(filterFile + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
          return;
        }
        cmd.m_openResults = false;
        CAbort progress(sink, kv::userReport());
        filtered = cmd.RunFftFilter(progress) != 0;
      });
      return filtered;
    }
    // The pass puts the host in front of the thread's report: what it asks goes to the test's.
    kv::MsgAnswer Ask(const kv::MessageRequest& r) override { return to->ask(r); }
    void Message(const std::string& text, const std::string& caption) override { to->show(text, caption); }
    kv::UserReport* to = nullptr;
  } rigHost;
  std::unique_ptr<flex::CFlexMonitor> monitor;
  std::unique_ptr<IterationSite> iteration;
  // The folder after each step of a run without failure (the road records them where it has
  // steps), while `recordingStages` is set.
  std::vector<Files> stages;
  bool recordingStages = false;
  std::unique_ptr<kvtest::SmallDisk> disk;
};

// After a run: the logs that grow with every run have kept what they held, and what they hold
// now is what the next runs must keep.
// After a run without failure: what it made under a name of its own belongs to the folder now.
void TakeProduced(FailureRoads& t, Files& full, const Files& found) {
  const std::string& stem = t.GetParam().produced;
  if (stem.empty()) return;
  for (const auto& [name, bytes] : found)
    if (!full.count(name) && name.rfind(stem, 0) == 0) full[name] = bytes;
}

// What a failed run must have left: every file as the full results hold it, but those the run
// removes before making them anew (gone, or a database with fewer rows).
Files KeptAfterFailure(FailureRoads& t, const Files& full, const Files& found) {
  Files kept = full;
  const auto matches = [](const std::vector<std::string>& patterns, const std::string& name) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& p) { return ::fnmatch(p.c_str(), name.c_str(), 0) == 0; });
  };
  std::set<std::string> names;
  for (const Files* f : {&full, &found}) for (const auto& [name, bytes] : *f) names.insert(name);
  for (const std::string& name : names) {
    const auto now = found.find(name);
    const std::optional<std::string> state = now == found.end() ? std::nullopt : std::optional(now->second);
    const auto take = [&] {
      if (state) kept[name] = *state;
      else kept.erase(name);
    };
    if (full.count(name) && matches(t.GetParam().working, name) && state) take();
    if (full.count(name) && matches(t.GetParam().mayGo, name) && !state) take();
    if (matches(t.GetParam().staged, name))
      for (const Files& stage : t.stages) {
        const auto was = stage.find(name);
        if (was == stage.end() ? !state : state == was->second) take();
      }
  }
  return kept;
}

void TakeAppended(FailureRoads& t, Files& full, const Files& found) {
  for (const std::string& pattern : t.GetParam().growing) {
    // A name ending in '*' stands for the files it begins.
    const bool prefix = !pattern.empty() && pattern.back() == '*';
    const std::string stem = prefix ? pattern.substr(0, pattern.size() - 1) : pattern;
    for (const auto& [name, bytes] : found) {
      if (prefix ? name.rfind(stem, 0) != 0 : name != stem) continue;
      const std::string& before = full[name];
      EXPECT_TRUE(bytes.compare(0, before.size(), before) == 0) << name << " lost what it held";
      full[name] = bytes;
    }
  }
}

// The loop of one kind of operation; returns the number of runs that met the failure.
long FailEachOperation(FailureRoads& t, kv::FileOp op, Files& full, long step) {
  long failed = 0;
  for (long n = 1;; n += step) {
    SCOPED_TRACE((op == kv::FileOp::Write ? "write " : "read ") + std::to_string(n));
    // A full disk stays full from the Nth write on: no second try gets over it. A failing disk
    // fails the Nth read (a bad place on it); the reads after it read.
    kv::armFileFault(op, n, /*sticky=*/op == kv::FileOp::Write);
    t.person.retryHelps = op == kv::FileOp::Read;
    const bool returned = t.RunOnce();
    const bool fired = kv::fileFaultFired();
    kv::disarmFileFaults();
    EXPECT_TRUE(returned) << "a failure left the command";
    const std::vector<std::string> texts = t.report.texts();
    if (!fired) {
      if (texts.size() != t.GetParam().toldWhenDone)
        for (const std::string& m : texts) ADD_FAILURE() << "message of a run without failure: " << m;
      const Files found = FilesBelow(t.folder);
      TakeAppended(t, full, found);
      TakeProduced(t, full, found);
      EXPECT_EQ(Differences(full, found), std::vector<std::string>{});
      return failed;
    }
    ++failed;
    if (texts.empty() || texts.size() > t.GetParam().commands) {
      ADD_FAILURE() << texts.size() << " messages";
      for (const std::string& m : texts) ADD_FAILURE() << "message: " << m;
    } else {
      for (const std::string& m : texts) EXPECT_TRUE(t.NamesAFile(m, full)) << "names no file: " << m;
    }
    const Files found = FilesBelow(t.folder);
    TakeAppended(t, full, found);
    EXPECT_EQ(Differences(KeptAfterFailure(t, full, found), found), std::vector<std::string>{}) << "after the failed run";
    // The next run starts clean and gives every result again.
    EXPECT_TRUE(t.RunOnce());
    if (t.report.texts().size() != t.GetParam().toldWhenDone)
      for (const std::string& m : t.report.texts()) ADD_FAILURE() << "message of the run after: " << m;
    const Files again = FilesBelow(t.folder);
    TakeAppended(t, full, again);
    TakeProduced(t, full, again);
    EXPECT_EQ(Differences(full, again), std::vector<std::string>{}) << "after the run after";
    if (::testing::Test::HasFailure()) return failed;  // one broken step tells enough
  }
}

TEST_P(FailureRoads, EveryFileOperationThatFailsIsToldAndKeepsEveryEarlierFile) {
  // The full results of a run without failure, and a second that gives them again.
  ASSERT_TRUE(RunOnce());
  if (report.texts().size() != GetParam().toldWhenDone)
    for (const std::string& m : report.texts()) ADD_FAILURE() << "message: " << m;
  Files full = FilesBelow(folder);
  kv::countFileOperations();
  recordingStages = true;
  ASSERT_TRUE(RunOnce());
  recordingStages = false;
  const Files again = FilesBelow(folder);
  TakeAppended(*this, full, again);
  TakeProduced(*this, full, again);
  const long writes = kv::fileOperationsSeen(kv::FileOp::Write), reads = kv::fileOperationsSeen(kv::FileOp::Read);
  kv::disarmFileFaults();
  ASSERT_EQ(Differences(full, again), std::vector<std::string>{}) << "a run again differs";
  ASSERT_GT(writes, 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_GT(FailEachOperation(*this, kv::FileOp::Write, full, 1), 0);
  if (HasFailure()) return;
  // Reads are many more (every block of every file): every one of the first and then spread.
  if (reads > 0) EXPECT_GT(FailEachOperation(*this, kv::FileOp::Read, full, std::max<long>(1, reads / 64)), 0);
  RecordProperty("writes", static_cast<int>(writes));
  RecordProperty("reads", static_cast<int>(reads));
  std::printf("%s: %ld writes, %ld reads, %.1f s\n", GetParam().name, writes, reads,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

const Road kRoads[] = {
    // "Start Datenverarbeitung" of the open example project.
    {"batch", "test-drive",
     [](FailureRoads& t) {
       t.project = std::make_unique<CProjektDoc>();
       ASSERT_TRUE(t.project->OnOpenDocument(CFilename((t.folder / "FAHRT.PRJ").string()), kv::userReport()));
       t.KeepTwoRecordings(*t.project);
     },
     [](FailureRoads& t) { RunDataProcessing(*t.project, t.quiet, kv::userReport()); }},
    // "Makro ausführen" of the example's macro: the counting of every recording, then the FFT
    // filter of FAHRT.FIL over them.
    {"macro", "test-drive", [](FailureRoads& t) { t.OpenProjectWindow(); },
     [](FailureRoads& t) {
       kvgui::CGuiMacroHost host(&t.frame());
       PrepareMacroHost(host, &t.frame());
       host.SetProgress(&t.quiet);
       CMacro macro;
       if (!macro.LoadMacroFile((t.folder / "FAHRT.MAC").string(), kv::userReport())) return;
       macro.RunMacroByName(&t.window->data(), "Klassierung und FFT-Filter", host);
     },
     {},
     2},
    // The processing commands as their dialogs' OK runs them over the project's recordings.
    {"firFilter", "test-drive", [](FailureRoads& t) { t.OpenProjectWindow(); },
     [](FailureRoads& t) {
       FIRFilter cmd(t.window->data(), kv::userReport());
       if (cmd.m_records.empty()) return;
       FIRChannel& low = cmd.m_records[0];
       low.type = FirLowPass;
       low.f1 = 20.0;
       low.length = cmd.LengthRule(20.0);
       low.window = FirHanning;
       t.Processed([&](CAbort& p) { cmd.FilterFiles(p); });
     }},
    {"integrate", "test-drive", [](FailureRoads& t) { t.OpenProjectWindow(); },
     [](FailureRoads& t) {
       kv::Profile::user().writeString("Last_used", "Select_Integrate", "1 2 ");
       CIntegrate2 cmd(t.window->data(), kv::userReport());
       if (!cmd.IsReady()) return;
       cmd.SetMode(0);
       cmd.Accept();
       t.Processed([&](CAbort& p) { cmd.ProcessFiles(p); });
     }},
    {"reduction", "test-drive", [](FailureRoads& t) { t.OpenProjectWindow(); },
     [](FailureRoads& t) {
       CReduktion cmd(t.window->data(), kv::userReport());
       if (!cmd.IsReady()) return;
       cmd.m_factor = 4;
       if (!cmd.AcceptFactor()) return;
       t.Processed([&](CAbort& p) { cmd.ProcessFiles(p); });
     }},
    {"removeMean", "test-drive", [](FailureRoads& t) { t.OpenProjectWindow(); },
     [](FailureRoads& t) {
       kv::Profile::user().writeString("Last_used", "Select_RM", "1 2 ");
       CRemove_Mean cmd(t.window->data(), kv::userReport());
       if (!cmd.IsReady()) return;
       cmd.SetOperation(CRemove_Mean::RemoveDrift);
       cmd.Accept();
       t.Processed([&](CAbort& p) { cmd.ProcessFiles(p); });
     }},
    {"pointInsertion", "test-drive", [](FailureRoads& t) { t.OpenProjectWindow(); },
     [](FailureRoads& t) {
       CEinfueg cmd(t.window->data(), kv::userReport());
       if (!cmd.IsReady()) return;
       cmd.m_pointCount = 100;
       t.Processed([&](CAbort& p) { cmd.ProcessFiles(p); });
     }},
    // "Mehrachsige Rainflow-Zählung" of channels 1 and 2 in their combinations up to order 2:
    // the combined files, their counting results, the damage file and its workbook.
    {"multiaxialCounting", "test-drive", [](FailureRoads& t) { t.OpenProjectWindow(); },
     [](FailureRoads& t) {
       const CMultiaxialProject project = MultiaxialProjectOf(t.window->data());
       t.Processed([&](CAbort& p) { RunMultiaxialRainflow(project, p, {0, 1, 2}, {0}, 2, 0); });
     }},
    // "Kollektiv - Berechnung" over the batch's counting results, each lap taken twice: the
    // composed counting result and its damage file.
    {"collective", "test-drive",
     [](FailureRoads& t) {
       {
         CProjektDoc doc;
         ASSERT_TRUE(doc.OnOpenDocument(CFilename((t.folder / "FAHRT.PRJ").string()), kv::userReport()));
         RunDataProcessing(doc, t.quiet, kv::userReport());
       }
       ASSERT_TRUE(fs::exists(t.folder / "FAHRT1.RAI"));
       t.OpenProjectWindow(true);
     },
     [](FailureRoads& t) {
       CKollektiv_Berech dialog(t.window->data());
       if (!dialog.HasRaiFiles() || !dialog.onInitDialog()) return;
       dialog.allFactorEdit()->setText("2");
       dialog.enterButton()->click();
       t.Processed([&](CAbort& p) { dialog.ComputeCollective(&p); });
     }},
    // "Strecken Abmischung": the mixing of the laps to the target damages, each computation
    // recorded in the mixing's log; and the overview workbook of the results.
    {"loadMixing", "test-drive", [](FailureRoads& t) { t.OpenMixingWindow(); },
     [](FailureRoads& t) { t.Press(*t.mixing->tabs().mixingPage(), "Berechne Abmischung"); },
     {"FAHRT_logfile.csv"}},
    {"mixingOverview", "test-drive",
     [](FailureRoads& t) {
       t.OpenMixingWindow();
       t.Press(*t.mixing->tabs().mixingPage(), "Berechne Abmischung");
     },
     [](FailureRoads& t) { t.Press(*t.mixing->tabs().mixingPage(), "Zusammenfassung in Excel"); }},
    // A pass of the rig monitor over a project with a filter: the recordings filtered, counted
    // and their damage booked in the damage file, the status table and its trends.
    {"filteredRigPass", "",
     [](FailureRoads& t) {
       t.project = std::make_unique<CProjektDoc>();
       flextest::MakeProject(*t.project, t.folder, {"A.RSP", "B.RSP"});
       for (int k = 0; k < 2; ++k)
         kvtest::writeBytes(t.folder / (k == 0 ? "A.RSP" : "B.RSP"), flextest::RigBytes("12", 12, k));
       {
         CFiltersi filter(*t.project, kv::userReport());
         ASSERT_GE(filter.m_records.size(), 2u);
         filter.m_records[1].lower[0] = 0.5;
         filter.m_records[1].upper[0] = 10.0;
         filter.m_blockSize = 256;
         ASSERT_TRUE(filter.ReadWriteFilterFile((t.folder / "rig.FIL").string(), false));
       }
       flex::FlexSettings s;
       s.trendFile = (t.folder / "trend.DAT").string();
       kvtest::writeBytes(t.folder / "trend.DAT", "Rig\nSTATISTISCHE WERTE\n-\n-\n1\n");
       ASSERT_TRUE(flex::WriteFlexFile(t.folder / "TEST.FLEX", t.folder.string() + "/", s, {}));
       t.rigHost.to = &t.person;
       t.monitor = std::make_unique<flex::CFlexMonitor>(&t.rigHost);
       t.monitor->m_bReportMissingFlex = false;
       ASSERT_EQ(t.monitor->StartMonitoring(*t.project, false), 1) << (t.report.texts().empty() ? "" : t.report.texts()[0]);
       // The pass alone: the watch would read the folder at times of its own, so that the Nth
       // read were another one at each run.
       t.monitor->StopThreads();
       t.monitor->m_bFilterDefined = true;
       t.monitor->m_FilterFile = (t.folder / "rig.FIL").string();
     },
     [](FailureRoads& t) { t.monitor->RunFatiguePassFor(60.0, false, true, true); },
     {"TEST.STR", "flexdauer_*"}},
    // "Erstelle Drive" and "Simuliere" for two runs on the iteration page of the example's
    // configuration, after its identification (white noise, its run, the inverse): each run on
    // the demonstration solver, its response collected, the next drive, the parameter table,
    // the info file and the report (damage trend, workbook).
    {"driveIteration", "iteration",
     [](FailureRoads& t) {
       t.iteration = std::make_unique<IterationSite>(t.dir / "iteration.ini");
       IterationSite& s = *t.iteration;
       ASSERT_TRUE(kv::vi::LoadViConfiguration(s.config, CFilename((t.folder / "Demo.xml").string()), kv::userReport(), s.profile));
       s.adapter = kv::vi::CreateSolverAdapter(s, s.config.solverIndex);
       ASSERT_NE(s.adapter, nullptr);
       ASSERT_TRUE(kv::vi::GenerateWhiteNoise(s, GetProgramTitle(), 5));
       kv::vi::SimulateRun noise(s, s.pollClock, [](bool, unsigned) {});
       kv::vi::SimulateRequest request;
       request.configFile = s.config.configFile;
       ASSERT_EQ(noise.Press(s.adapter.get(), request), kv::vi::SimulateRun::Pressed::Started);
       for (int k = 0; k < 20000 && noise.Polling(); ++k) {
         s.pollClock.advance(1);
         noise.Tick(s.adapter.get());
         std::this_thread::sleep_for(std::chrono::milliseconds(1));
       }
       ASSERT_FALSE(noise.Polling());
       kv::vi::FrfPage page;
       CFilename expanded;
       kv::vi::LoadFrfConfiguration(page, s.config, kv::userReport());
       ASSERT_TRUE(kv::vi::ComputeFrf(page, &s, kv::userReport(), GetProgramTitle(), &expanded));
       s.config.files.expandedMatrixIt = CFilename(kv::vi::RelativeOrFull(s.config.configFolder, expanded));
       s.config.frf.driveUsed = {1, 1};
       s.config.frf.responseUsed = {1, 1};
       ASSERT_TRUE(s.SaveConfiguration());
       ASSERT_TRUE(t.report.texts().empty()) << t.report.texts().front();
       for (int k = 0; k < 500 && s.adapter->SolverProcessRunning(); ++k)
         std::this_thread::sleep_for(std::chrono::milliseconds(10));
       s.run = std::make_unique<kv::vi::CIterationRun>(s, s.pollClock);
       s.run->damageTrend = true;
       s.run->excelReport = true;
       // Every run starts again at iteration 0: the files of the last one's later iterations go.
       t.person.answeredYes.push_back(kv::LoadString(39785).substr(0, kv::LoadString(39785).find('%')));
       s.finished = [&t] {
         if (t.recordingStages) t.stages.push_back(FilesBelow(t.folder));
       };
     },
     [](FailureRoads& t) {
       IterationSite& s = *t.iteration;
       s.run->SetIteration(0);
       s.run->RefreshFileNames();
       if (!s.run->CreateDrive()) return;
       s.run->OnSimulate(0, 2);
       s.RunToEnd();
     },
     {},
     1,
     "",
     0,
     {"Strecke_[12].DRV", "Strecke_*.RSP", "Strecke_*.ERR"},
     {"Strecke_*", "Strecke.db", "Modell_drive.*"},
     {"Demo.xml"}},
    // "Speichern" of a changed statistics text.
    {"textDocumentSave", "wheel-carrier",
     [](FailureRoads& t) {
       t.text = dynamic_cast<CTextDoc*>(t.app->OpenDocumentFile(
           QString::fromStdString((t.folder / "WheelCarrier_Run01.STC").string())));
       ASSERT_NE(t.text, nullptr);
     },
     [](FailureRoads& t) {
       t.text->SetText("Auswertung korrigiert\n" + t.text->Text());
       t.text->setModified(true);
       t.text->views().front()->dispatch(57603);  // "Speichern"
       t.text->SetText(t.text->Text().section('\n', 1));
       t.text->setModified(false);
     }},
    // "Auto-Plot" of the project's time plot: a page per channel and recording, into a copy of
    // the Word template beside it.
    {"autoPlotReport", "test-drive",
     [](FailureRoads& t) {
       t.OpenProjectWindow();
       QTimer::singleShot(0, [] {
         auto* d = qobject_cast<kvgui::CPlotDialog*>(QApplication::activeModalWidget());
         if (!d) return (void)(ADD_FAILURE() << "no plot dialog");
         d->fileCombo()->setCurrentIndex(0);
         d->overviewList()->clearSelection();
         for (int i = 0; i < 2; ++i) d->overviewList()->item(i)->setSelected(true);
         QTest::mouseClick(d->addButton(), Qt::LeftButton);
         static_cast<QDialog*>(d)->accept();
       });
       ASSERT_TRUE(t.window->views().front()->dispatch(32793));  // "Signal im Zeitbereich"
       for (kvgui::Document* d : t.app->documents())
         if (auto* p = qobject_cast<kvgui::CTPlotDocument*>(d)) t.plot = p;
       ASSERT_NE(t.plot, nullptr);
     },
     [](FailureRoads& t) {
       const fs::path report = t.folder / "Bericht.docx";
       QTimer::singleShot(0, [report] {
         auto* d = qobject_cast<kvgui::CAutoplot*>(QApplication::activeModalWidget());
         if (!d) return (void)(ADD_FAILURE() << "no Auto-Plot dialog");
         for (int r = 0; r < d->channelTable()->rowCount(); ++r)
           d->channelTable()->item(r, 2)->setCheckState(r < 2 ? Qt::Checked : Qt::Unchecked);
         d->perPlotBox()->setValue(1);
         d->templateEdit()->setText(QString::fromStdString(report.string()));
         emit d->templateEdit()->editingFinished();
         d->keyBox()->setCurrentIndex(d->keyBox()->findText("#+Bild\\160x90+#"));
         FailureRoads::Press(*d, "Ausgabe in Winword");
       });
       t.plot->views().front()->dispatch(331);  // "Auto-Plot"
     },
     {},
     2,  // the series with its report, then the plot's recording shown again
     "",
     1},
    // "3-dim Darstellung" of the batch's counting result, an omission made and kept on closing:
    // the edit goes beside the counting file under a free name.
    {"threeDimKeptEdit", "test-drive",
     [](FailureRoads& t) {
       CProjektDoc doc;
       ASSERT_TRUE(doc.OnOpenDocument(CFilename((t.folder / "FAHRT.PRJ").string()), kv::userReport()));
       RunDataProcessing(doc, t.quiet, kv::userReport());
       ASSERT_TRUE(fs::exists(t.folder / "FAHRT1.RAI"));
     },
     [](FailureRoads& t) {
       auto plot = std::make_unique<kvgui::C3DimDocument>();
       // The offer of another folder is declined: the edit then goes with the working copy.
       plot->chooseKeepFolder = [](const QString&) { return QString(); };
       if (!plot->onOpenDocument(QString::fromStdString((t.folder / "FAHRT1.RAI").string()))) return;
       C3DimPlot& m = plot->matrix();
       CMatrixPlotData& d = m.Data();
       if (d.order.empty()) return;
       d.edited[static_cast<std::size_t>(d.order[0])] = 0.0;  // the smallest cell omitted
       // As the matrix view stores an edit: a failure is shown; an edit stored is kept on
       // closing, as the person answers Yes to keeping it.
       if (m.StoreEditedMatrix()) m.m_edited = true;
       else if (!m.LastError().empty()) kv::userReport().show(m.LastError(), "Fehler! ", kv::MsgIcon::Warning);
     },
     {},
     2,  // opening the plot, then the edit kept on closing
     "FAHRT1_edit"},
    // The results-file page: the laps' damages of the groups read from their results files and
    // mixed; then its target and damage-value tables (.EFA) saved, and its overview.
    {"resultsFileMixing", "test-drive",
     [](FailureRoads& t) {
       t.OpenMixingWindow();
       t.mixing->tabs().setCurrentIndex(3);
       CAbmischTab_User& page = *t.mixing->tabs().resultsFilePage();
       page.chooseFile = [&t](bool, const QString&, const QString&, const QString&) {
         return QString::fromStdString((t.folder / "results" / "Ziel.krs").string());
       };
       page.chooseGroups = [](std::vector<kv::mixing::KrsGroupEntry>&) { return true; };
       t.Press(page, "Lade Target");
       t.Press(page, "Lade Einzeldateien");
       t.Press(page, "Berechne Abmischung");
       ASSERT_TRUE(t.report.texts().empty()) << t.report.texts().front();
       page.chooseFile = [&t](bool, const QString&, const QString&, const QString& offered) {
         return QString::fromStdString((t.folder / fs::path(offered.toStdString()).filename()).string());
       };
     },
     [](FailureRoads& t) {
       CAbmischTab_User& page = *t.mixing->tabs().resultsFilePage();
       t.Press(page, "Speichern Ziel-Schädigungswerte");
       if (t.report.texts().empty()) t.Press(page, "Speichern Schädigungswerte");
       if (t.report.texts().empty()) t.Press(page, "Zusammenfassung in Excel");
     }},
};

INSTANTIATE_TEST_SUITE_P(Roads, FailureRoads, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
