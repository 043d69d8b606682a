// The compiler run over real LURAN files: names, written channels, row order, passes, ranges,
// logs, cancel, overflow and skipped files.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../services/LuranFixture.h"
#include "core/formula/Konvertierung.h"
#include "core/general/Abort.h"
#include "core/general/ReportFile.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using svctest::channel;
using svctest::writeLuran;

double in1(std::uint64_t s) { return std::sin(0.1 * static_cast<double>(s)) * 5.0 + 1.0; }
double in2(std::uint64_t s) { return static_cast<double>(s % 7) - 3.0; }

class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    writeLuran(dir / "A1.RMS", 2, 50, [](std::uint64_t s, int c) { return c == 1 ? in1(s) : in2(s); });
    writeLuran(dir / "B2.RMS", 2, 30, [](std::uint64_t s, int c) { return c == 1 ? -in1(s) : in2(s + 1); });
    k.DataDirectory = dir.path().string() + "/";
    k.InputChannelCount = 2;
    k.AngleMode = 0;
  }
  CInputfileinfo record(const char* name, std::uint64_t first, std::uint64_t last) {
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.StartSample = first;
    r.EndSample = last;
    return r;
  }
  void formulas(std::vector<std::string> texts) {
    k.Formulas = texts;
    k.Channels.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      CFormulaChannelRow row;
      row.SourceChannel = std::to_string(i + 1);
      row.Name = "Out" + std::to_string(i + 1);
      row.Unit = "u";
      row.FullScale = 10.0;
      k.Channels.push_back(row);
    }
  }
  void run(kv::ProgressSink* sink = nullptr) {
    kv::NullProgressSink none;
    CAbort abort(sink ? *sink : none, report);
    kv::ScopedUserReport scope(report);
    k.ProcessFiles(&abort);
  }
  kvtest::TempDir dir;
  CKonvertierung k;
  kv::ScriptedUserReport report;
};

TEST_F(Run, ProjectWritesOneFilePerInputWithTheSuffix) {
  k.Files = {record("A1.RMS", 1, 50), record("B2.RMS", 1, 30)};
  formulas({"#1", "#2", "#1*2+SIN(#2)"});
  run();
  ASSERT_EQ(k.LastRun().Outputs.size(), 2u);
  const auto a = channel(dir / "A1A.RMS", 3);
  const auto b = channel(dir / "B2A.RMS", 3);
  ASSERT_EQ(a.size(), 50u);
  ASSERT_EQ(b.size(), 30u);
  for (std::uint64_t s = 1; s <= 50; ++s)
    EXPECT_NEAR(a[s - 1], in1(s) * 2 + std::sin(in2(s)), 1e-3) << s;  // 16-bit steps
  for (std::uint64_t s = 1; s <= 30; ++s)
    EXPECT_NEAR(b[s - 1], -in1(s) * 2 + std::sin(in2(s + 1)), 1e-3) << s;
  EXPECT_NEAR(channel(dir / "A1A.RMS", 1)[9], in1(10), 1e-6);
  EXPECT_FALSE(k.LastRun().Stopped);
}

TEST_F(Run, OneFileDocumentWritesTheTypedNameAndOnlyTheSelectedRange) {
  k.Files = {record("A1.RMS", 11, 20)};
  k.OutputFileName = "result.RMS";
  formulas({"#P", "#2"});
  run();
  const auto p = channel(dir / "result.RMS", 1);
  ASSERT_EQ(p.size(), 10u);
  EXPECT_EQ(p.front(), 11.0);
  EXPECT_EQ(p.back(), 20.0);
}

// A typed output name that is the input (in any case) is refused with both names; the input
// keeps its bytes.
TEST_F(Run, AnOutputThatIsTheInputIsRefused) {
  const std::string before = kvtest::readBytes(dir / "A1.DTA");
  for (const char* name : {"A1.RMS", "a1.rms"}) {
    report.clear();
    k.Files = {record("A1.RMS", 1, 50)};
    k.OutputFileName = name;
    formulas({"#1*2", "#2"});
    run();
    EXPECT_TRUE(k.LastRun().Outputs.empty()) << name;
    EXPECT_EQ(k.LastRun().FilesSkipped, 1) << name;
    ASSERT_FALSE(report.texts().empty()) << name;
    const std::string said = report.texts().back();
    EXPECT_NE(said.find(name), std::string::npos) << said;
    EXPECT_NE(said.find("A1.RMS überschreiben"), std::string::npos) << said;
    EXPECT_EQ(kvtest::readBytes(dir / "A1.DTA"), before) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "a1.rms"));
}

