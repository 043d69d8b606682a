#pragma once
// Pixel passes over 24-bit pictures: the colour matrix applied to every pixel, and the
// Gaussian blur and unsharp mask of the picture filters, on 8-bit integers with integer kernel
// weights. Pictures are rows of 3 bytes per pixel in the order red, green, blue (in the working
// colour space: colour difference, luminance, colour difference). Every pass splits its rows
// over the worker pool, and a filter pass can be cancelled between lines.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/general/ColorMatrix.h"

struct CPixelView {
  std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // bytes from one row to the next
  std::uint8_t* row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
};

struct CConstPixelView {
  const std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
  CConstPixelView() = default;
  CConstPixelView(const std::uint8_t* b, int w, int h, std::ptrdiff_t s)
      : bits(b), width(w), height(h), stride(s) {}
  CConstPixelView(const CPixelView& v)  // NOLINT: a writable view reads as well
      : bits(v.bits), width(v.width), height(v.height), stride(v.stride) {}
  const std::uint8_t* row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
};

// A picture of its own: 3 bytes per pixel, rows without padding.
class CPixelBuffer {
 public:
  CPixelBuffer() = default;
  CPixelBuffer(int width, int height)
      : m_width(width), m_height(height),
        m_bytes(static_cast<std::size_t>(width) * height * 3) {}
  CPixelView view() { return {m_bytes.data(), m_width, m_height, std::ptrdiff_t(m_width) * 3}; }
  CConstPixelView view() const {
    return {m_bytes.data(), m_width, m_height, std::ptrdiff_t(m_width) * 3};
  }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_bytes;
};

// Channels a filter processes: bit 0 blue, bit 1 green (the luminance of the working space),
// bit 2 red.
enum : unsigned { kChannelBlue = 1, kChannelGreen = 2, kChannelRed = 4, kChannelsAll = 7 };

// The Gaussian kernel of a radius: n = floor(5 r + 1) taps made odd, half-width h = n / 2,
// weight at distance i = floor(exp((h^2 - i^2) / 2r^2)) (so the outermost weights are 1).
struct CGaussKernel {
  std::vector<int> weights;  // weights[i] for distance i = 0..half
  int half = 0;
  int length = 0;  // 2 half + 1
  long long sum = 0;
};
inline constexpr int kMaxKernelSize = 51;
// False when the kernel would be longer than maxSize.
bool BuildGaussKernel(float radius, CGaussKernel& kernel, int maxSize = kMaxKernelSize);

// One pass of the kernel along rows (horizontal) or columns: each output sample is the integer
// sum of weight x sample over the samples within the half-width, divided (integer division) by
// the sum of the weights used, so the edges keep their level. Channels outside the mask carry
// the source values. src and dst have the same size and must not overlap. A kernel shorter than
// 2 copies. False when cancelled (dst then holds a partial result).
bool ConvolvePass(const CConstPixelView& src, const CPixelView& dst, const CGaussKernel& kernel,
                  unsigned channelMask, bool horizontal,
                  const std::atomic<bool>* cancel = nullptr);

// The blur: horizontal pass, then vertical pass. False when cancelled or the radius is too
// large for the kernel.
bool BlurPixels(const CConstPixelView& src, const CPixelView& dst, float radius,
                unsigned channelMask, const std::atomic<bool>* cancel = nullptr);

// The unsharp mask: with f = floor(depth x 10000), processed channels become
// (source x (f + 10000) - blurred x f) / 10000, limited to 0..255; the others the source.
bool UnsharpMaskPixels(const CConstPixelView& src, const CPixelView& dst, float radius,
                       float depth, unsigned channelMask,
                       const std::atomic<bool>* cancel = nullptr);

// The colour matrix (and a gamma, out = in^gamma after the matrix) applied to every pixel,
// the alpha taken as 1. dst holds 3 bytes per pixel (red, green, blue) or, for Xrgb32, one
// 32-bit word 0xFFRRGGBB per pixel. src and dst may be the same picture for Rgb24.
enum class PixelOut { Rgb24, Xrgb32 };
void ApplyColorMatrix(const CColorMatrix& matrix, float gamma, const CConstPixelView& src,
                      const CPixelView& dst, PixelOut out);
