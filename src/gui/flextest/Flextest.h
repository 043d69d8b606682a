#pragma once
// CFlextest: dialog 1572 "Einstellung Schädigungsüberwachung", the damage-monitoring settings of
// one project: each file's reference files, section and multiplier in a table, the number of
// passes and the duration of one pass with the total they give, the pass duration from the
// files, storing into the project and "Flexdatei erstellen" (the reference passes). The rules
// live in core/flextest (FlexPreparation.h); this window fills and reads its controls.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/general/Inputfileinfo.h"
#include "gui/dialogs/DialogBases.h"

class CProjektDoc;
class QLabel;
class QLineEdit;
class QPushButton;
namespace kv {
class UserReport;
}

namespace kvgui {

class CFlexDauer;
class CGridDlg;

class CFlextest : public CMDIDialog {
  Q_OBJECT
 public:
  // `monitor`: the main frame's endurance monitor (not owned; none in some tests).
  CFlextest(CProjektDoc& project, CFlexDauer* monitor, QWidget* parent = nullptr, kv::UserReport* report = nullptr);
  ~CFlextest() override;

  // True when a check failed (its message shown) and nothing was stored.
  bool StoreSettings();
  void FillFileTable();
  void ReadMultipliers();
  void SelectReferenceFiles(int index);
  void OnDurationFromFiles();
  void OnCreateFlexFile();
  void OnChangePassValues();

  // The file choice inside the add/remove-files dialog of the references (a test replaces it).
  std::function<QString(QWidget*, const std::string&, const QString&)> chooseReferenceFile;

  QLineEdit* edit(int id) const;
  QPushButton* button(int id) const;
  QLabel* projectLabel() const { return m_projectLabel; }
  CGridDlg& table() const { return *m_table; }
  std::vector<CInputfileinfo>& working() { return m_working; }
  // Whether the dialog declined to open (the person kept a running monitoring).
  bool Declined() const { return m_declined; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;
  void resizeEvent(QResizeEvent* e) override;
  // As a child of the program's window it lies wholly inside it, centred.
  void showEvent(QShowEvent* e) override;

 private:
  kv::UserReport& report() const;

  CProjektDoc& m_project;
  CFlexDauer* m_monitor;
  kv::UserReport* m_report;
  std::vector<CInputfileinfo> m_working;
  CGridDlg* m_table = nullptr;
  QWidget* m_place = nullptr;
  QLabel* m_projectLabel = nullptr;
  bool m_initialising = true;
  bool m_layoutReady = false;
  bool m_closeWithoutStoring = false;
  bool m_declined = false;
};

}  // namespace kvgui
