// The frequency plot window driven as a user does: its curves are checked by their pixels (a
// spectrum with one line peaks at that line's frequency, in the panel of its display mode), the
// mouse zooms and reads out, the wheel and keys step through the elements, the commands switch
// modes, weighting and scales, the outputs name and write their files, and saving never touches
// the shown matrix file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <complex>
#include <numbers>
#include <filesystem>

#include "../../core/frequency/MatrixFixture.h"
#include "../shell/TestScreens.h"
#include "core/dataio/Inputfile.h"
#include "core/plots/PlotPageLayout.h"
#include "gui/plots/MatrixView.h"
#include "gui/processing/FilterType.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "gui/timeplot/ScaleDialogs.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/ZoomView.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"
#include "../../office/PythonReader.h"
#include "gui/reports/WordReport.h"
#include "office/TextDocument.h"

namespace {

namespace fs = std::filesystem;
using namespace kvgui;
using matrixfixture::MatrixSpec;
using matrixfixture::WriteMatrixFixture;

class ScriptedMatrixView : public CMatrixView {
 public:
  using CMatrixView::CMatrixView;
  std::optional<std::pair<int, int>> filterAnswer;
  // Cells (file index, column index, row index) the element dialog selects; nullopt: Cancel.
  std::optional<std::vector<std::array<int, 3>>> cells;
  int prints = 0;
  std::optional<std::vector<int>> closeAnswer;
  std::string chosenTemplate = "template.docx", chosenKey = "#+pic+#";

 protected:
  std::optional<std::pair<int, int>> ChooseFilter() override { return filterAnswer; }
  bool RunElementDialog(std::vector<std::vector<std::vector<std::uint16_t>>>& matrices,
                        const std::vector<std::vector<unsigned>>&, std::string& wordTemplate,
                        std::string& keyword) override {
    offered = matrices;
    if (!cells) return false;
    for (auto& m : matrices)
      for (auto& column : m) std::fill(column.begin(), column.end(), 0);
    for (const auto& [f, j, k] : *cells) matrices.at(f).at(j).at(k) = 1;
    wordTemplate = chosenTemplate;
    keyword = chosenKey;
    return true;
  }
  bool RunPrint() override {
    ++prints;
    return true;
  }
  std::optional<std::vector<int>> ChooseFilesToClose() override { return closeAnswer; }
  // The context menu as a user answers it: the entry of that text, or none (Esc).
  QAction* RunContextMenu(QMenu& menu, QPoint) override {
    ++menus;
    for (QAction* a : menu.actions())
      if (!menuChoice.empty() && a->text() == QString::fromStdString(menuChoice)) return a;
    return nullptr;
  }
  void Beep() override { ++m_beeps; }
  void Warn(const std::string& text) override { warnings.push_back(text); }

 public:
  std::vector<std::vector<std::vector<std::uint16_t>>> offered;
  std::vector<std::string> warnings;
  int menus = 0;
  std::string menuChoice;
};

struct MatrixViewFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  CMatrixDocument* document = nullptr;
  std::unique_ptr<ScriptedMatrixView> view;

  ~MatrixViewFixture() override {
    view.reset();
    delete document;
  }

  std::string Write(const std::string& name, const MatrixSpec& s,
                    const std::function<std::complex<double>(int, int, int)>& value) {
    EXPECT_TRUE(WriteMatrixFixture(dir / name, s, value));
    return (dir / name).string();
  }

  // A plot of the file in a 900 × 700 window.
  void Open(const std::string& path, int mode = kMatrixAmplitude) {
    document = new CMatrixDocument(&profile);
    doc().displayMode = mode;
    ASSERT_TRUE(document->onOpenDocument(QString::fromStdString(path)));
    view = std::make_unique<ScriptedMatrixView>(document);
    view->resize(900, 700);
    Draw();  // lays the sheet out for the window
  }
  CMatrixPlot& doc() { return document->matrix(); }
  bool Enabled(int id) {
    CommandState state;
    view->dispatchUpdate(id, state);
    return state.enabled;
  }
  // The window as painted, its curves in colours that no grid or text line has (the colour
  // table's first entry is black, like the grid).
  QImage Draw() {
    static constexpr std::uint32_t kCurveColours[] = {0x0000FF, 0xFF0000, 0x00A000};
    for (std::size_t i = 0; i < doc().m_colours.size(); ++i) doc().m_colours[i] = kCurveColours[i % 3];
    return view->grab().toImage();
  }

  // The device point of a sheet point of the plot area.
  QPointF Device(CMatrixPlot::Point p) {
    const CBlattInfo& s = doc().m_sheet;
    return {(s.Left() + p.x) / s.XScale(), (s.Top() - p.y) / s.YScale()};
  }
  double DeviceX(double frequency) { return Device(doc().DataToDevice(frequency, 1.0, 0, doc().m_sheet.PlotHeight())).x(); }

  // The topmost pixel of the colour in the device columns [x0, x1): (x, y), or (-1, -1). Thin
  // lines are smoothed, so a pixel counts when it lies between white and the colour, at least a
  // third of the way.
  static QPoint Topmost(const QImage& img, std::uint32_t bgr, int x0, int x1, int y0 = 0, int y1 = 100000) {
    const QColor want = Painter::colour(bgr);
    const double d[3] = {255.0 - want.red(), 255.0 - want.green(), 255.0 - want.blue()};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
      for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x) {
        const QColor c = img.pixelColor(x, y);
        const double e[3] = {255.0 - c.red(), 255.0 - c.green(), 255.0 - c.blue()};
        const double a = (e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / dd;
        const double r = std::hypot(e[0] - a * d[0], e[1] - a * d[1], e[2] - a * d[2]);
        if (a > 0.33 && r < 40) return {x, y};
      }
    return {-1, -1};
  }

