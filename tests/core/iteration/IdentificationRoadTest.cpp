// The identification road over the stand-in MotionSolve, as the pages drive it: white noise
// generated for a saved configuration, "Simuliere" pressed and polled on a manual clock until
// the button returns, the collected (for a sequential drive: joined) response taken by the FRF
// page, and "Erstelle Inverse". The identified H must be the stand-in's own linear system.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "NoiseFixture.h"
#include "RunFiles.h"
#include "core/general/PythonCheck.h"
#include "IterationTestFiles.h"
#include "core/general/IterationFileNames.h"
#include "core/iteration/FrfEstimation.h"
#include "core/iteration/IterationNames.h"
#include "core/iteration/IterationRun.h"
#include "core/iteration/MotionSolve.h"
#include "core/iteration/NoiseGenerator.h"
#include "core/iteration/SimulateRun.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "support/TempDir.h"

using namespace kv::vi;
using itertest::havePython;
namespace fs = std::filesystem;

namespace {

// The iteration page over the road's adapter.
class RoadHost final : public IterationHost {
 public:
  runfiles::RunContext& context;
  CMBS* adapter;
  RoadHost(runfiles::RunContext& c, CMBS* a) : context(c), adapter(a) {}
  ViContext& Context() override { return context; }
  CMBS* Adapter() override { return adapter; }
  bool ModelBeingRead() override { return false; }
  bool CheckModelChannels() override { return true; }
  std::string SaveConfigurationIfModified() override { return context.config.configFile; }
  void SetSimulateButton(bool, const std::string&) override {}
};

std::string sqliteQuery(const fs::path& db, const std::string& sql) {
  const kvtest::PythonResult r = kvtest::runPython(
      "import subprocess, sys\nsys.stdout.write(subprocess.run(['/usr/bin/sqlite3', sys.argv[1], sys.argv[2]], "
      "capture_output=True, text=True).stdout)\n",
      {db.string(), sql});
  return r.out;
}

// Two drives (splines 11, 12) and two responses (component 1 of request 21, component 2 of
// request 22) on the stand-in MotionSolve; white noise of flat shape over the whole band.
struct Road {
  static constexpr int kN = 128;  // block size
  static constexpr double kRate = 512.0;
  kvtest::TempDir dir;
  runfiles::RunContext context;
  kv::ManualClock clock{1700000000, 0};
  unsigned caption = kSimulateText;
  SimulateRun button{context, clock, [this](bool, unsigned text) { caption = text; }};
  std::unique_ptr<CMotionSolve> adapter;
  WhiteNoiseFiles noise;

  explicit Road(int kind) {
    kvtest::writeBytes(dir / "model.xml",
                       "<MotionSolve>\n <Simulate analysis_type=\"Transient\" end_time=\"1\" print_interval=\"0.01\"/>\n"
                       " <Reference_Spline id=\"11\" label=\"front\" num_x=\"2\">\n 0 0\n 1 0\n</Reference_Spline>\n"
                       " <Reference_Spline id=\"12\" label=\"rear\" num_x=\"2\">\n 0 0\n 1 0\n</Reference_Spline>\n"
                       " <Post_Request id=\"21\" comment=\"wheel_fz\"/>\n <Post_Request id=\"22\" comment=\"body\"/>\n"
                       "</MotionSolve>\n");
    const std::string call = std::string("/usr/bin/python3 ") + KOLVAR_FAKE_MOTIONSOLVE;
    ViConfig c = runfiles::SaveRunConfig(dir.path(), "cfg.xml",
                                         {{"front", "N", 10, 1, 0, "11", 11}, {"rear", "N", 10, 1, 0, "12", 12}},
                                         {{"fz", "N", 10, 1, 0, "21/1", 21}, {"acc", "m/s2", 10, 1, 0, "22/2", 22}},
                                         "512", std::to_string(kN), "model.xml", call, context.report);
    // Two copies per block: the FRF takes the last one, in which the system has settled.
    c.repeat = "2";
    c.numberBlocks = "8";
    c.kindOfDrive = kind;
    for (auto& shape : c.shapes) {
      shape.bands[0] = {0.0, 256.0, "-", 1.0};
      shape.scaleFactor = 2.0;
    }
    context.config = c;
    save();
    context.report.clear();
    adapter = std::make_unique<CMotionSolve>(context);
  }

  void save() {
    kv::Profile profile{dir / "profile.ini"};
    EXPECT_TRUE(SaveViConfiguration(context.config, (dir / "cfg.xml").string(), context.report, profile, "KOLVAR-Lab"));
  }

