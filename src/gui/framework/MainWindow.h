#pragma once
// The main window of the framework: a QMainWindow with an MDI area, the command router and its
// chain (active view, its document, this window, the application).
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include "gui/framework/CommandRouter.h"
#include "gui/framework/Document.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace kvgui {

class Application;
class ChildFrame;
class Document;

class MainWindow : public QMainWindow, public CommandTarget {
  Q_OBJECT
 public:
  explicit MainWindow(Application* app, QWidget* parent = nullptr);
  ~MainWindow() override;

  QMdiArea* mdiArea() const { return m_mdi; }
  CommandRouter& router() { return m_router; }
  Application* application() const { return m_app; }

  ChildFrame* activeFrame() const;
  View* activeView() const;
  Document* activeDocument() const;

  // A menu entry for a command, with its own text; the router decides its state when the menu
  // opens. Without a menu the command's action is returned.
  QAction* addCommand(QMenu* menu, int id, const QString& text, const QKeySequence& key = {});
  QMenu* addPopup(const QString& title);
  // A popup for a document kind's menu, not shown in the main window's own menu.
  QMenu* makePopup(const QString& title);
  // The popups of the main window's own menu, shown while no document kind brings its own.
  const QList<QMenu*>& framePopups() const { return m_framePopups; }

  // The toolbar of a document kind by its resource number, and a status-bar pane by its
  // number, for views whose library lies below the program's own main window; none here.
  virtual void showDocumentToolbar(int /*resource*/) {}
  virtual QLabel* statusPane(int /*id*/) const { return nullptr; }

  // The menu bar of a document kind: its own popups merged with the window's own.
  //  - A popup whose title the window's menu has too (compared without '&' and case) becomes
  //    one popup at the window's place: the kind's entries, then, after a separator, the
  //    window's entries of commands the kind's popup does not have.
  //  - The kind's other popups stand before the window popup that the next merged popup of the
  //    kind takes; those after the last merged one stand before the window's document-menu
  //    place (setDocumentMenuPlace), or at the end when there is none.
  //  - A popup marked with placeAtEnd stands after all others.
  //  - A window popup marked with showWithoutDocumentsOnly is in no kind's bar.
  // So a kind lists only what is its own, and no title is shown twice.
  QList<QMenu*> mergeMenus(const QList<QMenu*>& own);
  void setDocumentMenuPlace(QMenu* windowPopup) { m_documentMenuPlace = windowPopup; }
  static void placeAtEnd(QMenu* popup);
  static void showWithoutDocumentsOnly(QMenu* popup);
  // A menu title as titles are compared: without '&' and surrounding blanks, in lower case.
  static QString menuKey(const QString& title);

  // Window layout. Every rule keeps each window inside the visible part of the MDI area.
  // A new document window opens at a useful size (its view's wish, at least three fifths of
  // the area, at most the area) and cascaded below and right of the windows already open,
  // starting again at the top left where the next step would leave the area.
  void placeNewFrame(ChildFrame* frame);
  // Cascade: the open windows (minimised ones aside) in steps of a title bar, each of the size
  // a new window gets, so that every title bar shows. Tile: the area split into a grid of
  // equal cells, one window in each. Arrange icons: the minimised windows in rows at the
  // bottom.
  void cascadeWindows();
  void tileWindows();
  void arrangeIcons();
  // The visible part of the MDI area, in its viewport's coordinates.
  QRect windowArea() const;

  // The window menu: below its own entries it lists the open windows, the active one checked;
  // choosing one activates it.
  void setWindowMenu(QMenu* menu);

 protected:
  virtual void onActiveFrameChanged(ChildFrame* /*frame*/) {}
  // Stops listening to the MDI area; a derived window calls it first in its destructor.
  void detachMdi();

 private:
  void frameActivated(QMdiSubWindow* w);

  Application* m_app;
  QMdiArea* m_mdi;
  CommandRouter m_router;
  void showMenus(const QList<QMenu*>& popups);
  void fillWindowList(QMenu* menu);
  QSize usefulFrameSize(const QWidget* frame, const QRect& area) const;
  int cascadeStep() const;
  QPointer<View> m_lastActive;
  QList<QMenu*> m_framePopups;
  QPointer<QMenu> m_documentMenuPlace;
  QList<QAction*> m_windowEntries;
  const QList<QMenu*>* m_shownMenus = nullptr;
};

}  // namespace kvgui
