// The English program's windows of a first day, opened as a user opens them from the shipped
// example: every command of the menus of the project, a recording, the batch's results, the
// time plot and the power spectrum, and the dialogs those plots open. Every fixed text of each
// window reads English.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QGroupBox>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QDialogButtonBox>
#include <QFile>
#include <QXmlStreamReader>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "EnglishTexts.h"
#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/dataio/InputFactory.h"
#include "core/general/ScaleInfo.h"
#include "core/documents/AxisScaleRules.h"
#include "core/general/MainDamageParams.h"
#include "core/general/MainClassInfo.h"
#include "core/filetools/ChangeHeaderOrd.h"
#include "core/filetools/RpcReframe.h"
#include "core/iteration/SolverSettings.h"
#include "core/iteration/WhiteNoise.h"
#include "core/material/MaterialDatabase.h"
#include "core/material/MaterialPages.h"
#include "gui/counting/ClassDialogs.h"
#include "gui/counting/ClassEdit.h"
#include "gui/counting/CollectiveDialogs.h"
#include "gui/counting/DamageLimitDialog.h"
#include "gui/counting/DamageReductionDialog.h"
#include "gui/counting/LoadCycleDialogs.h"
#include "gui/grid/DigitChanSelDlg.h"
#include "gui/framework/QtText.h"
#include "gui/framework/QtUserReport.h"
#include "gui/framework/WindowTexts.h"
#include "gui/dialogs/DialogBases.h"
#include "gui/grid/GridWidget.h"
#include "gui/counting/Woehler.h"
#include "gui/frequency/MatrixDialogs.h"
#include "gui/frequency/OrderSpectraDialog.h"
#include "gui/frequency/StatisticsChoiceDialog.h"
#include "gui/plots/MatrixView.h"
#include "gui/reports/Autoplot.h"
#include "gui/plots/WaterScaleDialog.h"
#include "gui/plots/WaterView.h"
#include "gui/frequency/WaterfallDialog.h"
#include "gui/frequency/PowerDialog.h"
#include "gui/material/Werkstoffdatenbank.h"
#include "gui/dialogs/OptionsSheet.h"
#include "gui/shell/DataDocView.h"
#include "gui/timeplot/PlotDialog.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/timeplot/ScaleDialogs.h"
#include "gui/timeplot/TPScaleN.h"
#include "gui/timeplot/TextDialog.h"
#include "platform/StringTable.h"

