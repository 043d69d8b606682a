#include "gui/framework/RunEdge.h"

#include <QThread>

#include <cstdio>
#include <string>

#include "platform/RunFailure.h"
#include "platform/UserReport.h"

namespace kvgui {

bool runAtEdge(const std::function<void()>& run) noexcept {
  try {
    run();
    return true;
  } catch (...) {
    tellFailure(std::current_exception());
    return false;
  }
}

void tellFailure(std::exception_ptr failure) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() != app->thread()) {
    QMetaObject::invokeMethod(app, [failure] { tellFailure(failure); }, Qt::QueuedConnection);
    return;
  }
  try {
    kv::tellFailure(failure, kv::userReport());
  } catch (...) {
    // Not even the message could be shown (no memory left for it): the program goes on.
  }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    try {
      // Logged as well: nothing on the run's way caught it, which is a fault of the program.
      const std::string text = kv::failureText(failure);
      std::fprintf(stderr, "kolvar: uncaught at the event loop: %s\n", text.c_str());
    } catch (...) {
    }
    tellFailure(failure);
    return false;
  }
}

}  // namespace kvgui
