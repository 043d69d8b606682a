// The time-plot view drawn and driven as a user does: each plot kind is painted and its curve
// pixels must lie where the data put them; the mouse zooms, reads out and marks; keys and the
// wheel step channels; a project steps from file to file; printing keeps its orientation to
// the job.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QPrinter>
#include <QTest>
#include <QWheelEvent>

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <deque>

#include "../../core/plots/PlotFakes.h"
#include "../../core/processing/ProcessingFixture.h"
#include "TestScreens.h"
#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotDoc.h"
#include "office/TextDocument.h"
#include "core/processing/CutFile.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/processing/Stoer.h"
#include "gui/timeplot/TPlotCurves.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/TPlotView.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/FolderContents.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace kvgui;

constexpr std::uint32_t kColours[] = {0x0000FF, 0xFF0000, 0x008000, 0xFF00FF, 0x00A0A0};

// The view with the dialogs and the beep answered by the test.
class ScriptedView : public CTPlotView {
 public:
  using CTPlotView::CTPlotView;
  std::vector<std::uint32_t> channelAnswer;
  bool channelOk = true;
  std::string cutOutput;  // the name typed into the cut dialog; empty: Cancel
  // What the person does in each showing of the spike dialog; none left: "Abbruch".
  std::deque<std::function<void(CStoer&)>> spikeSteps;

 protected:
  bool RunCutDialog(CCutFile& command) override {
    if (cutOutput.empty()) return false;
    command.m_outputName = CFilename(cutOutput);
    command.m_cutMode = 1;
    command.m_singleFiles = 0;
    return true;
  }
  std::optional<std::pair<double, double>> AskStaticRange() override { return std::make_pair(0.5, 1.0); }
  bool RunSpikeDialog() override {
    std::function<void(CStoer&)> step = [](CStoer& d) { static_cast<QDialog&>(d).reject(); };
    if (!spikeSteps.empty()) step = spikeSteps.front(), spikeSteps.pop_front();
    QTimer::singleShot(0, m_pSpikeDlg.get(), [this, step] { step(*m_pSpikeDlg); });
    return CTPlotView::RunSpikeDialog();
  }
  void Beep() override { ++m_beeps; }
  bool OutputAutoPlotPage() override {
    const bool out = CTPlotView::OutputAutoPlotPage();
    if (afterPage) afterPage();
    return out;
  }
  bool RunChannelDialog(std::vector<CChannelSelModel::SelectionMatrix>&,
                        const std::vector<CChannelSelModel::ChannelCounts>&,
                        std::vector<std::uint32_t>& list) override {
    offered = list;
    if (channelOk) list = channelAnswer;
    return channelOk;
  }

 public:
  std::vector<std::uint32_t> offered;
  // Runs after each page of a page series has gone out.
  std::function<void()> afterPage;
};

struct TPlotViewFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  CTPlotDocument* document = nullptr;
  std::unique_ptr<ScriptedView> view;
  CTPlotDoc* plot = nullptr;

  void TearDown() override {
    view.reset();
    delete document;
  }

  // A plot of channel 1 of the first of three recordings of a project (part0..2.RMS, 400 samples
  // each), zoomed to 0.5..2 s and titled "Fahrt.PLT", the project's entries in `entries`.
  void MakeSeriesOverThreeRecordings(std::vector<CInputfileinfo>& entries) {
    entries.assign(3, CInputfileinfo());
    for (int e = 0; e < 3; ++e) {
      proctest::SignalSpec spec;
      spec.samples = 400;
      const std::string name = "part" + std::to_string(e) + ".RMS";
      proctest::writeSignal(dir.path(), name, spec, [e](std::uint64_t k, int) { return (e + 1) * std::sin(0.05 * k); });
      entries[e].Directory = CFilename((dir / "").string());
      entries[e].FileName = CFilename(name);
      entries[e].FormatCode = FT_LURAN;
      entries[e].StartSample = 1;
      entries[e].EndSample = 400;
    }
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    plot = doc.get();
    plot->SetFileNames({(dir / "part0.RMS").string()});
    plot->AddFileChannel(1, 1);
    plot->m_flags = 0xC;
    document = new CTPlotDocument(std::move(doc));
    view = std::make_unique<ScriptedView>(document);
    view->resize(900, 700);
    plot->SetFileList(&entries, nullptr);
    ASSERT_TRUE(plot->LoadChannels(0.5, 2.0, 0));
    document->setTitle("Fahrt.PLT");
  }

  // The series of MakeSeriesOverThreeRecordings planned: `pages` pictures of channel 1 for each
  // recording, unattended, into a report per recording from dir/Bericht.docx at "#+plot+#".
  void PlanAReportPerRecording(int pages) {
    CTPlotDoc::AutoPlotTable& table = plot->m_autoPlot;
    table.perPlot = 1;
    table.rows.assign(static_cast<std::size_t>(pages), std::vector<int>{1});
    table.pictureOutput = true;
    table.perFileOrder = true;
    table.severalReports = true;
    plot->m_wordOutput = 1;
    plot->m_wordTemplate = (dir / "Bericht.docx").string();
    plot->m_wordKey = "#+plot+#";
    plot->m_unattendedOutput = 1;
  }
  // The plot of MakeSeriesOverThreeRecordings as it was made.
  void ExpectTheFirstRecordingShownAsBefore() {
    ASSERT_EQ(plot->m_fileNames.size(), 1u);
    EXPECT_EQ(plot->m_fileNames[0], (dir / "part0.RMS").string());
    EXPECT_NEAR(plot->m_startTime, 0.5, 1e-9);
    EXPECT_NEAR(plot->m_endTime, 2.0, 1e-9);
    EXPECT_EQ(document->title().toStdString(), "Fahrt.PLT");
  }

  // `files` files of `channels` channels and n samples at `rate`; the curves as (file, channel).
  void Make(int files, int channels, std::uint64_t n, double rate,
            const std::function<double(int, std::uint64_t)>& value,
            const std::vector<std::pair<int, int>>& curves, std::uint32_t kind) {
    // The curve colours come from the colour table of the profile.
    for (int e = 0; e < 5; ++e) {
      const QColor c = Painter::colour(kColours[e]);
      profile.writeString("Colors", "Col" + std::to_string(e),
                          std::to_string(c.red()) + ";" + std::to_string(c.green()) + ";" + std::to_string(c.blue()) + ";x");
    }
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    plot = doc.get();
    std::vector<std::string> names;
    for (int f = 1; f <= files; ++f) {
      plot->AddOpenFile(plottest::MakeFile(channels, n, rate, [&](int c, std::uint64_t k) { return f * value(c, k); }));
      names.push_back((dir / ("run" + std::to_string(f) + ".RSP")).string());
    }
    plot->SetFileNames(names);
    for (auto [f, c] : curves) plot->AddFileChannel(f, c);
    plot->m_layoutMode = kind;
    plot->m_flags = 0xC;
    for (std::size_t i = 0; i < curves.size(); ++i) plot->m_curveColours.push_back(kColours[i % 5]);
    document = new CTPlotDocument(std::move(doc));
    view = std::make_unique<ScriptedView>(document);
    view->resize(900, 700);
    ASSERT_TRUE(plot->LoadChannels(0, (n - 1) / rate, 0));
  }

  // A time plot of curve 1 of a LURAN file written into the test folder.
  void MakeFromFile(const std::string& name, std::uint64_t samples, const proctest::Value& value) {
    proctest::SignalSpec spec;
    spec.channels = 2;
    spec.samples = samples;
    spec.range = 1000;
    proctest::writeSignal(dir.path(), name, spec, value);
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    plot = doc.get();
    plot->SetFileNames({(dir / name).string()});
    plot->AddFileChannel(1, 1);
    plot->m_flags = 0xC;
    document = new CTPlotDocument(std::move(doc));
    view = std::make_unique<ScriptedView>(document);
    view->resize(900, 700);
    ASSERT_TRUE(plot->LoadChannels(0, (samples - 1) / spec.rate, 0));
  }

  QImage Draw() { return view->grab().toImage(); }

  // The device point of value v at time t on curve i, as the drawing scaled it.
  QPointF At(double t, double v, int i, int originCurve) {
    const SheetPoint s = plot->ValueToPoint(t, v, i);
    return SheetToDevice(plot->m_sheet, plot->GetStripOrigin(originCurve, 1), s.x, s.y);
  }
  // Whether a pixel near the point is drawn in the colour: thin lines are smoothed, so a
  // pixel counts when it lies between white and the colour, at least a third of the way.
  static bool ColourNear(const QImage& img, QPointF at, std::uint32_t bgr, int radius = 2) {
    const QColor want = Painter::colour(bgr);
    const double d[3] = {255.0 - want.red(), 255.0 - want.green(), 255.0 - want.blue()};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const QPoint p(static_cast<int>(std::lround(at.x())) + dx, static_cast<int>(std::lround(at.y())) + dy);
        if (!img.rect().contains(p)) continue;
        const QColor c = img.pixelColor(p);
        const double e[3] = {255.0 - c.red(), 255.0 - c.green(), 255.0 - c.blue()};
        const double a = (e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / dd;
        const double r = std::hypot(e[0] - a * d[0], e[1] - a * d[1], e[2] - a * d[2]);
        if (a > 0.33 && r < 40) return true;
      }
    return false;
  }

  // Sends a press, moves and a release with the left button, as a drag does.
  void Drag(QPoint from, QPoint to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(view.get(), &press);
    const QPoint mid = (from + to) / 2;
    QMouseEvent move1(QEvent::MouseMove, mid, view->mapToGlobal(mid), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view.get(), &move1);
    QMouseEvent move2(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view.get(), &move2);
    QMouseEvent release(QEvent::MouseButtonRelease, to, view->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(view.get(), &release);
  }
  void Click(QPoint at) { Drag(at, at); }
  void Wheel(QPoint at, int delta) {
    QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &e);
  }
  // Device x of time t on the plot (curve 0's scale).
  int XOf(double t) { return static_cast<int>(std::lround(At(t, 0, 0, 0).x())); }
};