namespace {

class EnglishWindowsTest : public ExampleShellTest {
 protected:
  void SetUp() override {
    // The example's set-up with the English translation beside the program and chosen.
    ShellTest::SetUp();
    std::filesystem::copy_file(KOLVAR_TEST_QM, dir / "kolvarENU.qm");
    kv::Profile::user().writeInt("", "LanguageId", 1033);
    data = dir.path() / "data";
    std::filesystem::create_directories(data);
    for (const auto& e : std::filesystem::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
      std::filesystem::copy_file(e.path(), data / e.path().filename());
    start();
    ASSERT_TRUE(app->Language().satelliteLoaded());
  }
  void TearDown() override {
    if (app) app->Language().switchUiLanguage(3079);
    ExampleShellTest::TearDown();
  }
  EnglishTexts texts = EnglishTexts::Read();
  std::set<std::string> faults;

  // Checks the modal window of type D once it is up, keeps its picture and closes it.
  template <class D>
  void CheckModalLater(const char* shot, bool accept) {
    QTimer::singleShot(0, [this, shot, accept] {
      auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr) << shot;
      for (const std::string& f : texts.NotEnglish(*d)) faults.insert(f);
      // The English texts are longer than the German ones often enough: none may be cut off.
      for (const QLabel* l : d->template findChildren<QLabel*>())
        if (l->isVisibleTo(d) && !l->text().isEmpty() && l->width() < l->minimumSizeHint().width())
          faults.insert(std::string(shot) + " label cut off \"" + l->text().toStdString() + "\"");
      kvtest::SaveScreen(d, shot);
      if (accept) static_cast<QDialog*>(d)->accept();
      else static_cast<QDialog*>(d)->reject();
    });
  }
  // A fault that is the example's own data (names of files and channels, its folder).
  bool ShowsExampleData(const std::string& fault) const {
    for (const char* shown : {"FAHRT", "Radkraft", "Laengskraft", "Querkraft", "/.../data/"})
      if (fault.find(shown) != std::string::npos) return true;
    return fault.find(data.string()) != std::string::npos;
  }
  // The faults of a window with each page of its tabs shown in turn.
  std::set<std::string> NotEnglishOnAnyTab(QWidget& w) {
    std::set<std::string> all = texts.NotEnglish(w);
    for (QTabWidget* tabs : w.findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        for (const std::string& f : texts.NotEnglish(w)) all.insert(f);
      }
    return all;
  }
  // Qt's own dialogs (files, printing, colours, fonts) speak Qt's language; a message box shows
  // the program's text.
  static bool QtOwnDialog(const QDialog& d) {
    const QString name = d.metaObject()->className();
    return qobject_cast<const QFileDialog*>(&d) || (name.startsWith('Q') && !qobject_cast<const QMessageBox*>(&d));
  }
  // The texts of a window (each page of its tabs) holding a German word of the program's.
  void CheckGerman(QWidget& w, const std::string& where) {
    const auto check = [&](const QString& text, const char* kind) {
      if (HasGermanWord(text) && !ShowsExampleData(text.toStdString()))
        faults.insert(where + " " + kind + " \"" + text.toStdString() + "\"");
    };
    // Qt's own file dialog speaks Qt's language; its filters are the program's.
    if (auto* files = qobject_cast<QFileDialog*>(&w)) {
      for (const QString& f : files->nameFilters()) check(f, "filter");
      return;
    }
    const auto page = [&] { EnglishTexts::EachFixedText(w, check); };
    page();
    for (QTabWidget* t : w.findChildren<QTabWidget*>())
      for (int i = 0; i < t->count(); ++i) {
        t->setCurrentIndex(i);
        page();
      }
  }
  // The messages shown since the last clear, as the English program shows them.
  void CheckMessages(const std::string& where) {
    for (const std::string& t : report.texts()) {
      const QString shown = QCoreApplication::translate("kolvar", t.c_str());
      if (HasGermanWord(shown) && !ShowsExampleData(t)) faults.insert(where + " message \"" + t + "\"");
    }
    report.clear();
  }
  // Runs every command of the menus of `doc`'s kind in its first view and checks each modal
  // window it opens (cancelling it); returns how many opened.
  int CheckCommandWindows(kvgui::Document& doc) {
    std::vector<int> ids;
    const std::function<void(const QMenu*)> walk = [&](const QMenu* m) {
      for (QAction* a : m->actions()) {
        if (a->menu()) {
          walk(a->menu());
          continue;
        }
        const int id = a->data().toInt();
        // The frame's file, window and help commands, the recent files and the languages.
        if (id <= 0 || id >= 57600) continue;
        if (id >= CUiLanguage::kFirstMenuCommand && id < CUiLanguage::kFirstMenuCommand + 64) continue;
        ids.push_back(id);
      }
    };
    for (const QMenu* m : doc.docTemplate()->menus(frame())) walk(m);
    EXPECT_GT(ids.size(), 10u);
    const QPointer<kvgui::View> view = doc.views().front();
    const std::string where = doc.title().toStdString() + " ";
    int windows = 0;
    for (const int id : ids) {
      if (!view) break;
      QPointer<QDialog> rejected;
      std::function<void()> checkNext = [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        if (d == rejected) {
          // A window that only its own close button ends (the macro editor) ignores Esc.
          d->done(QDialog::Rejected);
        } else {
          ++windows;
          if (!QtOwnDialog(*d))
            for (const std::string& f : NotEnglishOnAnyTab(*d))
              if (!ShowsExampleData(f)) faults.insert(where + std::to_string(id) + " " + f);
          if (qobject_cast<QFileDialog*>(d) || !QtOwnDialog(*d)) CheckGerman(*d, where + std::to_string(id));
          rejected = d;
          d->reject();
        }
        QTimer::singleShot(0, checkNext);
      };
      QTimer::singleShot(0, checkNext);
      report.clear();
      view->dispatch(id);
      QCoreApplication::processEvents();
      CheckMessages(where + std::to_string(id));
    }
    return windows;
  }
  // The windows in the frame, those the commands opened beside the documents (the S-N curve
  // window, say) included.
  void CheckChildWindows() {
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
      if (w->widget())
        for (const std::string& f : NotEnglishOnAnyTab(*w->widget()))
          if (!ShowsExampleData(f)) faults.insert("window " + w->windowTitle().toStdString() + ": " + f);
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
      if (w->widget()) CheckGerman(*w->widget(), "window " + w->windowTitle().toStdString());
  }
  // Opens the context menu in the middle of `view` (where it has one) and checks its entries and
  // those of its submenus; returns whether one opened.
  bool CheckContextMenu(QWidget& view, const std::string& where) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      opened = true;
      const std::function<void(const QMenu*)> walk = [&](const QMenu* m) {
        for (QAction* a : m->actions()) {
          if (a->isSeparator()) continue;
          const QString text = a->text().section('\t', 0, 0);
          if (!text.isEmpty() && !texts.IsEnglish(text)) faults.insert(where + " context menu \"" + text.toStdString() + "\"");
          if (a->menu()) walk(a->menu());
        }
      };
      walk(menu);
      menu->close();
    });
    const QPoint middle(view.width() / 2, view.height() / 2);
    QContextMenuEvent context(QContextMenuEvent::Mouse, middle, view.mapToGlobal(middle));
    QApplication::sendEvent(&view, &context);
    QCoreApplication::processEvents();
    return opened;
  }
  // Checks a window shown on its own.
  void Check(QWidget& w, const char* shot) {
    w.show();
    QCoreApplication::processEvents();
    for (const std::string& f : texts.NotEnglish(w)) faults.insert(f);
    kvtest::SaveScreen(&w, shot);
    w.close();
  }
};

