// The equivalent-forces run over real RPC III files: forces against numpy's weighted least
// squares, the back-calculation and its ratios, the force channels' ranges, and a project run
// with a file that cannot be opened (skipped and logged, the new project beside the old one).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/project/DocumentHost.h"
#include "core/project/ProjektDoc.h"
#include "core/general/PythonCheck.h"
#include "core/matrix/EquivalentForces.h"
#include "core/matrix/FileMatrix.h"
#include "core/processing/ProcessingFixture.h"

namespace {

// Drives CErsatzKraefte end to end through files on disk. The tests write input signals and the
// matrix file M.MFF first, because the run finds both by name, then put settings from settingsFor
// into a ScriptedUi that answers the dialog without a user. ComputeEquivalentForces does the work,
// and its results are judged by reading back the force file, the back-calculation, the log and the
// new project. NoDocuments takes the place of the application's document handling and records the
// paths it is asked to open. Directory, report and sink come from the fixture and are shared by
// the runs within one test.
class NoDocuments final : public CDocumentHost {
 public:
  bool OpenDocumentFile(const CFilename& path) override {
    opened.push_back(path);
    return true;
  }
  // No document is handed out here, so the project run below must write its new project file
  // without relying on one.
  CKolvarDoc* NewProjectDocument(ProjectKind) override { return nullptr; }
  bool SaveDocument(CKolvarDoc&, const CFilename&) override { return true; }
  void CloseDocument(CKolvarDoc&) override {}
  std::vector<std::string> opened;
};

// Stands in for the dialogs: it supplies prepared settings, answers with accept, and keeps the
// relative errors and titles it is shown so that a test can count and compare them.
class ScriptedUi final : public CErsatzKraefteUi {
 public:
  explicit ScriptedUi(EquivalentForcesSettings s) : settings(std::move(s)) {}
  // The settings are copied out even when accept is false, so a run that is cancelled must go by
  // the return value and not by whether s has changed.
  bool RunDialog(const CFilename&, const CFilename&, const CInputfileinfo&, EquivalentForcesSettings& s) override {
    s = settings;
    return accept;
  }
  bool ShowRelativeErrors(const RelativeErrors& e, int R, const std::string& title) override {
    shown.push_back(e);
    titles.push_back(title);
    // The ratios are indexed from 1 like the strain rows, hence R + 1 entries: with three strains
    // the tests read ratio[1] to ratio[3].
    EXPECT_EQ(static_cast<int>(e.ratio.size()), R + 1);
    return true;
  }
  EquivalentForcesSettings settings;
  bool accept = true;
  std::vector<RelativeErrors> shown;
  std::vector<std::string> titles;
};

// T holds R x F coefficients row by row and W the full R x R weighting. The channel numbers count
// from 0 here, while the settings count strain channels from 1, so a caller has to give both lists
// in the same order. The ASSERT at the end leaves only this helper; the calling test goes on after
// a failure.
void writeMatrix(const std::filesystem::path& dir, int R, int F, std::vector<double> T, std::vector<double> W,
                 std::vector<int> channels) {
  MatrixFileContents c;
  c.rows = R;
  c.cols = F;
  c.transform = std::move(T);
  c.weights = std::move(W);
  c.channelNumbers = std::move(channels);
  for (int j = 1; j <= F; ++j) {
    c.units.push_back(j == 1 ? "kN" : "kN m");
    c.forceNames.push_back("Kraft " + std::to_string(j));
  }
  c.folder = dir.string() + "/";
  c.fileName = "M.MFF";
  ASSERT_EQ(WriteMatrixFile(c), 1);
}

// R must equal the length of strains and, with F, match the matrix written before; nothing here
// checks it. The output names suit a single input IN.RSP, and the project test replaces them with
// patterns.
EquivalentForcesSettings settingsFor(const std::filesystem::path& dir, std::vector<unsigned> strains, int R, int F) {
  EquivalentForcesSettings s;
  s.matrixFileName = "M.MFF";
  s.matrixFolder = CFilename(dir.string() + "/");
  s.forceFileName = "IN_EK.RSP";
  s.backFileName = "IN_RR.RSP";
  s.strainChannels = std::move(strains);
  s.strainCount = R;
  s.forceCount = F;
  return s;
}

// Every channel gets its own frequency, amplitude and offset, so mixed-up channels show in the
// comparison. At s = 0 the sine vanishes and channel 4 yields 0.5 * 4 = 2.
double strain(std::uint64_t s, int c) { return std::sin(0.05 * static_cast<double>(s) * c) * (10.0 + c) + 0.5 * c; }

class EquivalentForces : public proctest::RunTest {};

}  // namespace

