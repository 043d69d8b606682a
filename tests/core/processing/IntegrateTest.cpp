// Integration and differentiation: closed forms of constants, ramps and sines, the copied
// channels, the header of the output and the log of a run.
#include "core/processing/Integrate.h"

#include <cmath>

#include "ProcessingFixture.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"

using namespace proctest;

namespace {

// Each test writes its input files into the fixture's temporary folder, builds a document of
// records over them, drives CIntegrate2 the way its dialog would, and reads the output back from
// disk.
class IntegrateTest : public RunTest {
 protected:
  // Two channels: channel 1 from `value`, channel 2 a marker the run must copy.
  void write(const std::string& name, std::uint64_t samples, const Value& value,
             int code = FT_LURAN) {
    SignalSpec spec;
    spec.code = code;
    spec.channels = 2;
    spec.samples = samples;
    // The marker repeats every seven samples in quarter steps (sample 8 holds 0.25 again). Such
    // values are exact in binary, so a copied channel can be compared without a tolerance.
    writeSignal(dir.path(), name, spec, [&](std::uint64_t s, int c) {
      return c == 1 ? value(s, c) : 0.25 * static_cast<double>(s % 7);
    });
  }
  void run(CKolvarDoc& doc, int mode, int subtractMean, const std::string& output = "",
           const char* selection = "1 ") {
    // The channel choice reaches the command through the user profile, not through a setter, so it
    // is stored before the command is constructed.
    kv::Profile::user().writeString("Last_used", "Select_Integrate", selection);
    CIntegrate2 cmd(doc, report);
    // A failed ASSERT leaves only this helper; the calling test goes on and fails later, at its
    // missing or wrong output.
    ASSERT_TRUE(cmd.IsReady());
    cmd.SetMode(mode);
    cmd.m_subtractMean = subtractMean;
    // With an empty name AcceptOutput is not called, and the output takes its name from the input.
    if (!output.empty()) {
      ASSERT_TRUE(cmd.AcceptOutput(output));
    }
    cmd.Accept();
    cmd.ProcessFiles(progress);
  }
};

}  // namespace

