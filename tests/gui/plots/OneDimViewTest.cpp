// The one-dimensional counting plot's window: its curves checked by their pixels, its pictures
// for a person to look at, the S-N curve dialog, saving, and the output of channel groups as
// pictures.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "../../core/counting/OneDimFixture.h"
#include "../shell/TestScreens.h"
#include "core/counting/OneDimGeometry.h"
#include "gui/counting/Woehler.h"
#include "gui/reports/Autoplot.h"
#include <QComboBox>
#include <QTableWidget>
#include "gui/plots/3DimView.h"
#include "gui/plots/OneDimView.h"
#include "gui/timeplot/ScaleDialogs.h"
#include "gui/explorer/DirTreeCtrl.h"
#include "gui/framework/DocTemplate.h"
#include "office/TextDocument.h"
#include "office/ZipArchive.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

// The S-N dialog as a user fills it: endurance limit 200, knee 1e6, slope 4, drawn.
class FilledSnView : public C1DimView {
 public:
  using C1DimView::C1DimView;
  std::vector<CChannelSelModel::SelectionMatrix> offered;
  std::vector<CChannelSelModel::ChannelCounts> offeredCounts;

 protected:
  bool RunSnDialog(CWoehler& d) override {
    if (!d.onInitDialog()) return false;
    d.show();
    d.edit(470)->setText("200");
    d.edit(255)->setText("1000000");
    d.edit(476)->setText("4");
    if (!d.drawBox()->isChecked()) QTest::mouseClick(d.drawBox(), Qt::LeftButton);
    kvtest::SaveScreen(&d, "C1DimView_SnDialog");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    return d.result() == QDialog::Accepted;
  }
  // The channel grid as a user leaves it: channel 2 of the first file instead of channel 1.
  bool RunChannelDialog(std::vector<CChannelSelModel::SelectionMatrix>& matrices,
                        const std::vector<CChannelSelModel::ChannelCounts>& counts,
                        std::vector<std::uint32_t>& list) override {
    offered = matrices;
    offeredCounts = counts;
    list = {2u << 16 | 1u};
    return true;
  }
  std::optional<QFont> ChooseFont(const QFont&) override {
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(14);
    return f;
  }
};

struct OneDimViewFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  C1DimDocument* document = nullptr;
  std::unique_ptr<FilledSnView> view;
  static constexpr int n = 8, e = n + 1;

  void Open(const std::string& name) {
    auto plot = std::make_unique<C1DimPlot>(&profile);
    document = new C1DimDocument(std::move(plot));
    ASSERT_TRUE(document->onOpenDocument(QString::fromStdString((dir / name).string())));
    view = std::make_unique<FilledSnView>(document);
    view->resize(900, 700);
  }
  void TearDown() override {
    view.reset();
    delete document;
  }
  C1DimPlot& plot() { return document->oneDim(); }
  // Device point of a plot-area point.
  QPointF Device(double x, double y) {
    const CBlattInfo& s = plot().m_sheet;
    return {(s.Left() + x) / s.XScale(), (s.Top() - y) / s.YScale()};
  }
  static bool ColourNear(const QImage& img, QPointF at, QColor colour, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const QPoint p(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
        if (!img.rect().contains(p)) continue;
        // Thin lines are smoothed: the colour's own channel stands out from the other two.
        const QColor c = img.pixelColor(p);
        if (colour == QColor(255, 0, 0) && c.red() - std::max(c.green(), c.blue()) > 40) return true;
        if (c == colour) return true;
      }
    return false;
  }
};

