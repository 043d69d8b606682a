// A slider of the tint pane must keep up: one colour-matrix pass over a 24-megapixel picture
// (6000 x 4000) into the 32-bit picture that is drawn, and the radius-8 blur of the filter
// worker, each timed in the same iteration as QImage::convertToFormat of the same picture
// (24-bit to 32-bit). The conversion runs on one thread, so the judged ratio (pass time /
// conversion time) is of the passes on one worker too: limit 3 for the colour pass, 10 for
// the blur. Each side is its fastest iteration, as the other programs take the best of their
// rounds, so that an iteration a neighbour on the shared host slowed moves neither side (the
// blur's ratio read 5.7-8.8 as the mean of its iterations, 4.5-5.5 as the fastest ones, in
// runs minutes apart). A host that slows the processor for a whole run still moves the
// colour pass, whose arithmetic suffers more than the conversion's memory traffic: its
// fastest iteration took 96-101 ms in most runs and 136-197 ms in others. The passes on every
// worker are timed beside it and their speed-up printed with the worker count.
#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <random>

#include "core/picturefiles/PicturePixels.h"
#include "platform/Parallel.h"
#include "../support/Verdict.h"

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

// The ratio of each pass on one worker and its time on every worker, by pass name.
struct Figures {
  double ratioOneWorker = 0, oneWorkerMs = 0, allWorkersMs = 0;
};
std::map<std::string, Figures> g_figures;

// The pass on `workers` workers (0: the pool's default) against the one-thread conversion.
template <class Pass>
void AgainstConversion(benchmark::State& state, const std::string& name, Pass pass) {
  const unsigned workers = static_cast<unsigned>(state.range(0));
  kv::setWorkerCount(workers);
  const QImage& src = Picture();
  double convert = std::numeric_limits<double>::infinity(), own = convert;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    QImage converted = src.convertToFormat(QImage::Format_RGB32);
    benchmark::DoNotOptimize(converted.constBits());
    const auto t1 = Clock::now();
    pass(src);
    const auto t2 = Clock::now();
    convert = std::min(convert, std::chrono::duration<double>(t1 - t0).count());
    own = std::min(own, std::chrono::duration<double>(t2 - t1).count());
  }
  const double passMs = 1000 * own;
  state.counters["convert_ms"] = 1000 * convert;
  state.counters["pass_ms"] = passMs;
  state.counters["ratio"] = own / convert;
  state.counters["workers"] = kv::workerCount();
  Figures& f = g_figures[name];
  if (workers == 1) {
    f.ratioOneWorker = own / convert;
    f.oneWorkerMs = passMs;
  } else {
    f.allWorkersMs = passMs;
  }
  kv::setWorkerCount(0);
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
  AgainstConversion(state, "colour pass", [&](const QImage& src) {
    ApplyColorMatrix(m, 1.2f, View(src), {out.bits(), out.width(), out.height(), out.bytesPerLine()},
                     PixelOut::Xrgb32);
    benchmark::DoNotOptimize(out.constBits());
  });
}
BENCHMARK(BM_ColourMatrixPassVsConvert)->ArgName("workers")->Arg(1)->Arg(0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BlurRadius8VsConvert(benchmark::State& state) {
  QImage out(Picture().size(), QImage::Format_RGB888);
  AgainstConversion(state, "blur", [&](const QImage& src) {
    BlurPixels(View(src), {out.bits(), out.width(), out.height(), out.bytesPerLine()}, 8.0f, kChannelsAll);
    benchmark::DoNotOptimize(out.constBits());
  });
}
BENCHMARK(BM_BlurRadius8VsConvert)->ArgName("workers")->Arg(1)->Arg(0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const unsigned all = kv::workerCount();
  kvbench::Verdict verdict;
  const std::pair<const char*, double> limits[] = {{"colour pass", 3.0}, {"blur", 10.0}};
  for (const auto& [name, limit] : limits) {
    const Figures f = g_figures[name];
    verdict.AtMost(std::string(name) + " / conversion, both on one thread", f.ratioOneWorker, limit, 1);
    if (f.oneWorkerMs > 0 && f.allWorkersMs > 0)
      std::printf("%s on %u workers: %.1f ms, %.2f times as fast as on one (not judged)\n", name, all,
                  f.allWorkersMs, f.oneWorkerMs / f.allWorkersMs);
  }
  return verdict.ExitCode();
}
