#pragma once
// What the tests of the example roads share: the program started on a copy of an example folder,
// its menus triggered by their texts as a person clicks them, the modal dialogs answered as they
// come, and buttons pressed by their captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../shell/ShellFixture.h"
#include "gui/counting/SnCurveWindow.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/flextest/FlexNewDialog.h"
#include "gui/flextest/Flextest.h"
#include "gui/framework/ChildFrame.h"
#include "gui/grid/GridDlg.h"
#include "gui/iteration/ViDialog.h"
#include "gui/macro/MacroPlay.h"
#include "gui/mixing/AbmischDialog.h"
#include "gui/mixing/AbmischTab.h"
#include "gui/mixing/FileCompareTabDlg.h"
#include "gui/timeplot/PlotDialog.h"

namespace {

namespace fs = std::filesystem;
using Signal = std::vector<std::vector<double>>;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Runs `act` on the modal dialog of type D as soon as it shows (polled, as it opens from a
// command that does not return until it is closed).
template <class D>
void WhenModal(std::function<void(D&)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
    if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(*d);
      return;
    }
    if (++*tries > 1500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the dialog never showed";
    }
  });
  timer->start(20);
}

void tick(kvgui::CGridDlg& t, int row, int col) {
  t.Grid->SetCheck(row, col, true);
  emit t.Grid->notification(0x300, CCellID(row, col));
}

// The button of that caption (mnemonic marks aside) among the widget's children.
QPushButton* ButtonNamed(QWidget* in, const QString& caption) {
  for (QPushButton* b : in->findChildren<QPushButton*>())
    if (QString(b->text()).remove('&') == caption) return b;
  ADD_FAILURE() << "no button " << caption.toStdString();
  return nullptr;
}

// Clicks the button of that caption; false when there is none.
bool Press(QWidget* in, const QString& caption) {
  QPushButton* b = ButtonNamed(in, caption);
  if (b) QTest::mouseClick(b, Qt::LeftButton);
  return b != nullptr;
}

