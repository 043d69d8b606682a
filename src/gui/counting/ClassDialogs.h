#pragma once
// The counting settings dialogs: "Klassierung" (CClass_top, the evaluation, class limits and
// S-N pages in a CClassTabCtrl), "dynamische Klassiergrenzen eingeben" (CClassInfo) and
// "Sonder-Klassierverfahren" (CClass_spec_top, the amplitude counting page and the class
// limits page). Each fills the document's records on OK; nothing is written before.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/processing/Amplitude.h"
#include "gui/counting/ClassPages.h"
#include "gui/framework/DialogBase.h"

namespace kv {
class Profile;
}

// The tab control of the dialogs that host pages.
class CKolVarLabTabCtrl : public QTabWidget {
 public:
  explicit CKolVarLabTabCtrl(QWidget* parent = nullptr) : QTabWidget(parent) {}
  virtual void CreatePages(void* context, int option) = 0;
  virtual void InitPages() = 0;
  virtual void Refresh() = 0;
  virtual void UpdatePages() = 0;
  virtual void LayoutPages() = 0;
};

class CClassTabCtrl : public CKolVarLabTabCtrl {
 public:
  explicit CClassTabCtrl(QWidget* parent = nullptr);
  // Inserts the three pages and initialises them from the document; false when the class
  // limits page cannot read the first file.
  bool InitTabs(CKolvarDoc& doc);
  void CreatePages(void*, int) override {}
  void InitPages() override {}
  void Refresh() override {
    LayoutPages();
    UpdatePages();
  }
  void UpdatePages() override {}
  void LayoutPages() override { update(); }
  bool IsValid() const { return m_valid; }
  CClassAuswert* evaluation;
  CClassEinstellung* limits;
  CClassSN* sn;

 private:
  bool m_valid = true;
};

class CClass_top : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CClass_top(CKolvarDoc& doc, kv::Profile& profile, QWidget* parent = nullptr);
  bool onInitDialog() override;
  CClassTabCtrl& tabs() { return *m_tabs; }
  QPushButton* okButton() const;
  QPushButton* defaultsButton() const { return m_defaults; }
  QLabel* fileLabel() const { return m_file; }
  // "Grundeinstellungen speichern": the current settings become the profile's defaults.
  void OnSaveDefaults();

 protected:
  bool onOK() override;

 private:
  CKolvarDoc& m_doc;
  kv::Profile& m_profile;
  CClassTabCtrl* m_tabs;
  QLabel* m_file;
  QPushButton* m_defaults;
};

class CClassInfo : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CClassInfo(CKolvarDoc& doc, QWidget* parent = nullptr);
  bool onInitDialog() override;
  bool readOnly = false;
  CClassEinstellung& page() { return *m_page; }
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  CKolvarDoc& m_doc;
  CClassEinstellung* m_page;
};

// "Einstellung Klassierung/Schädigungsrechnung": the evaluation settings of the counting
// dialog on their own, in the form for single runs (no XML output, a reference file for the
// relative evaluation). OK writes the outputs, lists and damage settings into the document.
class CSubRainflow : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CSubRainflow(CKolvarDoc& doc, QWidget* parent = nullptr);
  bool onInitDialog() override;
  CClassAuswert& page() { return *m_page; }
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  CKolvarDoc& m_doc;
  CClassAuswert* m_page;
};

// "2 dim. MIN-MAX Klassierung": the reference channel and the kind of value to report.
class CAmplitude : public QWidget {
  Q_OBJECT
 public:
  explicit CAmplitude(QWidget* parent = nullptr);
  void SetDocument(CKolvarDoc& doc);
  void StoreSelection();
  CAmplitudeResult Run(CAbort& progress, kv::UserReport& report);
  const CAmplitudeSettings& Settings() const { return m_settings; }
  QComboBox* referenceBox() const { return m_reference; }
  QRadioButton* kindButton(int kind) const;

 private:
  CKolvarDoc* m_doc = nullptr;
  CAmplitudeSettings m_settings;
  QComboBox* m_reference;
  QRadioButton *m_min, *m_max, *m_half;
};

class CClass_spec_top : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CClass_spec_top(CKolvarDoc& doc, QWidget* parent = nullptr);
  bool onInitDialog() override;
  CAmplitude& amplitude() { return *m_amplitude; }
  CClassEinstellung& limits() { return *m_limits; }
  QTabWidget& tabs() { return *m_tabs; }
  QPushButton* okButton() const;
  const CAmplitudeResult& Result() const { return m_result; }

 protected:
  bool onOK() override;

 private:
  CKolvarDoc& m_doc;
  QTabWidget* m_tabs;
  CAmplitude* m_amplitude;
  CClassEinstellung* m_limits;
  QLabel* m_file;
  CAmplitudeResult m_result;
};

// The text of the file-name line: the folder and the file for one file, the document's path
// for several.
QString DocumentFileText(const CKolvarDoc& doc);
