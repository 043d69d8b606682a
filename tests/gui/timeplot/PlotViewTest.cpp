// A plot is checked by its pixels: a small time plot of one sine is drawn on the screen, into a
// picture of a printer's page and into a PDF, and the curve, the header text and an annotation
// must lie where the layout put them.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QScreen>

#include <cmath>

#include "../../core/plots/PlotFakes.h"
#include "TestScreens.h"
#include "core/timeplot/PlotCommands.h"
#include "core/timeplot/TPlotDoc.h"
#include "gui/timeplot/MyPlotView.h"
#include "gui/timeplot/PlotSheet.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

constexpr std::uint32_t kCurveColour = 0x0000FF;     // red
constexpr std::uint32_t kNoteColour = 0xFF0000;      // blue

// The derived plot of the test: one strip per curve, the curve as a polyline of its points.
class TestPlotView : public CMyPlotView {
 public:
  using CMyPlotView::CMyPlotView;
  CTPlotDoc& doc() { return static_cast<CTPlotDoc&>(plotDoc()); }

  // The sheet point of a value of curve i.
  SheetPoint SheetOf(double t, double v, int i) {
    const SheetPoint p = doc().ValueToPoint(t, v, i);
    const SheetPoint o = doc().GetStripOrigin(i, 1);
    return {p.x - o.x, p.y - o.y};
  }

 protected:
  void OnDraw(PlotDrawing& d) override {
    CTPlotDoc& plot = doc();
    const int curves = plot.GetCurveCount();
    const int strip = plot.m_sheet.PlotHeight() / std::max(curves, 1);
    for (int i = 0; i < curves; ++i) {
      CPlotInformation& r = *plot.m_plotInfos[i];
      r.m_xScale = plot.m_sheet.PlotWidth() / (r.m_xMax - r.m_xMin);
      r.m_yScale = (strip - 2.0 * plot.m_stripOffset) / (r.m_max - r.m_min);
      d.sheet.setPen(kCurveColour, 30);
      const CPlot& curve = *plot.m_plots[i];
      for (std::size_t k = 0; k < curve.m_points.size(); ++k) {
        const SheetPoint s = SheetOf(curve.m_points[k]->time, curve.m_points[k]->value, i);
        if (k == 0)
          d.sheet.moveTo(s.x, s.y);
        else
          d.sheet.lineTo(s.x, s.y);
      }
    }
  }
};

struct PlotViewFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  CMyPlotDocument* document = nullptr;
  std::unique_ptr<TestPlotView> view;
  CTPlotDoc* plot = nullptr;

  void SetUp() override {
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    plot = doc.get();
    auto file = plottest::MakeFile(1, 1001, 100.0, [](int, std::uint64_t k) { return std::sin(k * 2 * M_PI / 500); });
    plot->AddOpenFile(std::move(file));
    plot->SetFileNames({(dir / "run.RMS").string()});
    plot->AddFileChannel(1, 1);
    auto info = std::make_unique<CPlotInformation>();
    info->m_xMin = 0;
    info->m_xMax = 10;
    info->m_min = -1;
    info->m_max = 1;
    plot->m_plotInfos.push_back(std::move(info));
    auto curve = std::make_unique<CPlot>();
    LoadCurveRange(*plot->GetOpenFile(0), 1, 1, 1001, 400, *curve);
    plot->m_plots.push_back(std::move(curve));
    plot->m_header1 = "KOLVAR Pruefstand";
    plot->m_flags = 0x800C;
    document = new CMyPlotDocument(std::move(doc));
    view = std::make_unique<TestPlotView>(document);
    view->resize(800, 600);
  }
  void TearDown() override {
    view.reset();
    delete document;
  }

  // Whether a pixel of the colour lies within `radius` pixels of the device point.
  static bool ColourNear(const QImage& img, QPointF at, QColor colour, int radius = 3) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const QPoint p(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
        if (!img.rect().contains(p)) continue;
        const QColor c = img.pixelColor(p);
        if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
            std::abs(c.blue() - colour.blue()) < 60)
          return true;
      }
    return false;
  }
  static bool DarkIn(const QImage& img, QRectF box) {
    for (int y = static_cast<int>(box.top()); y <= box.bottom(); ++y)
      for (int x = static_cast<int>(box.left()); x <= box.right(); ++x)
        if (img.rect().contains(x, y) && img.pixelColor(x, y).lightness() < 100) return true;
    return false;
  }
  QPointF Device(SheetPoint s) const {
    return {s.x / plot->m_sheet.XScale(), -s.y / plot->m_sheet.YScale()};
  }

  void CheckSheet(const QImage& img) {
    // The curve at its extremes and at a zero crossing, where the data put them.
    for (double t : {1.25, 2.5, 3.75, 6.25}) {
      const double v = std::sin(t * 100 * 2 * M_PI / 500);
      SCOPED_TRACE(t);
      EXPECT_TRUE(ColourNear(img, Device(view->SheetOf(t, v, 0)), Painter::colour(kCurveColour)));
    }
    // Not where the data are not: the negated value at a maximum is white.
    EXPECT_FALSE(ColourNear(img, Device(view->SheetOf(1.25, -1.0, 0)), Painter::colour(kCurveColour), 1));
    // The first header text inside its computed box.
    const CGraphText3& head = *plot->m_texts[1];
    const SheetPoint at = TextItemDrawPosition(plot->m_sheet, head, 1, plot->m_flags, plot->m_orientation);
    const QPointF tl = Device(at);
    const double w = head.m_text.size() * 150 / plot->m_sheet.XScale();
    const double h = 450 / plot->m_sheet.YScale();
    EXPECT_TRUE(DarkIn(img, QRectF(tl.x(), tl.y(), w, h)));
    EXPECT_FALSE(DarkIn(img, QRectF(tl.x() - 3 * h, tl.y(), 2 * h, h)));
  }
};

