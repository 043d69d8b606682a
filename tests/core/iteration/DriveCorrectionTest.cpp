// The drive step: names of an iteration's files, the block pass against a numpy block pass, the
// alignment of first drive and correction (H = I), ranges, lengths, gains and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

#include "IterationTestFiles.h"
#include "core/iteration/DriveCorrection.h"
#include "core/iteration/IterationNames.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace kv::vi;
using namespace itertest;

namespace {

Signal randomSignal(int channels, std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> g(0.0, 1.0);
  Signal s(static_cast<std::size_t>(channels), std::vector<double>(n));
  for (auto& c : s)
    for (double& v : c) v = g(rng);
  return asFloat(s);
}

double maxAbs(const Signal& s) {
  double m = 0;
  for (const auto& c : s)
    for (double v : c) m = std::max(m, std::fabs(v));
  return m;
}

// One working folder with a template drive, as the configuration names it.
struct StepFolder {
  kvtest::TempDir dir;
  DriveStepSettings settings(int n, const std::string& desired = "run.DES") {
    DriveStepSettings s;
    s.folder = CFilename(dir.path().string());
    s.expanded = "H.EXP";
    s.desired = desired;
    s.n = n;
    s.dataFormat = 2;
    s.templateDrive = CFilename((dir / "template.drv").string());
    s.newDrive = IterationFileName(desired, n, ".DRV");
    if (n >= 1) {
      s.oldDrive = IterationFileName(desired, n - 1, ".DRV");
      s.oldResponse = IterationFileName(desired, n - 1, ".RSP");
      s.errorFile = IterationFileName(desired, n - 1, ".ERR");
    }
    return s;
  }
  void writeTemplate(int channels) {
    std::vector<std::string> names;
    for (int c = 1; c <= channels; ++c) names.push_back("Spline" + std::to_string(c));
    ASSERT_TRUE(writeRpc(dir / "template.drv", Signal(static_cast<std::size_t>(channels), std::vector<double>(4, 0.0)),
                         256.0, 2, names));
  }
};

}  // namespace

TEST(IterationNames, OneRuleForDialogAndPage) {
  const struct {
    const char* desired;
    int n;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"run.DES", 0, ".DRV", "run_0.DRV"},
      {"run", 0, ".DRV", "run_0.DRV"},  // no "." : the whole name is the base
      {"Track.a.des", 3, ".RSP", "Track.a_3.RSP"},
      {"sub.d/run", 1, ".ERR", "sub.d/run_1.ERR"},  // a "." in a folder is not an extension
      {"run.DES", 12, ".DRV", "run_12.DRV"},
  };
  for (const auto& c : cases) EXPECT_EQ(IterationFileName(c.desired, c.n, c.ext), c.expected) << c.desired;
  EXPECT_EQ(IterationSideFile("run.DES", "_info.txt"), "run_info.txt");
  EXPECT_EQ(IterationSideFile("run", ".db"), "run.db");
  EXPECT_EQ(IterationNumberText("run_12.DRV"), "12");
  EXPECT_EQ(NextIterationNumberText("run_12.DRV"), "13");
  EXPECT_EQ(NextIterationNumberText("a_b_0.drv"), "1");
}

TEST(IterationNames, ExistingFilesAreFoundWithoutRegardToCase) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "run_1.err", "x");
  kvtest::writeBytes(dir / "empty_1.DRV", "");
  const CFilename folder(dir.path().string());
  EXPECT_EQ(std::string(FindIterationFile(folder, "run_1.ERR")), (dir / "run_1.err").string());
  EXPECT_FALSE(IterationFileExists(folder, "empty_1.DRV"));  // an empty file does not count
  EXPECT_FALSE(IterationFileExists(folder, "run_2.ERR"));
}

