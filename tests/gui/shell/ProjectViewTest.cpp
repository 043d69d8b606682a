// The project window: a project of synthetic recordings opened through the program, its
// summary, the batch started from its menu command, and the statistics results opened.
#include <QApplication>
#include <QImage>

#include "ShellFixture.h"
#include "core/documents/ProjektDoc.h"
#include "core/documents/SyntheticLuran.h"
#include "gui/framework/ChildFrame.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/TextDoc.h"

namespace {

class ProjectViewTest : public ShellTest {
 protected:
  QString MakeProject() {
    std::vector<CInputfileinfo> list;
    for (int i = 1; i <= 2; ++i) {
      const std::string name = "FAHRT" + std::to_string(i) + ".RMS";
      EXPECT_TRUE(doctest::WriteLuran(dir.path() / name, 2, 800, 100.0, 10.0,
                                      [i](int c, std::uint64_t k) {
                                        return (c == 1 ? 3.0 * i : 1.0) * std::sin(0.05 * k);
                                      }));
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 100;
      r.ChannelCount = 2;
      r.EndSample = r.SampleCount = 800;
      r.SampleRate = 100.0;
      r.FileKind = 1;
      list.push_back(r);
    }
    CProjektDoc doc;
    doc.OnNewDocument();
    doc.m_objectText = "Versuchsfahrzeug";
    doc.m_folder = CFilename(dir.path().string() + "/");
    EXPECT_TRUE(doc.TakeFileList(list));
    doc.m_switches[1] = 1 | 2;
    doc.m_switches[2] = 0;
    const std::string path = (dir.path() / "FAHRT.PRJ").string();
    EXPECT_TRUE(doc.OnSaveDocument(CFilename(path)));
    return QString::fromStdString(path);
  }
};

CProjektView* ViewOf(kvgui::Document* d) {
  return d && !d->views().empty() ? dynamic_cast<CProjektView*>(d->views().front()) : nullptr;
}

TEST_F(ProjectViewTest, OpensShowsTheSummaryAndRunsTheBatch) {
  start();
  const QString path = MakeProject();
  kvgui::Document* doc = app->OpenDocumentFile(path);
  ASSERT_NE(doc, nullptr);
  CProjektView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  const QStringList lines = view->SummaryLines();
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[1], "Objekt               : Versuchsfahrzeug");
  EXPECT_EQ(lines[5], "Anzahl Eingabefiles  : 2");
  EXPECT_TRUE(lines[8].startsWith("FAHRT1.RMS "));

  // Commands whose dialogs are not there yet are disabled; the batch is enabled.
  kvgui::CommandState state;
  view->dispatchUpdate(32790, state);
  EXPECT_FALSE(state.enabled);
  kvgui::CommandState batch;
  EXPECT_FALSE(view->dispatchUpdate(32775, batch));
  EXPECT_TRUE(batch.enabled);

  view->resize(700, 300);
  view->grab().save(QString::fromStdString((dir.path() / "before.png").string()));
  ASSERT_TRUE(view->dispatch(32775));
  QCoreApplication::processEvents();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FAHRT1.STC"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FAHRT2.STC"));
  int texts = 0;
  for (kvgui::Document* d : app->documents()) texts += qobject_cast<CTextDoc*>(d) != nullptr;
  EXPECT_EQ(texts, 2);
  if (const char* shots = std::getenv("KOLVAR_SCREENSHOTS")) {
    view->grab().save(QString(shots) + "/project-after.png");
    QImage before(QString::fromStdString((dir.path() / "before.png").string()));
    before.save(QString(shots) + "/project-before.png");
    frame().grab().save(QString(shots) + "/main-after.png");
  }
}

}  // namespace
