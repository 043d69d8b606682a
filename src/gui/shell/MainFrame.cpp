/*
 * Builds the main window with its menus, toolbars, status bar and dock panes, and ties them to the
 * documents, the user's profile and the end of the program. A command is a number: its handler and
 * its state callback are registered under it, and menus and toolbars refer to the same number.
 * Create() runs once after the constructor and fixes the order of construction; the toolbars are
 * made empty there and filled when one is shown. Looks, toolbar visibility and the dock
 * arrangement are read from the profile at the start and written back on a change or on closing.
 */
#include "gui/shell/MainFrame.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include "gui/flextest/FlexDauer.h"
#include "gui/shell/ProcessingMenu.h"
#include "gui/charts/FreqRatingDlg.h"
#include "gui/explorer/DirTreeCtrl.h"
#include "gui/dialogs/HelpViewer.h"
#include "gui/dialogs/OptionsSheet.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/UnsavedWork.h"
#include "gui/framework/CompanyLogo.h"
#include "core/project/ExplorerEntries.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocTemplate.h"
#include "gui/iteration/ViDialog.h"
#include "gui/iteration/RequestConversion.h"
#include "gui/plots/OneDimView.h"
#include "gui/shell/FileToolCommands.h"
#include "gui/shell/FrequencyCommands.h"
#include "gui/shell/GenDockablePane.h"
#include "gui/shell/HelpTopics.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/SplashWnd1.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/pictures/SliderBar.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
// A numbered text of the string table, in the language in use.
QString S(int id) { return QString::fromStdString(kv::LoadString(id)); }

// `resource` is the key of a toolbar throughout: it indexes m_toolbars, forms the object name and
// is what ShowToolbar is called with. It must be unique in the table, because a second row with
// the same number would replace the first in the map.
struct ToolbarRow {
  int resource;
  const char* caption;
  std::vector<int> buttons;  // 0: separator
};

// Built at the first call and kept, so the references handed out stay valid. The order of the rows
// is the order in which CreateDocToolbars adds the toolbars to the window.
const std::vector<ToolbarRow>& toolbarRows() {
  static const std::vector<ToolbarRow> rows = {
      {242, "Standard", {32767, 32774, 57603, 57635, 57634, 57637, 32772, 57607, 32790, 32780, 33126,
                         33142, 33143, 32793, 32840, 32830, 32791, 32841, 32843, 32834, 32893, 32960,
                         35858, 57664}},
      {387, "Time Plot", {32767, 0, 32800, 0, 32801, 32799, 32806, 0, 32772, 57607, 0, 32798, 32805,
                          32802, 0, 32810, 32809, 32808, 32807, 0, 32815, 32814, 32819, 32818, 35886,
                          0, 33282, 33286, 0, 32821, 35838, 0, 32825, 32831, 0, 32833, 32827, 32892,
                          32828, 0, 32875, 32877, 0, 32880, 32931, 0, 32888, 33112, 0, 57664}},
      {231, "Frequency Plot", {32767, 0, 32800, 0, 32801, 32799, 32806, 0, 32772, 57607, 0, 32798,
                               32805, 32802, 0, 32852, 32853, 32850, 32851, 32849, 32848, 33282,
                               33286, 0, 32845, 32847, 0, 32856, 32854, 32855, 0, 32857, 32860,
                               32864, 0, 32865, 32866, 32821, 32956, 0, 32867, 33012, 0, 33013,
                               33153, 33154, 0, 33015, 33155, 0, 33114, 0, 57664}},
      {386, "Frequency Project", {32767, 0, 32800, 0, 32772, 0, 32867, 33278, 32798, 32805, 32802, 0,
                                  32956, 0, 57664}},
      {10, "Klassierung", {32767, 32774, 57603, 0, 57635, 57634, 57637, 0, 32772, 57607, 0, 32790, 32780,
                        0, 32832, 0, 32944, 32794, 0, 32791, 32795, 32823, 0, 57664}},
      {12, "Counting Project", {32767, 32774, 57603, 0, 57635, 57634, 57637, 0, 32772, 57607, 0,
                                32790, 32780, 0, 32832, 0, 32794, 0, 32791, 32795, 32823, 0, 57664}},
      {240, "1-Dim Plot", {32767, 0, 32801, 32799, 0, 32772, 57607, 0, 32852, 32853, 33282, 33286,
                           32911, 0, 32845, 32847, 0, 33099, 33101, 0, 32948, 32947, 32949, 33243, 0,
                           33242, 33257, 33236, 0, 32857, 32860, 0, 32963, 32865, 0, 32888, 33213,
                           32880, 32931, 57664}},
      {9, "3-Dim Plot", {32801, 32799, 0, 32772, 57607, 0, 32852, 32853, 32911, 0, 32913, 32915,
                         32909, 33260, 33249, 0, 32942, 33240, 0, 32920, 33211, 0, 32888, 32880,
                         32931, 57664}},
      {16, "Grafik", {32767, 0, 57603, 0, 57609, 57607, 122, 0, 33135, 33136, 0, 150, 151, 0, 157,
                        158, 159, 163, 0, 57664}},
      {21, "Grafik", {57600, 0, 57607, 57609, 0, 35820, 33335, 35819, 0, 35823, 35824, 0, 35828,
                        35827, 0, 35825, 35832, 35829, 35831, 0, 57664}},
      {229, "Waterfall", {32801, 32799, 0, 32772, 57607, 0, 33053, 0, 32852, 32853, 0, 32861, 32896,
                          32903, 32901, 0, 57664}},
      {325, "Rest", {32795, 32795, 32775, 32839, 32904, 33326, 33058, 32925, 33319}},
  };
  return rows;
}

// Title a toolbar takes when it is shown, where it differs from the one it was created with: 240
// is created as "1-Dim Plot" and shown as "1-dim Plot". nullptr keeps the title of the table.
const char* showingCaption(int resource) {
  switch (resource) {
    case 240: return "1-dim Plot";
    case 9: return "3-dim Plot";
    default: return nullptr;
  }
}

