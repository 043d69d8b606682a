// The counting settings without their windows: the channel-list grammar, the class count
// rules, class limits and S-N values that keep full precision unless edited, the class-limits
// file and the defaults of section "Standard".
#include "core/counting/CountingSettings.h"

#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

using L = std::vector<unsigned>;

}  // namespace

// Entries count from 1 and every parsed list starts with a 0 that is no channel. With one
// dimension a range may run downwards, so "9-7" gives 9, 8, 7, and empty text selects all ten
// channels; with two dimensions empty text selects none.
TEST(CountingSettingsTest, ChannelListGrammar) {
  const std::string badChar = "Ungültiges Zeichen im Kanaleingabefeld";
  const std::string badChannel = "Ungültige Kanalauswahl !\nGültige Kanäle: 1- 10";
  struct Case {
    int dim;
    std::string text;
    // One list per axis, not per group: "4,3/6,7" holds the pairs (4,3) and (6,7), so the first
    // axis gets 4 and 6, the second 3 and 7. Slash and backslash both part the groups, and one at
    // the end is accepted.
    L first, second, third;
    std::string message;
  } cases[] = {
      {1, "1,3-5,9-7", {0, 1, 3, 4, 5, 9, 8, 7}, {0}, {0}, ""},
      {1, "1-1", {0, 1}, {0}, {0}, ""},
      {1, "4-4,6", {0, 4, 6}, {0}, {0}, ""},
      {1, "", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0}, {0}, ""},
      {1, " 7", {0, 7}, {0}, {0}, ""},
      {1, "12", {}, {}, {}, badChannel},
      {1, "0", {}, {}, {}, badChannel},
      {1, "1;2", {}, {}, {}, badChar},
      {1, "3-11", {}, {}, {}, badChannel},
      {2, "4,3/6,7", {0, 4, 6}, {0, 3, 7}, {0}, ""},
      {2, "4,3\\6,7", {0, 4, 6}, {0, 3, 7}, {0}, ""},
      {2, "4,3/6,7/", {0, 4, 6}, {0, 3, 7}, {0}, ""},
      {2, "", {0}, {0}, {0}, ""},
      {2, "4/3", {}, {}, {}, badChar},
      {2, ",3", {}, {}, {}, badChar},
      {2, "4,11", {}, {}, {}, badChannel},
      {2, "4,3x", {}, {}, {}, badChar},
      {3, "1,2,3/4,5,6", {0, 1, 4}, {0, 2, 5}, {0, 3, 6}, ""},
      {3, "1,2/4,5,6", {}, {}, {}, badChar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dim << " dim: \"" << c.text << "\"");
    const ChannelListParse r = ParseTimeAtLevelChannels(c.text, c.dim, 10);
    EXPECT_EQ(r.Message(10), c.message);
    // For rejected text only the message counts; the empty lists in those rows are not compared.
    if (!c.message.empty()) continue;
    EXPECT_EQ(r.lists[0], c.first);
    EXPECT_EQ(r.lists[1], c.second);
    EXPECT_EQ(r.lists[2], c.third);
  }
}

// The way back from lists to text. The dimension is an output, found from how many lists hold more
// than their leading 0. Consecutive channels are written out singly, as "1,2,3" and not "1-3".
TEST(CountingSettingsTest, StoredListsShowAsTheyWereTyped) {
  int dim = 0;
  EXPECT_EQ(FormatTimeAtLevelChannels({L{0, 4, 6}, L{0, 3, 7}, L{0}}, dim), "4,3/6,7");
  EXPECT_EQ(dim, 2);
  EXPECT_EQ(FormatTimeAtLevelChannels({L{0, 1, 2, 3}, L{0}, L{0}}, dim), "1,2,3");
  EXPECT_EQ(dim, 1);
  EXPECT_EQ(FormatTimeAtLevelChannels({L{0, 1, 4}, L{0, 2, 5}, L{0, 3, 6}}, dim), "1,2,3/4,5,6");
  EXPECT_EQ(dim, 3);
  // With nothing selected the dimension falls from the 3 of the previous call to 1, so it is
  // written even when the text is empty.
  EXPECT_EQ(FormatTimeAtLevelChannels({L{0}, L{0}, L{0}}, dim), "");
  EXPECT_EQ(dim, 1);
}

