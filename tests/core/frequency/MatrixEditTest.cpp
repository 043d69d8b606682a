// The matrix value editor on spectrum files written by the power spectrum: leaving without
// saving keeps the file as it was, saving writes every element, and a selection stays inside
// the file (rows below 1, a smaller file loaded in place of a larger one).
#include <gtest/gtest.h>

#include <atomic>

#include "../processing/ProcessingFixture.h"
#include "core/frequency/MatrixEdit.h"
#include "core/frequency/PowerSpectrum.h"

namespace {

class MatrixEditTest : public proctest::RunTest {
 protected:
  // An n x n spectrum file of 256 lines from an n-channel recording.
  std::filesystem::path spectrum(const std::string& name, int n) {
    proctest::SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = n;
    spec.samples = 2048;
    spec.rate = 512.0;
    writeSignal(dir.path(), name + ".rsp", spec, [](std::uint64_t s, int c) { return std::sin(0.05 * s * c); });
    PsdJob job;
    job.dataDirectory = CFilename(dir.path().string() + "/");
    job.files = {proctest::record(name + ".rsp", FT_RPC, 1, 2048)};
    job.files[0].SampleRate = 512.0;
    job.channels = {0};
    for (int c = 1; c <= n; ++c) job.channels.push_back(static_cast<unsigned>(c));
    PsdSettings s;
    s.blockSize = 512;
    s.window = "Rectangle";
    s.outputName = name + ".PSD";
    std::atomic<bool> cancel{false};
    CPsdRun run(s, job, cancel);
    EXPECT_EQ(run.ComputePsd(), 1);
    return dir.path() / (name + ".PSD");
  }
};

TEST_F(MatrixEditTest, CancelKeepsTheFileAndSaveWritesTheEdits) {
  const auto path = spectrum("A", 2);
  const std::string original = proctest::fileBytes(path);
  {
    CFrequencyMatrixEdit e;
    ASSERT_TRUE(e.Open(CFilename(path.string())));
    EXPECT_EQ(e.Rows(), 2);
    EXPECT_EQ(e.Columns(), 2);
    EXPECT_EQ(e.Lines(), 256);
    e.SelectRow(2);
    e.SetLine(3, 1.5, -2.0);
    EXPECT_TRUE(e.IsModified());
  }  // closed without saving
  EXPECT_EQ(proctest::fileBytes(path), original);

  CFrequencyMatrixEdit e;
  ASSERT_TRUE(e.Open(CFilename(path.string())));
  const std::vector<float> before11 = e.Real();
  e.SelectRow(2);
  e.SelectColumn(1);
  e.SetLine(3, 1.5, -2.0);
  ASSERT_TRUE(e.Save());
  e.Close();
  CFrequencyMatrixEdit back;
  ASSERT_TRUE(back.Open(CFilename(path.string())));
  back.SelectRow(2);
  back.SelectColumn(1);
  EXPECT_FLOAT_EQ(back.Real()[3], 1.5f);
  EXPECT_FLOAT_EQ(back.Imag()[3], -2.0f);
  back.SelectRow(1);
  EXPECT_EQ(back.Real(), before11);  // unchanged elements written as they were
}

TEST_F(MatrixEditTest, SelectionsStayInsideTheFile) {
  const auto big = spectrum("B", 3), small = spectrum("S", 2);
  CFrequencyMatrixEdit e;
  ASSERT_TRUE(e.Open(CFilename(big.string())));
  struct Case {
    int asked, row;
  };
  for (const Case& c : {Case{0, 1}, Case{-4, 1}, Case{2, 2}, Case{9, 3}}) EXPECT_EQ(e.SelectRow(c.asked), c.row);
  e.SelectColumn(3);
  ASSERT_TRUE(e.Open(CFilename(small.string())));  // a smaller file in its place
  EXPECT_EQ(e.Row(), 2);
  EXPECT_EQ(e.Column(), 2);
  EXPECT_EQ(e.Real().size(), 256u);
  EXPECT_FALSE(e.IsModified());
  // A file that is no matrix leaves the editor without file.
  kvtest::writeBytes(dir.path() / "junk.PSD", "not a matrix");
  EXPECT_FALSE(e.Open(CFilename((dir.path() / "junk.PSD").string())));
  EXPECT_FALSE(e.IsOpen());
  EXPECT_TRUE(e.Real().empty());
}

}  // namespace
