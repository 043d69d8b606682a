// The peak-valley slicer: the marked samples of the range and no byte beyond it, channels in
// the list's order, a header that states what was written, short marker files and a cancel.
#include "core/processing/PVSlice.h"

#include <fstream>

#include "ProcessingFixture.h"

using namespace proctest;

namespace {

// A marker file as the counting leaves it: bytes 0..last+1, then the number of marks.
void writeMarkers(const std::filesystem::path& path, std::uint64_t last,
                  const std::vector<std::uint64_t>& marked, std::uint32_t storedCount) {
  std::string bytes(static_cast<std::size_t>(last) + 2, '\0');
  for (std::uint64_t i : marked) bytes[static_cast<std::size_t>(i)] = 1;
  for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>(storedCount >> (8 * b)));
  std::ofstream(path, std::ios::binary) << bytes;
}

class PVSliceTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    SignalSpec spec;
    spec.channels = 3;
    spec.samples = 20;
    writeSignal(dir.path(), "IN.RMS", spec,
                [](std::uint64_t s, int c) { return 100.0 * c + static_cast<double>(s); });
  }
  int slice(std::uint64_t end, const std::filesystem::path& markers) {
    const CKolvarDoc doc = document(dir.path(), {record("IN.RMS", FT_LURAN, 1, 20)});
    CPVSlice slicer(doc, &progress, 0);
    return slicer.WriteSlices(slicer.InputPath(), {0, 3, 1}, end,
                              CFilename((dir / "OUT.RMS").string()), CFilename(markers.string()));
  }
};

}  // namespace

TEST_F(PVSliceTest, KeepsTheMarkedSamplesOfTheRangeInListOrder) {
  // Sample 21 (one past the range) is marked too, and the stored count includes it.
  writeMarkers(dir / "M.PV", 20, {1, 4, 5, 20, 21}, 5);
  ASSERT_EQ(slice(20, dir / "M.PV"), CPVSlice::kWritten);
  auto out = openOutput(dir / "OUT.RMS");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetChannelCount(), 2);
  EXPECT_EQ(out->GetSampleCount(), 4u);
  EXPECT_EQ(out->GetChannelName(1), "Ch3");
  EXPECT_EQ(channel(dir / "OUT.RMS", 1), (std::vector<double>{301, 304, 305, 320}));
  EXPECT_EQ(channel(dir / "OUT.RMS", 2), (std::vector<double>{101, 104, 105, 120}));
  // The data file holds exactly the samples the header states: 4 steps of 2 floats.
  EXPECT_EQ(std::filesystem::file_size(dir / "OUT.DTA"), 4u * 2u * 4u);
}

TEST_F(PVSliceTest, NoMarkGivesAHeaderWithoutSamples) {
  writeMarkers(dir / "M.PV", 20, {}, 0);
  ASSERT_EQ(slice(20, dir / "M.PV"), CPVSlice::kWritten);
  EXPECT_TRUE(std::filesystem::exists(dir / "OUT.RMS"));
  EXPECT_EQ(std::filesystem::file_size(dir / "OUT.DTA"), 0u);
}

TEST_F(PVSliceTest, MarkerFileShorterThanTheRangeIsRefused) {
  writeMarkers(dir / "M.PV", 10, {1, 2}, 2);  // covers 11 samples, the range is 20
  EXPECT_EQ(slice(20, dir / "M.PV"), CPVSlice::kFailed);
  EXPECT_FALSE(std::filesystem::exists(dir / "OUT.RMS"));
  EXPECT_EQ(slice(20, dir / "NONE.PV"), CPVSlice::kFailed);
  ASSERT_EQ(report.requests().size(), 2u);
  EXPECT_EQ(report.requests()[1].text, (dir / "NONE.PV").string() + ": konnte Datei nicht öffnen !!");
}

// The slices may not go over the recording or the marker file: both keep their bytes.
TEST_F(PVSliceTest, AnOutputThatIsAnInputIsRefused) {
  writeMarkers(dir / "M.PV", 20, {3, 4}, 2);
  const std::string recording = kvtest::readBytes(dir / "IN.DTA"), markers = kvtest::readBytes(dir / "M.PV");
  for (const char* output : {"in.rms", "M.PV"}) {
    report.clear();
    const CKolvarDoc doc = document(dir.path(), {record("IN.RMS", FT_LURAN, 1, 20)});
    CPVSlice slicer(doc, &progress, 0);
    EXPECT_EQ(slicer.WriteSlices(slicer.InputPath(), {0, 3, 1}, 20, CFilename((dir / output).string()),
                                 CFilename((dir / "M.PV").string())),
              CPVSlice::kFailed)
        << output;
    ASSERT_EQ(report.requests().size(), 1u) << output;
    EXPECT_NE(report.requests()[0].text.find("würde die Eingabedatei"), std::string::npos) << report.requests()[0].text;
  }
  EXPECT_EQ(kvtest::readBytes(dir / "IN.DTA"), recording);
  EXPECT_EQ(kvtest::readBytes(dir / "M.PV"), markers);
}

TEST_F(PVSliceTest, CancelReturnsItsOwnCodeAndLeavesNoOutput) {
  writeMarkers(dir / "M.PV", 20, {1, 2, 3}, 3);
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::Yes);
  clock.advance(5);
  progress.SetPercent(0);
  ASSERT_TRUE(progress.IsCancelled());
  EXPECT_EQ(slice(20, dir / "M.PV"), CPVSlice::kCancelled);
  EXPECT_FALSE(std::filesystem::exists(dir / "OUT.RMS"));
  EXPECT_FALSE(std::filesystem::exists(dir / "OUT.DTA"));
}
