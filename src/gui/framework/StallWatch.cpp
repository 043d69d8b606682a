/*
 * Measures the time between two pings of the GUI thread's event loop and records gaps above the
 * limit with the name of what was running. ping() ends the old stretch through closeStretch() and
 * opens the next, while Holding and eventFilter() note commands and input in between. A second
 * thread in look() takes down the holder while the gap is still open. Names and lists are shared
 * under m_mutex, which is not recursive, so holderNow() expects it held and takes no lock itself.
 */
#include "gui/framework/StallWatch.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace kvgui {

namespace {

// Set by the constructor and cleared by the destructor; Holding and active() find the watch
// through it.
std::atomic<StallWatch*> g_watch{nullptr};

// How often the watch's own timer pings: an idle loop sleeps at most this long, far below any
// limit worth watching.
constexpr int kPingMs = 50;
// How often the looking thread looks at a stretch that goes on.
constexpr auto kLookEvery = std::chrono::milliseconds(25);

// Cuts a caption at the tab before its shortcut and drops the mnemonic marks: "&Open\tCtrl+O"
// becomes "Open".
std::string plain(QString text) {
  text = text.section('\t', 0, 0);
  text.remove('&');
  return text.trimmed().toStdString();
}

// The widget as a person names it: a button by its caption, anything else by its class and
// object name.
std::string widgetName(QObject* o) {
  if (auto* b = qobject_cast<QAbstractButton*>(o); b && !b->text().isEmpty()) return plain(b->text());
  std::string name = o->metaObject()->className();
  if (!o->objectName().isEmpty()) name += " " + o->objectName().toStdString();
  return name;
}

}  // namespace

StallWatch::Clock StallWatch::now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

StallWatch::Clock StallWatch::waited() const {
  if (m_schedstat < 0) return 0;
  // "run time, run-queue wait, time slices", in nanoseconds.
  char text[96];
  // Reading at offset 0 gives the current numbers on each call without reopening the file.
  const ssize_t got = pread(m_schedstat, text, sizeof text - 1, 0);
  if (got <= 0) return 0;
  text[got] = '\0';
  char* end = nullptr;
  // The first parse only finds where the first number ends; from "5000 300 12" the second one then
  // returns 300.
  std::strtoll(text, &end, 10);
  return end ? std::strtoll(end, nullptr, 10) : 0;
}

StallWatch::StallWatch(int limitMs) : m_limitMs(limitMs) {
  // thread-self is resolved when the file is opened, so the descriptor stays with the thread that
  // constructs the watch.
  m_schedstat = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
  m_lastWaited.store(waited());
  m_lastPing.store(now());
  g_watch.store(this);
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(thread())) {
    connect(d, &QAbstractEventDispatcher::awake, this, &StallWatch::ping, Qt::DirectConnection);
    connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &StallWatch::ping, Qt::DirectConnection);
  }
  auto* timer = new QTimer(this);
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, this, &StallWatch::ping);
  timer->start(kPingMs);
  QCoreApplication::instance()->installEventFilter(this);
  // Started last, because look() compares against m_lastPing, which must hold a real time by then.
  m_looker = std::thread([this] { look(); });
}

