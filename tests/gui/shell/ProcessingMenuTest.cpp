// The time-signal processing commands from the data-document windows: enabled in the menus of
// both kinds, the dialog opened over the window's document, the run writing its output and the
// output opened as a document of its own; the merge of a project's channels.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

#include "ShellFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/documents/SyntheticLuran.h"
#include "core/services/LuranFixture.h"
#include "gui/processing/ReduktionDialog.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/ProcessingMenu.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/reports/ChannelSelGrid.h"
#include "platform/Profile.h"

namespace {

class ProcessingMenuTest : public ShellTest {
 protected:
  template <class V>
  V* ViewOf(kvgui::Document* d) {
    return d && !d->views().empty() ? dynamic_cast<V*>(d->views().front()) : nullptr;
  }
};

}  // namespace

TEST_F(ProcessingMenuTest, CommandsAreEnabledAndTheReductionRunsFromTheMenu) {
  ASSERT_TRUE(doctest::WriteLuran(dir.path() / "ONE.RMS", 1, 400, 100.0, 10.0,
                                  [](int, std::uint64_t k) { return 0.01 * static_cast<double>(k); }));
  start();
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((dir.path() / "ONE.RMS").string()));
  CSingleView* view = ViewOf<CSingleView>(doc);
  ASSERT_NE(view, nullptr);
  for (int id : SingleFileProcessingCommands()) {
    kvgui::CommandState s;
    view->dispatchUpdate(id, s);
    EXPECT_TRUE(s.enabled) << id;
  }

  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<kvgui::CReduktionDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    EXPECT_EQ(dlg->outputEdit()->text(), "ONER.RMS");
    dlg->factorEdit()->setText("4");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(view->dispatch(32834));
  EXPECT_TRUE(shown);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "ONER.RMS"));
  bool opened = false;
  for (kvgui::Document* d : app->documents()) opened |= QFileInfo(d->pathName()).fileName() == "ONER.RMS";
  EXPECT_TRUE(opened);
}

// The merge of picked files: blanks and empty picks dropped, a warning for differing rates,
// every channel of both files chosen in the grid, written side by side to the chosen path; the
// shorter file repeats its last value. "Time-Add" only collects the picked paths.
TEST_F(ProcessingMenuTest, FileMergeTakesThePickedFilesChannels) {
  ASSERT_TRUE(doctest::WriteLuran(dir.path() / "F1.RMS", 2, 100, 100.0, 1000.0,
                                  [](int c, std::uint64_t k) { return 100.0 + c * 10.0 + k * 0.01; }));
  ASSERT_TRUE(doctest::WriteLuran(dir.path() / "F2.RMS", 2, 50, 200.0, 1000.0,
                                  [](int c, std::uint64_t k) { return 200.0 + c * 10.0 + k * 0.01; }));
  kv::ScriptedUserReport silent;
  kv::ScopedUserReport scope(silent);
  const std::string f1 = (dir.path() / "F1.RMS").string(), f2 = (dir.path() / "F2.RMS").string();
  const FilePicker pick = [&] { return std::vector<std::string>{" " + f1 + " ", "", f2}; };
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<kvgui::CChannelSelGrid*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->text() == QString::fromUtf8("Alle Auswählen")) QTest::mouseClick(b, Qt::LeftButton);
    dlg->accept();
  });
  std::string proposed;
  MergeTimeFiles(nullptr, pick, [&](const std::string& proposal) {
    proposed = proposal;
    return (dir.path() / "BOTH.RMS").string();
  });
  EXPECT_EQ(proposed, (dir.path() / "F1_ME.RMS").string());
  ASSERT_FALSE(silent.texts().empty());
  EXPECT_EQ(silent.texts().front(), "Achtung! Verschiedene Frequenzen in den Dateien vorhanden.");
  std::vector<std::vector<double>> out;
  for (int c = 1; c <= 4; ++c) out.push_back(svctest::channel(dir.path() / "BOTH.RMS", c));
  ASSERT_EQ(out[3].size(), 100u);
  EXPECT_NEAR(out[0][0], 110.01, 0.05);  // F1 channel 1
  EXPECT_NEAR(out[3][0], 220.01, 0.05);  // F2 channel 2
  EXPECT_NEAR(out[3][99], out[3][49], 1e-9);  // F2 ended at sample 50

  EXPECT_EQ(AddTimeFiles(nullptr, pick), (std::vector<std::string>{f1, f2}));
}

