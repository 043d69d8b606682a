// The iteration report: its record over runs and restarts, the RMS evaluation of the error
// files, the report project, and the workbook read back with openpyxl (charts from the zip).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "IterationTestFiles.h"
#include "core/iteration/IterationReport.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace kv::vi;
using namespace itertest;

namespace {

Signal sines(const std::vector<double>& amplitudes, std::size_t n) {
  Signal s;
  for (double a : amplitudes) {
    std::vector<double> c(n);
    for (std::size_t j = 0; j < n; ++j) c[j] = a * std::sin(2.0 * M_PI * 8.0 * static_cast<double>(j) / static_cast<double>(n));
    s.push_back(c);
  }
  return asFloat(s);
}

struct ReportFixture {
  kvtest::TempDir dir;
  CFilename folder{dir.path().string()};
  kv::ScriptedUserReport report;
  CIterationReport r;
  // Desired amplitudes 2 and 4; the error of iteration k is the desired times 0.5^(k + 1).
  void writeFiles(int iterations) {
    writeRpc(dir / "Track.DES", sines({2.0, 4.0}, 1024));
    for (int k = 0; k < iterations; ++k) {
      const double f = std::pow(0.5, k + 1);
      writeRpc(dir / ("Track_" + std::to_string(k) + ".ERR"), sines({2.0 * f, 4.0 * f}, 1024));
      writeRpc(dir / ("Track_" + std::to_string(k) + ".RSP"), sines({1.0, 1.0}, 1024));
    }
  }
  bool open() {
    return r.SetDesiredFile(folder, "Track.DES") && r.OpenReportProject("Track.DES", folder, {3, 2}, report);
  }
  // One finished run as the page hands it over: the counter is one above the iteration.
  void finish(int iteration, double gain) {
    r.BeginIteration(iteration + 1);
    EXPECT_TRUE(r.AddResponseFile("Track_" + std::to_string(iteration) + ".RSP", report));
    r.AddIterationSettings("H.EXP", 1);
    r.AddGains({gain, gain, gain}, {0.1, 0.2});
  }
  // Two iterations without the file `missing` ("" none), evaluated in damage or RMS mode.
  bool evaluateTwo(bool damage, const std::string& missing, std::vector<std::string>& names) {
    writeFiles(2);
    if (!missing.empty()) std::filesystem::remove(dir / missing);
    if (!open()) return false;
    (damage ? r.damageTrend : r.rmsTrend) = true;
    finish(0, 0.5);
    finish(1, 0.5);
    return r.EvaluateIterationDamage(true, names, report);
  }
};

}  // namespace

TEST(IterationReport, ColumnLetters) {
  const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}};
  for (const auto& [k, letters] : cases) EXPECT_EQ(CIterationReport::ColumnLetters(k), letters) << k;
}

// Three input channels and two output channels: each gain row keeps its own kind's length, and
// a restart at iteration 1 drops the records of iteration 1 and later.
TEST(IterationReport, RecordGrowsAndARestartCutsIt) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  ReportFixture f;
  f.writeFiles(3);
  ASSERT_TRUE(f.open());
  for (int k = 0; k < 3; ++k) f.finish(k, 0.5 + k);
  EXPECT_EQ(f.r.Files(), (std::vector<std::string>{"Track.DES", "Track_0.RSP", "Track_1.RSP", "Track_2.RSP"}));
  EXPECT_EQ(f.r.DriveGainRows().back(), (std::vector<double>{2.5, 2.5, 2.5}));
  EXPECT_EQ(f.r.ResponseGainRows().back(), (std::vector<double>{0.1, 0.2}));
  EXPECT_EQ(f.r.GetFileName(9), "");
  f.finish(1, 9.0);  // iteration 1 run again
  EXPECT_EQ(f.r.Files(), (std::vector<std::string>{"Track.DES", "Track_0.RSP", "Track_1.RSP"}));
  EXPECT_EQ(f.r.DriveGainRows().size(), 2u);
  EXPECT_EQ(f.r.DriveGainRows().back()[0], 9.0);
  EXPECT_EQ(f.r.startIteration, 1);

  // The report project lists the files and brings the record back in a new session.
  ASSERT_TRUE(std::filesystem::exists(f.dir / "Track_report.PRJ"));
  CIterationReport again;
  ASSERT_TRUE(again.SetDesiredFile(f.folder, "Track.DES"));
  ASSERT_TRUE(again.OpenReportProject("Track.DES", f.folder, {3, 2}, f.report));
  EXPECT_EQ(again.Files(), f.r.Files());
  EXPECT_EQ(again.LastIteration(), 2);
  EXPECT_EQ(again.startIteration, 2);
}