TEST_F(EquivalentForces, ForcesAreTheWeightedLeastSquaresSolution) {
  const std::uint64_t n = 2048;  // whole RPC III frames
  // 16-bit samples: the force channels' ranges decide their resolution.
  proctest::writeSignal(dir.path(), "IN.RSP", {FT_RPC, 4, n, 100.0, 1, 100.0}, strain);
  // Strains of channels 4, 1, 3 (matrix-row order) from two forces.
  const std::vector<double> T = {1.0, 0.2, 0.3, -1.5, 0.7, 0.7};
  const std::vector<double> W = {2, 0, 0, 0, 1, 0, 0, 0, 0.5};
  // The rows belong to channels 4, 1 and 3, written as 3, 0 and 2 because the file counts from 0.
  // The shuffled order reveals a run that takes the channels in file order instead.
  writeMatrix(dir.path(), 3, 2, T, W, {3, 0, 2});
  NoDocuments host;
  CErsatzKraefte run(&host, report, sink);
  ScriptedUi ui(settingsFor(dir.path(), {4, 1, 3}, 3, 2));
  CKolvarDoc doc = proctest::document(dir.path(), {proctest::record("IN.RSP", FT_RPC)});
  ASSERT_EQ(run.ComputeEquivalentForces(doc, CFilename(), doc.m_folder, doc.m_files, 1, ui), 1) << ::testing::PrintToString(report.texts());

  // numpy: lstsq(sqrt(W) T, sqrt(W) e) for every step.
  std::ostringstream e;
  // Seventeen significant digits bring a double through text unchanged, so numpy solves for the
  // same strains that the run reads.
  e.precision(17);
  for (unsigned c : {4u, 1u, 3u})
    for (double v : proctest::channel(dir.path() / "IN.RSP", static_cast<int>(c))) e << v << ' ';
  // Scaling each row by the root of its weight turns the weighted problem into an ordinary one.
  // reshape(3, -1) relies on the strains arriving channel by channel in matrix-row order. The
  // result is printed as all steps of force 1, then all steps of force 2, which is the order the
  // loop below consumes.
  const kvtest::PythonResult r = kvtest::runPython(
      "import sys, numpy as np\n"
      "T = np.array([1.0, 0.2, 0.3, -1.5, 0.7, 0.7]).reshape(3, 2)\n"
      "r = np.sqrt(np.diag([2, 1, 0.5]))\n"
      "E = np.array([float(x) for x in sys.argv[1].split()]).reshape(3, -1)\n"
      "F = np.linalg.lstsq(r @ T, r @ E, rcond=None)[0]\n"
      "print(' '.join(repr(float(x)) for x in np.ravel(F)))\n",
      {e.str()});
  ASSERT_EQ(r.status, 0);
  std::istringstream in(r.out);
  auto out = proctest::openOutput(dir.path() / "IN_EK.RSP");
  ASSERT_TRUE(out);
  ASSERT_EQ(out->GetChannelCount(), 6);  // the four input channels, then the forces
  EXPECT_EQ(out->GetChannelName(5), "Kraft 1");
  EXPECT_EQ(out->GetChannelUnit(6), "kN m");
  for (int j = 5; j <= 6; ++j) {
    const std::vector<double> f = proctest::channel(dir.path() / "IN_EK.RSP", j);
    ASSERT_EQ(f.size(), n);
    double largest = 0.0;
    // The stored force is rounded to raw steps, so the comparison allows one step and one percent
    // more. The bound on the step keeps that tolerance from growing large enough to hide a wrong
    // force.
    const double step = out->GetChannelScale(j);  // one raw step
    EXPECT_LT(step, 1e-3);
    for (std::uint64_t s = 0; s < n; ++s) {
      double expected = 0.0;
      in >> expected;
      ASSERT_NEAR(f[s], expected, 1.01 * step) << "force " << j - 4 << " step " << s;
      largest = std::max(largest, std::fabs(expected));
    }
    // The range is (-L, L) with L the largest magnitude of the force (RPC III keeps its width).
    EXPECT_NEAR(out->Channel(j)->fullScale, 2 * largest, 1e-3 * largest);
  }
  // Vectors are compared without tolerance: an input channel must come through the copy with its
  // values unchanged.
  EXPECT_EQ(proctest::channel(dir.path() / "IN_EK.RSP", 2), proctest::channel(dir.path() / "IN.RSP", 2));
  // The back-calculation file holds T x force for the three strain channels, named after them.
  auto back = proctest::openOutput(dir.path() / "IN_RR.RSP");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetChannelCount(), 3);
  EXPECT_EQ(back->GetChannelName(1), "Ch4");
  const std::vector<double> f1 = proctest::channel(dir.path() / "IN_EK.RSP", 5), f2 = proctest::channel(dir.path() / "IN_EK.RSP", 6);
  const std::vector<double> b3 = proctest::channel(dir.path() / "IN_RR.RSP", 3);
  const double backStep = back->GetChannelScale(3);
  // The third back-calculated channel has twice the step of the input channel it belongs to, so
  // its own rounding is coarser than that of the measured strain.
  EXPECT_NEAR(backStep, 2 * proctest::openOutput(dir.path() / "IN.RSP")->GetChannelScale(3), 1e-12);
  // Checks every 37th step against the third matrix row, 0.7 and 0.7. The tolerance adds the
  // channel's own step to the forces' rounding carried through the coefficients: 0.7 + 0.7 = 1.4
  // force steps, with the step of force 1 used for both.
  for (std::uint64_t s = 0; s < n; s += 37)
    EXPECT_NEAR(b3[s], 0.7 * f1[s] + 0.7 * f2[s], backStep + 1.4 * out->GetChannelScale(5));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.titles[0], "IN.RSP");
  EXPECT_EQ(host.opened.size(), 1u);
  // The log of a single file is named after its force file.
  const std::string log = proctest::fileBytes(dir.path() / "IN_EK.LOG");
  EXPECT_NE(log.find("Matrix-Calculation: "), std::string::npos);
  EXPECT_NE(log.find("   Output: IN_EK.RSP, IN_RR.RSP"), std::string::npos);
  EXPECT_NE(log.find("von IN.RSP\t auf IN_EK.RSP\t16.12.26 - 09:30:00 \r\n"), std::string::npos);
}

