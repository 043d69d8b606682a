#pragma once
// A view that is nothing but the explorer tree: it lists the drives with their files when it
// is made and gives the tree its whole area.
#include <QWidget>

class CDirTreeCtrl;

class CTreeExplorer : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTreeControlId = 1002;
  explicit CTreeExplorer(QWidget* parent = nullptr);
  CDirTreeCtrl& GetTreeCtrl() { return *m_tree; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  CDirTreeCtrl* m_tree;
};