TEST(IterationReport, NothingWithoutADesiredFile) {
  ReportFixture f;
  EXPECT_FALSE(f.r.SetDesiredFile(f.folder, "Track.DES"));
  EXPECT_FALSE(f.r.OpenReportProject("Track.DES", f.folder, {1, 1}, f.report));
  EXPECT_TRUE(f.r.AddResponseFile("Track_0.RSP", f.report));  // no project: nothing to save
  EXPECT_TRUE(f.r.Files().empty());
  std::vector<std::string> names;
  EXPECT_FALSE(f.r.EvaluateIterationDamage(true, names, f.report));
}

// RMS mode: the desired file's RMS (A/√2 of a sine) and each error file's, found beside the
// response as ".ERR"; the workbook holds the ratios, and its charts the used channels.
TEST(IterationReport, RmsTrendAndWorkbook) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  ReportFixture f;
  f.writeFiles(2);
  ASSERT_TRUE(f.open());
  f.r.excelReport = true;
  f.r.rmsTrend = true;
  f.r.usedInputs = 3;
  f.r.usedOutputs = 1;
  f.r.outputUsed = {0, 1};
  std::vector<std::string> names;
  f.finish(0, 0.5);
  ASSERT_TRUE(f.r.EvaluateIterationDamage(false, names, f.report));
  EXPECT_FALSE(std::filesystem::exists(f.r.WorkbookPath().ToPath()));  // not the last run
  f.finish(1, 0.7);
  ASSERT_TRUE(f.r.EvaluateIterationDamage(true, names, f.report));
  EXPECT_TRUE(f.report.texts().empty()) << f.report.texts().front();
  EXPECT_NEAR(f.r.Values()[0][0], 2.0 / std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(f.r.Values()[0][1], 4.0 / std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(f.r.Values()[2][1], 0.25 * 4.0 / std::sqrt(2.0), 1e-5);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(std::string(f.r.WorkbookPath()), (f.dir / "Track_report.xlsx").string());

  const std::string script = R"(
import sys, zipfile, openpyxl
path = sys.argv[1]
wb = openpyxl.load_workbook(path)
print('|'.join(wb.sheetnames))
h = wb.worksheets[0]
for ref in ['A11', 'B10', 'B11', 'C11', 'B12', 'C12', 'C13', 'A12', 'B8', 'B6', 'B7']:
    print(ref, h[ref].value)
print('format', h['C13'].number_format)
p = wb.worksheets[3]
for ref in ['B2', 'B3', 'C4', 'C5', 'B6', 'A7', 'B8']:
    print(ref, p[ref].value)
z = zipfile.ZipFile(path)
charts = sorted(n for n in z.namelist() if n.startswith('xl/charts/chart'))
for n in charts:
    x = z.read(n).decode()
    print(n, 'scatter' if '<c:scatterChart>' in x else '', 'stacked' if '<c:grouping val="stacked"/>' in x else '',
          x.count('<c:ser>'), 'legend' if '<c:legend>' in x else 'nolegend')
    print('refs', ' '.join(sorted(set(s.split('</c:f>')[0] for s in x.split('<c:f>')[1:]))))
)";
  const kvtest::PythonResult out = kvtest::runPython(script, {std::string(f.r.WorkbookPath())});
  ASSERT_EQ(out.status, 0) << out.out;
  const std::string history = kv::LoadString(61218);
  const std::string expected =
      history + "|" + kv::LoadString(61238) + "|" + kv::LoadString(61230) + "|" + kv::LoadString(61223) +
      "\n"
      "A11 Kanalbezeichnung\n"
      "B10 Anzahl der Iterationen:\n"
      "B11 0\nC11 1\n"
      "B12 0.5\nC12 0.25\nC13 0.25\n"
      "A12 Channel_1\n"
      "B8 3\nB6 3\nB7 2\n"
      "format 0.0000\n"
      "B2 0\nB3 drive\nC4 0.7\nC5 0.7\nB6 None\n"
      "A7 " + kv::LoadString(61225) + "\n"
      "B8 H.EXP\n"
      "xl/charts/chart1.xml scatter  1 legend\n"
      "refs '" + history + "'!$A$13 '" + history + "'!$B$11:$C$11 '" + history + "'!$B$13:$C$13\n"
      "xl/charts/chart2.xml  stacked 1 nolegend\n"
      "refs '" + history + "'!$C$11 '" + history + "'!$C$12:$C$13\n";
  EXPECT_EQ(out.out, expected);
}

