// The one-dimensional counting plot document: loading counting results, refusing what it cannot
// show, its damage panel, channel stepping and the stored settings.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "../counting/OneDimFixture.h"
#include "core/plots/OneDimPlot.h"
#include "core/project/ProRaiDoc.h"
#include "core/general/Damage.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

struct OneDimDocFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  std::string path(const std::string& name) const { return (dir / name).string(); }
};

// A cell of the counting matrix has the index from + to * e, where e = n + 1 = 9 is the row
// length. The cell 2 + 6 * 9 = 56 is a cycle from class 2 to class 6, so its 3 cycles appear at
// range 6 - 2 = 4.
TEST_F(OneDimDocFixture, RainflowFileOpensAsRangeCountsWithTheirDamage) {
  const int n = 8, e = n + 1;
  // 3 cycles between class 2 and 6 (a range of 4 classes) of channel 1, one of 1..2 of channel 2.
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n,
                          {{{2 + 6 * e, 3}}, {{1 + 2 * e, 1}}});
  C1DimPlot doc(&profile);
  ASSERT_TRUE(doc.OpenCountingResult(path("R.RAI")));
  // Opening a result shows its first channel only, hence one curve although the file has two
  // channels.
  ASSERT_EQ(doc.m_curveInfos.size(), 1u);
  const OneDimCurve& c = doc.m_curveInfos[0];
  EXPECT_EQ(c.kind, kShowRangeCounts);
  EXPECT_DOUBLE_EQ(c.values[4], 3.0);
  // There are n + 1 values, for ranges 0 to n; any count outside range 4 would mean that a cell
  // was assigned to the wrong range.
  for (int i = 0; i <= n; ++i)
    if (i != 4) {
      EXPECT_EQ(c.values[static_cast<std::size_t>(i)], 0.0) << i;
    }
  // The document's S-N defaults, whatever the profile holds.
  EXPECT_EQ(doc.m_damageParams.LC, 1e7);
  EXPECT_EQ(doc.m_damageParams.ELim, 1000.0);
  EXPECT_EQ(doc.m_damageParams.k, 5.0);

  doc.m_flags |= 0x100;
  const std::vector<std::string> lines = doc.DamagePanelLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "Damage based on Range Count");
  EXPECT_EQ(lines[5], "Miner Elementar: ");
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(lines[6].rfind("Ch1 ", 0), 0u) << lines[6];
  char value[32];
  std::snprintf(value, sizeof value, "%.4g", c.damage);
  EXPECT_EQ(lines[6], std::string("Ch1 ") + value);
  // Without this check, a damage of zero on both sides would satisfy the text comparison above.
  EXPECT_GT(c.damage, 0.0);

  // Stepping wraps at both ends of the file's two channels.
  doc.StepChannel(-1);
  EXPECT_EQ(doc.m_curves[0] >> 16, 2u);
  EXPECT_DOUBLE_EQ(doc.m_curveInfos[0].values[1], 1.0);
  doc.StepChannel(+1);
  EXPECT_EQ(doc.m_curves[0] >> 16, 1u);
}

