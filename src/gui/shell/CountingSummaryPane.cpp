/*
 * Shows a list of text lines in a scroll area and lets the surrounding view drive the scrolling
 * from the keyboard. SetLines stores the lines and sizes an inner canvas for them, and the canvas
 * reads them back from the pane when it paints, so the text is kept in one place. The view refills
 * the pane on an update with what its subclass returns from SummaryLines. The pane takes no focus
 * itself: keys go to the view, which passes them on to the scroll bars.
 */
#include "gui/shell/CountingSummaryPane.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"

namespace {

class Canvas : public QWidget {
 public:
  explicit Canvas(CCountingSummaryPane* pane) : m_pane(pane) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    CCountingSummaryPane::DrawLines(p, m_pane->Lines());
  }

 private:
  CCountingSummaryPane* m_pane;
};

}  // namespace

CCountingSummaryPane::CCountingSummaryPane(QWidget* parent) : QScrollArea(parent) {
  setWidget(new Canvas(this));
  // The canvas keeps the size SetLines gives it; a resizable widget would be fitted to the
  // viewport instead.
  setWidgetResizable(false);
  setFocusPolicy(Qt::NoFocus);
  widget()->resize(100, 100);
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setSingleStep(20);
}

void CCountingSummaryPane::SetLines(const QStringList& lines, int width) {
  m_lines = lines;
  // 10 pixels above, 20 for each line and 20 below: 3 lines give 90, an empty list 30.
  const int height = 10 + 20 * static_cast<int>(lines.size()) + 20;
  widget()->resize(width, height);
  // New text with the same number of lines leaves the size unchanged, and then only this call
  // brings a repaint.
  widget()->update();
}

void CCountingSummaryPane::DrawLines(QPainter& p, const QStringList& lines) {
  p.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // drawText expects the baseline, so the ascent is added to make y the top of the line.
  const int ascent = p.fontMetrics().ascent();
  int y = 10;
  for (const QString& line : lines) {
    p.drawText(10, y + ascent, line);
    y += 20;
  }
}

void CCountingSummaryPane::ScrollPageUp() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); }
void CCountingSummaryPane::ScrollPageDown() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }
void CCountingSummaryPane::ScrollLineUp() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); }
void CCountingSummaryPane::ScrollLineDown() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }

CCountingSummaryView::CCountingSummaryView(kvgui::Document* doc, int width)
    : kvgui::View(doc), m_pane(new CCountingSummaryPane(this)), m_width(width) {
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pane);
}

void CCountingSummaryView::onInitialUpdate() {
  m_pane->SetLines({}, 100);
  onUpdate(nullptr, 0);
}

void CCountingSummaryView::onUpdate(kvgui::View*, int) {
  m_pane->SetLines(SummaryLines(), m_width);
  update();
}

void CCountingSummaryView::onActivateView(bool active) {
  if (!active) return;
  if (CKolvarApp* app = CKolvarApp::instance())
    if (CMainFrame* main = app->MainFrame()) main->ShowCountingToolbar();
  setFocus();
}

void CCountingSummaryView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp: m_pane->ScrollPageUp(); break;
    case Qt::Key_PageDown: m_pane->ScrollPageDown(); break;
    case Qt::Key_Up: m_pane->ScrollLineUp(); break;
    case Qt::Key_Down: m_pane->ScrollLineDown(); break;
    default: break;
  }
  kvgui::View::keyPressEvent(event);
}