// Icons for the commands whose pictures the desktop style has.
QIcon standardIcon(int id, QStyle* style) {
  // The other commands get an empty icon. FillToolbar asks here only for an action that has no
  // icon yet, so a picture set elsewhere is kept.
  switch (id) {
    case 32767: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case 32774: return style->standardIcon(QStyle::SP_FileIcon);
    case 57603: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case 57664: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 32772: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    default: return {};
  }
}

// `id` is at once the command number of the menu entry and the value stored as "ApplicationLook"
// in the profile, so renumbering an entry changes the meaning of settings already stored.
struct Look {
  int id;
  const char* text;
};
// The order matters: CreateMenus opens the Office 2007 submenu at 1659 and puts that entry and all
// later ones into it. A look that belongs directly in the outer menu has to stand before 1659.
constexpr Look kLooks[] = {
    {1654, "Windows &2000"}, {1655, "Office &XP"}, {1656, "&Windows XP"},
    {1657, "Office 200&3"}, {1658, "Visual Studio.NET 200&5"}, {1659, "&Blue Style"},
    {1660, "B&lack Style"}, {1661, "&Silver Style"}, {1662, "&Aqua Style"},
};

}  // namespace

// Only reads settings and prepares the options sheet; the visible parts are made in Create(). The
// look is read here because Create() applies it as its first step, with 1659 where the profile has
// no value.
CMainFrame::CMainFrame(CKolvarApp* app) : kvgui::MainWindow(app), m_theApp(app) {
  setObjectName("MainFrame");
  // The logo of printouts is looked up once; whether there is one is kept with the application.
  app->m_logoAvailable = !kvgui::LoadCompanyLogo({}, false).isNull();
  // The sheet has no parent widget, so the unique_ptr alone owns it. It lives as long as the frame
  // and is run again at each call of OnOptions.
  m_optionsSheet = std::make_unique<CExtPropertySheet>(57344, nullptr);
  kv::Profile& p = kv::Profile::user();
  app->m_applicationLook = static_cast<int>(p.getInt("Settings", "ApplicationLook", 1659));
  m_showToolbars = p.getInt("Settings", "Show_Toolbar", 1) != 0;
}

CMainFrame::~CMainFrame() {
  // The panes are children that QWidget's destructor hides after this frame's part is gone;
  // their visibility notices must not reach this frame's handlers any more.
  if (m_valuesPane) disconnect(m_valuesPane, nullptr, this, nullptr);
  detachMdi();
  // From here on StatusPane returns nullptr, so a late SetPaneText from a part that is still
  // shutting down does nothing instead of reaching a label that is being destroyed.
  m_statusBarCreated = false;
}

bool CMainFrame::Create() {
  // Applied before the children exist, so that menus, toolbars and panes are created under the
  // final style and palette.
  OnApplicationLook(m_theApp->m_applicationLook);
  // Filtering at the application object lets eventFilter see the keys of windows outside this
  // frame too, which is how F1 works in dialogs.
  qApp->installEventFilter(this);
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                 QMainWindow::AllowTabbedDocks);
  // The menus must exist before the first toolbar is shown: FillToolbar takes over just those
  // commands that already have an action with a text. Toolbars and panes in turn must exist before
  // restoreState below, which finds them by their object names and cannot arrange what is not
  // there yet.
  RegisterFrameCommands();
  RegisterFrameFileToolCommands(*this);
  CreateMenus();
  CreateStatusBar();
  CreateDocToolbars();
  if (!CreatePanes()) {
    kv::userReport().show("Failed to create tool bar\n", CKolvarApp::AppName().toStdString());
    return false;
  }
  if (m_theApp->m_explorerVisible) {
    m_explorerShown = static_cast<int>(kv::Profile::user().getInt("Explorer", "Visible", 1));
    m_theApp->m_explorerVisible = m_explorerShown;
  }
  // The stored arrangement of toolbars and panes of the last run.
  if (auto state = kv::Profile::user().getBinary("Settings", "Workspace"))
    restoreState(QByteArray(reinterpret_cast<const char*>(state->data()),
                            static_cast<int>(state->size())));
  // The restored arrangement also carries the visibility of panes and toolbars. The explorer
  // therefore gets its own profile value applied after it, and the toolbars are set back to the
  // standard one, since no document is active yet.
  m_explorerPane->setVisible(m_explorerShown != 0);
  HideDocToolbars();
  ShowStandardToolbar();
  CSplashWnd1::ShowOnce(this);
  return true;
}