TEST_F(PlotViewFixture, SheetOnScreenHasCurveHeaderAndAnnotation) {
  QImage img = view->RenderImage(QSize(800, 600));
  EXPECT_GT(plot->m_sheet.PlotWidth(), 10000);
  CheckSheet(img);

  // An annotation added at a device point is drawn there in its colour.
  struct Scripted : TestPlotView {
    using TestPlotView::TestPlotView;
    bool EditText(std::string& text, int& angle, std::uint32_t& colour) override {
      text = "Notiz";
      angle = 0;
      colour = kNoteColour;
      return true;
    }
  } scripted(document);
  scripted.resize(800, 600);
  img = scripted.RenderImage(QSize(800, 600));
  CGraphText3* note = scripted.AddTextAnnotation(QPoint(400, 450));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->m_text, "Notiz");
  EXPECT_EQ(scripted.AddTextAnnotation(QPoint(402, 452)), note);  // the same item is hit again
  EXPECT_EQ(plot->m_texts.size(), 5u);
  img = scripted.RenderImage(QSize(800, 600));
  const SheetPoint at = TextItemDrawPosition(plot->m_sheet, *note, 4, plot->m_flags, 1);
  const QPointF d = Device(at);
  EXPECT_NEAR(d.x(), 400, 2);
  EXPECT_NEAR(d.y(), 450, 2);
  EXPECT_TRUE(ColourNear(img, QPointF(d.x() + 8, d.y() + 6), Painter::colour(kNoteColour), 6));
  img.save(QString(KOLVAR_TEST_SCREENS) + "/timeplot-sheet-screen.png");
}

TEST_F(PlotViewFixture, SheetOnAPrinterPage) {
  // An A4 page at 100 dpi drawn as the printer draws it.
  QImage page(827, 1169, QImage::Format_RGB32);
  page.setDotsPerMeterX(3937);
  page.setDotsPerMeterY(3937);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    view->DrawSheet(p, true, {});
  }
  EXPECT_NEAR(plot->m_sheet.PageWidth(), 21000, 30);
  EXPECT_EQ(plot->m_sheet.Left(), 2500);  // the printer's extra left margin
  CheckSheet(page);
  page.save(QString(KOLVAR_TEST_SCREENS) + "/timeplot-sheet-printer.png");

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdString((dir / "plot.pdf").string());
  printer.setOutputFileName(pdf);
  plot->m_orientation = 2;
  ASSERT_TRUE(view->Print(printer));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  EXPECT_GT(plot->m_sheet.PageWidth(), plot->m_sheet.PageHeight());  // landscape
}

