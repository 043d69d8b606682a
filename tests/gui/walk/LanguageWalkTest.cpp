// The walk through every window the menus reach, in German and in English: the program started
// on copies of the examples the build makes, every enabled command of the menus of the window
// without documents and of each kind of document run as a click runs it, each entry of each
// document window's context menu chosen, and every window it opens read and closed. None may
// show a text of the other language nor cut a caption off; F1 in each opens its subsystem's help
// page, Ctrl+O in each kind of window the Open dialog.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <typeinfo>
#include <vector>

#include "../shell/ShellFixture.h"
#include "../shell/SummaryScreens.h"
#include "../shell/TestScreens.h"
#include "WindowWalk.h"
#include "gui/counting/MultiDia.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/Document.h"
#include "gui/material/Werkstoffdatenbank.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/UiLanguage.h"
#include "gui/timeplot/PlotDialog.h"
#include "gui/dialogs/HelpViewer.h"
#include "gui/dialogs/ParameterDialogs.h"

namespace {

namespace fs = std::filesystem;
using kvwalk::Walk;

// The help page F1 opens in each window the walk reaches, by the window's class: its
// subsystem's page, in the program's language.
const std::map<std::string, std::vector<std::string>> kHelpPages = {
    {"basics", {"CAboutDlg", "CExtPropertySheet", "COptionsDlg", "CTestDialog", "CTinterView", "CZoomLevelDlg"}},
    {"charts", {"CFreqRatingDlg", "CGraphDlg", "CTestdrawView"}},
    {"counting", {"CClassInfo", "CClassSNWindow", "CClass_spec_top", "CClass_top", "CColl_top", "CKollektiv_Berech",
                  "CLCRDlg", "CLCRErstellDlg", "CMaxAmp", "CMultiDia", "CProRaiView", "CRSE_Dia", "CRainEdit",
                  "CRainSView", "CRedClass", "CSchadParam", "CSchad_Zeit_Dia", "CSchadmul_Dia", "CSingleOptionen",
                  "CWoehler", "CInkrementDialog", "CIterTrend"}},
    {"filetools", {"CChangeHeaderOrdDialog", "CDatKonvDialog", "CDelete", "CDumpRPC", "CExchangeHeaderDia",
                   "CGPS_CONVERT", "CHeaderEditDialog", "CHeaderGenDialog", "CKeepparam", "CSingleDumpData",
                   "CTextConvDialog"}},
    {"forces", {"CEKMatrixEdit", "CErsatzKrDlg"}},
    {"formula", {"CFormelEditorDlg", "CProjektKonvertierung", "CSingleKonvertierung"}},
    {"frequency", {"CMatDialog", "COrdercut", "COrdget", "CPower", "CWATER"}},
    {"iteration", {"CFrfWindow", "CVI_Dialog"}},
    {"macros", {"CMacroEdit", "CMacroPlay"}},
    {"material", {"CAddDatensatz", "CWerkstoffdatenbank", "CDialogWerkstoffklasse", "CDialogTypCode", "CDialogBeanspruchungsart"}},
    {"mixing", {"CAbmischDialog", "CFileCompareBewertungSetting"}},
    {"plots", {"CClassEdit", "C1DimView", "C3DAnimationSetupDlg", "C3DimView", "CMatrixView", "CMatrix_nach",
               "CWaterScale", "CWaterView"}},
    {"processing", {"CAnfang", "CPeak_Vall", "CAppendDialog", "CBereich", "CFiltersiDialog", "CFunktionDialog",
                    "CIntegrate2Dialog", "CProjektEinfueg", "CProjektStoerung", "CRampeDialog", "CReduktionDialog",
                    "CRemove_MeanDialog", "CResampleDialog", "CResamplingDlg", "CShiftSignalDialog", "CSingleEinfueg",
                    "CStoerungDia", "FIRFilterDialog", "CCutFileDialog"}},
    {"project", {"CExtrem", "CFileList", "CLuranDesc", "CLuranhea", "CProjektNeuDialog", "CProjektOptionen",
                 "CProjektView", "CSingleView", "CTextView", "CWatchIter", "CReport", "CSubStatistik"}},
    {"rig", {"CFlexNewDialog", "CFlextest"}},
    {"timeplot", {"CBeilage", "CCloseFileDlg", "CAutoplot", "CPlotDialog", "CReportTop", "CStoer", "CTPScaleN",
                  "CTPlotView", "CVideoDlg", "CWordAusgabeDia", "CWordKalib", "CZoomView", "CApproxDia"}},
};
// The windows several kinds of documents share (a colour, a scale, a channel choice): F1 opens
// the page of the document window they were opened over, a subsystem's page all the same.
const std::set<std::string> kSharedWindows = {"CGdiplusFileSaveAsDialog", "CLine_Width", "CSelectColor", "CScaleX",
                                              "CScaleX_Allg", "CScaleY", "CChannelSelGrid", "CDezibel", "CFilterType"};

class LanguageWalk : public ShellTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (const char* name : {"test-drive", "charts", "iteration", "rig", "strain-gauges"})
      fs::copy(fs::path(KOLVAR_EXAMPLE_ROOT) / name, dir / name, fs::copy_options::recursive);
    fs::copy(fs::path(KOLVAR_EXAMPLES) / "materials", dir / "materials", fs::copy_options::recursive);
    fs::copy(KOLVAR_HELP_SOURCE, dir / "help", fs::copy_options::recursive);
    if (english()) {
      fs::copy_file(KOLVAR_TEST_QM, dir / "kolvarENU.qm");
      kv::Profile::user().writeInt("", "LanguageId", 1033);
    }
    // The material database the S-N curve's button opens: the example's.
    kv::Profile::user().writeString("Last_used", "WerkstoffDB_Pfad", (dir / "materials").string());
    start();
    ASSERT_EQ(app->Language().satelliteLoaded(), english());
    frame().resize(1280, 900);
    frame().show();
    for (const kvwalk::MenuCommand& c : kvwalk::EnabledCommands(*frame().menuBar()))
      frameCommands.insert(c.action->data().toInt());
    const std::vector<fs::path> files{dir / "test-drive", dir / "charts", dir / "strain-gauges",
                                      dir / "iteration", dir / "rig", dir / "materials"};
    walk = std::make_unique<Walk>(english(), Rules(), files, kvwalk::DataTexts(files));
    walk->onWindow = [this](QWidget& w, const std::string& where) {
      KeepPicture(w, where);
      PressF1(w, where);
    };
    // The texts that stand in either language, each in its one window and with its reason:
    // the language menu names each language in its own, so that a person finds theirs;
    walk->Allow("CMainFrame", "Deutsch");
    walk->Allow("CMainFrame", "American English");
    // the reporting table's headings are written whole into its configuration, which reads the
    // same whichever language wrote it.
    walk->Allow("kvgui::CReportTop", "Bezeichnung");
    walk->Allow("kvgui::CReportTop", "Typ");
  }
  void TearDown() override {
    walk.reset();
    if (app && english()) app->Language().switchUiLanguage(3079);
    QCoreApplication::processEvents();
    ShellTest::TearDown();
  }
  bool english() const { return GetParam(); }
  static const kvwalk::TranslationRules& Rules() {
    static const kvwalk::TranslationRules rules = kvwalk::TranslationRules::Read(KOLVAR_TEST_TS);
    return rules;
  }
  // Commands a walk leaves alone: the program's end and its settings reset, the languages, the
  // recent files, closing every window.
  static bool LeftAlone(int id) {
    return id == 57665 || id == 35857 || (id >= 57616 && id <= 57631) || id == 32787 ||
           (id >= CUiLanguage::kFirstMenuCommand && id < CUiLanguage::kFirstMenuCommand + 64);
  }
  // Runs every enabled command of the menus as they are with `view`'s window active (none: the
  // window without documents).
  void WalkMenus(QPointer<kvgui::View> view, const std::string& where) {
    const bool document = view;
    const auto activate = [&] {
      if (view) {
        walk->keep.insert(view->frame());
        frame().mdiArea()->setActiveSubWindow(view->frame());
      }
      QCoreApplication::processEvents();
    };
    activate();
    // The window as it stands with the document's kind active: the main window's menus, tool
    // bars, panes and status bar, and the document's own window.
    walk->Read(frame(), where);
    if (view) walk->Read(*view, where);
    // The commands of the window without documents are walked there; a document's window walks
    // those its view or document serves itself, and the help, whose page is the kind's.
    const auto own = [&](int id) {
      return !view || id == 57670 || !frameCommands.count(id) || view->hasHandler(id) ||
             view->document()->hasHandler(id);
    };
    std::vector<std::string> paths;
    for (const kvwalk::MenuCommand& c : kvwalk::EnabledCommands(*frame().menuBar()))
      if (!LeftAlone(c.action->data().toInt()) && own(c.action->data().toInt())) paths.push_back(c.path);
    const QString file = view ? view->document()->pathName() : QString();
    for (const std::string& path : paths) {
      // A command that ends the document (a copy put in its place, a rename) leaves the rest of
      // its menus to the document opened anew.
      if (document && !view) {
        kvgui::Document* again = app->OpenDocumentFile(file);
        if (!again || again->views().empty()) break;
        view = again->views().front();
      }
      activate();
      // The entry as it is now (a command may have rebuilt the menus).
      QAction* action = nullptr;
      for (const kvwalk::MenuCommand& c : kvwalk::EnabledCommands(*frame().menuBar()))
        if (c.path == path) action = c.action;
      if (!action) continue;
      walk->Run(where + " " + path, [&] { action->trigger(); });
    }
  }
  // Opens the context menu in the middle of `view` and chooses each of its entries in turn (an
  // entry of a submenu through its submenu), as a person does with the keys.
  void WalkContextMenu(QPointer<kvgui::View> view, const std::string& where) {
    const auto open = [&] {
      if (!view) return;
      if (view->width() < 200) view->frame()->resize(900, 650);
      const QPoint middle(view->width() / 2, view->height() / 2);
      QContextMenuEvent context(QContextMenuEvent::Mouse, middle, view->mapToGlobal(middle));
      QApplication::sendEvent(view, &context);
    };
    const auto shown = [](const QMenu& m) {
      std::vector<QAction*> out;
      for (QAction* a : m.actions())
        if (!a->isSeparator() && a->isVisible()) out.push_back(a);
      return out;
    };
    std::vector<std::vector<std::size_t>> entries;
    const std::function<void(QMenu&, std::vector<std::size_t>)> list = [&](QMenu& m, std::vector<std::size_t> at) {
      const std::vector<QAction*> actions = shown(m);
      for (std::size_t i = 0; i < actions.size(); ++i) {
        at.push_back(i);
        if (actions[i]->menu()) list(*actions[i]->menu(), at);
        else if (actions[i]->isEnabled()) entries.push_back(at);
        at.pop_back();
      }
    };
    walk->popupChoice = [&](QMenu& m) {
      walk->Read(m, where + " context menu");
      list(m, {});
      m.close();
    };
    walk->Run(where + " context menu", open);
    for (const std::vector<std::size_t>& entry : entries) {
      std::string path = where + " context menu";
      walk->popupChoice = [&](QMenu& m) {
        walk->popupChoice = nullptr;
        QMenu* menu = &m;
        for (std::size_t depth = 0; menu && depth < entry.size(); ++depth) {
          const std::vector<QAction*> actions = shown(*menu);
          if (entry[depth] >= actions.size()) break;
          QAction* a = actions[entry[depth]];
          menu->setActiveAction(a);
          if (depth + 1 < entry.size()) {
            QTest::keyClick(menu, Qt::Key_Right);
            menu = a->menu();
          } else {
            QTest::keyClick(menu, Qt::Key_Return);
          }
        }
        // A menu left open (an entry that no longer is) goes, with the submenus before it.
        for (QWidget* p = QApplication::activePopupWidget(); p; p = QApplication::activePopupWidget()) p->close();
      };
      walk->Run(path, open);
    }
    walk->popupChoice = nullptr;
  }
  // Walks the menus of `start`'s window (null: the window without documents) and, when `follow`,
  // those of each further kind of document its commands open, once per kind.
  void Crawl(kvgui::Document* start, bool follow) {
    std::vector<QPointer<kvgui::View>> queue{start ? start->views().front() : nullptr};
    std::set<kvgui::DocTemplate*> kinds{start ? start->docTemplate() : nullptr};
    walk->keepNew = [&](QMdiSubWindow* s) {
      auto* f = qobject_cast<kvgui::ChildFrame*>(s);
      if (!follow || !f || !f->view() || !kinds.insert(f->view()->document()->docTemplate()).second) return false;
      queue.emplace_back(f->view());
      return true;
    };
    for (std::size_t i = 0; i < queue.size(); ++i) {
      if (i > 0 && !queue[i]) continue;
      const std::string where = queue[i] ? queue[i]->document()->title().toStdString() : std::string("no document");
      if (queue[i] && queue[i]->width() < 200) queue[i]->frame()->resize(900, 650);
      PressCtrlO(queue[i], where);
      WalkMenus(queue[i], where);
      if (queue[i]) WalkContextMenu(queue[i], where);
    }
    walk->keepNew = nullptr;
  }
  kvgui::Document* Open(const fs::path& file) {
    kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString(file.string()));
    EXPECT_NE(doc, nullptr) << file;
    // A project's own texts (its object, its appendix) are its user's.
    if (auto* data = qobject_cast<CDataDocument*>(doc))
      walk->AddData({QString::fromStdString(data->data().m_objectText), QString::fromStdString(data->data().m_appendixText)});
    return doc;
  }
  // The walk's verdict: every text in the program's language, every window's F1 on its page. The
  // windows reached are listed on the test's output.
  void Finish(int leastWindows = 20) {
    for (const auto& [cls, where] : walk->reached()) std::cout << "reached " << cls << " from " << where << "\n";
    for (const std::string& f : walk->faults()) ADD_FAILURE() << f;
    const std::string language = english() ? "en/" : "de/";
    for (const auto& [cls, seen] : helpPages) {
      const std::string name = cls.substr(cls.rfind(':') == std::string::npos ? 0 : cls.rfind(':') + 1);
      const auto& [page, where] = seen;
      if (kSharedWindows.count(name)) {
        EXPECT_TRUE(page.rfind(language, 0) == 0) << cls << " from " << where << ": F1 opens " << page;
        continue;
      }
      std::string expected;
      for (const auto& [topic, windows] : kHelpPages)
        if (std::find(windows.begin(), windows.end(), name) != windows.end()) expected = language + topic + ".html";
      if (expected.empty()) ADD_FAILURE() << cls << " from " << where << ": no help page is named for this window";
      else EXPECT_EQ(page, expected) << cls << " from " << where;
    }
    for (const auto& [kind, opened] : openDialogs) EXPECT_TRUE(opened) << "Ctrl+O in the window of " << kind;
    EXPECT_GE(walk->windowsRead(), leastWindows);
  }
  // A picture of each window the first time it is read, as the help would show it (the examples
  // where a user has them): test-screens/walk-<language>-<class>.png.
  void KeepPicture(QWidget& w, const std::string& where) {
    QString cls = QString::fromStdString(ClassName(w));
    // The project with a missing file has a picture of its own.
    if (where.rfind("incomplete", 0) == 0) cls += "-incomplete";
    if (!pictures.insert(cls).second || cls.startsWith("QFileDialog")) return;
    cls.replace(QRegularExpression("[^A-Za-z0-9_-]+"), "_");
    const QString folder = QString::fromStdString(dir.path().string());
    const QString shown = QStringLiteral("/home/kolvar/build/default/example");
    kvtest::SaveScreenShowingFolder(&w, QString("walk-%1-%2").arg(english() ? "en" : "de", cls), folder, shown,
                                    [&](QWidget& window) { return kvtest::SummariesShowingFolder(window, folder, shown); });
  }
  // Ctrl+O with the window of a kind of document active (none: the window without documents):
  // whether the Open dialog came, by the kind's name.
  void PressCtrlO(QPointer<kvgui::View> view, const std::string& where) {
    if (view) frame().mdiArea()->setActiveSubWindow(view->frame());
    QApplication::setActiveWindow(&frame());
    QCoreApplication::processEvents();
    const int before = walk->fileDialogsShown();
    walk->acceptFiles = false;
    walk->Run(where + " Ctrl+O", [&] { QTest::keyClick(&frame(), Qt::Key_O, Qt::ControlModifier); });
    walk->acceptFiles = true;
    openDialogs[where] = walk->fileDialogsShown() > before;
  }
  // F1 in a program's window: the page the help viewer opens, by the window's class (the first
  // place each was seen from with it). Qt's own windows and the progress windows have none.
  void PressF1(QWidget& w, const std::string& where) {
    const std::string cls = ClassName(w);
    if (cls.rfind('Q', 0) == 0 || cls.find("AbortWindow") != std::string::npos ||
        cls.find("ProgressBarWindow") != std::string::npos || cls == "CBrowser_ControlDlg" || cls == "CMainFrame" ||
        helpPages.count(cls))
      return;
    // The key as a person presses it, in the window they work in: a window in the main window's
    // work area (a document's, the S-N curve's) takes it through the main window.
    QWidget* target = w.focusWidget() ? w.focusWidget() : &w;
    if (w.window() == &frame()) {
      // A click in the window: its frame in the work area becomes active and takes the focus,
      // which goes on to the window's own focus, where it has one.
      QMdiSubWindow* sub = nullptr;
      for (QWidget* p = &w; p && !sub; p = p->parentWidget()) sub = qobject_cast<QMdiSubWindow*>(p);
      if (!sub) return;
      QApplication::setActiveWindow(&frame());
      frame().mdiArea()->setActiveSubWindow(sub);
      target = sub->focusWidget() ? sub->focusWidget() : sub;
      target->setFocus();
    } else {
      // A window of its own is the active one once clicked.
      QApplication::setActiveWindow(w.window());
    }
    QTest::keyClick(target, Qt::Key_F1);
    CBrowser_ControlDlg* viewer = frame().HelpViewer();
    const QFileInfo page(viewer ? viewer->Address() : QString());
    helpPages[cls] = {viewer ? (page.dir().dirName() + "/" + page.fileName()).toStdString() : std::string("(none)"), where};
    if (viewer) viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static std::string ClassName(const QWidget& w) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(w).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(w).name();
    std::free(name);
    return out;
  }
  std::unique_ptr<Walk> walk;
  std::set<int> frameCommands;  // the commands of the window without documents
  std::map<std::string, std::pair<std::string, std::string>> helpPages;  // class: page, where
  std::map<std::string, bool> openDialogs;  // kind of window: Ctrl+O opened the Open dialog
  std::set<QString> pictures;  // the classes of the windows pictured
};