// The 200 and 100 samples enter the damage as 2.0 and 1.0. Class 1 supplies the negative share
// with an amplitude of 50, class 4 the positive share with an amplitude of 100.
TEST_F(OneDimDocFixture, TimeAtLevelShowsSecondsAndTheSignedDamageShares) {
  onedimtest::writeResult(dir.path(), "V.RAI", 501, 4, {{{1, 200}, {4, 100}}});
  C1DimPlot doc(&profile);
  ASSERT_TRUE(doc.OpenCountingResult(path("V.RAI")));
  EXPECT_EQ(doc.m_display, kShowTimeAtLevel);
  ASSERT_EQ(doc.m_curveInfos.size(), 1u);
  EXPECT_EQ(doc.m_curveInfos[0].firstPoint, 0);
  const std::vector<std::string> lines = doc.DamagePanelLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "Damage based on Revolutions");
  const C1DimPlot::PanelDamage d = doc.PanelDamageOf(0);
  char value[96];
  // The shares are percentages of the total damage, and %% prints a literal percent sign. The
  // expected text is built from PanelDamageOf, so the panel must format exactly those figures; the
  // figures themselves are checked below.
  std::snprintf(value, sizeof value, "%.3g (%.4g%% pos/%.4g%% neg)", d.damage, d.pos / d.damage * 100,
                d.neg / d.damage * 100);
  EXPECT_EQ(lines[6], std::string("Ch1 ") + value);
  const std::vector<CMainDamageParams> list{doc.m_damageParams};
  EXPECT_DOUBLE_EQ(d.pos, 1.0 * CalcCycleDamage(100, -100, 1, 2, list));
  EXPECT_DOUBLE_EQ(d.neg, 2.0 * CalcCycleDamage(50, -50, 1, 2, list));
}

// The file name and curve are entered by hand and LoadCountFile is called directly, which bypasses
// OpenCountingResult. A file with an older type text and one with 513 classes must both leave no
// curve and no open file behind, and the axis getter then answers 0.
TEST_F(OneDimDocFixture, FilesItCannotShowBuildNoCurve) {
  onedimtest::writeResult(dir.path(), "OLD.RAI", 501, 4, {{{1, 10}}});
  onedimtest::setFileType(dir / "OLD.RAI", "TIME AT LEVEL VERSION 2.5", "VERWEILDAUER VERSION 2.2");
  onedimtest::writeResult(dir.path(), "BIG.RAI", 400, 513, {{}});
  for (const char* name : {"OLD.RAI", "BIG.RAI"}) {
    C1DimPlot doc(&profile);
    doc.m_fileNames.push_back(path(name));
    doc.AddFileChannel(1, 1);
    doc.m_display = kShowTimeAtLevel;
    doc.LoadCountFile();
    EXPECT_TRUE(doc.m_curveInfos.empty()) << name;
    EXPECT_EQ(doc.GetOpenFileCount(), 0) << name;
    EXPECT_EQ(doc.GetMaxX(0), 0.0);
  }
}

// The return value 2 does not tell success from refusal: it is expected for the refused files as
// well as for R2.RAI. The difference shows in the report and in m_fileNames, which stays at one
// entry after a refusal. Only the file that does not exist gives 0.
TEST_F(OneDimDocFixture, AddingAFileOfAnotherKindIsRefusedWithTheMessage) {
  const int e = 5;
  onedimtest::writeResult(dir.path(), "R.RAI", 400, 4, {{{1 + 3 * e, 2}}});
  onedimtest::writeResult(dir.path(), "R2.RAI", 400, 4, {{{0 + 4 * e, 1}}});
  onedimtest::writeResult(dir.path(), "V.RAI", 501, 4, {{{1, 10}}});
  onedimtest::writeResult(dir.path(), "BIG.RAI", 400, 600, {{}});
  C1DimPlot doc(&profile);
  ASSERT_TRUE(doc.OpenCountingResult(path("R.RAI")));
  kv::ScriptedUserReport report;
  for (const char* refused : {"V.RAI", "BIG.RAI"}) {
    report.clear();
    EXPECT_EQ(doc.OpenRainflowFile(path(refused), report), 2);
    ASSERT_EQ(report.requests().size(), 1u) << refused;
    EXPECT_EQ(report.requests()[0].text, "Kann Datei nicht Öffnen\nFalsches Format?");
    EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
    EXPECT_EQ(doc.m_fileNames.size(), 1u);
  }
  EXPECT_EQ(doc.OpenRainflowFile(path("NONE.RAI"), report), 0);
  // Clearing the report separates the accepted file from whatever the attempts before it left
  // there.
  report.clear();
  EXPECT_EQ(doc.OpenRainflowFile(path("R2.RAI"), report), 2);
  EXPECT_TRUE(report.requests().empty());
  EXPECT_EQ(doc.GetCurveCount(), 2);
  EXPECT_EQ(doc.m_curveInfos.size(), 2u);
  // A successful opening also stores the file pattern in the profile.
  EXPECT_EQ(profile.getString("Last_used", "Count_Extension", ""), "*.RAI");
}

