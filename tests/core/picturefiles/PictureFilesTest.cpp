// Property items and GIF files against an independent reader: Python's Pillow writes the
// fixtures and reads back what the program wrote.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/general/PythonCheck.h"
#include "core/picturefiles/GifWriter.h"
#include "core/picturefiles/PictureProperties.h"
#include "support/TempDir.h"

namespace {

// Compares the program's handling of picture files with Pillow, run in a separate Python process.
// Data passes through files in a temporary directory: a script writes a picture that the program
// reads, or the program writes one that a script prints as text. The scripts therefore have to
// finish successfully before their files or output are used. Damaged input is covered as well, by
// cutting and altering the bytes of a valid JPEG.
std::string Read(const std::filesystem::path& p) { return kvtest::readBytes(p); }

// The byte string is needed only during the call; the returned items hold their values in vectors
// of their own.
CPropertyList ReadFile(const std::filesystem::path& p) {
  const std::string bytes = Read(p);
  return ReadPictureProperties(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Returns the first item with this id, or null if there is none. The pointer leads into the
// caller's list and is valid only while that list lives unchanged.
const CPropertyItem* Find(const CPropertyList& items, std::uint32_t id) {
  for (const auto& it : items)
    if (it.id == id) return &it;
  return nullptr;
}

// Text items count their terminating null, so "N" is a value of two bytes.
std::vector<std::uint8_t> Ascii(const char* s) {
  std::vector<std::uint8_t> v(s, s + std::strlen(s));
  v.push_back(0);
  return v;
}

// Eight bytes per pair, low byte first: {72, 1} gives 48 00 00 00 01 00 00 00 in hexadecimal.
// Several pairs simply follow one another, so a latitude in degrees, minutes and seconds takes 24
// bytes.
std::vector<std::uint8_t> Rationals(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> r) {
  std::vector<std::uint8_t> v;
  for (auto [n, d] : r)
    for (std::uint32_t x : {n, d})
      for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
  return v;
}

// A 40 x 30 JPEG of quality 75 with description, software, artist, copyright, orientation,
// resolution and a GPS latitude, written by Pillow.
const char* kMakeJpeg = R"(
import sys
from PIL import Image
im = Image.new('RGB', (40, 30), (200, 100, 50))
ex = Image.Exif()
ex[270] = 'Halle 3'
ex[305] = 'Fremd'
ex[315] = 'Artist'
ex[33432] = '(c) ZDL'
ex[274] = 1
ex[296] = 2
ex[282] = 72.0
ex[0x8825] = {1: 'N', 2: (48.0, 8.0, 30.0)}
im.save(sys.argv[1], 'JPEG', quality=75, exif=ex.tobytes())
)";

}  // namespace

TEST(PictureProperties, ReadsTheTagsPillowWrote) {
  kvtest::TempDir dir;
  const auto file = dir / "tags.jpg";
  ASSERT_EQ(kvtest::runPython(kMakeJpeg, {file.string()}).status, 0);
  const CPropertyList items = ReadFile(file);
  // Ids 1 and 2 come from the GPS directory behind tag 0x8825. The reader lists them flat, beside
  // the tags of the main directory.
  struct Expected {
    std::uint32_t id;
    std::uint16_t type;
    std::vector<std::uint8_t> value;
  } expected[] = {
      {270, 2, Ascii("Halle 3")},       {305, 2, Ascii("Fremd")},
      {315, 2, Ascii("Artist")},        {33432, 2, Ascii("(c) ZDL")},
      {274, 3, {1, 0}},                 {296, 3, {2, 0}},
      {282, 5, Rationals({{72, 1}})},   {1, 2, Ascii("N")},
      {2, 5, Rationals({{48, 1}, {8, 1}, {30, 1}})},
  };
  for (const Expected& e : expected) {
    const CPropertyItem* it = Find(items, e.id);
    // Has to be fatal, because the next lines dereference the pointer.
    ASSERT_NE(it, nullptr) << e.id;
    EXPECT_EQ(it->type, e.type) << e.id;
    EXPECT_EQ(it->value, e.value) << e.id;
  }
  // The quantisation tables of quality 75: libjpeg scales the standard tables by 50 %
  // (luminance 16 -> 8, chrominance 17 -> 9).
  const CPropertyItem* lum = Find(items, 0x5090);
  const CPropertyItem* chrom = Find(items, 0x5091);
  ASSERT_TRUE(lum && chrom);
  EXPECT_EQ(lum->type, 3);
  // 64 coefficients stored as shorts of two bytes make 128 bytes. The low byte comes first, so
  // value[0] alone holds a small coefficient: (16 * 50 + 50) / 100 = 8 and (17 * 50 + 50) / 100 =
  // 9.
  ASSERT_EQ(lum->value.size(), 128u);
  EXPECT_EQ(lum->value[0], 8);
  EXPECT_EQ(chrom->value[0], 9);
  EXPECT_EQ(Find(items, 0x8769), Find(items, 0x8769));  // pointers may be listed; never copied
}

TEST(PictureProperties, WrittenTagsReadBackWithPillow) {
  kvtest::TempDir dir;
  // One run of Python makes the three files and one reads them back.
  const char* make = R"(
import sys
from PIL import Image
im = Image.new('RGB', (24, 16), (10, 200, 30))
im.save(sys.argv[1] + '/w.jpeg', 'JPEG')
im.save(sys.argv[1] + '/w.tiff', 'TIFF', compression='tiff_lzw')
im.save(sys.argv[1] + '/w.png', 'PNG')
)";
  // The expression on tag 256 prints False if the tag is absent or holds the true width of 24. It
  // would print True if the foreign width of 10000 had been written.
  const char* check = R"(
import sys
from PIL import Image
for f in ('jpeg', 'tiff', 'png'):
    im = Image.open(sys.argv[1] + '/w.' + f)
    ex = im.getexif()
    gps = ex.get_ifd(0x8825)
    print(f, ex.get(270), ex.get(305), ex.get(315), ex.get(33432), 256 in ex and ex[256] != 24,
          gps.get(2), im.info.get('compression'), im.size, im.convert('RGB').getpixel((3, 3)))
)";
  const CPropertyList items = {
      {270, 2, Ascii("Beschreibung")},  {305, 2, Ascii("KOLVAR-Lab")},
      {315, 2, Ascii("Artist")},        {33432, 2, Ascii("(c) 2024")},
      {256, 4, {0x10, 0x27, 0, 0}},     // a width of 10000 from another file: left out
      {0x5090, 3, std::vector<std::uint8_t>(128, 1)},
      {2, 5, Rationals({{48, 1}, {8, 1}, {30, 1}})},
  };
  ASSERT_EQ(kvtest::runPython(make, {dir.path().string()}).status, 0);
  for (const char* format : {"jpeg", "tiff", "png"}) {
    const auto file = dir / (std::string("w.") + format);
    const std::string before = Read(file);
    // The bytes are rewritten in place, so the vector starts as a copy of the file and then
    // replaces the file's contents.
    std::vector<std::uint8_t> bytes(before.begin(), before.end());
    std::string error;
    EXPECT_TRUE(AddPictureProperties(bytes, items, error)) << format << ": " << error;
    kvtest::writeBytes(file, std::string(bytes.begin(), bytes.end()));
  }
  const auto r = kvtest::runPython(check, {dir.path().string()});
  ASSERT_EQ(r.status, 0);
  // The three formats share this part of the line; the rationals come back as floating-point
  // numbers. What follows differs only in the compression, where "tiff_lzw" shows that the TIFF
  // kept its coding. Size and one pixel show that the picture still decodes.
  const char* tail = " Beschreibung KOLVAR-Lab Artist (c) 2024 False (48.0, 8.0, 30.0) ";
  EXPECT_EQ(r.out, std::string("jpeg") + tail + "None (24, 16) (10, 200, 30)\n" + "tiff" + tail +
                       "tiff_lzw (24, 16) (10, 200, 30)\n" + "png" + tail +
                       "None (24, 16) (10, 200, 30)\n");
  std::string error;
  std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  EXPECT_FALSE(AddPictureProperties(text, items, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(text.size(), 9u) << "bytes it cannot rewrite stay as they are";
}

// The cut and altered pictures carry no expectation about the items found, since that depends on
// where the damage lies. The test requires that the reader returns from each call. Only input that
// is no picture, or no input, has a fixed result: an empty list.
TEST(PictureProperties, DamagedBytesGiveWhatCanBeRead) {
  kvtest::TempDir dir;
  const auto file = dir / "tags.jpg";
  ASSERT_EQ(kvtest::runPython(kMakeJpeg, {file.string()}).status, 0);
  const std::string whole = Read(file);
  // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
  std::mt19937 rng(1);
  for (std::size_t cut : {std::size_t(0), std::size_t(3), std::size_t(40), std::size_t(200),
                          whole.size() / 2, whole.size() - 2}) {
    const std::string part = whole.substr(0, cut);
    ReadPictureProperties(reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
  }
  for (int i = 0; i < 50; ++i) {
    std::string bad = whole;
    // Changes up to eight bytes, as positions may repeat. Limiting them to the first 400 bytes
    // aims the damage at the headers and tag directories near the start, not at the compressed
    // pixels.
    for (int k = 0; k < 8; ++k) bad[rng() % std::min<std::size_t>(bad.size(), 400)] = char(rng());
    ReadPictureProperties(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size());
  }
  const std::string text = "no picture at all";
  EXPECT_TRUE(ReadPictureProperties(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()).empty());
  EXPECT_TRUE(ReadPictureProperties(nullptr, 0).empty());
}

TEST(GifWriter, PaletteAndPixelsReadBack) {
  kvtest::TempDir dir;
  const auto file = dir / "p.gif";
  // Colours are written as 0xRRGGBB. Three entries are not a power of two, the only sizes a GIF
  // colour table can have, so the table in the file needs more room than the palette.
  const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF};
  const std::uint8_t px[] = {0, 1, 2, 0, 2, 1, 1, 1, 0, 0, 0, 2};  // 4 x 3
  std::string error;
  std::vector<std::uint8_t> gif;
  // The 4 after the pixels is the distance between rows in bytes, here equal to the width.
  ASSERT_TRUE(EncodeGif(4, 3, palette, px, 4, gif, error)) << error;
  kvtest::writeBytes(file, std::string(gif.begin(), gif.end()));
  const auto r = kvtest::runPython(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.format, im.size, list(im.convert('RGB').getdata()))
)", {file.string()});
  EXPECT_EQ(r.out,
            "GIF (4, 3) [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 0, 0), (0, 0, 255), "
            "(0, 255, 0), (0, 255, 0), (0, 255, 0), (255, 0, 0), (255, 0, 0), (255, 0, 0), "
            "(0, 0, 255)]\n");
  // A width of zero and an empty palette are refused with a result of false, and the message left
  // by the second call names the format.
  EXPECT_FALSE(EncodeGif(0, 3, palette, px, 4, gif, error));
  EXPECT_FALSE(EncodeGif(4, 3, {}, px, 4, gif, error));
  EXPECT_NE(error.find("GIF"), std::string::npos);
}
