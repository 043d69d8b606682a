// The waterfall window on a recorded sine: the spectra drawn where their frequency and block
// put them (checked by the pixels of a rendered picture), in the waterfall and the Campbell
// form, with its commands (channel stepping, modes, slant keys, unzoom, scale and order
// dialogs) used as a person uses them. Pictures go to test-screens/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "../frequency/FrequencyDialogFixture.h"
#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "gui/plots/WaterScaleDialog.h"
#include "gui/plots/WaterView.h"

namespace {

// 1024 samples per second: with N = 1024 every line is 1 Hz. Channel 1: a sine of amplitude 3
// at 50 Hz; channel 2: a sine of amplitude 1 at 120 Hz.
constexpr double kRate = 1024.0;
double TwoSines(std::uint64_t s, int c) {
  const double t = static_cast<double>(s - 1) / kRate;
  return c == 1 ? 3.0 * std::sin(2.0 * std::numbers::pi * 50.0 * t) : std::sin(2.0 * std::numbers::pi * 120.0 * t);
}

class WaterViewTest : public proctest::RunTest {
 protected:
  std::unique_ptr<kvgui::CWaterDocument> doc;
  kvgui::CWaterView* view = nullptr;  // owned by the document's frame-less life below
  std::unique_ptr<kvgui::CWaterView> viewOwner;

  void Open(int mode) {
    freqtest::writeTwoChannels(dir.path(), "sine.rsp", 8192, kRate, TwoSines);
    doc = std::make_unique<kvgui::CWaterDocument>();
    ASSERT_TRUE(doc->Start(CFilename(dir.path().string() + "/"), "sine.rsp", report));
    doc->water()->m_blockSize = 1024;
    doc->display().mode = mode;
    ASSERT_TRUE(doc->Compute(1, 8192, report));
    viewOwner = std::make_unique<kvgui::CWaterView>(doc.get());
    view = viewOwner.get();
    view->resize(900, 700);
  }
  void TearDown() override {
    viewOwner.reset();
    doc.reset();
    proctest::RunTest::TearDown();
  }
  // The device pixel of a point of the plot's own frame in the last drawing.
  QPoint Device(int x, int y) const {
    CBlattInfo s = view->plotDoc().m_sheet;
    return QPoint(static_cast<int>(std::lround((s.Left() + x) / s.XScale())),
                  static_cast<int>(std::lround((view->lastScales().plotHeight + s.Top() - y) / s.YScale())));
  }
  // Whether ink lies within `r` pixels of p: anything but the white sheet and the yellow panels.
  static bool CurveNear(const QImage& img, QPoint p, int r) {
    auto far = [](const QColor& c, int red, int green, int blue) {
      return std::abs(c.red() - red) + std::abs(c.green() - green) + std::abs(c.blue() - blue) > 90;
    };
    for (int y = p.y() - r; y <= p.y() + r; ++y)
      for (int x = p.x() - r; x <= p.x() + r; ++x)
        if (img.rect().contains(x, y)) {
          const QColor c = img.pixelColor(x, y);
          if (far(c, 255, 255, 255) && far(c, 255, 255, 128)) return true;
        }
    return false;
  }
};

TEST_F(WaterViewTest, WaterfallCurvesPeakAtTheSineInEveryBlock) {
  Open(2);
  // A sine of amplitude 3 shows 3.
  EXPECT_NEAR(doc->display().ampMax, 3.0, 1e-3);
  EXPECT_EQ(doc->water()->Blocks().size(), 8u);
  view->plotDoc().m_flags &= ~0xCu;  // curves only: no axes, no title line
  const QImage img = view->RenderImage(view->size());
  const WaterfallScales& s = view->lastScales();
  ASSERT_GT(s.H, 0);
  const WaterfallDisplay& d = doc->display();
  for (int b : {0, 7}) {
    // Spectrum index 50 is line 51; its peak is the top of the band.
    const WaterfallPoint peak = MapWaterfallPoint(s, d, 51, b, 3.0);
    EXPECT_EQ(peak.y, s.H - 600 + static_cast<int>(b * s.dy));
    EXPECT_TRUE(CurveNear(img, Device(peak.x, peak.y), 3)) << b;
    // Nothing reaches that high a few lines away.
    const WaterfallPoint off = MapWaterfallPoint(s, d, 90, b, 1.5);
    EXPECT_FALSE(CurveNear(img, Device(off.x, off.y), 2)) << b;
  }
  EXPECT_NEAR(view->drawnMaximum(), 3.0, 1e-3);
  view->plotDoc().m_flags |= 0xCu;
  EXPECT_TRUE(view->RenderImage(view->size()).save(kvtest::ScreenPath("waterfall-view")));

  // Hidden lines: the rear curves' parts behind the front ones are whited out, the peaks stay.
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kHidden));
  view->plotDoc().m_flags &= ~0xCu;
  const QImage hidden = view->RenderImage(view->size());
  const WaterfallPoint front = MapWaterfallPoint(view->lastScales(), d, 51, 0, 3.0);
  EXPECT_TRUE(CurveNear(hidden, Device(front.x, front.y), 3));
  EXPECT_NE(hidden, img);
  view->plotDoc().m_flags |= 0xCu;
  EXPECT_TRUE(view->RenderImage(view->size()).save(kvtest::ScreenPath("waterfall-view-hidden")));
}

