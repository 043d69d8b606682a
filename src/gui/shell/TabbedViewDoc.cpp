/*
 * Builds a view whose whole area is a tab widget with a label, a flex test view and a scrollable
 * painted area. The constructor creates all pages once, and Qt's parent ownership frees them with
 * the view. The context menu doesn't depend on the current tab: its commands come from the main
 * frame's router.
 */
#include "gui/shell/TabbedViewDoc.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/flextest/FlexDauerView.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
}  // namespace

CView4::CView4(QWidget* parent) : QWidget(parent) { setFixedSize(1000, 1000); }

void CView4::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  p.setPen(palette().color(QPalette::Text));
  // drawText takes the baseline, so adding the ascent puts the top of the text at y = 30.
  p.drawText(QPoint(130, 30 + p.fontMetrics().ascent()), "This is a scroll view");
}

CTabbedViewView::CTabbedViewView(kvgui::Document* doc) : kvgui::View(doc) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_tabs = new QTabWidget(this);
  layout->addWidget(m_tabs);
  auto* project = new QLabel(T("Kein Projekt zugeordnet."), m_tabs);
  project->setAlignment(Qt::AlignCenter);
  m_tabs->addTab(project, "Project");
  // The monitor of the tab stays inactive: the tabbed document hands it no project.
  m_tabs->addTab(new kvgui::CFlexDauerView(m_tabs), "Flextest");
  auto* scroll = new QScrollArea(m_tabs);
  // The scroll area takes ownership of this parentless widget. Its fixed size gives the scroll
  // bars their range.
  scroll->setWidget(new CView4);
  m_tabs->addTab(scroll, "ScrollView");
}

void CTabbedViewView::contextMenuEvent(QContextMenuEvent* e) {
  CKolvarApp* app = CKolvarApp::instance();
  CMainFrame* main = app ? app->MainFrame() : nullptr;
  if (!main) return;
  QMenu menu(this);
  for (int id : {57635, 57634, 57637}) menu.addAction(main->router().action(id));
  main->router().updateMenu(&menu);
  menu.exec(e->globalPos());
}
