// The processing settings of dialog 107 without the window: the sample range from the grid's
// texts, the standard values, the cell rules, the channel text and the write-back on OK.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/project/Optionen.h"
#include "core/project/ProjektDoc.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Drives the processing settings through COptionenSettings, which copies the document's files and
// channels, shows them as grid texts and writes them back in Apply. The tests call FillGrid,
// overwrite cell texts and then run ApplySampleRange, CellEdited or Apply, so the unit flag has to
// be right before the texts are made or read. The fixture supplies two files of 1000 samples at
// 100 Hz and three channels. In seconds, sample s stands at (s - 1) / 100, so sample 1 is second
// 0.
class OptionenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.OnNewDocument();
    doc.m_folder = CFilename(dir.path().string() + "/");
    doc.m_channelCount = 3;
    // Element 0 is a filler; channel numbers start at index 1, so three channels take four
    // elements.
    doc.m_channels = {0, 1, 2, 3};
    for (const char* name : {"A.RMS", "B.RMS"}) {
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 100;
      r.ChannelCount = 3;
      r.SampleCount = 1000;
      r.EndSample = 1000;
      r.SampleRate = 100.0;
      r.FileKind = 4;
      r.ResultType = 0;
      r.ClassCount = 7;
      doc.m_files.push_back(r);
    }
    doc.m_files[1].FileKind = 0;
    // Starts at 0 so that the standard-values test can see Apply set it to 1.
    doc.m_standardValues = 0;
  }
  kvtest::TempDir dir;
  CProjektDoc doc;
  kv::ScriptedUserReport report;
};

