// The time plot's outputs and evaluations run from its commands as a user runs them: the
// picture under its proposed name, a failed write reported, the approximation table, the GPS
// placemark of a double click, the value-axis dialog cancelled, the damage in the legend.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QXmlStreamReader>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "../../core/plots/PlotFakes.h"
#include "TestScreens.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/timeplot/TPlotOutputs.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/timeplot/VideoDlg.h"
#include <QListWidget>
#include <QUrl>
#include "platform/FileFaults.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

// The video window with its question answered: Cancel.
class QuietVideo : public CVideoDlg {
 public:
  using CVideoDlg::CVideoDlg;
  int asked = 0;

 protected:
  QString AskUrl() override {
    ++asked;
    return {};
  }
};

class OutputView : public CTPlotView {
 public:
  using CTPlotView::CTPlotView;
  std::string apxAnswer;
  bool shellOpens = true;
  std::vector<std::string> opened;
  std::function<void(const std::vector<CScaleInfo*>&)> scaleEdit;
  bool scaleOk = false;

 protected:
  std::optional<std::string> AskApproximationPath(const std::string& proposed) override {
    proposedApx = proposed;
    if (apxAnswer.empty()) return std::nullopt;
    return apxAnswer;
  }
  bool OpenWithShell(const std::string& path) override {
    opened.push_back(path);
    return shellOpens;
  }
  bool RunScaleDialog(const CInputfileinfo&, const std::vector<CChannelInfo*>&, const std::vector<CScaleInfo*>& s) override {
    if (scaleEdit) scaleEdit(s);
    return scaleOk;
  }
  void Beep() override { ++m_beeps; }
  CVideoDlg* MakeVideoDialog() override { return video = new QuietVideo(this); }
  bool AskGpsChannels(CInputfile&) override {
    ++gpsAsked;
    if (gpsChoice) std::copy(gpsChoice->begin(), gpsChoice->end(), m_aGpsChannels);
    return gpsChoice.has_value();
  }

 public:
  int gpsAsked = 0;
  std::optional<std::array<int, 4>> gpsChoice;
  std::string proposedApx;
  QuietVideo* video = nullptr;
};

struct TPlotOutputsFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  CTPlotDocument* document = nullptr;
  std::unique_ptr<OutputView> view;
  CTPlotDoc* plot = nullptr;

  void Make(const std::string& fileName, std::vector<std::pair<int, int>> curves, std::uint32_t kind,
            std::unique_ptr<plottest::PlotFile> file) {
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    plot = doc.get();
    plot->AddOpenFile(std::move(file));
    plot->SetFileNames({(dir / fileName).string()});
    for (auto [f, c] : curves) plot->AddFileChannel(f, c);
    plot->m_layoutMode = kind;
    profile.writeInt("Last_used", "ShowZoomView", 0);
    document = new CTPlotDocument(std::move(doc));
    view = std::make_unique<OutputView>(document);
    view->resize(700, 500);
    ASSERT_TRUE(plot->LoadChannels(0, 1e9, 0));
    plot->m_updateAllViews();
  }
  void TearDown() override {
    view.reset();
    delete document;
  }
};

TEST_F(TPlotOutputsFixture, PictureUnderItsProposedName) {
  Make("run1.rsp", {{1, 3}, {1, 5}}, kKindStacked,
       plottest::MakeFile(6, 500, 50.0, [](int c, std::uint64_t k) { return std::sin(k * 0.05 * c); }));
  ASSERT_TRUE(view->dispatch(33152));
  const std::string path = (dir / "run1_TIM_3_5.GIF").string();
  EXPECT_EQ(std::string(plot->m_pictureFile), path);
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  EXPECT_EQ(std::string(magic, 4), "GIF8");
  EXPECT_EQ(plot->m_unattendedOutput, 0);
  EXPECT_TRUE(report.texts().empty());

  // A picture that cannot be written is reported, and the report document gets no picture.
  plot->m_wordOutput = 1;
  std::ofstream(dir / "blocker") << "a file where the folder would be";
  plot->m_fileNames[0] = (dir / "blocker" / "run1.rsp").string();
  ASSERT_TRUE(view->dispatch(33152));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "blocker"));
  EXPECT_EQ(report.texts().size(), 1u);
}

