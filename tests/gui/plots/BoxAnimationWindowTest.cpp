// The box animation windows: the setup dialog fills the slots and dimensions as a person sets
// them, and the OpenGL view, rendered offscreen, shows a box with all three locks as the
// rectangle of its entered size while playback stays within the file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <memory>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "gui/plots/3DAnimationSetupDlg.h"
#include "gui/plots/OpenGLTestDlg.h"
#include "gui/shell/TestScreens.h"
#include "support/TempDir.h"

namespace {

// A time history of `channels` channels and `samples` samples: channel c holds c * 10 + s / 10.
std::string writeHistory(const std::filesystem::path& folder, int channels, std::uint64_t samples) {
  CFilename name("A.RMS");
  std::unique_ptr<CInputfile> f(CreateOutputFile(CFilename(folder.string() + "/"), name, FT_LURAN));
  EXPECT_TRUE(f && f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true));
  f->InitNewFile(0, nullptr, channels, samples, 0, 0, 2);
  DS_Typ none;
  f->InitChannel(0, &none);
  for (int c = 1; c <= channels; ++c) {
    f->InitChannel(c, f->Channel(0));
    f->SetChannelName(c, "Weg" + std::to_string(c));
    f->SetChannelUnit(c, "mm");
    f->SetChannelDataType(c, 2);
    f->SetChannelFullScale(c, -100.0, 100.0);
  }
  f->SetSampleRate(100.0, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<double> step(static_cast<std::size_t>(channels) + 1);
  for (std::uint64_t s = 1; s <= samples; ++s) {
    for (int c = 1; c <= channels; ++c) step[static_cast<std::size_t>(c)] = c * 10.0 + static_cast<double>(s) / 10.0;
    f->WriteStepPhysical(s, step.data());
  }
  f->FreeBuffers();
  f->Close();
  return (folder / std::string(name)).string();
}

class CapturingSetup : public kvgui::C3DAnimationSetupDlg {
 public:
  using C3DAnimationSetupDlg::C3DAnimationSetupDlg;
  std::optional<AnimationSettings> ran;

 protected:
  void RunAnimation(const AnimationSettings& s) override { ran = s; }
};

}  // namespace

TEST(BoxAnimationWindows, SetupAssignsSlotsAndDimensions) {
  kvtest::TempDir dir;
  const std::string file = writeHistory(dir.path(), 3, 50);
  CapturingSetup dlg({file, FT_LURAN, {0, 1, 2, 3}, 1000});
  dlg.show();
  ASSERT_EQ(dlg.grid()->rowCount(), 3);
  EXPECT_EQ(dlg.grid()->item(1, 0)->text(), "02-Weg2");
  ASSERT_EQ(dlg.slotBox(0)->count(), 25);
  dlg.slotBox(0)->setCurrentIndex(1);   // X1
  dlg.slotBox(1)->setCurrentIndex(9);   // Y1
  dlg.slotBox(2)->setCurrentIndex(17);  // Z1
  dlg.lengthEdit()->setText("100");
  dlg.heightEdit()->setText("50");
  kvtest::SaveScreen(&dlg, "C3DAnimationSetupDlg");
  QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
  ASSERT_TRUE(dlg.ran);
  EXPECT_EQ(dlg.ran->x[0], 1);
  EXPECT_EQ(dlg.ran->y[0], 2);
  EXPECT_EQ(dlg.ran->z[0], 3);
  EXPECT_DOUBLE_EQ(dlg.ran->length, 100.0);
  EXPECT_DOUBLE_EQ(dlg.ran->width, 70.0);
  EXPECT_DOUBLE_EQ(dlg.ran->height, 50.0);
  EXPECT_EQ(dlg.ran->stepCount, 1000);

  // Without a readable file the grid stays empty and assigns nothing.
  CapturingSetup none({(dir / "missing.RMS").string(), FT_LURAN, {0, 1, 2}, 10});
  EXPECT_EQ(none.grid()->rowCount(), 0);
}

