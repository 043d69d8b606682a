// Pictures of windows and device-independent bitmaps: the header arithmetic on hand-made
// headers, the formats taken and refused, every written format read back by Qt's own BMP
// reader, broken blocks refused, captures clipped to the window and the scaled drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QWidget>

#include <cstdint>

#include "gui/framework/Dibutil.h"

namespace {

// The low byte goes first, as BMP headers store numbers, and bits above the sixteenth are dropped.
// The array must already reach past at + 1, so callers create it at full size first.
void Put16(QByteArray& b, int at, unsigned v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8 & 0xFF);
}
void Put32(QByteArray& b, int at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// Builds a 40-byte info header: width and height take 32 bits each, the bit count sits at offset
// 14, the compression at 16 and the number of colours used at 32. Fields not set here, such as the
// image size, stay zero. No colour table or pixels follow; a test appends them where it needs
// them.
QByteArray InfoHeader(int width, int height, int bits, std::uint32_t used, int compression = 0) {
  QByteArray h(40, '\0');
  Put32(h, 0, 40);
  Put32(h, 4, std::uint32_t(width));
  Put32(h, 8, std::uint32_t(height));
  Put16(h, 12, 1);
  Put16(h, 14, unsigned(bits));
  Put32(h, 16, std::uint32_t(compression));
  Put32(h, 32, used);
  return h;
}

// The older 12-byte header keeps width and height in 16 bits each and has no field for compression
// or colours used, so its table size can follow only from the bit count.
QByteArray CoreHeader(int width, int height, int bits) {
  QByteArray h(12, '\0');
  Put32(h, 0, 12);
  Put16(h, 4, unsigned(width));
  Put16(h, 6, unsigned(height));
  Put16(h, 8, 1);
  Put16(h, 10, unsigned(bits));
  return h;
}

// Reads the info header's offset, so it does not suit a block from CoreHeader. The uchar casts
// stop a byte above 127 from turning negative before the two are joined.
int BitsOf(const QByteArray& dib) { return uchar(dib[14]) | uchar(dib[15]) << 8; }

// The block as a .bmp file, for Qt's reader.
QImage ReadAsBmp(const QByteArray& dib) {
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, std::uint32_t(14 + dib.size()));
  // The file counts the pixel offset from its own start, hence the 14 added to the block's offset.
  // An 8-bit block with a full table gives 14 + 40 + 1024 = 1078.
  Put32(file, 10, std::uint32_t(14 + DibBitsOffset(dib)));
  return QImage::fromData(file + dib, "BMP");
}

// The top byte is masked out, because pictures of different formats may differ in alpha while
// showing the same colours.
bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

// 13 × 7 (odd, so rows need padding) in stripes of a few colours of the default palettes.
QImage Stripes(const std::vector<QRgb>& colours) {
  // Stripes are three pixels wide and move on by one colour per row. With four colours row 0
  // starts with colour 0 and row 6 with colour 2, so a picture read upside down would not match.
  // The list must not be empty, as its size is the divisor.
  QImage img(13, 7, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, colours[std::size_t((x / 3 + y) % colours.size())]);
  return img;
}

TEST(Dibutil, ColourTableFollowsTheHeaderKind) {
  struct {
    QByteArray header;
    int tableSize, colours;
  } cases[] = {
      {InfoHeader(4, 4, 1, 0), 8, 2},        {InfoHeader(4, 4, 4, 0), 64, 16},
      {InfoHeader(4, 4, 8, 0), 1024, 256},   {InfoHeader(4, 4, 24, 0), 0, 0},
      {InfoHeader(4, 4, 16, 0), 0, 0},       {InfoHeader(4, 4, 8, 5), 20, 5},
      {InfoHeader(4, 4, 8, 0x10005), 20, 5},  // the used count is a 16-bit value
      {CoreHeader(4, 4, 1), 6, 2},           {CoreHeader(4, 4, 4), 48, 16},
      {CoreHeader(4, 4, 8), 768, 256},       {CoreHeader(4, 4, 24), 0, 0},
  };
  // Table entries take four bytes after an info header and three after a core header: 256 colours
  // make 1024 or 768 bytes. A used count of 0 means the full table for the bit count, and 0x10005
  // counts as 5.
  for (const auto& c : cases) {
    EXPECT_EQ(DibColourTableSize(c.header), c.tableSize) << c.header.toHex().toStdString();
    EXPECT_EQ(DibColourCount(c.header), c.colours) << c.header.toHex().toStdString();
  }
  const QByteArray core = CoreHeader(300, 200, 8);
  EXPECT_EQ(DibWidthOf(core), 300);
  EXPECT_EQ(DibHeightOf(core), 200);
  EXPECT_EQ(DibBitsOffset(core), 12 + 768);
  EXPECT_EQ(DibColourCount(QByteArray("short")), 0);
  // Rows are padded to whole groups of four bytes: 13 pixels at 24 bits are 39 bytes, stored as
  // 40; 33 pixels at 1 bit need 5 bytes, stored as 8.
  EXPECT_EQ(DibRowSize(24, 13), 40);
  EXPECT_EQ(DibRowSize(1, 33), 8);
}

