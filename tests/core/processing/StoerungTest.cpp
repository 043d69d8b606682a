// Fault repair: the two detectors on hand-made disturbances, the straight-line repair, and the
// run over copies (names, data files, refused and cancelled runs).
#include "core/processing/Stoerung.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ProcessingFixture.h"

using namespace proctest;
namespace fs = std::filesystem;

namespace {

using V = std::vector<double>;

double sine(std::uint64_t s) { return 10.0 * std::sin(6.283185307179586 * static_cast<double>(s) / 50.0); }

class StoerungTest : public RunTest {
 protected:
  // Channel 1 a sine with the disturbance `bump` added, channel 2 the clean sine, as floats.
  void write(const std::string& name, std::uint64_t samples, const Value& bump, int code = FT_LURAN) {
    SignalSpec spec;
    spec.code = code;
    spec.channels = 2;
    spec.samples = samples;
    writeSignal(dir.path(), name, spec, [&](std::uint64_t s, int c) {
      return sine(s) + (c == 1 ? bump(s, c) : 0.0);
    });
  }
  std::unique_ptr<CInputfile> open(const std::string& name) { return openOutput(dir / name); }
};

Value spikeAt(std::uint64_t at, double height) {
  return [=](std::uint64_t s, int) { return s == at ? height : 0.0; };
}
Value plateau(std::uint64_t from, std::uint64_t to, double height) {
  return [=](std::uint64_t s, int) { return s >= from && s < to ? height : 0.0; };
}

}  // namespace

TEST_F(StoerungTest, FaultDetectorFramesSpikesAndShortPlateaus) {
  struct Case {
    const char* what;
    Value bump;
    bool found;
    std::uint64_t start, end;
  } cases[] = {
      {"spike", spikeAt(100, 80.0), true, 99, 101},
      {"spike near the window's end", spikeAt(240, -80.0), true, 239, 241},
      {"plateau of 4", plateau(300, 304, 60.0), true, 299, 304},
      {"plateau of 7", plateau(300, 307, 60.0), false, 0, 0},
      {"clean", [](std::uint64_t, int) { return 0.0; }, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("A.RMS", 1000, c.bump);
    auto f = open("A.RMS");
    ASSERT_TRUE(f);
    std::uint64_t start = 1, end = 0;
    EXPECT_EQ(CSpike().FindFault(1, *f, start, end), c.found);
    if (c.found) {
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(end, c.end);
    } else {
      // The start followed the windows to the last one that fitted.
      EXPECT_GT(start + CSpike::kWindow, f->GetSampleCount());
    }
  }
}

TEST_F(StoerungTest, FaultDetectorIgnoresConstantAndShortChannels) {
  SignalSpec spec;
  spec.samples = 2000;
  writeSignal(dir.path(), "C.RMS", spec, [](std::uint64_t, int) { return 5.0; });
  auto f = open("C.RMS");
  std::uint64_t start = 1, end = 0;
  EXPECT_FALSE(CSpike().FindFault(1, *f, start, end));
  spec.samples = 250;  // one difference short of a window
  writeSignal(dir.path(), "S.RMS", spec, [](std::uint64_t s, int) { return s == 100 ? 1e3 : 0.0; });
  auto g = open("S.RMS");
  start = 1;
  EXPECT_FALSE(CSpike().FindFault(1, *g, start, end));
  EXPECT_EQ(start, 1u);
}

TEST_F(StoerungTest, SpikeTestNeedsBothStepsBeyondTheThresholdOnOneSide) {
  struct Case {
    V x;
    double g;
    bool found;
    std::uint64_t start;
  } cases[] = {
      {{0, 0, 5, 0, 0}, 1.0, true, 2},     // peak at sample 3
      {{0, 0, -5, 0, 0}, -1.0, true, 2},   // trough, threshold taken as its size
      {{0, 5, 10, 15, 20}, 1.0, false, 0}, // a ramp: steps of opposite sign seen from the middle
      {{0, 5, 4, 9, 0}, 1.0, true, 3},     // the first peak's second step is not beyond the threshold
      {{0, 0, 0, 0, 5}, 1.0, false, 0},    // the jump at the end has no sample after it
  };
  for (const Case& c : cases) {
    SignalSpec spec;
    spec.samples = c.x.size();
    writeSignal(dir.path(), "P.RMS", spec, [&](std::uint64_t s, int) { return c.x[s - 1]; });
    auto f = open("P.RMS");
    std::uint64_t start = 1, end = 0;
    ASSERT_EQ(CSpike().FindSpike(1, *f, start, end, c.g), c.found) << c.start;
    if (c.found) {
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(end, c.start + 2);
    }
  }
}

TEST_F(StoerungTest, RunRepairsSelectedChannelsOfCopiesOnly) {
  write("A.RMS", 1000, [](std::uint64_t s, int) {
    return (s == 100 ? 80.0 : 0.0) + (s >= 600 && s < 604 ? 60.0 : 0.0);
  });
  const std::string input = fileBytes(dir / "A.RMS") + fileBytes(dir / "A.DTA");
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  CStoerung cmd(doc, report);
  ASSERT_TRUE(cmd.IsReady());
  EXPECT_EQ(cmd.OutputName(), "A_CO.RMS");
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  EXPECT_EQ(fileBytes(dir / "A.RMS") + fileBytes(dir / "A.DTA"), input) << "the input is untouched";
  ASSERT_TRUE(fs::exists(dir / "A_CO.DTA"));
  const V y = channel(dir / "A_CO.RMS", 1), clean = channel(dir / "A_CO.RMS", 2);
  ASSERT_EQ(y.size(), 1000u);
  // The spike's sample is the mean of its neighbours; the plateau a line from 599 to 604.
  EXPECT_NEAR(y[99], 0.5 * (sine(99) + sine(101)), 1e-5);
  for (std::uint64_t s = 600; s < 604; ++s)
    EXPECT_NEAR(y[s - 1], sine(599) + (sine(604) - sine(599)) * static_cast<double>(s - 599) / 5.0, 1e-5) << s;
  // Everything else, ends of the repairs included, is the input's.
  for (std::uint64_t s : {1u, 98u, 99u, 101u, 599u, 604u, 1000u}) EXPECT_NEAR(y[s - 1], sine(s), 1e-5) << s;
  for (std::uint64_t s = 1; s <= 1000; ++s) ASSERT_NEAR(clean[s - 1], sine(s), 1e-5) << s;
  EXPECT_TRUE(cmd.Log().Close());
}

TEST_F(StoerungTest, UnselectedChannelsAndShortFilesKeepTheirBytes) {
  write("A.RMS", 1000, spikeAt(100, 80.0));
  write("B.RMS", 200, spikeAt(100, 80.0));
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  CStoerung cmd(doc, report);
  cmd.Selection()[1] = 0;
  // An output left over from an earlier run is replaced.
  std::ofstream(dir / "B_CO.DTA") << "old";
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  EXPECT_EQ(fileBytes(dir / "A_CO.DTA"), fileBytes(dir / "A.DTA"));
  EXPECT_EQ(fileBytes(dir / "B_CO.DTA"), fileBytes(dir / "B.DTA"));

  CStoerung all(doc, report);
  ASSERT_TRUE(all.ProcessFiles(progress));
  EXPECT_NE(fileBytes(dir / "A_CO.DTA"), fileBytes(dir / "A.DTA"));
  EXPECT_EQ(fileBytes(dir / "B_CO.DTA"), fileBytes(dir / "B.DTA")) << "fewer than 251 samples: no window";
}

TEST_F(StoerungTest, RpcCopyIsOneFileAndIsRepaired) {
  write("R.RSP", 1024, spikeAt(500, -80.0), FT_RPC);  // whole RPC III frames
  CKolvarDoc doc = document(dir.path(), {record("R.RSP", FT_RPC)});
  CStoerung cmd(doc, report);
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  const V y = channel(dir / "R_CO.RSP", 1);
  ASSERT_EQ(y.size(), 1024u);
  EXPECT_NEAR(y[499], 0.5 * (sine(499) + sine(501)), 1e-5);
}

// The copy may not go onto the input: by its name, by its name in another case, or through a
// link to it. The message names both files.
TEST_F(StoerungTest, CopyOntoTheInputIsRefused) {
  write("A.RMS", 1000, spikeAt(100, 80.0));
  const std::string input = fileBytes(dir / "A.DTA");
  fs::create_symlink(dir / "A.RMS", dir / "L.RMS");
  for (const char* output : {"A.RMS", "a.rms", "L.RMS"}) {
    report.clear();
    CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
    CStoerung cmd(doc, report);
    cmd.SetOutputName(output);
    EXPECT_FALSE(cmd.ProcessFiles(progress)) << output;
    ASSERT_EQ(report.requests().size(), 1u) << output;
    const std::string said = report.requests()[0].text;
    EXPECT_NE(said.find(output), std::string::npos) << said;
    EXPECT_NE(said.find("A.RMS überschreiben"), std::string::npos) << said;
    EXPECT_EQ(fileBytes(dir / "A.DTA"), input) << output;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "L.RMS"));
  EXPECT_FALSE(fs::exists(dir / "a.rms"));
}

