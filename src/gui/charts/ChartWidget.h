#pragma once
// A window that shows one chart: every paint lays the chart out for the client area again.
#include <QWidget>

class CGraph;

namespace kvgui {

class ChartWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ChartWidget(QWidget* parent = nullptr);
  // The chart shown; not owned. Null shows an empty white area.
  void setGraph(CGraph* graph);
  CGraph* graph() const { return m_graph; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CGraph* m_graph = nullptr;
};

}  // namespace kvgui