TEST_F(WaterViewTest, CampbellSquaresSitAtTheSineOverTime) {
  Open(1);
  view->plotDoc().m_flags &= ~0xCu;
  const QImage img = view->RenderImage(view->size());
  const WaterfallScales& s = view->lastScales();
  const WaterfallDisplay& d = doc->display();
  const auto& blocks = doc->water()->Blocks();
  for (std::size_t b : {std::size_t{0}, blocks.size() - 1}) {
    const WaterfallPoint c = MapCampbellPoint(s, d, 51, blocks[b].x);
    const int half = 500;  // the square of the maximum amplitude
    // Its right edge, inside the clipped plot area.
    EXPECT_TRUE(CurveNear(img, Device(c.x + half, c.y + (b == 0 ? 300 : -300)), 3)) << b;
    // At 200 Hz there is nothing above the depth.
    const WaterfallPoint none = MapCampbellPoint(s, d, 201, blocks[b].x);
    EXPECT_FALSE(CurveNear(img, Device(none.x, none.y), 4)) << b;
  }
  // Order lines need a speed channel; the time axis has none.
  kvgui::CommandState st;
  view->dispatchUpdate(kvgui::CWaterView::kOrders, st);
  EXPECT_FALSE(st.enabled);
  view->plotDoc().m_flags |= 0xCu;
  doc->display().hidden = true;  // 200 passes, the largest squares on top
  EXPECT_TRUE(view->RenderImage(view->size()).save(kvtest::ScreenPath("campbell-view")));
  EXPECT_NEAR(view->drawnMaximum(), 3.0, 1e-3);
}

