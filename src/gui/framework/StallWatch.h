#pragma once
// A watch over the GUI thread, for the tests: it records every stretch in which the thread did
// not get back to its event loop for longer than a limit (the window neither repainted nor took
// a click then), with what held the thread: the command the router ran, and the button or key
// the person pressed within it.
//
// The event loop pings the watch whenever its dispatcher wakes or is about to sleep, and by a
// timer of the watch, so that an idle loop pings too; the gap between two pings is the stretch.
// A thread of the watch looks on while a stretch goes on and takes down what holds the GUI
// thread at that moment (when the stretch ends, the command that caused it may have returned).
// The program itself never starts one: nothing of it runs unless a watch lives.
//
// A stretch is the time the thread worked or waited for the program; the time in which the
// system had no processor for it (its run-queue wait, from /proc's schedstat) is taken off: a
// machine busy with other work is no frozen window.
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvgui {

struct Stall {
  int ms = 0;          // how long the GUI thread stayed away from its event loop
  std::string holder;  // what held it: "command > button", or the event it was delivering
};

class StallWatch final : public QObject {
 public:
  // Made on the GUI thread, and watching from then on. One at a time.
  explicit StallWatch(int limitMs = 500);
  ~StallWatch() override;
  StallWatch(const StallWatch&) = delete;
  StallWatch& operator=(const StallWatch&) = delete;

  // The stretches recorded so far, and the one going on when it is longer than the limit.
  std::vector<Stall> stalls();
  // The longest stretch so far, whether over the limit or not.
  Stall longest();
  void clear();
  // A test's own work between the person's steps (making files, reading results back) is no
  // stall of the program: nothing is recorded while paused.
  void pause();
  void resume();
  int limitMs() const { return m_limitMs; }

  // What the GUI thread works on while one lives (the router's commands); nothing without a
  // watch.
  class Holding {
   public:
    explicit Holding(const std::string& what);
    ~Holding();
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

   private:
    bool m_held = false;
  };
  static bool active();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Clock = std::int64_t;  // steady-clock nanoseconds
  static Clock now();
  // The GUI thread's run-queue wait so far (ns); 0 where the system does not tell it.
  Clock waited() const;
  void ping();
  void closeStretch(Clock at, Clock waitedAt);
  // The holder as the GUI thread stands now; with m_mutex held.
  std::string holderNow() const;
  void push(const std::string& what);
  void pop();
  void look();

  const int m_limitMs;
  int m_schedstat = -1;  // the GUI thread's /proc schedstat, opened on it
  std::atomic<Clock> m_lastPing{0}, m_lastWaited{0};
  std::atomic<bool> m_paused{false};
  std::atomic<std::uint64_t> m_stretch{0};  // counts the pings: which stretch goes on

  mutable std::mutex m_mutex;
  struct Frame {
    std::string what;
    Clock since;
  };
  std::vector<Frame> m_commands;
  std::string m_input;  // the last button or key pressed in this stretch
  Clock m_inputAt = 0;
  std::string m_firstEvent;  // the first event delivered in this stretch
  std::string m_seen;        // what the looking thread found holding the thread, for m_seenIn
  std::uint64_t m_seenIn = ~std::uint64_t{0};
  std::string m_lastHolder;  // the last non-empty holder of this stretch
  std::vector<Stall> m_stalls;
  Stall m_longest;

  std::condition_variable m_wake;
  bool m_stop = false;
  std::thread m_looker;
};

}  // namespace kvgui