// The merge of a project: the remembered channels preselected per file, the choice written
// back per file, and the merge written to the path chosen from the proposal.
TEST_F(ProcessingMenuTest, ProjectMergeTakesTheChosenChannels) {
  for (const char* name : {"F1.RMS", "F2.RMS"})
    ASSERT_TRUE(doctest::WriteLuran(dir.path() / name, 2, 100, 100.0, 1000.0,
                                    [&](int c, std::uint64_t k) { return (name[1] - '0') * 100.0 + c * 10.0 + k * 0.01; }));
  kv::Profile::user().writeString("Last_used", "Time Merge_1", "2 ");
  kv::Profile::user().writeString("Last_used", "Time Merge_2", "1 ");
  kv::ScriptedUserReport silent;
  kv::ScopedUserReport scope(silent);
  CKolvarDoc doc;
  doc.m_folder = CFilename(dir.path().string() + "/");
  doc.m_title = "TEST.PRJ";
  for (const char* name : {"F1.RMS", "F2.RMS"}) {
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.ChannelCount = 2;
    r.StartSample = 1;
    r.EndSample = 100;
    doc.m_files.push_back(r);
  }
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<kvgui::CChannelSelGrid*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->accept();
  });
  std::string proposed;
  RunProjectMerge(doc, nullptr, [&](const std::string& proposal) {
    proposed = proposal;
    return (dir.path() / "BOTH.RMS").string();
  });
  EXPECT_EQ(proposed, dir.path().string() + "/TEST_ME.RMS");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Merge_1", ""), "2 ");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Merge_2", ""), "1 ");
  const auto first = svctest::channel(dir.path() / "BOTH.RMS", 1);
  const auto second = svctest::channel(dir.path() / "BOTH.RMS", 2);
  ASSERT_EQ(first.size(), 100u);
  ASSERT_EQ(second.size(), 100u);
  EXPECT_NEAR(first[0], 120.01, 0.05);   // F1 channel 2
  EXPECT_NEAR(second[0], 210.01, 0.05);  // F2 channel 1
}

// What each processing run of a single-file window opens after it, as its Part says: the output
// as a document of its own, and for the ramp and the spline resampling also a time plot; the
// increment processing opens nothing. A run cancelled in its dialog opens nothing.
TEST_F(ProcessingMenuTest, WhatEachRunOpensAfterIt) {
  struct Case {
    int id;
    const char* output;
    bool opensOutput, opensTimePlot;
  } cases[] = {
      {32893, "ONEI.RMS", true, false},    {32834, "ONER.RMS", true, false},
      {32925, "ONE_RM.RMS", true, false},    {33350, "ONE_RA.RMS", true, true},
      {33197, "ONE_RS.RMS", true, true},   {33271, "ONE_SH.RMS", true, false},
      {33063, "ONERM.RMS", false, false},
  };
  ASSERT_TRUE(doctest::WriteLuran(dir.path() / "ONE.RMS", 2, 400, 100.0, 10.0, [](int c, std::uint64_t k) {
    return c * std::sin(0.05 * static_cast<double>(k));
  }));
  start();
  for (const Case& c : cases) {
    for (const bool cancel : {true, false}) {
      SCOPED_TRACE(std::to_string(c.id) + (cancel ? " cancelled" : ""));
      for (kvgui::Document* d : app->documents()) d->closeAllFrames();
      QCoreApplication::processEvents();
      kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((dir.path() / "ONE.RMS").string()));
      CSingleView* view = ViewOf<CSingleView>(doc);
      ASSERT_NE(view, nullptr);
      std::string dialog;
      bool ran = false;
      // Answered once it is up: a dialog that reads its file first may come after a first look.
      std::function<void()> answer = [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (ran) return;
        if (!dlg) {
          QTimer::singleShot(10, answer);
          return;
        }
        dialog = dlg->metaObject()->className();
        if (cancel) dlg->reject();
        else dlg->accept();
      };
      QTimer::singleShot(0, answer);
      for (int i = 0; i < 4; ++i) report.queueAnswer(kv::MsgAnswer::Yes);
      ASSERT_TRUE(view->dispatch(c.id));
      ran = true;
      QCoreApplication::processEvents();
      report.clear();
      EXPECT_FALSE(dialog.empty());
      bool output = false, timePlot = false;
      for (kvgui::Document* d : app->documents()) {
        output |= QFileInfo(d->pathName()).fileName() == c.output && d != doc &&
                  !dynamic_cast<kvgui::CTPlotDocument*>(d);
        timePlot |= dynamic_cast<kvgui::CTPlotDocument*>(d) != nullptr;
      }
      EXPECT_EQ(std::filesystem::exists(dir.path() / c.output), !cancel);
      EXPECT_EQ(output, !cancel && c.opensOutput);
      EXPECT_EQ(timePlot, !cancel && c.opensTimePlot);
      std::filesystem::remove(dir.path() / c.output);
    }
  }
}
