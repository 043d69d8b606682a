// The plot's channel choice as a person makes it: the dialog comes up with the channels last
// chosen and the plot's channel names, a further tick and OK land in the view, the profile and
// the document; cancelling, or a plot without files, changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "../../core/plots/PlotFakes.h"
#include "../grid/DialogTestSupport.h"
#include "TestScreens.h"
#include "core/plots/MyPlotDoc.h"
#include "gui/timeplot/PlotChannelChoice.h"
#include "gui/reports/ChannelSelGrid.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

using kvgui::CChannelSelGrid;

struct PlotChannelChoiceTest : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};

  void addFiles(CMyPlotDoc& doc, const std::vector<int>& channels) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < channels.size(); ++i) {
      doc.AddOpenFile(plottest::ConstantFile(channels[i]));
      names.push_back("/messung/lauf" + std::to_string(i + 1) + ".rsp");
    }
    doc.SetFileNames(names);
    doc.AddFileChannel(1, 1);
  }

  // Runs the choice; `act` works the dialog once it is shown.
  bool choose(CMyPlotDoc& doc, std::vector<unsigned>& channels, const std::function<void(CChannelSelGrid&)>& act) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<CChannelSelGrid*>(QApplication::activeModalWidget());
      if (!dlg) return;
      shown = true;
      kvtest::settle();
      act(*dlg);
    });
    const bool accepted = kvgui::ChooseChannels(doc, channels);
    EXPECT_TRUE(shown || !accepted);
    return accepted;
  }
};

TEST_F(PlotChannelChoiceTest, TickedChannelsReachTheViewTheProfileAndTheReportSettings) {
  CMyPlotDoc doc("CTPlotDoc", &profile);
  addFiles(doc, {3, 5});
  profile.writeString("Last_used", "Winword", "2 ");
  std::vector<unsigned> channels;
  const bool accepted = choose(doc, channels, [&](CChannelSelGrid& dlg) {
    kvgui::CGridChanCtrl& g = dlg.Grid();
    EXPECT_EQ(g.GetRowCount(), 5);  // the largest file's channels
    EXPECT_EQ(g.SelectionPosition(1, 0), 1);  // preset from the profile
    EXPECT_NE(g.RowTitles()[0].find("Kanal1"), std::string::npos);  // names of the open files
    EXPECT_NE(g.RowTitles()[4].find("Kanal5"), std::string::npos);  // beyond the curve's file
    EXPECT_EQ(g.TitleLayoutKind, CChannelGrid::kStaircase);
    kvtest::clickCell(g, 3, 0);  // channel 4
    kvtest::SaveScreen(&dlg, "plot-channel-choice");
    dlg.buttonById(1)->click();
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(channels, (std::vector<unsigned>{2, 4}));
  EXPECT_EQ(profile.getString("Last_used", "WinWord"), "2 4 ");
  EXPECT_EQ(doc.m_wordOutput, 0);

  // The next choice starts from the stored one.
  const bool again = choose(doc, channels, [&](CChannelSelGrid& dlg) {
    EXPECT_EQ(dlg.Grid().SelectionPosition(1, 0), 1);
    EXPECT_EQ(dlg.Grid().SelectionPosition(3, 0), 2);
    kvtest::clickCell(dlg.Grid(), 1, 0);  // untick channel 2
    dlg.buttonById(1)->click();
  });
  EXPECT_TRUE(again);
  EXPECT_EQ(profile.getString("Last_used", "WinWord"), "4 ");
  EXPECT_EQ(channels.front(), 4u);
}

TEST_F(PlotChannelChoiceTest, CancelOrAPlotWithoutFilesChangesNothing) {
  CMyPlotDoc many("C3DimPlot", &profile);
  addFiles(many, {2, 2, 2, 2, 2, 2});
  profile.writeString("Last_used", "Winword", "1 ");
  std::vector<unsigned> channels{7};
  const bool accepted = choose(many, channels, [&](CChannelSelGrid& dlg) {
    EXPECT_EQ(dlg.Grid().TitleLayoutKind, CChannelGrid::kVertical);  // six files
    kvtest::clickCell(dlg.Grid(), 1, 0);
    dlg.buttonById(2)->click();
  });
  EXPECT_FALSE(accepted);
  EXPECT_EQ(channels, (std::vector<unsigned>{7}));
  EXPECT_EQ(profile.getString("Last_used", "WinWord"), "1 ");

  CMyPlotDoc empty("CTPlotDoc", &profile);
  EXPECT_FALSE(kvgui::ChooseChannels(empty, channels));
  EXPECT_EQ(channels, (std::vector<unsigned>{7}));
}

}  // namespace
