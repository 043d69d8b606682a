/*
 * Pins down the texts a plot shows for its cursors, and the commands that change a plot document:
 * scales, ranges, channel groups, display flags, picture names, file removal and channel choice.
 * Most tests share a fixture with a document over a fake file and a profile in a temporary folder,
 * so stored settings stay apart from the user's own. The readout object remembers its cursor
 * between calls, which makes the order of calls within a test part of what is checked. Expected
 * texts are compared down to tabs and line ends.
 */
#include <gtest/gtest.h>

#include "../plots/PlotFakes.h"
#include "core/plots/MyPlotDoc.h"
#include "core/timeplot/PlotCommands.h"
#include "core/plots/PlotSetup.h"
#include "core/plots/PlotValueTexts.h"
#include "core/documents/ScaleTable.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// The profile lies in the temporary folder and the document keeps using the profile, so the three
// must stay declared in this order. The fake file has two channels and runs at 100 Hz, the rate
// behind the point counts expected below.
struct ReadoutFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  CMyPlotDoc doc{"CTPlotDoc", &profile};
  CPlotValueReadout pane;
  void SetUp() override {
    doc.AddOpenFile(plottest::ConstantFile(2, 10, 100.0));
    doc.SetFileNames({"a.RMS"});
    // File and channel are counted from 1 here, while GetOpenFile below counts from 0; both lines
    // mean the same file.
    doc.AddFileChannel(1, 2);
    doc.m_currentFile = doc.GetOpenFile(0);
  }
};

using PlotReadoutTest = ReadoutFixture;

TEST_F(PlotReadoutTest, TimeReadoutByteForByte) {
  // The result is dropped on purpose: the call only moves the cursor to 0.5 s, which the next
  // readout shows as x1. Points count from 1, so 0.5 s at 100 Hz is point 51 and 1.0 s is point
  // 101, while the difference is a plain 50.
  pane.TimeReadout(doc, 0.5, {1.0});
  const std::string text = pane.TimeReadout(doc, 1.0, {-12.34567});
  EXPECT_EQ(text,
            "x1:   \t 0.500 s \t 51 Punkte\r\n"
            "x2:   \t 1.000 s \t 101 Punkte\r\n"
            "delta t:\t 0.500 s \t 50 Punkte\r\n"
            "1/delta t:\t 2.000 Hz\r\n"
            "CH02 - Kanal2:\t-12.346 \tkN\r\n");
}

TEST_F(PlotReadoutTest, FirstReadoutStartsAtZeroAndEqualCursorsHaveNoFrequency) {
  const std::string first = pane.TimeReadout(doc, 0.25, {});
  EXPECT_EQ(first.substr(0, first.find("\r\n")), "x1:   \t 0.000 s \t 1 Punkte");
  // Equal cursors make delta t zero, so the reciprocal is replaced by a text instead of being
  // divided out.
  const std::string same = pane.TwoCursorReadout(doc, 0.3, 0.3, {});
  EXPECT_NE(same.find("1/delta t:\t not definded\r\n"), std::string::npos);
  EXPECT_EQ(pane.Current(), 0.3);
  // Restart forgets the cursor at 0.3; without it, that position would be the previous one for the
  // next readout, not 0.
  pane.Restart();
  pane.TimeReadout(doc, 0.7, {});
  EXPECT_EQ(pane.Previous(), 0.0);
}

TEST_F(PlotReadoutTest, TheSecondPointCountAddsTheSinglePrecisionOnePointOne) {
  // 0.0089999999 s at 100 Hz: 0.89999999 + 1.1 stays below 2, + 1.1f does not.
  const double x = 0.0089999999;
  const std::string text = pane.TwoCursorReadout(doc, x, x, {});
  EXPECT_NE(text.find("x1:   \t 0.009 s \t 2 Punkte"), std::string::npos);  // two cursors: 1.1f both
  pane.Restart();
  // The first call puts x1 at the same place as x2, so one text shows both roundings: 1.99999999
  // is cut to point 1, while the single precision 1.1, slightly above 1.1, lifts the sum just over
  // 2.
  pane.TimeReadout(doc, x, {});
  const std::string timed = pane.TimeReadout(doc, x, {});
  EXPECT_NE(timed.find("x1:   \t 0.009 s \t 1 Punkte"), std::string::npos);
  EXPECT_NE(timed.find("x2:   \t 0.009 s \t 2 Punkte"), std::string::npos);
}

