// The header editor: the check row that chooses the columns written, the in-place rewrite of
// LURAN and RPC III headers (only the edited fields change, the samples stay), the backup, the
// questions, and the files it must leave alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "FiletoolsFixture.h"
#include "HeaderFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/filetools/HeaderEdit.h"
#include "core/tables/Grid.h"
#include "core/tables/GridTable.h"
#include "platform/UserReport.h"

namespace {

using EditC = CHeaderEditControls;

// The remainder runs over 0..39, so values lie in -20..19 and fit the ±50 full scale that add()
// gives each channel. The 3 per channel number shifts the wave, so swapped channels show up.
// Sample 101 of channel 2 gives 707 + 6 = 713, remainder 33, value 13.
double editWave(std::uint64_t s, int c) { return static_cast<double>((s * 7 + c * 3) % 40) - 20.0; }

// One editing session: a temporary folder, the document listing its files, and the controls and
// table the editor fills. The grid must be declared before the table, which is initialised with
// its address. Each editor gets pointers to doc and report, so a Doc has to outlive the editors
// opened from it; the tests ensure this by declaring it first.
struct Doc {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  kv::ScriptedUserReport report;
  CGrid grid;
  CGridTable table{&grid};
  EditC c;
  // File records hold bare names, so the folder needs its trailing slash.
  Doc() { doc.m_folder = dir.path().string() + "/"; }
  // Writes the file to disk and lists it in the document. The order of calls matters, since the
  // table takes its channels from the first file added.
  void add(const char* name, int code, int channels = 3, double rate = 256.0) {
    ftest::writeSeries(dir / name, code, channels, 3000, editWave, 50.0, rate);
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = static_cast<std::int16_t>(code);
    doc.m_files.push_back(r);
  }
  // Can be called again on the same Doc: InitDialog then runs on the same controls and table, as
  // the tests that save twice rely on.
  std::unique_ptr<CHeaderEdit> open() {
    // Starting at -1 means a constructor that never sets the code fails the check as well.
    int error = -1;
    auto e = std::make_unique<CHeaderEdit>(&doc, &error, &report);
    EXPECT_EQ(error, 0);
    e->InitDialog(c, table);
    return e;
  }
};

// The byte ranges in which two files differ.
std::vector<std::pair<std::size_t, std::size_t>> differences(const std::string& a, const std::string& b) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool differ = i >= a.size() || i >= b.size() || a[i] != b[i];
    if (!differ) continue;
    // The last range ends just before i, so this byte extends it.
    if (!out.empty() && out.back().second == i) ++out.back().second;
    else out.push_back({i, i + 1});
  }
  return out;
}

TEST(HeaderEditor, CheckRowLocksColumnsAndFloatRangesStayLocked) {
  Doc d;
  d.add("A.RMS", 100);
  auto e = d.open();
  CGrid& g = d.grid;
  // Table layout used throughout: row 0 holds the headings, row 1 the check boxes, and channel n
  // is in row n + 1. Column 1 is the map number, 2 the name, 3 the minimum, 4 the maximum, 5 the
  // unit.
  EXPECT_EQ(d.table.GetItemText(0, 1), "PNr.");
  EXPECT_TRUE(d.table.GetItemCheck(1, 2));
  EXPECT_FALSE(d.table.GetItemCheck(1, 3));
  // LURAN map numbers are never edited; the range columns start locked.
  EXPECT_TRUE(g.GetItemState(2, 1) & CGridCell::kReadOnly);
  EXPECT_FALSE(d.table.GetCellControl(1, 1)->IsWindowEnabled());
  EXPECT_TRUE(g.GetItemState(2, 3) & CGridCell::kReadOnly);
  EXPECT_EQ(g.GetItemBkColour(2, 3), CHeaderEdit::kGrey);
  // Checking the maximum checks the minimum too and unlocks both.
  d.table.SetItemCheck(1, 4, true);
  e->OnGridCellChanged(1, 4, d.table);
  EXPECT_TRUE(d.table.GetItemCheck(1, 3));
  EXPECT_FALSE(g.GetItemState(2, 3) & CGridCell::kReadOnly);
  // Looks at channel 2 and the other range column, so unlocking has to reach past the cell tested
  // above.
  EXPECT_EQ(g.GetItemBkColour(3, 4), kGridDefaultColour);
  // The opposite direction: unchecking a column that started out checked locks its cells.
  d.table.SetItemCheck(1, 2, false);
  e->OnGridCellChanged(1, 2, d.table);
  EXPECT_TRUE(g.GetItemState(2, 2) & CGridCell::kReadOnly);
}