// Channel c of file 1; file f scales it by f. The phases differ, so that curves drawn at their
// own scale cross only here and there.
double Sine(int c, std::uint64_t k) { return c * std::sin(k * 2 * M_PI / 200.0 + 0.7 * (c - 1)); }

// Every plot kind is painted; samples of each curve are found in the curve's colour where the
// document's mapping puts them, and a picture of each kind is kept.
TEST_F(TPlotViewFixture, EachKindDrawsItsCurvesWhereTheDataSay) {
  struct Kind {
    std::uint32_t kind;
    const char* name;
    std::vector<std::pair<int, int>> curves;
    int files;
  };
  const Kind kinds[] = {
      {kKindStacked, "stacked", {{1, 1}, {1, 2}, {1, 3}}, 1},
      {kKindOverlay, "overlay", {{1, 1}, {1, 2}}, 1},
      {kKindOverlayAxes, "overlay-axes", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}, 1},
      {kKindSameChannels, "same-channels", {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, 2},
      {kKindEnvelope, "envelope", {{1, 2}, {1, 1}}, 1},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    TearDown();
    Make(k.files, 5, 1001, 100.0, Sine, k.curves, k.kind);
    const QImage img = Draw();
    kvtest::SaveScreen(view.get(), QString("tplot-kind-%1").arg(k.name));
    ASSERT_TRUE(view->m_bPlotValid);
    const int last = static_cast<int>(k.curves.size()) - 1;
    if (k.kind == kKindEnvelope) {
      // The load keeps the extremes of one-second blocks: the envelope lines join their
      // maxima (red), minima (green) and half ranges (blue); the last curve joins the points.
      const auto& env = plot->m_plots[0]->m_points;
      for (std::size_t j = 0; j + 1 < env.size(); j += 2) {
        const double a = env[j]->value, b = env[j + 1]->value, t = env[j]->time;
        EXPECT_TRUE(ColourNear(img, At(t, std::max(a, b), 0, 0), 0x0000FF)) << j;
        EXPECT_TRUE(ColourNear(img, At(t, std::min(a, b), 0, 0), 0x00FF00)) << j;
        EXPECT_TRUE(ColourNear(img, At(t, std::fabs(a - b) / 2, 0, 0), 0xFF0000)) << j;
      }
      for (const auto& p : plot->m_plots[last]->m_points)
        EXPECT_TRUE(ColourNear(img, At(p->time, p->value, last, last), plot->m_markColour)) << p->time;
      continue;
    }
    for (int i = 0; i <= last; ++i) {
      const auto [f, c] = k.curves[i];
      // Curves of one file share its colour in kind 8.
      const std::uint32_t colour = k.kind == kKindSameChannels ? kColours[f - 1] : kColours[i];
      int found = 0, tried = 0;
      for (std::uint64_t s = 25; s < 1001; s += 97, ++tried)
        found += ColourNear(img, At(s / 100.0, f * Sine(c, s), i, i), colour);
      EXPECT_GE(found, tried - 2) << "curve " << i;
      // Away from its data a curve leaves no trace.
      if (k.kind == kKindStacked) {
        EXPECT_FALSE(ColourNear(img, At(0.5, Sine(c, 50), i, i) + QPointF(0, 25), colour, 1));
      }
    }
  }
}

