// Merging and extracting channels: files of different lengths, repeated last values, ranges
// of project records, the remembered choice, empty slots, the extract of one file.
#include "core/processing/Merge.h"

#include "ProcessingFixture.h"
#include "platform/FileFaults.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

using namespace proctest;

namespace {

using V = std::vector<double>;

class MergeTest : public RunTest {
 protected:
  // Channel c of file k holds 1000 k + 100 c + s.
  void write(const std::string& name, int k, std::uint64_t n, double rate = 100) {
    SignalSpec spec;
    spec.channels = 3;
    spec.samples = n;
    spec.rate = rate;
    spec.range = 1e5;
    writeSignal(dir.path(), name, spec, [=](std::uint64_t s, int c) { return 1000.0 * k + 100.0 * c + static_cast<double>(s); });
  }
};

}  // namespace

TEST_F(MergeTest, FilesOfDifferentLengthsRepeatTheirLastValues) {
  write("F1.RMS", 1, 1000);
  write("F2.RMS", 2, 800);
  write("F3.RMS", 3, 1200);
  CKolvarDoc doc = document(dir.path(), {record("F1.RMS", FT_LURAN), record("F2.RMS", FT_LURAN),
                                         record("F3.RMS", FT_LURAN, 101)});
  CMerge merge(doc, {{1, 1}, {2, 3}, {3, 2}}, report);
  ASSERT_TRUE(merge.IsReady());
  EXPECT_EQ(merge.OutputProposal(), CFilename(doc.m_folder + "TEST_ME.RMS"));
  const CFilename out(doc.m_folder + "M.RMS");
  ASSERT_TRUE(merge.Run(1, out, progress));
  const V a = channel(out.ToPath(), 1), b = channel(out.ToPath(), 2), c = channel(out.ToPath(), 3);
  // As long as the longest range: the third file's 101..1200.
  ASSERT_EQ(a.size(), 1100u);
  EXPECT_EQ(a[999], 1100.0 + 1000);
  EXPECT_EQ(a[1000], 1100.0 + 1000);  // repeats its 1000th value
  EXPECT_EQ(b[799], 2300.0 + 800);
  EXPECT_EQ(b[800], 2300.0 + 800);
  EXPECT_EQ(c[0], 3200.0 + 101);      // the record's range starts at 101
  EXPECT_EQ(c[1099], 3200.0 + 1200);
  auto f = openOutput(out.ToPath());
  EXPECT_EQ(f->GetChannelName(2), "Ch3");
}

TEST_F(MergeTest, ExtractOfOneFileAndTheRememberedChoice) {
  write("E.RMS", 1, 50);
  CKolvarDoc doc = document(dir.path(), {record("E.RMS", FT_LURAN, 11, 20)});
  kv::Profile::user().writeString("Last_used", "Time Merge_1", "3 1 7 ");
  const std::vector<MergeEntry> chosen = LoadMergeSelection(1, 3);
  ASSERT_EQ(chosen.size(), 2u);  // channel 7 is beyond the largest channel count
  EXPECT_EQ(chosen[0].channel, 3);
  EXPECT_EQ(MergeEntry::Unpack(chosen[0].Packed()).channel, 3);
  CMerge merge(doc, chosen, report);
  const CFilename out(doc.m_folder + "CHOSEN.RMS");
  ASSERT_TRUE(merge.Run(0, out, progress));
  EXPECT_EQ(channel(out.ToPath(), 1), (V{1311, 1312, 1313, 1314, 1315, 1316, 1317, 1318, 1319, 1320}));
  EXPECT_EQ(channel(out.ToPath(), 2).front(), 1111.0);
  StoreMergeSelection(2, {{1, 2}, {1, 3}});
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Merge_1", ""), "2 3 ");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Merge_2", "x"), "");
}

