/*
 * Shows the progress of long jobs in two kinds of window and carries Cancel requests back to the
 * job. A button click or reject() only sets a flag, which the job collects through processEvents,
 * so the job itself decides when to stop. For work on another thread, QueuedProgressSink posts
 * changes to the window's thread, while runOnWorkerWithCancel stores the latest values and lets a
 * timer show them. LongWaitWindows installs the latter as the runner for long waits and puts the
 * previous runner back at its end.
 */
#include "gui/framework/ProgressWindows.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {
// For texts shown as they come, such as file names and counters; the length is passed because a
// view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
// Texts the run takes from the program's German string table, in the language loaded.
QString qt(std::string_view s) {
  // translate needs a null-terminated string, which the copy provides. A text without a
  // translation comes back unchanged.
  const std::string z(s);
  return QCoreApplication::translate("kolvar", z.c_str());
}
using kvgui::text::T;
}  // namespace

// The area in which the run's bar is painted in its own colour.
class ProgressBarArea final : public QWidget {
 public:
  explicit ProgressBarArea(QWidget* parent) : QWidget(parent) { setMinimumHeight(18); }
  void setPercent(int p) {
    m_percent = p;
    // repaint() draws at once, so the bar moves even while the job keeps the event loop from
    // running.
    repaint();
  }
  void setColour(std::uint32_t bgr) {
    m_colour = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    repaint();
  }
  int percent() const { return m_percent; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Whole-number division rounds down: 33 percent of 320 pixels fills 105.
    const int w = m_percent * width() / 100;
    if (w > 0) p.fillRect(QRect(0, 0, w, height()), m_colour);
    p.setPen(Qt::gray);
    // A one-pixel outline reaches one pixel beyond the rectangle at the right and bottom, so the
    // box is made smaller to keep those edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  int m_percent = 0;
  QColor m_colour{0, 0, 255};
};

AbortWindow::AbortWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(T("Datenverarbeitung"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  m_input = new QLabel(this);
  m_output = new QLabel(this);
  layout->addWidget(m_input);
  layout->addWidget(m_output);
  m_bar = new ProgressBarArea(this);
  m_bar->setMinimumWidth(320);
  layout->addWidget(m_bar);
  m_percent = new QLabel(this);
  m_percent->setAlignment(Qt::AlignCenter);
  layout->addWidget(m_percent);
  // The headings in row 0 stand over the counters in row 1, column by column. setCounter uses the
  // enum value as the index, so enum order and column order must agree.
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(T("Statistik"), this), 0, 0);
  grid->addWidget(new QLabel(T("Klassierung"), this), 0, 1);
  m_taskLabel = new QLabel(T("Formel Editor"), this);
  grid->addWidget(m_taskLabel, 0, 2);
  for (int i = 0; i < 3; ++i) {
    m_counters[i] = new QLabel("0", this);
    m_counters[i]->setAlignment(Qt::AlignCenter);
  }
  grid->addWidget(m_counters[0], 1, 0);
  grid->addWidget(m_counters[1], 1, 1);
  grid->addWidget(m_counters[2], 1, 2);
  layout->addLayout(grid);
  m_info = new QLabel(this);
  layout->addWidget(m_info);
  m_cancel = new QPushButton(T("Abbrechen"), this);
  layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
  connect(m_cancel, &QPushButton::clicked, this, [this] { requestCancel(); });
  // The window shows itself on construction; callers need no show() of their own.
  show();
}

void AbortWindow::setCaption(std::string_view text) { setWindowTitle(qt(text)); }
void AbortWindow::setStatusText(std::string_view text) { m_percent->setText(qt(text)); }
void AbortWindow::setFileLines(std::string_view input, std::string_view output) {
  m_input->setText(q(input));
  m_output->setText(q(output));
}
void AbortWindow::setBar(int percent, std::string_view text) {
  m_bar->setPercent(percent);
  m_percent->setText(q(text));
}
void AbortWindow::setBarColour(std::uint32_t colour) { m_bar->setColour(colour); }
void AbortWindow::setCounter(kv::ProgressCounter which, std::string_view text) {
  m_counters[static_cast<int>(which)]->setText(q(text));
}
void AbortWindow::setTaskLabel(std::string_view text) { m_taskLabel->setText(qt(text)); }
void AbortWindow::setInfoText(std::string_view text) { m_info->setText(qt(text)); }
void AbortWindow::enableCancel(bool enabled) { m_cancel->setEnabled(enabled); }

// Events run first, so a click handled in this call is reported by the same call. Taking the
// request clears it, so several clicks before one call count as one.
bool AbortWindow::processEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return takeCancelRequest();
}

// QDialog::reject is not called, so the window stays open until its owner closes or destroys it.
void AbortWindow::reject() { requestCancel(); }

