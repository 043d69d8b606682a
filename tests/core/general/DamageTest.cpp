/*
 * Checks the fatigue damage calculation from single values up to whole counting results. Values
 * are sorted into classes, a cycle between two values is rated on the S-N line of its channel, and
 * matrices and spectra add up such cycles. The records in the tests carry the endurance limit
 * ELim, its cycle count LC and the slopes k and ks; the mean stress fields shift the limit before
 * the cycle is rated. Expected numbers are written as formulas, mostly 1 / (LC * (limit /
 * amplitude)^slope), so that a failing case can be recalculated by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/general/Damage.h"
#include "core/general/KOLVARException.h"
#include "core/general/ReportFile.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

// Builds a record from a profile path that is not meant to exist, then sets the four S-N values by
// hand. Fields not set here, such as MeanStress, keep what the constructor gives them, so tests
// that need them set them afterwards.
CMainDamageParams curve(double elim, double lc, double k, double ks = 5.0) {
  CMainDamageParams r(kv::Profile(std::filesystem::path("/nonexistent/profile.ini")));
  r.ELim = elim;
  r.LC = lc;
  r.k = k;
  r.ks = ks;
  return r;
}

}  // namespace

// The index is the distance from the lower limit in class widths, rounded with halves going up:
// -98.4375 is 0.5 widths in and gives 1, -98.44 is 0.4992 and gives 0. The result is held to
// 0..64, so 64 classes have 65 possible indices.
TEST(ClassIndex, BordersAndHalfClassesAtBothEnds) {
  // n = 64 over -100..100: width 3.125, class i centred on -100 + 3.125 i
  struct Case {
    double x;
    int index;
  } cases[] = {{-100.0, 0},  {-98.44, 0},   {-98.4375, 1}, {0.0, 32},   {1.5625, 33},
               {1.5624, 32}, {98.4375, 64}, {98.5, 64},    {150.0, 64}, {-150.0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(GetClassIndex(nullptr, 64, 100.0, -100.0, 3.125, c.x), c.index) << c.x;
}

TEST(ClassIndex, ValuesBeyondTheLimitsAreLogged) {
  kvtest::TempDir dir;
  {
    // The log lives in its own block, so it is destroyed and its file closed before the text is
    // read back.
    CReportFile log;
    log.OpenLog(CFilename(dir / "x.LOG"), 1);
    EXPECT_EQ(GetClassIndex(&log, 64, 100.0, -100.0, 3.125, 150.0), 64);
    EXPECT_EQ(GetClassIndex(&log, 64, 100.0, -100.0, 3.125, -150.0), 0);
    EXPECT_EQ(GetClassIndex(&log, 64, 100.0, -100.0, 3.125, 99.0), 64);  // inside: no line
  }
  const std::string text = kvtest::readBytes(dir / "x.LOG");
  // Skips whatever opening the log may have written first. If "Overflow" were missing, substr
  // would throw and the test would fail.
  const std::string lines = text.substr(text.find("Overflow"));
  EXPECT_EQ(lines,
            "Overflow counting (dValue=150.000000)\r\nUnderflow counting (dValue=-150.000000)\r\n");
}

TEST(ClassIndex, BadInputIsRefusedWithAClearText) {
  EXPECT_THROW(GetClassIndex(nullptr, 64, 100.0, -100.0, 3.125, std::nan("")), CKOLVARException);
  // Equal limits leave a range of zero, which is refused even though the value lies exactly on
  // both limits.
  EXPECT_THROW(GetClassIndex(nullptr, 64, 100.0, 100.0, 0.0, 100.0), CKOLVARException);
  // a class count of 0 puts everything in class 0 without dividing by zero
  EXPECT_EQ(GetClassIndex(nullptr, 0, 100.0, -100.0, INFINITY, 5.0), 0);
}

// Below the limit the rules differ: elementary goes on with slope k, original counts nothing,
// modified goes on with ks. For S_a = 200 the elementary result is 1 / (1e7 * 5^5) = 3.2e-11.
TEST(CycleDamage, MinerRulesBelowAndAboveTheEnduranceLimit) {
  const std::vector<CMainDamageParams> p{curve(1000.0, 1e7, 5.0, 9.0)};
  // S_a = 200, below S_D = 1000
  EXPECT_DOUBLE_EQ(CalcCycleDamage(0.0, 400.0, 1, MINER_ELEMENTARY, p), 3.2e-11);
  EXPECT_EQ(CalcCycleDamage(0.0, 400.0, 1, MINER_ORIGINAL, p), 0.0);
  // Start and end are swapped here; the damage depends on the size of the amplitude, not on the
  // direction.
  EXPECT_DOUBLE_EQ(CalcCycleDamage(400.0, 0.0, 1, MINER_MODIFIED, p), 1.0 / (1e7 * std::pow(5.0, 9)));
  // Elementar wins over the others, Original over Modifiziert
  EXPECT_DOUBLE_EQ(CalcCycleDamage(0.0, 400.0, 1, MINER_ELEMENTARY | MINER_ORIGINAL, p), 3.2e-11);
  EXPECT_EQ(CalcCycleDamage(0.0, 400.0, 1, MINER_ORIGINAL | MINER_MODIFIED, p), 0.0);
  // S_a = 1200 above the limit: every rule gives the S-N line
  const double above = 1.0 / (1e7 * std::pow(1000.0 / 1200.0, 5));
  for (std::uint16_t rule : {MINER_ELEMENTARY, MINER_ORIGINAL, MINER_MODIFIED})
    EXPECT_DOUBLE_EQ(CalcCycleDamage(2400.0, 0.0, 1, rule, p), above) << rule;
  // a cycle without amplitude does no damage
  EXPECT_EQ(CalcCycleDamage(50.0, 50.0, 1, MINER_MODIFIED, p), 0.0);
}

// Whole slopes are taken by products: close to pow (a rounding a factor at most), the same on
// every processor, and exactly pow for every other slope and for the values pow treats apart.
TEST(CycleDamage, SlopePowersAgreeWithPow) {
  for (double r : {0.37, 1.0, 1.0 + 1e-9, 2.5, 17.0, 123.456, 1e-3, 7e18}) {
    for (int k = 1; k <= 16; ++k) {
      const double expected = std::pow(r, k);
      // The tolerance allows about one double rounding step, 2.2e-16 relative, for each of the k
      // factors. The largest case, 7e18 to the 16th, is about 3e301 and still fits a double.
      EXPECT_NEAR(SlopePower(r, k), expected, std::abs(expected) * k * 2.3e-16) << r << "^" << k;
    }
    // Slopes that are fractional, above 16, zero or negative must match pow bit for bit, hence
    // EXPECT_EQ.
    for (double k : {0.5, 2.7, 4.2, 16.5, 17.0, -3.0, 0.0})
      EXPECT_EQ(SlopePower(r, k), std::pow(r, k)) << r << "^" << k;
  }
  EXPECT_EQ(SlopePower(2.0, 9.0), 512.0);
  EXPECT_EQ(SlopePower(0.0, 5.0), 0.0);
  EXPECT_EQ(SlopePower(1e300, 5.0), HUGE_VAL);
  EXPECT_TRUE(std::isnan(SlopePower(std::nan(""), 5.0)));
}

TEST(CycleDamage, FlagsWithoutARuleCountAsElementar) {
  const std::vector<CMainDamageParams> p{curve(1000.0, 1e7, 5.0)};
  // Bit 0x2, the elementary rule, is added and the unknown bit 0x80 is kept.
  EXPECT_EQ(NormalizeMinerFlags(0x80), 0x82);
  EXPECT_STREQ(MinerRuleName(0x80), "Elementar");
  EXPECT_STREQ(MinerRuleName(0x1), "Original");
  EXPECT_STREQ(MinerRuleName(0x4), "Modifiziert");
  const double d = CalcCycleDamage(0.0, 400.0, 1, 0x80, p);
  EXPECT_TRUE(std::isfinite(d));
  EXPECT_DOUBLE_EQ(d, CalcCycleDamage(0.0, 400.0, 1, 0x82, p));
}

TEST(CycleDamage, MeanStressCorrectionOfTheEnduranceLimit) {
  CMainDamageParams r = curve(1000.0, 1e7, 5.0);
  r.TanaTen = 0.3;
  r.TanaComp = 0.2;
  const std::vector<CMainDamageParams> p{r};
  // The cycle 100..300 has S_a = 100 and S_m = 200. Type 1 shifts the limit by the mean stress
  // alone, type 2 by the ratio S_m / S_a. A negative mean uses TanaComp in place of TanaTen. For
  // 4000..4200 the formula gives 1000 - 0.3 * 4100 = -230, so the lower bound of 100 applies.
  struct Case {
    int type;
    double a, b, limit;
  } cases[] = {
      {0, 100.0, 300.0, 1000.0},
      {1, 100.0, 300.0, 940.0},    // 1000 - 0.3 * 200
      {2, 100.0, 300.0, 625.0},    // 1000 / (1 + 0.3 * 200 / 100)
      {1, -300.0, -100.0, 960.0},  // 1000 + 0.2 * (-200)
      {2, -300.0, -100.0, 1000.0 / (1.0 + 0.2 * 2.0)},
      {1, 4000.0, 4200.0, 100.0},  // raised to 10 % of the limit
      {7, 100.0, 300.0, 100.0},    // unknown type: 0, then raised to the bound
  };
  for (const Case& c : cases) {
    CMainDamageParams rc = r;
    rc.MeanStress = static_cast<std::int16_t>(c.type);
    const std::vector<CMainDamageParams> pc{rc};
    EXPECT_NEAR(GetCorrectedEnduranceLimit(c.a, c.b, 1, pc), c.limit, 1e-9)
        << "type " << c.type << " " << c.a << ".." << c.b;
  }
  CMainDamageParams high = r;
  high.MeanStress = 1;
  high.TanaComp = -0.2;  // 1000 + (-0.2)(-9000) = 2800, lowered to 190 % of the limit
  EXPECT_DOUBLE_EQ(GetCorrectedEnduranceLimit(-9100.0, -8900.0, high), 1900.0);
  CMainDamageParams r1 = r;
  r1.MeanStress = 1;
  const std::vector<CMainDamageParams> p1{r1};
  EXPECT_DOUBLE_EQ(CalcCycleDamage(100.0, 300.0, 1, MINER_ELEMENTARY, p1),
                   1.0 / (1e7 * std::pow(940.0 / 100.0, 5)));
  // R const. with a cycle of no amplitude but a mean stress stays finite
  CMainDamageParams r2 = r;
  r2.MeanStress = 2;
  // The ratio S_m / S_a has no finite value here, so the limit drops to its lower bound; with no
  // mean stress either, the limit stays uncorrected.
  EXPECT_DOUBLE_EQ(GetCorrectedEnduranceLimit(200.0, 200.0, r2), 100.0);
  EXPECT_DOUBLE_EQ(GetCorrectedEnduranceLimit(0.0, 0.0, r2), 1000.0);
  // the equivalent amplitude moves the cycle onto the uncorrected limit
  EXPECT_DOUBLE_EQ(GetEquivalentCycleAmplitude(100.0, 300.0, 1, p1), 1000.0 * 100.0 / 940.0);
  // The sign follows (b - a) / 2, so a falling cycle gives a negative amplitude. No mean stress
  // type was set in p, so the size stays 100.
  EXPECT_DOUBLE_EQ(GetEquivalentCycleAmplitude(300.0, 100.0, 1, p), -100.0);
}

// With ModK the corrected limit changes the slope instead of shifting the line in parallel. The
// line runs through about 25119 at one cycle and 940 at 1e7 cycles, which makes the slope about
// 4.91 instead of 5.
TEST(CycleDamage, ModKTurnsTheLineAboutItsPointAtOneCycle) {
  CMainDamageParams r = curve(1000.0, 1e7, 5.0);
  r.MeanStress = 1;
  r.TanaTen = 0.3;
  r.ModK = 1;
  const std::vector<CMainDamageParams> p{r};
  // The turned line still meets one cycle at S_D * N_D^(1/k), whatever the corrected limit.
  const double oneCycle = 1000.0 * std::pow(1e7, 1.0 / 5.0);
  EXPECT_NEAR(CalcCycleDamage(200.0 - oneCycle, 200.0 + oneCycle, 1, MINER_ELEMENTARY, p), 1.0,
              1e-9);
  // ... and passes through (N_D, S_D'): a cycle at the corrected limit lasts N_D cycles.
  EXPECT_NEAR(CalcCycleDamage(200.0 - 940.0, 200.0 + 940.0, 1, MINER_ELEMENTARY, p), 1e-7, 1e-18);
  // with no correction the slope stays k
  CMainDamageParams r0 = r;
  r0.MeanStress = 0;
  const std::vector<CMainDamageParams> p0{r0};
  EXPECT_DOUBLE_EQ(CalcCycleDamage(-500.0, 500.0, 1, MINER_ELEMENTARY, p0),
                   1.0 / (1e7 * std::pow(2.0, 5)));
}

// Channel numbers start at 1, so channel 2 uses the second record. The two records differ in
// limit, cycle count and slope, and a value taken from the wrong one would change the result.
TEST(CycleDamage, EveryValueComesFromTheChannelsOwnRecord) {
  CMainDamageParams first = curve(1000.0, 1e7, 5.0);
  CMainDamageParams second = curve(300.0, 2e6, 3.0);
  const std::vector<CMainDamageParams> p{first, second};
  EXPECT_DOUBLE_EQ(CalcCycleDamage(-100.0, 100.0, 2, MINER_ELEMENTARY, p),
                   1.0 / (2e6 * std::pow(3.0, 3)));
  EXPECT_DOUBLE_EQ(CalcCycleDamage(-100.0, 100.0, 1, MINER_ELEMENTARY, p),
                   1.0 / (1e7 * std::pow(10.0, 5)));
}

TEST(CycleDamage, BadParametersAndChannelsThrow) {
  const std::vector<CMainDamageParams> none;
  const std::vector<CMainDamageParams> p{curve(1000.0, 1e7, 5.0)};
  EXPECT_THROW(CalcCycleDamage(0.0, 1.0, 1, MINER_ELEMENTARY, none), CKOLVARException);
  EXPECT_THROW(CalcCycleDamage(0.0, 1.0, 0, MINER_ELEMENTARY, p), CKOLVARException);
  EXPECT_THROW(CalcCycleDamage(0.0, 1.0, 2, MINER_ELEMENTARY, p), CKOLVARException);
  EXPECT_THROW(CalcCycleDamage(std::nan(""), 1.0, 1, MINER_ELEMENTARY, p), CKOLVARException);
  // The unary plus turns each lambda into a plain function pointer. They then share one type,
  // which the braced list needs. A ks of zero is refused although the elementary rule does not use
  // that slope.
  for (auto spoil : {+[](CMainDamageParams& r) { r.k = -5.0; },
                     +[](CMainDamageParams& r) { r.LC = 0.0; },
                     +[](CMainDamageParams& r) { r.ELim = std::nan(""); },
                     +[](CMainDamageParams& r) { r.ks = 0.0; }}) {
    CMainDamageParams r = curve(1000.0, 1e7, 5.0);
    spoil(r);
    const std::vector<CMainDamageParams> bad{r};
    EXPECT_THROW(CalcCycleDamage(0.0, 400.0, 1, MINER_ELEMENTARY, bad), CKOLVARException);
  }
}

// A cell is addressed as start class * 4 + end class, with five start classes and four columns.
// The last argument selects the layout: at 200 cells above the diagonal are left out, at 220 they
// count.
TEST(MatrixDamage, CellsAreCyclesBetweenPhysicalClassValues) {
  // 4 classes over -100..100: class values -100, -50, 0, 50, 100
  const CClassScheme scheme{4, -100.0, 100.0};
  CMainDamageParams r = curve(40.0, 1e6, 5.0);
  r.MeanStress = 1;
  r.TanaTen = 0.2;
  const std::vector<CMainDamageParams> p{r};
  std::vector<std::uint64_t> m(4 * 5, 0);
  m[4 * 4 + 0] = 3;  // 100 -> -100: S_a 100, S_m 0
  m[3 * 4 + 1] = 2;  // 50 -> -50: S_a 50, S_m 0
  m[4 * 4 + 2] = 1;  // 100 -> 0: S_a 50, S_m 50, limit 40 - 0.2 * 50 = 30
  m[1 * 4 + 3] = 5;  // -50 -> 50, above the diagonal: counted only in the newer layouts
  const double d40 = 3.0 / (1e6 * std::pow(40.0 / 100.0, 5)) + 2.0 / (1e6 * std::pow(40.0 / 50.0, 5));
  const double d30 = 1.0 / (1e6 * std::pow(30.0 / 50.0, 5));
  const double upper = 5.0 / (1e6 * std::pow(40.0 / 50.0, 5));
  // Filled with -1 so that the zero expected for the skipped cell proves that it was written.
  std::vector<double> cells(20, -1.0);
  EXPECT_DOUBLE_EQ(CalcMatrixDamage(1, MINER_ELEMENTARY, m, cells.data(), p, scheme, 200), d40 + d30);
  EXPECT_EQ(cells[1 * 4 + 3], 0.0);
  EXPECT_DOUBLE_EQ(cells[4 * 4 + 2], d30);
  EXPECT_DOUBLE_EQ(CalcMatrixDamage(1, MINER_ELEMENTARY, m, cells.data(), p, scheme, 220),
                   d40 + d30 + upper);
  EXPECT_DOUBLE_EQ(cells[1 * 4 + 3], upper);

  EXPECT_THROW(CalcMatrixDamage(1, MINER_ELEMENTARY, m, nullptr, p, CClassScheme{0, -1, 1}, 220),
               CKOLVARException);
  EXPECT_THROW(CalcMatrixDamage(1, MINER_ELEMENTARY, m, nullptr, p, CClassScheme{4, 1, 1}, 220),
               CKOLVARException);
  // The matrix needs 4 * 5 = 20 cells; ten are refused before anything is read past the end.
  EXPECT_THROW(CalcMatrixDamage(1, MINER_ELEMENTARY, std::span(m).first(10), nullptr, p, scheme, 220),
               CKOLVARException);
}

// Class i has the amplitude i * 10, so with a limit of 15 only class 1 lies below it and separates
// the rules. Class 0 has counts but no amplitude and adds nothing.
TEST(SpectrumDamage, RulesAndTheCumulatedPercentages) {
  const CMainDamageParams r = curve(15.0, 1e6, 5.0);
  const double counts[4] = {5.0, 1.0, 2.0, 4.0};  // amplitudes 0, 10, 20, 30
  const double d1 = 1.0 / (1e6 * std::pow(1.5, 5));
  const double d2 = 2.0 / (1e6 * std::pow(0.75, 5));
  const double d3 = 4.0 / (1e6 * std::pow(0.5, 5));
  double dam[4];
  EXPECT_DOUBLE_EQ(CalcSpectrumDamage(MINER_ELEMENTARY, r, 10.0, 3, counts, dam, false, 0.0),
                   d1 + d2 + d3);
  EXPECT_EQ(dam[0], 0.0);
  EXPECT_DOUBLE_EQ(dam[1], d1);
  EXPECT_DOUBLE_EQ(CalcSpectrumDamage(MINER_ORIGINAL, r, 10.0, 3, counts, nullptr, false, 0.0),
                   d2 + d3);
  // The exponent below the limit is 9 here, which equals 2 * 5 - 1, while the record's ks is 5.
  EXPECT_DOUBLE_EQ(CalcSpectrumDamage(MINER_MODIFIED, r, 10.0, 3, counts, nullptr, false, 0.0),
                   1.0 / (1e6 * std::pow(1.5, 9)) + d2 + d3);

  const double sum = CalcSpectrumDamage(MINER_ELEMENTARY, r, 10.0, 3, counts, dam, true, 0.0);
  EXPECT_DOUBLE_EQ(sum, d1 + d2 + d3);
  EXPECT_DOUBLE_EQ(dam[1], 100.0);
  // Percentages are cumulated from the largest amplitude down: class 2 holds its own share plus
  // that of class 3, so class 1 reaches 100.
  EXPECT_DOUBLE_EQ(dam[2], (d2 + d3) / sum * 100.0);
  EXPECT_DOUBLE_EQ(dam[3], d3 / sum * 100.0);
  // A last argument above zero replaces the sum as the 100 % reference; twice the sum halves the
  // percentages.
  CalcSpectrumDamage(MINER_ELEMENTARY, r, 10.0, 3, counts, dam, true, 2.0 * sum);
  EXPECT_DOUBLE_EQ(dam[1], 50.0);

  // nothing counted: no division by a zero sum
  const double zeros[4] = {0, 0, 0, 0};
  EXPECT_EQ(CalcSpectrumDamage(MINER_ELEMENTARY, r, 10.0, 3, zeros, dam, true, 0.0), 0.0);
  for (double d : dam) EXPECT_EQ(d, 0.0);
}

TEST(EquivalentAmplitude, InvertsTheDamageOfTheSNLine) {
  CMainDamageParams r = curve(1000.0, 1e7, 5.0);
  r.DEL = 2e5;
  // DEL is the cycle count of the equivalent load: 2e5 / (1e7 * 2^5) = 6.25e-4. The inverse must
  // lead back to 500, whether the count comes from the record or is passed in.
  EXPECT_DOUBLE_EQ(r.DamageForAmplitude(500.0), 6.25e-4);
  EXPECT_DOUBLE_EQ(EquivalentAmplitudeFor(r, 6.25e-4), 500.0);
  EXPECT_DOUBLE_EQ(EquivalentAmplitudeFor(r, 6.25e-4, 2e5), 500.0);
  EXPECT_DOUBLE_EQ(EquivalentAmplitude(1000.0, 1e7, 1e-7 * 32.0, 1.0, 5.0), 2000.0);
  EXPECT_THROW(EquivalentAmplitude(1000.0, 1e7, 1.0, 0.0, 5.0), CKOLVARException);
}
