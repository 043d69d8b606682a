// Which template claims a file, and what its description strings give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>

#include "gui/framework/Application.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/Document.h"
#include "gui/framework/MainWindow.h"
#include "platform/UserReport.h"

namespace {

using kvgui::DocTemplate;

class PlainDoc : public kvgui::Document {
 public:
  // Succeeds without reading the path, so files such as /tmp/x.rai need not exist.
  bool onOpenDocument(const QString&) override { return true; }
};

std::unique_ptr<DocTemplate> make(int id, const char* docString, bool available = true) {
  if (!available) return std::make_unique<DocTemplate>(id, docString);
  // The two factories let the template build a document and then a view on it when a file is
  // opened.
  return std::make_unique<DocTemplate>(
      id, docString, [] { return new PlainDoc; },
      [](kvgui::Document* d) { return new kvgui::View(d); });
}

TEST(DocTemplate, DescriptionFields) {
  // Fields are split at the line breaks. The leading break makes field 0, the window title, empty,
  // and ".JPG;.GIF" is the fifth and last field.
  auto t = make(16, "\nKOLVAR-Lab \nGraphic Document\nGraphic File (*.JPG;*GIF)\n.JPG;.GIF");
  EXPECT_EQ(t->getDocString(DocTemplate::WindowTitle), "");
  EXPECT_EQ(t->getDocString(DocTemplate::DocName), "KOLVAR-Lab ");
  // Each extension after the first gets an asterisk, so ".JPG;.GIF" comes back as ".JPG;*.GIF".
  EXPECT_EQ(t->getDocString(DocTemplate::FilterExt), ".JPG;*.GIF");
  EXPECT_EQ(t->getDocString(DocTemplate::RegFileTypeId), "");  // beyond the end
  // The patterns come out separated by a blank, as Qt's file dialog expects, and the dotless
  // "*GIF" of the description does not show up in them.
  EXPECT_EQ(t->fileDialogFilter(), "Graphic File (*.JPG *.GIF)");
}

TEST(DocTemplate, MatchByExtension) {
  auto graphic = make(16, "\nK\nG\nGraphic File (*.JPG;*GIF)\n.JPG;.GIF");
  auto rai = make(10, "\nK\nS\nRainflow Files (*.RAI)\n.RAI");
  // This string ends before the extension field, so the template can't recognise a file by its
  // extension.
  auto none = make(11, "\nK\n 3Dim. Plot Document\n 3 Dim Plot");
  struct Case {
    DocTemplate* t;
    const char* path;
    int confidence;
  };
  // 4 means the extension matches in either letter case, 3 that it does not. Only the last suffix
  // counts: "/d/a.b/x.rai" is a .rai file despite the dot in its folder, while "x.rai.bak" is not.
  const Case cases[] = {
      {graphic.get(), "/d/x.gif", 4},  {graphic.get(), "/d/X.JPG", 4},
      {graphic.get(), "/d/x.jpeg", 3}, {graphic.get(), "/d/noext", 3},
      {rai.get(), "/d/a.b/x.rai", 4},  {rai.get(), "/d/x.rai.bak", 3},
      {none.get(), "/d/x.rai", 3},
  };
  for (const Case& c : cases) {
    // A non-null start value proves that matchDocType itself resets the pointer when no open
    // document has the path. It is compared, never dereferenced.
    kvgui::Document* open = reinterpret_cast<kvgui::Document*>(1);
    EXPECT_EQ(c.t->matchDocType(c.path, open), c.confidence) << c.path;
    EXPECT_EQ(open, nullptr);
  }
}

TEST(DocTemplate, OpenDocumentsAreFoundByExactPath) {
  kvgui::Application app;
  kvgui::MainWindow main(&app);
  DocTemplate* t = app.addDocTemplate(make(3, "\nK\nText\nStatistik Files (*.STC)\n.STC"));
  kvgui::Document* d = app.openDocumentFile("/tmp/a/Run.STC");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->title(), "Run.STC");
  kvgui::Document* open = nullptr;
  EXPECT_EQ(t->matchDocType("/tmp/a/Run.STC", open), DocTemplate::YesAlreadyOpen);
  EXPECT_EQ(open, d);
  // Same path again: the open document, not a second one.
  EXPECT_EQ(app.openDocumentFile("/tmp/a/Run.STC"), d);
  // Letter case differs: a second document.
  kvgui::Document* other = app.openDocumentFile("/tmp/a/run.stc");
  // The extension ignores letter case, so the same template takes this file too, but the path
  // comparison does not, which makes it a new document.
  EXPECT_NE(other, d);
  EXPECT_EQ(t->documents().size(), 2u);
  EXPECT_EQ(main.mdiArea()->subWindowList().size(), 2);
  // The latest opened path stands first in the list.
  EXPECT_EQ(app.recentFiles().front(), "/tmp/a/run.stc");
}

TEST(DocTemplate, FirstClaimingTemplateWins) {
  kvgui::Application app;
  kvgui::MainWindow main(&app);
  app.addDocTemplate(make(3, "\nK\nText\nStatistik Files (*.STC)\n.STC"));
  DocTemplate* counting = app.addDocTemplate(make(10, "\nK\nS\nRainflow Files (*.RAI)\n.RAI"));
  // Claims the same extension with the same confidence as the template before it, so the order of
  // adding decides.
  DocTemplate* oneDim = app.addDocTemplate(make(13, "\nK\nD\nKlassier-Ergebnisse (*.RAI)\n.RAI"));
  app.openDocumentFile("/tmp/x.rai");
  EXPECT_EQ(counting->documents().size(), 1u);
  EXPECT_EQ(oneDim->documents().size(), 0u);
}

TEST(ChildFrame, ClosingAModifiedDocumentAsks) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  kvgui::Application app;
  kvgui::MainWindow main(&app);
  DocTemplate* t = app.addDocTemplate(make(3, "\nK\nText\nStatistik Files (*.STC)\n.STC"));
  kvgui::Document* d = app.openDocumentFile("/tmp/x.STC");
  ASSERT_NE(d, nullptr);
  d->setModified(true);
  kvgui::ChildFrame* frame = d->views().front()->frame();
  ASSERT_NE(frame, nullptr);

  // The answer has to be queued before close(), which asks while it runs. Cancel vetoes the close
  // and the document stays with its template.
  report.queueAnswer(kv::MsgAnswer::Cancel);
  EXPECT_FALSE(frame->close());
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Änderungen in x.STC speichern?");
  EXPECT_EQ(t->documents().size(), 1u);

  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_TRUE(frame->close());
  // No event loop runs here, so deletions put off with deleteLater have to be delivered by hand
  // before the list is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(t->documents().size(), 0u);
}

}  // namespace
