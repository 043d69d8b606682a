// The signal-level (".LEV") and calibration-factor (".KAL") reports over a project's files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../documents/SyntheticLuran.h"
#include "core/project/ProjektDoc.h"
#include "core/project/SignalLevelReport.h"
#include "core/general/Abort.h"
#include "platform/ProgressSink.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class LevelReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.OnNewDocument();
    doc.m_folder = CFilename(dir.path().string() + "/");
    doc.m_projectPath = CFilename((dir / "FAHRT.PRJ").string());
  }
  // A file of `channels` channels, range -100..100, channel c swinging between lo and hi.
  void AddFile(const std::string& name, int channels, double lo, double hi,
               std::uint64_t first = 1, std::uint64_t last = 1000) {
    ASSERT_TRUE(doctest::WriteLuran(dir / name, channels, 1000, 100.0, 100.0,
                                    [lo, hi](int c, std::uint64_t k) {
                                      // the extremes lie at samples 100 (low) and 900 (high)
                                      if (k == 99) return lo * c / 2.0;
                                      if (k == 899) return hi * c / 2.0;
                                      return 0.0;
                                    }));
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.ChannelCount = channels;
    r.StartSample = first;
    r.EndSample = last;
    r.SampleCount = 1000;
    r.SampleRate = 100.0;
    doc.m_files.push_back(r);
  }
  std::vector<std::string> Lines(const CFilename& path) {
    std::vector<std::string> lines;
    EXPECT_TRUE(kv::readTextLines(path.ToPath(), lines));
    return lines;
  }
  kvtest::TempDir dir;
  CProjektDoc doc;
  kv::NullProgressSink sink;
  kv::ScriptedUserReport report;
};

TEST(LevelReportFormat, ColumnsArePaddedAndCut) {
  EXPECT_EQ(SignalLevelLine(1, "Kanal1", -50, 20, 50, 50),
            "    CH#1   Kanal1              -50.000     20.000      50.000      50.000      ");
  // Channel 1000 still fits; a 25-character name is cut to 20; long numbers lose their right end.
  const std::string l = SignalLevelLine(1000, "ABCDEFGHIJKLMNOPQRSTUVWXY", 123456789.125, 1, 1, 1);
  EXPECT_EQ(l.substr(0, 11), "    CH#1000");
  EXPECT_EQ(l.substr(11, 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(l.substr(31, 12), "123456789.12");
  EXPECT_EQ(l.size(), 79u);
  EXPECT_EQ(CalibrationHeader(7).substr(0, 10), "Dateiname\t");
  EXPECT_NE(CalibrationHeader(7).find("\tMax_07    \t"), std::string::npos);
  EXPECT_NE(CalibrationHeader(7).find("\tPre_07    \t"), std::string::npos);
  EXPECT_EQ(ReportPathFor(CFilename("/p/x.y/FAHRT"), ".LEV"), "/p/x.y/FAHRT.LEV");
  EXPECT_EQ(ReportPathFor(CFilename("/p/FAHRT.PRJ"), ".LEV"), "/p/FAHRT.LEV");
  EXPECT_EQ(ReportPathFor(CFilename("FAHRT"), ".KAL"), "FAHRT.KAL");
}

// Per channel the extremes over all files, each over its evaluated range only; utilisation
// is the larger magnitude in percent of half the measuring range.
TEST_F(LevelReportTest, ExtremesOverFilesAndTheirRanges) {
  AddFile("A.RMS", 2, -50, 20);
  // B's larger swing lies outside its evaluated range (samples 1..500): only its low counts.
  AddFile("B.RMS", 2, -60, 90, 1, 500);
  CAbort progress(sink, report);
  const CFilename path = WriteSignalLevelReport(doc, progress, report);
  ASSERT_EQ(path, CFilename((dir / "FAHRT.LEV").string()));
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 12), "    Nr.:   B");
  EXPECT_EQ(lines[1], "    " + std::string(80, '-'));
  // The file is written with CR LF.
  EXPECT_NE(kvtest::readBytes(dir / "FAHRT.LEV").find("\r\n"), std::string::npos);
  auto field = [&](int c, int col) { return std::stod(lines[1 + c].substr(31 + 12 * col, 12)); };
  // channel 1: min(-25, -30) = -30, max(10, B's 45 outside its range, 0) = 10
  EXPECT_NEAR(field(1, 0), -30.0, 0.01);
  EXPECT_NEAR(field(1, 1), 10.0, 0.01);
  EXPECT_NEAR(field(1, 2), 30.0, 0.01);
  EXPECT_NEAR(field(1, 3), 30.0, 0.05);  // 30 of half of 200
  EXPECT_NEAR(field(2, 0), -60.0, 0.01);
  EXPECT_NEAR(field(2, 1), 20.0, 0.01);
  EXPECT_EQ(lines[3].substr(11, 20), "Kanal2              ");
}

TEST_F(LevelReportTest, AFileThatDoesNotOpenWritesNoReport) {
  AddFile("A.RMS", 2, -50, 20);
  AddFile("GONE.RMS", 2, -50, 20);
  fs::remove(dir / "GONE.RMS");
  CAbort progress(sink, report);
  EXPECT_TRUE(WriteSignalLevelReport(doc, progress, report).empty());
  EXPECT_FALSE(fs::exists(dir / "FAHRT.LEV"));
  EXPECT_TRUE(WriteCalibrationFactorReport(doc, progress, report).empty());
  EXPECT_FALSE(fs::exists(dir / "FAHRT.KAL"));
}

// The header has the first file's channels; each data line its own file's channels.
TEST_F(LevelReportTest, CalibrationFactorsPerFile) {
  AddFile("A.RMS", 3, -50, 20);
  AddFile("B.RMS", 4, -50, 20);
  CAbort progress(sink, report);
  const CFilename path = WriteCalibrationFactorReport(doc, progress, report);
  ASSERT_FALSE(path.empty());
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], CalibrationHeader(3));
  EXPECT_EQ(lines[1], "    " + std::string(70, '-'));
  auto tabs = [](const std::string& s) { return std::count(s.begin(), s.end(), '\t'); };
  EXPECT_EQ(tabs(lines[2]), 1 + 2 * 3);
  EXPECT_EQ(tabs(lines[3]), 1 + 2 * 4);
  EXPECT_EQ(lines[3].substr(0, 6), "B.RMS\t");
  // The largest physical range value, "%10.4f".
  EXPECT_NEAR(std::stod(lines[2].substr(6, 10)), 100.0, 0.1);
  EXPECT_EQ(lines[2].substr(6, 10).size(), 10u);
}

}  // namespace