  // The topmost pixel of the colour within 25 pixels of column x; below the legend's frame
  // where the columns reach into it (its lines are written in the curves' colours).
  QPoint Around(const QImage& img, std::uint32_t bgr, double x) {
    const int x0 = static_cast<int>(x) - 25, x1 = static_cast<int>(x) + 26;
    const CMatrixView::LegendRect& r = view->m_legendRect;
    const double left = Device({r.left, 0}).x(), right = Device({r.right, 0}).x();
    const int y0 = x1 >= left && x0 <= right ? static_cast<int>(Device({0, r.bottom}).y()) + 2 : 0;
    return Topmost(img, bgr, x0, x1, y0);
  }

  void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), button, button, {});
    QApplication::sendEvent(view.get(), &press);
    if (button == Qt::RightButton) {
      // What the window system sends after a right press.
      QContextMenuEvent menu(QContextMenuEvent::Mouse, from, view->mapToGlobal(from));
      QApplication::sendEvent(view.get(), &menu);
    }
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, button, {});
    QApplication::sendEvent(view.get(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, view->mapToGlobal(to), button, Qt::NoButton, {});
    QApplication::sendEvent(view.get(), &release);
  }
};

// A PSD of one non-zero line: 1.0 at line `peak`, 1e-4 elsewhere.
std::function<std::complex<double>(int, int, int)> OneLine(int peak) {
  return [peak](int, int, int j) { return std::complex<double>(j == peak ? 1.0 : 1e-4, 0.0); };
}

TEST_F(MatrixViewFixture, OneLineSpectrumPeaksAtItsFrequency) {
  MatrixSpec s;
  s.lines = 100;
  s.df = 2.0;
  Open(Write("peak.PSD", s, OneLine(40)));
  ASSERT_EQ(doc().CurveCount(), 1);
  // Linear and logarithmic y, then the logarithmic frequency axis: the peak stays at 80 Hz.
  struct Case {
    int logY, logX;
    const char* screen;
  };
  for (const Case c : {Case{1, 0, "matrix-view-peak-log"}, Case{0, 0, "matrix-view-peak-linear"},
                       Case{1, 1, "matrix-view-peak-logx"}}) {
    doc().m_logY = c.logY;
    doc().logFrequency = c.logX;
    const QImage img = Draw();
    img.save(kvtest::ScreenPath(c.screen));
    const QPoint top = Around(img, doc().m_colours[0], DeviceX(80.0));
    ASSERT_GE(top.x(), 0) << c.screen;
    EXPECT_NEAR(top.x(), DeviceX(80.0), 2.0) << c.screen;
    // The peak reaches the top of the panel (the maximum is 5 % or a decade below it).
    const double topOfPanel = Device({0, -doc().m_stripOffset}).y();
    const double bottom = Device({0, -(doc().m_sheet.PlotHeight() - doc().m_stripOffset)}).y();
    EXPECT_LT(top.y(), topOfPanel + 0.4 * (bottom - topOfPanel)) << c.screen;
  }
  // A second file with its peak at 30 Hz, in the second colour.
  const std::string other = Write("other.PSD", s, OneLine(15));
  doc().m_logY = 1;
  doc().logFrequency = 0;
  ASSERT_TRUE(doc().AddMatrixFile(CFilename(other)));
  const QImage img = Draw();
  img.save(kvtest::ScreenPath("matrix-view-two-files"));
  const QPoint second = Around(img, doc().m_colours[1], DeviceX(30.0));
  EXPECT_NEAR(second.x(), DeviceX(30.0), 2.0);
}

TEST_F(MatrixViewFixture, PanelsOfTheDisplayModes) {
  MatrixSpec s;
  s.lines = 64;
  // Constant phase +60° with a peak of the modulus at line 20 (no grid line lies at 60°).
  Open(Write("phase.PSD", s, [](int, int, int j) { return std::polar(j == 20 ? 2.0 : 0.01, std::acos(0.5)); }),
       kMatrixAmplitudePhase);
  const int H = doc().m_sheet.PlotHeight();
  QImage img = Draw();
  img.save(kvtest::ScreenPath("matrix-view-amplitude-phase"));
  const std::uint32_t colour = doc().m_colours[0];
  // The phase line lies in the lower third at 60°.
  doc().m_panel = 1;
  const QPointF phase = Device(doc().DataToDevice(10.0, 60.0, 0, H));
  const QPointF zeroPhase = Device(doc().DataToDevice(10.0, 0.0, 0, H));
  const QPoint found = Topmost(img, colour, static_cast<int>(phase.x()) - 1, static_cast<int>(phase.x()) + 2,
                               static_cast<int>(Device({0, -(2 * H / 3)}).y()));
  EXPECT_NEAR(found.y(), phase.y(), 2.0);
  EXPECT_LT(phase.y(), zeroPhase.y());
  // Real and imaginary part: the imaginary panel shows the peak at line 20, the real panel is
  // a flat line.
  view->SetDisplayMode(kMatrixRealImag);
  EXPECT_EQ(doc().CurveCount(), 1);
  img = Draw();
  img.save(kvtest::ScreenPath("matrix-view-real-imaginary"));
  const std::uint32_t colour2 = doc().m_colours[0];
  const int lowerHalf = static_cast<int>(Device({0, -(H / 2)}).y());
  const QPoint imagTop = Topmost(img, colour2, 0, img.width(), lowerHalf);
  EXPECT_NEAR(imagTop.x(), DeviceX(20.0), 2.0);
  // Decibels of real and imaginary parts switch to amplitude and phase with a logarithmic y.
  doc().m_logY = 0;
  view->ToggleDecibel();
  EXPECT_EQ(doc().displayMode, kMatrixAmplitudePhase);
  EXPECT_EQ(doc().decibel, 1);
  EXPECT_EQ(doc().m_logY, 1);
  view->ToggleLogY();
  EXPECT_EQ(doc().decibel, 0);
  // An amplitude kind from the frequency toolbar reloads and shows the amplitude only.
  QString kind = QString::fromStdString(kv::LoadString(35473));
  view->spectrumKindText = [&kind] { return kind; };
  view->PollSpectrumKind();
  EXPECT_EQ(doc().m_spectrumKind, 4);
  EXPECT_EQ(doc().displayMode, kMatrixAmplitude);
  kvtest::SaveScreen(view.get(), "matrix-view-amplitude-spectrum");
}