// With T and W both the identity, trans(T) W T is the identity too, so the forces equal the
// strains and T x force gives them back once more. That allows exact comparison in both output
// files.
TEST_F(EquivalentForces, IdentityGivesTheStrainsBackAndRatiosOfOne) {
  proctest::writeSignal(dir.path(), "IN.RSP", {FT_RPC, 3, 500, 100.0, 2, 100.0}, [](std::uint64_t s, int c) {
    return c == 3 ? 0.0 : strain(s, c);  // a force that is 0 throughout
  });
  writeMatrix(dir.path(), 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2});
  CErsatzKraefte run(nullptr, report, sink);
  EquivalentForcesSettings s = settingsFor(dir.path(), {1, 2, 3}, 3, 3);
  // With oneFile at 0 the force file holds the forces from channel 1 on; in the first test they
  // follow the four input channels.
  s.oneFile = 0;
  ScriptedUi ui(s);
  CKolvarDoc doc = proctest::document(dir.path(), {proctest::record("IN.RSP", FT_RPC)}, false);
  ASSERT_EQ(run.ComputeEquivalentForces(doc, CFilename(), doc.m_folder, doc.m_files, 0, ui), 1);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(proctest::channel(dir.path() / "IN_EK.RSP", c), proctest::channel(dir.path() / "IN.RSP", c)) << c;
    EXPECT_EQ(proctest::channel(dir.path() / "IN_RR.RSP", c), proctest::channel(dir.path() / "IN.RSP", c)) << c;
  }
  auto out = proctest::openOutput(dir.path() / "IN_EK.RSP");
  EXPECT_GT(out->Channel(3)->fullScale, 0.0);  // never the range (0, 0)
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_DOUBLE_EQ(ui.shown[0].ratio[1], 1.0);
  EXPECT_DOUBLE_EQ(ui.shown[0].ratio[2], 1.0);
  // Channel 3 is 0 in both the strain and its back-calculation, so its ratio is undefined. NaN
  // compares unequal even to itself, hence isnan.
  EXPECT_TRUE(std::isnan(ui.shown[0].ratio[3]));  // 0 / 0
  EXPECT_EQ(ui.shown[0].deviation[1], 0.0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "IN_EK.LOG"));
}

