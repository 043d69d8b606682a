// The macro editor driven as a user drives it: palette drops, moves and copies inside the tree,
// renaming in place, deleting, saving, closing, and taking macros over from another file.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

#include "TestScreens.h"
#include "core/macro/Macro.h"
#include "gui/macro/GuiMacroHost.h"
#include "gui/macro/MacroEdit.h"
#include "gui/dialogs/DragDropTree.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using kvgui::CMacroEdit;

// A missing item gives a readable mismatch in the test output instead of a null access.
QString Text(QTreeWidgetItem* item) { return item ? item->text(0) : QString("<none>"); }

// The scripted report is in place before host and editor are built, so message boxes are answered
// by the test from the start. Each test gets its own editor on a new file that holds one macro,
// Makro1.
struct MacroEditor : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  kvgui::CGuiMacroHost host;
  CMacroEdit editor{host};
  std::deque<QString> saveAnswers;

  void SetUp() override {
    // With no answer queued the name is empty, which the editor takes as a cancelled save dialog.
    editor.chooseSaveFile = [this](const QString&) {
      if (saveAnswers.empty()) return QString();
      QString f = saveAnswers.front();
      saveAnswers.pop_front();
      return f;
    };
    editor.show();
    editor.activateWindow();
    // Keyboard focus needs an active window, and the delete action is enabled only while the tree
    // has the focus, so SetUp stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.tree()->setFocus();
    QApplication::processEvents();
  }
  QTreeWidgetItem* Root() { return editor.tree()->topLevelItem(0); }
  // Looked up anew at each call, so it also finds the first macro after another file has been
  // opened.
  QTreeWidgetItem* Macro1() { return Root()->child(0); }
  // A drop of a palette entry onto an item, as the tree does it.
  QTreeWidgetItem* DropType(int type, QTreeWidgetItem* target) {
    // The new item is taken to be the target's last child. That holds because a drop onto a list
    // appends; after a refused drop the result would be an older child or null.
    EXPECT_TRUE(editor.tree()->DropItem(editor.palette(), editor.paletteEntry(type), target));
    QApplication::processEvents();
    return target->child(target->childCount() - 1);
  }
  // A move inside the tree: the copy, then the source goes (Ctrl: only the copy).
  void Drag(QTreeWidgetItem* item, QTreeWidgetItem* target, bool ctrl) {
    // Copy first, remove second: the source must still exist while it is being copied. A moved
    // step is therefore a new part, and pointers to the old one must not be used afterwards.
    EXPECT_TRUE(editor.tree()->DropItem(editor.tree(), item, target));
    if (!ctrl) editor.tree()->RemoveMoved(item);
    QApplication::processEvents();
  }
};

TEST_F(MacroEditor, ANewFileTakesACounterThatIsRenamedAndSaved) {
  EXPECT_EQ(editor.windowTitle(), "Makro-Editor - [Makro]");
  EXPECT_EQ(Text(Root()), "(Sequenz) Makros");
  // A label is built from the position in the parent, the type and the description.
  EXPECT_EQ(Text(Macro1()), "#1: (Sequenz) Makro1");
  // Action 33175 saves, and stays disabled until something has changed.
  EXPECT_FALSE(editor.action(33175)->isEnabled());

  QTreeWidgetItem* counter = DropType(kMacroCounter, Macro1());
  EXPECT_EQ(Text(counter), "#1: (Zähler) 1");
  EXPECT_EQ(editor.windowTitle(), "Makro-Editor - [Makro *]");
  EXPECT_TRUE(editor.action(33175)->isEnabled());
  // A step that is no list takes no drop.
  EXPECT_FALSE(editor.tree()->DropItem(editor.palette(), editor.paletteEntry(kMacroStatistik), counter));

  // Renamed in place: the edit field shows the description, the label is built around the new one.
  editor.tree()->setCurrentItem(counter);
  editor.action(33180)->trigger();
  QApplication::processEvents();
  // Qt's item views place the in-place editor as a child of the viewport, which is why it is
  // searched for there.
  auto* edit = editor.tree()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "1");
  // The old "1" has to be selected, or the typed "4" would be added to it instead of replacing it.
  edit->selectAll();
  QTest::keyClicks(edit, "4");
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Text(counter), "#1: (Zähler) 4");
  // Label and step are checked separately, as the label is only a view of the step's description.
  EXPECT_EQ(editor.PartOf(counter)->Description, "4");
  kvtest::SaveScreen(&editor, "MacroEdit-counter");

  const QString path = QString::fromStdString((dir / "neu.mac").string());
  // The new file has no name yet, so saving asks for one and uses up this single answer.
  saveAnswers = {path};
  editor.action(33175)->trigger();
  EXPECT_EQ(editor.windowTitle(), "Makro-Editor - [neu.mac]");
  // Read back into a separate CMacro, so the check rests on what was written to disk and not on
  // the editor's own state.
  CMacro back;
  ASSERT_TRUE(back.LoadMacroFile(path.toStdString(), report));
  ASSERT_NE(back.FindMacroByName("Makro1"), nullptr);
  EXPECT_EQ(back.FindMacroByName("Makro1")->Children.at(0)->Description, "4");
}