// Registers handlers and state callbacks; nothing is run here. The lambdas read the members when
// they are called, so they may name panes that CreatePanes makes later. The callbacks that set
// check marks test the pane pointers for that reason.
void CMainFrame::RegisterFrameCommands() {
  onCommand(32964, [this] { OnOptions(); });
  onCommand(33056, [this] { RunFunctionGenerator(this); });
  // Every use opens one more drive-iteration window, each with its own configuration.
  onCommand(33126, [this] {
    CVI_Dialog* dialog = RunDriveIterationCommand(this);
    if (dialog && dialog->tabs() && dialog->tabs()->iteration) {
      // The iteration's responses, one after the other, in one time plot of the desired file.
      dialog->tabs()->iteration->responsePlot = [this](QObject* plot, const std::string& desired,
                                                       const std::string& response) -> QObject* {
        // The first call, with no plot or one of another type, opens the desired file and then
        // adds the response. If the caller passes the returned document back, later calls only add
        // a curve: with three responses the desired file is opened once and OpenTimeFiles runs
        // three times. Without a template or document the result is nullptr.
        auto* doc = qobject_cast<kvgui::CTPlotDocument*>(plot);
        if (!doc) {
          kvgui::DocTemplate* t = m_theApp->docTemplate(CKolvarApp::kTimePlotTemplate);
          doc = t ? qobject_cast<kvgui::CTPlotDocument*>(t->openDocumentFile(QString::fromStdString(desired), true))
                  : nullptr;
          if (!doc) return nullptr;
          doc->tplot().m_layoutMode = 2;  // desired and responses curve on curve
        }
        doc->tplot().OpenTimeFiles(response);
        return doc;
      };
    }
    // As a companion the window is minimised and restored together with the frame, see
    // changeEvent. A null dialog may be entered as well, since changeEvent skips empty entries.
    AddCompanionWindow(dialog);
  });
  onCommand(33159, [this] {
    RequestConversionHooks hooks;
    hooks.open = [this](const CFilename& file) {
      if (kvgui::DocTemplate* t = m_theApp->docTemplate(CKolvarApp::kTimePlotTemplate))
        t->openDocumentFile(QString::fromStdString(file));
    };
    RunRequestConversionCommand(this, hooks);
  });
  onCommand(32890, [this] { MergeTimeFiles(this); });
  onCommand(33232, [this] { AddTimeFiles(this); });
  onCommand(33083, [this] { RunMatrixEditCommand(this); });
  onCommand(33228, [this] { OnNewFlexTestProject(); });
  onCommand(33317, [] {
    kvgui::CFreqRatingDlg editor;
    editor.doModal();
  });
  onCommand(32948, [] {
    CKeepparam dlg;
    dlg.doModal();
  });
  onCommand(32787, [this] { CloseAllDocuments(); });
  onUpdate(32787, [this](kvgui::CommandState& s) { s.enabled = !mdiArea()->subWindowList().isEmpty(); });
  onCommand(33224, [this] {
    // m_explorerShown keeps the state from before the switch, while the application's
    // m_explorerVisible gets the new one, read back from the pane after it was shown or hidden.
    m_explorerShown = m_theApp->m_explorerVisible;
    if (m_explorerPane->isVisible())
      m_explorerPane->hide();
    else
      m_explorerPane->ShowAndFocus();
    m_theApp->m_explorerVisible = m_explorerPane->isVisible() ? 1 : 0;
  });
  onUpdate(33224, [this](kvgui::CommandState& s) {
    s.checkable = true;
    s.checked = m_explorerPane && m_explorerPane->isVisible();
  });
  // Hiding the pane here also closes the value window inside it, through the visibilityChanged
  // connection made in CreatePanes, so the command needs no notice to the plots of its own.
  onCommand(33354, [this] {
    if (m_valuesPane->isVisible())
      m_valuesPane->hide();
    else
      m_valuesPane->ShowAndFocus();
  });
  onUpdate(33354, [this](kvgui::CommandState& s) {
    s.checkable = true;
    s.checked = m_valuesPane && m_valuesPane->isVisible();
  });
  onCommandRange(1654, 1662, [this](int id) { OnApplicationLook(id); });
  onUpdateRange(1654, 1662, [this](int id, kvgui::CommandState& s) {
    s.checkable = true;
    s.checked = m_theApp->m_applicationLook == id;
  });
  // A block of 256 numbers is set aside for the languages; the offset from the first one is the
  // index in languages(). BuildLanguageMenu numbers its entries by the same rule, and both have to
  // change together.
  onCommandRange(CUiLanguage::kFirstMenuCommand, CUiLanguage::kFirstMenuCommand + 0xFF,
                 [this](int id) { m_theApp->SelectUiLanguage(id); });
  onUpdateRange(CUiLanguage::kFirstMenuCommand, CUiLanguage::kFirstMenuCommand + 0xFF,
                [this](int id, kvgui::CommandState& s) {
                  const auto& langs = m_theApp->Language().languages();
                  const int pos = id - CUiLanguage::kFirstMenuCommand;
                  s.checkable = true;
                  // The block is larger than the list, so the index is checked before it is used.
                  // With two languages, the first number plus 2 gives pos 2, which is not below 2,
                  // and the entry stays unchecked.
                  s.checked = pos < static_cast<int>(langs.size()) &&
                              langs[pos] == m_theApp->Language().wantedLanguage();
                });
  // The new state is stored at once, not when the program ends. Switching on brings back the
  // standard toolbar, whichever document is active.
  onCommand(59392, [this] {
    m_showToolbars = !m_showToolbars;
    kv::Profile::user().writeInt("Settings", "Show_Toolbar", m_showToolbars ? 1 : 0);
    if (m_showToolbars)
      ShowStandardToolbar();
    else
      HideDocToolbars();
  });
  onUpdate(59392, [this](kvgui::CommandState& s) {
    s.checkable = true;
    s.checked = m_showToolbars;
  });
  onCommand(59393, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  onUpdate(59393, [this](kvgui::CommandState& s) {
    s.checkable = true;
    s.checked = statusBar()->isVisible();
  });
  onCommand(57670, [this] { OnHelp(); });
  onCommand(57650, [this] { cascadeWindows(); });
  onCommand(57651, [this] { tileWindows(); });
  onCommand(57649, [this] { arrangeIcons(); });
  onUpdateRange(57649, 57651, [this](int, kvgui::CommandState& s) {
    s.enabled = !mdiArea()->subWindowList().isEmpty();
  });
  onCommand(35875, [this] { setWindowTitle(CKolvarApp::AppName()); });
  // Only the orientation chosen in the dialog is kept, as 2 for landscape and 1 for portrait; the
  // printer object itself is dropped at the end of the handler. Cancel leaves the stored value as
  // it was.
  onCommand(32773, [this] {
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted) return;
    kv::Profile::user().writeInt(
        "Last_used", "Format_Plot",
        printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1);
  });
}

