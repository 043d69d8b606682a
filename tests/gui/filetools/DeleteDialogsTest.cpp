// Dialogs 205 and 347 as a person uses them: folder by Browse, kinds ticked, a pattern typed,
// files clicked off the confirmation list, and only what is left deleted.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "gui/filetools/DeleteDialogs.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"
#include "gui/framework/UserInput.h"

namespace {

namespace fs = std::filesystem;

using kvtest::ui::press;

// A click on the box itself, where a person clicks.
void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Sets up five small files that the tests try to delete through the dialog and its confirmation
// box. The main dialog gathers the matches when OK is pressed and calls runBox from inside that
// press. The hook plays the person at the box, and its return value decides whether the deletion
// goes ahead. Browse has to come before OK, since the dialog starts in the process's current
// directory. The checks afterwards look at the disk as well as at the dialog's own count.
struct Folder {
  kvtest::TempDir dir;
  Folder() {
    for (const char* f : {"a.VW1", "b.ev2", "c.FV3", "x.tmp", "keep.RSP"}) kvtest::writeBytes(dir / f, "x");
  }
};

TEST(DeleteWindows, OnlyTheFilesLeftInTheListAreDeleted) {
  Folder f;
  CDelete dialog;
  dialog.chooseFolder = [&](QWidget*, const QString&) { return QString::fromStdString(f.dir.path().string()); };
  QString chosen, resumed;
  int stops = 0;
  dialog.folderChosen = [&](const QString& p) { chosen = p; };
  dialog.stopWatching = [&] { ++stops; };
  dialog.resumeWatching = [&](const QString& p) { resumed = p; };
  QStringList shown;
  QString count;
  // Stands in for running the box modally. It reads the list while the box exists, because the box
  // is out of reach once OK on the main dialog has returned.
  dialog.runBox = [&](CDelete_Box& box) {
    // The list and the count are filled here, so this comes before they are read.
    box.onInitDialog();
    box.show();
    for (int i = 0; i < box.List()->count(); ++i) shown << box.List()->item(i)->text();
    count = box.Count()->text();
    // Take b.ev2 off the list with a click.
    QListWidgetItem* item = box.List()->findItems("b.ev2", Qt::MatchExactly).value(0);
    // List items get their clicks through the viewport, and visualItemRect gives viewport
    // coordinates. The box must already be shown for that position to be meaningful.
    QTest::mouseClick(box.List()->viewport(), Qt::LeftButton, {}, box.List()->visualItemRect(item).center());
    EXPECT_EQ(box.Count()->text(), "2");
    kvtest::SaveScreen(&box, "DeleteBox");
    press(box, QDialogButtonBox::Ok);
    return box.result();
  };
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  // Before Browse the folder is the current directory, not the test's own.
  EXPECT_EQ(dialog.Folder()->text().toStdString(), fs::current_path().string());
  QTest::mouseClick(dialog.Browse(), Qt::LeftButton);
  EXPECT_EQ(dialog.Folder()->text().toStdString(), f.dir.path().string());
  EXPECT_EQ(chosen, dialog.Folder()->text());
  tick(dialog.Category(487));
  // The pattern is in capitals while the file is x.tmp, so a match also shows that case is
  // ignored.
  QTest::keyClicks(dialog.UserPattern(), "*.TMP");
  kvtest::SaveScreen(&dialog, "Delete");
  press(dialog, QDialogButtonBox::Ok);

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The ticked kind brings a.VW1 and b.ev2, the typed pattern adds x.tmp. keep.RSP fits neither.
  EXPECT_EQ(shown, (QStringList{"a.VW1", "b.ev2", "x.tmp"}));  // sorted; c.FV3 is not searched
  EXPECT_EQ(count, "3");
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(resumed, dialog.Folder()->text());
  // Three were listed and one was clicked off, which leaves two.
  EXPECT_EQ(dialog.Outcome().deleted, 2);
  EXPECT_FALSE(fs::exists(f.dir / "a.VW1"));
  EXPECT_FALSE(fs::exists(f.dir / "x.tmp"));
  for (const char* stays : {"b.ev2", "c.FV3", "keep.RSP"}) EXPECT_TRUE(fs::exists(f.dir / stays)) << stays;
}

TEST(DeleteWindows, CancelOrAnEmptySearchDeletesNothing) {
  Folder f;
  // With cancel, the kind finds two files and the box is refused. Without it, the pattern finds
  // none, yet the box still appears with a count of 0 and is accepted.
  for (bool cancel : {true, false}) {
    CDelete dialog;
    ASSERT_TRUE(dialog.onInitDialog());
    dialog.chooseFolder = [&](QWidget*, const QString&) { return QString::fromStdString(f.dir.path().string()); };
    QString resumed, count;
    dialog.resumeWatching = [&](const QString& p) { resumed = p; };
    dialog.runBox = [&](CDelete_Box& box) {
      box.onInitDialog();
      count = box.Count()->text();
      press(box, cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
      return box.result();
    };
    dialog.show();
    QTest::mouseClick(dialog.Browse(), Qt::LeftButton);
    if (cancel) tick(dialog.Category(487));
    else QTest::keyClicks(dialog.UserPattern(), "*.nothing");
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(count, cancel ? "2" : "0");
    // Watching resumes after a cancelled or empty run too, so the caller's folder view is not left
    // stopped.
    EXPECT_FALSE(resumed.isEmpty());
    EXPECT_EQ(dialog.Outcome().deleted, 0);
  }
  // Both passes share one folder, so a check after the loop covers them together.
  for (const char* stays : {"a.VW1", "b.ev2", "x.tmp"}) EXPECT_TRUE(fs::exists(f.dir / stays));
}

TEST(DeleteWindows, APatternIntoAnotherFolderIsRefused) {
  kvtest::TempDir root;
  fs::create_directory(root / "res");
  kvtest::writeBytes(root / "top.log", "x");
  kv::ScriptedUserReport report;
  // The dialog is given no report of its own here, so its message is caught through the scoped
  // one.
  kv::ScopedUserReport scope(report);
  CDelete dialog;
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.chooseFolder = [&](QWidget*, const QString&) { return QString::fromStdString((root / "res").string()); };
  bool boxShown = false;
  dialog.runBox = [&](CDelete_Box&) {
    boxShown = true;
    // Accepting means that a box shown by mistake would let the deletion run, and the check on
    // top.log would then fail.
    return int(QDialog::Accepted);
  };
  dialog.show();
  QTest::mouseClick(dialog.Browse(), Qt::LeftButton);
  QTest::keyClicks(dialog.UserPattern(), "../*.log");
  press(dialog, QDialogButtonBox::Ok);
  // The dialog stays open so that the pattern can be corrected.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(boxShown);
  EXPECT_EQ(report.requests().size(), 1u);
  EXPECT_TRUE(fs::exists(root / "top.log"));
}

}  // namespace
