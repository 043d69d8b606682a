// The zooming view through the mouse, wheel and keys as a user drives it.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <QAbstractScrollArea>

#include "PictureFixture.h"

namespace {

// Builds one mouse event and delivers it synchronously, so the view's state can be checked as soon
// as the call returns. The global position is derived from the widget position so the two agree.
void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The left button counts as held for each event but the release, which is what makes the moves
  // between press and release a drag. A move itself carries no button of its own, as Qt expects.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                   : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
  QApplication::sendEvent(w, &e);
}

// The halfway move gives the tracker an intermediate position before the final one. With from
// equal to to, the sequence is a plain click.
void Drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
  Send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, mods);
  Send(w, QEvent::MouseMove, to, Qt::NoButton, mods);
  Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, mods);
}

// The delta is an angle in eighths of a degree, so 120 is one notch of a usual wheel; the pixel
// delta stays empty.
void Wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods) {
  const QPointF pos(w->width() / 2.0, w->height() / 2.0);
  QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

}  // namespace

class ZoomViewTest : public PictureTest {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use view without
  // checking it. They start at factor 1, which is step 6.
  void SetUp() override {
    PictureTest::SetUp();
    view = Open(MakePicture("zoom.png", 400, 300));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetZoomFactor(), 1.0f);
    vp = view->Viewport();
  }
  CTinterView* view = nullptr;
  QWidget* vp = nullptr;
};

TEST_F(ZoomViewTest, StepsAtTheEndsBeepAndLimitsHold) {
  view->SetZoomStep(12);
  EXPECT_EQ(view->GetZoomFactor(), 8.0f);
  EXPECT_FALSE(main->router().state(157).enabled);
  EXPECT_FALSE(view->ZoomIn());
  EXPECT_EQ(beeps, 1);
  view->SetZoomStep(0);
  EXPECT_EQ(view->GetZoomFactor(), 0.125f);
  EXPECT_FALSE(view->ZoomOut());
  EXPECT_EQ(beeps, 2);
  // This value turns off only the sound: the step is still refused.
  view->m_beepType = 0xFFFF;
  EXPECT_FALSE(view->ZoomOut());
  EXPECT_EQ(beeps, 2) << "silent";
  view->SetZoom(25);
  EXPECT_EQ(view->GetZoomFactor(), 20.0f);
  view->SetZoom(0.01f);
  EXPECT_EQ(view->GetZoomFactor(), 0.05f);
  // 0.05 is within the limits but is not a table step, hence -1.
  EXPECT_EQ(view->GetZoomStep(), -1);
  const float bad[] = {0.5f, 0.5f, 2.0f};
  EXPECT_FALSE(view->SetZoomTable(bad, 3));
  EXPECT_EQ(view->ZoomTable().Count(), 13);
  view->SetZoomStep(13);  // beyond the table: nothing
  EXPECT_EQ(view->GetZoomFactor(), 0.05f);
}

TEST_F(ZoomViewTest, ControlAndWheelZoomOneStepPerNotch) {
  Wheel(vp, 120, Qt::ControlModifier);
  EXPECT_EQ(view->GetZoomFactor(), 2.0f / 3) << "a notch forward zooms out";
  // Half notches add up: the first -60 changes nothing, the second completes -120 and moves one
  // step, from 2/3 back to 1.
  Wheel(vp, -60, Qt::ControlModifier);
  EXPECT_EQ(view->GetZoomFactor(), 2.0f / 3) << "half a notch does nothing yet";
  Wheel(vp, -60, Qt::ControlModifier);
  EXPECT_EQ(view->GetZoomFactor(), 1.0f);
  Wheel(vp, -120, Qt::NoModifier);
  EXPECT_EQ(view->GetZoomFactor(), 1.0f) << "without Ctrl the wheel scrolls";
}