// The first sample is paired with itself, so n samples give n integral steps. A constant 2 at 100
// Hz adds 0.02 per step, from 0.02 at step 1 to 4.0 at step 200.
TEST_F(IntegrateTest, ClosedFormsOfConstantsRampsAndSines) {
  const double rate = 100.0;
  struct Case {
    const char* what;
    int mode, mean;
    Value input;
    std::function<double(std::uint64_t k)> expected;  // k = 1.. output step
    double tol;
  } cases[] = {
      {"constant, mean removed", 1, 1, [](std::uint64_t, int) { return 2.0; },
       [](std::uint64_t) { return 0.0; }, 1e-9},
      {"constant, no mean", 1, 0, [](std::uint64_t, int) { return 2.0; },
       [&](std::uint64_t k) { return static_cast<double>(k) * 2.0 / rate; }, 1e-9},
      {"ramp derivative", 0, 0, [](std::uint64_t s, int) { return 0.5 * static_cast<double>(s); },
       [&](std::uint64_t) { return 0.5 * rate; }, 1e-9},
      // A sine of 1 Hz: the integral from 0 is (1 - cos wt) / w, the trapezoid error O(h^2).
      {"sine integral", 1, 0,
       [&](std::uint64_t s, int) { return std::sin(2 * M_PI * static_cast<double>(s - 1) / rate); },
       [&](std::uint64_t k) {
         // The input sine has phase 0 at sample 1, hence k - 1. The integral peaks at 2 / w =
         // 0.318 and the trapezoid rule is off by about (w h)^2 / 12 = 3.3e-4 of it, roughly
         // 1.05e-4, which the tolerance of 2e-4 covers.
         const double w = 2 * M_PI, t = static_cast<double>(k - 1) / rate;
         return (1 - std::cos(w * t)) / w;
       },
       2e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("A.RMS", 200, c.input);
    CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
    run(doc, c.mode, c.mean);
    // Mode 0 differentiates and appends D to the input's name; mode 1 integrates and appends I.
    const std::string out = c.mode ? "AI.RMS" : "AD.RMS";
    const std::vector<double> y = channel(dir / out, 1);
    ASSERT_EQ(y.size(), 200u);
    for (std::uint64_t k = 1; k <= y.size(); ++k)
      ASSERT_NEAR(y[k - 1], c.expected(k), c.tol + 1e-6 * std::fabs(c.expected(k))) << "step " << k;
    // The unselected channel is the input's, sample for sample.
    const std::vector<double> marker = channel(dir / out, 2);
    for (std::uint64_t k = 1; k <= marker.size(); ++k)
      ASSERT_EQ(marker[k - 1], 0.25 * static_cast<double>(k % 7));
  }
}

// Five integrated channels (a group of four and one more) and a copied one, with the mean
// removed, over several pieces and output blocks: every sample, and the ranges a 16-bit output
// stores, against the trapezoid sums written here. Float outputs are written in one pass less
// (their header after the samples).
TEST_F(IntegrateTest, RangesAndSamplesOfFloatAndIntegerOutputs) {
  const double rate = 100.0;
  struct Case {
    const char *what, *input, *output;
    int code, dataType;
  } cases[] = {{"LURAN float", "M.RMS", "MI.RMS", FT_LURAN, 2},
               {"RPC III float", "M.RSP", "MI.RSP", FT_RPC, 2},
               {"RPC III 16-bit", "M.RSP", "MI.RSP", FT_RPC, 1}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    const int dataType = cs.dataType;
    SignalSpec spec;
    spec.code = cs.code;
    spec.channels = 6;
    // 40960 is 40 frames of 1024, so an RPC file needs no fill samples that would change its
    // length or its mean.
    spec.samples = 40960;  // whole frames, several pieces and blocks
    spec.dataType = dataType;
    // The offset 0.1 c gives every channel a mean to remove; left in, it would let channel 1 drift
    // by about 41 over the 409.6 s. Amplitude and frequency depend on c, so swapped channels show
    // up.
    writeSignal(dir.path(), cs.input, spec, [](std::uint64_t s, int c) {
      return c * std::sin(0.0007 * c * static_cast<double>(s)) + 0.1 * c;
    });
    CKolvarDoc doc = document(dir.path(), {record(cs.input, cs.code)});
    run(doc, 1, 1, "", "1 2 3 4 5 ");
    auto out = openOutput(dir / cs.output);
    ASSERT_TRUE(out);
    for (int c = 1; c <= 6; ++c) {
      SCOPED_TRACE(c);
      // The input is read back instead of computed again, so the rounding of a 16-bit input is in
      // the expected values too.
      const std::vector<double> x = channel(dir / cs.input, c), y = channel(dir / cs.output, c);
      ASSERT_EQ(y.size(), x.size());
      // Channel 6 is not selected and must come back exactly, in the 16-bit case as well.
      if (c == 6) {
        EXPECT_EQ(y, x);
        continue;
      }
      double total = 0.0;
      // The mean is that of the trapezoids, not of the samples. For 2, 4, 6 the trapezoids are 2,
      // 3, 5 with mean 10/3, while the samples have mean 4. Subtracting it brings the last
      // integrated value back to 0, apart from rounding.
      for (std::size_t k = 0; k < x.size(); ++k) total += (x[k] + x[k ? k - 1 : 0]) * 0.5;
      const double mean = total / static_cast<double>(x.size());
      double s = 0.0, hi = -1e300, lo = 1e300;
      std::vector<double> expected(x.size());
      for (std::size_t k = 0; k < x.size(); ++k) {
        s += (x[k] + x[k ? k - 1 : 0]) * 0.5 - mean;
        expected[k] = s / rate;
        hi = std::max(hi, s / rate);
        lo = std::min(lo, s / rate);
      }
      // The half range is the largest magnitude plus a tenth of the span: hi = 3 and lo = -1 give
      // 3 + 0.4 = 3.4.
      const double e = std::max(std::fabs(hi), std::fabs(lo)) + 0.1 * (hi - lo);
      // Float channels keep no range of their own; a 16-bit one is stored in it.
      if (dataType == 1) {
        EXPECT_NEAR(out->GetHalfRange(c), e, 1e-6 * e);
      }
      // A signed 16-bit value has about 32768 steps per half range, so e / 16000 allows roughly
      // two steps.
      const double tol = dataType == 2 ? 1e-5 * e : e / 16000.0;
      for (std::size_t k = 0; k < y.size(); ++k) ASSERT_NEAR(y[k], expected[k], tol) << "step " << k + 1;
    }
    // Both RPC cases write MI.RSP. The reader is released first and the file removed, so that the
    // next case cannot pass on the output of the one before.
    out.reset();
    std::filesystem::remove(dir / cs.output);
  }
}

TEST_F(IntegrateTest, RangeOfARecordAndTheOutputHeader) {
  // A range starting at sample 0 is read from sample 1; the end bounds the output.
  write("B.RMS", 50, [](std::uint64_t s, int) { return static_cast<double>(s); });
  // Samples 1 to 20 give 20 outputs, not 21, although the range is written as 0 to 20 and the file
  // holds 50.
  CKolvarDoc doc = document(dir.path(), {record("B.RMS", FT_LURAN, 0, 20)});
  run(doc, 0, 0);
  auto out = openOutput(dir / "BD.RMS");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetSampleCount(), 20u);
  EXPECT_NEAR(out->GetSampleRate(-1), 100.0, 1e-4);
  EXPECT_EQ(out->GetChannelCount(), 2);
  EXPECT_EQ(out->GetChannelName(1), "Ch1");
  // The first value is checked too: sample 1 has no predecessor, yet its derivative must be the
  // full slope of 100 and not 0.
  const std::vector<double> y = channel(dir / "BD.RMS", 1);
  for (double v : y) EXPECT_NEAR(v, 100.0, 1e-9);  // slope 1 per sample at 100 Hz
}

