// The statistics text document: pages, the printer font rule, saving the bytes, the notice of
// its end and printing to a file.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QPrinter>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include "gui/framework/ChildFrame.h"
#include "gui/shell/TextDoc.h"
#include "support/SmallDisk.h"
#include "ShellFixture.h"

namespace {

TEST(PaginateText, FormFeedsStartPagesAndLongSectionsContinue) {
  struct Case {
    QString text;
    std::vector<QStringList> pages;
  };
  const Case cases[] = {
      {"a\nb\fc", {{"a", "b"}, {"c"}}},
      {"\fa", {{"a"}}},                          // a form feed at the start makes no empty page
      {"1\n2\n3\n4\n5", {{"1", "2"}, {"3", "4"}, {"5"}}},  // two lines a page
      {"abcdefghij", {{"abcd", "efgh"}, {"ij"}}},          // wrapped at four characters
      {"a\r\n\r\nb", {{"a", ""}, {"b"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(PaginateText(c.text, 4, 2), c.pages) << c.text.toStdString();
}

TEST(PrinterFont, StoredHeightOutsideTheRangeGivesTheDefault) {
  clearProfile();
  struct Case {
    int height;
    int expected;
    const char* face;
  };
  const Case cases[] = {{-20, -350, "Courier New"}, {-400, -350, "Courier New"},
                        {-21, -21, "Arial"}, {-399, -399, "Arial"}};
  for (const Case& c : cases) {
    kv::Profile::user().writeInt("PrinterFont", "Height", c.height);
    kv::Profile::user().writeString("PrinterFont", "FaceName", "Arial");
    const PrinterFontSpec f = ReadPrinterFont();
    EXPECT_EQ(f.height, c.expected) << c.height;
    EXPECT_EQ(f.faceName, c.face) << c.height;
  }
  // A stored font without a face name is the system font.
  kv::Profile::user().removeKey("PrinterFont", "FaceName");
  EXPECT_EQ(ReadPrinterFont().faceName, "System");
}

class TextDocTest : public ShellTest {};

TEST_F(TextDocTest, SavesTheTextAsWindows1252Bytes) {
  start();
  const auto in = dir / "in.STC";
  kvtest::writeBytes(in, "Gr\xF6\xDF" "e\r\n\fSeite 2\r\n");
  auto* doc = dynamic_cast<CTextDoc*>(app->OpenDocumentFile(QString::fromStdString(in.string())));
  ASSERT_NE(doc, nullptr);
  const auto out = dir / "out.TXT";
  ASSERT_TRUE(doc->onSaveDocument(QString::fromStdString(out.string())));
  // The same bytes come back, lines ending in CR LF.
  EXPECT_EQ(kvtest::readBytes(out), "Gr\xF6\xDF" "e\r\n\fSeite 2\r\n");
  // A file with LF alone is written with CR LF.
  const auto lf = dir / "lf.STC";
  kvtest::writeBytes(lf, "a\nb\n");
  auto* doc2 = dynamic_cast<CTextDoc*>(app->OpenDocumentFile(QString::fromStdString(lf.string())));
  ASSERT_NE(doc2, nullptr);
  ASSERT_TRUE(doc2->onSaveDocument(QString::fromStdString(out.string())));
  EXPECT_EQ(kvtest::readBytes(out), "a\r\nb\r\n");
}

// A text saved on a disk that is full: the save says so and the file keeps the bytes it had,
// where a file written in place would have been emptied. The disk is a small tmpfs, which only
// root may mount.
TEST_F(TextDocTest, ASaveOnAFullDiskSaysSoAndKeepsTheFile) {
  const auto disk = dir / "disk";
  std::filesystem::create_directories(disk);
  kvtest::SmallDisk small(disk, 64u << 10);
  if (!small.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root; not run as root";
  start();
  const auto file = disk / "notes.STC";
  const std::string before = "Messung 1\r\nvor der \xC4nderung\r\n";
  kvtest::writeBytes(file, before);
  auto* doc = dynamic_cast<CTextDoc*>(app->OpenDocumentFile(QString::fromStdString(file.string())));
  ASSERT_NE(doc, nullptr);
  doc->SetText(QString(4000, 'x'));
  doc->setModified(true);
  ASSERT_TRUE(kvtest::FillLeaving(disk / "fill", 0));
  report.clear();
  EXPECT_FALSE(doc->onSaveDocument(QString::fromStdString(file.string())));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find(file.string()), std::string::npos) << report.texts()[0];
  EXPECT_EQ(kvtest::readBytes(file), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}), 2);  // no temporary
  doc->setModified(false);
}

// A report is read-only: typing and pasting into it change neither the text nor the
// document, so closing asks nothing; its Open entry answers to Ctrl+O.
TEST_F(TextDocTest, AReportIsReadOnly) {
  start();
  for (const char* name : {"damage.FAT", "run.STC"}) {
    SCOPED_TRACE(name);
    const auto p = dir / name;
    kvtest::writeBytes(p, "Schaedigung 1.0e-3\r\n");
    auto* doc = dynamic_cast<CTextDoc*>(app->OpenDocumentFile(QString::fromStdString(p.string())));
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CTextView*>(doc->views().front());
    ASSERT_NE(view, nullptr);
    QPlainTextEdit* edit = view->Editor();
    edit->setFocus();
    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->toPlainText().startsWith("Schaedigung 1.0e-3"));
    EXPECT_FALSE(edit->toPlainText().contains("xyz"));
    EXPECT_FALSE(doc->isModified());
    QAction* open = nullptr;
    for (QAction* m : frame().menuBar()->actions())
      if (m->menu())
        for (QAction* a : m->menu()->actions())
          if (a->data().toInt() == 32767) open = a;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    doc->views().front()->frame()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(TextDocTest, ClosingNotifiesTheRegisteredWindow) {
  start();
  const auto p = dir / "n.STC";
  kvtest::writeBytes(p, "x");
  auto* doc = dynamic_cast<CTextDoc*>(app->OpenDocumentFile(QString::fromStdString(p.string())));
  ASSERT_NE(doc, nullptr);
  struct Listener : QObject {
    int notices = 0;
    bool event(QEvent* e) override {
      if (e->type() == kTextDocClosingEvent) ++notices;
      return QObject::event(e);
    }
  } listener;  // not a window of the main frame
  doc->SetNotifyWindow(&listener);
  doc->views().front()->frame()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(listener.notices, 1);
}

TEST_F(TextDocTest, PrintsEachSectionOnItsOwnPages) {
  start();
  const auto p = dir / "p.STC";
  kvtest::writeBytes(p, "Seite 1\r\n\fSeite 2\r\n\fSeite 3\r\n");
  auto* doc = dynamic_cast<CTextDoc*>(app->OpenDocumentFile(QString::fromStdString(p.string())));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<CTextView*>(doc->views().front());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const auto pdf = dir / "p.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  EXPECT_EQ(view->PrintPages(printer, {}), 3);
  // The PDF's page objects, counted by hand.
  const std::string bytes = kvtest::readBytes(pdf);
  std::size_t pages = 0;
  for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos;
       at = bytes.find("/Type /Page\n", at + 1))
    ++pages;
  EXPECT_EQ(pages, 3u);
  // Printing without a dialog, cancelled in its status window: the owner hears 32838.
  struct Owner : kvgui::CommandTarget {
    int cancels = 0;
    Owner() { onCommand(32838, [this] { ++cancels; }); }
  } owner;
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == "Cancel" && b->isVisible()) b->click();
  });
  EXPECT_FALSE(view->PrintDirect(&owner, &printer));
  EXPECT_EQ(owner.cancels, 1);
}

}  // namespace
