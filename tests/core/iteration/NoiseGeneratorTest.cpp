// The white-noise generator: shape bands, uncorrelated phases, the drive's block layout and
// fades, the drive and matrix files it writes for a saved configuration, and the refusals.
#include "core/iteration/NoiseGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "NoiseFixture.h"
#include "core/dataio/InputFactory.h"
#include "core/general/PythonCheck.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/ViConfig.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "RunFiles.h"
#include "support/TempDir.h"

using namespace kv::vi;
namespace fs = std::filesystem;

namespace {

using Context = runfiles::RunContext;

// A configuration of two drive channels saved into `dir`, with its channel-definition files.
void saveConfig(Context& ctx, const kvtest::TempDir& dir, const std::string& fft, const std::string& repeat,
                const std::string& blocks, int kind = 0) {
  kv::Profile profile(dir / "profile.ini");
  ViConfig& c = ctx.config;
  c.sampleRate = "512";
  c.fftSize = fft;
  c.repeat = repeat;
  c.numberBlocks = blocks;
  c.floating = true;
  c.kindOfDrive = kind;
  SetChannelCount(c, true, 2);
  SetChannelCount(c, false, 1);
  c.drives[0].name = "Force";
  c.drives[1].name = "Moment";
  c.shapes[0].bands[0] = {0.0, 100.0, "-", 1.0};
  c.shapes[0].scaleFactor = 2.5;
  c.shapes[1].bands[0] = {10.0, 30.0, "A", 4.0};
  c.shapes[1].bands[1] = {30.0, 80.0, "1/f", 1.0};
  c.shapes[1].scaleFactor = 0.5;
  ASSERT_TRUE(SaveViConfiguration(c, (dir / "Run.xml").string(), ctx.report, profile, "KOLVAR-Lab"));
}

}  // namespace

TEST(ShapeBand, EntersTheLinesOfEachKind) {
  struct Case {
    const char* kind;
    double amplitude, level;
    std::vector<std::pair<int, double>> lines;  // (line, value)
    double result;
  };
  // A band from 10 Hz to 30 Hz at df = 0.5 Hz covers lines 20 .. 59.
  const Case cases[] = {
      {"1/f", 2.0, 3.0, {{20, 6.0}, {40, 3.0}, {59, 6.0 * 20 / 59}}, 6.0 * 20 / 59},
      {"1/f^2", 1.0, 1.0, {{40, 0.25}}, 400.0 / (59.0 * 59.0)},
      {"-", 2.0, 0.5, {{20, 1.0}, {59, 1.0}}, 1.0},
      {"A", 4.0, 9.0, {{20, 4.0}, {59, 4.0}}, 4.0},
      {"\\", 1.0, 3.0, {{20, 3.0}, {59, 1.0}}, 1.0},
      {"bogus", 1.0, 1.0, {{30, 0.0}}, 0.0},
  };
  for (const Case& c : cases) {
    std::vector<double> s(256, -1.0);
    EXPECT_NEAR(ShapeBand(s, 0.5, 10.0, 30.0, c.kind, c.amplitude, c.level), c.result, 1e-12) << c.kind;
    for (auto [line, value] : c.lines) EXPECT_NEAR(s[static_cast<std::size_t>(line)], value, 1e-12) << c.kind << line;
    EXPECT_EQ(s[19], -1.0) << c.kind;
    EXPECT_EQ(s[60], -1.0) << c.kind;
  }
  std::vector<double> s(256, 0.0);
  EXPECT_EQ(ShapeBand(s, 0.5, 30.0, 10.0, "A", 4.0, 1.0), 0.0);  // inverted: nothing, level 0
  EXPECT_EQ(ShapeBand(s, 0.5, 0.0, 0.2, "A", 4.0, 1.0), 4.0);    // no line: the amplitude
  EXPECT_EQ(std::count(s.begin(), s.end(), 0.0), 256);
}

