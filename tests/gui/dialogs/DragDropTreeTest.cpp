// The drag-and-drop tree: the drag and drop bits, the actions by keys, subtree copies with
// their notifications.
#include "DialogTestSupport.h"
#include "gui/dialogs/DragDropTree.h"

namespace {

// Copies subtrees within and between two trees and records the notifications they send. Both trees
// report into one list, so its order shows insertions and removals across them. A move takes two
// steps: DropItem on the receiving tree makes the copy, then RemoveMoved on the source tree takes
// the original away. The fixture builds its items through the notifying insert and empties the
// list afterwards, so each test sees only its own notices.
struct Notice {
  int code;
  QString text;
  QTreeWidgetItem* parent;
};

class DragDropTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CDragDropTreeCtrl* t : {&a, &b})
      QObject::connect(t, &CDragDropTreeCtrl::notify, [this](int code, QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                                          QTreeWidgetItem*, quintptr, quintptr) {
        // The item is read for insertions only; a removal is recorded with an empty text and is
        // recognised by its parent.
        notices.push_back({code, code == kNotifyInserted ? item->text(0) : QString(), parent});
      });
    macro = a.InsertItemNotify(nullptr, "Makro", nullptr, {}, kDragDropCanDrag | kDragDropAcceptsDrop, 0, 0);
    step1 = a.InsertItemNotify(macro, "Schritt 1", nullptr, {}, kDragDropCanDrag, 0, 0);
    step2 = a.InsertItemNotify(macro, "Schritt 2", step1, {}, kDragDropCanDrag | kDragDropAcceptsDrop, 0, 0);
    a.InsertItemNotify(step2, "Unterschritt", nullptr, {}, kDragDropCanDrag, 0, 0);
    target = b.InsertItemNotify(nullptr, "Ziel", nullptr, {}, kDragDropAcceptsDrop, 0, 0);
    // Neither bit is set, so this item refuses drops.
    closed = b.InsertItemNotify(nullptr, "Gesperrt", nullptr, {}, 0, 0, 0);
    notices.clear();
  }
  CDragDropTreeCtrl a, b;
  QTreeWidgetItem *macro, *step1, *step2, *target, *closed;
  std::vector<Notice> notices;
};

TEST_F(DragDropTreeTest, ActionsFollowTheTreeAndTheKeys) {
  // With true as the first argument a plain drag moves and Ctrl copies; with false a plain drag
  // copies and Shift moves.
  EXPECT_EQ(CDragDropTreeCtrl::ActionFor(true, Qt::NoModifier), Qt::MoveAction);
  EXPECT_EQ(CDragDropTreeCtrl::ActionFor(true, Qt::ControlModifier), Qt::CopyAction);
  EXPECT_EQ(CDragDropTreeCtrl::ActionFor(false, Qt::NoModifier), Qt::CopyAction);
  EXPECT_EQ(CDragDropTreeCtrl::ActionFor(false, Qt::ShiftModifier), Qt::MoveAction);
  EXPECT_EQ(a.GetSiblingIndex(step1), 0);
  EXPECT_EQ(a.GetSiblingIndex(step2), 1);
  a.ExpandAll();
  EXPECT_TRUE(step2->isExpanded());
}

TEST_F(DragDropTreeTest, AMovedSubtreeIsCopiedItemByItemAndTheOriginalGoes) {
  ASSERT_TRUE(b.DropItem(&a, step2, target));
  ASSERT_EQ(target->childCount(), 1);
  EXPECT_EQ(target->child(0)->text(0), "Schritt 2");
  EXPECT_EQ(target->child(0)->child(0)->text(0), "Unterschritt");
  EXPECT_EQ(CDragDropTreeCtrl::ItemData(target->child(0)), kDragDropCanDrag | kDragDropAcceptsDrop);
  a.RemoveMoved(step2);
  // Two insertions but one removal: copying reports every item, while removing reports the top
  // item of the subtree once.
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].code, kNotifyInserted);
  EXPECT_EQ(notices[0].text, "Schritt 2");
  EXPECT_EQ(notices[1].text, "Unterschritt");
  EXPECT_EQ(notices[2].code, kNotifyRemoved);
  EXPECT_EQ(notices[2].parent, macro);
  EXPECT_EQ(macro->childCount(), 1);
}

TEST_F(DragDropTreeTest, RefusingItemsAndDropsIntoTheOwnSubtree) {
  EXPECT_FALSE(b.DropItem(&a, step1, closed));
  // The refusal comes before anything is inserted, so no half-made copy is left or reported.
  EXPECT_TRUE(notices.empty());
  // Onto its own child: the subtree is copied once, without copying the copy.
  ASSERT_TRUE(a.DropItem(&a, macro, step2));
  // Index 0 is the "Unterschritt" that was there before; the copy is appended after it.
  QTreeWidgetItem* copy = step2->child(1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(0), "Makro");
  ASSERT_EQ(copy->childCount(), 2);
  EXPECT_EQ(copy->child(1)->text(0), "Schritt 2");
  EXPECT_EQ(copy->child(1)->childCount(), 1);  // "Unterschritt" only
  // One notice for each copied item: "Makro", "Schritt 1", "Schritt 2" and "Unterschritt". The
  // copy hangs below an item that is itself being copied, so following the live children would
  // raise this number.
  EXPECT_EQ(notices.size(), 4u);
  a.show();
  a.ExpandAll();
  kvtest::SaveScreen(&a, "drag-drop-tree");
}

}  // namespace
