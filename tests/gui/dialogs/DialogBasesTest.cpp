// The dialog bases: the MDI form that owns itself, the one-worker dialog, the self-closing
// message box.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

#include <condition_variable>
#include <mutex>

#include "DialogTestSupport.h"
#include "gui/framework/Application.h"
#include "gui/framework/MainWindow.h"
#include "gui/dialogs/DialogBases.h"

namespace {

// Runs three dialog bases: an MDI form, a dialog with one worker thread, and a message box that
// can close itself. Probe reports its destruction through a bool of the test, which must outlive
// it; this tells a dialog that deletes itself from one that its scope owns. Modal calls block, so
// the reaction is queued with WhenModal before the call. Worker stays blocked until Release, so
// the running state can be checked without relying on timing.
class Probe : public CMDIDialog {
 public:
  explicit Probe(bool* deleted, QSize size = {200, 120}) : CMDIDialog(999), m_deleted(deleted) {
    setMinimumSize(size);
  }
  ~Probe() override { *m_deleted = true; }
  int oks = 0;

 protected:
  // Counts the press and returns true; the modal run then ends with Accepted.
  bool onOK() override {
    ++oks;
    return true;
  }

 private:
  bool* m_deleted;
};

class MdiDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = std::make_unique<kvgui::MainWindow>(&app);
    app.setMainWindow(main.get());
    // The position checks rest on this size: its centre is 400, 300.
    main->resize(800, 600);
    main->show();
  }
  // Declared before main, so the window is destroyed first, while the application that holds a
  // pointer to it still exists.
  kvgui::Application app;
  std::unique_ptr<kvgui::MainWindow> main;
};

TEST_F(MdiDialogTest, ModelessDialogLivesInTheMdiAreaAndDeletesItself) {
  bool deleted = false;
  // No delete follows in this test: once shown modeless, the dialog removes itself after it
  // closes.
  auto* dlg = new Probe(&deleted);
  dlg->CreateAsMDIChild();
  QCoreApplication::processEvents();
  ASSERT_TRUE(dlg->IsModeless());
  ASSERT_NE(dlg->SubWindow(), nullptr);
  EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
  // Centred in the frame's whole client rectangle.
  const QSize own = dlg->SubWindow()->frameGeometry().size();
  // The frame of the subwindow counts, not the dialog's own size. A frame 200 wide would start at
  // 400 - 100 = 300.
  EXPECT_EQ(dlg->SubWindow()->pos(), QPoint(400 - own.width() / 2, 300 - own.height() / 2));
  kvtest::SaveScreen(main.get(), "mdi-dialog");
  kvtest::PressOk(dlg);
  // processEvents alone does not carry out deletions posted with deleteLater, so they are sent
  // explicitly before the flag is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MdiDialogTest, ALargeDialogSitsAtTheCornerAndClosingTheWindowDeletesIt) {
  bool deleted = false;
  auto* dlg = new Probe(&deleted, {1200, 900});
  dlg->CreateAsMDIChild();
  QCoreApplication::processEvents();
  // Centring a width of 1200 in 800 would give 400 - 600 = -200 and hide the title bar; the
  // position stops at 0 instead.
  EXPECT_EQ(dlg->SubWindow()->pos(), QPoint(0, 0));
  dlg->SubWindow()->close();  // the window's own close button
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(deleted);
}

TEST_F(MdiDialogTest, ModalRunEndsTheLoopAndLeavesTheObjectToItsOwner) {
  bool deleted = false;
  {
    Probe dlg(&deleted);
    kvtest::WhenModal<CMDIDialog>([](CMDIDialog* d) { kvtest::PressOk(d); });
    EXPECT_EQ(dlg.doModal(), QDialog::Accepted);
    EXPECT_EQ(dlg.oks, 1);
    EXPECT_FALSE(dlg.IsModeless());
    kvtest::WhenModal<CMDIDialog>([](CMDIDialog* d) { kvtest::PressCancel(d); });
    EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
    // Had a modal run posted a deletion, it would strike here, on an object that lives on the
    // stack.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(deleted);
}

// A worker that runs until the test lets it go.
class Worker : public CMultiThreadDialog {
 public:
  Worker() : CMultiThreadDialog(998) {}
  // The thread uses the mutex, the condition variable and the override of this class, so it has to
  // end before they are destroyed. Release comes first, because waiting for a blocked worker would
  // never return.
  ~Worker() override {
    Release();
    WaitForThread();
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m);
    // Set under the lock, so a worker that has just tested the flag and is about to sleep cannot
    // miss the wake-up.
    go = true;
    cv.notify_all();
  }
  int runs = 0;

 protected:
  unsigned ThreadProc() override {
    std::unique_lock<std::mutex> lock(m);
    ++runs;
    // The predicate also covers a Release that comes before the wait: the flag is already set and
    // the worker goes straight on.
    cv.wait(lock, [this] { return go; });
    // Taken back so that the next run blocks again.
    go = false;
    // Differs from run to run: 7 + 1 = 8 for the first, 7 + 2 = 9 for the second.
    return 7u + static_cast<unsigned>(runs);
  }

 private:
  std::mutex m;
  std::condition_variable cv;
  bool go = false;
};