QString AbortWindow::inputLine() const { return m_input->text(); }
QString AbortWindow::percentText() const { return m_percent->text(); }
int AbortWindow::barPercent() const { return m_bar->percent(); }

ProgressBarWindow::ProgressBarWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(T("Progress"));
  auto* layout = new QVBoxLayout(this);
  m_progress = new QProgressBar(this);
  m_progress->setRange(0, 100);
  m_progress->setTextVisible(false);
  layout->addWidget(m_progress);
  m_percent = new QLabel(" 0 %", this);
  m_percent->setAlignment(Qt::AlignCenter);
  layout->addWidget(m_percent);
  m_status = new QLabel(this);
  layout->addWidget(m_status);
  auto* cancel = new QPushButton(T("Abbrechen"), this);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  connect(cancel, &QPushButton::clicked, this, [this] { requestCancel(); });
  m_owner = parent ? parent->window() : nullptr;
  // Only the window that disabled the owner enables it again. A second window over the same parent
  // finds it disabled, leaves m_disabledOwner false, and so does not free the owner when it goes
  // first.
  if (m_owner && m_owner->isEnabled()) {
    m_owner->setEnabled(false);
    m_disabledOwner = true;
    // The window itself must keep taking input while its owner does not.
    setEnabled(true);
  }
  show();
}

ProgressBarWindow::~ProgressBarWindow() {
  if (m_disabledOwner && m_owner) m_owner->setEnabled(true);
}

void ProgressBarWindow::setCaption(std::string_view text) { setWindowTitle(qt(text)); }
void ProgressBarWindow::setStatusText(std::string_view text) { m_status->setText(qt(text)); }
void ProgressBarWindow::setBar(int percent, std::string_view text) {
  // QProgressBar ignores values outside its range, so 104 would leave the old bar standing;
  // clamped, it shows 100.
  m_progress->setValue(std::clamp(percent, 0, 100));
  const QString t = q(text);
  if (m_percent->text() != t) m_percent->setText(t);  // unchanged text: no flicker
}
bool ProgressBarWindow::processEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return takeCancelRequest();
}
void ProgressBarWindow::reject() { requestCancel(); }
QString ProgressBarWindow::percentText() const { return m_percent->text(); }
int ProgressBarWindow::barValue() const { return m_progress->value(); }

// The target's address is captured rather than this, so a queued call can outlive the sink. With
// the window as context object, Qt runs the call on the window's thread and drops it if the window
// is destroyed first.
void QueuedProgressSink::post(std::function<void(kv::ProgressSink&)> fn) {
  kv::ProgressSink* target = &m_target;
  QMetaObject::invokeMethod(
      m_receiver, [target, fn = std::move(fn)] { fn(*target); }, Qt::QueuedConnection);
}

void QueuedProgressSink::setCaption(std::string_view text) {
  // The text is copied because the caller's characters may be gone when the queued call runs. The
  // other text setters do the same.
  post([s = std::string(text)](kv::ProgressSink& t) { t.setCaption(s); });
}
void QueuedProgressSink::setStatusText(std::string_view text) {
  post([s = std::string(text)](kv::ProgressSink& t) { t.setStatusText(s); });
}
void QueuedProgressSink::setFileLines(std::string_view input, std::string_view output) {
  post([a = std::string(input), b = std::string(output)](kv::ProgressSink& t) {
    t.setFileLines(a, b);
  });
}
void QueuedProgressSink::setBar(int percent, std::string_view text) {
  post([percent, s = std::string(text)](kv::ProgressSink& t) { t.setBar(percent, s); });
}
void QueuedProgressSink::setBarColour(std::uint32_t colour) {
  post([colour](kv::ProgressSink& t) { t.setBarColour(colour); });
}
void QueuedProgressSink::setCounter(kv::ProgressCounter which, std::string_view text) {
  post([which, s = std::string(text)](kv::ProgressSink& t) { t.setCounter(which, s); });
}
void QueuedProgressSink::setTaskLabel(std::string_view text) {
  post([s = std::string(text)](kv::ProgressSink& t) { t.setTaskLabel(s); });
}
void QueuedProgressSink::setInfoText(std::string_view text) {
  post([s = std::string(text)](kv::ProgressSink& t) { t.setInfoText(s); });
}
void QueuedProgressSink::enableCancel(bool enabled) {
  post([enabled](kv::ProgressSink& t) { t.enableCancel(enabled); });
}