TEST_F(TPlotViewFixture, XYKindsDrawTheCurveAgainstTheFirst) {
  const auto circle = [](int c, std::uint64_t k) {
    return c == 1 ? std::sin(k * 2 * M_PI / 400.0) : c == 2 ? std::cos(k * 2 * M_PI / 400.0) : 0.5 * std::sin(k * 2 * M_PI / 400.0);
  };
  Make(1, 3, 401, 100.0, circle, {{1, 1}, {1, 2}, {1, 3}}, kKindXY);
  QImage img = Draw();
  kvtest::SaveScreen(view.get(), "tplot-kind-xy");
  for (std::uint64_t s = 10; s < 400; s += 37) {
    EXPECT_TRUE(ColourNear(img, At(circle(1, s), circle(2, s), 1, 0), kColours[1])) << s;
    EXPECT_TRUE(ColourNear(img, At(circle(1, s), circle(3, s), 2, 0), kColours[2])) << s;
  }

  TearDown();
  Make(1, 4, 401, 100.0, [&](int c, std::uint64_t k) { return c <= 2 ? circle(c, k) : 2 * circle(c - 2, k); },
       {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 1}}, kKindXYPairs);
  img = Draw();
  kvtest::SaveScreen(view.get(), "tplot-kind-xy-pairs");
  for (std::uint64_t s = 10; s < 400; s += 37) {
    EXPECT_TRUE(ColourNear(img, At(circle(1, s), circle(2, s), 0, 0), kColours[1])) << s;
    EXPECT_TRUE(ColourNear(img, At(2 * circle(1, s), 2 * circle(2, s), 0, 0), kColours[3])) << s;
  }
}

TEST_F(TPlotViewFixture, FirstDrawingOfAPartialRangeStartsOneZoomDeep) {
  Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
  Draw();
  EXPECT_EQ(view->m_nZoomDepth, 0);
  TearDown();
  Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
  plot->DeleteContents();
  ASSERT_TRUE(plot->LoadChannels(0, 4, 0));
  Draw();
  EXPECT_EQ(view->m_nZoomDepth, 1);
}

TEST_F(TPlotViewFixture, OverlayWithAxesNarrowsThePlotForFiveCurves) {
  Make(1, 5, 1001, 100.0, Sine, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}, kKindOverlay);
  Draw();
  const int wide = plot->m_sheet.PlotWidth();
  plot->m_layoutMode = kKindOverlayAxes;
  view->onUpdate(nullptr, 0);
  Draw();
  EXPECT_EQ(plot->m_sheet.PlotWidth(), wide - 2 * (2250 + plot->m_stripOffset));
}

TEST_F(TPlotViewFixture, ReducedXYPlotWarnsOnceFromItsLimit) {
  struct Case {
    std::uint32_t kind;
    std::uint64_t samples;  // in the shown range
    bool warns;
  };
  const Case cases[] = {{kKindXY, 5999, true}, {kKindXYPairs, 5999, false}, {kKindXYPairs, 6000, true}};
  for (const Case& c : cases) {
    TearDown();
    report.clear();
    Make(1, 2, 7000, 100.0, Sine, {{1, 1}, {1, 2}}, c.kind);
    plot->DeleteContents();
    const double span = (c.samples - 1) / 100.0;
    ASSERT_TRUE(plot->LoadChannels(0, span, 0));
    plot->m_bReduced = true;
    Draw();
    view->onUpdate(nullptr, 0);
    Draw();
    EXPECT_EQ(report.texts().size(), c.warns ? 1u : 0u) << c.kind << " " << c.samples;
  }
}

// A drag in zoom mode pushes the range and shows the dragged part; a drag without horizontal
// movement keeps the range; a second drag before the plot is drawn again does nothing.
TEST_F(TPlotViewFixture, ZoomByDragging) {
  Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
  plot->m_flags |= kModeZoom;
  Draw();
  Drag(QPoint(XOf(2.0), 200), QPoint(XOf(4.0), 300));
  EXPECT_EQ(plot->ZoomCount(), 1);
  EXPECT_NEAR(plot->m_startTime, 2.0, 0.05);
  EXPECT_NEAR(plot->m_endTime, 4.0, 0.05);
  EXPECT_EQ(view->m_nZoomDepth, 1);
  EXPECT_FALSE(view->m_bPlotValid);
  // Not drawn since: the next drag is refused.
  Drag(QPoint(XOf(2.5), 200), QPoint(XOf(3.0), 200));
  EXPECT_EQ(plot->ZoomCount(), 1);
  Draw();
  const double from = plot->m_startTime, to = plot->m_endTime;
  Click(QPoint(XOf(3.0), 200));
  EXPECT_EQ(plot->ZoomCount(), 2);
  EXPECT_DOUBLE_EQ(plot->m_startTime, from);
  EXPECT_DOUBLE_EQ(plot->m_endTime, to);
  // A drag starting left of the plot starts at its left edge.
  Draw();
  Drag(QPoint(2, 200), QPoint(XOf(2.5), 200));
  EXPECT_NEAR(plot->m_startTime, from, 0.02);
}

TEST_F(TPlotViewFixture, ReadoutIndicesAndValues) {
  Make(1, 2, 1001, 100.0, Sine, {{1, 1}, {1, 2}}, kKindStacked);
  Draw();
  // The left edge is sample 1; the right edge the largest sample count, not one from the time.
  const CTPlotView::Readout left = view->GetValuesAtPoint(XOf(0.0), 100, true);
  EXPECT_EQ(left.index, 1u);
  EXPECT_NEAR(left.time, 0.0, 0.01);
  const int right = static_cast<int>((plot->m_sheet.Left() + plot->m_sheet.PlotWidth()) / plot->m_sheet.XScale()) + 5;
  EXPECT_EQ(view->GetValuesAtPoint(right, 100, false).index, 1001u);
  const CTPlotView::Readout mid = view->GetValuesAtPoint(XOf(2.5), 100, true);
  ASSERT_EQ(mid.values.size(), 2u);
  const std::uint64_t i = static_cast<std::uint64_t>(100 * mid.time + 1.5);
  EXPECT_DOUBLE_EQ(mid.values[1], Sine(2, i - 1));
  EXPECT_EQ(mid.units[0], "kN m");
  EXPECT_EQ(mid.text.rfind("Koordinaten: ", 0), 0u);

  // Readout mode: a click shows the text in the status pane and draws the cursor line.
  plot->m_flags |= kModeReadout;
  Click(QPoint(XOf(2.5), 100));
  const std::string status = view->StatusText();
  ASSERT_EQ(status.rfind("Koordinaten: ", 0), 0u) << status;
  EXPECT_NEAR(std::stod(status.substr(13)), 2.5, 0.015) << status;
  EXPECT_NE(status.find("kN m; "), std::string::npos) << status;
  EXPECT_FALSE(view->m_cursorX.has_value());  // erased again on the release
}