// The right button drags an annotation to where it is released; a right click without a drag
// opens the context menu instead (its entries work), and a click beside every annotation that
// chooses nothing beeps.
TEST_F(MatrixViewFixture, RightButtonDragsAnAnnotationAndAClickOpensTheMenu) {
  MatrixSpec s;
  s.lines = 100;
  Open(Write("notes.PSD", s, OneLine(10)));
  const QPoint from(300, 300), to(520, 200);
  auto note = std::make_unique<CGraphText3>();
  note->m_text = "Resonanz";
  PlaceNewAnnotation(from.x(), from.y(), doc().m_sheet, *note);
  CGraphText3* item = note.get();
  doc().m_texts.push_back(std::move(note));
  const int index = static_cast<int>(doc().m_texts.size()) - 1;
  ASSERT_EQ(HitTestAnnotation(from.x(), from.y(), doc().m_sheet, doc().m_texts), index);
  CGraphText3 expected;
  PlaceNewAnnotation(to.x(), to.y(), doc().m_sheet, expected);

  Drag(from, to, Qt::RightButton);
  EXPECT_EQ(view->menus, 0);
  EXPECT_EQ(item->m_x, expected.m_x);
  EXPECT_EQ(item->m_y, expected.m_y);
  EXPECT_FLOAT_EQ(item->m_relX, expected.m_relX);
  EXPECT_FLOAT_EQ(item->m_relY, expected.m_relY);
  EXPECT_EQ(HitTestAnnotation(to.x(), to.y(), doc().m_sheet, doc().m_texts), index);
  EXPECT_EQ(HitTestAnnotation(from.x(), from.y(), doc().m_sheet, doc().m_texts), -1);
  kvtest::SaveScreen(view.get(), "matrix-view-annotation-dragged");

  // A click on the annotation: the menu, and the annotation stays.
  Drag(to, to, Qt::RightButton);
  EXPECT_EQ(view->menus, 1);
  EXPECT_EQ(item->m_x, expected.m_x);
  EXPECT_EQ(view->m_beeps, 0);
  // A click beside it: the menu; nothing chosen beeps; a chosen entry runs.
  Drag(from, from, Qt::RightButton);
  EXPECT_EQ(view->menus, 2);
  EXPECT_EQ(view->m_beeps, 1);
  const bool grid = (doc().m_flags & 0x4) != 0;
  view->menuChoice = kv::LoadString(35806);
  Drag(from, from, Qt::RightButton);
  EXPECT_EQ(view->menus, 3);
  EXPECT_EQ((doc().m_flags & 0x4) != 0, !grid);
  EXPECT_EQ(view->m_beeps, 1);
  // A drag that starts beside every annotation moves none and opens the menu where it began.
  view->menuChoice.clear();
  Drag(from, QPoint(600, 400), Qt::RightButton);
  EXPECT_EQ(view->menus, 4);
  EXPECT_EQ(item->m_x, expected.m_x);
  // Where the window system asks for the menu after the release, the click still opens one.
  QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::RightButton, Qt::RightButton, {});
  QApplication::sendEvent(view.get(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, from, view->mapToGlobal(from), Qt::RightButton, Qt::NoButton, {});
  QApplication::sendEvent(view.get(), &release);
  QContextMenuEvent late(QContextMenuEvent::Mouse, from, view->mapToGlobal(from));
  QApplication::sendEvent(view.get(), &late);
  EXPECT_EQ(view->menus, 5);
  // A menu request of its own (no click) opens it too.
  QApplication::sendEvent(view.get(), &late);
  EXPECT_EQ(view->menus, 6);
}

