/*
 * Hosts one tree as a child widget without a layout, so the constructor and every resizeEvent have
 * to set the tree's geometry themselves.
 */
#include "gui/explorer/TreeExplorer.h"

#include "gui/explorer/DirTreeCtrl.h"

CTreeExplorer::CTreeExplorer(QWidget* parent) : QWidget(parent), m_tree(new CDirTreeCtrl(this)) {
  m_tree->setObjectName(QString::number(kTreeControlId));
  m_tree->setRootIsDecorated(true);
  m_tree->DisplayTree(QString(), true);
  m_tree->setGeometry(rect());
}

void CTreeExplorer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_tree->setGeometry(rect());
}