TEST(HeaderEditor, LuranRewriteChangesOnlyTheEditedFieldsAndKeepsTheFirstBackup) {
  Doc d;
  d.add("A.RMS", 100);
  // Both files are read before the editor opens, as the state that the backup and the sample file
  // are compared with.
  const std::string header = kvtest::readBytes(d.dir / "A.RMS");
  const std::string data = kvtest::readBytes(d.dir / "A.DTA");
  auto e = d.open();
  d.table.SetItemText(3, 2, "Kraft");  // channel 2
  d.table.SetItemText(3, 5, "N");
  ASSERT_EQ(e->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Saved) << (d.report.texts().empty() ? "" : d.report.texts()[0]);
  const std::string now = kvtest::readBytes(d.dir / "A.RMS");
  EXPECT_EQ(kvtest::readBytes(d.dir / "A.DTA"), data);
  EXPECT_EQ(kvtest::readBytes(d.dir / "A.hea"), header);
  // Equal sizes come first, because a header that grew or shrank would make the byte offsets below
  // meaningless.
  ASSERT_EQ(now.size(), header.size());
  // Channel 2's record: the name at 40..55, the unit at 56..63.
  const std::size_t rec2 = 256 + 168;
  for (const auto& [from, to] : differences(header, now)) {
    EXPECT_GE(from, rec2 + 40) << from << ".." << to;
    // The range end is exclusive, so 488 itself is still allowed.
    EXPECT_LE(to, rec2 + 64) << to;
  }
  const auto s = ftest::readSeries(d.dir / "A.RMS");
  EXPECT_EQ(s.names[1], "Kraft");
  EXPECT_EQ(s.units[1], "N");
  EXPECT_EQ(s.names[0], "Ch1");

  // A second save leaves the first backup alone.
  auto again = d.open();
  d.table.SetItemText(2, 2, "Weg");
  ASSERT_EQ(again->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Saved);
  // The header on disk already held "Kraft" before this save, so a backup taken anew would differ
  // from the original bytes.
  EXPECT_EQ(kvtest::readBytes(d.dir / "A.hea"), header);
}

TEST(HeaderEditor, ProjectKeepsEachRateUnlessEnteredAndAsksBeforeUnifyingRanges) {
  Doc d;
  d.add("A.RSP", 300, 2, 256.0);
  d.add("B.RSP", 300, 2, 512.0);
  auto e = d.open();
  e->SetProjectMode(1);
  d.table.SetItemText(2, 2, "Links");
  ASSERT_EQ(e->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Saved);
  EXPECT_TRUE(d.report.requests().empty());  // ranges not checked: nothing asked
  // The first file runs at 256 Hz; its rate must not spread to the second one when only a name was
  // edited.
  EXPECT_DOUBLE_EQ(ftest::readSeries(d.dir / "B.RSP").rate, 512.0);
  EXPECT_EQ(ftest::readSeries(d.dir / "B.RSP").names[0], "Links");

  // The range columns checked: the question; No writes nothing.
  const std::string before = kvtest::readBytes(d.dir / "B.RSP");
  d.table.SetItemCheck(1, 3, true);
  e->OnGridCellChanged(1, 3, d.table);
  d.table.SetItemText(2, 3, "-7");
  d.table.SetItemText(2, 4, "7");
  // Answers are queued before the call that asks, as OnOK puts its question while it runs.
  d.report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_EQ(e->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Declined);
  EXPECT_EQ(kvtest::readBytes(d.dir / "B.RSP"), before);

  // An entered rate goes into every file; the samples stay.
  d.c.text[EditC::kRateEntry] = "1000";
  e->OnEnterSampleRate(d.c);
  EXPECT_EQ(d.c.Text(EditC::kRate), "1000 Hz");
  // The range columns are still checked from the step before, so this save asks again.
  d.report.queueAnswer(kv::MsgAnswer::Yes);
  ASSERT_EQ(e->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Saved);
  for (const char* name : {"A.RSP", "B.RSP"}) {
    const auto s = ftest::readSeries(d.dir / name);
    EXPECT_DOUBLE_EQ(s.rate, 1000.0) << name;
    EXPECT_NEAR(s.ranges[0], 7.0, 0.01) << name;
    // Index [1][100] is channel 2, sample 101, with value 13. Channel 2 is used because its range
    // was left at ±50, while channel 1 now has ±7. The tolerance is about 0.00076.
    EXPECT_NEAR(s.values[1][100], editWave(101, 2), ftest::halfStep(50.0)) << name;
  }
}