// A readout over an element whose file is not open (it could not be read, or the element
// names a file beyond the list) names that file in the value pane instead of ending the program.
TEST_F(MatrixViewFixture, ReadoutOverAFileThatIsNotOpenTellsAndGoesOn) {
  MatrixSpec s;
  s.lines = 100;
  Open(Write("gone.PSD", s, OneLine(10)));
  CTPWert pane;
  view->SetValuePane(&pane, nullptr);
  doc().m_flags = (doc().m_flags & ~0x2u) | 0x1;  // values mode
  const QPoint at(static_cast<int>(DeviceX(10.0)), 300);
  Drag(at, at);
  EXPECT_TRUE(pane.text().contains("CH01-Row1 - CH01-Row1")) << pane.text().toStdString();
  const std::string missing = kv::LoadString(35402);
  doc().Element(0).m_fileNumber = 2;  // beyond the list
  Drag(at, at);
  EXPECT_TRUE(pane.text().contains(QString::fromStdString("2" + missing))) << pane.text().toStdString();
  doc().Element(0).m_fileNumber = 1;
  doc().ReplaceOpenFile(0, nullptr);  // the file is no longer open
  Drag(at, at);
  EXPECT_TRUE(pane.text().contains(QString::fromStdString("gone.PSD" + missing))) << pane.text().toStdString();
  view->SetValuePane(nullptr, nullptr);
}

TEST_F(MatrixViewFixture, ZoomReadoutAndUnzoom) {
  MatrixSpec s;
  s.lines = 200;
  s.df = 0.5;
  Open(Write("zoom.PSD", s, [](int, int, int j) { return std::complex<double>(1.0 + j, 0.0); }));
  doc().m_flags |= 0x2;  // zoom mode
  const int y = static_cast<int>(Device({0, -2000}).y());
  Drag(QPoint(static_cast<int>(DeviceX(20.0)), y), QPoint(static_cast<int>(DeviceX(40.0)), y));
  EXPECT_NEAR(doc().fromFrequency, 20.0, 0.6);
  EXPECT_NEAR(doc().toFrequency, 40.0, 0.6);
  EXPECT_EQ(view->m_nZoomDepth, 1);
  kvtest::SaveScreen(view.get(), "matrix-view-zoomed");
  // A band narrower than a line still shows one line spacing; a band from left of the plot
  // starts at the shown range's lower frequency.
  const int x = static_cast<int>(DeviceX(30.0));
  Drag(QPoint(x, y), QPoint(x, y));
  EXPECT_NEAR(doc().toFrequency - doc().fromFrequency, 0.5, 1e-9);
  view->UnzoomOneStep();
  EXPECT_NEAR(doc().fromFrequency, 20.0, 0.6);
  view->UnzoomOneStep();
  EXPECT_EQ(view->m_beeps, 1);  // one level only
  view->UnzoomFull();
  EXPECT_DOUBLE_EQ(doc().fromFrequency, 0.0);
  EXPECT_DOUBLE_EQ(doc().toFrequency, 100.0);
  view->UnzoomFull();
  EXPECT_EQ(view->m_beeps, 2);
  // After a full unzoom the range of the last zoom still comes back in one step.
  Draw();
  Drag(QPoint(static_cast<int>(DeviceX(60.0)), y), QPoint(static_cast<int>(DeviceX(70.0)), y));
  view->UnzoomFull();
  EXPECT_DOUBLE_EQ(doc().fromFrequency, 0.0);
  view->UnzoomOneStep();
  EXPECT_DOUBLE_EQ(doc().toFrequency, 100.0);  // the range before that zoom: the whole file
  EXPECT_EQ(view->m_beeps, 2);
  // Readout: left of the plot the values at 0 Hz, inside the value of the line under the cursor.
  double f = 0;
  std::vector<double> v1, v2;
  std::string text = view->FormatCursorText(1, y, f, v1, &v2);
  EXPECT_DOUBLE_EQ(f, 0.0);
  EXPECT_DOUBLE_EQ(v1[0], 1.0);
  text = view->FormatCursorText(static_cast<int>(DeviceX(50.0)) + 1, y, f, v1, &v2);
  EXPECT_NEAR(f, 50.0, 0.6);
  EXPECT_NEAR(v1[0], 1.0 + std::trunc(f / 0.5), 1e-9);
  EXPECT_EQ(text.rfind("Koordinaten: ", 0), 0u) << text;
  // Values mode: a click shows the readout in the status text.
  doc().m_flags = (doc().m_flags & ~0x2u) | 0x1;
  Drag(QPoint(static_cast<int>(DeviceX(25.0)) + 1, y), QPoint(static_cast<int>(DeviceX(25.0)) + 1, y));
  EXPECT_NE(view->m_statusText.find("Amplitude 51"), std::string::npos) << view->m_statusText;
}

TEST_F(MatrixViewFixture, StepsThroughElementsAndGroups) {
  MatrixSpec s;
  s.rows = s.columns = 4;
  Open(Write("four.PSD", s, [](int r, int c, int) { return std::complex<double>(10 * r + c, 0.0); }));
  QWheelEvent towards(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &towards);
  EXPECT_EQ(doc().Element(0).m_rowChannel, 2);
  EXPECT_EQ(doc().Element(0).m_columnChannel, 2);
  EXPECT_DOUBLE_EQ(doc().Curve(0).m_dArgMax, 22.0);
  QTest::keyClick(view.get(), Qt::Key_Up);
  QTest::keyClick(view.get(), Qt::Key_Up);
  EXPECT_EQ(doc().Element(0).m_rowChannel, 4);  // (1, 1) up wraps to (4, 4)
  EXPECT_EQ(doc().Element(0).m_columnChannel, 4);
  view->dispatch(32852);  // "nach unten" on the last row
  EXPECT_EQ(doc().Element(0).m_rowChannel, 1);
  EXPECT_DOUBLE_EQ(doc().Curve(0).m_dArgMax, 14.0);
  // The element selection replaces the plotted elements: cells (column, row) (1, 2) and (3, 0).
  view->cells = std::vector<std::array<int, 3>>{{0, 1, 2}, {0, 3, 0}};
  view->dispatch(32956);
  ASSERT_EQ(doc().ElementCount(), 2);
  EXPECT_EQ(view->offered.at(0).at(3).at(0), 1);  // the shown element (1, 4) was offered chosen
  EXPECT_EQ(doc().Element(0).m_rowChannel, 3);
  EXPECT_EQ(doc().Element(0).m_columnChannel, 2);
  EXPECT_DOUBLE_EQ(doc().Curve(1).m_dArgMax, 14.0);
  kvtest::SaveScreen(view.get(), "matrix-view-two-elements");
  // A cancelled selection keeps the elements and still reloads.
  view->cells.reset();
  view->dispatch(32956);
  EXPECT_EQ(doc().ElementCount(), 2);
}

