// The zeroed copy of a spectrum file: the chosen elements become 0, the others and the source
// stay as they were; a source that cannot be copied or read is reported as a failure.
#include "core/frequency/MatrixFileTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "../processing/ProcessingFixture.h"
#include "core/frequency/PowerSpectrum.h"
#include "core/frequency/SpectralKernels.h"
#include "platform/TextFile.h"

using namespace proctest;

namespace {

class MatrixFileToolsTest : public RunTest {
 protected:
  // A 2 x 2 spectrum file X.PSD (256 lines, 1 Hz apart) from a two-channel recording.
  std::filesystem::path writeSpectrum(const std::string& name = "X.PSD", const char* window = "Rectangle") {
    SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = 2;
    spec.samples = 2048;
    spec.rate = 512.0;
    writeSignal(dir.path(), "in.rsp", spec, [](std::uint64_t s, int c) { return std::sin(0.05 * s * c) + 0.1 * c; });
    PsdJob job;
    job.dataDirectory = CFilename(dir.path().string() + "/");
    job.files = {record("in.rsp", FT_RPC, 1, 2048)};
    job.files[0].SampleRate = 512.0;
    job.channels = {0, 1, 2};
    PsdSettings s;
    s.blockSize = 512;
    s.window = window;
    s.outputName = name;
    std::atomic<bool> cancel{false};
    CPsdRun run(s, job, cancel);
    EXPECT_EQ(run.ComputePsd(), 1);
    return dir.path() / name;
  }
};

std::vector<double> element(const std::filesystem::path& p, int row, int column) {
  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(p.string()), 0));
  if (!f) return {};
  f->AllocateBuffers(nullptr, 0, 0);
  double *re = nullptr, *im = nullptr;
  f->ReadCountMatrix(row, column, &re, &im, nullptr);
  std::vector<double> v;
  for (int k = 0; re && k < f->GetLines(); ++k) {
    v.push_back(re[k]);
    v.push_back(im[k]);
  }
  return v;
}

TEST_F(MatrixFileToolsTest, ZeroedCopyKeepsSourceAndOtherElements) {
  const auto src = writeSpectrum();
  const std::vector<double> e12 = element(src, 1, 2), e21 = element(src, 2, 1), e22 = element(src, 2, 2);
  ASSERT_EQ(e12.size(), 512u);
  CFilename copy;
  ASSERT_EQ(WriteZeroedCopy(CFilename(src.string()), {{1, 2}, {9, 9}}, report, &copy), 1);
  EXPECT_EQ(copy.GetFileName('/'), "X_DEL.PSD");
  const auto del = dir.path() / "X_DEL.PSD";
  EXPECT_EQ(element(del, 1, 2), std::vector<double>(512, 0.0));
  EXPECT_EQ(element(del, 2, 1), e21);
  EXPECT_EQ(element(del, 2, 2), e22);
  EXPECT_EQ(element(src, 1, 2), e12);
  EXPECT_EQ(std::filesystem::file_size(del), std::filesystem::file_size(src));
  // An empty list gives the unchanged copy.
  ASSERT_EQ(WriteZeroedCopy(CFilename(src.string()), {}, report), 1);
  EXPECT_EQ(element(del, 1, 2), e12);
  EXPECT_TRUE(report.requests().empty());
}

TEST_F(MatrixFileToolsTest, FailuresAreReportedAndLeaveNoCopy) {
  EXPECT_EQ(ZeroedCopyName("a/b.c/X.PSD"), "a/b.c/X_DEL.PSD");
  EXPECT_EQ(WriteZeroedCopy(CFilename((dir.path() / "none.PSD").string()), {{1, 1}}, report), 0);
  EXPECT_EQ(report.requests().size(), 1u);
  kvtest::writeBytes(dir.path() / "junk.PSD", "not a matrix file");
  EXPECT_EQ(WriteZeroedCopy(CFilename((dir.path() / "junk.PSD").string()), {{1, 1}}, report), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "junk_DEL.PSD"));
}

// The text export: one block per element as displayed, values read back against the
// conversion of the same element.
TEST_F(MatrixFileToolsTest, SpectraExportBlocksPerElement) {
  const auto src = writeSpectrum("S.PSD", "Hanning");
  SpectrumDisplay d;
  d.displayMode = 8;
  d.kind = 3;
  ASSERT_EQ(ExportSpectra({CFilename(src.string())}, {{1, 1}, {1, 2}}, d, kVdiNone, report), 1);
  std::vector<std::string> lines;
  ASSERT_TRUE(kv::readTextLines(dir.path() / "S.SMA", lines));
  ASSERT_EQ(lines.size(), 2u * (2 + 256));
  EXPECT_EQ(lines[0], "Amplitudenspectrumdensity");
  EXPECT_EQ(lines[1], "Frequency\tAmplitude\tPhase\t");
  EXPECT_EQ(lines[258], "Amplitudenspectrumdensity");
  // Line 7 of element (1, 2): 7 Hz, the amplitude density as shown, the phase.
  const std::vector<double> e = element(src, 1, 2);
  const double want = SpectrumMagnitudeByKind(e[14], e[15], 3, 1, 1.0);
  const std::string& row = lines[258 + 2 + 7];
  EXPECT_EQ(row.substr(0, 2), "7\t");
  EXPECT_NEAR(std::stod(row.substr(2)), want, 1e-6 * want);
  EXPECT_NEAR(std::stod(row.substr(row.rfind('\t') + 1)), SpectralPhaseDegrees(e[14], e[15]), 1e-4);

  // A file that cannot be created ends the export with the warning.
  std::filesystem::create_directory(dir.path() / "T.SMA");
  std::filesystem::copy_file(src, dir.path() / "T.PSD");
  EXPECT_EQ(ExportSpectra({CFilename((dir.path() / "T.PSD").string()), CFilename(src.string())}, {{1, 1}}, d,
                          kVdiNone, report), 0);
  ASSERT_FALSE(report.requests().empty());
  EXPECT_EQ(report.requests().back().caption, "WARNING");
}

}  // namespace
