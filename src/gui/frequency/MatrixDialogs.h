#pragma once
// Two small dialogs around frequency matrices: CMatrixDisplay, "Inverse Matrix" (a real matrix
// in a table with its two condition numbers, kept by its creator and shown again on later
// requests), and CMatrix_nach, "Integration/Diffenation im Frequenzbereich" (the integration
// or differentiation the frequency plot applies, a multiplier and a new channel name and unit).
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <string>

#include "core/matrix/Matrix.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CMatrixDisplay : public DialogBase {
  Q_OBJECT
 public:
  CMatrixDisplay(CMatrix matrix, double diagonalCondition, QWidget* parent = nullptr);
  // Shows the window without blocking; closing only hides it.
  void CreateModeless();
  // Shows the window with this matrix and numbers.
  void ShowMatrix(const CMatrix& matrix, double diagonalCondition);
  QTableWidget* table() const { return m_table; }
  QLabel* conditionLabel() const { return m_condition; }
  QLabel* diagonalLabel() const { return m_diagonal; }

 private:
  void fill(const CMatrix& matrix, double diagonalCondition);
  CMatrix m_matrix;
  double m_diagonalCondition;
  QTableWidget* m_table;
  QLabel *m_condition, *m_diagonal;
};

class CMatrix_nach : public DialogBase {
  Q_OBJECT
 public:
  // mode: 0 none, 1 single and 2 double integration, 4 single and 8 double differentiation.
  CMatrix_nach(QWidget* parent, int mode, float multiplier);
  int mode() const { return m_mode; }
  float multiplier() const { return m_multiplier; }
  const std::string& channelName() const { return m_name; }
  const std::string& channelUnit() const { return m_unit; }
  QRadioButton* modeButton(int mode) const;
  QLineEdit* nameEdit() const { return m_nameEdit; }
  QLineEdit* unitEdit() const { return m_unitEdit; }
  QLineEdit* multiplierEdit() const { return m_multiplierEdit; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  int m_mode;
  float m_multiplier;
  std::string m_name, m_unit;
  QRadioButton *m_none, *m_int1, *m_int2, *m_diff1, *m_diff2;
  QLineEdit *m_nameEdit, *m_unitEdit, *m_multiplierEdit;
};

}  // namespace kvgui
