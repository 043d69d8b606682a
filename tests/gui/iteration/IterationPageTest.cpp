// The first-drive dialog, the gain dialog and the iteration page, filled as a user fills them and
// run; pictures go to test-screens/.
#include "gui/iteration/ViDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "../../core/iteration/IterationTestFiles.h"
#include "../../core/iteration/PlantAdapter.h"
#include "core/iteration/IterationNames.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace itertest;

namespace {

void SavePageScreen(QWidget* w, const QString& name) {
  QDir().mkpath(QStringLiteral(KOLVAR_TEST_SCREENS));
  w->grab().save(QStringLiteral(KOLVAR_TEST_SCREENS) + "/" + name);
}

struct PageFixture {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  Signal desired = pairedSignal(2, 512, 8, 2.0);

  bool writeInputs() {
    return writeExp(dir / "H.EXP", 2, 2, 64, 4.0, "identity", 0) && writeRpc(dir / "Track.DES", desired) &&
           writeRpc(dir / "iter.dde", Signal(2, std::vector<double>(4, 0.0)), 256.0, 2, {"Spline_A", "Spline_B"});
  }
  // The dialog shown, with its configuration file in the folder.
  bool openDialog(CVI_Dialog& d) {
    d.SetProfile(&profile);
    d.onInitDialog();
    d.resize(900, 700);
    d.show();
    return d.SetConfigFile(QString::fromStdString((dir / "iter.xml").string()));
  }
  // The file dialog answers with a file of the folder.
  std::function<QString(const QString&, const QString&, const QString&)> answer(const char* name) {
    const QString path = QString::fromStdString((dir / name).string());
    return [path](const QString&, const QString&, const QString&) { return path; };
  }
};

}  // namespace

TEST(FirstDriveDialog, ChosenFilesGiveTheFirstDrive) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  PageFixture fx;
  ASSERT_TRUE(fx.writeInputs());
  CFirstDrive d(nullptr, &fx.profile);
  d.browse.folder = QString::fromStdString(fx.dir.path().string());
  d.OnInitDialog();
  d.show();
  d.browse.chooseFile = fx.answer("H.EXP");
  QTest::mouseClick(d.expandedButton, Qt::LeftButton);
  d.browse.chooseFile = fx.answer("Track.DES");
  QTest::mouseClick(d.desiredButton, Qt::LeftButton);
  EXPECT_EQ(d.expanded->text(), "H.EXP");
  EXPECT_EQ(d.output->text(), "Track_0.DRV");
  EXPECT_FALSE(d.output->isEnabled());
  SavePageScreen(&d, "first-drive.png");
  QTest::mouseClick(d.create, Qt::LeftButton);
  EXPECT_TRUE(fx.report.texts().empty());
  const Signal drive = readRpc(fx.dir / "Track_0.DRV");
  ASSERT_EQ(drive.size(), 2u);
  EXPECT_EQ(drive[0].size(), 9u * 64);
  const double step = 11.0 * 2.0 / 32000.0;
  for (std::size_t j = 0; j < 512; j += 7) EXPECT_NEAR(drive[1][j], fx.desired[1][j], step);
  // The choices are remembered for the next time.
  EXPECT_EQ(fx.profile.getString("Last_used", "FRF-DES", ""), "Track.DES");
  CFirstDrive again(nullptr, &fx.profile);
  again.OnInitDialog();
  EXPECT_EQ(again.output->text(), "Track_0.DRV");
}