TEST_F(OneDimViewFixture, SingleClassBarStandsAtItsCountAndClass) {
  // Three cycles over four classes: one bar, count 3, class value of a range of 4 classes.
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}});
  Open("R.RAI");
  C1DimPlot& p = plot();
  ASSERT_EQ(p.m_curveInfos.size(), 1u);
  p.m_logX = false;
  p.m_flags = 0;           // no frame, no scales: only the bar and the legend
  p.m_curveInfos[0].colour = 0x0000FF;
  auto scale = std::make_unique<CScaleInfo>();
  scale->xAuto = 0;        // counts 0..6: the bar ends at half the plot width
  scale->xMin = 0;
  scale->xMax = 6;
  p.m_scaleInfos.push_back(std::move(scale));
  p.LoadCountFile();
  p.m_curveInfos[0].colour = 0x0000FF;
  const QImage img = view->RenderImage(view->size());
  img.save(kvtest::ScreenPath("C1DimView_SingleBar"));

  // Independently of the drawing code: classes of 25 over -100..100, a range of 4 classes is
  // 4 * 25 / 2 - 25 / 4 = 43.75; the class axis runs 0 .. 93.75 * 1.03 over the plot height
  // less the label height above and below.
  const int W = p.m_sheet.PlotWidth(), H = p.m_sheet.PlotHeight();
  const int a = std::abs(p.m_axisFont.height) + 250;
  const double top = 93.75 * 1.03;
  const double y = (43.75 - top) * (H - 2.0 * a) / top - a;
  const QColor red(255, 0, 0);
  EXPECT_TRUE(ColourNear(img, Device(W / 2.0, y), red, 2));
  // The bar's end is at the count: nothing red a little beyond it, nor at the next class.
  EXPECT_FALSE(ColourNear(img, Device(W / 2.0 + 400, y), red, 2));
  const double halfClass = 25.0 / 4 * (H - 2.0 * a) / top;
  EXPECT_TRUE(ColourNear(img, Device(W / 4.0, y - halfClass), red, 2));   // lower side
  EXPECT_TRUE(ColourNear(img, Device(W / 4.0, y + halfClass), red, 2));   // upper side
  EXPECT_FALSE(ColourNear(img, Device(W / 4.0, y + 3 * halfClass), red, 2));
}

TEST_F(OneDimViewFixture, PageWithScalesLegendAndDamagePanel) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n,
                          {{{2 + 6 * e, 30}, {1 + 8 * e, 5}, {3 + 4 * e, 200}}, {{0 + 5 * e, 12}}});
  Open("R.RAI");
  C1DimPlot& p = plot();
  p.AddFileChannel(1, 2);
  p.m_flags = 0x0C;
  p.LoadCountFile();
  view->show();
  kvtest::SaveScreen(view.get(), "C1DimView_Legend");
  const QRect legend = view->panelRect();
  EXPECT_FALSE(legend.isNull());
  view->dispatch(kCmd1DamagePanel);
  EXPECT_TRUE(p.m_flags & 0x100);
  const QImage img = view->RenderImage(view->size());
  img.save(kvtest::ScreenPath("C1DimView_DamagePanel"));
  // The damage panel is taller than the legend of two lines (six head lines more).
  EXPECT_GT(std::abs(view->panelRect().height()), std::abs(legend.height()));
  // The panel's own font: a larger one makes a wider panel, the axis font stays.
  const LogFontDesc axisFont = plot().m_axisFont;
  const int before = std::abs(view->panelRect().width());
  view->dispatch(kCmd1CommentFont);
  EXPECT_EQ(std::string(p.m_commentFont.faceName), "Courier New");
  EXPECT_EQ(p.m_axisFont.height, axisFont.height);
  view->RenderImage(view->size());
  EXPECT_GT(std::abs(view->panelRect().width()), before);
  // Steps of the display the menu offers.
  view->dispatch(kCmd1LevelCrossing);
  EXPECT_EQ(p.m_display, kShowLevelCrossings);
  ASSERT_EQ(p.m_curveInfos.size(), 2u);
  view->dispatch(kCmd1CumulativeDamage);
  EXPECT_EQ(p.m_display, kShowCumulativeDamage);
  view->RenderImage(view->size()).save(kvtest::ScreenPath("C1DimView_CumulativeDamage"));
  view->dispatch(kCmd1RangeCount);
  view->dispatch(kCmd1Envelope);
  EXPECT_EQ(p.m_drawMode, kStyleEnvelope);
  view->RenderImage(view->size()).save(kvtest::ScreenPath("C1DimView_Envelope"));
}

TEST_F(OneDimViewFixture, ChannelChoiceReplacesTheCurves) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}, {{1 + 2 * e, 7}}, {}});
  Open("R.RAI");
  view->dispatch(kCmd1Channels);
  // Offered: the file's three channels, channel 1 marked.
  ASSERT_EQ(view->offered.size(), 1u);
  EXPECT_EQ(view->offered[0][0], (std::vector<std::uint16_t>{1, 0, 0}));
  EXPECT_EQ(view->offeredCounts[0], (CChannelSelModel::ChannelCounts{3}));
  ASSERT_EQ(plot().GetCurveCount(), 1);
  EXPECT_EQ(plot().m_curves[0] >> 16, 2u);
  EXPECT_DOUBLE_EQ(plot().m_curveInfos[0].values[1], 7.0);
}