TEST_F(TPlotOutputsFixture, ApproximationTable) {
  Make("xy.rsp", {{1, 1}, {1, 2}, {1, 3}}, kKindXY,
       plottest::MakeFile(3, 200, 10.0, [](int c, std::uint64_t k) { return c == 1 ? k * 0.5 : c * 1.0 * k; }));
  plot->m_approximation[0][1] = 2;
  plot->m_approximation[1][0] = 7;
  view->apxAnswer = (dir / "out.APX").string();
  ASSERT_TRUE(view->dispatch(32951));
  EXPECT_EQ(view->proposedApx, (dir / "xy.APX").string());
  std::ifstream in(view->apxAnswer, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), ApproximationTable(*plot));
  EXPECT_EQ(text.str().substr(0, text.str().find("\r\n")), "Kanal1\tKanal2\tKanal3\t");

  // An unwritable table: the warning, nothing written.
  std::ofstream(dir / "blocker") << "a file where the folder would be";
  view->apxAnswer = (dir / "blocker" / "out.APX").string();
  ASSERT_TRUE(view->dispatch(32951));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, view->apxAnswer + "\n konnte nicht geöffnet werden!!");
  EXPECT_EQ(report.requests()[0].caption, "WARNING");
}

TEST_F(TPlotOutputsFixture, GpsPlacemarkOfADoubleClick) {
  auto file = plottest::MakeFile(3, 400, 10.0, [](int c, std::uint64_t k) {
    return c == 1 ? k * 0.1 : c == 2 ? 11.5 : 48.25;
  });
  file->SetChannelName(2, "GPS Länge");
  file->SetChannelUnit(2, "Grad");
  file->SetChannelName(3, "GPS Breite");
  file->SetChannelUnit(3, "Grad");
  Make("D_run1.rsp", {{1, 1}}, kKindStacked, std::move(file));
  ASSERT_TRUE(view->dispatch(33255));  // Google Earth Ausgabe
  ASSERT_TRUE(plot->m_flags & kModeGps);
  // The first double click asks for the channels, offering those found by name; Cancel keeps
  // them for this click and asks again at the next.
  QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(350, 250));
  ASSERT_EQ(view->opened.size(), 1u);
  EXPECT_EQ(view->gpsAsked, 1);
  EXPECT_EQ(view->m_aGpsChannels[0], 2);
  EXPECT_EQ(view->m_aGpsChannels[2], 1);
  // Not in the working folder: in a temporary folder of its own.
  EXPECT_NE(std::filesystem::path(view->opened[0]).parent_path(), std::filesystem::current_path());
  QFile kml(QString::fromStdString(view->opened[0]));
  ASSERT_TRUE(kml.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&kml);
  QString name, coordinates;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"kml") EXPECT_EQ(xml.namespaceUri(), u"http://www.opengis.net/kml/2.2");
    if (xml.name() == u"name") name = xml.readElementText();
    if (xml.name() == u"coordinates") coordinates = xml.readElementText();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(name.startsWith("D_run1.rsp - ")) << name.toStdString();
  EXPECT_EQ(coordinates, "11.50000000000000,48.25000000000000,0");

  // OK takes the choice (here latitude and longitude swapped) and is not asked for again.
  view->gpsChoice = std::array<int, 4>{1, -1, 2, -1};
  QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(350, 250));
  QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(350, 250));
  EXPECT_EQ(view->gpsAsked, 2);
  ASSERT_EQ(view->opened.size(), 3u);
  {
    QFile again(QString::fromStdString(view->opened.back()));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_NE(again.readAll().indexOf("<coordinates>48.25000000000000,11.50000000000000,0</coordinates>"), -1);
  }

  // A placemark the disk does not take: the message naming it, nothing opened, the output on.
  {
    const std::size_t told = report.requests().size();
    kv::ScopedFileFault full(kv::FileOp::Write, 1, /*sticky=*/true);
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(350, 250));
    ASSERT_EQ(report.requests().size(), told + 1);
    EXPECT_NE(report.requests().back().text.find("GPS_Placemark.kml"), std::string::npos) << report.requests().back().text;
    EXPECT_EQ(view->opened.size(), 3u);
    EXPECT_TRUE(plot->m_flags & kModeGps);
  }

  // Nothing opens ".kml": the message, and the output goes off.
  view->shellOpens = false;
  QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(300, 250));
  ASSERT_FALSE(report.requests().empty());
  EXPECT_EQ(report.requests().back().text, "Google Earth ist nicht installiert!");
  EXPECT_EQ(report.requests().back().caption, "GPS-Point");
  EXPECT_EQ(plot->m_flags & kModeGps, 0u);
}

