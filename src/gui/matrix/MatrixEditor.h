#pragma once
// CEKMatrixEdit, "Ersatzkräfte Matrix" (351): edits a whole matrix file in two tables, the
// transformation with the channel of each strain row and the name and unit of each force, and
// the weighting. Rows and force columns are inserted, deleted and moved through the buttons
// (inserted and deleted also through the table's context menu);
// "Speichern" writes the file, keeping its other sections, and stays open with a message when
// that fails.
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

// A number of a matrix table: while the cell still shows the text the value was shown with, the
// exact value behind it is kept, so saving never cuts a coefficient to the digits shown.
double KeptCellValue(const CGridDlg& table, int row, int column, double old, const char* shown);

class CEKMatrixEdit : public DialogBase {
  Q_OBJECT
 public:
  CEKMatrixEdit(std::string path, std::vector<std::string> channelTexts, QWidget* parent = nullptr);
  ~CEKMatrixEdit() override;

  int FileMissing() const { return m_fileMissing; }
  // The file saved (after "Speichern unter" the one chosen there).
  const std::string& Path() const { return m_path; }
  // "Speichern unter"'s file choice (empty: cancelled); tests answer it themselves.
  std::function<std::string(const std::string& current)> chooseSaveAs;
  // After OK: the channel index (from 0) of each strain row.
  const std::vector<int>& ChannelIndices() const { return m_channelIndices; }
  int Rows() const { return m_rows; }
  int Cols() const { return m_cols; }
  const std::vector<std::string>& ForceNames() const { return m_forceNames; }
  const std::vector<std::string>& ForceUnits() const { return m_forceUnits; }
  CGridDlg& transformTable() { return m_transformTable; }
  CGridDlg& weightTable() { return m_weightTable; }
  QPushButton* button(int id) const;

  // The editing operations on the transformation table's selection.
  void InsertSelected();
  void DeleteSelected();
  void MoveSelected(int rowStep, int columnStep);
  // The transformation table's context menu: "Zeile/Spalte löschen", "Zeile/Spalte einfügen", greyed
  // for fewer than two selected cells.
  void FillContextMenu(QMenu& menu);

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void load();
  void buildTables();
  void readTables();
  // A selection inside one row over several columns is that strain row (index from 0, or -1);
  // one inside one column over several rows is that force column.
  int selectedRow() const;
  int selectedColumn() const;
  void followWeights();

  std::string m_path;
  std::string m_source;  // the file the editor was opened on
  int m_rows = 1, m_cols = 1, m_weightRows = 1, m_weightCols = 1;
  std::vector<double> m_transform, m_weights;
  CGridDlg m_transformTable, m_weightTable;
  std::vector<std::string> m_channelTexts;
  std::vector<int> m_channelIndices;
  std::vector<std::string> m_forceNames, m_forceUnits;
  std::vector<std::string> m_sections;  // the file's section names, in order
  int m_fileMissing = 0;
  QWidget *m_transformPlace = nullptr, *m_weightPlace = nullptr;
  std::vector<QPushButton*> m_buttons;
};

}  // namespace kvgui