// A plot of a file on disk reads out the samples under the cursor at every zoom: before any,
// after a dragged band, after the wheel and after Unzoom. Each readout is the file's sample, it
// stands in the status bar and the value pane, and the curve is drawn through that value where
// the cursor stands.
TEST_F(TPlotViewFixture, ReadoutOfAFileFollowsEveryZoom) {
  const auto ramp = [](std::uint64_t s, int c) { return c * (s * 0.25 + 3.0); };
  MakeFromFile("run1.RMS", 1001, ramp);
  CTPWert pane;
  view->SetValuePane(&pane, nullptr);
  const auto check = [&](const char* step, double t) {
    SCOPED_TRACE(step);
    const QImage img = Draw();
    const CTPlotView::Readout r = view->GetValuesAtPoint(XOf(t), 300, true);
    ASSERT_EQ(r.values.size(), 1u);
    const std::uint64_t i = static_cast<std::uint64_t>(100 * r.time + 1.5);
    EXPECT_DOUBLE_EQ(r.values[0], ramp(i, 1));
    EXPECT_NE(r.values[0], 0.0);
    // The curve passes through the value read where the cursor stands, and not 20 px above.
    const auto drawn = [&](QPointF at) {
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (qGray(img.pixel(QPoint(std::lround(at.x()) + dx, std::lround(at.y()) + dy))) < 200) return true;
      return false;
    };
    const QPointF on = At(r.time, r.values[0], 0, 0);
    EXPECT_TRUE(drawn(on)) << on.x() << "," << on.y();
    EXPECT_FALSE(drawn(on - QPointF(0, 20)));
    plot->m_flags |= kModeReadout;
    Click(QPoint(XOf(t), 300));
    plot->m_flags &= ~kModeReadout;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.3f", r.values[0]);
    EXPECT_NE(view->StatusText().find(shown), std::string::npos) << view->StatusText();
    EXPECT_TRUE(pane.text().contains(shown)) << pane.text().toStdString();
  };
  check("whole file", 4.3);
  plot->m_flags |= kModeZoom;
  Draw();
  Drag(QPoint(XOf(2.0), 200), QPoint(XOf(6.0), 300));
  plot->m_flags &= ~kModeZoom;
  ASSERT_NEAR(plot->m_startTime, 2.0, 0.05);
  check("band", 3.3);
  Wheel(QPoint(XOf(4.0), 300), 120);
  ASSERT_LT(plot->m_endTime - plot->m_startTime, 3.0);
  check("wheel", 4.1);
  view->OnUnzoom();
  check("unzoom", 5.7);
  kvtest::SaveScreen(view.get(), "tplot-readout-after-zoom");
}

// In an XY plot the nearest shown sample wins, and of equally near ones the earliest.
TEST_F(TPlotViewFixture, XYReadoutTakesTheNearestSampleEarliestOnATie) {
  // x and y walk out and back: samples 3 and 7 lie at the same point (0.3, 0.6).
  const double xs[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.4, 0.3, 0.2, 0.1, 0};
  Make(1, 2, 11, 10.0, [&](int c, std::uint64_t k) { return c == 1 ? xs[k] : 2 * xs[k]; }, {{1, 1}, {1, 2}}, kKindXY);
  Draw();
  const QPointF p = At(0.3, 0.6, 1, 0);
  const CTPlotView::Readout r = view->GetValuesAtPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())), true);
  EXPECT_EQ(r.index, 4u);  // the fourth sample (1-based), not the eighth
  ASSERT_EQ(r.values.size(), 2u);
  EXPECT_DOUBLE_EQ(r.values[0], 0.3);
}

TEST_F(TPlotViewFixture, KeysAndWheelStepChannels) {
  Make(1, 8, 201, 100.0, Sine, {{1, 7}, {1, 8}}, kKindStacked);
  Draw();
  const auto channels = [&] {
    std::vector<int> c;
    for (int i = 0; i < plot->GetCurveCount(); ++i) c.push_back(plot->SelectCurveChannel(i));
    return c;
  };
  QTest::keyClick(view.get(), Qt::Key_PageDown);
  EXPECT_EQ(channels(), (std::vector<int>{1, 2}));
  QTest::keyClick(view.get(), Qt::Key_PageUp);
  EXPECT_EQ(channels(), (std::vector<int>{7, 8}));
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(channels(), (std::vector<int>{8, 1}));
  QTest::keyClick(view.get(), Qt::Key_Up);
  EXPECT_EQ(channels(), (std::vector<int>{7, 8}));
  // Beside the plot, towards the user: the next channel; away: the previous one.
  const int right = static_cast<int>((plot->m_sheet.Left() + plot->m_sheet.PlotWidth()) / plot->m_sheet.XScale());
  ASSERT_LT(right + 5, view->width());
  const QPoint beside(right + 5, 300);
  Wheel(beside, -120);
  EXPECT_EQ(channels(), (std::vector<int>{8, 1}));
  Wheel(beside, 120);
  EXPECT_EQ(channels(), (std::vector<int>{7, 8}));
  EXPECT_EQ(plot->GetCurveCount(), 2);
  ASSERT_EQ(plot->m_plots.size(), 2u);  // reloaded
}

