// The function generator: rows and counts, the signal forms against textbook partial sums
// written here, the formats and the function definition files byte for byte.
#include "core/processing/Funktion.h"

#include <cmath>

#include "ProcessingFixture.h"
#include "platform/Profile.h"

using namespace proctest;

namespace {

// A generator built with nothing but the reporter takes its folders, format and rate from the
// profile, so this fixture points the profile at the test's temporary directory. That is why the
// tests find their output under `dir` without setting a path.
class FunktionTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    kv::Profile::user().writeString("Last_used", "Path", dir.path().string());
    kv::Profile::user().writeString("Last_used", "FunctionPath", dir.path().string());
    // A run stores the format it used back under this key (RowsCountsAndFormats ends with LURAN
    // there), so it has to be set again before each test.
    kv::Profile::user().writeString("Last_used", "Default_file_format", "RPC_DRIVE");
    // The rate the generator starts from is the profile's last one; other runs of this program
    // leave theirs there, so each test starts from the default text.
    kv::Profile::user().writeString("Last_used", "Frequency", "200.0");
  }
};

// The Fourier partial sums of the four periodic forms, 2000 terms, summed here independently.
double textbook(int kind, double t) {
  // Keep this exact value: it leaves pi at the ninth decimal, and the 6.283185308718 used by the
  // tests is exactly twice it. A closer pi would change 8 / (pi * pi) by about 5e-10 of its size,
  // far more than the 1e-12 the comparison allows.
  const double pi = 3.141592654359;
  double s = 0.0;
  switch (kind) {
    case CFunktioninfo::Triangle:
      // Odd harmonics with alternating signs, falling with the square of their number. At t = pi /
      // 2 each term is positive (1 + 1/9 + 1/25 ...), the sum nears pi * pi / 8, and the factor in
      // front brings the peak to 1.
      for (int k = 0; k <= 1999; ++k)
        s += std::pow(-1.0, k) * std::sin((2 * k + 1) * t) / ((2 * k + 1) * (2 * k + 1));
      return 8 / (pi * pi) * s;
    case CFunktioninfo::Rectangle:
      for (int k = 0; k <= 1999; ++k) s += std::sin((2 * k + 1) * t) / (2 * k + 1);
      return 4 / pi * s;
    case CFunktioninfo::SawRising:
      // Starts at 1 because the term divides by k. Between -pi and pi the sum tends to t / 2, so
      // the scaled form is t / pi, rising through 0; the falling form has each sign reversed.
      for (int k = 1; k <= 1999; ++k) s += std::pow(-1.0, k - 1) * std::sin(k * t) / k;
      return 2 / pi * s;
    case CFunktioninfo::SawFalling:
      for (int k = 1; k <= 1999; ++k) s += std::pow(-1.0, k) * std::sin(k * t) / k;
      return 2 / pi * s;
    default: return std::sin(t);
  }
}

}  // namespace