TEST_F(MatrixViewFixture, WeightingFilterShowsOneToEightyHertzWithInfoBox) {
  MatrixSpec s;
  s.lines = 256;
  s.df = 0.5;
  s.window = "Hanning";
  Open(Write("vdi.PSD", s, [](int, int, int) { return std::complex<double>(0.01, 0.0); }), kMatrixAmplitudePhase);
  view->filterAnswer = std::pair{kVdiZ, 1};
  view->dispatch(32866);
  EXPECT_EQ(doc().m_vdiFilter, kVdiZ);
  EXPECT_DOUBLE_EQ(doc().fromFrequency, 1.0);
  EXPECT_DOUBLE_EQ(doc().toFrequency, 80.0);
  EXPECT_EQ(doc().displayMode, kMatrixAmplitude);
  EXPECT_EQ(doc().m_spectrumKind, 4);
  EXPECT_TRUE(doc().m_flags & 0x100);
  EXPECT_GT(doc().m_bandK[0], 0.0);
  kvtest::SaveScreen(view.get(), "matrix-view-vdi-infobox");
  view->UnzoomFull();
  EXPECT_DOUBLE_EQ(doc().toFrequency, 128.0);
  // Cancel drops the filter.
  view->filterAnswer.reset();
  view->dispatch(32866);
  EXPECT_EQ(doc().m_vdiFilter, 0);
}

TEST_F(MatrixViewFixture, IntegrationRelabelsAndDividesByOmega) {
  MatrixSpec s;
  s.lines = 64;
  Open(Write("int.PSD", s, [](int, int, int) { return std::complex<double>(1.0, 0.0); }), kMatrixAmplitude);
  EXPECT_FALSE(Enabled(32968));  // no editing dialog: the command waits
  view->integrationDialog = [](int& mode, float& factor, std::string& name, std::string& unit) {
    mode = kIntegrateOnce;
    factor = 1.0f;
    name = "Speed";
    unit = "m/s";
    return true;
  };
  EXPECT_TRUE(Enabled(32968));
  view->dispatch(32968);
  EXPECT_EQ(doc().m_integration, kIntegrateOnce);
  EXPECT_EQ(view->LegendText(0), "Speed - m/s");
  // A PSD integrated once: the density divided by ω² (as amplitudes by ω), so line 10 at 10 Hz
  // holds 1 / (2π·10)².
  double f = 0;
  std::vector<double> v;
  view->FormatCursorText(static_cast<int>(DeviceX(10.0)) + 1, 0, f, v, nullptr);
  const double w = 2.0 * std::numbers::pi * std::trunc(f);
  EXPECT_NEAR(v[0], 1.0 / (w * w), 1e-6 / (w * w));
  kvtest::SaveScreen(view.get(), "matrix-view-integrated");
  // The dialog cancelled: the integration stays, the legend shows the channel texts again.
  view->integrationDialog = [](int&, float&, std::string&, std::string&) { return false; };
  view->dispatch(32968);
  EXPECT_EQ(doc().m_integration, kIntegrateOnce);
  EXPECT_EQ(view->LegendText(0).rfind(" CH01-Row1", 0), 0u);
}

TEST_F(MatrixViewFixture, LegendNamesElementsAndUnits) {
  MatrixSpec s;
  s.rows = s.columns = 2;
  s.rowNames = {"Force", "Disp"};
  s.columnNames = {"Force", "Disp"};
  s.rowUnits = {"N", "m"};
  s.columnUnits = {"N", "m"};
  Open(Write("units.PSD", s, [](int, int, int) { return std::complex<double>(1.0, 0.0); }));
  EXPECT_EQ(view->LegendText(0), " CH01-Force  [N*N/Hz] ");
  doc().Element(0).m_columnChannel = 2;
  EXPECT_EQ(view->LegendText(0), " CH01-Force - CH02-Disp  [N*m/Hz] ");
  doc().decibel = 1;
  EXPECT_EQ(view->LegendText(0), " CH01-Force - CH02-Disp [dB] ");
}