TEST_F(OneDimViewFixture, DraggedPanelKeepsItsPlaceOnPaper) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}});
  Open("R.RAI");
  view->show();
  C1DimPlot& p = plot();
  view->RenderImage(view->size());
  const QRect before = view->panelRect().normalized();
  // The panel's middle in window pixels, then a drag 120 pixels left and 80 down.
  const QPointF middle = Device(before.center().x(), before.center().y());
  const QPoint at = middle.toPoint();
  QTest::mousePress(view.get(), Qt::LeftButton, {}, at);
  QTest::mouseMove(view.get(), at + QPoint(-120, 80));
  QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at + QPoint(-120, 80));
  EXPECT_EQ(view->panelOffset(), QPoint(-120, 80));
  view->RenderImage(view->size());
  const QRect screen = view->panelRect().normalized();
  const double screenW = p.m_sheet.PlotWidth(), screenH = p.m_sheet.PlotHeight();
  EXPECT_LT(screen.right(), before.right());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir / "plot.pdf").string()));
  ASSERT_TRUE(view->Print(printer));
  const QRect paper = view->panelRect().normalized();
  const double paperW = p.m_sheet.PlotWidth(), paperH = p.m_sheet.PlotHeight();
  // The right edge sits at W + dx - 200 and the top at -dy - 1000: dx / W and dy / H agree.
  EXPECT_NEAR((screen.right() + 200 - screenW) / screenW, (paper.right() + 200 - paperW) / paperW, 0.01);
  EXPECT_NEAR((screen.bottom() + 1000) / screenH, (paper.bottom() + 1000) / paperH, 0.01);
}

TEST_F(OneDimViewFixture, CountScaleDialogFixesTheValueAxis) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}});
  Open("R.RAI");
  C1DimPlot& p = plot();
  p.m_logX = false;
  const double classTop = p.GetMaxY(0);
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CScaleX_Allg*>(QApplication::activeModalWidget());
    if (!dlg) return;
    dlg->minimumEdit()->setText("0");
    dlg->maximumEdit()->setText("12");
    kvtest::SaveScreen(dlg, "C1DimView_ScaleX");
    static_cast<QDialog*>(dlg)->accept();
  });
  view->dispatch(kCmd1ScaleX);
  EXPECT_FALSE(p.m_logX);
  ASSERT_EQ(p.m_scaleInfos.size(), 1u);
  EXPECT_EQ(p.m_scaleInfos[0]->xAuto, 0);
  EXPECT_DOUBLE_EQ(p.GetMaxX(0), 12.0);
  EXPECT_DOUBLE_EQ(p.GetMinX(0), 0.0);
  // The class axis keeps following the curves.
  EXPECT_DOUBLE_EQ(p.GetMaxY(0), classTop);
}

TEST_F(OneDimViewFixture, ValuesCursorFollowsTheButtonOnALinearCountAxis) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}});
  Open("R.RAI");
  C1DimPlot& p = plot();
  view->show();
  // Not offered over a logarithmic count axis: the update clears the mode.
  view->dispatch(kCmd1Values);
  CommandState state;
  view->dispatchUpdate(kCmd1Values, state);
  EXPECT_FALSE(state.enabled);
  EXPECT_FALSE(p.m_flags & 0x1);
  p.m_logX = false;
  view->dispatch(kCmd1Values);
  EXPECT_TRUE(p.m_flags & 0x1);
  QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(300, 200));
  const QRect strip = view->cursorStrip();
  EXPECT_EQ(strip.left(), 300);
  EXPECT_EQ(strip.width(), 1);
  EXPECT_TRUE(strip.contains(300, 200));
  QTest::mouseMove(view.get(), QPoint(340, 220));
  QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(340, 220));
  EXPECT_TRUE(view->cursorStrip().isNull());
  // Text mode switches the values mode off; choosing it again switches only itself off.
  view->dispatch(kCmd1Text);
  EXPECT_EQ(p.m_flags & 0x21, 0x20u);
  const std::uint32_t others = p.m_flags & ~0x20u;
  view->dispatch(kCmd1Text);
  EXPECT_EQ(p.m_flags, others);
}