void CMainFrame::CreateMenus() {
  // The frame's own menu, shown while no document is open. Commands that come with later parts
  // of the program stand in their place and are disabled until their handlers exist.
  QMenu* file = addPopup(T("&Datei"));
  // The text is looked up with its tab part, and only then is the part after the tab cut off:
  // "&Oeffnen...\tStrg-O" becomes "&Oeffnen...". The key itself comes from QKeySequence, so that
  // it is not shown twice.
  addCommand(file, 32767, T("&Oeffnen...\tStrg-O").section('\t', 0, 0), QKeySequence::Open);
  addCommand(file, 32771, T("&Drucken"));
  addCommand(file, 32772, T("Druck - &Vorschau"));
  addCommand(file, 32773, T("D&ruckereinstellungen..."));
  addCommand(file, 32836, T("Drucker F&ont..."));
  file->addSeparator();
  QMenu* recent = file->addMenu(T("Letzte Dateien"));
  // The list is rebuilt each time the submenu opens, so files opened since then appear. Entry i
  // gets command 57616 + i and the digit i + 1: the first file is 57616 with "&1". The states are
  // updated afterwards because the entries are new to the menu.
  connect(recent, &QMenu::aboutToShow, this, [this, recent] {
    recent->clear();
    const QStringList& files = m_theApp->recentFiles();
    for (int i = 0; i < files.size(); ++i)
      recent->addAction(router().addCommand(57616 + i, QString("&%1 %2").arg(i + 1).arg(files[i])));
    router().updateMenu(recent);
  });
  file->addSeparator();
  addCommand(file, 57665, T("&Beenden"), QKeySequence::Quit);

  QMenu* edit = addPopup(T("&Bearbeiten"));
  addCommand(edit, 57643, T("&Rückgängig"));
  addCommand(edit, 57635, T("&Ausschneiden"));
  addCommand(edit, 57634, T("&Kopieren"));
  addCommand(edit, 57637, T("&Einfügen"));
  addCommand(edit, 57642, T("Alles &markieren"));

  QMenu* project = addPopup(T("&Projekt"));
  addCommand(project, 32774, T("&Neu...\tStrg-N").section('\t', 0, 0), QKeySequence::New);

  QMenu* da = addPopup(T("D&A"));
  addCommand(da, 33056, T("Funktionsgenerator"));
  addCommand(da, 33126, T("Virtuelle Iteration"));
  addCommand(da, 32890, T("Merge"));

  QMenu* freq = addPopup(T("Frequenz"));
  addCommand(freq, 32844, T("Darstellung im Frequenzbereich"));
  addCommand(freq, 33083, T("Editieren von Frequenzdateien"));
  addCommand(freq, 33317, T("Editieren von Filterdateien (*.frf)"));

  QMenu* tools = addPopup(T("Tools"));
  addCommand(tools, 32907, T("Konvertierung von Textdateien"));
  addCommand(tools, 33159, T("Konvertierung von MKS-Ausgabe Dateien"));
  addCommand(tools, 33319, T("Konvertierung  Exceldatei"));
  addCommand(tools, 33109, T("Load Cycle Creation"));
  addCommand(tools, 32943, T("Dump RPCIII"));
  addCommand(tools, 33198, T("Ergebnisdateien löschen"));
  addCommand(tools, 33252, T("Header-Information (SIM.ID) übernehmen"));

  QMenu* rig = addPopup(T("Prüfstandsüberwachung"));
  addCommand(rig, 33228, T("FlexTest Überwachung"));

  // The development popup of the window without documents (the kinds have their own or none):
  // the routines that read and write fixed files of the developer's machine have no handler
  // here and stay disabled.
  QMenu* dev = addPopup(T("Entwicklung"));
  showWithoutDocumentsOnly(dev);
  addCommand(dev, 32932, T("Wahrscheinlichkeitsnetz"));
  addCommand(dev, 32889, T("Test"));
  addCommand(dev, 32863, T("Header-Generierung"));
  addCommand(dev, 33085, T("Zum Test von Methoden"));
  addCommand(dev, 33093, T("Wöhlerlinie"));
  addCommand(dev, 33124, T("Test Dialog"));
  addCommand(dev, 33158, T("Test Dialog 2"));
  addCommand(dev, 33127, T("Test Grid Control"));
  addCommand(dev, 33133, T("File Manager"));
  addCommand(dev, 33232, T("Time-Add"));
  addCommand(dev, 33325, T("Resampling"));

  QMenu* extras = addPopup(T("E&xtras"));
  addCommand(extras, 32964, T("&Optionen"));
  addCommand(extras, 32948, T("Paramter bei RPC beibehalten"));

  QMenu* view = addPopup(T("A&nsicht"));
  // The popups of a document kind that the frame has not stand before the view popup.
  setDocumentMenuPlace(view);
  QMenu* panes = view->addMenu(T("Pane-Fenster"));
  router().watchMenu(panes);
  addCommand(panes, 33354, S(4049));
  addCommand(panes, 33224, T("Explorer-Leiste"));
  addCommand(view, 59393, T("&Statusleiste"));
  addCommand(view, 59392, T("&Funktionsleiste"));
  QMenu* looks = view->addMenu(T("Darstellung des Programms"));
  router().watchMenu(looks);
  QMenu* office = nullptr;
  // 1654 to 1658 go straight into `looks`. At 1659 the submenu is created, and because `office`
  // stays set, 1659 to 1662 all land in it.
  for (const Look& l : kLooks) {
    if (l.id == 1659) {
      office = looks->addMenu(T("Office 200&7"));
      router().watchMenu(office);
    }
    addCommand(office ? office : looks, l.id, T(l.text));
  }
  m_languageMenu = view->addMenu(T("Sprachauswahl"));
  m_languageMenu->menuAction()->setData(35873);
  router().watchMenu(m_languageMenu);
  // Connected to the view popup and not to the language submenu itself, so that the submenu is
  // filled and enabled by the time its entry can be seen and pointed at.
  connect(view, &QMenu::aboutToShow, this, [this] { BuildLanguageMenu(); });
  addCommand(view, 35875, T("&Keine Version anzeigen"));

  QMenu* window = addPopup(T("&Fenster"));
  addCommand(window, 57650, T("Ü&berlappend"));
  addCommand(window, 57651, T("&Nebeneinander"));
  addCommand(window, 57649, T("&Symbole anordnen"));
  addCommand(window, 32787, T("Alle Schliessen"));
  setWindowMenu(window);

  QMenu* help = addPopup(T("&Hilfe"));
  addCommand(help, 57670, T("&Hilfethemen"), QKeySequence::HelpContents);
  addCommand(help, 57664, T("Inf&o..."));
  addCommand(help, 35857, T("Settings rücksetzen"));
}

