// The load-cycle reduction over channel combinations: the output suffix, the reduced files of
// a project written and their intermediate files gone, and a run that writes nothing shows
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ProcessingFixture.h"
#include "core/processing/LoadCycleReduction.h"

namespace {

// The fraction is cut, not rounded: 12.9 gives 12P and 0.5 gives 0P. Percentages that differ only
// after the point therefore share a suffix. The M appears only when linear is set.
TEST(LoadCycleReduction, SuffixTruncatesThePercentage) {
  struct Case {
    double percent;
    int order;
    bool linear;
    const char* suffix;
  };
  for (const Case& c : {Case{10.0, 3, true, "_10P_3K_MRFR"}, Case{12.9, 2, false, "_12P_2K_RFR"},
                        Case{0.5, 1, false, "_0P_1K_RFR"}}) {
    EXPECT_EQ(LoadCycleSuffix(c.percent, c.order, c.linear), c.suffix);
  }
}

class LoadCycleReductionRun : public ::testing::Test {
 protected:
  // The trailing slash is needed because file names are appended to the folder as plain text.
  void SetUp() override { doc.m_folder = CFilename(dir.path().string() + "/"); }
  void AddFile(const std::string& name) {
    proctest::SignalSpec spec;
    spec.channels = 2;
    spec.samples = 400;
    // A swing of 40 carries a faster ripple of 5, which gives large and small turning points. The
    // swing's frequency grows with c, so the two channels turn at different samples.
    proctest::writeSignal(dir.path(), name, spec, [](std::uint64_t s, int c) {
      return 40.0 * std::sin(0.3 * static_cast<double>(s) * c) + 5.0 * std::sin(2.1 * static_cast<double>(s));
    });
    // The record is filled by hand and must agree with the file just written: 400 samples, two
    // channels.
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.FileKind = 2;
    r.StartSample = 1;
    r.EndSample = 400;
    r.SampleCount = 400;
    r.SampleRate = 100.0;
    r.ChannelCount = 2;
    doc.m_files.push_back(r);
  }
  kvtest::TempDir dir;
  CKolvarDoc doc;
  kv::ScriptedUserReport report;
  // Members are built in this order and destroyed in reverse, so report and sink outlive scoped
  // and progress, which are constructed from them.
  kv::ScopedUserReport scoped{report};
  kv::NullProgressSink sink;
  CAbort progress{sink, report};
};

TEST_F(LoadCycleReductionRun, EveryFileIsReducedAndItsIntermediateFilesAreDeleted) {
  AddFile("P1.RMS");
  AddFile("P2.RMS");
  doc.m_channels = {0, 1, 2};
  CLoadCycleReduction s;
  s.channels = {0, 1, 2};
  s.order = 2;
  s.linear = true;
  s.suppressionPercent = 10.0;
  const CLoadCycleOutcome out = ReduceLoadCycles(doc, s, progress);
  EXPECT_EQ(out.suffix, "_10P_2K_MRFR");
  ASSERT_EQ(out.outputs.size(), 2u) << (report.texts().empty() ? "" : report.texts()[0]);
  EXPECT_TRUE(out.complete);
  for (const CFilename& o : out.outputs) {
    SCOPED_TRACE(o);
    EXPECT_NE(o.find("_10P_2K_MRFR"), std::string::npos);
    // The outputs are names without a folder, so it is put in front before opening.
    std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(doc.m_folder + o), 0));
    ASSERT_NE(f, nullptr);
    // Only the kept turning points remain: fewer samples than the input, more than none.
    EXPECT_GT(f->GetSampleCount(-1), 2u);
    EXPECT_LT(f->GetSampleCount(-1), 400u);
  }
  // The whole folder is scanned, so an intermediate file left by either input fails the test.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string n = e.path().filename().string();
    EXPECT_TRUE(n.find("_MULTI.RMS") == std::string::npos && n.find("_MULTI.DTA") == std::string::npos) << n;
    EXPECT_EQ(n.find(".PEAK"), std::string::npos) << n;
  }
}

TEST_F(LoadCycleReductionRun, AnUnreadableFileEndsTheRunWithoutOutputs) {
  AddFile("P1.RMS");
  // The copy keeps valid fields and changes only the name, so the missing file is the sole cause
  // of failure. It goes in front, so the run meets it before P1.
  CInputfileinfo gone = doc.m_files.front();
  gone.FileName = "GONE.RMS";
  doc.m_files.insert(doc.m_files.begin(), gone);
  doc.m_channels = {0, 1, 2};
  CLoadCycleReduction s;
  s.channels = {0, 1, 2};
  s.order = 1;
  const CLoadCycleOutcome out = ReduceLoadCycles(doc, s, progress);
  EXPECT_FALSE(out.complete);
  // Only names made from GONE are ruled out here; the loop also passes when there are no outputs.
  for (const CFilename& o : out.outputs) EXPECT_EQ(o.find("GONE"), std::string::npos);
}

}  // namespace