TEST_F(EquivalentForces, ProjectSkipsAnUnopenableFileAndOpensTheNewProject) {
  // RPC III, and LURAN, which knows its length only once the file is closed.
  struct Format {
    int code;
    const char* extension;
    std::string name(const char* base) const { return std::string(base) + extension; }
  };
  // Both passes work in the same directory and write the same TEST_EK.PRJ, so the second one must
  // replace the project: the names expected in it then end in .RMS.
  for (const Format& format : {Format{FT_RPC, ".RSP"}, Format{FT_LURAN, ".RMS"}}) {
    SCOPED_TRACE(format.extension);
    for (const std::string& name : {format.name("A"), format.name("C")})
      proctest::writeSignal(dir.path(), name, {format.code, 2, 50, 100.0, 2, 100.0}, strain);
    // One force acts on two strains with coefficients 1 and 2, so a force file has two input
    // channels and one force, the three channels checked further down.
    writeMatrix(dir.path(), 2, 1, {1, 2}, {1, 0, 0, 1}, {0, 1});
    CProjektDoc doc;
    doc.m_folder = CFilename(dir.path().string() + "/");
    doc.m_title = "TEST.PRJ";
    doc.m_projectPath = CFilename(dir.path().string() + "/TEST.PRJ");
    // B is listed between two good files but never written, which shows that the run carries on
    // after the failure and not merely up to it.
    doc.m_files = {proctest::record(format.name("A"), format.code), proctest::record(format.name("B"), format.code),
                   proctest::record(format.name("C"), format.code)};
    EquivalentForcesSettings s = settingsFor(dir.path(), {1, 2}, 2, 1);
    // The star stands for the input's base name: A.RSP gives A_EK.RSP. The log and the new project
    // take the same ending after the project's name, TEST_EK.
    s.forceFileName = format.name("*_EK");
    s.backFileName = format.name("*_RR");
    ScriptedUi ui(s);
    NoDocuments host;
    CErsatzKraefte run(&host, report, sink);
    ASSERT_EQ(run.ComputeEquivalentForces(doc, doc.m_projectPath, doc.m_folder, doc.m_files, 1, ui), 1);
    // The file that fails must appear in the log alone, not as a message. front() is evaluated
    // only when the expectation fails, that is, when there is a text to show.
    EXPECT_TRUE(report.texts().empty()) << report.texts().front();
    for (const std::string& name : {format.name("A_EK"), format.name("C_EK"), format.name("A_RR"), format.name("C_RR")})
      EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / format.name("B_EK")));
    // The literal below is split after \xD6 because a hex escape takes in every hex digit that
    // follows, and the two letters f would become part of it.
    const std::string log = proctest::fileBytes(dir.path() / "TEST_EK.LOG");
    // The log is written in Windows-1252.
    EXPECT_NE(log.find("Fehler beim \xD6" "ffnen der Datei: \r\n" + format.name("B") + "\r\n"), std::string::npos) << log;
    // The new project lies in the project's folder and lists the two force files.
    CProjektDoc made;
    ASSERT_TRUE(made.OnOpenDocument(CFilename(dir.path().string() + "/TEST_EK.PRJ"), report));
    ASSERT_EQ(made.m_files.size(), 2u);
    EXPECT_EQ(std::string(made.m_files[0].FileName), format.name("A_EK"));
    EXPECT_EQ(std::string(made.m_files[1].FileName), format.name("C_EK"));
    EXPECT_EQ(made.m_files[1].ChannelCount, 3);
    // Each record spans the file it names, and the files agree on their channels' ranges.
    for (const CInputfileinfo& r : made.m_files) {
      EXPECT_EQ(r.EndSample, r.SampleCount) << std::string(r.FileName);
      // Without this check a record with both its end and its count at 0 would pass the comparison
      // above, as could happen if the length were taken before the file is closed.
      EXPECT_GT(r.EndSample, 0u) << std::string(r.FileName);
    }
    EXPECT_EQ(made.m_fullScaleMismatch, 0);
    EXPECT_TRUE(report.texts().empty()) << report.texts().front();
    // One display for A and one for C; the skipped file has no errors to show.
    EXPECT_EQ(ui.shown.size(), 2u);
  }
}