// The placemark's folder is made new under a name nobody could have prepared. The name the
// process id alone gave, prepared by another user as a link to a folder of theirs, is left as
// it was: the link stays, nothing is written through it, and the placemark lies in a folder
// of this process only.
TEST_F(TPlotOutputsFixture, GpsPlacemarkGoesThroughNoPreparedName) {
  kvtest::TempDir theirs;
  const std::filesystem::path oldName =
      std::filesystem::temp_directory_path() / ("kolvar-gps-" + std::to_string(::getpid()));
  std::filesystem::create_directory_symlink(theirs.path(), oldName);
  struct Unlink {
    std::filesystem::path p;
    ~Unlink() {
      std::error_code ec;
      std::filesystem::remove(p, ec);  // the link, not what it names
    }
  } unlink{oldName};
  auto file = plottest::MakeFile(3, 400, 10.0, [](int c, std::uint64_t k) {
    return c == 1 ? k * 0.1 : c == 2 ? 11.5 : 48.25;
  });
  file->SetChannelName(2, "GPS Länge");
  file->SetChannelName(3, "GPS Breite");
  Make("D_run1.rsp", {{1, 1}}, kKindStacked, std::move(file));
  ASSERT_TRUE(view->dispatch(33255));
  view->gpsChoice = std::array<int, 4>{2, -1, 3, -1};
  QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(350, 250));
  ASSERT_EQ(view->opened.size(), 1u);
  const std::filesystem::path placemark = view->opened[0];
  EXPECT_TRUE(std::filesystem::is_regular_file(placemark)) << placemark;
  EXPECT_TRUE(std::filesystem::is_symlink(oldName));
  EXPECT_EQ(std::filesystem::read_symlink(oldName), theirs.path());
  EXPECT_TRUE(std::filesystem::is_empty(theirs.path()));
  const std::filesystem::path folder = placemark.parent_path();
  EXPECT_NE(folder, oldName);
  EXPECT_FALSE(std::filesystem::is_symlink(folder)) << folder;
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all)
      << folder;
}

TEST_F(TPlotOutputsFixture, ScaleCancelKeepsTheEarlierRanges) {
  Make("run1.rsp", {{1, 1}, {1, 2}}, kKindStacked,
       plottest::MakeFile(2, 300, 10.0, [](int c, std::uint64_t k) { return c * std::sin(k * 0.1); }));
  // A manual range from before.
  plot->m_scaleInfos.at(0)->yMax = 5;
  plot->m_scaleInfos.at(0)->yMin = -5;
  view->scaleEdit = [](const std::vector<CScaleInfo*>& s) {
    s[0]->yMax = 9;
    s[1]->yMax = 9;
  };
  view->scaleOk = false;
  ASSERT_TRUE(view->dispatch(32875));
  EXPECT_EQ(plot->m_scaleInfos[0]->yMax, 5);
  EXPECT_EQ(plot->m_scaleInfos[0]->yMin, -5);
  EXPECT_EQ(plot->m_scaleInfos[1]->yMax, 0);  // automatic before, automatic after
  EXPECT_EQ(plot->m_scaleInfos[1]->yMin, 0);
  view->scaleOk = true;
  view->scaleEdit = [](const std::vector<CScaleInfo*>& s) {
    s[1]->yMax = 3;
    s[1]->yMin = -3;
  };
  ASSERT_TRUE(view->dispatch(32875));
  EXPECT_EQ(plot->m_scaleInfos[1]->yMax, 3);
}

TEST_F(TPlotOutputsFixture, DamageShownUntilTheRangeMoves) {
  Make("run1.rsp", {{1, 1}}, kKindStacked,
       plottest::MakeFile(1, 600, 10.0, [](int, std::uint64_t k) { return 3000.0 * std::sin(k * 0.3); }));
  view->ReloadRange(10, 20);
  plot->m_bShowExtremes = 1;  // the damage stands beside the extremes of the legend
  ASSERT_TRUE(view->dispatch(33090));
  EXPECT_TRUE(view->m_bShowDamage);
  ASSERT_EQ(view->m_pDamageValues.size(), 1u);
  EXPECT_GT(view->m_pDamageValues[0], 0.0);
  kvtest::SaveScreen(view.get(), "timeplot-damage");
  ASSERT_TRUE(view->dispatch(32815));  // Scrollen links hides it again
  EXPECT_FALSE(view->m_bShowDamage);
  EXPECT_EQ(view->m_pDamageValues.size(), 1u);
}

