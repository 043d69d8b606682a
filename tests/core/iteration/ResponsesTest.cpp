/*
 * Checks how solver results become response files, by writing small request files with traceable
 * values, running the collection and reading the output back. CollectFixture supplies a
 * configuration and drive for collecting a run, while the conversion tests pass the channels, rate
 * and point count directly. JoinFixture supplies finished per-run responses for the noise join,
 * and the last test drives the conversion of several files through a choice callback. Failures are
 * judged by the return value, the messages in the scripted report and the files left on disk.
 */
#include "core/iteration/Responses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/iteration/Mbs.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "RunFiles.h"
#include "support/TempDir.h"

using namespace kv::vi;
namespace fs = std::filesystem;

namespace {

// Request k of a step s holds component c = 100 * (k + 1) + 10 * c + s / 100: every value
// tells where it came from.
double reqValue(int k, int c, int s) { return 100.0 * (k + 1) + 10.0 * c + s / 100.0; }

// A request file with the given requests and `steps` steps in the collection's layout.
std::string stepsReq(const std::vector<std::pair<int, std::string>>& requests, int steps) {
  // Two title lines and the request count come first, then an id line and a name line per request;
  // the steps follow at 0.01 s, which is 100 Hz.
  std::string s = "MotionSolve\nresults\n" + kv::format("%5d", static_cast<int>(requests.size())) + "\n";
  for (const auto& [id, name] : requests) s += kv::format("%12d\n", id) + name + "\n";
  for (int st = 0; st < steps; ++st) {
    s += kv::format(" %.7E\n", st * 0.01);
    for (std::size_t k = 0; k < requests.size(); ++k) {
      s += " ";
      // With the blank written before the loop, component c starts at offset 13 * c - 11 counted
      // from zero, so the widths here must stay as they are for the reader to find the values.
      for (int c = 1; c <= 6; ++c) s += kv::format(" %12.5E", reqValue(static_cast<int>(k), c, st));
      s += "\n";
    }
  }
  return s;
}

// The constructor lays down configuration and drive in a temporary folder; collect then adds a
// request file there and runs the collection into out.rsp. The run state carries no more than the
// configuration's path, so channel layout and drive are reached through files.
struct CollectFixture {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  ViRunState run;
  static constexpr int S = 8;

  // Responses configured by SIM_ID and name; drive of S samples at 100 Hz.
  explicit CollectFixture(const std::vector<ViChannel>& responses) {
    runfiles::SaveRunConfig(dir.path(), "cfg.xml", {{"d1", "N", 10, 1, 0, "1", 1}}, responses, "100",
                            "8", "model.xml", "ms", report);
    runfiles::WriteDrive(dir / "cfg.wdr", {"1"}, {std::vector<double>(S, 0.5)}, 100, 8);
    run.m_ConfigFile = (dir / "cfg.xml").string();
    // Drops whatever the set-up reported, so that a test counts the messages of the collection
    // alone.
    report.clear();
  }
  bool collect(const std::string& req, int steps, const std::vector<std::pair<int, std::string>>& requests) {
    kvtest::writeBytes(dir / req, stepsReq(requests, steps));
    CollectRequest r;
    r.requestFile = (dir / req).string();
    r.outputFile = (dir / "out.rsp").string();
    // A bare name: the drive lies in the same folder as the configuration and the request file.
    r.driveFile = "cfg.wdr";
    return CollectResponses(run, report, "KOLVAR-Lab", r);
  }
};

// Binding depends on the name and SIM_ID, so the other fields are the same for every response
// channel.
ViChannel response(const std::string& name, const std::string& id) { return {name, "m/s2", 5, 1, 0, id, 0}; }

}  // namespace