TEST_F(OneDimViewFixture, SnDialogSetsTheCurveAndDrawsIt) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 30}}});
  Open("R.RAI");
  view->dispatch(kCmd1SnCurve);
  C1DimPlot& p = plot();
  EXPECT_EQ(p.m_damageParams.ELim, 200.0);
  EXPECT_EQ(p.m_damageParams.LC, 1e6);
  EXPECT_EQ(p.m_damageParams.k, 4.0);
  EXPECT_TRUE(p.m_display & kShowSnCurve);
  ASSERT_EQ(p.m_curveInfos.size(), 2u);
  EXPECT_EQ(p.m_curveInfos[1].kind, kShowSnCurve);
  EXPECT_EQ(p.m_curveInfos[1].valueAxisMax, 1e7);
  const QImage img = view->RenderImage(view->size());
  img.save(kvtest::ScreenPath("C1DimView_SnCurve"));
  // The S-N curve is red and passes the knee: the endurance limit at 1e6 cycles.
  const OneDimAxes axes = MakeOneDimAxes(p.m_logX, p.m_logY, p.GetMinX(0), p.GetMaxX(0), p.GetMinY(0),
                                         p.GetMaxY(0), p.m_sheet.PlotWidth(), p.m_sheet.PlotHeight(),
                                         std::abs(p.m_axisFont.height) + 250);
  const OneDimPoint knee = ValueToPoint(axes, 1e6, 200.0);
  EXPECT_TRUE(ColourNear(img, Device(knee.x, knee.y), QColor(255, 0, 0), 2));
}

TEST(C1DimTemplate, TakesTimeAtLevelResultsAsWellAsItsOwnExtension) {
  auto t = C1DimView::MakeTemplate(13, "\nKOLVAR-Lab \nDucument\nKlassier-Ergebnisse (*.RAI)\n.RAI");
  Document* open = nullptr;
  for (const char* name : {"/d/run.RAI", "/d/run.VW1", "/d/run.vw2", "/d/run.VW3"})
    EXPECT_EQ(t->matchDocType(name, open), DocTemplate::YesAttempt) << name;
  EXPECT_LT(t->matchDocType("/d/run.VW4", open), DocTemplate::YesAttempt);
  EXPECT_LT(t->matchDocType("/d/run.RMS", open), DocTemplate::YesAttempt);
}

TEST_F(OneDimViewFixture, CountingProjectOpensAsAPlotOverItsFileGroup) {
  onedimtest::writeResult(dir.path(), "A.VW1", 501, 4, {{{1, 200}}});
  onedimtest::writeResult(dir.path(), "B.VW1", 501, 4, {{{3, 100}}});
  auto t = C1DimView::MakeTemplate(13, "\nKOLVAR-Lab \nDucument\nKlassier-Ergebnisse (*.RAI)\n.RAI");
  const std::vector<std::string> files{(dir / "A.VW1").string(), (dir / "B.VW1").string()};
  auto* shown = qobject_cast<C1DimDocument*>(C1DimView::ShowCountingProject(*t, files));
  ASSERT_TRUE(shown);
  C1DimPlot& p = shown->oneDim();
  EXPECT_EQ(p.m_display, kShowTimeAtLevel);  // the kind of the results decides the spectrum
  EXPECT_EQ(p.m_fileGroups, std::vector<std::vector<std::string>>{files});
  ASSERT_EQ(p.m_curveInfos.size(), 1u);
  EXPECT_DOUBLE_EQ(p.m_curveInfos[0].values[1], 2.0);
  ASSERT_FALSE(shown->views().empty());
  shown->views().front()->dispatch(kCmd1NextFile);
  EXPECT_DOUBLE_EQ(p.m_curveInfos[0].values[3], 1.0);
  shown->closeAllFrames();
}

