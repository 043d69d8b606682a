#pragma once
// The threshold dialog of the time plot's spike search: the allowed difference and the
// confidence, and which of the three actions ended it. The first search offers only "Suche
// Störung"; later ones also correct one or all faults.
#include <QLineEdit>
#include <QPushButton>

#include "gui/framework/DialogBase.h"

namespace kvgui {

class CStoer : public DialogBase {
  Q_OBJECT
 public:
  CStoer(double confidence, double allowedDifference, QWidget* parent = nullptr);

  double m_allowedDifference;
  double m_confidence;  // percent, valid in (0, 100)
  int m_firstSearch = 1;
  int m_nextFault = 0;
  int m_correct = 0;
  int m_correctAll = 0;

  QLineEdit* confidenceEdit() const { return m_confidenceEdit; }
  QLineEdit* differenceEdit() const { return m_differenceEdit; }
  QPushButton* correctButton() const { return m_correctButton; }
  QPushButton* correctAllButton() const { return m_correctAllButton; }
  QPushButton* nextButton() const { return m_nextButton; }

 protected:
  bool onInitDialog() override;

 private:
  void OnCorrect();
  void OnCorrectAll();
  void OnNextFault();
  void readValues();

  QLineEdit* m_confidenceEdit;
  QLineEdit* m_differenceEdit;
  QPushButton* m_correctButton;
  QPushButton* m_correctAllButton;
  QPushButton* m_nextButton;
};

}  // namespace kvgui
