// The choice of picture codecs: the dialogs' filters and order, typed names, encoder by path.
#include <gtest/gtest.h>

#include "core/picturefiles/ImageCodecs.h"

namespace {

// Pins down how the codec list behaves when a picture is opened or saved, using one fixed table of
// five formats. Each test builds the table afresh, so reordering it in one test cannot affect
// another. Filters are built from the list, typed names are resolved to a list position, and paths
// are resolved the same way. The numbers 0 to 4 in the tests are positions in this table, so a
// moved or inserted entry changes the expected results.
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
  // The range is half open: positions 2 and 3, GIF and TIFF.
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
    // The index refers to the reordered list, so the cases compare descriptions, not numbers.
    const int i = CodecForFileName(codecs, c.name, c.defaultExt);
    if (!c.chosen) {
      EXPECT_EQ(i, -1) << c.name;
      continue;
    }
    // Stops before a -1 is converted to a huge unsigned index.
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
  // A dot in a directory name does not count as an extension, while "image/png" has no dot and is
  // matched by its MIME type.
  for (const Case& c : cases) EXPECT_EQ(ChooseEncoderForPath(codecs, c.path), c.index) << c.path;
}