TEST_F(OneDimViewFixture, SavingNeverWritesTheCountingFile) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}});
  const std::string before = kvtest::readBytes(dir / "R.RAI");
  Open("R.RAI");
  EXPECT_FALSE(document->onSaveDocument(QString::fromStdString((dir / "R.RAI").string())));
  EXPECT_EQ(kvtest::readBytes(dir / "R.RAI"), before);
  EXPECT_TRUE(document->onSaveDocument(QString::fromStdString((dir / "R.P1D").string())));
  EXPECT_EQ(kvtest::readBytes(dir / "R.RAI"), before);
  EXPECT_EQ(static_cast<unsigned char>(kvtest::readBytes(dir / "R.P1D").at(0)), 0x90);
}

// The "Auto-Plot" dialog of the output command, filled when it shows; the dialog is left by the
// fill's button.
void WhenAutoPlotShows(const char* shot, std::function<void(CAutoplot&)> fill) {
  QTimer::singleShot(0, [shot, fill] {
    auto* d = qobject_cast<CAutoplot*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr) << shot;
    // The spectrum output makes one Word document and offers the order of plots and files.
    EXPECT_FALSE(d->severalWordFilesBox()->isVisibleTo(d));
    EXPECT_TRUE(d->allPerFileBox()->isVisibleTo(d));
    EXPECT_TRUE(d->allPerFileBox()->isChecked());
    d->resize(d->sizeHint());
    fill(*d);
    if (d->isVisible()) d->reject();
  });
}

TEST_F(OneDimViewFixture, OutputMakesOnePicturePerChannelGroup) {
  std::vector<onedimtest::Cells> channels;
  for (int c = 0; c < 5; ++c) channels.push_back({{static_cast<std::size_t>(1 + (c + 3) * e), 10u + c}});
  onedimtest::writeResult(dir.path(), "RUN.RAI", 400, n, channels);
  Open("RUN.RAI");
  profile.writeString("Last_used", "Winword", "1 2 3 4 5");
  int plots = 0;
  WhenAutoPlotShows("C1DimView_Output", [&](CAutoplot& d) {
    d.perPlotBox()->setValue(2);
    plots = d.plotCountEdit()->text().toInt();
    kvtest::SaveScreen(&d, "C1DimView_Output");
    QTest::mouseClick(d.graphicsButton(), Qt::LeftButton);
  });
  view->dispatch(kCmd1Output);
  EXPECT_EQ(plots, 3);
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(std::filesystem::exists(dir / ("RUN_RAI_" + std::to_string(i) + ".gif"))) << i;
  EXPECT_FALSE(std::filesystem::exists(dir / "RUN_RAI_4.gif"));
  // The last plot holds the fifth channel alone.
  ASSERT_EQ(plot().GetCurveCount(), 1);
  EXPECT_EQ(plot().m_curves[0] >> 16, 5u);

  // Cancel puts nothing out.
  std::filesystem::remove(dir / "RUN_RAI_1.gif");
  WhenAutoPlotShows("C1DimView_OutputCancel", [](CAutoplot& d) { d.reject(); });
  view->dispatch(kCmd1Output);
  EXPECT_FALSE(std::filesystem::exists(dir / "RUN_RAI_1.gif"));
}

TEST_F(OneDimViewFixture, FixedPositionsRepeatOnEveryPlot) {
  std::vector<onedimtest::Cells> channels;
  for (int c = 0; c < 4; ++c) channels.push_back({{static_cast<std::size_t>(1 + (c + 3) * e), 10u + c}});
  onedimtest::writeResult(dir.path(), "FIX.RAI", 400, n, channels);
  Open("FIX.RAI");
  profile.writeString("Last_used", "Winword", "1 2 3 4");
  std::optional<OneDimOutputSettings> chosen;
  WhenAutoPlotShows("C1DimView_OutputFixed", [&](CAutoplot& d) {
    d.perPlotBox()->setValue(2);
    d.positionBox(0)->setCurrentIndex(d.positionBox(0)->findText(d.positionBox(0)->itemText(4)));  // channel 4
    QTest::mouseClick(d.printerButton(), Qt::LeftButton);
    chosen = AutoPlotOutput(d, dir.path().string());
  });
  view->dispatch(kCmd1Output);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->perPlot, 2);
  EXPECT_EQ(chosen->channels, (std::vector<int>{4, 1, 4, 2, 4, 3}));
  EXPECT_TRUE(chosen->printer);
  EXPECT_FALSE(chosen->pictures);
  // The printer writes a page per plot (to PDF files here).
  chosen->printFile = (dir / "druck").string();
  EXPECT_TRUE(view->OutputChannels(*chosen).empty());
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::filesystem::exists(dir / ("druck_" + std::to_string(i) + ".pdf"))) << i;
}

}  // namespace

