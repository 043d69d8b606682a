// Filter kernels and pixel passes against closed forms and a plain reference of the filters
// written here sample by sample.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/picturefiles/PicturePixels.h"
#include "platform/Parallel.h"

namespace {

// Checks blur, unsharp mask and colour matrix on small pictures held in memory. A picture hands
// out views of its pixels, the filter writes into a second picture, and the bytes are compared
// with a slow reference or with a formula. The reference blur takes its weights from
// BuildGaussKernel, so the kernel has a test of its own against the closed form. Blur results must
// match to the byte, also when the worker count changes; conversions between colour spaces are
// allowed small rounding differences.
struct Picture {
  int w, h;
  std::vector<std::uint8_t> px;
  Picture(int width, int height, std::uint8_t fill = 0)
      : w(width), h(height), px(std::size_t(width) * height * 3, fill) {}
  // Rows are packed without padding, three bytes per pixel. In a picture 37 wide, component 1 of
  // pixel (2, 1) is byte (37 + 2) * 3 + 1 = 118. Coordinates are not checked.
  std::uint8_t& at(int x, int y, int c) { return px[(std::size_t(y) * w + x) * 3 + c]; }
  std::uint8_t at(int x, int y, int c) const { return px[(std::size_t(y) * w + x) * 3 + c]; }
  // The view only points at the pixels, so the picture has to outlive it.
  CPixelView view() { return {px.data(), w, h, std::ptrdiff_t(w) * 3}; }
  CConstPixelView cview() const { return {px.data(), w, h, std::ptrdiff_t(w) * 3}; }
};

// The same seed gives the same picture on every run and platform, because the standard fixes the
// sequence of mt19937.
Picture Random(int w, int h, unsigned seed) {
  Picture p(w, h);
  std::mt19937 rng(seed);
  for (auto& b : p.px) b = static_cast<std::uint8_t>(rng() & 0xFF);
  return p;
}

// The second factor scales the curve so that the outermost weight is about 1. For r = 8 and half =
// 20 the centre is exp(400 / 128), about 22.8, cut to 22.
double ClosedWeight(double r, int half, int i) {
  return std::floor(std::exp(-(i * i) / (2 * r * r)) * std::exp(half * half / (2 * r * r)));
}

// One pass as the filter is defined: the weighted sum of the samples within the half-width,
// divided by the sum of the weights used. Byte 0 is red (bit 4), 1 green (2), 2 blue (1).
Picture ReferencePass(const Picture& src, const CGaussKernel& k, unsigned mask, bool horizontal) {
  // Starting from a copy leaves the components outside the mask as they were.
  Picture out = src;
  const unsigned bits[3] = {4, 2, 1};
  const int n = horizontal ? src.w : src.h;
  for (int c = 0; c < 3; ++c) {
    if (!(mask & bits[c])) continue;
    for (int line = 0; line < (horizontal ? src.h : src.w); ++line)
      for (int pos = 0; pos < n; ++pos) {
        long long acc = 0, div = 0;
        // The window is cut at the picture's edge and the divisor shrinks with it: with a
        // half-width of 2, position 0 uses samples 0 to 2 only. Dividing by the full sum would
        // darken the edges.
        for (int j = std::max(0, pos - k.half); j <= std::min(n - 1, pos + k.half); ++j) {
          // The kernel is symmetric and stored from the centre outwards, so the distance is the
          // index.
          const int w = k.weights[std::size_t(std::abs(j - pos))];
          acc += w * (horizontal ? src.at(j, line, c) : src.at(line, j, c));
          div += w;
        }
        (horizontal ? out.at(pos, line, c) : out.at(line, pos, c)) =
            static_cast<std::uint8_t>(acc / div);
      }
  }
  return out;
}

// Horizontal pass first, then vertical. The result of the first is cut to whole bytes before the
// second reads it, so swapping the passes could change single levels. A kernel of one tap returns
// the source.
Picture ReferenceBlur(const Picture& src, float r, unsigned mask) {
  CGaussKernel k;
  EXPECT_TRUE(BuildGaussKernel(r, k));
  if (k.length < 2) return src;
  return ReferencePass(ReferencePass(src, k, mask, true), k, mask, false);
}

}  // namespace