// Steps count from 0 and samples from 1. Sample 3 of "left" therefore holds step 1 of request
// 1001, component 1: 100 + 10 + 0.01 = 110.01. Sample 8 holds step 6, so the last two of the nine
// steps do not reach the output.
TEST(CollectResponses, OutputSampleSHoldsSolverStepSMinusTwoAndSampleOneIsZero) {
  CollectFixture fx({response("left", "1001/1"), response("right", "1002/3")});
  // One step more than the drive has samples is the matching count, which is why no message is
  // expected.
  ASSERT_TRUE(fx.collect("run.plt", CollectFixture::S + 1, {{1001, "a"}, {1002, "b"}}));
  EXPECT_TRUE(fx.report.texts().empty()) << fx.report.texts()[0];
  const runfiles::ReadBack out = runfiles::ReadTimeHistory(fx.dir / "out.rsp");
  ASSERT_TRUE(out.file);
  ASSERT_EQ(out.file->GetChannelCount(), 2);
  EXPECT_EQ(out.file->GetSampleCount(-1), static_cast<std::uint64_t>(CollectFixture::S));
  EXPECT_DOUBLE_EQ(out.file->GetSampleRate(-1), 100.0);
  EXPECT_EQ(out.file->GetChannelSimId(1), "1001/1");
  EXPECT_EQ(out.file->GetOperation(), "KOLVAR-Lab WDR");
  for (int s = 1; s <= CollectFixture::S; ++s) {
    // Sample 1 has no step before it and is 0; sample 2 takes step 0.
    const double want1 = s == 1 ? 0.0 : reqValue(0, 1, s - 2);
    const double want2 = s == 1 ? 0.0 : reqValue(1, 3, s - 2);
    EXPECT_NEAR(out.samples[0][s - 1], want1, 1e-3) << "sample " << s;
    EXPECT_NEAR(out.samples[1][s - 1], want2, 1e-3) << "sample " << s;
  }
}

// A channel named like a request plus "/component" is bound by that name, which outranks its
// SIM_ID. Without a whole-name match the SIM_ID decides.
TEST(CollectResponses, BindsByWholeRequestNamesOnly) {
  const struct {
    const char* what;
    ViChannel channel;
    std::vector<std::pair<int, std::string>> requests;
    int request, component;  // which value channel 1 must carry
  } cases[] = {
      // The name in other letter case, then /2: bound to component 2 whatever the SIM_ID said.
      {"name and component", response("WHEEL_FZ/2", "1003/1"), {{1001, "wheel_fz"}, {1003, "other"}}, 0, 2},
      // "fz" is part of "wheel_fz_left" but not its name: the SIM_ID holds.
      {"substring", response("fz/2", "1003/1"), {{1001, "wheel_fz_left"}, {1003, "other"}}, 1, 1},
  };
  for (const auto& c : cases) {
    CollectFixture fx({c.channel});
    ASSERT_TRUE(fx.collect("run.req", CollectFixture::S + 1, c.requests)) << c.what;
    const runfiles::ReadBack out = runfiles::ReadTimeHistory(fx.dir / "out.rsp");
    ASSERT_TRUE(out.file) << c.what;
    // Index 4 is sample 5, which holds step 3. The first case must give 100 + 20 + 0.03 = 120.03
    // and the second 200 + 10 + 0.03 = 210.03, so a wrong binding misses by far more than the
    // tolerance.
    EXPECT_NEAR(out.samples[0][4], reqValue(c.request, c.component, 3), 1e-3) << c.what;
  }
}

// With 4 steps, steps 0 to 3 land in samples 2 to 5 and samples 6 to 8 stay 0. With 12 steps the
// surplus is dropped and the output is filled up to sample 8.
TEST(CollectResponses, StepCountsThatDoNotMatchTheDriveAreReported) {
  const struct {
    int steps;
    const char* caption;
    int lastNonZero;  // last output sample holding a solver value
  } cases[] = {
      {CollectFixture::S + 4, "Hinweis", CollectFixture::S},  // too long: S + 1 steps kept
      {4, "Solver-Fehler", 5},                                // too short: the rest stays 0
  };
  for (const auto& c : cases) {
    CollectFixture fx({response("left", "1001/1")});
    // A mismatch is a message and not a failure: the call returns true and the output is written
    // in both cases.
    ASSERT_TRUE(fx.collect("run.req", c.steps, {{1001, "a"}}));
    ASSERT_EQ(fx.report.requests().size(), 1u) << c.steps;
    EXPECT_EQ(fx.report.requests()[0].caption, c.caption);
    const runfiles::ReadBack out = runfiles::ReadTimeHistory(fx.dir / "out.rsp");
    ASSERT_TRUE(out.file);
    EXPECT_NE(out.samples[0][c.lastNonZero - 1], 0.0) << c.steps;
    // In the long case the last solver value sits in the last sample, so there is no following one
    // to look at.
    if (c.lastNonZero < CollectFixture::S) {
      EXPECT_EQ(out.samples[0][c.lastNonZero], 0.0) << c.steps;
    }
  }
}

