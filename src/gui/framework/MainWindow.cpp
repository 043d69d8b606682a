/*
 * Runs the MDI window: it routes commands along the active view's chain, switches the menu bar to
 * the active document's kind, and lays out the child windows. An activation in the MDI area
 * reaches frameActivated, which tells the view, picks the menu list and then refreshes the router.
 * Merged menu lists are made by mergeMenus and cached in the DocTemplate, while the window's own
 * list is m_framePopups. Layout works in viewport coordinates from windowArea, and cascading and
 * the placing of new frames share the same size and step rules.
 */
#include "gui/framework/MainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <set>

#include "gui/framework/Application.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/Document.h"
#include "platform/LargeMemory.h"

namespace kvgui {

MainWindow::MainWindow(Application* app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_mdi(new QMdiArea(this)) {
  setCentralWidget(m_mdi);
  m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The active view is looked up when the chain is asked for, so commands follow the activation.
  // Without an active child frame the first two entries are null.
  m_router.setChain([this]() -> std::vector<CommandTarget*> {
    View* v = activeView();
    Document* d = v ? v->document() : nullptr;
    return {v, d, this, m_app};
  });
  connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::frameActivated);
  if (app) app->setMainWindow(this);
  // The large arrays a long run leaves are kept as they are for the next run of a series; once
  // the program has waited a while without taking them, they go back to the system's reclaim,
  // so an idle program does not hold the memory of its last run.
  auto* trim = new QTimer(this);
  trim->setInterval(std::chrono::seconds(20));
  connect(trim, &QTimer::timeout, this,
          [] { kv::LargeMemory::instance().markIdleFree(std::chrono::seconds(20)); });
  trim->start();
}

MainWindow::~MainWindow() {
  // Listening stops first, so that activations sent while the child windows are destroyed do not
  // reach this half-destroyed object.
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
  if (!menu) return m_router.addCommand(id, text);
  QAction* a = m_router.addEntry(id, text, key, menu);
  menu->addAction(a);
  return a;
}

QString MainWindow::menuKey(const QString& title) {
  QString k = title;
  k.remove('&');
  return k.trimmed().toLower();
}

// Both marks are read in mergeMenus. They have to be set before a kind's menu is first shown,
// since the template keeps the merged list.
void MainWindow::placeAtEnd(QMenu* popup) { popup->setProperty("kvguiMenuAtEnd", true); }

void MainWindow::showWithoutDocumentsOnly(QMenu* popup) { popup->setProperty("kvguiFrameOnly", true); }

namespace {

// Gives -1 for separators, submenus and actions whose data is not a number; mergeMenus then never
// takes such an entry for a duplicate.
int commandOf(const QAction* a) {
  bool ok = false;
  const int id = a->data().toInt(&ok);
  return ok && !a->isSeparator() && !a->menu() ? id : -1;
}

}  // namespace

QList<QMenu*> MainWindow::mergeMenus(const QList<QMenu*>& own) {
  // Which window popup each popup of the kind joins.
  std::vector<int> joins(static_cast<std::size_t>(own.size()), -1);
  for (int i = 0; i < own.size(); ++i)
    for (int f = 0; f < m_framePopups.size(); ++f)
      if (!m_framePopups[f]->property("kvguiFrameOnly").toBool() &&
          menuKey(own[i]->title()) == menuKey(m_framePopups[f]->title()))
        joins[i] = f;

  const int place = m_documentMenuPlace ? int(m_framePopups.indexOf(m_documentMenuPlace)) : -1;
  // Slot f collects the popups that stand before window popup f; the one extra slot at the end
  // takes those that follow all window popups.
  std::vector<QList<QMenu*>> before(static_cast<std::size_t>(m_framePopups.size()) + 1);
  std::vector<QMenu*> merged(static_cast<std::size_t>(m_framePopups.size()), nullptr);
  QList<QMenu*> pending, atEnd;
  for (int i = 0; i < own.size(); ++i) {
    QMenu* m = own[i];
    if (m->property("kvguiMenuAtEnd").toBool()) {
      atEnd << m;
      continue;
    }
    const int f = joins[i];
    if (f < 0) {
      pending << m;
      continue;
    }
    // With window popups File, View, Help, the document place at View, and a kind with A, File, B,
    // Help, C: A goes before File, B before Help, and C, left over at the end, before View. The
    // bar reads A, File, C, View, B, Help.
    before[f] += pending;
    pending.clear();
    // The kind's entries first, then the window's other commands.
    QMenu* frame = m_framePopups[f];
    // The joined popup is a new one that shares the actions of both sources, so the window's own
    // popup stays unchanged for the time when no document is active.
    QMenu* joined = makePopup(m->title());
    std::set<int> ids;
    for (QAction* a : m->actions()) {
      joined->addAction(a);
      ids.insert(commandOf(a));
    }
    QList<QAction*> rest;
    for (QAction* a : frame->actions()) {
      if (a->isSeparator()) {
        // A separator is taken only after a kept command, so dropping duplicates leaves no leading
        // or doubled separators.
        if (!rest.isEmpty() && !rest.back()->isSeparator()) rest << a;
        continue;
      }
      const int id = commandOf(a);
      if (id >= 0 && ids.count(id)) continue;
      rest << a;
    }
    while (!rest.isEmpty() && rest.back()->isSeparator()) rest.removeLast();
    if (!rest.isEmpty()) {
      if (!joined->actions().isEmpty() && !joined->actions().back()->isSeparator())
        joined->addSeparator();
      joined->addActions(rest);
    }
    merged[static_cast<std::size_t>(f)] = joined;
  }
  before[place >= 0 ? static_cast<std::size_t>(place) : before.size() - 1] += pending;

  QList<QMenu*> out;
  for (int f = 0; f < m_framePopups.size(); ++f) {
    // The waiting popups are added before the frame-only check; those placed in front of a skipped
    // window popup still appear.
    out += before[static_cast<std::size_t>(f)];
    if (m_framePopups[f]->property("kvguiFrameOnly").toBool()) continue;
    out << (merged[static_cast<std::size_t>(f)] ? merged[static_cast<std::size_t>(f)]
                                                : m_framePopups[f]);
  }
  out += before.back();
  out += atEnd;
  return out;
}

QRect MainWindow::windowArea() const {
  // Before the window is first shown its layout has not run; the area's size comes from it.
  if (layout() && !m_mdi->isVisible()) layout()->activate();
  return m_mdi->viewport()->rect();
}

int MainWindow::cascadeStep() const {
  QStyleOptionTitleBar options;
  options.initFrom(this);
  // The result is at least 18, which also keeps the divisions in cascadePoint away from zero.
  return std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, &options, this), 16) + 2;
}

