#pragma once
// The windows behind kv::ProgressSink: AbortWindow shows a processing run (CAbort: caption, the
// two file lines, a bar painted in the run's colour, three counters, an info line and Cancel);
// ProgressBarWindow shows a file operation (CProgressDlg: a progress bar, its percentage and a
// status line) and keeps its owner from taking input while it is up.
//
// A run on the GUI thread lets the person act whenever the run asks (processEvents pumps the
// event queue; CAbort and CProgressDlg throttle how often). A run on a worker thread talks to
// the window through a QueuedProgressSink: every change is queued to the GUI thread, and the
// Cancel request is read through an atomic flag; runOnWorker runs such a job and keeps the
// window alive until it ends.
#include <QDialog>

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/LongWait.h"
#include "platform/ProgressSink.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kvgui {

// The cancel request of a window, safe to read from any thread.
class CancelSource {
 public:
  virtual ~CancelSource() = default;
  void requestCancel() { m_cancel.store(true); }
  bool takeCancelRequest() { return m_cancel.exchange(false); }

 private:
  std::atomic<bool> m_cancel{false};
};

class ProgressBarArea;

class AbortWindow final : public QDialog, public kv::ProgressSink, public CancelSource {
  Q_OBJECT
 public:
  explicit AbortWindow(QWidget* parent = nullptr);

  void setCaption(std::string_view text) override;
  void setStatusText(std::string_view text) override;
  void setFileLines(std::string_view input, std::string_view output) override;
  void setBar(int percent, std::string_view text) override;
  void setBarColour(std::uint32_t colour) override;
  void setCounter(kv::ProgressCounter which, std::string_view text) override;
  void setTaskLabel(std::string_view text) override;
  void setInfoText(std::string_view text) override;
  void enableCancel(bool enabled) override;
  bool processEvents() override;

  // For tests and screenshots.
  QString inputLine() const;
  QString percentText() const;
  int barPercent() const;
  QPushButton* cancelButton() const { return m_cancel; }

 protected:
  void reject() override;  // Escape and the close button ask like Cancel

 private:
  QLabel *m_input, *m_output, *m_percent, *m_taskLabel, *m_info;
  QLabel* m_counters[3];
  ProgressBarArea* m_bar;
  QPushButton* m_cancel;
};

class ProgressBarWindow final : public QDialog, public kv::ProgressSink, public CancelSource {
  Q_OBJECT
 public:
  // The owner (the top-level window of `parent`) takes no input while this window is up,
  // unless it was already disabled.
  explicit ProgressBarWindow(QWidget* parent = nullptr);
  ~ProgressBarWindow() override;

  void setCaption(std::string_view text) override;
  void setStatusText(std::string_view text) override;
  void setBar(int percent, std::string_view text) override;
  bool processEvents() override;

  QString percentText() const;
  int barValue() const;

 protected:
  void reject() override;

 private:
  QWidget* m_owner = nullptr;
  bool m_disabledOwner = false;
  QProgressBar* m_progress;
  QLabel *m_percent, *m_status;
};

// A sink for a worker thread: forwards every change to `target` on the GUI thread and reports
// the window's Cancel requests.
class QueuedProgressSink final : public kv::ProgressSink {
 public:
  template <class Window>
  explicit QueuedProgressSink(Window& w) : m_target(w), m_receiver(&w), m_cancel(w) {}

  void setCaption(std::string_view text) override;
  void setStatusText(std::string_view text) override;
  void setFileLines(std::string_view input, std::string_view output) override;
  void setBar(int percent, std::string_view text) override;
  void setBarColour(std::uint32_t colour) override;
  void setCounter(kv::ProgressCounter which, std::string_view text) override;
  void setTaskLabel(std::string_view text) override;
  void setInfoText(std::string_view text) override;
  void enableCancel(bool enabled) override;
  bool processEvents() override { return m_cancel.takeCancelRequest(); }

 private:
  void post(std::function<void(kv::ProgressSink&)> fn);
  kv::ProgressSink& m_target;
  QObject* m_receiver;
  CancelSource& m_cancel;
};

// Runs `job` on a worker thread with a queued sink over `window`, and processes the GUI's
// events until it has finished. What the job throws is thrown again here, on the waiting
// thread, once the worker has ended; so it reaches the edge of the command that waited.
void runOnWorker(AbortWindow& window, const std::function<void(kv::ProgressSink&)>& job);

// Runs `job` on a worker thread while the GUI's events go on, for waits of unknown length (a
// copy over the network). A job that lasts longer than `showAfterMs` gets a ProgressBarWindow
// over `parent` with `caption`, `status` and its "Abbrechen", whose request the job's sink
// reports (processEvents); a short one shows nothing. Until the window is up the person's
// input waits, so nothing they do acts under the job's caller; returns what `job` returned.
// What the job throws is thrown again here once the worker has ended, as runOnWorker does.
int runOnWorkerWithCancel(QWidget* parent, std::string_view caption, std::string_view status,
                          int showAfterMs, const std::function<int(kv::ProgressSink&)>& job);

// How long a wait of unknown length goes on before its window appears: long enough that a
// quick copy or conversion shows nothing, short enough that a person never sees a dead window.
inline constexpr int kWaitWindowAfterMs = 400;

// While one lives, the waits core hands to kv::runLongWait from the GUI thread run through
// runOnWorkerWithCancel over the active window (the program's own installs one for its life);
// on another thread a wait runs where it is called, as without one.
class LongWaitWindows {
 public:
  LongWaitWindows();
  ~LongWaitWindows();
  LongWaitWindows(const LongWaitWindows&) = delete;
  LongWaitWindows& operator=(const LongWaitWindows&) = delete;

 private:
  kv::LongWaitRunner m_previous;
};

}  // namespace kvgui