TEST(HeaderEditor, DriveWithHalfFramesAndResponseRewriteTheKeys) {
  Doc d;
  d.add("A.RSP", 300, 2);
  const auto before = htest::rpcKeys(kvtest::readBytes(d.dir / "A.RSP"));
  // Header blocks are 512 bytes, so this is the offset of the first sample byte.
  const std::size_t dataStart = std::stoul(before.at("NUM_HEADER_BLOCKS")) * 512;
  const std::string data = kvtest::readBytes(d.dir / "A.RSP").substr(dataStart);
  auto e = d.open();
  e->OnTimeTypeChanged(EditC::kDrive, d.c);
  EXPECT_TRUE(d.c.IsEnabled(EditC::kHalfFrames));
  d.c.checked[EditC::kHalfFrames] = true;
  ASSERT_EQ(e->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Saved);
  auto k = htest::rpcKeys(kvtest::readBytes(d.dir / "A.RSP"));
  EXPECT_EQ(k["TIME_TYPE"], "DRIVE");
  EXPECT_EQ(k["HALF_FRAMES"], "1");
  // Half frames cost one frame in the count: 3000 samples in frames of 1024 make 3, which becomes
  // 2.
  EXPECT_EQ(std::stoi(k["FRAMES"]), std::stoi(before.at("FRAMES")) - 1);
  EXPECT_EQ(k["DELTA_T"], before.at("DELTA_T"));
  // Cutting at the old offset also proves that the samples did not move.
  EXPECT_EQ(kvtest::readBytes(d.dir / "A.RSP").substr(dataStart), data);

  auto back = d.open();
  // The half-frames box is not cleared by the test; choosing the response type alone has to bring
  // the key back to 0 and restore the frame count.
  back->OnTimeTypeChanged(EditC::kResponse, d.c);
  ASSERT_EQ(back->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Saved);
  k = htest::rpcKeys(kvtest::readBytes(d.dir / "A.RSP"));
  EXPECT_EQ(k["TIME_TYPE"], "RESPONSE");
  EXPECT_EQ(k["HALF_FRAMES"], "0");
  EXPECT_EQ(k["FRAMES"], before.at("FRAMES"));
}

TEST(HeaderEditor, AFileThatCannotBeWrittenStopsTheSaveAndIsNamed) {
  Doc d;
  d.add("A.RMS", 100);
  d.add("B.RMS", 100);
  d.add("C.RMS", 100, 2);  // fewer channels than the table
  auto e = d.open();
  d.table.SetItemText(2, 2, "Neu");
  // Files are written in document order, so A and B are done when C stops the save, and they keep
  // their new headers.
  EXPECT_EQ(e->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Stopped);
  ASSERT_EQ(d.report.texts().size(), 1u);
  const std::string text = d.report.texts()[0];
  EXPECT_NE(text.find("C.RMS"), std::string::npos) << text;
  EXPECT_NE(text.find("A.RMS"), std::string::npos) << text;  // written before the stop
  EXPECT_EQ(e->WrittenFiles().size(), 2u);
  EXPECT_EQ(ftest::readSeries(d.dir / "C.RMS").names[0], "Ch1");
}

TEST(HeaderEditor, AReadOnlyFirstFileLocksSaving) {
  Doc r;
  r.add("R.RMS", 100);
  // Root ignores permission bits, so the file would still be writable and the lock could not be
  // seen.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  ::chmod((r.dir / "R.RMS").c_str(), 0444);
  auto ro = r.open();
  EXPECT_TRUE(ro->ReadOnly());
  EXPECT_FALSE(r.c.IsEnabled(EditC::kSave));
}

TEST(HeaderEditor, EntriesAreCheckedAndTheLengthOfASingleFileIsWritten) {
  Doc d;
  d.add("A.RMS", 100);
  auto e = d.open();
  for (const char* bad : {"0", "abc"}) {
    // Cleared in each round so that the count of one belongs to this entry alone.
    d.report.clear();
    d.c.text[EditC::kRateEntry] = bad;
    e->OnEnterSampleRate(d.c);
    EXPECT_EQ(d.report.texts().size(), 1u);
  }
  e->OnShowPoints(d.c);
  EXPECT_EQ(d.c.Text(EditC::kLength), "3000 Pt");
  d.c.text[EditC::kLength] = "5";
  e->OnEnterLength(d.c);
  EXPECT_EQ(d.c.Text(EditC::kLength), "5 Pt");
  ASSERT_EQ(e->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Saved);
  const auto s = ftest::readSeries(d.dir / "A.RMS");
  // LURAN keeps the exact count, without the padding to whole frames that RPC III files have.
  EXPECT_EQ(s.values[0].size(), 5u);
}

