#pragma once
// CSubStatistik, "Statistik": where the statistics of a batch go — a text file per measured
// file, that text on the screen and on the printer, and the diagnosis workbook (optionally on
// an Excel template). The choice is a word of bits: 1 text file, 2 on the monitor, 4 Excel,
// 8 on the printer; 16 is read only when the dialog opens (the set-all button starts as
// "&alle löschen"). The monitor needs the text file, the printer both.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "gui/framework/DialogBase.h"

namespace kvgui {

class CSubStatistik : public DialogBase {
  Q_OBJECT
 public:
  explicit CSubStatistik(int bits, QWidget* parent = nullptr);

  // The bits as the boxes stood at OK.
  void GetSelection(int* bits) const;
  // The template chosen in this showing (empty when none); returns the template flag.
  int GetExcelTemplate(std::string* path) const;

  QCheckBox* textBox() const { return m_text; }
  QCheckBox* monitorBox() const { return m_monitor; }
  QCheckBox* printerBox() const { return m_printer; }
  QCheckBox* excelBox() const { return m_excel; }
  QCheckBox* dbaseBox() const { return m_dbase; }
  QPushButton* setAllButton() const { return m_setAll; }
  QPushButton* browseButton() const { return m_browse; }
  QLineEdit* templateEdit() const { return m_templateEdit; }
  QLabel* templateLabel() const { return m_templateLabel; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;
  // The open-file dialog for the template; tests replace it. Empty when cancelled.
  virtual std::string ChooseTemplate();

 private:
  void readChecks();
  void updateSetAllButton();
  void showTemplate(bool shown);
  void boxClicked(QCheckBox* box);
  void setAllClicked();
  void browse();

  std::string m_template;
  int m_templateFlag = 0;
  int m_bits;
  int m_setAllToggle = 0;
  QCheckBox *m_text, *m_monitor, *m_printer, *m_excel, *m_dbase;
  QPushButton *m_setAll, *m_browse;
  QLineEdit* m_templateEdit;
  QLabel* m_templateLabel;
};

}  // namespace kvgui