// Runs at each opening of the view popup and searches for the languages anew, so the menu follows
// what is found at that moment.
void CMainFrame::BuildLanguageMenu() {
  // The entry becomes a list of the languages found, the one in use marked.
  CUiLanguage& lang = m_theApp->Language();
  lang.findUiLanguages();
  m_languageMenu->clear();
  auto* group = new QActionGroup(m_languageMenu);
  const auto& list = lang.languages();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The position in the list is coded into the command number, and the range handler turns it
    // back into an index. The list must therefore keep its order between building the menu and
    // choosing an entry.
    QAction* a = router().addCommand(CUiLanguage::kFirstMenuCommand + static_cast<int>(i),
                                     CUiLanguage::uiLanguageName(list[i]));
    a->setCheckable(true);
    group->addAction(a);
    m_languageMenu->addAction(a);
  }
  m_languageMenu->setEnabled(true);
  // Sets the check marks through the state callback of the language range, which marks the entry
  // equal to wantedLanguage().
  router().updateMenu(m_languageMenu);
}

// Each label is entered in m_panes under its number: -1 to -3 for the indicators, 33330 to 33334
// for the program's panes, 142 for the date and 143 for the time. SetPaneText reaches them by that
// number.
void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  // The lock indicators of the old frame. Their states cannot be read here, so they stay
  // empty rather than show a placeholder.
  for (int id : {-1, -2, -3}) {
    auto* l = new QLabel(this);
    bar->addPermanentWidget(l);
    m_panes[id] = l;
  }
  // The program's panes take the width of their texts and show a text only while the part
  // of the program that owns the pane has something to say (SetPaneText).
  for (int id = 33330; id <= 33334; ++id) {
    auto* l = new QLabel(this);
    l->setFrameShape(QFrame::StyledPanel);
    // Reserves the width of the pane's own text, the frame on both sides and 6 pixels of air,
    // although the label is still empty. A text 40 pixels wide in a frame of 1 gives 40 + 2 + 6 =
    // 48, so the bar does not jump when the text appears.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(S(id)) + 2 * l->frameWidth() + 6);
    bar->addPermanentWidget(l);
    m_panes[id] = l;
  }
  for (int id : {142, 143}) {
    auto* l = new QLabel(this);
    l->setFrameShape(QFrame::StyledPanel);
    bar->addPermanentWidget(l);
    m_panes[id] = l;
  }
  // Set only when all labels are in the map, because StatusPane takes the flag as the sign that it
  // may look there. The direct UpdateClock call fills date and time at once; the timer's first
  // tick comes a second later.
  m_statusBarCreated = true;
  UpdateClock();
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &CMainFrame::UpdateClock);
  timer->start(1000);
}

// Takes the two labels from the map without a check, so it may run only after CreateStatusBar has
// entered 142 and 143. The timer is started after that.
void CMainFrame::UpdateClock() {
  const QDateTime now = QDateTime::currentDateTime();
  m_panes[142]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
  m_panes[143]->setText(QLocale().toString(now.time(), QLocale::LongFormat));
}

void CMainFrame::SetPaneText(int id, const QString& text) {
  if (QLabel* l = StatusPane(id)) l->setText(text);
}

// Returns nullptr before the status bar is built, after the frame's destructor has begun and for
// an unknown number; SetPaneText then does nothing. find() is used because operator[] would add an
// empty entry for an unknown number.
QLabel* CMainFrame::StatusPane(int id) const {
  if (!m_statusBarCreated) return nullptr;
  auto it = m_panes.find(id);
  return it == m_panes.end() ? nullptr : it->second;
}

void CMainFrame::CreateDocToolbars() {
  for (const ToolbarRow& row : toolbarRows()) {
    auto* tb = new QToolBar(T(row.caption), this);
    // saveState and restoreState recognise a toolbar by this name, for example "Toolbar242".
    // Changing the scheme would make the arrangement stored by earlier runs ineffective for the
    // toolbars.
    tb->setObjectName(QString("Toolbar%1").arg(row.resource));
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(Qt::ToolButtonFollowStyle);
    addToolBar(Qt::TopToolBarArea, tb);
    tb->hide();
    m_toolbars[row.resource] = tb;
  }
}

// Refills the toolbar from its table row each time it is about to be shown, so commands that have
// gained an action since the last time appear. `resource` must be a known number: at() throws
// otherwise, and ShowToolbar checks this beforehand.
void CMainFrame::FillToolbar(int resource) {
  QToolBar* tb = m_toolbars.at(resource);
  tb->clear();
  for (const ToolbarRow& row : toolbarRows()) {
    if (row.resource != resource) continue;
    // Starting with true suppresses a separator at the front, and the flag also merges
    // neighbouring ones. If 32800 is left out of 32767, 0, 32800, 0, 32801, the second 0 finds the
    // flag still set, and one separator remains between the two buttons.
    bool lastWasSeparator = true;
    for (int id : row.buttons) {
      if (id == 0) {
        if (!lastWasSeparator) tb->addSeparator();
        lastWasSeparator = true;
        continue;
      }
      // Buttons of commands that no part of the program offers yet are left out.
      if (!router().hasAction(id) || router().action(id)->text().isEmpty()) continue;
      QAction* a = router().action(id);
      // The action is shared with the menus, so an icon set here shows up there as well.
      if (a->icon().isNull()) a->setIcon(standardIcon(id, style()));
      tb->addAction(a);
      lastWasSeparator = false;
    }
  }
  router().updateAll();
}

QToolBar* CMainFrame::Toolbar(int resource) const {
  auto it = m_toolbars.find(resource);
  return it == m_toolbars.end() ? nullptr : it->second;
}

// Asks isHidden and not isVisible: before the frame itself is on screen, isVisible is false for
// every toolbar, while isHidden tells which one has been chosen. 0 means that none is shown.
int CMainFrame::VisibleToolbar() const {
  for (const auto& [id, tb] : m_toolbars)
    if (!tb->isHidden()) return id;
  return 0;
}

