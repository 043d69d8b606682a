#pragma once
// CMatrixValue, "Editieren von Frequenzdaten": the real and imaginary parts of every spectral
// line of one element of a frequency matrix file, in a table; the row and column choose the
// element, "Datei laden" loads another file (asking first when edits would be lost), and
// "Änderungen speichern" writes every element back. The editing itself is core's
// CFrequencyMatrixEdit.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <vector>

#include "core/frequency/MatrixEdit.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CurveCtrlWidget;

class CMatrixValue : public DialogBase {
  Q_OBJECT
 public:
  explicit CMatrixValue(CFilename path, QWidget* parent = nullptr);

  CFrequencyMatrixEdit& editor() { return m_edit; }
  QLineEdit* rowEdit() const { return m_rowEdit; }
  QLineEdit* columnEdit() const { return m_columnEdit; }
  QTableWidget* table() const { return m_table; }
  QPushButton* loadButton() const { return m_load; }
  QLabel* fileLabel() const { return m_fileLabel; }
  // The curves of the element's lines (x the line from 1): the magnitude "PSD", and the phase
  // "Phase" on a fixed -180..180. Each drawing makes fresh controls.
  CurveCtrlWidget* magnitudeChart() const { return m_magnitudeCtrl; }
  CurveCtrlWidget* phaseChart() const { return m_phaseCtrl; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;
  void onCancel() override;
  // The file choice of "Datei laden"; empty when cancelled. Tests replace it.
  virtual CFilename ChooseFile();

 private:
  void fillTable();
  void drawCharts();
  void takeTable();
  void rowEdited();
  void columnEdited();
  void cellChanged(int row, int column);
  void loadFile();

  CFilename m_path;
  CFrequencyMatrixEdit m_edit;
  bool m_initialised = false;
  QLabel *m_fileLabel, *m_rowText, *m_columnText;
  QLineEdit *m_rowEdit, *m_columnEdit;
  QSpinBox *m_rowSpin, *m_columnSpin;
  QTableWidget* m_table;
  QPushButton *m_load, *m_update;
  QWidget *m_magnitude, *m_phase;  // the frames the curve controls fill
  CurveCtrlWidget* m_magnitudeCtrl = nullptr;
  CurveCtrlWidget* m_phaseCtrl = nullptr;
};

}  // namespace kvgui
