// The counting-result transformations: copies named with their suffix, the inputs untouched,
// the mean-stress transform of single cycles, the class reduction keeping the cycle total, and
// the files that end or skip a run.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../documents/CountingResultBytes.h"
#include "core/dataio/RPCFile.h"
#include "core/project/CountingTransforms.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Damage.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Classes run from 0 up to and including the class count, because a matrix has one row and one
// column more than there are classes.
struct TransformCell {
  int channel, from, to;  // column class, row class
  std::uint32_t count;
};

// A rainflow result of two channels of `classes` classes over -100..100 with the given cells.
std::string TransformResult(int classes, std::initializer_list<TransformCell> cells) {
  // The cells are patched into the finished bytes, which works because the matrices of both
  // channels are the last thing in the file. With 4 classes a matrix has 5 x 5 cells of 4 bytes,
  // so `per` is 100 and the matrices begin 200 bytes before the end.
  std::string bytes = doctest::CountingResultBytes(400, classes, {{-100.0, 100.0}, {-100.0, 100.0}});
  const std::size_t e = static_cast<std::size_t>(classes) + 1, per = e * e * 4;
  const std::size_t matrices = bytes.size() - 2 * per;
  for (const TransformCell& c : cells) {
    // The column varies fastest. With 4 classes the cell {1, 1, 3} lies (1 + 3 * 5) * 4 = 64 bytes
    // into the first matrix. Channels count from 1, and nothing checks the ranges here, so a wrong
    // channel or class would write elsewhere in the buffer. Naming a cell twice overwrites its
    // count rather than adding to it.
    const std::size_t at = matrices + static_cast<std::size_t>(c.channel - 1) * per +
                           (static_cast<std::size_t>(c.from) + static_cast<std::size_t>(c.to) * e) * 4;
    std::memcpy(bytes.data() + at, &c.count, 4);
  }
  return bytes;
}

std::string FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The stream buffer iterator keeps whitespace bytes, which a formatted read would skip. A file
  // that can't be opened gives an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

// The matrices of a result file as read back by the program's reader.
struct ReadBack {
  int classes = 0, type = 0;
  double upper = 0, lower = 0;
  std::vector<double> cells;  // channel 1
  double total = 0;           // over all channels
};
ReadBack ReadResult(const std::filesystem::path& p) {
  ReadBack out;
  CRPCFile f{CFilename(p)};
  // On failure the defaults go back, with 0 classes and no cells, so tests check `classes` before
  // they index `cells`.
  if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false) || !f.ReadHeader(0)) return out;
  out.classes = f.GetClassCount();
  out.type = f.GetMatrixType();
  out.upper = f.GetClassUpperLimit(1);
  out.lower = f.GetClassLowerLimit(1);
  const std::size_t e = static_cast<std::size_t>(out.classes) + 1;
  for (int c = 1; c <= f.GetChannelCount(); ++c) {
    std::vector<double> m(e * e);
    double sum = 0;
    // The reader also returns the sum of each matrix. These sums give the total over the channels,
    // while the cells are kept for channel 1 only, row by row with `e` cells to a row.
    f.ReadCountMatrixDouble(c, 0, 0, 0, m.data(), &sum);
    out.total += sum;
    if (c == 1) out.cells = m;
  }
  return out;
}

class CountingTransforms : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.m_folder = CFilename(dir.path().string() + "/");
    // One parameter set for each of the two channels that TransformResult writes.
    doc.m_damageParams.resize(2);
  }
  // Writes the file and appends its record, so the order of the calls is the order in which a run
  // meets the files. Every record gets the same format code, whatever the bytes hold.
  void Add(const std::string& name, const std::string& bytes) {
    doctest::WriteFileBytes(dir.path() / name, bytes);
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 10320;
    doc.m_files.push_back(r);
  }
  kvtest::TempDir dir;
  CKolvarDoc doc;
  kv::ScriptedUserReport report;
};

TEST(CountingTransformNames, SuffixByMeanStressKindAndCopyName) {
  EXPECT_EQ(MeanStressSuffix(0), "_no");
  EXPECT_EQ(MeanStressSuffix(1), "_sigma_const");
  EXPECT_EQ(MeanStressSuffix(2), "_R_const");
  EXPECT_EQ(TransformedCopyName(CFilename("A.RAI"), "_R_const"), CFilename("A_R_const.RAI"));
  EXPECT_EQ(TransformedCopyName(CFilename("run.1.RAI"), "_class"), CFilename("run.1_class.RAI"));
}

