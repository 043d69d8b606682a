#pragma once
// CFilterWorker: the blur and unsharp mask of a picture on a thread of its own. The worker
// filters its own copy of the picture, so the view may rotate or replace its pictures while a
// run is active; a new start stops the running one, and only the newest run's result is
// delivered (as a queued signal on the thread that owns the worker).
#include <QImage>
#include <QObject>
#include <QRect>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class CFilterWorker : public QObject {
  Q_OBJECT
 public:
  explicit CFilterWorker(QObject* parent = nullptr);
  ~CFilterWorker() override;

  // The source is copied (24-bit RGB); area: only that part of it (the result has its size).
  void StartUnsharpMask(const QImage& source, float radius, float depth,
                        const QRect* area = nullptr, unsigned channelMask = 7);
  void StartBlur(const QImage& source, float radius, const QRect* area = nullptr,
                 unsigned channelMask = 7);
  // Cancels a run and waits for its thread to end.
  void Stop();
  bool IsRunning() const { return m_running.load(); }

  int m_maxKernelSize = 51;

 signals:
  // The filtered picture of the newest run; a cancelled or failed run delivers nothing.
  void filterDone(const QImage& result);

 private:
  void Start(const QImage& source, int mode, float radius, float depth, const QRect* area,
             unsigned mask);
  std::thread m_thread;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_running{false};
  std::atomic<unsigned> m_generation{0};
};
