// The embedded table: laid over a placeholder of its owner, it follows the placeholder, passes
// on the cell-modified, focus-leaving and double-click notifications under the placeholder's
// id, and keeps Return and Escape away from the owner's buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "../shell/TestScreens.h"
#include "gui/grid/GridDlg.h"
#include "gui/grid/InPlaceEdit.h"

namespace {

using kvgui::CGridDlg;

// Records what CGridDlg reports through gridNotify and compares it with what was done to the table
// inside. Owner builds a shown dialog with the table laid over a placeholder, and its connection
// appends each report to `received`. The tests then send mouse and key events to the inner grid's
// viewport or editor, call settle() and search that list by code and cell. The last test does
// without Owner and creates the table directly on a plain widget.
struct Forwarded {
  int id;
  int code;
  CCellID cell;
  QWidget* sender;
};

// An owner as the program's dialogs are: a placeholder with id 1234 in a layout, OK as the
// default button.
struct Owner {
  QDialog dialog;
  // Placeholder and button are heap children of the dialog, which deletes them.
  QWidget* placeholder = new QWidget(&dialog);
  QPushButton* ok = new QPushButton("OK", &dialog);
  // A member, not a heap object: declared after the dialog, it is destroyed first and so leaves
  // its parent before the dialog deletes its children.
  CGridDlg table;
  std::vector<Forwarded> received;

  Owner() {
    // Set before CreateOnControl(), which takes the id over as PlaceholderId.
    kvgui::SetControlId(placeholder, 1234);
    placeholder->setMinimumSize(300, 200);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(placeholder, 1);
    layout->addWidget(ok);
    // Return in a QDialog presses the default button; a Return that escaped from the table would
    // close the owner.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(&table, &CGridDlg::gridNotify, [this](int id, int code, CCellID cell, QWidget* sender) {
      received.push_back({id, code, cell, sender});
    });
    table.CreateOnControl(placeholder, &dialog);
    table.InitGrid(4, 3, 1, 1);
    // Four rows of 22 and three columns of 80 make 88 by 240 pixels, which fits the placeholder's
    // minimum size, so the cells can be clicked without scrolling.
    for (int r = 0; r < 4; ++r) table.Grid->SetRowHeight(r, 22);
    for (int c = 0; c < 3; ++c) table.Grid->SetColumnWidth(c, 80);
    table.SetItemText(0, 1, "Wert");
    table.SetItemText(0, 2, "Einheit");
    dialog.resize(360, 280);
    dialog.show();
    // Focus changes and key presses need an active window.
    QApplication::setActiveWindow(&dialog);
    (void)QTest::qWaitForWindowExposed(&dialog);
  }

  // In viewport coordinates, ready for QTest's mouse calls; the cell has to be scrolled into view.
  QPoint centreOf(int row, int column) {
    CGridRect r;
    table.Grid->GetCellRect(row, column, r);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Several rounds, because handling one event may post the next, as with layout and focus
  // changes.
  void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

TEST(GridDlg, LiesOverThePlaceholderAndFollowsIt) {
  Owner o;
  EXPECT_TRUE(o.table.IsCreated());
  EXPECT_EQ(o.table.PlaceholderId, 1234);
  // Both geometries are relative to the dialog, so they can be compared directly; the inner grid's
  // is relative to the table and starts at (0, 0).
  EXPECT_EQ(o.table.geometry(), o.placeholder->geometry());
  EXPECT_EQ(o.table.Grid->geometry(), QRect(QPoint(0, 0), o.placeholder->size()));
  EXPECT_TRUE(o.table.CreateOnControl(o.ok, &o.dialog));  // a second call changes nothing
  EXPECT_EQ(o.table.PlaceholderId, 1234);

  o.dialog.resize(500, 420);
  o.settle();
  EXPECT_EQ(o.table.geometry(), o.placeholder->geometry());
  EXPECT_EQ(o.table.Grid->size(), o.placeholder->size());
  kvtest::SaveScreen(&o.dialog, "griddlg-owner");
}

TEST(GridDlg, EditedCellArrivesUnderThePlaceholdersIdAndReturnDoesNotCloseTheOwner) {
  Owner o;
  QWidget* viewport = o.table.Grid->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, o.centreOf(2, 1));
  o.settle();
  // The first click moves the focus to the cell, the second one on the focused cell opens the
  // editor.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, o.centreOf(2, 1));
  o.settle();
  kvgui::CInPlaceEdit* editor = o.table.Grid->inPlaceEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText("12,5");
  QTest::keyClick(editor, Qt::Key_Return);
  o.settle();

  EXPECT_TRUE(o.dialog.isVisible());
  // Accepting would give 1. Rejecting gives 0, the same as the starting value, so it is the
  // visibility check that rules that out.
  EXPECT_EQ(o.dialog.result(), 0);
  // The comma typed is read as the decimal point.
  EXPECT_DOUBLE_EQ(o.table.GetItemDouble(2, 1), 12.5);
  const auto modified = std::find_if(o.received.begin(), o.received.end(),
                                     [](const Forwarded& f) { return f.code == kGridCellModified; });
  ASSERT_NE(modified, o.received.end());
  EXPECT_EQ(modified->id, 1234);
  EXPECT_EQ(modified->sender, o.placeholder);
  EXPECT_EQ(modified->cell, CCellID(2, 1));
  // Other codes of the inner grid must not reach the owner.
  for (const Forwarded& f : o.received)
    EXPECT_TRUE(f.code == kGridCellModified || f.code == kGridFocusLeaving || f.code == kGridDoubleClick)
        << f.code;

  // Escape on the grid itself does not cancel the owner either.
  QTest::keyClick(o.table.Grid, Qt::Key_Escape);
  o.settle();
  EXPECT_TRUE(o.dialog.isVisible());
  kvtest::SaveScreen(&o.dialog, "griddlg-edited");
}