TEST(Dibutil, BlankDibRaisesOrFoldsTheBitCount) {
  // Counts between the supported ones go up to the next, 3 to 4 and 16 to 24, while 32 comes out
  // as 4.
  const struct {
    int asked, made;
  } cases[] = {{1, 1}, {3, 4}, {8, 8}, {16, 24}, {24, 24}, {32, 4}};
  for (const auto& c : cases) {
    const QByteArray dib = NewBlankDib(13, 5, c.asked);
    ASSERT_FALSE(dib.isEmpty()) << c.asked;
    EXPECT_EQ(BitsOf(dib), c.made) << c.asked;
    // At 8 bits this is 40 + 1024 + 5 × 16 = 1144 bytes, since a row of 13 bytes is padded to 16.
    EXPECT_EQ(dib.size(), 40 + DibColourTableSize(dib) + 5 * DibRowSize(c.made, 13)) << c.asked;
    EXPECT_EQ(dib.mid(40).count('\0'), dib.size() - 40) << c.asked;
  }
  EXPECT_TRUE(NewBlankDib(0, 5, 8).isEmpty());
}

TEST(Dibutil, OnlyTheKnownFormatsAreMade) {
  const QImage img = Stripes({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // Run-length compression goes only with its own bit count, or with 0, which leaves the count to
  // the compression. Plain pixels with count 0 are refused here, because a picture, unlike a DIB,
  // brings no header to take the count from.
  const struct {
    int bits, compression;
    bool made;
  } cases[] = {{1, kDibRgb, true},   {4, kDibRgb, true},   {4, kDibRle4, true}, {8, kDibRgb, true},
               {8, kDibRle8, true},  {24, kDibRgb, true},  {0, kDibRle4, true}, {0, kDibRle8, true},
               {0, kDibRgb, false},  {2, kDibRgb, false},  {16, kDibRgb, false}, {32, kDibRgb, false},
               {8, kDibRle4, false}, {4, kDibRle8, false}, {24, kDibRle8, false}, {8, 3, false}};
  for (const auto& c : cases)
    EXPECT_EQ(!ConvertBitmapToDibFormat(img, c.bits, c.compression, nullptr).isEmpty(), c.made)
        << c.bits << "/" << c.compression;
  EXPECT_TRUE(ConvertBitmapToDibFormat(QImage(), 8, kDibRgb, nullptr).isEmpty());

  // Bit count 0 keeps the DIB's own count and must fit the compression.
  const QByteArray eight = ConvertBitmapToDibFormat(img, 8, kDibRgb, nullptr);
  const QByteArray four = ConvertBitmapToDibFormat(img, 4, kDibRgb, nullptr);
  // Count 0 holds this block to its 8 bits, which do not fit RLE4, although the same picture
  // converted from a bitmap with count 0 is accepted above.
  EXPECT_TRUE(ConvertDibFormat(eight, 0, kDibRle4).isEmpty());
  EXPECT_FALSE(ConvertDibFormat(eight, 0, kDibRle8).isEmpty());
  EXPECT_FALSE(ConvertDibFormat(four, 0, kDibRle4).isEmpty());
  EXPECT_EQ(BitsOf(ConvertDibFormat(four, 0, kDibRgb)), 4);
}

TEST(Dibutil, EveryFormatReadsBackAsThePicture) {
  const QImage colour = Stripes({qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)});
  const QImage mono = Stripes({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  const struct {
    int bits, compression;
    const QImage* picture;
  } cases[] = {{1, kDibRgb, &mono},      {4, kDibRgb, &colour},  {4, kDibRle4, &colour},
               {8, kDibRgb, &colour},    {8, kDibRle8, &colour}, {24, kDibRgb, &colour},
               {0, kDibRle4, &colour},   {0, kDibRle8, &colour}};
  // Each block is read by Qt and by BitmapFromDib, so a mistake shared by our writer and reader
  // cannot cancel out. Exact comparison works because the stripes use colours the default palettes
  // contain; the 1-bit case therefore gets the black and white picture.
  for (const auto& c : cases) {
    const QByteArray dib = ConvertBitmapToDibFormat(*c.picture, c.bits, c.compression, nullptr);
    ASSERT_FALSE(dib.isEmpty()) << c.bits << "/" << c.compression;
    EXPECT_TRUE(SamePixels(ReadAsBmp(dib), *c.picture)) << "Qt reader " << c.bits << "/" << c.compression;
    EXPECT_TRUE(SamePixels(BitmapFromDib(dib), *c.picture)) << c.bits << "/" << c.compression;
    // And converted on to 24 bits, the same picture again.
    EXPECT_TRUE(SamePixels(ReadAsBmp(ConvertDibFormat(dib, 24, kDibRgb)), *c.picture)) << c.bits;
  }
  // A bitmap keeps its depth, raised: true colour becomes 24 bits, a mono picture 1 bit.
  EXPECT_EQ(BitsOf(DibFromBitmap(colour, nullptr)), 24);
  EXPECT_EQ(BitsOf(DibFromBitmap(mono.convertToFormat(QImage::Format_Mono), nullptr)), 1);
  EXPECT_EQ(BitsOf(DibFromBitmap(colour.convertToFormat(QImage::Format_Indexed8), nullptr)), 8);

  // A palette of the caller: its colours are the table, blue-green-red in the block.
  const DibPalette own{qRgb(10, 20, 30), qRgb(200, 100, 50)};
  // The table is as long as the caller's palette, two entries here, and not the 256 that 8 bits
  // would allow. The first colour, 10, 20, 30, is stored as 1e 14 0a and a zero byte.
  const QByteArray dib = ConvertBitmapToDibFormat(Stripes({own[0], own[1]}), 8, kDibRgb, &own);
  EXPECT_EQ(DibColourCount(dib), 2);
  EXPECT_EQ(dib.mid(40, 8), QByteArray("\x1e\x14\x0a\x00\x32\x64\xc8\x00", 8));
  EXPECT_EQ(PaletteFromDib(dib), own);
  EXPECT_TRUE(PaletteFromDib(DibFromBitmap(colour, nullptr)).isEmpty());
}

TEST(Dibutil, HandWrittenRunsAndBrokenBlocks) {
  // 5 × 2 at 8 bits: bottom row an absolute run of 3 (red, green, blue) and 2 green; top row a
  // delta of 2, then 3 blue.
  QByteArray dib = InfoHeader(5, 2, 8, 3, 1);
  dib += QByteArray("\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\x00", 12);  // red, green, blue
  // In order: 00 03 with indices 0, 1, 2 and a padding byte to keep the run even; 02 01 for two
  // greens; 00 00 ends the row; 00 02 02 00 moves two right and none up; 03 02 for three blues; 00
  // 01 ends the picture. Rows come bottom first, so the first run lands at y = 1. The explicit
  // length is needed because the data contains zero bytes.
  const QByteArray runs("\x00\x03\x00\x01\x02\x00\x02\x01\x00\x00\x00\x02\x02\x00\x03\x02\x00\x01", 18);
  const QImage read = BitmapFromDib(dib + runs);
  ASSERT_FALSE(read.isNull());
  const QImage qt = ReadAsBmp(dib + runs);
  ASSERT_EQ(qt.size(), QSize(5, 2));
  // The pixels the delta skips have no colour of their own; all others agree with Qt's reader.
  for (int y = 0; y < 2; ++y)
    for (int x = y == 0 ? 2 : 0; x < 5; ++x) EXPECT_EQ(read.pixel(x, y), qt.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(read.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(read.pixel(4, 1) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(read.pixel(2, 0) & 0xFFFFFF, 0x0000FFu);

  const QByteArray whole = ConvertBitmapToDibFormat(Stripes({qRgb(0, 0, 0), qRgb(255, 255, 255)}), 24, kDibRgb, nullptr);
  // Each block fails for one reason. The byte cut from the rows is only padding, as 13 pixels fill
  // 39 of 40 bytes, yet it counts. Ten bytes of runs finish the first row but lack the end mark.
  // The 16-bit block has more than the 8 bytes its rows need, so the format alone is refused.
  const struct {
    const char* what;
    QByteArray block;
  } broken[] = {
      {"empty", {}},
      {"header only", whole.left(40)},
      {"rows cut short", whole.left(whole.size() - 1)},
      {"runs without end", dib + runs.left(10)},
      {"absolute run past the end", dib + QByteArray("\x00\x09\x01", 3)},
      {"huge size", InfoHeader(1 << 20, 1 << 20, 24, 0)},
      {"16 bits", InfoHeader(2, 2, 16, 0) + QByteArray(16, '\0')},
  };
  for (const auto& b : broken) EXPECT_TRUE(BitmapFromDib(b.block).isNull()) << b.what;
}

// A red square in the upper left corner on blue makes it visible which part of the window a
// capture took.
class Painted : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::blue);
    p.fillRect(QRect(0, 0, 20, 20), Qt::red);
  }
};

TEST(Dibutil, CapturesStayInsideTheWindowAndAnEmptyCopyEmptiesTheClipboard) {
  Painted w;
  w.resize(200, 100);
  EXPECT_EQ(CopyScreenToBitmap(&w, QRect(150, 50, 100, 100)).size(), QSize(50, 50));
  // Of the 20 pixels asked for each way, 10 lie outside, leaving 0 to 9. The red first pixel shows
  // that the result starts at the window's own corner.
  const QImage corner = CopyScreenToBitmap(&w, QRect(-10, -10, 20, 20));
  ASSERT_EQ(corner.size(), QSize(10, 10));
  EXPECT_EQ(corner.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  for (const QRect& r : {QRect(), QRect(300, 0, 10, 10), QRect(5, 5, 0, 10)})
    EXPECT_TRUE(CopyScreenToBitmap(&w, r).isNull());
  EXPECT_TRUE(CopyScreenToBitmap(nullptr, QRect(0, 0, 5, 5)).isNull());
  EXPECT_EQ(CaptureWindowBitmap(&w, 1).size(), QSize(200, 100));
  EXPECT_EQ(CaptureWindowBitmap(&w, 2).size(), QSize(200, 100));
  EXPECT_TRUE(CaptureWindowBitmap(&w, 3).isNull());
  const QByteArray dib = CaptureWindowDib(&w, 1);
  EXPECT_EQ(DibWidthOf(dib), 200);
  EXPECT_EQ(ReadAsBmp(dib).pixel(199, 99) & 0xFFFFFF, 0x0000FFu);
  EXPECT_TRUE(CaptureWindowDib(&w, 0).isEmpty());

  // A copy shows what lies 5 pixels inside the edges; narrower than 10 pixels nothing.
  EXPECT_EQ(CaptureViewForCopy(&w).size(), QSize(190, 90));
  // Text is put in first, so the checks below prove that copying a null picture clears the
  // clipboard. A width of 9 leaves nothing between two margins of 5.
  QApplication::clipboard()->setText("earlier");
  w.resize(9, 100);
  CopyBitmapToClipboard(CaptureViewForCopy(&w));
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST(Dibutil, DrawingCopiesOrStretchesWithoutBlending) {
  QImage two(2, 2, QImage::Format_RGB32);
  two.setPixel(0, 0, qRgb(255, 0, 0));
  two.setPixel(1, 0, qRgb(0, 255, 0));
  two.setPixel(0, 1, qRgb(0, 0, 255));
  two.setPixel(1, 1, qRgb(255, 255, 255));
  const QByteArray dib = DibFromBitmap(two, nullptr);
  QImage target(4, 4, QImage::Format_RGB32);
  target.fill(Qt::black);
  {
    QPainter p(&target);
    ASSERT_TRUE(DrawDibScaled(p, QRect(0, 0, 4, 4), dib, QRect(0, 0, 2, 2)));
  }
  // Each source pixel fills a 2 × 2 square, so target columns 0 and 1 both show source column 0.
  // Any blending at the borders would break the exact comparison.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.pixel(x, y), two.pixel(x / 2, y / 2)) << x << "," << y;
  target.fill(Qt::black);
  {
    QPainter p(&target);
    // Same size: the source's lower right pixel lands at the destination's corner.
    ASSERT_TRUE(DrawBitmapScaled(p, QRect(3, 3, 1, 1), two, QRect(1, 1, 1, 1)));
    EXPECT_FALSE(DrawDibScaled(p, QRect(0, 0, 1, 1), QByteArray(), QRect(0, 0, 1, 1)));
  }
  EXPECT_EQ(target.pixel(3, 3), qRgb(255, 255, 255));
  // The neighbouring pixel stays black, so the one-pixel copy did not spill over.
  EXPECT_EQ(target.pixel(2, 2), qRgb(0, 0, 0));
}

}  // namespace
