#pragma once
// The chart document window (".sga"): the iteration-history chart of the report the ".sga"
// names, the ten demonstration charts, the min/max chart dialog, the channel choice and line
// width of the chart, printing and preview. The rules are core/charts/TestdrawDoc.h.
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "core/charts/TestdrawDoc.h"
#include "gui/framework/DialogBase.h"
#include "gui/framework/Document.h"

class QMenu;
class QPagedPaintDevice;
namespace kvgui {
class ChartWidget;
class MainWindow;
}

namespace kvgui {

class CTestdrawDocument : public Document {
  Q_OBJECT
 public:
  CTestdrawDocument() = default;
  CTestdrawDoc& data() { return m_data; }

  // How a ".sga" without a report gets one (the folder to start in); empty: none. Tests answer
  // without a window.
  static std::function<QString(const QString& folder)> chooseReport;

  bool onOpenDocument(const QString& path) override;
  bool onSaveDocument(const QString& path) override;

 private:
  CTestdrawDoc m_data;
};

// "Dialog" with the min/max bar chart of five channels; "Zeichnen" draws it again.
class CGraphDlg : public DialogBase {
  Q_OBJECT
 public:
  explicit CGraphDlg(QWidget* parent = nullptr);
  ~CGraphDlg() override;
  ChartWidget* chart() const { return m_chartCtrl; }
  CGraph* graph() const { return m_graph.get(); }

 protected:
  bool onInitDialog() override;

 private:
  ChartWidget* m_chartCtrl;
  std::unique_ptr<CGraph> m_graph;
};

// "Graph Settings...": the chart's settings dialog, empty so far; nothing opens it yet.
class CGraphSettingsDlg : public DialogBase {
  Q_OBJECT
 public:
  explicit CGraphSettingsDlg(QWidget* parent = nullptr);
};

class CTestdrawView : public View {
  Q_OBJECT
 public:
  explicit CTestdrawView(Document* doc);
  ~CTestdrawView() override;

  CTestdrawDocument* GetDocument() const { return static_cast<CTestdrawDocument*>(document()); }
  CGraph* graph() const { return m_bGraphReady ? m_pGraph.get() : nullptr; }

  void onInitialUpdate() override;
  void onUpdate(View* sender, int hint) override;
  void onActivateView(bool active) override;

  void OnIterationHistory();
  void OnDemonstration(int command);
  void OnGraphInDialog();
  void OnLineWidth();
  void OnChannelSelection();
  // The chart as printed: one page.
  void PrintTo(QPagedPaintDevice& device);

  // Toolbars of the main frame and its status line, set by the program.
  std::function<void()> showChartToolbar;
  std::function<void()> showStandardToolbar;
  std::function<void(const QString&)> statusMessage;
  // The dialogs, replaceable by tests: the line width (false: cancelled) and the channels
  // chosen out of the names (the preselection given; false: cancelled).
  std::function<bool(int& width)> askLineWidth;
  std::function<bool(const std::vector<std::string>& names, std::vector<int>& channels)> askChannels;

  static QList<QMenu*> BuildMenu(MainWindow& main);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Show(std::unique_ptr<CGraph> graph);
  std::unique_ptr<CGraph> m_pGraph;
  bool m_bGraphReady = false;
};

}  // namespace kvgui
