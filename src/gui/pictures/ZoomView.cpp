/*
 * Shows scrollable content at a variable zoom and turns mouse drags and keys into zooming and
 * panning. Viewport events pass from the scroll area to the view, which draws through one mapping
 * built from the zoom and the scroll bar values, or hands input to the running tracker. A tracker
 * does not block: Track starts it, later events feed it, and its end is reported through
 * onFinished, where the view zooms or resets the cursor. Zoom changes go through SetZoom, which
 * renews the scroll ranges before the content is centred again, because a scroll bar clamps its
 * value to the current range.
 */
#include "gui/pictures/ZoomView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <array>
#include <cmath>

// ---- QTracker --------------------------------------------------------------------------------

QTracker::~QTracker() = default;

int QTracker::OnBeginTrack(Qt::KeyboardModifiers, QPointF) { return 0; }

int QTracker::OnMouseMessage(Mouse message, Qt::KeyboardModifiers flags, QPointF) {
  // A positive result completes the drag, a negative one cancels it and 0 lets it go on. The Ctrl
  // state at the release counts here, not the one at the press.
  if (message == Mouse::LeftUp) return (flags & Qt::ControlModifier) ? 2 : 1;
  if (message == Mouse::RightDown) return -1;
  return 0;
}

int QTracker::OnKeyMessage(int key, Qt::KeyboardModifiers) { return key == Qt::Key_Escape ? -1 : 0; }

int QTracker::Track(QWidget* window, const QTransform& toLogical, Qt::KeyboardModifiers flags,
                    QPointF start) {
  // Another window holding the mouse: nothing can be tracked.
  if (QWidget* grabber = QWidget::mouseGrabber(); grabber && grabber != window) return -2;
  // Set before OnBeginTrack so that an override can already use them. If it returns nonzero,
  // tracking does not start and onFinished is not called; the caller has just the return value.
  m_window = window;
  m_toLogical = toLogical;
  m_flags = flags;
  if (const int r = OnBeginTrack(flags, start); r != 0) return r;
  m_moved = false;
  const qreal d = QApplication::startDragDistance();
  // Subtracting the mapped origin removes the scroll offset and leaves the pure scale: a drag
  // distance of 10 pixels at zoom 2 becomes a threshold of 5 logical units.
  const QPointF origin = toLogical.map(QPointF(0, 0)), step = toLogical.map(QPointF(d, d));
  m_threshold = QSizeF(std::abs(step.x() - origin.x()), std::abs(step.y() - origin.y()));
  m_current = m_previous = m_start = start;
  m_tracking = true;
  m_result = 0;
  OnUpdate(false);
  return 0;
}

void QTracker::Mouse_(Mouse message, QPoint windowPos, Qt::KeyboardModifiers flags) {
  if (!m_tracking) return;
  const QPointF p = m_toLogical.map(QPointF(windowPos));
  // Small moves leave m_current where it is, so a slow drag adds up: with a threshold of 5,
  // positions 2, 4 and 6 away from the start set m_moved at the third.
  if (std::abs(p.x() - m_current.x()) > m_threshold.width() ||
      std::abs(p.y() - m_current.y()) > m_threshold.height()) {
    m_previous = m_current;
    m_current = p;
    m_moved = true;
  }
  m_flags = flags;
  // The handler gets the exact position even within the threshold, so a selection follows the
  // mouse without jumps.
  const int r = OnMouseMessage(message, flags, p);
  OnUpdate(false);
  if (r != 0) Finish(r);
}

void QTracker::MouseMove(QPoint pos, Qt::KeyboardModifiers flags) { Mouse_(Mouse::Move, pos, flags); }

void QTracker::MousePress(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers flags) {
  Mouse_(button == Qt::RightButton ? Mouse::RightDown : Mouse::Other, pos, flags);
}

void QTracker::MouseRelease(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers flags) {
  Mouse_(button == Qt::LeftButton ? Mouse::LeftUp : Mouse::Other, pos, flags);
}

void QTracker::KeyPress(int key, Qt::KeyboardModifiers flags) {
  if (!m_tracking) return;
  if (const int r = OnKeyMessage(key, flags); r != 0) Finish(r);
}

void QTracker::CaptureLost() {
  if (m_tracking) Finish(-2);
}

void QTracker::Finish(int result) {
  // Cleared first, so that a mouse, key or capture message arriving during the calls below is
  // ignored and the end is reported once. OnEndTrack can still change the result that onFinished
  // receives.
  m_tracking = false;
  OnUpdate(true);
  if (result > 0 && !m_moved) result = 3;  // a short drag is a click
  m_result = OnEndTrack(result);
  if (onFinished) onFinished(m_result);
}