// A channel's bands in a row: an inverted band takes part and leaves the next band, which
// scales the previous level, at 0; rows with an upper limit of 0 stay out.
TEST(ChannelShape, InvertedBandSetsTheLevelOfTheNextToZero) {
  Cwhite_noise_channel ch;
  for (auto& b : ch.bands) b = Cwhite_noise_fa{};
  ch.bands[0] = {1.0, 10.0, "-", 2.0};   // lines 1 .. 9 at 2
  ch.bands[1] = {20.0, 15.0, "A", 5.0};  // inverted: nothing, level 0
  ch.bands[2] = {10.0, 20.0, "-", 3.0};  // 3 x the level 0
  ch.bands[4] = {20.0, 30.0, "A", 4.0};  // after an unused row: absolute, lines 20 .. 29
  const std::vector<double> s = ChannelShape(ch, 64, 1.0);
  EXPECT_EQ(s[5], 2.0);
  for (int k = 10; k < 20; ++k) EXPECT_EQ(s[static_cast<std::size_t>(k)], 0.0) << k;
  EXPECT_EQ(s[25], 4.0);
}

TEST(WhiteNoisePhases, AreOrthonormalBetweenChannels) {
  const std::size_t length = 4096;
  const double w = 2.0 * 0.5 / 4;
  Phasors e = RandomPhasors(4, length, 7);
  Orthonormalize(e, w);
  for (std::size_t i = 0; i < e.size(); ++i)
    for (std::size_t j = 0; j < e.size(); ++j) {
      std::complex<double> s = 0.0;
      for (std::size_t k = 0; k < length; ++k) s += e[i][k] * std::conj(e[j][k]);
      EXPECT_NEAR(std::abs(w * s), i == j ? 1.0 : 0.0, 1e-9) << i << j;
    }
  // The seed decides the phases.
  EXPECT_EQ(RandomPhasors(2, 64, 3), RandomPhasors(2, 64, 3));
  EXPECT_NE(RandomPhasors(2, 64, 3), RandomPhasors(2, 64, 4));
}

// Blocks shorter than the 100-sample fade: the fade takes the whole block and never reaches
// into the copies that follow.
TEST(WhiteNoiseDrive, BlocksRepeatAndFadeWithinShortBlocks) {
  for (int n : {64, 256}) {
    const int R = 2, B = 3;
    std::vector<std::vector<double>> a(1, std::vector<double>(static_cast<std::size_t>(n), 0.0));
    for (int i = 1; i < n / 4; ++i) a[0][static_cast<std::size_t>(i)] = 1.0;
    Phasors e = RandomPhasors(1, static_cast<std::size_t>(n * B), 5);
    Orthonormalize(e, 1.0);
    const auto y = SynthesizeDrive(a, e, n, R, B, {1.5});
    ASSERT_EQ(y[0].size(), static_cast<std::size_t>(n * R * B));
    const auto& v = y[0];
    EXPECT_EQ(v.front(), 0.0);
    EXPECT_EQ(v.back(), 0.0);
    double peak = 0.0;
    for (double x : v) peak = std::max(peak, std::abs(x));
    EXPECT_NEAR(peak, 1.5, 1e-12);
    const int fade = std::min(100, n);
    for (int b = 0; b < B; ++b) {
      const std::size_t copy0 = static_cast<std::size_t>(b * R * n), copy1 = copy0 + static_cast<std::size_t>(n);
      // The second copy is the block itself; the first equals it behind the fade.
      const int end = b + 1 < B ? n : n - 10;  // the last copy fades out over 10 samples
      for (int m = fade; m < end; ++m) EXPECT_EQ(v[copy0 + m], v[copy1 + m]) << n << " " << b << " " << m;
    }
    // A block that follows another starts from the continuation of the one before.
    EXPECT_NEAR(v[static_cast<std::size_t>(R * n)], v[static_cast<std::size_t>(n)], 1e-12);
  }
}

TEST(WhiteNoiseDrive, ZeroScaleOrEmptyShapeGivesSilence) {
  const int n = 128;
  std::vector<double> shape(n, 0.0);
  shape[0] = 1.0;  // only line 0: no band at all
  const auto a = AmplitudeSpectrum(shape, 1.0);
  EXPECT_EQ(std::count(a.begin(), a.end(), 0.0), n);
  std::vector<std::vector<double>> amp = {a, std::vector<double>(n, 1.0)};
  Phasors e = RandomPhasors(2, n, 1);
  const auto y = SynthesizeDrive(amp, e, n, 1, 1, {1.0, 0.0});
  for (const auto& ch : y)
    for (double v : ch) ASSERT_EQ(v, 0.0);
}