// The note's caption is the program's numbered text, so a loaded language shows its own word.
TEST(CollectResponses, TheNoteOfTooManyStepsIsCaptionedInTheProgramsLanguage) {
  kv::SetStringOverride(35659, "Note");
  CollectFixture fx({response("left", "1001/1")});
  ASSERT_TRUE(fx.collect("run.req", CollectFixture::S + 4, {{1001, "a"}}));
  // The caption is settled while the message is shown, so the check below still finds "Note" after
  // the override is gone.
  kv::RemoveStringOverride(35659);
  ASSERT_EQ(fx.report.requests().size(), 1u);
  EXPECT_EQ(fx.report.requests()[0].caption, "Note");
}

// Unlike a wrong step count, a request file that cannot be opened makes the call return false,
// with one message and no output file.
TEST(CollectResponses, AnUnreadableRequestFileIsAFileErrorAndWritesNothing) {
  CollectFixture fx({response("left", "1001/1")});
  CollectRequest r;
  r.requestFile = (fx.dir / "missing.plt").string();
  r.outputFile = (fx.dir / "out.rsp").string();
  r.driveFile = "cfg.wdr";
  EXPECT_FALSE(CollectResponses(fx.run, fx.report, "K", r));
  ASSERT_EQ(fx.report.requests().size(), 1u);
  EXPECT_EQ(fx.report.requests()[0].caption, "Solver-Fehler");
  EXPECT_FALSE(fs::exists(fx.dir / "out.rsp"));
}

// Without a configuration or drive, the request names the channels, rate, point count and format
// itself. Format 100 gives an RMS file and 300 an RSP file.
TEST(CollectResponses, ConversionWritesTheChosenComponentsInOrder) {
  const struct {
    int format;
    const char* extension;
  } cases[] = {{100, "RMS"}, {300, "RSP"}};
  for (const auto& c : cases) {
    kvtest::TempDir dir;
    kvtest::writeBytes(dir / "run.req", stepsReq({{1001, "a"}, {1002, "arm"}}, 10));
    // Component 3 stands before component 1 on purpose, so that output sorted by component would
    // be noticed.
    std::vector<ViChannel> chosen = {{"Request 1002/3", "", 0, 1, 0, "1002/3", 1002},
                                     {"Request 1002/1", "", 0, 1, 0, "1002/1", 1002}};
    ViRunState run;
    kv::ScriptedUserReport report;
    CollectRequest r;
    r.requestFile = (dir / "run.req").string();
    r.formatCode = c.format;
    // Passed by pointer and emptied by the call, so the list has to be built anew for each format.
    r.channels = &chosen;
    r.sampleRate = 100;
    r.pointCount = 10;
    CollectOutcome outcome;
    ASSERT_TRUE(CollectResponses(run, report, "K", r, &outcome)) << c.format;
    EXPECT_TRUE(chosen.empty()) << "the records are taken over";
    // No output name was given, so it is made from the request file's name with the extension of
    // the format.
    EXPECT_EQ(outcome.output, (dir / (std::string("run.") + c.extension)).string());
    if (c.format == 100) {
      // Format 100 makes a pair of files; the outcome names the RMS one.
      EXPECT_TRUE(fs::exists(dir / "run.DTA"));
    }
    const runfiles::ReadBack out = runfiles::ReadTimeHistory(outcome.output.ToPath());
    ASSERT_TRUE(out.file) << c.format;
    ASSERT_EQ(out.file->GetChannelCount(), 2);
    if (c.format == 300) {
      // RPC III keeps whole frames; LURAN keeps no map numbers.
      EXPECT_GE(out.file->GetSampleCount(-1), 10u);
      EXPECT_EQ(out.file->GetChannelMapNumber(1), 1002);
      EXPECT_EQ(out.file->GetChannelMapNumber(2), 1002);
    } else {
      EXPECT_EQ(out.file->GetSampleCount(-1), 10u);
    }
    // The last channel of the request carries its name; the other keeps the one it had.
    EXPECT_EQ(out.file->GetChannelName(2), "arm");
    // Index 5 is sample 6 and holds step 4, as in a collected run: 200 + 30 + 0.04 = 230.04 here
    // and 210.04 in the second channel.
    EXPECT_NEAR(out.samples[0][5], reqValue(1, 3, 4), 0.05);
    EXPECT_NEAR(out.samples[1][5], reqValue(1, 1, 4), 0.05);
  }
}