// A range set by hand belongs to its channel: stepping the channels hands it on with the
// channel, the channel that takes its place is scaled automatically, and the range is there
// again when the channel comes back at another position.
TEST_F(TPlotViewFixture, AHandSetRangeStaysWithItsChannel) {
  Make(1, 3, 201, 100.0, Sine, {{1, 1}, {1, 2}}, kKindStacked);
  Draw();
  CScaleInfo& hand = *plot->m_scaleInfos[0];
  hand.yAuto = 0;
  hand.yMax = 7.5;
  hand.yMin = -2.5;
  view->Reload();
  ASSERT_FLOAT_EQ(plot->m_plotInfos[0]->m_max, 7.5f);
  const auto shown = [&](int i) { return std::make_pair(static_cast<double>(plot->m_plotInfos[i]->m_max), static_cast<double>(plot->m_plotInfos[i]->m_min)); };
  view->StepChannels(1, true);  // channels 2 and 3
  ASSERT_EQ(plot->SelectCurveChannel(0), 2);
  for (int i : {0, 1}) EXPECT_NE(shown(i), std::make_pair(7.5, -2.5)) << i;
  EXPECT_GT(plot->m_plotInfos[0]->m_max, 1.9f);  // channel 2 swings to 2, scaled to its data
  EXPECT_LT(plot->m_plotInfos[0]->m_max, 2.2f);
  view->StepChannels(1, true);  // channels 3 and 1
  ASSERT_EQ(plot->SelectCurveChannel(1), 1);
  EXPECT_EQ(shown(1), std::make_pair(7.5, -2.5));
  EXPECT_NE(shown(0), std::make_pair(7.5, -2.5));
}

// On the time axis and anywhere over the plot area the wheel zooms around the pointer.
TEST_F(TPlotViewFixture, WheelOverThePlotZoomsAroundThePointer) {
  for (const int fromBottom : {10, 350, 650}) {
    SCOPED_TRACE(fromBottom);
    TearDown();
    Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
    Draw();
    const double span = plot->m_endTime - plot->m_startTime;
    Wheel(QPoint(XOf(5.0), view->height() - fromBottom), 120);
    const double narrowed = plot->m_endTime - plot->m_startTime;
    EXPECT_NEAR(narrowed, span / 1.5, 0.05);
    EXPECT_LT(plot->m_startTime, 5.0);
    EXPECT_GT(plot->m_endTime, 5.0);
    EXPECT_EQ(plot->SelectCurveChannel(0), 1);
    Draw();
    Wheel(QPoint(XOf(5.0), view->height() - fromBottom), -120);
    EXPECT_NEAR(plot->m_endTime - plot->m_startTime, narrowed * 1.5, 0.05);
  }
}

TEST_F(TPlotViewFixture, ChannelSelectionRules) {
  // The same channels of three files: channels 3 and 5 of file 1 are copied to files 2 and 3.
  Make(3, 6, 101, 10.0, Sine, {{1, 1}, {2, 1}, {3, 1}}, kKindSameChannels);
  view->channelAnswer = {3u << 16 | 1, 5u << 16 | 1};
  view->OnChannelSelection();
  EXPECT_EQ(view->offered, (std::vector<std::uint32_t>{1u << 16 | 1}));
  const std::vector<std::uint32_t> expected = {3u << 16 | 1, 5u << 16 | 1, 3u << 16 | 2,
                                               5u << 16 | 2, 3u << 16 | 3, 5u << 16 | 3};
  EXPECT_EQ(std::vector<std::uint32_t>(plot->m_curves.begin(), plot->m_curves.end()), expected);

  // An XY plot left with one curve falls back to stacked panels; Cancel changes nothing.
  TearDown();
  Make(1, 4, 101, 10.0, Sine, {{1, 1}, {1, 2}}, kKindXY);
  view->channelAnswer = {2u << 16 | 1};
  view->OnChannelSelection();
  EXPECT_EQ(plot->m_layoutMode, kKindStacked);
  view->channelOk = false;
  view->OnChannelSelection();
  EXPECT_EQ(plot->GetCurveCount(), 1);
}

TEST_F(TPlotViewFixture, ScrollRightStopsAtTheEndWithABeep) {
  Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
  plot->DeleteContents();
  ASSERT_TRUE(plot->LoadChannels(0, 4, 0));
  view->OnScrollRight();
  EXPECT_NEAR(plot->m_startTime, 4, 1e-9);
  EXPECT_NEAR(plot->m_endTime, 8, 1e-9);
  view->OnScrollRight();  // a short last span keeps its length and ends at the data's end
  const double end = plot->GetMaxDuration();
  EXPECT_NEAR(plot->m_endTime, end, 1e-9);
  EXPECT_NEAR(plot->m_startTime, end - 4, 1e-9);
  EXPECT_EQ(plot->ZoomCount(), 2);
  view->OnScrollRight();
  EXPECT_EQ(view->m_beeps, 1);
  EXPECT_EQ(plot->ZoomCount(), 2);
}

// Project stepping wraps in both directions with a beep at the wrap; a project of one entry and
// stepping back with several files shown only tell the user.
TEST_F(TPlotViewFixture, ProjectSteppingWrapsWithABeep) {
  Make(1, 1, 101, 10.0, Sine, {{1, 1}}, kKindStacked);
  std::vector<CInputfileinfo> entries(3);
  for (int e = 0; e < 3; ++e) {
    entries[e].Directory = CFilename((dir / "").string());
    entries[e].FileName = CFilename("part" + std::to_string(e) + ".RSP");
    entries[e].StartSample = 1;
    entries[e].EndSample = 50;
  }
  plot->SetFileList(&entries, nullptr);
  const auto shown = [&] {
    const std::string& path = plot->m_fileNames[0];
    return path.substr(path.find_last_of('/') + 1);
  };
  view->OnNextFile();
  EXPECT_EQ(shown(), "part1.RSP");
  view->OnNextFile();
  EXPECT_EQ(view->m_beeps, 0);
  view->OnNextFile();
  EXPECT_EQ(shown(), "part0.RSP");
  EXPECT_EQ(view->m_beeps, 1);
  EXPECT_EQ(document->title(), "part0.PLT");
  view->OnPreviousFile();
  EXPECT_EQ(shown(), "part2.RSP");
  EXPECT_EQ(view->m_beeps, 2);
  const std::string refused = "File-Scrolling ist nur bei einem Projekt mit mehr als einem File möglich!!";
  const auto told = [&] {
    const std::vector<std::string> texts = report.texts();
    return std::count(texts.begin(), texts.end(), refused);
  };
  EXPECT_EQ(told(), 0);

  entries.resize(1);
  plot->SetFileList(&entries, nullptr);
  view->OnNextFile();
  EXPECT_EQ(told(), 1);
  EXPECT_EQ(view->m_beeps, 2);
}

