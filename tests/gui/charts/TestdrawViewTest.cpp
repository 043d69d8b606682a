// The chart document window driven through its commands: a ".sga" naming the fixture report,
// the iteration-history chart, channels 2 and 5 chosen, the line width (refused before a
// chart exists), a demonstration chart, printing, the min/max dialog, and an empty ".sga"
// that asks for its report and keeps it when saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../shell/TestScreens.h"
#include "gui/charts/ChartWidget.h"
#include "gui/charts/TestdrawView.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "support/TempDir.h"

namespace {

using kvgui::CTestdrawDocument;
using kvgui::CTestdrawView;

std::string Fixture() { return (kvtest::fixturesDir() / "charts" / "iteration_report.EFA").string(); }

int NonWhite(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

bool HasColour(const QImage& img, QRgb c) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF)) return true;
  return false;
}

// The tallest solid block of the colour at least `width` pixels wide: its height.
int TallestBlock(const QImage& img, QRgb c, int width) {
  int best = 0;
  for (int x = 0; x + width <= img.width(); ++x) {
    int run = 0;
    for (int y = 0; y < img.height(); ++y) {
      bool all = true;
      for (int k = 0; k < width && all; ++k) all = (img.pixel(x + k, y) & 0xFFFFFF) == (c & 0xFFFFFF);
      run = all ? run + 1 : 0;
      best = std::max(best, run);
    }
  }
  return best;
}

// "Säule" draws a column per value: each group's colour fills blocks many pixels wide and tall,
// which no line of any width draws. Channels 1 and 2 of the fixture report come to 1.1 to 1.8
// times their reference, on an axis up to 2.86: their columns stand a third of the chart high.
TEST(TestdrawView, BarCommandDrawsColumns) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "fahrt.sga", Fixture() + "\r\n");
  kv::Profile::user().writeString("Last_used", "Graph_plot", "1 2 ");
  auto* doc = new CTestdrawDocument;
  ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "fahrt.sga").string())));
  CTestdrawView view(doc);
  view.resize(700, 480);
  view.show();
  view.onInitialUpdate();
  ASSERT_TRUE(view.dispatch(35820));
  ASSERT_NE(view.graph(), nullptr);
  const QImage img = view.grab().toImage();
  kvtest::SaveScreen(&view, "chartdoc-bars");
  for (int group = 0; group < 2; ++group) {
    SCOPED_TRACE(group);
    const kvchart::Colour c = view.graph()->GetDataColor(group);
    EXPECT_GT(TallestBlock(img, qRgb(kvchart::RedOf(c), kvchart::GreenOf(c), kvchart::BlueOf(c)), 8), 40);
  }
  view.hide();
  delete doc;
}