namespace {

int PicturesIn(const std::filesystem::path& docx) {
  std::vector<kv::office::ZipEntry> entries;
  if (!kv::office::readZip(docx, entries)) return -1;
  int n = 0;
  for (const auto& e : entries) n += e.name.rfind("word/media/", 0) == 0;
  return n;
}

TEST_F(OneDimViewFixture, WordOutputFillsOneReportFromTheTemplate) {
  for (const char* name : {"A.RAI", "B.RAI", "C.RAI"})
    onedimtest::writeResult(dir.path(), name, 400, n, {{{1 + 4 * e, 3}}, {{2 + 5 * e, 4}}});
  Open("A.RAI");
  kv::office::TextDocument templ;
  templ.addParagraph("Bericht");
  templ.addParagraph("#+Bild\\80x60+#");
  ASSERT_TRUE(templ.save(dir / "Vorlage.docx"));
  plot().m_fileGroups = {{(dir / "A.RAI").string(), (dir / "B.RAI").string(), (dir / "C.RAI").string()}};
  profile.writeString("Last_used", "Winword", "1 2");

  std::pair<int, int> size;
  WhenAutoPlotShows("C1DimView_OutputWord", [&](CAutoplot& d) {
    EXPECT_FALSE(d.wordButton()->isEnabled());
    d.templateEdit()->setText(QString::fromStdString((dir / "Vorlage.docx").string()));
    emit d.templateEdit()->editingFinished();
    ASSERT_EQ(d.keyBox()->count(), 1);
    EXPECT_EQ(d.keyBox()->currentText(), "#+Bild\\80x60+#");
    kvtest::SaveScreen(&d, "C1DimView_OutputWord");
    QTest::mouseClick(d.wordButton(), Qt::LeftButton);
    size = d.GetPictureSize();
  });
  view->dispatch(kCmd1Output);
  EXPECT_EQ(size, (std::pair<int, int>{80, 60}));
  // One document: every plot of every project file (two channels, one per plot, three files).
  const auto docx = dir / "Vorlage_1.docx";
  ASSERT_TRUE(std::filesystem::exists(docx));
  EXPECT_EQ(PicturesIn(docx), 6);
  EXPECT_FALSE(std::filesystem::exists(dir / "Vorlage_2.docx"));
  EXPECT_EQ(PicturesIn(dir / "Vorlage.docx"), 0);  // the template stays as it was
  // After the last file the plot is back at the first.
  EXPECT_EQ(plot().m_selectedFile, 0);
}

}  // namespace

namespace {

// A matrix plot whose one-dimensional plot comes from the test's template.
class OneDimOpeningMatrixView : public kvgui::C3DimView {
 public:
  using C3DimView::C3DimView;
  kvgui::DocTemplate* oneDim = nullptr;

 protected:
  kvgui::DocTemplate* OneDimTemplate() override { return oneDim; }
};

std::unique_ptr<kvgui::DocTemplate> OneDimTemplateForTest() {
  return kvgui::C1DimView::MakeTemplate(13, "\nKOLVAR-Lab \nDucument\nKlassier-Ergebnisse (*.RAI)\n.RAI");
}

kvgui::C1DimView* FirstOneDimView(kvgui::Document* d) {
  return d && !d->views().empty() ? dynamic_cast<kvgui::C1DimView*>(d->views().front()) : nullptr;
}

}  // namespace