TEST_P(LanguageWalk, FrameCommands) {
  Crawl(nullptr, false);
  Finish();
}

TEST_P(LanguageWalk, ProjectCommands) {
  // The multiaxial counting runs once over its preset channels, under its progress window.
  walk->fillOnce["CMultiDia"] = [](QDialog& d) { static_cast<CMultiDia&>(d).okButton()->click(); };
  Crawl(Open(dir / "test-drive" / "FAHRT.PRJ"), false);
  Finish();
}

TEST_P(LanguageWalk, BatchResults) {
  kvgui::Document* project = Open(dir / "test-drive" / "FAHRT.PRJ");
  ASSERT_NE(project, nullptr);
  walk->Run("batch", [&] { project->views().front()->dispatch(32775); });
  Crawl(project, true);
  Finish();
}

TEST_P(LanguageWalk, RecordingCommands) {
  walk->fillOnce["kvgui::CPlotDialog"] = [](QDialog& d) {
    auto& plot = static_cast<kvgui::CPlotDialog&>(d);
    plot.overviewList()->item(0)->setSelected(true);
    plot.addButton()->click();
    d.accept();
  };
  walk->fillOnce["kvgui::CPower"] = [](QDialog& d) { d.accept(); };
  walk->fillOnce["kvgui::CWATER"] = [](QDialog& d) { d.accept(); };
  Crawl(Open(dir / "test-drive" / "FAHRT1.RMS"), true);
  Finish();
}

