#pragma once
// One row of the drive road: a solver adapter, a drive mode and a place (local, or remote over
// the test's own sshd), with its model, configuration and stand-in solver (a linear plant with
// known FIR filters), and the steps a user takes: white noise and "Simuliere", the FRF against
// the plant's own, the desired response, the iteration.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "IterationTestFiles.h"
#include "NoiseFixture.h"
#include "RoadHost.h"
#include "RunFiles.h"
#include "SshdFixture.h"
#include "core/general/PythonCheck.h"
#include "core/iteration/FrfEstimation.h"
#include "core/iteration/IterationNames.h"
#include "core/iteration/IterationRun.h"
#include "core/iteration/NoiseGenerator.h"
#include "core/iteration/RemoteHost.h"
#include "core/iteration/SimulateRun.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "support/TempDir.h"

namespace itertest {

using namespace kv::vi;
namespace fs = std::filesystem;


enum class Solver { MotionSolve, Simpack, Adams };

// How the drive reaches an ADAMS model: its spline data, an RPC III copy its splines name, or a
// text file that the model names.
enum class Feed { Splines, Rpc, Ascii };

struct Row {
  Solver solver;
  int kind;  // 0 all drives in one run, 1 one run per drive
  bool remote;
  int version = 9;  // SIMPACK: 8 tells its end by removing its marker, 9 by its log
  Feed feed = Feed::Splines;
};

inline std::string rowName(const Row& r) {
  std::string s = r.solver == Solver::MotionSolve ? "MotionSolve" : r.solver == Solver::Simpack ? "Simpack" : "Adams";
  if (r.solver == Solver::Simpack && r.version == 8) s += "8";
  if (r.feed == Feed::Rpc) s += "Rpc";
  if (r.feed == Feed::Ascii) s += "Ascii";
  return s + (r.kind == 1 ? "Sequential" : "Simultaneous") + (r.remote ? "Remote" : "Local");
}

// A fresh folder below `parent`: the rows of one test program share the sshd's folder, and a
// row's files must not meet those an earlier test of the same row left there.
inline fs::path freshFolderIn(const fs::path& parent, const std::string& stem) {
  std::string name = (parent / (stem + "-XXXXXX")).string();
  if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp " + name);
  return name;
}

inline void PrintTo(const Row& r, std::ostream* os) { *os << rowName(r); }

constexpr int kN = 128;  // FFT size
constexpr double kRate = 512.0;
constexpr std::size_t kTotal = 8 * kN;  // samples of the desired response

inline std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// Every process whose current folder lies in `folder` (the solvers run in their model folders).
using kvtest::processesIn;

// One row's site: the model of its solver, the configuration, the dialog stand-in, the button
// of the white-noise page on a manual clock.
struct DriveRoad {
  Row row;
  kvtest::TempDir dir;
  fs::path remote;  // the remote model folder (below the sshd's folder)
  runfiles::RunContext context;
  kv::ManualClock clock{1700000000, 0};
  unsigned caption = kSimulateText;
  SimulateRun button{context, clock, [this](bool, unsigned text) { caption = text; }};
  std::shared_ptr<CMBS> adapter;
  ModelChannelLists model;
  // The plant as the road sees it: the module with its filters, the lag the collection adds,
  // the sign of each response (component 2 of a request is the negated output).
  std::string plantModule;
  int lag = 0;
  std::vector<int> sign = {1, 1};