TEST_F(MacroEditor, MovedStepsKeepTheirTypeSettingsAndCountsAndCtrlCopiesDeeply) {
  QTreeWidgetItem* klass = DropType(kMacroKlassierung, Macro1());
  editor.PartOf(klass)->Description = "Statistik-Lauf";
  // Set by hand to show that a move carries the settings along and does not just create a fresh
  // step of the same type.
  editor.PartOf(klass)->Initialized = true;
  QTreeWidgetItem* counter = DropType(kMacroCounter, Macro1());
  editor.PartOf(counter)->Description = "5";
  QTreeWidgetItem* loop = DropType(kMacroLoop, Macro1());
  editor.PartOf(loop)->Description = "Wiederholung";
  // The first child of a loop is its condition and the second its first step, which the labels of
  // the copy show further down.
  DropType(kMacroCounter, loop);
  DropType(kMacroFilterFilename, loop);
  QTreeWidgetItem* other = DropType(kMacroSequence, Root());

  Drag(klass, other, false);
  Drag(Macro1()->child(0), other, false);  // the counter moved up a place
  ASSERT_EQ(other->childCount(), 2);
  // Fetched after both moves, because the steps in the new list are copies of the ones dropped
  // earlier.
  const CMacroPart* movedKlass = editor.PartOf(other->child(0));
  const CMacroPart* movedCounter = editor.PartOf(other->child(1));
  EXPECT_EQ(movedKlass->Type, kMacroKlassierung);
  EXPECT_EQ(movedKlass->Description, "Statistik-Lauf");
  EXPECT_TRUE(movedKlass->Initialized);
  EXPECT_EQ(movedCounter->Type, kMacroCounter);
  EXPECT_EQ(movedCounter->Description, "5");
  // The number follows the new place: the counter was second in Makro1, became first when the
  // classification left, and is second again here.
  EXPECT_EQ(Text(other->child(1)), "#2: (Zähler) 5");
  // The tree and the steps agree: the first macro holds only the loop now.
  const auto* first = static_cast<const CMacroList*>(editor.PartOf(Macro1()));
  ASSERT_EQ(first->Children.size(), 1u);
  EXPECT_EQ(first->Children[0]->Type, kMacroLoop);
  EXPECT_EQ(Text(Macro1()->child(0)), "#1: (Schleife) Wiederholung");

  // Ctrl: the loop is copied with its children; the original stays.
  Drag(Macro1()->child(0), other, true);
  ASSERT_EQ(other->childCount(), 3);
  QTreeWidgetItem* copy = other->child(2);
  const auto* copied = static_cast<const CMacroList*>(editor.PartOf(copy));
  ASSERT_EQ(copied->Children.size(), 2u);
  EXPECT_EQ(copied->Description, "Wiederholung");
  EXPECT_EQ(copied->Children[1]->Type, kMacroFilterFilename);
  // The condition takes no number, so the step after it starts at #1 although it is the second
  // child.
  EXPECT_EQ(Text(copy->child(0)), "Bedingung: (Zähler) 1");
  EXPECT_EQ(Text(copy->child(1)), "#1: (Filter <FIL-Datei>) ");
  // The tree item has to lead to the copy's own child; if it led to the original's, editing the
  // copy would change the original loop.
  EXPECT_EQ(editor.PartOf(copy->child(1)), copied->Children[1].get());
  EXPECT_EQ(first->Children.size(), 1u);

  // A list cannot go into itself: the drop changes nothing.
  Drag(Macro1()->child(0), copy, false);  // a different list: fine
  // Two macros at this point, Makro1 and the one called other.
  const std::size_t before = editor.Macro.GetRoot()->Children.size();
  // copy lies inside other. Drag still expects DropItem to return true and then calls RemoveMoved,
  // so the unchanged count also shows that the source was not removed.
  Drag(other, copy, false);
  QApplication::processEvents();
  EXPECT_EQ(editor.Macro.GetRoot()->Children.size(), before);
  kvtest::SaveScreen(&editor, "MacroEdit-moved");
}