// ---- QSelectTracker --------------------------------------------------------------------------

QSelectTracker::QSelectTracker() = default;

// The band is a child of the tracked window and would otherwise stay there after this tracker is
// replaced.
QSelectTracker::~QSelectTracker() { delete m_band; }

// Moves p so that it lies equally far from r in both directions. The shorter distance wins and the
// signs are kept: with r at (0, 0), (-30, 10) becomes (-10, 10).
QPointF QSelectTracker::SquareRule(QPointF p, QPointF r) {
  const QPointF d = p - r;
  if (std::abs(d.y()) < std::abs(d.x()))
    p.setX(r.x() + std::copysign(std::abs(d.y()), d.x()));
  else
    p.setY(r.y() + std::copysign(std::abs(d.x()), d.y()));
  return p;
}

// Snaps p to the horizontal, the vertical or the diagonal through r. With r at (0, 0), (30, 10)
// becomes (30, 0) because 20 < 30, while (30, 20) is too steep for that and becomes (20, 20).
QPointF QSelectTracker::AxisRule(QPointF p, QPointF r) {
  const QPointF d = p - r;
  if (2 * std::abs(d.y()) < std::abs(d.x())) return {p.x(), r.y()};
  if (2 * std::abs(d.x()) < std::abs(d.y())) return {r.x(), p.y()};
  return SquareRule(p, r);
}

int QSelectTracker::OnBeginTrack(Qt::KeyboardModifiers flags, QPointF p) {
  m_rect = QRectF(p, QSizeF(0, 0));
  return QTracker::OnBeginTrack(flags, p);
}

int QSelectTracker::OnEndTrack(int result) {
  // A cancelled drag leaves no selection behind; a click, result 3, keeps its rectangle.
  if (result <= 0) m_rect = QRectF();
  return result;
}

int QSelectTracker::OnMouseMessage(Mouse message, Qt::KeyboardModifiers flags, QPointF p) {
  if (message == Mouse::Move || message == Mouse::LeftUp) {
    const bool shift = flags & Qt::ShiftModifier;
    if (moveWhole) {
      if (shift) {
        p = AxisRule(p, m_start);
        m_current = p;
      }
      m_rect.translate(p - m_previous);
    } else {
      if (shift) {
        p = SquareRule(p, m_rect.center());
        m_current = p;
      }
      if (flags & Qt::AltModifier) {
        // Alt grows the rectangle around its centre, which must be read before either corner
        // moves. With the centre at (50, 50) and the mouse at (80, 70), the top left becomes (20,
        // 30) and the centre stays.
        const QPointF c = m_rect.center();
        m_rect.setTopLeft(2 * c - p);
      }
      m_rect.setBottomRight(p);
    }
  }
  // The base class decides last, so the position of the release is already part of the rectangle
  // when the drag ends.
  return QTracker::OnMouseMessage(message, flags, p);
}

void QSelectTracker::OnUpdate(bool ending) {
  QWidget* w = Window();
  if (!w) return;
  if (ending) {
    if (m_band) m_band->hide();
    return;
  }
  if (!m_band) m_band = new QRubberBand(QRubberBand::Rectangle, w);
  // The band is placed in window pixels, so the logical rectangle is mapped back. A drag up or to
  // the left gives a negative size, hence the normalizing.
  const QRectF device = m_toLogical.inverted().mapRect(m_rect.normalized());
  m_band->setGeometry(device.toAlignedRect().normalized());
  m_band->show();
}

// ---- the scroll area and the hand tool -------------------------------------------------------

class ZoomArea : public QAbstractScrollArea {
 public:
  explicit ZoomArea(QZoomView* view) : QAbstractScrollArea(view), m_view(view) {
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before painting, so PaintViewport has to fill the whole
    // clip itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::NoFrame);
    // Keyboard focus goes to the view, whose key handlers track the space bar and feed the
    // tracker.
    setFocusProxy(view);
  }