  DriveRoad(const Row& r, const kvtest::Sshd* sshd) : row(r) {
    ViConfig c;
    c.sampleRate = "512";
    c.fftSize = std::to_string(kN);
    c.floating = true;
    c.repeat = "2";  // two copies per block: the FRF takes the last, in which the plant settled
    c.numberBlocks = "8";
    c.kindOfDrive = r.kind;
    c.shapes.resize(2);
    for (auto& shape : c.shapes) {
      shape.bands[0] = {0.0, 256.0, "-", 1.0};
      shape.scaleFactor = 2.0;
    }
    // Two requests, whose second response is component 2 (the negated output); the request
    // files' first step is the state before the drive: one sample of lag.
    c.responses = {{"fz", "N", 10, 1, 0, "21/1", 21}, {"acc", "m/s2", 10, 1, 0, "22/2", 22}};
    lag = 1;
    sign = {1, -1};
    if (r.remote) {
      remote = freshFolderIn(sshd->dir.path(), rowName(r));
      context.profile[kRemoteClientConfigKey] = sshd->clientConfig.string();
      c.solver.host = "rig";
      c.solver.user = sshd->user;
    }
    switch (r.solver) {
      case Solver::MotionSolve:
        kvtest::writeBytes(dir / "model.xml", itertest::kRoadMotionSolveModel);
        c.solverIndex = 6;
        c.files.model = CFilename("model.xml");
        c.solver.call = std::string("/usr/bin/python3 ") + KOLVAR_FAKE_MOTIONSOLVE;
        c.drives = {{"front", "N", 10, 1, 0, "11", 11}, {"rear", "N", 10, 1, 0, "12", 12}};
        plantModule = KOLVAR_FAKE_MOTIONSOLVE;
        break;
      case Solver::Simpack: {
        fs::create_directories(dir / "db" / "mbs_db_ip");
        fs::create_directories(dir / "db" / "input_functions");
        kvtest::writeBytes(dir / "car.sys", "model\r\n");
        kvtest::writeBytes(dir / "car.qs", "var r = 1;\r\nAsciiExporter.exportToFile(\"C:/old/out.csv\", r);\r\n");
        kvtest::writeBytes(dir / "db" / "mbs_db_ip" / "Datei_Input.sys",
                           "! substitution variables\r\nsubvar.str ( $_NoP ) = '1' ! samples\r\n"
                           "subvar.str ( $_t_end ) = '1.0' ! simulation end\r\n"
                           "subvar.str ( $_Input_Function ) = 'x.if2' ! drive\r\n");
        c.files.model = CFilename((dir / "car.sys").string());
        c.solver.database = "db";
        const std::string version = " --version " + std::to_string(r.version) + " --plant";
        if (r.remote) {
          fs::create_directories(remote / "db" / "mbs_db_ip");
          fs::create_directories(remote / "db" / "input_functions");
          fs::copy_file(dir / "db" / "mbs_db_ip" / "Datei_Input.sys", remote / "db" / "mbs_db_ip" / "Datei_Input.sys");
          fs::copy_file(dir / "car.qs", remote / "car.qs");
          c.solverIndex = r.version == 8 ? 3 : 5;
          c.solver.remoteModelPath = (remote / "car.sys").string();
          const std::string fake = ShellQuote(KOLVAR_FAKE_SIMPACK) + " --db " + ShellQuote((remote / "db").string()) + version;
          // Version 8's script runs the call alone; version 9's appends the profile's text to it.
          if (r.version == 8) {
            c.solver.call = "/usr/bin/python3 " + fake;
          } else {
            c.solver.call = "/usr/bin/python3";
            context.profile["SimpackRemoteSolverbatchfile"] = " " + fake;
          }
        } else {
          c.solverIndex = r.version == 8 ? 2 : 4;
          c.solver.batchFile = "/usr/bin/python3 " + quoted(KOLVAR_FAKE_SIMPACK) + " --db " + quoted(dir / "db") + version;
        }
        c.drives = {{"front", "N", 10, 1, 0, "101", 101}, {"rear", "N", 10, 1, 0, "102", 102}};
        // The result columns in the layout's order, lined up with the drive.
        c.responses = {{"fz", "N", 10, 1, 0, "0/1", 0}, {"acc", "m/s2", 10, 1, 0, "0/2", 0}};
        plantModule = KOLVAR_STAND_IN_PLANT;
        lag = 0;
        sign = {1, 1};
        break;
      }
      case Solver::Adams: {
        // The splines' data: their own, a channel of the RPC copy, or (beside their own) the
        // text drive that a statement of the model names.
        const auto spline = [&](int id, int channel) {
          return r.feed == Feed::Rpc ? kv::format("SPLINE/%d\r\n, FILE = road_drive.rsp\r\n, CHANNEL = %d\r\n!\r\n", id, channel)
                                     : kv::format("SPLINE/%d\r\n, X = 0, 1\r\n, Y = 0, 0\r\n!\r\n", id);
        };
        const std::string textDrive =
            r.feed == Feed::Ascii ? "!  adams_view_name='.car.road'\r\nARRAY/90\r\n, FILE = adams_input.txt\r\n!\r\n" : "";
        kvtest::writeBytes(dir / "car.adm",
                           "ADAMS/View model name: car\r\n!--- DATA STRUCTURES ---\r\n!  adams_view_name='.car.front'\r\n" +
                               spline(3, 1) + "!  adams_view_name='.car.rear'\r\n" + spline(7, 2) + textDrive +
                               "!  adams_view_name='.car.fz'\r\nREQUEST/21\r\n"
                               ", F2 = 0\r\n!\r\n!  adams_view_name='.car.acc'\r\nREQUEST/22\r\n, F2 = 0\r\n!\r\nEND\r\n");
        c.files.model = CFilename((dir / "car.adm").string());
        c.solverIndex = r.remote ? 1 : 0;
        c.useDriveFile = r.feed == Feed::Rpc;
        if (c.useDriveFile) c.files.driveFile = CFilename("road_drive.rsp");
        c.useInputFile = r.feed == Feed::Ascii;
        const std::string options = r.feed == Feed::Ascii ? " --plant --text-drive" : " --plant";
        if (r.remote) {
          c.solver.remoteModelPath = remote.string();
          // The host's solver sees its own folder only.
          c.solver.call = "/usr/bin/python3 " + ShellQuote(KOLVAR_FAKE_ADAMS) + options + " --own-folder ru-standard i";
        } else {
          c.solver.call = "/usr/bin/python3 " + quoted(KOLVAR_FAKE_ADAMS) + options + " ru-standard i";
        }
        c.drives = {{"front", "N", 10, 1, 0, "3", 3}, {"rear", "N", 10, 1, 0, "7", 7}};
        plantModule = KOLVAR_STAND_IN_PLANT;
        break;
      }
    }
    context.config = c;
    save();
    context.report.clear();
    adapter = CreateSolverAdapter(context, c.solverIndex);
    if (r.solver == Solver::Adams)
      EXPECT_TRUE(adapter->ReadModelLists(CFilename((dir / "car.adm").string()), model));
  }

