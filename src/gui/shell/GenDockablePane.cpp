/*
 * Gives a hosted window a dockable frame with a stable name, and directs the focus to that window.
 */
#include "gui/shell/GenDockablePane.h"

CGenDockablePane::CGenDockablePane(const QString& caption, int id, QWidget* parent)
    : QDockWidget(caption, parent), m_id(id) {
  // QMainWindow saves and restores dock layouts by object name, so ids must be unique and stay the
  // same between runs.
  setObjectName(QString("Pane%1").arg(id));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
              QDockWidget::DockWidgetFloatable);
}

void CGenDockablePane::SetHostedWindow(QWidget* w) {
  // Read before hosting, because the dock's layout may resize the window.
  const QSize size = w->size();
  setWidget(w);  // a dock widget keeps its widget filling its client area
  resize(size);
}

void CGenDockablePane::ShowAndFocus() {
  if (!isVisible()) show();
  if (isFloating()) {
    raise();
    activateWindow();
  }
  if (widget())
    widget()->setFocus(Qt::OtherFocusReason);
  else
    setFocus(Qt::OtherFocusReason);
}