TEST_F(OneDimDocFixture, SettingsNeverGoOverTheCountingFile) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, 4, {{{1 + 3 * 5, 2}}});
  const std::string before = kvtest::readBytes(dir / "R.RAI");
  const auto cwd = std::filesystem::current_path();
  // The current folder is moved into the scanned directory, so that a helper file written with a
  // relative name would turn up in the loop below.
  std::filesystem::current_path(dir.path());
  C1DimPlot doc(&profile);
  ASSERT_TRUE(doc.OpenCountingResult(path("R.RAI")));
  // No helper copy of the counting file lands in the current folder.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("~helper"), std::string::npos);
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(doc.StoreSettings(path("R.RAI")));
  // The same file spelled with an extra "." must be recognised too; comparing the path texts alone
  // would let the settings overwrite the counting results.
  EXPECT_FALSE(doc.StoreSettings((dir / "." / "R.RAI").string()));
  EXPECT_EQ(kvtest::readBytes(dir / "R.RAI"), before);

  // Under a new name: the record, with the drawn class range for a curve without user scales.
  doc.m_sheet.PageWidth() = 21000;
  doc.m_sheet.PageHeight() = 29700;
  ASSERT_TRUE(doc.StoreSettings(path("R.PLS")));
  const std::string bytes = kvtest::readBytes(dir / "R.PLS");
  ASSERT_GT(bytes.size(), 60u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x90);
  std::int32_t width = 0;
  // The width starts at byte 1, directly after the leading byte, and is not aligned for a 32-bit
  // integer, so it is copied out with memcpy instead of being read through a cast pointer.
  std::memcpy(&width, bytes.data() + 1, 4);
  EXPECT_EQ(width, 21000);
  const std::size_t title = 9;  // counted string "1-dim Plot"
  EXPECT_EQ(static_cast<unsigned char>(bytes[title]), 10u);
  EXPECT_EQ(bytes.substr(title + 1, 10), "1-dim Plot");
  // One count byte and ten characters take the title from byte 9 to byte 19, so the following
  // numbers start at 20: scales at 20, curves at 24, the channel at 28 and the four ranges from
  // 32.
  std::size_t at = title + 11;
  std::int32_t scales = -1, curves = 0, channel = 0;
  std::memcpy(&scales, bytes.data() + at, 4);
  std::memcpy(&curves, bytes.data() + at + 4, 4);
  std::memcpy(&channel, bytes.data() + at + 8, 4);
  EXPECT_EQ(scales, 0);
  EXPECT_EQ(curves, 1);
  EXPECT_EQ(channel, 1);
  double ranges[4];
  std::memcpy(ranges, bytes.data() + at + 12, sizeof ranges);
  EXPECT_EQ(ranges[0], doc.m_curveInfos[0].argAxisMax);
  EXPECT_EQ(ranges[1], doc.m_curveInfos[0].argAxisMin);
  // The same maximum and minimum are stored twice, because no user scale replaces either pair.
  EXPECT_EQ(ranges[2], ranges[0]);
  EXPECT_EQ(ranges[3], ranges[1]);
}

