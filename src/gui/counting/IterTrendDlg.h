#pragma once
// "Trend": the modeless window of a per-channel value over a series of steps (the files of a
// project run, the iterations of a drive iteration), relative to the first step. A table of the
// channels (name, plot switch, largest and current ratio, the current one coloured from green
// over yellow to red) beside one curve per chosen channel. The numbers are CIterTrendData's;
// the chosen channels live in "Last_used"/"Trend".
#include <QDialog>
#include <functional>

#include "core/counting/IterTrend.h"
#include "gui/grid/GridDlg.h"

class QPushButton;

namespace kvgui {

class CurveCtrlWidget;

class CIterTrend : public QDialog {
  Q_OBJECT
 public:
  explicit CIterTrend(QWidget* owner = nullptr);
  ~CIterTrend() override;

  // values[step][channel - 1]; names[i] names channel i (entry 0 unused).
  void Init(const std::vector<std::vector<double>>& values, const std::vector<std::string>& names);
  void FillChannelTable();
  // The y caption from string `id` (none for 0), then the curves.
  void SetTitle(int id);
  void UpdateCurves();

  CIterTrendData& data() { return m_data; }
  CGridDlg& table() { return m_table; }
  CurveCtrlWidget* curves() const { return m_curves; }
  QPushButton* closeButton() const { return m_close; }
  QPushButton* scaleButton() const { return m_scale; }
  // The y range the curves keep (0 and 0: the control's own).
  double yMin = 0, yMax = 0;
  // The scale dialog run for "Y-Achse skalieren": true with the new ends after OK. Tests answer
  // without a window.
  std::function<bool(double& lo, double& hi)> m_askYRange;

  // The table's cell-changed notification.
  void OnGridCellChanged(int row, int column);
  void OnClose();
  void OnScaleY();

 protected:
  void reject() override;

 private:
  void RecolourCurrentColumn();
  void StoreShown();

  CIterTrendData m_data;
  std::string m_title;
  bool m_filled = false;
  QWidget* m_placeholder;
  QWidget* m_frame;
  CGridDlg m_table;
  CurveCtrlWidget* m_curves = nullptr;
  QPushButton* m_close;
  QPushButton* m_scale;
};

}  // namespace kvgui
