#pragma once
// "Rainflow Sensitive Editing": the two multipliers of every channel of a time-data document,
// "Mul.Max" (applied to the channel's range) and "Mul.Schad" (applied to its rainflow damage),
// in five scrolled rows. CRSE_Dia serves "Rainflow Sensitive Edit", CSchadmul_Dia
// "Schädigungsanpassung"; after OK the command reads the multiplier list, one record per
// channel in channel order.
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <array>
#include <string>
#include <vector>

#include "gui/framework/DialogBase.h"

class CKolvarDoc;

struct CRSEInformation {
  double MulMax = 0.0;
  double MulSchad = 0.0;
};

class CRSE_Dia : public kvgui::DialogBase {
  Q_OBJECT
 public:
  static constexpr int kRows = 5;
  // `failed` (when given) is set to 1 when the document's first file cannot be read.
  CRSE_Dia(CKolvarDoc& doc, int* failed, QWidget* parent = nullptr, int resourceId = 1556);
  bool onInitDialog() override;
  const std::vector<CRSEInformation>& GetMultiplierList() const { return m_list; }

  int FirstShownRow() const { return m_first; }
  QLineEdit* cell(int column, int row) const {
    return m_edits[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  }
  QScrollBar* scrollBar() const { return m_scroll; }
  QLabel* fileLabel() const { return m_file; }
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  struct Row {
    std::string number, name, unit;
    double mulMax = 1.0, mulSchad = 1.0;
  };
  void ShowRows(int first);
  void SaveRows();
  int visibleRows() const;

  CKolvarDoc& m_doc;
  bool m_failed = false;
  int m_first = 1;
  bool m_showing = false;
  std::vector<Row> m_rows;
  std::vector<CRSEInformation> m_list;
  // Columns: number, name, Mul.Max, Mul.Schad, unit.
  std::array<std::array<QLineEdit*, kRows>, 5> m_edits{};
  QScrollBar* m_scroll;
  QLabel* m_file;
};

class CSchadmul_Dia : public CRSE_Dia {
  Q_OBJECT
 public:
  CSchadmul_Dia(CKolvarDoc& doc, int* failed, QWidget* parent = nullptr)
      : CRSE_Dia(doc, failed, parent, 1567) {}
};