// A page series over a project's recordings, a report per recording, whose second report cannot
// be started (its template was broken meanwhile): the series stops there, and the plot comes
// back to what it showed before, its recording, zoomed range, title and subtitle.
TEST_F(TPlotViewFixture, APageSeriesThatStopsAtALaterReportGivesThePlotBack) {
  std::vector<CInputfileinfo> entries;
  MakeSeriesOverThreeRecordings(entries);
  const std::string subtitle = plot->m_texts.size() > 3 && plot->m_texts[3] ? plot->m_texts[3]->m_text : std::string();

  kv::office::TextDocument t;
  t.addParagraph("#+plot+#");
  ASSERT_TRUE(t.save(dir / "Bericht.docx"));
  PlanAReportPerRecording(1);
  int pages = 0;
  view->afterPage = [&] {
    if (++pages == 1) kvtest::writeBytes(dir / "Bericht.docx", "no longer a document");
  };
  view->RunAutoPlot();
  view->CloseSeriesReport();
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "Bericht_1.docx"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Bericht_2.docx"));
  ASSERT_NO_FATAL_FAILURE(ExpectTheFirstRecordingShownAsBefore());
  if (plot->m_texts.size() > 3 && plot->m_texts[3]) EXPECT_EQ(plot->m_texts[3]->m_text, subtitle);
  // Stepping on goes from the recording shown, as before the series.
  view->OnNextFile();
  EXPECT_EQ(plot->m_fileNames[0], (dir / "part1.RMS").string());
}

// A page series over a project's three recordings, a report per recording, cancelled in its
// progress window while the second report is filled: nothing of the series is left, neither the
// report it finished nor the half one nor a page's picture, and what an earlier series left under
// those names has its bytes again; the plot shows what it showed before, and nothing is told.
TEST_F(TPlotViewFixture, ACancelledPageSeriesLeavesNothingOfItsOwnAndGivesThePlotBack) {
  std::vector<CInputfileinfo> entries;
  MakeSeriesOverThreeRecordings(entries);
  kv::office::TextDocument t;
  for (int k = 0; k < 4; ++k) t.addParagraph("#+plot+#");
  ASSERT_TRUE(t.save(dir / "Bericht.docx"));
  const auto series = [&] {
    PlanAReportPerRecording(4);
    view->RunAutoPlot();
    view->CloseSeriesReport();
    view->TellSavedReports();
  };
  // An earlier series, whole: its reports and pictures, whose bytes are then those of its own.
  const auto before = kvtest::folderContents(dir.path());
  series();
  std::vector<std::string> earlier;
  for (const auto& [name, bytes] : kvtest::folderContents(dir.path()))
    if (!before.count(name)) earlier.push_back(name);
  ASSERT_EQ(std::count_if(earlier.begin(), earlier.end(), [](const std::string& n) { return n.ends_with(".docx"); }), 3);
  ASSERT_GE(earlier.size(), 4u) << "no pictures";
  for (const std::string& name : earlier) kvtest::writeBytes(dir / name, "of the earlier series: " + name);
  report.clear();
  const auto folder = kvtest::folderContents(dir.path());

  // Each page takes a while, so that the window comes; "Abbrechen" in the second report.
  int pages = 0;
  bool pressed = false;
  view->afterPage = [&] {
    QTest::qSleep(150);
    if (++pages < 6 || pressed) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ProgressBarWindow*>(w); p && p->isVisible())
        for (QPushButton* b : p->findChildren<QPushButton*>()) {
          QTest::mouseClick(b, Qt::LeftButton);
          pressed = true;
        }
  };
  series();
  EXPECT_TRUE(pressed) << "no progress window to cancel in";
  EXPECT_LT(pages, 12);
  kvtest::expectFolderAsBefore(folder, dir.path());
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
  ASSERT_NO_FATAL_FAILURE(ExpectTheFirstRecordingShownAsBefore());
}

// The line tool: the first click keeps a point, the second rewrites the samples between the two
// in the file and shows them; the samples outside stay as they were.
TEST_F(TPlotViewFixture, LineToolRewritesTheStretchBetweenTwoClicks) {
  const auto wave = [](std::uint64_t s, int c) { return c * 10.0 * std::sin(s * 0.1); };
  MakeFromFile("run1.RMS", 300, wave);
  Draw();
  report.queueAnswer(kv::MsgAnswer::No);  // no backup copies
  view->OnDrawLine();
  ASSERT_TRUE(plot->m_flags & kModeLine);
  Draw();
  const fs::path file = dir / "run1.RMS";
  const std::vector<double> before = proctest::channel(file, 1), other = proctest::channel(file, 2);
  Click(QPoint(XOf(2.0), 300));
  EXPECT_EQ(proctest::channel(file, 1), before);  // one point only
  Draw();
  Click(QPoint(XOf(1.0), 200));  // the order of the clicks does not matter
  const std::vector<double> after = proctest::channel(file, 1);
  ASSERT_EQ(after.size(), before.size());
  const std::size_t lo = 100 + 2, hi = 200 - 2;  // well inside the clicked stretch
  const double slope = (after[hi] - after[lo]) / static_cast<double>(hi - lo);
  for (std::size_t k = lo; k <= hi; ++k) EXPECT_NEAR(after[k], after[lo] + slope * (k - lo), 1e-3) << k;
  for (std::size_t k = 0; k < 90; ++k) EXPECT_DOUBLE_EQ(after[k], before[k]);
  for (std::size_t k = 210; k < after.size(); ++k) EXPECT_DOUBLE_EQ(after[k], before[k]);
  EXPECT_EQ(proctest::channel(file, 2), other);
  EXPECT_TRUE(view->m_bFirstLinePoint);
}

// Closing the value window ends the drawing tools of every time plot that shows it; the other
// modes stay, and a view that no longer shows the pane is left alone.
TEST_F(TPlotViewFixture, ClosingTheValueWindowEndsTheDrawingTools) {
  MakeFromFile("run1.RMS", 300, [](std::uint64_t s, int c) { return c * 1.0 * s; });
  auto pane = std::make_unique<CTPWert>();
  view->SetValuePane(pane.get(), nullptr);
  for (const std::uint32_t tool : {0x400u, 0x2000u, 0x40000u}) {
    SCOPED_TRACE(tool);
    plot->m_flags |= tool | kModeZoom;
    pane->show();
    pane->close();
    EXPECT_EQ(plot->m_flags & kDrawingToolBits, 0u);
    EXPECT_NE(plot->m_flags & kModeZoom, 0u);
  }
  CTPWert other;
  view->SetValuePane(&other, nullptr);
  plot->m_flags |= 0x400u;
  pane->show();
  pane->close();  // no longer this view's pane
  EXPECT_NE(plot->m_flags & 0x400u, 0u);
  view->SetValuePane(nullptr, nullptr);
}

