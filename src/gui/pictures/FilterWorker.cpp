#include "gui/pictures/FilterWorker.h"

#include <QMetaObject>

#include "core/picturefiles/PicturePixels.h"
#include "gui/framework/RunEdge.h"

namespace {

CConstPixelView ViewOf(const QImage& img) {
  return {img.constBits(), img.width(), img.height(), img.bytesPerLine()};
}

}  // namespace

CFilterWorker::CFilterWorker(QObject* parent) : QObject(parent) {}

CFilterWorker::~CFilterWorker() { Stop(); }

void CFilterWorker::Stop() {
  m_cancel.store(true);
  if (m_thread.joinable()) m_thread.join();
  m_cancel.store(false);
  m_running.store(false);
}

void CFilterWorker::StartUnsharpMask(const QImage& source, float radius, float depth,
                                     const QRect* area, unsigned mask) {
  Start(source, 1, radius, depth, area, mask);
}

void CFilterWorker::StartBlur(const QImage& source, float radius, const QRect* area,
                              unsigned mask) {
  Start(source, 0, radius, 0.0f, area, mask);
}

void CFilterWorker::Start(const QImage& source, int mode, float radius, float depth,
                          const QRect* area, unsigned mask) {
  Stop();
  // An implicitly shared copy: the view's later changes detach from it, never into it.
  QImage input = source.format() == QImage::Format_RGB888 ? source
                                                          : source.convertToFormat(QImage::Format_RGB888);
  if (area) input = input.copy(area->intersected(input.rect()));
  const unsigned generation = ++m_generation;
  m_running.store(true);
  m_thread = std::thread([this, input, mode, radius, depth, mask, generation] {
    bool ok = false;
    QImage output;
    // Memory that runs out on a large picture is told on the GUI thread; the picture stays.
    kvgui::runAtEdge([&] {
      CGaussKernel kernel;
      ok = !input.isNull() && BuildGaussKernel(radius, kernel, m_maxKernelSize);
      if (ok) {
        output = QImage(input.size(), QImage::Format_RGB888);
        output.setDotsPerMeterX(input.dotsPerMeterX());
        output.setDotsPerMeterY(input.dotsPerMeterY());
        const CPixelView dst{output.bits(), output.width(), output.height(), output.bytesPerLine()};
        ok = !output.isNull() &&
             (mode == 1 ? UnsharpMaskPixels(ViewOf(input), dst, radius, depth, mask, &m_cancel)
                        : BlurPixels(ViewOf(input), dst, radius, mask, &m_cancel));
      }
    });
    m_running.store(false);
    if (!ok) return;
    // Delivered on the worker object's thread; dropped when a newer run has started or the
    // object is gone.
    QMetaObject::invokeMethod(
        this,
        [this, output, generation] {
          if (generation == m_generation.load()) emit filterDone(output);
        },
        Qt::QueuedConnection);
  });
}
