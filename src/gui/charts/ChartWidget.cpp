/*
 * Paints a chart it does not own, laid out afresh through DrawChart on every paint, or a white
 * area when none is set.
 */
#include "gui/charts/ChartWidget.h"

#include <QPainter>

#include "gui/charts/ChartPlayer.h"

namespace kvgui {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::setGraph(CGraph* graph) {
  m_graph = graph;
  update();
}

void ChartWidget::paintEvent(QPaintEvent*) {
  if (!m_graph) {
    QPainter(this).fillRect(rect(), Qt::white);
    return;
  }
  DrawChart(*m_graph, *this);
}

}  // namespace kvgui