TEST_F(ZoomViewTest, ZoomToolsClickDragCancel) {
  main->router().execute(161);  // zoom-in tool
  EXPECT_EQ(view->GetToolMode(), 1);
  EXPECT_TRUE(main->router().state(161).checked);
  const QPoint c = vp->rect().center();
  // A click zooms in one step; a drag shorter than the drag distance is a click too.
  Drag(vp, c, c);
  EXPECT_EQ(view->GetZoomFactor(), 1.5f);
  // The offset 3 + 2 = 5 stays below Qt's default drag distance of 10.
  Drag(vp, c, c + QPoint(3, 2));
  EXPECT_EQ(view->GetZoomFactor(), 2.0f);
  EXPECT_EQ(view->ActiveTracker()->Result(), 3);
  // Ctrl swaps the tool.
  Drag(vp, c, c, Qt::ControlModifier);
  EXPECT_EQ(view->GetZoomFactor(), 1.5f);
  // Escape or the right button during a drag cancel it.
  Send(vp, QEvent::MouseButtonPress, c, Qt::LeftButton);
  Send(vp, QEvent::MouseMove, c + QPoint(80, 60), Qt::NoButton);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key goes to the view, while the mouse events go to its viewport.
  QApplication::sendEvent(view, &esc);
  // The release still arrives after the cancel and must not zoom.
  Send(vp, QEvent::MouseButtonRelease, c + QPoint(80, 60), Qt::LeftButton);
  EXPECT_EQ(view->GetZoomFactor(), 1.5f);
  EXPECT_EQ(view->ActiveTracker()->Result(), -1);
  Send(vp, QEvent::MouseButtonPress, c, Qt::LeftButton);
  Send(vp, QEvent::MouseMove, c + QPoint(80, 60), Qt::NoButton);
  Send(vp, QEvent::MouseButtonPress, c + QPoint(80, 60), Qt::RightButton);
  Send(vp, QEvent::MouseButtonRelease, c + QPoint(80, 60), Qt::LeftButton);
  EXPECT_EQ(view->GetZoomFactor(), 1.5f);
  // A dragged rectangle fills the window.
  const QPointF corner = view->DeviceToLogical(c);
  Drag(vp, c, c + QPoint(100, 50));
  EXPECT_EQ(view->GetZoomStep(), -1);
  const float fitted = view->GetZoomFactor();
  // At factor 1.5 the 100 pixels dragged cover 66.7 picture units, and the width decides the fit.
  // The tolerance leaves room for rounding to whole pixels.
  EXPECT_NEAR(fitted, (vp->width() - 1) / (100 / 1.5), 0.35f);
  EXPECT_GT(fitted, 8.0f);
  const QPointF middle = view->DeviceToLogical(vp->rect().center());
  EXPECT_NEAR(middle.x(), corner.x() + 100 / 1.5 / 2, 2.0);
  // Zooming out of a fitted factor goes to the table step below it.
  ASSERT_TRUE(view->ZoomOut());
  EXPECT_EQ(view->GetZoomFactor(), 8.0f);
}

TEST_F(ZoomViewTest, TheHandToolScrollsWithTheMouse) {
  view->SetZoomStep(10);  // 400 %: larger than the window
  main->router().execute(163);
  QScrollBar* h = view->ScrollArea()->horizontalScrollBar();
  QScrollBar* v = view->ScrollArea()->verticalScrollBar();
  const int x0 = h->value(), y0 = v->value();
  const QPoint c = vp->rect().center();
  // The picture follows the mouse, so dragging left and up raises both scroll bar values by the
  // distance moved.
  Drag(vp, c, c - QPoint(40, 30));
  EXPECT_EQ(h->value(), x0 + 40);
  EXPECT_EQ(v->value(), y0 + 30);
  EXPECT_EQ(view->GetZoomFactor(), 4.0f);
}

TEST(SelectTracker, ShiftConstraints) {
  // Axis rule: nearly horizontal and nearly vertical moves keep to the axis, others the square.
  EXPECT_EQ(QSelectTracker::AxisRule({10, 2}, {0, 0}), QPointF(10, 0));
  EXPECT_EQ(QSelectTracker::AxisRule({2, -10}, {0, 0}), QPointF(0, -10));
  // Neither direction dominates, so both offsets take the smaller length, 7.
  EXPECT_EQ(QSelectTracker::AxisRule({10, 7}, {0, 0}), QPointF(7, 7));
  EXPECT_EQ(QSelectTracker::SquareRule({-10, 4}, {0, 0}), QPointF(-4, 4));
  // Offsets count from the anchor (1, 1): 2 and -9 become 2 and -2, each keeping its sign, which
  // gives (3, -1).
  EXPECT_EQ(QSelectTracker::SquareRule({3, -8}, {1, 1}), QPointF(3, -1));
}
