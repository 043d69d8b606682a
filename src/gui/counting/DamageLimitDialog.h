#pragma once
// "Limit für Schädigungsüberwachung": the lower and upper limit of the relative damage of each
// channel of a document's first file, kept in the ".LIM" file beside it.
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "core/counting/DamageLimits.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CKolvarDoc;

class CSchadLimit : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CSchadLimit(CKolvarDoc& doc, QWidget* parent = nullptr);
  ~CSchadLimit() override;
  // Reads the file's channels and the limits file; false (the file layer has shown why) when
  // the data file cannot be read.
  bool onInitDialog() override;
  kvgui::CGridDlg& table() { return m_table; }
  QPushButton* applyButton() const { return m_apply; }
  QPushButton* okButton() const;
  const CFilename& LimitPath() const { return m_path; }
  // "Übernehmen": the table's limits into the limits file; false, with a message, when a cell
  // is no number or the file cannot be written.
  bool OnApply();

 protected:
  bool onOK() override;

 private:
  bool TakeTable();

  CKolvarDoc& m_doc;
  CFilename m_path;
  std::vector<CDamageLimit> m_limits;
  QWidget* m_placeholder;
  QPushButton* m_apply;
  kvgui::CGridDlg m_table;
};