TEST(GridDlg, DoubleClickAndFocusLeavingAreForwardedWithTheirCells) {
  Owner o;
  QWidget* viewport = o.table.Grid->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, o.centreOf(1, 1));
  o.settle();
  // Clicking another cell takes the focus from (1, 1), which is reported with the cell being left,
  // not the new one.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, o.centreOf(3, 2));
  o.settle();
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, o.centreOf(3, 2));
  o.settle();
  bool left = false, doubled = false;
  for (const Forwarded& f : o.received) {
    EXPECT_EQ(f.id, 1234);
    if (f.code == kGridFocusLeaving && f.cell == CCellID(1, 1)) left = true;
    if (f.code == kGridDoubleClick && f.cell == CCellID(3, 2)) doubled = true;
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(doubled);
}

TEST(GridDlg, WithoutPlaceholderItUsesItsOwnIdAndPlacementBeforeCreationDoesNothing) {
  QWidget owner;  // before the table, which it outlives
  owner.resize(300, 300);
  CGridDlg table;
  // Before creation the call must be ignored.
  table.MoveTo(QRect(10, 10, 100, 100));
  EXPECT_FALSE(table.IsCreated());
  EXPECT_NE(table.geometry(), QRect(10, 10, 100, 100));

  kvgui::SetControlId(&table, 77);
  std::vector<Forwarded> received;
  QObject::connect(&table, &CGridDlg::gridNotify, [&](int id, int code, CCellID cell, QWidget* sender) {
    received.push_back({id, code, cell, sender});
  });
  ASSERT_TRUE(table.CreateAt(QRect(10, 20, 200, 150), &owner));
  EXPECT_EQ(table.geometry(), QRect(10, 20, 200, 150));
  table.InitGrid(3, 3, 1, 1);
  // Emitted by hand to test the forwarding alone. The connections are direct, so the list can be
  // read at once, and with no placeholder the table itself is the sender, under its own id 77.
  emit table.Grid->notification(kGridCellModified, CCellID(1, 1));
  emit table.Grid->notification(kGridBeginEdit, CCellID(1, 1));  // not passed on
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, 77);
  EXPECT_EQ(received[0].sender, &table);
}

}  // namespace
