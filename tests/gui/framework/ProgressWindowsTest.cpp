// The progress windows over the core logic: what they show, how Cancel reaches the run, and a
// run on a worker thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

#include "core/general/Abort.h"
#include "core/general/ProgressDlg.h"
#include "gui/framework/ProgressWindows.h"
#include "platform/UserReport.h"

namespace {

TEST(AbortWindow, ShowsTheBarAndAsksOnCancel) {
  kv::ScriptedUserReport report;
  kvgui::AbortWindow window;
  CAbort abort(window, report);
  EXPECT_EQ(abort.SetPercent(30), 0);
  EXPECT_EQ(window.barPercent(), 30);
  EXPECT_EQ(window.percentText(), "30%");
  abort.SetPercent(10);  // going back clears the bar
  EXPECT_EQ(window.barPercent(), 10);
  abort.SetFileLines("Input-Datei: a.rsp", "Output-Datei: b.rsp");
  EXPECT_EQ(window.inputLine(), "Input-Datei: a.rsp");

  // Cancel, answered No: the run goes on.
  report.queueAnswer(kv::MsgAnswer::No);
  window.cancelButton()->click();
  EXPECT_EQ(abort.SetPercent(20), 0);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Abbruch der Verarbeitung ?");
  // Cancel, answered Yes: the flag is set and stays.
  report.queueAnswer(kv::MsgAnswer::Yes);
  window.cancelButton()->click();
  EXPECT_EQ(abort.SetPercent(40), 1);
  EXPECT_EQ(abort.SetPercent(50), 1);
}

TEST(ProgressBarWindow, DisablesItsOwnerWhileUp) {
  QMainWindow owner;
  owner.show();
  {
    kvgui::ProgressBarWindow window(&owner);
    CProgressDlg dlg(window);
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(owner.isEnabled());
    dlg.SetPos(150);
    EXPECT_EQ(window.percentText(), "50%");
    dlg.SetPos(100);
    EXPECT_EQ(window.percentText(), "100%");
    window.requestCancel();
    dlg.PumpMessages();
    EXPECT_EQ(dlg.CheckCancel(), 1);
    EXPECT_EQ(dlg.CheckCancel(), 0);
  }
  EXPECT_TRUE(owner.isEnabled());

  // An owner that was disabled before stays disabled.
  owner.setEnabled(false);
  { kvgui::ProgressBarWindow window(&owner); }
  EXPECT_FALSE(owner.isEnabled());
}

TEST(AbortWindow, WorkerRunWithQueuedUpdatesAndCancel) {
  kv::ScriptedUserReport report;
  report.queueAnswer(kv::MsgAnswer::Yes);
  kvgui::AbortWindow window;
  int stoppedAt = -1;
  window.requestCancel();  // the person pressed Cancel before the run asked
  kvgui::runOnWorker(window, [&](kv::ProgressSink& sink) {
    CAbort abort(sink, report);
    for (int p = 1; p <= 100; ++p)
      if (abort.SetPercent(p)) {
        stoppedAt = p;
        break;
      }
  });
  EXPECT_EQ(stoppedAt, 1);
  EXPECT_EQ(window.barPercent(), 1);
  EXPECT_EQ(window.percentText(), "1%");

  kvgui::runOnWorker(window, [&](kv::ProgressSink& sink) {
    CAbort abort(sink, report);
    for (int p = 0; p <= 100; p += 10) abort.SetPercent(p);
  });
  EXPECT_EQ(window.barPercent(), 100);
}

}  // namespace