TEST(GainDialog, OkTakesTheTableAndCancelKeepsTheGains) {
  std::vector<double> gains = {0.5, 0.5};
  {
    CGaindef d({"Force_FL", "Force_FR"}, gains);
    d.show();
    EXPECT_EQ(d.table.GetItemText(0, 2), "Verstärkung");
    EXPECT_EQ(d.table.GetItemText(2, 1), "Force_FR");
    EXPECT_EQ(d.table.GetItemText(1, 2), "0.50");
    d.table.SetItemText(2, 2, "0,75");  // a decimal comma counts as a point
    SavePageScreen(&d, "gain-dialog.png");
    d.OnOK();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(gains, (std::vector<double>{0.5, 0.75}));
  {
    CGaindef d({"Force_FL", "Force_FR"}, gains);
    d.table.SetItemText(1, 2, "9");
    d.reject();
  }
  EXPECT_EQ(gains, (std::vector<double>{0.5, 0.75}));
}

TEST(IterationPage, FilledAndDriveCreated) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  PageFixture fx;
  ASSERT_TRUE(fx.writeInputs());
  CVI_Dialog d;
  ASSERT_TRUE(fx.openDialog(d));
  d.Config().files.driveDefinition = CFilename("iter.dde");
  d.Config().floating = true;
  CIteration* page = d.tabs()->iteration;
  d.tabs()->setCurrentWidget(page);
  EXPECT_EQ(d.tabs()->tabText(4), "Iteration");
  EXPECT_FALSE(page->createDrive->isEnabled());
  page->browse.profile = &fx.profile;
  page->browse.chooseFile = fx.answer("H.EXP");
  QTest::mouseClick(page->expandedButton, Qt::LeftButton);
  page->browse.chooseFile = fx.answer("Track.DES");
  QTest::mouseClick(page->desiredButton, Qt::LeftButton);
  EXPECT_EQ(page->newDrive->text(), "Track_0.DRV");
  EXPECT_TRUE(page->createDrive->isEnabled());
  EXPECT_TRUE(page->driveGainsButton->isEnabled());
  EXPECT_FALSE(page->simulate->isEnabled());
  EXPECT_FALSE(page->lampNewDrive->property("green").toBool());

  // The drive gains: the dialog shows the FRF's row names; the user sets 1.0 for both.
  page->runGainDialog = [](CGaindef& g) {
    EXPECT_EQ(g.table.GetItemText(1, 1), "Drive1");
    g.table.SetItemText(1, 2, "1.0");
    g.table.SetItemText(2, 2, "1.0");
    g.OnOK();
    return true;
  };
  QTest::mouseClick(page->driveGainsButton, Qt::LeftButton);
  EXPECT_EQ(d.Config().iter.driveGains, (std::vector<double>{1.0, 1.0}));

  QTest::mouseClick(page->createDrive, Qt::LeftButton);
  EXPECT_TRUE(fx.report.texts().empty()) << fx.report.texts().front();
  EXPECT_TRUE(page->lampNewDrive->property("green").toBool());
  EXPECT_TRUE(page->simulate->isEnabled());
  const Signal drive = readRpc(fx.dir / "Track_0.DRV");
  ASSERT_EQ(drive.size(), 2u);
  for (std::size_t j = 0; j < 512; j += 5) EXPECT_NEAR(drive[0][j], fx.desired[0][j], 1e-5);
  SavePageScreen(&d, "iteration-page.png");

  // Iteration 1 has no response of iteration 0 yet: the page steps back with the message.
  page->startIteration->setValue(1);
  ASSERT_EQ(fx.report.texts().size(), 1u);
  EXPECT_EQ(fx.report.texts()[0], "Iterationschritt nicht möglch!\nKein Responsefile vorhanden");
  EXPECT_EQ(page->startIteration->value(), 0);

  // The page's values go into the configuration it saves.
  d.StorePages();
  EXPECT_EQ(std::string(d.Config().files.desiredFile), "Track.DES");
  EXPECT_EQ(d.Config().iter.numberIteration, "1");
  d.setProperty("closingDirectly", true);
}

// "Simuliere" for two runs from the first drive, with the solver on the page's clock: the page
// counts up, names the next files, and leaves the table, the info file and the report behind.
// Before a run the page checks the drive IDs against the model as the white-noise page does:
// an ADAMS drive whose spline the model lacks is refused; SIMPACK has no such list.
TEST(IterationPage, ModelChannelsAreCheckedAsOnTheWhiteNoisePage) {
  PageFixture fx;
  CVI_Dialog d;
  ASSERT_TRUE(fx.openDialog(d));
  d.tabs()->inOut->driveCount->setValue(1);
  d.Config().drives.resize(1);
  d.Config().drives[0].id = "7";
  d.tabs()->settings->solver->setCurrentIndex(0);
  EXPECT_FALSE(d.tabs()->iteration->CheckModelChannels());
  ASSERT_FALSE(fx.report.texts().empty());
  EXPECT_EQ(fx.report.texts().back(), "Falsche SPLINE ID");
  d.tabs()->settings->solver->setCurrentIndex(4);
  EXPECT_TRUE(d.tabs()->iteration->CheckModelChannels());
}

