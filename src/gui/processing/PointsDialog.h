#pragma once
// The dialogs of the commands that insert points between every two samples (spline resampling
// and ramps): the source rate, the points per interval or a variable count with its minimum,
// the output name and the channel table with each channel's largest slope per second. A new
// points count rewrites the slope column from the proposals.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <vector>

#include "core/processing/Rampe.h"
#include "core/processing/Resample.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class CPointsDialog : public DialogBase {
  Q_OBJECT
 public:
  QLabel* rateLabel() const { return m_rate; }
  QLineEdit* pointsEdit() const { return m_points; }
  QLineEdit* minimumEdit() const { return m_minimum; }
  QCheckBox* variableBox() const { return m_variable; }
  QLineEdit* outputEdit() const { return m_output; }
  CGridDlg& table() { return m_table; }

 protected:
  // The settings of the command the dialog fills.
  struct Settings {
    CProcessingCommand& cmd;
    int& points;
    int& minimum;
    int& variable;
    std::vector<double>& limits;
    double rate;
    // Checks the taken values; false keeps the dialog open.
    std::function<bool()> accept;
  };
  CPointsDialog(int resourceId, const QString& caption, Settings settings, bool rateEdit,
                QWidget* parent);
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void showLimits();

  Settings m_set;
  QLabel* m_rate;
  QLineEdit* m_rateEdit = nullptr;
  QLineEdit* m_points;
  QLineEdit* m_minimum;
  QCheckBox* m_variable;
  QLineEdit* m_output;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

// "Resample Data" over a CResample record.
class CResampleDialog : public CPointsDialog {
  Q_OBJECT
 public:
  explicit CResampleDialog(CResample& command, QWidget* parent = nullptr);
};

// The ramp dialog over a CRampe record; a slope limit of 0 is refused.
class CRampeDialog : public CPointsDialog {
  Q_OBJECT
 public:
  explicit CRampeDialog(CRampe& command, QWidget* parent = nullptr);
  QLineEdit* sampleRateEdit() const { return findChild<QLineEdit*>("339"); }
};

}  // namespace kvgui