TEST_F(MatrixViewFixture, SaveNeverEmptiesTheShownMatrix) {
  MatrixSpec s;
  s.rows = s.columns = 2;
  const std::string path = Write("keep.PSD", s, [](int r, int c, int j) { return std::complex<double>(r + c + j, 1.0); });
  const std::string before = kvtest::readBytes(path);
  ASSERT_GT(before.size(), 1000u);
  Open(path);
  ASSERT_TRUE(document->doSave(QString::fromStdString(path)));
  EXPECT_EQ(kvtest::readBytes(path), before);
  // Another name gets a sound copy of the matrix, and the plot still shows its own file.
  const std::string copy = (dir / "copy.PSD").string();
  ASSERT_TRUE(document->onSaveDocument(QString::fromStdString(copy)));
  EXPECT_EQ(kvtest::readBytes(copy), before);
  EXPECT_EQ(doc().m_fileNames[0], path);
  // A document opened on the copy loads the same element.
  CMatrixDocument again(&profile);
  ASSERT_TRUE(again.onOpenDocument(QString::fromStdString(copy)));
  ASSERT_EQ(again.matrix().CurveCount(), 1);
  EXPECT_DOUBLE_EQ(again.matrix().Curve(0).m_dArgMax, doc().Curve(0).m_dArgMax);
}

TEST_F(MatrixViewFixture, ZeroedCopyPicturesAndDiagonalLoop) {
  MatrixSpec s;
  s.rows = s.columns = 3;
  const std::string path = Write("run.PSD", s, [](int r, int c, int) { return std::complex<double>(r * 10 + c, 0.0); });
  const std::string before = kvtest::readBytes(path);
  Open(path);
  // "Matrixelememente NULLEN": the chosen element (1, 1) is zeroed in run_DEL.PSD, which joins the plot.
  view->cells = std::vector<std::array<int, 3>>{{0, 0, 0}};
  view->dispatch(33312);
  EXPECT_EQ(kvtest::readBytes(path), before);
  ASSERT_EQ(doc().GetFileCount(), 2);
  EXPECT_EQ(CFilename(doc().m_fileNames[1]).GetFileName('/'), "run_DEL.PSD");
  ASSERT_EQ(doc().CurveCount(), 2);
  EXPECT_DOUBLE_EQ(doc().Curve(0).m_dArgMax, 11.0);
  EXPECT_DOUBLE_EQ(doc().Curve(1).m_dArgMax, 0.0);
  EXPECT_EQ(doc().m_zeroingMode, 0);
  // A cancelled zeroing writes nothing more and leaves the mode off.
  fs::remove(dir / "run_DEL.PSD");
  view->cells.reset();
  view->dispatch(33312);
  EXPECT_FALSE(fs::exists(dir / "run_DEL.PSD"));
  EXPECT_EQ(doc().m_zeroingMode, 0);
  // A scan after the zeroing chooses the plotted elements again.
  view->cells = std::vector<std::array<int, 3>>{{0, 2, 1}};
  view->dispatch(32956);
  ASSERT_EQ(doc().ElementCount(), 1);
  EXPECT_EQ(doc().Element(0).m_rowChannel, 2);
  EXPECT_EQ(doc().Element(0).m_columnChannel, 3);
  // Closing the copy leaves the source's elements.
  doc().AddElement(2, 1, 1);
  view->closeAnswer = std::vector<int>{1};
  view->dispatch(33125);
  EXPECT_EQ(doc().GetFileCount(), 1);
  ASSERT_EQ(doc().ElementCount(), 1);
  EXPECT_DOUBLE_EQ(doc().Curve(0).m_dArgMax, 23.0);
  // Ctrl+S twice writes the same picture.
  doc().ClearElements();
  doc().AddElement(1, 1, 1);
  view->Reload();
  view->dispatch(33152);
  view->dispatch(33152);
  EXPECT_TRUE(fs::exists(dir / "run_PSD_1_1.GIF"));
  EXPECT_EQ(doc().m_unattendedOutput, 0);
  // "Graphik speichern unter" of the plot bases names the picture the same way when it asks
  // nobody.
  fs::remove(dir / "run_PSD_1_1.GIF");
  doc().m_unattendedOutput = 1;
  doc().m_pictureFile.clear();
  view->dispatch(33066);
  doc().m_unattendedOutput = 0;
  EXPECT_TRUE(fs::exists(dir / "run_PSD_1_1.GIF"));
  // The diagonal loop: one picture per diagonal element, the last element stays shown.
  view->dispatch(33146);
  for (int d = 1; d <= 3; ++d) EXPECT_TRUE(fs::exists(dir / ("run_PSD_" + std::to_string(d) + "_" + std::to_string(d) + ".GIF")));
  EXPECT_EQ(doc().Element(0).m_rowChannel, 3);
  view->dispatch(33205);
  EXPECT_EQ(view->prints, 3);
  EXPECT_FALSE(view->m_bLoopPrint);
}

}  // namespace