// The dialogs a first day opens from the example project (settings, formula editor, filter, data
// conversion, class limits, counting, waterfall, statistics) open, and each reads English; each
// is cancelled.
TEST_F(EnglishWindowsTest, ProjectDialogsReadEnglish) {
  kvgui::Document* project = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
  ASSERT_NE(project, nullptr);
  kvgui::View* view = project->views().front();
  for (const int id : {32790, 32830, 32840, 32843, 32795, 33142, 32859, 33143}) {
    SCOPED_TRACE(id);
    bool seen = false;
    // A dialog may open a further one on top (a file choice): each is checked and cancelled.
    std::function<void()> checkNext = [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      seen = true;
      for (const std::string& f : NotEnglishOnAnyTab(*d))
        if (!ShowsExampleData(f)) faults.insert(std::to_string(id) + " " + f);
      kvtest::SaveScreen(d, QString("english-project-%1").arg(id));
      d->reject();
      QTimer::singleShot(0, checkNext);
    };
    QTimer::singleShot(0, checkNext);
    view->dispatch(id);
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen);
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// Every command of the project's menus that opens a window opens an English one; each window
// is cancelled (a command that opens none is left alone).
TEST_F(EnglishWindowsTest, EveryProjectCommandOpensAnEnglishWindow) {
  struct Kind {
    const char* file;
    int windows;  // at least
  };
  for (const Kind& k : {Kind{"FAHRT.PRJ", 30}, Kind{"FAHRT1.RMS", 30}}) {
    SCOPED_TRACE(k.file);
    kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((data / k.file).string()));
    ASSERT_NE(doc, nullptr);
    EXPECT_GT(CheckCommandWindows(*doc), k.windows);
  }
  CheckChildWindows();
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// After the example's batch, the commands of its results (the counting projects and the combined
// counting) open English windows as well.
TEST_F(EnglishWindowsTest, EveryBatchResultCommandOpensAnEnglishWindow) {
  kvgui::Document* project = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
  ASSERT_NE(project, nullptr);
  ASSERT_TRUE(project->views().front()->dispatch(32775));
  QCoreApplication::processEvents();
  std::set<kvgui::DocTemplate*> kinds{project->docTemplate()};
  int windows = 0, menus = 0;
  // A result's commands may open further documents (plots): their kinds are walked in turn.
  for (bool more = true; more;) {
    more = false;
    const std::vector<kvgui::Document*> open = app->documents();
    for (kvgui::Document* d : open) {
      const std::vector<kvgui::Document*> now = app->documents();
      if (std::find(now.begin(), now.end(), d) == now.end() || d->views().empty() ||
          !kinds.insert(d->docTemplate()).second)
        continue;
      SCOPED_TRACE(d->title().toStdString());
      more = true;
      if (d->views().front()->width() < 200) d->views().front()->resize(800, 600);
      menus += CheckContextMenu(*d->views().front(), d->title().toStdString());
      windows += CheckCommandWindows(*d);
    }
  }
  EXPECT_GE(kinds.size(), 4u);  // the project, its texts, the counting projects, the counting
  EXPECT_GT(windows, 10);
  EXPECT_GE(menus, 1);
  CheckChildWindows();
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// Each numbered text the translation has matches the program's German text of that number (a
// stale or mistyped source would leave the German standing) and is what the program shows.
TEST_F(EnglishWindowsTest, TheNumberedTextsOfTheTranslationApply) {
  std::map<int, std::string> builtin;
  kv::ForEachBuiltinString([&](int id, const char* text) { builtin[id] = text; });
  QFile file(KOLVAR_TEST_TS);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString context, source, number;
  int checked = 0;
  while (!xml.atEnd()) {
    if (!xml.readNextStartElement()) continue;
    if (xml.name() == u"name") context = xml.readElementText();
    else if (xml.name() == u"source") source = xml.readElementText();
    else if (xml.name() == u"comment") number = xml.readElementText();
    else if (xml.name() == u"translation" && context == CUiLanguage::kStringContext) {
      const QString english = xml.readElementText();
      const int id = number.toInt();
      SCOPED_TRACE(id);
      ASSERT_TRUE(builtin.count(id));
      EXPECT_EQ(source.toStdString(), builtin[id]);
      EXPECT_EQ(kv::LoadString(id), english.toStdString());
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

// Every numbered text of the program has its English: a text added without one would stand
// in German in the English program, in windows, messages and kolvar-cli alike.
TEST_F(EnglishWindowsTest, EveryNumberedTextHasItsEnglish) {
  std::set<int> translated;
  QFile file(KOLVAR_TEST_TS);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString context;
  while (!xml.atEnd()) {
    if (!xml.readNextStartElement()) continue;
    if (xml.name() == u"name") context = xml.readElementText();
    else if (xml.name() == u"comment" && context == CUiLanguage::kStringContext)
      translated.insert(xml.readElementText().toInt());
  }
  std::vector<int> missing;
  kv::ForEachBuiltinString([&](int id, const char*) {
    if (!translated.count(id)) missing.push_back(id);
  });
  for (int id : missing) ADD_FAILURE() << id << " \"" << kv::LoadString(id) << "\" has no English";
}

// Messages that the layers without windows compose from a text and the values it names (a
// file, a channel, a count) read English too; only the values stay as they are.
TEST_F(EnglishWindowsTest, ComposedMessagesReadEnglish) {
  kvtest::TempDir dir;
  std::string reframe;
  ReframeRpcFile(dir / "none.rsp", CRpcFraming{0, 0}, reframe);
  std::string reorder;
  ReorderLuranHeader("not a header", {1}, reorder);
  std::string classes;
  try {
    CMainClassInfo info(false);
    info.ComputeClassWidth();
  } catch (const std::exception& e) {
    classes = e.what();
  }
  const std::pair<std::string, std::string> cases[] = {
      {SaveAsQuestion("steel.kvd"), "Do you want to save the changes in \"steel.kvd\" under another name?"},
      {RemoveQuestion(kSnCurveSet, 3).substr(0, 23), "Do you really want to d"},
      {reframe, "invalid framing 0/0"},
      {reorder, "no LURAN header"},
      {classes, "Class count 0 is not valid (at least 1)"},
      {CurveCaption(0, 3), "1 of 3"},
      {kv::LoadString(39600) + "model.adm", "Error reading/writing the model file:\n\nmodel.adm"},
      // A filter in the program's "Name|pattern|" form reads English entry by entry.
      {kvgui::text::QtFileFilter(kv::vi::BatchFileFilter()).toStdString(), "Batch files (*.bat);;All Files (*.*)"},
  };
  for (const auto& [shown, english] : cases) EXPECT_EQ(shown, english);
}

// A table's headings follow the language as its window is shown, but for a table whose cells
// are written whole to a settings file.
TEST_F(EnglishWindowsTest, TableHeadingsFollowTheLanguageUnlessTheyAreStored) {
  QDialog window;
  auto* shown = new kvgui::GridWidget(&window, 2, 2, 1);
  auto* stored = new kvgui::GridWidget(&window, 2, 2, 1);
  stored->setProperty(kvgui::kStoredHeadingsProperty, true);
  for (kvgui::GridWidget* g : {shown, stored}) {
    g->SetItemText(0, 0, "Bezeichnung");
    g->SetItemText(1, 0, "Bezeichnung");  // a cell of data
  }
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(shown->GetItemText(0, 0), "Name");
  EXPECT_EQ(shown->GetItemText(1, 0), "Bezeichnung");
  EXPECT_EQ(stored->GetItemText(0, 0), "Bezeichnung");
}

// A message box of the program shows its text, caption and buttons in English, whether the
// text is a fixed one of a layer without windows or a numbered one.
TEST_F(EnglishWindowsTest, MessageBoxesReadEnglish) {
  kvgui::QtUserReport report;
  struct Case {
    std::string text, caption;
    const char* english;
  } cases[] = {
      {"Es sind keine Kanäle ausgewählt.", "Fehler! ", "No channels are chosen."},
      {"Kann Datei nicht Öffnen\nFalsches Format?", "Fehler! ", "Cannot open the file\nWrong format?"},
      {kv::LoadString(35590), "KOLVAR-Lab", "The given file could not be opened!"},
      // The drive iteration's messages.
      {"Es wurde kein Drive-Kanal ausgewählt.", "Fehler! ", "No drive channel was chosen."},
      {kv::vi::kRepeatsMessage, "Fehler! ", "The number of repeats may only be 0 or 1!"},
      {"Fehler bei der Textdateikonvertierung", "Solver-Fehler", "Error in the text file conversion"},
      // Messages of the equivalent forces, the matrix values and the time plot.
      {"Kanal doppelt ausgewählt!\n", "Fehler! ", "Channel chosen twice!\n"},
      {"Die Änderungen sind nicht gespeichert. Verwerfen?", "Datei laden", "The changes are not saved. Discard them?"},
      {"Keine Störung (mehr) entdeckt!!", "INFORMATION", "No (more) spikes found!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shown = box->text();
      for (const std::string& f : texts.NotEnglish(*box)) faults.insert(f);
      box->reject();
    });
    report.show(c.text, c.caption, kv::MsgIcon::Warning);
    EXPECT_EQ(shown.toStdString(), c.english);
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The windows of the older subsystems whose texts are fixed in their code: the load-cycle
// forms, the damage reduction on the example's first lap and the digital-channel choice of
// resampling.
TEST_F(EnglishWindowsTest, OlderSubsystemDialogsReadEnglish) {
  CSchadParam damage;
  Check(damage, "english-damage-parameters");
  CVorgabeWerte targets;
  Check(targets, "english-reconstruction-targets");
  CLCRErstellDlg input;
  Check(input, "english-load-cycle-input");
  // The damage reduction over the example's first lap, its own file as the window file.
  std::unique_ptr<CInputfile> lap(OpenInputFile(CFilename((data / "FAHRT1.RMS").string()), 0));
  ASSERT_TRUE(lap);
  lap->AllocateBuffers(nullptr, 0, 0);
  Cschad_teilw reduction(*lap, FT_LURAN, CFilename((data / "FAHRT1.RMS").string()), 100, {0.0, 1.0, 1.0, 1.0, 1.0});
  ASSERT_TRUE(reduction.onInitDialog());
  Check(reduction, "english-damage-reduction");
  // The window length is a value with its unit ("100 [Points]"), the same in both languages.
  std::erase_if(faults, [](const std::string& f) { return f.find(" [Points]\"") != std::string::npos; });
  std::vector<int> marks{0, 0};
  kvgui::CDigitChanSelDlg digital(marks, {"Radkraft", "Querkraft"});
  Check(digital, "english-digital-channels");
  EXPECT_EQ(digital.windowTitle().toStdString(), "Channel selection for digital channels");
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The S-N curve dialog, the material database and the options read English as well.
TEST_F(EnglishWindowsTest, SnCurveMaterialAndOptionsWindowsReadEnglish) {
  CMainDamageParams record{static_cast<const CMainDamageParams*>(nullptr)};
  double omission = 0;
  int draw = 0;
  CWoehler sn(record, &omission, {}, &draw, kv::Profile::user());
  sn.onInitDialog();
  Check(sn, "english-sn-curve");
  CWerkstoffdatenbank materials;
  Check(materials, "english-material-database");
  CExtPropertySheet options(57344, nullptr);
  for (int i = 0; i < options.Tabs()->count(); ++i) {
    options.Tabs()->setCurrentIndex(i);
    Check(options, "english-options");
  }
  // As the menu opens it: wide enough for every tab of its row.
  CExtPropertySheet sheet(57344, nullptr);
  CheckModalLater<CExtPropertySheet>("english-options-sheet", false);
  sheet.doModal();
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The small windows of the spectrum and counting plots: the statistics choice, the matrix
// operation, the order dialogs, the axis scales, a plot's output and the class editor.
TEST_F(EnglishWindowsTest, SpectrumAndCountingPlotWindowsReadEnglish) {
  kvgui::CSubStatistik statistics(0);
  Check(statistics, "english-statistics-choice");
  kvgui::CMatrix_nach matrix(nullptr, 0, 1.0f);
  Check(matrix, "english-matrix-operation");
  kvgui::COrdercut orders;
  Check(orders, "english-order-spectra");
  kvgui::COrdnungDia order;
  Check(order, "english-order");
  CMatrixScaleFields fields;
  kvgui::CScaleX axisX(fields);
  Check(axisX, "english-scale-x");
  std::vector<std::unique_ptr<CScaleInfo>> records;
  records.push_back(std::make_unique<CScaleInfo>());
  kvgui::CScaleY axisY(records, fields, kv::Profile::user());
  Check(axisY, "english-scale-y");
  // The one-dimensional plot's output (33213) is the Auto-Plot dialog in its three-flag form.
  kvgui::CAutoplot output(nullptr, {"Force"}, true, data.string() + "/", kv::Profile::user());
  output.m_bShowSeveralWordFiles = false;
  Check(output, "english-one-dim-output");
  // Two classes: the editor holds (2 + 1)² cells.
  const double counts[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9},
               damages[9] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  CClassEdit classes(counts, damages, 2);
  Check(classes, "english-class-edit");
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(EnglishWindowsTest, TimePlotAndSpectrumWindowsReadEnglish) {
  kvgui::Document* single = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT1.RMS").string()));
  ASSERT_NE(single, nullptr);
  auto* view = dynamic_cast<CSingleView*>(single->views().front());
  ASSERT_NE(view, nullptr);
  CheckModalLater<kvgui::CPlotDialog>("english-plot-setup", false);
  view->dispatch(32793);
  // The power spectrum, computed: every command of its plot opens an English window.
  const std::size_t before = app->documents().size();
  CheckModalLater<kvgui::CPower>("english-power-spectrum", true);
  view->dispatch(32841);
  QCoreApplication::processEvents();
  ASSERT_GT(app->documents().size(), before);
  kvgui::Document* spectrum = app->documents().back();
  spectrum->views().front()->resize(800, 600);
  EXPECT_TRUE(CheckContextMenu(*spectrum->views().front(), "power spectrum"));
  // Its readout in the status bar.
  auto* spectrumView = dynamic_cast<kvgui::CMatrixView*>(spectrum->views().front());
  ASSERT_NE(spectrumView, nullptr);
  spectrumView->grab();
  double frequency = 0;
  std::vector<double> values;
  const std::string readout = spectrumView->FormatCursorText(400, 300, frequency, values, nullptr);
  EXPECT_EQ(readout.rfind("Coordinates: ", 0), 0u) << readout;
  EXPECT_GT(CheckCommandWindows(*spectrum), 3) << spectrum->title().toStdString();

  CChannelInfo channel;
  channel.numberText = "01";
  channel.name = "Force";
  std::vector<std::unique_ptr<CScaleInfo>> owned;
  owned.push_back(std::make_unique<CScaleInfo>());
  CScaleInfo* scale = owned.front().get();
  CInputfileinfo file;
  file.FileName = CFilename("FAHRT1.RMS");
  kvgui::CTPScaleN table("", 0, file, {&channel}, {scale}, nullptr);
  Check(table, "english-scale-table");
  kvgui::CScaleX_Allg axis(owned, false, true, nullptr);
  Check(axis, "english-scale-axis");
  std::string text = "x";
  int orientation = 0;
  std::uint32_t colour = 0;
  kvgui::CTextDialog textDialog(&text, &orientation, &colour, nullptr);
  Check(textDialog, "english-text-dialog");

  // The time plot itself: its context menu and its readout in the status bar.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<kvgui::CPlotDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->overviewList()->item(0)->setSelected(true);
    d->addButton()->click();
    static_cast<QDialog*>(d)->accept();
  });
  const std::vector<kvgui::Document*> earlier = app->documents();
  view->dispatch(32793);
  kvgui::CTPlotDocument* plot = nullptr;
  for (kvgui::Document* d : app->documents())
    if (std::find(earlier.begin(), earlier.end(), d) == earlier.end())
      plot = dynamic_cast<kvgui::CTPlotDocument*>(d);
  ASSERT_NE(plot, nullptr);
  auto* plotView = dynamic_cast<kvgui::CTPlotView*>(plot->views().front());
  ASSERT_NE(plotView, nullptr);
  plotView->resize(900, 600);
  plotView->grab();
  QTimer::singleShot(0, [this] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && !texts.IsEnglish(a->text()))
        faults.insert("time plot context menu \"" + a->text().toStdString() + "\"");
    menu->close();
  });
  QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(400, 300), plotView->mapToGlobal(QPoint(400, 300)));
  QApplication::sendEvent(plotView, &context);
  plot->tplot().m_flags |= kvgui::kModeReadout;
  QTest::mouseClick(plotView, Qt::LeftButton, {}, QPoint(400, 300));
  EXPECT_EQ(plotView->StatusText().rfind("Coordinates: ", 0), 0u) << plotView->StatusText();

  // Every command of the time plot's menus opens an English window.
  EXPECT_GT(CheckCommandWindows(*plot), 5);

  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The waterfall: its set-up dialog, then its window's context menu and every window its
// commands open (the scale and order dialogs among them) read English.
TEST_F(EnglishWindowsTest, WaterfallWindowReadsEnglish) {
  kvgui::Document* single = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT1.RMS").string()));
  ASSERT_NE(single, nullptr);
  CheckModalLater<kvgui::CWATER>("english-waterfall-setup", true);
  single->views().front()->dispatch(32859);
  QCoreApplication::processEvents();
  kvgui::CWaterDocument* water = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* w = qobject_cast<kvgui::CWaterDocument*>(d)) water = w;
  ASSERT_NE(water, nullptr);
  EXPECT_FALSE(texts.german.count(water->title())) << water->title().toStdString();
  water->views().front()->resize(900, 700);
  CheckContextMenu(*water->views().front(), "waterfall");
  EXPECT_GT(CheckCommandWindows(*water), 1);
  CheckChildWindows();
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace


// Every window the main frame's own menus open (no document open: the tools, the drive
// iteration, the rig monitor, the frequency display, the text conversion, the development
// tests), every window of the frame after them, the filters of the open dialogs and every
// message shown read English: none holds a German word of the program's.
TEST_F(EnglishWindowsTest, EveryFrameCommandOpensAnEnglishWindow) {
  std::vector<int> ids;
  const std::function<void(const QMenu*)> walk = [&](const QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      const int id = a->data().toInt();
      // The program's end, the settings reset, the languages and the recent files.
      if (id <= 0 || id == 57665 || id == 35857 || (id >= 57616 && id <= 57631)) continue;
      if (id >= CUiLanguage::kFirstMenuCommand && id < CUiLanguage::kFirstMenuCommand + 64) continue;
      ids.push_back(id);
    }
  };
  for (QAction* a : frame().menuBar()->actions())
    if (a->menu()) walk(a->menu());
  EXPECT_GT(ids.size(), 30u);
  int windows = 0;
  for (const int id : ids) {
    const std::string where = std::to_string(id);
    QPointer<QDialog> rejected;
    std::function<void()> checkNext = [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      if (d == rejected) {
        d->done(QDialog::Rejected);
      } else {
        ++windows;
        if (qobject_cast<QFileDialog*>(d) || !QtOwnDialog(*d)) CheckGerman(*d, where);
        rejected = d;
        d->reject();
      }
      QTimer::singleShot(0, checkNext);
    };
    QTimer::singleShot(0, checkNext);
    report.clear();
    frame().router().execute(id);
    QCoreApplication::processEvents();
    CheckMessages(where);
    // The windows it opened in the frame, checked and closed.
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList()) {
      if (w->widget()) CheckGerman(*w->widget(), where + " window");
      if (auto* vi = qobject_cast<CMDIDialog*>(w->widget())) vi->setProperty("closingDirectly", true);
      w->close();
    }
    QCoreApplication::processEvents();
  }
  EXPECT_GT(windows, 10);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The counting dialogs opened over the example project: the counting settings, the damage limit
// and the collective editing read English, tab by tab.
TEST_F(EnglishWindowsTest, CountingDialogsReadEnglish) {
  kvgui::Document* project = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
  auto* doc = qobject_cast<CDataDocument*>(project);
  ASSERT_NE(doc, nullptr);
  CSubRainflow counting(doc->data());
  CSchadLimit limit(doc->data());
  CKollektiv collective(doc->data(), nullptr);
  for (QDialog* d : std::initializer_list<QDialog*>{&counting, &limit, &collective}) {
    d->show();
    QCoreApplication::processEvents();
    CheckGerman(*d, d->metaObject()->className());
    for (const std::string& f : NotEnglishOnAnyTab(*d))
      if (!ShowsExampleData(f)) faults.insert(f);
    kvtest::SaveScreen(d, QString("english-%1").arg(d->metaObject()->className()));
    d->hide();
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The pages the material database and the statistics choice show only later (the pages of each
// kind of data set, the button that turns "set all" into "clear all", the template field once
// Excel output is chosen) read English too, on every page of the tabs.
TEST_F(EnglishWindowsTest, MaterialDatabaseAndStatisticsChoiceReadEnglishOnEveryPage) {
  const std::filesystem::path folder = dir.path() / "materials";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(kvtest::fixturesDir() / "material" / "reference.kvd", folder / "A.kvd");
  std::set<std::string> german;
  const auto everyPage = [&](QWidget& w, const std::string& where) {
    const auto collect = [&] {
      for (const std::string& f : texts.GermanShown(w)) german.insert(where + " " + f);
    };
    collect();
    for (QTabWidget* tabs : w.findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        collect();
      }
  };
  CWerkstoffdatenbank materials;
  materials.SetDatabasePath(folder.string());
  materials.show();
  QCoreApplication::processEvents();
  auto* sets = qobject_cast<QListWidget*>(materials.Control(1082));
  ASSERT_NE(sets, nullptr);
  // One set of each kind: title, strength data, S-N curves.
  ASSERT_GE(sets->count(), 3);
  for (int row = 0; row < sets->count(); ++row) {
    sets->setCurrentRow(row);
    QCoreApplication::processEvents();
    everyPage(materials, "material set " + sets->item(row)->text().toStdString());
    materials.Tabs()->setCurrentIndex(0);
    kvtest::SaveScreen(&materials, ("english-material-set-" + std::to_string(row)).c_str());
  }
  materials.FreeMaterialData();
  materials.close();

  kvgui::CSubStatistik statistics(16);
  QTimer::singleShot(0, [&] {
    everyPage(statistics, "statistics choice, all set");
    // "Clear all" unticks every box; pressed again it ticks them all, Excel with its template.
    for (QPushButton* b : statistics.findChildren<QPushButton*>())
      if (b->text() == "Clear &all") {
        b->click();
        everyPage(statistics, "statistics choice, all cleared");
        b->click();
      }
    everyPage(statistics, "statistics choice, all set again");
    kvtest::SaveScreen(&statistics, "english-statistics-choice-all-set");
    static_cast<QDialog&>(statistics).reject();
  });
  statistics.doModal();
  for (const std::string& f : german) ADD_FAILURE() << f;
}
