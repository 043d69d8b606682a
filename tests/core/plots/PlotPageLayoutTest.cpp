#include "core/plots/PlotPageLayout.h"

#include <gtest/gtest.h>

#include "PlotFakes.h"
#include "core/plots/MyPlotDoc.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

// A font in which every character is 100 units wide and a line 400 high; "123.4678" measures
// `labelWidth`.
struct FixedMeasure : PlotTextMeasure {
  int labelWidth = 800;
  int TextWidth(const std::string& s) const override {
    return s == "123.4678" ? labelWidth : static_cast<int>(s.size()) * 100;
  }
  int TextHeight() const override { return 400; }
};

// A 96 dpi screen of 1000 x 800 pixels (0.264583 mm per pixel).
PlotDevice Screen() {
  PlotDevice d;
  d.horzRes = 1000;
  d.vertRes = 800;
  d.horzSizeMm = 1000 * 25.4 / 96;
  d.vertSizeMm = 800 * 25.4 / 96;
  d.clientWidth = 1000;
  d.clientHeight = 800;
  return d;
}

// An A4 printer at 600 dpi.
PlotDevice Printer() {
  PlotDevice d;
  d.isPrinter = true;
  d.horzSizeMm = 210;
  d.vertSizeMm = 297;
  d.horzRes = 4961;
  d.vertRes = 7016;
  d.logPixelsX = d.logPixelsY = 600;
  return d;
}

struct LayoutFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  CMyPlotDoc doc{"CTPlotDoc", &profile};
  FixedMeasure font;
  CBlattInfo sheet;
};

using PlotPageLayoutTest = LayoutFixture;

