/*
 * Drags a branch by copying it at the drop and, for a move, deleting the original afterwards.
 * startDrag notes the tree and the item in two file-wide variables and then waits in the drag
 * loop; meanwhile the tree under the pointer runs the enter, move and drop handlers. The drop
 * handler finds the item through those variables, copies it with a signal per new item, and sets
 * the action that startDrag gets back.
 */
#include "gui/dialogs/DragDropTree.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>

namespace {
// The format only marks a drag as one of ours; its data stays empty, because the item itself is
// passed by pointer within the process.
constexpr const char* kMime = "application/x-kolvar-tree-item";
// The tree the running drag started in: the drop side finds its selected item there.
QPointer<CDragDropTreeCtrl>& DragSource() {
  // A QPointer turns null by itself if the source tree is destroyed.
  static QPointer<CDragDropTreeCtrl> source;
  return source;
}
// Its item, valid while the drag runs (the tree cannot change under a running drag).
QTreeWidgetItem*& DragItem() {
  static QTreeWidgetItem* item = nullptr;
  return item;
}
}  // namespace

CDragDropTreeCtrl::CDragDropTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
}

int CDragDropTreeCtrl::ItemData(const QTreeWidgetItem* item) {
  return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void CDragDropTreeCtrl::SetItemData(QTreeWidgetItem* item, int data) {
  item->setData(0, Qt::UserRole, data);
}

QTreeWidgetItem* CDragDropTreeCtrl::InsertItemNotify(QTreeWidgetItem* parent, const QString& text,
                                                     QTreeWidgetItem* after, const QIcon& icon,
                                                     int data, quintptr value1, quintptr value2) {
  // With a null `after` the new item becomes the first among its siblings, not the last.
  QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(this, after);
  item->setText(0, text);
  item->setIcon(0, icon);
  SetItemData(item, data);
  // Sent last, so a listener finds the text, icon and data already in place.
  emit notify(kNotifyInserted, item, parent, after, value1, value2);
  return item;
}

void CDragDropTreeCtrl::ExpandBranch(QTreeWidgetItem* item) {
  if (!item) return;
  item->setExpanded(true);
  for (int i = 0; i < item->childCount(); ++i) ExpandBranch(item->child(i));
}

void CDragDropTreeCtrl::ExpandAll() {
  for (int i = 0; i < topLevelItemCount(); ++i) ExpandBranch(topLevelItem(i));
}

int CDragDropTreeCtrl::GetSiblingIndex(QTreeWidgetItem* item) const {
  if (!item) return 0;
  QTreeWidgetItem* parent = item->parent();
  const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
  if (index >= 0) return index;
  return parent ? parent->childCount() : topLevelItemCount();
}

Qt::DropAction CDragDropTreeCtrl::ActionFor(bool sameTree, Qt::KeyboardModifiers keys) {
  if (sameTree) return keys & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
  return keys & Qt::ShiftModifier ? Qt::MoveAction : Qt::CopyAction;
}

QTreeWidgetItem* CDragDropTreeCtrl::CopyTree(QTreeWidgetItem* from, QTreeWidgetItem* to,
                                             QTreeWidgetItem* stop, CDragDropTreeCtrl* source) {
  // Picks the present last sibling, so the copy is appended; an empty level gives null, and the
  // copy is then its first item.
  QTreeWidgetItem* after = to ? (to->childCount() ? to->child(to->childCount() - 1) : nullptr)
                              : (topLevelItemCount() ? topLevelItem(topLevelItemCount() - 1) : nullptr);
  // The two values tell the listener which tree and which original the copy came from; the
  // original still exists at this point, even in a move.
  QTreeWidgetItem* copy = InsertItemNotify(to, from->text(0), after, from->icon(0), ItemData(from),
                                           reinterpret_cast<quintptr>(source),
                                           reinterpret_cast<quintptr>(from));
  // The topmost copy is remembered through the whole recursion. Dropping A on its own child B puts
  // the copy A' under B; when the walk reaches B it finds A' among the children and skips it,
  // where it would otherwise copy without end.
  if (!stop) stop = copy;
  // The children as they were before the copy joined them.
  QList<QTreeWidgetItem*> children;
  for (int i = 0; i < from->childCount(); ++i)
    if (from->child(i) != stop) children << from->child(i);
  for (QTreeWidgetItem* c : children) CopyTree(c, copy, stop, source);
  return copy;
}

bool CDragDropTreeCtrl::DropItem(CDragDropTreeCtrl* source, QTreeWidgetItem* item, QTreeWidgetItem* target) {
  if (!source || !item) return false;
  // Checked before anything is inserted, so a refused drop leaves the tree unchanged and sends no
  // signal.
  if (target && !(ItemData(target) & kDragDropAcceptsDrop)) return false;
  CopyTree(item, target, nullptr, source);
  return true;
}

void CDragDropTreeCtrl::RemoveMoved(QTreeWidgetItem* item) {
  // The parent has to be read before the delete. The subtree goes with the item, and the one
  // signal stands for the whole branch.
  QTreeWidgetItem* parent = item->parent();
  delete item;
  emit notify(kNotifyRemoved, item, parent, nullptr, 0, 0);
}

void CDragDropTreeCtrl::startDrag(Qt::DropActions) {
  QTreeWidgetItem* item = currentItem();
  if (!item || !(ItemData(item) & kDragDropCanDrag)) return;
  // Both must be set before exec, which returns only when the drag is over: the handlers that read
  // them run inside that call.
  DragSource() = this;
  DragItem() = item;
  auto* drag = new QDrag(this);
  auto* mime = new QMimeData;
  mime->setData(kMime, QByteArray());
  drag->setMimeData(mime);
  const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
  DragSource() = nullptr;
  DragItem() = nullptr;
  // By now the copy is complete. A cancelled or refused drag returns another action, and the
  // original stays.
  if (done == Qt::MoveAction) RemoveMoved(item);
}

void CDragDropTreeCtrl::dragEnterEvent(QDragEnterEvent* e) {
  if (!e->mimeData()->hasFormat(kMime)) return e->ignore();
  // The source tree is not considered yet; dragMoveEvent chooses the action again with it.
  e->setDropAction(e->modifiers() & Qt::ShiftModifier ? Qt::MoveAction : Qt::CopyAction);
  e->accept();
}

void CDragDropTreeCtrl::dragMoveEvent(QDragMoveEvent* e) {
  if (!e->mimeData()->hasFormat(kMime)) return e->ignore();
  const QPoint pos = e->position().toPoint();
  QTreeWidgetItem* over = itemAt(pos);
  // Opens the item under the pointer so that deeper targets can be reached, even if this item
  // takes no drops itself.
  if (over) over->setExpanded(true);
  // Empty space has no item and is accepted: a drop there goes to the top level.
  if (over && !(ItemData(over) & kDragDropAcceptsDrop)) {
    e->ignore();
  } else {
    e->setDropAction(ActionFor(DragSource() == this, e->modifiers()));
    e->accept();
  }
  // Near an edge the tree scrolls a line or a column.
  const QRect r = viewport()->rect();
  // In a viewport 200 pixels high the bottom is 199, so y from 189 scrolls down and y up to 10
  // scrolls up. The axes are tested separately, so a corner scrolls both ways, whether or not a
  // drop is accepted there.
  if (pos.y() >= r.bottom() - 10)
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  else if (pos.y() <= r.top() + 10)
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (pos.x() <= r.left() + 10)
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  else if (pos.x() >= r.right() - 10)
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void CDragDropTreeCtrl::dropEvent(QDropEvent* e) {
  CDragDropTreeCtrl* source = DragSource();
  // The format alone is not enough: a drag from another process could carry it, but no source is
  // recorded here then.
  if (!e->mimeData()->hasFormat(kMime) || !source) return e->ignore();
  QTreeWidgetItem* target = itemAt(e->position().toPoint());
  QTreeWidgetItem* item = DragItem();
  if (!DropItem(source, item, target)) return e->ignore();
  // This action is what exec returns in startDrag, so it decides whether the original is deleted;
  // it is set only once the copy has succeeded.
  e->setDropAction(ActionFor(source == this, e->modifiers()));
  e->accept();
}
