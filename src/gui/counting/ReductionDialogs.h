#pragma once
// The small dialogs of the counting evaluations: the parameters of the load-cycle reduction
// (CPeak_Vall) and of the damage-based reduction in time windows (CSchad_Zeit_Dia), the
// speed at maximum amplitude (CMaxAmp), the counting matrix viewer (CRainEdit) and the class
// count change (CRedClass). They fill their members; the caller runs the evaluation.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "core/counting/CountMatrixView.h"
#include "core/counting/ReductionSettings.h"
#include "core/processing/RpmAtMaxAmp.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CKolvarDoc;
class CInputfile;
namespace kv {
class Profile;
}

// The channel table and combination choice both reduction dialogs share.
class CReductionDialogBase : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CReductionDialogBase(int resourceId, const CKolvarDoc& doc, int order, kv::Profile& profile,
                       QWidget* parent);
  ~CReductionDialogBase() override;
  // False when the first file cannot be read (the file layer has said so); the dialog closes.
  bool onInitDialog() override;
  // The grid's choice into the selection; 1 when at least one channel is chosen.
  int ApplySelection();
  const CReductionSelection& Selection() const { return m_selection; }
  bool FileError() const { return m_fileError; }

  kvgui::CGridDlg& table() { return m_table; }
  QCheckBox* linearBox() const { return m_linear; }
  QLineEdit* orderEdit() const { return m_order; }
  QPushButton* enterButton() const { return m_enter; }
  QLabel* combinationLabel() const { return m_combinations; }
  QPushButton* okButton() const;
  void tick(int row, bool on);

 protected:
  virtual void takeEntries();
  void showCounts();
  void fitColumns();
  void showEvent(QShowEvent* event) override;
  QVBoxLayout* top() const { return m_top; }

  kv::Profile& m_profile;
  CReductionSelection m_selection;
  std::unique_ptr<CInputfile> m_input;
  bool m_fileError = false;
  QLabel* m_fileName;
  QLabel* m_channelCount;

 private:
  void onGridNotify(int controlId, int code, CCellID cell, QWidget* sender);

  bool m_ready = false;
  QVBoxLayout* m_top;
  QCheckBox* m_linear;
  QLineEdit* m_order;
  QPushButton* m_enter;
  QLabel* m_combinations;
  QWidget* m_placeholder;
  kvgui::CGridDlg m_table;
};

// "Datenreduktion durch Schwingspielreduzierung".
class CPeak_Vall : public CReductionDialogBase {
  Q_OBJECT
 public:
  CPeak_Vall(const CKolvarDoc& doc, int order, kv::Profile& profile, QWidget* parent = nullptr);
  double suppressionPercent = 1.0;
  bool eachFileIndividually = true;
  QLineEdit* percentEdit() const { return m_percent; }
  QCheckBox* eachFileBox() const { return m_each; }
  bool onInitDialog() override;

 protected:
  bool onOK() override;

 private:
  QLineEdit* m_percent;
  QCheckBox* m_each;
};

// "Schäd. Datenreduktion im Zeitbereich".
class CSchad_Zeit_Dia : public CReductionDialogBase {
  Q_OBJECT
 public:
  CSchad_Zeit_Dia(const CKolvarDoc& doc, int order, kv::Profile& profile, QWidget* parent = nullptr);
  CReductionWindow window;
  bool onInitDialog() override;
  QLineEdit* windowEdit() const { return m_window; }
  QPushButton* applyButton() const { return m_apply; }
  QLabel* windowsLabel() const { return m_windows; }
  QLabel* pointsLabel() const { return m_points; }

 protected:
  bool onOK() override;

 private:
  void onApply();
  void showWindow();
  QLineEdit* m_window;
  QPushButton* m_apply;
  QLabel *m_rate, *m_windows, *m_points;
};

// "Bestimmung der Drehzahl bei max. Amplitude".
class CMaxAmp : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CMaxAmp(const CKolvarDoc& doc, CInputfile* firstFile, QWidget* parent = nullptr);
  bool onInitDialog() override;
  const CMaxAmpSettings& Settings() const { return m_settings; }
  QComboBox* speedBox() const { return m_speed; }
  QLineEdit* frequencyEdit() const { return m_frequency; }
  QLineEdit* hysteresisEdit() const { return m_hysteresis; }
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  const CKolvarDoc& m_doc;
  CInputfile* m_file;
  bool m_writable = true;
  CMaxAmpSettings m_settings;
  QComboBox* m_speed;
  QLineEdit *m_frequency, *m_hysteresis;
};

// The dialog as the settings source of the speed evaluation.
CRpmAtMaxAmp::SettingsSource MaxAmpDialogSource(const CKolvarDoc& doc, QWidget* parent);

// "Edit Klassierungsmatrix": the counting matrix of one channel of the first counting result.
class CRainEdit : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CRainEdit(const CKolvarDoc& doc, QWidget* parent = nullptr);
  ~CRainEdit() override;
  // False when the file cannot be opened or its class count is not supported.
  bool onInitDialog() override;
  void ShowChannel(int c);
  kvgui::CGridDlg& table() { return m_table; }
  QListWidget* channelList() const { return m_list; }
  QPushButton* chooseButton() const { return m_choose; }
  QLabel* title() const { return m_title; }
  QLabel* figure(int id) const;
  const CCountMatrixView& View() const { return m_view; }

 private:
  const CKolvarDoc& m_doc;
  std::unique_ptr<CInputfile> m_file;
  CCountMatrixView m_view;
  int m_channel = 1;
  QLabel* m_title;
  QListWidget* m_list;
  QPushButton* m_choose;
  QLabel *m_count, *m_occupied, *m_total, *m_width, *m_range;
  QWidget* m_placeholder;
  kvgui::CGridDlg m_table;
};

// "Änderung der Klassenanzahl".
class CRedClass : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CRedClass(const CKolvarDoc& doc, QWidget* parent = nullptr);
  bool onInitDialog() override;
  int GetNewClassCount() const { return m_newCount; }
  QLineEdit* newCountEdit() const { return m_edit; }
  QLabel* currentLabel() const { return m_current; }

 protected:
  bool onOK() override;

 private:
  int m_currentCount = 0;
  int m_newCount = 0;
  QLabel* m_current;
  QLineEdit* m_edit;
};