TEST_F(OneDimViewFixture, FileStepHeadsThePageWithTheShownFilesDescription) {
  onedimtest::writeResult(dir.path(), "A.RAI", 400, 4, {{{1 + 3 * 5, 2}}});
  onedimtest::writeResult(dir.path(), "B.RAI", 400, 4, {{{0 + 4 * 5, 9}}});
  auto t = OneDimTemplateForTest();
  CountingPlotSource source;
  source.files = {(dir / "A.RAI").string(), (dir / "B.RAI").string()};
  source.records.resize(2);
  source.records[0].Description = "Messfahrt Nord";
  source.records[1].Description = "Messfahrt Sued";
  source.header1 = "Anlage 3";
  source.header2 = "Lenker";
  source.header3 = "Messfahrt Nord";
  auto* shown = qobject_cast<C1DimDocument*>(C1DimView::ShowCountingPlot(*t, source));
  ASSERT_TRUE(shown);
  C1DimPlot& p = shown->oneDim();
  C1DimView* v = FirstOneDimView(shown);
  ASSERT_TRUE(v);
  p.m_flags |= kPlotShowHeaders;
  v->RenderImage(QSize(900, 700));
  ASSERT_GE(p.m_texts.size(), 4u);
  EXPECT_EQ(p.m_texts[1]->m_text, "Anlage 3");
  EXPECT_EQ(p.m_texts[2]->m_text, "Lenker");
  EXPECT_EQ(p.m_texts[3]->m_text, "Messfahrt Nord");

  // The page already shows its header: the step replaces the shown text, not only the record.
  ASSERT_TRUE(v->dispatch(kCmd1NextFile));
  const QImage next = v->RenderImage(QSize(900, 700));
  next.save(kvtest::ScreenPath("C1DimView_NextFileHeader"));
  EXPECT_EQ(p.m_header3, "Messfahrt Sued");
  EXPECT_EQ(p.m_texts[3]->m_text, "Messfahrt Sued");
  EXPECT_EQ(p.m_texts[2]->m_text, "Lenker");
  EXPECT_DOUBLE_EQ(p.m_curveInfos[0].values[4], 9.0);
  ASSERT_TRUE(v->dispatch(kCmd1PreviousFile));
  v->RenderImage(QSize(900, 700));
  EXPECT_EQ(p.m_texts[3]->m_text, "Messfahrt Nord");
  shown->closeAllFrames();
}

TEST_F(OneDimViewFixture, PageFormatChosenElsewhereAppliesAtTheNextDrawing) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}});
  Open("R.RAI");
  C1DimPlot& p = plot();
  p.m_flags |= kPlotShowHeaders;
  struct Case {
    int stored, orientation;
  };
  for (const Case c : {Case{2, 2}, Case{1, 1}, Case{2, 2}, Case{9, 1}}) {
    profile.writeInt("Last_used", "Format_Plot", c.stored);
    const QImage img = view->RenderImage(view->size());
    EXPECT_EQ(p.m_orientation, c.orientation) << c.stored;
    // A landscape page carries its header lines turned along the right edge, a portrait page
    // across the top.
    ASSERT_GE(p.m_texts.size(), 2u);
    EXPECT_EQ(p.m_texts[1]->m_angle, c.orientation == 2 ? 900 : 0) << c.stored;
    EXPECT_GT(c.orientation == 2 ? p.m_sheet.Right() : p.m_sheet.Top(), 2000) << c.stored;
    img.save(kvtest::ScreenPath(c.orientation == 2 ? "C1DimView_Landscape" : "C1DimView_Portrait"));
  }
}

TEST_F(OneDimViewFixture, ExplorerChannelOfACountingResultOpensItsPlot) {
  // Channel 2 holds five cycles over one class, channel 1 three over four.
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}, {{1 + 2 * e, 5}}});
  onedimtest::writeResult(dir.path(), "L.VW1", 501, n, {{{1, 200}}});
  auto t = OneDimTemplateForTest();
  auto* shown = qobject_cast<C1DimDocument*>(
      C1DimView::ShowCountingChannel(*t, QString::fromStdString((dir / "R.RAI").string()), 2));
  ASSERT_TRUE(shown);
  C1DimPlot& p = shown->oneDim();
  EXPECT_EQ(shown->title(), "1DIM_PLOT");
  EXPECT_EQ(p.m_display, kShowRangeCounts);
  ASSERT_EQ(p.m_curves.size(), 1u);
  EXPECT_EQ(p.m_curves[0], 2u << 16 | 1u);
  ASSERT_EQ(p.m_curveInfos.size(), 1u);
  EXPECT_DOUBLE_EQ(p.m_curveInfos[0].values[1], 5.0);
  EXPECT_DOUBLE_EQ(p.m_curveInfos[0].values[4], 0.0);
  ASSERT_TRUE(p.m_currentFileInfo);
  EXPECT_EQ(p.m_header3, p.m_currentFileInfo->front().Description);
  C1DimView* v = FirstOneDimView(shown);
  ASSERT_TRUE(v);
  v->RenderImage(QSize(900, 700)).save(kvtest::ScreenPath("C1DimView_FromExplorer"));
  shown->closeAllFrames();

  // A one-axis time-at-level result is no two-dimensional counting: told, no plot.
  kv::ScriptedUserReport report;
  {
    kv::ScopedUserReport scope(report);
    EXPECT_FALSE(C1DimView::ShowCountingChannel(*t, QString::fromStdString((dir / "L.VW1").string()), 1));
  }
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Es ist keine 2 dim. Klassierdatei!");
}

