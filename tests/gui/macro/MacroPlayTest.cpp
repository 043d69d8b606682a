// The macro player: the project's macro file, the list, "Parameter ändern" and "Ausführen"
// with the run that follows.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>

#include "TestScreens.h"
#include "core/documents/KolvarDoc.h"
#include "core/macro/Macro.h"
#include "gui/macro/GuiMacroHost.h"
#include "gui/macro/MacroPlay.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using kvgui::CMacroPlay;
namespace fs = std::filesystem;

struct MacroPlayer : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  kvgui::CGuiMacroHost host;
  CKolvarDoc doc;
  fs::path before = fs::current_path();
  std::deque<QString> files;
  std::vector<std::string> filterRuns;

  void SetUp() override {
    fs::create_directories(dir / "a.b");
    doc.m_projectPath = (dir / "a.b" / "proj.PRJ").string();
    doc.m_title = "proj.PRJ";
    for (const char* n : {"a.RMS", "b.RSP"}) {
      CInputfileinfo f;
      f.FileName = n;
      doc.m_files.push_back(f);
    }
    host.chooseFile = [this](const QString&, const QString&, const QString&) {
      if (files.empty()) return QString();
      QString f = files.front();
      files.pop_front();
      return f;
    };
    host.runFilter = [this](CKolvarDoc& d, const std::string& fil, const std::string&) {
      filterRuns.push_back(fil + " on " + d.m_files[0].FileName);
      return true;
    };
  }
  void TearDown() override { fs::current_path(before); }

  // The player on the project, shown as the view shows it (which fills the list).
  std::unique_ptr<CMacroPlay> ShownPlayer() {
    auto player = std::make_unique<CMacroPlay>(host);
    player->ProjectDocument = &doc;
    player->show();
    QApplication::processEvents();
    return player;
  }

  // Alpha (a filter step not configured yet), Beta, a loop, and Beta again (the later one wins).
  void WriteMacros(const fs::path& path) {
    CMacro m;
    auto* alpha = static_cast<CMacroList*>(CreateMacroPart(m.GetRoot(), kMacroSequence));
    alpha->Description = "Alpha";
    CreateMacroPart(alpha, kMacroFilterFilename);
    CreateMacroPart(m.GetRoot(), kMacroSequence)->Description = "Beta";
    CreateMacroPart(m.GetRoot(), kMacroLoop);
    CreateMacroPart(m.GetRoot(), kMacroSequence)->Description = "Beta";
    ASSERT_TRUE(m.SaveMacroFile(path.string(), report));
  }
};

TEST_F(MacroPlayer, TheMacroFileLiesBesideTheProjectWhateverFolderIsCurrent) {
  const fs::path elsewhere = dir / "other";
  fs::create_directories(elsewhere);
  WriteMacros(elsewhere / "proj.MAC");
  fs::current_path(elsewhere);
  EXPECT_EQ(kvgui::ProjectMacroFileName(doc), (dir / "a.b" / "proj.MAC").string());
  // A file written by another tool in lower case is found.
  WriteMacros(dir / "a.b" / "proj.mac");
  EXPECT_EQ(kvgui::ProjectMacroFileName(doc), (dir / "a.b" / "proj.mac").string());
  // Without a project path the title names it in the current folder; without a '.' it is "MAC".
  CKolvarDoc unsaved;
  unsaved.m_title = "neu";
  EXPECT_EQ(kvgui::ProjectMacroFileName(unsaved), "MAC");
}