TEST_F(OptionenTest, SampleRangeFromStartAndEnde) {
  struct Case {
    bool seconds;
    const char* start;
    const char* end;
    std::uint64_t first, last;
  };
  // Seconds become a sample as seconds * rate + 1, so 2.5 gives 251; points are taken as they
  // stand. The result is held to 1..1000 and the end is not left below the start. The last case
  // does not fit a 64-bit sample number and still has to finish at the limits.
  for (const Case& c : {Case{true, "1,5", "MAX", 151, 1000},    // 1.5 s at 100 Hz
                        Case{true, "0", "2.5", 1, 251},
                        Case{false, "0", "500", 1, 500},       // point 0 becomes 1
                        Case{false, "300", "200", 300, 300},   // Ende below Start
                        Case{false, "10", "5000", 10, 1000},   // beyond the file
                        Case{false, "-40", "12MAX", 1, 12},    // a number before MAX counts
                        Case{true, "-1e30", "1e30", 1, 1000}}) {
    COptionenSettings s(doc);
    s.m_seconds = c.seconds;
    s.FillGrid();
    s.m_grid[0][COptionenSettings::Start] = c.start;
    s.m_grid[0][COptionenSettings::End] = c.end;
    ASSERT_TRUE(s.ApplySampleRange(report)) << c.start << " " << c.end;
    EXPECT_EQ(s.m_files[0].StartSample, c.first) << c.start;
    EXPECT_EQ(s.m_files[0].EndSample, c.last) << c.end;
  }
  // MAX is accepted as an end but not as a start.
  for (const char* bad : {"12a", "MAX"}) {
    COptionenSettings s(doc);
    s.FillGrid();
    s.m_grid[0][COptionenSettings::Start] = bad;
    EXPECT_FALSE(s.ApplySampleRange(report)) << bad;
  }
  COptionenSettings s(doc);
  s.FillGrid();
  // The bad text sits in the second row, so a good first row must not be enough to pass.
  s.m_grid[1][COptionenSettings::End] = "MAXX";
  report.clear();
  EXPECT_FALSE(s.ApplySampleRange(report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Falsches Zeichen im Start/Ende - Feld");
}

TEST_F(OptionenTest, GridTextsInBothUnits) {
  doc.m_files[0].StartSample = 151;
  doc.m_files[0].EndSample = 900;
  COptionenSettings s(doc);
  s.FillGrid();
  EXPECT_EQ(s.m_grid[0], (COptionenSettings::Row{"1", "A.RMS", "", "1.000", "1.000", "1.000",
                                                 "1.5000", "8.9900"}));
  s.SetUnitSeconds(false, report);
  EXPECT_EQ(s.m_grid[0][COptionenSettings::Start], "151");
  EXPECT_EQ(s.m_grid[0][COptionenSettings::End], "900");
  s.m_grid[0][COptionenSettings::End] = "MAX";
  // Refilling keeps a typed MAX instead of putting the number 900 back.
  s.FillGrid();
  EXPECT_EQ(s.m_grid[0][COptionenSettings::End], "MAX");
  s.SetStandardValues(true, report);
  EXPECT_EQ(s.m_grid[0][COptionenSettings::Start], "1");
  EXPECT_EQ(s.m_grid[0][COptionenSettings::End], "1000");
}

// With n = 1000 and a rate of 100 the file ends at 10.00 s. CellEdited corrects the row in place,
// and when the two ends cross, the cell just edited wins: the other one moves to one sample beside
// it, 0.01 s or 1 point.
TEST_F(OptionenTest, CellRulesKeepTheRangeInsideTheFile) {
  COptionenSettings s(doc);
  s.FillGrid();
  auto& row = s.m_grid[0];
  row[COptionenSettings::End] = "0.01";  // at most 2 / rate: back to n / rate
  s.CellEdited(0, COptionenSettings::End);
  EXPECT_EQ(row[COptionenSettings::End], "10.00");
  row[COptionenSettings::Start] = "12";  // beyond (n - 1) / rate: back to the file's start
  s.CellEdited(0, COptionenSettings::Start);
  EXPECT_EQ(row[COptionenSettings::Start], "0.00");
  row[COptionenSettings::Start] = "5";
  row[COptionenSettings::End] = "4";
  s.CellEdited(0, COptionenSettings::End);  // Ende 4 stays; Start moves below it
  EXPECT_EQ(row[COptionenSettings::End], "4.00");
  EXPECT_EQ(row[COptionenSettings::Start], "3.99");
  s.m_seconds = false;
  row[COptionenSettings::Start] = "700";
  row[COptionenSettings::End] = "600";
  s.CellEdited(0, COptionenSettings::Start);
  EXPECT_EQ(row[COptionenSettings::End], "701");
  row[COptionenSettings::End] = "MAX";
  s.CellEdited(0, COptionenSettings::End);
  EXPECT_EQ(row[COptionenSettings::End], "1000");
}

// OK writes the copies back: ranges, sections, channels; a file in no analysis stays out,
// the others are evaluated with statistics and counting; side files only where there is text.
TEST_F(OptionenTest, ApplyWritesTheDocumentAndInformationFiles) {
  COptionenSettings s(doc);
  s.SetStandardValues(false, report);
  // The unit must be points before FillGrid, because 11 and 99 are meant as sample numbers; 11
  // read as seconds would be sample 11 * 100 + 1 = 1101, beyond the file.
  s.m_seconds = false;
  s.FillGrid();
  s.m_grid[0][COptionenSettings::Section] = "Schlechtweg";
  s.m_grid[0][COptionenSettings::Start] = "11";
  s.m_grid[0][COptionenSettings::End] = "99";
  s.m_grid[0][COptionenSettings::Mult] = "2,5";
  s.m_channelText = "1,3";
  s.m_appendixText = "Anlage";
  ASSERT_TRUE(s.Apply(doc, report));
  EXPECT_EQ(doc.m_files[0].StartSample, 11u);
  EXPECT_EQ(doc.m_files[0].EndSample, 99u);
  EXPECT_DOUBLE_EQ(doc.m_files[0].Factor, 2.5);
  EXPECT_EQ(doc.m_files[0].Description, "Schlechtweg");
  // The two bits are added to the old kind 4, giving 7, and do not replace it.
  EXPECT_EQ(doc.m_files[0].FileKind, 4 | 1 | 2);
  EXPECT_EQ(doc.m_files[1].FileKind, 0);
  EXPECT_EQ(doc.m_files[0].ClassCount, 7);
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1, 3}));
  EXPECT_EQ(doc.m_appendixText, "Anlage");
  EXPECT_EQ(kvtest::readBytes(dir / "A.INF"), "\r\nSchlechtweg");
  EXPECT_FALSE(std::filesystem::exists(dir / "B.INF"));

  // A bad channel text keeps the document as it was.
  COptionenSettings bad(doc);
  bad.FillGrid();
  bad.m_grid[0][COptionenSettings::Start] = "1";
  // Channel 9 does not exist here. Had Apply stored the range before checking this text, the start
  // would no longer be 11.
  bad.m_channelText = "1,9";
  EXPECT_FALSE(bad.Apply(doc, report));
  EXPECT_EQ(doc.m_files[0].StartSample, 11u);
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1, 3}));
}

TEST_F(OptionenTest, StandardValuesTakeEveryFileWholeAndEveryChannel) {
  doc.m_files[0].StartSample = 100;
  doc.m_files[0].EndSample = 200;
  doc.m_channels = {0, 2};
  COptionenSettings s(doc);
  s.FillGrid();
  s.SetStandardValues(true, report);
  EXPECT_EQ(s.m_channelText, "1-3");
  EXPECT_FALSE(s.m_channelEditEnabled);
  ASSERT_TRUE(s.Apply(doc, report));
  EXPECT_EQ(doc.m_files[0].StartSample, 1u);
  EXPECT_EQ(doc.m_files[0].EndSample, 1000u);
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1, 2, 3}));
  EXPECT_EQ(doc.m_standardValues, 1);

  // A single channel is written as 1, not as the range 1-1.
  doc.m_channelCount = 1;
  COptionenSettings one(doc);
  one.SetStandardValues(true, report);
  EXPECT_EQ(one.m_channelText, "1");
}

TEST_F(OptionenTest, SingleFileNeedsAnOutputName) {
  COptionenSettings s(doc);
  // The proposed name is that of the first file without its extension.
  EXPECT_EQ(s.m_outputName, "A");
  s.m_outputName.clear();
  report.clear();
  EXPECT_FALSE(s.ApplySingle(doc, report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], kv::LoadString(35410));
}

}  // namespace