TEST_F(FunktionTest, SignalFormsAreThePartialSums) {
  for (int kind = 0; kind <= 4; ++kind) {
    CFunktioninfo r = CFunktioninfo::ForChannel(1);
    r.kind = kind;
    r.amplitude = 2.0;
    r.offset = 0.5;
    // Equal start and end give a constant 3 Hz, so at 100 samples a second sample n stands at the
    // angle 2 pi * 3 * n / 100. Sample 50 is one and a half turns, just where the rectangle and
    // the sawtooth jump and the partial sum lies near the middle instead of at a peak.
    r.start = r.end = 3.0;
    for (std::uint64_t n : {0u, 1u, 7u, 33u, 50u}) {
      const double t = 6.283185308718 * 3.0 * static_cast<double>(n) / 100.0;
      EXPECT_NEAR(CFunktion::Value(r, n, 100.0), 0.5 + 2.0 * textbook(kind, t), 1e-12)
          << "kind " << kind << " n " << n;
    }
  }
  // A sine of phase 90 starts at its amplitude, one of phase 0 at 0.
  CFunktioninfo s = CFunktioninfo::ForChannel(1);
  // The phase is in degrees: 90 gives the sine's maximum, which is the default amplitude of 10.
  s.phase = 90;
  EXPECT_NEAR(CFunktion::Value(s, 0, 200), 10.0, 1e-9);
  s.phase = 0;
  EXPECT_EQ(CFunktion::Value(s, 0, 200), 0.0);
  // Sweeps: linear f = start + n step, logarithmic f = start factor^n.
  CFunktioninfo lin = CFunktioninfo::ForChannel(1);
  lin.sweep = CFunktioninfo::Linear;
  lin.start = 1, lin.end = 11;
  // PrepareSweep spreads the sweep over the given number of steps: (11 - 1) / 100 = 0.1 Hz a step
  // here, and for the logarithmic sweep below the factor (100 / 1)^(1/2) = 10.
  CFunktion::PrepareSweep(lin, 100);
  EXPECT_DOUBLE_EQ(lin.linearStep, 0.1);
  CFunktioninfo lg = lin;
  lg.sweep = CFunktioninfo::Logarithmic;
  lg.start = 1, lg.end = 100;
  CFunktion::PrepareSweep(lg, 2);
  EXPECT_DOUBLE_EQ(lg.logFactor, 10.0);
  // Sample 1 has the frequency 1 * 10^1 = 10 Hz and the time 1/4 s. The angle is 2 pi times that
  // frequency times the time, not a phase summed up over the earlier samples.
  EXPECT_NEAR(CFunktion::Value(lg, 1, 4.0), 10.0 * std::sin(6.283185308718 * 10.0 / 4.0), 1e-9);
}

TEST_F(FunktionTest, RowsCountsAndFormats) {
  // The row count includes the sample at time 0: 200 * 10 + 1 = 2001, and 3 * 1.5 = 4.5 gives
  // samples 0 to 4, so 5. In RPC III 2001 rows take two frames (2048) and 5 rows one (1024). A
  // name without an extension gets the format's own; one that has it is left alone.
  struct Case {
    double rate, duration;
    int format;
    const char* name;
    const char* written;
    std::uint64_t rows, stored;  // RPC III stores whole frames of 1024 points
    const char* timeType;
  } cases[] = {
      {200, 10, 1, "TEST", "TEST.DRV", 2001, 2048, "DRIVE"},
      {3, 1.5, 2, "R.RSP", "R.RSP", 5, 1024, "RESPONSE"},
      {200, 10, 0, "L", "L.RMS", 2001, 2001, ""},
      {3, 1.5, 0, "M.RMS", "M.RMS", 5, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    CFunktion gen(report);
    gen.m_rate = c.rate;
    gen.m_duration = c.duration;
    gen.SetFormatIndex(c.format);
    gen.SetResultName(c.name);
    ASSERT_TRUE(gen.ProcessFiles(progress));
    EXPECT_EQ(gen.OutputPath(), CFilename(gen.m_resultFolder + c.written));
    auto out = openOutput(dir / c.written);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetSampleCount(), c.stored);
    EXPECT_EQ(out->GetSampleCount(1), c.stored);
    EXPECT_NEAR(out->GetSampleRate(-1), c.rate, 1e-6 * c.rate);
    EXPECT_EQ(out->GetChannelName(1), "Channel_1");
    if (*c.timeType) {
      EXPECT_EQ(out->GetHeaderValue("TIME_TYPE"), c.timeType);
    }
    const std::vector<double> y = channel(dir / c.written, 1);
    ASSERT_EQ(y.size(), c.stored);
    // Compares the generated rows only; the samples that fill up the last frame, 2001 to 2047 in
    // the first case, are covered by the size check alone.
    for (std::uint64_t k = 0; k < c.rows; ++k)
      ASSERT_NEAR(y[k], 10.0 * std::sin(6.283185308718 * static_cast<double>(k) / c.rate), 1e-3);
  }
  // The last case ran with format 0, so the profile now holds LURAN, and a new generator starts
  // with that format's extension on its default name.
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Default_file_format", ""), "LURAN");
  CFunktion next(report);
  EXPECT_EQ(next.ResultName(), "FUNCTION.RMS");
}