// A landscape page with its header lines: the turned texts are drawn whole, inside the page's
// 3 mm on the right and 5 mm at the top (the ink of a text that ran past the edge would reach
// the last columns of the page).
TEST_F(PlotViewFixture, LandscapeHeaderLinesStayInsideThePage) {
  plot->m_orientation = 2;
  plot->m_flags |= kPlotShowHeaders;
  plot->m_header1 = "Erste Kopfzeile mit einem langen Titel";
  plot->m_header2 = "Zweite Kopfzeile";
  plot->m_header3 = "Messabschnitt";
  QImage page(1169, 827, QImage::Format_RGB32);  // A4 landscape at 100 dpi
  page.setDotsPerMeterX(3937);
  page.setDotsPerMeterY(3937);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    view->DrawSheet(p, true, {});
  }
  page.save(QString(KOLVAR_TEST_SCREENS) + "/timeplot-sheet-landscape.png");
  const int margin = static_cast<int>(300 / plot->m_sheet.XScale()) - 1, top = static_cast<int>(500 / plot->m_sheet.YScale()) - 1;
  EXPECT_FALSE(DarkIn(page, QRectF(page.width() - margin, 0, margin, page.height())));
  EXPECT_FALSE(DarkIn(page, QRectF(page.width() / 2, 0, page.width() / 2, top)));
  // Each header line is drawn: ink where its turned body lies.
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const CGraphText3& item = *plot->m_texts[static_cast<std::size_t>(k)];
    const QPointF at = Device(TextItemDrawPosition(plot->m_sheet, item, k, plot->m_flags, 2));
    const double h = 450 / plot->m_sheet.XScale(), w = item.m_text.size() * 150 / plot->m_sheet.YScale();
    EXPECT_TRUE(DarkIn(page, QRectF(at.x(), at.y() - w, h, w)));
  }
}

TEST_F(PlotViewFixture, PictureAtTheDocumentsSize) {
  plot->m_pictureWidth = 120;
  plot->m_pictureHeight = 80;
  const QString path = QString::fromStdString((dir / "plot.png").string());
  ASSERT_TRUE(view->SavePicture(path, "png"));
  QImage saved(path);
  ASSERT_FALSE(saved.isNull());
  const double dpi = view->screen()->logicalDotsPerInchX();
  EXPECT_NEAR(saved.width(), 120 * dpi / 25.4, 1);
  EXPECT_EQ(plot->m_flags & kPlotFixedPicture, 0u);
  EXPECT_NEAR(plot->m_sheet.PageWidth(), 12000, 30);

  plot->m_unattendedOutput = 1;
  ASSERT_TRUE(view->SaveGraphicAs());
  EXPECT_EQ(std::string(plot->m_pictureFile), (dir / "run_TIM_1.GIF").string());
  EXPECT_FALSE(QImage(QString::fromStdString(plot->m_pictureFile)).isNull());
}

TEST_F(PlotViewFixture, DisplayCommands) {
  struct Chooser : TestPlotView {
    using TestPlotView::TestPlotView;
    std::optional<std::uint32_t> ChooseColour(std::uint32_t) override { return 0x00FF00; }
    std::optional<int> ChooseLineWidth(int) override { return 33; }
    std::optional<QFont> ChooseFont(const QFont& initial) override {
      seen = initial.pointSize();
      QFont f("Liberation Sans");
      f.setPointSize(20);
      return f;
    }
    int seen = 0;
  } v(document);
  v.OnMarkColour();
  EXPECT_EQ(plot->m_markColour, 0x00FF00u);
  EXPECT_EQ(profile.getString("Last_used", "Color_mark"), "0;255;0;");
  v.OnBackgroundColour();
  EXPECT_EQ(plot->m_background, 0x00FF00u);
  v.OnLineWidth();
  EXPECT_EQ(plot->m_lineWidth, 33);
  plot->m_sheet.XScale() = 2540.0f / 96;
  v.OnAxisFont();
  const double dpi = v.screen()->logicalDotsPerInchY();
  EXPECT_EQ(v.seen, AxisFontPointSize(-350, 2540.0 / 96, dpi));
  EXPECT_EQ(plot->m_axisFont.height, -AxisFontSheetHeight(20, 2540.0 / 96, dpi));
  EXPECT_EQ(plot->m_axisFont.faceName, "Liberation Sans");
  v.OnShowSection();
  EXPECT_EQ(plot->m_flags & (kPlotShowHeaders | kPlotShowSection), kPlotShowSection);
  CommandState state;
  v.dispatchUpdate(kCmdShowSection, state);
  EXPECT_TRUE(state.checked);
  v.dispatchUpdate(kCmdChannelCompare, state);
  EXPECT_FALSE(state.enabled);  // no "cc.txt" beside the data
}

TEST_F(PlotViewFixture, ChannelGroupsComeFromTheDataFolder) {
  kvtest::writeBytes(dir / "cc.txt", "1,2!Vorne\r\n3!Hinten\r\n");
  view->LoadChannelGroups();
  ASSERT_EQ(view->channelGroups().size(), 2u);
  view->SelectChannelGroup(1);
  EXPECT_EQ(view->groupIndex(), 0);
  EXPECT_EQ(static_cast<const std::vector<std::uint32_t>&>(plot->m_curves), (std::vector<std::uint32_t>{0x10001u, 0x20001u}));
  CommandState state;
  view->dispatchUpdate(kCmdChannelCompare, state);
  EXPECT_TRUE(state.enabled);
}

}  // namespace
