// The time plot's commands on a live view: the menu with its keys, the switches run as a user
// runs them, the update rules applied to the items, and the zoom window command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "../../core/plots/PlotFakes.h"
#include "TestScreens.h"
#include "core/timeplot/TPlotDoc.h"
#include "gui/framework/MainWindow.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/timeplot/ZoomView.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

struct TPlotCommands : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  CTPlotDocument* document = nullptr;
  std::unique_ptr<CTPlotView> view;
  CTPlotDoc* plot = nullptr;

  void SetUp() override {
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    plot = doc.get();
    plot->AddOpenFile(plottest::MakeFile(2, 600, 10.0, [](int c, std::uint64_t k) { return c * 1.0 * (k % 9); }));
    plot->SetFileNames({(dir / "run1.RSP").string()});
    plot->AddFileChannel(1, 1);
    document = new CTPlotDocument(std::move(doc));
    view = std::make_unique<CTPlotView>(document);
    view->resize(600, 400);
    ASSERT_TRUE(plot->LoadChannels(0, 1e9, 0));
    plot->m_updateAllViews();
  }
  void TearDown() override {
    view.reset();
    delete document;
  }
  CommandState State(int id) {
    CommandState s;
    EXPECT_TRUE(view->dispatchUpdate(id, s)) << id;
    return s;
  }
};

TEST_F(TPlotCommands, MenuCaptionsAndKeys) {
  MainWindow main(nullptr);
  const QList<QMenu*> popups = CTPlotView::BuildMenu(main);
  ASSERT_EQ(popups.size(), 5);
  EXPECT_EQ(popups[2]->title(), "&Darstellung");
  std::map<QString, QAction*> byText;
  for (QMenu* m : popups)
    for (QAction* a : m->actions()) byText[a->text()] = a;
  // Each key a caption shows is the entry's shortcut; where the key table gives another key,
  // the caption shows that one.
  const std::pair<const char*, QKeySequence> keys[] = {
      {"Kanal-Vergleich\tStrg-W", QKeySequence(Qt::CTRL | Qt::Key_W)},
      {"&Kopieren \tC", QKeySequence(Qt::Key_C)},
      {"&Drucken\tStrg-D", QKeySequence(Qt::CTRL | Qt::Key_D)},
      {"Oe&ffnen...\tStrg-O", QKeySequence(Qt::CTRL | Qt::Key_O)},
  };
  for (const auto& [text, key] : keys) {
    ASSERT_TRUE(byText.count(text)) << text;
    EXPECT_EQ(byText[text]->shortcut(), key) << text;
  }
  EXPECT_TRUE(byText.count("Scrollen &Ende"));
  EXPECT_TRUE(byText.count("Google Earth Ausgabe"));
}

TEST_F(TPlotCommands, SwitchesAndRules) {
  // One curve of one file in stacked panels.
  EXPECT_FALSE(State(32828).enabled);  // XY needs two curves
  EXPECT_TRUE(State(32918).enabled);   // the line tool takes one curve

  plot->m_flags = 0xC | kModeReadout;
  ASSERT_TRUE(view->dispatch(32798));
  EXPECT_EQ(plot->m_flags, 0xCu | kModeZoom);
  EXPECT_TRUE(State(32798).checked);
  ASSERT_TRUE(view->dispatch(32825));
  EXPECT_EQ(plot->m_flags, 0xCu | kModeCut | kModeReadout);
  ASSERT_TRUE(view->dispatch(32825));
  EXPECT_EQ(plot->m_flags, 0xCu | kModeReadout);
  ASSERT_TRUE(view->dispatch(32799));
  EXPECT_EQ(plot->m_flags & kModeGrid, 0u);
  EXPECT_FALSE(State(32799).checked);

  // A checked move-point tool clears zoom, text and cut on every update of its item.
  plot->m_flags = kModeMovePoint | kModeZoom | kModeText | kModeCut;
  const CommandState move = State(32833);
  EXPECT_TRUE(move.checked);
  EXPECT_EQ(plot->m_flags, kModeMovePoint);

  // Command 3 leaves the video follow.
  plot->m_flags |= kModeVideo;
  ASSERT_TRUE(view->dispatch(3));
  EXPECT_EQ(plot->m_flags & kModeVideo, 0u);
}

