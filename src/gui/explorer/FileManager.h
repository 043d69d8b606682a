#pragma once
// Two dialogs of files. CFileselect has no form of its own: running it shows nothing and comes
// back as Cancel. CFileManager shows the drives, folders and files in a tree (956) with a frame
// (959) whose text (960) describes the selected entry; entries can be dragged within the tree,
// and a drop only opens the folder under the cursor, so no file is moved by accident.
#include "gui/framework/DialogBase.h"
#include "gui/explorer/DirTreeCtrl.h"

class QLabel;

class CFileselect : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CFileselect(QWidget* parent = nullptr);

 protected:
  // There is nothing to select in: the dialog does not open.
  bool onInitDialog() override { return false; }
};

// The file manager's tree: the explorer's listing, with drops that only expand.
class CFileManagerTree : public CDirTreeCtrl {
  Q_OBJECT
 public:
  explicit CFileManagerTree(QWidget* parent = nullptr);
  // What a drop at `pos` (viewport coordinates) does: expands the folder there, if any.
  void DropAt(const QPoint& pos);

 protected:
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
};

class CFileManager : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CFileManager(QWidget* parent = nullptr);
  CFileManagerTree& Tree() { return *m_tree; }
  QString Description() const;

 protected:
  bool onInitDialog() override;

 private:
  void OnSelectionChanged();
  CFileManagerTree* m_tree;
  QLabel* m_info;
};