  // "Erstelle Rauschsignal", then "Simuliere" until the button reads "Simuliere" again.
  void generateAndSimulate(int kind) {
    ASSERT_TRUE(GenerateWhiteNoise(context, "KOLVAR-Lab", 5, &noise)) << ::testing::PrintToString(context.report.texts());
    save();  // what the dialog's SaveConfiguration does
    SimulateRequest request;
    request.configFile = (dir / "cfg.xml").string();
    request.kindOfDrive = kind;
    ASSERT_EQ(button.Press(adapter.get(), request), SimulateRun::Pressed::Started)
        << ::testing::PrintToString(context.report.texts());
    for (int s = 0; s < 2000 && caption != kSimulateText; ++s) {
      clock.advance(1);
      button.Tick(adapter.get());
      if (caption != kSimulateText) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(caption, kSimulateText) << "the run never ended";
    ASSERT_TRUE(context.report.texts().empty()) << context.report.texts()[0];
    save();
  }

  // The FRF page as the dialog loads it after the run, and "Erstelle Inverse".
  void createInverse(FrfPage& page, CFilename& expanded) {
    LoadFrfConfiguration(page, context.config, context.report);
    ASSERT_TRUE(page.FilesReady()) << page.driveName << " / " << page.responseName;
    ASSERT_TRUE(ComputeFrf(page, &context, context.report, "KOLVAR-Lab", &expanded))
        << ::testing::PrintToString(context.report.texts());
  }
};

}  // namespace

// Modes 0 (all drives in one run) and 1 (one run per drive, joined): H of every pair against the
// stand-in's FIR filters through freqz, with the one-sample lag of the collected response, on
// the lines where the noise has power (1 .. N/2 − 2; DC is not used and the top line is the
// band's edge). The tolerance 1e-2 of max|H| covers the five digits of the result file and
// the cross-fade into the next block at the end of the last copy (about 5e-3); a one-sample
// shift, a swapped sign or drives mixed through a diagonal Gxx are 0.5 and more.
TEST(IdentificationRoad, InverseOfTheNoiseRunIdentifiesTheSolversSystem) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    Road road(kind);
    road.generateAndSimulate(kind);
    if (HasFatalFailure()) return;
    EXPECT_EQ(road.context.noiseResponse, (road.dir / "cfg.rsp").string());
    FrfPage page;
    CFilename expanded;
    road.createInverse(page, expanded);
    if (HasFatalFailure()) return;
    // Mode 1 pairs the joined response with the sequential copy (cfg.WDR), not the cfg.seq run.
    EXPECT_TRUE(kv::iequals(std::string(page.driveName), "cfg.wdr")) << page.driveName;
    std::ostringstream cells;
    for (int r = 1; r <= 2; ++r)
      for (int d = 1; d <= 2; ++d)
        for (float v : noisetest::rawCell(road.dir.path() / page.names.trn.ToPath(), r, d)) cells << v << '\n';
    kvtest::writeBytes(road.dir / "h.txt", cells.str());
    const std::string script = R"(
import importlib.util, sys, numpy as np
from scipy.signal import freqz
spec = importlib.util.spec_from_file_location('fake', sys.argv[2]); fake = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fake)
N, fs = int(sys.argv[3]), float(sys.argv[4])
h = np.loadtxt(sys.argv[1] + '/h.txt').view(np.complex128).reshape(2, 2, N // 2)
lines = np.arange(1, N // 2 - 1)
err, top = 0.0, 0.0
for r in range(2):
    for d in range(2):
        # response 2 is component 2 of its request (the negated output); one sample of lag
        b = np.concatenate([[0.0], fake.fir(r, d)]) * (1 if r == 0 else -1)
        _, want = freqz(b, 1, worN=lines * fs / N, fs=fs)
        err = max(err, np.max(np.abs(h[r, d, lines] - want)))
        top = max(top, np.max(np.abs(want)))
print(err / top)
)";
    const kvtest::PythonResult py = kvtest::runPython(
        script, {road.dir.path().string(), KOLVAR_FAKE_MOTIONSOLVE, std::to_string(Road::kN), "512"});
    ASSERT_EQ(py.status, 0) << py.out;
    double error = 1.0;
    std::istringstream(py.out) >> error;
    EXPECT_LT(error, 1e-2) << "the identified H is not the solver's system";
    EXPECT_TRUE(fs::exists(expanded.ToPath()));
  }
}

namespace {

double roadErrorRms(const fs::path& response, const itertest::Signal& desired) {
  const itertest::Signal r = itertest::readRpc(response);
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t c = 0; c < desired.size(); ++c)
    for (std::size_t j = 0; j < desired[c].size(); ++j, ++n) sum += (r[c][j] - desired[c][j]) * (r[c][j] - desired[c][j]);
  return std::sqrt(sum / static_cast<double>(n));
}

}  // namespace

