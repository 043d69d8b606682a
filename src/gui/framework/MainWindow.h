#pragma once
// The main window of the framework: a QMainWindow with an MDI area, the command router and its
// chain (active view, its document, this window, the application).
#include <QMainWindow>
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

  // A menu entry for a command; the router decides its state when the menu opens.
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
  QPointer<View> m_lastActive;
  QList<QMenu*> m_framePopups;
  const QList<QMenu*>* m_shownMenus = nullptr;
};

}  // namespace kvgui
