#include "gui/framework/Dibutil.h"

#include <QApplication>
#include <QClipboard>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kInfoHeaderSize = 40;
constexpr int kCoreHeaderSize = 12;

std::uint32_t Read16(const QByteArray& b, int at) {
  if (at < 0 || at + 2 > b.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t Read32(const QByteArray& b, int at) {
  if (at < 0 || at + 4 > b.size()) return 0;
  return Read16(b, at) | Read16(b, at + 2) << 16;
}

void Write16(QByteArray& b, int at, std::uint32_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}

void Write32(QByteArray& b, int at, std::uint32_t v) {
  Write16(b, at, v & 0xFFFF);
  Write16(b, at + 2, v >> 16);
}

bool IsInfoHeader(const QByteArray& dib) { return Read32(dib, 0) == kInfoHeaderSize; }

int HeaderSize(const QByteArray& dib) {
  if (dib.size() < kCoreHeaderSize) return 0;
  const int size = int(Read32(dib, 0));
  if (size == kInfoHeaderSize) return dib.size() >= kInfoHeaderSize ? size : 0;
  return kCoreHeaderSize;
}

int BitCountOf(const QByteArray& dib) {
  if (!HeaderSize(dib)) return 0;
  return int(IsInfoHeader(dib) ? Read16(dib, 14) : Read16(dib, 10));
}

int CompressionOf(const QByteArray& dib) { return IsInfoHeader(dib) ? int(Read32(dib, 16)) : kDibRgb; }

// ≤ 1 → 1, ≤ 4 → 4, ≤ 8 → 8, otherwise 24.
int RaiseBitCount(int bits) { return bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24; }

bool ValidFormat(int bits, int compression) {
  switch (compression) {
    case kDibRgb: return bits == 1 || bits == 4 || bits == 8 || bits == 24;
    case kDibRle4: return bits == 4 || bits == 0;
    case kDibRle8: return bits == 8 || bits == 0;
    default: return false;
  }
}

QByteArray InfoHeader(int width, int height, int bits, int compression, int colours) {
  QByteArray h(kInfoHeaderSize, '\0');
  Write32(h, 0, kInfoHeaderSize);
  Write32(h, 4, std::uint32_t(width));
  Write32(h, 8, std::uint32_t(height));
  Write16(h, 12, 1);
  Write16(h, 14, std::uint32_t(bits));
  Write32(h, 16, std::uint32_t(compression));
  Write32(h, 32, std::uint32_t(colours));
  return h;
}

DibPalette DefaultPalette(int bits) {
  if (bits == 1) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  // The sixteen colours every display has.
  DibPalette vga;
  for (int i = 0; i < 16; ++i) {
    const int on = (i & 8) ? 255 : 128;
    if (i == 7) vga << qRgb(192, 192, 192);
    else if (i == 8) vga << qRgb(128, 128, 128);
    else vga << qRgb((i & 1) ? on : 0, (i & 2) ? on : 0, (i & 4) ? on : 0);
  }
  return vga;
}

// The picture as colour indices of at most 2^bits colours.
QImage Indexed(const QImage& bitmap, int bits, const DibPalette* palette) {
  const int most = 1 << bits;
  if (palette && !palette->isEmpty())
    return bitmap.convertToFormat(QImage::Format_Indexed8, palette->mid(0, most), Qt::ThresholdDither);
  if (bits == 8) {
    if (bitmap.format() == QImage::Format_Indexed8) return bitmap;
    return bitmap.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  }
  return bitmap.convertToFormat(QImage::Format_Indexed8, DefaultPalette(bits), Qt::ThresholdDither);
}

// One row of indices packed at 1, 4 or 8 bits, padded to the DIB's row size.
QByteArray PackRow(const uchar* indices, int width, int bits) {
  QByteArray row(DibRowSize(bits, width), '\0');
  auto* out = reinterpret_cast<uchar*>(row.data());
  for (int x = 0; x < width; ++x) {
    if (bits == 8) out[x] = indices[x];
    else if (bits == 4) out[x / 2] |= uchar((indices[x] & 0xF) << ((x % 2) ? 0 : 4));
    else out[x / 8] |= uchar((indices[x] & 1) << (7 - x % 8));
  }
  return row;
}

// Runs of one colour: (count, value) pairs, the value holding two pixels at 4 bits; each row
// ends with (0, 0) and the picture with (0, 1).
QByteArray EncodeRle(const std::vector<std::vector<uchar>>& rows, int bits) {
  QByteArray out;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const std::vector<uchar>& r = rows[y];
    for (std::size_t x = 0; x < r.size();) {
      std::size_t n = 1;
      while (x + n < r.size() && n < 255 && r[x + n] == r[x]) ++n;
      out.append(char(n));
      out.append(char(bits == 4 ? ((r[x] & 0xF) << 4 | (r[x] & 0xF)) : r[x]));
      x += n;
    }
    out.append('\0');
    out.append(y + 1 == rows.size() ? '\1' : '\0');
  }
  return out;
}

// The colour indices of a run-length DIB, bottom row first; false on a broken stream.
bool DecodeRle(const QByteArray& dib, int offset, int width, int height, int bits,
               std::vector<uchar>& pixels) {
  pixels.assign(std::size_t(width) * std::size_t(height), 0);
  const auto* p = reinterpret_cast<const uchar*>(dib.constData());
  int at = offset, x = 0, y = 0;
  auto put = [&](uchar v) {
    if (x < width && y < height) pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = v;
    ++x;
  };
  while (at + 2 <= dib.size()) {
    const int a = p[at], b = p[at + 1];
    at += 2;
    if (a > 0) {
      for (int i = 0; i < a; ++i) put(bits == 4 ? uchar((i % 2) ? (b & 0xF) : (b >> 4)) : uchar(b));
    } else if (b == 0) {
      x = 0;
      ++y;
    } else if (b == 1) {
      return true;
    } else if (b == 2) {
      if (at + 2 > dib.size()) return false;
      x += p[at];
      y += p[at + 1];
      at += 2;
    } else {
      const int bytes = bits == 4 ? (b + 1) / 2 : b;
      if (at + bytes > dib.size()) return false;
      for (int i = 0; i < b; ++i)
        put(bits == 4 ? uchar((i % 2) ? (p[at + i / 2] & 0xF) : (p[at + i / 2] >> 4)) : p[at + i]);
      at += bytes + (bytes % 2);
    }
    if (y > height) return false;
  }
  return false;
}

}  // namespace