// The cell index is slice + e * (second + e * third) with e = 4. The first cell, 0 + 4 * (1 + 4 *
// 2) = 36, lies in slice 0 and the second, 2 + 4 * (2 + 4 * 1) = 26, in slice 2, so slice 1 stays
// empty.
TEST_F(OneDimDocFixture, ThreeAxisResultShowsRevolutionsSliceBySlice) {
  const int n = 3, e = n + 1;
  // Slices 0 and 2 hold dwell samples (slice = class of the third-axis channel, file channel 1).
  onedimtest::writeResult(dir.path(), "T.VW3", 503, n,
                          {{{static_cast<std::size_t>(0 + e * (1 + e * 2)), 600}, {static_cast<std::size_t>(2 + e * (2 + e * 1)), 300}}},
                          {{0, 300}, {0, 3000}, {-90, 90}}, 50.0);
  C1DimPlot doc(&profile);
  ASSERT_TRUE(doc.OpenCountingResult(path("T.VW3")));
  EXPECT_EQ(doc.m_display, kShowRevolutions);
  EXPECT_EQ(doc.m_sliceIndex, 0);
  ASSERT_EQ(doc.m_curveInfos.size(), 1u);
  double sum0 = 0;
  for (double v : doc.m_curveInfos[0].values) sum0 += v;
  EXPECT_GT(sum0, 0.0);
  std::vector<std::string> legend = doc.LegendLines();
  ASSERT_EQ(legend.size(), 1u);
  char slice[32];
  // The legend shows the slice by the upper edge of its class. %3f sets only a minimum width and
  // prints six decimals, so 75 would read 75.000000.
  std::snprintf(slice, sizeof slice, " %3f ", doc.GetOpenFile(0)->GetClassUpperEdge(1, 0));
  EXPECT_EQ(legend[0].rfind("Ch1" + std::string(slice) + " - CH", 0), 0u) << legend[0];
  // The next class with counts is slice 2; past the last one it starts again at 0.
  ++doc.m_sliceIndex;
  doc.LoadCountFile();
  EXPECT_EQ(doc.m_sliceIndex, 2);
  ++doc.m_sliceIndex;
  doc.LoadCountFile();
  EXPECT_EQ(doc.m_sliceIndex, 0);
  // Stepping channels counts matrices: three file channels make one.
  doc.m_display = kShowThreeAxis;
  // With one matrix in the file, the step wraps back to the same place, so the channel part stays
  // 1.
  doc.StepChannel(+1);
  EXPECT_EQ(doc.m_curves[0] >> 16, 1u);
}

// StepFile needs a group of at least two files: with no group, or with a group of one, it returns
// false. Otherwise it replaces the single shown file and closes the previous one, which is why the
// open file count stays 1 throughout.
TEST_F(OneDimDocFixture, FileSteppingWrapsAroundTheProjectGroup) {
  for (const char* name : {"A.RAI", "B.RAI", "C.RAI"})
    onedimtest::writeResult(dir.path(), name, 400, 4, {{{1 + 3 * 5, 2}}});
  C1DimPlot doc(&profile);
  ASSERT_TRUE(doc.OpenCountingResult(path("A.RAI")));
  EXPECT_FALSE(doc.StepFile(+1));  // no project group: the view says so
  doc.m_fileGroups = {{path("A.RAI"), path("B.RAI"), path("C.RAI")}};
  struct Step {
    int step;
    int selected;
  };
  // Back from the first goes to the last, on from the last to the first.
  for (const Step s : {Step{-1, 2}, Step{+1, 0}, Step{+1, 1}, Step{+1, 2}, Step{+1, 0}}) {
    ASSERT_TRUE(doc.StepFile(s.step));
    EXPECT_EQ(doc.m_selectedFile, s.selected);
    EXPECT_EQ(doc.m_fileNames[0], doc.m_fileGroups[0][static_cast<std::size_t>(s.selected)]);
    ASSERT_EQ(doc.GetOpenFileCount(), 1);
    EXPECT_EQ(std::string(doc.GetOpenFile(0)->GetMainPath()), doc.m_fileNames[0]);
  }
  doc.m_fileGroups = {{path("A.RAI")}};
  EXPECT_FALSE(doc.StepFile(-1));
}

