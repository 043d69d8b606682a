// "Simuliere" pressed on a filled drive-iteration window with a stand-in MotionSolve; the manual
// clock is advanced until the button reads "Simuliere" again. Pictures go to test-screens/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QTest>

#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <memory>
#include <thread>

#include "RunFiles.h"
#include "core/iteration/MotionSolve.h"
#include "gui/iteration/ViDialog.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void SaveSimulateScreen(QWidget* w, const QString& name) {
  QDir().mkpath(QStringLiteral(KOLVAR_TEST_SCREENS));
  w->grab().save(QStringLiteral(KOLVAR_TEST_SCREENS) + "/" + name);
}

void setSimCell(QTableWidget* t, int r, int c, const QString& text) {
  QTableWidgetItem* i = t->item(r, c);
  if (!i) t->setItem(r, c, i = new QTableWidgetItem);
  i->setText(text);
}

struct SimulateWindow {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  kv::ManualClock clock{1700000000, 0};
  std::unique_ptr<CVI_Dialog> d;

  // MotionSolve with one spline and one request, filled as a user fills the pages.
  explicit SimulateWindow(const std::string& mode) {
    kv::setClock(&clock);
    kv::vi::RegisterMotionSolveAdapter();  // other tests of this program put stand-ins there
    kvtest::writeBytes(dir / "car.xml",
                       "<M><Simulate analysis_type=\"Transient\"/><Reference_Spline id=\"11\" label=\"front\"/>"
                       "<Post_Request id=\"21\" comment=\"hub\"/></M>\r\n");
    d = std::make_unique<CVI_Dialog>();
    d->SetProfile(&profile);
    d->onInitDialog();
    d->resize(900, 700);
    d->show();
    CVI_TabCtrl* tabs = d->tabs();
    tabs->settings->solver->setCurrentText("MotionSolve (local)");
    tabs->settings->call->setText(QString::fromStdString("/usr/bin/python3 " + std::string(KOLVAR_FAKE_MOTIONSOLVE) +
                                                         " --mode " + mode));
    const QString model = QString::fromStdString((dir / "car.xml").string());
    tabs->settings->chooseFile = [model](const QString&, const QString&) { return model; };
    QTest::mouseClick(tabs->settings->modelButton, Qt::LeftButton);
    tabs->settings->WaitForModelReading();
    for (int i = 0; i < 200 && tabs->inOut->modelLists.driveIds.empty(); ++i) QTest::qWait(10);
    tabs->setCurrentIndex(1);
    tabs->inOut->sampleRate->setCurrentText("128");
    tabs->inOut->fftSize->setCurrentText("64");
    setSimCell(tabs->inOut->input->grid, 0, 1, "11");
    setSimCell(tabs->inOut->output->grid, 0, 1, "21/1");
    setSimCell(tabs->inOut->output->grid, 0, 2, "Hub Fz");
    const QString file = QString::fromStdString((dir / "car_run.xml").string());
    d->chooseFile = [file](bool saving, const QString&) { return saving ? file : QString(); };
    QTest::mouseClick(d->saveAs, Qt::LeftButton);
    // The white-noise drive as the generator leaves it.
    std::vector<double> noise(128);
    for (std::size_t k = 0; k < noise.size(); ++k) noise[k] = std::sin(0.3 * static_cast<double>(k));
    runfiles::WriteDrive(dir / "car_run.wdr", {"11"}, {noise}, 128, 64);
    d->Config().files.whiteNoiseDrive = (dir / "car_run.wdr").string();
    d->SetModified(true);
    tabs->setCurrentIndex(2);
    tabs->whiteNoise->EnableSimulateButton(true);
  }
  ~SimulateWindow() {
    d.reset();
    kv::setClock(nullptr);
  }
  CVI_white_noise* page() { return d->tabs()->whiteNoise; }
  // Seconds of the manual clock until the button reads "Simuliere" again.
  int untilSimulateReturns() {
    int s = 0;
    for (; s < 600 && page()->simulate->text() != "Simuliere"; ++s) {
      clock.advance(1);
      page()->OnTimer();
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return s;
  }
};

}  // namespace