// The page's step against the numpy block pass, for first drives and corrections.
TEST(DriveCorrection, BlockPassMatchesNumpyReference) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  const struct {
    const char* what;
    const char* kind;
    double param;
    int lines;
    std::size_t total;
    bool correction;
    bool onDrives;
    double gain;
  } cases[] = {
      {"identity, whole blocks", "identity", 0, 64, 640, false, true, 1.0},
      {"identity, part block", "identity", 0, 64, 650, false, true, 1.0},
      {"gain 2", "gain", 2.0, 32, 300, false, true, 1.0},
      {"pure shift of 5 samples", "shift", 5.0, 64, 500, false, true, 1.0},
      {"correction, identity", "identity", 0, 64, 640, true, true, 1.0},
      {"correction, gains on responses", "identity", 0, 32, 333, true, false, 0.5},
      {"correction, shift, gains on drives", "shift", 3.0, 32, 400, true, true, 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StepFolder f;
    const int R = 2, S = 2;
    f.writeTemplate(R);
    ASSERT_TRUE(writeExp(f.dir / "H.EXP", R, S, c.lines, 4.0, c.kind, c.param));
    DriveStepSettings s = f.settings(c.correction ? 1 : 0);
    s.gains.onDrives = c.onDrives;
    s.gains.drive.assign(R, c.gain);
    s.gains.response.assign(S, c.gain);
    const Signal desired = randomSignal(S, c.total, 11);
    ASSERT_TRUE(writeRpc(f.dir / "run.DES", desired));
    writeRaw(f.dir / "des.f64", desired);
    const std::size_t length = ((c.total + c.lines - 1) / c.lines + 1) * c.lines;
    std::string json = "{\"exp\": \"" + (f.dir / "H.EXP").string() + "\", \"desired\": \"" +
                       (f.dir / "des.f64").string() + "\", \"total\": " + std::to_string(c.total) +
                       ", \"gainsOnDrives\": " + (c.onDrives ? "true" : "false") + ", \"gains\": [" +
                       std::to_string(c.gain) + ", " + std::to_string(c.gain) + "], \"out\": \"" +
                       (f.dir / "ref.f64").string() + "\"";
    if (c.correction) {
      const Signal oldDrive = randomSignal(R, length, 12), oldResponse = randomSignal(S, c.total, 13);
      ASSERT_TRUE(writeRpc(f.dir / "run_0.DRV", oldDrive));
      ASSERT_TRUE(writeRpc(f.dir / "run_0.RSP", oldResponse));
      writeRaw(f.dir / "od.f64", oldDrive);
      writeRaw(f.dir / "or.f64", oldResponse);
      json += ", \"oldDrive\": \"" + (f.dir / "od.f64").string() + "\", \"oldResponse\": \"" +
              (f.dir / "or.f64").string() + "\"";
    }
    kvtest::writeBytes(f.dir / "args.json", json + "}");
    ASSERT_TRUE(runReference({"pass", (f.dir / "args.json").string()}));
    const Signal ref = readRaw(f.dir / "ref.f64", R);

    kv::ScriptedUserReport report;
    ASSERT_TRUE(CreateIterationDrive(s, report)) << (report.texts().empty() ? "" : report.texts().front());
    const Signal drive = readRpc(f.dir / s.newDrive);
    ASSERT_EQ(drive.size(), ref.size());
    ASSERT_EQ(drive[0].size(), length);
    ASSERT_EQ(ref[0].size(), length);
    const double tol = 1e-5 * std::max(1.0, maxAbs(ref));
    for (int r = 0; r < R; ++r)
      for (std::size_t j = 0; j < length; ++j)
        ASSERT_NEAR(drive[r][j], ref[r][j], tol) << "channel " << r << " sample " << j;
    if (c.correction) {
      // The error file holds desired − response before any gain, over the desired length.
      const Signal error = readRpc(f.dir / s.errorFile);
      const Signal oldResponse = readRpc(f.dir / "run_0.RSP");
      ASSERT_GE(error[0].size(), c.total);
      for (int ch = 0; ch < S; ++ch)
        for (std::size_t j = 0; j < c.total; j += 37)
          EXPECT_NEAR(error[ch][j], desired[ch][j] - oldResponse[ch][j], 1e-5);
    }
  }
}

// With H = I the first drive is the desired response and a correction lands on the samples of
// its error: a drive shifted by L/2, or a correction added L/2 late, fails here.
TEST(DriveCorrection, IdentityKeepsEverySampleInPlace) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  const int L = 64;
  for (std::size_t total : {std::size_t{640}, std::size_t{700}}) {
    SCOPED_TRACE(total);
    StepFolder f;
    f.writeTemplate(1);
    ASSERT_TRUE(writeExp(f.dir / "H.EXP", 1, 1, L, 4.0, "identity", 0));
    const Signal desired = pairedSignal(1, total, 5);
    ASSERT_TRUE(writeRpc(f.dir / "run.DES", desired));
    kv::ScriptedUserReport report;
    DriveStepSettings first = f.settings(0);
    first.gains.drive = {1.0};
    ASSERT_TRUE(CreateIterationDrive(first, report));
    const Signal drive0 = readRpc(f.dir / "run_0.DRV");
    ASSERT_EQ(drive0[0].size(), (total / L + (total % L ? 1 : 0) + 1) * L);
    for (std::size_t j = 0; j < total; ++j) ASSERT_NEAR(drive0[0][j], desired[0][j], 1e-6) << j;

    // The solver answered with half the desired: the error is desired / 2, and the new drive is
    // old drive + error on every sample of the desired file.
    Signal response = desired;
    for (double& v : response[0]) v = static_cast<double>(static_cast<float>(v / 2));
    ASSERT_TRUE(writeRpc(f.dir / "run_0.RSP", response));
    DriveStepSettings next = f.settings(1);
    next.gains.drive = {1.0};
    ASSERT_TRUE(CreateIterationDrive(next, report));
    const Signal drive1 = readRpc(f.dir / "run_1.DRV");
    ASSERT_EQ(drive1[0].size(), drive0[0].size());
    for (std::size_t j = 0; j < total; ++j)
      ASSERT_NEAR(drive1[0][j], drive0[0][j] + (desired[0][j] - response[0][j]), 1e-5) << j;
  }
}

