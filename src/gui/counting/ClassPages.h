#pragma once
// The pages of the counting settings dialogs: the class limits of every channel
// (CClassEinstellung, also the body of the stand-alone dynamic class limits dialog), the S-N
// parameters of every channel (CClassSN) and the evaluation outputs (CClassAuswert). Each page
// edits copies of the document's records (the models of core/counting) and writes them into
// the document only when its host stores it.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <map>

#include "core/counting/CountingSettings.h"
#include "core/general/Filename.h"
#include "gui/grid/GridDlg.h"

class CKolvarDoc;

namespace kvcount {

// The channel names and storage of a document's first file; `ok` false when it cannot be
// opened or its header not read (the file layer has shown its message).
struct FirstFileInfo {
  bool ok = false;
  std::vector<std::string> names;  // channel i at i - 1
  std::vector<bool> isFloat;       // index = channel number
  std::vector<double> minima, maxima;  // index = channel number, filled when asked for
  std::uint64_t samples = 0;
  double rate = 1.0;
  CFilename path;
};
FirstFileInfo ReadFirstFile(const CKolvarDoc& doc, bool statistics);

}  // namespace kvcount

// A page whose table shows a model of core/counting: a typed cell goes to the model as a number
// and the table is filled again from it.
class CModelTablePage : public QWidget {
  Q_OBJECT
 public:
  explicit CModelTablePage(QWidget* parent = nullptr);
  kvgui::CGridDlg& table() { return m_table; }
  // Types a cell as a person does: the text goes in and the table reports the change.
  void typeCell(int row, int column, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  // The model takes the typed value; then the table is filled again.
  virtual void cellEdited(int row, int column, double value) = 0;
  virtual void fillTable() = 0;

  bool m_ready = false;
  QWidget* m_placeholder;
  kvgui::CGridDlg m_table;

 private:
  void onCellChanged(int controlId, int code, CCellID cell, QWidget* sender);
};

// ---- Class limits ----------------------------------------------------------------------------

class CClassEinstellung : public CModelTablePage {
  Q_OBJECT
 public:
  explicit CClassEinstellung(CClassLimitsModel::Mode mode = CClassLimitsModel::Page,
                             QWidget* parent = nullptr);
  // Reads the first file and makes the copies; false when the file cannot be read.
  bool Init(CKolvarDoc& doc);
  // Writes the copies into the document's class records; the host sets the class count.
  void StoreValues();
  int ClassCount() const { return m_model.classCount(); }
  CClassLimitsModel& Model() { return m_model; }

  // Controls, for the tests.
  QLineEdit* countEdit() const { return m_countEdit; }
  QPushButton* enterButton() const { return m_enter; }
  QLabel* countLabel() const { return m_countLabel; }
  QCheckBox* automaticBox() const { return m_automatic; }
  QLineEdit* percentEdit() const { return m_percent; }
  QPushButton* saveButton() const { return m_save; }
  QPushButton* loadButton() const { return m_load; }
  QPushButton* roundButton() const { return m_round; }
  QPushButton* computeButton() const { return m_compute; }
  // The place of "class.scale": the document's folder.
  std::filesystem::path ScaleFile() const;

 signals:
  // "Klassiergrenzen speichern" stored the page into the document.
  void documentStored();

 protected:
  void cellEdited(int row, int column, double value) override;
  void fillTable() override;

 private:
  void onEnter();
  void onSave();
  void onLoad();
  void onRound();
  void onCompute();
  double percentValue() const;

  CClassLimitsModel m_model;
  CKolvarDoc* m_doc = nullptr;
  QLineEdit* m_countEdit;
  QPushButton* m_enter;
  QLabel* m_countLabel;
  QLabel* m_fileLabel;
  QCheckBox* m_automatic;
  QLineEdit* m_percent;
  QPushButton *m_save, *m_load, *m_round, *m_compute;
};

// ---- S-N curve -------------------------------------------------------------------------------

class CClassSN : public CModelTablePage {
  Q_OBJECT
 public:
  explicit CClassSN(QWidget* parent = nullptr);
  bool InitFromDocument(CKolvarDoc& doc);
  void StoreValues();
  void SetMinerOriginal();
  void SetMinerElementary();
  void SetMinerModified();
  CSnCurveModel& Model() { return m_model; }

  QRadioButton* meanStressButton(int option) const { return m_mean[static_cast<std::size_t>(option)]; }
  QPushButton* storeButton() const { return m_store; }

 signals:
  void documentStored();

 protected:
  void cellEdited(int row, int column, double value) override;
  void fillTable() override;

 private:
  std::int16_t meanStressOption() const;

  CSnCurveModel m_model;
  CKolvarDoc* m_doc = nullptr;
  std::array<QRadioButton*, 3> m_mean{};
  QCheckBox* m_modK;
  QPushButton* m_store;
};

// ---- Evaluation ------------------------------------------------------------------------------

class CClassAuswert : public QWidget {
  Q_OBJECT
 public:
  explicit CClassAuswert(QWidget* parent = nullptr);
  // The form of the page in the dialog of single runs (before Init): no XML output, no choice
  // of what opens after the run, no roll-over output, and a reference file (combo 223) that
  // the relative evaluation needs instead of several files.
  void SetSingleRun();
  // Takes copies of the document's settings; `restricted` disables the counting choice.
  void Init(CKolvarDoc& doc, bool restricted = false);
  void SetSnPage(CClassSN* page) {
    if (page) m_sn = page;
  }
  // Checks the channel list and writes the page into the document (flags, lists, damage
  // settings, file marks); false, with the message shown, when the list is invalid.
  bool StoreSettings();
  // The page's evaluation flags and damage flags as the boxes stand (five elements); the
  // document is not touched.
  const std::vector<unsigned>& Flags() {
    ComputeFlags();
    return m_flags;
  }
  std::uint16_t DamageFlags() const { return m_damageFlags; }

  // Controls by their resource numbers, for the tests.
  QCheckBox* box(int id) const;
  QRadioButton* radio(int id) const;
  QLineEdit* channelEdit() const { return m_channels; }
  QLineEdit* durationEdit() const { return m_duration; }
  QPushButton* allButton() const { return m_all; }
  QComboBox* referenceFileBox() const { return m_reference; }

 private:
  void UpdateControls();
  void ComputeFlags();
  void OnOutputChanged();
  void EnableDamageControls(bool on);
  void onClicked(int id);
  void onAll();
  bool set(int id) const;
  void check(int id, bool on);
  // Whether "Relativ" may be chosen: a reference file in the single-run form, else several files.
  bool RelativeAllowed() const;

  CKolvarDoc* m_doc = nullptr;
  CClassSN* m_sn = nullptr;
  std::vector<unsigned> m_flags = std::vector<unsigned>(5, 0);
  std::uint16_t m_damageFlags = 0;
  bool m_restricted = false;
  bool m_severalFiles = false;
  bool m_resultFile = false;
  bool m_allSet = false;
  bool m_rainflowClicked = false;
  bool m_singleRun = false;
  std::map<int, QCheckBox*> m_boxes;
  std::map<int, QRadioButton*> m_radios;
  QLineEdit* m_channels;
  QLineEdit* m_duration;
  QPushButton* m_all;
  QGroupBox* m_xmlGroup = nullptr;
  QGroupBox* m_openGroup = nullptr;
  QGridLayout* m_evaluationGrid = nullptr;
  QComboBox* m_reference = nullptr;
};
