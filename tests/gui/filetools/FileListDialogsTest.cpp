// Dialogs 280 and 292 as a person uses them: files added (a path already listed refused, the
// last file type remembered), removed, and plot files chosen for closing.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "gui/filetools/FileListDialogs.h"
#include "gui/shell/TestScreens.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"

namespace {

using Names = std::vector<std::string>;

TEST(FileListText, EntriesAreThePiecesALineFeedEnds) {
  const std::pair<const char*, Names> cases[] = {
      {"", {}}, {"a\nb\n", {"a", "b"}}, {"a\nb", {"a"}}, {"\n", {""}}, {"/x/y.tim\n", {"/x/y.tim"}}};
  for (const auto& [text, entries] : cases) {
    EXPECT_EQ(SplitFileListText(text), entries) << text;
    EXPECT_EQ(SplitFileListText(JoinFileListText(entries)), entries) << text;
  }
}

void clickItem(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

TEST(FileListWindows, AddingRefusesListedPathsAndRemembersTheType) {
  kv::Profile::user().removeKey("Last_used", "RPC-DataExtension");
  kv::ScriptedUserReport report;
  CAddFileDlg dialog(nullptr, &report);
  QStringList answers{"", "  /rig/a.TIM2  ", "/rig/a.TIM", "/RIG/A.tim2", "/rig/b.rsp", "/rig/c.tim"};
  std::vector<std::string> filters;
  dialog.chooseFile = [&](QWidget*, const std::string& filter, const QString&) {
    filters.push_back(filter);
    return answers.takeFirst();
  };
  ASSERT_TRUE(dialog.onInitDialog());  // an empty list opens the chooser at once: cancelled
  EXPECT_EQ(filters.size(), 1u);
  EXPECT_EQ(dialog.List()->count(), 0);
  EXPECT_FALSE(kv::Profile::user().hasKey("Last_used", "RPC-DataExtension"));
  dialog.show();
  for (int i = 0; i < 5; ++i) QTest::mouseClick(dialog.Button(776), Qt::LeftButton);
  ASSERT_EQ(dialog.List()->count(), 3);
  EXPECT_EQ(dialog.List()->item(0)->text(), "/rig/a.TIM2");  // trimmed
  EXPECT_EQ(report.requests().size(), 2u);                   // a.TIM and A.tim2 were refused
  // Every RPC III type stands first; after the RSP file its pair comes next, in capitals.
  const std::string all = "RPC III (*.TIM *.RSP *.DRV *.DES *.WDR)|*.TIM;*.RSP;*.DRV;*.DES;*.WDR|";
  EXPECT_EQ(filters.back().substr(0, all.size() + 30), all + "RPC-RESPONSE (*.RSP)|*.RSP|RPC");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "RPC-DataExtension", ""), "*.tim");
  kvtest::SaveScreen(&dialog, "AddFileDlg");

  clickItem(dialog.List(), 1);
  QTest::mouseClick(dialog.Button(775), Qt::LeftButton);
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dialog.GetFileList(), "/rig/a.TIM2\n/rig/c.tim\n");
}

TEST(FileListWindows, CancelKeepsTheListTextAndRemoveAllEmptiesIt) {
  CAddFileDlg dialog;
  dialog.SetFileList("/a.tim\n/b.tim\n/c");
  dialog.chooseFile = [](QWidget*, const std::string&, const QString&) { return QString(); };
  ASSERT_TRUE(dialog.onInitDialog());
  EXPECT_EQ(dialog.List()->count(), 2);
  dialog.show();
  QTest::mouseClick(dialog.Button(777), Qt::LeftButton);
  EXPECT_EQ(dialog.List()->count(), 0);
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  EXPECT_EQ(dialog.GetFileList(), "/a.tim\n/b.tim\n/c");
}

TEST(FileListWindows, ClosingChosenPlotFilesFromTheLast) {
  struct Case {
    std::vector<int> clicks;
    bool doubleClickLast;
    std::vector<int> removed;
    bool all;
  };
  const Case cases[] = {{{1}, false, {1}, false},
                        {{0, 2}, false, {2, 0}, false},
                        {{0, 1, 2}, false, {}, true},
                        {{0}, true, {0}, false}};  // a double click closes with the clicks' selection
  for (const Case& c : cases) {
    std::vector<int> removed;
    CCloseFileDlg dialog([&](int i) { removed.push_back(i); });
    for (const char* f : {"/d/a.rsp", "/d/b.rsp", "/d/c.rsp"}) dialog.AddFile(f);
    ASSERT_TRUE(dialog.onInitDialog());
    dialog.show();
    for (int row : c.clicks) clickItem(dialog.List(), row);
    // The offscreen platform does not turn two clicks into a double click; the list's signal
    // stands for it.
    if (c.doubleClickLast) emit dialog.List()->itemDoubleClicked(dialog.List()->item(1));
    else QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    if (c.clicks.size() == 1 && !c.doubleClickLast) kvtest::SaveScreen(&dialog, "CloseFileDlg");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(dialog.CloseAll(), c.all);
  }
}

}  // namespace