TEST(DriveCorrection, HeaderRangesAndLengthOfTheDrive) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  StepFolder f;
  f.writeTemplate(2);
  const int L = 32;
  ASSERT_TRUE(writeExp(f.dir / "H.EXP", 2, 2, L, 4.0, "gain", 3.0));
  Signal desired = pairedSignal(2, 320, 9, 2.0);
  ASSERT_TRUE(writeRpc(f.dir / "run.DES", desired, 512.0));
  kv::ScriptedUserReport report;
  DriveStepSettings s = f.settings(0);
  s.dataFormat = 1;  // 16-bit samples: the ranges set the scale
  s.gains.drive = {1.0, 1.0};
  ASSERT_TRUE(CreateIterationDrive(s, report));
  auto d = openRpc(f.dir / "run_0.DRV");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetSampleCount(-1), 11u * L);
  EXPECT_EQ(d->GetHeaderValue("HALF_FRAMES"), "1");
  EXPECT_EQ(d->GetHeaderValue("REPEATS"), "0");
  EXPECT_DOUBLE_EQ(d->GetSampleRate(-1), 512.0);
  EXPECT_EQ(d->GetChannelName(2), "Spline2");
  for (int ch = 1; ch <= 2; ++ch) {
    double peak = 0;
    for (double v : desired[static_cast<std::size_t>(ch - 1)]) peak = std::max(peak, 3.0 * std::fabs(v));
    EXPECT_NEAR(d->GetPhysicalMax(ch, true, false), 1.05 * peak, 1e-4 * peak) << ch;
  }
  d->Close();

  // A correction's range covers the old drive's range plus the correction's peak.
  Signal response = desired;
  for (auto& c : response)
    for (double& v : c) v = 0.0;
  ASSERT_TRUE(writeRpc(f.dir / "run_0.RSP", response));
  auto old = openRpc(f.dir / "run_0.DRV");
  const double oldRange = old->GetPhysicalMax(1, true, true);
  old->Close();
  DriveStepSettings next = f.settings(1);
  next.dataFormat = 1;
  next.gains.drive = {1.0, 1.0};
  ASSERT_TRUE(CreateIterationDrive(next, report));
  auto d1 = openRpc(f.dir / "run_1.DRV");
  double peak = 0;
  for (double v : desired[0]) peak = std::max(peak, 3.0 * std::fabs(v));
  EXPECT_NEAR(d1->GetPhysicalMax(1, true, false), 1.05 * (peak + oldRange), 1e-3 * peak);
  EXPECT_EQ(d1->GetOperation().substr(d1->GetOperation().size() - 10), " Iteration");
}

// Gains set before the FRF grew: the missing factor takes the default instead of a read past
// the array.
TEST(DriveCorrection, GainsShorterThanTheFrfTakeTheDefault) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  for (bool onDrives : {true, false}) {
    SCOPED_TRACE(onDrives);
    StepFolder f;
    f.writeTemplate(3);
    ASSERT_TRUE(writeExp(f.dir / "H.EXP", 3, 3, 32, 4.0, "identity", 0));
    const Signal desired = pairedSignal(3, 256, 3);
    ASSERT_TRUE(writeRpc(f.dir / "run.DES", desired));
    DriveStepSettings s = f.settings(0);
    s.gains.onDrives = onDrives;
    s.gains.drive = {1.0};
    s.gains.response = {1.0};
    kv::ScriptedUserReport report;
    ASSERT_TRUE(CreateIterationDrive(s, report));
    const Signal d = readRpc(f.dir / "run_0.DRV");
    for (std::size_t j = 0; j < 256; j += 17) {
      EXPECT_NEAR(d[0][j], desired[0][j], 1e-6);
      EXPECT_NEAR(d[2][j], kDefaultGain * desired[2][j], 1e-6);
    }
  }
}