// "Alle" and "Aktive Kanäle auf NULL ziehen" take the same sample for the same click: pulling
// again at that sample with the other tool finds it at zero already and changes nothing.
TEST_F(TPlotViewFixture, BothPullToolsActOnTheSameSample) {
  MakeFromFile("run1.RMS", 400, [](std::uint64_t s, int c) { return c * (s * 0.25 + 3.0); });
  plot->DeleteContents();
  ASSERT_TRUE(plot->LoadChannels(1.234, 3.5, 0));
  Draw();
  const int x = XOf(2.0);
  report.queueAnswer(kv::MsgAnswer::No);
  view->OnPullAllToZero();
  Draw();
  Click(QPoint(x, 300));
  EXPECT_FALSE(plot->m_flags & kModePullAll);  // one click, then off
  const fs::path file = dir / "run1.RMS";
  const std::vector<double> pulled = proctest::channel(file, 1);
  ASSERT_EQ(std::count(pulled.begin(), pulled.end(), 0.0), 1);
  Draw();
  report.queueAnswer(kv::MsgAnswer::No);
  view->OnPullShownToZero();
  Draw();
  Click(QPoint(x, 300));
  EXPECT_EQ(proctest::channel(file, 1), pulled);
}

// Static stretches become cut ranges, and saving them writes the marked pieces as a new file;
// a cancelled dialog keeps them unsaved.
TEST_F(TPlotViewFixture, StaticRangesAreMarkedAndSaved) {
  // Flat for two seconds, then a swing of 4, then flat again for one and a half seconds.
  MakeFromFile("run1.RMS", 600, [](std::uint64_t s, int) {
    return s <= 200 ? 1.0 : s <= 450 ? 4 * std::sin(s * 0.3) : -2.0;
  });
  view->OnMarkStaticRanges();
  // Which stretches count is the document's rule; the view hands over the dialog's values.
  ASSERT_FALSE(plot->m_cutRanges.empty());
  EXPECT_TRUE(plot->m_bCutRangesModified);
  const CutList ranges = plot->m_cutRanges;

  view->OnSaveCutRanges();  // cancelled
  EXPECT_TRUE(plot->m_bCutRangesModified);
  EXPECT_FALSE(fs::exists(dir / "piece.RMS"));

  view->cutOutput = (dir / "piece.RMS").string();
  view->OnSaveCutRanges();
  EXPECT_FALSE(plot->m_bCutRangesModified);
  ASSERT_TRUE(fs::exists(dir / "piece.RMS"));
  std::uint64_t marked = 0;
  for (const CCutInfo& r : ranges) marked += r.end - r.start + 1;
  EXPECT_EQ(proctest::channel(dir / "piece.RMS", 1).size(), marked);
}

TEST_F(TPlotViewFixture, MovePointIsRefusedForLongCurves) {
  Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
  view->OnMovePoint();
  EXPECT_FALSE(plot->m_flags & kModeMovePoint);
  EXPECT_TRUE(plot->m_flags & kModeReadout);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Zeichne Rahmen\nZeichne Rahmen");
}

TEST_F(TPlotViewFixture, MarksAreSetByClicks) {
  Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
  Draw();
  plot->m_flags |= kModeMark;
  Click(QPoint(XOf(3.0), 200));
  ASSERT_EQ(plot->m_marks.size(), 1u);
  // Display points from the range start: every sample is one point here.
  EXPECT_NEAR(static_cast<double>(plot->m_marks[0].position), 300, 2);
  const QImage img = Draw();
  kvtest::SaveScreen(view.get(), "tplot-mark");
  EXPECT_TRUE(ColourNear(img, QPointF(XOf(3.0), 350), plot->m_markColour, 2));
}

TEST_F(TPlotViewFixture, AutomaticUpdateShowsToTheEndUnlessZoomed) {
  Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
  plot->DeleteContents();
  ASSERT_TRUE(plot->LoadChannels(2, 4, 0));
  view->OnAutoUpdate();
  EXPECT_TRUE(view->m_bAutoUpdate);
  EXPECT_TRUE(view->m_autoUpdateTimer.isActive());
  EXPECT_EQ(view->m_autoUpdateTimer.interval(), 5000);
  EXPECT_NEAR(plot->m_endTime, plot->GetMaxDuration(), 1e-9);
  plot->DeleteContents();
  ASSERT_TRUE(plot->LoadChannels(2, 4, 0));
  plot->m_flags |= kModeZoom;
  view->OnAutoUpdateTick();
  EXPECT_NEAR(plot->m_endTime, 4, 1e-9);
  view->OnAutoUpdate();
  EXPECT_FALSE(view->m_autoUpdateTimer.isActive());
}

TEST_F(TPlotViewFixture, VideoFollowRestartsTheRangeAtAJumpBack) {
  Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
  plot->DeleteContents();
  ASSERT_TRUE(plot->LoadChannels(5, 7, 0));
  Draw();
  double position = 1.0;
  view->StartVideoFollow([&]() -> std::optional<double> { return position; });
  EXPECT_EQ(view->m_videoTimer.interval(), 200);
  view->OnVideoTick();
  EXPECT_NEAR(plot->m_startTime, 1.0, 1e-9);
  EXPECT_NEAR(plot->m_endTime, 3.0, 1e-9);
  EXPECT_TRUE(view->m_videoX.has_value());
  EXPECT_TRUE(view->m_videoTimer.isActive());
  view->StopVideoFollow();
  EXPECT_FALSE(view->m_videoTimer.isActive());
  EXPECT_FALSE(plot->m_flags & kModeVideo);
}

// Printing sets the orientation for the one job: the printer gets the plot's format, and the
// next printer made is portrait as before.
TEST_F(TPlotViewFixture, PrintingOrientationBelongsToTheJob) {
  Make(1, 1, 1001, 100.0, Sine, {{1, 1}}, kKindStacked);
  profile.writeInt("Last_used", "Format_Plot", 2);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir / "plot.pdf").string()));
  ASSERT_TRUE(view->PrintPlot(printer));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  QPrinter next(QPrinter::HighResolution);
  EXPECT_EQ(next.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_GT(QFileInfo(QString::fromStdString((dir / "plot.pdf").string())).size(), 1000);
}

}  // namespace