TEST_F(MacroEditor, ADropOnTheEmptyAreaJoinsTheRootList) {
  ASSERT_TRUE(editor.tree()->DropItem(editor.palette(), editor.paletteEntry(kMacroSequence), nullptr));
  QApplication::processEvents();
  ASSERT_EQ(editor.Macro.GetRoot()->Children.size(), 2u);
  // The new sequence becomes a child of the root item, not a second top-level item beside it.
  EXPECT_EQ(editor.tree()->topLevelItemCount(), 1);
  EXPECT_EQ(Text(Root()->child(1)), "#2: (Sequenz) ");
}

TEST_F(MacroEditor, ConditionLabelsDeleteAndProtectedItems) {
  QTreeWidgetItem* cond = DropType(kMacroCondition, Macro1());
  // Five steps leave the last condition without a step of its own, so the labels also cover an
  // unfinished pair.
  for (int type : {kMacroCounter, kMacroStatistik, kMacroCounter, kMacroKlassierung, kMacroCounter})
    DropType(type, cond);
  QStringList labels;
  for (int i = 0; i < cond->childCount(); ++i) labels << Text(cond->child(i));
  // The role comes from the index alone: 0 is "wenn", odd places are "dann", and later even places
  // are "sonst wenn".
  EXPECT_EQ(labels, (QStringList{"wenn: (Zähler) 1", "dann: (Statistik) ", "sonst wenn: (Zähler) 1",
                                 "dann: (Klassierung) ", "sonst wenn: (Zähler) 1"}));
  // Deleting needs the macro tree's focus.
  editor.palette()->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(editor.action(33178)->isEnabled());
  editor.tree()->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(editor.action(33178)->isEnabled());
  // The root and a whole macro are not deleted.
  for (QTreeWidgetItem* item : {Root(), Macro1()}) {
    // Triggering the action while it is enabled shows that the refusal depends on the selected
    // item and not just on the focus.
    editor.tree()->setCurrentItem(item);
    editor.action(33178)->trigger();
  }
  EXPECT_EQ(Root()->childCount(), 1);
  editor.tree()->setCurrentItem(cond->child(1));
  editor.action(33178)->trigger();
  QApplication::processEvents();
  const auto* list = static_cast<const CMacroList*>(editor.PartOf(cond));
  ASSERT_EQ(list->Children.size(), 4u);
  // The counter that was third, a "sonst wenn", moves up to index 1 and becomes a "dann": deleting
  // one step shifts the roles of all that follow.
  EXPECT_EQ(Text(cond->child(1)), "dann: (Zähler) 1");
}

TEST_F(MacroEditor, AFailedSaveStaysUnsavedAndClosingWaitsForASave) {
  DropType(kMacroStatistik, Macro1());
  // A plain file is no folder: nothing can be written below it.
  kvtest::writeBytes(dir / "plain", "x");
  // The failed save must leave the changes marked, or closing the editor afterwards would lose
  // them without a question.
  EXPECT_FALSE(editor.SaveToFile((dir / "plain" / "x.mac").string()));
  EXPECT_TRUE(editor.Modified);
  EXPECT_TRUE(editor.windowTitle().endsWith("*]"));
  EXPECT_FALSE(report.requests().empty());

  // Schließen, Yes, and the save dialog cancelled: the editor stays open with its changes.
  report.clear();
  // Yes to the question leads on to the save dialog, and saveAnswers is still empty, so that
  // dialog counts as cancelled.
  report.queueAnswer(kv::MsgAnswer::Yes);
  QTest::mouseClick(editor.closeButton(), Qt::LeftButton);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Änderungen speichern?");
  EXPECT_EQ(report.requests()[0].caption, "Einstellungen speichern");
  EXPECT_TRUE(editor.isVisible());
  // Esc does not close it either.
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_TRUE(editor.isVisible());

  report.queueAnswer(kv::MsgAnswer::Yes);
  // The same click with a name to save under: the file is written first, and then the dialog
  // closes as accepted.
  saveAnswers = {QString::fromStdString((dir / "ok.mac").string())};
  QTest::mouseClick(editor.closeButton(), Qt::LeftButton);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_TRUE(std::filesystem::exists(dir / "ok.mac"));
}

