// Rosette formulas, evaluated by the parser on gauge readings, against the textbook principal
// strains, direction and stresses written out here.
#include <gtest/gtest.h>

#include <cmath>

#include "../services/LuranFixture.h"
#include "core/formula/Formel.h"
#include "core/formula/RosetteFormulas.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

double eval(const std::string& text, std::vector<double> row) {
  int status = 1;
  CFormel f(nullptr, 0, nullptr, (10u << 16) | 10u, "", text, &status, 0, nullptr);
  EXPECT_NE(status, 0) << text << "\n" << f.Error().message;
  if (!status) return NAN;
  f.SetValueRow(row.data());
  return static_cast<double>(f.Evaluate(0));
}

TEST(Rosette, TextsOfBothLayouts) {
  CRosetteInput in{"1", "2", "3"};
  CRosetteTexts t = RosetteFormulaTexts(in, 5, 6);
  EXPECT_EQ(t.Strain1, "(#1+#3)/2+1/2^0.5*((#1-#2)^2+(#3-#2)^2)^0.5");
  EXPECT_EQ(t.Stress1, "2.06*10^5/(1-0.3^2)*(#5+0.3*#6)*10^(-06)");
  EXPECT_EQ(t.Stress2, "2.06*10^05/(1-0.3^2)*(#6+0.3*#5)*10^(-06)");
  EXPECT_EQ(t.Angle.substr(0, 62), "IF (((2*#2-#1-#3)>=0) AND ((#1-#3)==0))  THEN 45 ELSE IF (((2*");
  in.Rectangular = false;
  t = RosetteFormulaTexts(in, 5, 6);
  EXPECT_EQ(t.Strain2, "(#1+#2+#3)/3-((2*#1-#2-#3)^2/9+(#2-#3)^2/3)^0.5");
}

TEST(Rosette, FormulasGiveTheTextbookPrincipalValues) {
  const double nu = 0.3, E = 2.06e5;
  const double readings[][3] = {{500, 200, -100}, {-300, 100, 400}, {120, -80, 120}, {50, 300, -20}};
  for (bool rectangular : {true, false}) {
    CRosetteInput in{"1", "2", "3"};
    in.Rectangular = rectangular;
    const CRosetteTexts t = RosetteFormulaTexts(in, 4, 5);
    for (const auto& r : readings) {
      const double a = r[0], b = r[1], c = r[2];
      double e1, e2, theta;
      if (rectangular) {
        const double centre = (a + c) / 2, radius = std::sqrt((a - b) * (a - b) + (b - c) * (b - c)) / std::sqrt(2.0);
        e1 = centre + radius;
        e2 = centre - radius;
        theta = 0.5 * std::atan2(2 * b - a - c, a - c);
      } else {
        const double centre = (a + b + c) / 3;
        const double radius = std::sqrt(2.0) / 3 * std::sqrt((a - b) * (a - b) + (b - c) * (b - c) + (c - a) * (c - a));
        e1 = centre + radius;
        e2 = centre - radius;
        theta = 0.5 * std::atan2(std::sqrt(3.0) * (b - c), 2 * a - b - c);
      }
      double deg = theta * 180 / M_PI;
      if (deg < 0) deg += 180;
      std::vector<double> row = {0, a, b, c, 0, 0};
      EXPECT_NEAR(eval(t.Strain1, row), e1, 1e-9) << a << " " << b << " " << c;
      EXPECT_NEAR(eval(t.Strain2, row), e2, 1e-9);
      EXPECT_NEAR(eval(t.Angle, row), deg, 1e-6) << a << " " << b << " " << c;
      row[4] = e1;
      row[5] = e2;
      EXPECT_NEAR(eval(t.Stress1, row), E / (1 - nu * nu) * (e1 + nu * e2) * 1e-6, 1e-9);
      EXPECT_NEAR(eval(t.Stress2, row), E / (1 - nu * nu) * (e2 + nu * e1) * 1e-6, 1e-9);
    }
  }
}

TEST(Rosette, ChannelsNamesAndRangesFromTheFiles) {
  kvtest::TempDir dir;
  // All gauges read 1000 except the last sample, which the scan leaves out.
  svctest::writeLuran(dir / "R.RMS", 4, 20, [](std::uint64_t s, int) { return s == 20 ? 5000.0 : 1000.0; },
                      2, [](int) { return 10000.0; });
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  CKonvertierung k;
  k.DataDirectory = dir.path().string() + "/";
  k.InputChannelCount = 4;
  for (int i = 1; i <= 4; ++i) k.OnNewChannel();
  CInputfileinfo r;
  r.FileName = "R.RMS";
  r.FormatCode = 100;
  r.StartSample = 1;
  r.EndSample = 20;
  k.Files = {r};
  ASSERT_EQ(makeRosetteFormulas(k, CRosetteInput{"1", "2", "3"}), 0);
  ASSERT_EQ(k.OutputChannelCount(), 9);
  EXPECT_EQ(k.AngleMode, 0);
  EXPECT_EQ(k.Channels[4].Name, "HD.1 #1/#2/#3");
  EXPECT_EQ(k.Channels[4].Unit, "micro_m/m");
  EXPECT_EQ(k.Channels[4].FullScale, 110.0);
  EXPECT_EQ(k.Channels[5].FullScale, 110.0);
  EXPECT_EQ(k.Channels[6].FullScale, 190.0);
  EXPECT_EQ(k.Channels[7].FullScale, 40.0);
  EXPECT_EQ(k.Channels[8].Name, "Hpspg.2 #1/#2/#3");
  EXPECT_EQ(k.Formulas[7], "2.06*10^5/(1-0.3^2)*(#5+0.3*#6)*10^(-06)");
  EXPECT_TRUE(report.requests().empty());

  const struct {
    CRosetteInput in;
    int fault;
  } bad[] = {{{"1", "2", "3", "0.3", "2,06"}, 35444},
             {{"1", "2", "3", "0.3 ", "2.06"}, 35443},
             {{"1", "1", "3"}, 35463},
             {{"1", "", "3"}, 35463}};
  for (const auto& b : bad) {
    k.AngleMode = 1;
    EXPECT_EQ(makeRosetteFormulas(k, b.in), b.fault);
    EXPECT_EQ(k.OutputChannelCount(), 9);
    EXPECT_EQ(k.AngleMode, 0);
  }
}

}  // namespace
