// Envelopes, half ranges and the pulse speed over real files, node by node and through the run.
#include <gtest/gtest.h>

#include <cmath>

#include "../services/LuranFixture.h"
#include "core/formula/Formel.h"
#include "core/formula/Huellkurve.h"
#include "core/formula/Konvertierung.h"
#include "core/formula/WholeSignal.h"
#include "core/general/Abort.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using svctest::writeLuran;

// Evaluates a whole-signal formula at every sample as the run does.
std::vector<double> scan(const std::filesystem::path& file, const std::string& text) {
  auto in = svctest::openLuran(file, svctest::kRead);
  int status = 1;
  // The file's channel count fills the upper 16 bits and 8 the lower, so one channel gives
  // 0x10008. KeywordArguments packs 4 and 8 and expects FDC to refuse #7: the upper half bounds
  // whole-signal channels.
  const std::uint32_t limits = (static_cast<std::uint32_t>(in->GetChannelCount()) << 16) | 8u;
  CFormel f(in.get(), 0, nullptr, limits, "", text, &status, 0, nullptr);
  EXPECT_NE(status, 0) << f.Error().message;
  EXPECT_TRUE(f.IsEnvelope || f.IsFdc);
  std::vector<double> row(9, 0.0), out;
  // The formula reads through this pointer at each Evaluate, so row must not be resized from here
  // on. Only slot 0, the position, is filled below; the channel slots stay 0 because the signal
  // comes from the file given to Start.
  f.SetValueRow(row.data());
  const std::uint64_t n = in->GetSampleCount();
  std::uint64_t next = f.Start(1, in.get(), nullptr);
  for (std::uint64_t pos = 1; pos <= n; ++pos) {
    // Values can be evaluated up to next; past it the search has to move on first, and one step
    // may still fall short of pos.
    while (pos > next) {
      const std::uint64_t r = f.NextExtremum(next);
      // An answer that does not move on ends the search; without this exit the same call would
      // repeat forever.
      if (r <= next) break;
      next = r;
    }
    row[0] = static_cast<double>(pos);
    out.push_back(static_cast<double>(f.Evaluate(0)));
  }
  return out;
}

// One period is 40 samples and s counts from 1, so in 400 samples the crests lie at 10, 50, ...
// 370 and the troughs at 30, 70, ... 390.
double wave(std::uint64_t s) { return std::sin(2 * M_PI * static_cast<double>(s) / 40.0); }

TEST(Envelopes, SineGivesItsCrestsTroughsAndHalfRanges) {
  kvtest::TempDir dir;
  writeLuran(dir / "S.RMS", 1, 400, [](std::uint64_t s, int) { return wave(s); });
  const auto mx = scan(dir / "S.RMS", "HUELLE(MAX,#1,0.1)");
  const auto mn = scan(dir / "S.RMS", "huelle(min,#1,0.1)");
  const auto mid = scan(dir / "S.RMS", "HUELLE(MID,#1,0.1)");
  // Index k is sample k + 1. Sample 21 lies before the first trough at 30 and sample 380 after the
  // last crest at 370, so the nearest extremum's value has to hold there too.
  for (std::size_t k = 20; k < 380; ++k) {
    EXPECT_NEAR(mx[k], 1.0, 1e-6) << k;
    EXPECT_NEAR(mn[k], -1.0, 1e-6) << k;
  }
  // Half the range, (1 - (-1)) / 2 = 1; the mean of the two curves would be 0.
  for (std::size_t k = 60; k < 360; ++k) EXPECT_NEAR(mid[k], 1.0, 1e-6) << k;
}

TEST(Envelopes, FlatCrestAndSmallRipples) {
  kvtest::TempDir dir;
  // 0 1 2 5 5 5 2 4.9 4.8 5 0 ...: the flat crest gives three breakpoints; the ripple after it
  // stays within the hysteresis and makes none.
  const double v[] = {0, 1, 2, 5, 5, 5, 2, 1, 0, 1, 3, 3.2, 3.1, 3.3, 0, -1, 0, 2, 4, 2, 0, 0};
  writeLuran(dir / "F.RMS", 1, std::size(v), [&](std::uint64_t s, int) { return v[s - 1]; });
  auto in = svctest::openLuran(dir / "F.RMS", svctest::kRead);
  CMaxHuellkurve h(1.0, 1, nullptr);
  h.Start(1, in.get(), nullptr);
  // One call with the last sample's position has to gather the breakpoints of the whole signal.
  // They are numbered from 1, unlike points.
  h.NextExtremum(std::size(v));
  std::vector<std::pair<std::uint64_t, double>> points;
  for (int i = 1; i <= h.Count(); ++i) points.emplace_back(h.PositionAt(i), h.ValueAt(i));
  ASSERT_GE(points.size(), 5u);
  EXPECT_EQ(points[0], std::make_pair(std::uint64_t{1}, 5.0));  // the start takes the first crest's value
  EXPECT_EQ(points[1], std::make_pair(std::uint64_t{4}, 5.0));
  EXPECT_EQ(points[2], std::make_pair(std::uint64_t{5}, 5.0));
  EXPECT_EQ(points[3], std::make_pair(std::uint64_t{6}, 5.0));
  EXPECT_FLOAT_EQ(points[4].second, 3.3);  // 3.2 and 3.1 are ripples; the higher crest 3.3 is kept
}

TEST(Envelopes, ConstantChannelStopsAtItsEnd) {
  kvtest::TempDir dir;
  writeLuran(dir / "C.RMS", 1, 50, [](std::uint64_t, int) { return 2.0; });
  for (const char* t : {"HUELLE(MAX,#1)", "HUELLE(MIN,#1)", "HUELLE(MID,#1)", "FDC(#1,5,1)"}) {
    const auto out = scan(dir / "C.RMS", t);
    ASSERT_EQ(out.size(), 50u) << t;
  }
}

