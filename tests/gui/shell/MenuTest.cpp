// The menu bar of every document kind: its own popups merged with the main frame's, no title
// twice, no command twice in a popup, every text translated, the window list of the window
// menu.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "EnglishTexts.h"
#include "ShellFixture.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/MainWindow.h"
#include "gui/shell/KolvarApp.h"

namespace {

QString Titles(const QList<QMenu*>& menus) {
  QStringList t;
  for (QMenu* m : menus) t << kvgui::MainWindow::menuKey(m->title());
  return t.join(' ');
}

// Every entry text of the menus and their submenus, without its shortcut part.
void CollectTexts(const QMenu* menu, QStringList& out) {
  out << menu->title();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) {
      CollectTexts(a->menu(), out);
      continue;
    }
    if (a->data().toInt() >= 57616 && a->data().toInt() <= 57631) continue;  // recent files
    out << a->text().section('\t', 0, 0);
  }
}

struct KindCase {
  std::size_t position;
  const char* titles;
};

const std::string kFrame =
    "datei bearbeiten projekt da frequenz tools prüfstandsüberwachung extras ansicht fenster hilfe";

class MenuTest : public ShellTest {};

TEST_F(MenuTest, EveryKindHasOneMergedMenuBar) {
  start();
  const KindCase cases[] = {
      {CKolvarApp::kProjectTemplate, kFrame.c_str()},
      {CKolvarApp::kTextTemplate, kFrame.c_str()},
      {CKolvarApp::kLuranTemplate,
       "datei bearbeiten projekt da einstellung zeit klassierung frequenz tools "
       "prüfstandsüberwachung extras ansicht fenster hilfe entwicklung"},
      {CKolvarApp::kRpcTemplate,
       "datei bearbeiten projekt da einstellung entwicklung zeit klassierung frequenz tools "
       "prüfstandsüberwachung extras ansicht fenster hilfe"},
      {CKolvarApp::kCountingTemplate,
       "datei bearbeiten projekt da frequenz tools prüfstandsüberwachung extras klassierung "
       "ansicht fenster hilfe"},
      {CKolvarApp::kCountingProjectTemplate, kFrame.c_str()},
      {CKolvarApp::kFrequencyProjectTemplate, kFrame.c_str()},
  };
  QTranslator english;
  ASSERT_TRUE(english.load(KOLVAR_TEST_QM));
  for (const KindCase& c : cases) {
    const QList<QMenu*>& menus = app->docTemplate(c.position)->menus(frame());
    EXPECT_EQ(Titles(menus).toStdString(), c.titles) << c.position;
    for (QMenu* m : menus) {
      // No command twice in one popup.
      std::set<int> ids;
      for (QAction* a : m->actions()) {
        if (a->isSeparator() || a->menu()) continue;
        EXPECT_TRUE(ids.insert(a->data().toInt()).second)
            << c.position << " " << m->title().toStdString() << " " << a->text().toStdString();
      }
      // Every text has its English translation.
      QStringList texts;
      CollectTexts(m, texts);
      for (const QString& t : texts)
        EXPECT_FALSE(english.translate("kolvar", t.toUtf8().constData()).isEmpty())
            << "no translation of \"" << t.toStdString() << "\"";
    }
    // The file popup: the kind's commands first, the frame's after them, Exit last.
    const QList<QAction*> file = menus.front()->actions();
    EXPECT_EQ(file.front()->data().toInt(), 32767) << c.position;
    EXPECT_EQ(file.back()->data().toInt(), 57665) << c.position;
  }
}

TEST_F(MenuTest, EnglishMenusSpeakEnglish) {
  std::filesystem::copy_file(KOLVAR_TEST_QM, dir / "kolvarENU.qm");
  kv::Profile::user().writeInt("", "LanguageId", 1033);
  start();
  ASSERT_TRUE(app->Language().satelliteLoaded());
  const KindCase cases[] = {
      {CKolvarApp::kProjectTemplate,
       "file edit project da frequency tools test-rig monitoring extras view window help"},
      {CKolvarApp::kLuranTemplate,
       "file edit project da settings time counting frequency tools test-rig monitoring extras "
       "view window help development"},
      {CKolvarApp::kCountingTemplate,
       "file edit project da frequency tools test-rig monitoring extras counting view window "
       "help"},
  };
  for (const KindCase& c : cases)
    EXPECT_EQ(Titles(app->docTemplate(c.position)->menus(frame())).toStdString(), c.titles)
        << c.position;
  EXPECT_EQ(Titles(frame().framePopups()).toStdString(),
            "file edit project da frequency tools test-rig monitoring extras view window help");
  app->Language().switchUiLanguage(3079);
}

