// The program as a new user meets it: started on (a copy of) the example project, the batch
// run from the project's menu, every result opened. Each window must show text, stand inside
// the visible area and bring a menu bar without a title twice; every window is saved as a
// picture under the build tree's test-screens/.
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "gui/charts/CurveCtrlWidget.h"
#include "gui/counting/IterTrendDlg.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/MainWindow.h"
#include "gui/shell/SummaryPane.h"
#include "gui/shell/TextDoc.h"

namespace {

// Dark pixels of a window's picture: text drawn in black on white.
int DarkPixels(const QImage& image) {
  int n = 0;
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 100) ++n;
  return n;
}

QStringList MenuTitles(const QMenuBar* bar) {
  QStringList t;
  for (QAction* a : bar->actions())
    if (a->menu()) t << kvgui::MainWindow::menuKey(a->text());
  return t;
}

// The text a window shows: its summary lines or its editor's text.
QString ShownText(kvgui::View* view) {
  if (auto* s = dynamic_cast<CSummaryView*>(view)) return s->Pane()->Lines().join('\n');
  if (auto* t = dynamic_cast<CTextView*>(view)) return t->Editor()->toPlainText();
  return {};
}

class StartToResultsTest : public ShellTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The example project copied into the test's folder, as the build copies it for a user.
  QString CopyExample() {
    const auto to = dir.path() / "test-drive";
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
      std::filesystem::copy_file(e.path(), to / e.path().filename());
    return QString::fromStdString((to / "FAHRT.PRJ").string());
  }
};

// In German, the program's own language, and in English from the translation beside it.
TEST_P(StartToResultsTest, ExampleProjectBatchOpensReadableResults) {
  const bool english = GetParam();
  const QString language = english ? "en" : "de";
  if (english) {
    std::filesystem::copy_file(KOLVAR_TEST_QM, dir / "kolvarENU.qm");
    kv::Profile::user().writeInt("", "LanguageId", 1033);
  }
  const QString project = CopyExample();
  start();
  ASSERT_EQ(app->Language().satelliteLoaded(), english);
  frame().resize(1280, 900);
  QCoreApplication::processEvents();
  kvgui::Document* doc = app->OpenDocumentFile(project);
  ASSERT_NE(doc, nullptr) << (report.texts().empty() ? "" : report.texts().front());
  // "Start Datenverarbeitung" from the project's menu.
  frame().router().execute(32775);
  QCoreApplication::processEvents();
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;

  // The damage trend over the three files, in the project's trend window.
  kvgui::CIterTrend* trend = TrendWindowOf(doc);
  ASSERT_NE(trend, nullptr);
  EXPECT_TRUE(trend->isVisible());
  EXPECT_EQ(trend->data().StepCount(), 3);
  EXPECT_EQ(trend->table().GetRowCount(), trend->data().ChannelCount() + 1);
  EXPECT_EQ(trend->table().GetItemText(0, 4), english ? "Current" : "Aktuell");
  ASSERT_NE(trend->curves(), nullptr);
  EXPECT_GE(trend->curves()->core().GetCurveCount(), 1);
  EXPECT_EQ(trend->curves()->core().GetYLabel(), kv::LoadString(61229));
  kvtest::SaveScreen(trend, "start-to-results-" + language + "-trend");
  // Beside the results, below the menus and tool bars: it covers none of them.
  const QRect work(frame().mdiArea()->mapToGlobal(QPoint(0, 0)), frame().mdiArea()->size());
  const QRect menus(frame().menuBar()->mapToGlobal(QPoint(0, 0)), frame().menuBar()->size());
  EXPECT_FALSE(trend->frameGeometry().intersects(menus));
  EXPECT_GE(trend->frameGeometry().top(), work.top());
  EXPECT_LE(trend->frameGeometry().bottom(), work.bottom());

  // Statistics of the three files, the two result projects, the combined result, the damage.
  const QList<QMdiSubWindow*> windows = frame().mdiArea()->subWindowList(QMdiArea::CreationOrder);
  QStringList titles;
  for (QMdiSubWindow* w : windows) titles << w->windowTitle();
  for (const char* expected : {"FAHRT.PRJ", "FAHRT1.STC", "FAHRT2.STC", "FAHRT3.STC",
                               "FAHRT_RAI.PRC", "FAHRT_TAL.PRC", "FAHRT.RAI", "FAHRT.FAT"})
    EXPECT_TRUE(titles.contains(expected)) << expected << " not in " << titles.join(", ").toStdString();

  const QRect area = frame().windowArea();
  for (QMdiSubWindow* w : windows) {
    auto* frameWindow = qobject_cast<kvgui::ChildFrame*>(w);
    ASSERT_NE(frameWindow, nullptr);
    const std::string title = w->windowTitle().toStdString();
    frame().mdiArea()->setActiveSubWindow(w);
    QCoreApplication::processEvents();
    // Text in the window, and drawn so that one sees it.
    EXPECT_FALSE(ShownText(frameWindow->view()).trimmed().isEmpty()) << title;
    EXPECT_GT(DarkPixels(frameWindow->view()->grab().toImage()), 200) << title;
    // A useful size, inside the visible area.
    EXPECT_GE(w->width(), 300) << title;
    EXPECT_GE(w->height(), 200) << title;
    EXPECT_TRUE(area.contains(w->geometry())) << title;
    // One menu bar of the document kind, no title twice.
    const QStringList menus = MenuTitles(frame().menuBar());
    EXPECT_EQ(std::set<QString>(menus.begin(), menus.end()).size(), std::size_t(menus.size()))
        << title << ": " << menus.join(' ').toStdString();
    EXPECT_EQ(menus.front(), english ? "file" : "datei") << title;
    // A summary spans the window, and its longest line fits on the canvas.
    if (auto* s = dynamic_cast<CSummaryView*>(frameWindow->view())) {
      const QWidget* canvas = s->Pane()->widget();
      EXPECT_GE(canvas->width(), s->Pane()->TextSize().width()) << title;
      EXPECT_GE(canvas->width(), s->Pane()->viewport()->width()) << title;
      EXPECT_EQ(s->Pane()->Lines().front().startsWith(english ? "File " : "Datei "), true)
          << title << ": " << s->Pane()->Lines().front().toStdString();
      // In English no word of the German summary is left, table headings included.
      static const QRegularExpression german(
          "\\b(Datei|Dateiname|Dateien|Objekt|Anzahl|Kanaele|Kanäle|Klassen|Ja|Nein|fehlt|Messabschnitt)\\b");
      if (english) {
        for (const QString& line : s->Pane()->Lines()) {
          EXPECT_FALSE(german.match(line).hasMatch()) << title << ": " << line.toStdString();
        }
      }
    }
    QString name = w->windowTitle();
    name.replace('.', '_');
    kvtest::SaveScreen(w, "start-to-results-" + language + "-" + name);
  }
  kvtest::SaveScreen(&frame(), "start-to-results-" + language + "-main");

  // Tile and cascade keep every window in sight.
  for (int command : {57651, 57650}) {
    frame().router().execute(command);
    QCoreApplication::processEvents();
    for (QMdiSubWindow* w : windows)
      EXPECT_TRUE(area.contains(w->geometry()))
          << command << " " << w->windowTitle().toStdString();
    kvtest::SaveScreen(&frame(), "start-to-results-" + language +
                                     (command == 57651 ? "-tiled" : "-cascaded"));
  }
  if (english) app->Language().switchUiLanguage(3079);
}

INSTANTIATE_TEST_SUITE_P(Languages, StartToResultsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "English" : "German";
                         });

}  // namespace