// A matrix file whose row and column units are known.
struct MatrixFile : plottest::PlotFile {
  MatrixFile(int type) : PlotFile(2, {{0, 0}}, 1.0, type) {}
  // The descriptions carry the index they were asked for, so a label such as "CH01-R1 - CH02-C2"
  // shows that row and column were not mixed up. The differing units below do the same for the
  // unit text.
  std::string GetRowDescription(int i) override { return "R" + std::to_string(i); }
  std::string GetColumnDescription(int j) override { return "C" + std::to_string(j); }
  std::string GetRowUnit(int) override { return "m"; }
  std::string GetColumnUnit(int) override { return "N"; }
};

// For type 8 the kind selects the unit: 1 the product per Hz, 2 the product, 3 the column unit per
// Hz, 4 the column unit alone. Decibels replace that unit for type 8 but follow it for type 15.
// Type 3 gives row over column, and type 5 has no unit.
TEST(PlotFrequencyReadout, UnitsByMatrixTypeKindAndDecibels) {
  const struct {
    int type;
    bool dB;
    int kind;
    const char* unit;
  } cases[] = {{8, false, 1, " [m*N/Hz]"}, {8, false, 2, " [m*N]"}, {8, false, 3, " [N/Hz]"},
               {8, false, 4, " [N]"},      {8, true, 1, "[dB]"},    {3, false, 1, " [m/N]"},
               {15, true, 1, " [m/N] [dB]"}, {5, false, 1, ""}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.unit);
    kvtest::TempDir dir;
    kv::Profile profile(dir / "p.ini");
    CMyPlotDoc doc("CMatrixPlot", &profile);
    doc.AddOpenFile(std::make_unique<MatrixFile>(k.type));
    auto curve = std::make_unique<CPlotM>();
    curve->m_rowChannel = 1;
    curve->m_columnChannel = 2;
    doc.m_matrixCurves.push_back(std::move(curve));
    CPlotValueReadout pane;
    // The two values are formatted differently: the first with four decimals, the second with an
    // exponent of three digits, so 1e-5 reads "1e-005".
    EXPECT_EQ(pane.FrequencyReadout(doc, 12.5, {0.5}, {1e-5}, k.dB, k.kind),
              std::string("Frequenz\t 12.5 Hz\r\nCH01-R1 - CH02-C2\t0.5000\t-\t1e-005\t") + k.unit + "\r\n");
  }
}

