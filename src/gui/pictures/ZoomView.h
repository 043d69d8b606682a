#pragma once
// QZoomView: a scrolling view that shows its content at a continuous zoom factor, with a table
// of preferred steps, zooming to a dragged rectangle, a hand tool and Ctrl + wheel zooming. A
// derived view draws in its own logical units on a painter that is already mapped.
//
// The mouse interactions are state machines fed by the view's events (QTracker):
// QSelectTracker drags a rectangle shown by a rubber band, QZoomView::Dragger scrolls the view
// while the mouse moves. A tracker ends with a positive result for a finished drag (1, or 2
// with Ctrl), 3 for a click that did not move beyond the drag distance, -1 for a cancel
// (Escape or the right button) and -2 when the view lost the mouse.
#include <QCursor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>

#include "gui/pictures/ZoomTable.h"
#include "gui/framework/Document.h"

class QAbstractScrollArea;
class QPainter;
class QRubberBand;

class QTracker {
 public:
  virtual ~QTracker();

  // Starts tracking in a window at a point in logical units; toLogical maps window pixels to
  // logical units (identity when tracking in pixels). A non-zero result ends at once and is
  // returned; 0 means tracking runs until the events end it.
  int Track(QWidget* window, const QTransform& toLogical, Qt::KeyboardModifiers flags,
            QPointF start);
  bool IsTracking() const { return m_tracking; }
  int Result() const { return m_result; }
  // Called once with the final result.
  std::function<void(int)> onFinished;

  // The events of the tracking window.
  void MouseMove(QPoint windowPos, Qt::KeyboardModifiers flags);
  void MousePress(QPoint windowPos, Qt::MouseButton button, Qt::KeyboardModifiers flags);
  void MouseRelease(QPoint windowPos, Qt::MouseButton button, Qt::KeyboardModifiers flags);
  void KeyPress(int key, Qt::KeyboardModifiers flags);
  void CaptureLost();

  QPointF CurrentPoint() const { return m_current; }
  QPointF PreviousPoint() const { return m_previous; }
  QPointF StartPoint() const { return m_start; }
  bool Moved() const { return m_moved; }

 protected:
  virtual int OnBeginTrack(Qt::KeyboardModifiers flags, QPointF p);
  virtual int OnEndTrack(int result) { return result; }
  enum class Mouse { Move, LeftUp, RightDown, Other };
  virtual int OnMouseMessage(Mouse message, Qt::KeyboardModifiers flags, QPointF p);
  virtual int OnKeyMessage(int key, Qt::KeyboardModifiers flags);
  // Draws or hides the feedback; `ending` when tracking is over.
  virtual void OnUpdate(bool ending) { (void)ending; }

  QWidget* Window() const { return m_window; }
  QTransform m_toLogical;
  QPointF m_current, m_previous, m_start;
  Qt::KeyboardModifiers m_flags;

 private:
  void Mouse_(Mouse message, QPoint windowPos, Qt::KeyboardModifiers flags);
  void Finish(int result);

  QPointer<QWidget> m_window;
  QSizeF m_threshold;
  bool m_tracking = false;
  bool m_moved = false;
  int m_result = 0;
};

class QSelectTracker : public QTracker {
 public:
  QSelectTracker();
  ~QSelectTracker() override;
  QRectF Rect() const { return m_rect.normalized(); }
  // While set (the space bar held) the whole rectangle moves instead of growing.
  bool moveWhole = false;

  // The constraints of the shift key: a point held to an axis or the diagonal of a reference.
  static QPointF AxisRule(QPointF p, QPointF r);
  static QPointF SquareRule(QPointF p, QPointF r);

 protected:
  int OnBeginTrack(Qt::KeyboardModifiers flags, QPointF p) override;
  int OnEndTrack(int result) override;
  int OnMouseMessage(Mouse message, Qt::KeyboardModifiers flags, QPointF p) override;
  void OnUpdate(bool ending) override;

 private:
  QRectF m_rect;  // not normalised while dragged: the top-left is the anchor
  QRubberBand* m_band = nullptr;
};

class QZoomView : public kvgui::View {
  Q_OBJECT
 public:
  enum ToolMode { kToolNone = 0, kToolZoomIn = 1, kToolZoomOut = 2, kToolHand = 3 };

  explicit QZoomView(kvgui::Document* doc, QWidget* parent = nullptr);
  ~QZoomView() override;

  // The size of the content in logical units.
  void SetScrollSizes(QSizeF logicalSize);
  QSizeF TotalLogicalSize() const { return m_total; }

  bool SetZoomTable(const float* factors, int count);
  void SetZoom(float factor);
  void SetZoomStep(int index, const QPointF* center = nullptr);
  bool ZoomIn(const QPointF* point = nullptr);
  bool ZoomOut(const QPointF* point = nullptr);
  void ZoomToRect(const QRectF& logical);
  void ZoomToWindow();
  void CenterOn(QPointF logical);

  float GetZoomFactor() const { return m_zoom; }
  int GetZoomStep() const { return m_step; }
  const CZoomTable& ZoomTable() const { return m_table; }
  int GetToolMode() const { return m_toolMode; }
  void SetToolMode(int mode);
  bool CanZoomIn() const { return m_table.NextLarger(m_zoom) >= 0; }
  bool CanZoomOut() const { return m_table.NextSmaller(m_zoom) >= 0; }

  // Sound of a missing zoom step; 0xFFFF is silent.
  unsigned m_beepType = 16;
  // How the sound is made (the system's beep unless replaced).
  static std::function<void(unsigned)>& BeepHook();
  // The cursor of a tool mode for all zoom views; none registered shows the arrow.
  static void SetToolCursor(int mode, const QCursor& cursor);

  // Logical units to viewport pixels, and back.
  QTransform LogicalToDevice() const;
  QPointF DeviceToLogical(QPoint p) const { return LogicalToDevice().inverted().map(QPointF(p)); }
  QWidget* Viewport() const;
  QAbstractScrollArea* ScrollArea() const { return m_area; }
  QSize TotalDeviceSize() const { return m_totalDevice; }
  const QTracker* ActiveTracker() const { return m_tracker.get(); }

 protected:
  // Draws the content; the painter maps logical units. `logicalClip` is the part to draw.
  virtual void OnDraw(QPainter& p, const QRectF& logicalClip) = 0;
  // Fills the parts of the viewport the content leaves (device units).
  virtual void OnEraseBackground(QPainter& p, const QRect& deviceClip);
  virtual void OnZoomChanged(float newFactor, float oldFactor) {
    (void)newFactor;
    (void)oldFactor;
  }

  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  friend class ZoomArea;
  class Dragger;
  void PaintViewport(QPaintEvent* e);
  void ViewportMousePress(QMouseEvent* e);
  void ViewportMouseMove(QMouseEvent* e);
  void ViewportMouseRelease(QMouseEvent* e);
  bool ViewportWheel(QWheelEvent* e);
  void UpdateScrollBars();
  void UpdateCursor();
  int EffectiveMode(Qt::KeyboardModifiers flags) const;
  void Beep();
  bool ZoomToStep(int index, const QPointF* point);

  QAbstractScrollArea* m_area;
  CZoomTable m_table;
  QSizeF m_total{100, 100};
  QSize m_totalDevice{100, 100};
  float m_zoom = 1.0f;
  int m_step = 6;
  int m_toolMode = kToolNone;
  int m_wheelTotal = 0;
  bool m_spaceDown = false;
  int m_trackMode = 0;
  std::unique_ptr<QTracker> m_tracker;
};
