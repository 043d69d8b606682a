#pragma once
// A tree whose items are dragged with their subtrees within the tree or into another such
// tree. The owner marks per item whether it may be dragged (bit 1 of the item data) and whether
// it takes drops (bit 2), and hears of every inserted item (code 256) and of every item removed
// after a move (code 512) through signals, so that it can keep its own data in step.
#include <QTreeWidget>

inline constexpr int kDragDropCanDrag = 1;
inline constexpr int kDragDropAcceptsDrop = 2;
inline constexpr int kNotifyInserted = 256;
inline constexpr int kNotifyRemoved = 512;

class CDragDropTreeCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CDragDropTreeCtrl(QWidget* parent = nullptr);

  // The owner's item data (the drag and drop bits live in it).
  static int ItemData(const QTreeWidgetItem* item);
  static void SetItemData(QTreeWidgetItem* item, int data);

  QTreeWidgetItem* InsertItemNotify(QTreeWidgetItem* parent, const QString& text,
                                    QTreeWidgetItem* after, const QIcon& icon, int data,
                                    quintptr value1, quintptr value2);
  void ExpandAll();
  void ExpandBranch(QTreeWidgetItem* item);
  // The 0-based place among its siblings; the parent's child count when not found.
  int GetSiblingIndex(QTreeWidgetItem* item) const;

  // Within one tree a drag moves (Ctrl copies); between trees it copies (Shift moves).
  static Qt::DropAction ActionFor(bool sameTree, Qt::KeyboardModifiers keys);
  // Copies `item` with its subtree under `target` (top level when null) as its last child;
  // false when the target takes no drops. The copy never copies itself.
  bool DropItem(CDragDropTreeCtrl* source, QTreeWidgetItem* item, QTreeWidgetItem* target);
  // After a move: the dragged item goes and the owner is told.
  void RemoveMoved(QTreeWidgetItem* item);

 signals:
  // code 256: inserted (item, parent, after, value1, value2); code 512: removed (the item is
  // already gone; only its former parent is valid).
  void notify(int code, QTreeWidgetItem* item, QTreeWidgetItem* parent, QTreeWidgetItem* after,
              quintptr value1, quintptr value2);

 protected:
  void startDrag(Qt::DropActions supported) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  QTreeWidgetItem* CopyTree(QTreeWidgetItem* from, QTreeWidgetItem* to, QTreeWidgetItem* stop,
                            CDragDropTreeCtrl* source);
};