TEST(GaussKernel, LengthsAndWeightsFollowTheClosedForm) {
  struct Case {
    float r;
    int length;
  } cases[] = {{0.0f, 1}, {0.1f, 1}, {0.2f, 3}, {0.7f, 5}, {1.3f, 7}, {8.0f, 41}, {10.0f, 51}};
  for (const Case& c : cases) {
    CGaussKernel k;
    ASSERT_TRUE(BuildGaussKernel(c.r, k)) << c.r;
    EXPECT_EQ(k.length, c.length) << c.r;
    EXPECT_EQ(k.half, c.length / 2);
    if (k.length < 2) continue;
    long long sum = 0;
    for (int i = 0; i <= k.half; ++i) {
      // At i = half the two exponentials cancel, but their rounded product may fall just below 1
      // and floor would make it 0. That weight is checked separately below.
      if (i < k.half) {
        EXPECT_EQ(k.weights[std::size_t(i)], ClosedWeight(c.r, k.half, i)) << c.r << " " << i;
      }
      // The centre counts once, every other weight once on each side.
      sum += k.weights[std::size_t(i)] * (i ? 2 : 1);
    }
    EXPECT_EQ(k.weights[std::size_t(k.half)], 1) << "the outermost weight";
    EXPECT_EQ(k.sum, sum);
  }
  CGaussKernel k;
  EXPECT_EQ(BuildGaussKernel(8.0f, k), true);
  EXPECT_EQ(k.weights[0], 22);  // floor(exp(400 / 128))
  EXPECT_FALSE(BuildGaussKernel(10.2f, k)) << "52 taps exceed the largest kernel";
}

TEST(PictureFilters, BlurAndUnsharpMaskMatchTheReferenceForAnyWorkerCount) {
  const Picture src = Random(37, 23, 11);
  // Wide enough for whole vectors of sixteen samples beside the tails, tall enough for rows
  // with every tap between the edge rows, white enough for the largest sums; r = 0.2 has
  // weights beyond 16 bits.
  const Picture wide = Random(181, 67, 12);
  const Picture white(93, 50, 255);
  for (unsigned workers : {1u, 8u}) {
    kv::setWorkerCount(workers);
    for (float r : {0.2f, 0.7f, 1.3f, 3.0f, 8.0f})
      for (unsigned mask : {7u, 2u, 5u}) {
        Picture out(src.w, src.h);
        ASSERT_TRUE(BlurPixels(src.cview(), out.view(), r, mask));
        EXPECT_EQ(out.px, ReferenceBlur(src, r, mask).px) << r << " mask " << mask;
      }
    for (const Picture* p : {&wide, &white})
      for (float r : {0.2f, 3.0f, 8.0f, 10.0f}) {
        Picture out(p->w, p->h);
        ASSERT_TRUE(BlurPixels(p->cview(), out.view(), r, 7));
        EXPECT_EQ(out.px, ReferenceBlur(*p, r, 7).px) << r << " on " << p->w << " x " << p->h;
      }
    Picture sharp(src.w, src.h);
    ASSERT_TRUE(UnsharpMaskPixels(src.cview(), sharp.view(), 1.3f, 0.8f, 2));
    const Picture blurred = ReferenceBlur(src, 1.3f, 2);
    for (int y = 0; y < src.h; ++y)
      for (int x = 0; x < src.w; ++x) {
        const int s = src.at(x, y, 1), b = blurred.at(x, y, 1);
        // A depth of 0.8 in integers: the source counts 1.8 times and the blurred value is taken
        // off 0.8 times, both scaled by 10000. With s = 100 and b = 80 this gives (1800000 -
        // 640000) / 10000 = 116.
        EXPECT_EQ(sharp.at(x, y, 1), std::clamp((s * 18000 - b * 8000) / 10000, 0, 255));
        // Luminance only: the colour differences stay unsharpened.
        EXPECT_EQ(sharp.at(x, y, 0), src.at(x, y, 0));
        EXPECT_EQ(sharp.at(x, y, 2), src.at(x, y, 2));
      }
  }
  // The worker count persists beyond this test, so it is set to 0 again and not left at 8 for the
  // tests that follow.
  kv::setWorkerCount(0);
}

TEST(PictureFilters, SmallRadiusCopiesAndDepthZeroKeepsThePicture) {
  const Picture src = Random(16, 9, 3);
  Picture out(src.w, src.h);
  ASSERT_TRUE(BlurPixels(src.cview(), out.view(), 0.1f, 7));
  EXPECT_EQ(out.px, src.px);
  // With depth 0 the blurred part has no weight, so the source comes back exactly whatever the
  // radius.
  ASSERT_TRUE(UnsharpMaskPixels(src.cview(), out.view(), 2.0f, 0.0f, 7));
  EXPECT_EQ(out.px, src.px);
  Picture flat(9, 40, 200);
  EXPECT_FALSE(BlurPixels(flat.cview(), out.view(), 8.0f, 7)) << "pictures of different sizes";
  Picture flatOut(9, 40);
  // The half-width of 20 exceeds the width of 9, so every horizontal window is cut at both ends. A
  // level of 200 is kept only if the division uses just the weights inside.
  ASSERT_TRUE(BlurPixels(flat.cview(), flatOut.view(), 8.0f, 7)) << "smaller than the kernel";
  EXPECT_EQ(flatOut.px, flat.px) << "edges keep their level";
}