namespace {

using namespace kvgui;

TEST_F(MatrixViewFixture, ScaleDialogSetsTheRangeAndPrintedLegendKeepsItsPlace) {
  MatrixSpec s;
  s.lines = 100;
  Open(Write("scale.PSD", s, OneLine(30)));
  // "Skalierung X-Achse" filled as a user would: 10 to 50 Hz.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<CScaleX*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->fromEdit()->setText("10");
    d->toEdit()->setText("50");
    kvtest::SaveScreen(d, "matrix-view-scale-x");
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  view->dispatch(32845);
  EXPECT_DOUBLE_EQ(doc().fromFrequency, 10.0);
  EXPECT_DOUBLE_EQ(doc().toFrequency, 50.0);
  EXPECT_EQ(view->m_nZoomDepth, 1);
  const QImage img = Draw();
  EXPECT_NEAR(Around(img, doc().m_colours[0], DeviceX(30.0)).x(), DeviceX(30.0), 2.0);
  // The legend dragged 150 pixels to the left on the screen ...
  const CMatrixView::LegendRect r = view->m_legendRect;
  const QPoint grip = Device({(r.left + r.right) / 2, (r.top + r.bottom) / 2}).toPoint();
  Drag(grip, grip - QPoint(150, 0));
  Draw();
  const int W = doc().m_sheet.PlotWidth();
  const double onScreen = static_cast<double>(view->m_legendRect.right + 200 - W) / W;
  EXPECT_LT(onScreen, -0.05);
  kvtest::SaveScreen(view.get(), "matrix-view-legend-moved");
  // ... stands at the same place relative to the plot on a printed page.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir / "plot.pdf").string()));
  ASSERT_TRUE(view->Print(printer));
  EXPECT_GT(fs::file_size(dir / "plot.pdf"), 1000u);
  const int printedW = doc().m_sheet.PlotWidth();
  const double printed = static_cast<double>(view->m_legendRect.right + 200 - printedW) / printedW;
  EXPECT_NEAR(printed, onScreen, 0.01);
}

TEST_F(MatrixViewFixture, APlotWithoutCurvesTakesEveryCommand) {
  kvtest::writeBytes(dir / "broken.PSD", "no matrix here");
  Open((dir / "broken.PSD").string());
  EXPECT_EQ(doc().CurveCount(), 0);
  view->filterAnswer = std::pair{kVdiX, 0};
  for (int id : {32866, 32802, 32805, 32848, 32850, 32854, 32856, 32857, 32860, 32864, 32806, 32803, 32969, 32956})
    view->dispatch(id);
  double f = 0;
  std::vector<double> v;
  EXPECT_EQ(view->FormatCursorText(100, 100, f, v, nullptr), kv::LoadString(4113));
  kvtest::SaveScreen(view.get(), "matrix-view-no-curves");
  // The move-point mode is for short spectra only.
  MatrixSpec s;
  s.lines = 400;
  CMatrixDocument other(&profile);
  ASSERT_TRUE(other.onOpenDocument(QString::fromStdString(Write("long.PSD", s, OneLine(3)))));
  ScriptedMatrixView longView(&other);
  longView.dispatch(32833);
  ASSERT_EQ(longView.warnings.size(), 1u);
  EXPECT_EQ(longView.warnings[0], kv::LoadString(141));
  EXPECT_TRUE(other.matrix().m_flags & 0x1);
  EXPECT_FALSE(other.matrix().m_flags & 0x80);
}

TEST_F(MatrixViewFixture, ZoomWindowShowsTheSpectraAndZoomsThePlot) {
  MatrixSpec s;
  s.lines = 128;
  Open(Write("zw.PSD", s, OneLine(64)));
  view->dispatch(33114);
  CZoomView* z = document->m_zoomView;
  ASSERT_NE(z, nullptr);
  EXPECT_FALSE(z->model().m_series.empty());
  EXPECT_EQ(z->model().RangeLast(), doc().lastLine);
  z->resize(400, 200);
  kvtest::SaveScreen(z, "matrix-view-zoom-window");
  // A zoom of the plot moves the window's range with it.
  doc().m_flags |= 0x2;
  const int y = static_cast<int>(Device({0, -2000}).y());
  Drag(QPoint(static_cast<int>(DeviceX(32.0)), y), QPoint(static_cast<int>(DeviceX(96.0)), y));
  EXPECT_EQ(z->model().RangeFirst(), doc().firstLine);
  EXPECT_NEAR(static_cast<double>(doc().firstLine), 32.0, 1.0);
  view->dispatch(33114);
  EXPECT_TRUE(document->m_zoomView.isNull());
}

}  // namespace

