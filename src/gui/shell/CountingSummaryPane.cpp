#include "gui/shell/CountingSummaryPane.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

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
  setWidgetResizable(false);
  setFocusPolicy(Qt::NoFocus);
  widget()->resize(100, 100);
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setSingleStep(20);
}

void CCountingSummaryPane::SetLines(const QStringList& lines, int width) {
  m_lines = lines;
  const int height = 10 + 20 * static_cast<int>(lines.size()) + 20;
  widget()->resize(width, height);
  widget()->update();
}

void CCountingSummaryPane::DrawLines(QPainter& p, const QStringList& lines) {
  p.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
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
