#pragma once
// CTPWert: the value pane ("Werte") of the main window: one multi-line field with the readout
// of the plot cursor. Closing it tells the windows that listen (closed()).
#include <QWidget>

#include <vector>

#include "core/plots/PlotValueTexts.h"

class QPlainTextEdit;
class CMyPlotDoc;

namespace kvgui {

class CTPWert : public QWidget {
  Q_OBJECT
 public:
  explicit CTPWert(QWidget* parent = nullptr);
  // Creates the pane's window anew in `parent` (the docking pane): the readout starts again.
  void Create(QWidget* parent);

  // A matrix plot gets the frequency readout (its dB flag and spectrum kind), any other plot
  // the time readout of `position`.
  void ShowPlotValues(CMyPlotDoc& doc, double position, const std::vector<double>& values,
                      const std::vector<double>& first = {}, const std::vector<double>& second = {},
                      bool dB = false, int kind = 1);
  void ShowTwoCursorValues(CMyPlotDoc& doc, double x1, double x2, const std::vector<double>& values);
  QString text() const;
  QPlainTextEdit* field() const { return m_field; }

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPlainTextEdit* m_field;
  CPlotValueReadout m_readout;
};

}  // namespace kvgui