// 512 itself is allowed. 514 is even, so its rejection comes from the upper limit and not from the
// rule against odd counts.
TEST(CountingSettingsTest, ClassCountRulesAndTheirMessages) {
  struct Case {
    long long n;
    ClassCountCheck check;
    std::string message;
  } cases[] = {
      {0, ClassCountCheck::NotPositive, "Klassenanzahl  darf nicht 0 oder negativ sein !"},
      {-4, ClassCountCheck::NotPositive, "Klassenanzahl  darf nicht 0 oder negativ sein !"},
      {7, ClassCountCheck::Odd, "Klassenanzahl muss gerade sein !"},
      {514, ClassCountCheck::TooLarge, "Klassenanzahl darf nicht größer als 512 sein !"},
      {512, ClassCountCheck::Ok, ""},
      {64, ClassCountCheck::Ok, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckClassCount(c.n), c.check) << c.n;
    EXPECT_EQ(ClassCountMessage(c.check), c.message) << c.n;
  }
  // Leading blanks are skipped and reading ends at the first character that is no digit; text
  // without a number gives 0. The 11 in the last call limits the digits read, and the result is
  // already too large for 32 bits.
  EXPECT_EQ(ParseIntegerText("  -12abc"), -12);
  EXPECT_EQ(ParseIntegerText("abc"), 0);
  EXPECT_EQ(ParseIntegerText("123456789012345", 11), 12345678901);
}

namespace {

// The width fits 64 classes, so limits of -100 and 100 give 3.125. A page opened with another
// class count has to work out its own width.
std::vector<CMainClassInfo> infos(std::initializer_list<std::pair<double, double>> limits) {
  std::vector<CMainClassInfo> v;
  for (auto [lo, hi] : limits) {
    CMainClassInfo i;
    i.Lower = lo, i.Upper = hi, i.ClassWidth = (hi - lo) / 64;
    v.push_back(i);
  }
  return v;
}

}  // namespace

// Cell calls count rows from 1, while the stored records count from 0: row 2 of the page is
// doc[1].
TEST(CountingSettingsTest, ClassLimitsPageKeepsWhatWasNotEdited) {
  std::vector<CMainClassInfo> doc = infos({{-1e-5, 1e-5}, {-100, 100}});
  CClassLimitsModel page;
  page.Init(doc, {"A", "B"}, 50);
  EXPECT_EQ(page.CellText(1, CClassLimitsModel::Lower), "-0.00001");
  // Upper 150 with lower -100 and 50 classes: width 5.
  EXPECT_TRUE(page.EditCell(2, CClassLimitsModel::Upper, 150.0));
  EXPECT_EQ(page.CellText(2, CClassLimitsModel::Width), "5.00000");
  // The return value tells whether the entry was taken. After the refusal the cell reads 100, not
  // the 0.5 that was entered.
  EXPECT_FALSE(page.EditCell(2, CClassLimitsModel::Hysteresis, 0.5));
  EXPECT_EQ(page.CellText(2, CClassLimitsModel::Hysteresis), "100.00000");
  EXPECT_TRUE(page.EditCell(1, CClassLimitsModel::Hysteresis, 1.0));
  // A rejected count leaves the page at its 50 classes.
  EXPECT_EQ(page.ApplyClassCount(7), ClassCountCheck::Odd);
  EXPECT_EQ(page.classCount(), 50);
  // A new count keeps the limits and changes the width: -100 to 150 over 64 classes gives 3.90625
  // instead of 5.
  EXPECT_EQ(page.ApplyClassCount(64), ClassCountCheck::Ok);
  page.Store(doc, true, 12.5);
  // A limit of 1e-5 survives a store that did not touch it.
  EXPECT_EQ(doc[0].Lower, -1e-5);
  EXPECT_EQ(doc[0].Upper, 1e-5);
  EXPECT_EQ(doc[0].Hysteresis, 1.0);
  EXPECT_EQ(doc[1].Upper, 150.0);
  EXPECT_DOUBLE_EQ(doc[1].ClassWidth, 250.0 / 64);
  EXPECT_EQ(doc[1].ClassCount, 64);
  EXPECT_EQ(doc[1].AutoRange, 1);
  EXPECT_EQ(doc[1].EmptyMarginPercent, 12.5);
}

