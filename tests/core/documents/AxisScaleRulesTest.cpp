// The rules of the axis-scale dialogs: the edited pair of the counting plot's axis, the
// frequency range as line indices, the spectrum plot's value ranges by display mode.
#include <gtest/gtest.h>

#include <cmath>

#include "core/documents/AxisScaleRules.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

std::vector<std::unique_ptr<CScaleInfo>> Records(std::initializer_list<CScaleInfo> list) {
  std::vector<std::unique_ptr<CScaleInfo>> out;
  for (const CScaleInfo& r : list) out.push_back(std::make_unique<CScaleInfo>(r));
  return out;
}

TEST(AxisScaleRange, EditsThePairOfTheDisplayedScale) {
  CScaleInfo a, b;
  a.xMax = 10, a.xMin = -5, a.xLogMax = 1000, a.xLogMin = 0.1;
  a.yMax = 3, a.yMin = 1, a.yLogMax = 100, a.yLogMin = 1;
  b.xMax = 20, b.xMin = 0, b.xLogMax = 9999, b.xLogMin = 5;
  const auto records = Records({a, b});

  CScaleAxisRange x(records, false, true);
  EXPECT_EQ(x.Title(), "Skalierung X-Achse");
  EXPECT_EQ(x.Shown(false), std::make_pair(-5.0, 20.0));   // merged: the larger maximum, the smaller minimum
  EXPECT_EQ(x.Shown(true), std::make_pair(0.1, 1000.0));  // the logarithmic x pair of record 0
  x.Apply(50, 2, false);
  CScaleInfo r = x.GetScaleInfo();
  EXPECT_EQ(r.xMax, 50);
  EXPECT_EQ(r.xMin, 2);
  EXPECT_EQ(r.xAuto, 0);
  EXPECT_EQ(r.xLogMax, 1000);
  // Equal ends make the axis automatic again; the logarithmic pair is the one written then.
  x.Apply(7, 7, true);
  r = x.GetScaleInfo();
  EXPECT_EQ(r.xAuto, 1);
  EXPECT_EQ(r.xLogMax, 7);
  EXPECT_EQ(r.xMax, 50);
  EXPECT_TRUE(x.m_logarithmic);

  CScaleAxisRange y(Records({a}), true, false);
  EXPECT_EQ(y.Title(), "Skalierung Y-Achse");
  EXPECT_EQ(y.Shown(true), std::make_pair(1.0, 100.0));
  y.Apply(4, 0.5, false);
  EXPECT_EQ(y.GetScaleInfo().yMax, 4);
  EXPECT_EQ(y.GetScaleInfo().yAuto, 0);
  EXPECT_EQ(y.GetScaleInfo().xMax, 10);  // the other axis untouched
}

TEST(FrequencyRange, LineIndices) {
  struct Case {
    double from, to;
    std::uint64_t first, last;
    double fromAfter;
  };
  // Step 0.5 Hz, 1000 lines.
  const Case cases[] = {
      {10.0, 100.0, 19, 201, 10.0},
      {0.0, 50.0, 0, 101, 0.0},      // the line before the first one is not a line: 0
      {0.4, 50.0, 0, 101, 0.4},      // above 0 and below two steps: 0 (toward zero)
      {0.99, 50.0, 0, 101, 0.99},
      {1.0, 50.0, 1, 101, 1.0},
      {600.0, 700.0, 999, 1401, 499.5},  // beyond the last line: on the last line
      {-3.0, 2.0, 0, 5, -3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    CMatrixScaleFields doc;
    doc.frequencyStep = 0.5;
    doc.lineCount = 1000;
    ApplyFrequencyRange(doc, c.from, c.to, true);
    EXPECT_EQ(doc.firstLine, c.first);
    EXPECT_EQ(doc.lastLine, c.last);
    EXPECT_DOUBLE_EQ(doc.fromFrequency, c.fromAfter);
    EXPECT_DOUBLE_EQ(doc.keptFrom, c.fromAfter);
    EXPECT_DOUBLE_EQ(doc.toFrequency, c.to);
    EXPECT_DOUBLE_EQ(doc.keptTo, c.to);
    EXPECT_EQ(doc.logFrequency, 1);
  }
  EXPECT_EQ(FormatScaleValue(1234567.0), "1.2346E+06");
  EXPECT_EQ(FormatScaleValue(0.5), "0.5");
  EXPECT_EQ(ParseScaleValue("abc"), 0.0);
  EXPECT_EQ(ParseScaleValue("12.5 Hz"), 12.5);
}

TEST(ScaleY, EditsByDisplayMode) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");  // decibel: constant 20, base 1e-6
  CScaleInfo m;
  m.yMax = 2, m.yMin = 0.001;
  m.yLogMax = 0.1, m.yLogMin = 1e-5;
  m.y2Max = 4, m.y2Min = -4;
  CMatrixScaleFields doc;

  doc.displayMode = 2;
  ScaleYEdits e = ShowScaleY(m, doc, false, profile);
  EXPECT_EQ(e.text[kAmpMax], "2");
  EXPECT_EQ(e.text[kAmpMin], "0.001");
  for (ScaleYEdit off : {kRealMin, kRealMax, kImagMin, kImagMax, kPhaseMin, kPhaseMax}) {
    EXPECT_FALSE(e.enabled[off]);
    EXPECT_EQ(e.text[off], "Disabled");
  }

  doc.displayMode = 8;
  doc.decibelConversion = 1;
  doc.valueType = 2;
  e = ShowScaleY(m, doc, true, profile);
  EXPECT_EQ(e.text[kAmpMax], "100");  // 20 log10(0.1 / 1e-6)
  EXPECT_EQ(e.text[kAmpMin], "20");
  EXPECT_EQ(e.text[kPhaseMax], "180");
  EXPECT_EQ(e.text[kPhaseMin], "-180");
  EXPECT_TRUE(e.enabled[kPhaseMin]);
  std::array<std::string, ScaleYEdits::kCount> text = e.text;
  text[kAmpMax] = "120";
  text[kPhaseMax] = "90";  // phase values are not read
  ApplyScaleY(m, doc, true, text, profile);
  EXPECT_NEAR(m.yLogMax, 1.0, 1e-7);  // the decibel base is kept in single precision
  EXPECT_NEAR(m.yLogMin, 1e-5, 1e-12);
  EXPECT_EQ(m.yAuto, 0);
  EXPECT_EQ(m.yMax, 2);

  doc.displayMode = 4;
  e = ShowScaleY(m, doc, false, profile);
  EXPECT_EQ(e.text[kRealMax], "2");
  EXPECT_EQ(e.text[kImagMin], "-4");
  EXPECT_FALSE(e.enabled[kAmpMax]);
  text = e.text;
  text[kRealMax] = "x";  // unreadable: 0
  text[kRealMin] = "0";
  text[kImagMax] = "8";
  ApplyScaleY(m, doc, false, text, profile);
  EXPECT_EQ(m.yMax, 0);
  EXPECT_EQ(m.yAuto, 1);  // equal ends: automatic again
  EXPECT_EQ(m.y2Max, 8);
}

}  // namespace
