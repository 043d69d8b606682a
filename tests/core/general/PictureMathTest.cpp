// Zoom steps, picture sizes on paper and screen, and the choice of picture codecs.
#include <gtest/gtest.h>

#include "core/general/ImageCodecs.h"
#include "core/general/PictureGeometry.h"
#include "core/general/ZoomTable.h"

TEST(ZoomTable, StepsLimitsAndRefusedTables) {
  CZoomTable t;
  ASSERT_EQ(t.Count(), 13);
  const float expected[] = {0.125f, 1.0f / 6, 0.25f, 1.0f / 3, 0.5f, 2.0f / 3, 1.0f,
                            1.5f,   2.0f,     3.0f,  4.0f,     6.0f, 8.0f};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(t.Step(i), expected[i]) << i;
  EXPECT_EQ(t.IndexOf(1.0f), 6);
  EXPECT_EQ(t.NextLarger(8.0f), -1);
  EXPECT_EQ(t.NextSmaller(0.125f), -1);
  EXPECT_EQ(t.NextLarger(1.2f), 7);
  EXPECT_EQ(t.NextSmaller(1.2f), 6);
  EXPECT_EQ(t.NextLarger(1.0f), 7) << "from a step, the next one";
  EXPECT_EQ(CZoomTable::Clamp(25), 20);
  EXPECT_EQ(CZoomTable::Clamp(0.01f), 0.05f);

  const float same[] = {0.5f, 0.5f, 2.0f}, down[] = {2.0f, 1.0f}, low[] = {0.04f, 1.0f},
              high[] = {1.0f, 21.0f}, ok[] = {0.5f, 1.0f, 2.0f};
  EXPECT_FALSE(t.SetZoomTable(same, 3));
  EXPECT_FALSE(t.SetZoomTable(down, 2));
  EXPECT_FALSE(t.SetZoomTable(low, 2));
  EXPECT_FALSE(t.SetZoomTable(high, 2));
  EXPECT_FALSE(t.SetZoomTable(ok, 0));
  EXPECT_FALSE(t.SetZoomTable(nullptr, 3));
  EXPECT_EQ(t.Count(), 13) << "a refused table changes nothing";
  EXPECT_TRUE(t.SetZoomTable(ok, 3));
  EXPECT_EQ(t.IndexOf(1.0f), 1);
}

TEST(ZoomTable, FactorForARectangle) {
  // A 400 x 300 client without bars; bars 16 wide.
  CZoomClient c{400, 300, false, false, 16, 16};
  // A wide picture: the width decides, and since it is lower than the client the vertical bar
  // will not be needed.
  EXPECT_FLOAT_EQ(ZoomFactorForRect(800, 100, c), 399.0f / 800);
  // A tall picture: the height decides; the horizontal bar's room comes back.
  EXPECT_FLOAT_EQ(ZoomFactorForRect(100, 800, c), 299.0f / 800);
  c.hasVerticalBar = c.hasHorizontalBar = true;
  EXPECT_FLOAT_EQ(ZoomFactorForRect(100, 800, c), 315.0f / 800);
}

TEST(PictureGeometry, PaperSizesImageSizesAndPrintSizes) {
  struct Case {
    CPrinterPaper paper;
    int orientation;
    CSizeI size;
  } cases[] = {
      {{false, 0, 0, 0}, 1, {2100, 2970}},       {{false, 0, 0, 0}, 2, {2970, 2100}},
      {{true, 2159, 2794, 1}, 1, {2159, 2794}},  {{true, 0, 0, 9}, 1, {2100, 2970}},
      {{true, 0, 0, 9}, 2, {2970, 2100}},        {{true, 0, 0, 8}, 1, {2969, 4199}},
      {{true, 0, 0, 8}, 2, {4199, 2969}},        {{true, 0, 0, 1}, 2, {2100, 2970}},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPaperSize(c.paper, c.orientation), c.size);

  // A 96 dpi screen: 1920 pixels over 508 mm. A4 portrait is 794 x 1123 pixels.
  const CDeviceMetrics screen{508, 254, 1920, 960};
  EXPECT_EQ(ImageSizeForPaper(GetPaperSize({}, 1), screen), (CSizeI{794, 1123}));
  EXPECT_EQ(ImageSizeForPaper({2100, 2970}, {}), (CSizeI{0, 0}));

  EXPECT_EQ(PrintSize300(3000, 2000, 96, 96), (CSizeI{9375, 6250}));
  EXPECT_EQ(PrintSize300(600, 300, 300, 300), (CSizeI{600, 300}));
  EXPECT_EQ(FitInto({9375, 6250}, {2400, 3300}), (CSizeI{2400, 1600}));
  EXPECT_EQ(FitInto({1000, 6000}, {2400, 3000}), (CSizeI{500, 3000}));
  EXPECT_EQ(FitInto({600, 300}, {2400, 3300}), (CSizeI{600, 300})) << "never enlarged";
}