TEST(Envelopes, PulseTrainGivesRevolutionsPerMinute) {
  kvtest::TempDir dir;
  // 100 Hz, a pulse every 10 samples, one pulse per revolution: 600 per minute.
  writeLuran(dir / "P.RMS", 1, 300, [](std::uint64_t s, int) { return s % 10 < 3 ? 10.0 : 0.0; });
  const auto out = scan(dir / "P.RMS", "FDC(#1,5,1,0)");
  for (std::size_t k = 30; k < 280; ++k) EXPECT_NEAR(out[k], 600.0, 1e-3) << k;  // the file keeps its rate as a float
  // Ten samples last 0.1 s, so 10 pulses come each second; with two to a revolution that is 60 *
  // 10 / 2 = 300.
  const auto two = scan(dir / "P.RMS", "FDC(#1,5,2,0.01)");
  EXPECT_NEAR(two[100], 300.0, 1e-3);
}

TEST(Envelopes, KeywordArguments) {
  const struct {
    const char* text;
    int message;
  } cases[] = {{"HUELLE(MAX,#2,0.5)", 0}, {"HUELLE(MAX,#2)", 0},   {"HUELLE(TOP,#2)", 35448},
               {"HUELLE(MAX,2)", 35448},   {"HUELLE(MAX,#9)", 35449}, {"HUELLE(MAX ,#2)", 35448},
               {"HUELLE(MAX,#2,x)", 35448}, {"FDC(#1,5,2,0.01)", 0},   {"FDC(#1,5,2)", 0},
               {"FDC(#1,5)", 35450},        {"FDC(#1,5,0,1)", 35450},  {"FDC(#7)", 35450},
               {"FDC(#7,1,1)", 35451},      {"FDC(1,1,1)", 35450},     {"LINEAR(T.TXT)", 35447},
               {"LINEAR(NONE.TXT,#1)", 35455}};
  // The channel limit is 4, so #7 and #9 do not exist. FDC(#7) still gives 35450 and not 35451:
  // the missing arguments are reported ahead of the channel. A blank after MAX is enough to spoil
  // the keyword, and 0 pulses per revolution are refused.
  for (const auto& c : cases) {
    int status = 1;
    CFormel f(nullptr, 0, nullptr, (4u << 16) | 8u, "/nonexistent/", c.text, &status, 0, nullptr);
    EXPECT_EQ(f.Error().messageId, c.message) << c.text;
  }
}

TEST(LinearTables, MapThroughThePoints) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "table.txt", "0;0\r\n10;100\n20;150 end of table\n");
  int status = 1;
  CFormel f(nullptr, 0, nullptr, 4, dir.path().string() + "/", "LINEAR(table.txt,#1)", &status, 0, nullptr);
  ASSERT_NE(status, 0) << f.Error().message;
  std::vector<double> row(5, 0.0);
  f.SetValueRow(row.data());
  // Between points the line is followed: 15 gives 100 + 5 / 10 * 50 = 125. Outside 0 to 20 the
  // input comes back unchanged, so 25 stays 25 and is not held at 150.
  for (auto [x, y] : std::vector<std::pair<double, double>>{{5, 50}, {15, 125}, {10, 100}, {0, 0}, {-3, -3}, {25, 25}, {20, 150}}) {
    row[1] = x;
    EXPECT_NEAR(static_cast<double>(f.Evaluate(0)), y, 1e-4) << x;
  }
  CLinearTable t;
  // Text after the y value is skipped only if a blank separates it; 7x is refused.
  EXPECT_EQ(t.ReadText("5;7 comment\n"), 0);
  EXPECT_EQ(t.ReadText("5;7x\n"), 35447);
  EXPECT_EQ(t.ReadText("\n"), 35447);
  EXPECT_EQ(t.ReadText(""), 0);
  EXPECT_EQ(t.ReadText("1;2\n1;3\n"), 35447);  // equal x would divide by zero
}

TEST(WholeSignalRun, OverflowIsAskedAboutWithoutARangePass) {
  kvtest::TempDir dir;
  writeLuran(dir / "P.RMS", 1, 300, [](std::uint64_t s, int) { return s % 10 < 3 ? 10.0 : 0.0; });
  CKonvertierung k;
  k.DataDirectory = dir.path().string() + "/";
  k.InputChannelCount = 1;
  CInputfileinfo r;
  r.FileName = "P.RMS";
  r.FormatCode = 100;
  r.StartSample = 1;
  r.EndSample = 300;
  k.Files = {r};
  k.OutputFileName = "p2.RMS";
  k.Formulas = {"#1", "FDC(#1,5,1,0)"};
  k.Channels.resize(2);
  k.Channels[1].FullScale = 100;  // a 16-bit channel of +-100 cannot hold 600
  for (kv::MsgAnswer a : {kv::MsgAnswer::Ignore, kv::MsgAnswer::Abort}) {
    kv::ScriptedUserReport report;
    // Retry does not settle the overflow: the question has to come again, and the second answer
    // decides how the run ends.
    report.queueAnswer(kv::MsgAnswer::Retry);
    report.queueAnswer(a);
    kv::ScopedUserReport scope(report);
    kv::NullProgressSink sink;
    CAbort abort(sink, report);
    k.ProcessFiles(&abort);
    ASSERT_EQ(report.texts().size(), 2u);
    EXPECT_EQ(report.texts()[0].rfind("Überschreitung des Datenbereichs bei \nKanal 2 und Punkt ", 0), 0u)
        << report.texts()[0];
    EXPECT_EQ(k.LastRun().Stopped, a == kv::MsgAnswer::Abort);
  }
}

}  // namespace
