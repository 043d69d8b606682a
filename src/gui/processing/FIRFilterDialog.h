#pragma once
// The FIR filter dialog "FIR Filtereinstellung": one table row per selected channel with its
// filter type, edges, window, length (always the length rule's) and response file, and the
// zero-phase switch. Start takes the table into the FIRFilter record and stores the settings
// in the profile; the run is the record's.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "core/processing/FIRFilter.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class FIRFilterDialog : public DialogBase {
  Q_OBJECT
 public:
  FIRFilterDialog(FIRFilter& command, QWidget* parent = nullptr);

  // How a ".frf" file is chosen; tests answer without a window.
  std::function<QString()> m_chooseResponse;

  CGridDlg& table() { return m_table; }
  QLineEdit* outputEdit() const { return m_output; }
  QCheckBox* zeroPhaseBox() const { return m_zeroPhase; }
  QComboBox* typeCombo() const { return m_type; }
  QLineEdit* f2Edit() const { return m_f2; }
  // The table's cell-changed notification (row, column), as the grid sends it.
  void OnGridCellChanged(int row, int column);

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void FillGrid();
  void UpdateLengthsFromGrid();
  void ReadGridSettings();
  void OnFilterTypeChanged(int entry);
  void SetRowEditable(int row, bool c2, bool c3, bool c8);
  FIRChannel& Record(int row) { return m_cmd.m_records[static_cast<std::size_t>(row - 1)]; }
  double CellNumber(int row, int column) const;

  FIRFilter& m_cmd;
  bool m_ready = false;
  QLineEdit* m_output;
  QCheckBox* m_zeroPhase;
  QListWidget* m_list;
  QComboBox* m_type;
  QLineEdit* m_f1;
  QLineEdit* m_f2;
  QLineEdit* m_length;
  QComboBox* m_window;
  QLineEdit* m_response;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

}  // namespace kvgui
