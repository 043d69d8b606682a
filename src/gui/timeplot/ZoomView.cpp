/*
 * Draws whole curves in small, inverts the part now loaded and turns a dragged range into a reload
 * of those samples. The model holds the curves and does the conversion between pixels and samples;
 * the update methods fill it and call Refresh, the mouse handlers pass its answer to Apply. The
 * owner is either a plot document or a reload callback, told apart by m_ownerKind. The window's
 * place is kept in the profile, which must outlive the window.
 */
#include "gui/timeplot/ZoomView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "core/timeplot/TPlotDoc.h"
#include "gui/framework/PlotPainting.h"
#include "platform/Profile.h"

namespace kvgui {

namespace {

constexpr const char* kSection = "ZoomView";

// The overview's pen colours are COLORREFs of the plot.
QColor ColourOf(std::uint32_t c) { return Painter::colour(c); }

}  // namespace

// Enters itself in the document, so the caller need not store the pointer. Closing deletes the
// window, which therefore has to be created with new.
CZoomView::CZoomView(CTPlotDoc& owner)
    : QWidget(nullptr, Qt::Tool), m_owner(&owner), m_profile(&owner.Profile()), m_ownerKind(1) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Zoom");
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);
  owner.m_zoomWindow = this;
  Place();
}

// For an owner without a plot document: the curves come through UpdateCurves, and a chosen range
// goes to the callback as first and last sample.
CZoomView::CZoomView(std::function<void(std::uint64_t, std::uint64_t)> reload, kv::Profile& profile)
    : QWidget(nullptr, Qt::Tool), m_reload(std::move(reload)), m_profile(&profile), m_ownerKind(2) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Zoom");
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);
  Place();
}

CZoomView::~CZoomView() {
  SavePlacement();
  // Clears the document's pointer only while it still refers to this window and the owner has not
  // been forgotten.
  if (m_owner && m_owner->m_zoomWindow == this) m_owner->m_zoomWindow = nullptr;
}

void CZoomView::Place() {
  // A top of -1 means that no place was saved; the other three values are then not read.
  const int top = static_cast<int>(m_profile->getInt(kSection, "top", -1));
  if (top != -1) {
    const int bottom = static_cast<int>(m_profile->getInt(kSection, "bottom", -1));
    const int left = static_cast<int>(m_profile->getInt(kSection, "left", -1));
    const int right = static_cast<int>(m_profile->getInt(kSection, "right", -1));
    // Right and bottom are saved as left plus width and top plus height, while QRect's corners are
    // inclusive. Left 100 and width 300 save 400, and the corner 399 gives 300 again.
    setGeometry(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    return;
  }
  // Bottom right of the main window, or of the screen when there is none.
  QRect frame;
  // With several main windows the last one in the list counts.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w)) frame = w->frameGeometry();
  if (frame.isNull() && QGuiApplication::primaryScreen()) frame = QGuiApplication::primaryScreen()->availableGeometry();
  // A frame of 1920 x 1080 at the origin gives right 1913 and bottom 1053, so the window starts at
  // 1613, 853.
  const int right = frame.left() + frame.width() - 7, bottom = frame.top() + frame.height() - 27;
  setGeometry(right - 300, bottom - 200, 300, 200);
}

void CZoomView::SavePlacement() {
  const QRect g = geometry();
  m_profile->writeInt(kSection, "top", g.top());
  m_profile->writeInt(kSection, "bottom", g.top() + g.height());
  m_profile->writeInt(kSection, "left", g.left());
  m_profile->writeInt(kSection, "right", g.left() + g.width());
}

bool CZoomView::UpdateTimeCurves() {
  if (m_owner) {
    // Qt stacks override cursors, so each set needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_model.BuildFromFiles(*m_owner);
    QApplication::restoreOverrideCursor();
  }
  m_model.m_rebuild = 0;
  Refresh();
  return true;
}

bool CZoomView::UpdateFromCurves() {
  if (m_owner) m_model.BuildFromCurves(*m_owner);
  m_model.m_rebuild = 0;
  Refresh();
  return true;
}

bool CZoomView::UpdateCurves(const std::vector<ZoomSpectrum>& spectra, bool amplitude, bool phase, bool real,
                             bool imaginary, bool logarithmic, bool decibel) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_model.BuildFromSpectra(spectra, amplitude, phase, real, imaginary, logarithmic, decibel);
  QApplication::restoreOverrideCursor();
  m_model.m_rebuild = 0;
  Refresh();
  return true;
}

