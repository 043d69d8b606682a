// Property items of pictures: reading and writing text and rational items, copying without
// thumbnails, and the texts of the properties summary.
#include <gtest/gtest.h>

#include <fstream>

#include "core/picturefiles/ImageProperties.h"
#include "support/TempDir.h"

namespace {

// Exercises property items held in memory, without decoding a picture. The tests build raw items
// from an id, a type number and little-endian bytes, then let QImageProperties work on the list
// through a pointer. Setters and copies therefore show up directly in the test's own list, and
// items pushed onto that list are seen by the next read. The last test also writes a small file to
// check the lines about name, date and size.
CPropertyItem Item(std::uint32_t id, std::uint16_t type, std::vector<std::uint8_t> v) {
  return {id, type, std::move(v)};
}
// Packs numerator and then denominator, low byte first: 1/3 becomes 01 00 00 00 03 00 00 00.
// Negative numerators are passed as their unsigned bit pattern.
std::vector<std::uint8_t> Rational(std::uint32_t n, std::uint32_t d) {
  std::vector<std::uint8_t> v(8);
  for (int i = 0; i < 4; ++i) {
    v[std::size_t(i)] = std::uint8_t(n >> (8 * i));
    v[std::size_t(4 + i)] = std::uint8_t(d >> (8 * i));
  }
  return v;
}

}  // namespace

TEST(ImageProperties, NumberTexts) {
  EXPECT_EQ(FormatFloat(2.5), "2.5");
  EXPECT_EQ(FormatFloat(3.0), "3.0");
  EXPECT_EQ(FormatFloat(1.0 / 3), "0.333333");
  EXPECT_EQ(FormatFloat(0), "0.0");
  EXPECT_EQ(FormatFloat(-96.25), "-96.25");
}

TEST(ImageProperties, ItemTexts) {
  CPropertyList items = {
      Item(41493, 5, Rational(1, 3)),                  // rational 1/3
      Item(33434, 5, Rational(5, 0)),                  // denominator 0
      Item(36864, 7, {0x30, 0x32, 0x32, 0x30}),        // undefined bytes that are text
      Item(37121, 7, {1, 2}),                          // undefined bytes that are not
      Item(274, 3, {9, 0}),                            // orientation beyond its names
      Item(296, 3, {2, 0}),                            // resolution unit: inch
      Item(277, 3, {3, 0}),                            // samples per pixel
      Item(256, 4, {0xB8, 0x0B, 0, 0}),                // 3000
      Item(37380, 10, Rational(std::uint32_t(-1), 3)), // -1/3
      Item(37379, 9, {0xFE, 0xFF, 0xFF, 0xFF}),        // -2
      Item(258, 3, {8, 0, 8, 0, 8, 0}),                // three shorts
      Item(270, 2, {'H', 'a', 'l', 'l', 'e', 0}),
      Item(12345, 1, {7}),
  };
  // The object refers to the list and does not own it, so the list has to outlive it.
  QImageProperties p(&items);
  struct Case {
    std::uint32_t tag;
    const char* text;
  } cases[] = {
      {41493, "Exposure Index: 0.333333 (1/3)"},
      {33434, "Exposure Time: "},
      {36864, "Exif Version: 0220"},
      {37121, "Components Configuration: 0x1 0x2 "},
      {274, "Orientation: "},
      {296, "Resolution Unit: Zoll"},
      {277, "Samples Per Pixel: 3 (= 0x03)"},
      {256, "Image Width: 3000 (= 0x000bb8)"},
      {37380, "Exposure Bias Value: -0.333333 (-1/3)"},
      {37379, "Brightness Value: -2 (= 0xfffffffe)"},
      {258, "Bits Per Sample: (3 Short)"},
      {270, "Image Description: Halle"},
      {12345, "Unbekanntes Tag 12345: 7 (= 0x7)"},
      {315, "Artist: "},
  };
  // Tag 315 is not in the list and still yields its label. A zero denominator and an orientation
  // without a name also leave only the label, so the text never contains a division by zero.
  for (const Case& c : cases) EXPECT_EQ(p.FormatItem(c.tag, ": "), c.text) << c.tag;
}