// An element whose file did not open, or that names a file beyond the list, is told in its
// line; the readout goes on with the others.
TEST(PlotFrequencyReadout, AFileThatDidNotOpenIsToldInItsLine) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  CMyPlotDoc doc("CMatrixPlot", &profile);
  doc.m_fileNames = {"/m/a.PSD", "/m/b.PSD"};
  // The null entry holds the place of file 1. Without it the matrix file would move up, and curves
  // naming file 2 would no longer find it.
  doc.AddOpenFile(nullptr);  // a.PSD could not be read
  doc.AddOpenFile(std::make_unique<MatrixFile>(8));
  for (int file : {1, 2, 3}) {
    auto curve = std::make_unique<CPlotM>();
    curve->m_fileNumber = file;
    curve->m_rowChannel = 1;
    curve->m_columnChannel = 2;
    doc.m_matrixCurves.push_back(std::move(curve));
  }
  CPlotValueReadout pane;
  const std::string text = pane.FrequencyReadout(doc, 2.0, {0.5, 0.25, 0.0}, {0.0, 0.0, 0.0}, false, 1);
  const std::string missing = kv::LoadString(35402);
  // Without an open file there are no descriptions, so the label has only the channel numbers. The
  // second curve still shows its own 0.2500, so values stay matched to curves across a failed one.
  // File 3 has no name in the list and is told by its number.
  EXPECT_NE(text.find("CH01 - CH02\t/m/a.PSD" + missing + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CH01-R1 - CH02-C2\t0.2500"), std::string::npos) << text;
  EXPECT_NE(text.find("CH01 - CH02\t3" + missing + "\r\n"), std::string::npos) << text;
}

TEST(ScaleTableRules, ButtonsAndCells) {
  CChannelInfo ch;
  ch.numberText = "01";
  ch.name = "Kraft";
  CScaleInfo s;
  // The bounds are stored the wrong way round on purpose, here and in the further pair; the table
  // shows them sorted, as -3 to 2.
  s.yMax = -3;
  s.yMin = 2;
  s.yFurther1 = 100;
  s.yFurther2 = -50;
  CScaleTable table({&ch}, {&s});
  EXPECT_EQ(table.Text(0).minimum, "-3");
  EXPECT_EQ(table.Text(0).maximum, "2");
  // Centring takes the larger magnitude for both sides: -3 to 2 becomes -3 to 3, and the row is no
  // longer automatic.
  table.Center();
  EXPECT_EQ(table.GetRow(0).yMin, -3);
  EXPECT_EQ(table.GetRow(0).yMax, 3);
  EXPECT_EQ(table.GetRow(0).yAuto, 0);
  using Read = CScaleTable::RowRead;
  EXPECT_EQ(table.ReadRow(0, "1,5", " 5 "), Read::Taken);  // a decimal comma, blanks around
  EXPECT_EQ(table.Text(0).minimum, "1.5");
  EXPECT_EQ(table.Text(0).maximum, "5");
  // A refused row keeps its values: bounds the wrong way round, cells that are no number.
  const struct {
    // The whole cell must be one finite number: a second number behind the first, an empty cell
    // and "inf" are refused. The result names the cell at fault, or the order if both cells are
    // numbers.
    const char *minimum, *maximum;
    Read read;
  } refused[] = {{"5", "1,5", Read::MinimumAboveMaximum}, {"-19,41-25", "3", Read::MinimumNotANumber},
                 {"", "3", Read::MinimumNotANumber},       {"1", "x", Read::MaximumNotANumber},
                 {"1", "inf", Read::MaximumNotANumber}};
  for (const auto& r : refused) {
    EXPECT_EQ(table.ReadRow(0, r.minimum, r.maximum), r.read) << r.minimum << " " << r.maximum;
    EXPECT_EQ(table.Text(0).minimum, "1.5");
    EXPECT_EQ(table.Text(0).maximum, "5");
  }
  EXPECT_EQ(table.ReadRow(0, "-0.123456789", "+2e3"), Read::Taken);
  EXPECT_EQ(table.Text(0).minimum, "-0.1235");
  EXPECT_EQ(table.Text(0).maximum, "2000");
  // The full scale comes from the further pair, 100 and -50, sorted to -50 to 100.
  table.FullScale();
  EXPECT_EQ(table.Text(0).maximum, "100");
  // The rows are working copies, and only Commit writes them back to the scale passed in.
  table.Commit();
  EXPECT_EQ(s.yAuto, 0);
  EXPECT_EQ(s.yMax, 100);
  EXPECT_EQ(s.yMin, -50);
  table.ReadRow(0, "4", "4");
  table.Commit();
  EXPECT_EQ(s.yAuto, 1);  // an equal range is automatic
  table.AutoScale();
  EXPECT_EQ(table.GetRow(0).yMax, 0);
  EXPECT_EQ(table.GetRow(0).yAuto, 1);
  CScaleInfo untouched;
  {
    // Leaving the scope without Commit is the cancel case: the changed row is dropped and the
    // scale keeps its automatic setting.
    CScaleTable cancelled({&ch}, {&untouched});
    cancelled.FullScale();
  }
  EXPECT_EQ(untouched.yAuto, 1);
  // Channels and scales are matched by position, so lists of different length are refused.
  EXPECT_THROW(CScaleTable({&ch, &ch}, {&s}), std::invalid_argument);
  bool hidden = false;
  EXPECT_EQ(ScaleDialogFileName("C:\\x\\FILES", &hidden), "FILES");
  // The flag is written both ways, set here and cleared by the next call, so a value left in it
  // does not carry over.
  EXPECT_TRUE(hidden);
  EXPECT_EQ(ScaleDialogFileName("/d/run.RMS", &hidden), "run.RMS");
  EXPECT_FALSE(hidden);
}

TEST(PlotRangeReading, Cases) {
  const struct {
    const char* name;
    bool seconds;
    const char *start, *end;
    std::uint64_t recordEnd;
    bool ok;
    std::uint64_t first, last;
  } cases[] = {
      {"samples 0 and 1", false, "0", "1", 1000, true, 1, 2},
      {"seconds at 100 Hz", true, "0.00", "1.00", 1000, true, 1, 101},
      {"start past the end", false, "2000", "3000", 1000, true, 999, 1000},
      {"start at the end", false, "1000", "10", 1000, true, 999, 10},
      {"negative seconds", true, "-5", "0.5", 1000, true, 1, 51},
      {"letter behind the number", false, "12a", "20", 1000, false, 0, 0},
      {"end with a letter", true, "1", "2x", 1000, false, 0, 0},
      {"equal", false, "5", "5", 1000, false, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    kv::ScriptedUserReport report;
    PlotRange r;
    r.seconds = k.seconds;
    r.rate = 100;
    EXPECT_EQ(ReadPlotRange(k.start, k.end, k.recordEnd, r, report), k.ok);
    // Success must be silent, while a refusal gives exactly one message, the same for a wrong
    // character and for equal bounds.
    if (k.ok) {
      EXPECT_EQ(r.start, k.first);
      EXPECT_EQ(r.end, k.last);
      EXPECT_TRUE(report.requests().empty());
    } else {
      ASSERT_EQ(report.requests().size(), 1u);
      EXPECT_EQ(report.requests()[0].text, "Falsches Zeichen im Start/Ende - Feld");
      EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
    }
  }
  PlotRange past;
  past.seconds = false;
  past.rate = 100;
  kv::ScriptedUserReport report;
  ASSERT_TRUE(ReadPlotRange("2000", "3000", 1000, past, report));
  EXPECT_DOUBLE_EQ(past.startTime, 9.99);
  EXPECT_DOUBLE_EQ(past.endTime, 10.0);
  EXPECT_EQ(FormatPlotRange(past), (std::pair<std::string, std::string>{"999", "1000"}));
  // In seconds the text counts point 1 as time zero, so 999 gives (999 - 1) / 100 = 9.98. That
  // reverses the reading of seconds, whereas startTime above is 999 / 100 = 9.99.
  past.seconds = true;
  EXPECT_EQ(FormatPlotRange(past), (std::pair<std::string, std::string>{"9.98", "9.99"}));
}

TEST_F(ReadoutFixture, ChannelGroupsStepAndWrap) {
  std::vector<CCompChan> groups(3);
  groups[0].channels = {1, 2};
  groups[1].channels = {3};
  groups[2].channels = {4, 5, 6};
  const struct {
    int index, step, next;
  } cases[] = {{2, 1, 0}, {0, -1, 2}, {1, 0, 0}, {0, 1, 1}};
  // The step wraps at both ends: 2 + 1 leads to group 0, and 0 - 1 to group 2. Step 0 stays on the
  // group.
  for (const auto& k : cases) {
    int index = k.index;
    SelectChannelGroup(doc, groups, index, k.step);
    EXPECT_EQ(index, k.next);
  }
  int index = 1;
  SelectChannelGroup(doc, groups, index, 1);
  // A curve number packs the channel into the upper 16 bits and the file into the lower: channel 4
  // of file 1 is 0x40001.
  EXPECT_EQ(static_cast<const std::vector<std::uint32_t>&>(doc.m_curves), (std::vector<std::uint32_t>{0x40001u, 0x50001u, 0x60001u}));
  // With no groups there is nothing to wrap around, so the index must stay as it is.
  SelectChannelGroup(doc, {}, index, 1);
  EXPECT_EQ(index, 2);
}

TEST_F(ReadoutFixture, HeaderAndSectionSwitches) {
  // 0xC stands for unrelated flags that must survive each switch. The section is bit 0x80000 and
  // the headers bit 0x8000.
  doc.m_flags = 0xC;
  ToggleShowSection(doc);
  EXPECT_EQ(doc.m_flags, 0x8000Cu);
  ToggleShowSection(doc);
  EXPECT_EQ(doc.m_flags, 0xCu);
  doc.m_flags = 0x800C;
  ToggleShowSection(doc);
  EXPECT_EQ(doc.m_flags, 0x8000Cu);  // the section replaces the headers
  // The replacement works one way only: switching the headers on leaves the section on, so both
  // bits are set.
  ToggleShowHeaders(doc);
  EXPECT_EQ(doc.m_flags, 0x8800Cu);
  StoreMarkColour(doc, 0xFFFFFF);
  EXPECT_EQ(profile.getString("Last_used", "Color_mark"), "255;255;255;");
}

TEST_F(ReadoutFixture, AxisFontSizeRoundTrip) {
  // -350 sheet units (3.5 mm) at 96 dpi and 26.46 units per pixel: 10 points.
  const double scale = 2540.0 / 96;
  // 350 / 26.46 is 13.2 pixels, and times 72 / 96 that is 9.9, rounded to 10 points. Back again,
  // 10 points give 352.8 units, cut to 352, so the round trip is close but not exact, and the sign
  // is not restored.
  EXPECT_EQ(AxisFontPointSize(-350, scale, 96), 10);
  EXPECT_EQ(AxisFontSheetHeight(10, scale, 96), 352);
}

TEST_F(ReadoutFixture, PictureNamesByKind) {
  struct OneDim : CMyPlotDoc {
    using CMyPlotDoc::CMyPlotDoc;
    std::string ClassName() const override { return "C1DimPlot"; }
  };
  OneDim oneDim("C1DimPlot", &profile);
  oneDim.AddOpenFile(plottest::ConstantFile(5));
  oneDim.SetFileNames({"C:\\d\\run.RAI"});
  oneDim.AddFileChannel(1, 3);
  oneDim.AddFileChannel(1, 5);
  std::string names, units;
  // For this kind the folder stays, the file extension goes, and all plotted channels are
  // appended. The call also stores channels and titles in the document. The time plot further down
  // keeps the extension as part of the name, "a_RMS_2".
  EXPECT_EQ(std::string(ProposePictureName(oneDim, &names, &units)), "C:\\d\\run_RC_3_5.GIF");
  EXPECT_EQ(oneDim.m_pictureChannels, (std::vector<unsigned>{3, 5}));
  EXPECT_EQ(oneDim.m_pictureTitles.size(), 2u);
  EXPECT_EQ(std::string(ProposePictureName(doc)), "a_RMS_2.GIF");
  CMyPlotDoc empty("CTPlotDoc", &profile);
  EXPECT_THROW(ProposePictureName(empty), std::invalid_argument);
}

TEST_F(ReadoutFixture, RemovingFilesFromAPlot) {
  // Files are counted from 0 here. Removal is refused if it would leave the plot without a curve.
  EXPECT_FALSE(RemovePlotFile(doc, 0));  // its only curve
  CMyPlotDoc three("CTPlotDoc", &profile);
  for (int f = 1; f <= 3; ++f) three.AddOpenFile(plottest::ConstantFile(2));
  three.SetFileNames({"a", "b", "c"});
  three.AddFileChannel(2, 1);
  three.AddFileChannel(3, 2);
  EXPECT_FALSE(RemovePlotFile(three, 3));
  ASSERT_TRUE(RemovePlotFile(three, 0));
  // The file numbers inside the remaining curves move down with the list: 0x10002 becomes 0x10001
  // and 0x20003 becomes 0x20002. Otherwise the curves would point at the wrong files.
  EXPECT_EQ(static_cast<const std::vector<std::uint32_t>&>(three.m_curves), (std::vector<std::uint32_t>{0x10001u, 0x20002u}));
  EXPECT_EQ(three.m_fileNames, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(three.GetOpenFileCount(), 2);
}

TEST_F(ReadoutFixture, ChannelChoiceForPictureOutput) {
  CMyPlotDoc two("C3DimPlot", &profile);
  two.AddOpenFile(plottest::ConstantFile(3));
  two.AddOpenFile(plottest::ConstantFile(5));
  profile.writeString("Last_used", "Winword", "2 4 9 ");
  const PlotChannelChoice choice = PrepareChannelChoice(two);
  // The marks are as long as the largest channel count, 5 from the second file, and entry 0 is
  // channel 1. The ticked cells are preset for file 1 only.
  EXPECT_EQ(choice.marks, (std::vector<std::int16_t>{0, 1, 0, 1, 0}));  // 9 is beyond 5 channels
  EXPECT_EQ(choice.cells, (std::vector<std::uint32_t>{0x20001u, 0x40001u}));
  ASSERT_EQ(choice.channelCounts.size(), 2u);
  EXPECT_EQ(choice.channelCounts[1], (std::vector<unsigned>{5}));

  PlotChannelChoiceResult result;
  result.cells = {0x20001u, 0x30002u};
  result.width = 80;  // not taken without report output
  std::vector<unsigned> chosen;
  AcceptChannelChoice(two, result, chosen);
  EXPECT_EQ(chosen, (std::vector<unsigned>{2, 3}));
  EXPECT_EQ(profile.getString("Last_used", "WinWord"), "2 3 ");
  EXPECT_EQ(two.m_pictureWidth, 0);
  // The batch order is taken in any case, the report split only with report output.
  result.severalWordFiles = 1;
  result.filesFirst = 0;
  AcceptChannelChoice(two, result, chosen);
  EXPECT_EQ(two.m_severalWordFiles, 0);
  EXPECT_EQ(two.m_filesFirst, 0);
  // Report output is the switch: the same result, accepted again, now passes on the width, the
  // keyword and the split.
  result.wordOutput = 1;
  result.keyword = "#+Bild+#";
  AcceptChannelChoice(two, result, chosen);
  EXPECT_EQ(two.m_wordOutput, 1);
  EXPECT_EQ(two.m_wordKey, "#+Bild+#");
  EXPECT_EQ(two.m_pictureWidth, 80);
  EXPECT_EQ(two.m_severalWordFiles, 1);
  CMyPlotDoc none("C3DimPlot", &profile);
  EXPECT_TRUE(PrepareChannelChoice(none).cells.empty());
}

}  // namespace