 protected:
  void paintEvent(QPaintEvent* e) override { m_view->PaintViewport(e); }
  void mousePressEvent(QMouseEvent* e) override { m_view->ViewportMousePress(e); }
  void mouseMoveEvent(QMouseEvent* e) override { m_view->ViewportMouseMove(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { m_view->ViewportMouseRelease(e); }
  void wheelEvent(QWheelEvent* e) override {
    if (!m_view->ViewportWheel(e)) QAbstractScrollArea::wheelEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    // The scroll ranges depend on the viewport size, which also changes when a scroll bar appears
    // or vanishes.
    m_view->UpdateScrollBars();
  }
  // The drawing position is computed from the scroll bar values at paint time, so a full repaint
  // replaces moving the pixels.
  void scrollContentsBy(int, int) override { viewport()->update(); }
  bool viewportEvent(QEvent* e) override {
    if (e->type() == QEvent::Leave || e->type() == QEvent::Enter) m_view->UpdateCursor();
    return QAbstractScrollArea::viewportEvent(e);
  }

 private:
  QZoomView* m_view;
};

// Pans by the distance between successive mouse positions. It works in viewport pixels, not
// logical units, because each scroll shifts the logical mapping under the mouse. The drag
// threshold does not hold it back.
class QZoomView::Dragger : public QTracker {
 public:
  explicit Dragger(QZoomView* view) : m_view(view) {}

 protected:
  int OnBeginTrack(Qt::KeyboardModifiers flags, QPointF p) override {
    m_last = p;
    return QTracker::OnBeginTrack(flags, p);
  }
  int OnMouseMessage(Mouse message, Qt::KeyboardModifiers flags, QPointF p) override {
    // The content follows the mouse.
    const QPointF d = m_last - p;
    m_last = p;
    QScrollBar* h = m_view->ScrollArea()->horizontalScrollBar();
    QScrollBar* v = m_view->ScrollArea()->verticalScrollBar();
    h->setValue(h->value() + static_cast<int>(std::lround(d.x())));
    v->setValue(v->value() + static_cast<int>(std::lround(d.y())));
    return QTracker::OnMouseMessage(message, flags, p);
  }

 private:
  QZoomView* m_view;
  QPointF m_last;
};

// ---- QZoomView -------------------------------------------------------------------------------

namespace {

std::array<QCursor, 4>& ToolCursors() {
  // Indexed by tool mode. Being local, the cursors are made at the first call and not during
  // static initialization, before the application object exists.
  static std::array<QCursor, 4> cursors = {QCursor(Qt::ArrowCursor), QCursor(Qt::CrossCursor),
                                           QCursor(Qt::CrossCursor), QCursor(Qt::OpenHandCursor)};
  return cursors;
}

}  // namespace

std::function<void(unsigned)>& QZoomView::BeepHook() {
  static std::function<void(unsigned)> hook = [](unsigned) { QApplication::beep(); };
  return hook;
}

void QZoomView::SetToolCursor(int mode, const QCursor& cursor) {
  // A mode outside the table is ignored. A cursor already on screen changes at the next
  // UpdateCursor.
  if (mode >= 0 && mode < 4) ToolCursors()[static_cast<std::size_t>(mode)] = cursor;
}

QZoomView::QZoomView(kvgui::Document* doc, QWidget* parent)
    : kvgui::View(doc, parent), m_area(new ZoomArea(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_area);
  setFocusPolicy(Qt::StrongFocus);
  m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QZoomView::~QZoomView() = default;

QWidget* QZoomView::Viewport() const { return m_area->viewport(); }

void QZoomView::SetScrollSizes(QSizeF logicalSize) {
  m_total = logicalSize;
  UpdateScrollBars();
  // The scroll values may stay the same, in which case no scrolling triggers a repaint.
  Viewport()->update();
}

bool QZoomView::SetZoomTable(const float* factors, int count) {
  if (!m_table.SetZoomTable(factors, count)) return false;
  m_step = m_table.IndexOf(1.0f);
  return true;
}

void QZoomView::UpdateScrollBars() {
  m_totalDevice = QSize(static_cast<int>(m_total.width() * m_zoom),
                        static_cast<int>(m_total.height() * m_zoom));
  const QSize vp = Viewport()->size();
  QScrollBar* h = m_area->horizontalScrollBar();
  QScrollBar* v = m_area->verticalScrollBar();
  const int pageX = std::max(1, m_totalDevice.width() / 10), pageY = std::max(1, m_totalDevice.height() / 10);
  // Content 1000 pixels wide in a viewport of 400 scrolls from 0 to 600, by pages of 400 and
  // single steps of 10. Content that fits gets the range 0 to 0.
  h->setRange(0, std::max(0, m_totalDevice.width() - vp.width()));
  v->setRange(0, std::max(0, m_totalDevice.height() - vp.height()));
  h->setPageStep(std::max(pageX, vp.width()));
  v->setPageStep(std::max(pageY, vp.height()));
  h->setSingleStep(std::max(1, pageX / 10));
  v->setSingleStep(std::max(1, pageY / 10));
}

void QZoomView::SetZoom(float factor) {
  factor = CZoomTable::Clamp(factor);
  // An unchanged factor sends no OnZoomChanged, but the wheel total is still cleared below.
  if (factor != m_zoom) {
    const float old = m_zoom;
    m_zoom = factor;
    m_step = m_table.IndexOf(factor);
    UpdateScrollBars();
    OnZoomChanged(factor, old);
    Viewport()->update();
  }
  m_wheelTotal = 0;
}

// Scales first, then shifts. Content 200 wide at zoom 2 covers 400 pixels of a 500 pixel viewport,
// so it starts at 50 and logical 100 lands at 250, the middle.
QTransform QZoomView::LogicalToDevice() const {
  const QSize vp = Viewport()->size();
  // Content smaller than the window lies in its middle.
  const qreal ox = m_totalDevice.width() < vp.width() ? (vp.width() - m_totalDevice.width()) / 2
                                                      : -m_area->horizontalScrollBar()->value();
  const qreal oy = m_totalDevice.height() < vp.height() ? (vp.height() - m_totalDevice.height()) / 2
                                                        : -m_area->verticalScrollBar()->value();
  return QTransform::fromTranslate(std::floor(ox), std::floor(oy)).scale(m_zoom, m_zoom);
}

// Scrolls by the distance from the point to the viewport centre: a point at 350 in a viewport 400
// wide scrolls by 150. Near an edge the bars clamp, and the point ends up off centre.
void QZoomView::CenterOn(QPointF logical) {
  const QPointF device = LogicalToDevice().map(logical);
  const QPointF centre(Viewport()->width() / 2.0, Viewport()->height() / 2.0);
  const QPointF d = device - centre;
  QScrollBar* h = m_area->horizontalScrollBar();
  QScrollBar* v = m_area->verticalScrollBar();
  h->setValue(h->value() + static_cast<int>(std::lround(d.x())));
  v->setValue(v->value() + static_cast<int>(std::lround(d.y())));
}

void QZoomView::SetZoomStep(int index, const QPointF* center) {
  if (index < 0 || index >= m_table.Count()) return;
  // Read before SetZoom, which changes the mapping. Without a given point the middle of the window
  // stays in place.
  const QPointF keep = center ? *center : DeviceToLogical(Viewport()->rect().center());
  SetZoom(m_table.Step(index));
  m_step = index;
  CenterOn(keep);
}

void QZoomView::Beep() {
  if (m_beepType != 0xFFFF && BeepHook()) BeepHook()(m_beepType);
}

bool QZoomView::ZoomToStep(int index, const QPointF* point) {
  // The table has no further step in this direction. The zoom need not be a step itself: from 1.7
  // the default table leads to 2 or back to 1.5.
  if (index < 0) {
    Beep();
    return false;
  }
  SetZoomStep(index, point);
  return true;
}

bool QZoomView::ZoomIn(const QPointF* point) { return ZoomToStep(m_table.NextLarger(m_zoom), point); }

bool QZoomView::ZoomOut(const QPointF* point) { return ZoomToStep(m_table.NextSmaller(m_zoom), point); }

void QZoomView::ZoomToRect(const QRectF& logical) {
  const QRectF r = logical.normalized();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  CZoomClient client{Viewport()->width(), Viewport()->height(),
                     m_area->verticalScrollBar()->isVisible(),
                     m_area->horizontalScrollBar()->isVisible(), bar, bar};
  const float f = ZoomFactorForRect(static_cast<int>(std::lround(r.width())),
                                    static_cast<int>(std::lround(r.height())), client);
  SetZoom(f);
  // Marks a fitted factor as no step of the table. An empty rectangle counts as 1 x 1, and SetZoom
  // limits the large factor that results.
  m_step = -1;
  CenterOn(r.center());
}

void QZoomView::ZoomToWindow() { ZoomToRect(QRectF(QPointF(0, 0), m_total)); }

void QZoomView::SetToolMode(int mode) {
  m_toolMode = mode;
  UpdateCursor();
}

int QZoomView::EffectiveMode(Qt::KeyboardModifiers flags) const {
  // The space bar lends the hand tool for as long as it is held, whatever tool is chosen; Ctrl
  // swaps the two zoom tools.
  if (m_spaceDown) return kToolHand;
  int mode = m_toolMode;
  if (flags & Qt::ControlModifier) {
    if (mode == kToolZoomIn)
      mode = kToolZoomOut;
    else if (mode == kToolZoomOut)
      mode = kToolZoomIn;
  }
  return mode;
}

void QZoomView::UpdateCursor() {
  // Asks for the present key state because enter and leave events carry no modifiers.
  const int mode = EffectiveMode(QGuiApplication::queryKeyboardModifiers());
  Viewport()->setCursor(ToolCursors()[static_cast<std::size_t>(mode)]);
}

void QZoomView::OnEraseBackground(QPainter& p, const QRect& clip) {
  p.fillRect(clip, palette().color(QPalette::Base));
}

void QZoomView::PaintViewport(QPaintEvent* e) {
  QPainter p(Viewport());
  const QRect clip = e->rect();
  // The background is filled in viewport pixels, so this must come before the transform is set;
  // OnDraw then gets the clip in logical units.
  OnEraseBackground(p, clip);
  const QTransform t = LogicalToDevice();
  p.setTransform(t);
  OnDraw(p, t.inverted().mapRect(QRectF(clip)));
}

void QZoomView::ViewportMousePress(QMouseEvent* e) {
  // While a drag runs, further presses belong to it, so a right click can cancel it.
  if (m_tracker && m_tracker->IsTracking()) {
    m_tracker->MousePress(e->position().toPoint(), e->button(), e->modifiers());
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const int mode = m_spaceDown ? kToolHand : m_toolMode;
  const QPoint pos = e->position().toPoint();
  if (mode == kToolZoomIn || mode == kToolZoomOut) {
    auto tracker = std::make_unique<QSelectTracker>();
    QSelectTracker* sel = tracker.get();
    const Qt::KeyboardModifiers flags = e->modifiers();
    // A click zooms one step at the point where it began, with the Ctrl state of the press
    // swapping in and out. A real drag zooms to its rectangle with either tool. The tracker owns
    // this callback, so sel is valid whenever it runs.
    tracker->onFinished = [this, sel, mode, flags](int result) {
      if (result == 3) {
        int m = mode;
        if (flags & Qt::ControlModifier) m = m == kToolZoomIn ? kToolZoomOut : kToolZoomIn;
        const QPointF at = sel->StartPoint();
        if (m == kToolZoomIn)
          ZoomIn(&at);
        else
          ZoomOut(&at);
      } else if (result > 0) {
        ZoomToRect(sel->Rect());
      }
    };
    m_tracker = std::move(tracker);
    m_tracker->Track(Viewport(), LogicalToDevice().inverted(), e->modifiers(), DeviceToLogical(pos));
  } else if (mode == kToolHand) {
    m_tracker = std::make_unique<Dragger>(this);
    Viewport()->setCursor(Qt::ClosedHandCursor);
    m_tracker->onFinished = [this](int) { UpdateCursor(); };
    // The identity transform keeps the drag in viewport pixels, as Dragger expects.
    m_tracker->Track(Viewport(), QTransform(), e->modifiers(), QPointF(pos));
  }
}

void QZoomView::ViewportMouseMove(QMouseEvent* e) {
  if (m_tracker && m_tracker->IsTracking()) m_tracker->MouseMove(e->position().toPoint(), e->modifiers());
}

void QZoomView::ViewportMouseRelease(QMouseEvent* e) {
  if (m_tracker && m_tracker->IsTracking())
    m_tracker->MouseRelease(e->position().toPoint(), e->button(), e->modifiers());
}

bool QZoomView::ViewportWheel(QWheelEvent* e) {
  // Without Ctrl the scroll area handles the wheel and scrolls.
  if (!(e->modifiers() & Qt::ControlModifier)) return false;
  m_wheelTotal += e->angleDelta().y();
  if (m_wheelTotal >= 120) {
    // Fine wheel movements add up to a full notch of 120 before one step is taken. The total is
    // cleared here because ZoomToStep skips SetZoom at the end of the table and would otherwise
    // beep again at each small turn.
    m_wheelTotal = 0;
    ZoomOut();
  } else if (m_wheelTotal <= -120) {
    m_wheelTotal = 0;
    ZoomIn();
  }
  e->accept();
  return true;
}

void QZoomView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) m_spaceDown = true;
  if (m_tracker && m_tracker->IsTracking()) {
    // Holding the space bar during a selection moves the whole rectangle instead of its corner.
    if (auto* sel = dynamic_cast<QSelectTracker*>(m_tracker.get())) sel->moveWhole = m_spaceDown;
    m_tracker->KeyPress(e->key(), e->modifiers());
    return;
  }
  UpdateCursor();
  kvgui::View::keyPressEvent(e);
}

void QZoomView::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) m_spaceDown = false;
  // With no tracker the cast of a null pointer gives null, so the release needs no separate check.
  if (auto* sel = dynamic_cast<QSelectTracker*>(m_tracker.get())) sel->moveWhole = m_spaceDown;
  UpdateCursor();
  kvgui::View::keyReleaseEvent(e);
}