TEST_F(WaterViewTest, CommandsStepChannelsSwitchModesAndShiftTheSlant) {
  Open(2);
  CWaterPlot& w = *doc->water();
  const auto scratch = w.ScratchPath().ToPath();
  ASSERT_TRUE(std::filesystem::exists(scratch));
  // Stepping wraps within the file's two channels and recomputes the same records.
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kNextChannel));
  EXPECT_EQ(w.m_channel, 2);
  EXPECT_NEAR(doc->display().ampMax, 1.0, 1e-3);
  EXPECT_EQ(w.ReadRecord(0).size(), 512u);
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kNextChannel));
  EXPECT_EQ(w.m_channel, 1);
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kPreviousChannel));
  EXPECT_EQ(w.m_channel, 2);
  EXPECT_EQ(w.ScratchPath().ToPath(), scratch);

  struct ModeCase {
    int command, mode;
  };
  for (const ModeCase& c : {ModeCase{kvgui::CWaterView::kCampbell, 1}, ModeCase{kvgui::CWaterView::kAmplitude, 2},
                            ModeCase{kvgui::CWaterView::kCampbell, 1}, ModeCase{kvgui::CWaterView::kWaterfall, 2}}) {
    ASSERT_TRUE(view->dispatch(c.command));
    EXPECT_EQ(doc->display().mode, c.mode);
    kvgui::CommandState s;
    view->dispatchUpdate(kvgui::CWaterView::kCampbell, s);
    EXPECT_EQ(s.checked, c.mode == 1);
  }

  // The slant keys: Return with a whole W / (2 count) leaves no slant at all.
  view->RenderImage(view->size());
  const double dd = view->lastScales().W / (2.0 * 8);
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_DOUBLE_EQ(doc->display().userShift, std::max(dd, 1.0) / 5.0);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(doc->display().userShift, -dd);

  // Unzoom without a zoom level changes nothing; with one, the whole file is shown again.
  doc->display().begin = 2001;
  view->OnUnzoom();
  EXPECT_EQ(doc->display().begin, 2001);
  view->setZoomDepth(1);
  for (int i = 0; i < 3; ++i) {
    view->OnUnzoom();
    EXPECT_EQ(doc->display().begin, 1);
    EXPECT_EQ(doc->display().end, 8192);
    EXPECT_EQ(view->zoomDepth(), 0);
  }
  EXPECT_TRUE(doc->display().computed);

  // Text mode excludes the other pointer modes and is switched off again.
  view->plotDoc().m_flags |= 0x1u;
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kText));
  EXPECT_EQ(view->plotDoc().m_flags & 0x21u, 0x20u);
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kText));
  EXPECT_EQ(view->plotDoc().m_flags & 0x20u, 0u);
  // "Punkt verschieben" is a pointer mode of its own: it ends the text mode, and text mode ends it.
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kText));
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kMovePoint));
  kvgui::CommandState move;
  view->dispatchUpdate(kvgui::CWaterView::kMovePoint, move);
  EXPECT_TRUE(move.enabled);
  EXPECT_TRUE(move.checked);
  EXPECT_EQ(view->plotDoc().m_flags & 0x20u, 0u);
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kText));
  view->dispatchUpdate(kvgui::CWaterView::kMovePoint, move);
  EXPECT_FALSE(move.checked);
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kText));

  // Printed: half a page high with a band of an eighth of the page.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir.path() / "waterfall.pdf").string()));
  ASSERT_TRUE(view->Print(printer));
  EXPECT_EQ(view->lastScales().H, view->plotDoc().m_sheet.PageHeight() / 8);
  EXPECT_GT(std::filesystem::file_size(dir.path() / "waterfall.pdf"), 1000u);

  // Closing the window removes its scratch file.
  viewOwner.reset();
  doc.reset();
  EXPECT_FALSE(std::filesystem::exists(scratch));
}

// Every computation replaces the plot list with its one picture and its information record
// (the amplitude range that scales the pictures); a computation that fails leaves none, so no
// stale spectra are drawn.
TEST_F(WaterViewTest, EachComputationLeavesOnePictureAndItsInformationRecord) {
  Open(2);
  CWaterPlot& w = *doc->water();
  ASSERT_EQ(w.Plots().size(), 1u);
  ASSERT_EQ(w.Infos().size(), 1u);
  EXPECT_DOUBLE_EQ(w.Infos()[0].maximum, w.MaxAmplitude());
  EXPECT_DOUBLE_EQ(w.Infos()[0].minimum, w.MinAmplitude());
  EXPECT_NEAR(w.Infos()[0].maximum, 3.0, 1e-2);
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kNextChannel));
  ASSERT_EQ(w.Plots().size(), 1u);
  EXPECT_NEAR(w.Infos()[0].maximum, 1.0, 1e-2);
  EXPECT_DOUBLE_EQ(doc->display().pictureMax, w.Infos()[0].maximum);
  // A range outside the file: nothing computed, nothing left to draw.
  EXPECT_FALSE(doc->Compute(9000, 9500, report));
  EXPECT_TRUE(w.Plots().empty());
  EXPECT_TRUE(w.Infos().empty());
  ASSERT_TRUE(doc->Compute(1, 8192, report));
  EXPECT_EQ(w.Plots().size(), 1u);
  w.DeleteContents();
  EXPECT_TRUE(w.Plots().empty());
  EXPECT_EQ(w.ReadRecord(0).size(), 512u);  // the spectra stay
}