// The damage parameters keep their defaults here, which select the suffix "_no". Even the
// time-at-level result is then copied, without any message.
TEST_F(CountingTransforms, WithoutMeanStressKindEveryFileIsCopiedPlainUnderNo) {
  Add("A.RAI", TransformResult(4, {{1, 1, 3, 5}}));
  Add("T.VW1", doctest::CountingResultBytes(501, 4, {{-1.0, 1.0}}));
  // Read before the run, so that the comparison with A.RAI afterwards proves the input unchanged.
  const std::string a = FileBytes(dir.path() / "A.RAI");
  const CTransformOutcome out = ApplyMeanStressSensitivity(doc, nullptr, report);
  ASSERT_EQ(out.written.size(), 2u);
  EXPECT_EQ(out.written[0], CFilename("A_no.RAI"));
  EXPECT_EQ(out.written[1], CFilename("T_no.VW1"));
  EXPECT_EQ(FileBytes(dir.path() / "A_no.RAI"), a);
  EXPECT_EQ(FileBytes(dir.path() / "A.RAI"), a);
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(CountingTransforms, MeanStressMovesEachCycleToMeanZeroWithItsEquivalentAmplitude) {
  // 64 classes over -100..100 (width 3.125). M = 0.25, S_D = 50.
  for (auto& p : doc.m_damageParams) {
    p.MeanStress = 1;
    p.TanaTen = 0.25;
    p.TanaComp = 0.25;
    p.ELim = 50.0;
  }
  // Gives the stress at a class index. Case {21, 51} runs from -34.375 to 59.375, which is
  // amplitude 46.875 at mean 12.5. The limit there is 50 - 0.25 * 12.5 = 46.875, so the cycle lies
  // on the line and becomes 50 at mean 0.
  const auto value = [](int k) { return -100.0 + 3.125 * k; };
  struct Case {
    int from, to;  // column, row
  };
  // Cycles on the endurance line (Sa = S_D - M * Sm) at means 12.5 and 25, and one above it.
  for (const Case& c : {Case{21, 51}, Case{26, 54}, Case{40, 60}}) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
    doc.m_files.clear();
    report.clear();
    Add("S.RAI", TransformResult(64, {{1, c.from, c.to, 7}}));
    const double e = value(c.to), f = value(c.from);
    // For {40, 60} the amplitude is 31.25 at mean 56.25 and the corrected limit 35.9375, so the
    // second formula below gives 50 * 31.25 / 35.9375, about 43.48.
    const double Sa = (e - f) / 2, Sm = (e + f) / 2;
    // The equivalent amplitude at mean 0: on the line Sa + M * Sm; in general the amplitude
    // scaled by S_D over the corrected limit.
    const double expected = std::fabs(Sa - (50.0 - 0.25 * Sm)) < 1e-9 ? Sa + 0.25 * Sm : 50.0 * Sa / (50.0 - 0.25 * Sm);
    const CTransformOutcome out = ApplyMeanStressSensitivity(doc, nullptr, report);
    ASSERT_EQ(out.written.size(), 1u);
    EXPECT_EQ(out.written[0], CFilename("S_sigma_const.RAI"));
    EXPECT_TRUE(out.plain.empty());
    const ReadBack r = ReadResult(dir.path() / "S_sigma_const.RAI");
    ASSERT_EQ(r.classes, 64);
    // The result gets a new range, symmetric about 0 and a tenth wider than the amplitude. An
    // amplitude of 50 gives -55..55 and a class width of 110 / 64 = 1.71875.
    EXPECT_NEAR(r.upper, 1.1 * expected, 1e-3);
    EXPECT_NEAR(r.lower, -1.1 * expected, 1e-3);
    const double w = (r.upper - r.lower) / 64;
    // The moved cycle runs between -expected and +expected. Its upper end gives the row and its
    // lower end the column, and a row holds 64 + 1 = 65 cells.
    const std::size_t row = GetClassIndex(nullptr, 64, r.upper, r.lower, w, expected);
    const std::size_t col = GetClassIndex(nullptr, 64, r.upper, r.lower, w, -expected);
    EXPECT_EQ(r.cells[row * 65 + col], 7.0);
    // Equal to the count of the one cell, so no part of the cycle was spread or lost elsewhere.
    EXPECT_EQ(r.total, 7.0);
    // The input stays as it was.
    EXPECT_EQ(ReadResult(dir.path() / "S.RAI").cells[static_cast<std::size_t>(c.to) * 65 + static_cast<std::size_t>(c.from)], 7.0);
  }
}

