#pragma once
// The windows of the load cycle creation: CLCRDlg "LCC  (Load Cycle Creation)", which takes a
// spectrum file through the whole computation (CLcrSession in core) to its result file and
// draws the turning-point sequence; CLCRErstellDlg "Eingabedate erstellen", where a rainflow
// collective is typed as load blocks and saved as an input file; and the two small forms it
// opens, CSchadParam (damage parameters) and CVorgabeWerte (targets of the reconstruction).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <functional>
#include <map>

#include "core/counting/LoadCycleInput.h"
#include "core/counting/LoadCycleRun.h"
#include "gui/framework/DialogBase.h"

// A form of labelled numbers with OK and Cancel; the values come in and go out by control id.
class CLcrValueForm : public kvgui::DialogBase {
  Q_OBJECT
 public:
  struct Row {
    int id;
    const char* label;
  };
  CLcrValueForm(int resourceId, const char* caption, const char* group, std::initializer_list<Row> rows,
                QWidget* parent);
  void SetValue(int id, double v);
  double Value(int id) const { return m_values.at(id); }
  QLineEdit* edit(int id) const { return m_edits.at(id); }
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  std::map<int, QLineEdit*> m_edits;
  std::map<int, double> m_values;
};

// "Schädigungsparameter setzen".
class CSchadParam : public CLcrValueForm {
  Q_OBJECT
 public:
  explicit CSchadParam(QWidget* parent = nullptr);
};

// "Vorgabewerte definieren".
class CVorgabeWerte : public CLcrValueForm {
  Q_OBJECT
 public:
  explicit CVorgabeWerte(QWidget* parent = nullptr);
};

class CLCRErstellDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CLCRErstellDlg(QWidget* parent = nullptr);
  bool onInitDialog() override;

  // Where the file is saved and which is loaded; by default the file dialogs. An empty answer
  // is a cancelled choice.
  std::function<QString(QWidget*)> chooseSaveFile;
  std::function<QString(QWidget*)> chooseOpenFile;

  void OnLoad();
  void OnReset();
  // After OK: the saved file.
  QString PathName() const { return m_path; }
  QString FileName() const { return m_fileName; }
  QString FileTitle() const { return m_fileTitle; }
  const CLcrCollectiveInput& Collective() const { return m_input; }

  QLineEdit* edit(int id) const { return m_edits.at(id); }
  QComboBox* unitBox() const { return m_unit; }
  QSpinBox* blockNumber() const { return m_number; }
  QPushButton* button(int id) const { return m_buttons.at(id); }
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  QLineEdit* addEdit(int id, bool readOnly = false);
  void StoreBlock();
  void ShowBlock();
  void ShowFields();
  void UpdateClassValues();
  void OnClassCountLeft();
  void OnLimitLeft(bool lowerLimit);
  void OnWidthLeft();
  void OnBlockNumber(int number);

  CLcrCollectiveInput m_input;
  int m_current = 0;  // index of the block shown
  QString m_path, m_fileName, m_fileTitle;
  std::map<int, QLineEdit*> m_edits;
  std::map<int, QPushButton*> m_buttons;
  QComboBox* m_unit;
  QSpinBox* m_number;
  bool m_showing = false;
};

// The picture of the turning-point sequence under the results.
class CLcrPlotArea : public QWidget {
  Q_OBJECT
 public:
  explicit CLcrPlotArea(CLCRDaten& data, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {560, 150}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CLCRDaten& m_data;
};

class CLCRDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CLCRDlg(QWidget* parent = nullptr);
  bool onInitDialog() override;

  // The input file choice (empty: cancelled) and how the three dialogs it opens run; by
  // default the file dialog and exec().
  std::function<QString(QWidget*)> chooseInputFile;
  std::function<int(kvgui::DialogBase&)> runDialog;

  void OnSelectFile();
  void OnCreateInput();
  void LoadInputFile(const QString& path);
  void RunLoadCycleCreation();
  void OnDamageParams();
  void OnDefaults();

  CLcrSession& Session() { return m_session; }
  QLineEdit* edit(int id) const { return m_edits.at(id); }
  QCheckBox* check(int id) const { return m_checks.at(id); }
  QPushButton* button(int id) const { return m_buttons.at(id); }
  CLcrPlotArea* plot() const { return m_plot; }

 private:
  QLineEdit* addEdit(int id, bool readOnly = false);
  QCheckBox* addCheck(int id, const char* text);
  QPushButton* addButton(int id, const char* text);
  bool TakeControls();
  void ShowFields();
  void OnIrregularityMethod(int id);
  void OnTransformMethod(int id);

  CLcrSession m_session;
  std::map<int, QLineEdit*> m_edits;
  std::map<int, QCheckBox*> m_checks;
  std::map<int, QPushButton*> m_buttons;
  CLcrPlotArea* m_plot;
};
