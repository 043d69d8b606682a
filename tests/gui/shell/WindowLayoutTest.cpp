// Where document windows go: opened at a useful size and cascaded inside the visible area,
// and Tile and Cascade keeping every window in sight.
#include <QMdiArea>
#include <QMdiSubWindow>

#include <set>

#include "ShellFixture.h"
#include "TestScreens.h"

namespace {

class WindowLayoutTest : public ShellTest {
 protected:
  QList<QMdiSubWindow*> OpenTexts(int n) {
    for (int i = 0; i < n; ++i) {
      const auto path = dir / ("W" + std::to_string(i) + ".STC");
      kvtest::writeBytes(path, "Statistik\r\n");
      EXPECT_NE(app->OpenDocumentFile(QString::fromStdString(path.string())), nullptr);
    }
    return frame().mdiArea()->subWindowList(QMdiArea::CreationOrder);
  }
};

TEST_F(WindowLayoutTest, NewWindowsOpenUsefullyLargeAndCascadedInsideTheArea) {
  start();
  frame().resize(1000, 700);
  QCoreApplication::processEvents();
  const QRect area = frame().windowArea();
  ASSERT_GT(area.width(), 400);
  // More windows than cascade steps fit: the cascade starts again at the top left.
  const QList<QMdiSubWindow*> windows = OpenTexts(11);
  ASSERT_EQ(windows.size(), 11);
  int restarts = 0;
  for (int i = 0; i < windows.size(); ++i) {
    const QRect g = windows[i]->geometry();
    EXPECT_TRUE(area.contains(g)) << i;
    EXPECT_GE(g.width(), area.width() * 3 / 5) << i;
    EXPECT_GE(g.height(), area.height() * 3 / 5) << i;
    if (i == 0) {
      EXPECT_EQ(g.topLeft(), area.topLeft());
      continue;
    }
    const QRect before = windows[i - 1]->geometry();
    if (g.topLeft() == area.topLeft()) {
      ++restarts;
    } else {
      // One title bar further down and right: every title stays readable.
      EXPECT_GT(g.top(), before.top()) << i;
      EXPECT_GT(g.left(), before.left()) << i;
      EXPECT_LT(g.top() - before.top(), 40) << i;
    }
  }
  EXPECT_GE(restarts, 1);
}

TEST_F(WindowLayoutTest, TileAndCascadeKeepEveryWindowVisible) {
  start();
  frame().resize(1000, 700);
  QCoreApplication::processEvents();
  const QRect area = frame().windowArea();
  const QList<QMdiSubWindow*> windows = OpenTexts(7);
  // A window the user made larger than the area, and one moved out of it.
  windows[2]->setGeometry(QRect(area.topLeft(), area.size() * 2));
  windows[3]->move(area.right() + 50, area.bottom() + 50);

  frame().router().execute(57651);  // "Nebeneinander"
  for (int i = 0; i < windows.size(); ++i) {
    EXPECT_TRUE(area.contains(windows[i]->geometry())) << "tile " << i;
    for (int j = i + 1; j < windows.size(); ++j)
      EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry())) << i << " " << j;
  }
  kvtest::SaveScreen(&frame(), "window-layout-tiled");

  frame().router().execute(57650);  // "Überlappend"
  std::set<int> tops;
  for (int i = 0; i < windows.size(); ++i) {
    EXPECT_TRUE(area.contains(windows[i]->geometry())) << "cascade " << i;
    tops.insert(windows[i]->geometry().top());
  }
  EXPECT_EQ(tops.size(), std::size_t(windows.size()));  // each title bar in a row of its own
  kvtest::SaveScreen(&frame(), "window-layout-cascaded");

  // Minimised windows line up at the bottom ("Symbole anordnen").
  windows[0]->showMinimized();
  windows[1]->showMinimized();
  frame().router().execute(57649);
  for (int i : {0, 1}) {
    EXPECT_TRUE(area.contains(windows[i]->geometry())) << "icons " << i;
    EXPECT_EQ(windows[i]->geometry().bottom(), area.bottom()) << i;
  }
}

}  // namespace

namespace {

// Closing a maximised window leaves the next one maximised, and a window opened while the
// others are maximised comes maximised and active, with its menus shown.
TEST_F(WindowLayoutTest, MaximisedWindowsStayMaximisedAndANewOneIsActive) {
  start();
  frame().resize(1000, 700);
  QList<QMdiSubWindow*> windows = OpenTexts(3);
  ASSERT_EQ(windows.size(), 3);
  windows.back()->showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(frame().mdiArea()->activeSubWindow()->isMaximized());
  windows.back()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QMdiSubWindow* active = frame().mdiArea()->activeSubWindow();
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(active->isMaximized());
  const auto path = dir / "new.STC";
  kvtest::writeBytes(path, "Statistik\r\n");
  ASSERT_NE(app->OpenDocumentFile(QString::fromStdString(path.string())), nullptr);
  QCoreApplication::processEvents();
  active = frame().mdiArea()->activeSubWindow();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->windowTitle(), "new.STC");
  EXPECT_TRUE(active->isMaximized());
}

}  // namespace