TEST(HeaderEditor, NewFramingLaysOutEveryRpcFileAgainBeforeTheHeadersAreWritten) {
  Doc d;
  d.add("A.RSP", 300);
  d.add("B.RSP", 300);
  d.add("L.RMS", 100);  // no framing: left as it is
  const auto a = ftest::readSeries(d.dir / "A.RSP");
  const std::string luranData = kvtest::readBytes(d.dir / "L.DTA");
  auto e = d.open();
  EXPECT_EQ(d.c.Text(EditC::kPointsPerFrame), "1024");
  EXPECT_EQ(d.c.Text(EditC::kPointsPerGroup), "2048");
  EXPECT_TRUE(d.c.IsEnabled(EditC::kPointsPerFrame));
  // Points per group never falls below points per frame, from either list.
  d.c.text[EditC::kPointsPerFrame] = "4096";
  // 4096 points per frame exceed the 2048 per group, so the group is raised; in the next step a
  // group of 1024 pulls the frame down instead.
  e->OnPointsPerFrameChanged(d.c);
  EXPECT_EQ(d.c.Text(EditC::kPointsPerGroup), "4096");
  d.c.text[EditC::kPointsPerGroup] = "1024";
  e->OnPointsPerGroupChanged(d.c);
  EXPECT_EQ(d.c.Text(EditC::kPointsPerFrame), "1024");
  d.c.text[EditC::kPointsPerFrame] = "512";
  e->OnPointsPerFrameChanged(d.c);
  d.c.text[EditC::kPointsPerGroup] = "4096";
  // Raising the group leaves a smaller frame alone, so the save runs with 512 and 4096.
  e->OnPointsPerGroupChanged(d.c);
  EXPECT_EQ(d.c.Text(EditC::kPointsPerFrame), "512");

  d.table.SetItemText(2, 2, "Neu");
  ASSERT_EQ(e->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Saved) << (d.report.texts().empty() ? "" : d.report.texts()[0]);
  // Two of the three files: the LURAN file gets the new name but is not laid out again.
  EXPECT_EQ(e->ReframedFiles().size(), 2u);
  for (const char* name : {"A.RSP", "B.RSP"}) {
    const auto k = htest::rpcKeys(kvtest::readBytes(d.dir / name));
    EXPECT_EQ(k.at("PTS_PER_FRAME"), "512") << name;
    EXPECT_EQ(k.at("PTS_PER_GROUP"), "4096") << name;
    const auto s = ftest::readSeries(d.dir / name);
    EXPECT_EQ(s.names[0], "Neu") << name;
    ASSERT_EQ(s.values.size(), 3u);
    for (int c = 0; c < 3; ++c) {
      // At least, not exactly, 3000: whole frames of 512 already need 6 × 512 = 3072 samples.
      ASSERT_GE(s.values[c].size(), 3000u);
      // The stored values moved unchanged: exactly the old readings.
      EXPECT_TRUE(std::equal(a.values[c].begin(), a.values[c].begin() + 3000, s.values[c].begin())) << name << " " << c;
    }
  }
  EXPECT_EQ(kvtest::readBytes(d.dir / "L.DTA"), luranData);
  EXPECT_EQ(ftest::readSeries(d.dir / "L.RMS").names[0], "Neu");

  // The lists now show the files' framing: a second save rewrites no samples.
  auto again = d.open();
  EXPECT_EQ(d.c.Text(EditC::kPointsPerFrame), "512");
  ASSERT_EQ(again->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Saved);
  // Only a framing that differs from the file's own causes a new layout.
  EXPECT_TRUE(again->ReframedFiles().empty());
}

TEST(HeaderEditor, AFileThatCannotBeReframedStopsTheSaveBeforeAnyHeader) {
  Doc d;
  d.add("A.RSP", 300);
  d.add("B.RSP", 300);
  // B's header ends before the records it announces.
  std::filesystem::resize_file(d.dir / "B.RSP", 700);
  // Read after the cut, so the later comparison is with the shortened file.
  const std::string b = kvtest::readBytes(d.dir / "B.RSP");
  // Opening succeeds although B is damaged, and the failure appears only on saving.
  auto e = d.open();
  d.c.text[EditC::kPointsPerFrame] = "2048";
  e->OnPointsPerFrameChanged(d.c);
  d.table.SetItemText(2, 2, "Neu");
  EXPECT_EQ(e->OnOK(d.c, d.table), CHeaderEdit::SaveResult::Stopped);
  ASSERT_EQ(d.report.texts().size(), 1u);
  const std::string text = d.report.texts()[0];
  EXPECT_NE(text.find("B.RSP:"), std::string::npos) << text;
  EXPECT_NE(text.find("Neu gerahmt wurden:\n" + d.doc.m_folder + "A.RSP"), std::string::npos) << text;
  EXPECT_NE(text.find("Kein Header wurde geändert."), std::string::npos) << text;
  EXPECT_EQ(kvtest::readBytes(d.dir / "B.RSP"), b);
  const auto a = ftest::readSeries(d.dir / "A.RSP");
  EXPECT_EQ(a.names[0], "Ch1");  // the header pass did not run
  // A keeps its new framing although the save stopped: framing is finished file by file and not
  // rolled back, which is why the message lists the files already done.
  EXPECT_EQ(htest::rpcKeys(kvtest::readBytes(d.dir / "A.RSP")).at("PTS_PER_FRAME"), "2048");
}

}  // namespace