TEST(SimulateDialog, SimulateRunsTheSolverAndTheButtonComesBack) {
  SimulateWindow w("finish");
  // The changed window is saved first, as the question offers.
  w.report.queueAnswer(kv::MsgAnswer::Yes);
  QTest::mouseClick(w.page()->simulate, Qt::LeftButton);
  ASSERT_EQ(w.report.texts().size(), 1u) << w.report.texts()[1];
  EXPECT_EQ(w.report.texts()[0].rfind("Änderungen in ", 0), 0u);
  w.report.clear();
  EXPECT_EQ(w.page()->simulate->text(), "Abbrechen");
  EXPECT_EQ(w.page()->lastBalloon, "Iteration running!");
  SaveSimulateScreen(w.d.get(), "vi-simulate-running.png");
  // The wait follows the solver: once the stand-in has ended, the next tick polls it (no 20 s
  // poll interval first).
  kv::vi::CMBS* adapter = w.d->tabs()->settings->Adapter();
  ASSERT_TRUE(adapter);
  for (int i = 0; i < 1000 && adapter->SolverProcessRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const int seconds = w.untilSimulateReturns();
  EXPECT_LT(seconds, 5);
  EXPECT_TRUE(w.report.texts().empty()) << w.report.texts()[0];
  EXPECT_EQ(w.page()->lastBalloon, "Iteration finished!");
  EXPECT_TRUE(fs::exists(w.dir / "car_run.rsp"));
  EXPECT_EQ(w.d->Config().files.whiteNoiseResponse, (w.dir / "car_run.rsp").string());
  EXPECT_EQ(kvtest::readBytes(w.dir / "extern.bat").rfind("call /usr/bin/python3 ", 0), 0u);
  SaveSimulateScreen(w.d.get(), "vi-simulate-finished.png");
}

TEST(SimulateDialog, AbbrechenStopsAtOnce) {
  SimulateWindow w("hang");
  QTest::mouseClick(w.page()->simulate, Qt::LeftButton);
  ASSERT_EQ(w.page()->simulate->text(), "Abbrechen");
  QTest::mouseClick(w.page()->simulate, Qt::LeftButton);
  EXPECT_EQ(w.page()->simulate->text(), "Simuliere");
  EXPECT_EQ(w.page()->lastBalloon, "Iteration aborted!");
  EXPECT_FALSE(w.d->RunState().m_bRunning);
  EXPECT_FALSE(w.page()->SimulateRunState().Polling());
}

TEST(SimulateDialog, IdCellsOfferTheModelsNamesAndTurnGreyWithADriveFile) {
  SimulateWindow w("finish");
  CVI_TabCtrl* tabs = w.d->tabs();
  CVI_in_out* io = tabs->inOut;
  EXPECT_EQ(io->input->idChoices, QStringList{"11"});
  EXPECT_EQ(io->output->idChoices,
            (QStringList{"21/1", "21/2", "21/3", "21/4", "21/5", "21/6"}));
  tabs->setCurrentIndex(1);
  io->io->setCurrentIndex(1);
  QTableWidget* out = io->output->grid;
  out->setCurrentCell(0, 1);
  out->editItem(out->item(0, 1));
  QApplication::processEvents();
  auto* box = out->viewport()->findChild<QComboBox*>();
  ASSERT_TRUE(box) << "the ID cell edits as a drop-down";
  EXPECT_EQ(box->count(), 6);
  EXPECT_EQ(box->currentText(), "21/1");
  SaveSimulateScreen(w.d.get(), "vi-request-ids.png");
  box->setCurrentIndex(4);
  out->setCurrentCell(0, 2);  // leaving the cell takes the choice
  QApplication::processEvents();
  EXPECT_EQ(out->item(0, 1)->text(), "21/5");

  // ADAMS with its drive in an RPC file: the IDs come with the file and cannot be edited.
  tabs->setCurrentIndex(0);
  tabs->settings->solver->setCurrentIndex(0);
  tabs->setCurrentIndex(1);
  io->io->setCurrentIndex(0);
  io->input->useDriveFile->setChecked(true);
  QTableWidgetItem* id = io->input->grid->item(0, 1);
  EXPECT_FALSE(id->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(id->background().color(), QColor(225, 225, 225));
  SaveSimulateScreen(w.d.get(), "vi-drive-ids-grey.png");
  io->input->useDriveFile->setChecked(false);
  EXPECT_TRUE(io->input->grid->item(0, 1)->flags() & Qt::ItemIsEditable);
}

// The road through the pages as a user drives it, on the stand-in MotionSolve (one spline, one
// request; the stand-in's filter with the collection's one-sample lag): "Simuliere" on the noise,
// "Erstelle Inverse" on the FRF page, whose expanded inverse the iteration page takes over, the
// desired file chosen, "Erstelle Drive", then three runs through "Simuliere": the error falls.
TEST(SimulateDialog, TheRoadThroughThePagesIteratesToAFallingError) {
  if (!std::ifstream("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  SimulateWindow w("finish");
  CVI_TabCtrl* tabs = w.d->tabs();
  // A broadband drive in place of the generated one: 16 frames of 64 samples.
  std::mt19937 gen(7);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::vector<double> noise(16 * 64);
  for (double& v : noise) v = normal(gen);
  runfiles::WriteDrive(w.dir / "car_run.wdr", {"11"}, {noise}, 128, 64);
  w.report.queueAnswer(kv::MsgAnswer::Yes);
  QTest::mouseClick(w.page()->simulate, Qt::LeftButton);
  w.report.clear();
  w.untilSimulateReturns();
  ASSERT_TRUE(w.report.texts().empty()) << w.report.texts()[0];

  tabs->setCurrentWidget(tabs->frf);
  ASSERT_TRUE(tabs->frf->createInverse->isEnabled()) << tabs->frf->responseEdit->text().toStdString();
  QTest::mouseClick(tabs->frf->createInverse, Qt::LeftButton);
  ASSERT_TRUE(w.report.texts().empty()) << w.report.texts()[0];
  CIteration* page = tabs->iteration;
  EXPECT_EQ(page->expanded->text().toStdString(), fs::path(w.d->ExpandedInverseFile()).filename().string());

  // The desired response: the stand-in's filter (0.5, 0.125, 0.1) one sample late on a smooth
  // drive.
  std::vector<double> known(512), desired(512, 0.0);
  for (std::size_t k = 0; k < known.size(); ++k)
    known[k] = std::sin(0.07 * static_cast<double>(k)) + 0.5 * std::sin(0.31 * static_cast<double>(k));
  const double h[] = {0.0, 0.5, 0.125, 0.1};
  for (std::size_t k = 0; k < desired.size(); ++k)
    for (std::size_t m = 0; m < 4 && m <= k; ++m) desired[k] += h[m] * known[k - m];
  runfiles::WriteDrive(w.dir / "Track.DES", {"21/1"}, {desired}, 128, 64);
  tabs->setCurrentWidget(page);
  page->SetClock(w.clock);
  const QString des = QString::fromStdString((w.dir / "Track.DES").string());
  page->browse.chooseFile = [des](const QString&, const QString&, const QString&) { return des; };
  QTest::mouseClick(page->desiredButton, Qt::LeftButton);
  QTest::mouseClick(page->createDrive, Qt::LeftButton);
  ASSERT_TRUE(page->simulate->isEnabled()) << ::testing::PrintToString(w.report.texts());
  page->runs->setValue(3);
  w.report.queueAnswer(kv::MsgAnswer::Yes);
  QTest::mouseClick(page->simulate, Qt::LeftButton);
  EXPECT_EQ(page->simulate->text(), "Abbrechen");
  SaveSimulateScreen(w.d.get(), "vi-iteration-road-running.png");
  for (int i = 0; i < 20000 && page->Run().Running(); ++i) {
    w.clock.advance(1);
    page->Run().Tick();
    QApplication::processEvents();
    if (page->Run().Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(page->Run().Running());
  EXPECT_EQ(page->simulate->text(), "Simuliere");
  EXPECT_EQ(page->startIteration->value(), 3);
  std::vector<double> errors;
  for (int n = 0; n < 3; ++n) {
    const runfiles::ReadBack r = runfiles::ReadTimeHistory(w.dir / ("Track_" + std::to_string(n) + ".RSP"));
    ASSERT_EQ(r.samples.size(), 1u) << n;
    double sum = 0;
    for (std::size_t k = 0; k < desired.size(); ++k) {
      const double v = k < r.samples[0].size() ? r.samples[0][k] : 0.0;
      sum += (v - desired[k]) * (v - desired[k]);
    }
    errors.push_back(std::sqrt(sum / static_cast<double>(desired.size())));
  }
  EXPECT_LT(errors[1], 0.9 * errors[0]) << ::testing::PrintToString(errors);
  EXPECT_LT(errors[2], 0.9 * errors[1]) << ::testing::PrintToString(errors);
  // The user's model stays as it was; the drive went into the run's copy.
  EXPECT_EQ(kvtest::readBytes(w.dir / "car.xml"),
            "<M><Simulate analysis_type=\"Transient\"/><Reference_Spline id=\"11\" label=\"front\"/>"
            "<Post_Request id=\"21\" comment=\"hub\"/></M>\r\n");
  EXPECT_TRUE(fs::exists(w.dir / "car_drive.xml"));
  SaveSimulateScreen(w.d.get(), "vi-iteration-road-finished.png");
}