class ExampleRoads : public ShellTest {
 protected:
  // The example folder as the build made it (or as `examples` holds it), copied into the
  // test's folder.
  fs::path CopyExample(const char* name) {
    const fs::path to = dir / name;
    fs::copy(examples / name, to, fs::copy_options::recursive);
    return to;
  }
  fs::path examples = KOLVAR_EXAMPLE_ROOT;
  kvgui::Document* Open(const fs::path& file) {
    frame().resize(1280, 900);
    QCoreApplication::processEvents();
    kvgui::Document* doc = app->OpenDocumentFile(Q(file));
    EXPECT_NE(doc, nullptr) << file << (report.texts().empty() ? "" : ": " + report.texts().front());
    return doc;
  }
  // The program on the example project and "Strecken Abmischung" from its window, with the
  // laps that take part ticked on the comparison page.
  CAbmischDialog* OpenMixingWindow(const fs::path& project) {
    start();
    if (!Open(project / "FAHRT.PRJ")) return nullptr;
    const bool english = app->Language().satelliteLoaded();
    if (!TriggerMenu(english ? "Project" : "Projekt", english ? "Track Mixing" : "Strecken Abmischung")) return nullptr;
    CAbmischDialog* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<CAbmischDialog*>(w); d && d->isVisible()) window = d;
    if (!window) return nullptr;
    window->resize(1300, 700);
    for (int r = 1; r <= 3; ++r) tick(window->tabs().comparisonPage()->table(), r, 4);
    return window;
  }
  // Triggers the command of the menu bar by its menu's title and its own as the help names them
  // (without the mnemonic marks and the shortcut text), as a click in the menu does.
  bool TriggerMenu(const QString& menu, const QString& command) {
    const auto plain = [](QString t) { return t.section('\t', 0, 0).remove('&').trimmed(); };
    for (QAction* m : frame().menuBar()->actions()) {
      if (!m->menu() || plain(m->text()) != menu) continue;
      for (QAction* a : m->menu()->actions())
        if (plain(a->text()) == command) {
          emit m->menu()->aboutToShow();  // the menu's entries take their state as it opens
          if (!a->isEnabled()) return ADD_FAILURE() << command.toStdString() << " is disabled", false;
          a->trigger();
          return true;
        }
    }
    ADD_FAILURE() << "no command " << menu.toStdString() << " > " << command.toStdString();
    return false;
  }
  // "Signal im Zeitbereich" of the open project (its menus in the language loaded): its first
  // file's first two channels; whether the dialog listed both for display.
  bool PlotTheFirstTwoChannels(bool english = false) {
    bool setUp = false;
    WhenModal<kvgui::CPlotDialog>([&](kvgui::CPlotDialog& d) {
      d.fileCombo()->setCurrentIndex(0);
      d.overviewList()->clearSelection();
      d.overviewList()->item(0)->setSelected(true);
      d.overviewList()->item(1)->setSelected(true);
      QTest::mouseClick(d.addButton(), Qt::LeftButton);
      setUp = d.displayList()->count() == 2;
      static_cast<QDialog&>(d).accept();
    });
    if (!TriggerMenu(english ? "Project" : "Projekt", english ? "Signal in the Time Domain" : "Signal im Zeitbereich"))
      return false;
    QCoreApplication::processEvents();
    return setUp;
  }
  // Every message shown so far fails the test, but the question whether to save the changed
  // configuration first (answered Yes), which the runs ask; the list is emptied.
  void ExpectNoMessage() {
    for (const std::string& t : report.texts())
      if (t.find("speichern?") == std::string::npos && QString::fromStdString(t).toLower().indexOf("save") < 0)
        ADD_FAILURE() << "message: " << t;
    report.clear();
  }
  void TearDown() override {
    QCoreApplication::processEvents();
    ShellTest::TearDown();
  }
  // "Makro ausführen" in the project window, and "Ausführen" of the one macro listed.
  bool RunTheProjectsMacro() {
    WhenModal<kvgui::CMacroPlay>([&](kvgui::CMacroPlay& player) {
      player.list()->setCurrentRow(0);
      ASSERT_TRUE(Press(&player, "Ausführen"));
    });
    return TriggerMenu("Projekt", "Makro ausführen");
  }
  // The visible MDI child window of type W, or null.
  template <class W>
  W* MdiChild() {
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
      if (auto* d = qobject_cast<W*>(w->widget()); d && d->isVisible()) return d;
    return nullptr;
  }
  void Activate(kvgui::Document* d) {
    frame().mdiArea()->setActiveSubWindow(d->views().front()->frame());
    QCoreApplication::processEvents();
  }

  // ---- the rig monitor's road ----
  // "FlexTest Überwachung": the project "Achsschenkel" from the rig's procedure file with both
  // its response files; `look` sees the dialog filled before OK. The project's document.
  kvgui::Document* MakeRigProject(const fs::path& rig, bool english, const std::function<void(kvgui::CFlexNewDialog&)>& look) {
    bool made = false;
    WhenModal<kvgui::CFlexNewDialog>([&](kvgui::CFlexNewDialog& d) {
      d.chooseProcedure = [&](QWidget*) { return Q(rig / "Pruefablauf.txt"); };
      QTest::mouseClick(d.button(1062), Qt::LeftButton);
      for (const char* n : {"STRECKE1.RSP", "STRECKE2.RSP"}) {
        const auto items = d.list(1064)->findItems(n, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << n;
        d.list(1064)->setCurrentItem(items[0]);
        items[0]->setSelected(true);
        QTest::mouseClick(d.button(1065), Qt::LeftButton);
      }
      QTest::keyClicks(d.edit(941), "Achsschenkel");
      if (look) look(d);
      made = true;
      QTest::mouseClick(d.button(1), Qt::LeftButton);
    });
    if (!TriggerMenu(english ? "Test-Rig Monitoring" : "Prüfstandsüberwachung",
                     english ? "FlexTest Monitoring" : "FlexTest Überwachung"))
      return nullptr;
    QCoreApplication::processEvents();
    EXPECT_TRUE(made);
    for (kvgui::Document* d : app->documents())
      if (d->title() == "Achsschenkel.PRJ") return d;
    return nullptr;
  }
  // The S-N curve of the rig's loads typed in: endurance limit 6 kN at 10^7 cycles, slope 5.
  static void TypeRigSnCurve(CClassSNWindow& sn) {
    for (int row = 1; row <= 2; ++row) {
      sn.page().typeCell(row, CSnCurveModel::SigmaD, "6");
      sn.page().typeCell(row, CSnCurveModel::Dlw, "10000000");
      sn.page().typeCell(row, CSnCurveModel::K, "5");
    }
  }
  // A reference file for each response file (the row's button, then OK in the list of files),
  // and 100 passes of 16 hours.
  static void SetRigReferences(kvgui::CFlextest& settings, const fs::path& rig) {
    for (int row = 1; row <= 2; ++row) {
      const fs::path ref = rig / "ref" / ("STRECKE" + std::to_string(row) + ".RSP");
      settings.chooseReferenceFile = [ref](QWidget*, const std::string&, const QString&) { return Q(ref); };
      WhenModal<CAddFileDlg>([](CAddFileDlg& files) {
        QTest::mouseClick(files.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
      });
      settings.table().GetCellControl(row, 2)->OnClicked();
    }
    for (const auto& [edit, value] : {std::pair{771, "100"}, std::pair{772, "16"}}) {
      settings.edit(edit)->selectAll();
      QTest::keyClicks(settings.edit(edit), value);
      emit settings.edit(edit)->editingFinished();
    }
  }

  // ---- the drive iteration's road ----
  // "DA" > "Virtuelle Iteration", and "Laden" of the configuration `config`.
  CVI_Dialog* OpenIterationWindow(const fs::path& config, bool english) {
    if (!TriggerMenu("DA", english ? "Virtual Iteration" : "Virtuelle Iteration")) return nullptr;
    QCoreApplication::processEvents();
    CVI_Dialog* window = nullptr;
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
      if (auto* d = qobject_cast<CVI_Dialog*>(w->widget())) window = d;
    if (!window) return nullptr;
    // "Laden" asks for the configuration in a file dialog, answered here.
    window->chooseFile = [config](bool save, const QString&) { return save ? QString() : Q(config); };
    if (!Press(window, english ? "Load" : "Laden")) return nullptr;
    return window;
  }
  // The page of that title, shown.
  static QWidget* ShowPage(QTabWidget* tabs, const QString& title) {
    for (int k = 0; k < tabs->count(); ++k)
      if (tabs->tabText(k).remove('&') == title) {
        tabs->setCurrentIndex(k);
        QCoreApplication::processEvents();
        return tabs->widget(k);
      }
    ADD_FAILURE() << "no page " << title.toStdString();
    return nullptr;
  }
  // Presses the button, which then offers to cancel the run it started (`cancel`, in the
  // program's language), and waits until it no longer does: true when the run has ended and
  // the button is back.
  bool RunUntilBack(QPushButton* button, int seconds, const QString& cancel) {
    if (!button) return false;
    const QString idle = button->text();
    report.queueAnswer(kv::MsgAnswer::Yes);  // the changed configuration saved first
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), cancel) << "no run started";
    for (int k = 0; k < seconds * 20 && button->text() == cancel; ++k) QTest::qWait(50);
    EXPECT_EQ(button->text(), idle);
    return button->text() == idle;
  }
};

}  // namespace