// Keeps one document toolbar on screen at a time: the current one is hidden, the new one filled
// and then shown. An unknown number changes nothing, and a toolbar already shown is left alone, so
// switching between windows of one kind does not refill it. With toolbars switched off, the call
// only hides.
void CMainFrame::ShowToolbar(int resource) {
  if (!m_showToolbars) {
    HideDocToolbars();
    return;
  }
  QToolBar* tb = Toolbar(resource);
  if (!tb || !tb->isHidden()) return;
  HideDocToolbars();
  FillToolbar(resource);
  if (const char* c = showingCaption(resource)) tb->setWindowTitle(T(c));
  tb->show();
}

// 231 takes its own way because its toolbar also holds the box for the kind of spectrum, which is
// a widget and not a command of the table.
void CMainFrame::ShowDocToolbar(int resource) {
  if (resource == 231)
    ShowFrequencyToolbar();
  else
    ShowToolbar(resource);
}

void CMainFrame::ShowFrequencyToolbar() {
  // Must be read before ShowToolbar, which changes it. If the toolbar was already shown, it was
  // not refilled and still holds the box; adding the box again would be wrong then.
  const bool wasHidden = Toolbar(231) && Toolbar(231)->isHidden();
  ShowToolbar(231);
  if (!wasHidden || !m_showToolbars) return;
  QToolBar* tb = Toolbar(231);
  // The box is made once and reused, so the user's choice survives a change of toolbars. Its four
  // entries are the texts 35471 to 35474; index 1, the text 35472, is the preset.
  if (!m_spectrumKind) {
    m_spectrumKind = new QComboBox(tb);
    for (int id = 35471; id <= 35474; ++id) m_spectrumKind->addItem(S(id));
    m_spectrumKind->setCurrentIndex(1);
    QFont f(QString::fromStdString(kv::LoadString(35470)));
    f.setBold(true);
    m_spectrumKind->setFont(f);
  }
  // ShowToolbar has just cleared and refilled the toolbar, so the box has to be added again behind
  // the buttons. It also has to be shown explicitly, as HideDocToolbars hides it on its own.
  tb->addWidget(m_spectrumKind)->setVisible(true);
  m_spectrumKind->show();
}

// Stops at the first toolbar found, which is enough because ShowToolbar hides the old one before
// it shows another.
void CMainFrame::HideDocToolbars() {
  if (m_spectrumKind) m_spectrumKind->hide();
  for (int id : {242, 387, 10, 231, 386, 12, 240, 9, 16, 21, 229}) {
    QToolBar* tb = Toolbar(id);
    if (tb && !tb->isHidden()) {
      tb->hide();
      break;
    }
  }
}

// Until the frequency toolbar has been shown for the first time there is no box, and the result is
// a single space, not an empty string.
QString CMainFrame::GetSpectrumKind() const {
  return m_spectrumKind ? m_spectrumKind->currentText() : QString(" ");
}

void CMainFrame::SelectDefaultSpectrumKind() {
  if (m_spectrumKind) m_spectrumKind->setCurrentIndex(1);
}

// Makes the panes, puts the window each one hosts into it and docks it. The widths given here are
// those of a first start; an arrangement stored in the profile is restored over them later in
// Create().
bool CMainFrame::CreatePanes() {
  // The tint pane of the picture windows, docked at the left; a picture window shows it.
  m_sliderPane = new CGenDockablePane(QString(), CSliderBar::kPaneId, this);
  m_sliderPane->SetHostedWindow(new CSliderBar);
  m_sliderPane->setAllowedAreas(Qt::AllDockWidgetAreas);
  addDockWidget(Qt::LeftDockWidgetArea, m_sliderPane);
  m_sliderPane->hide();

  m_valuesPane = new CGenDockablePane(S(4049), 1653, this);
  m_valueWindow = new kvgui::CTPWert;
  m_valueWindow->Create(m_valuesPane);
  m_valuesPane->SetHostedWindow(m_valueWindow);
  // Hiding the pane (its close button or the menu, docked or floating) closes the value window,
  // so that its notice reaches the plots and they disarm their drawing tools; showing the pane
  // again shows the window. A pane only tabbed behind another is not hidden.
  connect(m_valuesPane, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (!m_valueWindow) return;
    if (visible)
      m_valueWindow->show();
    else if (m_valuesPane->isHidden())
      m_valueWindow->close();
  });
  addDockWidget(Qt::RightDockWidgetArea, m_valuesPane);
  resizeDocks({m_valuesPane}, {250}, Qt::Horizontal);

  m_explorerPane = new CGenDockablePane("Explorer", 1663, this);
  m_explorerBar = new CSizingTreeBar;
  m_explorerBar->setObjectName("15523");
  CDirTreeCtrl& tree = m_explorerBar->Pane().GetTreeCtrl();
  connect(&tree, &CDirTreeCtrl::plotChannel, this, [this](const QString& file, int channel) {
    // A channel of a counting result opens its one-dimensional plot.
    if (DetectedFormat(file.toStdString()) == 10320) {
      // If the one-dimensional template is missing or not available, nothing opens, and the return
      // below still keeps the message about time plots from appearing for a counting result.
      if (kvgui::DocTemplate* t = m_theApp->docTemplate(CKolvarApp::kOneDimTemplate); t && t->isAvailable())
        kvgui::C1DimView::ShowCountingChannel(*t, file, channel);
      return;
    }
    // The time plots of single channels come with the time-plot documents.
    kv::userReport().show(T("Die Zeitdarstellung einzelner Kanäle ist in dieser Version noch nicht verfügbar.").toStdString(),
                          CKolvarApp::AppName().toStdString(), kv::MsgIcon::Information);
  });
  m_explorerPane->SetHostedWindow(m_explorerBar);
  addDockWidget(Qt::LeftDockWidgetArea, m_explorerPane);
  resizeDocks({m_explorerPane}, {220}, Qt::Horizontal);
  m_explorerShown = static_cast<int>(kv::Profile::user().getInt("Explorer", "Visible", 1));
  m_theApp->m_explorerVisible = m_explorerShown;
  // The tree is initialised before a folder is selected in it. The working directory goes through
  // SelectExplorerFolder, so that m_explorerPath and the tree start with the same folder.
  m_explorerBar->Pane().OnInitDialog();
  if (!m_theApp->WorkingDirectory().isEmpty()) SelectExplorerFolder(m_theApp->WorkingDirectory());

  m_endurancePane = new CGenDockablePane(T("Flextest Dauerlauf"), 1664, this);
  m_endurance = new kvgui::CFlexDauer(m_endurancePane);
  m_endurance->resize(250, 200);
  // The endurance window opens and closes documents only through these three functions and needs
  // no knowledge of the application. openTimePlot yields nullptr when there is no time-plot
  // template.
  m_endurance->openDocument = [this](const QString& path) { return m_theApp->OpenDocumentFile(path); };
  m_endurance->openTimePlot = [this](const QString& path) -> kvgui::Document* {
    kvgui::DocTemplate* t = m_theApp->docTemplate(CKolvarApp::kTimePlotTemplate);
    return t ? t->openDocumentFile(path) : nullptr;
  };
  m_endurance->closeDocument = [](kvgui::Document* d) { d->closeAllFrames(); };
  m_endurancePane->SetHostedWindow(m_endurance);
  addDockWidget(Qt::LeftDockWidgetArea, m_endurancePane);
  m_endurancePane->hide();
  return true;
}

