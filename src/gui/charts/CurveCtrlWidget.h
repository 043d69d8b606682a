#pragma once
// The curve control's window: it paints the picture its core (core/charts/CurveCtrl.h) lays
// out, hands the mouse to the core, shows the point values as a tooltip and the sizing cursor
// while a point is dragged. The core's `notify` is the parent's say on each action.
//
// Qt paints widgets double-buffered, so the picture is drawn straight into the widget and the
// background is never erased first; there is no window class to register.
#include <QWidget>

#include "core/charts/CurveCtrl.h"

class QPaintDevice;
class QPainter;

namespace kvgui {

class CurveCtrlWidget : public QWidget {
  Q_OBJECT
 public:
  // A control of id 99999 over `rect` of the parent (the placeholder's rectangle).
  explicit CurveCtrlWidget(QWidget* parent = nullptr, const QRect& rect = QRect());

  kvchart::CCurveCtrl& core() { return m_core; }
  const kvchart::CCurveCtrl& core() const { return m_core; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void afterMouse(QMouseEvent* event);
  kvchart::CCurveCtrl m_core;
};

// The picture of a control of width × height pixels into a painter on a screen-like device.
void PaintCurveCtrl(kvchart::CCurveCtrl& ctrl, QPainter& painter, int width, int height);

// Replaces the control in `slot` by a fresh one filling `frame` (the placeholder); the users
// start over this way, as removing the curves keeps the ranges.
CurveCtrlWidget* ReplaceCurveCtrl(CurveCtrlWidget*& slot, QWidget* frame);

}  // namespace kvgui
