// The curve control painting one curve of 100,000 points into a 1600 × 1000 image (its whole
// picture: frame, grid, labels, the mapping of every point and the line walk) against
// QPainter::drawPolyline of the same pixel points into the same image, in one run.
//
//   kolvar_bench_curvectrl [benchmark options]
//
// Each side runs kRounds rounds of kIterations pictures, the rounds of both shuffled among each
// other, and is taken as its best round. Prints the ratio and fails (exit code 1) when the
// control takes more than 3 polylines.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/charts/CurveCtrlWidget.h"
#include "../support/Interleave.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"

namespace {

constexpr int kPoints = 100'000;
constexpr int kWidth = 1600, kHeight = 1000;
constexpr int kRounds = 7;
constexpr int kIterations = 10;

void Fill(kvchart::CCurveCtrl& c) {
  c.AddCurve("a", 255, 0, 1);
  kvchart::CCurve* a = c.FindCurve("a");
  for (int i = 0; i < kPoints; ++i) c.AddPointToCurve(a, i * 0.01, std::sin(i * 0.003) * 100 + (i % 17));
}

void BM_CurveCtrl(benchmark::State& state) {
  kvchart::CCurveCtrl c;
  Fill(c);
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&img);
    kvgui::PaintCurveCtrl(c, p, kWidth, kHeight);
  }
}

void BM_Polyline(benchmark::State& state) {
  kvchart::CCurveCtrl c;
  Fill(c);
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  {
    QPainter p(&img);
    kvgui::PaintCurveCtrl(c, p, kWidth, kHeight);  // the points' pixels
  }
  std::vector<QPoint> pts;
  for (const auto& q : c.FindCurve("a")->m_points) pts.emplace_back(q.x, q.y);
  for (auto _ : state) {
    QPainter p(&img);
    p.setPen(QPen(QColor(255, 0, 0), 0));
    p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
  }
}

BENCHMARK(BM_Polyline)->Unit(benchmark::kMillisecond)->Iterations(kIterations)->Repetitions(kRounds);
BENCHMARK(BM_CurveCtrl)->Unit(benchmark::kMillisecond)->Iterations(kIterations)->Repetitions(kRounds);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qargc = 1;
  QGuiApplication app(qargc, argv);
  std::vector<char*> args(argv, argv + argc);
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  kvbench::RatioReporter reporter({"BM_Polyline", "BM_CurveCtrl"}, kvbench::RatioReporter::Keep::Best);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double polyline = reporter["BM_Polyline"].real, control = reporter["BM_CurveCtrl"].real;
  std::printf("Best of %d interleaved rounds of %d pictures each: polyline %.1f ms, curve control %.1f ms\n",
              kRounds, kIterations, polyline, control);
  kvbench::Verdict verdict;
  verdict.AtMost("curve control / polyline", polyline > 0 ? control / polyline : 0.0, 3.0, 1);
  return verdict.ExitCode();
}