TEST(TestdrawView, IterationHistoryOfTheChosenChannels) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "fahrt.sga", Fixture() + "\r\n");
  kv::Profile::user().writeString("Last_used", "Graph_plot", "1");
  auto* doc = new CTestdrawDocument;
  ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "fahrt.sga").string())));
  EXPECT_EQ(doc->data().m_seriesCount, 4);
  EXPECT_EQ(doc->data().m_channelCount, 5);
  EXPECT_EQ(doc->data().m_seriesLabels.front(), "Iteration 1");
  CTestdrawView view(doc);
  view.resize(700, 480);
  view.show();
  view.onInitialUpdate();
  EXPECT_EQ(NonWhite(view.grab().toImage()), 0);  // empty until a chart is drawn

  // Before any chart the line width is disabled, and the command does nothing.
  kvgui::CommandState state;
  view.dispatchUpdate(33307, state);
  EXPECT_FALSE(state.enabled);
  bool asked = false;
  view.askLineWidth = [&](int& w) {
    asked = true;
    w = 5;
    return true;
  };
  view.dispatch(33307);
  EXPECT_FALSE(asked);

  ASSERT_TRUE(view.dispatch(35820));
  ASSERT_NE(view.graph(), nullptr);
  EXPECT_EQ(view.graph()->SeriesCount(), 4);
  // The largest value of every channel, shown or not, sets the axis: Laengskraft 2.6 / 1.0.
  EXPECT_DOUBLE_EQ(view.graph()->m_maxTick, 1.1 * 2.6);

  // Channels 2 and 5: stored as "2 5 ", the next chart has their two groups.
  std::vector<int> preselected;
  view.askChannels = [&](const std::vector<std::string>& names, std::vector<int>& channels) {
    EXPECT_EQ(names.size(), 5u);
    preselected = channels;
    channels = {2, 5};
    return true;
  };
  view.dispatch(33309);
  EXPECT_EQ(preselected, (std::vector<int>{1}));
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Graph_plot"), "2 5 ");
  view.dispatch(35820);
  CGraph* g = view.graph();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_graphSeries[0]->GetDataCount(), 2);
  EXPECT_DOUBLE_EQ(g->m_graphSeries[3]->GetData(1), 2.0);  // Lenkmoment 10 / 5
  EXPECT_EQ(kv::trim(g->m_graphLegend.GetLegendText(1)), "Lenkmoment");
  EXPECT_DOUBLE_EQ(g->m_maxTick, 1.1 * 2.6);
  view.dispatchUpdate(33307, state);
  EXPECT_TRUE(state.enabled);
  view.dispatch(33307);
  EXPECT_TRUE(asked);
  EXPECT_EQ(g->m_lineWidth, 5);
  QImage img = view.grab().toImage();
  EXPECT_GT(NonWhite(img), 2000);
  EXPECT_TRUE(HasColour(img, qRgb(0, 0, 0)));
  kvtest::SaveScreen(&view, "chartdoc-iteration-history");

  // Printed: one page with the chart.
  QPdfWriter pdf(QString::fromStdString((dir / "chart.pdf").string()));
  view.PrintTo(pdf);
  EXPECT_GT(kvtest::readBytes(dir / "chart.pdf").size(), 1000u);

  // A demonstration chart replaces it; the 3-D line's first group is red.
  view.dispatch(35829);
  EXPECT_EQ(view.graph()->m_graphType, 31);
  img = view.grab().toImage();
  EXPECT_TRUE(HasColour(img, qRgb(255, 0, 0)));
  kvtest::SaveScreen(&view, "chartdoc-3d-line");
  view.hide();
  delete doc;
}

TEST(TestdrawView, EmptySgaAsksForItsReportAndSavesIt) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "new.sga", "");
  const std::string report = (dir / "r.EFA").string();
  kvtest::writeBytes(dir / "r.EFA", "t\nh\tx\ta\tb\t\nref\t-\t2\t0\t\nstep\t-\t4\t1\t\n");
  CTestdrawDocument::chooseReport = [&](const QString&) { return QString::fromStdString(report); };
  CTestdrawDocument doc;
  ASSERT_TRUE(doc.onOpenDocument(QString::fromStdString((dir / "new.sga").string())));
  EXPECT_EQ(doc.data().m_seriesCount, 1);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "GraphReportPath"), dir.path().string());
  ASSERT_TRUE(doc.onSaveDocument(QString::fromStdString((dir / "new.sga").string())));
  EXPECT_EQ(kvtest::readBytes(dir / "new.sga"), "r.EFA\r\n");
  // Channel b's reference is 0: its point is left out and the status line says so.
  kv::Profile::user().writeString("Last_used", "Graph_plot", "1 2 ");
  auto* owned = new CTestdrawDocument;
  owned->onOpenDocument(QString::fromStdString((dir / "new.sga").string()));
  CTestdrawView view(owned);
  QString status;
  view.statusMessage = [&](const QString& s) { status = s; };
  view.dispatch(35820);
  EXPECT_TRUE(status.startsWith("1 ")) << status.toStdString();
  EXPECT_EQ(view.graph()->m_graphSeries[0]->GetData(1), -1);
  delete owned;
}

TEST(TestdrawView, MinMaxDialogDrawsItsChart) {
  kvgui::CGraphDlg dlg;
  bool ran = false;
  QTimer::singleShot(0, &dlg, [&] {
    (void)QTest::qWaitForWindowExposed(&dlg);
    ASSERT_NE(dlg.graph(), nullptr);
    EXPECT_EQ(dlg.graph()->SeriesCount(), 5);
    dlg.findChild<QPushButton*>("1007")->click();
    const QImage img = dlg.chart()->grab().toImage();
    // The group colours of min and max are both drawn.
    EXPECT_TRUE(HasColour(img, qRgb(0, 192, 0)));
    EXPECT_TRUE(HasColour(img, qRgb(142, 255, 255)));
    kvtest::SaveScreen(&dlg, "chartdoc-minmax-dialog");
    ran = true;
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_TRUE(ran);
}

}  // namespace
