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
#include <QCheckBox>
#include <QDialogButtonBox>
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
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/tables/GridCell.h"
#include "platform/Format.h"
#include "gui/counting/DamageReductionDialog.h"
#include "gui/filetools/DeleteDialogs.h"
#include "gui/filetools/GpsDialogs.h"
#include "gui/filetools/TextConvDialog.h"
#include "gui/flextest/Flextest.h"
#include "gui/frequency/MatrixDialogs.h"
#include "gui/grid/GridDlg.h"
#include "gui/iteration/FrfPage.h"
#include "gui/iteration/IterationPage.h"
#include "gui/iteration/ViDialog.h"
#include "gui/iteration/ViPages.h"
#include "gui/macro/MacroEdit.h"
#include "gui/matrix/EquivalentForcesDialogs.h"
#include "gui/mixing/AbmischDialog.h"
#include "gui/mixing/AbmischTab.h"
#include "gui/mixing/AbmischTabUser.h"
#include "gui/plots/WaterScaleDialog.h"
#include "gui/processing/ResamplingDialog.h"
#include "gui/timeplot/TextDialog.h"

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
    {"frequency", {"CMatDialog", "COrdercut", "COrdget", "CPower", "CWATER", "CMatrixValue"}},
    {"iteration", {"CFrfWindow", "CVI_Dialog", "CChanSelReq"}},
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
    // the storage types of a text file's columns are named by the keywords the conversion
    // writes into the recording's header.
    walk->Allow("CTextInfoDialog", "INT16");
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

