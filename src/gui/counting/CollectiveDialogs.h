#pragma once
// The collective dialogs: "Kollektiv - Berechnung" (CKollektiv_Berech, a factor per RAI file of
// a project in five scrolled rows), the collective settings page (CKollektiv_Einstellung, the
// factors in a table) and "Kollektivbearbeitung" (CColl_top: the settings, evaluation and S-N
// pages in a CCollTabCtrl). The dialogs only gather the factors and the result name; the
// composition is ComputeCollective of core/counting.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <memory>

#include "core/counting/CollectiveRun.h"
#include "gui/counting/ClassDialogs.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CBatchResultHost;
class CKolvarDoc;

// What a collective run takes from a document.
CCollectiveProject CollectiveProjectOf(const CKolvarDoc& doc);

class CKollektiv_Berech : public kvgui::DialogBase {
  Q_OBJECT
 public:
  static constexpr int kRows = 5;
  CKollektiv_Berech(CKolvarDoc& doc, const std::string& extension = ".RAI",
                    QWidget* parent = nullptr);
  ~CKollektiv_Berech() override;
  // False, after "Keine *.RAI Datei ..." is shown, when the project has no RAI file.
  bool HasRaiFiles();
  bool onInitDialog() override;
  // The composition after OK; the analysis log is opened here, when the run starts.
  CCollectiveOutcome ComputeCollective(CAbort* progress);

  const CCollectiveFiles& Files() const { return m_files; }
  int FirstVisibleRow() const { return m_first; }
  QLineEdit* allFactorEdit() const { return m_all; }
  QPushButton* enterButton() const { return m_enter; }
  QLineEdit* resultEdit() const { return m_result; }
  QLineEdit* numberEdit(int row) const { return m_number[static_cast<std::size_t>(row)]; }
  QLineEdit* nameEdit(int row) const { return m_name[static_cast<std::size_t>(row)]; }
  QLineEdit* factorEdit(int row) const { return m_factor[static_cast<std::size_t>(row)]; }
  QCheckBox* rowCheck(int row) const { return m_check[static_cast<std::size_t>(row)]; }
  QScrollBar* scrollBar() const { return m_scroll; }
  QComboBox* fileBox() const { return m_fileBox; }
  QLabel* folderLabel() const { return m_folder; }
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  void ShowRows(int first);
  void StoreVisibleFactors();
  void OnSetAllFactors();
  int visibleRows() const;

  CKolvarDoc& m_doc;
  CCollectiveProject m_project;
  CCollectiveFiles m_files;
  int m_first = 1;
  bool m_showing = false;
  QLabel *m_title, *m_folder;
  QLineEdit* m_all;
  QPushButton* m_enter;
  QLineEdit* m_result;
  QComboBox* m_fileBox;
  QScrollBar* m_scroll;
  std::array<QLineEdit*, kRows> m_number{}, m_name{}, m_factor{};
  std::array<QCheckBox*, kRows> m_check{};
};

class CKollektiv_Einstellung : public QWidget {
  Q_OBJECT
 public:
  explicit CKollektiv_Einstellung(QWidget* parent = nullptr);
  ~CKollektiv_Einstellung() override;
  // Takes copies of the document's records, checks that their channel ranges agree and finds
  // the RAI files; false (after a message) when the page cannot be used.
  bool Prepare(CKolvarDoc& doc, const std::string& extension = "");
  bool HasRaiFiles();
  // Shows the table; called once the page has its place.
  void OnInitDialog();
  void FillGrid();
  // Takes the table's factors into the records and the result name; false, with a message,
  // for a factor that is not a number, when every factor is 0, or when a project file has no
  // RAI file.
  bool StoreFactors();
  // The composition over the page's records; the damage file, when one was made, opens
  // through the host.
  CCollectiveOutcome ComputeCollective(CAbort* progress, CBatchResultHost* host);

  const CCollectiveFiles& Files() const { return m_files; }
  const CCollectiveProject& Project() const { return m_project; }
  bool Incomplete() const { return m_files.incomplete || m_rangesDiffer; }
  std::string ResultName() const { return m_files.resultName; }
  kvgui::CGridDlg& table() { return m_table; }
  QLineEdit* resultEdit() const { return m_result; }
  // As the person types into a factor cell.
  void typeFactor(int row, const QString& text);
  // The file names take the width the table has beyond the numbers and factors.
  void fitColumns();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:

  CKolvarDoc* m_doc = nullptr;
  CCollectiveProject m_project;
  CCollectiveFiles m_files;
  bool m_rangesDiffer = false;
  bool m_initialised = false;
  QLineEdit* m_result;
  QWidget* m_placeholder;
  kvgui::CGridDlg m_table;
};

class CCollTabCtrl : public CKolVarLabTabCtrl {
 public:
  explicit CCollTabCtrl(QWidget* parent = nullptr);
  // Creates and fills the three pages; false when the settings page rejects the document.
  bool SetupPages(CKolvarDoc& doc, bool threePages);
  void CreatePages(void*, int) override {}
  void InitPages() override {}
  void UpdatePages() override {}
  void Refresh() override {
    UpdatePages();
    LayoutPages();
  }
  void LayoutPages() override { update(); }
  CKollektiv_Einstellung* settings;
  CClassAuswert* evaluation;
  CClassSN* sn;
};

// "Kollektiv - Bearbeitung": the settings page's factor table alone; OK stores the factors,
// keeps their texts in "Last_used"/"Repeats_Rainflow" and composes the collective as the page
// does. No command opens it.
class CKollektiv : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CKollektiv(CKolvarDoc& doc, CBatchResultHost* host, QWidget* parent = nullptr);
  bool onInitDialog() override;
  CKollektiv_Einstellung& page() { return *m_page; }
  QPushButton* okButton() const;
  const CCollectiveOutcome& Outcome() const { return m_outcome; }

 protected:
  bool onOK() override;
  void showEvent(QShowEvent* event) override;

 private:
  CKolvarDoc& m_doc;
  CBatchResultHost* m_host;
  CKollektiv_Einstellung* m_page;
  CCollectiveOutcome m_outcome;
};

class CColl_top : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // `host` opens the result and the damage file as documents; none in a run without a window
  // to show them.
  CColl_top(CKolvarDoc& doc, bool threePages, CBatchResultHost* host, QWidget* parent = nullptr);
  bool onInitDialog() override;
  CCollTabCtrl& tabs() { return *m_tabs; }
  QLabel* fileLabel() const { return m_file; }
  QPushButton* okButton() const;
  const CCollectiveOutcome& Outcome() const { return m_outcome; }

 protected:
  bool onOK() override;

 private:
  CKolvarDoc& m_doc;
  bool m_threePages;
  CBatchResultHost* m_host;
  CCollTabCtrl* m_tabs;
  QLabel* m_file;
  CCollectiveOutcome m_outcome;
};
