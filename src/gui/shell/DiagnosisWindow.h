#pragma once
// The display of a diagnosis run: per file and channel the extremes, statistics and damage of
// the survey, in one table that stays open beside the document.
#include <QDialog>

struct CStatTable;
class CKolvarDoc;
class QTableWidget;

class CDiagnosisWindow : public QDialog {
  Q_OBJECT
 public:
  CDiagnosisWindow(const CKolvarDoc& doc, QWidget* parent = nullptr);
  QTableWidget* table() const { return m_table; }

 private:
  QTableWidget* m_table;
};
