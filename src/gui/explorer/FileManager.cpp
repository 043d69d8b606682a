/*
 * Builds a file tree beside a text pane and keeps the text in step with the tree's current entry.
 * The constructor connects currentItemChanged before onInitDialog fills the tree, so a change of
 * the current entry during filling already reaches the label. Drags are answered only when they
 * start in the tree itself, and a drop ends in DropAt, which expands a folder and moves nothing.
 */
#include "gui/explorer/FileManager.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/project/ExplorerEntries.h"
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
}  // namespace

CFileselect::CFileselect(QWidget* parent) : kvgui::DialogBase(194, parent) {}

CFileManagerTree::CFileManagerTree(QWidget* parent) : CDirTreeCtrl(parent) {
  setObjectName("956");
}

// Empty space gives a null item and a path that is not a folder fails the isDir test; in both
// cases the tree stays as it is.
void CFileManagerTree::DropAt(const QPoint& pos) {
  QTreeWidgetItem* item = itemAt(pos);
  if (item && QFileInfo(GetItemPath(item)).isDir()) item->setExpanded(true);
}

// The base class handler is not called, so its own checks of the entry under the cursor cannot
// turn the drag down.
void CFileManagerTree::dragMoveEvent(QDragMoveEvent* e) {
  // Any entry of this tree may be dragged over any other; nothing leaves its place.
  if (e->source() == this) {
    e->setDropAction(Qt::MoveAction);
    e->accept();
  } else {
    e->ignore();
  }
}

void CFileManagerTree::dropEvent(QDropEvent* e) {
  if (e->source() != this) {
    e->ignore();
    return;
  }
  DropAt(e->position().toPoint());
  // Told as ignored, so that the drag's source deletes nothing.
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
}

CFileManager::CFileManager(QWidget* parent) : kvgui::DialogBase(304, parent) {
  setWindowTitle(T("File Manager"));
  m_tree = new CFileManagerTree(this);
  m_tree->setMinimumSize(320, 360);
  auto* frame = new QGroupBox(this);
  frame->setObjectName("959");
  m_info = new QLabel(frame);
  m_info->setObjectName("960");
  m_info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  m_info->setMinimumWidth(200);
  auto* inner = new QVBoxLayout(frame);
  inner->addWidget(m_info);
  auto* row = new QHBoxLayout;
  row->addWidget(m_tree, 2);
  row->addWidget(frame, 1);
  body()->addLayout(row, 1);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
}

bool CFileManager::onInitDialog() {
  m_tree->DisplayTree(QString(), true);
  return true;
}

QString CFileManager::Description() const { return m_info->text(); }

// Without a current item the text is cleared. The step up to the parent has to come before
// RealPath, because the description is made from that path.
void CFileManager::OnSelectionChanged() {
  QTreeWidgetItem* item = m_tree->currentItem();
  // A channel entry is described by its file.
  if (item && m_tree->IsChannelEntry(item)) item = item->parent();
  m_info->setText(item ? QString::fromStdString(
                             DescribeFileEntry(m_tree->RealPath(item).toStdString()))
                       : QString());
}