// The windows that open only behind an action the menus' walk does not take -- an OK that
// starts the work, a button on a page not shown, a cell of a table, a tool of a tool bar, a
// window left beside its dialog -- or only on a kind of file the examples do not hold. Each is
// opened as its action opens it, driven where that is a few presses, read and closed as the
// walk reads every window. Their F1 opens the page of the window they come from, which here is
// not always there, so F1 is left to the walk itself.
// Left out: the OpenGL animation window behind the 3-D animation's OK needs an OpenGL context,
// which the offscreen test platform does not give.
TEST_P(LanguageWalk, WindowsBehindAnAction) {
  const auto q = [](const fs::path& p) { return QString::fromStdString(p.string()); };
  const auto write = [](const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; };
  const auto pressOk = [](QDialog& d) { d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); };
  const auto control = [](QWidget& in, int id) -> QWidget* {
    for (QWidget* w : in.findChildren<QWidget*>())
      if (kvgui::ControlIdOf(w) == id) return w;
    return nullptr;
  };
  kvgui::Document* recording = Open(dir / "test-drive" / "FAHRT1.RMS");
  kvgui::Document* project = Open(dir / "test-drive" / "FAHRT.PRJ");
  kvgui::Document* gauges = Open(dir / "strain-gauges" / "DMS.PRJ");
  ASSERT_TRUE(recording && project && gauges);
  for (kvgui::Document* d : {recording, project, gauges}) walk->keep.insert(d->views().front()->frame());
  const auto run = [](kvgui::Document* d, int command) { return [d, command] { d->views().front()->dispatch(command); }; };

  struct Case {
    std::vector<std::string> windows;  // the classes it opens
    std::string where;
    std::function<void(const std::string& where)> open;
  };
  const std::vector<Case> cases = {
      // OK of the deletion searches the folder and lists what it found: nothing with no kind of
      // file ticked, the results files with every kind.
      {{"CDelete_Box"}, "Ergebnisdateien löschen > OK", [&](const std::string& where) {
         const fs::path results = dir / "results-to-delete";
         fs::create_directory(results);
         for (const char* f : {"FAHRT1.VW1", "FAHRT1.ev2", "FAHRT1.FV3"}) write(results / f, "x");
         for (const bool every : {false, true})
           walk->Run(where + (every ? " (every kind)" : " (no kind)"), [&] {
             CDelete deletion;
             deletion.onInitDialog();
             deletion.Folder()->setText(q(results));
             for (QCheckBox* kind : deletion.findChildren<QCheckBox*>()) kind->setChecked(every);
             pressOk(deletion);
           });
       }},
      // OK of the resampling with "digital signals" ticked asks for the digital channels, and
      // the run ends with its report.
      {{"kvgui::CDigitChanSelDlg", "kvgui::CSimpleGridDlg"}, "FAHRT1.RMS Resampling > digital > OK",
       [&](const std::string& where) {
         walk->fillOnce["kvgui::CResamplingDlg"] = [pressOk](QDialog& d) {
           static_cast<kvgui::CResamplingDlg&>(d).digitalBox()->setChecked(true);
           pressOk(d);
         };
         walk->Run(where, run(recording, 33326));
       }},
      // The equivalent forces of the strain-gauge project: [Check Matrix] shows the solver matrix
      // beside the dialog, OK computes and shows the relative errors, a page per recording.
      {{"kvgui::CMatrixDisplay", "kvgui::CEK_RelFehlDlg"}, "DMS.PRJ Ersatzkräfte", [&](const std::string& where) {
         walk->fillOnce["kvgui::CErsatzKrDlg"] = [&, where](QDialog& d) {
           static_cast<kvgui::CErsatzKrDlg&>(d).button(967)->click();
           if (auto* matrix = d.findChild<kvgui::CMatrixDisplay*>()) walk->Read(*matrix, where + " > [Check Matrix]");
           pressOk(d);
         };
         walk->Run(where + " > OK", [&] {
           run(gauges, 32960)();
           for (QWidget* w : QApplication::topLevelWidgets())
             if (auto* errors = qobject_cast<QTabWidget*>(w); errors && errors->isVisible())
               for (int k = 0; k < errors->count(); ++k)
                 if (qobject_cast<kvgui::CEK_RelFehlDlg*>(errors->widget(k))) {
                   errors->setCurrentIndex(k);
                   walk->Read(*errors->widget(k), where + " > OK");
                 }
         });
       }},
      // The drive iteration on the example's configuration: the channel choice of the transfer
      // function's page, once the noise generator has written the drive noise.
      {{"kvgui::CSelect_chan"}, "DA > Virtuelle Iteration > Demo.xml", [&](const std::string& where) {
         frame().dispatch(33126);
         CVI_Dialog* iteration = nullptr;
         for (QMdiSubWindow* s : frame().mdiArea()->subWindowList())
           if (auto* d = qobject_cast<CVI_Dialog*>(s->widget())) iteration = d;
         ASSERT_NE(iteration, nullptr);
         iteration->chooseFile = [&](bool save, const QString&) { return save ? QString() : q(dir / "iteration" / "Demo.xml"); };
         walk->Run(where, [&] { iteration->load->click(); });
         CVI_TabCtrl& tabs = *iteration->tabs();
         tabs.setCurrentWidget(tabs.whiteNoise);
         walk->Run(where + " > Rauschgenerator > Erstelle Rauschsignal", [&] { tabs.whiteNoise->createNoise->click(); });
         tabs.setCurrentWidget(tabs.frf);
         walk->Run(where + " > Übertragungsfunktion", [&] { tabs.frf->selectDrive->click(); });
         iteration->closeWithoutAsking();
       }},
      // The gains of the iteration's page, one per drive channel. Its button counts the channels
      // in the expanded inverse, which only the identification run of minutes writes: the
      // dialog is given the channels of a recording instead.
      {{"CGaindef"}, "DA > Virtuelle Iteration > Iteration > Verstärkung", [&](const std::string& where) {
         walk->Run(where, [&] {
           std::unique_ptr<CInputfile> drive(OpenInputFile(CFilename((dir / "test-drive" / "FAHRT1.RMS").string()), 0));
           ASSERT_TRUE(drive);
           std::vector<std::string> names;
           for (int c = 1; c <= drive->GetChannelCount(); ++c) names.push_back(drive->GetChannelName(c));
           std::vector<double> gains(names.size(), 1.0);
           CGaindef dialog(names, gains);
           dialog.exec();
         });
       }},
      // The results-file page of the load mixing: "Lade Target" offers the target's groups.
      {{"CAbmischungKolvarGroupDlg"}, "FAHRT.PRJ Strecken Abmischung > Abmischung KOLVAR-Lab > Lade Target",
       [&](const std::string& where) {
         run(project, 33266)();
         CAbmischDialog* mixing = nullptr;
         for (QWidget* w : QApplication::topLevelWidgets())
           if (auto* d = qobject_cast<CAbmischDialog*>(w); d && d->isVisible()) mixing = d;
         ASSERT_NE(mixing, nullptr);
         mixing->tabs().setCurrentIndex(3);
         CAbmischTab_User& page = *mixing->tabs().resultsFilePage();
         page.chooseFile = [&](bool, const QString&, const QString&, const QString&) {
           return q(dir / "test-drive" / "results" / "Ziel.krs");
         };
         walk->Run(where, [&] { page.button(1198)->click(); });
         walk->Run(where + " > close", [&] { mixing->close(); });
       }},
      // The reference files of the rig's first file: the button in its row of the table.
      {{"CAddFileDlg"}, "FAHRT.PRJ FlexTest Einstellungen > row 1 [...]", [&](const std::string& where) {
         walk->fillOnce["kvgui::CFlextest"] = [](QDialog& d) {
           static_cast<kvgui::CFlextest&>(d).table().GetCellControl(1, 2)->OnClicked();
           d.reject();
         };
         walk->Run(where, run(project, 33071));
       }},
      // The GPS channels a double click in a time plot with the GPS tool on asks for, on the
      // plot's recording. The double click itself is not made: it goes on to hand a placemark
      // to Google Earth through the desktop.
      {{"CTimeViewGPS"}, "time plot GPS tool > double click", [&](const std::string& where) {
         walk->Run(where, [&] {
           std::unique_ptr<CInputfile> lap(OpenInputFile(CFilename((dir / "test-drive" / "FAHRT1.RMS").string()), 0));
           ASSERT_TRUE(lap);
           int channels[4] = {0, 0, 0, 0};
           CTimeViewGPS gps(*lap, &channels[0], &channels[1], &channels[2], &channels[3]);
           gps.doModal();
         });
       }},
      // The macro editor of the project: the tool bar's "add from file" on the project's macros.
      {{"kvgui::CMacroAdd"}, "FAHRT.PRJ Makros bearbeiten > Aus Datei hinzufügen", [&](const std::string& where) {
         walk->fillOnce["kvgui::CMacroEdit"] = [](QDialog& d) {
           static_cast<kvgui::CMacroEdit&>(d).action(33179)->trigger();
           d.reject();
         };
         walk->Run(where, run(project, 33177));
       }},
      // A MotionSolve request file to convert: its channels are chosen.
      {{"kvgui::CChanSelReq"}, "Tools > Konvertierung von MKS-Ausgabe Dateien", [&](const std::string& where) {
         std::string req = "MotionSolve\nresults\n    2\n        1001\nwheel_fz\n        1002\nbody\n";
         for (int s = 0; s < 20; ++s)
           req += kv::format(" %.7E\n  %12.5E  %12.5E\n  %12.5E\n", s * 0.01, 1.0 + s, -2.0 * s, 0.5 * s);
         write(dir / "test-drive" / "car.plt", req);
         walk->Run(where, [&] { frame().dispatch(33159); });
       }},
      // A power spectrum written, then edited as a frequency file.
      {{"kvgui::CMatrixValue"}, "Frequenz > Editieren von Frequenzdateien", [&](const std::string& where) {
         walk->fillOnce["kvgui::CPower"] = [](QDialog& d) { d.accept(); };
         walk->Run("FAHRT1.RMS Leistungsspektrum", run(recording, 32841));
         walk->Run(where, [&] { frame().dispatch(33083); });
       }},
      // OK of the text conversion on a text file asks for its columns.
      {{"CTextInfoDialog"}, "Konvertierung von Textdateien > OK", [&](const std::string& where) {
         const fs::path texts = dir / "texts";
         fs::create_directory(texts);
         std::string table = "Zeit\tKraft\tWeg\n";
         for (int r = 0; r < 20; ++r) table += std::to_string(r * 0.01) + "\t" + std::to_string(r) + "\t" + std::to_string(-0.5 * r) + "\n";
         write(texts / "ABC.TXT", table);
         walk->AddData({"ABC.TXT", "ABC", "texts"});
         walk->fillOnce["CTextConvDialog"] = [&, pressOk](QDialog& d) {
           auto* files = qobject_cast<QListWidget*>(control(d, 1120));
           if (files && files->count() > 0) files->item(0)->setSelected(true);
           if (auto* add = qobject_cast<QPushButton*>(control(d, 104))) add->click();
           pressOk(d);
         };
         walk->Run(where, [&] { RunTextConversionCommand(&frame(), q(texts), nullptr); });
       }},
      // The orders of a Campbell waterfall, "Anzeige der Ordnung".
      {{"kvgui::COrdnungDia"}, "waterfall Anzeige der Ordnung", [&](const std::string& where) {
         walk->Run(where, [] {
           float order = 1.0f;
           kvgui::COrdnungDia dialog(order, nullptr);
           dialog.doModal();
         });
       }},
      // A new text in a plot: a click with the text tool on.
      {{"kvgui::CTextDialog"}, "plot text tool > click", [&](const std::string& where) {
         walk->Run(where, [] {
           std::string text;
           int angle = 0;
           std::uint32_t colour = 0;
           kvgui::CTextDialog dialog(&text, &angle, &colour, nullptr);
           dialog.doModal();
         });
       }},
      // The damage reduction after CSchad_Zeit_Dia's OK, over the example's first lap.
      {{"Cschad_teilw"}, "Schädigung über der Zeit > OK", [&](const std::string& where) {
         walk->Run(where, [&] {
           const CFilename path((dir / "test-drive" / "FAHRT1.RMS").string());
           std::unique_ptr<CInputfile> lap(OpenInputFile(path, 0));
           ASSERT_TRUE(lap);
           lap->AllocateBuffers(nullptr, 0, 0);
           Cschad_teilw reduction(*lap, FT_LURAN, path, 100, {0.0, 1.0, 1.0, 1.0, 1.0});
           reduction.doModal();
         });
       }},
  };
  // Pictures of the windows of the table only: the others (a document's window, a message) are
  // pictured by the walks that reach them from the menus.
  std::set<std::string> pictured;
  for (const Case& c : cases) pictured.insert(c.windows.begin(), c.windows.end());
  walk->onWindow = [this, pictured](QWidget& w, const std::string& where) {
    if (pictured.count(ClassName(w))) KeepPicture(w, where);
  };
  std::size_t windows = 0;
  for (const Case& c : cases) {
    c.open(c.where);
    for (const std::string& w : c.windows) {
      EXPECT_TRUE(walk->reached().count(w)) << w << " did not open from " << c.where;
      ++windows;
    }
  }
  Finish(static_cast<int>(windows));
}

std::string LanguageName(const ::testing::TestParamInfo<bool>& i) { return i.param ? "English" : "German"; }
INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalk, ::testing::Values(false, true), LanguageName);

}  // namespace