// In English every menu of every document kind, with its submenus and entries, reads English:
// each text is an English text of the translation and none is a German one left standing; no
// title appears twice in a menu bar or a popup.
TEST_F(MenuTest, EveryMenuOfEveryKindReadsEnglishOnce) {
  std::filesystem::copy_file(KOLVAR_TEST_QM, dir / "kolvarENU.qm");
  kv::Profile::user().writeInt("", "LanguageId", 1033);
  start();
  ASSERT_TRUE(app->Language().satelliteLoaded());
  const EnglishTexts texts = EnglishTexts::Read();
  ASSERT_FALSE(texts.english.empty());
  std::set<std::string> faults;  // each fault once, however many kinds share the menu
  std::map<QString, std::string> keys;  // the shortcuts of one kind's menu bar
  const std::function<void(const QMenu*, const std::string&)> walk = [&](const QMenu* menu, const std::string& where) {
    std::set<QString> titles;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (a->data().toInt() >= 57616 && a->data().toInt() <= 57631) continue;  // recent files
      if (a->data().toInt() >= CUiLanguage::kFirstMenuCommand && a->data().toInt() < CUiLanguage::kFirstMenuCommand + 64)
        continue;  // the languages, each in its own name
      const QString text = a->text().section('\t', 0, 0);
      const std::string here = where + " > " + text.toStdString();
      if (text.isEmpty()) continue;
      if (!texts.IsEnglish(text)) faults.insert("not English: " + here);
      const QString label = a->text().section('\t', 1);
      if (label.contains("Strg")) faults.insert("German key: " + here);
      // A key the entry shows is the key that runs it.
      if (!label.isEmpty() && a->shortcut() != QKeySequence::fromString(label, QKeySequence::PortableText))
        faults.insert("shows " + label.toStdString() + " but runs on " + a->shortcut().toString().toStdString() + ": " + here);
      if (!a->shortcut().isEmpty() && !keys.emplace(a->shortcut().toString(), here).second &&
          keys[a->shortcut().toString()] != here)
        faults.insert("same key as " + keys[a->shortcut().toString()] + ": " + here);
      if (a->menu()) {
        if (!titles.insert(kvgui::MainWindow::menuKey(text)).second) faults.insert("twice: " + here);
        walk(a->menu(), here);
      }
    }
  };
  for (std::size_t position = 0; position < app->templateCount(); ++position) {
    kvgui::DocTemplate* t = app->docTemplate(position);
    if (!t) continue;
    const QList<QMenu*>& menus = t->menus(frame());
    std::set<QString> bar;
    keys.clear();
    for (QMenu* m : menus) {
      const QString title = m->title();
      const std::string where = std::to_string(position) + " " + title.toStdString();
      if (!texts.IsEnglish(title)) faults.insert("not English: " + where);
      if (!bar.insert(kvgui::MainWindow::menuKey(title)).second) faults.insert("twice: " + where);
      walk(m, where);
    }
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
  app->Language().switchUiLanguage(3079);
}

TEST_F(MenuTest, WindowMenuListsTheOpenWindowsAndActivatesTheChosenOne) {
  start();
  for (const char* name : {"a.STC", "b.STC"}) {
    kvtest::writeBytes(dir / name, "Statistik\r\n");
    ASSERT_NE(app->OpenDocumentFile(QString::fromStdString((dir / name).string())), nullptr);
  }
  QMenu* window = nullptr;
  for (QAction* a : frame().menuBar()->actions())
    if (a->menu() && kvgui::MainWindow::menuKey(a->text()) == "fenster") window = a->menu();
  ASSERT_NE(window, nullptr);
  emit window->aboutToShow();
  QStringList listed;
  QAction* first = nullptr;
  for (QAction* a : window->actions())
    if (a->isCheckable() && a->text().startsWith('&')) {
      listed << a->text();
      if (!first) first = a;
    }
  ASSERT_EQ(listed, (QStringList{"&1 a.STC", "&2 b.STC"}));
  // The active one (the last opened) is checked; choosing the first activates it.
  EXPECT_FALSE(first->isChecked());
  first->trigger();
  EXPECT_EQ(frame().mdiArea()->activeSubWindow()->windowTitle(), "a.STC");
  // Opened again, the list is made anew: still one entry per window.
  emit window->aboutToShow();
  int entries = 0;
  for (QAction* a : window->actions()) entries += a->isCheckable() && a->text().startsWith('&');
  EXPECT_EQ(entries, 2);
}

}  // namespace
