#pragma once
// The diagnosis of a document's files ("Diagnose"): one table of every file and channel showing
// one characteristic value at a time (extremes, RMS, crest factors, range utilisation, slope,
// damage and others), the limits of each criterion with whether it is checked, files and values
// outside a checked limit marked red, the clicked file's channel opened as a time plot, and the
// diagnosis workbook written on request. It stays open beside the document.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "core/batch/DiagnosisLimits.h"
#include "core/documents/KolvarDoc.h"

class QComboBox;
class QPushButton;
class QTableWidget;

class CExtrem : public QDialog {
  Q_OBJECT
 public:
  // `criteria`: how many criteria are listed (9 from the menu command). The document must
  // outlive the window; its last diagnosis is copied.
  CExtrem(const CKolvarDoc& doc, QWidget* parent = nullptr, int criteria = 9);

  QTableWidget* table() const { return m_table; }
  QTableWidget* limitsTable() const { return m_limitsTable; }
  QComboBox* criterionBox() const { return m_criterion; }
  QPushButton* exportButton() const { return m_export; }
  const DiagnosisLimits& limits() const { return m_limits; }
  const ExtremesValues& values() const { return m_values; }

  // "Excel-Datei erstellen": the workbook beside the document; false (after a message) when it
  // cannot be written.
  bool ExportToExcel();
  std::string WorkbookPath() const;
  // A double click on a value cell: the file of that row with that channel as a time plot.
  // Tests replace what opens the plot.
  using TimePlotOpener = std::function<void(const std::string& path, unsigned channel)>;
  void SetTimePlotOpener(TimePlotOpener opener) { m_opener = std::move(opener); }
  void OnResultsDblClk(int row, int column);

 private:
  void refresh();
  void limitsChanged(int row, int column);

  const CKolvarDoc& m_doc;
  CStatTable m_stats;
  std::vector<std::size_t> m_rowFile;
  std::vector<unsigned> m_channels;
  ExtremesValues m_values;
  DiagnosisLimits m_limits;
  bool m_initialised = false;
  QComboBox* m_criterion;
  QTableWidget* m_table;
  QTableWidget* m_limitsTable;
  QPushButton* m_export;
  TimePlotOpener m_opener;
};

// The dialog's name in the other parts of the program.
using CExtrem = CExtrem;