TEST_F(IntegrateTest, AProjectNamesEveryOutputFromItsInput) {
  write("P1.RMS", 10, [](std::uint64_t, int) { return 1.0; });
  write("P2.RMS", 12, [](std::uint64_t, int) { return 3.0; });
  CKolvarDoc doc = document(dir.path(), {record("P1.RMS", FT_LURAN), record("P2.RMS", FT_LURAN)});
  // With two records the name cannot be edited. The inputs differ in length and value, so mixed-up
  // outputs would fail: P2 ends at 12 * 0.03 = 0.36, P1 has only 10 samples.
  CIntegrate2 cmd(doc, report);
  EXPECT_FALSE(cmd.OutputNameEditable());
  cmd.SetMode(1);
  cmd.m_subtractMean = 0;
  cmd.Accept();
  cmd.ProcessFiles(progress);
  EXPECT_EQ(channel(dir / "P1I.RMS", 1).size(), 10u);
  const std::vector<double> y = channel(dir / "P2I.RMS", 1);
  ASSERT_EQ(y.size(), 12u);
  EXPECT_NEAR(y.back(), 12 * 3.0 / 100.0, 1e-6);
}

TEST_F(IntegrateTest, RpcOutputTypedAsRmsIsWrittenAsRsp) {
  EXPECT_EQ(CIntegrate2::RpcOutputName("RUNI.RMS", FT_RPC), "RUNI.RSP");
  EXPECT_EQ(CIntegrate2::RpcOutputName("RUNI.RMS", FT_LURAN), "RUNI.RMS");
  write("R.RSP", 30, [](std::uint64_t, int) { return 1.0; }, FT_RPC);
  CKolvarDoc doc = document(dir.path(), {record("R.RSP", FT_RPC)});
  run(doc, 1, 0, "R_INT.RMS");
  const std::vector<double> y = channel(dir / "R_INT.RSP", 1);  // whole frames of 1024
  ASSERT_EQ(y.size(), 1024u);
  // Index 29 is the last of the 30 samples written, 30 * 0.01 = 0.3. The 994 behind it fill up the
  // frame and are not compared.
  EXPECT_NEAR(y[29], 30.0 / 100.0, 1e-4);
  EXPECT_FALSE(std::filesystem::exists(dir / "R_INT.RMS"));
}

TEST_F(IntegrateTest, OverwriteQuestionKeepsTheDialogOpenUnlessYes) {
  write("C.RMS", 10, [](std::uint64_t, int) { return 1.0; });
  write("CI.RMS", 10, [](std::uint64_t, int) { return 1.0; });
  CKolvarDoc doc = document(dir.path(), {record("C.RMS", FT_LURAN)});
  CIntegrate2 cmd(doc, report);
  // The same command is asked again after each refusal, so No and Cancel must leave it able to
  // accept the name later.
  for (kv::MsgAnswer a : {kv::MsgAnswer::No, kv::MsgAnswer::Cancel}) {
    report.queueAnswer(a);
    EXPECT_FALSE(cmd.AcceptOutput("CI.RMS"));
  }
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_TRUE(cmd.AcceptOutput("CI.RMS"));
  ASSERT_EQ(report.requests().size(), 3u);
  // The literal is split after \x9C because the b and e that follow are hex digits and would be
  // read as part of the escape.
  EXPECT_EQ(report.requests()[0].text,
            doc.m_folder + "CI.RMS\n ...existieren bereits !! \n \xC3\x9C" "berschreiben ?");
  EXPECT_EQ(report.requests()[0].caption, "Achtung");
  // A name that does not exist is taken without a question.
  EXPECT_TRUE(cmd.AcceptOutput("NEW.RMS"));
  EXPECT_EQ(report.requests().size(), 3u);
}

