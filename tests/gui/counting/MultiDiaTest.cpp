/*
 * Drives the channel selection dialog for multiaxial counting, from ticking channels to the result
 * file. A test builds a project with a generated signal file and a private profile, opens the
 * dialog on it and ticks rows through the grid. The dialog recomputes its counts from those ticks,
 * and OK leaves a selection and a profile entry behind. The first test hands that selection to the
 * counting itself and opens the combined file, so dialog and computation are checked against each
 * other. The other two cover an empty choice and an input file that is gone.
 */
#include "gui/counting/MultiDia.h"

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "../../core/counting/MultiaxialTestSupport.h"
#include "../shell/TestScreens.h"
#include "core/counting/MultiaxialSelection.h"
#include "platform/Format.h"
#include "platform/Profile.h"

namespace {

using namespace mxtest;

// Ticks or unticks a channel's check box as a click does: the cell changes and the grid
// reports the cell as modified.
void tick(CMultiDia& d, int row, bool on) {
  d.table().Grid->SetCheck(row, 4, on);
  // SetCheck is followed by the notification by hand, because the dialog's fields are expected to
  // follow the tick.
  emit d.table().Grid->notification(0x300, CCellID(row, 4));
}

TEST(CMultiDia, TicksFillTheListsAndOkRunsTheCounting) {
  Project pr;
  pr.addFile("six.RMS", 6, 600, [](std::uint64_t s, int c) { return 400.0 * std::sin(s * 0.05 * c); },
             1, 0, 1);
  kv::Profile profile(pr.dir / "profile.ini");
  CMultiDia d(pr.p, "six", profile);
  ASSERT_FALSE(d.FileError());
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_GE(d.minimumWidth(), 440);
  EXPECT_GE(d.minimumHeight(), 350);
  // Nothing stored yet: channel 1 is ticked.
  EXPECT_TRUE(d.table().Grid->GetCheck(1, 4));
  EXPECT_EQ(d.selectedField()->text(), "1");
  EXPECT_EQ(d.table().GetItemText(0, 1), "Kanalbezeichnung");
  EXPECT_EQ(d.table().GetItemText(3, 1), "Ch3");
  EXPECT_EQ(d.table().GetItemText(3, 3), kv::format("%.3f", d.Headers()[2].halfRange));
  EXPECT_NEAR(d.Headers()[2].halfRange, 5000.0, 0.5);

  // One channel ticked: the order was capped to 1 at the start.
  EXPECT_EQ(d.orderBox()->value(), 1);
  // Channels 2 and 5 are ticked before 1 is unticked, so the choice is not empty at any point.
  tick(d, 2, true);
  tick(d, 5, true);
  tick(d, 1, false);
  // This field holds how many channels are ticked, not which ones.
  EXPECT_EQ(d.selectedField()->text(), "2");
  EXPECT_EQ(d.combinationsField()->text(), "2");  // still order 1: two single channels
  // The person types order 3 and applies it: capped to the two ticked channels.
  d.orderBox()->setValue(3);
  QTest::mouseClick(d.enterButton(), Qt::LeftButton);
  EXPECT_EQ(d.orderBox()->value(), 2);
  EXPECT_EQ(d.combinationsField()->text(), "4");

  d.keepBox()->setChecked(true);
  kvtest::SaveScreen(&d, "MultiDia");
  QTest::mouseClick(d.okButton(), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const CMultiSelection& s = d.Selection();
  // Both lists carry a leading 0, so real channel numbers start at index 1. The profile text below
  // leaves that 0 out.
  EXPECT_EQ(s.selected, (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(s.unselected, (std::vector<int>{0, 1, 3, 4, 6}));
  EXPECT_EQ(s.keepInputChannels, 1);
  EXPECT_EQ(profile.getString("Last_used", "Select_Multi"), "2 5 ");

  // What the command then does with the choice.
  ASSERT_EQ(RunMultiaxialRainflow(pr.p, pr.progress, s.selected, s.unselected, s.order,
                                  s.keepInputChannels),
            1);
  EXPECT_TRUE(std::filesystem::exists(pr.path("six.MFA")));
  auto combined = svctest::openLuran(pr.path("six_MULTI.RMS"), svctest::kRead);
  ASSERT_TRUE(combined);
  // The first 4 equals the combinations field above, the second the number of channels in the
  // unselected list.
  EXPECT_EQ(combined->GetChannelCount(), 4 + 4);
}

TEST(CMultiDia, NothingTickedKeepsTheDialogOpen) {
  Project pr;
  pr.addFile("two.RMS", 2, 50, [](std::uint64_t s, int) { return static_cast<double>(s); });
  kv::Profile profile(pr.dir / "profile.ini");
  CMultiDia d(pr.p, "two", profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  tick(d, 1, false);
  // OK with no tick must neither close the dialog nor stay silent: exactly one message is
  // expected.
  QTest::mouseClick(d.okButton(), Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(pr.report.texts().size(), 1u);
  EXPECT_EQ(pr.report.texts()[0], "Geben Sie eine ganze Zahl zwischen 1 und 90 ein.");
}

TEST(CMultiDia, AnUnreadableFirstFileLeavesOnlyCancel) {
  Project pr;
  pr.addFile("gone.RMS", 2, 50, [](std::uint64_t, int) { return 0.0; });
  // The project already lists the file when both parts of it are deleted, so the failure shows up
  // when the dialog's constructor reads it.
  std::filesystem::remove(pr.path("gone.RMS"));
  std::filesystem::remove(pr.path("gone.DTA"));
  kv::Profile profile(pr.dir / "profile.ini");
  CMultiDia d(pr.p, "gone", profile);
  EXPECT_TRUE(d.FileError());
  // Initialisation still succeeds after the read error; the dialog opens with OK disabled.
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_FALSE(d.okButton()->isEnabled());
  EXPECT_FALSE(pr.report.texts().empty());
  kvtest::SaveScreen(&d, "MultiDiaUnreadable");
}

}  // namespace