// Spike search and repair on a slow wave with three planted single-sample spikes.
struct TPlotSpikeFixture : TPlotViewFixture {
  static constexpr std::uint64_t kSpikes[] = {30, 200, 450};
  static double Wave(std::uint64_t s, int c) {
    double v = c * 10.0 * std::sin(s * 0.01);
    if (c == 1) {
      if (s == 30) v += 5.0;
      if (s == 200) v -= 6.0;
      if (s == 450) v += 4.0;
    }
    return v;
  }
  fs::path file;
  void SetUp() override {
    MakeFromFile("run1.RMS", 600, Wave);
    file = dir / "run1.RMS";
    view->show();
  }
  // A step that records what the view shows with the dialog and then presses `button`.
  struct Seen {
    std::uint64_t before = 0, after = 0;
    double from = 0;
    bool spikeMode = false;
  };
  using Button = QPushButton* (CStoer::*)() const;
  std::function<void(CStoer&)> Press(Button button, std::vector<Seen>& seen, const char* screen = nullptr) {
    return [this, button, &seen, screen](CStoer& d) {
      seen.push_back({view->m_nSpikeSearchPos, view->m_nSpikeFoundPos, plot->m_startTime, plot->m_bSpikeMode});
      if (screen) {
        kvtest::SaveScreen(view.get(), screen);
        kvtest::SaveScreen(&d, QString(screen) + "-dialog");
      }
      if (button) (d.*button)()->click();
      else static_cast<QDialog&>(d).reject();  // "Abbruch"
    };
  }
  static void ExpectRepaired(const std::vector<double>& after, const std::vector<double>& before, std::uint64_t s) {
    EXPECT_NEAR(after[s - 1], (before[s - 2] + before[s]) / 2, 1e-4) << s;
  }
};

// Each spike is shown framed by its neighbours, 50 samples on either side (from sample 1 near
// the start); the next one is found from the last; a single repair writes the mean of the
// neighbours and searches on; Cancel ends the search with the rest unchanged.
TEST_F(TPlotSpikeFixture, SearchShowsEachSpikeAndRepairsOneOnRequest) {
  const std::vector<double> before = proctest::channel(file, 1), other = proctest::channel(file, 2);
  std::vector<Seen> seen;
  view->spikeSteps = {
      [](CStoer& d) { d.nextButton()->click(); },  // the first dialog only starts the search
      Press(&CStoer::nextButton, seen, "tplot-spike"),
      Press(&CStoer::correctButton, seen),
      Press(nullptr, seen),
  };
  report.queueAnswer(kv::MsgAnswer::No);  // the backup question of the first repair
  view->OnSpike();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].before, 29u);
  EXPECT_EQ(seen[0].after, 31u);
  EXPECT_DOUBLE_EQ(seen[0].from, 0.0);  // within the first 50 samples: shown from sample 1
  EXPECT_TRUE(seen[0].spikeMode);
  EXPECT_EQ(seen[1].before, 199u);
  EXPECT_EQ(seen[1].after, 201u);
  EXPECT_NEAR(seen[1].from, 148 / 100.0, 1e-6);  // sample 149 = search position - 50
  EXPECT_EQ(seen[2].before, 449u);
  EXPECT_FALSE(plot->m_bSpikeMode);
  EXPECT_EQ(view->m_pSpikeDlg, nullptr);
  const std::vector<double> after = proctest::channel(file, 1);
  ASSERT_EQ(after.size(), before.size());
  ExpectRepaired(after, before, 200);
  for (std::size_t k = 0; k < after.size(); ++k)
    if (k != 199) {
      EXPECT_DOUBLE_EQ(after[k], before[k]) << k;
    }
  EXPECT_EQ(proctest::channel(file, 2), other);
}

// "Alle Korrigieren" repairs the spike shown and every later one, then ends; the search that
// follows finds none and says so.
TEST_F(TPlotSpikeFixture, CorrectAllRepairsEverySpikeThenNoneIsLeft) {
  const std::vector<double> before = proctest::channel(file, 1), other = proctest::channel(file, 2);
  std::vector<Seen> seen;
  view->spikeSteps = {[](CStoer& d) { d.nextButton()->click(); }, Press(&CStoer::correctAllButton, seen)};
  report.queueAnswer(kv::MsgAnswer::No);
  view->OnSpike();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(plot->m_bSpikeMode);
  EXPECT_EQ(view->m_pSpikeDlg, nullptr);
  const std::vector<double> after = proctest::channel(file, 1);
  for (std::uint64_t s : kSpikes) ExpectRepaired(after, before, s);
  for (std::size_t k = 0; k < after.size(); ++k)
    if (k != 29 && k != 199 && k != 449) {
      EXPECT_DOUBLE_EQ(after[k], before[k]) << k;
    }
  EXPECT_EQ(proctest::channel(file, 2), other);
  // Shown: from the first spike's window to 50 samples after the last.
  EXPECT_DOUBLE_EQ(plot->m_startTime, 0.0);
  EXPECT_NEAR(plot->m_endTime, 498 / 100.0, 0.011);

  report.clear();
  view->spikeSteps = {[](CStoer& d) { d.nextButton()->click(); }};
  view->OnSpike();
  const std::vector<std::string> texts = report.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Keine Störung (mehr) entdeckt!!"), texts.end());
  EXPECT_EQ(view->m_pSpikeDlg, nullptr);
}

// Scrolling right while a spike is shown searches on from it; a repair whose backup fails
// writes nothing and ends the search.
TEST_F(TPlotSpikeFixture, ScrollRightSearchesOnAndAFailedBackupStopsTheRepair) {
  std::vector<Seen> seen;
  view->m_pSpikeDlg = std::make_unique<CStoer>(1.0, 1.0, view.get());
  view->m_pSpikeDlg->m_firstSearch = 0;
  plot->m_bSpikeMode = true;
  plot->m_spikeFoundPos = 31;
  const std::vector<double> before = proctest::channel(file, 1);
  fs::create_directories(dir / "run1_BCK.RMS" / "x");  // the backup copy cannot be written
  view->spikeSteps = {Press(&CStoer::correctButton, seen)};
  report.queueAnswer(kv::MsgAnswer::Yes);  // backups wanted
  report.queueAnswer(kv::MsgAnswer::No);   // the failed copy's own question
  view->OnScrollRight();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].before, 199u);
  EXPECT_EQ(proctest::channel(file, 1), before);
  EXPECT_FALSE(plot->m_bSpikeMode);
  EXPECT_EQ(view->m_pSpikeDlg, nullptr);
  EXPECT_TRUE(view->m_bSpikeFirstCorrection);  // asked again next time
}
