#include <gtest/gtest.h>

#include "core/general/BlattInfo.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/KOLVARException.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

TEST(MainDamageParams, DefaultsWhenTheProfileHasNoStandardSection) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  CMainDamageParams r(profile);
  EXPECT_EQ(r.ELim, 1000.0);
  EXPECT_EQ(r.ELimProc, 10.0);
  EXPECT_EQ(r.LC, 1e7);
  EXPECT_EQ(r.k, 5.0);
  EXPECT_EQ(r.ks, 5.0);
  EXPECT_EQ(r.DEL, 200000.0);
  EXPECT_EQ(r.TanaTen, 0.0);
  EXPECT_EQ(r.TanaComp, 0.0);
  EXPECT_EQ(r.ModK, 0);
  EXPECT_EQ(r.MeanStress, 0);
  EXPECT_EQ(r.Haigh, 0);
}

TEST(MainDamageParams, SavedBasicSettingsOverlayTheDefaults) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  profile.writeString("Standard", "Standard_k", "7.5");
  profile.writeString("Standard", "Standard_mean_stress", "2.9");
  profile.writeString("standard", "STANDARD_LC", "2e6 cycles");
  profile.writeString("Standard", "Standard_ks", "dummy");
  CMainDamageParams r(profile);
  EXPECT_EQ(r.k, 7.5);
  EXPECT_EQ(r.MeanStress, 2);
  EXPECT_EQ(r.LC, 2e6);
  EXPECT_EQ(r.ks, 5.0);
  CMainDamageParams copy(&r);
  EXPECT_EQ(copy.k, 7.5);
  EXPECT_EQ(copy.LC, 2e6);
}

TEST(MainClassInfo, DefaultsCopyAndWidth) {
  CMainClassInfo a(true);
  EXPECT_EQ(a.ClassCount, 64);
  EXPECT_DOUBLE_EQ(a.ComputeClassWidth(), 200.0 / 64);
  a.ClassWidth = 7.0;
  CMainClassInfo b(a);
  EXPECT_EQ(b.ClassWidth, 7.0);  // a copy is complete
  CMainClassInfo unset(false);
  EXPECT_EQ(unset.ClassCount, 0);
  EXPECT_THROW(unset.ComputeClassWidth(), CKOLVARException);
  CMainClassInfo flat;
  flat.Upper = flat.Lower = 5.0;
  EXPECT_THROW(flat.ComputeClassWidth(), CKOLVARException);
}

TEST(MainClassInfo, LimitsFromTheDataWithAMargin) {
  std::vector<CMainClassInfo> infos(2);
  // no data at all: plus/minus 1000 widened by 10 %
  SetClassLimitsWithMargin(64, infos, nullptr, nullptr, 0.0f);
  EXPECT_DOUBLE_EQ(infos[0].Upper, 1200.0);
  EXPECT_DOUBLE_EQ(infos[0].Lower, -1200.0);
  EXPECT_DOUBLE_EQ(infos[0].ClassWidth, 37.5);
  EXPECT_EQ(infos[1].ClassCount, 64);

  // the file's range 0..50 without a margin setting: 1 % of the range
  std::vector<CMainClassInfo> one(1);
  one[0].EmptyMarginPercent = 0.0;
  SetClassLimitsWithMargin(64, one, nullptr, nullptr, 0.0f,
                           [](int) { return std::pair<double, double>{0.0, 50.0}; });
  EXPECT_DOUBLE_EQ(one[0].Upper, 50.5);
  EXPECT_DOUBLE_EQ(one[0].Lower, -0.5);

  // ranges from the caller's arrays, indexed by channel number; a scale percent widens both
  // ends by that share of the range on top of the margin, so the classes still hold the data
  const double minima[] = {0.0, -20.0, 5.0};
  const double maxima[] = {0.0, 80.0, 5.0};
  struct Case {
    float x;
    double upper, lower;
  };
  for (const Case& c : {Case{0.0f, 90.0, -30.0}, Case{0.005f, 90.0, -30.0},
                        Case{1.0f, 91.0, -31.0}, Case{50.0f, 140.0, -80.0}}) {
    SCOPED_TRACE(c.x);
    SetClassLimitsWithMargin(10, infos, minima, maxima, c.x);
    EXPECT_DOUBLE_EQ(infos[0].Upper, c.upper);
    EXPECT_DOUBLE_EQ(infos[0].Lower, c.lower);
    EXPECT_DOUBLE_EQ(infos[0].ClassWidth, (c.upper - c.lower) / 10);
  }
  // with 64 classes and x = 1 every sample of the range lies inside the classes
  std::vector<CMainClassInfo> wide(1);
  const double lo[] = {0.0, -3.0}, hi[] = {0.0, 7.0};
  SetClassLimitsWithMargin(64, wide, lo, hi, 1.0f);
  EXPECT_LT(wide[0].Lower, -3.0);
  EXPECT_GT(wide[0].Upper, 7.0);
  // limits handed in the wrong way round still give the larger one as the upper limit
  const double swappedMin[] = {0.0, 80.0}, swappedMax[] = {0.0, -20.0};
  SetClassLimitsWithMargin(10, wide, swappedMin, swappedMax, 1.0f);
  EXPECT_DOUBLE_EQ(wide[0].Upper, 91.0);
  EXPECT_DOUBLE_EQ(wide[0].Lower, -31.0);
  // a constant channel still gets classes of some width
  SetClassLimitsWithMargin(10, infos, minima, maxima, 0.0f);
  EXPECT_GT(infos[1].Upper, infos[1].Lower);
  EXPECT_GT(infos[1].ClassWidth, 0.0);
  EXPECT_THROW(SetClassLimitsWithMargin(0, infos, nullptr, nullptr, 0.0f), CKOLVARException);
}

TEST(Inputfileinfo, DefaultsAndDescription) {
  CInputfileinfo f;
  EXPECT_EQ(f.Comment, "that's all what I want");
  EXPECT_EQ(f.ClassCount, 64);
  EXPECT_EQ(f.ChannelRates.size(), 1u);
  f.SampleRate = 100.0;
  f.StartSample = 1;
  f.EndSample = 1001;
  EXPECT_EQ(f.GetDescription(), " * F: 1.000000 ,L 1.000000 [km], No: 1.000000 ,L 10.000000 [sec]");
  f.SampleRate = 0.0;  // no rate: no duration rather than a division by zero
  EXPECT_EQ(f.GetDescription(), " * F: 1.000000 ,L 1.000000 [km], No: 1.000000 ,L 0.000000 [sec]");
  f.Directory = "/data/";
  f.FileName = "a.RMS";
  EXPECT_EQ(f.GetPath(), "/data/a.RMS");
}

TEST(BlattInfo, AnA4SheetInHundredthsOfAMillimetre) {
  CBlattInfo b;
  EXPECT_EQ(b.SheetWidth, 21000);
  EXPECT_EQ(b.SheetHeight, 29700);
  EXPECT_EQ(b.LandscapeWidth, 29700);
  EXPECT_EQ(b.LandscapeHeight, 21000);
  EXPECT_EQ(b.MarginA, 25.0f);
}
