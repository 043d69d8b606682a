#pragma once
// The edge of every run the person starts: a command (CommandTarget::dispatch), a macro step, a
// timer's step, a worker's hand-back. What the run throws is told in one message and the
// program goes on; the run's own OutputSet has put its outputs back as the exception left it.
// GuardedApplication is the last edge: the event loop's dispatch tells and logs what no run
// caught, instead of ending the program with every unsaved window.
#include <QApplication>

#include <exception>
#include <functional>

namespace kvgui {

// Runs `run`; what it throws is told through kv::userReport(). False when it threw.
bool runAtEdge(const std::function<void()>& run) noexcept;

// Tells a failure caught elsewhere (a worker's, carried to the thread that waited for it). On
// another thread than the GUI's the message is queued to the GUI thread.
void tellFailure(std::exception_ptr failure);

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kvgui
