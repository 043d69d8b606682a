#pragma once
// CClassEdit: "Class - Edit", the modeless tool window of a counting matrix view that shows one
// cell of the view's from-to matrix (cycle count and damage share) and lets the person change
// its cycle count. "Änderungen sichern" asks the view to take the changed matrix over.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

class CClassEdit : public QDialog {
  Q_OBJECT
 public:
  // Copies both matrices ((n + 1)^2 cells, index from + to * (n + 1)).
  CClassEdit(const double* counts, const double* damages, int n, QWidget* owner = nullptr);

  // The view's click on a cell; indices are clamped to 0..n.
  void SelectCell(int from, int to);
  // New matrix contents from the view.
  void SetMatrices(const double* counts, const double* damages, int n);

  const std::vector<double>& Counts() const { return m_counts; }
  int From() const { return m_from; }
  int To() const { return m_to; }

  QLineEdit* fromEdit() const { return m_fromEdit; }
  QLineEdit* toEdit() const { return m_toEdit; }
  QLineEdit* countEdit() const { return m_countEdit; }
  QLineEdit* damageEdit() const { return m_damageEdit; }
  QPushButton* enterButton() const { return m_enter; }
  QPushButton* saveButton() const { return m_save; }

 signals:
  // "Änderungen sichern": the view takes the counts over.
  void changesSaved();

 public slots:
  // "Enter": the fields into the members (refused fields change nothing), then the cell's
  // cycle count; the window stays open.
  bool OnEnter();

 private:
  void fillControls();

  std::vector<double> m_counts, m_damages;
  int m_n = 0;
  int m_from = 0, m_to = 0;
  double m_count = 0.0, m_damage = 0.0;
  QLineEdit *m_fromEdit, *m_toEdit, *m_countEdit, *m_damageEdit;
  QPushButton *m_enter, *m_save, *m_cancel;
};
