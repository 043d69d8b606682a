// The counting dialogs opened from the data and counting-result windows over the shipped
// example project: the counting settings followed by the batch, the S-N window saving the
// project, the special counting and speed runs writing their tables, the class limits, and the
// matrix viewer of a counting result.
#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/documents/KolvarDoc.h"
#include "gui/counting/ClassDialogs.h"
#include "gui/counting/ReductionDialogs.h"
#include "gui/counting/SnCurveWindow.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/RainSDocView.h"

namespace {

namespace fs = std::filesystem;

class CountingCommandsTest : public ExampleShellTest {
 protected:
  kvgui::Document* project = nullptr;
  CProjektView* view = nullptr;

  void SetUp() override {
    ExampleShellTest::SetUp();
    project = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
    ASSERT_NE(project, nullptr);
    view = dynamic_cast<CProjektView*>(project->views().front());
    ASSERT_NE(view, nullptr);
  }
  // Presses OK of the modal dialog of type D once it is up, after `fill`; `shot` names its
  // picture.
  template <class D>
  static void WhenUp(const char* shot, std::function<void(D&)> fill = {}) {
    QTimer::singleShot(0, [shot, fill] {
      auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      if (fill) fill(*d);
      if (shot) kvtest::SaveScreen(d, shot);
      QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
  }
  static std::vector<fs::path> WithExtension(const fs::path& folder, const std::string& ext) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ext) out.push_back(e.path());
    return out;
  }
  bool Enabled(int id) {
    kvgui::CommandState s;
    view->dispatchUpdate(id, s);
    return s.enabled;
  }
};

// "Klassierung": OK runs the batch over the files marked for counting and opens
// the damage file; the counting results lie beside the data, and one of them opens in its own
// window whose "Edit Matrix" shows the matrix.
TEST_F(CountingCommandsTest, ClassificationRunsTheBatchAndItsResultShowsItsMatrix) {
  ASSERT_TRUE(Enabled(33142));
  for (CInputfileinfo& f : static_cast<CDataDocument*>(project)->data().m_files) f.FileKind = 0;
  const std::size_t before = app->documents().size();
  WhenUp<CClass_top>("counting-classification");
  ASSERT_TRUE(view->dispatch(33142));
  const std::vector<fs::path> results = WithExtension(data, ".RAI");
  EXPECT_GE(results.size(), 3u);  // one per file, and the project's
  EXPECT_GT(app->documents().size(), before);  // the damage file or the results opened
  for (const CInputfileinfo& f : static_cast<CDataDocument*>(project)->data().m_files) EXPECT_TRUE(f.FileKind & 2);

  ASSERT_FALSE(results.empty());
  kvgui::Document* rai = app->OpenDocumentFile(QString::fromStdString(results.front().string()));
  ASSERT_NE(rai, nullptr);
  auto* raiView = dynamic_cast<CRainSView*>(rai->views().front());
  ASSERT_NE(raiView, nullptr);
  kvgui::CommandState s;
  raiView->dispatchUpdate(35868, s);
  EXPECT_TRUE(s.enabled);
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    auto* d = qobject_cast<CRainEdit*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    shown = d->table().GetRowCount() > 1;
    kvtest::SaveScreen(d, "counting-edit-matrix");
    static_cast<QDialog*>(d)->accept();
  });
  ASSERT_TRUE(raiView->dispatch(35868));
  EXPECT_TRUE(shown);
}

// "Definition der Wöhlerlinie" opens the S-N window in the MDI area; "Werte speichern" stores the
// values and saves the project at once.
TEST_F(CountingCommandsTest, SnWindowSavesTheProjectOnStore) {
  ASSERT_TRUE(Enabled(32823));
  ASSERT_TRUE(view->dispatch(32823));
  CClassSNWindow* window = nullptr;
  for (QMdiSubWindow* sub : frame().mdiArea()->subWindowList())
    if (auto* w = qobject_cast<CClassSNWindow*>(sub->widget())) window = w;
  ASSERT_NE(window, nullptr);
  kvtest::SaveScreen(window, "counting-sn-window");
  const fs::path prj = data / "FAHRT.PRJ";
  fs::last_write_time(prj, fs::last_write_time(prj) - std::chrono::hours(1));
  const auto stamp = fs::last_write_time(prj);
  project->setModified(true);
  QTest::mouseClick(window->page().storeButton(), Qt::LeftButton);
  EXPECT_GT(fs::last_write_time(prj), stamp);
  EXPECT_FALSE(project->isModified());
  QTest::mouseClick(window->okButton(), Qt::LeftButton);  // the window closes itself
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame().mdiArea()->subWindowList().isEmpty() ||
              !qobject_cast<CClassSNWindow*>(frame().mdiArea()->subWindowList().back()->widget()));
}

// The amplitude counting writes one ".AMP" table per file; the speed run one ".DRZ" per file;
// the class limits dialog marks the project changed on OK.
TEST_F(CountingCommandsTest, SpecialCountingSpeedAndClassLimitsRunFromTheProject) {
  ASSERT_TRUE(Enabled(32961));
  WhenUp<CClass_spec_top>("counting-special");
  ASSERT_TRUE(view->dispatch(32961));
  EXPECT_EQ(WithExtension(data, ".AMP").size(), 3u);

  ASSERT_TRUE(Enabled(32930));
  WhenUp<CMaxAmp>("counting-speed");
  ASSERT_TRUE(view->dispatch(32930));
  EXPECT_EQ(WithExtension(data, ".DRZ").size(), 3u);

  project->setModified(false);
  WhenUp<CClassInfo>("counting-class-limits");
  ASSERT_TRUE(view->dispatch(32795));
  EXPECT_TRUE(project->isModified());
}

}  // namespace
