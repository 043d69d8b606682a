// The zeroed copy of a spectrum file: the chosen elements become 0, the others and the source
// stay as they were; a source that cannot be copied or read is reported as a failure.
#include "core/frequency/MatrixFileTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "../processing/ProcessingFixture.h"
#include "core/frequency/PowerSpectrum.h"

using namespace proctest;

namespace {

class MatrixFileToolsTest : public RunTest {};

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
  s.blockSize = 256;
  s.outputName = "X.PSD";
  std::atomic<bool> cancel{false};
  CPsdRun run(s, job, cancel);
  ASSERT_EQ(run.ComputePsd(), 1);

  const auto src = dir.path() / "X.PSD";
  const std::vector<double> e12 = element(src, 1, 2), e21 = element(src, 2, 1), e22 = element(src, 2, 2);
  ASSERT_EQ(e12.size(), 256u);
  CFilename copy;
  ASSERT_EQ(WriteZeroedCopy(CFilename(src.string()), {{1, 2}, {9, 9}}, report, &copy), 1);
  EXPECT_EQ(copy.GetFileName('/'), "X_DEL.PSD");
  const auto del = dir.path() / "X_DEL.PSD";
  EXPECT_EQ(element(del, 1, 2), std::vector<double>(256, 0.0));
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

}  // namespace