TEST_P(LanguageWalk, OtherDocuments) {
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString((dir / "charts" / "Bild.jpg").string())));
  for (const fs::path& file : {dir / "charts" / "Verlauf.sga", dir / "charts" / "Bild.jpg",
                               dir / "rig" / "STRECKE1_sim.RSP"})
    if (kvgui::Document* doc = Open(file)) Crawl(doc, true);
  // A project whose last recording has gone: its window marks the file as missing.
  fs::copy(dir / "test-drive", dir / "incomplete", fs::copy_options::recursive);
  fs::remove(dir / "incomplete" / "FAHRT3.RMS");
  if (kvgui::Document* doc = Open(dir / "incomplete" / "FAHRT.PRJ")) walk->Read(*doc->views().front(), "incomplete FAHRT.PRJ");
  Finish();
}

// The windows behind a choice the menus' windows leave to the person: the pickers behind the
// buttons of each page of each data set of the material database, and the approximation's terms
// of a time plot's curve.
TEST_P(LanguageWalk, WindowsBehindAChoice) {
  CWerkstoffdatenbank materials;
  materials.SetDatabasePath((dir / "materials").string());
  materials.show();
  QCoreApplication::processEvents();
  auto* sets = qobject_cast<QListWidget*>(materials.Control(1082));
  ASSERT_NE(sets, nullptr);
  ASSERT_GE(sets->count(), 3);
  for (int row = 0; row < sets->count(); ++row) {
    sets->setCurrentRow(row);
    QCoreApplication::processEvents();
    const std::string set = "material set " + sets->item(row)->text().toStdString();
    walk->Read(materials, set);
    for (int page = 0; page < materials.Tabs()->count(); ++page) {
      materials.Tabs()->setCurrentIndex(page);
      QCoreApplication::processEvents();
      for (QPushButton* b : materials.Tabs()->widget(page)->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && b->text() == "...")
          walk->Run(set + " page " + std::to_string(page + 1) + " [...]", [&] { b->click(); });
    }
  }
  materials.FreeMaterialData();
  materials.close();
  walk->Run("time plot's curve > approximation", [] {
    CApproxDia terms;
    terms.doModal();
  });
  Finish(10);
}

std::string LanguageName(const ::testing::TestParamInfo<bool>& i) { return i.param ? "English" : "German"; }
INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalk, ::testing::Values(false, true), LanguageName);

}  // namespace