// In this mode the width stays fixed when a limit is edited, and the opposite limit moves. Width
// 2.5 over 64 classes spans 160, so lower -100 gives upper 60; setting upper to 100 then pulls
// lower to -60.
TEST(CountingSettingsTest, DynamicLimitsKeepTheWidthAndFullPrecision) {
  std::vector<CMainClassInfo> doc = infos({{-100, 100}, {0.1, 0.3}});
  CClassLimitsModel dyn(CClassLimitsModel::Dynamic);
  dyn.Init(doc, {"A", "B"}, 64);
  dyn.EditCell(1, CClassLimitsModel::Width, 2.5);
  EXPECT_EQ(dyn.CellText(1, CClassLimitsModel::Upper), "60.00000");
  dyn.EditCell(1, CClassLimitsModel::Upper, 100.0);
  EXPECT_EQ(dyn.CellText(1, CClassLimitsModel::Lower), "-60.00000");
  dyn.Store(doc, true, 10.0);
  // The same flag passed to Store gives 1 from the ordinary page and 8 from the dynamic one.
  EXPECT_EQ(doc[0].AutoRange, 8);
  EXPECT_EQ(doc[1].Lower, 0.1);  // not 0.10000000149011612
  EXPECT_EQ(doc[0].Lower, -60.0);
}

TEST(CountingSettingsTest, LimitsFromTheDataFileAndRounding) {
  kvtest::TempDir dir;
  CClassLimitsModel page;
  page.Init(infos({{-1, 1}, {-2, 2}, {-3, 3}}), {"A", "B", "C"}, 64);
  // Element 0 of both arrays belongs to no channel. The margin widens each limit by a percentage
  // of itself: -200 and 400 become -220 and 440, and a limit of 0 stays 0.
  EXPECT_EQ(page.ComputeFromData({0, -200, -10, 0}, {0, 400, 10, 50}, 10.0), 10.0);
  EXPECT_EQ(page.rows()[0].lower, -220.0);
  EXPECT_EQ(page.rows()[0].upper, 440.0);
  // The result is the margin really used: 150 is replaced by 10, and the file saved next shows the
  // limits for 10 percent.
  EXPECT_EQ(page.ComputeFromData({0, -200, -10, 0}, {0, 400, 10, 50}, 150.0), 10.0);
  ASSERT_TRUE(page.Save(dir.path() / "class.scale"));
  EXPECT_EQ(kvtest::readBytes(dir.path() / "class.scale"),
            "Scale-Setting Vers. 1.0\r\nNr 01;-220.00000;440.00000\r\n"
            "Nr 02;-11.00000;11.00000\r\nNr 03;0.00000;55.00000\r\n");
  // A file with fewer lines than channels fills the first rows only.
  CClassLimitsModel four;
  four.Init(infos({{-1, 1}, {-2, 2}, {-3, 3}, {-4, 4}}), {"A", "B", "C", "D"}, 64);
  // Load returns the number of rows it filled, 0 for a file that does not exist. The fourth row
  // keeps its own limit of 4.
  EXPECT_EQ(four.Load(dir.path() / "class.scale"), 3);
  EXPECT_EQ(four.rows()[2].upper, 55.0);
  EXPECT_EQ(four.rows()[3].upper, 4.0);
  EXPECT_EQ(four.Load(dir.path() / "none.scale"), 0);
  // Rounding may only move the limits outwards, so that the data range stays covered, and the
  // width must follow the new limits.
  four.RoundLimits();
  EXPECT_LE(four.rows()[0].lower, -220.0);
  EXPECT_GE(four.rows()[0].upper, 440.0);
  EXPECT_EQ(four.rows()[0].width, (four.rows()[0].upper - four.rows()[0].lower) / 64);
}