// An error file that is missing is left out of the evaluation with a message, not counted.
TEST(IterationReport, MissingErrorFileIsSkippedAndNamed) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  ReportFixture f;
  std::vector<std::string> names;
  ASSERT_TRUE(f.evaluateTwo(false, "Track_1.ERR", names));
  ASSERT_EQ(f.report.texts().size(), 1u);
  EXPECT_NE(f.report.texts()[0].find("Track_1.RSP"), std::string::npos) << f.report.texts()[0];
  EXPECT_EQ(f.r.Values()[2][0], 0.0);
  EXPECT_NEAR(f.r.Values()[1][0], 0.5 * 2.0 / std::sqrt(2.0), 1e-5) << f.r.Values()[0][0];
}

// Damage mode: every entry is counted into its ".RAI"; the responses (amplitude 1) do less
// damage than the desired channels (amplitudes 2 and 4), and a missing response is skipped.
TEST(IterationReport, DamageModeCountsEveryEntry) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  ReportFixture f;
  std::vector<std::string> names;
  ASSERT_TRUE(f.evaluateTwo(true, "Track_1.RSP", names));
  EXPECT_TRUE(std::filesystem::exists(f.dir / "Track.RAI"));
  EXPECT_TRUE(std::filesystem::exists(f.dir / "Track_0.RAI"));
  const auto& v = f.r.Values();
  EXPECT_GT(v[0][1], v[0][0]);
  EXPECT_GT(v[0][0], v[1][0]);
  EXPECT_GT(v[1][0], 0.0);
  EXPECT_EQ(v[2][0], 0.0);
  ASSERT_EQ(f.report.texts().size(), 1u);
  EXPECT_NE(f.report.texts()[0].find("Track_1.RSP"), std::string::npos);
}

// The damage file of the report: the summary with every entry and its "SUM" row once the last
// iteration was counted; without the last response it gets no summary.
TEST(IterationReport, DamageFileSummarisesOnlyACountedLastIteration) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  for (bool lastThere : {true, false}) {
    SCOPED_TRACE(lastThere);
    ReportFixture f;
    std::vector<std::string> names;
    ASSERT_TRUE(f.evaluateTwo(true, lastThere ? "" : "Track_1.RSP", names));
    const std::filesystem::path fat = f.dir / "Track_report.FAT";
    ASSERT_TRUE(std::filesystem::exists(fat));
    const std::string text = kvtest::readBytes(fat);
    EXPECT_EQ(text.find("SUM  ") != std::string::npos, lastThere) << text;
    if (lastThere) EXPECT_NE(text.find("Track_1.RSP"), std::string::npos) << text;
  }
}