// The records run parallel to the files of the group, so the selected index picks the description:
// a step of -1 from the first file gives index 2, "Strecke Sued".
TEST_F(OneDimDocFixture, FileStepPutsTheShownRecordsDescriptionInTheHeader) {
  for (const char* name : {"A.RAI", "B.RAI", "C.RAI"})
    onedimtest::writeResult(dir.path(), name, 400, 4, {{{1 + 3 * 5, 2}}});
  std::vector<CInputfileinfo> records(3);
  const char* descriptions[] = {"Strecke Nord", "Strecke Ost", "Strecke Sued"};
  for (std::size_t i = 0; i < 3; ++i) records[i].Description = descriptions[i];
  struct Case {
    bool textItems;  // the page was laid out before (its four header items exist)
    int step, selected;
  };
  for (const Case c : {Case{true, +1, 1}, Case{true, -1, 2}, Case{false, +1, 1}}) {
    C1DimPlot doc(&profile);
    ASSERT_TRUE(doc.OpenCountingResult(path("A.RAI")));
    doc.m_fileGroups = {{path("A.RAI"), path("B.RAI"), path("C.RAI")}};
    doc.SetFileList(&records, nullptr);
    doc.m_header3 = descriptions[0];
    if (c.textItems)
      for (int k = 0; k < 4; ++k) {
        doc.m_texts.push_back(std::make_unique<CGraphText3>());
        // Only item 3 carries the description. The other items hold "item", so a step that
        // overwrites the wrong one is noticed.
        doc.m_texts.back()->m_text = k == 3 ? descriptions[0] : "item";
      }
    ASSERT_TRUE(doc.StepFile(c.step));
    EXPECT_EQ(doc.m_selectedFile, c.selected);
    EXPECT_EQ(doc.m_header3, descriptions[c.selected]);
    if (c.textItems) {
      EXPECT_EQ(doc.m_texts[3]->m_text, descriptions[c.selected]);
      EXPECT_EQ(doc.m_texts[2]->m_text, "item");
    } else {
      // The step updates existing items but does not create them; only m_header3 changes when the
      // page has none.
      EXPECT_TRUE(doc.m_texts.empty());
    }
  }
  // Without records (a plot opened on a single file) the header stays as it was.
  C1DimPlot plain(&profile);
  ASSERT_TRUE(plain.OpenCountingResult(path("A.RAI")));
  plain.m_fileGroups = {{path("A.RAI"), path("B.RAI")}};
  plain.m_header3 = "kept";
  ASSERT_TRUE(plain.StepFile(+1));
  EXPECT_EQ(plain.m_header3, "kept");
}

