// Message boxes for the GUI-free layers: the answer comes back, also to a worker thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <thread>

#include "gui/framework/QtUserReport.h"

namespace {

// Presses `button` on the next message box that opens.
void pressOnNextBox(QMessageBox::StandardButton button, QString* seenText = nullptr) {
  // Only posts the press, so it must be called before the box is opened: show() then blocks in the
  // box, whose event loop fires the timer. While no message box is the active modal widget, the
  // lambda posts itself again. It captures by value because this function has returned by then.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return pressOnNextBox(button, seenText);
    if (seenText) *seenText = box->text();
    box->button(button)->click();
  });
}

TEST(QtUserReport, AnswersFromTheBox) {
  kvgui::QtUserReport report;
  QString text;
  pressOnNextBox(QMessageBox::No, &text);
  EXPECT_EQ(report.show("Abbruch der Verarbeitung ?", "Achtung", kv::MsgIcon::Question,
                        kv::MsgButtons::YesNo),
            kv::MsgAnswer::No);
  EXPECT_EQ(text, "Abbruch der Verarbeitung ?");
}

TEST(QtUserReport, AWorkerThreadGetsItsAnswerFromTheGuiThread) {
  kvgui::QtUserReport report;
  kv::MsgAnswer answer = kv::MsgAnswer::Ok;
  std::atomic<bool> done{false};
  pressOnNextBox(QMessageBox::Retry);
  // Calling join() right away would deadlock: the worker waits in show() for an answer that the
  // GUI thread can give only while it processes events.
  std::thread worker([&] {
    answer = report.show("Datei gesperrt", "Fehler! ", kv::MsgIcon::Error,
                         kv::MsgButtons::RetryCancel);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  EXPECT_EQ(answer, kv::MsgAnswer::Retry);
}

}  // namespace