namespace {

using namespace kvgui;

// Runs `fill` on the modal dialog of type D once it is up, keeps its picture and presses OK.
template <class D>
void FillAndOk(const char* shot, std::function<void(D&)> fill) {
  QTimer::singleShot(0, [shot, fill] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr) << shot;
    fill(*d);
    kvtest::SaveScreen(d, shot);
    QTest::mouseClick(d->template findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
}

TEST_F(MatrixViewFixture, DialogsFilledAsAUserWouldFillThem) {
  MatrixSpec s;
  s.lines = 256;
  s.df = 0.5;
  const std::string path = Write("dlg.PSD", s, [](int, int, int) { return std::complex<double>(0.01, 0.0); });
  document = new CMatrixDocument(&profile);
  ASSERT_TRUE(document->onOpenDocument(QString::fromStdString(path)));
  CMatrixView real(document);
  real.resize(900, 700);
  // "Filtertype": VDI 2057 y with the channel unit in g.
  FillAndOk<CFilterType>("matrix-view-filter-dialog", [](CFilterType& d) {
    d.typeList()->setCurrentIndex(2);
    d.unitBox()->setChecked(true);
  });
  real.dispatch(32866);
  EXPECT_EQ(doc().m_vdiFilter, kVdiY);
  EXPECT_EQ(doc().m_unitInG, 1);
  EXPECT_DOUBLE_EQ(doc().toFrequency, 80.0);
  // "dB-Basis": both numbers go to the profile, "%.5g" with the program's three-digit exponents.
  FillAndOk<CDezibel>("matrix-view-decibel-dialog", [](CDezibel& d) {
    d.findChild<QLineEdit*>("324")->setText("2e-05");
    d.findChild<QLineEdit*>("482")->setText("10");
  });
  real.dispatch(32929);
  EXPECT_EQ(profile.getString("Dezibel", "Basis", ""), "2e-005");
  EXPECT_EQ(profile.getString("Dezibel", "Konstante", ""), "10");
  // "Beilagebezeichnung": the plot's label text.
  FillAndOk<CBeilage>("matrix-view-label-dialog", [](CBeilage& d) { d.findChild<QLineEdit*>("154")->setText("Anlage 3"); });
  real.dispatch(32952);
  EXPECT_EQ(doc().m_header1, "Anlage 3");
}

// The Word reports: a template with the file-name key and one picture key, repeated once per
// picture. Read back by python-docx: each picture stands where its copy's key stood, at the
// key's size, and the template itself stays unwritten.
TEST_F(MatrixViewFixture, WordReportsHoldOnePicturePerElementAtTheKey) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  MatrixSpec s;
  s.rows = s.columns = 3;
  const std::string path = Write("run.PSD", s, [](int r, int c, int) { return std::complex<double>(r * 10 + c, 0.0); });
  Open(path);
  kv::office::TextDocument templ;
  templ.addParagraph("Bericht #+filename+#");
  templ.addParagraph("#+Bild\\160x90+#");
  templ.addParagraph("Ende");
  ASSERT_TRUE(templ.save(dir / "Vorlage.docx"));
  const std::string templateBytes = kvtest::readBytes(dir / "Vorlage.docx");
  EXPECT_FALSE(Enabled(33216));
  EXPECT_FALSE(Enabled(33321));
  view->startWord = [](const std::string& t, const std::string& key, int copies) -> CMyWord* {
    return StartPlotReport(t, key, copies).release();
  };
  EXPECT_TRUE(Enabled(33216));
  EXPECT_TRUE(Enabled(33321));
  const std::string reader =
      "import sys, docx\n"
      "d = docx.Document(sys.argv[1])\n"
      "print([p.text for p in d.paragraphs])\n"
      "print([i for i, p in enumerate(d.paragraphs) if p._p.xpath('.//pic:pic')])\n"
      "print([(round(s.width / 36000), round(s.height / 36000)) for s in d.inline_shapes])\n";
  // Cancel starts nothing.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<CWordAusgabeDia*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->reject();
  });
  view->dispatch(33216);
  EXPECT_FALSE(fs::exists(dir / "Vorlage_1.docx"));
  // The diagonal report: three pictures of 160 x 90 mm, the first at the key.
  const std::string templatePath = (dir / "Vorlage.docx").string();
  FillAndOk<CWordAusgabeDia>("matrix-view-word-dialog", [templatePath](CWordAusgabeDia& d) {
    d.templateEdit()->setText(QString::fromStdString(templatePath));
    emit d.templateEdit()->editingFinished();
    d.keyBox()->setCurrentIndex(d.keyBox()->findText("#+Bild\\160x90+#"));
  });
  view->dispatch(33216);
  EXPECT_EQ(doc().m_word, nullptr);
  EXPECT_EQ(doc().m_wordOutput, 0);
  for (int d = 1; d <= 3; ++d) EXPECT_TRUE(fs::exists(dir / ("run_PSD_" + std::to_string(d) + "_" + std::to_string(d) + ".GIF")));
  auto out = kvtest::runPython(reader, {(dir / "Vorlage_1.docx").string()});
  ASSERT_TRUE(out);
  EXPECT_EQ(*out,
            "['', 'Bericht run.PSD', '', 'Ende', '\\n', '', 'Bericht run.PSD', '', 'Ende', '\\n', '', 'Bericht run.PSD', '', "
            "'Ende']\n"
            "[2, 7, 12]\n"
            "[(160, 90), (160, 90), (160, 90)]\n");
  EXPECT_EQ(kvtest::readBytes(dir / "Vorlage.docx"), templateBytes);
  // Chosen elements (1, 1) and (2, 3) of the first file: a new report under the same copy name.
  view->chosenTemplate = templatePath;
  view->chosenKey = "#+Bild\\160x90+#";
  view->cells = std::vector<std::array<int, 3>>{{0, 0, 0}, {0, 2, 1}};
  view->dispatch(33321);
  EXPECT_TRUE(doc().m_selection.empty());
  EXPECT_EQ(doc().m_wordMode, 0);
  EXPECT_TRUE(fs::exists(dir / "run_PSD_2_3.GIF"));
  out = kvtest::runPython(reader, {(dir / "Vorlage_1.docx").string()});
  ASSERT_TRUE(out);
  EXPECT_EQ(*out,
            "['', 'Bericht run.PSD', '', 'Ende', '\\n', '', 'Bericht run.PSD', '', 'Ende']\n"
            "[2, 7]\n"
            "[(160, 90), (160, 90)]\n");
  // A template that is no document: the user is told, nothing is written.
  fs::remove(dir / "Vorlage_1.docx");
  view->chosenTemplate = (dir / "run.PSD").string();
  view->dispatch(33321);
  EXPECT_FALSE(fs::exists(dir / "run_1.PSD"));
  EXPECT_EQ(doc().m_word, nullptr);
  ASSERT_FALSE(report.texts().empty());
  EXPECT_TRUE(report.texts().back().starts_with("Could not start Winword")) << report.texts().back();
}

}  // namespace
