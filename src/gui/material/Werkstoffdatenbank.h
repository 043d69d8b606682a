#pragma once
// Dialog 1586 "Werkstoffdatenbank": the material files of a folder, the data sets of the file
// chosen, their tab pages, and on OK the S-N curve shown, which the S-N curve dialog takes over.
#include <QString>

#include <functional>
#include <map>
#include <string>

#include "core/material/WerkstoffFile.h"
#include "gui/framework/DialogBase.h"

class QLineEdit;
class QListWidget;
class QTabWidget;
class CAddDatensatz;
class CFieldPage;
class CPgFestAllg;
class CPgFestNichtLinEModul;
class CPgWLDaten;
namespace kv {
class Profile;
class UserReport;
}

// The curve the S-N curve dialog takes from the database after OK.
struct CMaterialCurveChoice {
  bool chosen = false;
  double slope = 0;
  int kneeCycles = 0;
  double enduranceLimit = 0;
  std::string designation;  // the material designation of the S-N set
};

class CWerkstoffdatenbank : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CWerkstoffdatenbank(QWidget* parent = nullptr);
  ~CWerkstoffdatenbank() override;

  void SetDatabasePath(const std::string& folder);
  const std::string& GetDatabasePath() const { return m_folder; }
  void SetExtension(const std::string& extension);
  const std::string& GetExtension() const { return m_extension; }
  int GetSelectedSetType() const { return m_shownKind; }
  int GetSelectedSetIndex() const { return m_shownIndex; }
  int GetSelectedCurve() const { return m_selectedCurve; }
  int GetTitleCount() const { return m_file.titleCount; }
  int GetStrengthCount() const { return m_file.strengthCount; }
  int GetSnCurveSetCount() const { return m_file.snSetCount; }
  DTitel* GetTitle(int slot) const;
  DFestigkeitsdaten* GetStrengthData(int slot) const;
  DWoehlerlinien* GetSnCurveSet(int slot) const;
  void FreeMaterialData() { m_file.FreeMaterialData(); }
  const std::string& GetFileName() const { return m_fileName; }
  // The curve of the selection after OK (chosen false when the selection holds none).
  CMaterialCurveChoice GetChosenCurve() const;
  bool IsChanged() const { return m_changed; }
  CWerkstoffFile& MaterialFile() { return m_file; }

  QWidget* Control(int id) const;
  QTabWidget* Tabs() const { return m_tabs; }
  CFieldPage* TitlePage() const { return m_titlePage; }
  CPgFestAllg* GeneralStrengthPage() const { return m_generalPage; }
  CFieldPage* ModulusPage() const { return m_modulusPage; }
  CPgFestNichtLinEModul* PointsPage() const { return m_pointsPage; }
  CFieldPage* CyclicPage() const { return m_cyclicPage; }
  CFieldPage* StrengthValuesPage() const { return m_valuesPage; }
  CFieldPage* SnGeneralPage() const { return m_snGeneralPage; }
  CPgWLDaten* SnDataPage() const { return m_snDataPage; }

  // What the dialog asks of the person, replaceable by a test: the save-file dialog (initial
  // path in, chosen path out, empty when cancelled), the folder dialog, the set picker (true
  // when confirmed) and the message boxes (the process-wide report unless set).
  std::function<QString(QWidget* owner, const QString& initial)> chooseSaveFile;
  std::function<QString(QWidget* owner, const QString& initial)> chooseFolder;
  std::function<bool(CAddDatensatz&)> runAddPicker;
  kv::UserReport* report = nullptr;

  // The handlers of the controls, also called by tests.
  void FillFileList();
  void LoadSelectedFile();
  void OnSelectDataSet();
  void OnBrowseFolder();
  void OnAddMaterial();
  void OnAddDataSet();
  void OnRemoveDataSet();
  void AskSaveChanges();

  void ShowTitleSet(DTitel& set);
  void ShowStrengthSet(DFestigkeitsdaten& set);
  void ShowSnCurveSet(DWoehlerlinien& set);
  bool IsTitleSetChanged(const DTitel* set) const;
  bool IsStrengthSetChanged(const DFestigkeitsdaten* set) const;
  bool IsSnCurveSetChanged(const DWoehlerlinien* set) const;
  void StoreTitleSet(DTitel& set);
  void StoreStrengthSet(DFestigkeitsdaten& set);
  void StoreSnCurveSet(DWoehlerlinien& set);

 protected:
  void showEvent(QShowEvent* event) override;
  bool onOK() override;

 private:
  kv::UserReport& messages() const;
  void takeOverPages();
  void showSet(int kind, int slot);
  void clearTabs();
  void showTabs(int kind, std::initializer_list<std::pair<QWidget*, const char*>> pages);
  void recordSelection();
  bool writeTo(const std::string& path);
  int selectedEntry(int& kind, int& slot) const;

  CWerkstoffFile m_file;
  std::string m_fileName;
  int m_shownIndex = 0;
  int m_shownKind = 0;
  int m_selectedCurve = 0;
  bool m_changed = false;
  std::string m_folder;
  std::string m_extension;
  bool m_shown = false;

  QLineEdit* m_extensionEdit;
  QListWidget* m_setList;
  QLineEdit* m_folderEdit;
  QListWidget* m_fileList;
  QTabWidget* m_tabs;
  CFieldPage* m_titlePage = nullptr;
  CPgFestAllg* m_generalPage = nullptr;
  CFieldPage* m_modulusPage = nullptr;
  CPgFestNichtLinEModul* m_pointsPage = nullptr;
  CFieldPage* m_cyclicPage = nullptr;
  CFieldPage* m_valuesPage = nullptr;
  CFieldPage* m_snGeneralPage = nullptr;
  CPgWLDaten* m_snDataPage = nullptr;
  std::map<int, QWidget*> m_widgets;
};

// Button 471 "Werkstoffdatenbank" of the S-N curve dialog: the database opened on the folder of
// the profile's "Last_used"/"WerkstoffDB_Pfad" (else the example's "materials" beside the
// program, else the home folder), the folder stored back afterwards, and the curve
// chosen. Without a chosen curve after OK the person is told why (35630 for an S-N set without
// curves, 35629 otherwise). `run` shows the dialog (modally unless a test runs it its own way).
CMaterialCurveChoice RunMaterialDatabase(QWidget* parent, kv::Profile& profile,
                                         kv::UserReport& report,
                                         const std::function<int(CWerkstoffdatenbank&)>& run = {});
