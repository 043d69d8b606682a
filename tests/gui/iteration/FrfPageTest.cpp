// The identification as a user does it: "Erstelle Rauschsignal" on the white-noise page, the
// response named on the FRF page, a range entered, "Erstelle Inverse" pressed; and the FRF page
// alone as command 32958 opens it. Pictures go to test-screens/.
#include "gui/iteration/FrfPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include <filesystem>
#include <memory>

#include "../../core/iteration/NoiseFixture.h"
#include "core/dataio/InputFactory.h"
#include "core/iteration/ViConfig.h"
#include "gui/iteration/ViDialog.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"
#include "ViTestSupport.h"

namespace fs = std::filesystem;

namespace {

using vitest::SaveScreen;
using vitest::setCell;

void typeInto(QLineEdit* e, const QString& text) {
  e->clear();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Return);
}

// A response of the drive through a short filter per channel, as a solver run would leave it.
void writeResponse(const fs::path& drive, const fs::path& response, int frame) {
  const auto x = noisetest::readAll(CFilename(drive.string()));
  std::vector<std::vector<double>> y(2, std::vector<double>(x[0].size(), 0.0));
  for (std::size_t s = 0; s < x[0].size(); ++s) {
    y[0][s] = 2.0 * x[0][s] + (s > 0 ? 0.5 * x[0][s - 1] : 0.0);
    y[1][s] = 0.5 * x[1][s] - 0.2 * x[0][s];
  }
  noisetest::writeTimeHistory(response, y, frame, 512.0);
}

struct Fixture {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
};

}  // namespace

TEST(FrfPage, NoiseGeneratedAndInverseMadeAsAUserDoes) {
  Fixture fx;
  // A configuration of two drives and two responses as the channel pages leave it.
  {
    ViConfig c;
    c.sampleRate = "512";
    c.fftSize = "128";
    c.numberBlocks = "8";
    c.repeat = "0";
    c.floating = true;
    kv::vi::SetChannelCount(c, true, 2);
    kv::vi::SetChannelCount(c, false, 2);
    c.shapes[0].bands[0] = {0.0, 200.0, "-", 1.0};
    c.shapes[1].bands[0] = {0.0, 200.0, "-", 1.0};
    ASSERT_TRUE(kv::vi::SaveViConfiguration(c, (fx.dir / "Car.xml").string(), fx.report, fx.profile, "KOLVAR-Lab"));
  }
  auto d = std::make_unique<CVI_Dialog>();
  d->SetProfile(&fx.profile);
  d->onInitDialog();
  d->resize(900, 760);
  d->show();
  ASSERT_FALSE(d->LoadConfigurationFrom(QString::fromStdString((fx.dir / "Car.xml").string())).isEmpty());
  CVI_TabCtrl* tabs = d->tabs();

  tabs->setCurrentIndex(2);
  CVI_white_noise* w = tabs->whiteNoise;
  QTest::mouseClick(w->createNoise, Qt::LeftButton);
  ASSERT_TRUE(fs::exists(fx.dir / "Car.wdr")) << ::testing::PrintToString(fx.report.texts());
  EXPECT_TRUE(fs::exists(fx.dir / "Car.SCL"));
  EXPECT_TRUE(w->simulate->isEnabled());
  EXPECT_TRUE(w->createNoise->isEnabled());
  EXPECT_EQ(d->Config().files.whiteNoiseDrive, CFilename((fx.dir / "Car.wdr").string()));
  SaveScreen(d.get(), "vi-whitenoise-generated.png");

  // The FRF page shows the new drive; the response comes from the "solver".
  tabs->setCurrentIndex(3);
  CFRF* frf = tabs->frf;
  EXPECT_EQ(frf->driveEdit->text(), "Car.wdr");
  EXPECT_FALSE(frf->createInverse->isEnabled());
  EXPECT_FALSE(frf->closeButton->isVisible());
  writeResponse(fx.dir / "Car.wdr", fx.dir / "Car.rsp", 128);
  typeInto(frf->responseEdit, "Car.rsp");
  EXPECT_EQ(frf->outputEdit->text(), "Car.inv");
  ASSERT_TRUE(frf->createInverse->isEnabled()) << ::testing::PrintToString(fx.report.texts());
  EXPECT_EQ(frf->ChannelLabel(), "Kanal  1 / 2 - Verwendet");

  // A range for drive channel 2: the entry row becomes a range and a new entry row follows.
  QTest::mouseClick(frf->nextChannel, Qt::LeftButton);
  EXPECT_EQ(frf->CurrentChannel(), 1);
  setCell(frf->rangeGrid, 0, 0, "40");
  setCell(frf->rangeGrid, 0, 1, "5000");  // beyond Nyquist: held at 256 Hz (not shown as a page)
  EXPECT_EQ(frf->rangeGrid->rowCount(), 2);
  SaveScreen(d.get(), "vi-frf-ranges.png");

  QTest::mouseClick(frf->createInverse, Qt::LeftButton);
  const fs::path exp = fx.dir / "Car.EXP";
  ASSERT_TRUE(fs::exists(exp)) << ::testing::PrintToString(fx.report.texts());
  EXPECT_EQ(noisetest::headerValue(exp, "LINES"), "128");
  EXPECT_EQ(d->ExpandedInverseFile(), (fx.dir / "Car.EXP").string());
  // The iteration page takes it over, with gains for its channels.
  EXPECT_EQ(tabs->iteration->expanded->text(), "Car.EXP");
  EXPECT_EQ(d->Config().files.expandedMatrixIt, CFilename("Car.EXP"));
  EXPECT_EQ(d->Config().iter.driveGains.size(), 2u);
  // Drive 2's row of the inverse is cleared from 40 Hz (line 10 at 4 Hz) upward.
  const auto row2 = noisetest::rawCell(fx.dir / "Car.inv", 2, 2);
  const auto row1 = noisetest::rawCell(fx.dir / "Car.inv", 1, 1);
  EXPECT_GT(std::abs(row1[2 * 20]), 0.05f);
  EXPECT_LT(std::abs(row2[2 * 20]), 0.05f * std::abs(row1[2 * 20]));
  EXPECT_TRUE(d->IsModified());
  SaveScreen(d.get(), "vi-frf-inverse.png");

  // The page's part goes with the configuration.
  ASSERT_FALSE(d->GetConfigFile().isEmpty());
  const std::string xml = kvtest::readBytes(fx.dir / "Car.xml");
  EXPECT_NE(xml.find("<InverseTransferMatrixFile>Car.inv</InverseTransferMatrixFile>"), std::string::npos);
  EXPECT_NE(xml.find("<WhiteNoiseResponseFile>Car.rsp</WhiteNoiseResponseFile>"), std::string::npos);
  EXPECT_NE(xml.find("from=\"40\""), std::string::npos);
}