TEST(BoxAnimationWindows, LockedBoxShowsAsTheEnteredRectangle) {
  kvtest::TempDir dir;
  AnimationSettings s;
  s.file = writeHistory(dir.path(), 3, 50);
  s.formatCode = FT_LURAN;
  s.stepCount = 1000;  // the record claims more than the file holds
  s.AssignSlot(1, 1);
  s.AssignSlot(9, 2);
  s.AssignSlot(17, 3);
  kvgui::COpenGLTestDlg dlg(s);
  kvgui::COpenGLControl* gl = dlg.control();
  gl->Timer().stop();
  gl->setFixedSize(400, 400);
  dlg.show();
  kvtest::SaveScreen(&dlg, "COpenGLTestDlg");
  QTest::qWait(20);

  // Playback and the position slider stay within the 50 samples of the file.
  EXPECT_EQ(dlg.positionSlider()->maximum(), 50);
  gl->SetFrame(999);
  EXPECT_EQ(dlg.positionText()->text(), "50/50");
  gl->SetFrame(5);
  EXPECT_EQ(dlg.positionText()->text(), "5/50");
  EXPECT_DOUBLE_EQ(gl->Offsets().z[0], 10.5);  // X1 = channel 1 at sample 5

  for (int a = 0; a < 3; ++a) dlg.lockBox(a)->setChecked(true);
  QTest::mouseClick(dlg.button(1035), Qt::LeftButton);  // "Front"
  QTest::mouseClick(dlg.button(1047), Qt::LeftButton);  // "Stopp"
  gl->SetFrame(5);
  EXPECT_EQ(gl->Offsets().z, (std::array<double, 8>{}));
  EXPECT_EQ(gl->Offsets().x, (std::array<double, 8>{}));
  EXPECT_EQ(gl->Offsets().y, (std::array<double, 8>{}));

  // The front face (z = +60 of a box 120 long) lies 180 from the camera at 240: with a 45°
  // field its half width 35 and half height 35 project to these fractions of the window.
  const double t = std::tan(22.5 * 3.14159265358979 / 180.0);
  const double expected = 35.0 / 180.0 / t;
  const QMatrix4x4 mvp = gl->Projection() * gl->ModelView();
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
  for (const BoxPoint& c : BoxCorners(s.width, s.length, s.height, gl->Offsets())) {
    const QVector3D p = mvp.map(QVector3D(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)));
    left = std::min(left, double(p.x()));
    right = std::max(right, double(p.x()));
    bottom = std::min(bottom, double(p.y()));
    top = std::max(top, double(p.y()));
  }
  EXPECT_NEAR(right, expected, 1e-5);
  EXPECT_NEAR(left, -expected, 1e-5);
  EXPECT_NEAR(top, expected, 1e-5);
  EXPECT_NEAR(bottom, -expected, 1e-5);

  // The pixels, where the platform gives an OpenGL context (under X or EGL; the plain
  // offscreen platform has none).
  if (!kvgui::COpenGLControl::Available()) GTEST_SKIP() << "no OpenGL context on this platform; the camera was checked above";
  const QImage image = gl->grabFramebuffer();
  kvtest::SaveScreen(&dlg, "COpenGLTestDlg");
  image.save(kvtest::ScreenPath("COpenGLControl"));
  int pl = image.width(), pr = -1, pt = image.height(), pb = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        pl = std::min(pl, x);
        pr = std::max(pr, x);
        pt = std::min(pt, y);
        pb = std::max(pb, y);
      }
  ASSERT_GE(pr, 0) << "nothing drawn";
  const double half = expected * image.width() / 2.0;
  // The corner cubes stand out by about 3 pixels.
  EXPECT_NEAR(pl, image.width() / 2.0 - half, 4.0);
  EXPECT_NEAR(pr, image.width() / 2.0 + half, 4.0);
  EXPECT_NEAR(pt, image.height() / 2.0 - half, 4.0);
  EXPECT_NEAR(pb, image.height() / 2.0 + half, 4.0);
}
