/*
 * Keeps one grid widget fitted over a placeholder or a rectangle of a dialog and passes on its
 * notifications. Until CreateOnControl or CreateAt has set m_created, moves and notifications are
 * dropped; after that both calls return true at once without moving the table. With a placeholder,
 * an event filter turns its moves and resizes into MoveToControl, and its id and pointer label the
 * signals sent on.
 */
#include "gui/grid/GridDlg.h"

#include <QKeyEvent>
#include <QVariant>

namespace kvgui {

int ControlIdOf(const QWidget* widget) {
  if (!widget) return -1;
  const QVariant v = widget->property("controlId");
  return v.isValid() ? v.toInt() : -1;
}

void SetControlId(QWidget* widget, int id) {
  if (widget) widget->setProperty("controlId", id);
}

QPushButton* MakeDialogButton(QWidget* parent, int id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  SetControlId(b, id);
  b->setAutoDefault(false);
  return b;
}

// Grid is a child of this widget, so Qt deletes it. The explicit hide() keeps the table from
// appearing with its parent before it has been placed.
CGridDlg::CGridDlg(QWidget* parent) : QWidget(parent), Grid(new GridWidget(this)) {
  AttachGrid(*Grid);
  SetControlId(Grid, kGridControlId);
  hide();
  connect(Grid, &GridWidget::notification, this, &CGridDlg::onGridNotification);
}

CGridDlg::~CGridDlg() = default;

bool CGridDlg::CreateOnControl(QWidget* placeholder, QWidget* parent) {
  if (m_created) return true;
  if (!placeholder || !parent) return false;
  setParent(parent);
  // MoveToControl returns at once while m_created is false, so the flag is set first. setParent
  // hides the widget, hence the show() at the end.
  m_created = true;
  PlaceholderId = ControlIdOf(placeholder);
  PlaceholderWnd = placeholder;
  placeholder->installEventFilter(this);
  MoveToControl(placeholder);
  raise();
  show();
  return true;
}

bool CGridDlg::CreateAt(const QRect& rect, QWidget* parent) {
  if (m_created) return true;
  if (!parent) return false;
  setParent(parent);
  m_created = true;
  MoveTo(rect);
  show();
  return true;
}

void CGridDlg::MoveToControl(QWidget* control) {
  if (!m_created || !control) return;
  QRect r = control->geometry();
  // With different parents the corner goes through the window's coordinates: (10, 20) in a box at
  // (100, 50), for a table parent at (5, 5), gives (105, 65). Both parents must be in one window.
  if (control->parentWidget() != parentWidget() && control->parentWidget() && parentWidget())
    r.moveTopLeft(control->parentWidget()->mapTo(parentWidget()->window(), r.topLeft()) -
                  parentWidget()->mapTo(parentWidget()->window(), QPoint(0, 0)));
  setGeometry(r);
  Grid->setGeometry(0, 0, r.width(), r.height());
  update();
}

void CGridDlg::MoveTo(const QRect& rect, QWidget* second) {
  if (!m_created) return;
  if (second) second->setGeometry(rect);
  setGeometry(rect);
  Grid->setGeometry(0, 0, rect.width(), rect.height());
}

void CGridDlg::Repaint() { Grid->viewport()->update(); }

bool CGridDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PlaceholderWnd.data() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    MoveToControl(PlaceholderWnd.data());
  return QWidget::eventFilter(watched, event);
}

void CGridDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Grid->setGeometry(0, 0, width(), height());
}

void CGridDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Kept here so that the owner's default and cancel buttons never see them.
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void CGridDlg::onGridNotification(int code, CCellID cell) {
  if (code != kGridCellModified && code != kGridFocusLeaving && code != kGridDoubleClick) return;
  if (!m_created) return;
  // A placeholder without a control id also gives -1, and then this widget is named as the sender.
  if (PlaceholderId == -1)
    emit gridNotify(ControlIdOf(this), code, cell, this);
  else
    emit gridNotify(PlaceholderId, code, cell, PlaceholderWnd.data());
}

}  // namespace kvgui