// T.VW1 stands between two matrices, so B.RAI shows that the skipped file doesn't end the run. The
// skipped file is listed in `written` as well as in `plain`, and it still carries the suffix of
// the chosen kind.
TEST_F(CountingTransforms, MeanStressSkipsATimeAtLevelResultAndTransformsTheRest) {
  doc.m_damageParams[0].MeanStress = 2;
  doc.m_damageParams[0].ELim = 50.0;
  Add("A.RAI", TransformResult(8, {{1, 2, 6, 3}}));
  Add("T.VW1", doctest::CountingResultBytes(501, 8, {{-1.0, 1.0}}));
  Add("B.RAI", TransformResult(8, {{1, 1, 7, 2}}));
  const CTransformOutcome out = ApplyMeanStressSensitivity(doc, nullptr, report);
  ASSERT_EQ(out.written.size(), 3u);
  EXPECT_EQ(out.written[2], CFilename("B_R_const.RAI"));
  ASSERT_EQ(out.plain.size(), 1u);
  EXPECT_EQ(out.plain[0], CFilename("T_R_const.VW1"));
  EXPECT_EQ(ReadResult(dir.path() / "B_R_const.RAI").total, 2.0);
  EXPECT_EQ(ReadResult(dir.path() / "A_R_const.RAI").total, 3.0);
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(CountingTransforms, ClassReductionKeepsTheCycleTotalAndTheRange) {
  // The cells include the outermost classes 0 and 16, where a reduction could most easily lose
  // counts. File A totals 4 + 5 + 6 in channel 1 and 9 in channel 2, which is the 24 expected
  // below.
  Add("A.RAI", TransformResult(16, {{1, 0, 16, 4}, {1, 3, 9, 5}, {1, 9, 3, 6}, {2, 15, 1, 9}}));
  Add("B.RAI", TransformResult(16, {{1, 8, 8, 1}, {2, 2, 14, 11}}));
  const CTransformOutcome out = ReduceClassCount(doc, 4, nullptr, report);
  EXPECT_FALSE(out.stopped);
  ASSERT_EQ(out.written.size(), 2u);
  EXPECT_EQ(out.written[0], CFilename("A_class.RAI"));
  const ReadBack a = ReadResult(dir.path() / "A_class.RAI");
  EXPECT_EQ(a.classes, 4);
  EXPECT_EQ(a.type, 400);
  EXPECT_EQ(a.total, 24.0);
  EXPECT_DOUBLE_EQ(a.upper, 100.0);
  EXPECT_DOUBLE_EQ(a.lower, -100.0);
  // Both directions of the 3 <-> 9 pair lie in one cell with the larger class as row.
  const std::size_t hi = GetClassIndex(nullptr, 4, 100.0, -100.0, 50.0, 12.5);
  // In 16 classes of width 12.5, class 3 lies at -62.5 and class 9 at 12.5. These values are
  // looked up again in 4 classes of width 50, and the one cell must hold 5 + 6 = 11 cycles.
  const std::size_t lo = GetClassIndex(nullptr, 4, 100.0, -100.0, 50.0, -62.5);
  EXPECT_EQ(a.cells[hi * 5 + lo], 11.0);
  EXPECT_EQ(ReadResult(dir.path() / "B_class.RAI").total, 12.0);
  EXPECT_EQ(ReadResult(dir.path() / "A.RAI").classes, 16);
}

// A.RAI comes first and T.RAI second in each case. When 4 classes are asked for, A is reduced and
// the run stops at T. When 16 are asked for, A already has 16 and stops the run itself, so no copy
// appears.
TEST_F(CountingTransforms, ClassReductionStopsAtAResultThatIsNoMatrixOrHasTooFewClasses) {
  struct Case {
    const char* what;
    std::string second;
    int classes;
  };
  for (const Case& c : {Case{"time at level", doctest::CountingResultBytes(501, 16, {{-1.0, 1.0}}), 4},
                        Case{"as many classes as asked", TransformResult(16, {}), 16},
                        Case{"more classes than any counting has", TransformResult(513, {}), 4}}) {
    SCOPED_TRACE(c.what);
    doc.m_files.clear();
    report.clear();
    // The folder is shared by all cases, so a copy left by the case before would make the check on
    // A_class.RAI meaningless.
    std::filesystem::remove(dir.path() / "A_class.RAI");
    Add("A.RAI", TransformResult(16, {{1, 3, 9, 5}}));
    // Name and format code are those of a rainflow result in every case, so only the content of
    // the file can stop the run.
    Add("T.RAI", c.second);
    const CTransformOutcome out = ReduceClassCount(doc, c.classes, nullptr, report);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(report.texts().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "T_class.RAI"));
    // A copy made before the stop stays when the first file could be reduced.
    EXPECT_EQ(std::filesystem::exists(dir.path() / "A_class.RAI"), c.classes == 4) << report.texts()[0];
  }
}

}  // namespace