// The request file itself is valid, so the refusal comes from the point count alone. It must be a
// false result with one message, not a failed allocation.
TEST(CollectResponses, AHugePointCountIsRefusedBeforeAnyAllocation) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "run.req", stepsReq({{1001, "a"}}, 3));
  std::vector<ViChannel> chosen = {{"x", "", 0, 1, 0, "1001/1", 1001}};
  ViRunState run;
  kv::ScriptedUserReport report;
  CollectRequest r;
  r.requestFile = (dir / "run.req").string();
  r.channels = &chosen;
  r.sampleRate = 100;
  r.pointCount = 1e15;
  EXPECT_FALSE(CollectResponses(run, report, "K", r));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_NE(report.texts()[0].find("zu hoch"), std::string::npos);
}

namespace {

// Run response files of S samples: run v, channel c, sample k holds 10 v + c + k / 1000.
struct JoinFixture {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  ViRunState run;
  static constexpr int S = 6;
  // Writes one response file per run and records the runs in order. A layout name other than the
  // default renames the layout file and its entry in the configuration together, since the two
  // must agree.
  explicit JoinFixture(int runs, const std::string& layoutName = "cfg.rde") {
    runfiles::SaveRunConfig(dir.path(), "cfg.xml", {{"d1", "N", 10, 1, 0, "1", 1}},
                            {response("r1", "1/1"), response("r2", "2/1")}, "100", "8", "m.xml", "ms", report,
                            false);
    if (layoutName != "cfg.rde") {
      fs::rename(dir / "cfg.rde", dir / layoutName);
      std::string xml = kvtest::readBytes(dir / "cfg.xml");
      xml = kv::replaceAll(xml, "<ConfigRSPFile>cfg.rde<", "<ConfigRSPFile>" + layoutName + "<");
      kvtest::writeBytes(dir / "cfg.xml", xml);
    }
    run.m_ConfigFile = (dir / "cfg.xml").string();
    for (int v = 0; v < runs; ++v) {
      std::vector<std::vector<double>> cols(2, std::vector<double>(S));
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < S; ++k) cols[c][k] = 10.0 * v + c + 1 + k / 1000.0;
      const fs::path result = dir / kv::format("model_noise_ch%d.plt", v + 1);
      runfiles::WriteDrive(fs::path(result).replace_extension(".rsp"), {"1/1", "2/1"}, cols, 100, S, 1);
      // The recorded result is the solver's .plt name, while the file on disk is the .rsp beside
      // it; the join has to get from one to the other by the extension.
      run.m_RunResults.push_back(result.string());
    }
    report.clear();
  }
};

}  // namespace

// Run v fills the six samples from index 6 * v on, in the order of the recorded results, giving 18
// samples per channel. The joined file takes its name from the response layout, here cfg.rde to
// cfg.rsp.
TEST(NoiseResponse, SeveralRunsAreJoinedOneAfterTheOther) {
  JoinFixture fx(3);
  CFilename recorded;
  ASSERT_TRUE(CreateNoiseResponseFile(fx.run, fx.report, "KOLVAR-Lab", recorded));
  EXPECT_EQ(recorded, (fx.dir / "cfg.rsp").string());
  const runfiles::ReadBack out = runfiles::ReadTimeHistory(recorded.ToPath());
  ASSERT_TRUE(out.file);
  EXPECT_EQ(out.file->GetSampleCount(-1), 3u * JoinFixture::S);
  EXPECT_EQ(out.file->GetOperation(), "KOLVAR-Lab Noise-RSP");
  for (int v = 0; v < 3; ++v)
    for (int k = 0; k < JoinFixture::S; ++k)
      EXPECT_NEAR(out.samples[1][v * JoinFixture::S + k], 10.0 * v + 2 + k / 1000.0, 2e-3);
  // Symmetric full scale covering the largest value of all runs (the third run's).
  EXPECT_GE(out.file->GetPhysicalMax(2, true, false), 22.005 - 1e-3);
  // The peak is the last sample of run 3 in channel 2, 20 + 2 + 0.005 = 22.005, and the full scale
  // may exceed it by one percent at most.
  EXPECT_LE(out.file->GetPhysicalMax(2, true, false), 22.005 * 1.01);
  EXPECT_NEAR(out.file->GetPhysicalMin(2, true, false), -out.file->GetPhysicalMax(2, true, false), 1e-9);
}