TEST(WhiteNoiseFiles, GenerationWritesDriveAndDiagonalMatrixFiles) {
  kvtest::TempDir dir;
  Context ctx;
  saveConfig(ctx, dir, "256", "1", "4");
  WhiteNoiseFiles files;
  ASSERT_TRUE(GenerateWhiteNoise(ctx, "KOLVAR-Lab", 11, &files)) << ::testing::PrintToString(ctx.report.texts());
  EXPECT_EQ(ctx.saves, 1);
  EXPECT_EQ(files.drive, CFilename((dir / "Run.wdr").string()));
  EXPECT_EQ(ctx.config.files.whiteNoiseDrive, files.drive);
  EXPECT_EQ(ctx.config.files.scl, CFilename((dir / "Run.SCL").string()));

  const fs::path drive = files.drive.ToPath();
  EXPECT_EQ(noisetest::headerValue(drive, "OPERATION"), "KOLVAR-Lab Noise");
  EXPECT_EQ(noisetest::headerValue(drive, "REPEATS"), "1");
  EXPECT_EQ(noisetest::headerValue(drive, "PTS_PER_FRAME"), "256");
  EXPECT_NE(noisetest::headerValue(drive, "PARENT_1").find("Run.dde"), std::string::npos);
  const auto y = noisetest::readAll(files.drive);
  ASSERT_EQ(y.size(), 2u);
  ASSERT_EQ(y[0].size(), 256u * 2 * 4);
  for (std::size_t c = 0; c < 2; ++c) {
    double peak = 0.0;
    for (double v : y[c]) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, c == 0 ? 2.5 : 0.5, 1e-6);
    EXPECT_EQ(y[c].back(), 0.0);
  }

  for (const char* ext : {"SHP", "SCL", "TRI"}) {
    const fs::path p = dir / (std::string("Run.") + ext);
    EXPECT_EQ(noisetest::headerValue(p, "MATRIX_TYPE"), "8") << ext;
    EXPECT_EQ(noisetest::headerValue(p, "LINES"), "128") << ext;
    EXPECT_EQ(noisetest::headerValue(p, "ROWS"), "2") << ext;
    EXPECT_EQ(noisetest::headerValue(p, "OPERATION"), std::string("KOLVAR-Lab FRF ") + ext) << ext;
    for (auto [r, c] : {std::pair{1, 2}, std::pair{2, 1}})
      for (float v : noisetest::rawCell(p, r, c)) ASSERT_EQ(v, 0.0f) << ext;
  }
  // Shape: line 0 is 1, the band 10..30 Hz (df 2 Hz) is lines 5 .. 14 at 4.
  const auto shp = noisetest::rawCell(dir / "Run.SHP", 2, 2);
  EXPECT_EQ(shp[0], 1.0f);
  EXPECT_EQ(shp[2 * 5], 4.0f);
  EXPECT_EQ(shp[2 * 14], 4.0f);
  EXPECT_EQ(shp[2 * 4], 0.0f);
  for (int ch = 1; ch <= 2; ++ch) {
    const auto scl = noisetest::rawCell(dir / "Run.SCL", ch, ch);
    const auto tri = noisetest::rawCell(dir / "Run.TRI", ch, ch);
    EXPECT_EQ(scl[0], 0.0f);
    double sum = 0.0;
    for (int L = 1; L < 128; ++L) {
      EXPECT_NEAR(scl[2 * L], tri[2 * L] * tri[2 * L], 1e-6 * std::max(1.0f, scl[2 * L])) << L;
      sum += scl[2 * L] * 2.0;
    }
    EXPECT_NEAR(sum, 1.0 / 9.0, 1e-6);  // the density integrates to the variance 1/9
  }
}

