#pragma once
// CXTabCtrl: a tab widget whose tabs can be disabled. Each tab carries a page widget (the tab
// widget shows it, the dialog that made the page owns it). A disabled tab shows its caption
// greyed and cannot be chosen: a click on it, or a programmatic switch to it, leaves the
// previous tab selected and its page shown.
//
//   CXTabCtrl tabs;  tabs.AddTab(page, "Datei 1");  tabs.EnableTab(1, false);
//
// Indices outside the tabs are ignored (false from the queries).
#include <QTabWidget>
#include <vector>

namespace kvgui {

class CXTabCtrl : public QTabWidget {
  Q_OBJECT
 public:
  explicit CXTabCtrl(QWidget* parent = nullptr);

  // Appends a tab; the first page shown, later ones hidden until chosen. The new index.
  int AddTab(QWidget* page, const QString& caption, int image = -1);
  void EnableTab(int index, bool enabled);
  bool IsTabEnabled(int index) const;
  bool DeleteTab(int index);
  void DeleteAllTabs();
  // False for a disabled tab; true when it is selected already or has been selected.
  bool SelectTab(int index);
  int PreviousSelection() const { return m_previous; }

 private:
  void onCurrentChanged(int index);
  std::vector<bool> m_enabled;
  int m_previous = 0;
  bool m_reverting = false;
};

}  // namespace kvgui
