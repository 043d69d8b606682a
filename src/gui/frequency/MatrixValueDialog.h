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

// One curve over the spectral lines with its y caption: the editor's magnitude and phase views.
class SpectrumChart : public QWidget {
 public:
  explicit SpectrumChart(QString caption, QWidget* parent = nullptr);
  // Points (line, value) from line 1; a fixed y range when `fixed` (else the values' range).
  void setCurve(std::vector<double> values, bool fixed = false, double lo = 0.0, double hi = 0.0);
  const std::vector<double>& values() const { return m_values; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString m_caption;
  std::vector<double> m_values;
  bool m_fixed = false;
  double m_lo = 0.0, m_hi = 0.0;
};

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
  SpectrumChart* magnitudeChart() const { return m_magnitude; }
  SpectrumChart* phaseChart() const { return m_phase; }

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
  SpectrumChart *m_magnitude, *m_phase;
};

}  // namespace kvgui