TEST_F(MacroEditor, AFailedOpenKeepsTheFileItHadAndNeverWritesOverTheUnreadableOne) {
  CMacro good;
  CreateMacroPart(good.GetRoot(), kMacroSequence)->Description = "Gut";
  const std::string goodPath = (dir / "gut.mac").string();
  ASSERT_TRUE(good.SaveMacroFile(goodPath, report));
  const std::string badPath = (dir / "kaputt.mac").string();
  // Cut off inside a tag, so the XML cannot be parsed. The same bytes are compared later to show
  // that the file was left untouched.
  kvtest::writeBytes(dir / "kaputt.mac", "<root><Macro><Sequence");
  // One answer for each of the two opens below; the lambda takes the front without a check, so a
  // further open needs a further entry.
  std::deque<QString> openAnswers{QString::fromStdString(goodPath), QString::fromStdString(badPath)};
  editor.chooseOpenFile = [&](const QString&) {
    QString f = openAnswers.front();
    openAnswers.pop_front();
    return f;
  };
  editor.action(33173)->trigger();
  ASSERT_EQ(editor.windowTitle(), "Makro-Editor - [gut.mac]");
  // Anything reported after this belongs to the second open, the one of the unreadable file.
  report.clear();
  editor.action(33173)->trigger();
  EXPECT_FALSE(report.requests().empty());  // the reader's box
  EXPECT_EQ(editor.FileName, goodPath);
  EXPECT_EQ(editor.windowTitle(), "Makro-Editor - [gut.mac]");
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(Text(Macro1()), "#1: (Sequenz) Gut");
  // A change saved afterwards goes to the file the editor holds.
  DropType(kMacroStatistik, Macro1());
  // saveAnswers is empty, so this save succeeds only if it uses the name the editor already holds.
  editor.action(33175)->trigger();
  EXPECT_EQ(kvtest::readBytes(dir / "kaputt.mac"), "<root><Macro><Sequence");
  CMacro back;
  ASSERT_TRUE(back.LoadMacroFile(goodPath, report));
  ASSERT_NE(back.FindMacroByName("Gut"), nullptr);
  // Gut was written without steps, so the one child is the step dropped after the failed open.
  EXPECT_EQ(back.FindMacroByName("Gut")->Children.size(), 1u);

  // Started on an unreadable file (the player hands in the project's): a new file without a
  // name, whose save asks for one.
  report.clear();
  CMacroEdit started{host};
  // Set before show, because the editor reads its file when it is shown.
  started.FileName = badPath;
  bool asked = false;
  started.chooseSaveFile = [&](const QString&) {
    asked = true;
    return QString();
  };
  started.show();
  QApplication::processEvents();
  // With the name emptied, a later save has no path that could lead back to the unreadable file.
  EXPECT_TRUE(started.FileName.empty());
  EXPECT_EQ(started.windowTitle(), "Makro-Editor - [Makro]");
  started.action(33189)->trigger();
  EXPECT_TRUE(asked);
  EXPECT_EQ(kvtest::readBytes(dir / "kaputt.mac"), "<root><Macro><Sequence");
}

TEST_F(MacroEditor, MacrosFromAnotherFileJoinTheRoot) {
  CMacro other;
  // Not in alphabetical order, so that the sorting of the list can be seen.
  for (const char* name : {"Beta", "Alpha", "Gamma"}) {
    auto* seq = CreateMacroPart(other.GetRoot(), kMacroSequence);
    seq->Description = name;
    CreateMacroPart(static_cast<CMacroList*>(seq), kMacroCounter)->Description = "9";
  }
  // A loop directly under the root is not offered as a macro: four parts in the file give three
  // entries.
  CreateMacroPart(other.GetRoot(), kMacroLoop);
  const std::string path = (dir / "other.mac").string();
  ASSERT_TRUE(other.SaveMacroFile(path, report));

  kvgui::CMacroAdd add(report);
  add.FileName = path;
  ASSERT_TRUE(add.Init());
  ASSERT_EQ(add.list()->count(), 3);
  EXPECT_EQ(add.list()->item(0)->text(), "Alpha");
  add.list()->item(0)->setSelected(true);
  add.list()->item(2)->setSelected(true);
  add.show();
  kvtest::SaveScreen(&add, "MacroAdd");
  add.accept();
  EXPECT_EQ(add.SelectedNames, (std::vector<std::string>{"Alpha", "Gamma"}));
  kvgui::CMacroAdd missing(report);
  missing.FileName = (dir / "none.mac").string();
  // exec would normally wait for the user; for a file that does not exist it has to come back by
  // itself.
  EXPECT_EQ(missing.exec(), QDialog::Rejected);

  editor.chooseOpenFile = [&](const QString&) { return QString::fromStdString(path); };
  // "Nix" is not in the file. It is passed over, and Gamma still arrives as the second macro
  // together with its counter.
  editor.chooseMacros = [](const std::string&) { return std::vector<std::string>{"Gamma", "Nix"}; };
  editor.action(33179)->trigger();
  ASSERT_EQ(Root()->childCount(), 2);
  EXPECT_EQ(Text(Root()->child(1)), "#2: (Sequenz) Gamma");
  EXPECT_EQ(Text(Root()->child(1)->child(0)), "#1: (Zähler) 9");
  EXPECT_TRUE(editor.Modified);
}

}  // namespace