StallWatch::~StallWatch() {
  {
    // m_stop changes under the mutex, so look() cannot miss it between its test and its wait.
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_looker.join();
  if (m_schedstat >= 0) close(m_schedstat);
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  g_watch.store(nullptr);
}

bool StallWatch::active() { return g_watch.load() != nullptr; }

// Joins the commands from the outermost inwards. With a command begun at 100, a button pressed at
// 150 gives "command > button"; one pressed at 90 started the command and is left out.
std::string StallWatch::holderNow() const {
  std::string text;
  for (const Frame& f : m_commands) text += (text.empty() ? "" : " > ") + f.what;
  // A button pressed after the innermost command began was pressed in its window (a modal
  // dialog of the command), or, without a command, is the start of the work itself.
  if (!m_input.empty() && (m_commands.empty() || m_inputAt >= m_commands.back().since))
    text += (text.empty() ? "" : " > ") + m_input;
  return text;
}

void StallWatch::ping() {
  const Clock at = now();
  const Clock waitedAt = waited();
  // Must run before the two stores below, since it subtracts the old ping's values, and before the
  // lock, which it takes itself.
  if (!m_paused.load()) closeStretch(at, waitedAt);
  m_lastPing.store(at);
  m_lastWaited.store(waitedAt);
  std::lock_guard lock(m_mutex);
  m_stretch.fetch_add(1);
  m_input.clear();
  m_firstEvent.clear();
  m_lastHolder = holderNow();
}

void StallWatch::closeStretch(Clock at, Clock waitedAt) {
  const Clock noProcessor = std::max<Clock>(0, waitedAt - m_lastWaited.load());
  // With a gap of 700 ms, of which 250 ms were spent waiting for a processor, the stretch counts
  // 450 ms and stays under a limit of 500.
  const int ms = static_cast<int>(std::max<Clock>(0, at - m_lastPing.load() - noProcessor) / 1000000);
  std::lock_guard lock(m_mutex);
  if (ms <= m_longest.ms && ms <= m_limitMs) return;
  Stall s;
  s.ms = ms;
  // m_seen counts only if it was taken in the stretch now closing; ping() raises m_stretch
  // afterwards.
  if (m_seenIn == m_stretch.load()) s.holder = m_seen;
  // The command may have returned before the stretch ended: what held the thread last.
  if (s.holder.empty()) s.holder = m_lastHolder;
  if (s.holder.empty()) s.holder = holderNow();
  if (s.holder.empty()) s.holder = m_firstEvent;
  // Copied here before the next line moves s away.
  if (ms > m_longest.ms) m_longest = s;
  if (ms > m_limitMs) m_stalls.push_back(std::move(s));
}

void StallWatch::push(const std::string& what) {
  std::lock_guard lock(m_mutex);
  m_commands.push_back({what, now()});
  m_lastHolder = holderNow();
}

// m_lastHolder stays as it is, so a command that returns before the next ping can still be named.
void StallWatch::pop() {
  std::lock_guard lock(m_mutex);
  if (!m_commands.empty()) m_commands.pop_back();
}

bool StallWatch::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool input = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                     type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress;
  std::lock_guard lock(m_mutex);
  // Qt also passes input to the window object behind a widget; only the widget has a name worth
  // recording.
  if (input && watched->isWidgetType()) {
    m_input = widgetName(watched);
    if (type == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(event);
      m_input = "key " + QKeySequence(k->keyCombination()).toString().toStdString() + " in " + m_input;
    }
    m_inputAt = now();
    m_lastHolder = holderNow();
  }
  if (m_firstEvent.empty())
    m_firstEvent = "event " + std::to_string(static_cast<int>(type)) + " to " + watched->metaObject()->className();
  // False lets the event go on to its receiver; the filter only listens.
  return false;
}

void StallWatch::look() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    m_wake.wait_for(lock, kLookEvery);
    if (m_stop || m_paused.load()) continue;
    const std::uint64_t stretch = m_stretch.load();
    // One look per stretch is enough. The gap is taken raw here; closeStretch() takes off the
    // processor wait and decides what is recorded.
    if (m_seenIn == stretch || now() - m_lastPing.load() <= static_cast<Clock>(m_limitMs) * 1000000) continue;
    m_seen = holderNow();
    if (m_seen.empty()) m_seen = m_lastHolder;
    if (m_seen.empty()) m_seen = m_firstEvent;
    m_seenIn = stretch;
  }
}

std::vector<Stall> StallWatch::stalls() {
  // Ends the stretch now going on, so that it is in the list too.
  ping();
  std::lock_guard lock(m_mutex);
  return m_stalls;
}

Stall StallWatch::longest() {
  ping();
  std::lock_guard lock(m_mutex);
  return m_longest;
}

void StallWatch::clear() {
  ping();
  std::lock_guard lock(m_mutex);
  m_stalls.clear();
  m_longest = {};
}

void StallWatch::pause() {
  // Before the flag is set, since closeStretch() is skipped while paused and the program's last
  // stretch would be lost.
  ping();
  m_paused.store(true);
}

void StallWatch::resume() {
  // The test's own stretch before this is none of the program's.
  m_lastWaited.store(waited());
  m_lastPing.store(now());
  // Lifted only after the times are fresh; the ping that follows also clears input and events
  // noted during the pause.
  m_paused.store(false);
  ping();
}

StallWatch::Holding::Holding(const std::string& what) {
  StallWatch* w = g_watch.load();
  // Work on another thread does not hold the GUI thread. m_held stays false here, so the
  // destructor pops only what was pushed.
  if (!w || what.empty() || QThread::currentThread() != w->thread()) return;
  w->push(what);
  m_held = true;
}

StallWatch::Holding::~Holding() {
  if (StallWatch* w = g_watch.load(); m_held && w) w->pop();
}

}  // namespace kvgui