// Must be called on the thread that owns the window, since the loop here is what delivers the
// queued changes.
void runOnWorker(AbortWindow& window, const std::function<void(kv::ProgressSink&)>& job) {
  QueuedProgressSink sink(window);
  QEventLoop loop;
  std::thread worker([&] {
    job(sink);
    // Queued, not called directly: if the job ends before exec() starts, the quit waits in the
    // queue instead of being lost.
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  // The worker uses sink and loop by reference, so it must have ended before they go out of scope.
  worker.join();
  // Changes queued after the last one the loop saw are shown before the window is used again.
  QCoreApplication::processEvents();
}

// Waits in two stages. With a limit of 400 ms, a job of 150 ms ends the first wait itself and no
// window is made; for a job of 2 seconds the timer ends the first wait, and a window with a second
// wait follows.
int runOnWorkerWithCancel(QWidget* parent, std::string_view caption, std::string_view status,
                          int showAfterMs, const std::function<int(kv::ProgressSink&)>& job) {
  // The job asks from its thread; the window is made later on this one. The bar and the status
  // line the job tells are kept here and shown by the window while it is up.
  struct Sink final : kv::ProgressSink {
    // Null until the window is up; until then processEvents answers false and the job cannot be
    // cancelled.
    std::atomic<CancelSource*> window{nullptr};
    // Guards the four members below, which the worker writes and the GUI thread reads.
    std::mutex mutex;
    // Below 0 means the job has not reported a bar yet, so showOn leaves the window's bar as it
    // is.
    int percent = -1;
    std::string bar, status;
    bool changed = false;
    bool processEvents() override {
      CancelSource* w = window.load();
      return w && w->takeCancelRequest();
    }
    void setBar(int p, std::string_view text) override {
      std::lock_guard lock(mutex);
      percent = p;
      bar = text;
      changed = true;
    }
    void setStatusText(std::string_view text) override {
      std::lock_guard lock(mutex);
      status = text;
      changed = true;
    }
    // Runs on the GUI thread. Of several changes between two calls only the last is shown, and an
    // empty status keeps the line already there.
    void showOn(ProgressBarWindow& w) {
      std::lock_guard lock(mutex);
      if (!changed) return;
      changed = false;
      if (percent >= 0) w.setBar(percent, bar);
      if (!status.empty()) w.setStatusText(status);
    }
  } sink;
  std::atomic<bool> done{false};
  // Not atomic, because only the GUI thread touches it: the worker's quit reads it through a call
  // queued to guard, which lives on this thread.
  QEventLoop* current = nullptr;
  QObject guard;
  int result = 0;
  QEventLoop first;
  current = &first;
  QTimer::singleShot(std::max(0, showAfterMs), &first, &QEventLoop::quit);
  std::thread worker([&] {
    result = job(sink);
    // Set before the quit is posted, so a check of done that still finds false can rely on the
    // quit arriving later and ending the wait.
    done.store(true);
    // Quits whichever wait runs when the GUI thread gets to it.
    QMetaObject::invokeMethod(&guard, [&] { if (current) current->quit(); }, Qt::QueuedConnection);
  });
  // Mouse and keyboard input is held back in this stage, while timers, painting and queued calls
  // go on.
  if (!done.load()) first.exec(QEventLoop::ExcludeUserInputEvents);
  std::unique_ptr<ProgressBarWindow> window;
  if (!done.load()) {
    // Long: the window takes the input (its owner none) and offers "Abbrechen".
    window = std::make_unique<ProgressBarWindow>(parent);
    window->setCaption(caption);
    window->setStatusText(status);
    window->setBar(0, "");
    // Comes after the starting values, so whatever the job has reported meanwhile replaces them.
    sink.showOn(*window);
    // Published only once the window is complete, as the worker may use the pointer from this
    // moment.
    sink.window.store(window.get());
    QEventLoop second;
    current = &second;
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] { sink.showOn(*window); });
    // Ten updates a second at most, however often the job reports.
    shown.start(100);
    if (!done.load()) second.exec();
  }
  // After the join, result can be read without a lock, and the locals the worker refers to may go.
  worker.join();
  current = nullptr;
  // The quit posted last may still wait in the queue: it finds no wait and does nothing.
  QCoreApplication::sendPostedEvents(&guard);
  sink.window.store(nullptr);
  return result;
}

LongWaitWindows::LongWaitWindows() {
  m_previous = kv::setLongWaitRunner([](std::string_view caption, std::string_view status, const kv::LongWaitJob& job) {
    // Widgets may be used only on the GUI thread. Elsewhere, or without an application, the job
    // runs directly with a sink that shows nothing.
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
      kv::NullProgressSink none;
      return job(none);
    }
    // An open modal dialog comes before the active window, since it is the one taking input and
    // must be blocked. If neither exists, the progress window has no owner.
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = QApplication::activeWindow();
    return runOnWorkerWithCancel(over, caption, status, kWaitWindowAfterMs, job);
  });
}

// Objects of this class must end in the reverse order of their creation, or an earlier runner
// would replace one still in use.
LongWaitWindows::~LongWaitWindows() { kv::setLongWaitRunner(std::move(m_previous)); }

}  // namespace kvgui