TEST_F(FunktionTest, ChannelCountsAndNames) {
  CFunktion gen(report);
  gen.SetChannelCount(3);
  gen.m_channels[1].amplitude = 3.0;
  // Shrinking discards the channels beyond the new count. Growing again makes fresh ones, so the
  // amplitude of 3 set above is gone and the default 10 is back.
  gen.SetChannelCount(1);
  gen.SetChannelCount(3);
  EXPECT_EQ(gen.m_channels[1].name, "Channel_2");
  EXPECT_EQ(gen.m_channels[1].amplitude, 10.0);
  for (int n : {0, -4}) {
    gen.SetChannelCount(n);
    EXPECT_EQ(gen.ChannelCount(), 0);
    EXPECT_FALSE(gen.AcceptStart());
  }
  gen.SetResultName("RUN.DRV");
  EXPECT_EQ(gen.FunctionFileName(), "RUN.FUN");
}

TEST_F(FunktionTest, RefusedChannelsAndAnOutputThatCannotBeMade) {
  struct Case {
    const char* what;
    std::function<void(CFunktion&)> set;
  } cases[] = {
      {"log sweep from 0 Hz", [](CFunktion& g) {
         // The factor of a logarithmic sweep is a root of end / start, which does not exist for a
         // start of 0.
         g.m_channels[0].sweep = CFunktioninfo::Logarithmic;
         g.m_channels[0].start = 0;
       }},
      {"sweep over no time", [](CFunktion& g) {
         g.m_channels[0].sweep = CFunktioninfo::Linear;
         g.m_duration = 0;
       }},
      {"a ';' in a name", [](CFunktion& g) { g.m_channels[0].name = "A;B"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    report.clear();
    CFunktion gen(report);
    c.set(gen);
    EXPECT_FALSE(gen.AcceptStart());
    EXPECT_EQ(report.requests().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / gen.FunctionFileName()));
  }
  report.clear();
  CFunktion gen(report);
  // ProcessFiles is called without AcceptStart, which is the step that offers to create a missing
  // folder, so here the failure comes from opening the output itself.
  gen.m_resultFolder = CFilename((dir / "missing" / "deeper").string() + "/");
  EXPECT_FALSE(gen.ProcessFiles(progress));
  EXPECT_TRUE(gen.OutputPath().empty());
  ASSERT_FALSE(report.requests().empty());
  EXPECT_NE(report.requests().back().text.find(": konnte Datei nicht öffnen !!"), std::string::npos);
}

TEST_F(FunktionTest, MissingResultFolderIsMadeOnYesOnly) {
  CFunktion gen(report);
  gen.m_resultFolder = CFilename((dir / "new").string() + "/");
  // Answers are queued before the call that asks for them. After No the folder is still missing,
  // so the second AcceptStart asks again.
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(gen.AcceptStart());
  EXPECT_EQ(report.requests()[0].text,
            "Ordner " + (dir / "new").string() + "  existiert nicht! Erstellen?");
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_TRUE(gen.AcceptStart());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "new"));
  // SetUp stored "200.0", so the shorter text shows that accepting the start wrote the rate anew.
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Frequency", ""), "200");
}