TEST_F(MacroPlayer, ListsTheSequencesConfiguresAndRunsTheChosenMacro) {
  WriteMacros(dir / "a.b" / "proj.MAC");
  auto shown = ShownPlayer();
  CMacroPlay& player = *shown;
  ASSERT_EQ(player.list()->count(), 2);
  EXPECT_EQ(player.list()->item(0)->text(), "Alpha");
  EXPECT_EQ(player.list()->item(1)->text(), "Beta");
  EXPECT_TRUE(player.list()->item(0)->isSelected());
  EXPECT_TRUE(player.runButton()->isEnabled());
  EXPECT_EQ(player.fileLabel()->text().toStdString(), "Makrodatei: " + (dir / "a.b" / "proj.MAC").string());
  kvtest::SaveScreen(&player, "MacroPlay");

  // "Parameter ändern": the filter step asks for its files, and the file keeps them.
  files = {QString::fromStdString((dir / "x.FIL").string()), QString()};
  QTest::mouseClick(player.parameterButton(), Qt::LeftButton);
  EXPECT_TRUE(player.isVisible());
  CMacro saved;
  ASSERT_TRUE(saved.LoadMacroFile((dir / "a.b" / "proj.MAC").string(), report));
  EXPECT_TRUE(saved.FindMacroByName("Alpha")->IsInitialized());

  QTest::mouseClick(player.runButton(), Qt::LeftButton);
  EXPECT_EQ(player.result(), QDialog::Accepted);
  EXPECT_EQ(player.SelectedName, "Alpha");
  EXPECT_TRUE(player.RunSelectedMacro());
  EXPECT_EQ(filterRuns, std::vector<std::string>{(dir / "x.FIL").string() + " on a.RMS"});
  EXPECT_EQ(doc.m_files[0].FileName, "a.RMS");  // the names are back after the run
}

TEST_F(MacroPlayer, WithoutFileOrSelectionNothingRuns) {
  auto shown = ShownPlayer();
  CMacroPlay& player = *shown;
  EXPECT_FALSE(player.runButton()->isEnabled());
  EXPECT_EQ(player.list()->count(), 0);
  // The player says which file it looked for and why the list is empty.
  const std::string file = (dir / "a.b" / "proj.MAC").string();
  EXPECT_EQ(player.fileLabel()->text().toStdString(),
            "Die Makrodatei " + file + " fehlt oder ist leer: \"Makros bearbeiten\" legt sie an.");
  kvtest::SaveScreen(&player, "MacroPlay-missing");
  CMacro loopOnly;
  CreateMacroPart(loopOnly.GetRoot(), kMacroLoop);
  ASSERT_TRUE(loopOnly.SaveMacroFile(file, report));
  EXPECT_FALSE(player.FillMacroList());
  EXPECT_EQ(player.fileLabel()->text().toStdString(), "Die Makrodatei " + file + " enthält keine Makros.");
  fs::remove(file);
  player.OnRun();
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Kein Makro ausgewählt");
  EXPECT_FALSE(player.RunSelectedMacro());

  // A file that cannot be read keeps the list as it was.
  WriteMacros(dir / "a.b" / "proj.MAC");
  ASSERT_TRUE(player.FillMacroList());
  kvtest::writeBytes(dir / "a.b" / "proj.MAC", "<root><Macro><Sequence Description=\"x\"></Macro>");
  report.clear();
  player.FillMacroList();
  EXPECT_EQ(player.list()->count(), 2);
  EXPECT_EQ(report.requests().size(), 1u);
}

TEST_F(MacroPlayer, TheEditorOpensOnTheProjectsFileAndTheListShowsWhatWasSaved) {
  WriteMacros(dir / "a.b" / "proj.MAC");
  auto shown = ShownPlayer();
  CMacroPlay& player = *shown;
  std::string edited;
  player.runEditor = [&](const std::string& file) {
    edited = file;
    CMacro m;
    ASSERT_TRUE(m.LoadMacroFile(file, report));
    CreateMacroPart(m.GetRoot(), kMacroSequence)->Description = "Gamma";
    ASSERT_TRUE(m.SaveMacroFile("", report));
  };
  QTest::mouseClick(player.editButton(), Qt::LeftButton);
  EXPECT_EQ(edited, (dir / "a.b" / "proj.MAC").string());
  ASSERT_EQ(player.list()->count(), 3);
  EXPECT_EQ(player.list()->item(2)->text(), "Gamma");
}

}  // namespace
