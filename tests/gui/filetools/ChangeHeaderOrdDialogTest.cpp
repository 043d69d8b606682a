// Dialog 266 as a person uses it: channels picked in the left list, moved, OK, and the headers
// rewritten in that order.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/documents/KolvarDoc.h"
#include "core/filetools/FiletoolsFixture.h"
#include "gui/filetools/ChangeHeaderOrdDialog.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"

namespace {

// Reorders the channels of a small series file through the dialog and compares the file's bytes
// before and after. The document lists the file, CChangeHeaderOrd takes its channels from there,
// and the dialog edits the order held by that object. OK only settles the order; the file changes
// when ApplyChannelOrder is called afterwards.
void select(QListWidget* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (int r : rows) list->item(r)->setSelected(true);
}

TEST(ChannelReorderWindow, PickedOrderIsWrittenOnOK) {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  doc.m_folder = dir.path().string() + "/";
  ftest::writeSeries(dir / "A.RMS", 100, 5, 20, [](std::uint64_t s, int c) { return double(s) + c; });
  CInputfileinfo r;
  r.FileName = "A.RMS";
  r.FormatCode = 100;
  doc.m_files.push_back(r);
  const std::string original = kvtest::readBytes(dir / "A.RMS");
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);

  // Starts at 1, so the 0 checked below must have been set by the constructor.
  int failed = 1;
  CChangeHeaderOrd reorder(&doc, &failed);
  ASSERT_EQ(failed, 0);
  CChangeHeaderOrdDialog dialog(reorder);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QListWidget* left = dialog.RemainingList();
  QListWidget* right = dialog.NewOrderList();
  ASSERT_EQ(left->count(), 5);
  EXPECT_EQ(left->item(0)->text(), "001 Ch1");
  EXPECT_FALSE(dialog.Button(104)->isEnabled());

  // Channels 4 and 2 by double-click and button, then 2 moved above 4.
  left->setFocus();
  // The button depends on the left list having the focus, and the events must be processed before
  // it is seen as enabled.
  QApplication::processEvents();
  EXPECT_TRUE(dialog.Button(104)->isEnabled());
  select(left, {3});
  QTest::mouseClick(dialog.Button(104), Qt::LeftButton);
  // Channel 4 has left the list, which now holds 1, 2, 3 and 5, so row 1 is channel 2. The
  // position must be taken after that move.
  const QPoint second = left->visualItemRect(left->item(1)).center();
  QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, second);
  QTest::mouseDClick(left->viewport(), Qt::LeftButton, {}, second);
  ASSERT_EQ(right->count(), 2);
  // The right list reads 4, 2; moving row 1 up makes it 2, 4, and the selection travels with the
  // entry.
  select(right, {1});
  QTest::mouseClick(dialog.Button(192), Qt::LeftButton);
  EXPECT_EQ(right->item(0)->text(), "002 Ch2");
  EXPECT_TRUE(right->item(0)->isSelected());
  kvtest::SaveScreen(&dialog, "ChangeHeaderOrdDialog");

  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  // The picked channels come first, then those never moved in their old order: 2, 4 and then 1, 3,
  // 5.
  EXPECT_EQ(reorder.Order(), (std::vector<unsigned>{2, 4, 1, 3, 5}));
  reorder.ApplyChannelOrder();
  const std::string now = kvtest::readBytes(dir / "A.RMS");
  // Each of the 5 channels has a 168-byte header after the first 256 bytes, 1096 in all, so
  // reordering must not change the size.
  ASSERT_EQ(now.size(), 256u + 5 * 168);
  // The first header is now the old second one, which began at 256 + 168 = 424.
  EXPECT_EQ(now.substr(256, 168), original.substr(256 + 168, 168));
  EXPECT_TRUE(report.requests().empty());
}

TEST(ChannelReorderWindow, CancelWritesNothing) {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  doc.m_folder = dir.path().string() + "/";
  ftest::writeSeries(dir / "A.RMS", 100, 3, 20, [](std::uint64_t s, int c) { return double(s) + c; });
  CInputfileinfo r;
  r.FileName = "A.RMS";
  r.FormatCode = 100;
  doc.m_files.push_back(r);
  const std::string original = kvtest::readBytes(dir / "A.RMS");
  int failed = 1;
  CChangeHeaderOrd reorder(&doc, &failed);
  CChangeHeaderOrdDialog dialog(reorder);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  // A channel is really moved before Cancel, so the unchanged bytes show that moves stay in the
  // dialog.
  select(dialog.RemainingList(), {2});
  QTest::mouseClick(dialog.Button(104), Qt::LeftButton);
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(kvtest::readBytes(dir / "A.RMS"), original);
  EXPECT_FALSE(std::filesystem::exists(dir / "A.ORG"));
}

}  // namespace