TEST_F(FunktionTest, FunctionFileOfTheDefaultChannel) {
  CFunktion gen(report);
  gen.m_duration = 10;
  // The name appears twice: as typed in the column, and in upper case at the head of the
  // definition.
  const std::string line =
      "1       Channel_1        Volt     11.00000 "
      "CHANNEL_1;10.000000;0.000000;0.000000;1.000000;1.000000;0;0;1;10;\n";
  EXPECT_EQ(gen.FunctionFileText(),
            "1 Version 1.1\nKanalNr Kanalbezeichnung KEinheit dyn.Bereich Funktion\n" + line);
  ASSERT_TRUE(gen.SaveFunctionFile());
  std::string crlf = kvtest::readBytes(dir / "FUNCTION.FUN");
  // The text in memory has plain line feeds; the file on disk has CR LF.
  EXPECT_NE(crlf.find("Funktion\r\n1       Channel_1"), std::string::npos);

  CFunktion other(report);
  other.SetChannelCount(4);
  ASSERT_TRUE(other.LoadFunctionFile(CFilename((dir / "FUNCTION.FUN").string())));
  ASSERT_EQ(other.ChannelCount(), 1);
  // Loading replaces the four channels by the file's one. The name is taken from the definition,
  // hence the upper case, and the unit keeps the blanks that pad its column to 8 characters.
  EXPECT_EQ(other.m_channels[0].name, "CHANNEL_1");
  EXPECT_EQ(other.m_channels[0].unit, "Volt    ");
  EXPECT_EQ(other.m_channels[0].range, 11.0);
  EXPECT_EQ(other.m_channels[0].amplitude, 10.0);
  // Once a definition file is loaded its name stays, whereas otherwise it follows the result name,
  // as RUN.DRV gives RUN.FUN in ChannelCountsAndNames.
  EXPECT_TRUE(other.FunctionNameFixed());
  other.SetResultName("OTHER.DRV");
  EXPECT_EQ(other.FunctionFileName(), "FUNCTION.FUN");
  EXPECT_EQ(report.texts().back(), "Formel wurde geladen");

  // Saving again over it asks first; No writes nothing.
  report.queueAnswer(kv::MsgAnswer::No);
  // Changes the text that would be saved, so a write despite the No would show in the bytes
  // compared below.
  gen.m_channels[0].unit = "Newtonmeter";
  EXPECT_FALSE(gen.SaveFunctionFile());
  EXPECT_EQ(kvtest::readBytes(dir / "FUNCTION.FUN"), crlf);
  // The unit column holds 8 characters.
  EXPECT_NE(gen.FunctionFileText().find(" Newtonme 11.00000 "), std::string::npos);
}

TEST_F(FunktionTest, LineBreaksOfLongDefinitions) {
  // Positions count from 0 in the definition. In the second case the fields before the end
  // frequency take 10 + 10 + 11 + 9 + 10 = 50 characters, so its sign is at 50. In the third they
  // take 22 + 10 + 9 + 9 = 50 up to the start frequency, which puts the signs at 50 and 60; that
  // name has no "IF" to use up the skip. The first case is longer than 50 too, but its only break
  // place is the skipped "IF".
  struct Case {
    const char* what;
    std::string name;
    double offset, start, end;
    std::string first, rest;  // the definition's two lines; rest empty: one line
  } cases[] = {
      {"no break position used", "Differenz", -20, 1, 1,
       "DIFFERENZ;10.000000;-20.000000;0.000000;1.000000;1.000000;0;0;1;10;", ""},
      // "IF" is the skipped first break; the "-" at position 50 splits.
      {"IF skipped, then a sign", "Differenz", -20, -1, -2,
       "DIFFERENZ;10.000000;-20.000000;0.000000;-1.000000;?", "-2.000000;0;0;1;10;"},
      // Two signs from position 50 on: the first is skipped, the line breaks before the second.
      {"two signs beyond 50", "ABCDEFGHJKLMNOPQRSTUV", 0, -1, -2,
       "ABCDEFGHJKLMNOPQRSTUV;10.000000;0.000000;0.000000;-1.000000;?", "-2.000000;0;0;1;10;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFunktion gen(report);
    gen.m_duration = 10;
    CFunktioninfo& r = gen.m_channels[0];
    r.name = c.name;
    r.offset = c.offset;
    r.start = c.start;
    r.end = c.end;
    const std::string text = gen.FunctionFileText();
    std::string expected = c.first + "\n";
    // A '?' at the end of a line marks that the definition goes on in the next one, which is
    // indented by 44 blanks.
    if (!c.rest.empty()) expected += std::string(44, ' ') + c.rest + "\n";
    ASSERT_GE(text.size(), expected.size());
    // Compares the end of the text only, leaving out the header and the columns before the
    // definition.
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected) << text;
    // Reading joins a continued line again.
    std::vector<CFunktioninfo> back;
    ASSERT_TRUE(CFunktion::ParseFunctionFile(text, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].offset, c.offset);
    EXPECT_EQ(back[0].start, c.start);
    EXPECT_EQ(back[0].end, c.end);
  }
}

