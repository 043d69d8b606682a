// The plot set-up dialog over a real recording: channels chosen and ordered, the range typed
// in seconds, a wrong character refused, and what OK hands back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "../../core/documents/SyntheticLuran.h"
#include "TestScreens.h"
#include "gui/timeplot/PlotDialog.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

// Sets up a three-channel recording in a temporary folder and runs CPlotDialog over it. The
// fixture owns every variable whose address Make hands to the dialog, so the presets go in and the
// results come back through the same members, which must outlive the dialog. Building the dialog
// already sets ready; the rest is checked after doModal returns, with the user's actions run from
// a zero timer inside its event loop.
struct PlotSetupFixture : ::testing::Test {
  kvtest::TempDir dir;
  // One entry, which SetUp fills through files[0].
  std::vector<CInputfileinfo> files{1};
  std::vector<std::unique_ptr<CScaleInfo>> scales;
  std::string fileName, text1 = "Beilage 7", text2 = "Achse", text3;
  // Start values the tests do not expect back, so a flag the dialog failed to write would show.
  int flag1 = 9, flag2 = 9, ready = -1;
  std::vector<unsigned> selection{2};
  kv::ScriptedUserReport report;
  // Declared after report, so it is destroyed first and never refers to a report that is gone.
  kv::ThreadUserReport scope{report};

  void SetUp() override {
    ASSERT_TRUE(doctest::WriteLuran(dir / "run.RMS", 3, 1000, 100.0, 50.0,
                                    [](int c, std::uint64_t k) { return c * std::sin(k * 0.01); }));
    CInputfileinfo& r = files[0];
    r.Directory = CFilename(dir.path().string() + "/");
    r.FileName = "run.RMS";
    r.Description = "Runde 1";
    // Samples count from 1 at 100 a second, so sample n lies at (n - 1) / 100 s: the range 1 to
    // 1000 shows as 0.00 to 9.99.
    r.StartSample = 1;
    r.EndSample = 1000;
    r.SampleRate = 100;
    // Channels count from 1, so index 0 is only a filler here and in the sample counts.
    r.ChannelRates = {0, 100, 100, 100};
    r.ChannelSampleCounts = {0, 1000, 1000, 1000};
  }
  std::unique_ptr<CPlotDialog> Make() {
    return std::make_unique<CPlotDialog>(&scales, &files, files[0].Directory, &fileName, &text1, &text2,
                                         &text3, &flag1, &flag2, &selection, &ready);
  }
  // Finds an entry by the start of its text; the result is null when nothing matches, so a caller
  // that uses it directly needs a prefix known to be listed.
  static QListWidgetItem* Entry(QListWidget* list, const QString& start) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().startsWith(start)) return list->item(i);
    return nullptr;
  }
};