TEST_F(PlotPageLayoutTest, MarginsByOrientationDeviceAndFlags) {
  const struct {
    const char* name;
    bool printer;
    int orientation;
    std::uint32_t flags;
    int labelWidth;
    int top, bottom, left, right;
  } cases[] = {
      {"portrait headers screen", false, 1, 0x8000, 800, 3000, 600, 1500, 1200},
      {"portrait section printer", true, 1, 0x80000, 800, 2000, 600, 2500, 1200},
      {"portrait plain, wide labels", false, 1, 0, 6000, 600, 600, 5000, 1200},
      {"landscape section printer", true, 2, 0x80000, 800, 1600, 1200, 1500, 2000},
      {"landscape headers screen", false, 2, 0x8000, 1800, 600, 1200, 1800, 3000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    font.labelWidth = k.labelWidth;
    int orientation = k.orientation;
    LayoutPlotPage(k.printer ? Printer() : Screen(), font, sheet, k.flags, orientation, doc, 0, 0, {});
    EXPECT_EQ(sheet.Top(), k.top);
    EXPECT_EQ(sheet.Bottom(), k.bottom);
    EXPECT_EQ(sheet.Left(), k.left);
    EXPECT_EQ(sheet.Right(), k.right);
  }
}

TEST_F(PlotPageLayoutTest, PageAndPlotAreaOnScreenPrinterAndPicture) {
  int orientation = 1;
  LayoutPlotPage(Screen(), font, sheet, 0x8000, orientation, doc, 0, 0, {});
  EXPECT_FLOAT_EQ(sheet.XScale(), 2540.0f / 96);
  EXPECT_EQ(sheet.PageWidth(), 26458);   // 1000 px of 0.2646 mm
  EXPECT_EQ(sheet.PageHeight(), 21166);
  EXPECT_EQ(sheet.PlotHeight(), 21166 - 600 - 3000 - 400);
  EXPECT_EQ(sheet.PlotWidth(), 26458 - 1200 - 1500 - 500);

  LayoutPlotPage(Printer(), font, sheet, 0x8000, orientation, doc, 0, 0, {});
  EXPECT_EQ(sheet.PageWidth(), 21000);
  EXPECT_EQ(sheet.PageHeight(), 29700);
  EXPECT_EQ(sheet.PlotHeight(), 29700 - 600 - 3000);        // no screen allowance
  EXPECT_EQ(sheet.PlotWidth(), 21000 - 1200 - 2500 - 500);

  // A picture of 100 x 50 mm on a screen whose logical and physical resolutions agree.
  LayoutPlotPage(Screen(), font, sheet, 0x8000 | kPlotFixedPicture, orientation, doc, 100, 50, {});
  EXPECT_NEAR(sheet.PageWidth(), 10000, 1);
  EXPECT_NEAR(sheet.PageHeight(), 5000, 1);
  LayoutPlotPage(Screen(), font, sheet, kPlotFixedPicture, orientation, doc, 0, 50, {2100, 2970});
  EXPECT_NEAR(sheet.PageWidth(), 21000, 1);

  // A window too small for any plot keeps a plot area of 10 before the final 500.
  PlotDevice tiny = Screen();
  tiny.clientWidth = tiny.clientHeight = 20;
  LayoutPlotPage(tiny, font, sheet, 0x8000, orientation, doc, 0, 0, {});
  EXPECT_EQ(sheet.PlotHeight(), 10);
  EXPECT_EQ(sheet.PlotWidth(), 10 - 500);
}

TEST_F(PlotPageLayoutTest, UnknownOrientationBecomesLandscape) {
  int orientation = 5;
  LayoutPlotPage(Screen(), font, sheet, 0, orientation, doc, 0, 0, {});
  EXPECT_EQ(orientation, 2);
}

TEST_F(PlotPageLayoutTest, LegendLinesWidenTheTopInOneStrip) {
  doc.m_layoutMode = kLayoutOneStrip;
  doc.AddOpenFile(plottest::ConstantFile(2));
  doc.SetFileNames({"C:\\d\\first.RMS"});
  doc.AddFileChannel(1, 1);
  doc.AddFileChannel(1, 2);
  EXPECT_EQ(BuildChannelLegend(doc), "Kanal1 - [kN m] Kanal2 - [kN m] ");
  EXPECT_EQ(BuildFileLegend(doc), " first.RMS ");
  int orientation = 1;
  sheet.PlotWidth() = 1000;  // the previous plot width: a = 1000 + 2 * (1200 - 1500) = 400
  LayoutPlotPage(Screen(), font, sheet, 0x8000, orientation, doc, 0, 0, {});
  // 32 + 11 characters of 100 units over 400: ceil(10.75) = 11 lines, L = 12.
  EXPECT_EQ(doc.m_legendLines, 12);
  EXPECT_EQ(doc.m_channelLegendLines, 8);
  EXPECT_EQ(doc.m_fileLegendLines, 3);
  EXPECT_EQ(sheet.Top(), 3000 + 12 * 400);
  // A plot area that leaves no width for the legend still lays out.
  sheet.PlotWidth() = -100000;
  LayoutPlotPage(Screen(), font, sheet, 0x8000, orientation, doc, 0, 0, {});
  EXPECT_GT(doc.m_legendLines, 0);
}

TEST(PlotHeaderTexts, PlacesByOrientationAndLogo) {
  FixedMeasure font;  // text height 400
  std::vector<std::unique_ptr<CGraphText3>> texts(5);
  texts[4] = std::make_unique<CGraphText3>();
  texts[4]->m_angle = 900;
  LayoutPlotHeaderTexts(font, texts, 21000, 29700, 0, 1, "Head", "Beilage", "Strecke", false, "now ");
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0]->m_text, "now ");
  EXPECT_EQ((SheetPoint{texts[0]->m_x, texts[0]->m_y}), (SheetPoint{300, -500}));
  EXPECT_EQ((SheetPoint{texts[1]->m_x, texts[1]->m_y}), (SheetPoint{21000 - 400 - 900, -500}));
  EXPECT_EQ((SheetPoint{texts[2]->m_x, texts[2]->m_y}), (SheetPoint{300, -500 - 900}));
  EXPECT_EQ((SheetPoint{texts[3]->m_x, texts[3]->m_y}), (SheetPoint{300, -500 - 1400}));
  EXPECT_EQ(texts[3]->m_text, "Strecke");
  EXPECT_EQ(texts[4]->m_font.faceName, "Arial");
  EXPECT_EQ(texts[4]->m_font.height, -450);
  EXPECT_EQ(texts[4]->m_font.escapement, 900);

  // A text the user has already set stays; landscape turns the items.
  texts[2]->m_text = "own";
  LayoutPlotHeaderTexts(font, texts, 29700, 21000, 0, 2, "Head", "Beilage", "Strecke", true, "now ");
  EXPECT_EQ(texts[2]->m_text, "own");
  // Each turned text keeps the page's margins with its body: one text height (400) further
  // left, and its end (its width upwards) 500 below the top.
  EXPECT_EQ(texts[0]->m_angle, 900);
  EXPECT_EQ((SheetPoint{texts[0]->m_x, texts[0]->m_y}), (SheetPoint{29700 - 300 - 400, -500 - 400}));
  EXPECT_EQ((SheetPoint{texts[1]->m_x, texts[1]->m_y}), (SheetPoint{29700 - 300 - 400 - 1400, 400 - 21000 + 1500}));
  EXPECT_EQ((SheetPoint{texts[2]->m_x, texts[2]->m_y}), (SheetPoint{29700 - 900 - 300 - 400, -500 - 300}));
  EXPECT_EQ(texts[3]->m_x, 29700 - 1400 - 300 - 400);
  // Portrait with the logo moves the first header down and left.
  LayoutPlotHeaderTexts(font, texts, 21000, 29700, 0, 1, "Head", "", "", true, "now ");
  EXPECT_EQ((SheetPoint{texts[1]->m_x, texts[1]->m_y}), (SheetPoint{21000 - 400 - 1200, -500 - 1400}));
}