TEST_F(FunktionTest, ReadingOldAndBadFiles) {
  // A range that is no number at all falls back to 10, while inf and nan do parse and are refused.
  // The limit applies after version 1.0's factor: 3.0e+008 would fit an int, ten times that does
  // not.
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    double range;
  } cases[] = {
      {"older version: ranges times 10",
       "1 Version 1.0\nx\n1       A                V         1.10000 A;1;0;0;1;1;0;0;1;1;\n", true, 11.0},
      {"range that does not parse", "1 Version 1.1\nx\n1       A                V        abc      A;1;0;0;1;1;0;0;1;1;\n",
       true, 10.0},
      {"count 0", "0 Version 1.1\n", false, 0},
      {"letters", "Version 1.1\n", false, 0},
      {"count beyond 10000", "10001 Version 1.1\n", false, 0},
      // Ranges that are no finite number within int's reach are refused, not converted.
      {"infinite range", "1 Version 1.1\nx\n1       A                V             inf A;1;0;0;1;1;0;0;1;1;\n",
       false, 0},
      {"range beyond int", "1 Version 1.1\nx\n1       A                V        9.99e+99 A;1;0;0;1;1;0;0;1;1;\n",
       false, 0},
      {"range beyond int after version 1.0's factor", "1 Version 1.0\nx\n1       A                V        3.0e+308 A;1;0;0;1;1;0;0;1;1;\n",
       false, 0},
      {"range times 10 beyond int", "1 Version 1.0\nx\n1       A                V        3.0e+008 A;1;0;0;1;1;0;0;1;1;\n",
       false, 0},
      {"not a number", "1 Version 1.1\nx\n1       A                V             nan A;1;0;0;1;1;0;0;1;1;\n",
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CFunktioninfo> channels;
    EXPECT_EQ(CFunktion::ParseFunctionFile(c.bytes, channels), c.ok);
    if (c.ok) {
      ASSERT_EQ(channels.size(), 1u);
      EXPECT_NEAR(channels[0].range, c.range, 1e-9);
    }
  }
  kvtest::writeBytes(dir / "BAD.FUN", "0 Version 1.1\n");
  CFunktion gen(report);
  gen.SetChannelCount(2);
  EXPECT_FALSE(gen.LoadFunctionFile(CFilename((dir / "BAD.FUN").string())));
  // A failed load leaves the generator as it was: its channels stay and the definition file's name
  // is not fixed.
  EXPECT_EQ(gen.ChannelCount(), 2);
  EXPECT_EQ(report.texts().back(), "Falsches Zeichen in der Formeldatei !");
  EXPECT_FALSE(gen.FunctionNameFixed());
  // The first channel is good and the second is not: one bad range refuses the whole file, and the
  // message names the channel and repeats the range.
  kvtest::writeBytes(dir / "HUGE.FUN",
                     "2 Version 1.1\nx\n1       A                V         1.00000 A;1;0;0;1;1;0;0;1;1;\n"
                     "2       B                V             inf A;1;0;0;1;1;0;0;1;1;\n");
  EXPECT_FALSE(gen.LoadFunctionFile(CFilename((dir / "HUGE.FUN").string())));
  EXPECT_EQ(gen.ChannelCount(), 2);
  EXPECT_EQ(report.texts().back(),
            (dir / "HUGE.FUN").string() + ": Kanal 2: der Bereich inf ist keine endliche Zahl bis 2147483647");
}

// The column is 8 characters wide. The decimals shrink as the number grows, a longer text loses
// characters at the front (0.05 becomes ".0500000"), and exponents have three digits, as in
// 1e+007.
TEST_F(FunktionTest, RangeColumn) {
  struct Case {
    double range;
    const char* text;
  } cases[] = {{11, "11.00000"}, {0.5, "0.500000"}, {0.05, ".0500000"}, {0, "0.0000000"},
               {123456, "123456.0"}, {1e7, "  1e+007"},
               // No digit count from a logarithm beyond int.
               {HUGE_VAL, "     inf"}, {1e300, "  1e+300"}};
  for (const Case& c : cases) {
    std::string expected = c.text;
    // Only the entry for 0 is longer than the column; it is compared as ".0000000".
    if (expected.size() > 8) expected = expected.substr(expected.size() - 8);
    EXPECT_EQ(CFunktion::RangeText(c.range), expected) << c.range;
  }
}