TEST_F(PlotSetupFixture, ChooseOrderRangeAndOk) {
  auto dlg = Make();
  ASSERT_EQ(ready, 1);
  dlg->m_fileIndex = 5;  // beyond the list: the first file
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(dlg->fileCombo()->currentIndex(), 0);
    ASSERT_EQ(dlg->overviewList()->count(), 3);
    EXPECT_TRUE(dlg->overviewList()->item(1)->text().startsWith("02-Kanal2"));
    EXPECT_TRUE(dlg->overviewList()->item(1)->isSelected());  // chosen last time
    EXPECT_TRUE(dlg->addButton()->isEnabled());
    EXPECT_FALSE(dlg->scaleButton()->isEnabled());
    EXPECT_EQ(dlg->startEdit()->text(), "0.00");
    EXPECT_EQ(dlg->endEdit()->text(), "9.99");
    QTest::mouseClick(dlg->addButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg->addButton()->isEnabled());
    Entry(dlg->overviewList(), "03")->setSelected(true);
    QTest::mouseClick(dlg->addButton(), Qt::LeftButton);
    ASSERT_EQ(dlg->displayList()->count(), 2);
    QTest::mouseClick(dlg->upButton(), Qt::LeftButton);  // nothing selected
    EXPECT_EQ(report.texts().back(), "Es muß genau ein Kanal ausgewählt werden!");
    dlg->displayList()->item(1)->setSelected(true);
    // Channel 2 was added first and channel 3 second; moving 3 up gives the order 3, 2 that
    // selection holds after OK.
    QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg->displayList()->item(0)->text().startsWith("03-Kanal3"));
    EXPECT_TRUE(dlg->displayList()->item(0)->isSelected());

    dlg->startEdit()->setText("12a");
    // A refused accept() simply returns with the dialog still open, so the same callback can
    // correct the fields and accept again.
    static_cast<QDialog&>(*dlg).accept();
    EXPECT_TRUE(dlg->isVisible());  // stays open
    EXPECT_EQ(report.texts().back(), "Falsches Zeichen im Start/Ende - Feld");
    dlg->startEdit()->setText("1.00");
    dlg->endEdit()->setText("5.00");
    // Switching to points converts the typed seconds: 1.00 s becomes 1.00 * 100 + 1 = 101, and
    // 5.00 s becomes 501.
    QTest::mouseClick(dlg->pointsRadio(), Qt::LeftButton);
    EXPECT_EQ(dlg->startEdit()->text(), "101");
    EXPECT_EQ(dlg->endEdit()->text(), "501");
    kvtest::SaveScreen(dlg.get(), "timeplot-plot-setup");
    static_cast<QDialog&>(*dlg).accept();
  });
  ASSERT_EQ(dlg->doModal(), QDialog::Accepted);
  EXPECT_EQ(selection, (std::vector<unsigned>{3, 2}));
  EXPECT_EQ(fileName, "run.RMS");
  EXPECT_EQ(text1, "Beilage 7");
  EXPECT_EQ(text3, "Runde 1");
  EXPECT_EQ(flag1, 0);
  EXPECT_EQ(dlg->m_fileIndex, 0);
  EXPECT_EQ(dlg->range().start, 101u);
  EXPECT_EQ(dlg->range().end, 501u);
  ASSERT_EQ(scales.size(), 2u);
  EXPECT_EQ(scales[0]->yAuto, 1);  // automatic: the full scale kept, the range left open
  EXPECT_EQ(scales[0]->yMax, 0);
  EXPECT_NEAR(scales[0]->yFurther1, 50.0, 1.0);
}

TEST_F(PlotSetupFixture, FullScaleAndOkWithoutChannels) {
  auto dlg = Make();
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(dlg->addButton(), Qt::LeftButton);
    // With this method yMax takes the full scale from yFurther1, where automatic scaling in the
    // test above leaves it at 0.
    dlg->scalingRadio(2)->click();
    EXPECT_EQ(dlg->m_scalingMethod, 2);
    static_cast<QDialog&>(*dlg).accept();
  });
  ASSERT_EQ(dlg->doModal(), QDialog::Accepted);
  ASSERT_EQ(scales.size(), 1u);
  EXPECT_EQ(scales[0]->yMax, scales[0]->yFurther1);
  EXPECT_NE(scales[0]->yMax, 0);

  auto empty = Make();
  selection.clear();
  // No channel is added before OK, so the display list is empty and doModal answers Rejected.
  QTimer::singleShot(0, [&] { static_cast<QDialog&>(*empty).accept(); });
  EXPECT_EQ(empty->doModal(), QDialog::Rejected);  // a time plot needs a channel
  EXPECT_TRUE(selection.empty());
}

TEST_F(PlotSetupFixture, NoReadableFileIsNotReady) {
  // Changed before Make, because the constructor itself decides ready; the dialog is never shown.
  files[0].FileName = "missing.RMS";
  auto dlg = Make();
  EXPECT_EQ(ready, 0);
}

}  // namespace