TEST_F(MergeTest, MissingFilesRatesAndRefusedOutputs) {
  write("G1.RMS", 1, 20, 100);
  write("G2.RMS", 2, 20, 200);
  std::vector<std::string> picked = CollectTimeFiles({"  " + (dir / "G1.RMS").string() + " ", "",
                                                      (dir / "G2.RMS").string(), (dir / "NONE.RMS").string()});
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_TRUE(WarnOnDifferentRates(picked, report));
  EXPECT_EQ(report.texts().back(), "Achtung! Verschiedene Frequenzen in den Dateien vorhanden.");
  report.clear();
  CMerge merge(picked, {{1, 1}, {3, 1}, {2, 2}}, report);
  EXPECT_EQ(merge.OpenedFiles(), 2);
  // The output may not be one of the inputs: by name, in another case, or through a link.
  std::filesystem::create_symlink(picked[1], dir / "LINK.RMS");
  for (const std::string& output : {picked[0], (dir / "g1.rms").string(), (dir / "LINK.RMS").string()}) {
    report.clear();
    const std::string before = kvtest::readBytes(dir / "G2.DTA");
    EXPECT_FALSE(merge.Run(1, CFilename(output), progress)) << output;
    ASSERT_FALSE(report.texts().empty()) << output;
    EXPECT_NE(report.texts().back().find("würde die Eingabedatei"), std::string::npos) << report.texts().back();
    EXPECT_EQ(kvtest::readBytes(dir / "G2.DTA"), before);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINK.RMS"));
  report.clear();
  const CFilename out((dir / "G_ME.RMS").string());
  ASSERT_TRUE(merge.Run(1, out, progress));
  auto f = openOutput(out.ToPath());
  ASSERT_EQ(f->GetChannelCount(), 2);  // the empty slot is skipped, with a message
  EXPECT_NE(report.texts().front().find("NONE.RMS"), std::string::npos);
  EXPECT_NEAR(f->GetSampleRate(-1), 100.0, 1e-4);  // the first file's rate
  EXPECT_EQ(channel(out.ToPath(), 2).back(), 2220.0);
}

// A merge and an extract put the project's log in place when they end, not when the command
// goes: a log the disk refuses is told with its name, the log of the run before keeps its
// bytes, and the output written before it stays whole.
TEST_F(MergeTest, ALogTheDiskRefusesAtTheRunsEndIsToldAndTheEarlierLogStays) {
  write("F1.RMS", 1, 100);
  write("F2.RMS", 2, 100);
  const std::filesystem::path log = dir.path() / "TEST.LOG";
  const struct Case {
    const char* what;
    int several;
  } cases[] = {{"merge", 1}, {"extract", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKolvarDoc project = document(dir.path(), {record("F1.RMS", FT_LURAN), record("F2.RMS", FT_LURAN)});
    const CFilename out(project.m_folder + "OUT.RMS");
    std::filesystem::remove(out.ToPath());
    kvtest::writeBytes(log, "earlier log");
    long writes = 0;
    {
      CMerge merge(project, {{1, 1}, {2, 2}}, report);
      kv::countFileOperations();
      ASSERT_TRUE(merge.Run(c.several, out, progress));
      writes = kv::fileOperationsSeen(kv::FileOp::Write);
      kv::disarmFileFaults();
    }
    kvtest::writeBytes(log, "earlier log");
    std::filesystem::remove(out.ToPath());
    report.clear();
    CMerge merge(project, {{1, 1}, {2, 2}}, report);
    {
      kv::ScopedFileFault full(kv::FileOp::Write, writes, /*sticky=*/true);
      EXPECT_TRUE(merge.Run(c.several, out, progress));
      EXPECT_TRUE(kv::fileFaultFired());
    }
    EXPECT_EQ(kvtest::readBytes(log), "earlier log");
    ASSERT_EQ(report.texts().size(), 1u) << ::testing::PrintToString(report.texts());
    EXPECT_NE(report.texts()[0].find("TEST.LOG"), std::string::npos) << report.texts()[0];
    EXPECT_EQ(channel(out.ToPath(), 1).size(), 100u);
  }
}
