#pragma once
#include <memory>
// CMainFrame: the program's one top-level window: menu bar, the document-kind toolbars of which
// at most one is shown, the status bar with its panes, the docking panes (tint sliders, values,
// explorer, endurance monitor) and the visual style.
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gui/framework/MainWindow.h"

class CKolvarApp;
class CGenDockablePane;
namespace kvgui {
class CTPWert;
class CFlexDauer;
}
class QComboBox;
class QLabel;
class QToolBar;

class CBrowser_ControlDlg;
class CSizingTreeBar;
class CExtPropertySheet;

class CMainFrame : public kvgui::MainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(CKolvarApp* app);
  ~CMainFrame() override;

  // Builds menus, status bar, toolbars and panes; false when a part cannot be made.
  bool Create();

  void ShowStandardToolbar() { ShowToolbar(242); }
  // The help viewer opened last (F1, "Hilfethemen"), while it is open.
  CBrowser_ControlDlg* HelpViewer() const;
  void ShowTimePlotToolbar() { ShowToolbar(387); }
  void ShowFrequencyToolbar();
  void ShowFrequencyProjectToolbar() { ShowToolbar(386); }
  void ShowCountingToolbar() { ShowToolbar(10); }
  void ShowOneDimToolbar() { ShowToolbar(240); }
  void ShowThreeDimToolbar() { ShowToolbar(9); }
  void ShowWaterfallToolbar() { ShowToolbar(229); }
  void ShowGraphicsToolbar() { ShowToolbar(16); }
  void ShowChartToolbar() { ShowToolbar(21); }
  void HideDocToolbars();
  // Shows the document toolbar of a resource number (the frequency toolbar with its box).
  void ShowDocToolbar(int resource);
  // The resource number of the document toolbar shown, 0 when none.
  int VisibleToolbar() const;
  QToolBar* Toolbar(int resource) const;

  QString GetSpectrumKind() const;
  void SelectDefaultSpectrumKind();
  // A pane of the status bar by its number (33330-33334, 142 date, 143 time); null before the
  // status bar exists.
  QLabel* StatusPane(int id) const;
  void showDocumentToolbar(int resource) override { ShowDocToolbar(resource); }
  QLabel* statusPane(int id) const override { return StatusPane(id); }
  // Turns a program pane (33330-33334) on with a text, or off with an empty one.
  void SetPaneText(int id, const QString& text);

  void SetFlexTestTarget(std::function<void()> resetTrendPlot) { m_flexTarget = std::move(resetTrendPlot); }
  void ClearFlexTestTarget() { m_flexTarget = nullptr; }
  // A time-plot document is closing: the endurance monitor resets its trend plot.
  void TimePlotClosing();
  void AddCompanionWindow(QWidget* w);
  void RemoveCompanionWindow(QWidget* w);

  // The folder the explorer shows (with a trailing separator), and selecting one.
  QString ExplorerPath() const;
  void SelectExplorerFolder(const QString& dir);
  CGenDockablePane* ExplorerPane() const { return m_explorerPane; }
  CSizingTreeBar* ExplorerBar() const { return m_explorerBar; }
  CGenDockablePane* ValuesPane() const { return m_valuesPane; }
  // The value pane's window: the plot cursor's readout.
  kvgui::CTPWert* ValueWindow() const { return m_valueWindow; }
  CGenDockablePane* EndurancePane() const { return m_endurancePane; }
  // The one endurance monitor, hosted in that pane from the frame's creation on.
  kvgui::CFlexDauer* EnduranceMonitor() const { return m_endurance; }
  // "FlexTest Überwachung" (33228): a new monitored project, then its settings as MDI child.
  void OnNewFlexTestProject();

  void ActivateDocument(kvgui::Document* doc);
  void OnApplicationLook(int id);
  // "Alle Schliessen": closes every document, asking about unsaved changes; false when the
  // user kept one open.
  bool CloseAllDocuments();
  // The program's end: every unsaved document is asked about first, then every window closes;
  // false (nothing closed by a question) when the person cancelled or a save failed.
  bool CloseAllForEnd();
  bool ShowToolbarsFlag() const { return m_showToolbars; }

  // The command line's conversions (its private messages 0x513 "tcon" and 0x514 "datkonv"):
  // convert with the progress window and return the exit status the program ends with.
  int OnTextConversion(const std::string& text);
  int OnDataConversion(const std::string& text);
  // The command line's "help".
  void ShowHelpContext(unsigned /*context*/) { OnHelp(); }

 protected:
  void closeEvent(QCloseEvent* e) override;
  // F1 in a window of its own (a dialog), which the menu's shortcut does not reach.
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void onActiveFrameChanged(kvgui::ChildFrame* frame) override;

 private:
  void ShowToolbar(int resource);
  void CreateMenus();
  void CreateStatusBar();
  void CreateDocToolbars();
  void FillToolbar(int resource);
  bool CreatePanes();
  void RegisterFrameCommands();
  void BuildLanguageMenu();
  void UpdateClock();
  // The help page of `context`'s subsystem (the window in front when none is given).
  void OnHelp(QWidget* context = nullptr);
  void OnOptions();

  CKolvarApp* m_theApp;
  std::map<int, QToolBar*> m_toolbars;
  std::map<int, QLabel*> m_panes;
  QPointer<QComboBox> m_spectrumKind;
  CGenDockablePane* m_valuesPane = nullptr;
  kvgui::CTPWert* m_valueWindow = nullptr;
  CGenDockablePane* m_explorerPane = nullptr;
  CGenDockablePane* m_endurancePane = nullptr;
  kvgui::CFlexDauer* m_endurance = nullptr;
  CGenDockablePane* m_sliderPane = nullptr;
  CSizingTreeBar* m_explorerBar = nullptr;
  QString m_explorerPath;
  QMenu* m_languageMenu = nullptr;
  int m_explorerShown = 1;
  bool m_showToolbars = true;
  bool m_statusBarCreated = false;
  std::function<void()> m_flexTarget;
  std::vector<QPointer<QWidget>> m_companions;
  // The options sheet lives as long as the frame, so its pages keep their values between
  // openings; the help viewer is remembered until it closes.
  std::unique_ptr<CExtPropertySheet> m_optionsSheet;
  QPointer<CBrowser_ControlDlg> m_helpViewer;
};