QString CMainFrame::ExplorerPath() const { return m_explorerPath; }

// Selecting the current folder again does nothing, so the tree is not moved under the user;
// "C:/Data" and "c:/data" count as the same. The path is remembered as given, and only the tree
// gets the cleaned form.
void CMainFrame::SelectExplorerFolder(const QString& dir) {
  if (m_explorerPath.compare(dir, Qt::CaseInsensitive) == 0) return;
  m_explorerPath = dir;
  if (m_explorerBar) m_explorerBar->Pane().ShowFolder(QDir::cleanPath(dir));
}

// Brings the frame of the document's first view to the front, even if the document has several. A
// null document or one without views is ignored.
void CMainFrame::ActivateDocument(kvgui::Document* doc) {
  if (!doc || doc->views().empty()) return;
  if (kvgui::ChildFrame* f = doc->views().front()->frame()) mdiArea()->setActiveSubWindow(f);
  activateWindow();
}

// Used at the start and by the menu. The number is stored in the application first, as the check
// marks of the menu entries compare with it.
void CMainFrame::OnApplicationLook(int id) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_theApp->m_applicationLook = id;
  // The looks of the old program map to the Fusion style with a palette of its colour.
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // Starts from the style's own palette, not from the one in use. Otherwise colours of the
  // previous look would remain, such as the white text of 1660, which `tint` does not set.
  QPalette pal = QApplication::style()->standardPalette();
  auto tint = [&pal](QColor window, QColor button, QColor highlight) {
    pal.setColor(QPalette::Window, window);
    pal.setColor(QPalette::Button, button);
    pal.setColor(QPalette::Highlight, highlight);
  };
  switch (id) {
    case 1654: case 1655: case 1656: break;
    case 1657: tint(QColor(222, 233, 247), QColor(210, 225, 245), QColor(49, 106, 197)); break;
    case 1658: tint(QColor(236, 233, 216), QColor(225, 222, 205), QColor(49, 106, 197)); break;
    case 1660:
      // The dark ground needs light text too, so this look sets five colours instead of the three
      // of `tint`.
      pal.setColor(QPalette::Window, QColor(83, 83, 83));
      pal.setColor(QPalette::WindowText, Qt::white);
      pal.setColor(QPalette::Button, QColor(70, 70, 70));
      pal.setColor(QPalette::ButtonText, Qt::white);
      pal.setColor(QPalette::Highlight, QColor(255, 190, 80));
      break;
    case 1661: tint(QColor(233, 236, 241), QColor(220, 224, 230), QColor(110, 130, 160)); break;
    case 1662: tint(QColor(225, 240, 245), QColor(205, 230, 238), QColor(40, 150, 180)); break;
    default: tint(QColor(214, 229, 245), QColor(197, 218, 243), QColor(59, 125, 210)); break;
  }
  QApplication::setPalette(pal);
  update();
  kv::Profile::user().writeInt("Settings", "ApplicationLook", id);
  QApplication::restoreOverrideCursor();
}

bool CMainFrame::CloseAllDocuments() {
  // Each document is closed as its own window would close it, with the question about
  // unsaved changes; the user may keep one open.
  bool all = true;
  // subWindowList() returns a copy, so windows may disappear while the loop runs. A window that
  // refuses to close does not stop the loop; the others are still asked.
  for (QMdiSubWindow* w : mdiArea()->subWindowList())
    if (!w->close()) all = false;
  // Carries out pending deleteLater calls now, so that closed windows are really gone when the
  // caller goes on and do not wait for the next turn of the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ShowStandardToolbar();
  return all;
}

void CMainFrame::TimePlotClosing() {
  if (m_flexTarget) m_flexTarget();
}

void CMainFrame::AddCompanionWindow(QWidget* w) { m_companions.emplace_back(w); }

void CMainFrame::RemoveCompanionWindow(QWidget* w) {
  for (auto it = m_companions.begin(); it != m_companions.end(); ++it)
    if (*it == w) {
      m_companions.erase(it);
      return;
    }
}

// Companion windows follow the frame: minimised with it, and set to normal size on a change to any
// other state, maximising included. Empty entries in the list are passed over.
void CMainFrame::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange) {
    const bool minimised = windowState() & Qt::WindowMinimized;
    for (auto& w : m_companions)
      if (w) {
        if (minimised)
          w->showMinimized();
        else
          w->showNormal();
      }
  }
  kvgui::MainWindow::changeEvent(e);
}

