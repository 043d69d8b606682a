#include "gui/framework/MainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

#include "gui/framework/Application.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/Document.h"

namespace kvgui {

MainWindow::MainWindow(Application* app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_mdi(new QMdiArea(this)) {
  setCentralWidget(m_mdi);
  m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_router.setChain([this]() -> std::vector<CommandTarget*> {
    View* v = activeView();
    Document* d = v ? v->document() : nullptr;
    return {v, d, this, m_app};
  });
  connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::frameActivated);
  if (app) app->setMainWindow(this);
}

MainWindow::~MainWindow() {
  detachMdi();
  if (m_app && m_app->mainWindow() == this) m_app->setMainWindow(nullptr);
}

ChildFrame* MainWindow::activeFrame() const {
  return qobject_cast<ChildFrame*>(m_mdi->activeSubWindow());
}

View* MainWindow::activeView() const {
  ChildFrame* f = activeFrame();
  return f ? f->view() : nullptr;
}

Document* MainWindow::activeDocument() const {
  View* v = activeView();
  return v ? v->document() : nullptr;
}

QAction* MainWindow::addCommand(QMenu* menu, int id, const QString& text,
                                const QKeySequence& key) {
  QAction* a = m_router.addCommand(id, text, key);
  if (menu) menu->addAction(a);
  return a;
}

QMenu* MainWindow::addPopup(const QString& title) {
  QMenu* m = makePopup(title);
  m_framePopups << m;
  menuBar()->addMenu(m);
  m_shownMenus = &m_framePopups;
  return m;
}

QMenu* MainWindow::makePopup(const QString& title) {
  auto* m = new QMenu(title, this);
  m_router.watchMenu(m);
  return m;
}

void MainWindow::showMenus(const QList<QMenu*>& popups) {
  if (m_shownMenus == &popups) return;
  m_shownMenus = &popups;
  menuBar()->clear();
  for (QMenu* m : popups) menuBar()->addMenu(m);
}

void MainWindow::detachMdi() {
  // The MDI area tells of activations while its windows go; this window no longer listens.
  disconnect(m_mdi, nullptr, this, nullptr);
}

void MainWindow::frameActivated(QMdiSubWindow* w) {
  auto* f = qobject_cast<ChildFrame*>(w);
  View* now = f ? f->view() : nullptr;
  if (now != m_lastActive) {
    m_lastActive = now;
    if (now) now->onActivateView(true);
  }
  // The menu of the active document's kind, or the window's own.
  Document* d = now ? now->document() : nullptr;
  DocTemplate* t = d ? d->docTemplate() : nullptr;
  const QList<QMenu*>* menus = t ? &t->menus(*this) : nullptr;
  showMenus(menus && !menus->isEmpty() ? *menus : m_framePopups);
  onActiveFrameChanged(f);
  m_router.updateAll();
}

}  // namespace kvgui
