// The matrix value editor on spectrum files written by the power spectrum: leaving without
// saving keeps the file as it was, saving writes every element, and a selection stays inside
// the file (rows below 1, a smaller file loaded in place of a larger one).
#include <gtest/gtest.h>

#include <atomic>

#include "../processing/ProcessingFixture.h"
#include "core/dataio/RPCFile.h"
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
  // A rows x columns matrix file of 8 lines; element (r, c) holds r + c / 10 in every real part
  // and -r in every imaginary part.
  std::filesystem::path rectangular(const std::string& name, int rows, int columns) {
    const auto path = dir.path() / name;
    auto f = std::make_unique<CRPCFile>(CFilename(path.string()));
    EXPECT_TRUE(f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, false));
    f->SetMatrixType(8);
    const int described = rows + columns;
    f->InitNewFile(0, nullptr, described, 8, 300, 300, 1);
    f->SetFileType(300);
    f->SetSampleRate(16.0, -1);
    DS_Typ none;
    f->InitChannel(0, &none);
    for (int c = 1; c <= described; ++c) {
      f->InitChannel(c, f->Channel(0));
      f->SetChannelName(c, "C" + std::to_string(c));
      f->SetSampleRate(16.0, c);
    }
    f->SetLines(8);
    f->SetRows(rows);
    f->SetColumns(columns);
    EXPECT_EQ(f->WriteMatrixHeader(), 1);
    f->AllocateBuffers(nullptr, 0, 0);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= columns; ++c) {
        const std::vector<double> re(8, r + c / 10.0), im(8, -r);
        f->WriteCountMatrix(r, c, re.data(), im.data(), nullptr);
      }
    f->FreeBuffers();
    f->Close();
    return path;
  }
};

TEST_F(MatrixEditTest, RectangularFilesAreEditedCellByCell) {
  const auto path = rectangular("R.PSD", 2, 3);
  CFrequencyMatrixEdit e;
  ASSERT_TRUE(e.Open(CFilename(path.string())));
  ASSERT_EQ(e.Rows(), 2);
  ASSERT_EQ(e.Columns(), 3);
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) {
      e.SelectRow(r);
      e.SelectColumn(c);
      EXPECT_FLOAT_EQ(e.Real()[5], static_cast<float>(r + c / 10.0)) << r << c;
      EXPECT_FLOAT_EQ(e.Imag()[5], static_cast<float>(-r)) << r << c;
    }
  EXPECT_EQ(e.SelectColumn(7), 3);
  EXPECT_EQ(e.SelectRow(7), 2);
  e.SetLine(0, 9.0, 9.0);
  ASSERT_TRUE(e.Save());
  e.Close();
  CFrequencyMatrixEdit back;
  ASSERT_TRUE(back.Open(CFilename(path.string())));
  back.SelectRow(2);
  back.SelectColumn(3);
  EXPECT_FLOAT_EQ(back.Real()[0], 9.0f);
  back.SelectRow(1);
  EXPECT_FLOAT_EQ(back.Real()[0], 1.3f);  // its neighbour as written
}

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