void CZoomView::Refresh() {
  setWindowTitle(QString::fromStdString(m_model.Title(width(), height())));
  update();
}

void CZoomView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

void CZoomView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (m_model.m_series.empty()) return;
  const int w = width(), h = height();
  for (int i = 0; i < static_cast<int>(m_model.m_series.size()); ++i) {
    // The thick zero line comes first so that the curve is drawn over it.
    if (auto zero = m_model.ZeroLine(i, w, h)) {
      p.setPen(QPen(Qt::black, 3));
      p.drawLine(QPoint(zero->first.first, zero->first.second), QPoint(zero->second.first, zero->second.second));
    }
    const auto line = m_model.SeriesPolyline(i, w, h);
    if (line.size() < 2) continue;
    QPolygon poly;
    poly.reserve(static_cast<int>(line.size()));
    for (const auto& [x, y] : line) poly << QPoint(x, y);
    p.setPen(QPen(ColourOf(m_model.m_series[static_cast<std::size_t>(i)].colour), 1));
    p.drawPolyline(poly);
  }
  CZoomScale::Rect r;
  // Title also fills r with the highlighted range. It is asked again here because a resize only
  // schedules a repaint; the comparison avoids setting an unchanged title on each paint.
  const QString title = QString::fromStdString(m_model.Title(w, h, &r));
  if (windowTitle() != title) setWindowTitle(title);
  if (!r.empty()) {
    // Inverted, as the highlight of the shown range always was.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // White flips every colour bit, so black turns white. The right and bottom edges are
    // exclusive: 10 to 20 covers columns 10 to 19.
    p.fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)), Qt::white);
    // Without this the drag frame below would be combined with the picture as well.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  if (m_dragging && !m_dragRect.isEmpty()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the
    // adjustment.
    p.drawRect(m_dragRect.adjusted(0, 0, -1, -1));
  }
}

void CZoomView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    Apply(m_model.RightClick());
    return;
  }
  // No range can be dragged while the model is logarithmic.
  if (event->button() != Qt::LeftButton || m_model.m_logarithmic) return;
  m_dragging = true;
  m_dragStart = event->position().toPoint();
  m_dragRect = QRect(m_dragStart, QSize(0, 0));
}

void CZoomView::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging) return;
  if (!(event->buttons() & Qt::LeftButton)) {
    // Released outside the window.
    m_dragging = false;
    m_dragRect = QRect();
    update();
    return;
  }
  m_dragRect = QRect(m_dragStart, event->position().toPoint()).normalized();
  update();
}

void CZoomView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_dragging) return;
  m_dragging = false;
  const QRect r = QRect(m_dragStart, event->position().toPoint()).normalized();
  m_dragRect = QRect();
  update();
  // Both columns are inclusive: a drag from 40 to 90 is 51 wide and passes 40 and 90.
  Apply(m_model.Release(r.left(), r.left() + r.width() - 1, width(), height()));
}

// Carries out the model's answer: a beep, a reload, or nothing for any other kind.
void CZoomView::Apply(const ZoomAction& action) {
  if (action.kind == ZoomAction::Beep) {
    Beep();
    return;
  }
  if (action.kind != ZoomAction::Reload) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (m_ownerKind == 1 && m_owner) {
    CTPlotDoc& doc = *m_owner;
    // The old contents go before the new range is loaded. Samples count from 1, so first 1001 at a
    // rate of 100 starts at 10 s; a missing rate counts as 1 and avoids a division by zero.
    doc.DeleteContents();
    const double rate = doc.m_dRefSampleRate > 0 ? doc.m_dRefSampleRate : 1.0;
    doc.LoadChannelsByIndex(action.first, action.last, static_cast<double>(action.first - 1) / rate);
    doc.m_bShowPoints = false;
    if (doc.m_updateAllViews) doc.m_updateAllViews();
  } else if (m_reload) {
    m_reload(action.first, action.last);
  }
  QApplication::restoreOverrideCursor();
  Refresh();
}

void CZoomView::Beep() {
  ++m_beeps;
  QApplication::beep();
}

// The destructor saves too, which covers a window deleted without being closed.
void CZoomView::closeEvent(QCloseEvent* event) {
  SavePlacement();
  QWidget::closeEvent(event);
}

}  // namespace kvgui