TEST(FrfPage, AloneUnderItsCommandWithTheFileButtons) {
  Fixture fx;
  const int N = 64;
  std::vector<std::vector<double>> x(1, std::vector<double>(N * 20));
  for (std::size_t s = 0; s < x[0].size(); ++s) x[0][s] = static_cast<float>(std::sin(0.37 * s * s));
  noisetest::writeTimeHistory(fx.dir / "noise.wdr", x, N, 512.0);
  std::vector<std::vector<double>> y = {x[0]};
  for (double& v : y[0]) v *= 3.0;
  noisetest::writeTimeHistory(fx.dir / "noise.rsp", y, N, 512.0);

  QWidget* window = RunFrfCommand(nullptr, &fx.profile);
  ASSERT_NE(window, nullptr);
  std::unique_ptr<QWidget> owned(window);
  window->resize(760, 620);
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->windowTitle(), "FRF");
  CFRF* frf = window->findChild<CFRF*>();
  ASSERT_NE(frf, nullptr);
  EXPECT_TRUE(frf->closeButton->isVisible());
  EXPECT_EQ(frf->nyquist->text(), "---");

  QString offered;
  frf->chooseFile = [&](const QString&, const QString& filter, const QString& pattern) {
    offered = pattern + "|" + filter;
    return QString::fromStdString((fx.dir / (pattern.contains("WDR") ? "noise.wdr" : "noise.rsp")).string());
  };
  QTest::mouseClick(frf->driveButton, Qt::LeftButton);
  EXPECT_TRUE(offered.startsWith("*.WDR|PRC-DRIVE (*.WDR)|*.WDR|")) << offered.toStdString() << ::testing::PrintToString(fx.report.texts());
  EXPECT_EQ(frf->driveEdit->text(), "noise.wdr");
  EXPECT_EQ(frf->nyquist->text(), "256.000 Hz");
  EXPECT_EQ(frf->deltaF->text(), "8.000 Hz");
  QTest::mouseClick(frf->responseButton, Qt::LeftButton);
  EXPECT_EQ(frf->outputEdit->text(), "noise.INV");
  EXPECT_EQ(fx.profile.getString("Last_used", "FRF-Response", ""), "noise.rsp");
  EXPECT_EQ(fx.profile.getString("Last_used", "DRVExtension", ""), "*.wdr");

  // A range cell beyond the Nyquist frequency is held at it, a negative one at 0.
  setCell(frf->rangeGrid, 0, 0, "-3");
  setCell(frf->rangeGrid, 0, 1, "5000");
  EXPECT_EQ(frf->rangeGrid->item(0, 0)->text(), "0.000000");
  EXPECT_EQ(frf->rangeGrid->item(0, 1)->text(), "256.000000");
  SaveScreen(window, "frf-alone.png");

  // Without an iteration dialog the command still runs: no progress, no hand-over.
  ASSERT_TRUE(frf->createInverse->isEnabled());
  QTest::mouseClick(frf->createInverse, Qt::LeftButton);
  EXPECT_TRUE(fs::exists(fx.dir / "noise.EXP")) << ::testing::PrintToString(fx.report.texts());
  EXPECT_TRUE(fs::exists(fx.dir / "noise.INV"));
  SaveScreen(window, "frf-alone-done.png");
}