TEST(CountingSettingsTest, SnValuesKeepFullPrecisionAndFollowTheMinerVariant) {
  // The cast selects the constructor that takes a pointer to another record; there is also one
  // that takes a profile.
  std::vector<CMainDamageParams> doc(2, CMainDamageParams(static_cast<const CMainDamageParams*>(nullptr)));
  doc[0].LC = 1234567;
  doc[1].k = 4.5;
  CSnCurveModel sn;
  sn.Init(doc, {"A", "B"}, 0x02);
  // The cell shows three significant digits. Storing the number read back from this text would
  // turn 1234567 into 1230000.
  EXPECT_EQ(sn.CellText(1, CSnCurveModel::Dlw), "1.23E+006");
  EXPECT_EQ(sn.CellText(2, CSnCurveModel::Ks), "4.500");
  // Under flag 0x02 the second slope follows k, here 4.5, and cannot be edited.
  EXPECT_FALSE(sn.KsEditable());
  sn.EditCell(2, CSnCurveModel::Del, 200000.7);
  // The fraction is cut off, not rounded: 200000.7 gives 200000.
  EXPECT_EQ(sn.CellText(2, CSnCurveModel::Del), "200000");
  sn.EditCell(2, CSnCurveModel::Dlw, 1e7);
  EXPECT_EQ(sn.CellText(2, CSnCurveModel::Dlw), "1E+007");
  sn.Store(doc);
  EXPECT_EQ(doc[0].LC, 1234567.0);  // not 1230000
  EXPECT_EQ(doc[1].DEL, 200000.0);
  EXPECT_EQ(doc[1].ks, 4.5);
  // This variant has no second slope: the cell shows "INV" and the record stores 9.99e99 in its
  // place.
  sn.SetMinerOriginal();
  EXPECT_EQ(sn.CellText(1, CSnCurveModel::Ks), "INV");
  sn.SetMeanStress(2);
  sn.Store(doc);
  EXPECT_EQ(doc[0].ks, 9.99e99);
  EXPECT_EQ(doc[1].MeanStress, 2);
  sn.SetMinerModified();
  EXPECT_EQ(sn.CellText(1, CSnCurveModel::Ks), "9.000");
  EXPECT_TRUE(sn.KsEditable());
  // The new rule replaces the 0x02 given to Init instead of being added to it.
  EXPECT_EQ(sn.damageFlags, 0x04);
}

// Writes the defaults to a profile and builds a fresh record from it, so both sides must agree on
// keys and number formats.
TEST(CountingSettingsTest, DefaultsComeBackInANewRecord) {
  kvtest::TempDir dir;
  kv::Profile profile(dir.path() / "p.ini");
  CMainDamageParams p(static_cast<const CMainDamageParams*>(nullptr));
  p.MeanStress = 2;
  p.DEL = 199999.9;
  p.k = 7.25;
  WriteCountingDefaults(profile, 7, 0x82, 273, 128, p);
  // Cut to a whole number; rounding would give 200000. The fraction is therefore gone from the
  // record read back.
  EXPECT_EQ(profile.getString("Standard", "Standard_DEL", ""), "199999");
  EXPECT_EQ(profile.getString("Standard", "Standard_mean_stress", ""), "2.00");
  EXPECT_EQ(profile.getString("Standard", "Standard_LC", ""), "10000000.00");
  EXPECT_EQ(profile.getInt("Standard", "Standard_Class_num", 0), 128);
  EXPECT_EQ(profile.getInt("Standard", "Standard_Damage", 0), 0x82);
  const CMainDamageParams back(profile);
  EXPECT_EQ(back.MeanStress, 2);
  EXPECT_EQ(back.DEL, 199999.0);
  EXPECT_EQ(back.k, 7.25);
}

// Bit 0x2 follows the rainflow argument and 0x4 the time-at-level one, whatever the old marks say.
// Bit 0x8 needs rainflow: it is set with miner, and an old one survives without miner when
// previous is 0x02 (last row) but is dropped when previous is 0 (second row).
TEST(CountingSettingsTest, EvaluationMarksOfAStore) {
  struct Case {
    std::uint32_t marks;
    std::uint16_t previous;
    bool rainflow, miner, tal;
    std::uint32_t expected;
  } cases[] = {
      {0x0, 0x02, true, true, false, 0xA},
      {0xE, 0x00, true, false, false, 0x2},
      {0xE, 0x02, false, true, true, 0x4},
      {0x8, 0x02, true, false, false, 0xA},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EvaluationMarks(c.marks, c.previous, c.rainflow, c.miner, c.tal), c.expected);
}