TEST(DriveCorrection, FailuresAreReported) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  const struct {
    const char* what;
    int frfColumns;
    bool writeTemplate;
    bool writeDesired;
    const char* message;
  } cases[] = {
      {"no FRF file", 0, true, true, ": konnte Datei nicht öffnen !!"},
      {"no desired file", 2, true, false, ": konnte Datei nicht öffnen !!"},
      {"channel counts differ", 3, true, true, "Kanalanzahl Expanded (3) und Desired (2) sind unterschiedlich"},
      // The file layer names the template and the cause; the step adds no second message.
      {"no template drive", 2, false, true, "template.drv: konnte Datei nicht öffnen !!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StepFolder f;
    if (c.writeTemplate) f.writeTemplate(2);
    if (c.frfColumns) {
      ASSERT_TRUE(writeExp(f.dir / "H.EXP", 2, c.frfColumns, 16, 4.0, "identity", 0));
    }
    if (c.writeDesired) {
      ASSERT_TRUE(writeRpc(f.dir / "run.DES", randomSignal(2, 100, 1)));
    }
    kv::ScriptedUserReport report;
    EXPECT_FALSE(CreateIterationDrive(f.settings(0), report));
    ASSERT_EQ(report.texts().size(), 1u);
    EXPECT_NE(report.texts().front().find(c.message), std::string::npos) << report.texts().front();
  }
}

// A correction whose old files do not fit H, or do not exist, is refused with its message.
TEST(DriveCorrection, CorrectionFilesMustFitTheFrf) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  const struct {
    int driveChannels, responseChannels;
    const char* message;
  } cases[] = {
      {3, 2, "Kanalanzahl Expanded (2) und Drive (3) sind unterschiedlich"},
      {2, 1, "Kanalanzahl Expanded (2) und Response (1) sind unterschiedlich"},
      {0, 2, ": konnte Datei nicht öffnen !!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    StepFolder f;
    f.writeTemplate(2);
    ASSERT_TRUE(writeExp(f.dir / "H.EXP", 2, 2, 16, 4.0, "identity", 0));
    ASSERT_TRUE(writeRpc(f.dir / "run.DES", randomSignal(2, 64, 1)));
    if (c.driveChannels) {
      ASSERT_TRUE(writeRpc(f.dir / "run_0.DRV", randomSignal(c.driveChannels, 80, 2)));
    }
    ASSERT_TRUE(writeRpc(f.dir / "run_0.RSP", randomSignal(c.responseChannels, 64, 3)));
    kv::ScriptedUserReport report;
    EXPECT_FALSE(CreateIterationDrive(f.settings(1), report));
    ASSERT_FALSE(report.texts().empty());
    EXPECT_NE(report.texts().back().find(c.message), std::string::npos) << report.texts().back();
    EXPECT_FALSE(std::filesystem::exists(f.dir / "run_1.DRV"));
  }
}

// The first-drive dialog's variant: names and units of H's rows, rate 2·L·ΔF, 16-bit samples
// ranged ±11·peak, and the desired response back for H = I.
TEST(FirstDrive, DesiredThroughIdentityWithDialogConstants) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  kvtest::TempDir dir;
  const int L = 64;
  ASSERT_TRUE(writeExp(dir / "H.EXP", 2, 2, L, 2.0, "identity", 0));
  const Signal desired = pairedSignal(2, 600, 21, 5.0);
  ASSERT_TRUE(writeRpc(dir / "track.DES", desired));
  kv::ScriptedUserReport report;
  const CFilename out((dir / IterationFileName("track.DES", 0, ".DRV")).string());
  ASSERT_TRUE(CreateFirstDrive(CFilename((dir / "H.EXP").string()), CFilename((dir / "track.DES").string()), out,
                               report));
  auto d = openRpc(out.ToPath());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetSampleCount(-1), 11u * L);
  EXPECT_DOUBLE_EQ(d->GetSampleRate(-1), 2.0 * L * 2.0);
  EXPECT_EQ(d->GetChannelName(1), "Drive1");
  EXPECT_EQ(d->GetChannelUnit(2), "mm");
  const double peak = maxAbs(Signal{desired[0]});
  EXPECT_NEAR(d->GetPhysicalMax(1, true, false), 11.0 * peak, 1e-3 * peak);
  d->Close();
  const Signal drive = readRpc(out.ToPath());
  const double step = 11.0 * 5.0 / 32000.0;  // one 16-bit step of the widest range
  for (std::size_t j = 0; j < 600; ++j) ASSERT_NEAR(drive[1][j], desired[1][j], step) << j;
}
