#pragma once
// The load-mixing window "Strecken Abmischung": modeless, deleted when closed, holding the tab
// control with the comparison page, the mixing page and the two user pages. The pages exchange their
// data only when the tab changes.
#include <QDialog>
#include <memory>

#include "core/mixing/MixingExchange.h"
#include "gui/counting/ClassDialogs.h"

class CKolvarDoc;
class CAbort;
class CAbmischTab;
class CAbmischTab_User;
class CFileCompareTabDlg;

class CAbmischTabCtrl : public CKolVarLabTabCtrl {
  Q_OBJECT
 public:
  explicit CAbmischTabCtrl(QWidget* parent = nullptr);
  ~CAbmischTabCtrl() override;

  // Constructs the pages for the document; CreatePages then loads the comparison (with the
  // progress given) and hands its data to the mixing page.
  void Setup(CKolvarDoc& doc, CAbort* progress) {
    m_doc = &doc;
    m_progress = progress;
  }
  void InitPages() override;
  void CreatePages(void* context, int option) override;
  void Refresh() override { UpdatePages(); }
  // The exchange to the tab now selected.
  void UpdatePages() override;
  void LayoutPages() override {}

  bool ComparisonCancelled() const { return m_cancelled; }
  CFileCompareTabDlg* comparisonPage() const { return m_comparison; }
  CAbmischTab* mixingPage() const { return m_mixing; }
  CAbmischTab_User* userPage() const { return m_user; }
  CAbmischTab_User* resultsFilePage() const { return m_resultsFile; }
  kv::mixing::CMixingExchange* exchange() const { return m_exchange.get(); }

 private:
  CKolvarDoc* m_doc = nullptr;
  CAbort* m_progress = nullptr;
  CFileCompareTabDlg* m_comparison = nullptr;
  CAbmischTab* m_mixing = nullptr;
  CAbmischTab_User* m_user = nullptr;
  CAbmischTab_User* m_resultsFile = nullptr;
  std::unique_ptr<kv::mixing::CMixingExchange> m_exchange;
  bool m_cancelled = false;
  bool m_created = false;
};

class CAbmischDialog : public QDialog {
  Q_OBJECT
 public:
  CAbmischDialog(CKolvarDoc& doc, QWidget* parent = nullptr);
  // Builds the pages; false (and the close-at-once flag set) when the comparison was cancelled.
  bool OnInitDialog(CAbort* progress);
  bool CloseAtOnce() const { return m_closeAtOnce; }
  CAbmischTabCtrl& tabs() { return *m_tabs; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  CKolvarDoc& m_doc;
  CAbmischTabCtrl* m_tabs;
  bool m_closeAtOnce = false;
};

// The project view's command "Strecken Abmischung": refuses projects of more than 2000
// channels, else opens the window (which deletes itself when closed). The window, or none.
// A second command on a project whose window is open brings that window to the front.
CAbmischDialog* RunMixingCommand(CKolvarDoc& doc, QWidget* parent);
// The open load-mixing window of a project, or none.
CAbmischDialog* OpenMixingWindow(const CKolvarDoc& doc);