// The iteration over the same solver: the desired response is the stand-in's answer to a known
// drive, the first drive and its corrections come from the inverse identified above. Five runs;
// each error is smaller than the one before; the files, the table (read with the sqlite3
// program) and the info file follow the runs; a re-run of iteration 3 removes what came later.
TEST(IdentificationRoad, IterationOnTheIdentifiedInverseConverges) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  Road road(0);
  road.generateAndSimulate(0);
  if (HasFatalFailure()) return;
  FrfPage page;
  CFilename expanded;
  road.createInverse(page, expanded);
  if (HasFatalFailure()) return;

  // The desired response: the stand-in's system (with the collection's one-sample lag) applied
  // to a smooth known drive, through scipy.
  const std::size_t total = 8 * Road::kN;
  const itertest::Signal known = itertest::pairedSignal(2, total, 17, 1.0);
  std::ostringstream knownText;
  for (std::size_t j = 0; j < total; ++j) knownText << known[0][j] << ' ' << known[1][j] << '\n';
  kvtest::writeBytes(road.dir / "known.txt", knownText.str());
  const kvtest::PythonResult py = kvtest::runPython(R"(
import importlib.util, sys, numpy as np
from scipy.signal import lfilter
spec = importlib.util.spec_from_file_location('fake', sys.argv[2]); fake = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fake)
x = np.loadtxt(sys.argv[1] + '/known.txt')
for r in range(2):
    y = sum(lfilter(np.concatenate([[0.0], fake.fir(r, d)]), 1, x[:, d]) for d in range(2)) * (1 if r == 0 else -1)
    print(' '.join('%.9g' % v for v in y))
)", {road.dir.path().string(), KOLVAR_FAKE_MOTIONSOLVE});
  ASSERT_EQ(py.status, 0);
  itertest::Signal desired(2, std::vector<double>(total));
  std::istringstream in(py.out);
  for (auto& c : desired)
    for (double& v : c) in >> v;
  ASSERT_TRUE(in) << "the reference gave too few samples";
  desired = itertest::asFloat(desired);
  ASSERT_TRUE(itertest::writeRpc(road.dir / "Track.DES", desired, Road::kRate));

  ViConfig& c = road.context.config;
  c.files.desiredFile = CFilename("Track.DES");
  c.files.expandedMatrixIt = expanded;
  c.frf.driveUsed = {1, 1};
  c.frf.responseUsed = {1, 1};
  road.save();
  RoadHost host(road.context, road.adapter.get());
  CIterationRun run(host, road.clock);
  run.RefreshFileNames();
  ASSERT_TRUE(run.CreateDrive()) << ::testing::PrintToString(road.context.report.texts());
  const auto runToEnd = [&] {
    for (int s = 0; s < 20000 && run.Running(); ++s) {
      road.clock.advance(1);
      run.Tick();
      if (run.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(run.Running()) << "the loop never ended";
  };
  run.OnSimulate(0, 5);
  runToEnd();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(road.context.report.texts().empty()) << road.context.report.texts()[0];
  EXPECT_EQ(run.Iteration(), 5);

  std::vector<double> errors;
  for (int n = 0; n < 5; ++n) {
    const fs::path response = road.dir / IterationFileName("Track.DES", n, ".RSP");
    ASSERT_TRUE(fs::exists(response)) << response;
    errors.push_back(roadErrorRms(response, desired));
  }
  for (int n = 1; n < 5; ++n)
    EXPECT_LT(errors[n], 0.8 * errors[n - 1]) << "step " << n << ": " << ::testing::PrintToString(errors);
  for (int n = 0; n <= 5; ++n) EXPECT_TRUE(fs::exists(road.dir / IterationFileName("Track.DES", n, ".DRV"))) << n;
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(fs::exists(road.dir / IterationFileName("Track.DES", n, ".ERR"))) << n;
  // The project view's iteration monitor follows the responses of the loop.
  EXPECT_EQ(IterationFileNames((road.dir / "Track.DES").string(), nullptr), 4);

  const fs::path db = road.dir / "Track.db";
  EXPECT_EQ(sqliteQuery(db, "SELECT IterationNo, num_used_drv, num_used_rsp, gainfactors FROM Iteration_parameter ORDER BY No;"),
            "1|2|2|0.50 0.50 \n2|2|2|0.50 0.50 \n3|2|2|0.50 0.50 \n4|2|2|0.50 0.50 \n5|2|2|0.50 0.50 \n");
  const std::string info = kvtest::readBytes(road.dir / "Track_info.txt");
  EXPECT_NE(info.find("Iteration_ 4\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Used response channels: used, used\n"), std::string::npos) << info;

  // A re-run of iteration 3: the later drives, responses and rows go.
  road.context.report.queueAnswer(kv::MsgAnswer::Yes);
  run.OnSimulate(3, 1);
  EXPECT_FALSE(fs::exists(road.dir / "Track_5.DRV"));
  EXPECT_FALSE(fs::exists(road.dir / "Track_4.RSP"));
  EXPECT_FALSE(fs::exists(road.dir / "Track_3.RSP"));
  EXPECT_TRUE(fs::exists(road.dir / "Track_3.DRV"));
  runToEnd();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(fs::exists(road.dir / "Track_3.RSP"));
  EXPECT_EQ(sqliteQuery(db, "SELECT IterationNo FROM Iteration_parameter ORDER BY No;"), "1\n2\n3\n4\n");
}