namespace {

std::vector<CImageCodecInfo> Codecs() {
  return {{"BMP", "*.BMP;*.DIB;*.RLE", "image/bmp", "bmp"},
          {"JPEG", "*.JPG;*.JPEG;*.JPE;*.JFIF", "image/jpeg", "jpeg"},
          {"GIF", "*.GIF", "image/gif", "gif"},
          {"TIFF", "*.TIF;*.TIFF", "image/tiff", "tiff"},
          {"PNG", "*.PNG", "image/png", "png"}};
}

}  // namespace

TEST(ImageCodecs, EntriesAndFilters) {
  const auto codecs = Codecs();
  EXPECT_EQ(codecs[1].extensionList, "*.jpg;*.jpeg;*.jpe;*.jfif");
  EXPECT_EQ(codecs[1].defaultExtension, "jpg");
  EXPECT_TRUE(codecs[1].MatchesExtension("JPEG"));
  EXPECT_FALSE(codecs[1].MatchesExtension("jp"));
  const std::vector<CImageCodecInfo> two(codecs.begin() + 2, codecs.begin() + 4);
  EXPECT_EQ(BuildOpenFilter(two),
            "All GDI+ Supported Files|*.gif;*.tif;*.tiff|GIF files(*.gif)|*.gif|"
            "TIFF files(*.tif;*.tiff)|*.tif;*.tiff||");
  EXPECT_EQ(BuildSaveFilter(two), "GIF files(*.gif)|*.gif|TIFF files(*.tif;*.tiff)|*.tif;*.tiff||");
}

TEST(ImageCodecs, SaveDialogOrderAndTypedNames) {
  auto codecs = Codecs();
  OrderForDefaultExtension(codecs, "*.gif");
  ASSERT_EQ(codecs[0].formatDescription, "GIF");
  EXPECT_EQ(codecs[2].formatDescription, "BMP") << "the first entry takes GIF's place";
  struct Case {
    const char* name;
    const char* defaultExt;
    const char* chosen;  // nullptr: the dialog stays open
  } cases[] = {
      {"plot.jpg", "gif", "JPEG"}, {"plot.PNG", "gif", "PNG"}, {"plot", "png", "PNG"},
      {"plot.xyz", "gif", nullptr}, {"plot.abcdefghijk", "tiff", "TIFF"},
      {"plot.*", "bmp", "BMP"},    {"plot.tiff", "gif", "TIFF"},
  };
  for (const Case& c : cases) {
    const int i = CodecForFileName(codecs, c.name, c.defaultExt);
    if (!c.chosen) {
      EXPECT_EQ(i, -1) << c.name;
      continue;
    }
    ASSERT_GE(i, 0) << c.name;
    EXPECT_EQ(codecs[std::size_t(i)].formatDescription, c.chosen) << c.name;
  }
}

TEST(ImageCodecs, EncoderByPath) {
  const auto codecs = Codecs();
  struct Case {
    const char* path;
    int index;
  } cases[] = {{"/tmp/photo.JPG", 1}, {"scan.tif", 3},     {"x.png", 4},   {"a.Jpeg", 1},
               {"/tmp/noext", -1},    {"x.xyz", -1},       {"image/png", 4}, {"", -1},
               {"/tmp/dir.png/plot", -1}, {"plot.", -1}};
  for (const Case& c : cases) EXPECT_EQ(ChooseEncoderForPath(codecs, c.path), c.index) << c.path;
}