int DibRowSize(int bitCount, int width) { return (bitCount * width + 31) / 32 * 4; }

int DibColourCount(const QByteArray& dib) {
  if (!HeaderSize(dib)) return 0;
  if (IsInfoHeader(dib)) {
    // The used-colour count is taken as a 16-bit value.
    const int used = int(Read32(dib, 32) & 0xFFFF);
    if (used) return used;
  }
  switch (BitCountOf(dib)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

int DibColourTableSize(const QByteArray& dib) {
  if (!HeaderSize(dib)) return 0;
  if (IsInfoHeader(dib)) return 4 * DibColourCount(dib);
  const int bits = BitCountOf(dib);
  return bits == 1 || bits == 4 || bits == 8 ? 3 * DibColourCount(dib) : 0;
}

int DibBitsOffset(const QByteArray& dib) {
  const int h = HeaderSize(dib);
  return h ? h + DibColourTableSize(dib) : 0;
}

int DibWidthOf(const QByteArray& dib) {
  if (!HeaderSize(dib)) return 0;
  return IsInfoHeader(dib) ? int(std::int32_t(Read32(dib, 4))) : int(Read16(dib, 4));
}

int DibHeightOf(const QByteArray& dib) {
  if (!HeaderSize(dib)) return 0;
  return IsInfoHeader(dib) ? int(std::int32_t(Read32(dib, 8))) : int(Read16(dib, 6));
}

DibPalette PaletteFromDib(const QByteArray& dib) {
  DibPalette out;
  const int n = DibColourCount(dib);
  const int entry = IsInfoHeader(dib) ? 4 : 3;
  const int table = HeaderSize(dib);
  if (n == 0 || table + n * entry > dib.size()) return out;
  const auto* p = reinterpret_cast<const uchar*>(dib.constData()) + table;
  // The table holds blue, green, red.
  for (int i = 0; i < n; ++i, p += entry) out << qRgb(p[2], p[1], p[0]);
  return out;
}

QByteArray NewBlankDib(int width, int height, int bitCount) {
  if (width <= 0 || height <= 0) return {};
  const int bits = bitCount > 24 ? 4 : RaiseBitCount(bitCount);
  QByteArray dib = InfoHeader(width, height, bits, kDibRgb, 0);
  const qint64 total = qint64(DibColourTableSize(dib)) + qint64(height) * DibRowSize(bits, width);
  if (total > qint64(1) << 30) return {};
  dib.append(QByteArray(int(total), '\0'));
  return dib;
}

QByteArray ConvertBitmapToDibFormat(const QImage& bitmap, int bitCount, int compression,
                                    const DibPalette* palette) {
  if (bitmap.isNull() || !ValidFormat(bitCount, compression)) return {};
  const int bits = bitCount ? bitCount : (compression == kDibRle4 ? 4 : 8);
  const int w = bitmap.width(), h = bitmap.height();
  if (bits == 24) {
    QByteArray dib = InfoHeader(w, h, 24, kDibRgb, 0);
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
    for (int y = h - 1; y >= 0; --y) {
      QByteArray row(DibRowSize(24, w), '\0');
      const uchar* s = rgb.constScanLine(y);
      for (int x = 0; x < w; ++x) {
        row[3 * x] = char(s[3 * x + 2]);
        row[3 * x + 1] = char(s[3 * x + 1]);
        row[3 * x + 2] = char(s[3 * x]);
      }
      dib.append(row);
    }
    Write32(dib, 20, std::uint32_t(dib.size() - kInfoHeaderSize));
    return dib;
  }
  const QImage indexed = Indexed(bitmap, bits, palette);
  if (indexed.isNull()) return {};
  const DibPalette table = indexed.colorTable();
  QByteArray dib = InfoHeader(w, h, bits, compression, int(table.size()));
  for (QRgb c : table) {
    dib.append(char(qBlue(c)));
    dib.append(char(qGreen(c)));
    dib.append(char(qRed(c)));
    dib.append('\0');
  }
  const int start = dib.size();
  if (compression == kDibRgb) {
    for (int y = h - 1; y >= 0; --y) dib.append(PackRow(indexed.constScanLine(y), w, bits));
  } else {
    std::vector<std::vector<uchar>> rows;
    for (int y = h - 1; y >= 0; --y) rows.emplace_back(indexed.constScanLine(y), indexed.constScanLine(y) + w);
    dib.append(EncodeRle(rows, bits));
  }
  Write32(dib, 20, std::uint32_t(dib.size() - start));
  return dib;
}

QByteArray DibFromBitmap(const QImage& bitmap, const DibPalette* palette) {
  if (bitmap.isNull()) return {};
  return ConvertBitmapToDibFormat(bitmap, RaiseBitCount(bitmap.depth()), kDibRgb, palette);
}

QImage BitmapFromDib(const QByteArray& dib, const DibPalette* palette) {
  (void)palette;  // the colours come from the DIB's own table, as on a display without palette
  const int w = DibWidthOf(dib), h = DibHeightOf(dib), bits = BitCountOf(dib);
  const int compression = CompressionOf(dib);
  if (w <= 0 || h <= 0 || qint64(w) * h > qint64(1) << 28) return {};
  if (!(ValidFormat(bits, compression) && bits != 0)) return {};
  const int offset = DibBitsOffset(dib);
  if (bits == 24) {
    const int row = DibRowSize(24, w);
    if (qint64(offset) + qint64(row) * h > dib.size()) return {};
    QImage out(w, h, QImage::Format_RGB32);
    const auto* p = reinterpret_cast<const uchar*>(dib.constData()) + offset;
    for (int y = 0; y < h; ++y) {
      const uchar* s = p + qint64(h - 1 - y) * row;
      auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < w; ++x) d[x] = qRgb(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
    }
    return out;
  }
  DibPalette table = PaletteFromDib(dib);
  if (table.isEmpty()) return {};
  std::vector<uchar> pixels;
  if (compression == kDibRgb) {
    const int row = DibRowSize(bits, w);
    if (qint64(offset) + qint64(row) * h > dib.size()) return {};
    pixels.resize(std::size_t(w) * std::size_t(h));
    const auto* p = reinterpret_cast<const uchar*>(dib.constData()) + offset;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uchar* s = p + qint64(y) * row;
        const uchar v = bits == 8 ? s[x] : bits == 4 ? uchar((s[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF)
                                                     : uchar((s[x / 8] >> (7 - x % 8)) & 1);
        pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = v;
      }
  } else if (!DecodeRle(dib, offset, w, h, bits, pixels)) {
    return {};
  }
  // Indices past the table show as its last colour rather than reading outside it.
  while (table.size() < 256) table << table.back();
  QImage out(w, h, QImage::Format_Indexed8);
  out.setColorTable(table);
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.begin() + std::ptrdiff_t(h - 1 - y) * w, w, out.scanLine(y));
  return out;
}

QByteArray ConvertDibFormat(const QByteArray& dib, int bitCount, int compression) {
  const int own = BitCountOf(dib);
  if (bitCount == 0) {
    if (!(compression == kDibRgb || (compression == kDibRle4 && own == 4) ||
          (compression == kDibRle8 && own == 8)))
      return {};
    bitCount = own;
  }
  if (!ValidFormat(bitCount, compression)) return {};
  const QImage bitmap = BitmapFromDib(dib);
  if (bitmap.isNull()) return {};
  const DibPalette palette = PaletteFromDib(dib);
  return ConvertBitmapToDibFormat(bitmap, bitCount, compression, palette.isEmpty() ? nullptr : &palette);
}

int DevicePaletteEntryCount(const QPaintDevice& device) {
  // No device the program draws on has a palette of its own.
  return device.colorCount();
}

DibPalette SystemPaletteCopy() { return {}; }

QImage CopyScreenToBitmap(QWidget* window, const QRect& r) {
  if (!window || r.isEmpty()) return {};
  // What lies outside the window is not ours to show.
  const QRect clipped = r & window->rect();
  if (clipped.isEmpty()) return {};
  return window->grab(clipped).toImage();
}

QImage CaptureWindowBitmap(QWidget* window, int area) {
  if (!window) return {};
  if (area == 1) return CopyScreenToBitmap(window, window->rect());
  if (area == 2) return CopyScreenToBitmap(window, window->contentsRect());
  return {};
}

QByteArray CaptureScreenDib(QWidget* window, const QRect& r) {
  const QImage bitmap = CopyScreenToBitmap(window, r);
  if (bitmap.isNull()) return {};
  const DibPalette palette = SystemPaletteCopy();
  return DibFromBitmap(bitmap, &palette);
}

QByteArray CaptureWindowDib(QWidget* window, int area) {
  if (!window || (area != 1 && area != 2)) return {};
  return CaptureScreenDib(window, area == 1 ? window->rect() : window->contentsRect());
}

void CopyBitmapToClipboard(const QImage& bitmap) {
  QClipboard* clipboard = QApplication::clipboard();
  if (!clipboard) return;
  if (bitmap.isNull()) clipboard->clear();
  else clipboard->setImage(bitmap);
}

QImage CaptureViewForCopy(QWidget* view) {
  if (!view) return {};
  return CopyScreenToBitmap(view, view->rect().adjusted(5, 5, -5, -5));
}

bool DrawBitmapScaled(QPainter& painter, const QRect& dest, const QImage& bitmap,
                      const QRect& source, const DibPalette* palette) {
  (void)palette;  // a true-colour target needs no palette realised
  if (bitmap.isNull() || !painter.isActive()) return false;
  painter.save();
  // Colours stay as they are: no smoothing between pixels.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (dest.size() == source.size()) painter.drawImage(dest.topLeft(), bitmap, source);
  else painter.drawImage(dest, bitmap, source);
  painter.restore();
  return true;
}

bool DrawDibScaled(QPainter& painter, const QRect& dest, const QByteArray& dib,
                   const QRect& source, const DibPalette* palette) {
  return DrawBitmapScaled(painter, dest, BitmapFromDib(dib, palette), source, palette);
}