TEST(PictureFilters, BlurDoesNotShiftThePicture) {
  Picture dot(41, 31, 0);
  for (int c = 0; c < 3; ++c) dot.at(20, 15, c) = 255;
  Picture out(dot.w, dot.h);
  ASSERT_TRUE(BlurPixels(dot.cview(), out.view(), 2.5f, 7));
  double sx = 0, sy = 0, sum = 0;
  for (int y = 0; y < dot.h; ++y)
    for (int x = 0; x < dot.w; ++x) {
      const int v = out.at(x, y, 1);
      // The dot sits at the centre of 41 x 31 pixels, so x mirrors to 40 - x and y to 30 - y.
      EXPECT_EQ(v, out.at(40 - x, y, 1)) << "mirror in x at " << x << "," << y;
      EXPECT_EQ(v, out.at(x, 30 - y, 1)) << "mirror in y at " << x << "," << y;
      sx += v * x;
      sy += v * y;
      sum += v;
    }
  ASSERT_GT(sum, 0);
  // The centre of gravity can be compared exactly: the sums are whole numbers, small enough for a
  // double to hold without rounding.
  EXPECT_DOUBLE_EQ(sx / sum, 20);
  EXPECT_DOUBLE_EQ(sy / sum, 15);
  EXPECT_GT(out.at(20, 15, 1), out.at(23, 15, 1));
}

TEST(PictureFilters, ACancelledRunStops) {
  const Picture src = Random(64, 64, 5);
  Picture out(src.w, src.h);
  std::atomic<bool> cancel{true};
  // The flag is already set when the filter starts, and false tells the caller that the output is
  // not a finished picture.
  EXPECT_FALSE(BlurPixels(src.cview(), out.view(), 2.0f, 7, &cancel));
  EXPECT_FALSE(UnsharpMaskPixels(src.cview(), out.view(), 2.0f, 1.0f, 7, &cancel));
}

TEST(ColourPass, MatchesTheMatrixPerPixel) {
  const Picture rgb = Random(19, 7, 9);
  // Identity: the bytes come back.
  Picture same(rgb.w, rgb.h);
  ApplyColorMatrix(CColorMatrix(), 1.0f, rgb.cview(), same.view(), PixelOut::Rgb24);
  EXPECT_EQ(same.px, rgb.px);
  // Into the working space and back: within two levels.
  Picture work(rgb.w, rgb.h), back(rgb.w, rgb.h);
  ApplyColorMatrix(RgbToWorkingMatrix(), 1.0f, rgb.cview(), work.view(), PixelOut::Rgb24);
  ApplyColorMatrix(WorkingToRgbMatrix(), 1.0f, work.cview(), back.view(), PixelOut::Rgb24);
  // Each conversion rounds to whole bytes, so the way there and back cannot be expected to be
  // exact.
  for (std::size_t i = 0; i < rgb.px.size(); ++i) EXPECT_NEAR(back.px[i], rgb.px[i], 2) << i;
  // The negative of the pane inverts every component; 32-bit output holds the same values.
  CTintSettings neg;
  neg.negative = true;
  std::vector<std::uint32_t> words(std::size_t(rgb.w) * rgb.h);
  // The input is the picture in the working space, yet the result is compared with RGB: the tint
  // matrix includes the way back. The row distance is given in bytes, four per pixel.
  ApplyColorMatrix(BuildTintMatrix(neg), 1.0f, work.cview(),
                   {reinterpret_cast<std::uint8_t*>(words.data()), rgb.w, rgb.h, rgb.w * 4},
                   PixelOut::Xrgb32);
  for (int y = 0; y < rgb.h; ++y)
    for (int x = 0; x < rgb.w; ++x) {
      const std::uint32_t wv = words[std::size_t(y) * rgb.w + x];
      EXPECT_EQ(wv >> 24, 0xFFu);
      EXPECT_NEAR((wv >> 16) & 0xFF, 255 - rgb.at(x, y, 0), 3);
      EXPECT_NEAR((wv >> 8) & 0xFF, 255 - rgb.at(x, y, 1), 3);
      EXPECT_NEAR(wv & 0xFF, 255 - rgb.at(x, y, 2), 3);
    }
  // Gamma after the matrix: out = in ^ gamma; results are limited to 0..255.
  Picture g(rgb.w, rgb.h), bright(rgb.w, rgb.h);
  ApplyColorMatrix(CColorMatrix(), 2.0f, rgb.cview(), g.view(), PixelOut::Rgb24);
  CColorMatrix up;
  up.TranslateColour(0.5f);
  ApplyColorMatrix(up, 1.0f, rgb.cview(), bright.view(), PixelOut::Rgb24);
  for (std::size_t i = 0; i < rgb.px.size(); ++i) {
    // A level of 128 becomes 255 * (128 / 255)^2 = 64.25, rounded to 64.
    EXPECT_EQ(g.px[i], std::lround(255 * std::pow(rgb.px[i] / 255.0, 2.0)));
    // An offset of 0.5 is 127.5 levels, and rounding makes it 128: 100 becomes 228, while 128 and
    // above stop at 255.
    EXPECT_EQ(bright.px[i], std::min(255, rgb.px[i] + 128));
  }
}