TEST(IterationPage, TwoRunsThroughTheSimulateButton) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  PageFixture fx;
  ASSERT_TRUE(fx.writeInputs());
  ASSERT_TRUE(writeExp(fx.dir / "H.EXP", 2, 2, 64, 4.0, "gain", 2.0));
  kv::vi::RegisterSolverAdapter(4, [](kv::vi::ViContext& c, int i) {
    auto a = std::make_unique<PlantAdapter>(c, i);
    a->length = 512;
    return a;
  });
  CVI_Dialog d;
  ASSERT_TRUE(fx.openDialog(d));
  d.tabs()->settings->solver->setCurrentIndex(4);
  d.tabs()->inOut->driveCount->setValue(2);
  d.tabs()->inOut->responseCount->setValue(2);
  d.tabs()->inOut->floating->setChecked(true);
  ASSERT_FALSE(d.GetConfigFile().isEmpty());  // the template drive (.dde) now has two channels
  CIteration* page = d.tabs()->iteration;
  d.tabs()->setCurrentWidget(page);
  kv::ManualClock clock(0, 0);
  page->SetClock(clock);
  page->browse.chooseFile = fx.answer("H.EXP");
  QTest::mouseClick(page->expandedButton, Qt::LeftButton);
  page->browse.chooseFile = fx.answer("Track.DES");
  QTest::mouseClick(page->desiredButton, Qt::LeftButton);
  page->trendRms->setChecked(true);
  page->excelReport->setChecked(true);
  QTest::mouseClick(page->createDrive, Qt::LeftButton);
  ASSERT_TRUE(page->simulate->isEnabled());
  page->runs->setValue(2);
  // The responses go into one plot, opened on the desired file after the first run.
  QObject plotDocument;
  std::vector<std::string> plotted;
  page->responsePlot = [&](QObject* plot, const std::string& desired, const std::string& response) {
    plotted.push_back((plot ? "" : "open " + fs::path(desired).filename().string() + " + ") +
                      fs::path(response).filename().string());
    EXPECT_EQ(fs::path(response).parent_path(), fx.dir.path());
    return &plotDocument;
  };
  QTest::mouseClick(page->simulate, Qt::LeftButton);
  EXPECT_EQ(page->simulate->text(), "Abbrechen");
  for (int i = 0; i < 1000 && page->Run().Running(); ++i) {
    clock.advance(1);
    page->Run().Tick();
  }
  EXPECT_FALSE(page->Run().Running());
  EXPECT_EQ(static_cast<PlantAdapter*>(d.tabs()->settings->Adapter())->starts, 2);
  EXPECT_EQ(page->simulate->text(), "Simuliere");
  EXPECT_EQ(page->startIteration->value(), 2);
  EXPECT_EQ(page->runs->value(), 1);
  EXPECT_EQ(page->newDrive->text(), "Track_2.DRV");
  EXPECT_TRUE(page->lampNewDrive->property("green").toBool());
  EXPECT_TRUE(fs::exists(fx.dir / "Track_1.RSP"));
  EXPECT_TRUE(fs::exists(fx.dir / "Track_1.ERR"));
  EXPECT_TRUE(fs::exists(fx.dir / "Track.db"));
  EXPECT_TRUE(fs::exists(fx.dir / "Track_info.txt"));
  EXPECT_TRUE(fs::exists(fx.dir / "Track_report.xlsx"));
  EXPECT_EQ(plotted, (std::vector<std::string>{"open Track.DES + Track_0.RSP", "Track_1.RSP"}));
  ASSERT_TRUE(page->trendWindow);
  EXPECT_TRUE(page->trendWindow->isVisible());
  EXPECT_EQ(page->trendWindow->data().StepCount(), 3);
  std::string texts;
  for (const auto& t : fx.report.texts()) texts += t + "\n";
  EXPECT_EQ(texts.find("Fehler"), std::string::npos) << texts;
  SavePageScreen(&d, "iteration-page-after-runs.png");
  SavePageScreen(page->trendWindow, "iteration-trend.png");
  // A response about to be written anew closes the plot that shows it; another file does not.
  d.CloseTimePlotOf((fx.dir / "Other.RSP").string());
  EXPECT_EQ(page->responsePlotDocument.data(), &plotDocument);
  d.CloseTimePlotOf((fx.dir / "track_1.rsp").string());
  EXPECT_EQ(page->responsePlotDocument.data(), nullptr);
  EXPECT_TRUE(page->plottedResponses.empty());
  d.setProperty("closingDirectly", true);
}
