// The project command "Strecken Abmischung": enabled in the project window, it opens the
// load-mixing window on the project, which lives on its own until it is closed.
#include <QApplication>

#include "ShellFixture.h"
#include "core/project/ProjektDoc.h"
#include "core/documents/SyntheticLuran.h"
#include "gui/mixing/AbmischDialog.h"
#include "gui/mixing/FileCompareTabDlg.h"
#include "gui/shell/DataDocView.h"

namespace {

// Builds a two-file project on disk, so that the command runs on a document loaded the normal way.
class MixingCommandTest : public ShellTest {
 protected:
  QString MakeMixingProject() {
    std::vector<CInputfileinfo> list;
    for (int i = 1; i <= 2; ++i) {
      const std::string name = "STRECKE" + std::to_string(i) + ".RMS";
      // EXPECT rather than ASSERT, since a fatal assertion cannot stand in a function that returns
      // a value. The factor i makes the files differ: at the same sample, STRECKE2 holds twice the
      // value of STRECKE1.
      EXPECT_TRUE(doctest::WriteLuran(dir.path() / name, 2, 800, 100.0, 10.0,
                                      [i](int c, std::uint64_t k) { return c * i * std::sin(0.05 * k); }));
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 100;
      r.ChannelCount = 2;
      // Must match the 800 samples written above.
      r.EndSample = r.SampleCount = 800;
      r.SampleRate = 100.0;
      r.FileKind = 2;
      list.push_back(r);
    }
    CProjektDoc doc;
    doc.OnNewDocument();
    // The entries carry bare file names, so the folder has to name the directory they were written
    // to.
    doc.m_folder = CFilename(dir.path().string() + "/");
    EXPECT_TRUE(doc.TakeFileList(list));
    const std::string path = (dir.path() / "STRECKE.PRJ").string();
    EXPECT_TRUE(doc.OnSaveDocument(CFilename(path)));
    return QString::fromStdString(path);
  }
};

TEST_F(MixingCommandTest, OpensTheLoadMixingWindow) {
  start();
  kvgui::Document* doc = app->OpenDocumentFile(MakeMixingProject());
  ASSERT_NE(doc, nullptr);
  auto* view = doc->views().empty() ? nullptr : dynamic_cast<CProjektView*>(doc->views().front());
  ASSERT_NE(view, nullptr);
  kvgui::CommandState state;
  view->dispatchUpdate(33266, state);
  EXPECT_TRUE(state.enabled);
  // The window is looked for after this call, so the command must return while it is still open; a
  // modal loop would hold the test here.
  ASSERT_TRUE(view->dispatch(33266));
  CAbmischDialog* window = nullptr;
  // The command hands back no pointer, so the window is found among the visible top-level widgets.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<CAbmischDialog*>(w); d && d->isVisible()) window = d;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->tabs().count(), 4);
  EXPECT_EQ(window->tabs().comparisonPage()->table().GetItemText(2, 1), "STRECKE2.RMS");
  window->close();
  // A deferred deletion posted by the close waits for the event loop, which does not run here, so
  // it is delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