TEST(ImageProperties, TextAndRationalItems) {
  CPropertyList items;
  QImageProperties p(&items);
  std::string s;
  EXPECT_FALSE(p.GetString(kTagArtist, s));
  ASSERT_TRUE(p.SetString(kTagArtist, "Jörg"));
  ASSERT_TRUE(p.GetString(kTagArtist, s));
  EXPECT_EQ(s, "Jörg");
  // The stored value ends with a null byte that the returned string does not contain. With UTF-8
  // source text "Jörg" has five bytes, so the item has six.
  EXPECT_EQ(p.GetItem(kTagArtist)->value.size(), std::string("Jörg").size() + 1);
  ASSERT_TRUE(p.SetString(kTagArtist, "B"));
  EXPECT_EQ(items.size(), 1u) << "setting an item replaces it";
  // Windows-1252 text from elsewhere reads as its characters.
  items.push_back(Item(kTagCopyright, 2, {0xA9, ' ', 'Z', 'D', 'L', 0}));
  ASSERT_TRUE(p.GetString(kTagCopyright, s));
  EXPECT_EQ(s, "© ZDL");
  items.push_back(Item(kTagSoftware, 3, {1, 0}));
  // The type decides, not the id: a software tag stored as a short is refused although its id is
  // right.
  EXPECT_FALSE(p.GetString(kTagSoftware, s)) << "not an ASCII item";

  float v = 0;
  ASSERT_TRUE(p.SetRational(282, 72.5f));
  ASSERT_TRUE(p.GetRational(282, v));
  EXPECT_FLOAT_EQ(v, 72.5f);
  // The sign selects the type: values that are not negative are stored as unsigned rational (5),
  // negative ones as signed rational (10). Both 72.5 and -0.25 are exact in binary.
  EXPECT_EQ(p.GetItem(282)->type, 5);
  ASSERT_TRUE(p.SetRational(283, -0.25f));
  EXPECT_EQ(p.GetItem(283)->type, 10);
  ASSERT_TRUE(p.GetRational(283, v));
  EXPECT_FLOAT_EQ(v, -0.25f);
}

TEST(ImageProperties, CopyLeavesOutThumbnailsAndExcludedTags) {
  const CPropertyList source = {Item(270, 2, {'a', 0}),     Item(20498, 3, {6, 0}),
                                Item(20625, 3, {1, 0}),     Item(20515, 3, {6, 0}),
                                Item(315, 2, {'b', 0}),     Item(0x0002, 5, Rational(48, 1)),
                                Item(20626, 3, {1, 0})};
  CPropertyList target = {Item(305, 2, {'x', 0})};
  // Tag 315 is dropped by the exclusion list; 20498, 20515 and 20625 are dropped as thumbnail
  // tags. 20626 directly follows the last of these and must survive, which fixes the upper end of
  // the range.
  QImageProperties(&target).CopyFrom(&source, {315}, true);
  std::vector<std::uint32_t> ids;
  for (const auto& it : target) ids.push_back(it.id);
  // Order counts here: what the target already held stays in front, and the copied items follow in
  // source order.
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{305, 270, 2, 20626}));
  CPropertyList all;
  QImageProperties(&all).CopyFrom(&source, {}, false);
  EXPECT_EQ(all, source);
}

TEST(ImageProperties, SummaryAndFileLines) {
  CPropertyList items = {Item(270, 2, {'a', 0}), Item(296, 3, {2, 0})};
  CPictureSummary s;
  s.rawFormat = "jpeg";
  s.pixelFormat = 8;
  s.width = 3000;
  s.height = 2000;
  s.physicalWidth = 3000;
  s.physicalHeight = 2000;
  s.dpiX = s.dpiY = 96;
  // Bits 4 and 12 produce the two indented lines, RGB colour space and resolution taken from the
  // file.
  s.flags = (1u << 4) | (1u << 12);
  // The image description is in the list but excluded by {270}, so the resolution unit is the only
  // item line after the summary.
  EXPECT_EQ(QImageProperties(&items).FormatAll(s, {270}, ": "),
            "Format: JPEG\r\nPixelformat: 24 bpp RGB\r\nGröße (Pixel): 3000 × 2000\r\n"
            "Physikalische Größe: 3000.0 × 2000.0\r\nAuflösung (dpi): 96.0 × 96.0\r\n"
            "Eigenschaften: \r\n\tFarbraum RGB\r\n\tAuflösung aus der Datei\r\n"
            "Resolution Unit: Zoll\r\n");
  s.flags = 0;
  EXPECT_NE(QImageProperties(&items).FormatAll(s, {}, ": ").find("Eigenschaften: keine\r\n"),
            std::string::npos);

  kvtest::TempDir dir;
  const auto file = dir / "p.jpg";
  kvtest::writeBytes(file, std::string(1234, 'x'));
  const std::string info = FormatPictureFileInfo(file.string(), ": ");
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(info.rfind("Datei: " + file.string() + "\r\n", 0), 0u);
  EXPECT_NE(info.find("Geändert: "), std::string::npos);
  EXPECT_NE(info.find("Dateigröße: 1234 Bytes (obere 32 Bit: 0)"), std::string::npos);
  // An empty path gives no text at all, whereas a path to a file that does not exist still gives
  // the line with its name.
  EXPECT_EQ(FormatPictureFileInfo("", ": "), "");
  EXPECT_EQ(FormatPictureFileInfo((dir / "missing").string(), ": "),
            "Datei: " + (dir / "missing").string() + "\r\n");
}