TEST(MultiThreadDialog, OneWorkerAtATimeAndANewOneAfterItEnded) {
  Worker w;
  EXPECT_FALSE(w.IsThreadRunning());
  w.StartThread();
  EXPECT_TRUE(w.IsStarted());
  EXPECT_TRUE(w.IsThreadRunning());
  w.StartThread();  // refused while the first runs
  w.Release();
  QTRY_VERIFY_WITH_TIMEOUT(!w.IsThreadRunning(), 5000);
  // Still 1, so the second StartThread neither ran at once nor was queued for later.
  EXPECT_EQ(w.runs, 1);
  EXPECT_EQ(w.ExitCode(), 8u);
  w.StartThread();
  EXPECT_TRUE(w.IsThreadRunning());
  w.Release();
  QTRY_VERIFY_WITH_TIMEOUT(!w.IsThreadRunning(), 5000);
  EXPECT_EQ(w.runs, 2);
  EXPECT_EQ(w.ExitCode(), 9u);
}

TEST(MultiThreadDialog, DestroyingTheDialogWaitsForItsWorker) {
  int runs = 0;
  {
    Worker w;
    w.StartThread();
    QTRY_VERIFY_WITH_TIMEOUT(w.runs == 1, 5000);
    runs = w.runs;
  }  // joins; a crash or a hang here is the fault
  EXPECT_EQ(runs, 1);
}

TEST(MsgBox, ClosesItsOwnBoxAfterTheTimeOutAndNoOtherWindow) {
  // Another window with the same title must stay open.
  QWidget other;
  other.setWindowTitle("Error");
  other.show();
  CMsgBox box;
  QElapsedTimer t;
  t.start();
  // The callback looks at the box but does not dismiss it, so ShowMessageBox can return only
  // through its own time-out.
  kvtest::WhenModal<QMessageBox>([](QMessageBox* b) {
    EXPECT_EQ(b->windowTitle(), "Error");
    EXPECT_EQ(b->icon(), QMessageBox::Information);
    kvtest::SaveScreen(b, "self-closing-message");
  });
  box.ShowMessageBox("Prüfstand meldet einen Fehler", "Error", 100, kMbIconInformation, true);
  // Ten milliseconds below the time-out, as a timer may fire slightly early.
  EXPECT_GE(t.elapsed(), 90);
  EXPECT_EQ(box.Caption(), "Error");
  EXPECT_TRUE(other.isVisible());
}

TEST(MsgBox, WithoutAutoCloseItWaitsForThePerson) {
  CMsgBox box;
  // Starts as true, so the check below also fails if the callback never ran.
  bool timer = true;
  kvtest::WhenModal<QMessageBox>([&](QMessageBox* b) {
    timer = b->findChild<QTimer*>("autoClose") != nullptr;
    static_cast<QDialog*>(b)->accept();
  });
  box.ShowMessageBox("Text", "Caption", 10, kMbOk, false);
  EXPECT_FALSE(timer);
  // Dismissed before the time-out: returns at once; the pending timer ends with the box.
  kvtest::WhenModal<QMessageBox>([&](QMessageBox* b) { static_cast<QDialog*>(b)->accept(); });
  QElapsedTimer t;
  t.start();
  box.ShowMessageBox("Text", "Caption", 60000, kMbOk, true);
  // Far below the 60000 of the time-out, so a slow machine does not fail the check.
  EXPECT_LT(t.elapsed(), 30000);
}

}  // namespace