class FurtherFileView : public kvgui::CWaterView {
 public:
  using kvgui::CWaterView::CWaterView;
  int asked = 0;
  QString ChooseFurtherFile() override {
    ++asked;
    return QStringLiteral("/elsewhere/other.rms");
  }
};

// The page orientation follows the options at every drawing; "Weiteren File fuer Plot öffnen"
// asks for a file and leaves the waterfall on its one file.
TEST_F(WaterViewTest, PageFormatFromTheOptionsAndTheFurtherFileCommand) {
  Open(2);
  FurtherFileView further(doc.get());
  further.resize(900, 700);
  kv::Profile& profile = further.plotDoc().Profile();
  for (const auto& [stored, orientation] : {std::pair{2, 2}, std::pair{1, 1}, std::pair{7, 1}, std::pair{2, 2}}) {
    SCOPED_TRACE(stored);
    profile.writeInt("Last_used", "Format_Plot", stored);
    further.RenderImage(further.size());
    EXPECT_EQ(further.plotDoc().m_orientation, orientation);
  }
  const std::vector<std::string> names = further.plotDoc().m_fileNames;
  ASSERT_TRUE(further.dispatch(kvgui::CWaterView::kFurtherFile));
  EXPECT_EQ(further.asked, 1);
  EXPECT_EQ(further.plotDoc().m_fileNames, names);
  EXPECT_EQ(doc->water()->Plots().size(), 1u);
}

TEST_F(WaterViewTest, ScaleDialogNarrowsTheFrequencyRangeAndKeepsIt) {
  Open(2);
  WaterfallDisplay& d = doc->display();
  kvgui::CWaterScale dlg(d, 1.0, 1024, false);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.fmaxEdit()->text(), "512");
    EXPECT_EQ(dlg.depthEdit()->text(), "30");
    EXPECT_FALSE(dlg.keepBox()->isChecked());
    EXPECT_FALSE(dlg.xMaxEdit()->isEnabled());  // waterfall: no x range to set
    dlg.fminEdit()->setText("20");
    dlg.fmaxEdit()->setText("80");
    dlg.ampMaxEdit()->setText("abc");  // no number: 0
    dlg.keepBox()->setChecked(true);
    kvtest::SaveScreen(&dlg, "waterfall-scale-dialog");
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(d.firstLine, 21);
  EXPECT_EQ(d.lastLine, 81);
  EXPECT_EQ(d.ampMax, 0.0);
  EXPECT_FALSE(d.autoScale);
  // A recomputation keeps the kept range.
  ASSERT_TRUE(view->dispatch(kvgui::CWaterView::kNextChannel));
  EXPECT_EQ(d.firstLine, 21);
  EXPECT_EQ(d.lastLine, 81);
  view->RenderImage(view->size());
  // The plot now spans 60 lines over its width.
  EXPECT_NEAR(view->lastScales().lambda, 60.0 / (view->lastScales().W - 7 * view->lastScales().dx), 1e-6);
}

// The order dialog refuses orders outside 0.001 .. 1000; the loop stores twenty at most.
class OrderFeed : public kvgui::CWaterView {
 public:
  using CWaterView::CWaterView;
  int asked = 0;

 protected:
  bool AskOrder(float& order) override {
    if (asked == 21) return false;
    order = static_cast<float>(++asked);
    return true;
  }
};

TEST_F(WaterViewTest, OrderLinesAreTakenUntilEndAndTwentyAtMost) {
  Open(1);
  kvgui::COrdnungDia dlg;
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.orderEdit()->text(), "1");
    dlg.orderEdit()->setText("5000");
    QTimer::singleShot(0, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    dlg.orderEdit()->setText("2");
    kvtest::SaveScreen(&dlg, "waterfall-order-dialog");
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_FLOAT_EQ(dlg.order(), 2.0f);
  EXPECT_NE(report.texts().size(), 0u);

  OrderFeed feed(doc.get());
  feed.resize(900, 700);
  feed.OnShowOrders();
  EXPECT_EQ(feed.asked, 21);
  ASSERT_EQ(doc->display().orders.size(), 20u);
  EXPECT_FLOAT_EQ(doc->display().orders.back(), 20.0f);
}

}  // namespace