QSize MainWindow::usefulFrameSize(const QWidget* frame, const QRect& area) const {
  const QSize wish = frame->sizeHint().expandedTo(frame->minimumSizeHint());
  // In an area 1000 wide, a wish of 400 gives 600 and a wish of 1200 gives 1000.
  const int w = std::min(std::max(wish.width(), area.width() * 3 / 5), area.width());
  const int h = std::min(std::max(wish.height(), area.height() * 3 / 5), area.height());
  return {w, h};
}

namespace {

// The top-left corner of cascade position `k` for a window of `size`: steps of `step`, wrapped
// so that the window stays inside `area`.
QPoint cascadePoint(int k, const QSize& size, const QRect& area, int step) {
  const int roomX = (area.width() - size.width()) / step;
  const int roomY = (area.height() - size.height()) / step;
  // An area of 800 x 600, a window of 480 x 360 and a step of 25 give room for 12 and 9 steps, so
  // 10 positions; the eleventh window starts again at the top left. The lower limit of 1 keeps the
  // modulo valid when there is no room at all.
  const int positions = std::max(1, std::min(roomX, roomY) + 1);
  const int i = k % positions;
  return area.topLeft() + QPoint(i * step, i * step);
}

}  // namespace

void MainWindow::placeNewFrame(ChildFrame* frame) {
  const QRect area = windowArea();
  // An area this small gives no useful size, so the frame keeps the geometry it has.
  if (area.width() < 50 || area.height() < 50) return;
  int open = 0;
  for (QMdiSubWindow* w : m_mdi->subWindowList())
    if (w != frame && w->isVisible() && !w->isMinimized()) ++open;
  const QSize size = usefulFrameSize(frame, area);
  frame->setGeometry(QRect(cascadePoint(open, size, area, cascadeStep()), size));
}

void MainWindow::cascadeWindows() {
  const QRect area = windowArea();
  int k = 0;
  // Stacking order runs from the bottom window to the top one, so the topmost window takes the
  // last step and covers no title bar of the others.
  for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::StackingOrder)) {
    if (w->isMinimized() || w->isHidden()) continue;
    if (w->isMaximized()) w->showNormal();
    const QSize size = usefulFrameSize(w, area);
    w->setGeometry(QRect(cascadePoint(k++, size, area, cascadeStep()), size));
  }
  if (QMdiSubWindow* active = m_mdi->activeSubWindow()) active->raise();
}