TEST_F(Run, ChangedOnlyWritesTheComputedChannelAsANewChannel) {
  k.Files = {record("A1.RMS", 1, 50)};
  k.OutputFileName = "c.RMS";
  k.ChangedOnly = 1;
  formulas({"#1", "#2", "#1*2"});
  run();
  auto f = svctest::openLuran(dir / "c.RMS", svctest::kRead);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetChannelCount(), 1);
  EXPECT_EQ(f->GetChannelName(1), "Out3");
  EXPECT_EQ(f->GetChannelStorageType(1), DS_STORE_INT16);
  const auto v = channel(dir / "c.RMS", 1);
  // Range widened to 1.05 x the largest magnitude; 16-bit steps of that range.
  double m = 0;
  for (std::uint64_t s = 1; s <= 50; ++s) m = std::max(m, std::fabs(2 * in1(s)));
  EXPECT_NEAR(f->GetPhysicalMax(1, true, true), 1.05 * m, 1.05 * m * 1e-3);
  for (std::uint64_t s = 1; s <= 50; ++s) EXPECT_NEAR(v[s - 1], 2 * in1(s), 2.2 * m / 32768) << s;
}

// Float channels of the input's own positions take their values in one pass and their ranges
// afterwards; a channel of 16-bit values beside them makes the run take the range pass first.
// Both runs store the same floats, beyond the row's range too, and the same channel records,
// over several blocks of samples.
TEST_F(Run, FloatChannelsWithoutARangePassMatchTheRunWithOne) {
  const std::uint64_t n = 40000;
  auto grow = [](std::uint64_t s) { return in1(s) * (1.0 + static_cast<double>(s) / 8000.0); };
  writeLuran(dir / "F.RMS", 2, n, [&](std::uint64_t s, int c) { return c == 1 ? grow(s) : in2(s); });
  k.Files = {record("F.RMS", 1, n)};
  k.OutputFileName = "one.RMS";
  formulas({"#1*2", "SIN(#2)*#1"});
  run();
  k.OutputFileName = "two.RMS";
  formulas({"#1*2", "SIN(#2)*#1", "#1"});
  run();
  auto one = svctest::openLuran(dir / "one.RMS", svctest::kRead);
  auto two = svctest::openLuran(dir / "two.RMS", svctest::kRead);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->GetChannelStorageType(3), DS_STORE_INT16);
  const auto x = channel(dir / "F.RMS", 1);
  double m = 0;
  for (double v : x) m = std::max(m, std::fabs(2 * v));
  ASSERT_GT(m, 10.0);  // beyond the row's range of 10
  for (int c = 1; c <= 2; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(one->GetChannelStorageType(c), DS_STORE_FLOAT32);
    EXPECT_EQ(one->Channel(c)->fullScale, two->Channel(c)->fullScale);
    EXPECT_EQ(one->Channel(c)->scale, two->Channel(c)->scale);
    EXPECT_EQ(one->Channel(c)->offset, two->Channel(c)->offset);
    EXPECT_EQ(channel(dir / "one.RMS", c), channel(dir / "two.RMS", c));
  }
  const auto y = channel(dir / "one.RMS", 1);
  ASSERT_EQ(y.size(), n);
  for (std::uint64_t s = 0; s < n; ++s) ASSERT_EQ(y[s], static_cast<double>(static_cast<float>(2 * x[s]))) << s;
}

TEST_F(Run, LaterChannelsSeeTheNewValuesOfEarlierOnes) {
  k.Files = {record("A1.RMS", 1, 50)};
  k.OutputFileName = "r.RMS";
  formulas({"#2", "#1", "#1+1", "#3*2"});
  run();
  const auto c2 = channel(dir / "r.RMS", 2), c4 = channel(dir / "r.RMS", 4);
  for (std::uint64_t s = 1; s <= 50; ++s) {
    EXPECT_NEAR(c2[s - 1], in2(s), 1e-3) << s;  // channel 1 already holds input channel 2
    EXPECT_NEAR(c4[s - 1], 2 * (in2(s) + 1), 2e-3) << s;
  }
}

TEST_F(Run, RunningSumsRestartForEveryPassAndFile) {
  k.Files = {record("A1.RMS", 1, 50), record("B2.RMS", 1, 30)};
  formulas({"#1", "#2", "I#2", "2*I#2", "INT(#2)", "DIF(#1)"});
  for (auto& row : k.Channels) row.FullScale = 1000;
  run();
  for (const char* name : {"A1A.RMS", "B2A.RMS"}) {
    const auto x = channel(dir / name, 2), x1 = channel(dir / name, 1);
    const auto i = channel(dir / name, 3), i2 = channel(dir / name, 4);
    const auto in = channel(dir / name, 5), d = channel(dir / name, 6);
    double sum = 0;
    for (std::size_t s = 0; s < x.size(); ++s) {
      sum += x[s];
      const double tol = 1000.0 * 2 / 32768;
      EXPECT_NEAR(i[s], sum, tol) << name << " " << s;
      EXPECT_NEAR(i2[s], 2 * sum, tol) << name << " " << s;
      EXPECT_NEAR(in[s], 0.01 * sum, tol) << name << " " << s;
      const double previous = s == 0 ? 2 * x1[0] - x1[1] : x1[s - 1];
      EXPECT_NEAR(d[s], (x1[s] - previous) * 100.0, 1.5 * tol + 1e-3) << name << " " << s;
    }
  }
}