// In landscape every header item, turned to read upwards, lies on the page with its whole
// body (its height to the right of its point, its width upwards), whatever the lengths of the
// texts: short ones, and a title almost as long as the page is high.
TEST(PlotHeaderTexts, LandscapeItemsStayOnThePage) {
  FixedMeasure font;
  const int W = 29700, H = 21000;
  const struct {
    const char* name;
    std::string title, second;
    bool logo;
  } cases[] = {
      {"short", "Kopf", "Beilage", false},
      {"long title with logo", std::string(180, 'x'), "Beilage", true},
      {"long second line", "Kopf", std::string(150, 'y'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<CGraphText3>> texts;
    LayoutPlotHeaderTexts(font, texts, W, H, 0, 2, c.title, c.second, "Strecke", c.logo, "18-12-26/04:00:10 ");
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const CGraphText3& item = *texts[static_cast<std::size_t>(k)];
      EXPECT_EQ(item.m_angle, 900);
      const int w = font.TextWidth(item.m_text), t = font.TextHeight();
      EXPECT_GE(item.m_x, 0);
      EXPECT_LE(item.m_x + t, W - 300);
      EXPECT_GE(item.m_y, -H);
      EXPECT_LE(item.m_y + w, -500);
    }
  }
}

TEST(PlotTextItems, DrawPositionsAndFirstItem) {
  CBlattInfo sheet;
  sheet.Left() = 1500;
  sheet.Top() = 3000;
  sheet.PlotWidth() = 10000;
  sheet.PlotHeight() = 8000;
  CGraphText3 item;
  item.m_relX = 0.5f;
  item.m_x = 77;
  item.m_y = -900;
  EXPECT_EQ(TextItemDrawPosition(sheet, item, 5, 0x8000, 1), (SheetPoint{6500, -900}));
  item.m_relY = 0.25f;
  EXPECT_EQ(TextItemDrawPosition(sheet, item, 5, 0x8000, 1), (SheetPoint{6500, 2000 - 3000}));
  CGraphText3 section;
  section.m_x = 300;
  section.m_y = -1900;
  EXPECT_EQ(TextItemDrawPosition(sheet, section, 3, 0x80000, 1), (SheetPoint{300, -700}));
  EXPECT_EQ(TextItemDrawPosition(sheet, section, 3, 0x80000, 2), (SheetPoint{1500, -1900}));
  EXPECT_EQ(TextItemDrawPosition(sheet, section, 3, 0x88000, 1), (SheetPoint{300, -1900}));
  EXPECT_EQ(FirstDrawnTextItem(0x8000), 1);
  EXPECT_EQ(FirstDrawnTextItem(0x80000), 3);
  EXPECT_EQ(FirstDrawnTextItem(0), 4);
}

TEST(PlotTextItems, LongSectionTextSplitsAtItsLastBlank) {
  const std::string text = "Strecke Nord Runde zwei Abschnitt";  // 33 characters
  // 33 characters 3300 wide into 2000: k = 20 -> "Strecke Nord Runde z", last blank at 18.
  const TextSplit s = SplitLongHeaderText(text, 3300, 2000);
  EXPECT_EQ(s.first, "Strecke Nord Runde");
  EXPECT_EQ(s.second, "zwei Abschnitt");
  EXPECT_EQ(SplitLongHeaderText(text, 1000, 2000).first, text);
  const TextSplit word = SplitLongHeaderText("Langeswortohneblank", 1900, 1000);
  EXPECT_EQ(word.first, "Langeswort");
  EXPECT_EQ(word.second, "ohneblank");
}

TEST(PlotTextItems, HitTestWithinTheSquare) {
  CBlattInfo sheet;
  sheet.XScale() = 1;
  sheet.YScale() = 1;
  std::vector<std::unique_ptr<CGraphText3>> texts(2);
  texts[0] = std::make_unique<CGraphText3>();
  texts[0]->m_x = 90000;  // far away
  texts[1] = std::make_unique<CGraphText3>();
  texts[1]->m_x = 5000;
  texts[1]->m_y = -3000;
  // The click's offset from the item in sheet units (device y downwards).
  const struct {
    int dx, dy;
    int hit;
  } cases[] = {{0, 0, 1},     {-400, 0, 1},  {-501, 0, -1}, {-500, 0, -1}, {500, 0, 1},
               {0, -500, 1}, {0, 499, 1},   {0, 500, -1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
    EXPECT_EQ(HitTestAnnotation(5000 + k.dx, 3000 + k.dy, sheet, texts), k.hit);
  }
  // A relative place counts from the plot area.
  sheet.Left() = 1000;
  sheet.PlotWidth() = 8000;
  texts[1]->m_relX = 0.5f;
  EXPECT_EQ(HitTestAnnotation(5000, 3000, sheet, texts), 1);
  EXPECT_EQ(HitTestAnnotation(4000, 3000, sheet, texts), -1);
}

TEST(PlotTextItems, NewAnnotationPlaces) {
  CBlattInfo sheet;
  sheet.XScale() = 10;
  sheet.YScale() = 10;
  sheet.Left() = 1500;
  sheet.Top() = 3000;
  sheet.PlotWidth() = 10000;
  sheet.PlotHeight() = 8000;
  CGraphText3 inside;
  PlaceNewAnnotation(650, 500, sheet, inside);
  EXPECT_EQ(inside.m_x, 6500);
  EXPECT_EQ(inside.m_y, -5000);
  EXPECT_FLOAT_EQ(inside.m_relX, 0.5f);
  EXPECT_FLOAT_EQ(inside.m_relY, -0.25f);
  EXPECT_EQ(TextItemDrawPosition(sheet, inside, 4, 0, 1), (SheetPoint{6500, -5000}));
  CGraphText3 left;
  PlaceNewAnnotation(100, 100, sheet, left);
  EXPECT_EQ(left.m_relX, 0.0f);
  EXPECT_EQ(left.m_relY, 0.0f);
  EXPECT_EQ(TextItemDrawPosition(sheet, left, 4, 0, 1), (SheetPoint{1000, -1000}));
}

}  // namespace