// The kind of result decides, not whether the file can be read: types 400 and 502 are accepted,
// and 501 is refused with a message. The accepted source bundles the path, one record, the header
// text taken from that record's description, and the requested channel.
TEST_F(OneDimDocFixture, ExplorerChannelPlotTakesRainflowAndTwoAxisResultsOnly) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, 4, {{{1 + 3 * 5, 2}}, {{0 + 2 * 5, 5}}});
  onedimtest::writeResult(dir.path(), "T.VW2", 502, 4, {{{1 + 2 * 5, 40}}});
  onedimtest::writeResult(dir.path(), "L.VW1", 501, 4, {{{1, 200}}});
  kv::ScriptedUserReport report;
  const auto rainflow = ReadCountingChannelSource(path("R.RAI"), 2, report);
  ASSERT_TRUE(rainflow);
  EXPECT_EQ(rainflow->files, std::vector<std::string>{path("R.RAI")});
  ASSERT_EQ(rainflow->records.size(), 1u);
  EXPECT_EQ(rainflow->records[0].ResultType, 400);
  EXPECT_EQ(rainflow->header3, rainflow->records[0].Description);
  EXPECT_EQ(rainflow->channel, 2);
  EXPECT_TRUE(ReadCountingChannelSource(path("T.VW2"), 1, report));
  // Two accepted files have left no message, so the single text found further down belongs to the
  // refused one.
  EXPECT_TRUE(report.texts().empty());

  EXPECT_FALSE(ReadCountingChannelSource(path("L.VW1"), 1, report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Es ist keine 2 dim. Klassierdatei!");
  EXPECT_FALSE(ReadCountingChannelSource(path("missing.RAI"), 1, report));
}

// Adding is idempotent: channel 2 of B.RAI is requested twice but gives one curve. A.RAI is
// already file 1 of the plot, so its channel 2 becomes 2 << 16 | 1 without a second entry in
// m_fileNames.
TEST_F(OneDimDocFixture, ChannelOfAFurtherResultJoinsThePlotOnce) {
  onedimtest::writeResult(dir.path(), "A.RAI", 400, 4, {{{1 + 3 * 5, 2}}, {{0 + 2 * 5, 5}}});
  onedimtest::writeResult(dir.path(), "B.RAI", 400, 4, {{{0 + 4 * 5, 9}}, {{1 + 2 * 5, 4}}});
  // This time-at-level result carries the same extension as the rainflow files, so its refusal has
  // to come from the contents, not from the name.
  onedimtest::writeResult(dir.path(), "L.RAI", 501, 4, {{{1, 200}}});
  C1DimPlot doc(&profile);
  ASSERT_TRUE(doc.OpenCountingResult(path("A.RAI")));
  kv::ScriptedUserReport report;
  ASSERT_TRUE(doc.AddCountingChannel(path("B.RAI"), 2, report));
  ASSERT_TRUE(doc.AddCountingChannel(path("B.RAI"), 2, report));  // shown already
  ASSERT_TRUE(doc.AddCountingChannel(path("A.RAI"), 2, report));  // a file the plot holds
  EXPECT_EQ(doc.m_fileNames, (std::vector<std::string>{path("A.RAI"), path("B.RAI")}));
  EXPECT_EQ(std::vector<std::uint32_t>(doc.m_curves.begin(), doc.m_curves.end()),
            (std::vector<std::uint32_t>{1u << 16 | 1u, 2u << 16 | 2u, 2u << 16 | 1u}));
  ASSERT_EQ(doc.m_curveInfos.size(), 3u);
  EXPECT_DOUBLE_EQ(doc.m_curveInfos[0].values[2], 2.0);  // A, channel 1
  EXPECT_DOUBLE_EQ(doc.m_curveInfos[1].values[1], 4.0);  // B, channel 2
  EXPECT_DOUBLE_EQ(doc.m_curveInfos[2].values[2], 5.0);  // A, channel 2
  EXPECT_TRUE(report.texts().empty());

  // A time-at-level result does not join range counts; nothing changes.
  EXPECT_FALSE(doc.AddCountingChannel(path("L.RAI"), 1, report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Kann Datei nicht Öffnen\nFalsches Format?");
  EXPECT_EQ(doc.m_fileNames.size(), 2u);
  EXPECT_EQ(doc.m_curveInfos.size(), 3u);
}

// Of the stored values tried here, only 2 gives 2; 7, 0 and -2 fall back to 1. A single document
// is enough, because ReadPageOrientation reads the profile again on each call.
TEST_F(OneDimDocFixture, PageOrientationFollowsTheProfile) {
  C1DimPlot doc(&profile);
  for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{2, 2}, {1, 1}, {7, 1}, {0, 1}, {-2, 1}}) {
    profile.writeInt("Last_used", "Format_Plot", stored);
    doc.ReadPageOrientation();
    EXPECT_EQ(doc.m_orientation, expected) << stored;
  }
}

TEST_F(OneDimDocFixture, ResultProjectBecomesTheFileGroup) {
  const int e = 5;
  onedimtest::writeResult(dir.path(), "A.RAI", 400, 4, {{{1 + 3 * e, 2}}, {{0 + 2 * e, 5}}});
  onedimtest::writeResult(dir.path(), "B.RAI", 400, 4, {{{0 + 4 * e, 9}}, {{1 + 2 * e, 4}}});
  std::vector<CInputfileinfo> records;
  for (const char* name : {"A.RAI", "B.RAI"}) {
    CInputfileinfo r;
    // The records name the files without a folder, while the group read back from the saved list
    // holds full paths.
    r.FileName = name;
    r.FormatCode = 10320;
    r.ResultType = 400;
    r.FileKind = 2;
    r.ChannelCount = 2;
    r.ClassCount = 4;
    r.EndSample = r.SampleCount = 100;
    r.SampleRate = 100.0;
    records.push_back(r);
  }
  CProRaiDoc list;
  list.OnNewDocument();
  list.m_folder = CFilename(dir.path().string() + "/");
  ASSERT_TRUE(list.TakeFileList(records));
  ASSERT_TRUE(list.OnSaveDocument(CFilename(path("LIST.PRC"))));

  C1DimPlot doc(&profile);
  kv::ScriptedUserReport report;
  // Opening the list fills m_fileGroups with both files but shows only the first, so m_fileNames
  // has a single entry. StepFile then reaches the second: its cell 0 + 4 * 5 is a range of 4 with
  // 9 cycles.
  EXPECT_EQ(doc.OpenRainflowFile(path("LIST.PRC"), report), 2);
  ASSERT_EQ(doc.m_fileGroups.size(), 1u);
  EXPECT_EQ(doc.m_fileGroups[0], (std::vector<std::string>{path("A.RAI"), path("B.RAI")}));
  ASSERT_EQ(doc.m_fileNames.size(), 1u);
  EXPECT_EQ(doc.m_fileNames[0], path("A.RAI"));
  ASSERT_EQ(doc.m_curveInfos.size(), 1u);
  EXPECT_DOUBLE_EQ(doc.m_curveInfos[0].values[2], 2.0);
  ASSERT_TRUE(doc.StepFile(+1));
  EXPECT_DOUBLE_EQ(doc.m_curveInfos[0].values[4], 9.0);
}

// Channel 1 has ranges 4 (3 cycles) and 7 (1 cycle), channel 2 only range 4 with one cycle. Both
// curves are scaled by the damage of the first, so the second ends below 100 %.
TEST_F(OneDimDocFixture, CumulativeDamageAloneIsScaledInPercent) {
  const int e = 9;
  onedimtest::writeResult(dir.path(), "R.RAI", 400, 8, {{{2 + 6 * e, 3}, {1 + 8 * e, 1}}, {{2 + 6 * e, 1}}});
  C1DimPlot doc(&profile);
  ASSERT_TRUE(doc.OpenCountingResult(path("R.RAI")));
  doc.m_display = kShowCumulativeDamage;
  // A change of m_display or an added channel takes effect only after LoadCountFile, whereas
  // m_logX changes the axis limits without a reload.
  doc.LoadCountFile();
  ASSERT_EQ(doc.m_curveInfos.size(), 1u);
  EXPECT_DOUBLE_EQ(doc.GetMaxX(0), 1000.0);  // 100 % raised to the next decade
  EXPECT_DOUBLE_EQ(doc.GetMinX(0), 0.1);
  doc.m_logX = false;
  EXPECT_DOUBLE_EQ(doc.GetMaxX(0), 100.0);
  EXPECT_DOUBLE_EQ(doc.GetMinX(0), 0.0);
  // The curve is the damage cumulated from the smallest range, in percent of the first curve's.
  EXPECT_NEAR(doc.m_curveInfos[0].values[1], 100.0, 1e-9);
  doc.AddFileChannel(1, 2);
  doc.LoadCountFile();
  ASSERT_EQ(doc.m_curveInfos.size(), 2u);
  // Scaling each curve by its own damage would give 100 here as well, so this ratio confirms that
  // the first curve is the common reference.
  EXPECT_NEAR(doc.m_curveInfos[1].values[1], doc.m_curveInfos[1].damage / doc.m_curveInfos[0].damage * 100, 1e-9);
  EXPECT_LT(doc.m_curveInfos[1].values[1], 100.0);
}

}  // namespace