  void save() {
    kv::Profile profile{dir / "profile.ini"};
    EXPECT_TRUE(SaveViConfiguration(context.config, (dir / "cfg.xml").string(), context.report, profile, "KOLVAR-Lab"));
  }

  std::string reported() const { return ::testing::PrintToString(context.report.texts()); }

  // "Erstelle Rauschsignal", then "Simuliere" until the button reads "Simuliere" again.
  void identify() {
    ASSERT_TRUE(GenerateWhiteNoise(context, "KOLVAR-Lab", 5)) << reported();
    save();  // what the dialog's SaveConfiguration does
    SimulateRequest request;
    request.configFile = (dir / "cfg.xml").string();
    request.kindOfDrive = row.kind;
    request.binaryDrive = context.config.useDriveFile;  // the dialog's check box is the same
    request.model = &model;
    ASSERT_EQ(button.Press(adapter.get(), request), SimulateRun::Pressed::Started) << reported();
    for (int s = 0; s < 20000 && caption != kSimulateText; ++s) {
      clock.advance(1);
      button.Tick(adapter.get());
      if (caption != kSimulateText) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(caption, kSimulateText) << "the identification never ended";
    ASSERT_TRUE(context.report.texts().empty()) << reported();
    ASSERT_EQ(context.trayOk, 1) << reported();
    save();
  }

  // The FRF page as the dialog loads it after the run, "Erstelle Inverse", and H of every pair
  // against the plant's filters (with the collection's lag) on the lines where the noise has
  // power. Returns the expanded inverse.
  CFilename inverse() {
    FrfPage page;
    CFilename expanded;
    LoadFrfConfiguration(page, context.config, context.report);
    EXPECT_TRUE(page.FilesReady()) << page.driveName << " / " << page.responseName;
    // The response pairs with the drive of the run: in mode 1 the sequential copy (cfg.WDR),
    // not the side-by-side cfg.seq; the response is the configuration's.
    EXPECT_TRUE(kv::iequals(std::string(page.driveName), "cfg.wdr")) << page.driveName;
    EXPECT_EQ(context.noiseResponse, (dir / "cfg.rsp").string());
    EXPECT_TRUE(ComputeFrf(page, &context, context.report, "KOLVAR-Lab", &expanded)) << reported();
    std::ostringstream cells;
    for (int r = 1; r <= 2; ++r)
      for (int d = 1; d <= 2; ++d)
        for (float v : noisetest::rawCell(dir.path() / page.names.trn.ToPath(), r, d)) cells << v << '\n';
    kvtest::writeBytes(dir / "h.txt", cells.str());
    const kvtest::PythonResult py = kvtest::runPython(plantScript() + R"(
from scipy.signal import freqz
N, fs = int(sys.argv[5]), float(sys.argv[6])
h = np.loadtxt(sys.argv[1] + '/h.txt').view(np.complex128).reshape(2, 2, N // 2)
lines = np.arange(1, N // 2 - 1)
err, top = 0.0, 0.0
for r in range(2):
    for d in range(2):
        _, want = freqz(impulse(r, d), 1, worN=lines * fs / N, fs=fs)
        err = max(err, np.max(np.abs(h[r, d, lines] - want)))
        top = max(top, np.max(np.abs(want)))
print(err / top)
)", plantArgs({std::to_string(kN), "512"}));
    EXPECT_EQ(py.status, 0) << py.out;
    double error = 1.0;
    std::istringstream(py.out) >> error;
    EXPECT_LT(error, 5e-2) << "the identified H is not the plant's";
    return expanded;
  }

  // The python head that knows the plant: impulse(r, d) with lag and sign.
  std::string plantScript() const {
    return R"(
import importlib.util, sys, numpy as np
spec = importlib.util.spec_from_file_location('plant', sys.argv[2]); plant = importlib.util.module_from_spec(spec)
spec.loader.exec_module(plant)
lag, signs = int(sys.argv[3]), [int(v) for v in sys.argv[4].split(',')]
def impulse(r, d):
    taps = plant.taps(r, d) if hasattr(plant, 'taps') else plant.fir(r, d)
    return np.concatenate([np.zeros(lag), taps]) * signs[r]
)";
  }
  std::vector<std::string> plantArgs(std::vector<std::string> more) const {
    std::vector<std::string> a = {dir.path().string(), plantModule, std::to_string(lag),
                                  std::to_string(sign[0]) + "," + std::to_string(sign[1])};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }

  // The desired response: the plant applied to a smooth known drive.
  itertest::Signal desired() {
    const itertest::Signal known = itertest::pairedSignal(2, kTotal, 17, 1.0);
    std::ostringstream text;
    for (std::size_t j = 0; j < kTotal; ++j) text << known[0][j] << ' ' << known[1][j] << '\n';
    kvtest::writeBytes(dir / "known.txt", text.str());
    const kvtest::PythonResult py = kvtest::runPython(plantScript() + R"(
from scipy.signal import lfilter
x = np.loadtxt(sys.argv[1] + '/known.txt')
for r in range(2):
    y = sum(lfilter(impulse(r, d), 1, x[:, d]) for d in range(2))
    print(' '.join('%.9g' % v for v in y))
)", plantArgs({}));
    EXPECT_EQ(py.status, 0) << py.out;
    itertest::Signal d(2, std::vector<double>(kTotal));
    std::istringstream in(py.out);
    for (auto& c : d)
      for (double& v : c) in >> v;
    EXPECT_TRUE(in) << "the reference gave too few samples";
    return itertest::asFloat(d);
  }

  static double errorRms(const fs::path& response, const itertest::Signal& desired) {
    const itertest::Signal r = itertest::readRpc(response);
    if (r.size() < desired.size()) return HUGE_VAL;
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t c = 0; c < desired.size(); ++c)
      for (std::size_t j = 0; j < desired[c].size(); ++j, ++n) {
        const double v = j < r[c].size() ? r[c][j] : 0.0;
        sum += (v - desired[c][j]) * (v - desired[c][j]);
      }
    return std::sqrt(sum / static_cast<double>(n));
  }

  // Ticks the iteration page's timer until its runs have ended.
  void runToEnd(CIterationRun& run) {
    for (int s = 0; s < 40000 && run.Running(); ++s) {
      clock.advance(1);
      run.Tick();
      if (run.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // The iteration page on the desired file and the expanded inverse: the first drive, `runs`
  // runs from iteration 0 until the loop has ended.
  void iterate(CIterationRun& run, const CFilename& expanded, int runs) {
    ViConfig& c = context.config;
    c.files.desiredFile = CFilename("Track.DES");
    c.files.expandedMatrixIt = expanded;
    c.frf.driveUsed = {1, 1};
    c.frf.responseUsed = {1, 1};
    save();
    run.RefreshFileNames();
    ASSERT_TRUE(run.CreateDrive()) << reported();
    // As a user presses "Simuliere" after the identification's solver has gone: a press while
    // it is still on its way out is refused, as it should be.
    for (int k = 0; k < 500 && adapter->SolverProcessRunning(); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    run.OnSimulate(0, runs);
    runToEnd(run);
    ASSERT_FALSE(run.Running()) << "the loop never ended";
    ASSERT_TRUE(context.report.texts().empty()) << reported();
  }

  // The RMS error of iterations 0 .. runs - 1 against the desired response.
  std::vector<double> errors(const itertest::Signal& desired, int runs) const {
    std::vector<double> e;
    for (int n = 0; n < runs; ++n) e.push_back(errorRms(dir / IterationFileName("Track.DES", n, ".RSP"), desired));
    return e;
  }

  // The whole road: identification, FRF, the desired response and `runs` iterations.
  itertest::Signal desiredSignal;
  std::unique_ptr<RoadHost> host;
  std::unique_ptr<CIterationRun> run;
  void drive(int runs) {
    identify();
    if (::testing::Test::HasFatalFailure()) return;
    const CFilename expanded = inverse();
    if (::testing::Test::HasFatalFailure()) return;
    desiredSignal = desired();
    ASSERT_TRUE(itertest::writeRpc(dir / "Track.DES", desiredSignal, kRate));
    host = std::make_unique<RoadHost>(context, adapter.get());
    run = std::make_unique<CIterationRun>(*host, clock);
    iterate(*run, expanded, runs);
  }

  // The loop's error after each of `runs` iterations is below `factor` times the one before.
  void expectFallingErrors(const itertest::Signal& desired, int runs, double factor) const {
    const std::vector<double> e = errors(desired, runs);
    for (int n = 1; n < runs; ++n)
      EXPECT_LT(e[n], factor * e[n - 1]) << "step " << n << ": " << ::testing::PrintToString(e);
  }

  // The stand-in solver of the next runs waits until it is killed (or, with `hang` false,
  // answers again).
  void setHanging(bool hang) {
    ViConfig& c = context.config;
    const auto toggle = [&](std::string& call, const std::string& flag) {
      const std::size_t at = call.find(flag);
      if (hang && at == std::string::npos) call += flag;
      if (!hang && at != std::string::npos) call.erase(at, flag.size());
    };
    switch (row.solver) {
      case Solver::MotionSolve: {
        // The stand-in takes its mode before the model.
        const std::string plain = std::string("/usr/bin/python3 ") + KOLVAR_FAKE_MOTIONSOLVE;
        c.solver.call = hang ? plain + " --mode hang" : plain;
        break;
      }
      case Solver::Simpack:
        if (row.remote && row.version == 8)
          toggle(c.solver.call, " --hang");
        else if (row.remote)
          toggle(context.profile["SimpackRemoteSolverbatchfile"], " --hang");
        else
          toggle(c.solver.batchFile, " --hang");
        break;
      case Solver::Adams:
        toggle(c.solver.call, " --hang");
        break;
    }
    save();
  }

  // After a cancelled run of iteration 1: the next run of the same iteration on a solver that
  // answers again brings its own response, with the error falling from iteration 0.
  void rerunAfterTheCancel() {
    setHanging(false);
    run->OnSimulate(1, 1);
    runToEnd(*run);
    ASSERT_FALSE(run->Running()) << "the loop never ended";
    EXPECT_TRUE(context.report.texts().empty()) << reported();
    EXPECT_EQ(run->Iteration(), 2);
    expectFallingErrors(desiredSignal, 2, 0.9);
    expectNoProcessLeft();
  }

  // The folder the solver runs in: the model's, or the remote one.
  fs::path solverFolder() const { return remote.empty() ? dir.path() : remote; }

  // Waits until a process runs in the solver's folder.
  bool solverRunning() {
    for (int i = 0; i < 500; ++i) {
      if (!processesIn(solverFolder()).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Every process of the row has ended: the solvers ran in the row's folders.
  void expectNoProcessLeft() {
    for (int i = 0; i < 100 && !(processesIn(dir.path()).empty() && (remote.empty() || processesIn(remote).empty())); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(processesIn(dir.path()), std::vector<int>{});
    if (!remote.empty()) EXPECT_EQ(processesIn(remote), std::vector<int>{});
  }
};

}  // namespace itertest