TEST_F(Run, FailuresAreLoggedInSampleOrder) {
  writeLuran(dir / "Z.RMS", 2, 6, [](std::uint64_t s, int c) {
    return c == 1 ? static_cast<double>(s) - 3 : (s == 2 || s == 5 ? 0.0 : 1.0);
  });
  k.Files = {record("Z.RMS", 1, 6)};
  k.OutputFileName = "z2.RMS";  // not "z.RMS": a name that is the input's in another case is refused
  formulas({"#1", "#2", "#1/#2", "LOG(#1)"});
  CReportFile log;
  log.OpenLog(CFilename(dir / "run.log"), 1);
  k.Log = &log;
  run();
  EXPECT_TRUE(log.Close());
  const std::string text = kvtest::readBytes(dir / "run.log");
  // Range pass and writing pass each log every failure, sample by sample, channel by channel.
  const std::string pass =
      "Failure during log. calc. => Point: 1 log(-2.00000)\r\n"
      "Division with zero => point: 2\r\n"
      "Failure during log. calc. => Point: 2 log(-1.00000)\r\n"
      "Failure during log. calc. => Point: 3 log(0.00000)\r\n"
      "Division with zero => point: 5\r\n";
  EXPECT_NE(text.find(pass + pass), std::string::npos) << text;
  EXPECT_NE(text.find("REPORT - Formula Compiler \r\nvon Z.RMS\t auf z2.RMS\t"), std::string::npos);
  EXPECT_NE(text.find("Conversion - END\r\n"), std::string::npos);
}

TEST_F(Run, AFailedFirstFileIsSkippedLikeAnyOther) {
  k.Files = {record("missing.RMS", 1, 5), record("A1.RMS", 1, 50)};
  formulas({"#1*3"});
  run();
  EXPECT_EQ(k.LastRun().FilesSkipped, 1);
  ASSERT_EQ(k.LastRun().Outputs.size(), 1u);
  EXPECT_FALSE(k.LastRun().Stopped);
  EXPECT_EQ(channel(dir / "A1A.RMS", 1).size(), 50u);
}

TEST_F(Run, CancelledFileSaysHowManySamplesItHolds) {
  writeLuran(dir / "L.RMS", 1, 100000, [](std::uint64_t s, int) { return static_cast<double>(s % 100); });
  k.Files = {record("L.RMS", 1, 100000)};
  k.OutputFileName = "out.RMS";
  formulas({"#1+1"});
  kv::ScriptedProgressSink sink;
  sink.cancelAtEvent(10);  // in the writing pass
  report.queueAnswer(kv::MsgAnswer::Yes);  // "Abbruch der Verarbeitung ?"
  run(&sink);
  EXPECT_TRUE(k.LastRun().Stopped);
  auto f = svctest::openLuran(dir / "out.RMS", svctest::kRead);
  ASSERT_NE(f, nullptr);
  const std::uint64_t n = f->GetSampleCount();
  EXPECT_LT(n, 100000u);
  const auto v = channel(dir / "out.RMS", 1);
  ASSERT_EQ(v.size(), n);
  for (std::uint64_t s = 1; s <= n; s += 997) EXPECT_NEAR(v[s - 1], static_cast<double>(s % 100) + 1, 0.01);
}

}  // namespace

namespace {

TEST_F(Run, DialogStepsBeforeTheRun) {
  kv::ScopedUserReport scope(report);
  k.Files = {record("A1.RMS", 1, 50), record("B2.RMS", 1, 30)};
  ASSERT_TRUE(k.OpenInput());
  EXPECT_EQ(k.InputChannelCount, 2);
  ASSERT_EQ(k.Formulas, (std::vector<std::string>{"#1", "#2"}));
  EXPECT_EQ(k.Channels[0].Name, "Ch1");
  EXPECT_EQ(k.Channels[0].SourceChannel, "1");
  EXPECT_EQ(k.DefaultOutputName(), "*A.RMS");
  k.Files.pop_back();
  EXPECT_EQ(k.DefaultOutputName(), "A1A.RMS");
  k.OnNewChannel();
  EXPECT_EQ(k.Channels[2].SourceChannel, "3");
  EXPECT_EQ(k.Channels[2].FullScale, 10.0);
  k.UseMaxFullScale({0, 50, 20});
  EXPECT_DOUBLE_EQ(k.Channels[0].FullScale, 55.0);

  // Nothing to write in the changed-only mode: stay open, without a message.
  k.Formulas[2] = "#3";
  k.ChangedOnly = 1;
  EXPECT_FALSE(k.ConfirmSettings());
  EXPECT_TRUE(report.texts().empty());
  // A formula that does not build: the parser's message, stay open.
  k.Formulas[2] = "#1+";
  EXPECT_FALSE(k.ConfirmSettings());
  EXPECT_EQ(report.texts().size(), 1u);
  // An identity whose row scale was changed is computed in its row's range.
  k.Formulas[2] = "#1*2";
  k.Channels[1].Scale *= 2;
  EXPECT_TRUE(k.ConfirmSettings());
  EXPECT_EQ(k.Formulas[0], "#1");
  EXPECT_EQ(k.Formulas[1], "#2*1");
  EXPECT_EQ(k.Input(), nullptr);
}

}  // namespace