TEST_F(TPlotCommands, ZoomWindowCommand) {
  ASSERT_NE(document->zoomWindow(), nullptr);
  EXPECT_TRUE(State(33112).checked);
  ASSERT_TRUE(view->dispatch(33112));
  EXPECT_EQ(document->zoomWindow(), nullptr);
  EXPECT_FALSE(State(33112).checked);
  ASSERT_TRUE(view->dispatch(33112));
  ASSERT_NE(document->zoomWindow(), nullptr);
  EXPECT_FALSE(document->zoomWindow()->model().m_series.empty());
  // In an overlay the item is disabled and the window goes.
  plot->m_layoutMode = kKindOverlay;
  const CommandState s = State(33112);
  EXPECT_FALSE(s.enabled);
  EXPECT_EQ(document->zoomWindow(), nullptr);
}

TEST_F(TPlotCommands, TimeWindowCommands) {
  // 600 samples at 10 Hz: 60 s.
  const double d = plot->GetMaxDuration();
  ASSERT_DOUBLE_EQ(d, 60.0);
  view->ReloadRange(20, 30);
  const auto range = [&] { return std::make_pair(plot->m_startTime, plot->m_endTime); };
  ASSERT_TRUE(view->dispatch(32815));  // Scrollen links
  EXPECT_EQ(range(), std::make_pair(10.0, 20.0));
  ASSERT_TRUE(view->dispatch(35886));  // Verdoppeln
  EXPECT_EQ(range(), std::make_pair(5.0, 25.0));
  ASSERT_TRUE(view->dispatch(32818));  // Scrollen Ende
  EXPECT_EQ(range(), std::make_pair(40.0, 60.0));
  EXPECT_EQ(view->m_beeps, 0);
  ASSERT_TRUE(view->dispatch(32818));  // already at the end
  EXPECT_EQ(view->m_beeps, 1);
  ASSERT_TRUE(view->dispatch(32819));  // Scrollen Anfang
  EXPECT_EQ(range(), std::make_pair(0.0, 20.0));
  // Unzoom einfach takes every step back, then beeps.
  for (auto want : {std::make_pair(40.0, 60.0), std::make_pair(5.0, 25.0), std::make_pair(10.0, 20.0),
                    std::make_pair(20.0, 30.0)}) {
    ASSERT_TRUE(view->dispatch(32805));
    EXPECT_EQ(range(), want);
  }
  const int before = view->m_beeps;
  while (plot->ZoomCount() > 0) view->dispatch(32805);
  view->dispatch(32805);
  EXPECT_EQ(view->m_beeps, before + 1);
  ASSERT_TRUE(view->dispatch(32802));  // Unzoom
  EXPECT_EQ(range(), std::make_pair(0.0, 60.0));
  ASSERT_TRUE(view->dispatch(32802));
  EXPECT_EQ(view->m_beeps, before + 2);
}

TEST_F(TPlotCommands, CopyAndPlotKinds) {
  const std::uint32_t flags = plot->m_flags;
  ASSERT_TRUE(view->dispatch(57634));  // Kopieren
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(590, 390));
  EXPECT_EQ(plot->m_flags, flags);  // no rubber band left behind
  kvtest::SaveScreen(view.get(), "timeplot-commands");

  plot->AddFileChannel(1, 2);
  view->Reload();
  ASSERT_EQ(plot->GetCurveCount(), 2);
  ASSERT_TRUE(view->dispatch(32827));  // Overlay-Plot
  EXPECT_EQ(plot->m_layoutMode, kKindOverlay);
  EXPECT_EQ(document->zoomWindow(), nullptr);  // the overview goes with stacked panels
  ASSERT_TRUE(view->dispatch(32827));
  EXPECT_EQ(plot->m_layoutMode, kKindStacked);
  plot->m_bConnectPoints = false;
  ASSERT_TRUE(view->dispatch(32828));  // XY-Plot
  EXPECT_EQ(plot->m_layoutMode, kKindXY);
  EXPECT_TRUE(plot->m_bConnectPoints);
  EXPECT_FALSE(State(32798).enabled);  // no zoom in XY
  kvtest::SaveScreen(view.get(), "timeplot-xy");
  const int extremes = plot->m_bShowExtremes;
  ASSERT_TRUE(view->dispatch(32877));
  EXPECT_EQ(plot->m_bShowExtremes, extremes == 0 ? 1 : 0);
}

}  // namespace
