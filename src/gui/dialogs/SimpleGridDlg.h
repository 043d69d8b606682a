#pragma once
// CSimpleGridDlg: the resampling report, one row per file with its name and its old and new
// sampling rate; an old rate that differs from the first file's is shown on light red.
//
//   CSimpleGridDlg dlg(n, this);
//   if (!dlg.SetColumns(names, oldRates, newRates)) ...;   // an array shorter than n
//   dlg.doModal();
#include <string>
#include <vector>

#include "core/tables/ResamplingReport.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class CSimpleGridDlg : public DialogBase {
  Q_OBJECT
 public:
  static constexpr GridColour kDifferingRateColour = GridRGB(255, 153, 152);

  explicit CSimpleGridDlg(int rows, QWidget* parent = nullptr);
  // False, and the report unchanged, when an array holds fewer texts than the row count.
  bool SetColumns(const std::vector<std::string>& fileNames, const std::vector<std::string>& oldRates,
                  const std::vector<std::string>& newRates);
  CGridDlg& table() { return m_table; }

 protected:
  bool onInitDialog() override;

 private:
  CResamplingReport m_report;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

}  // namespace kvgui