TEST(WhiteNoiseFiles, SequentialDriveRunsOneChannelAfterTheOther) {
  kvtest::TempDir dir;
  Context ctx;
  saveConfig(ctx, dir, "128", "0", "2", 1);
  WhiteNoiseFiles files;
  ASSERT_TRUE(GenerateWhiteNoise(ctx, "KOLVAR-Lab", 3, &files));
  EXPECT_EQ(files.drive, CFilename((dir / "Run.seq").string()));
  EXPECT_EQ(files.sequential, CFilename((dir / "Run.WDR").string()));
  const auto all = noisetest::readAll(files.drive);
  const auto seq = noisetest::readAll(files.sequential);
  ASSERT_EQ(seq.size(), 2u);
  const std::size_t n = all[0].size();
  ASSERT_EQ(seq[0].size(), 2 * n);
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t s = 0; s < 2 * n; ++s) {
      const bool own = s / n == c;
      ASSERT_NEAR(seq[c][s], own ? all[c][s % n] : 0.0, 1e-6) << c << " " << s;
    }
}

TEST(WhiteNoiseFiles, RefusalsStopWithoutTouchingTheConfiguration) {
  kvtest::TempDir dir;
  {
    // The user keeps the old response file: nothing is generated.
    Context ctx;
    saveConfig(ctx, dir, "128", "0", "2");
    ctx.config.files.whiteNoiseResponse = (dir / "Run.rsp").string();
    kvtest::writeBytes(dir / "Run.rsp", "old");
    ctx.report.queueAnswer(kv::MsgAnswer::No);
    EXPECT_FALSE(GenerateWhiteNoise(ctx, "T", 1));
    EXPECT_TRUE(fs::exists(dir / "Run.rsp"));
    EXPECT_FALSE(fs::exists(dir / "Run.wdr"));
    EXPECT_EQ(ctx.saves, 0);
  }
  {
    // The shape count differs from the template's channels.
    Context ctx;
    saveConfig(ctx, dir, "128", "0", "2");
    ctx.config.shapes.resize(3);
    EXPECT_FALSE(GenerateWhiteNoise(ctx, "T", 1));
    EXPECT_EQ(ctx.report.texts().back(), "Falsche Kanalanzahl!");
    EXPECT_EQ(ctx.saves, 0);
  }
  {
    // The drive file cannot be created: reported, nothing else written, nothing saved.
    Context ctx;
    saveConfig(ctx, dir, "128", "0", "2");
    fs::remove(dir / "Run.SHP");
    fs::create_directory(dir / "Run.wdr");
    EXPECT_FALSE(GenerateWhiteNoise(ctx, "T", 1));
    EXPECT_NE(ctx.report.texts().back().find("konnte Datei nicht öffnen"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Run.SHP"));
    EXPECT_EQ(ctx.saves, 0);
    fs::remove(dir / "Run.wdr");
  }
  {
    // A matrix file cannot be created: no drive is left behind either.
    Context ctx;
    saveConfig(ctx, dir, "128", "0", "2");
    fs::remove(dir / "Run.wdr");
    fs::remove(dir / "Run.SCL");
    fs::create_directory(dir / "Run.SCL");
    EXPECT_FALSE(GenerateWhiteNoise(ctx, "T", 1));
    EXPECT_FALSE(fs::exists(dir / "Run.wdr"));
    EXPECT_FALSE(fs::exists(dir / "Run.SHP"));
    EXPECT_EQ(ctx.saves, 0);
  }
}

// A white-noise name that came out equal to the configuration's is never deleted with it.
TEST(WhiteNoiseFiles, DeletionNeverTakesTheConfiguration) {
  kvtest::TempDir dir;
  ViConfig c;
  ASSERT_TRUE(SetConfigFile(c, (dir / "Run.xml").string()));
  kvtest::writeBytes(dir / "Run.xml", "<x/>");
  c.files.whiteNoiseDrive = c.configFile;
  c.files.whiteNoiseResponse = c.configFile;
  kv::ScriptedUserReport report;
  EXPECT_TRUE(DeleteNoiseDriveFiles(c, "", false, report));
  EXPECT_TRUE(DeleteNoiseResponseFile(c, "", false, report));
  EXPECT_TRUE(fs::exists(dir / "Run.xml"));
}