TEST_F(EquivalentForces, ErrorsStopTheRunWithTheirMessage) {
  proctest::writeSignal(dir.path(), "IN.RSP", {FT_RPC, 2, 20, 100.0, 2, 100.0}, strain);
  // The singular case has rows (1, 1) and (2, 2) with unit weights, so trans(T) W T is (5, 5; 5,
  // 5) with determinant 25 - 25 = 0. The other case uses a solvable matrix, leaving the section
  // name as its only fault. The messages are compared as beginnings, since further text may
  // follow.
  struct Case {
    std::vector<double> T;
    std::string section;
    const char* message;
  } cases[] = {
      // trans(T) W T is singular: two forces that strain the gauges alike.
      {{1, 1, 2, 2}, "TRANSFORM", "Ersatzkräfte Berechnung nicht möglich!\n Fehlercode: 2"},
      {{1, 0, 0, 1}, "NOSUCH", "Matrix NOSUCH und/oder\n WEIGHT konnte von Datei "},
  };
  for (const Case& c : cases) {
    // The report is shared by the runs of this test, so it is emptied first; otherwise the count
    // of one message would include those of earlier runs.
    report.clear();
    writeMatrix(dir.path(), 2, 2, c.T, {1, 0, 0, 1}, {0, 1});
    EquivalentForcesSettings s = settingsFor(dir.path(), {1, 2}, 2, 2);
    s.transformSection = c.section;
    ScriptedUi ui(s);
    CErsatzKraefte run(nullptr, report, sink);
    CKolvarDoc doc = proctest::document(dir.path(), {proctest::record("IN.RSP", FT_RPC)}, false);
    EXPECT_EQ(run.ComputeEquivalentForces(doc, CFilename(), doc.m_folder, doc.m_files, 0, ui), 0);
    ASSERT_EQ(report.texts().size(), 1u);
    EXPECT_EQ(report.texts()[0].rfind(c.message, 0), 0u) << report.texts()[0];
  }
  // A single file that cannot be opened stops the run with its message.
  {
    // The matrix is replaced by a solvable one, so that only the absent input can stop the run.
    // Unlike in a project, the failure is reported as a message and the result is 0.
    report.clear();
    writeMatrix(dir.path(), 2, 2, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1});
    ScriptedUi ui(settingsFor(dir.path(), {1, 2}, 2, 2));
    CErsatzKraefte run(nullptr, report, sink);
    CKolvarDoc doc = proctest::document(dir.path(), {proctest::record("NONE.RSP", FT_RPC)}, false);
    EXPECT_EQ(run.ComputeEquivalentForces(doc, CFilename(), doc.m_folder, doc.m_files, 0, ui), 0);
    ASSERT_EQ(report.texts().size(), 1u);
    EXPECT_EQ(report.texts()[0], "Fehler beim Öffnen der Datei: \nNONE.RSP\n");
  }
  // A cancelled dialog writes nothing.
  ScriptedUi ui(settingsFor(dir.path(), {1, 2}, 2, 2));
  ui.accept = false;
  CErsatzKraefte run(nullptr, report, sink);
  CKolvarDoc doc = proctest::document(dir.path(), {proctest::record("IN.RSP", FT_RPC)}, false);
  // A force file left by an earlier run would spoil the check below. Removing a file that does not
  // exist is no error here. The input and the solvable matrix are still in place, so the cancelled
  // dialog is what has to stop this run.
  std::filesystem::remove(dir.path() / "IN_EK.RSP");
  EXPECT_EQ(run.ComputeEquivalentForces(doc, CFilename(), doc.m_folder, doc.m_files, 0, ui), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "IN_EK.RSP"));
}