TEST_F(IntegrateTest, OutputEqualToTheInputIsRefusedAndTheInputKept) {
  write("D.RMS", 10, [](std::uint64_t s, int) { return static_cast<double>(s); });
  const std::string before = kvtest::readBytes(dir / "D.RMS");
  CKolvarDoc doc = document(dir.path(), {record("D.RMS", FT_LURAN)});
  // D.RMS exists, so AcceptOutput asks about overwriting. The Yes gets the name past the dialog,
  // and the refusal has to come from the run itself.
  report.queueAnswer(kv::MsgAnswer::Yes);
  run(doc, 1, 0, "D.RMS");
  EXPECT_EQ(kvtest::readBytes(dir / "D.RMS"), before);
  // The log holds the umlaut as the single byte D6, whereas the overwrite question uses two UTF-8
  // bytes.
  EXPECT_NE(kvtest::readBytes(dir / "D.LOG").find("Error beim \xD6" "ffnen der Ausgabe - Datei: "),
            std::string::npos);
}

TEST_F(IntegrateTest, LogOfARunToTheCharacter) {
  write("E.RMS", 10, [](std::uint64_t, int) { return 1.0; });
  CKolvarDoc doc = document(dir.path(), {record("E.RMS", FT_LURAN)});
  run(doc, 1, 1);
  const std::string folder = doc.m_folder;
  // Start and stop are equal and the duration is 0 because the fixture's clock stands still unless
  // a test advances it. Computer and user name are queried, so the text fits any machine.
  const std::string expected =
      "Logfile created on:  " + kv::computerName() + " \r\n"
      "User              :  " + kv::userName() + " \r\n"
      "LOG: Integration - Differenation \r\n"
      "Input : E.RMS \r\n"
      "Output: " + folder + "EI.RMS \r\n"
      "Start analysis     : 16.12.26 - 09:30:00 \r\n"
      "Stop  analysis     : 16.12.26 - 09:30:00 \r\n"
      "Duration  analysis : 0 [sec]\r\n"
      "END Analysis  \r\n"
      "====================================================\r\n";
  EXPECT_EQ(kvtest::readBytes(dir / "E.LOG"), expected);
}

TEST_F(IntegrateTest, NoLogWhenLoggingIsOffAndNoDialogForAnUnreadableInput) {
  write("F.RMS", 10, [](std::uint64_t, int) { return 1.0; });
  CKolvarDoc doc = document(dir.path(), {record("F.RMS", FT_LURAN)}, false);
  run(doc, 1, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "F.LOG"));
  EXPECT_EQ(channel(dir / "FI.RMS", 1).size(), 10u);

  CKolvarDoc missing = document(dir.path(), {record("NONE.RMS", FT_LURAN)});
  // Only the constructor runs here; run() would stop at its own IsReady check.
  CIntegrate2 cmd(missing, report);
  EXPECT_FALSE(cmd.IsReady());
}

TEST_F(IntegrateTest, CancelStopsTheFileAndLogsTheCancel) {
  write("G.RMS", 200000, [](std::uint64_t, int) { return 1.0; });
  CKolvarDoc doc = document(dir.path(), {record("G.RMS", FT_LURAN)});
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::Yes);  // the cancel question
  // The steps of run() are repeated here because the cancel has to arrive between Accept and
  // ProcessFiles.
  kv::Profile::user().writeString("Last_used", "Select_Integrate", "1 ");
  CIntegrate2 cmd(doc, report);
  cmd.m_subtractMean = 0;
  cmd.Accept();
  // A cancel request is only seen when the window pumps, at least once a second.
  clock.advance(5);
  // This call pumps and takes the queued Yes, so the run starts already cancelled and the result
  // does not depend on the machine's speed.
  progress.SetPercent(0);
  EXPECT_TRUE(progress.IsCancelled());
  cmd.ProcessFiles(progress);
  const std::string log = kvtest::readBytes(dir / "G.LOG");
  EXPECT_NE(log.find("CANCEL  analysis     : "), std::string::npos) << log;
  EXPECT_NE(log.find("END Analysis  \r\n"), std::string::npos);
}
