#pragma once
// CTPScaleN ("Skalierung"): the y range of every curve of a plot in a table (number, name,
// minimum, maximum), with buttons for the full-scale range, automatic scaling and a range
// centred on zero. OK hands the ranges to the caller's scale records; Cancel leaves them.
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "core/documents/ScaleTable.h"
#include "core/general/Inputfileinfo.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class GridWidget;

class CTPScaleN : public DialogBase {
  Q_OBJECT
 public:
  CTPScaleN(std::string text, int value, const CInputfileinfo& file,
            const std::vector<CChannelInfo*>& channels, const std::vector<CScaleInfo*>& scales,
            QWidget* parent);
  ~CTPScaleN() override;

  GridWidget* grid() const { return m_grid; }
  QPushButton* fullScaleButton() const { return m_fullScale; }
  QPushButton* autoScaleButton() const { return m_autoScale; }
  QPushButton* centerButton() const { return m_center; }
  QLabel* fileName() const { return m_fileName; }
  // Reads the table and shows it again (a changed cell).
  void OnCellChanged();

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void FillTable();
  // Reads every row; the first refused row is told and shown again, and false returned.
  bool ReadTable();
  void ShowRow(int i);
  std::string m_text;
  int m_value;
  CScaleTable m_table;
  const CInputfileinfo& m_file;
  GridWidget* m_grid;
  QLabel* m_fileLabel;
  QLabel* m_fileName;
  QPushButton* m_fullScale;
  QPushButton* m_autoScale;
  QPushButton* m_center;
};

}  // namespace kvgui
