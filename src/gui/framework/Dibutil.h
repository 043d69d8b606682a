#pragma once
// Pictures of windows and device-independent bitmaps. A bitmap is a QImage; a DIB is the
// Windows bitmap layout in one byte block: a 40-byte info header (or a 12-byte core header when
// read), the colour table and the pixel rows, bottom row first, each row padded to 4 bytes.
// Every function gives a null image, an empty block or 0 when it fails.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QVector>

class QPainter;
class QPaintDevice;
class QWidget;

inline constexpr int kDibRgb = 0;   // BI_RGB
inline constexpr int kDibRle8 = 1;  // BI_RLE8
inline constexpr int kDibRle4 = 2;  // BI_RLE4

using DibPalette = QVector<QRgb>;

// The pixels of `r` (window coordinates) of what the window shows, clipped to the window;
// null for an empty rectangle or no window.
QImage CopyScreenToBitmap(QWidget* window, const QRect& r);
// Area 1: the whole window with its frame, area 2: its client area; any other area gives null.
QImage CaptureWindowBitmap(QWidget* window, int area);
QByteArray CaptureScreenDib(QWidget* window, const QRect& r);
QByteArray CaptureWindowDib(QWidget* window, int area);
// Puts the picture on the clipboard; a null picture leaves the clipboard empty.
void CopyBitmapToClipboard(const QImage& bitmap);
// The shrink of a view's copy: what lies 5 pixels inside the window's edges.
QImage CaptureViewForCopy(QWidget* view);

// The bitmap as a DIB of its own depth raised to 1, 4, 8 or 24 bits; `palette` (or the
// default palette when null or empty) gives the colours of the indexed depths.
QByteArray DibFromBitmap(const QImage& bitmap, const DibPalette* palette);
// The bitmap in the given format: (1, RGB), (4, RGB), (4, RLE4), (8, RGB), (8, RLE8),
// (24, RGB), or bit count 0 with RLE4 or RLE8; any other pair is refused.
QByteArray ConvertBitmapToDibFormat(const QImage& bitmap, int bitCount, int compression,
                                    const DibPalette* palette);
// Bit count 0 keeps the DIB's own count, valid only when it fits the compression.
QByteArray ConvertDibFormat(const QByteArray& dib, int bitCount, int compression);
QImage BitmapFromDib(const QByteArray& dib, const DibPalette* palette = nullptr);
// A zero-filled DIB; counts above 24 become 4, the others are raised to 1, 4, 8 or 24.
QByteArray NewBlankDib(int width, int height, int bitCount);

// Where the pixel rows start in the block.
int DibBitsOffset(const QByteArray& dib);
int DibWidthOf(const QByteArray& dib);
int DibHeightOf(const QByteArray& dib);
int DibColourCount(const QByteArray& dib);
int DibColourTableSize(const QByteArray& dib);
int DibRowSize(int bitCount, int width);

DibPalette PaletteFromDib(const QByteArray& dib);
// The device's palette size; devices without one report their colour count.
int DevicePaletteEntryCount(const QPaintDevice& device);
// The display's palette; empty on a display without one (every display the program runs on).
DibPalette SystemPaletteCopy();

// Copies (same size) or stretches without smoothing `source` of the picture into `dest`.
bool DrawBitmapScaled(QPainter& painter, const QRect& dest, const QImage& bitmap,
                      const QRect& source, const DibPalette* palette = nullptr);
bool DrawDibScaled(QPainter& painter, const QRect& dest, const QByteArray& dib,
                   const QRect& source, const DibPalette* palette = nullptr);
