#pragma once
// A started program in a private folder: the program file lives in a temporary folder (so no
// translation lies beside it unless a test puts one there), the profile is emptied first, and
// message boxes are scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include <filesystem>
#include <memory>
#include <vector>

#include "gui/framework/Document.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

inline void clearProfile() {
  kv::Profile& p = kv::Profile::user();
  for (const std::string& s : p.sections()) p.removeSection(s);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { clearProfile(); }
  void TearDown() override {
    if (app) {
      for (kvgui::Document* d : app->documents()) d->setModified(false);
      app.reset();
    }
    kv::setUserReport(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Starts the program; message boxes go to `report` from then on.
  void start() {
    app = std::make_unique<CKolvarApp>(dir.path() / "kolvar");
    ASSERT_TRUE(app->InitInstance());
    kv::setUserReport(&report);
    QCoreApplication::processEvents();
  }
  CMainFrame& frame() { return *app->MainFrame(); }
  // The folders of the project documents open.
  std::vector<std::filesystem::path> OpenProjectFolders() {
    std::vector<std::filesystem::path> out;
    for (kvgui::Document* d : app->documents())
      if (qobject_cast<CDataDocument*>(d)) out.push_back(std::filesystem::path(d->pathName().toStdString()).parent_path());
    return out;
  }

  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  std::unique_ptr<CKolvarApp> app;
};

// The program started over a copy of the shipped example project in data/.
class ExampleShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    data = dir.path() / "data";
    std::filesystem::create_directories(data);
    for (const auto& e : std::filesystem::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
      std::filesystem::copy_file(e.path(), data / e.path().filename());
    start();
  }
  // Work the clicks left queued (the splash window hides itself on a click) before the
  // program ends, so that none of it lands in the next test's start.
  void TearDown() override {
    QCoreApplication::processEvents();
    ShellTest::TearDown();
  }
  std::filesystem::path data;
};
