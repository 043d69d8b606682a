// The largest amplitudes of a document's counting results: taken over every file, with the
// start value and the mean-stress equivalent, and the walk ended by a file that is no matrix.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../documents/CountingResultBytes.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/MatrixAmplitudes.h"
#include "core/general/Damage.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

constexpr int kNClasses = 4;  // class values -100, -50, 0, 50, 100 on channel 1

// A rainflow result of two channels; `cycles` are (channel, from class, to class).
std::string Result(std::initializer_list<std::array<int, 3>> cycles) {
  std::string bytes = doctest::CountingResultBytes(400, kNClasses, {{-100.0, 100.0}, {-8.0, 8.0}});
  const std::size_t cells = (kNClasses + 1) * (kNClasses + 1);
  const std::size_t matrices = bytes.size() - 2 * cells * 4;
  for (const auto& [c, from, to] : cycles) {
    const std::size_t at =
        matrices + (static_cast<std::size_t>(c) - 1) * cells * 4 +
        (static_cast<std::size_t>(from) + static_cast<std::size_t>(to) * (kNClasses + 1)) * 4;
    bytes[at] = 1;
  }
  return bytes;
}

class MatrixAmplitudes : public ::testing::Test {
 protected:
  void Add(const std::string& name, const std::string& bytes, int code = 10320) {
    doctest::WriteFileBytes(dir / name, bytes);
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = static_cast<std::int16_t>(code);
    doc.m_files.push_back(r);
  }
  kvtest::TempDir dir;
  CKolvarDoc doc;
  kv::ScriptedUserReport report;
  void SetUp() override { doc.m_folder = CFilename(dir.path().string() + "/"); }
};

TEST_F(MatrixAmplitudes, LargestOverEveryFileNotJustTheLast) {
  Add("A.RAI", Result({{1, 1, 3}}));          // -50 -> 50: amplitude 50
  Add("B.RAI", Result({{1, 1, 2}, {2, 3, 0}}));  // -50 -> 0: 25; channel 2: 4 -> -8: 6
  std::vector<double> values;
  EXPECT_EQ(::MaxMatrixAmplitudes(doc, values, report), 1);
  EXPECT_TRUE(report.texts().empty());
  ASSERT_EQ(values.size(), 3u);
  EXPECT_DOUBLE_EQ(values[1], 50.0);
  EXPECT_DOUBLE_EQ(values[2], 6.0);

  // A channel without a counted cycle keeps the start value, the value of class 0.
  doc.m_files.pop_back();
  values.clear();
  ::MaxMatrixAmplitudes(doc, values, report);
  EXPECT_DOUBLE_EQ(values[2], -8.0);
}

TEST_F(MatrixAmplitudes, MeanStressCorrectedChannelsGiveTheEquivalentAmplitude) {
  doc.m_damageParams.resize(2);
  doc.m_damageParams[0].MeanStress = 1;
  doc.m_damageParams[0].TanaTen = 0.3;
  doc.m_damageParams[0].ELim = 60.0;
  Add("A.RAI", Result({{1, 2, 4}}));  // 0 -> 100: amplitude 50 at a mean of 50
  std::vector<double> values;
  EXPECT_EQ(::MaxMatrixAmplitudes(doc, values, report), 1);
  const double expected = std::fabs(GetEquivalentCycleAmplitude(0.0, 100.0, 1, doc.m_damageParams));
  EXPECT_GT(std::fabs(expected - 50.0), 1.0);
  EXPECT_DOUBLE_EQ(values[1], expected);
  // With a corrected first record the start value is 0.
  EXPECT_DOUBLE_EQ(values[2], 0.0);
}

TEST_F(MatrixAmplitudes, AFileThatIsNoMatrixOrIsMissingEndsItNamingTheFile) {
  struct Case {
    const char* name;
    bool write;
    int matrixType;
  };
  for (const Case& c : {Case{"TAL.VW1", true, 501}, Case{"GONE.RAI", false, 400}}) {
    SCOPED_TRACE(c.name);
    doc.m_files.clear();
    report.clear();
    Add("A.RAI", Result({{1, 1, 3}}));
    if (c.write) {
      Add(c.name, doctest::CountingResultBytes(c.matrixType, kNClasses, {{-1.0, 1.0}}));
    } else {
      CInputfileinfo r;
      r.FileName = c.name;
      r.FormatCode = 10320;
      doc.m_files.push_back(r);
    }
    std::vector<double> values;
    EXPECT_EQ(::MaxMatrixAmplitudes(doc, values, report), 0);
    const auto texts = report.texts();
    // One message naming the file: the reader's own open error, or the matrix-type refusal.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(c.name), std::string::npos) << texts[0];
  }
}

}  // namespace