// When the layout is itself an .rsp file, the usual output name would be the layout's own. The
// join then writes to a name with "_noise" added, and the layout stays the same to the byte.
TEST(NoiseResponse, TheJoinNeverReplacesTheConfiguredResponseLayout) {
  JoinFixture fx(2, "layout.rsp");
  const std::string layout = kvtest::readBytes(fx.dir / "layout.rsp");
  CFilename recorded;
  ASSERT_TRUE(CreateNoiseResponseFile(fx.run, fx.report, "K", recorded));
  EXPECT_EQ(kvtest::readBytes(fx.dir / "layout.rsp"), layout);
  EXPECT_EQ(recorded, (fx.dir / "layout_noise.rsp").string());
}

TEST(NoiseResponse, OneRunIsRenamedAndAFailureRecordsNothing) {
  JoinFixture fx(1);
  CFilename recorded;
  ASSERT_TRUE(CreateNoiseResponseFile(fx.run, fx.report, "K", recorded));
  EXPECT_EQ(recorded, (fx.dir / "cfg.rsp").string());
  EXPECT_TRUE(fs::exists(fx.dir / "cfg.rsp"));
  // The single run's file is moved and not copied, so its old name must be gone.
  EXPECT_FALSE(fs::exists(fx.dir / "model_noise_ch1.rsp"));

  JoinFixture missing(3);
  // Taking away the middle run leaves the first readable, so the failure comes up after the join
  // has had something to read.
  fs::remove(missing.dir / "model_noise_ch2.rsp");
  CFilename none;
  EXPECT_FALSE(CreateNoiseResponseFile(missing.run, missing.report, "K", none));
  EXPECT_TRUE(none.empty());
  ASSERT_EQ(missing.report.requests().size(), 1u);
  EXPECT_EQ(missing.report.requests()[0].caption, "Datei-Fehler");
  EXPECT_FALSE(fs::exists(missing.dir / "cfg.rsp")) << "no joined file with a gap is left";
}

// Unreadable input or a cancel on the second file leaves nothing converted, although the first
// file's choice was valid. An empty choice also returns false, but keeps the first file's
// conversion.
TEST(RequestConversion, ChoicesCarryOverAndAFailureOrCancelStopsTheConversion) {
  const struct {
    const char* what;
    bool secondUnreadable, cancelSecond, emptySecond;
    bool result;
    std::size_t converted;
  } cases[] = {
      {"both converted", false, false, false, true, 2},
      {"second cannot be read: none", true, false, false, false, 0},
      {"cancel on the second: none", false, true, false, false, 0},
      {"nothing chosen on the second: the first stays", false, false, true, false, 1},
  };
  for (const auto& c : cases) {
    kvtest::TempDir dir;
    kvtest::writeBytes(dir / "a.req", stepsReq({{1001, "a"}}, 5));
    // The unreadable case is made by not writing the second file at all.
    if (!c.secondUnreadable) kvtest::writeBytes(dir / "b.plt", stepsReq({{1001, "a"}}, 5));
    kv::ScriptedUserReport report;
    std::vector<int> formatsOffered;
    int calls = 0;
    // Stands in for the user's choice: it edits the offered records and the format in place, and
    // returning false means cancel.
    auto choose = [&](const CFilename&, std::vector<ViChannel>& records, int& format) {
      formatsOffered.push_back(format);
      ++calls;
      if (calls == 2 && c.cancelSecond) return false;
      if (calls == 2 && c.emptySecond) records.clear();
      else records = {records[2], records[0]};
      // The format is carried from one call to the next, so the first call sees 0 and the second
      // this 100.
      format = 100;
      return true;
    };
    std::vector<CFilename> converted;
    EXPECT_EQ(ConvertRequestFiles({(dir / "a.req").string(), (dir / "b.plt").string()}, 1, choose,
                                  report, "K", converted),
              c.result)
        << c.what;
    EXPECT_EQ(converted.size(), c.converted) << c.what;
    // The offered formats are compared just where the second file got as far as a choice.
    if (calls == 2) {
      EXPECT_EQ(formatsOffered, (std::vector<int>{0, 100})) << "the second starts with the first's format";
    }
    if (c.converted > 0) {
      const runfiles::ReadBack out = runfiles::ReadTimeHistory(converted[0].ToPath());
      ASSERT_TRUE(out.file) << c.what;
      // Component 3 first, then component 1, as chosen (16-bit samples).
      EXPECT_NEAR(out.samples[0][4], reqValue(0, 3, 3), 0.05) << c.what;
      // Index 4 is sample 5 with step 3, so the two channels expect 130.03 and 110.03.
      EXPECT_NEAR(out.samples[1][4], reqValue(0, 1, 3), 0.05) << c.what;
    }
  }
}
