// The small table dialogs and the tab control with disabled tabs, used as a person does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "gui/reports/Report.h"
#include "gui/reports/ReportTop.h"
#include "support/TempDir.h"
#include "gui/dialogs/Select_chan.h"
#include "gui/dialogs/SimpleGridDlg.h"
#include "gui/dialogs/XTabCtrl.h"
#include "platform/Profile.h"

namespace {

using namespace kvgui;

using kvtest::settle;

// Shows the dialog through its own doModal while `act` plays the user inside the modal loop. Each
// caller's `act` ends by clicking a button of the dialog box, which is what lets doModal come
// back. The value handed on is the dialog's result, compared below with QDialog::Accepted or
// Rejected.
int runModal(DialogBase& dlg, const std::function<void()>& act) {
  return kvtest::runModal(dlg, [&] { return dlg.doModal(); }, act);
}

// Takes the first button box found below the dialog without checking for null, so it suits only
// dialogs that own one. QDialogButtonBox::button gives null for a button the box does not have,
// and the callers click the result directly.
QPushButton* button(DialogBase& dlg, QDialogButtonBox::StandardButton which) {
  return dlg.findChild<QDialogButtonBox*>()->button(which);
}

TEST(SimpleGridDlg, ReportMarksOnlyTheDifferingOldRate) {
  CSimpleGridDlg dlg(3);
  // The three lists run in parallel, one entry per file, and must match the count of 3 given to
  // the constructor.
  ASSERT_TRUE(dlg.SetColumns({"a.rsp", "b.rsp", "c.rsp"}, {"100", "100", "200"}, {"50", "50", "50"}));
  runModal(dlg, [&] {
    kvtest::SaveScreen(&dlg, "simplegriddlg-report");
    button(dlg, QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(dlg.windowTitle(), "Resampling Report");
  CGridDlg& t = dlg.table();
  // One heading row plus three files makes four rows, so file n stands in row n.
  EXPECT_EQ(t.GetRowCount(), 4);
  EXPECT_EQ(t.GetFixedRowCount(), 1);
  EXPECT_EQ(t.GetFixedColumnCount(), 0);
  EXPECT_EQ(t.GetItemText(0, 0), "Dateiname");
  EXPECT_EQ(t.GetItemText(0, 1), "Alte Abtastrate:");
  EXPECT_EQ(t.GetItemText(0, 2), "Neue Abtastrate:");
  EXPECT_EQ(t.GetItemText(3, 0), "c.rsp");
  // The old rates are 100, 100 and 200: only row 3 departs from the others, so only its cell in
  // column 1 is coloured and the two above keep the default. The new rates are all 50 and play no
  // part in the marking.
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ(t.Grid->GetItemBkColour(r, 1), r == 3 ? GridRGB(255, 153, 152) : kGridDefaultColour) << r;
  EXPECT_GE(dlg.minimumWidth(), 515);
  EXPECT_GE(dlg.minimumHeight(), 345);
}

TEST(SimpleGridDlg, ShortArraysAreRefusedAndAnEmptyReportShowsTheHeadings) {
  CSimpleGridDlg dlg(2);
  // Two files are announced, so one name is too few here, and an empty third list is too few in
  // the next call.
  EXPECT_FALSE(dlg.SetColumns({"a"}, {"1", "2"}, {"1", "2"}));
  EXPECT_FALSE(dlg.SetColumns({"a", "b"}, {"1", "2"}, {}));
  CSimpleGridDlg empty(0);
  // With a count of 0, empty lists have the right length and are accepted; the table then holds
  // just its heading row.
  ASSERT_TRUE(empty.SetColumns({}, {}, {}));
  runModal(empty, [&] { button(empty, QDialogButtonBox::Cancel)->click(); });
  EXPECT_EQ(empty.table().GetRowCount(), 1);
  EXPECT_EQ(empty.table().GetItemText(0, 2), "Neue Abtastrate:");
}

TEST(Select_chan, ChoosingJaInTwoRowsReturnsTwoMarks) {
  CSelect_chan dlg({}, {"Kraft", "Weg", "Moment"}, {0, 0, 0});
  int result = runModal(dlg, [&] {
    CGridDlg& t = dlg.table();
    // A mark of 0 shows as "Nein". Row 0 is the heading, so channel k of the lists stands in row k
    // + 1.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(t.GetItemText(r, 2), "Nein") << r;
    for (int r : {1, 3}) {
      auto* combo = qobject_cast<QComboBox*>(t.Grid->controlWidget(r, 2));
      ASSERT_NE(combo, nullptr);
      // setCurrentIndex alone does not emit `activated`, which QComboBox sends only for a choice
      // made by the user. The test emits it by hand so the grid takes the new value as a person's
      // choice.
      combo->setCurrentIndex(1);
      emit combo->activated(1);
    }
    settle();
    kvtest::SaveScreen(&dlg, "select-chan");
    button(dlg, QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dlg.windowTitle(), "Kanalauswahl");
  EXPECT_EQ(dlg.table().GetItemText(0, 0), "Nr.");
  EXPECT_EQ(dlg.table().GetItemText(0, 1), "Kanal");
  EXPECT_EQ(dlg.table().GetItemText(0, 2), "Verwendet");
  EXPECT_EQ(dlg.table().GetItemText(2, 0), "2");
  EXPECT_EQ(dlg.table().GetItemText(2, 1), "Weg");
  // Rows 1 and 3 were switched to "Ja", which are entries 0 and 2 of the marks; "Weg" in row 2
  // stays 0.
  EXPECT_EQ(dlg.Marks(), (std::vector<short>{1, 0, 1}));
}

TEST(Select_chan, CancelKeepsTheMarksItWasGiven) {
  CSelect_chan dlg({}, {"A", "B"}, {1, 0});
  int result = runModal(dlg, [&] {
    EXPECT_EQ(dlg.table().GetItemText(1, 2), "Ja");
    auto* combo = qobject_cast<QComboBox*>(dlg.table().Grid->controlWidget(1, 2));
    ASSERT_NE(combo, nullptr);
    // Row 1 starts as "Ja" from mark 1 and is switched to "Nein". Cancel has to drop that edit, so
    // Marks() still gives {1, 0} at the end.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(button(dlg, QDialogButtonBox::Cancel)->text(), "Abbruch");
    button(dlg, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(dlg.Marks(), (std::vector<short>{1, 0}));
}

TEST(XTabCtrl, ADisabledTabCannotBeChosenAndThePreviousPageStays) {
  CXTabCtrl tabs;
  auto* p0 = new QLabel("eins");
  auto* p1 = new QLabel("zwei");
  auto* p2 = new QLabel("drei");
  EXPECT_EQ(tabs.AddTab(p0, "Datei 1"), 0);
  tabs.AddTab(p1, "Datei 2");
  tabs.AddTab(p2, "Datei 3");
  tabs.resize(300, 200);
  // The control must be on screen: isVisible() is true only when the ancestors are shown as well,
  // and the clicks below need laid-out tab rectangles.
  tabs.show();
  (void)QTest::qWaitForWindowExposed(&tabs);
  tabs.EnableTab(1, false);
  EXPECT_FALSE(tabs.IsTabEnabled(1));
  EXPECT_TRUE(tabs.IsTabEnabled(2));
  // An index past the last tab answers false instead of failing.
  EXPECT_FALSE(tabs.IsTabEnabled(7));

  // A real mouse click on the middle of the disabled tab; the current index must stay 0 and the
  // first page visible. SelectTab and setCurrentIndex are then tried as the two other ways in.
  QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(1).center());
  settle();
  EXPECT_EQ(tabs.currentIndex(), 0);
  EXPECT_TRUE(p0->isVisible());
  EXPECT_FALSE(tabs.SelectTab(1));
  tabs.setCurrentIndex(1);  // even a direct switch falls back
  EXPECT_EQ(tabs.currentIndex(), 0);

  QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(2).center());
  settle();
  EXPECT_EQ(tabs.currentIndex(), 2);
  EXPECT_TRUE(p2->isVisible());
  EXPECT_FALSE(p0->isVisible());
  // Selecting the tab that is already current also counts as success.
  EXPECT_TRUE(tabs.SelectTab(2));
  EXPECT_TRUE(tabs.SelectTab(0));
  kvtest::SaveScreen(&tabs, "xtabctrl-disabled");

  // Index 1 was the disabled tab. Once it is deleted the third tab moves down to index 1 and must
  // bring its own enabled state along, not inherit the old one.
  EXPECT_TRUE(tabs.DeleteTab(1));
  EXPECT_FALSE(tabs.DeleteTab(5));
  EXPECT_EQ(tabs.count(), 2);
  EXPECT_TRUE(tabs.IsTabEnabled(1));  // the former third tab
  tabs.EnableTab(9, false);            // ignored
  tabs.DeleteAllTabs();
  EXPECT_EQ(tabs.count(), 0);
}

TEST(Report, OptionWordFiveTicksTwoBoxesAndClearingTheFirstStoresFour) {
  // Set beforehand so that box 506 starts ticked whatever the profile held before; the click on it
  // below must then store 0.
  kv::Profile::user().writeInt("Settings", "bFarbe", 1);
  // 5 is 4 + 1, so two boxes start ticked: 225 stands for the 1 and 224 for the 4.
  std::int32_t word = 5;
  CReport dlg(&word);
  const int result = runModal(dlg, [&] {
    EXPECT_TRUE(dlg.box(225)->isChecked());
    EXPECT_TRUE(dlg.box(224)->isChecked());
    EXPECT_FALSE(dlg.box(222)->isChecked());
    EXPECT_FALSE(dlg.box(223)->isChecked());
    for (int id : {222, 223, 224}) EXPECT_TRUE(dlg.box(id)->isEnabled()) << id;
    EXPECT_TRUE(dlg.box(506)->isChecked());
    kvtest::SaveScreen(&dlg, "report-settings");
    // Unticking 225 disables the other three boxes but does not untick them. Box 224 therefore
    // still counts on OK, and the word goes from 5 to 4.
    dlg.box(225)->click();
    for (int id : {222, 223, 224}) EXPECT_FALSE(dlg.box(id)->isEnabled()) << id;
    dlg.box(506)->click();
    button(dlg, QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(word, 4);
  EXPECT_EQ(kv::Profile::user().getInt("Settings", "bFarbe", 1), 0);

  // Cancel must leave the caller's word alone: box 222 is clicked, yet 9 remains 9.
  std::int32_t kept = 9;
  CReport cancelled(&kept);
  runModal(cancelled, [&] {
    EXPECT_FALSE(cancelled.box(224)->isEnabled() && !cancelled.box(225)->isChecked());
    cancelled.box(222)->click();
    button(cancelled, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(kept, 9);
}

TEST(ReportTop, AFileLoadedTwiceGivesOneRowTickingTheLastPlotColumnAddsOneAndButton3RoundTrips) {
  kvtest::TempDir dir;
  const std::string config = (dir / "Reporting.xml").string();
  // Written before the dialog is built, so the configuration it reads and saves lies in the
  // temporary folder.
  kv::Profile::user().writeString("Settings", "ReportingConfigFile", config);
  const std::string data = std::string(KOLVAR_FUZZ_CORPUS) + "/../../../examples/test-drive/FAHRT1.RMS";
  CReportTop dlg;
  CReportEinstellungen& page = dlg.settingsPage();
  // Stands in for the file chooser and names the same file twice; the model must keep it once.
  page.chooseFiles = [&] { return std::vector<std::string>{data, data}; };
  dlg.show();
  (void)QTest::qWaitForWindowExposed(&dlg);
  EXPECT_EQ(dlg.tabs()->tabText(0), "Einstellungen");
  EXPECT_EQ(dlg.tabs()->tabText(1), "Zeit-Darstellung");
  // The button is found by its caption. If the caption changes nothing is clicked, and the file
  // count below fails.
  for (QPushButton* b : page.findChildren<QPushButton*>())
    if (b->text() == "Datei(en) laden") b->click();
  settle();
  ASSERT_EQ(page.model().FileCount(), 1);
  const int channels = page.channelTable().GetRowCount() - 1;
  ASSERT_GT(channels, 0);
  EXPECT_EQ(dlg.timePage().table().GetRowCount(), channels + 1);
  EXPECT_EQ(page.fileTable().GetItemText(1, 1), "FAHRT1.RMS");

  CGridDlg& t = page.channelTable();
  ASSERT_EQ(t.GetColumnCount(), 4);
  // Column 3 is the last of four. Ticking a box in it must append a further column, number 4,
  // headed "Plot 3".
  auto* box = qobject_cast<QCheckBox*>(t.Grid->controlWidget(1, 3));
  ASSERT_NE(box, nullptr);
  box->click();
  settle();
  EXPECT_EQ(t.GetColumnCount(), 5);
  EXPECT_EQ(t.GetItemText(0, 4), "Plot 3");
  kvtest::SaveScreen(&dlg, "reporttop-settings");

  // Saving writes the configuration named in the profile and a "_copy" file beside it. The table
  // must still have five columns afterwards.
  for (QPushButton* b : dlg.findChildren<QPushButton*>())
    if (b->text() == "Grundeinstellungen speichern") b->click();
  EXPECT_TRUE(std::filesystem::exists(config));
  EXPECT_TRUE(std::filesystem::exists(dir / "Reporting_copy.xml"));
  EXPECT_EQ(t.GetColumnCount(), 5);  // read back as it was
}

}  // namespace