TEST_F(OneDimViewFixture, MatrixPlotOpensTheSpectraOfItsShownChannelGroup) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}, {{1 + 2 * e, 5}}});
  const std::string bytes = kvtest::readBytes(dir / "R.RAI");
  auto t = OneDimTemplateForTest();
  auto* matrix = new C3DimDocument;
  ASSERT_TRUE(matrix->onOpenDocument(QString::fromStdString((dir / "R.RAI").string())));
  {
    OneDimOpeningMatrixView mview(matrix);
    mview.oneDim = t.get();
    mview.StepChannel(+1);
    ASSERT_EQ(matrix->matrix().m_curves[0] >> 16, 2u);
    auto* shown = qobject_cast<C1DimDocument*>(mview.OnOneDimPlot());
    ASSERT_TRUE(shown);
    C1DimPlot& p = shown->oneDim();
    EXPECT_EQ(shown->title(), "1DIM_PLOT");
    ASSERT_EQ(p.m_curves.size(), 1u);
    EXPECT_EQ(p.m_curves[0] >> 16, 2u);
    ASSERT_EQ(p.m_curveInfos.size(), 1u);
    EXPECT_DOUBLE_EQ(p.m_curveInfos[0].values[1], 5.0);  // channel 2's cycles, not channel 1's
    EXPECT_DOUBLE_EQ(p.m_curveInfos[0].values[4], 0.0);
    // The one-dimensional plot reads the counting file itself, never the matrix plot's copy.
    ASSERT_EQ(p.GetOpenFileCount(), 1);
    EXPECT_EQ(std::string(p.GetOpenFile(0)->GetMainPath()), (dir / "R.RAI").string());
    C1DimView* v = FirstOneDimView(shown);
    ASSERT_TRUE(v);
    v->RenderImage(QSize(900, 700)).save(kvtest::ScreenPath("C1DimView_FromMatrixGroup2"));
    shown->closeAllFrames();
    // The matrix plot goes on showing its group.
    EXPECT_EQ(matrix->matrix().m_curves[0] >> 16, 2u);
  }
  delete matrix;
  EXPECT_EQ(kvtest::readBytes(dir / "R.RAI"), bytes);
}

TEST_F(OneDimViewFixture, ExplorerChannelDroppedOnThePlotAddsItsCurve) {
  onedimtest::writeResult(dir.path(), "R.RAI", 400, n, {{{2 + 6 * e, 3}}});
  onedimtest::writeResult(dir.path(), "S.RAI", 400, n, {{{2 + 6 * e, 1}}, {{1 + 2 * e, 5}}});
  Open("R.RAI");
  view->show();
  const auto drop = [&](const std::string& name, int channel) {
    // As a drag arrives: the window is entered, then the entry dropped on it.
    std::unique_ptr<QMimeData> mime(MakeExplorerDragData(QString::fromStdString((dir / name).string()), channel));
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent event(QPointF(300, 300), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
    return event.isAccepted();
  };
  EXPECT_FALSE(drop("S.RAI", 0));  // a whole file is the program's to open, not the plot's
  EXPECT_EQ(plot().m_curves.size(), 1u);
  EXPECT_TRUE(drop("S.RAI", 2));
  C1DimPlot& p = plot();
  ASSERT_EQ(p.m_curves.size(), 2u);
  EXPECT_EQ(p.m_curves[1], 2u << 16 | 2u);
  ASSERT_EQ(p.m_curveInfos.size(), 2u);
  EXPECT_DOUBLE_EQ(p.m_curveInfos[1].values[1], 5.0);
  const QImage img = view->RenderImage(view->size());
  img.save(kvtest::ScreenPath("C1DimView_DroppedChannel"));
  EXPECT_EQ(p.LegendLines().size(), 2u);
}
