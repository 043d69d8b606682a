// A slider of the tint pane must keep up: one colour-matrix pass over a 24-megapixel picture
// (6000 x 4000) into the 32-bit picture that is drawn, and the radius-8 blur of the filter
// worker, each timed in the same iteration as QImage::convertToFormat of the same picture
// (24-bit to 32-bit). The counter "ratio" is pass time / conversion time; the bounds are 3 for
// the colour pass and 10 for the blur. All passes use every core.
#include <benchmark/benchmark.h>

#include <QImage>

#include <chrono>
#include <random>

#include "core/general/PicturePixels.h"

namespace {

const QImage& Picture() {
  static const QImage img = [] {
    QImage p(6000, 4000, QImage::Format_RGB888);
    std::mt19937 rng(3);
    for (int y = 0; y < p.height(); ++y) {
      uchar* row = p.scanLine(y);
      for (int x = 0; x < p.width() * 3; ++x) row[x] = static_cast<uchar>((x / 7 + y / 5 + (rng() & 15)) & 0xFF);
    }
    return p;
  }();
  return img;
}

CConstPixelView View(const QImage& img) {
  return {img.constBits(), img.width(), img.height(), img.bytesPerLine()};
}

template <class Pass>
void AgainstConversion(benchmark::State& state, Pass pass) {
  const QImage& src = Picture();
  double convert = 0, own = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    QImage converted = src.convertToFormat(QImage::Format_RGB32);
    benchmark::DoNotOptimize(converted.constBits());
    const auto t1 = Clock::now();
    pass(src);
    const auto t2 = Clock::now();
    convert += std::chrono::duration<double>(t1 - t0).count();
    own += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["convert_ms"] = 1000 * convert / static_cast<double>(state.iterations());
  state.counters["pass_ms"] = 1000 * own / static_cast<double>(state.iterations());
  state.counters["ratio"] = own / convert;
}

void BM_ColourMatrixPassVsConvert(benchmark::State& state) {
  CTintSettings s;
  s.contrast = 1.3f;
  s.brightness = 0.05f;
  s.saturation = 1.4f;
  s.hue = 20;
  s.tintHue = 40;
  s.tintAmount = 0.2f;
  const CColorMatrix m = BuildTintMatrix(s);
  QImage out(Picture().size(), QImage::Format_RGB32);
  AgainstConversion(state, [&](const QImage& src) {
    ApplyColorMatrix(m, 1.2f, View(src), {out.bits(), out.width(), out.height(), out.bytesPerLine()},
                     PixelOut::Xrgb32);
    benchmark::DoNotOptimize(out.constBits());
  });
}
BENCHMARK(BM_ColourMatrixPassVsConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BlurRadius8VsConvert(benchmark::State& state) {
  QImage out(Picture().size(), QImage::Format_RGB888);
  AgainstConversion(state, [&](const QImage& src) {
    BlurPixels(View(src), {out.bits(), out.width(), out.height(), out.bytesPerLine()}, 8.0f, kChannelsAll);
    benchmark::DoNotOptimize(out.constBits());
  });
}
BENCHMARK(BM_BlurRadius8VsConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
