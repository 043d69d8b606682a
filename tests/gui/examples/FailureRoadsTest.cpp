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

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../shell/ShellFixture.h"
#include "core/batch/BatchAnalysis.h"
#include "core/general/SQLite3DB.h"
#include "core/general/Abort.h"
#include "core/macro/Macro.h"
#include "core/processing/Einfueg.h"
#include "core/processing/FIRFilter.h"
#include "core/processing/Integrate.h"
#include "core/processing/Reduktion.h"
#include "core/processing/RemoveMean.h"
#include "core/project/ProjektDoc.h"
#include "core/flextest/FlexFile.h"
#include "core/flextest/FlexMonitor.h"
#include "core/processing/Filtersi.h"
#include "core/plots/3DimPlot.h"
#include "../../core/flextest/FlexFixture.h"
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
};
void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

// The test's report as a person who meets a failure answers: a question to try again is
// answered Retry where that helps (a read the disk failed once) and Cancel where it does not
// (the disk stays full); any other question with its default.
class GivingUp final : public kv::UserReport {
 public:
  explicit GivingUp(kv::UserReport& next) : m_next(next) {}
  kv::MsgAnswer ask(const kv::MessageRequest& r) override {
    const kv::MsgAnswer a = m_next.ask(r);
    if (r.buttons == kv::MsgButtons::RetryCancel) return retryHelps ? kv::MsgAnswer::Retry : kv::MsgAnswer::Cancel;
    if (r.buttons == kv::MsgButtons::AbortRetryIgnore) return retryHelps ? kv::MsgAnswer::Retry : kv::MsgAnswer::Abort;
    return a;
  }
  bool retryHelps = false;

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
    QCoreApplication::processEvents();
    ShellTest::TearDown();
    project.reset();
    disk.reset();
    kv::setClock(nullptr);
  }

 public:
  using ShellTest::report;
  using ShellTest::app;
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
    EXPECT_EQ(Differences(full, found), std::vector<std::string>{}) << "after the failed run";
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
  ASSERT_TRUE(RunOnce());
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