TEST_F(StoerungTest, CancelStopsTheRunBeforeTheNextCopy) {
  write("A.RMS", 1000, spikeAt(100, 80.0));
  write("B.RMS", 1000, spikeAt(100, 80.0));
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  CStoerung cmd(doc, report);
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_FALSE(cmd.ProcessFiles(progress));
  EXPECT_TRUE(fs::exists(dir / "A_CO.RMS"));
  EXPECT_FALSE(fs::exists(dir / "B_CO.RMS"));
  EXPECT_TRUE(cmd.Log().Close());
  EXPECT_EQ(fileBytes(dir / "A.LOG").find("REPORT END FAULT DETECTION"), std::string::npos);
}

TEST_F(StoerungTest, LineKeepsItsEndsAndOrdersThem) {
  SignalSpec spec;
  spec.channels = 2;
  spec.samples = 10;
  writeSignal(dir.path(), "L.RMS", spec, [](std::uint64_t s, int c) { return c * 100.0 + static_cast<double>(s); });
  {
    std::unique_ptr<CInputfile> f(CreateInputFile(CFilename((dir / "L.RMS").string()), FT_LURAN));
    ASSERT_TRUE(f && f->Open(CFile::modeReadWrite | CFile::typeBinary, true) && f->ReadHeader(0));
    f->AllocateBuffers(nullptr, 0, 0);
    CStoerung::InterpolateRange(*f, 1, 7, 3, 0.0, 40.0);   // reversed: 40 at 3, 0 at 7
    CStoerung::InterpolateRange(*f, 1, 9, 9, -1.0, -1.0);  // equal ends: nothing
    CStoerung::InterpolateRange(*f, 1, 8, 50, 0.0, 0.0);   // beyond the file: up to sample 10
    f->FreeBuffers();
    f->Close();
  }
  const V y = channel(dir / "L.RMS", 1), other = channel(dir / "L.RMS", 2);
  const V expected = {101, 102, 40, 30, 20, 10, 0, 0, 0, 0};
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_NEAR(y[i], expected[i], 1e-5) << i;
    EXPECT_NEAR(other[i], 201.0 + static_cast<double>(i), 1e-5);
  }
}