void MainWindow::tileWindows() {
  const QRect area = windowArea();
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder))
    if (!w->isMinimized() && !w->isHidden()) windows << w;
  const int n = static_cast<int>(windows.size());
  if (n == 0) return;
  // The smallest square grid that holds all windows sets the columns, and only the rows needed are
  // used: 5 windows give 3 columns and 2 rows, with 2 windows in the last row.
  int cols = 1;
  while (cols * cols < n) ++cols;
  const int rows = (n + cols - 1) / cols;
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    if (w->isMaximized()) w->showNormal();
    const int r = i / cols, c = i % cols;
    // The last row shares the width among its windows.
    const int inRow = r == rows - 1 ? n - r * cols : cols;
    // Both edges are computed from the full width, so neighbouring cells meet exactly and rounding
    // loses no pixel: 1000 over 3 columns gives edges at 0, 333, 666 and 1000.
    const int x0 = area.left() + area.width() * c / inRow;
    const int x1 = area.left() + area.width() * (c + 1) / inRow;
    const int y0 = area.top() + area.height() * r / rows;
    const int y1 = area.top() + area.height() * (r + 1) / rows;
    QRect cell(x0, y0, x1 - x0, y1 - y0);
    // A window that cannot be as small as its cell keeps its minimum and stays in the area.
    const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
    // The area limit is applied last and wins over the window's minimum size.
    QSize size = cell.size().expandedTo(least).boundedTo(area.size());
    QPoint at = cell.topLeft();
    // QRect::right() is the last column inside, hence the + 1. In an area 1000 wide starting at 0,
    // a window of 400 meant for x = 666 moves back to 600.
    at.setX(std::min(at.x(), area.right() + 1 - size.width()));
    at.setY(std::min(at.y(), area.bottom() + 1 - size.height()));
    w->setGeometry(QRect(at, size));
  }
}

void MainWindow::arrangeIcons() {
  const QRect area = windowArea();
  // y is the lower edge of the current row, one past the area's last line; rows are filled from
  // the left and stacked upwards.
  int x = area.left(), y = area.bottom() + 1;
  int rowHeight = 0;
  for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
    if (!w->isMinimized()) continue;
    const QSize s = w->size();
    // The first window of a row never wraps, so one wider than the area does not leave an empty
    // row beneath it.
    if (x > area.left() && x + s.width() > area.right() + 1) {
      x = area.left();
      y -= rowHeight;
      rowHeight = 0;
    }
    rowHeight = std::max(rowHeight, s.height());
    w->move(x, std::max(area.top(), y - s.height()));
    x += s.width();
  }
}

void MainWindow::setWindowMenu(QMenu* menu) {
  // The list is rebuilt each time the menu opens, so closed windows and changed titles need no
  // tracking in between.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(menu); });
}

void MainWindow::fillWindowList(QMenu* menu) {
  // Removes the separator and entries of the last opening; the menu's fixed entries are not in
  // this list and stay.
  for (QAction* a : m_windowEntries) {
    menu->removeAction(a);
    delete a;
  }
  m_windowEntries.clear();
  const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  m_windowEntries << menu->addSeparator();
  QMdiSubWindow* active = m_mdi->activeSubWindow();
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* w = windows[i];
    const QString title = w->windowTitle();
    // Only the first nine entries get a digit as keyboard shortcut, such as "&1"; from the tenth
    // on the number is plain text.
    QAction* a = menu->addAction(i < 9 ? QString("&%1 %2").arg(i + 1).arg(title)
                                       : QString("%1 %2").arg(i + 1).arg(title));
    a->setCheckable(true);
    a->setChecked(w == active);
    // The window may be gone by the time its entry is chosen; the guarded pointer is null then and
    // the choice does nothing.
    QPointer<QMdiSubWindow> target(w);
    connect(a, &QAction::triggered, this, [this, target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      m_mdi->setActiveSubWindow(target);
    });
    m_windowEntries << a;
  }
}

QMenu* MainWindow::addPopup(const QString& title) {
  QMenu* m = makePopup(title);
  m_framePopups << m;
  menuBar()->addMenu(m);
  // The bar now shows the window's own list, and noting this lets showMenus skip a needless
  // rebuild.
  m_shownMenus = &m_framePopups;
  return m;
}

QMenu* MainWindow::makePopup(const QString& title) {
  auto* m = new QMenu(title, this);
  m_router.watchMenu(m);
  return m;
}

void MainWindow::showMenus(const QList<QMenu*>& popups) {
  // Lists are compared by address, not by content. The pointer is kept after the call, so the
  // argument has to be a lasting member such as m_framePopups or a template's list, never a
  // temporary.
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
  // A repeated activation of the same view is not reported again. The guarded pointer turns null
  // when the view is destroyed, so a new view at the same address still counts as a change.
  if (now != m_lastActive) {
    m_lastActive = now;
    if (now) now->onActivateView(true);
  }
  // The menu of the active document's kind, or the window's own.
  Document* d = now ? now->document() : nullptr;
  DocTemplate* t = d ? d->docTemplate() : nullptr;
  const QList<QMenu*>* menus = t ? &t->menus(*this) : nullptr;
  // A document without a template, or a kind with no popups, falls back to the window's own menu.
  showMenus(menus && !menus->isEmpty() ? *menus : m_framePopups);
  onActiveFrameChanged(f);
  // The refresh comes last, when the menu bar and the derived window have already switched to the
  // new frame.
  m_router.updateAll();
}

}  // namespace kvgui