TEST_F(TPlotOutputsFixture, VideoWindowFollowedUntilClosed) {
  Make("run1.rsp", {{1, 1}}, kKindStacked,
       plottest::MakeFile(1, 300, 10.0, [](int, std::uint64_t k) { return std::sin(k * 0.1); }));
  ASSERT_TRUE(view->dispatch(32965));  // Multi-Media
  ASSERT_NE(view->video, nullptr);
  EXPECT_TRUE(view->video->isVisible());
  EXPECT_EQ(view->video->windowTitle(), "Windows Multi Media ");
  EXPECT_EQ(view->video->asked, 1);  // asked for a file at once; cancelled: an empty player
  EXPECT_TRUE(plot->m_flags & kModeVideo);
  EXPECT_TRUE(view->m_bVideoOpen);
  EXPECT_TRUE(view->m_videoTimer.isActive());
  EXPECT_EQ(view->video->GetPosition(), 0.0);
  view->video->SetPosition(3.0);  // nothing to move: no harm
  QTest::mouseClick(view->video->openButton(), Qt::LeftButton);  // "Open URL" again
  EXPECT_EQ(view->video->asked, 2);
  kvtest::SaveScreen(view->video, "timeplot-video");
  view->video->close();
  EXPECT_EQ(plot->m_flags & kModeVideo, 0u);
  EXPECT_FALSE(view->m_bVideoOpen);
  EXPECT_FALSE(view->m_videoTimer.isActive());
}

// The video window with its media chosen and played as a person would, without a media backend:
// what would be played is kept.
class ScriptedVideo : public CVideoDlg {
 public:
  using CVideoDlg::CVideoDlg;
  QStringList answers;
  std::vector<QUrl> played;

 protected:
  QString AskUrl() override { return answers.isEmpty() ? QString() : answers.takeFirst(); }
  void PlayMedium(const QUrl& url) override { played.push_back(url); }
};

// "Go to Media Library" shows the full player with every medium opened so far (each once);
// choosing one plays it, and once playing the window is the embedded picture again. No player
// is made before a medium is opened.
TEST(VideoDialog, MediaLibraryAndTheSwitchBackWhenPlaying) {
  ScriptedVideo video;
  video.answers = {"/data/fahrt1.mp4", "/data/fahrt2.mp4", "/data/fahrt1.mp4"};
  video.Show();
  EXPECT_EQ(video.player(), nullptr);
  QTest::mouseClick(video.openButton(), Qt::LeftButton);
  QTest::mouseClick(video.openButton(), Qt::LeftButton);
  ASSERT_EQ(video.played.size(), 3u);
  EXPECT_EQ(video.played.back(), QUrl::fromLocalFile("/data/fahrt1.mp4"));
  ASSERT_EQ(video.library()->count(), 2);
  EXPECT_EQ(video.library()->item(1)->text(), "fahrt2.mp4");
  EXPECT_FALSE(video.FullPlayer());
  EXPECT_FALSE(video.library()->isVisible());
  EXPECT_FALSE(video.libraryButton()->isVisible());  // the button stays hidden, as it always was
  video.libraryButton()->click();
  EXPECT_TRUE(video.FullPlayer());
  EXPECT_TRUE(video.library()->isVisible());
  kvtest::SaveScreen(&video, "timeplot-video-library");
  emit video.library()->itemActivated(video.library()->item(1));
  EXPECT_EQ(video.played.back(), QUrl::fromLocalFile("/data/fahrt2.mp4"));
  video.OnPlayStateChange(2);  // paused: still the full player
  EXPECT_TRUE(video.FullPlayer());
  video.OnPlayStateChange(3);
  EXPECT_FALSE(video.FullPlayer());
  EXPECT_FALSE(video.library()->isVisible());
  EXPECT_EQ(video.player(), nullptr);
  video.close();
}

}  // namespace
