#pragma once
// The function generator dialog: duration, rate, channel count, output format and names, the
// result and function folders, and the table of the channels' signals (name, unit, range,
// function, offset, amplitude, frequencies, phase, sweep). The start button takes all of it
// into the CFunktion record and lets the record accept the start; the table follows every
// change of the count and every edit of a cell at once.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/processing/Funktion.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class CFunktionDialog : public DialogBase {
  Q_OBJECT
 public:
  explicit CFunktionDialog(CFunktion& command, QWidget* parent = nullptr);

  QLineEdit* durationEdit() const { return m_duration; }
  QLineEdit* rateEdit() const { return m_rate; }
  QSpinBox* countBox() const { return m_count; }
  QComboBox* formatBox() const { return m_format; }
  QLineEdit* resultEdit() const { return m_result; }
  QLineEdit* functionEdit() const { return m_function; }
  QLineEdit* resultFolderEdit() const { return m_resultFolder; }
  QLineEdit* functionFolderEdit() const { return m_functionFolder; }
  QPushButton* loadButton() const { return m_load; }
  QPushButton* saveButton() const { return m_save; }
  CGridDlg& table() { return m_table; }

  // The reading of the table into the records (also done by the start button).
  void ReadChannelTable();
  // Loads a function file as the load button does after its file choice.
  bool LoadFunctionFile(const QString& path);

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void fillTable();
  void readRow(int row);
  void takeFields();
  void chooseResultFile();
  void chooseFolder(bool result);

  CFunktion& m_cmd;
  QLineEdit* m_duration;
  QLineEdit* m_rate;
  QSpinBox* m_count;
  QComboBox* m_format;
  QLineEdit* m_result;
  QLineEdit* m_function;
  QLineEdit* m_resultFolder;
  QLineEdit* m_functionFolder;
  QPushButton* m_load;
  QPushButton* m_save;
  QWidget* m_placeholder;
  CGridDlg m_table;
  bool m_initialised = false;
  bool m_notify = false;
};

}  // namespace kvgui