// Asks first, then closes. Documents are asked through saveModified, other windows with work of
// their own through askToKeepWork, and the first refusal returns before anything is closed.
// Changes that the user saved on the way stay saved.
bool CMainFrame::CloseAllForEnd() {
  // Every question before any window closes: Cancel on any of them closes nothing, and what
  // was answered No is discarded only now that the end goes ahead.
  for (kvgui::Document* d : m_theApp->documents())
    if (!d->saveModified()) return false;
  for (QMdiSubWindow* w : mdiArea()->subWindowList())
    if (auto* work = dynamic_cast<kvgui::UnsavedWork*>(w->widget()); work && !work->askToKeepWork()) return false;
  bool all = true;
  for (QMdiSubWindow* w : mdiArea()->subWindowList()) {
    // The first two kinds have already been asked and close without a second question. Only a
    // window that is neither a document frame nor holds unsaved work gets a plain close(), and
    // only such a one can still refuse and make the result false.
    if (auto* f = qobject_cast<kvgui::ChildFrame*>(w)) f->closeWithoutAsking();
    else if (auto* work = dynamic_cast<kvgui::UnsavedWork*>(w->widget())) work->closeWithoutAsking();
    else if (!w->close()) all = false;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ShowStandardToolbar();
  return all;
}

// A refusal ends the handler before anything is written. The visibility of the explorer and the
// arrangement are stored before the base class closes the window, while the panes still have their
// real state.
void CMainFrame::closeEvent(QCloseEvent* e) {
  if (!CloseAllForEnd()) {
    e->ignore();
    return;
  }
  if (m_explorerPane)
    kv::Profile::user().writeInt("Explorer", "Visible", m_explorerPane->isVisible() ? 1 : 0);
  // Hidden before saveState, so the stored arrangement holds this pane as hidden and the next
  // start does not open it.
  if (m_endurancePane && m_endurancePane->isVisible()) m_endurancePane->hide();
  const QByteArray state = saveState();
  kv::Profile::user().writeBinary(
      "Settings", "Workspace", kv::Profile::Binary(state.begin(), state.end()));
  kvgui::MainWindow::closeEvent(e);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

// Opens the dropped files one after the other; entries that are not local files, such as web
// addresses, are skipped.
void CMainFrame::dropEvent(QDropEvent* e) {
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) m_theApp->openDocumentFile(u.toLocalFile());
}

// Handles only the case that no document window is active any more, and then returns to the
// standard toolbar.
void CMainFrame::onActiveFrameChanged(kvgui::ChildFrame* frame) {
  if (!frame) ShowStandardToolbar();
}

CBrowser_ControlDlg* CMainFrame::HelpViewer() const { return m_helpViewer; }

// Takes plain F1 when the receiving widget belongs to a window other than this one; with Shift,
// Ctrl or Alt the key passes on. A floating pane is such a window of its own. isWidgetType() is
// tested before the cast to QWidget, because the filter also sees objects that are not widgets.
// Returning true ends the handling of the key, so help opens once.
bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
  // Inside the main window the menu's shortcut takes F1; the windows of their own (dialogs, the
  // load-mixing window) do not reach it.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
      static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() != this) {
    OnHelp(static_cast<QWidget*>(watched));
    return true;
  }
  return kvgui::MainWindow::eventFilter(watched, e);
}

void CMainFrame::OnHelp(QWidget* context) {
  const QFileInfo help(m_theApp->m_helpFile);
  // An empty name, a missing file and a file of size 0 are treated alike: the user gets the
  // message and no viewer opens.
  if (m_theApp->m_helpFile.isEmpty() || !help.exists() || help.size() <= 0) {
    kv::userReport().show(kv::LoadString(35600), "INFORMATION", kv::MsgIcon::Warning);
    return;
  }
  // The upper-case comparison covers .htm, .html and any mixture of cases. Such a help file is
  // shown in the program's own viewer at a page that fits the context; any other format goes to
  // the desktop's program at the end, without a page.
  if (m_theApp->m_helpFile.toUpper().contains(".HTM")) {
    // The page of the window the person works in: the widget that took the key, a modal
    // dialog, the widget with the focus (a pane's too), else the active document window.
    if (!context) context = QApplication::activeModalWidget();
    if (!context) context = QApplication::focusWidget();
    if (!context && mdiArea()->activeSubWindow()) context = mdiArea()->activeSubWindow()->widget();
    QString topic = HelpTopicOf(context);
    // A window that takes no focus itself (the chart) leaves the focus where it was, in a pane
    // or nowhere, and a dialog shared by several kinds of documents (a colour, a scale) has no
    // page of its own: the page is that of the active document window.
    // The focus on the frame of a window in the work area (the trend window, clicked) is in that
    // window too.
    if (topic.isEmpty())
      if (QMdiSubWindow* active = mdiArea()->activeSubWindow()) {
        auto* frame = qobject_cast<kvgui::ChildFrame*>(active);
        // For a document frame the topic is taken from its view, for any other window in the work
        // area from the widget inside it.
        topic = HelpTopicOf(frame ? frame->view() : active->widget());
      }
    // Without a document a shared dialog (a colour's) belongs to the program's basics.
    if (topic.isEmpty() && context && context != this && context->window() != this) topic = QStringLiteral("basics");
    const QString page = HelpPageFor(help.absoluteFilePath(), topic, m_theApp->Language().satelliteLoaded());
    // A new viewer each time; the frame remembers the last one until it closes. Over a modal
    // dialog it belongs to the dialog, so that it can be used while the dialog is open.
    auto* viewer = new CBrowser_ControlDlg(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this);
    viewer->SetUrl(page);
    viewer->Create();
    viewer->show();
    m_helpViewer = viewer;
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(help.absoluteFilePath()));
}

void CMainFrame::OnOptions() {
  // Blocks until the sheet is closed. The logo is then looked up again in every case, also after
  // Cancel, by the same test as in the constructor.
  m_optionsSheet->doModal();
  // The logo may have changed on OK or Apply; printing asks the flag.
  m_theApp->m_logoAvailable = !kvgui::LoadCompanyLogo({}, false).isNull();
}
